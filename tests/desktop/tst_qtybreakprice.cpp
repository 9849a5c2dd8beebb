/*
 * Prices one sales line at a time against a database that is rebuilt for each data row. A test
 * inserts the item, then a price rule and, where needed, a last sale, and calls the pricing
 * function with the global server connection. The result's price, discount and commission are
 * compared with the row's columns. Because the function reads its input from the tables, the
 * inserts have to come before the call, and the fixed keys I1, PC1 and N1 can be reused since
 * nothing survives from one row to the next.
 */
#include <QTest>

#include "desktop/QtyBreakPrice.h"
#include "tests/desktop/MasterFormFixture.h"

namespace {

// A price rule for all items and all customers: method, bounds to1..to5 (an invalid value is
// an empty bound), tier values p1..p5 and commission rates c1..c5.
struct Rule {
    // The lists may be shorter than five: addRule fills missing bounds with NULL and missing tier
    // values and rates with 0. Rule{0, bounds, {10}, {2}} thus sets p1 and c1 and leaves the other
    // tiers at zero.
    int method = 0;
    QVariantList to;
    QList<double> p;
    QList<double> c;
};

// The last sale of the item to the customer, for method 10.
struct LastSale {
    // While this is false no sale is inserted and the other two fields are ignored. An invalid
    // commrate is stored as NULL, which is a different case from a rate of 0.
    bool exists = false;
    double unit = 0;
    QVariant commrate;
};

}  // namespace

// Needed for these structs to be used as column types of the test tables. The macro has to stand
// outside the unnamed namespace, as it specializes a Qt template.
Q_DECLARE_METATYPE(Rule)
Q_DECLARE_METATYPE(LastSale)

// The quantity-break price of a sales line, without a window: each method, its tiers, and the
// cases that price nothing.
class TestQtyBreakPrice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void byRule_data();
    void byRule();
    void nothingToPrice_data();
    void nothingToPrice();
    void lowestPriorityThenRuleNumber();
    void roundedByMask_data();
    void roundedByMask();

private:
    void addItem(double price, double cost) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode) "
            "VALUES ('I1', '', '', 'Widget', ?, ?, 'B')",
            {price, cost});
    }
    // The rule is stored for all items and all customers, so it applies whatever item or customer
    // the test asks for. Priority and number decide between several such rules.
    void addRule(const QString& number, int priority, const Rule& r) {
        // The values are bound by position: number, priority and method, then five bounds, five
        // tier values and five rates, 18 in all. The order of these loops must match the column
        // list of the INSERT.
        QVariantList values{number, priority, r.method};
        for (int k = 0; k < 5; ++k)
            values << (k < r.to.size() && r.to.at(k).isValid() ? r.to.at(k) : QVariant());
        for (int k = 0; k < 5; ++k)
            values << (k < r.p.size() ? r.p.at(k) : 0.0);
        for (int k = 0; k < 5; ++k)
            values << (k < r.c.size() ? r.c.at(k) : 0.0);
        m_fx->db().execute(
            "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, to3, to4, "
            "to5, p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES (?, ' All Items', ' All "
            "Customers', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    }
    void addLastSale(const LastSale& s) {
        m_fx->db().execute(
            "INSERT INTO soinv (invno, type, custno, invdate) VALUES ('N1', 'INV', 'C1', "
            "'2026-03-01')");
        m_fx->db().execute(
            "INSERT INTO soinvdetail (autonum, invno, itemno, unit, commrate) VALUES ('1', 'N1', "
            "'I1', ?, ?)",
            {s.unit, s.commrate});
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip raised in initTestCase skips the whole class, so the fixture is not even built when the
// tests run against a server.
void TestQtyBreakPrice::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// QTest calls this before each data row as well as before each plain test, which gives each row
// empty tables to insert into.
void TestQtyBreakPrice::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

void TestQtyBreakPrice::cleanup() {
    m_fx.reset();
}

// Methods 0 to 4 choose the tier by quantity: percent off the list price, amount off it, cost plus
// percent, cost plus amount, fixed price. Methods 5 to 9 repeat these five with the tier chosen by
// the customer's level, and 10 takes the last sale's price. The discount columns are measured from
// the list price, whatever the price was built from: cost 12 plus 50 % is 18.0000, which is 10 %
// or 2.0000 below 20.
void TestQtyBreakPrice::byRule_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<LastSale>("lastSale");
    QTest::addColumn<double>("listPrice");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("discountPercent");
    QTest::addColumn<QString>("discountAmount");
    // The rate comes from the same tier as the price and is rounded to two decimals: the rule's
    // 2.345 is expected back as 2.35.
    QTest::addColumn<double>("commission");

    const QVariantList bounds{10.0, 20.0, 50.0, 100.0, 500.0};
    const QList<double> tiers{1, 2, 3, 4, 5};
    // List price 20, cost 12 unless the row says otherwise.
    QTest::newRow("0 tier 1: 10 % off") << Rule{0, bounds, {10}, {2}} << LastSale{} << 20.0 << "5"
                                        << ""
                                        << "18.0000" << 10.0 << "2.0000" << 2.0;
    QTest::newRow("1 tier 1: less 1.25")
        << Rule{1, bounds, {1.25}, {1}} << LastSale{} << 20.0 << "10"
        << ""
        << "18.7500" << 6.25 << "1.2500" << 1.0;
    QTest::newRow("2 tier 1: cost plus 50 %")
        << Rule{2, bounds, {50}, {}} << LastSale{} << 20.0 << "1"
        << ""
        << "18.0000" << 10.0 << "2.0000" << 0.0;
    QTest::newRow("3 tier 1: cost plus 3.5")
        << Rule{3, bounds, {3.5}, {}} << LastSale{} << 20.0 << "1"
        << ""
        << "15.5000" << 22.5 << "4.5000" << 0.0;
    // 17.456 becomes 17.46 before the discount is worked out: 20 - 17.46 = 2.54, and 2.54 / 20 =
    // 12.7 %.
    QTest::newRow("4 tier 1: fixed, amount format")
        << Rule{4, bounds, {17.456}, {}} << LastSale{} << 20.0 << "1"
        << ""
        << "17.4600" << 12.7 << "2.5400" << 0.0;
    QTest::newRow("0 tier 5") << Rule{0, bounds, {10, 10, 10, 10, 25}, tiers} << LastSale{} << 20.0
                              << "1000"
                              << ""
                              << "15.0000" << 25.0 << "5.0000" << 5.0;
    QTest::newRow("1 tier 5") << Rule{1, bounds, {1, 1, 1, 1, 2}, tiers} << LastSale{} << 20.0
                              << "1000"
                              << ""
                              << "18.0000" << 10.0 << "2.0000" << 5.0;
    QTest::newRow("2 tier 5") << Rule{2, bounds, {1, 1, 1, 1, 25}, tiers} << LastSale{} << 20.0
                              << "501"
                              << ""
                              << "15.0000" << 25.0 << "5.0000" << 5.0;
    QTest::newRow("3 tier 5") << Rule{3, bounds, {1, 1, 1, 1, 4}, tiers} << LastSale{} << 20.0
                              << "1000"
                              << ""
                              << "16.0000" << 20.0 << "4.0000" << 5.0;
    QTest::newRow("4 tier 5") << Rule{4, bounds, {1, 1, 1, 1, 19}, tiers} << LastSale{} << 20.0
                              << "1000"
                              << ""
                              << "19.0000" << 5.0 << "1.0000" << 5.0;
    // Bounds are inclusive: 50 equals to3 and still belongs to tier 3, so the price is 20 - 3 = 17
    // and the commission 3.
    QTest::newRow("tier 3 by its bound")
        << Rule{1, bounds, {1, 2, 3, 4, 5}, tiers} << LastSale{} << 20.0 << "50"
        << ""
        << "17.0000" << 15.0 << "3.0000" << 3.0;
    // 1000 is beyond to4 and an empty to5 opens no tier. The price is then 0, not the list price.
    QTest::newRow("to5 empty, quantity above every bound")
        << Rule{0, {10.0, 20.0, 50.0, 100.0, QVariant()}, {10, 10, 10, 10, 10}, tiers} << LastSale{}
        << 20.0 << "1000"
        << ""
        << "0.0000" << 0.0 << "0.0000" << 0.0;
    // Here 7 is above to5 = 1, yet tier 5 applies: its bound has to be present but is not compared
    // with the quantity.
    QTest::newRow("empty bounds skipped, to5 taken whatever its value")
        << Rule{1, {QVariant(), QVariant(), QVariant(), QVariant(), 1.0}, {1, 1, 1, 1, 3}, tiers}
        << LastSale{} << 20.0 << "7"
        << ""
        << "17.0000" << 15.0 << "3.0000" << 5.0;
    // By quantity 1 this would be tier 1. Level 3 selects p3 and c3 instead: 20 less 30 % is 14,
    // with commission 3.
    QTest::newRow("5 level 3") << Rule{5, bounds, {1, 2, 30, 4, 5}, tiers} << LastSale{} << 20.0
                               << "1"
                               << "3"
                               << "14.0000" << 30.0 << "6.0000" << 3.0;
    QTest::newRow("6 level 1") << Rule{6, bounds, {2, 0, 0, 0, 0}, tiers} << LastSale{} << 20.0
                               << "1"
                               << "1"
                               << "18.0000" << 10.0 << "2.0000" << 1.0;
    QTest::newRow("7 level 2") << Rule{7, bounds, {0, 25, 0, 0, 0}, tiers} << LastSale{} << 20.0
                               << "1"
                               << "2"
                               << "15.0000" << 25.0 << "5.0000" << 2.0;
    QTest::newRow("8 level 4") << Rule{8, bounds, {0, 0, 0, 7, 0}, tiers} << LastSale{} << 20.0
                               << "1"
                               << "4"
                               << "19.0000" << 5.0 << "1.0000" << 4.0;
    QTest::newRow("9 level 5") << Rule{9, bounds, {0, 0, 0, 0, 11.111}, tiers} << LastSale{} << 20.0
                               << "1"
                               << "5"
                               << "11.1100" << 44.45 << "8.8900" << 5.0;
    // A level-based method has no fallback to the first tier: with an empty level, or one that is
    // no number, price, discount and commission are all 0.
    QTest::newRow("7 empty level")
        << Rule{7, bounds, {10, 10, 10, 10, 10}, tiers} << LastSale{} << 20.0 << "1"
        << ""
        << "0.0000" << 0.0 << "0.0000" << 0.0;
    QTest::newRow("7 level A") << Rule{7, bounds, {10, 10, 10, 10, 10}, tiers} << LastSale{} << 20.0
                               << "1"
                               << "A"
                               << "0.0000" << 0.0 << "0.0000" << 0.0;
    QTest::newRow("10 with a last sale")
        << Rule{10, bounds, {}, {}} << LastSale{true, 16.5, 3.0} << 20.0 << "1"
        << ""
        << "16.5000" << 17.5 << "3.5000" << 3.0;
    QTest::newRow("10 last sale without commission")
        << Rule{10, bounds, {}, {}} << LastSale{true, 16.504, QVariant()} << 20.0 << "1"
        << ""
        << "16.5000" << 17.5 << "3.5000" << 0.0;
    // Without an earlier sale method 10 falls back to the list price, unlike an unmatched tier or
    // level, which prices at 0.
    QTest::newRow("10 without a last sale") << Rule{10, bounds, {}, {}} << LastSale{} << 20.0 << "1"
                                            << ""
                                            << "20.0000" << 0.0 << "0.0000" << 0.0;
    QTest::newRow("quantity 0: the list price, no commission")
        << Rule{0, bounds, {10}, {2}} << LastSale{} << 20.0 << "0"
        << ""
        << "20.0000" << 0.0 << "0.0000" << 0.0;
    QTest::newRow("unknown method") << Rule{11, bounds, {10}, {2}} << LastSale{} << 20.0 << "1"
                                    << ""
                                    << "0.0000" << 0.0 << "0.0000" << 0.0;
    // 19.99 x 12.5 % = 2.49875, three decimals 2.499: the price keeps them, the discount
    // amount is that of the price in the amount format.
    QTest::newRow("R3, the price unrounded")
        << Rule{0, bounds, {12.5}, {2.345}} << LastSale{} << 19.99 << "1"
        << ""
        << "17.4910" << 12.5 << "2.5000" << 2.35;
    // 12 + 10 = 22 lies above the list price of 20. The higher price stands, and the discount is
    // held at 0 and does not turn negative.
    QTest::newRow("a rule above the list price gives no discount")
        << Rule{3, bounds, {10}, {}} << LastSale{} << 20.0 << "1"
        << ""
        << "22.0000" << 0.0 << "0.0000" << 0.0;
}

void TestQtyBreakPrice::byRule() {
    QFETCH(Rule, rule);
    QFETCH(LastSale, lastSale);
    QFETCH(double, listPrice);
    QFETCH(QString, quantity);
    QFETCH(QString, level);
    addItem(listPrice, 12);
    addRule("PC1", 1, rule);
    if (lastSale.exists)
        addLastSale(lastSale);
    const Pricing::QtyBreakPrice r =
        Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", quantity, "C1", level);
    // QTEST compares with the column of the given name. Four decimals are printed so that digits
    // kept beyond the amount format, as in 17.4910, show up in the comparison.
    QTEST(r.price.toPlainString(4), "price");
    QTEST(r.discountPercent, "discountPercent");
    QTEST(r.discountAmount.toPlainString(4), "discountAmount");
    QTEST(r.commissionRate, "commission");
}

void TestQtyBreakPrice::nothingToPrice_data() {
    QTest::addColumn<bool>("withRule");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    // With no rule the item sells at its list price; the other rows do have a rule that would give
    // 18, so their 0 comes from the missing item or quantity and not from a missing rule.
    QTest::newRow("no rule: the list price") << false << "I1"
                                             << "3"
                                             << "20.0000";
    QTest::newRow("empty item number") << true << ""
                                       << "3"
                                       << "0.0000";
    QTest::newRow("empty quantity") << true << "I1"
                                    << ""
                                    << "0.0000";
    QTest::newRow("unknown item") << true << "I9"
                                  << "3"
                                  << "0.0000";
}

void TestQtyBreakPrice::nothingToPrice() {
    QFETCH(bool, withRule);
    QFETCH(QString, item);
    QFETCH(QString, quantity);
    addItem(20, 12);
    if (withRule)
        addRule("PC1", 1, Rule{0, {10.0}, {10}, {2}});
    const Pricing::QtyBreakPrice r =
        Pricing::Get_QtyBreakPrice(*desk::gServer, item, "", "", quantity, "C1", "1");
    QTEST(r.price.toPlainString(4), "price");
    QCOMPARE(r.discountPercent, 0.0);
    QVERIFY(r.discountAmount.isZero());
    QCOMPARE(r.commissionRate, 0.0);
}

void TestQtyBreakPrice::lowestPriorityThenRuleNumber() {
    addItem(20, 12);
    // The rules go in from last to first, so insertion order cannot produce the right answer. PC3
    // would give 15.00 and PC2 18.00; PC1 ties with PC2 on priority 1 and wins by its lower
    // number, giving 19.00.
    addRule("PC3", 2, Rule{1, {10.0}, {5}, {}});
    addRule("PC2", 1, Rule{1, {10.0}, {2}, {}});
    addRule("PC1", 1, Rule{1, {10.0}, {1}, {}});
    QCOMPARE(Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", "1", "C1", "")
                 .price.toPlainString(2),
             QString("19.00"));
}

// The mask's places after the point, 0 and # alike, set the number of decimals, and a mask without
// a point rounds to whole numbers. An empty mask leaves the value as it is. Halves go away from
// zero: 1.2345 becomes 1.235 and 2.5 becomes 3, where rounding to even would give 1.234 and 2.
void TestQtyBreakPrice::roundedByMask_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rounded");
    QTest::newRow("two decimals") << "###,###.00"
                                  << "17.455"
                                  << "17.4600";
    QTest::newRow("negative half away") << "###,###.00"
                                        << "-0.005"
                                        << "-0.0100";
    QTest::newRow("three decimals") << "###,###.00#"
                                    << "1.2345"
                                    << "1.2350";
    QTest::newRow("four decimals keep") << "###,###.00##"
                                        << "1.2345"
                                        << "1.2345";
    QTest::newRow("general form keeps") << ""
                                        << "1.2345"
                                        << "1.2345";
    QTest::newRow("whole numbers") << "###,##0"
                                   << "2.5"
                                   << "3.0000";
}

void TestQtyBreakPrice::roundedByMask() {
    QFETCH(QString, mask);
    QFETCH(QString, value);
    // The parse result is dereferenced without a check, so each value in the table has to be a
    // readable number.
    QTEST(Pricing::roundedByMask(*Money::parse(value), mask).toPlainString(4), "rounded");
}

QTEST_MAIN(TestQtyBreakPrice)
#include "tst_qtybreakprice.moc"
