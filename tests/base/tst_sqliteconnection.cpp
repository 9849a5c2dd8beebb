/*
 * Runs statements and record sets against a real SQLite file holding one customer table, and
 * checks what is stored, what is read back and how failures are reported. Qt Test calls init
 * before each test function, and again for each of its data rows, so a test starts from a new file
 * with an empty table. The tests write through execute, openForAdd or openTable and read back
 * through query, queryValue or the lists of SqliteConnection. A second connection opened on m_path
 * plays the other workstation where locks, conflicts, snapshots or schema changes matter.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/FieldValue.h"
#include "base/SqliteConnection.h"

namespace {

// The order and number of columns count: tests expect nine fields, uname second and balance third.
// NOCASE on uid makes 'abc' and 'ABC' the same key. CURRENCY, DATE, DATETIME and BOOLEAN get
// SQLite's numeric affinity, so an amount of 99.0 is held as the integer 99, while a date written
// as ISO text stays text.
const char* kCustomerTable =
    "CREATE TABLE customer (uid VARCHAR(20) COLLATE NOCASE NOT NULL, "
    "uname VARCHAR(50) COLLATE NOCASE, balance CURRENCY, since DATE, stamp DATETIME, "
    "taxable BOOLEAN, visits INTEGER, rate DOUBLE, memo TEXT COLLATE NOCASE, PRIMARY KEY (uid))";

// The ways the customers' list can change between two reads of it, each of which the
// kept list must show.
enum class ListChange {
    // The one case where the same list object, not just an equal list, must come back from the
    // second read.
    None,
    OtherCommits,
    OwnCommit,
    // The list is read while the insert is still uncommitted, and once more after it is rolled
    // back, so it has to follow the change in both directions.
    OwnOpenTransaction,
    OtherSwapsTheTable,
    OwnSwapOfTheTable,
    // The only case whose reads run without beginRead around them, so no open snapshot stands
    // between the list and the other connection's commit.
    OtherCommitsBetweenReadsOutsideATransaction,
};

}  // namespace

// Tests share nothing but m_dir: file and connection are replaced before each run. The helpers
// above the slots put known rows in the table, and the _data slots give inputs with the results
// expected, some of them reused by a second test that reads the same rows another way.
class TestSqliteConnection : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the current run's file, kept so that a test can open further connections on the same
    // database.
    QString m_path;
    // Declared after m_dir, so it is destroyed first and the file is closed before the temporary
    // directory is removed.
    std::unique_ptr<Connection> m_db;

    // The condition is pasted into the statement as it stands, so callers pass SQL with its own
    // quotes. Left out, 1=1 counts the whole table. Inside an open transaction the count sees that
    // transaction's own rows and snapshot, which several tests use to begin a read.
    int count(Connection& c, const QString& where = QStringLiteral("1=1")) {
        return c.query(QStringLiteral("SELECT COUNT(*) AS n FROM customer WHERE ") + where)
            .toInt(u"n");
    }

    // The values are bound, not pasted, so a name may hold quotes or semicolons. A balance left
    // out is stored as an amount of zero, not as Null. A duplicate uid throws DbError, which
    // callers rely on for the clash tests.
    void insert(const QString& uid, const QString& name, double balance = 0) {
        m_db->execute(QStringLiteral("INSERT INTO customer (uid, uname, balance) VALUES (?, ?, ?)"),
                      {uid, name, QVariant::fromValue(Money::fromDouble(balance))});
    }

    // One customer row for each stored value (an SQL literal) in column, in the order given.
    void insertRows(const QString& column, const QStringList& stored) {
        // The keys are R00, R01 and so on, padded to two digits so that ORDER BY uid gives the
        // rows back in list order. That holds up to 100 rows, since R100 would sort before R11.
        // The stored literal is filled in last, so a percent sign in it is not taken for a place
        // marker.
        for (qsizetype r = 0; r < stored.size(); ++r)
            m_db->execute(QStringLiteral("INSERT INTO customer (uid, %1) VALUES ('R%2', %3)")
                              .arg(column)
                              .arg(r, 2, 10, QLatin1Char('0'))
                              .arg(stored[r]));
    }

    // The customers of manyName and manyMemo, kManyRows of them; answers their number.
    static constexpr int kManyRows = 1000;
    // Row 5, 102, 199 and so on get a name beyond ASCII, and row 3, 92, 181 and so on a null
    // string that stands for Null. Others are plain, so row 9 is "Customer 9", which tests
    // standing on position 10 compare against.
    static QString manyName(int r) {
        return r % 97 == 5   ? QStringLiteral("Ünal %1").arg(r)
               : r % 89 == 3 ? QString()
                             : QStringLiteral("Customer %1").arg(r);
    }
    // Row 7, 158 and so on hold 40,000 characters, and row 1, 14, 27 and so on an empty text that
    // is not Null. The rest end with their own row number, so a text read from the wrong row
    // shows. Row 10 is one of these and ends with "number 10".
    static QString manyMemo(int r) {
        return r % 151 == 7  ? QString(40000, QLatin1Char('x'))
               : r % 13 == 1 ? QStringLiteral("")
                             : QStringLiteral(
                                   "A memo of row %1, long enough that a stretch holds few rows "
                                   "of them, ending with its number %1")
                                   .arg(r);
    }
    // Padded to four digits, so that for the thousand rows the order by uid is the order by
    // number, and row r stands at absolute position r + 1.
    static QString manyUid(int r) { return QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0')); }
    int insertManyCustomers() {
        // One transaction around the thousand inserts; without it each insert would be a commit of
        // its own.
        m_db->begin();
        for (int r = 0; r < kManyRows; ++r) {
            const QString name = manyName(r);
            // A null name has to be passed as an empty QVariant to be stored as Null. A QVariant
            // that holds a null QString is stored as an empty text, and the row would then not be
            // the Null case the readers expect.
            m_db->execute(
                QStringLiteral("INSERT INTO customer (uid, uname, memo) VALUES (?, ?, ?)"),
                {manyUid(r), name.isNull() ? QVariant() : QVariant(name), manyMemo(r)});
        }
        m_db->commit();
        return kManyRows;
    }
    // The row read at turn of a walk over rows: from the first on, from the last back, or here
    // and there.
    static int rowOfTurn(const QString& walk, int turn, int rows) {
        // The jumping walk multiplies by 7919, which shares no factor with 1000, so a thousand
        // turns visit each row exactly once: turn 0 reads row 0, turn 1 row 919, turn 2 row 838.
        // The product is taken as long long, so it can't overflow an int before the remainder is
        // taken.
        return walk == QLatin1String("on")     ? turn
               : walk == QLatin1String("back") ? rows - 1 - turn
                                               : int((turn * 7919LL) % rows);
    }

private slots:
    void init() {
        // Static, so the number goes on rising over all runs in this process. m_dir outlives the
        // single tests, and a repeated name would hand a test the file and rows of an earlier one.
        static int n = 0;
        m_path = m_dir.filePath(QStringLiteral("company%1.tdb").arg(++n));
        // The file is made by createSqliteFile, because sqliteFile only opens what exists, as
        // openFailures shows.
        m_db = Connection::createSqliteFile(m_path);
        m_db->execute(QString::fromLatin1(kCustomerTable));
    }

    // Closes the run's connection even when a check ended the test early, as QCOMPARE and QVERIFY
    // simply return from the test function.
    void cleanup() { m_db.reset(); }

    void opensOnDemand() {
        // The connection that made the file is let go first, so what follows concerns a connection
        // that has not opened anything yet.
        m_db.reset();
        auto c = Connection::sqliteFile(m_path);
        QVERIFY(!c->isOpen());
        // ensureOpen answers true when this call did the opening and false when the connection was
        // open already, hence the opposite checks on two equal calls.
        QVERIFY(c->ensureOpen());
        QVERIFY(!c->ensureOpen());
        // The data source can't be changed while the connection is open, not even to the path it
        // already has.
        QVERIFY_THROWS_EXCEPTION(DbError, c->setDataSource(m_path));
        c->close();
        QVERIFY(!c->isOpen());
        QCOMPARE(count(*c), 0);  // a statement opens it again
    }

    void openFailures_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("kind");
        // A null string means that no file is written at all. The test tells the two cases apart
        // by isNull, so an empty but not null content would create an empty file instead.
        QTest::newRow("missing file") << QString() << int(DbError::Kind::CannotOpen);
        // The sentence and the 200 letters make 234 bytes, more than the 100-byte header SQLite
        // reads first, so the file is turned down for what it holds and not for its length.
        QTest::newRow("not a database")
            << QStringLiteral("This is a letter, not a database. ") + QString(200, u'x')
            << int(DbError::Kind::NotADatabase);
    }

    void openFailures() {
        QFETCH(QString, content);
        QFETCH(int, kind);
        const QString path = m_dir.filePath(QStringLiteral("other.tdb"));
        // Both data rows use the same name in the directory they share, so a file left by one must
        // not be found by the row that wants none.
        QFile::remove(path);
        // The QFile lives in this block only, so the content is written out and the file closed
        // before the connection tries to open it.
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.toUtf8());
        }
        auto c = Connection::sqliteFile(path);
        try {
            c->ensureOpen();
            // Reached only if ensureOpen returned; QFAIL then records the failure and leaves the
            // test.
            QFAIL("opening must fail");
        } catch (const DbError& e) {
            QCOMPARE(int(e.kind()), kind);
            // The engine's own error number and a readable text must come with the kind, for an
            // error at opening as well.
            QVERIFY(e.number() != 0);
            QVERIFY(!e.text().isEmpty());
        }
        // A failed opening must not leave the connection half open; otherwise a later ensureOpen
        // would take it for usable.
        QVERIFY(!c->isOpen());
        QVERIFY2(content.isNull() ? !QFile::exists(path) : true, "a missing file is not created");
    }

    // A connection that was never given a path must fail at opening. SQLite itself would accept an
    // empty name and open a temporary database, so rows could be written that nobody finds again.
    void emptyDataSourceFails() {
        SqliteConnection c;
        QVERIFY_THROWS_EXCEPTION(DbError, c.ensureOpen());
    }

    void valuesStoredExactlyAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << QStringLiteral("O'Neil");
        QTest::newRow("injection") << QStringLiteral("x'); DROP TABLE customer; --");
        // Percent and underscore are wildcards of LIKE, and the backslash and double quotes have a
        // meaning in many string syntaxes; all of them must come back as plain characters.
        QTest::newRow("quotes and percent") << QStringLiteral("50% \"off\" \\ _today_");
        QTest::newRow("unicode") << QStringLiteral("Müller & Søn – 東京");
    }

    void valuesStoredExactlyAsTyped() {
        QFETCH(QString, name);
        // A bystander row: if a name were run as SQL or an update hit more than its own key, this
        // row or the count of two would show it.
        insert(QStringLiteral("KEEP"), QStringLiteral("Untouched"));
        Recordset rs = m_db->openForAdd(QStringLiteral("customer"));
        QVERIFY(rs.isUpdatable());
        // openForAdd gives the table's fields without its rows, so the count is zero although KEEP
        // is in the table.
        QCOMPARE(rs.recordCount(), 0);
        rs.addNew();
        rs.setValue(u"uid", QStringLiteral("NEW"));
        rs.setValue(u"uname", name);
        rs.update();

        // Looks the row up by the name itself, so the value has to survive both ways of writing
        // it: as a field of an inserted row and as a bound parameter.
        Recordset back =
            m_db->query(QStringLiteral("SELECT * FROM customer WHERE uname = ?"), {name});
        QCOMPARE(back.recordCount(), 1);
        QCOMPARE(back.text(u"uname"), name);
        QCOMPARE(count(*m_db), 2);
        QCOMPARE(m_db->query(QStringLiteral("SELECT uname FROM customer WHERE uid = 'KEEP'"))
                     .text(u"uname"),
                 QStringLiteral("Untouched"));

        // Editing through the record set writes the same value back unchanged.
        Recordset edit = m_db->openTable(QStringLiteral("customer"), QStringLiteral("uid = ?"),
                                         {QStringLiteral("NEW")});
        // Setting a field on a row that was read starts an edit of that row; nothing reaches the
        // table before update. The row is then found by its key, uid.
        edit.setValue(u"memo", name);
        edit.update();
        QCOMPARE(m_db->query(QStringLiteral("SELECT memo FROM customer WHERE uid = 'NEW'"))
                     .text(u"memo"),
                 name);
        // The table must still be there, and alone, after the name that spells out a DROP TABLE
        // has been written twice.
        QCOMPARE(m_db->tableNames(), QStringList{QStringLiteral("customer")});
    }

    void typedColumnsRoundTrip() {
        Recordset rs = m_db->openForAdd(QStringLiteral("customer"));
        rs.addNew();
        rs.setValue(u"uid", QStringLiteral("C1"));
        // A raw amount counts ten-thousandths, so -12345678 is -1234.5678; all four decimals and
        // the sign have to survive the number SQLite holds.
        rs.setValue(u"balance", QVariant::fromValue(Money::fromRaw(-12345678)));
        rs.setValue(u"since", QDate(2005, 3, 31));
        rs.setValue(u"stamp", QDateTime(QDate(2006, 1, 2), QTime(3, 4, 5)));
        rs.setValue(u"taxable", true);
        rs.setValue(u"visits", 42);
        rs.setValue(u"rate", 0.0825);
        rs.update();

        Recordset back = m_db->query(QStringLiteral("SELECT * FROM customer"));
        // The size comes from the declared type, VARCHAR(20), not from the two characters stored.
        QCOMPARE(back.field(back.fieldIndex(u"uid")).size, 20);
        QCOMPARE(back.field(back.fieldIndex(u"balance")).type, FieldType::Currency);
        QCOMPARE(back.money(u"balance"), Money::fromRaw(-12345678));
        // The type of the value is checked as well as the date, because a text "2005-03-31" would
        // convert to the same QDate and hide a column read as text.
        QCOMPARE(back.value(u"since").metaType().id(), QMetaType::QDate);
        QCOMPARE(back.date(u"since"), QDate(2005, 3, 31));
        QCOMPARE(back.dateTime(u"stamp"), QDateTime(QDate(2006, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(back.value(u"taxable").metaType().id(), QMetaType::Bool);
        QCOMPARE(back.toBool(u"taxable"), true);
        QCOMPARE(back.toInt(u"visits"), 42);
        QCOMPARE(back.toDouble(u"rate"), 0.0825);
        // memo was never assigned, so it has to read as Null and not as an empty text.
        QVERIFY(back.isNull(u"memo"));

        // Dates are stored as ISO text so that they compare and sort by value.
        QCOMPARE(m_db->query(QStringLiteral("SELECT since, stamp FROM customer"))
                     .value(u"since")
                     .toDate(),
                 QDate(2005, 3, 31));
        // BETWEEN compares texts here. It works because year, month and day are written in that
        // order and at full width, so order by characters is order by date.
        QCOMPARE(count(*m_db, QStringLiteral("since BETWEEN '2005-01-01' AND '2005-12-31'")), 1);
        // An expression column takes its type from the values.
        Recordset sum =
            m_db->query(QStringLiteral("SELECT SUM(balance) AS total, COUNT(*) AS n "
                                       "FROM customer"));
        // SUM has no declared type and gives a floating-point number; money() must still bring it
        // to the exact ten-thousandth, -1234.5678.
        QCOMPARE(sum.money(u"total"), Money::fromRaw(-12345678));
        QCOMPARE(sum.field(1).type, FieldType::Integer);
    }

    void keysIgnoreCase() {
        insert(QStringLiteral("ABC"), QStringLiteral("Upper"));
        QCOMPARE(count(*m_db, QStringLiteral("uid = 'abc'")), 1);
        // LIKE ignores the case of ASCII letters in SQLite by default, so 'up%' finds "Upper".
        QCOMPARE(count(*m_db, QStringLiteral("uname LIKE 'up%'")), 1);
        try {
            insert(QStringLiteral("abc"), QStringLiteral("Lower"));
            QFAIL("a duplicate key in other case must be refused");
        } catch (const DbError& e) {
            // The kind is what a caller can act on: a clash with an existing key is told apart
            // from other failures without reading the error text.
            QCOMPARE(e.kind(), DbError::Kind::DuplicateKey);
            QVERIFY(e.isDuplicateKey());
        }
    }

    void updateByKeyOnly() {
        insert(QStringLiteral("A"), QStringLiteral("First"), 10);
        insert(QStringLiteral("B"), QStringLiteral("Second"), 20);
        // The record set holds the one row with key A. B is left in the table so that an update or
        // delete reaching beyond the key would be caught.
        Recordset rs = m_db->openTable(QStringLiteral("customer"), QStringLiteral("uid = ?"),
                                       {QStringLiteral("A")});
        QCOMPARE(rs.recordCount(), 1);
        rs.setValue(u"uname", QStringLiteral("Changed"));
        rs.update();
        QCOMPARE(count(*m_db, QStringLiteral("uname = 'Changed'")), 1);
        QCOMPARE(count(*m_db, QStringLiteral("uname = 'Second'")), 1);

        // Assigning the value a field already holds writes nothing.
        rs.setValue(u"uname", QStringLiteral("Changed"));
        // Must pass without an error: an edit that changes nothing is no conflict and no failure.
        rs.update();

        // The delete goes by the key too, and by the row as it stands after the update, so exactly
        // B remains.
        rs.deleteRecord();
        QCOMPARE(count(*m_db), 1);
        QCOMPARE(count(*m_db, QStringLiteral("uid = 'B'")), 1);
    }

    void changedByAnotherWorkstation() {
        insert(QStringLiteral("A"), QStringLiteral("First"), 10);
        Recordset rs = m_db->openTable(QStringLiteral("customer"), QStringLiteral("uid = 'A'"));

        auto other = Connection::sqliteFile(m_path);
        // Starting from 10, the stored balance becomes about 10.3, which is raw 103000 when read
        // as an amount. rs still holds the 10 it read before.
        other->execute(QStringLiteral("UPDATE customer SET balance = balance + 0.1 + 0.2"));

        rs.setValue(u"balance", QVariant::fromValue(Money::fromCents(5000)));
        try {
            // The update must notice that the row no longer holds what was read. Writing 50.00
            // over it would silently lose the other workstation's change.
            rs.update();
            QFAIL("a row changed since it was read must not be overwritten");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Conflict);
        }
        // The refused update left the other's amount in place: 10.30, not 50.00.
        QCOMPARE(m_db->query(QStringLiteral("SELECT balance FROM customer")).money(u"balance"),
                 Money::fromRaw(103000));

        // Read again, the same edit goes through even though SQL arithmetic left a binary
        // remainder in the stored amount.
        Recordset again = m_db->openTable(QStringLiteral("customer"), QStringLiteral("uid = 'A'"));
        again.setValue(u"balance", QVariant::fromValue(Money::fromCents(5000)));
        again.update();
        QCOMPARE(m_db->query(QStringLiteral("SELECT balance FROM customer")).money(u"balance"),
                 Money::fromCents(5000));

        // With the row gone, both ways of writing to it must fail. An update or delete that
        // touches no row would otherwise pass for done.
        other->execute(QStringLiteral("DELETE FROM customer"));
        again.setValue(u"uname", QStringLiteral("Gone"));
        QVERIFY_THROWS_EXCEPTION(DbError, again.update());
        // The edit is dropped first, so that the delete is tried on a row with no change pending
        // and has to find out by itself that the row is gone.
        again.cancelUpdate();
        QVERIFY_THROWS_EXCEPTION(DbError, again.deleteRecord());
    }

    void failedStatementInTransactionLeavesNoRow() {
        insert(QStringLiteral("DUP"), QStringLiteral("Existing"));
        {
            // Takes the transaction for this block. The clash inside is caught by the test macro,
            // so the block ends normally, and it is the missing commit that undoes NEW1.
            Transaction t(*m_db);
            insert(QStringLiteral("NEW1"), QStringLiteral("Written first"));
            QVERIFY_THROWS_EXCEPTION(DbError,
                                     insert(QStringLiteral("dup"), QStringLiteral("Clash")));
            // No commit: leaving the scope rolls everything back.
        }
        // A transaction left open would keep the write lock and make the begin below fail.
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(count(*m_db), 1);

        m_db->begin();
        // Transactions do not nest. The refused second begin must leave the first one open and
        // whole, as the insert and commit after it show.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->begin());
        insert(QStringLiteral("NEW2"), QStringLiteral("Kept"));
        m_db->commit();
        QCOMPARE(count(*m_db), 2);
        m_db->rollback();  // nothing open: nothing happens
        // Unlike rollback, commit without an open transaction is an error, since the caller
        // believes that something was saved.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->commit());
    }

    void oneStatementAtATime() {
        // The whole text is refused, not just its second half, so the table is still listed below.
        QVERIFY_THROWS_EXCEPTION(
            DbError, m_db->query(QStringLiteral("SELECT * FROM customer; DROP TABLE customer")));
        // One placeholder and no value: the statement must not run with the parameter silently
        // taken as Null, which is what SQLite does with an unbound one.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->execute(QStringLiteral("SELECT ?"), {}));
        QCOMPARE(m_db->tableNames(), QStringList{QStringLiteral("customer")});
        // A trailing semicolon is fine.
        QCOMPARE(m_db->query(QStringLiteral("SELECT * FROM customer;")).recordCount(), 0);
    }

    // A refused or failed statement is named in no text a user may be shown: the statement
    // goes with the error apart.
    void failureKeepsTheStatementApart_data() {
        QTest::addColumn<QString>("sql");
        // Chooses readOnlyQuery over query. Only the DELETE needs it: that statement is sound in
        // itself and is refused for being a write.
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("second statement") << "SELECT * FROM customer; DROP TABLE customer" << false;
        QTest::newRow("write where a read is asked") << "DELETE FROM customer" << true;
        QTest::newRow("syntax") << "SELEC uid FROM customer" << false;
        QTest::newRow("unknown column") << "SELECT nosuchcolumn FROM customer" << false;
        QTest::newRow("parameters missing") << "SELECT uid FROM customer WHERE uid = ?" << false;
    }
    // The statements all name the customer table, so finding that word in the message shows that
    // the SQL leaked into it. Both text() and what() are checked, as either may end up before a
    // user, while statement() must give the SQL back unchanged.
    void failureKeepsTheStatementApart() {
        QFETCH(QString, sql);
        QFETCH(bool, readOnly);
        try {
            readOnly ? m_db->readOnlyQuery(sql) : m_db->query(sql);
            // QFAIL is reached when neither call threw; a statement that quietly ran would
            // otherwise pass.
            QFAIL("the statement ran");
        } catch (const DbError& e) {
            QVERIFY2(!e.text().isEmpty(), qPrintable(e.text()));
            QVERIFY2(!e.text().contains(QStringLiteral("customer")), qPrintable(e.text()));
            QVERIFY2(!QString::fromUtf8(e.what()).contains(QStringLiteral("customer")), e.what());
            QCOMPARE(e.statement(), sql);
        }
    }

    void badTableNameRefused() {
        // A table name can't be bound as a parameter and has to be part of the SQL text, so it
        // must be checked before it is used. The key can still be read afterwards, so the table
        // was not dropped.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 m_db->openTable(QStringLiteral("customer; DROP TABLE customer")));
        QCOMPARE(m_db->primaryKey(QStringLiteral("customer")), QStringList{QStringLiteral("uid")});
    }

    // Statements are prepared once per connection and kept: a kept SELECT * must still name
    // the columns the table has after a schema change, made here or by another connection.
    void keptStatementFollowsSchemaChanges() {
        insert(QStringLiteral("A"), QStringLiteral("First"));
        // The same text is used for all the queries below, so that they can meet the statement
        // kept from the first one and its old list of columns.
        const QString all = QStringLiteral("SELECT * FROM customer");
        QVERIFY(!m_db->query(all).hasField(u"region"));

        m_db->execute(QStringLiteral("ALTER TABLE customer ADD COLUMN region VARCHAR(10)"));
        m_db->execute(QStringLiteral("UPDATE customer SET region = 'West'"));
        Recordset added = m_db->query(all);
        // Nine columns of the table and the new region.
        QCOMPARE(added.fieldCount(), 10);
        QCOMPARE(added.text(u"region"), QStringLiteral("West"));
        QCOMPARE(added.field(added.fieldIndex(u"region")).size, 10);

        auto other = Connection::sqliteFile(m_path);
        // Changed through another connection, so m_db learns of it only from the database file,
        // not from a statement of its own.
        other->execute(QStringLiteral("ALTER TABLE customer DROP COLUMN memo"));
        Recordset dropped = m_db->query(all);
        QCOMPARE(dropped.fieldCount(), 9);
        QVERIFY(!dropped.hasField(u"memo"));
        // region moved up by one place when memo went. Read by the old positions, it would give
        // another column's value or none.
        QCOMPARE(dropped.text(u"region"), QStringLiteral("West"));
        QCOMPARE(dropped.text(u"uname"), QStringLiteral("First"));

        // The same on a result with no rows, as openForAdd reads it.
        Recordset empty = m_db->openForAdd(QStringLiteral("customer"));
        QCOMPARE(empty.fieldCount(), 9);
        QVERIFY(empty.hasField(u"region"));
    }

    // Adds through openForAdd write the table's columns as they are at the time, also when
    // a column was dropped and another added between two adds (the same count of columns, one
    // of them moved to where the dropped one stood), here or through another connection.
    void addsFollowSchemaChanges_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("same connection") << false;
        QTest::newRow("another connection") << true;
    }

    void addsFollowSchemaChanges() {
        QFETCH(bool, elsewhere);
        // Opens a new record set for each add and assigns uid and one field only, so whatever is
        // carried over between adds comes from the connection and not from the record set.
        auto add = [&](const QString& uid, const QString& field, const QVariant& value) {
            Recordset rs = m_db->openForAdd(QStringLiteral("customer"));
            rs.addNew();
            rs.setValue(u"uid", uid);
            rs.setValue(field, value);
            rs.update();
        };
        // Two adds alike before the change, so that the insert for uid and uname has been used
        // again at least once when the column disappears.
        add(QStringLiteral("A"), QStringLiteral("uname"), QStringLiteral("First"));
        add(QStringLiteral("B"), QStringLiteral("uname"), QStringLiteral("Second"));

        auto other = Connection::sqliteFile(m_path);
        // Both cases make the same two changes; only the connection differs, and with it whether
        // m_db sees the statements go by.
        Connection& changer = elsewhere ? *other : *m_db;
        changer.execute(QStringLiteral("ALTER TABLE customer DROP COLUMN uname"));
        changer.execute(QStringLiteral("ALTER TABLE customer ADD COLUMN region VARCHAR(10)"));
        // Closes the second connection, so the adds that follow have the file to themselves.
        other.reset();

        // balance is now the second column, where uname stood.
        add(QStringLiteral("C"), QStringLiteral("balance"),
            QVariant::fromValue(Money::fromDouble(7.25)));
        // region is the last column of nine, as memo was before the change: the count is the same,
        // but what stands at the places differs.
        add(QStringLiteral("D"), QStringLiteral("region"), QStringLiteral("West"));
        add(QStringLiteral("E"), QStringLiteral("region"), QStringLiteral("East"));

        Recordset rs = m_db->query(QStringLiteral("SELECT * FROM customer ORDER BY uid"));
        QCOMPARE(rs.fieldCount(), 9);
        QCOMPARE(rs.field(1).name, QStringLiteral("balance"));
        QVERIFY(!rs.hasField(u"uname"));
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            // One text a row, uid|balance|region, with a dash for Null. A value written to the
            // wrong column shows at once: C must read C|7.25|- and not carry its amount elsewhere.
            rows << rs.text(u"uid") + u'|' +
                        (rs.isNull(u"balance") ? u"-"_qs : rs.text(u"balance")) + u'|' +
                        (rs.isNull(u"region") ? u"-"_qs : rs.text(u"region"));
        }
        QCOMPARE(rows, QStringList({u"A|-|-"_qs, u"B|-|-"_qs, u"C|7.25|-"_qs, u"D|-|West"_qs,
                                    u"E|-|East"_qs}));
    }

    // One value read without a record set: typed by its column, nothing for no row, the same
    // errors as a query.
    void singleValueReads() {
        insert(QStringLiteral("A"), QStringLiteral("First"), 12.34);
        const QString balanceOf =
            QStringLiteral("SELECT balance, uname FROM customer WHERE uid = ?");
        // The lower-case key finds A through NOCASE. The statement names two columns, and the
        // value answered is the first one's, typed as Money because the column is CURRENCY.
        const std::optional<QVariant> balance = m_db->queryValue(balanceOf, {QStringLiteral("a")});
        QVERIFY(balance.has_value());
        QCOMPARE(balance->value<Money>(), Money::fromCents(1234));
        // No row gives an empty optional, which keeps it apart from a row whose value is Null.
        QVERIFY(!m_db->queryValue(balanceOf, {QStringLiteral("B")}).has_value());
        const auto memo =
            m_db->queryValue(QStringLiteral("SELECT memo FROM customer WHERE uid = 'A'"));
        QVERIFY(memo.has_value());
        QVERIFY(!memo->isValid());  // a Null value is a row all the same
        // A missing parameter is an error here as in a query, not an answer of "no row".
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->queryValue(balanceOf, {}));
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT COUNT(*) FROM customer"))->toInt(), 1);
    }

    // Rows added through one record set with different fields assigned each bind the fields
    // of their own row, in their own order.
    void addedRowsBindTheirOwnFields() {
        Recordset rs = m_db->openForAdd(QStringLiteral("customer"));
        rs.addNew();
        // visits is assigned before uid, against the order of the table, so values bound simply in
        // column order or in the order of assignment without matching names would be swapped.
        rs.setValue(u"visits", 3);
        rs.setValue(u"uid", QStringLiteral("A"));
        rs.update();
        // The second row assigns other fields than the first. An insert kept from the first row
        // would have no place for uname and rate, and would write a value for visits.
        rs.addNew();
        rs.setValue(u"uid", QStringLiteral("B"));
        rs.setValue(u"uname", QStringLiteral("Second"));
        rs.setValue(u"rate", 0.5);
        rs.update();
        rs.addNew();
        rs.setValue(u"uid", QStringLiteral("C"));
        rs.setValue(u"visits", 7);
        rs.update();
        Recordset back = m_db->query(
            QStringLiteral("SELECT uid, uname, visits, rate FROM customer ORDER BY uid"));
        QCOMPARE(back.recordCount(), 3);
        QCOMPARE(back.toInt(u"visits"), 3);
        // The fields a row did not assign stay Null in that row; nothing of the rows before or
        // after may fill them.
        QVERIFY(back.isNull(u"uname"));
        back.moveNext();
        QCOMPARE(back.text(u"uname"), QStringLiteral("Second"));
        QVERIFY(back.isNull(u"visits"));
        QCOMPARE(back.toDouble(u"rate"), 0.5);
        back.moveNext();
        QCOMPARE(back.toInt(u"visits"), 7);
        QVERIFY(back.isNull(u"rate"));
    }

    // Rows added by two record sets in turn, whose values repeat the row before's, another
    // row's, or change (Null among them), each written with its own values: also when the
    // row added before was changed in between, and as the record sets' texts grow.
    void addedRowsWithRepeatedValuesWriteTheirOwn() {
        const auto money = [](double v) { return QVariant::fromValue(Money::fromDouble(v)); };
        const QDateTime noon(QDate(2005, 3, 31), QTime(12, 0)),
            later(QDate(2005, 3, 31), QTime(12, 0, 1));
        // Each cycle has a value twice in a row, a Null and a near miss, such as Smith and Smitt
        // or two times a second apart. Some values have another type than their column: 1.25 for
        // an amount, 1 for a flag, true for a whole number. So a value taken for a repeat must be
        // one in fact.
        const QList<std::pair<QString, QVariantList>> cycles = {
            {QStringLiteral("uname"),
             {QStringLiteral("Smith"), QStringLiteral("Smith"), QVariant(), QStringLiteral("Smith"),
              QStringLiteral("Ünal"), QStringLiteral("Ünal"), QStringLiteral(""),
              QStringLiteral("Smitt")}},
            {QStringLiteral("balance"), {money(1.25), money(1.25), QVariant(), money(0), 1.25}},
            {QStringLiteral("since"),
             {QDate(2005, 3, 31), QDate(2005, 3, 31), QVariant(), QDate(2005, 4, 1)}},
            {QStringLiteral("stamp"), {noon, noon, later, QVariant(), later}},
            {QStringLiteral("taxable"), {true, true, false, QVariant(), false, 1}},
            {QStringLiteral("visits"), {1, 1, -7, 1, QVariant(), true}},
            {QStringLiteral("rate"), {0.5, 0.5, -0.0, 0.0, QVariant(), 2}},
            {QStringLiteral("memo"),
             {QStringLiteral("A memo that is the same for a few rows"),
              QStringLiteral("A memo that is the same for a few rows"),
              QStringLiteral("A memo that is the same for a few rows"),
              QStringLiteral("Another memo")}}};
        const auto valueOf = [&](qsizetype field, int r) {
            const QVariantList& cycle = cycles[field].second;
            // The start of the cycle is shifted by the field's number, so the fields don't repeat
            // in step. In row 2, uname (field 0) takes entry 2, Null, while visits (field 5) takes
            // entry 7 % 6 = 1, the number 1.
            return cycle[(r + field) % cycle.size()];
        };
        constexpr int kRows = 400;
        QHash<int, QString> changedMemos;
        Recordset first = m_db->openForAdd(QStringLiteral("customer"));
        Recordset second = m_db->openForAdd(QStringLiteral("customer"));
        m_db->begin();
        for (int r = 0; r < kRows; ++r) {
            // Rows 0, 1 and 2 go through first, 3 and 4 through second, then again from 5 on. The
            // row before in the table is therefore not always the row before in the same record
            // set.
            Recordset& rs = r % 5 < 3 ? first : second;
            rs.addNew();
            rs.setValue(u"uid", QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0')));
            for (qsizetype f = 0; f < cycles.size(); ++f)
                rs.setValue(cycles[f].first, valueOf(f, r));
            rs.update();
            // The row just added changed, its memo over the one its next row may repeat.
            if (r % 7 == 3) {
                // Happens in row 3, 10, 17 and so on, with "Changed" for odd rows and "Changed!"
                // for even ones, so the new text also varies in length. The next add may repeat
                // the memo from before the change and must not pick up the changed one.
                changedMemos[r] = r % 2 ? QStringLiteral("Changed") : QStringLiteral("Changed!");
                rs.setValue(u"memo", changedMemos[r]);
                rs.update();
            }
        }
        m_db->commit();
        Recordset back = m_db->query(QStringLiteral("SELECT * FROM customer ORDER BY uid"));
        QCOMPARE(back.recordCount(), kRows);
        for (int r = 0; r < kRows; ++r, back.moveNext()) {
            for (qsizetype f = 0; f < cycles.size(); ++f) {
                const QString& field = cycles[f].first;
                // A changed row is expected with its changed memo; its other fields keep the
                // values of the cycle.
                QVariant expected = field == QLatin1String("memo") && changedMemos.contains(r)
                                        ? QVariant(changedMemos[r])
                                        : valueOf(f, r);
                // The expected value is brought to the column's type first, because 1 assigned to
                // taxable reads back as true and 1.25 assigned to balance as an amount. Null is
                // left out, as it has no type to convert.
                if (!expected.isNull()) {
                    FieldDef def;
                    def.type = back.field(back.fieldIndex(field)).type;
                    expected = FieldValue::convert(def, expected);
                }
                QCOMPARE(back.isNull(field), expected.isNull());
                QCOMPARE(back.value(field), expected);
            }
        }
    }

    // Record sets adding rows one after the other over the same fields, more rows than the one
    // before or fewer, each keep every row they added with its own values, as the table does.
    void successiveAddsKeepEveryRow() {
        // Counts on over all four record sets, so no key or value is used twice. The sets hold K0
        // to K39, K40 to K42, K43 to K132 and K133.
        int next = 0;
        for (const int rows : {40, 3, 90, 1}) {
            Recordset rs = m_db->openForAdd(QStringLiteral("customer"));
            const int first = next;
            for (int r = 0; r < rows; ++r, ++next) {
                rs.addNew();
                rs.setValue(u"uid", QStringLiteral("K%1").arg(next));
                rs.setValue(u"uname", QStringLiteral("Name of %1").arg(next));
                rs.setValue(u"since", QDate(2005, 3, 31).addDays(next));
                rs.setValue(u"visits", next);
                // Odd rows get a memo beyond ASCII and even rows a plain one, so the two kinds
                // alternate within a record set.
                rs.setValue(u"memo", next % 2 ? QStringLiteral("Über %1").arg(next)
                                              : QStringLiteral("memo %1").arg(next));
                rs.update();
            }
            QCOMPARE(rs.recordCount(), rows);
            // After the adds the cursor stands on the row added last, so it has to go back before
            // the rows are walked.
            rs.moveFirst();
            for (int k = first; k < next; ++k, rs.moveNext()) {
                QCOMPARE(rs.text(u"uid"), QStringLiteral("K%1").arg(k));
                QCOMPARE(rs.text(u"uname"), QStringLiteral("Name of %1").arg(k));
                QCOMPARE(rs.date(u"since"), QDate(2005, 3, 31).addDays(k));
                QCOMPARE(rs.toInt(u"visits"), k);
                QCOMPARE(rs.text(u"memo"), k % 2 ? QStringLiteral("Über %1").arg(k)
                                                 : QStringLiteral("memo %1").arg(k));
            }
            QVERIFY(rs.eof());
        }
        QCOMPARE(count(*m_db), next);
        // K131 is in the third and longest set. 131 is odd, so its memo is the one beginning with
        // Ü.
        Recordset back =
            m_db->query(QStringLiteral("SELECT since, memo FROM customer WHERE uid = ?"),
                        {QStringLiteral("K131")});
        QCOMPARE(back.value(u"since"), QVariant(QDate(2005, 3, 31).addDays(131)));
        QCOMPARE(back.text(u"memo"), QStringLiteral("Über 131"));
    }

    // A kept statement that failed (a duplicate key, a wrong parameter count, a refused value)
    // runs again afterwards with other values.
    void keptStatementRunsAgainAfterAFailure() {
        insert(QStringLiteral("A"), QStringLiteral("First"));
        // The key 'a' clashes with A. The insert that follows uses the same statement text with
        // other values and must find nothing left over from the failed run.
        QVERIFY_THROWS_EXCEPTION(DbError, insert(QStringLiteral("a"), QStringLiteral("Clash")));
        insert(QStringLiteral("B"), QStringLiteral("Second"));

        const QString byKey = QStringLiteral("SELECT uname FROM customer WHERE uid = ?");
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->query(byKey, {}));
        // QStringLiteral keeps the characters after a NUL. The four texts have it in the middle,
        // at the end of a short text, at the end of a longer one and after a letter beyond ASCII.
        // Cut off at the NUL, "b" would quietly match customer B instead of being refused.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->query(byKey, {QStringLiteral("nul\0inside")}));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->query(byKey, {QStringLiteral("b\0")}));
        QVERIFY_THROWS_EXCEPTION(
            DbError, m_db->query(byKey, {QStringLiteral("a longer text with a nul\0")}));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->query(byKey, {QStringLiteral("Ünal\0")}));
        // The same statement text, now with a proper value, runs and finds B, so the refusals left
        // it usable.
        QCOMPARE(m_db->query(byKey, {QStringLiteral("b")}).text(u"uname"),
                 QStringLiteral("Second"));
        QCOMPARE(count(*m_db), 2);
    }

    // Values are bound and read in their own form, stored as before: amounts as numbers,
    // dates and times as ISO text, texts as UTF-8, Null apart from the empty text.
    void boundValuesReadBackExactly_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");  // typeof() and the text SQLite holds
        const auto money = [](qint64 raw) { return QVariant::fromValue(Money::fromRaw(raw)); };
        // The raw number divided by 10,000 is what SQLite holds: 12345678 becomes 1234.5678.
        QTest::newRow("money, four decimals") << "balance" << money(12345678) << "real 1234.5678";
        QTest::newRow("money, negative") << "balance" << money(-1) << "real -0.0001";
        // A whole amount loses its fraction in storage: the column's numeric affinity turns 99.0
        // into the integer 99, and reading must make an amount of it again.
        QTest::newRow("money, whole") << "balance" << money(990000) << "integer 99";
        QTest::newRow("money, large")
            << "balance" << money(999999999999999) << "real 99999999999.9999";
        QTest::newRow("date") << "since" << QVariant(QDate(2005, 3, 1)) << "text 2005-03-01";
        // The year is written with four digits even here. Without the zeros the text would not
        // sort before later years.
        QTest::newRow("first date") << "since" << QVariant(QDate(1, 1, 1)) << "text 0001-01-01";
        QTest::newRow("last date") << "since" << QVariant(QDate(9999, 12, 31)) << "text 9999-12-31";
        QTest::newRow("leap day") << "since" << QVariant(QDate(2000, 2, 29)) << "text 2000-02-29";
        QTest::newRow("after a leap day")
            << "since" << QVariant(QDate(2000, 3, 1)) << "text 2000-03-01";
        QTest::newRow("century without a leap day")
            << "since" << QVariant(QDate(1900, 3, 1)) << "text 1900-03-01";
        QTest::newRow("end of a year")
            << "since" << QVariant(QDate(2004, 12, 31)) << "text 2004-12-31";
        QTest::newRow("last date") << "since" << QVariant(QDate(9999, 12, 31)) << "text 9999-12-31";
        QTest::newRow("date and time")
            << "stamp" << QVariant(QDateTime(QDate(2006, 1, 2), QTime(23, 59, 58)))
            << "text 2006-01-02 23:59:58";
        // This is 2 to the power 53, plus 1, the first whole number a double can't hold. On a
        // detour through double it would come back ending in 992.
        QTest::newRow("large integer")
            << "visits" << QVariant(qlonglong(9007199254740993)) << "integer 9007199254740993";
        // The least 32-bit integer, written as a difference because 2147483648 alone does not fit
        // an int.
        QTest::newRow("negative integer")
            << "visits" << QVariant(-2147483647 - 1) << "integer -2147483648";
        QTest::newRow("double") << "rate" << QVariant(0.1 + 0.2) << "real 0.3";
        QTest::newRow("flag") << "taxable" << QVariant(true) << "integer 1";
        // The QVariant is valid and holds a null string, which counts as an empty text. Only a
        // QVariant without a value, as in the next row, is stored as Null.
        QTest::newRow("empty text") << "uname" << QVariant(QString()) << "text ";
        QTest::newRow("null") << "uname" << QVariant() << "null ";
        QTest::newRow("unicode") << "uname" << QVariant(QStringLiteral("Ünal 東京 ½"))
                                 << "text Ünal 東京 ½";
        QTest::newRow("text of seventeen")
            << "uname" << QVariant(QStringLiteral("Seventeen letters")) << "text Seventeen letters";
        // The first sixteen characters are ASCII and the seventeenth is the Ü, so a text that
        // starts plain must still be encoded properly to its end.
        QTest::newRow("unicode after sixteen")
            << "uname" << QVariant(QStringLiteral("Sixteen letters Ünal"))
            << "text Sixteen letters Ünal";
    }

    void boundValuesReadBackExactly() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        // Twice, so that the second run goes through the kept statements.
        for (const QString& uid : {QStringLiteral("V1"), QStringLiteral("V2")}) {
            m_db->execute(
                QStringLiteral("INSERT INTO customer (uid, %1) VALUES (?, ?)").arg(column),
                {uid, value});
            // Gives the storage class and the stored text in one column, such as "integer 99".
            // COALESCE is needed for Null: joined with ||, a Null would make the whole result Null
            // and hide the storage class.
            const QString read = QStringLiteral(
                                     "SELECT %1 AS v, typeof(%1) || ' ' || "
                                     "COALESCE(CAST(%1 AS TEXT), '') AS s FROM customer "
                                     "WHERE uid = ?")
                                     .arg(column);
            Recordset back = m_db->query(read, {uid});
            QCOMPARE(back.text(u"s"), stored);
            Recordset typed =
                m_db->query(QStringLiteral("SELECT * FROM customer WHERE uid = ?"), {uid});
            const QVariant v = typed.value(column);
            // The comparison depends on what was bound. Null is asked first, as an invalid value
            // has no type to go by; a text must also not be Null, which separates an empty text
            // from a missing one.
            if (!value.isValid()) {
                QVERIFY(typed.isNull(column));
            } else if (value.metaType() == QMetaType::fromType<Money>()) {
                QCOMPARE(typed.money(column), value.value<Money>());
            } else if (value.metaType().id() == QMetaType::QString) {
                QVERIFY(!typed.isNull(column));
                QCOMPARE(typed.text(column), value.toString());
            } else if (value.metaType().id() == QMetaType::LongLong ||
                       value.metaType().id() == QMetaType::Int) {
                // Compared as long long, because a number that fits an int may come back as int
                // although it was bound as a longer type.
                QCOMPARE(v.toLongLong(), value.toLongLong());
            } else {
                QCOMPARE(v, value);
            }
        }
    }

    // What a query reads from each stored form: the column's type where the value has that
    // form, the forms others leave in a column as they are read today.
    void readValuesKeepTheirTypes_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");  // an SQL literal
        QTest::addColumn<QVariant>("value");
        const auto money = [](qint64 raw) { return QVariant::fromValue(Money::fromRaw(raw)); };
        QTest::newRow("text") << "uname"
                              << "'Smith'" << QVariant(QStringLiteral("Smith"));
        QTest::newRow("empty text") << "uname"
                                    << "''" << QVariant(QStringLiteral(""));
        QTest::newRow("text beyond ASCII")
            << "memo"
            << "'Ünal 東京'" << QVariant(QStringLiteral("Ünal 東京"));
        // The text affinity of VARCHAR turns the number 12 into the text '12' on storing.
        QTest::newRow("number in a text column") << "uname"
                                                 << "12" << QVariant(QStringLiteral("12"));
        QTest::newRow("money") << "balance"
                               << "12.5" << money(125000);
        QTest::newRow("whole money") << "balance"
                                     << "-3" << money(-30000);
        // Text that is no number stays text in a CURRENCY column. It reads as an amount of zero,
        // not as Null.
        QTest::newRow("words as money") << "balance"
                                        << "'abc'" << money(0);
        QTest::newRow("integer") << "visits"
                                 << "-7" << QVariant(-7);
        // Too large for an int, so the value comes as qlonglong; -7 in the row above stays an int.
        QTest::newRow("integer beyond int") << "visits"
                                            << "3000000000" << QVariant(qlonglong(3000000000));
        // SQLite keeps a fraction in an INTEGER column, and reading must not round it away.
        QTest::newRow("fraction in an integer column") << "visits"
                                                       << "2.5" << QVariant(2.5);
        QTest::newRow("double") << "rate"
                                << "0.125" << QVariant(0.125);
        QTest::newRow("flag") << "taxable"
                              << "1" << QVariant(true);
        QTest::newRow("flag as words") << "taxable"
                                       << "'False'" << QVariant(false);
        QTest::newRow("date") << "since"
                              << "'2005-03-31'" << QVariant(QDate(2005, 3, 31));
        QTest::newRow("date as typed") << "since"
                                       << "'03/31/2005'" << QVariant(QDate(2005, 3, 31));
        // Words in a date column give a QDate that is not valid, while the number in the next row
        // gives a value with no type at all. The two differ in metaType, which the test compares.
        QTest::newRow("date from words") << "since"
                                         << "'someday'" << QVariant(QDate());
        QTest::newRow("date as a number") << "since"
                                          << "20050331" << QVariant();
        QTest::newRow("date and time")
            << "stamp"
            << "'2005-03-31 12:30:45'"
            << QVariant(QDateTime(QDate(2005, 3, 31), QTime(12, 30, 45)));
        QTest::newRow("date and time, no time")
            << "stamp"
            << "'2005-03-31'" << QVariant(QDateTime(QDate(2005, 3, 31), QTime(0, 0)));
        // An impossible time costs only the time: the day is kept and the time becomes midnight.
        QTest::newRow("date and time, bad time")
            << "stamp"
            << "'2005-03-31 25:00:00'" << QVariant(QDateTime(QDate(2005, 3, 31), QTime(0, 0)));
        QTest::newRow("null") << "memo"
                              << "NULL" << QVariant();
    }

    void readValuesKeepTheirTypes() {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QVariant, value);
        m_db->execute(
            QStringLiteral("INSERT INTO customer (uid, %1) VALUES ('A', %2)").arg(column, stored));
        // A second row with all but its key Null, so that moving on shows whether the value of row
        // A is wrongly carried over.
        m_db->execute(QStringLiteral("INSERT INTO customer (uid) VALUES ('B')"));
        Recordset rs = m_db->query(QStringLiteral("SELECT * FROM customer ORDER BY uid"));
        const QVariant v = rs.value(column);
        // The types are compared separately, because QVariant finds an int and a qlonglong of the
        // same number equal.
        QCOMPARE(v.metaType(), value.metaType());
        QCOMPARE(v, value);
        QCOMPARE(rs.isNull(column), FieldValue::isNull(value));
        // An amount is shown with two decimals, so raw 125000 reads "12.50" as text; other values
        // read as QVariant converts them.
        QCOMPARE(rs.text(column), value.metaType() == QMetaType::fromType<Money>()
                                      ? value.value<Money>().toPlainString(2)
                                      : value.toString());
        // A text that is there must not give a null string, even when it is empty.
        if (value.metaType().id() == QMetaType::QString)
            QVERIFY(!rs.text(column).isNull());
        QCOMPARE(rs.money(column), FieldValue::toMoney(value));
        QCOMPARE(rs.date(column), FieldValue::toDate(value));
        rs.moveNext();
        QVERIFY(rs.isNull(column));
    }

    // Values of one column read row after row in one query: each row as it reads alone, also
    // where a value repeats the one before it, differs from it in its last character, or has
    // another form.
    void valuesReadRowAfterRow_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("stored");  // SQL literals, one a row
        QTest::addColumn<QVariantList>("values");
        const QDate day(2005, 3, 31);
        const auto at = [&](int h, int m, int s, int ms = 0) {
            return QVariant(QDateTime(day, QTime(h, m, s, ms)));
        };
        const auto money = [](Money m) { return QVariant::fromValue(m); };
        // The valid day stands around the odd ones, a day that does not exist, a Null, a stray
        // letter, a plain number, so that each is read right after a good value and a good value
        // right after it. 29 February exists in 2004 but not in 2005.
        QTest::newRow("dates") << "since"
                               << QStringList{"'2005-03-31'", "'2005-03-31'",  "'2004-02-29'",
                                              "'2005-02-29'", "'2005-03-31'",  "NULL",
                                              "'2005-03-31'", "'2005-03-31x'", "20050331",
                                              "'0000-01-01'", "'9999-12-31'"}
                               << QVariantList{
                                      QVariant(day),
                                      QVariant(day),
                                      QVariant(QDate(2004, 2, 29)),
                                      QVariant(FieldValue::toDate(QStringLiteral("2005-02-29"))),
                                      QVariant(day),
                                      QVariant(),
                                      QVariant(day),
                                      QVariant(day),
                                      QVariant(),
                                      QVariant(FieldValue::toDate(QStringLiteral("0000-01-01"))),
                                      QVariant(QDate(9999, 12, 31))};
        // The same moment twice, then one second later, then a quarter of a second off: only equal
        // texts may give equal values. 24:00:00 is not a time, so that row reads as midnight at
        // the start of the day.
        QTest::newRow("date-times")
            << "stamp"
            << QStringList{"'2005-03-31 12:30:00'",
                           "'2005-03-31 12:30:00'",
                           "'2005-03-31 12:30:01'",
                           "'2005-03-31'",
                           "'2005-03-31 12:30:00.250'",
                           "'2005-03-31 24:00:00'",
                           "NULL",
                           "'2005-03-31 12:30:00'"}
            << QVariantList{at(12, 30, 0),      at(12, 30, 0), at(12, 30, 1), at(0, 0, 0),
                            at(12, 30, 0, 250), at(0, 0, 0),   QVariant(),    at(12, 30, 0)};
        // 0.00005 and 2.00005 lie about halfway between two ten-thousandths. The expected amounts
        // are made with Money::fromDouble, so reading must round just as that does.
        QTest::newRow("amounts") << "balance"
                                 << QStringList{"12.5",    "0.1 + 0.2", "-0.0", "123456789012.5",
                                                "0.00005", "2.00005",   "-7",   "NULL",
                                                "12.5",    "-12.34565"}
                                 << QVariantList{money(Money::fromRaw(125000)),
                                                 money(Money::fromDouble(0.1 + 0.2)),
                                                 money(Money()),
                                                 money(Money::fromDouble(123456789012.5)),
                                                 money(Money::fromDouble(0.00005)),
                                                 money(Money::fromDouble(2.00005)),
                                                 money(Money::fromRaw(-70000)),
                                                 QVariant(),
                                                 money(Money::fromRaw(125000)),
                                                 money(Money::fromDouble(-12.34565))};
        // x'41' is a blob of one byte, which reads as the letter A in a text column. Smith and
        // Smitt differ in the last letter only, and the last row repeats a name met several rows
        // earlier.
        QTest::newRow("texts")
            << "uname"
            << QStringList{"'Smith'", "'Smith'", "'Smitt'",
                           "12",      "NULL",    "''",
                           "'Ünal'",  "x'41'",   "'A text of more than sixteen characters'",
                           "'Smith'"}
            << QVariantList{QStringLiteral("Smith"),
                            QStringLiteral("Smith"),
                            QStringLiteral("Smitt"),
                            QStringLiteral("12"),
                            QVariant(),
                            QStringLiteral(""),
                            QStringLiteral("Ünal"),
                            QStringLiteral("A"),
                            QStringLiteral("A text of more than sixteen characters"),
                            QStringLiteral("Smith")};
        QTest::newRow("whole numbers")
            << "visits" << QStringList{"1", "2.5", "NULL", "3000000000", "-7", "0"}
            << QVariantList{1, 2.5, QVariant(), qlonglong(3000000000), -7, 0};
        // The text '1.5' becomes a number on storing, as DOUBLE has real affinity.
        QTest::newRow("doubles") << "rate" << QStringList{"0.125", "0", "NULL", "'1.5'", "-0.0"}
                                 << QVariantList{0.125, 0.0, QVariant(), 1.5, -0.0};
    }

    void valuesReadRowAfterRow() {
        QFETCH(QString, column);
        QFETCH(QStringList, stored);
        QFETCH(QVariantList, values);
        insertRows(column, stored);
        Recordset rs = m_db->query(QStringLiteral("SELECT * FROM customer ORDER BY uid"));
        // A row missing or read twice would shift all the comparisons after it, so the count is
        // checked first.
        QCOMPARE(rs.recordCount(), int(values.size()));
        for (const QVariant& value : values) {
            const QVariant v = rs.value(column);
            QCOMPARE(v.metaType(), value.metaType());
            QCOMPARE(v, value);
            QCOMPARE(rs.isNull(column), FieldValue::isNull(value));
            QCOMPARE(rs.text(column), value.metaType() == QMetaType::fromType<Money>()
                                          ? value.value<Money>().toPlainString(2)
                                          : value.toString());
            // Each as the same value reads on its own.
            const std::optional<QVariant> alone = m_db->queryValue(
                QStringLiteral("SELECT %1 FROM customer WHERE uid = ?").arg(column),
                {rs.text(u"uid")});
            // The optional holds something for the Null rows too, as the row exists; the value in
            // it is then invalid, like the one expected.
            QVERIFY(alone);
            QCOMPARE(alone->metaType(), value.metaType());
            QCOMPARE(*alone, value);
            rs.moveNext();
        }
        QVERIFY(rs.eof());
    }

    // A field's text view reads as its text, Null as a null view, and a view stays as it was
    // while its row is read again, through text() and views of its own and of a copy's.
    void textViewsReadAsTexts_data() { valuesReadRowAfterRow_data(); }
    // Uses the stored forms of the test before and takes the texts from the record set itself,
    // since their correctness is settled there. The view's length, characters and nullness must
    // agree with them.
    void textViewsReadAsTexts() {
        QFETCH(QString, column);
        QFETCH(QStringList, stored);
        insertRows(column, stored);
        Recordset rs = m_db->query(QStringLiteral("SELECT * FROM customer ORDER BY uid"));
        const int field = rs.fieldIndex(column);
        // The second pass reads rows that were read once already, after the cursor has been to the
        // end and back.
        for (int pass = 0; pass < 2; ++pass) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QString text = rs.text(column);
                const QStringView view = rs.textView(column);
                QCOMPARE(view.isNull(), text.isNull());
                QCOMPARE(view, QStringView(text));
                QCOMPARE(rs.textView(field), QStringView(text));
                // Read again, as a text and as views, here and in a copy on the next row.
                const QString again = rs.text(column);
                QCOMPARE(rs.textView(column), QStringView(again));
                // The copy has a cursor of its own. Reading its next row must not disturb the view
                // still held on this one.
                Recordset copy = rs;
                copy.moveNext();
                if (!copy.eof())
                    QCOMPARE(copy.textView(column), QStringView(copy.text(column)));
                QCOMPARE(view, QStringView(text));
                // Not only equal but the same characters in memory: reading the field again did
                // not move or rewrite them.
                QCOMPARE(rs.textView(column).data(), view.data());
            }
        }
    }

    // The views of every text field of a row, taken in any order and all kept, read as their
    // texts until the cursor moves: over many rows read on, back and here and there, with texts
    // that are not ASCII, empty, Null or longer than a stretch of rows, and after an edit.
    void textViewsOfARowStayWhileItIsRead_data() {
        QTest::addColumn<QString>("walk");
        QTest::newRow("on") << "on";
        QTest::newRow("back") << "back";
        QTest::newRow("here and there") << "jumps";
    }
    void textViewsOfARowStayWhileItIsRead() {
        QFETCH(QString, walk);
        const int kRows = insertManyCustomers();
        Recordset rs = m_db->query(QStringLiteral("SELECT * FROM customer ORDER BY uid"));
        QCOMPARE(rs.recordCount(), kRows);
        const QList<QStringView> fields = {u"memo", u"uid", u"uname"};
        // Takes all three views before comparing any, so a view spoiled by taking the next one is
        // found.
        const auto checkRow = [&](int turn) {
            // The views taken in an order of the turn's own, then compared when all are taken.
            QList<QStringView> views(fields.size());
            for (qsizetype k = 0; k < fields.size(); ++k) {
                // The first field changes with the turn: memo, uid, uname in turn 0, then uid,
                // uname, memo in turn 1, and so on round.
                const qsizetype f = (k + turn) % fields.size();
                views[f] = rs.textView(fields[f]);
            }
            for (qsizetype f = 0; f < fields.size(); ++f) {
                const QString text = rs.text(fields[f]);
                QCOMPARE(views[f].isNull(), text.isNull());
                QCOMPARE(views[f], QStringView(text));
            }
        };
        // The rows in the walk's order: from the first on, from the last back, or here and there.
        for (int turn = 0; turn < kRows; ++turn) {
            // Positions count from 1 while the rows count from 0, hence the added one.
            rs.setAbsolutePosition(rowOfTurn(walk, turn, kRows) + 1);
            checkRow(turn);
            // A failed QCOMPARE in the lambda returns from the lambda only, so the loop has to ask
            // and stop by itself.
            if (QTest::currentTestFailed())
                return;
        }
        // A row changed after its views were read reads as it is now, and so do the rows after.
        rs.setAbsolutePosition(10);
        // Position 10 is row 9, a plain name. The edit must show at once in the view, and
        // cancelUpdate must bring the name read from the table back.
        QCOMPARE(rs.textView(u"uname"), QStringView(u"Customer 9"));
        rs.setValue(u"uname", QStringLiteral("Changed"));
        QCOMPARE(rs.textView(u"uname"), QStringView(u"Changed"));
        rs.cancelUpdate();
        QCOMPARE(rs.textView(u"uname"), QStringView(u"Customer 9"));
        rs.moveNext();
        QCOMPARE(rs.textView(u"memo"), rs.text(u"memo"));
        QVERIFY(rs.textView(u"memo").endsWith(u"number 10"));
    }

    // Texts read through value(i) over many rows read on, back and here and there, with texts
    // that are not ASCII, empty, Null or longer than a stretch of rows: each reads as its text
    // and ends where a string's characters end, and every text kept stays as it was read after
    // the rows are read on, a row is changed and the record set is gone, also where its keeper
    // changes it or a text kept beside it.
    void textValuesKeptStayAsRead_data() { textViewsOfARowStayWhileItIsRead_data(); }
    void textValuesKeptStayAsRead() {
        QFETCH(QString, walk);
        const int kRows = insertManyCustomers();
        // Held in an optional so that the record set can be destroyed halfway through the test
        // while the kept texts live on.
        auto rs =
            std::make_optional(m_db->query(QStringLiteral("SELECT * FROM customer ORDER BY uid")));
        const int memo = rs->fieldIndex(u"memo"), uid = rs->fieldIndex(u"uid"),
                  name = rs->fieldIndex(u"uname");
        // What a field must read, worked out from the row number alone and not from the record
        // set, so an error in reading can't confirm itself.
        const auto textOf = [&](int field, int row) {
            return field == memo ? manyMemo(row) : field == uid ? manyUid(row) : manyName(row);
        };
        // The same text is held twice, in a QVariant and as a QString, so that one can be changed
        // later and the other checked for staying as it was.
        struct Kept {
            QVariant value;
            QString text;  // as read, or as its keeper changed it
            QString as;    // what it must read
        };
        std::vector<Kept> kept;
        for (int turn = 0; turn < kRows; ++turn) {
            const int row = rowOfTurn(walk, turn, kRows);
            rs->setAbsolutePosition(row + 1);
            for (const int field : {memo, uid, name}) {
                const QString expected = textOf(field, row);
                const QVariant v = rs->value(field);
                QCOMPARE(v.isNull(), expected.isNull());
                // A Null gives a QVariant without a type. An empty text gives one that holds a
                // QString.
                QCOMPARE(v.metaType(),
                         expected.isNull() ? QMetaType() : QMetaType::fromType<QString>());
                const QString text = v.toString();
                QCOMPARE(text, expected);
                // utf16() promises a terminating null, so the character just past the end may be
                // read and must be zero.
                QCOMPARE(text.utf16()[text.size()], u'\0');
                // The fields are numbers 8, 0 and 1, which leave different remainders by 3, so
                // exactly one of them is kept in each turn: uid in turn 0, memo in turn 1, uname
                // in turn 2.
                if ((turn + field) % 3 == 0)
                    kept.push_back({rs->value(field), rs->value(field).toString(), expected});
                // A text changed by its keeper is its own: the rows and the other texts stay.
                if (turn % 7 == 0 && !expected.isNull()) {
                    // The append comes first, because an empty text has no first character to
                    // replace until then. "Customer 0" becomes "#ustomer 0!" and an empty text
                    // just "#". The record set must still give the unchanged text.
                    QString changed = rs->value(field).toString();
                    changed.append(QLatin1Char('!'));
                    changed[0] = QLatin1Char('#');
                    QCOMPARE(rs->value(field).toString(), expected);
                    kept.push_back({QVariant(changed), changed, changed});
                }
            }
            if (QTest::currentTestFailed())
                return;
        }
        // A changed row reads as it is now; a text of it kept stays as it was read.
        rs->setAbsolutePosition(10);
        // Taken before the edit and compared after it has been written, so the kept value must not
        // share in the change.
        const QVariant before = rs->value(name);
        rs->setValue(name, QStringLiteral("Changed"));
        rs->update();
        QCOMPARE(rs->value(name).toString(), QStringLiteral("Changed"));
        QCOMPARE(before.toString(), manyName(9));
        rs->moveNext();
        QCOMPARE(rs->value(memo).toString(), manyMemo(10));
        // From here on nothing but the kept values holds on to the characters read.
        rs.reset();
        for (const Kept& k : kept) {
            QCOMPARE(k.value.toString(), k.as);
            QCOMPARE(k.text, k.as);
        }
        // Each kept text grown by its keeper, the last keeper of its characters among them
        // too: the others stay as they were.
        for (Kept& k : kept)
            k.text.append(QStringLiteral(" and more"));
        // Appending to the QString must leave the QVariant beside it alone, although both were
        // read from the same field.
        for (const Kept& k : kept) {
            QCOMPARE(k.text, k.as + QStringLiteral(" and more"));
            QCOMPARE(k.value.toString(), k.as);
        }
    }

    // The rows of a compound query that the engine gives from two places in turn (the two arms
    // of an ordered UNION ALL) read each with its own values.
    void rowsOfBothArmsOfAnOrderedUnionRead() {
        // The day is 1 + r % 28, which stays a valid date in January for all forty rows, and the
        // amount is r times 1.25.
        constexpr int kRows = 40;
        for (int r = 0; r < kRows; ++r)
            m_db->execute(
                QStringLiteral("INSERT INTO customer (uid, uname, balance, since, visits, "
                               "rate) VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("C%1").arg(r, 2, 10, QLatin1Char('0')),
                 QStringLiteral("Customer %1").arg(r),
                 QVariant::fromValue(Money::fromRaw(r * 12500)), QDate(2005, 1, 1 + r % 28), r,
                 r / 4.0});
        // Rows whose visits divide by 3 come from the first arm. The others come from the second,
        // which adds "!" to the name and 1 to the rate. Ordered by uid the arms take turns, one
        // row from the first and two from the second, and a value taken from the wrong arm is
        // visible.
        Recordset rs = m_db->query(QStringLiteral(
            "SELECT uid, uname, balance, since, visits, rate FROM customer WHERE visits % 3 = 0 "
            "UNION ALL SELECT uid, uname || '!', balance, since, visits, rate + 1 FROM customer "
            "WHERE visits % 3 <> 0 ORDER BY uid"));
        QCOMPARE(rs.recordCount(), kRows);
        for (int r = 0; r < kRows; ++r, rs.moveNext()) {
            const bool first = r % 3 == 0;
            QCOMPARE(rs.text(u"uid"), QStringLiteral("C%1").arg(r, 2, 10, QLatin1Char('0')));
            QCOMPARE(rs.text(u"uname"), QStringLiteral("Customer %1").arg(r) + (first ? "" : "!"));
            QCOMPARE(rs.money(u"balance"), Money::fromRaw(r * 12500));
            QCOMPARE(rs.date(u"since"), QDate(2005, 1, 1 + r % 28));
            QCOMPARE(rs.toInt(u"visits"), r);
            // Row 5 is from the second arm: 5 / 4.0 + 1 = 2.25. Row 6 is from the first: 1.5.
            QCOMPARE(rs.toDouble(u"rate"), r / 4.0 + (first ? 0 : 1));
        }
    }

    // Expression columns read each value by its own storage class.
    void expressionValuesKeepTheirTypes() {
        // The two rows hold different kinds of value in the same column, so a value's type can't
        // be taken from the row before it.
        Recordset rs = m_db->query(
            QStringLiteral("SELECT x'00ff' AS b, '' AS e, 1 AS n, 1.5 AS d, 'é' AS t, NULL AS z "
                           "UNION ALL SELECT NULL, NULL, 'one', 2, 3, NULL"));
        QCOMPARE(rs.value(u"b").metaType().id(), QMetaType::QByteArray);
        // The length is given because the first byte is zero, which would end the literal as a C
        // string at once.
        QCOMPARE(rs.value(u"b").toByteArray(), QByteArray("\x00\xff", 2));
        QCOMPARE(rs.field(rs.fieldIndex(u"b")).type, FieldType::LongText);
        QCOMPARE(rs.value(u"e"), QVariant(QStringLiteral("")));
        QCOMPARE(rs.value(u"n"), QVariant(1));
        QCOMPARE(rs.value(u"d"), QVariant(1.5));
        QCOMPARE(rs.value(u"t"), QVariant(QStringLiteral("é")));
        QVERIFY(!rs.value(u"z").isValid());
        rs.moveNext();
        QCOMPARE(rs.value(u"n"), QVariant(QStringLiteral("one")));
        // The field keeps the type found in the first row, although the value in this row is a
        // text; likewise t stays Text over the number 3.
        QCOMPARE(rs.field(rs.fieldIndex(u"n")).type, FieldType::Integer);
        QCOMPARE(rs.value(u"d"), QVariant(2));
        QCOMPARE(rs.value(u"t"), QVariant(3));
        QCOMPARE(rs.field(rs.fieldIndex(u"t")).type, FieldType::Text);
    }

    // A record set's insert stores each value as a bound parameter of its type is stored.
    void insertedValuesStoreAsBound_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");  // typeof() and the text SQLite holds
        const auto money = [](qint64 raw) { return QVariant::fromValue(Money::fromRaw(raw)); };
        QTest::newRow("money, four decimals") << "balance" << money(12345678) << "real 1234.5678";
        QTest::newRow("money, whole") << "balance" << money(990000) << "integer 99";
        // Text assigned to an amount field is read with its thousands comma and sign, then stored
        // as a number.
        QTest::newRow("money from text")
            << "balance" << QVariant(QStringLiteral("-1,234.50")) << "real -1234.5";
        QTest::newRow("first date") << "since" << QVariant(QDate(1, 1, 1)) << "text 0001-01-01";
        QTest::newRow("last date") << "since" << QVariant(QDate(9999, 12, 31)) << "text 9999-12-31";
        QTest::newRow("leap day") << "since" << QVariant(QDate(2000, 2, 29)) << "text 2000-02-29";
        QTest::newRow("after a leap day")
            << "since" << QVariant(QDate(2000, 3, 1)) << "text 2000-03-01";
        QTest::newRow("century without a leap day")
            << "since" << QVariant(QDate(1900, 3, 1)) << "text 1900-03-01";
        QTest::newRow("end of a year")
            << "since" << QVariant(QDate(2004, 12, 31)) << "text 2004-12-31";
        QTest::newRow("date from text")
            << "since" << QVariant(QStringLiteral("03/31/2005")) << "text 2005-03-31";
        QTest::newRow("date and time")
            << "stamp" << QVariant(QDateTime(QDate(2006, 1, 2), QTime(23, 59, 58)))
            << "text 2006-01-02 23:59:58";
        // Midnight is written out in full, so a date and time at 00:00:00 looks different in
        // storage from a plain date.
        QTest::newRow("date and time at midnight")
            << "stamp" << QVariant(QDateTime(QDate(2000, 2, 29), QTime(0, 0)))
            << "text 2000-02-29 00:00:00";
        QTest::newRow("date and time of the first year")
            << "stamp" << QVariant(QDateTime(QDate(1, 1, 1), QTime(12, 0, 5)))
            << "text 0001-01-01 12:00:05";
        QTest::newRow("least integer")
            << "visits" << QVariant(-2147483647 - 1) << "integer -2147483648";
        QTest::newRow("double") << "rate" << QVariant(0.1 + 0.2) << "real 0.3";
        QTest::newRow("false") << "taxable" << QVariant(false) << "integer 0";
        QTest::newRow("true") << "taxable" << QVariant(true) << "integer 1";
        QTest::newRow("empty text") << "uname" << QVariant(QString()) << "text ";
        QTest::newRow("null") << "uname" << QVariant() << "null ";
        // A QVariant that has the type int but no value is Null as well and must not be stored as
        // 0.
        QTest::newRow("typed null") << "visits" << QVariant(QMetaType::fromType<int>()) << "null ";
        QTest::newRow("text") << "memo" << QVariant(QStringLiteral("A short memo"))
                              << "text A short memo";
        QTest::newRow("unicode") << "uname" << QVariant(QStringLiteral("Ünal 東京 ½"))
                                 << "text Ünal 東京 ½";
    }

    void insertedValuesStoreAsBound() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        Recordset rs = m_db->openForAdd(QStringLiteral("customer"));
        // Two rows through one record set, so the second add runs after the first has gone through
        // completely.
        for (const QString& uid : {QStringLiteral("V1"), QStringLiteral("V2")}) {
            rs.addNew();
            rs.setValue(u"uid", uid);
            rs.setValue(column, value);
            rs.update();
            // Read from the added row itself, without a query, to be compared below with what the
            // table gives back.
            const QVariant kept = rs.value(column);
            // Selects the storage text together with all columns, so the typed value and the form
            // held by SQLite come from the same row.
            Recordset back = m_db->query(QStringLiteral("SELECT typeof(%1) || ' ' || "
                                                        "COALESCE(CAST(%1 AS TEXT), '') AS s, * "
                                                        "FROM customer WHERE uid = ?")
                                             .arg(column),
                                         {uid});
            QCOMPARE(back.text(u"s"), stored);
            // The row added holds what a query reads back.
            QCOMPARE(kept.metaType(), back.value(column).metaType());
            QCOMPARE(kept, back.value(column));
        }
        QCOMPARE(rs.recordCount(), 2);
    }

    // A value no engine keeps is refused by the insert, which writes nothing; the row can be
    // dropped and the next one added.
    void insertRefusesUnstorableValues_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        // The length of 10 is given because fromUtf16 would otherwise stop at the NUL, and the
        // text tried would be a harmless "nul".
        QTest::newRow("NUL in a text")
            << "uname" << QVariant(QString::fromUtf16(u"nul\0inside", 10));
        // The second half of a surrogate pair without its first half is no character and has no
        // valid UTF-8 form.
        QString halfPair = QStringLiteral("x");
        halfPair.append(QChar(0xDC00));
        QTest::newRow("half a surrogate pair") << "memo" << QVariant(halfPair);
        // Dates are stored with four-digit years and compared as text. A fifth digit would sort
        // the year 10000 before 2005.
        QTest::newRow("year 10000") << "since" << QVariant(QDate(10000, 1, 1));
        QTest::newRow("year before 1") << "since" << QVariant(QDate(-1, 12, 31));
        QTest::newRow("date and time of the year 10000")
            << "stamp" << QVariant(QDateTime(QDate(10000, 1, 1), QTime(8, 0)));
    }

    void insertRefusesUnstorableValues() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        Recordset rs = m_db->openForAdd(QStringLiteral("customer"));
        rs.addNew();
        rs.setValue(u"uid", QStringLiteral("X"));
        rs.setValue(column, value);
        // The refusal comes at update, not at setValue, so the new row is still pending in the
        // record set afterwards.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.update());
        QCOMPARE(count(*m_db), 0);
        // Drops the row that could not be written. The record set must then be empty and ready for
        // the next add, not stuck on the refused values.
        rs.cancelUpdate();
        QCOMPARE(rs.recordCount(), 0);
        rs.addNew();
        rs.setValue(u"uid", QStringLiteral("Y"));
        rs.update();
        QCOMPARE(count(*m_db), 1);
    }

    // Rows read are changed, restored and deleted in place; a copy taken before keeps them as
    // read; values copy from one record set's row to another's.
    void readRowsChangeInPlace() {
        insert(QStringLiteral("A"), QStringLiteral("First"), 1);
        insert(QStringLiteral("B"), QStringLiteral("Second"), 2);
        insert(QStringLiteral("C"), QStringLiteral("Third"), 3);
        Recordset rs = m_db->openTable(QStringLiteral("customer"));
        rs.setAbsolutePosition(2);
        // Copied before the edit. The update on rs and the later delete must not reach into this
        // copy, which is checked for its text here and for its three rows at the end.
        const Recordset before = rs;
        rs.setValue(u"uname", QStringLiteral("Zweite – geändert"));
        rs.setValue(u"balance", 20.5);
        // The edit is readable before update has written it, and 20.5 has already become an
        // amount, raw 205000.
        QCOMPARE(rs.text(u"uname"), QStringLiteral("Zweite – geändert"));
        QCOMPARE(rs.money(u"balance"), Money::fromRaw(205000));
        rs.update();
        QCOMPARE(before.text(u"uname"), QStringLiteral("Second"));
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT uname FROM customer WHERE uid = 'B'"))
                     ->toString(),
                 QStringLiteral("Zweite – geändert"));

        rs.setValue(u"uname", QStringLiteral("x"));
        // Goes back to the last saved state, the changed name, and not to the one first read from
        // the table.
        rs.cancelUpdate();
        QCOMPARE(rs.text(u"uname"), QStringLiteral("Zweite – geändert"));
        rs.moveLast();
        QCOMPARE(rs.text(u"uname"), QStringLiteral("Third"));

        Recordset other = m_db->openForAdd(QStringLiteral("customer"));
        other.addNew();
        other.setValue(u"uid", QStringLiteral("D"));
        // Each pair names a field of the source and the field of the target it goes to. The values
        // come from the row rs stands on, which is Third since moveLast.
        other.setValues(rs, {{rs.fieldIndex(u"uname"), other.fieldIndex(u"uname")},
                             {rs.fieldIndex(u"balance"), other.fieldIndex(u"balance")}});
        other.update();
        QCOMPARE(other.text(u"uname"), QStringLiteral("Third"));
        QCOMPARE(other.money(u"balance"), Money::fromCents(300));

        rs.moveFirst();
        // After the delete the cursor stands on the row that followed, B. In the table B, C and
        // the added D remain.
        rs.deleteRecord();
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(u"uid"), QStringLiteral("B"));
        QCOMPARE(count(*m_db), 3);
        QCOMPARE(before.recordCount(), 3);
    }

    void keptListsFollowEveryChange_data() {
        QTest::addColumn<int>("change");
        // The list expected after the change, as the uids joined with spaces. Z is the only row of
        // the table swapped in.
        QTest::addColumn<QString>("after");
        QTest::newRow("unchanged") << int(ListChange::None) << QStringLiteral("A B");
        QTest::newRow("another connection commits")
            << int(ListChange::OtherCommits) << QStringLiteral("A B C");
        QTest::newRow("its own commit") << int(ListChange::OwnCommit) << QStringLiteral("A B C");
        QTest::newRow("its own open transaction")
            << int(ListChange::OwnOpenTransaction) << QStringLiteral("A B C");
        QTest::newRow("another connection swaps the table")
            << int(ListChange::OtherSwapsTheTable) << QStringLiteral("Z");
        QTest::newRow("its own swap of the table")
            << int(ListChange::OwnSwapOfTheTable) << QStringLiteral("Z");
        QTest::newRow("another commits between reads outside a transaction")
            << int(ListChange::OtherCommitsBetweenReadsOutsideATransaction)
            << QStringLiteral("A B C");
    }

    void keptListsFollowEveryChange() {
        QFETCH(int, change);
        QFETCH(QString, after);
        const auto kind = ListChange(change);
        // B goes in before A, so the expected "A B" can come only from the ORDER BY.
        insert(QStringLiteral("B"), QStringLiteral("Second"));
        insert(QStringLiteral("A"), QStringLiteral("First"));
        // keptTexts and keptTextsAtHand are called on SqliteConnection, so the plain Connection
        // pointer is cast. init made it with createSqliteFile.
        auto* file = static_cast<SqliteConnection*>(m_db.get());
        const QString list = QStringLiteral("SELECT uid FROM customer ORDER BY uid");
        const bool inRead = kind != ListChange::OtherCommitsBetweenReadsOutsideATransaction;
        // As a report reads: a read transaction that has begun reading. The list at hand
        // before the read is kept in atHand.
        std::shared_ptr<const std::vector<std::string>> atHand;
        const auto read = [&] {
            if (inRead) {
                m_db->beginRead();
                count(*m_db);
            }
            // Must be asked before keptTexts, which leaves the list at hand; the other way round
            // it would always find one.
            atHand = file->keptTextsAtHand(list);
            const auto texts = file->keptTexts(list);
            // Only ends the read; nothing was written that could be lost.
            if (inRead)
                m_db->rollback();
            return texts;
        };
        const auto joined = [](const std::vector<std::string>& texts) {
            QStringList out;
            for (const std::string& t : texts)
                out << QString::fromStdString(t);
            return out.join(u' ');
        };
        const auto first = read();
        QCOMPARE(joined(*first), QStringLiteral("A B"));
        QVERIFY(!atHand);

        auto other = Connection::sqliteFile(m_path);
        // The new table is prepared and filled by the other connection in any case. Only the two
        // renames are made by the connection under test, in one transaction, so no reader finds
        // the database without a customer table.
        const auto swapIn = [&](Connection& by) {
            other->execute(
                QStringLiteral("CREATE TABLE swapped (uid VARCHAR(20) COLLATE NOCASE "
                               "NOT NULL PRIMARY KEY)"));
            other->execute(QStringLiteral("INSERT INTO swapped (uid) VALUES ('Z')"));
            by.begin();
            by.execute(QStringLiteral("ALTER TABLE customer RENAME TO old"));
            by.execute(QStringLiteral("ALTER TABLE swapped RENAME TO customer"));
            by.commit();
        };
        std::shared_ptr<const std::vector<std::string>> second;
        switch (kind) {
            case ListChange::None:
                break;
            case ListChange::OtherCommits:
            case ListChange::OtherCommitsBetweenReadsOutsideATransaction:
                other->execute(QStringLiteral("INSERT INTO customer (uid) VALUES ('C')"));
                break;
            case ListChange::OwnCommit:
                insert(QStringLiteral("C"), QStringLiteral("Third"));
                break;
            case ListChange::OwnOpenTransaction:
                m_db->begin();
                insert(QStringLiteral("C"), QStringLiteral("Third"));
                // Read before the rollback, so the uncommitted C must be in the list.
                second = file->keptTexts(list);
                m_db->rollback();
                break;
            case ListChange::OtherSwapsTheTable:
                swapIn(*other);
                break;
            case ListChange::OwnSwapOfTheTable:
                swapIn(*m_db);
                break;
        }
        // Only the open transaction has filled second already; the other cases read now, after
        // their change.
        if (!second) {
            second = read();
            // Only the list of an unchanged database is at hand, without a read: none that a
            // change left behind.
            QCOMPARE(atHand.get(), kind == ListChange::None ? first.get() : nullptr);
        }
        QCOMPARE(joined(*second), after);
        // Unchanged, the list is the one kept, not read again.
        if (kind == ListChange::None)
            QCOMPARE(second.get(), first.get());
        else if (kind == ListChange::OwnOpenTransaction)
            QCOMPARE(joined(*read()), QStringLiteral("A B"));
    }

    void keptListKeepsTheReadsSnapshot() {
        insert(QStringLiteral("A"), QStringLiteral("First"));
        auto* file = static_cast<SqliteConnection*>(m_db.get());
        const QString list = QStringLiteral("SELECT uid FROM customer ORDER BY uid");
        m_db->beginRead();
        // The transaction's view of the database is fixed by its first read, so this count has to
        // come before the other connection's insert.
        count(*m_db);
        QCOMPARE(file->keptTexts(list)->size(), std::size_t(1));
        auto other = Connection::sqliteFile(m_path);
        other->execute(QStringLiteral("INSERT INTO customer (uid) VALUES ('B')"));
        // The read's snapshot does not see the commit after it began, kept or not.
        QCOMPARE(file->keptTexts(list)->size(), std::size_t(1));
        QCOMPARE(count(*m_db), 1);
        m_db->rollback();
        // A new read begins a new snapshot, which includes B. The list kept from the read before
        // has one entry and must not be given out again.
        m_db->beginRead();
        count(*m_db);
        QCOMPARE(file->keptTexts(list)->size(), std::size_t(2));
        m_db->rollback();
    }

    void readerNotBlockedByWriter() {
        insert(QStringLiteral("A"), QStringLiteral("Committed"));
        auto writer = Connection::sqliteFile(m_path);
        auto reader = Connection::sqliteFile(m_path);
        auto* second = static_cast<SqliteConnection*>(reader.get());
        // No busy timeout: a read that needed the writer's lock would fail at once as busy.
        second->setBusyTimeout(0);
        // Takes the write lock at once and keeps it, so the two changes below stay uncommitted
        // while the reader looks.
        writer->begin();
        writer->execute(QStringLiteral("INSERT INTO customer (uid) VALUES ('B')"));
        writer->execute(QStringLiteral("UPDATE customer SET uname = 'Pending' WHERE uid = 'A'"));

        Recordset seen = reader->query(QStringLiteral("SELECT * FROM customer ORDER BY uid"));
        // The reader sees the last committed state: neither the new row B nor the pending name.
        QCOMPARE(seen.recordCount(), 1);
        QCOMPARE(seen.text(u"uname"), QStringLiteral("Committed"));

        // A second writer waits for the busy timeout, then is told the database is busy.
        second->setBusyTimeout(300);
        try {
            reader->begin();
            QFAIL("a second writer must not get the write lock");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Busy);
        }
        // A begin that failed must not leave the connection believing it is in a transaction; the
        // next begin would then be refused for the wrong reason.
        QVERIFY(!reader->inTransaction());

        // With a timeout long enough, a second writer gets the lock as soon as the first one
        // commits; the timeout only ends a hang.
        second->setBusyTimeout(60000);
        std::atomic<bool> began = false;
        // The waiting begin needs a thread of its own, as this one has to commit to let it
        // through. The catch keeps an exception from leaving the thread, which would end the whole
        // program; began then stays false and the check reports it.
        std::thread waiting([&] {
            try {
                reader->begin();
                began = true;
            } catch (const DbError&) {
            }
        });
        writer->commit();
        // Joined before began and the reader are looked at, so the connection is used by one
        // thread at a time.
        waiting.join();
        QVERIFY(began);
        QVERIFY(reader->inTransaction());
        // Begun after the commit, so the writer's second row is now visible.
        QCOMPARE(reader->query(QStringLiteral("SELECT * FROM customer")).recordCount(), 2);
        reader->rollback();
    }

    // Another workstation writes one transaction after the other, the lock free for a moment
    // between them: a writer that waits takes its turn in one of those moments, not once the
    // other has stopped.
    void waitingWriterTakesItsTurnBetweenAnothersTransactions() {
        using namespace std::chrono_literals;
        auto other = Connection::sqliteFile(m_path);
        auto waiter = Connection::sqliteFile(m_path);
        // With no timeout, a begin by the other workstation fails at once when the waiter holds
        // the lock. That failure is the sign that the waiter got its turn.
        static_cast<SqliteConnection*>(other.get())->setBusyTimeout(0);
        static_cast<SqliteConnection*>(waiter.get())->setBusyTimeout(60000);
        // Held before the thread starts, so the waiter finds the database locked on its first try.
        other->begin();
        std::atomic<bool> gaveWay = false;
        std::thread writing([&] {
            // Twenty rounds of about 100 ms, with the lock free for about 10 ms in each. A waiter
            // that tries too seldom would miss these gaps and get the lock only when the two
            // seconds are over.
            for (int i = 0; i < 20; ++i) {
                std::this_thread::sleep_for(90ms);
                other->commit();
                std::this_thread::sleep_for(10ms);
                try {
                    other->begin();
                } catch (const DbError& e) {
                    // Only a busy database counts as having given way; another error leaves this
                    // false and fails the test.
                    gaveWay = e.kind() == DbError::Kind::Busy;
                    return;
                }
            }
            // Reached only if the waiter never got in between: the last begin is still open then
            // and has to be ended, so that the waiter can go on and the test can finish.
            other->commit();
        });
        waiter->begin();
        writing.join();
        QVERIFY(gaveWay);
        // Comes after the join on purpose. Let go earlier, the lock could be free again by the
        // time the other workstation tries its begin, and gaveWay would stay false.
        waiter->rollback();
    }
};

// Supplies a main that runs the test slots without a GUI. The .moc file has to be included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSqliteConnection)
#include "tst_sqliteconnection.moc"
