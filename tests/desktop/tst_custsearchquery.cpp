/*
 * Runs the customer and ship-to searches against a small seeded database and compares the rows
 * they return as short joined strings. init() fills the tables and points a server object at them,
 * the tests go through one flattening helper where rows are compared, and cleanup() drops the
 * server before its database. Qt Test repeats that pair around each test function and data row, so
 * rows added by one test do not reach the next.
 */
#include <QTest>

#include "desktop/ar/CustomerSearchQuery.h"
#include "server/clsServer.h"
#include "tests/support/TestDatabase.h"

// The searches of the customer and ship-to popups on each engine: the case-blind order, the
// stop at the first other text, batches read on to the end of a long run, the bound text.
class TestCustSearchQuery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void prefixSearch_data();
    void prefixSearch();
    void invoiceOption();
    void longRunReadToItsEnd();

private:
    // Joins the first three columns with bars and adds column 10 only when a row has more than
    // ten. A ship-to row thus ends in its own key, as in "C3|Sm Annex|Ship To|S3", while a
    // customer row stops at "Bill To".
    QStringList search(custsearch::Kind kind, int option, const QString& typed) {
        QStringList rows;
        for (const QStringList& r : custsearch::search(*m_server, kind, option, typed).rows)
            rows << r.value(0) + "|" + r.value(1) + "|" + r.value(2) +
                        (r.size() > 10 ? "|" + r.value(10) : QString());
        return rows;
    }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<clsServer> m_server;
};

void TestCustSearchQuery::init() {
    m_db = std::make_unique<TestDatabase>();
    Connection& db = m_db->db();
    // Without regard to case the names sort Sawyer, SMALL, smeed, Smith, Snow, so the "sm" run has
    // a neighbour on either side that must stay out.
    const char* const customers[][3] = {
        {"C1", "Smith Supply", "Jo Smith"}, {"C2", "SMALL PARTS", ""}, {"C3", "Snow Tools", ""},
        {"C4", "Sawyer Mill", ""},          {"C5", "smeed co", ""},    {"C7", "O'Brien Tools", ""}};
    for (const auto& c : customers)
        db.execute(
            "INSERT INTO customer (uid, uname, contact, tel, zip) VALUES (?, ?, ?, "
            "'555-0100', '90210')",
            {c[0], c[1], c[2]});
    // Keys and names sort differently here: Sm Annex is S3 but comes before Smelter Yard, S1.
    const char* const addresses[][3] = {
        {"S1", "C3", "Smelter Yard"}, {"S2", "C4", "Snap Dock"}, {"S3", "C3", "Sm Annex"}};
    for (const auto& a : addresses)
        db.execute("INSERT INTO shipto (uid, custno, shiptoname, zip) VALUES (?, ?, ?, '50010')",
                   {a[0], a[1], a[2]});
    db.execute("INSERT INTO soinv (invno, custno) VALUES ('I100', 'C4')");
    m_server = std::make_unique<clsServer>();
    m_server->setDataSource(m_db->dataSource());
}

void TestCustSearchQuery::cleanup() {
    // The server holds the data source of this database, so it goes first.
    m_server.reset();
    m_db.reset();
}

void TestCustSearchQuery::prefixSearch_data() {
    QTest::addColumn<bool>("shipTo");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    // One merged list would start with Sm Annex; the expected rows keep the ship-to names behind
    // the customers.
    QTest::newRow("names, customers first")
        << false << 0 << "sm"
        << QStringList{"C2|SMALL PARTS|Bill To", "C5|smeed co|Bill To", "C1|Smith Supply|Bill To",
                       "C3|Sm Annex|Ship To", "C3|Smelter Yard|Ship To"};
    QTest::newRow("apostrophe") << false << 0 << "o'b" << QStringList{"C7|O'Brien Tools|Bill To"};
    QTest::newRow("contact") << false << 2 << "JO" << QStringList{"C1|Smith Supply|Bill To"};
    QTest::newRow("nothing") << false << 0 << "zz" << QStringList{};
    QTest::newRow("ship-to names with their keys")
        << true << 0 << "SM" << QStringList{"C3|Sm Annex|Ship To|S3", "C3|Smelter Yard|Ship To|S1"};
    // Both C3 addresses sort before C4, which leaves S2.
    QTest::newRow("ship-to customer numbers from the text on")
        << true << 4 << "C4" << QStringList{"C4|Snap Dock|Ship To|S2"};
}

void TestCustSearchQuery::prefixSearch() {
    QFETCH(bool, shipTo);
    QFETCH(int, option);
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QCOMPARE(search(shipTo ? custsearch::Kind::ShipTo : custsearch::Kind::Customer, option, typed),
             rows);
}

void TestCustSearchQuery::invoiceOption() {
    // For customers option 4 takes an invoice number and yields the customer it was billed to; for
    // ship-tos the same option is the customer number.
    QCOMPARE(search(custsearch::Kind::Customer, 4, "I100"), QStringList{"C4|Sawyer Mill|Bill To"});
    const custsearch::Result missing =
        custsearch::search(*m_server, custsearch::Kind::Customer, 4, "9999");
    // An unknown invoice is told by its flag, as an empty list alone also means that no name
    // matched.
    QVERIFY(missing.invoiceNotFound);
    QVERIFY(missing.rows.isEmpty());
}

void TestCustSearchQuery::longRunReadToItsEnd() {
    Connection& db = m_db->db();
    db.begin();
    // Four padded digits make text order equal number order; unpadded, "Zed 10" would sort before
    // "Zed 2".
    for (int i = 0; i < 300; ++i)
        db.execute("INSERT INTO customer (uid, uname) VALUES (?, ?)",
                   {QString("Z%1").arg(i, 4, 10, QChar('0')),
                    QString("Zed %1").arg(i, 4, 10, QChar('0'))});
    // Zeta sorts right after the run, so reading one row too far would give 301.
    db.execute("INSERT INTO customer (uid, uname) VALUES ('ZZ', 'Zeta')");
    db.commit();
    const QStringList rows = search(custsearch::Kind::Customer, 0, "zed");
    QCOMPARE(rows.size(), 300);
    QCOMPARE(rows.first(), QString("Z0000|Zed 0000|Bill To"));
    QCOMPARE(rows.last(), QString("Z0299|Zed 0299|Bill To"));
}

QTEST_GUILESS_MAIN(TestCustSearchQuery)
#include "tst_custsearchquery.moc"
