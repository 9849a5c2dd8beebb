#include <QTest>

#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/ProtectedRows.h"

namespace {

const QString kNotFound = QStringLiteral("Error : Selected record not found ! Delete canceled !");

// How a protected row is asked to go: a statement handed to the library by a level with the
// terms delete right, or by an administrator; the cost statements' update; the screen's own
// deletion.
enum class Way { TermsRight, Administrator, CostStatement, LevelDeletion };

}  // namespace

using namespace Qt::StringLiterals;

class TestDeletions : public QObject, private ServerFixture {
    Q_OBJECT

    void addCustomer(const QString& number) {
        exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES (?, ?)"), {number, number});
    }

    void addShipTo(const QString& custno, const QString& shiptoId) {
        exec(QStringLiteral("INSERT INTO shipto (custno, uid) VALUES (?, ?)"), {custno, shiptoId});
    }

    void addCell(const QString& item, const QString& row, const QString& col, double stock = 0) {
        exec(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock) VALUES (?, ?, ?, ?)"),
             {item, row, col, stock});
        exec(QStringLiteral("INSERT INTO itemcopy (uid, style, itemrow, itemcol) VALUES (?, ?, ?, "
                            "?)"),
             {item, item + row + col, row, col});
    }

    // Plain item P'1, matrix item M1 of four cells, matrix item M2 of one cell.
    void addItems() {
        addCell(QStringLiteral("P'1"), QString(), QString());
        for (const char* row : {"RED", "BLUE"})
            for (const char* col : {"S", "M"})
                addCell(QStringLiteral("M1"), QString::fromLatin1(row), QString::fromLatin1(col));
        addCell(QStringLiteral("M2"), QStringLiteral("RED"), QStringLiteral("S"));
    }

    QStringList cells(const char* table) {
        Recordset rs = db().query(QStringLiteral("SELECT uid, itemrow, itemcol FROM ") +
                                  QString::fromLatin1(table) +
                                  QStringLiteral(" ORDER BY uid, itemrow, itemcol"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(u"uid") + u'/' + rs.text(u"itemrow") + u'/' + rs.text(u"itemcol");
        return out;
    }

private slots:
    void init() {
        openDatabase();
        startServer();
    }

    void cleanup() { closeAll(); }

    void customerWithItsShipTos() {
        addCustomer(QStringLiteral("O'NEIL"));
        addCustomer(QStringLiteral("C2"));
        for (const char* id : {"A", "B", "C"})
            addShipTo(QStringLiteral("O'NEIL"), QString::fromLatin1(id));
        // Another customer's address whose own number equals the deleted customer's.
        addShipTo(QStringLiteral("C2"), QStringLiteral("O'NEIL"));
        QCOMPARE(m_server->Delete_Customer_Record(QStringLiteral("O'NEIL")), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("shipto")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("shipto"), QStringLiteral("custno = 'C2'")), 1);
    }

    void refusedWhileDocumentsAreOpen_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<int>("payflag");
        QTest::addColumn<bool>("refused");
        QTest::newRow("customer, open invoice") << "customer"
                                                << "soinv" << 0 << true;
        QTest::newRow("customer, invoice partly paid") << "customer"
                                                       << "soinv" << 2 << true;
        QTest::newRow("customer, invoice closed") << "customer"
                                                  << "soinv" << 3 << false;
        QTest::newRow("customer, open order") << "customer"
                                              << "so" << 0 << true;
        QTest::newRow("vendor, open invoice") << "vendor"
                                              << "poinv" << 1 << true;
        QTest::newRow("vendor, open order") << "vendor"
                                            << "po" << 0 << true;
        QTest::newRow("vendor, invoice closed") << "vendor"
                                                << "poinv" << 3 << false;
    }

    void refusedWhileDocumentsAreOpen() {
        QFETCH(QString, master);
        QFETCH(QString, documents);
        QFETCH(int, payflag);
        QFETCH(bool, refused);
        const QString number = QStringLiteral("K1");
        exec(QStringLiteral("INSERT INTO %1 (uid, uname) VALUES (?, 'Name')").arg(master),
             {number});
        exec(QStringLiteral("INSERT INTO %1 (invno, custno, payflag) VALUES ('D1', ?, ?)")
                 .arg(documents),
             {number, payflag});
        const bool customer = master == QLatin1String("customer");
        const QString answer = customer ? m_server->Delete_Customer_Record(number)
                                        : m_server->Delete_Vendor_Record(number);
        if (refused)
            QCOMPARE(answer, customer ? QStringLiteral("Selected customer has open transactions !")
                                      : QStringLiteral("Selected vendor has open transactions !"));
        else
            QCOMPARE(answer, QString());
        QCOMPARE(m_tdb->count(master), refused ? 1 : 0);
        QVERIFY(!m_server->connection().inTransaction());
    }

    void failedCheckFailsTheDeletion() {
        addCustomer(QStringLiteral("C1"));
        exec(QStringLiteral("DROP TABLE soinv"));
        const QString answer = m_server->Delete_Customer_Record(QStringLiteral("C1"));
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 1);
    }

    void missingRecord_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("customer") << 0;
        QTest::newRow("vendor") << 1;
        QTest::newRow("item") << 2;
        QTest::newRow("item cell") << 3;
    }

    void missingRecord() {
        QFETCH(int, which);
        addItems();
        const QString none = QStringLiteral("NONE");
        const QString answer =
            which == 0   ? m_server->Delete_Customer_Record(none)
            : which == 1 ? m_server->Delete_Vendor_Record(none)
            : which == 2 ? m_server->Delete_Item_Record(none, {}, {}, 0)
                         : m_server->Delete_Item_Record(QStringLiteral("M1"), QStringLiteral("RED"),
                                                        QStringLiteral("XL"), 2);
        QCOMPARE(answer, kNotFound);
        QCOMPARE(m_tdb->count(QStringLiteral("item")), 6);
    }

    void itemByType_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("col");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("left");
        const QStringList all = {"M1/BLUE/M", "M1/BLUE/S", "M1/RED/M",
                                 "M1/RED/S",  "M2/RED/S",  "P'1//"};
        QTest::newRow("0: every cell of a matrix item")
            << "M1"
            << "RED"
            << "S" << 0 << QStringList{"M2/RED/S", "P'1//"};
        QTest::newRow("0: plain item with an apostrophe") << "P'1"
                                                          << ""
                                                          << "" << 0 << all.mid(0, 5);
        QTest::newRow("2: one cell")
            << "M1"
            << "RED"
            << "S" << 2 << QStringList{"M1/BLUE/M", "M1/BLUE/S", "M1/RED/M", "M2/RED/S", "P'1//"};
        QTest::newRow("1: nothing") << "M1"
                                    << "RED"
                                    << "S" << 1 << all;
    }

    void itemByType() {
        QFETCH(QString, item);
        QFETCH(QString, row);
        QFETCH(QString, col);
        QFETCH(int, type);
        QFETCH(QStringList, left);
        addItems();
        QCOMPARE(m_server->Delete_Item_Record(item, row, col, type), QString());
        QCOMPARE(cells("item"), left);
        QCOMPARE(cells("itemcopy"), left);
    }

    void itemWithStockIsKept() {
        addItems();
        exec(
            QStringLiteral("UPDATE item SET stock = -2 WHERE uid = 'M1' AND itemrow = 'BLUE' "
                           "AND itemcol = 'M'"));
        QCOMPARE(m_server->Delete_Item_Record(QStringLiteral("M1"), QStringLiteral("RED"),
                                              QStringLiteral("S"), 0),
                 QStringLiteral("Stock Quantity should be 0 (zero) to delete this item. Item No : "
                                "M1 Item Row : BLUE Item Col : M"));
        QCOMPARE(m_tdb->count(QStringLiteral("item")), 6);
        QCOMPARE(m_tdb->count(QStringLiteral("itemcopy")), 6);
        // Another cell's stock does not keep a cell without stock.
        QCOMPARE(m_server->Delete_Item_Record(QStringLiteral("M1"), QStringLiteral("RED"),
                                              QStringLiteral("S"), 2),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("item")), 5);
    }

    // The rows no screen deletes (the system term, the ADMIN level with its rights, the last
    // administrator) stay whichever way and in whatever words they are asked to go: refused
    // with the screen's own text and nothing changed; the rows beside them go.
    void protectedRowsStay_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("statement");  // the level's name for the screen's deletion
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("refusal");  // empty: done
        const QVariantList none;
        const auto row = [](const char* name, Way way, const char* sql, const QVariantList& p,
                            const QString& refusal) {
            QTest::newRow(name) << int(way) << QString::fromLatin1(sql) << p << refusal;
        };
        const QString term = ProtectedRows::kSystemTermRefused;
        const QString level = ProtectedRows::kAdminLevelRefused;
        row("system term by a level with the terms delete right", Way::TermsRight,
            "DELETE FROM terms WHERE uid = ?", {QStringLiteral("NT")}, term);
        row("system term in lower case", Way::TermsRight, "DELETE FROM terms WHERE uid = ?",
            {QStringLiteral("nt")}, term);
        row("every term", Way::TermsRight, "DELETE FROM terms", none, term);
        row("system term through a subquery", Way::Administrator,
            "DELETE FROM terms WHERE uid IN (SELECT uid FROM terms WHERE tdays = 0)", none, term);
        row("system term renamed", Way::CostStatement,
            "UPDATE terms SET uid = 'NX' WHERE uid = 'NT'", none, term);
        row("another term", Way::TermsRight, "DELETE FROM terms WHERE uid = ?",
            {QStringLiteral("NET30")}, QString());
        row("ADMIN level", Way::Administrator, "DELETE FROM usersecuritytable WHERE uid = 'ADMIN'",
            none, level);
        row("ADMIN rights", Way::Administrator,
            "DELETE FROM userright WHERE slevel = 'ADMIN' AND uid = '10'", none, level);
        row("ADMIN level by its screen's deletion", Way::LevelDeletion, "admin", none, level);
        row("another level", Way::Administrator,
            "DELETE FROM usersecuritytable WHERE uid = 'CLERKS'", none, QString());
        row("the last administrators", Way::Administrator,
            "DELETE FROM userinfo WHERE slevel = 'ADMIN'", none, clsServer::kLastAdminDelete);
        row("the last administrators moved to another level", Way::CostStatement,
            "UPDATE userinfo SET slevel = 'CLERKS' WHERE slevel = 'ADMIN'", none,
            clsServer::kLastAdminEdit);
        row("one of two administrators", Way::Administrator,
            "DELETE FROM userinfo WHERE uid = 'BEA'", none, QString());
    }

    void protectedRowsStay() {
        QFETCH(int, way);
        QFETCH(QString, statement);
        QFETCH(QVariantList, params);
        QFETCH(QString, refusal);
        addTermAndClerk();
        addUser(QStringLiteral("BEA"), QStringLiteral("ADMIN"));
        const auto contents = [&] {
            return stored::allRows(db(), {"terms", "usersecuritytable", "userright", "userinfo"});
        };
        const QStringList before = contents();
        if (Way(way) == Way::TermsRight)
            m_server->setIdentity(QStringLiteral("PC1"), QStringLiteral("CLERK"));
        const QString answer =
            Way(way) == Way::CostStatement   ? m_server->Update_SalesCost(statement, params)
            : Way(way) == Way::LevelDeletion ? m_server->Delete_SecurityLevel(statement)
                                             : m_server->Delete_A_Record(statement, params);
        QCOMPARE(answer, refusal);
        if (refusal.isEmpty())
            QVERIFY(contents() != before);
        else
            QCOMPARE(contents(), before);
        QVERIFY(!m_server->connection().inTransaction());
    }

    // A level with a screen's delete right deletes that screen's rows and does nothing else: a
    // statement whose condition would call a function beyond the reading ones (a session lock
    // that outlives the call, a setting of the session, the end of other sessions), also one
    // that the server's ODBC driver would move out of a text, is the administrators', and
    // changes nothing.
    void deletionByAScreensRightOnlyDeletes_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<bool>("done");
        const QVariantList none;
        QTest::newRow("terms by their condition")
            << "DELETE FROM terms WHERE uid = 'NET30' OR (tdays > 60 AND uid IN (SELECT uid "
               "FROM terms WHERE uname LIKE 'Net%'))"
            << none << true;
        QTest::newRow("terms by a bound value")
            << "DELETE FROM terms WHERE uid = ?" << QVariantList{QStringLiteral("net30")} << true;
        // A marker after a "$", which the driver would make "$1" and so open a dollar quote:
        // the texts around it, read as texts by a check, would run as calls on the server.
        const QString joined = QStringLiteral(
            "DELETE FROM terms WHERE uid = 'NET30' OR ($?$ = '$$||' OR ', %1 IS NULL OR CAST(? AS "
            "text) = $$' OR uid = 'x') --$$");
        const QVariantList two{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("other sessions ended behind a marker after a dollar")
            << joined.arg(QStringLiteral("(SELECT COUNT(pg_terminate_backend(pid)) FROM "
                                         "pg_stat_activity WHERE pid <> pg_backend_pid())"))
            << two << false;
        QTest::newRow("session lock behind a marker after a dollar")
            << joined.arg(QStringLiteral("pg_advisory_lock(4242)")) << two << false;
        QTest::newRow("sequence set back behind a marker after a dollar")
            << joined.arg(QStringLiteral("setval('shipto_autonum_seq', 1)")) << two << false;
        QTest::newRow("holder name of the session behind a marker after a dollar")
            << joined.arg(QStringLiteral("set_config('application_name', 'PC9:1:x', false)")) << two
            << false;
        QTest::newRow("half a surrogate pair before a closing quote")
            << u"DELETE FROM terms WHERE uid = 'NET30\xD800' OR ' OR pg_advisory_lock(4242) IS "
               u"NULL OR uid = \xD800'"_s
            << none << false;
        QTest::newRow("session lock in the condition")
            << "DELETE FROM terms WHERE uid = 'NET30' OR pg_advisory_lock(4242) IS NULL" << none
            << false;
        QTest::newRow("setting of the session in the condition")
            << "DELETE FROM terms WHERE uid = 'NET30' OR set_config('lock_timeout', '1', false) "
               "IS NULL"
            << none << false;
        QTest::newRow("other sessions ended in the condition")
            << "DELETE FROM terms WHERE uid = 'NET30' OR (SELECT COUNT(pg_terminate_backend(pid)) "
               "FROM pg_stat_activity WHERE pid <> pg_backend_pid()) < 0"
            << none << false;
        QTest::newRow("other sessions ended by a function named as a field of a value")
            << "DELETE FROM terms WHERE uid = 'NET30' OR (SELECT COUNT(*) FROM (SELECT q.ts_stat "
               "FROM lower('SELECT to_tsvector(CAST(pg_terminate_backend(pid) AS text)) FROM "
               "pg_stat_activity WHERE pid <> pg_backend_pid()') AS q) AS s) < 0"
            << none << false;
        QTest::newRow("session lock the driver's escape moves out of a text")
            << "DELETE FROM terms WHERE uid = 'NET30' OR (uid, 'x') IN (SELECT $a_b$ {fn "
               "LOCATE(CAST(pg_advisory_lock(4242) AS text), $a_b$)}"
            << none << false;
    }

    void deletionByAScreensRightOnlyDeletes() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(bool, done);
        addTermAndClerk();
        const bool server = TestDatabase::onServer();
        const auto session = [&] {
            return server ? rows(QStringLiteral("SELECT pg_backend_pid() AS pid")).toInt(u"pid")
                          : 0;
        };
        const auto sequences = [&] {
            QStringList values;
            if (server)
                for (Recordset rs = rows(QStringLiteral(
                         "SELECT sequencename, COALESCE(CAST(last_value AS text), '-') AS v FROM "
                         "pg_sequences ORDER BY sequencename"));
                     !rs.eof(); rs.moveNext())
                    values << rs.text(u"sequencename") + u'=' + rs.text(u"v");
            return values;
        };
        const int before = session();
        const QStringList sequencesBefore = sequences();
        const std::unique_ptr<clsServer> clerk =
            workstation(QStringLiteral("PC2"), QStringLiteral("CLERK"));
        const QString holder = server ? clerk->connection()
                                            .query(QStringLiteral("SHOW application_name"))
                                            .text(u"application_name")
                                      : QString();
        const QString answer = clerk->Delete_A_Record(sql, params);
        QCOMPARE(answer.isEmpty(), done);
        QCOMPARE(m_tdb->count(QStringLiteral("terms"), QStringLiteral("uid = 'NET30'")),
                 done ? 0 : 1);
        if (!server)
            return;
        QCOMPARE(session(), before);
        QCOMPARE(sequences(), sequencesBefore);
        QVERIFY(rows(QStringLiteral("SELECT pg_try_advisory_lock(4242) AS got")).toBool(u"got"));
        rows(QStringLiteral("SELECT pg_advisory_unlock(4242) AS done"));
        QCOMPARE(
            clerk->connection().query(QStringLiteral("SHOW lock_timeout")).text(u"lock_timeout"),
            QStringLiteral("5s"));
        QCOMPARE(clerk->connection()
                     .query(QStringLiteral("SHOW application_name"))
                     .text(u"application_name"),
                 holder);
    }

    // An account is deleted by the right of its kind: a bank account by the Bank Setup's, any
    // other by the Expense Code Setup's. The kinds are those of the very accounts deleted,
    // however the condition names them (one that names others on a second reading too).
    void accountsAreDeletedByTheRightOfTheirKind_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("left");
        const QStringList all{QStringLiteral("B1"), QStringLiteral("E1"), QStringLiteral("E2")};
        QTest::newRow("expense accounts") << " WHERE uid IN ('E1', 'E2')" << QStringList{"B1"};
        QTest::newRow("bank account") << " WHERE uid = 'B1'" << all;
        QTest::newRow("bank and expense accounts") << " WHERE uid IN ('B1', 'E1')" << all;
        QTest::newRow("bank account past as many rows as there are kinds")
            << " WHERE uid IN ('B1', 'E1', 'E2') ORDER BY accttype DESC LIMIT 100 OFFSET 2" << all;
        QTest::newRow("bank account given as a row of the condition's own")
            << " WHERE uid = 'none' UNION SELECT 'B1'" << all;
        QTest::newRow("bank account given with an expense account's kind")
            << " WHERE uid = 'none' UNION SELECT 'B1', 'Expense'" << all;
    }

    void accountsAreDeletedByTheRightOfTheirKind() {
        QFETCH(QString, condition);
        QFETCH(QStringList, left);
        for (const auto& [uid, kind] :
             {std::pair{"B1", "Bank"}, std::pair{"E1", "Expense"}, std::pair{"E2", "Expense"}})
            exec(QStringLiteral("INSERT INTO glacct (uid, uname, accttype) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(uid), QString::fromLatin1(uid), QString::fromLatin1(kind)});
        exec(
            QStringLiteral("INSERT INTO usersecuritytable (uid, uname) VALUES ('CLERKS', "
                           "'Clerks')"));
        // The Expense Code Setup's view and delete rights, none of the Bank Setup's.
        exec(
            QStringLiteral("INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) "
                           "VALUES ('33', 'CLERKS', 1, 0, 0, 1, 0)"));
        addUser(QStringLiteral("CLERK"), QStringLiteral("CLERKS"));
        const std::unique_ptr<clsServer> clerk =
            workstation(QStringLiteral("PC2"), QStringLiteral("CLERK"));
        const QString answer =
            clerk->Delete_A_Record(QStringLiteral("DELETE FROM glacct") + condition);
        QCOMPARE(answer.isEmpty(), left.size() < 3);
        QStringList accounts;
        for (Recordset rs = rows(QStringLiteral("SELECT uid FROM glacct ORDER BY uid")); !rs.eof();
             rs.moveNext())
            accounts << rs.text(u"uid");
        QCOMPARE(accounts, left);
    }

    void failureAfterTheFirstStatementUndoesIt() {
        if (TestDatabase::onServer())
            QSKIP("the failing statement is made with an SQLite trigger");
        addCustomer(QStringLiteral("C1"));
        addShipTo(QStringLiteral("C1"), QStringLiteral("A"));
        addItems();
        for (const char* table : {"shipto", "itemcopy"})
            exec(QStringLiteral("CREATE TRIGGER keep_%1 BEFORE DELETE ON %1 BEGIN "
                                "SELECT RAISE(ABORT, 'table is locked'); END")
                     .arg(QString::fromLatin1(table)));
        for (const QString& answer :
             {m_server->Delete_Customer_Record(QStringLiteral("C1")),
              m_server->Delete_Item_Record(QStringLiteral("M1"), {}, {}, 0)}) {
            QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
            QVERIFY2(answer.contains(QStringLiteral("table is locked")), qPrintable(answer));
        }
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("item")), 6);
        QVERIFY(!m_server->connection().inTransaction());
    }

private:
    // The term NET30, and CLERK of the level CLERKS, whose only right is the terms screen's
    // view and delete.
    void addTermAndClerk() {
        exec(
            QStringLiteral("INSERT INTO terms (uid, uname, tdays) VALUES ('NET30', 'Net 30', 30)"));
        exec(
            QStringLiteral("INSERT INTO usersecuritytable (uid, uname) VALUES ('CLERKS', "
                           "'Clerks')"));
        exec(
            QStringLiteral("INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) "
                           "VALUES ('10', 'CLERKS', 1, 0, 0, 1, 0)"));
        addUser(QStringLiteral("CLERK"), QStringLiteral("CLERKS"));
    }
};

QTEST_GUILESS_MAIN(TestDeletions)
#include "tst_deletions.moc"
