/*
 * Prices one sales line at a time against price codes written to a fresh test database, and
 * compares the results with figures worked out by hand. Each test stores an item and, where its
 * data has them, its rules, then calls Pricing::Get_QtyBreakPrice through desk::gServer. The
 * result carries a price, box texts that count only while boxesSet is true, and a failed mark for
 * input that cannot be priced. The level discount tests need no stored rows: they hand the price
 * from Pricing::levelPrice to Pricing::levelDiscountText.
 */
#include <QTest>

#include "desktop/QtyBreakPrice.h"
#include "desktop/so/LineInputRules.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/desktop/ScanOwnerForm.h"

namespace {

// One price code: its sides, priority, method, bounds to1..to5 (an invalid value is an empty
// bound), tier values p1..p5 and commission rates c1..c5.
struct PriceCode {
    // The leading space is part of the stored value. A rule left with both defaults applies to
    // item I1 and customer C1, as the priority row shows.
    QString item = QStringLiteral(" All Items");
    QString customer = QStringLiteral(" All Customers");
    int priority = 1;
    int method = 0;
    // The three lists may be shorter than five entries; addCode fills the rest. The data rows use
    // designated initialisers, so the members must keep this order.
    QVariantList to = {};
    QList<double> p = {};
    QList<double> c = {};
};

// What the sales line's boxes hold before pricing; a price that leaves them shows these.
const QString kKept = QStringLiteral("kept");

}  // namespace

// Lets QList<PriceCode> serve as a test data column. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(PriceCode)

// The sales line boxes that quantity-break pricing fills (D/C $, D/C %, Comm % and the amount
// flag), and the level prices and discount texts of the price lookup, without a window.
class TestLinePricing : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lineBoxes_data();
    void lineBoxes();
    void quantityNotANumber();
    void groupAmountFlagByForm_data();
    void groupAmountFlagByForm();
    void levelDiscountText_data();
    void levelDiscountText();

private:
    // The item is always I1 in the price group SHIRTS, so a rule can reach it by its own key or by
    // the group's name.
    void addItem(double price, double cost) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode) "
            "VALUES ('I1', '', '', 'Widget', ?, ?, 'SHIRTS')",
            {price, cost});
    }
    void addCode(const QString& number, const PriceCode& r) {
        // The values are bound by position: five leading columns, then to1..to5, p1..p5 and
        // c1..c5, 20 in all. A change to the column list below needs the same change here.
        QVariantList values{number, r.item, r.customer, r.priority, r.method};
        // A bound that is missing or invalid goes in as NULL, not as 0, so {10.0} stores to1 = 10
        // and leaves to2..to5 empty.
        for (int k = 0; k < 5; ++k)
            values << (k < r.to.size() && r.to.at(k).isValid() ? r.to.at(k) : QVariant());
        for (int k = 0; k < 5; ++k)
            values << (k < r.p.size() ? r.p.at(k) : 0.0);
        // A missing rate becomes 0, and the commission box then comes back as an empty text rather
        // than "0.00".
        for (int k = 0; k < 5; ++k)
            values << (k < r.c.size() ? r.c.at(k) : 0.0);
        m_fx->db().execute(
            "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, to3, to4, "
            "to5, p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

// Qt Test runs init and cleanup around each data row, so item I1 and code PC1 can be inserted
// again without meeting those of the row before.
void TestLinePricing::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

void TestLinePricing::cleanup() {
    m_fx.reset();
}

void TestLinePricing::lineBoxes_data() {
    QTest::addColumn<QList<PriceCode>>("codes");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("dcAmount");
    QTest::addColumn<QString>("dcPercent");
    QTest::addColumn<QString>("commPercent");
    QTest::addColumn<QString>("flag");

    // List price 10.00, cost 6.00; the flag column "kept" means the flag box was not written.
    const QVariantList bounds{10.0, 20.0, 50.0, 100.0, 500.0};
    // Quantity 5 lies within to1 = 10, so tier 1 applies: 10.00 less 15 % is 8.50, a discount of
    // 1.50.
    QTest::newRow("0: 15 % off")
        << QList<PriceCode>{{.method = 0, .to = {10.0}, .p = {15}, .c = {2}}} << 6.0 << "5"
        << ""
        << "8.50"
        << "1.50"
        << "15.00"
        << "2.00"
        << "N";
    // The rule gives an amount and the percent is derived from it: 1.25 of 10.00 is 12.50 %. Flag
    // Y marks the amount as the governing figure.
    QTest::newRow("1: less 1.25, the amount governs")
        << QList<PriceCode>{{.method = 1, .to = {10.0}, .p = {1.25}}} << 6.0 << "5"
        << ""
        << "8.75"
        << "1.25"
        << "12.50"
        << ""
        << "Y";
    // The price is built on the cost, 6.00 × 1.5 = 9.00, while the discount is still measured from
    // the list price: 1.00, or 10 %.
    QTest::newRow("2: cost plus 50 %")
        << QList<PriceCode>{{.method = 2, .to = {10.0}, .p = {50}}} << 6.0 << "5"
        << ""
        << "9.00"
        << "1.00"
        << "10.00"
        << ""
        << "N";
    // Cost 6.00 plus 5 is 11.00, above the list price of 10.00. No negative discount is shown:
    // both boxes hold a plain "0", without decimals.
    QTest::newRow("3: above the list price")
        << QList<PriceCode>{{.method = 3, .to = {10.0}, .p = {5}}} << 6.0 << "5"
        << ""
        << "11.00"
        << "0"
        << "0"
        << ""
        << "N";
    QTest::newRow("4: the list price itself")
        << QList<PriceCode>{{.method = 4, .to = {10.0}, .p = {10}, .c = {1.5}}} << 6.0 << "5"
        << ""
        << "10.00"
        << "0"
        << "0"
        << "1.50"
        << "N";
    // At quantity 0 the rule's 15 % and its commission of 2 are both left out, yet the boxes are
    // still written, unlike in the rows that expect kKept.
    QTest::newRow("quantity 0: the list price")
        << QList<PriceCode>{{.method = 0, .to = {10.0}, .p = {15}, .c = {2}}} << 6.0 << "0"
        << ""
        << "10.00"
        << "0"
        << "0"
        << ""
        << "N";
    // 1000 is beyond to5 = 500, and the last tier still applies: 25 % off 10.00 is 7.50, with
    // commission c5 = 5.
    QTest::newRow("quantity 1000: tier 5") << QList<PriceCode>{{.method = 0,
                                                                .to = bounds,
                                                                .p = {1, 2, 3, 4, 25},
                                                                .c = {1, 2, 3, 4, 5}}}
                                           << 6.0 << "1000"
                                           << ""
                                           << "7.50"
                                           << "2.50"
                                           << "25.00"
                                           << "5.00"
                                           << "N";
    // With to5 NULL nothing takes a quantity above to4 = 100. The price is 0.00 instead of the
    // list price, and p5 = 25 is not used.
    QTest::newRow("to5 empty above to4: 0, boxes kept")
        << QList<PriceCode>{{.method = 0,
                             .to = {10.0, 20.0, 50.0, 100.0, QVariant()},
                             .p = {1, 2, 3, 4, 25}}}
        << 6.0 << "1000"
        << ""
        << "0.00" << kKept << kKept << kKept << kKept;
    // The customer's group picks the tier here, not the quantity. Quantity 1 would fall in tier 1
    // with 0 %, but group 2 takes p2 = 20 and c2 = 3.
    QTest::newRow("5 group 2: the percent, flag Y")
        << QList<PriceCode>{{.method = 5, .to = bounds, .p = {0, 20}, .c = {0, 3}}} << 6.0 << "1"
        << "2"
        << "8.00"
        << "2.00"
        << "20.00"
        << "3.00"
        << "Y";
    QTest::newRow("6 group 1: flag N")
        << QList<PriceCode>{{.method = 6, .to = bounds, .p = {1}}} << 6.0 << "1"
        << "1"
        << "9.00"
        << "1.00"
        << "10.00"
        << ""
        << "N";
    // Group 3 takes p3 = 50 as a markup on cost: 6.00 × 1.5 = 9.00.
    QTest::newRow("7 group 3: tier 3")
        << QList<PriceCode>{{.method = 7, .to = bounds, .p = {10, 20, 50}, .c = {1, 2, 3}}} << 6.0
        << "1"
        << "3"
        << "9.00"
        << "1.00"
        << "10.00"
        << "3.00"
        << "N";
    // A group that is not a tier number gives 0.00 without counting as a failure; lineBoxes checks
    // failed for this row too.
    QTest::newRow("7 group A: 0, boxes kept")
        << QList<PriceCode>{{.method = 7, .to = bounds, .p = {10, 20, 50}}} << 6.0 << "1"
        << "A"
        << "0.00" << kKept << kKept << kKept << kKept;
    QTest::newRow("10 never bought: the list price, boxes kept")
        << QList<PriceCode>{{.method = 10}} << 6.0 << "1"
        << ""
        << "10.00" << kKept << kKept << kKept << kKept;
    QTest::newRow("no rule: the list price, boxes kept")
        << QList<PriceCode>{} << 6.0 << "1"
        << ""
        << "10.00" << kKept << kKept << kKept << kKept;
    // The lower priority number wins over the closer match: the general rule takes 1 off for 9.00,
    // where the item's own rule would have given 7.00.
    QTest::newRow("all items and customers at priority 1 beat the item's rule at 2")
        << QList<PriceCode>{{.item = "I1",
                             .customer = "C1",
                             .priority = 2,
                             .method = 1,
                             .to = {10.0},
                             .p = {3}},
                            {.priority = 1, .method = 1, .to = {10.0}, .p = {1}}}
        << 6.0 << "1"
        << ""
        << "9.00"
        << "1.00"
        << "10.00"
        << ""
        << "Y";
    // The rule names SHIRTS, the price group that addItem gives I1, and not the item's key.
    QTest::newRow("the item's price group for one customer") << QList<PriceCode>{{.item = "SHIRTS",
                                                                                  .customer = "C1",
                                                                                  .method = 1,
                                                                                  .to = {10.0},
                                                                                  .p = {2}}}
                                                             << 6.0 << "1"
                                                             << ""
                                                             << "8.00"
                                                             << "2.00"
                                                             << "20.00"
                                                             << ""
                                                             << "Y";
}

void TestLinePricing::lineBoxes() {
    QFETCH(QList<PriceCode>, codes);
    QFETCH(double, cost);
    QFETCH(QString, quantity);
    QFETCH(QString, group);
    addItem(10, cost);
    for (qsizetype i = 0; i < codes.size(); ++i)
        addCode(QStringLiteral("PC%1").arg(i + 1), codes.at(i));
    const Pricing::QtyBreakPrice r =
        Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", quantity, "C1", group);
    // Checked for the 0.00 rows as well: a price of zero is a result, and failed is kept for
    // unusable input.
    QVERIFY(!r.failed);
    QTEST(r.price.toPlainString(2), "price");
    // When boxesSet is false the texts mean nothing, so kKept stands in for what the line already
    // showed.
    QTEST(r.boxesSet ? r.dcAmount : kKept, "dcAmount");
    QTEST(r.boxesSet ? r.dcPercent : kKept, "dcPercent");
    QTEST(r.boxesSet ? r.commPercent : kKept, "commPercent");
    QTEST(r.boxesSet ? r.amountFlag : kKept, "flag");
}

void TestLinePricing::quantityNotANumber() {
    addItem(10, 6);
    addCode("PC1", {.method = 0, .to = {10.0}, .p = {15}});
    const Pricing::QtyBreakPrice r =
        Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", "2x", "C1", "");
    // "2x" is refused as a whole and not read as 2, which would have given 8.50 from the 15 %
    // rule.
    QVERIFY(r.failed);
    QVERIFY(!r.boxesSet);
    QVERIFY(r.price.isZero());
}

// The same rule gives opposite flags by form: orders and pick tickets flag method 5, invoices and
// credit memos flag method 6.
void TestLinePricing::groupAmountFlagByForm_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("method5");  // the amount flag of a method 5 rule
    QTest::addColumn<QString>("method6");
    QTest::newRow("order") << "so_frmso"
                           << "Y"
                           << "N";
    QTest::newRow("pick ticket") << "so_frmPickticket"
                                 << "Y"
                                 << "N";
    QTest::newRow("invoice") << "so_frmsoinv"
                             << "N"
                             << "Y";
    QTest::newRow("credit memo") << "so_frmsocrd"
                                 << "N"
                                 << "Y";
}

void TestLinePricing::groupAmountFlagByForm() {
    QFETCH(QString, form);
    QFETCH(QString, method5);
    QFETCH(QString, method6);
    addItem(10, 6);
    ScanOwnerForm owner(form);
    const int flagged = lineinput::groupAmountMethod(&owner);
    QStringList flags;
    // The rules go in one at a time under the same number, so the table is emptied before each.
    // They have no bounds; group 2 alone selects the tier.
    for (int method : {5, 6}) {
        m_fx->db().execute("DELETE FROM pricecode");
        addCode("PC1", {.method = method, .p = {1, 2}});
        const Pricing::QtyBreakPrice r =
            Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", "1", "C1", "2", flagged);
        QVERIFY(r.boxesSet);
        flags << r.amountFlag;
    }
    QCOMPARE(flags, (QStringList{method5, method6}));
}

void TestLinePricing::levelDiscountText_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("standard");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("salesPrice");
    QTest::addColumn<QString>("discount");
    // The percent is worked back from the price: 1.00 off 20.00 is 5.00 %.
    QTest::newRow("1 less 1.00") << 1 << 1.0 << 20.0 << 0.0 << "19.00"
                                 << "5.00 %";
    QTest::newRow("1 less 2.00") << 1 << 2.0 << 20.0 << 0.0 << "18.00"
                                 << "10.00 %";
    // Method 0 shows the stored value as it is, "15 %" and not "15.00 %"; the methods that compute
    // the percent use two decimals.
    QTest::newRow("0 shows its value") << 0 << 15.0 << 20.0 << 0.0 << "17.00"
                                       << "15 %";
    QTest::newRow("0 shows its value, 12.5") << 0 << 12.5 << 20.0 << 0.0 << "17.50"
                                             << "12.5 %";
    QTest::newRow("5 computes it") << 5 << 20.0 << 20.0 << 0.0 << "16.00"
                                   << "20.00 %";
    // 8.00 plus 12.5 % is 9.00, and 11.00 below the standard price of 20.00 makes 55.00 %.
    QTest::newRow("2 cost markup") << 2 << 12.5 << 20.0 << 8.0 << "9.00"
                                   << "55.00 %";
    // A price above the standard gives a zero text, not -5 %. The leading space is part of the
    // expected text.
    QTest::newRow("9 above the standard price") << 9 << 21.0 << 20.0 << 0.0 << "21.00"
                                                << " 0.00 %";
    // With a standard price of 0 there is nothing to take a percent of, so the text is zero
    // although the price falls to -2.00.
    QTest::newRow("standard price 0, sales price below") << 1 << 2.0 << 0.0 << 0.0 << "-2.00"
                                                         << " 0.00 %";
}

void TestLinePricing::levelDiscountText() {
    QFETCH(int, method);
    QFETCH(double, value);
    QFETCH(double, standard);
    QFETCH(double, cost);
    // The price is optional, so it is checked before it is dereferenced, and that same price goes
    // on to the discount text.
    const std::optional<Money> p = Pricing::levelPrice(method, value, Money::fromDouble(standard),
                                                       Money::fromDouble(cost), "###,###.00");
    QVERIFY(p);
    QTEST(p->toPlainString(2), "salesPrice");
    QTEST(Pricing::levelDiscountText(method, value, Money::fromDouble(standard), *p), "discount");
}

QTEST_MAIN(TestLinePricing)
#include "tst_linepricing.moc"
