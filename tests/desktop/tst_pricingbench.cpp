#include <QElapsedTimer>
#include <QTest>
#include <algorithm>

#include "desktop/QtyBreakPrice.h"
#include "tests/desktop/MasterFormFixture.h"

// Line pricing stays fast on a company of full size: the last invoice price among a million
// invoice lines, and the winning rule among fifty thousand price codes.
class TestPricingBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lastInvoicePrice();
    void ruleAmongMany();

private:
    // The median of a few runs of the pricing of item I1 for customer C1, in milliseconds,
    // after one run that brings the freshly written tables into the cache: a single run slowed
    // by the other tests sharing the machine does not decide it.
    double median(const QString& expected) {
        QList<qint64> runs;
        for (int run = -1; run < 7; ++run) {
            QElapsedTimer t;
            t.start();
            const Pricing::QtyBreakPrice r =
                Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", "3", "C1", "1");
            if (run >= 0)
                runs << t.nsecsElapsed();
            if (r.price.toPlainString(2) != expected)
                return -1;
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2] / 1e6;
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPricingBench::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
    m_fx = std::make_unique<MasterFormFixture>();
    Connection& db = m_fx->db();
    db.execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode) VALUES ('I1', "
        "'', '', 'Widget', 20, 12, 'B')");
    // 100,000 invoices of 1,000 customers with ten lines each over 5,000 items; C1's newest
    // invoice of I1 sold it at 17.25.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
        "INSERT INTO soinv (invno, type, custno, invdate) SELECT 'N' || i, 'INV', 'C' || (i % "
        "1000 + 1), date('2020-01-01', '+' || (i / 100) || ' days') FROM n");
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
        "INSERT INTO soinvdetail (autonum, invno, itemno, unit, commrate) SELECT 'L' || i, 'N' "
        "|| (i / 10), 'I' || (i % 5000 + 1), 15, 0 FROM n");
    db.execute("UPDATE soinvdetail SET unit = 17.25 WHERE autonum = 'L990000'");
}

void TestPricingBench::cleanupTestCase() {
    m_fx.reset();
}

void TestPricingBench::lastInvoicePrice() {
    m_fx->db().execute("DELETE FROM pricecode");
    m_fx->db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method) VALUES ('P1', ' All "
        "Items', ' All Customers', 9, 10)");
    QCOMPARE(
        m_fx->db().query("SELECT invno FROM soinvdetail WHERE autonum = 'L990000'").text(u"invno"),
        QString("N99000"));
    const double ms = median("17.25");
    qInfo("last invoice price: %.2f ms", ms);
    QVERIFY2(ms >= 0, "a wrong price");
    QVERIFY2(ms < 5, qPrintable(QString::number(ms)));
}

void TestPricingBench::ruleAmongMany() {
    m_fx->db().execute("DELETE FROM pricecode");
    // 50,000 rules of other items and customers, and the one that applies.
    m_fx->db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49999) "
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1) SELECT 'P' || "
        "i, 'X' || (i % 5000), 'C' || (i % 997 + 2), 1, 1, 9999999, 5 FROM n");
    m_fx->db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1) VALUES ('Q1', "
        "'I1', 'C1', 1, 1, 9999999, 1.5)");
    const double ms = median("18.50");
    qInfo("rule among 50,000: %.2f ms", ms);
    QVERIFY2(ms >= 0, "a wrong price");
    QVERIFY2(ms < 5, qPrintable(QString::number(ms)));
}

QTEST_MAIN(TestPricingBench)
#include "tst_pricingbench.moc"
