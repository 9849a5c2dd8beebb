/*
 * Calls the price code checks directly against a small database and compares the outcome, and the
 * text that goes with it, with the expected values of each data row. One table tries each side of
 * a price code alone, the other the pair the two sides form. init writes an item, a customer and
 * one price code afresh for each row, and the expectations rest on those three records.
 */
#include <QTest>

#include "desktop/in/PriceCodeChecks.h"
#include "tests/desktop/MasterFormFixture.h"

using Outcome = pricecodes::Check::Outcome;
// Makes Outcome usable as a data column, which addColumn and QTEST both need.
Q_DECLARE_METATYPE(Outcome)

// The checks before a price code is saved, without a window: the sides on file and one price
// code per pair of sides.
class TestPriceCodeChecks : public QObject {
    Q_OBJECT

private slots:
    // The groups are known only through these records: SHIRTS is the price group of item A1, and
    // WHOLESALE the price level of customer C1. Price code P1 pairs item A1, in uid, with the
    // group WHOLESALE, in uname.
    void init() {
        m_fx = std::make_unique<MasterFormFixture>();
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, pricecode) VALUES ('A1', '', '', "
            "'Shirt', 'SHIRTS')");
        m_fx->db().execute(
            "INSERT INTO customer (uid, uname, pricelevel) VALUES ('C1', 'First', 'WHOLESALE')");
        m_fx->db().execute(
            "INSERT INTO pricecode (transnum, uid, uname, priority, method) VALUES ('P1', 'A1', "
            "'WHOLESALE', 2, 0)");
    }
    void cleanup() { m_fx.reset(); }

    void sides_data();
    void sides();
    void onePerPair_data();
    void onePerPair();

private:
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPriceCodeChecks::sides_data() {
    QTest::addColumn<bool>("itemSide");
    // In these rows 0 stands for a single item or customer, 1 for a group and 2 for all of them.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");
    QTest::newRow("item on file") << true << 0 << "A1" << Outcome::Passed << "";
    // A side that is not on file leads to a question rather than a refusal, so the user may still
    // save.
    QTest::newRow("item not on file") << true << 0 << "X9" << Outcome::Ask
                                      << "Item No : 'X9' not found! Do you want to save anyway ?";
    QTest::newRow("item group on file") << true << 1 << "SHIRTS" << Outcome::Passed << "";
    QTest::newRow("item group not on file")
        << true << 1 << "HATS" << Outcome::Ask
        << "Price Group : 'HATS' not found! Do you want to save anyway ?";
    // The box text begins with a space. No item of that name exists, yet the check passes, because
    // kind 2 names no single record.
    QTest::newRow("all items") << true << 2 << " All Items" << Outcome::Passed << "";
    // Pasted into the SQL text, this value would match every item and pass. Ask shows that it is
    // looked up as one value, and the message repeats it unchanged.
    QTest::newRow("an apostrophe is a value")
        << true << 0 << "A1' OR '1'='1" << Outcome::Ask
        << "Item No : 'A1' OR '1'='1' not found! Do you want to save anyway ?";
    QTest::newRow("customer on file") << false << 0 << "C1" << Outcome::Passed << "";
    QTest::newRow("customer not on file")
        << false << 0 << "C9" << Outcome::Ask
        << "Customer No : 'C9' not found! Do you want to save anyway ?";
    QTest::newRow("customer group on file") << false << 1 << "WHOLESALE" << Outcome::Passed << "";
    QTest::newRow("customer group not on file")
        << false << 1 << "RETAIL" << Outcome::Ask
        << "Customer Group : 'RETAIL' not found! Do you want to save anyway ?";
    QTest::newRow("all customers") << false << 2 << " All Customers" << Outcome::Passed << "";
}

void TestPriceCodeChecks::sides() {
    QFETCH(bool, itemSide);
    QFETCH(int, kind);
    QFETCH(QString, box);
    const pricecodes::Check c = itemSide
                                    ? pricecodes::itemSideOnFile(*desk::gServer, kind, box)
                                    : pricecodes::customerSideOnFile(*desk::gServer, kind, box);
    // QTEST compares with the column of that name in the current row, so these two columns need no
    // QFETCH.
    QTEST(c.outcome, "outcome");
    QTEST(c.text, "text");
}

void TestPriceCodeChecks::onePerPair_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("customer");
    // The transnum of the price code being edited, or empty for a new one. It keeps a price code
    // from clashing with itself.
    QTest::addColumn<QString>("edited");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("a second rule for the pair") << "A1"
                                                << "WHOLESALE"
                                                << "" << Outcome::Refuse;
    QTest::newRow("the rule itself, edited") << "A1"
                                             << "WHOLESALE"
                                             << "P1" << Outcome::Passed;
    // P1 already holds the pair, and it is not the price code being edited, so P2 may not take the
    // pair over.
    QTest::newRow("another edited rule onto the pair") << "A1"
                                                       << "WHOLESALE"
                                                       << "P2" << Outcome::Refuse;
    // C1 belongs to WHOLESALE, but the pair is compared as entered: A1 with the customer C1 is not
    // A1 with the group, so both rules may exist side by side.
    QTest::newRow("another pair") << "A1"
                                  << "C1"
                                  << "" << Outcome::Passed;
}

void TestPriceCodeChecks::onePerPair() {
    QFETCH(QString, item);
    QFETCH(QString, customer);
    QFETCH(QString, edited);
    const pricecodes::Check c = pricecodes::onePerPair(*desk::gServer, item, customer, edited);
    QTEST(c.outcome, "outcome");
    // The wording is compared for a refusal only; for a pass the outcome is enough.
    if (c.outcome == Outcome::Refuse)
        QCOMPARE(c.text, QString("A price skim already exist for this customer (or Price Group) "
                                 "and item (or Item Price Group) ! Please delete the existing "
                                 "price skim then try again!"));
}

QTEST_MAIN(TestPriceCodeChecks)
#include "tst_pricecodechecks.moc"
