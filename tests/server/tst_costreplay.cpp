#include <QTest>

#include "server/CostReplay.h"

// The replay that re-costs an item after an edited receipt, without a database.
class TestCostReplay : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    void stock_data();
    void stock();
    void negativeStockLayer();
    void saleBeyondTheLayers_data();
    void saleBeyondTheLayers();
    void returnsTakeAtNoCost();
};

namespace {

Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

}  // namespace

void TestCostReplay::workedExample() {
    CostReplay r;
    r.addInflow(10, m("5.00"));
    r.addInflow(10, m("6.00"));
    QCOMPARE(r.takeStock(15), std::optional<Money>(m("5.6667")));
    // The newer sale of 3, then the older one of 2: both from the 5 left at 5.00.
    QCOMPARE(r.costOutflow(3, {}), std::optional<Money>(m("5.00")));
    QCOMPARE(r.costOutflow(2, {}), std::optional<Money>(m("5.00")));
    QCOMPARE(r.layerCount(), 0);
    // A sale met with no layer left keeps its stored cost.
    QCOMPARE(r.costOutflow(1, [] { return std::optional<Money>(m("9.00")); }), std::nullopt);
}

void TestCostReplay::stock_data() {
    QTest::addColumn<double>("stock");
    QTest::addColumn<Money>("cost");
    QTest::newRow("covered by the newest layer") << 10.0 << m("6.00");
    QTest::newRow("partly by the older") << 12.0 << m("5.8333");
    QTest::newRow("more than all layers") << 40.0 << m("5.50");
    QTest::newRow("none: the last receipt") << 0.0 << m("6.00");
}

void TestCostReplay::stock() {
    QFETCH(double, stock);
    QFETCH(Money, cost);
    CostReplay r;
    r.addInflow(10, m("5.00"));
    r.addInflow(10, m("6.00"));
    QCOMPARE(r.takeStock(stock), std::optional<Money>(cost));
}

void TestCostReplay::negativeStockLayer() {
    CostReplay r;
    r.addInflow(10, m("5.00"));
    // A returned sale before any receipt would cost 0; after one it takes the receipt's unit.
    r.addInflow(4, std::nullopt);
    QCOMPARE(r.takeStock(-2), std::optional<Money>(m("5.00")));
    // The newest sale of 3 takes the negative layer away first: 5 from the layers below.
    QCOMPARE(r.costOutflow(3, {}), std::optional<Money>(m("5.00")));
    QCOMPARE(r.costOutflow(9, {}), std::optional<Money>(m("5.00")));
    QCOMPARE(r.layerCount(), 0);

    CostReplay none;
    none.addInflow(4, std::nullopt);
    // No receipt line in the replay: the item's costs stay.
    QCOMPARE(none.takeStock(0), std::nullopt);
    QCOMPARE(none.costOutflow(2, {}), std::optional<Money>(Money()));
}

void TestCostReplay::saleBeyondTheLayers_data() {
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("onTheDate");
    QTest::addColumn<Money>("cost");
    QTest::newRow("latest purchase before") << true << true << m("4.00");
    QTest::newRow("on the start date") << false << true << m("4.50");
    QTest::newRow("none: the rest without cost") << false << false << m("5.00");
}

void TestCostReplay::saleBeyondTheLayers() {
    QFETCH(bool, before);
    QFETCH(bool, onTheDate);
    QFETCH(Money, cost);
    CostReplay r;
    r.addInflow(2, m("5.00"));
    QCOMPARE(r.takeStock(0), std::optional<Money>(m("5.00")));
    const std::optional<Money> result = r.costOutflow(
        4, [&] { return before ? std::optional<Money>(m("3.00")) : std::nullopt; },
        [&] { return onTheDate ? std::optional<Money>(m("4.00")) : std::nullopt; });
    QCOMPARE(result, std::optional<Money>(cost));
}

void TestCostReplay::returnsTakeAtNoCost() {
    CostReplay r;
    r.addInflow(5, m("5.00"));
    r.addInflow(5, m("7.00"));
    QCOMPARE(r.takeStock(0), std::optional<Money>(m("7.00")));
    r.takeReturned(6);
    QCOMPARE(r.layerCount(), 1);
    QCOMPARE(r.costOutflow(4, {}), std::optional<Money>(m("5.00")));
}

QTEST_MAIN(TestCostReplay)
#include "tst_costreplay.moc"
