#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "../support/TestDatabase.h"
#include "OrderRecords.h"
#include "base/Clock.h"
#include "server/clsServer.h"
#include "server/forms/SalesOrderTotal.h"
#include "server/schema/SampleCompany.h"
#include "server/schema/Schema.h"

// The sample company: built here through the posting library on the test's engine, and the
// file the build staged. Both must agree with their own documents everywhere.
namespace {

QString stagedSample() {
    return qEnvironmentVariable("LEDGER_STAGE_DIR") + QStringLiteral("/sample.tdb");
}

// What stands beside a database file of the ones SQLite keeps with it while the file is open in
// write-ahead mode, or after a program left it open.
QStringList sideFiles(const QString& path) {
    QStringList out;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            out << QFileInfo(path).fileName() + QLatin1String(suffix);
    return out;
}

// Whether the file's header names a rollback journal (read and write versions 1), so that
// opening it makes no write-ahead log until a program switches it. Read from the bytes, without
// opening the file as a database.
bool rollbackJournal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.at(18) == 1 && header.at(19) == 1;
}

// A stock counter of every cell against what its live documents imply.
struct Counter {
    const char* column;
    const char* expected;
};

// The beginning inventory, the adjustments, the receipts on hand (and returns on debit memos),
// less what invoices shipped and credit memos took back (an allowance takes nothing back).
const char kStock[] =
    "SELECT COALESCE((SELECT SUM(b.begstock) FROM itembeg b WHERE b.uid = item.uid AND "
    "b.itemrow = item.itemrow AND b.itemcol = item.itemcol), 0) + COALESCE((SELECT SUM(d.qshp) "
    "FROM itemajdetail d WHERE d.itemno = item.uid AND d.rowtext = item.itemrow AND d.coltext = "
    "item.itemcol), 0) + COALESCE((SELECT SUM(d.qshp) FROM poinvdetail d JOIN poinv p ON "
    "p.invno = d.invno WHERE p.ordstatus <> 1 AND d.itemno = item.uid AND d.rowtext = "
    "item.itemrow AND d.coltext = item.itemcol), 0) - COALESCE((SELECT SUM(d.qshp) FROM "
    "soinvdetail d JOIN soinv s ON s.invno = d.invno WHERE NOT (s.type = 'C/M' AND s.ordtype = "
    "2) AND d.itemno = item.uid AND d.rowtext = item.itemrow AND d.coltext = item.itemcol), 0)";
// What the open purchase orders have on order: qord until the first receipt, then qbord.
const char kOnpo[] =
    "SELECT SUM(CASE WHEN p.ordtype <> 0 THEN d.qbord ELSE d.qord END) FROM podetail d JOIN po "
    "p ON p.invno = d.invno WHERE p.payflag < 3 AND d.itemno = item.uid AND d.rowtext = "
    "item.itemrow AND d.coltext = item.itemcol";
// What the receipts in transit brought.
const char kPocut[] =
    "SELECT SUM(d.qshp) FROM poinvdetail d JOIN poinv p ON p.invno = d.invno WHERE "
    "p.ordstatus = 1 AND d.itemno = item.uid AND d.rowtext = item.itemrow AND d.coltext = "
    "item.itemcol";

// A document's open balance: its total, less the payments, credits and deposits applied to it,
// plus what bounced checks and refunds gave back, plus (for a memo) what it was applied.
QString balanceCheck(const char* documents, const char* applications, const char* memoKind) {
    return QStringLiteral(
               "SELECT d.invno, d.type, d.balance, d.total - COALESCE((SELECT SUM(a.amount + "
               "COALESCE(a.dc, 0)) FROM %2 a WHERE a.invno = d.invno AND a.type IN ('PAY', "
               "'%3', 'P/A')), 0) + COALESCE((SELECT SUM(a.amount) FROM %2 a WHERE a.invno = "
               "d.invno AND a.type IN ('NSF', 'RFN')), 0) + COALESCE((SELECT SUM(a.amount) FROM "
               "%2 a WHERE a.transnum = d.invno AND a.type = '%3'), 0) AS expected FROM %1 d")
        .arg(QLatin1String(documents), QLatin1String(applications), QLatin1String(memoKind));
}

// The lines whose extended amount is not their quantity times their unit price, less the line's
// own discount: what an invoice, a receipt or a credit memo shipped; what a pick ticket or a
// staged order orders; and, on an order, the open quantity: what is ordered until the first
// shipment or receipt, what is still on back order after it (the postings rewrite the line's
// amount to that).
const char* const kExtended[][2] = {
    {"invoice and credit memo lines",
     "SELECT invno FROM soinvdetail WHERE ABS(extended - (unit * qshp - COALESCE(dcamount, 0))) > "
     "0.00005"},
    {"pick ticket lines",
     "SELECT invno FROM sopickdetail WHERE ABS(extended - (unit * qord - COALESCE(dcamount, 0))) "
     "> 0.00005"},
    {"staged order lines",
     "SELECT invno FROM sodetailserver WHERE ABS(extended - (unit * qord - COALESCE(dcamount, "
     "0))) > 0.00005"},
    {"sales order lines",
     "SELECT d.invno FROM sodetail d JOIN so s ON s.invno = d.invno WHERE ABS(d.extended - "
     "(d.unit * CASE WHEN s.ordtype = 0 THEN d.qord ELSE d.qbord END - COALESCE(d.dcamount, 0))) "
     "> 0.00005"},
    {"purchase order lines",
     "SELECT d.invno FROM podetail d JOIN po p ON p.invno = d.invno WHERE ABS(d.extended - d.unit "
     "* CASE WHEN p.ordtype = 0 THEN d.qord ELSE d.qbord END) > 0.00005"},
    {"receipt and debit memo lines",
     "SELECT invno FROM poinvdetail WHERE ABS(extended - unit * qshp) > 0.00005"},
    {"stock adjustment lines",
     "SELECT invno FROM itemajdetail WHERE ABS(extended - unit * qshp) > 0.00005"},
};

// The text columns that the printed documents show, by table: none of them is Null. The
// purchase order's contact is shown too, but the purchase order form has no box for it.
const char* const kPrinted[][2] = {
    {"soinv",
     "custno, custpo, terms, salesman, shipvia, fob, deptcode, remark, sadressname, saddress1, "
     "saddress2, scity, sstate, szip, scountry, badressname, baddress1, baddress2, bcity, bstate, "
     "bzip, bcountry"},
    {"so",
     "custno, custpo, terms, salesman, shipvia, fob, deptcode, remark, sadressname, saddress1, "
     "saddress2, scity, sstate, szip, scountry, badressname, baddress1, baddress2, bcity, bstate, "
     "bzip, bcountry"},
    {"sopick",
     "custno, custpo, terms, salesman, shipvia, fob, deptcode, remark, sadressname, saddress1, "
     "saddress2, scity, sstate, szip, scountry, badressname, baddress1, baddress2, bcity, bstate, "
     "bzip, bcountry"},
    {"po",
     "custno, terms, salesman, shipvia, fob, remark, sadressname, saddress1, saddress2, scity, "
     "sstate, szip, scountry, badressname, baddress1, baddress2, bcity, bstate, bzip, bcountry"},
    {"poinv",
     "custno, custpo, terms, salesman, shipvia, fob, remark, sadressname, saddress1, saddress2, "
     "scity, sstate, szip, scountry, badressname, baddress1, baddress2, bcity, bstate, bzip, "
     "bcountry"},
    {"soinvdetail", "itemno, description, um, rowtext, coltext, itype"},
    {"sodetail", "itemno, description, um, rowtext, coltext, itype"},
    {"sopickdetail", "itemno, description, um, rowtext, coltext, itype"},
    {"podetail", "itemno, description, um, rowtext, coltext, itype"},
    {"poinvdetail", "itemno, description, um, rowtext, coltext, itype"},
    {"customer", "uname, address1, address2, city, st, zip, country, tel, fax, contact"},
    {"vendor", "uname, address1, address2, city, st, zip, country, tel, fax, contact"},
};

// The columns that hold numbers drawn from the number sources.
const char* const kNumbered[][2] = {
    {"so", "invno"},         {"sovoid", "invno"},         {"soserver", "invno"},
    {"sopick", "invno"},     {"soinv", "invno"},          {"soinvvoid", "invno"},
    {"po", "invno"},         {"povoid", "invno"},         {"poinv", "invno"},
    {"poinvvoid", "invno"},  {"arpayheader", "transnum"}, {"arpayheadervoid", "transnum"},
    {"apcheck", "transnum"}, {"apcheckvoid", "transnum"}, {"bankdeposit", "transnum"},
    {"bankrec", "transnum"}, {"gljournal", "entryno"},    {"itemaj", "invno"},
    {"itemcostaj", "invno"}, {"pricecode", "transnum"},   {"customer", "uid"},
    {"vendor", "uid"},       {"m_popup", "transnum"},     {"ccinfo", "transnum"},
    {"item", "uid"},         {"itembeg", "transnum"},     {"shipto", "uid"},
};

}  // namespace

class TestSample : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_built;  // the sample built by this test
    QTemporaryDir m_dir;

    // The connection that a row of the invariant tables looks at.
    std::unique_ptr<Connection> connect(const QString& source) {
        if (source == QLatin1String("built"))
            return m_built->connect();
        const QString copy = m_dir.filePath(QStringLiteral("staged.tdb"));
        if (!QFileInfo::exists(copy))
            QFile::copy(stagedSample(), copy);
        return Connection::forDataSource(copy);
    }
    static QList<std::pair<const char*, QString>> sourceRows() {
        QList<std::pair<const char*, QString>> out{{"built here", QStringLiteral("built")}};
        if (!TestDatabase::onServer())
            out.append({"staged file", QStringLiteral("staged")});
        return out;
    }
    static void sources() {
        QTest::addColumn<QString>("source");
        for (const auto& [name, source] : sourceRows())
            QTest::newRow(name) << source;
    }
    // Rows of every source with one statement each, whose answer names what breaks the rule.
    template <std::size_t N>
    static void sourcesWith(const char* const (&rows)[N][2]) {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sql");
        for (const auto& [name, source] : sourceRows())
            for (const auto& row : rows)
                QTest::addRow("%s: %s", name, row[0]) << source << QString::fromLatin1(row[1]);
    }
    static Recordset rowsOf(Connection& db, const QString& sql, const QVariantList& p = {}) {
        return db.query(sql, p);
    }

private slots:
    void initTestCase() {
        m_built = std::make_unique<TestDatabase>();
        clsServer server;
        server.setDataSource(m_built->dataSource());
        const sample::Summary s = sample::build(server);
        QVERIFY2(s.documents >= 200, qPrintable(QString::number(s.documents)));
    }
    void cleanupTestCase() {
        m_built.reset();
        Clock::setForTesting(std::nullopt);
    }

    // Every item cell holds its stock figures, those of the further stores too: the radio
    // terminal host takes no item whose figures hold no value. Before any program has opened
    // the staged copy, so that the file is looked at as it is staged.
    void everyCellHasStoreFigures_data() { sources(); }
    void everyCellHasStoreFigures() {
        QFETCH(QString, source);
        auto db = connect(source);
        QCOMPARE(counted(*db,
                         "SELECT uid || '/' || itemrow || '/' || itemcol FROM item WHERE stock IS "
                         "NULL OR m2 IS NULL OR m3 IS NULL OR m4 IS NULL"),
                 QStringList());
    }

    // The build stages the empty database and the sample as one file each: no write-ahead log
    // or shared-memory file beside them, and none made by merely opening them.
    void stagedAsOneFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("sample") << "sample.tdb";
        QTest::newRow("empty database") << "veskdata.org";
    }
    void stagedAsOneFile() {
        QFETCH(QString, name);
        if (TestDatabase::onServer())
            QSKIP("the staged databases are company database files");
        const QString path = qEnvironmentVariable("LEDGER_STAGE_DIR") + u'/' + name;
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(sideFiles(path), QStringList());
        QVERIFY(rollbackJournal(path));
    }

    // Every sales document holds its box count and weight: the invoice styles take no invoice
    // whose figures hold no value. Before any program has opened the staged copy, so that the
    // file is looked at as it is staged.
    void everyDocumentHasBoxFigures_data() { sources(); }
    void everyDocumentHasBoxFigures() {
        QFETCH(QString, source);
        auto db = connect(source);
        QCOMPARE(counted(*db, "SELECT invno FROM soinv WHERE nofbox IS NULL OR weight IS NULL"),
                 QStringList());
    }

    void stagedFileOpensWhole() {
        if (TestDatabase::onServer())
            QSKIP("the staged sample is a company database file");
        QVERIFY(
            QFileInfo(QFileInfo(stagedSample()).absolutePath() + QStringLiteral("/item_picture"))
                .isDir());
        auto db = connect(QStringLiteral("staged"));
        QCOMPARE(db->query(QStringLiteral("PRAGMA integrity_check")).value(0).toString(),
                 QStringLiteral("ok"));
        clsServer server;
        server.setDataSource(m_dir.filePath(QStringLiteral("staged.tdb")));
        QCOMPARE(server.Get_A_Customer(QStringLiteral("C00001")).text(u"uname"),
                 QStringLiteral("O'Malley's Hardware"));
    }

    // The company header is one row, the sample's own company in place of the empty
    // database's placeholder.
    void oneCompanyRow_data() { sources(); }
    void oneCompanyRow() {
        QFETCH(QString, source);
        auto db = connect(source);
        Recordset company = db->query(
            QStringLiteral("SELECT CompanyName, address1, address2, tel, fax FROM companyinfo"));
        QCOMPARE(company.recordCount(), 1);
        QCOMPARE(company.text(u"CompanyName"), QStringLiteral("Harbor Supply Wholesale (Sample)"));
        QCOMPARE(company.text(u"address1"), QStringLiteral("100 Harbor Way"));
        QCOMPARE(company.text(u"address2"), QStringLiteral("Portland, OR 97201"));
        QCOMPARE(company.text(u"tel"), QStringLiteral("503-555-0100"));
        QCOMPARE(company.text(u"fax"), QStringLiteral("503-555-0101"));
    }

    // Every kind of record the sample is meant to show is there.
    void contents_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        const auto row = [](const char* name, const char* sql, int least, int most = 100000) {
            QTest::newRow(name) << QString::fromLatin1(sql) << least << most;
        };
        row("customers", "SELECT COUNT(*) FROM customer", 40, 40);
        row("customer with an apostrophe", "SELECT COUNT(*) FROM customer WHERE uname LIKE '%''%'",
            1);
        row("more ship-to addresses", "SELECT COUNT(*) FROM shipto", 50);
        row("customer memos", "SELECT COUNT(*) FROM m_popup", 5);
        row("card stored masked",
            "SELECT COUNT(*) FROM ccinfo WHERE cardno LIKE '4111%1111' AND cardno NOT LIKE "
            "'%111111111%'",
            1, 1);
        row("customers over their limit",
            "SELECT COUNT(*) FROM customer c WHERE (SELECT SUM(balance) FROM soinv WHERE custno = "
            "c.uid) > c.creditlimit",
            1);
        row("vendors", "SELECT COUNT(*) FROM vendor", 10, 10);
        row("items", "SELECT COUNT(DISTINCT uid) FROM item", 140, 160);
        row("row/column cells", "SELECT COUNT(*) FROM item WHERE itemrow <> ''", 10);
        row("terms", "SELECT COUNT(*) FROM terms", 4);
        row("ship codes", "SELECT COUNT(*) FROM shipvia", 4);
        row("salespersons", "SELECT COUNT(*) FROM employee", 3);
        row("remark codes", "SELECT COUNT(*) FROM soremark", 3);
        row("price codes", "SELECT COUNT(*) FROM pricecode", 3);
        row("users", "SELECT COUNT(*) FROM userinfo", 3, 3);
        row("clerks without voids",
            "SELECT COUNT(*) FROM userright WHERE vdr = 1 AND slevel <> "
            "'ADMIN'",
            0, 0);
        row("adjustments", "SELECT COUNT(*) FROM itemaj", 3);
        row("cost adjustments", "SELECT COUNT(*) FROM itemcostaj", 1);
        row("open orders", "SELECT COUNT(*) FROM so WHERE payflag = 0 AND ordtype = 0", 3);
        row("partly shipped orders",
            "SELECT COUNT(*) FROM so WHERE payflag = 0 AND ordtype = 1 AND EXISTS (SELECT 1 FROM "
            "soinv WHERE sono = so.invno)",
            3);
        row("back orders never shipped",
            "SELECT COUNT(*) FROM so WHERE ordtype = 1 AND NOT EXISTS (SELECT 1 FROM soinv WHERE "
            "sono = so.invno)",
            1);
        row("completed orders", "SELECT COUNT(*) FROM so WHERE payflag = 3", 10);
        row("cancelled orders", "SELECT COUNT(*) FROM so WHERE payflag = 4", 1);
        row("staged orders", "SELECT COUNT(*) FROM soserver", 1);
        row("open pick tickets", "SELECT COUNT(*) FROM sopick WHERE payflag = 0", 1);
        row("invoiced pick tickets",
            "SELECT COUNT(*) FROM sopick p WHERE payflag = 3 AND EXISTS (SELECT 1 FROM soinv "
            "WHERE srcpickno = p.invno)",
            2);
        row("invoices of weighed pick tickets",
            "SELECT COUNT(*) FROM soinv i JOIN sopick p ON p.invno = i.srcpickno WHERE p.nofbox > "
            "0 AND i.nofbox = p.nofbox AND i.weight = p.weight",
            1);
        row("invoices of pick tickets never weighed",
            "SELECT COUNT(*) FROM soinv i JOIN sopick p ON p.invno = i.srcpickno WHERE p.nofbox IS "
            "NULL AND i.nofbox = 0 AND i.weight = 0",
            1);
        row("invoices from orders", "SELECT COUNT(*) FROM soinv WHERE type = 'INV' AND sono <> ''",
            15);
        row("direct invoices",
            "SELECT COUNT(*) FROM soinv WHERE type = 'INV' AND COALESCE(sono, '') = '' AND "
            "arinvflag = 0",
            30);
        row("freight boxes", "SELECT COUNT(*) FROM ftdetail", 10);
        row("credit memos applied", "SELECT COUNT(*) FROM arpay WHERE type = 'C/A'", 2);
        row("voided invoice", "SELECT COUNT(*) FROM soinvvoid", 1);
        row("purchase orders", "SELECT COUNT(*) FROM po", 8);
        row("receipts in transit", "SELECT COUNT(*) FROM poinv WHERE ordstatus = 1", 1);
        row("debit memo applied", "SELECT COUNT(*) FROM appay WHERE type = 'D/A'", 1);
        row("receivables account lines", "SELECT COUNT(*) FROM arinvdetail", 3);
        row("payables account lines", "SELECT COUNT(*) FROM apinvdetail", 3);
        row("opening balances", "SELECT COUNT(*) FROM soinv WHERE invno LIKE 'BB%'", 1);
        row("customer payments", "SELECT COUNT(*) FROM arpayheader WHERE type = 'PAY'", 20);
        row("deposit applied", "SELECT COUNT(*) FROM arpay WHERE type = 'P/A'", 1);
        row("deposit still open",
            "SELECT COUNT(*) FROM arpayheader WHERE type = 'PRE' AND unappliedamount > 0", 1);
        row("refund", "SELECT COUNT(*) FROM apcheck WHERE type = 'RFN'", 1);
        row("post-dated check held", "SELECT COUNT(*) FROM arpayheader WHERE type = 'PDC'", 1);
        row("bounced check with its fee",
            "SELECT COUNT(*) FROM arpayheader h WHERE type = 'NSF' AND EXISTS (SELECT 1 FROM "
            "soinv WHERE type = 'B/F' AND invno = h.transnum)",
            1);
        row("vendor checks", "SELECT COUNT(*) FROM apcheck WHERE type = 'PAY'", 5);
        row("vendor check to an account", "SELECT COUNT(*) FROM glckdetail", 1);
        row("vendor deposit", "SELECT COUNT(*) FROM apcheck WHERE type = 'PRE'", 1);
        row("bank deposits", "SELECT COUNT(*) FROM bankdeposit", 1);
        row("transfer", "SELECT COUNT(*) FROM gljournal WHERE type = 'TRANSFER'", 1);
        row("reconciliation", "SELECT COUNT(*) FROM bankrec", 1);
        row("documents before the sample's day",
            "SELECT COUNT(*) FROM soinv WHERE invdate > '2026-04-01' OR invdate < '2025-12-01'", 0,
            0);
    }
    void contents() {
        QFETCH(QString, sql);
        QFETCH(int, least);
        QFETCH(int, most);
        auto db = m_built->connect();
        const int n = db->query(sql).value(0).toInt();
        QVERIFY2(n >= least && n <= most, qPrintable(QString::number(n)));
    }

    void countersFollowTheDocuments_data() { sources(); }
    void countersFollowTheDocuments() {
        QFETCH(QString, source);
        auto db = connect(source);
        QStringList wrong = records::onsoMismatches(*db);
        wrong << records::socutMismatches(*db);
        for (const Counter& c :
             {Counter{"stock", kStock}, Counter{"onpo", kOnpo}, Counter{"pocut", kPocut}})
            wrong << records::counterMismatches(*db, QString::fromLatin1(c.column),
                                                QString::fromLatin1(c.expected));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // Every counter of the sample has something on it somewhere.
        const Recordset sums = db->query(QStringLiteral(
            "SELECT SUM(onso) AS so, SUM(onpo) AS po, SUM(socut) AS sc, SUM(pocut) AS pc FROM "
            "item"));
        for (const char16_t* c : {u"so", u"po", u"sc", u"pc"})
            QVERIFY(sums.toDouble(c) > 0);
    }

    void balancesFollowTheApplications_data() { sources(); }
    void balancesFollowTheApplications() {
        QFETCH(QString, source);
        auto db = connect(source);
        QStringList wrong;
        for (const QString& sql :
             {balanceCheck("soinv", "arpay", "C/A"), balanceCheck("poinv", "appay", "D/A")})
            for (Recordset r = db->query(sql); !r.eof(); r.moveNext())
                if (r.money(u"balance") != r.money(u"expected"))
                    wrong << r.text(u"invno") + u' ' + r.text(u"type") + u' ' +
                                 r.money(u"balance").toPlainString() + QStringLiteral(" != ") +
                                 r.money(u"expected").toPlainString();
        // A deposit keeps unapplied what its applications left; a post-dated check holds its
        // lines on the invoices.
        for (Recordset r = db->query(QStringLiteral(
                 "SELECT h.transnum, h.unappliedamount, h.amount - COALESCE((SELECT SUM(a.amount) "
                 "FROM arpay a WHERE a.transnum = h.transnum AND a.type = 'P/A'), 0) AS left "
                 "FROM arpayheader h WHERE h.type = 'PRE'"));
             !r.eof(); r.moveNext())
            if (r.money(u"unappliedamount") != r.money(u"left"))
                wrong << r.text(u"transnum") + QStringLiteral(" unapplied");
        const Recordset held = db->query(QStringLiteral(
            "SELECT (SELECT COALESCE(SUM(cm), 0) FROM soinv) AS cm, (SELECT COALESCE(SUM(amount), "
            "0) FROM arpay WHERE type = 'PDC') AS pdc"));
        if (held.money(u"cm") != held.money(u"pdc"))
            wrong << QStringLiteral("post-dated checks held");
        // The payflag says whether anything is open.
        wrong << counted(*db,
                         "SELECT invno FROM soinv WHERE (balance = 0) <> (payflag = 3) UNION ALL "
                         "SELECT invno FROM poinv WHERE (balance = 0) <> (payflag = 3)");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // An order that no invoice has been made from stores the total that every writer of an
    // order stores (the order form, the order terminal), and its balance starts from it; a
    // staged order too.
    void orderTotalsAsEveryWriterStoresThem_data() { sources(); }
    void orderTotalsAsEveryWriterStoresThem() {
        QFETCH(QString, source);
        auto db = connect(source);
        QStringList wrong;
        int orders = 0;
        for (const char* table : {"so", "soserver"}) {
            for (Recordset r = db->query(
                     QStringLiteral("SELECT invno, amount, tax, dc, total, balance FROM %1 o "
                                    "WHERE NOT EXISTS (SELECT 1 FROM soinv i WHERE i.sono = "
                                    "o.invno) ORDER BY invno")
                         .arg(QLatin1String(table)));
                 !r.eof(); r.moveNext()) {
                ++orders;
                const Money total =
                    forms::salesOrderTotal(r.money(u"amount"), r.money(u"tax"), r.money(u"dc"));
                if (r.money(u"total") != total || r.money(u"balance") != total)
                    wrong << r.text(u"invno");
            }
        }
        QVERIFY(orders >= 10);
        QCOMPARE(wrong, QStringList());
    }

    void extendedIsQuantityTimesPrice_data() { sourcesWith(kExtended); }
    void extendedIsQuantityTimesPrice() {
        QFETCH(QString, source);
        QFETCH(QString, sql);
        auto db = connect(source);
        QCOMPARE(counted(*db, qPrintable(sql)), QStringList());
    }

    void printedTextsAreNeverNull_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sql");
        for (const auto& [name, source] : sourceRows())
            for (const auto& [table, columns] : kPrinted) {
                QStringList nulls;
                for (const QString& c : QString::fromLatin1(columns).split(QStringLiteral(", ")))
                    nulls << QStringLiteral("SELECT '%1' FROM %2 WHERE %1 IS NULL")
                                 .arg(c, QLatin1String(table));
                QTest::addRow("%s: %s", name, table) << source << nulls.join(u" UNION ");
            }
    }
    void printedTextsAreNeverNull() {
        QFETCH(QString, source);
        QFETCH(QString, sql);
        auto db = connect(source);
        QCOMPARE(counted(*db, qPrintable(sql)), QStringList());
    }

    // A vendor's bills go to an expense account unless they are goods received.
    void vendorsDefaultToExpenseAccounts_data() { sources(); }
    void vendorsDefaultToExpenseAccounts() {
        QFETCH(QString, source);
        auto db = connect(source);
        QCOMPARE(counted(*db,
                         "SELECT v.uid FROM vendor v LEFT JOIN glacct g ON g.uid = v.defglacct "
                         "WHERE g.accttype IS NULL OR g.accttype <> 'Expense'"),
                 QStringList());
        QCOMPARE(counted(*db,
                         "SELECT d.acctno FROM apinvdetail d LEFT JOIN glacct g ON g.uid = "
                         "d.acctno WHERE g.accttype IS NULL OR g.accttype <> 'Expense' UNION ALL "
                         "SELECT d.itemno FROM glckdetail d LEFT JOIN glacct g ON g.uid = "
                         "d.itemno WHERE g.accttype IS NULL OR g.accttype <> 'Expense'"),
                 QStringList());
    }

    // Every item cell is one in use: the sample has no cell that nothing can sell.
    void everyCellIsUsed_data() { sources(); }
    void everyCellIsUsed() {
        QFETCH(QString, source);
        auto db = connect(source);
        QCOMPARE(counted(*db,
                         "SELECT uid || '/' || itemrow || '/' || itemcol FROM item WHERE "
                         "COALESCE(itemused, 0) = 0"),
                 QStringList());
    }

    void numberSourcesStandPastTheirNumbers_data() { sources(); }
    void numberSourcesStandPastTheirNumbers() {
        QFETCH(QString, source);
        auto db = connect(source);
        QStringList values;
        for (const auto& [table, column] : kNumbered)
            for (Recordset r = db->query(QStringLiteral("SELECT %1 FROM %2")
                                             .arg(QLatin1String(column), QLatin1String(table)));
                 !r.eof(); r.moveNext())
                values << r.value(0).toString();
        QStringList wrong;
        QStringList used;
        for (Recordset s = db->query(QStringLiteral(
                 "SELECT sourcename, nprefix, ndigit, nnextno, nmethod FROM no_setup"));
             !s.eof(); s.moveNext()) {
            QCOMPARE(s.toInt(u"nmethod"), 1);
            const QRegularExpression drawn(QStringLiteral("^%1(\\d{%2})$")
                                               .arg(QRegularExpression::escape(s.text(u"nprefix")))
                                               .arg(s.toInt(u"ndigit")),
                                           QRegularExpression::CaseInsensitiveOption);
            qint64 last = 0;
            for (const QString& v : values)
                if (const auto match = drawn.match(v); match.hasMatch())
                    last = std::max(last, match.captured(1).toLongLong());
            if (last > 0)
                used << s.text(u"sourcename");
            if (s.text(u"nnextno").toLongLong() <= last)
                wrong << s.text(u"sourcename") + QStringLiteral(" next ") + s.text(u"nnextno") +
                             QStringLiteral(", issued ") + QString::number(last);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // Nearly every source has drawn for the sample.
        QVERIFY2(used.size() >= 28, qPrintable(used.join(u' ')));
    }

    // The operating account: every entry balances, every deposit is the receipts it lists, the
    // reconciliation's statement balance is what it cleared, and the book balance at the
    // statement's date is that balance with what had not cleared yet.
    void bankBookFollowsItsPostings_data() { sources(); }
    void bankBookFollowsItsPostings() {
        QFETCH(QString, source);
        auto db = connect(source);
        QStringList wrong;
        wrong << counted(*db,
                         "SELECT entryno FROM gljournaldetail GROUP BY entryno HAVING "
                         "ABS(SUM(debit) - SUM(credit)) > 0.00001");
        wrong << counted(*db,
                         "SELECT d.transnum FROM bankdeposit d WHERE ABS(d.amount - (SELECT "
                         "COALESCE(SUM(amount), 0) FROM arpayheader WHERE deposittransnum = "
                         "d.transnum)) > 0.00001");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

        const Recordset rec = db->query(QStringLiteral(
            "SELECT transnum, accountno, statementdate, endbal FROM bankrec ORDER BY transnum"));
        QCOMPARE(rec.recordCount(), 1);
        const QString bank = rec.text(u"accountno");
        const QVariant date = rec.value(u"statementdate");
        const QString number = rec.text(u"transnum");
        const Money cleared =
            db->query(QStringLiteral(
                          "SELECT (SELECT COALESCE(SUM(debit - credit), 0) FROM gljournaldetail "
                          "WHERE glacct = ? AND (btransnum = ? OR entryno = ?)) + (SELECT "
                          "COALESCE(SUM(amount), 0) FROM bankdeposit WHERE bankid = ? AND "
                          "btransnum = ?) - (SELECT COALESCE(SUM(amount), 0) FROM apcheck WHERE "
                          "bankid = ? AND btransnum = ?) AS cleared"),
                      {bank, number, number, bank, number, bank, number})
                .money(u"cleared");
        QCOMPARE(rec.money(u"endbal"), cleared);
        const Money outstanding =
            db->query(QStringLiteral(
                          "SELECT (SELECT COALESCE(SUM(amount), 0) FROM bankdeposit WHERE bankid "
                          "= ? AND depositdate <= ? AND COALESCE(btransnum, '') = '') - (SELECT "
                          "COALESCE(SUM(amount), 0) FROM apcheck WHERE bankid = ? AND paymentdate "
                          "<= ? AND COALESCE(btransnum, '') = '') - (SELECT COALESCE(SUM(amount), "
                          "0) FROM arpayheader WHERE type = 'NSF' AND glacct = ? AND paymentdate "
                          "<= ?) AS o"),
                      {bank, date, bank, date, bank, date})
                .money(u"o");
        QCOMPARE(book(*db, bank, date), rec.money(u"endbal") + outstanding);
        // The company ends the three months with money in the bank.
        QVERIFY(book(*db, bank, QDate(2026, 4, 1)) > Money());
    }

    void sampleUsersSignIn_data() { sources(); }
    void sampleUsersSignIn() {
        QFETCH(QString, source);
        connect(source);  // the staged file's copy, when that is the source
        clsServer server;
        server.setDataSource(source == QLatin1String("built")
                                 ? m_built->dataSource()
                                 : m_dir.filePath(QStringLiteral("staged.tdb")));
        for (const sample::User& u : sample::users()) {
            QVERIFY2(server.Verify_UserPassword(u.id, u.password), qPrintable(u.id));
            QVERIFY(server.Verify_UserPassword(u.id, u.password.toUpper()));
            QVERIFY(!server.Verify_UserPassword(u.id, u.password + u'x'));
        }
        QCOMPARE(server.Gettf_UserRight(QStringLiteral("ADMIN"), sample::users().at(0).password,
                                        QStringLiteral("40")),
                 QString());
    }

    // A second build of the generator gives the staged rows exactly, and says how long it took.
    void twoBuildsAreAlike() {
        if (TestDatabase::onServer())
            QSKIP("the generator's own file is compared on the company database file");
        const QString second = m_dir.filePath(QStringLiteral("second.tdb"));
        QProcess run;
        run.start(
            QStringLiteral(MKSAMPLE_PATH),
            {qEnvironmentVariable("LEDGER_STAGE_DIR") + QStringLiteral("/veskdata.org"), second});
        QVERIFY(run.waitForFinished(120000));
        const QString printed = QString::fromUtf8(run.readAllStandardOutput());
        QCOMPARE(run.exitCode(), 0);
        const auto took =
            QRegularExpression(QStringLiteral(" in (\\d+\\.\\d) s\\n$")).match(printed);
        QVERIFY2(took.hasMatch(), qPrintable(printed));
        QVERIFY2(took.captured(1).toDouble() < 30.0, qPrintable(printed));
        QCOMPARE(sideFiles(second), QStringList());
        QVERIFY(rollbackJournal(second));

        // Opening a file switches its journal: the staged one is looked at through a copy.
        const QString staged = m_dir.filePath(QStringLiteral("alike.tdb"));
        QVERIFY(QFile::copy(stagedSample(), staged));
        auto a = Connection::forDataSource(staged);
        auto b = Connection::forDataSource(second);
        int tables = 0;
        for (const schema::Table& t : schema::tables()) {
            const QString sql = QStringLiteral("SELECT * FROM ") + t.name;
            QCOMPARE(rowsAsText(*a, sql), rowsAsText(*b, sql));
            ++tables;
        }
        QVERIFY(tables > 50);
    }

private:
    // The bank's book through a date: journal lines on the account and deposits, less checks
    // and bounced checks.
    static Money book(Connection& db, const QString& bank, const QVariant& through) {
        return db
            .query(QStringLiteral(
                       "SELECT (SELECT COALESCE(SUM(debit - credit), 0) FROM gljournaldetail WHERE "
                       "glacct = ? AND postingdate <= ?) + (SELECT COALESCE(SUM(amount), 0) FROM "
                       "bankdeposit WHERE bankid = ? AND depositdate <= ?) - (SELECT "
                       "COALESCE(SUM(amount), 0) FROM apcheck WHERE bankid = ? AND paymentdate <= "
                       "?) - (SELECT COALESCE(SUM(amount), 0) FROM arpayheader WHERE type = 'NSF' "
                       "AND glacct = ? AND paymentdate <= ?) AS book"),
                   {bank, through, bank, through, bank, through, bank, through})
            .money(u"book");
    }
    static QStringList counted(Connection& db, const char* sql) {
        QStringList out;
        for (Recordset r = db.query(QString::fromLatin1(sql)); !r.eof(); r.moveNext())
            out << QString::fromLatin1(sql).left(30) + QStringLiteral("...: ") +
                       r.value(0).toString();
        return out;
    }
    // Every row with its values' types, in the order stored.
    static QStringList rowsAsText(Connection& db, const QString& sql) {
        QStringList out;
        for (Recordset r = db.query(sql); !r.eof(); r.moveNext()) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i)
                cells << QString::fromLatin1(r.value(i).typeName()) + u'=' + r.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
};

QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"
