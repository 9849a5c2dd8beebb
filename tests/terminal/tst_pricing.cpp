// Customer item pricing: the methods, tiers and outputs over a price source of the test's own,
// and the choice of the rule and of the last invoice on the company database.
#include <QTest>
#include <cmath>

#include "../support/ScriptedNotifier.h"
#include "../support/TestDatabase.h"
#include "server/clsServer.h"
#include "terminal/common/Pricing.h"

using namespace Qt::StringLiterals;

namespace {

// Fields of a price rule: a text like "method=0 to1=12 to2=48 p2=15 c2=2.5"; a field written
// "to5=-" is Null; fields not written are 0 as the table's defaults.
Recordset ruleOf(const QString& written) {
    FieldList fields{{u"method"_s, FieldType::Integer}};
    for (const char* prefix : {"to", "p", "c"})
        for (int n = 1; n <= 5; ++n)
            fields << FieldDef{QLatin1String(prefix) + QString::number(n), FieldType::Double};
    // The first field written picks the shape: unit or commrate builds a last-invoice row,
    // anything else a row of tiers. So "commrate=-" is enough to get an invoice row whose unit is
    // Null.
    const bool lastInvoice = written.startsWith(u"unit") || written.startsWith(u"commrate");
    if (lastInvoice)
        fields = {{u"unit"_s, FieldType::Double},
                  {u"commrate"_s, FieldType::Double},
                  {u"method"_s, FieldType::Integer}};
    Recordset rs = Recordset::inMemory(fields);
    // No rule is a recordset that has its fields but no row, unlike the blank recordset FakeSource
    // gives for a failed lookup.
    if (written == u"none")
        return rs;
    rs.addNew();
    // Tier fields start at 0 and invoice fields at Null, so an invoice field left out of the text
    // reads as having no value.
    for (const FieldDef& f : fields)
        rs.setValue(f.name, lastInvoice ? QVariant() : QVariant(0));
    if (lastInvoice)
        rs.setValue(u"method", 10);
    // Parts are applied from left to right and the last one for a field wins: "to1=12 ... to1=-"
    // leaves to1 Null.
    for (const QString& part : written.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList kv = part.split(u'=');
        rs.setValue(kv[0], kv[1] == u"-" ? QVariant() : QVariant(kv[1].toDouble()));
    }
    rs.update();
    return rs;
}

// Answers the two lookups of getItemPrice from its own members, so a test sets the list price,
// cost and rule directly and can make either lookup fail. It ignores which item is asked for.
class FakeSource : public pricing::PriceSource {
public:
    double list = 10;
    double cost = 6;
    bool itemMissing = false;
    bool itemFails = false;
    bool ruleFails = false;
    Recordset rule;
    // Counts both lookups, failed ones too, since each adds one before it looks at its switches.
    int queries = 0;
    QStringList ruleArgs;

    Recordset priceInfo(const QString&, const QString&, const QString&) override {
        ++queries;
        if (itemFails)
            return Recordset::blank();
        Recordset rs = Recordset::inMemory({{u"price"_s, FieldType::Currency},
                                            {u"pricecode"_s, FieldType::Text, 20},
                                            {u"cost"_s, FieldType::Double}});
        // A missing item is a valid recordset without rows; only itemFails gives the blank one,
        // and lookups() expects lookupFailed for that one alone.
        if (itemMissing)
            return rs;
        rs.addNew();
        rs.setValue(u"price", QVariant::fromValue(Money::fromDouble(list)));
        rs.setValue(u"cost", cost);
        rs.update();
        return rs;
    }
    Recordset priceRule(const QString& customer, const QString& level, const QString& item,
                        const QString& group) override {
        ++queries;
        ruleArgs = {customer, level, item, group};
        return ruleFails ? Recordset::blank() : rule;
    }
};

}  // namespace

// Qt Test runs methods() and lookups() once for each row of their _data slots. Those two check the
// arithmetic through FakeSource; the database slots check which rule or invoice row
// ServerPriceSource picks.
class TestPricing : public QObject {
    Q_OBJECT

private slots:
    void methods_data();
    void methods();
    void lookups_data();
    void lookups();
    void ruleOnTheDatabase();
    void lastInvoiceOnTheDatabase();
    void brokenConnection();
};

void TestPricing::methods_data() {
    QTest::addColumn<double>("list");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("level");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("dcPercent");
    QTest::addColumn<double>("dcAmount");
    QTest::addColumn<double>("commission");
    // Every tier has its own p and c, so the expected price and commission show which tier was
    // taken. to5 is left out and stays 0 unless a row sets it.
    const QString tiers =
        u"to1=12 to2=48 to3=100 to4=200 p1=5 p2=15 p3=20 p4=25 p5=30 "
        "c1=1 c2=2.5 c3=3 c4=4 c5=5"_s;
    // 30 is above to1=12 and within to2=48, so tier 2 applies: 15 percent off 10 gives 8.5, with
    // 1.5 as the amount.
    QTest::newRow("worked example") << 10.0 << u"method=0 to1=12 to2=48 p2=15 c2=2.5"_s << u"30"_s
                                    << u""_s << 8.5 << 15.0 << 1.5 << 2.5;
    QTest::newRow("no rule: list price")
        << 10.0 << u"none"_s << u"30"_s << u""_s << 10.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("method 1 at quantity 0: list price")
        << 10.0 << u"method=1 "_s + tiers << u"0"_s << u""_s << 10.0 << 0.0 << 0.0 << 0.0;
    // A break includes its own quantity: 12 still falls in tier 1, and 13 in the next row is the
    // first of tier 2.
    QTest::newRow("quantity equal to to1: tier 1")
        << 10.0 << u"method=1 "_s + tiers << u"12"_s << u""_s << 5.0 << 50.0 << 5.0 << 1.0;
    // Method 1 takes p off as an amount: 100 - 15 = 85.
    QTest::newRow("one above to1: tier 2")
        << 100.0 << u"method=1 "_s + tiers << u"13"_s << u""_s << 85.0 << 15.0 << 15.0 << 2.5;
    // A to5 of 0 leaves the last tier open: 201 is past to4=200 and still gets p5, 100 - 30 = 70.
    QTest::newRow("above to4 with to5 0: tier 5")
        << 100.0 << u"method=1 "_s + tiers << u"201"_s << u""_s << 70.0 << 30.0 << 30.0 << 5.0;
    // With to5 Null no tier takes 201, and the result is 0 throughout, not the list price as it is
    // without a rule.
    QTest::newRow("above to4 with to5 empty: 0")
        << 100.0 << u"method=1 to5=- "_s + tiers << u"201"_s << u""_s << 0.0 << 0.0 << 0.0 << 0.0;
    // 5 would fit tier 1, but its Null break is passed over and to2=48 takes it: 100 - 15 = 85.
    QTest::newRow("a break without a value never matches")
        << 100.0 << u"method=1 "_s + tiers + u" to1=-"_s << u"5"_s << u""_s << 85.0 << 15.0 << 15.0
        << 2.5;
    // The source's cost is 6: 6 * 1.125 = 6.75, which is 3.25 or 32.5 percent below the list
    // price.
    QTest::newRow("method 2: cost plus percent") << 10.0 << u"method=2 to1=12 p1=12.5 c1=1"_s
                                                 << u"1"_s << u""_s << 6.75 << 32.5 << 3.25 << 1.0;
    // Cost 6 + 5 = 11 is above the list price of 10, so both discounts stay 0 instead of going
    // negative. The commission is still set, rounded to two decimals.
    QTest::newRow("method 3 above the list price: no discount, commission set")
        << 10.0 << u"method=3 to1=12 p1=5 c1=1.255"_s << u"1"_s << u""_s << 11.0 << 0.0 << 0.0
        << 1.26;
    // p is the price itself, and a half rounds up. The discount comes from the rounded price: 20 -
    // 12.13 = 7.87, or 39.35 percent; 12.125 would give 39.375.
    QTest::newRow("method 4 with 12.125: 12.13") << 20.0 << u"method=4 to1=12 p1=12.125"_s << u"1"_s
                                                 << u""_s << 12.13 << 39.35 << 7.87 << 0.0;
    // Here the customer's level picks the tier, not the quantity, so quantity 0 is priced too.
    QTest::newRow("method 5 level 2")
        << 100.0 << u"method=5 "_s + tiers << u"0"_s << u"2"_s << 85.0 << 15.0 << 15.0 << 2.5;
    QTest::newRow("method 7 with price level A: 0")
        << 10.0 << u"method=7 "_s + tiers << u"1"_s << u"A"_s << 0.0 << 0.0 << 0.0 << 0.0;
    // p5=30 is the price itself, so the discount is the remaining 70.
    QTest::newRow("method 9 level 5")
        << 100.0 << u"method=9 "_s + tiers << u"1"_s << u"5"_s << 30.0 << 70.0 << 70.0 << 5.0;
    QTest::newRow("method 10: last invoice price rounded")
        << 10.0 << u"unit=8.125 commrate=1.5"_s << u"1"_s << u""_s << 8.13 << 18.7 << 1.87 << 1.5;
    QTest::newRow("method 10 without a unit price: list price")
        << 10.0 << u"commrate=-"_s << u"1"_s << u""_s << 10.0 << 0.0 << 0.0 << 0.0;
    // The percentage would divide by the list price, so at 0 it stays 0 while the amount is still
    // 0 - (-5) = 5.
    QTest::newRow("list price 0, negative price: amount set, percent 0")
        << 0.0 << u"method=1 to1=12 p1=5"_s << u"1"_s << u""_s << -5.0 << 0.0 << 5.0 << 0.0;
    QTest::newRow("an empty p of the tier: 0")
        << 10.0 << u"method=1 to1=12 p1=-"_s << u"1"_s << u""_s << 0.0 << 0.0 << 0.0 << 0.0;
    // The quantity is not cut to a whole number: 2 would stop at tier 1, whose p is 0, and give
    // 10.
    QTest::newRow("decimal quantity") << 10.0 << u"method=0 to1=2 to2=3 p2=10"_s << u"2.5"_s
                                      << u""_s << 9.0 << 10.0 << 1.0 << 0.0;
    QTest::newRow("a quantity that is no number: 0")
        << 10.0 << u"method=0 to1=12 p1=10"_s << u"x"_s << u""_s << 0.0 << 0.0 << 0.0 << 0.0;
    // The price keeps three decimals here, and the percentage follows from it: (2.35 - 1.997) /
    // 2.35 is 15.02, not the rule's 15. The amount 0.353 is kept as 0.35.
    QTest::newRow("three decimals of the percentage")
        << 2.35 << u"method=0 to1=12 p1=15"_s << u"1"_s << u""_s << 1.997 << 15.02 << 0.35 << 0.0;
}

void TestPricing::methods() {
    QFETCH(double, list);
    QFETCH(QString, rule);
    QFETCH(QString, quantity);
    QFETCH(QString, level);
    QFETCH(double, unit);
    QFETCH(double, dcPercent);
    QFETCH(double, dcAmount);
    QFETCH(double, commission);
    FakeSource source;
    source.list = list;
    source.rule = ruleOf(rule);
    const pricing::ItemPrice p =
        pricing::getItemPrice(source, u"A100"_s, {}, {}, quantity, u"C1"_s, level);
    QCOMPARE(p.unitPrice, unit);
    QCOMPARE(p.discountPercent, dcPercent);
    QCOMPARE(p.discountAmount, Money::fromDouble(dcAmount));
    QCOMPARE(p.commissionRate, commission);
    QVERIFY(!p.lookupFailed);
}

void TestPricing::lookups_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("item");  // 0 found, 1 missing, 2 the lookup fails
    QTest::addColumn<bool>("ruleFails");
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("queries");
    QTest::addColumn<bool>("failed");
    // The query count shows how far the pricing went: none for an empty quantity, one when the
    // item gives no row, two when the rule is asked for as well.
    QTest::newRow("empty quantity: 0, nothing read") << "" << 0 << false << 0.0 << 0 << false;
    QTest::newRow("item missing: 0") << "1" << 1 << false << 0.0 << 1 << false;
    QTest::newRow("item lookup fails: 0, failed") << "1" << 2 << false << 0.0 << 1 << true;
    // A failed rule lookup still gives the list price, so the price alone doesn't tell it from an
    // item without a rule; only lookupFailed does.
    QTest::newRow("rule lookup fails: list price, failed") << "1" << 0 << true << 10.0 << 2 << true;
}

void TestPricing::lookups() {
    QFETCH(QString, quantity);
    QFETCH(int, item);
    QFETCH(bool, ruleFails);
    QFETCH(double, unit);
    QFETCH(int, queries);
    QFETCH(bool, failed);
    FakeSource source;
    source.rule = ruleOf(u"none"_s);
    source.itemMissing = item == 1;
    source.itemFails = item == 2;
    source.ruleFails = ruleFails;
    const pricing::ItemPrice p =
        pricing::getItemPrice(source, u"A100"_s, {}, {}, quantity, u"C1"_s, u"B"_s);
    QCOMPARE(p.unitPrice, unit);
    QCOMPARE(source.queries, queries);
    QCOMPARE(p.lookupFailed, failed);
}

// The rule of lowest priority wins whatever it names; rules of one priority by their number;
// the item's cells by row and column.
void TestPricing::ruleOnTheDatabase() {
    TestDatabase db;
    Connection& c = db.db();
    c.execute(
        u"INSERT INTO item (uid, itemrow, itemcol, price, cost, pricecode) VALUES "
        "('A100', 'RED', 'L', 20, 5, 'G1'), ('A100', 'BLUE', 'S', 10, 5, 'G1')"_s);
    // Every rule is method 1 with one tier up to 100, so at quantity 1 the price is the cell's
    // list price less p1, and the differing p1 values tell which rule won.
    const auto rule = [&c](const QString& no, const QString& uid, const QString& uname,
                           int priority, double p1) {
        c.execute(
            u"INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1) "
            "VALUES (?, ?, ?, ?, 1, 100, ?)"_s,
            {no, uid, uname, priority, p1});
    };
    // R2 names the very item and customer but has the highest priority number, so it must lose to
    // the broader rules below.
    rule(u"R2"_s, u"A100"_s, u"C1"_s, 5, 1);
    rule(u"R9"_s, u"G1"_s, u"LVL"_s, 3, 2);
    rule(u"R5"_s, u" All Items"_s, u" All Customers"_s, 1, 3);
    rule(u"R4"_s, u"A100"_s, u" All Customers"_s, 1, 4);
    clsServer s;
    s.setDataSource(db.dataSource());
    pricing::ServerPriceSource source(s);
    // The BLUE cell comes first by row; R4 before R5 at priority 1.
    pricing::ItemPrice p =
        pricing::getItemPrice(source, u"A100"_s, {}, {}, u"1"_s, u"C1"_s, u"LVL"_s);
    // BLUE's list price 10 less R4's 4.
    QCOMPARE(p.unitPrice, 6.0);
    c.execute(u"DELETE FROM pricecode WHERE transnum = 'R4'"_s);
    p = pricing::getItemPrice(source, u"A100"_s, u"RED"_s, u"L"_s, u"1"_s, u"C1"_s, u"LVL"_s);
    // The RED cell's 20 less R5's 3, now that R4 is gone.
    QCOMPARE(p.unitPrice, 17.0);
    c.execute(u"DELETE FROM pricecode WHERE priority = 1"_s);
    p = pricing::getItemPrice(source, u"A100"_s, u"RED"_s, u"L"_s, u"1"_s, u"C1"_s, u"LVL"_s);
    // R9 is found through the item's price code G1 and the level LVL: 20 - 2 = 18. R2 would give
    // 19.
    QCOMPARE(p.unitPrice, 18.0);
    // Apostrophes go in as values.
    p = pricing::getItemPrice(source, u"A'100"_s, {}, {}, u"1"_s, u"C'1"_s, u"L'V"_s);
    QCOMPARE(p.unitPrice, 0.0);
    // No such item exists, so the price is 0, but the query itself must have run without an error.
    QVERIFY(!p.lookupFailed);
}

void TestPricing::lastInvoiceOnTheDatabase() {
    TestDatabase db;
    Connection& c = db.db();
    c.execute(
        u"INSERT INTO item (uid, itemrow, itemcol, price, cost) VALUES "
        "('A100', '', '', 10, 5)"_s);
    c.execute(
        u"INSERT INTO pricecode (transnum, uid, uname, priority, method) VALUES "
        "('R1', ' All Items', ' All Customers', 1, 10)"_s);
    clsServer s;
    s.setDataSource(db.dataSource());
    pricing::ServerPriceSource source(s);
    pricing::ItemPrice p = pricing::getItemPrice(source, u"A100"_s, {}, {}, u"1"_s, u"C1"_s, {});
    // Method 10 finds no invoice yet and falls back to the list price without a commission.
    QCOMPARE(p.unitPrice, 10.0);
    QCOMPARE(p.commissionRate, 0.0);
    const auto invoice = [&c](const QString& no, const QString& date, double unit) {
        c.execute(u"INSERT INTO soinv (invno, custno, invdate) VALUES (?, 'C1', ?)"_s, {no, date});
        c.execute(
            u"INSERT INTO soinvdetail (autonum, invno, itemno, unit, commrate) VALUES "
            "(?, ?, 'A100', ?, 2)"_s,
            {no + u"0000"_s, no, unit});
    };
    // I2 goes in last and has the higher unit price, so neither the order of insertion nor the
    // price can pass for the right choice.
    invoice(u"I1"_s, u"2024-01-05"_s, 7.5);
    invoice(u"I3"_s, u"2024-02-01"_s, 8.25);
    invoice(u"I2"_s, u"2024-02-01"_s, 9);
    // The newest date; of two that day the higher invoice number.
    p = pricing::getItemPrice(source, u"A100"_s, {}, {}, u"1"_s, u"C1"_s, {});
    QCOMPARE(p.unitPrice, 8.25);
    QCOMPARE(p.commissionRate, 2.0);
    QCOMPARE(p.discountAmount, Money::fromDouble(1.75));
}

void TestPricing::brokenConnection() {
    ScriptedNotifier notifier;
    clsServer s;
    s.setDataSource(u"/nonexistent/folder/company.tdb"_s);
    pricing::ServerPriceSource source(s);
    const pricing::ItemPrice p =
        pricing::getItemPrice(source, u"A100"_s, {}, {}, u"1"_s, u"C1"_s, {});
    // An unreachable database is reported in the result, which tells this price of 0 from that of
    // an item not found.
    QVERIFY(p.lookupFailed);
    QCOMPARE(p.unitPrice, 0.0);
    QVERIFY(notifier.beeps() > 0);
}

QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"
