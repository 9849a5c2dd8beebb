/*
 * Checks the arithmetic and the decisions behind posting, editing and voiding a receipt line. The
 * table-driven tests take their rows from a matching _data slot, which Qt Test runs first, and
 * fetch each column by name and type. The average-cost formula is tested alone, then through
 * moveStock, which applies the actions picked by forPosting or forVoid to a cell. Expected
 * averages are written to four decimals.
 */
#include <QTest>

#include "server/MovingAverage.h"
#include "server/ReceiptEffects.h"

using ReceiptEffects::Action;

namespace {
// The parse result is dereferenced unchecked, so pass only text that is a valid amount.
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}
}  // namespace

class TestReceiptEffects : public QObject {
    Q_OBJECT

private slots:
    void movingAverage_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<Money>("average");
        QTest::addColumn<double>("outQty");
        QTest::addColumn<Money>("outUnit");
        QTest::addColumn<double>("inQty");
        QTest::addColumn<Money>("inUnit");
        QTest::addColumn<Money>("expected");
        // (20 × 5 + 10 × 6) / 30 = 160 / 30, which gives 5.3333.
        QTest::newRow("10 at 6.00 onto 20 at 5.00")
            << 20.0 << m("5") << 0.0 << Money() << 10.0 << m("6") << m("5.3333");
        QTest::newRow("no stock takes the cost")
            << 0.0 << m("5") << 0.0 << Money() << 10.0 << m("6") << m("6");
        // A stock of zero or less carries no value to blend, so the incoming cost replaces the
        // average outright.
        QTest::newRow("negative stock takes the cost")
            << -4.0 << m("5") << 0.0 << Money() << 10.0 << m("6") << m("6");
        QTest::newRow("no average takes the cost")
            << 20.0 << Money() << 0.0 << Money() << 10.0 << m("6") << m("6");
        // A default Money as the incoming cost leaves the average alone instead of diluting it
        // towards zero.
        QTest::newRow("entry at no cost")
            << 20.0 << m("5") << 0.0 << Money() << 10.0 << Money() << m("5");
        QTest::newRow("entry of nothing")
            << 20.0 << m("5") << 0.0 << Money() << 0.0 << m("6") << m("5");
        // An edit takes the old line out and puts the new one in together: (30 × 5.3333 - 60 + 52)
        // / 28 = 151.999 / 28, or 5.4285.
        QTest::newRow("edit 10 at 6.00 to 8 at 6.50")
            << 30.0 << m("5.3333") << 10.0 << m("6") << 8.0 << m("6.5") << m("5.4285");
        // (110 - 48) / 6 = 10.3333.
        QTest::newRow("void 4 at 12 from 10 at 11")
            << 10.0 << m("11") << 4.0 << m("12") << 0.0 << Money() << m("10.3333");
        // Nothing remains to divide by, so the last average is kept.
        QTest::newRow("leaving the whole stock")
            << 10.0 << m("6") << 10.0 << m("6") << 0.0 << Money() << m("6");
        // 10 - 48 would leave a value of -38 on 6 units; the average stays at 1 rather than going
        // negative.
        QTest::newRow("leaving more value than there is")
            << 10.0 << m("1") << 4.0 << m("12") << 0.0 << Money() << m("1");
        QTest::newRow("leaving from no stock")
            << 0.0 << m("5") << 4.0 << m("1") << 0.0 << Money() << m("5");
        QTest::newRow("fractional quantities")
            << 2.5 << m("4") << 0.0 << Money() << 0.5 << m("10") << m("5");
    }

    void movingAverage() {
        QFETCH(double, stock);
        QFETCH(Money, average);
        QFETCH(double, outQty);
        QFETCH(Money, outUnit);
        QFETCH(double, inQty);
        QFETCH(Money, inUnit);
        QFETCH(Money, expected);
        // The leading :: is required, since inside the class the plain name finds this test slot
        // and not the function under test.
        QCOMPARE(::movingAverage(stock, average, outQty, outUnit, inQty, inUnit), expected);
    }

    void division() {
        QCOMPARE(dividedByQuantity(m("160"), 30), m("5.3333"));
        // Rounding is to the nearest fourth decimal, on negative amounts too: -0.66666… becomes
        // -0.6667, not -0.6666.
        QCOMPARE(dividedByQuantity(m("-2"), 3), m("-0.6667"));
        QCOMPARE(dividedByQuantity(m("1"), 8), m("0.125"));
    }

    // Stock, in-transit and cost of a cell of 30 on hand at 5.3333 and 10 in transit, for
    // each status move of a line stored as 10 at 6.00 and posted as 8 at 6.50.
    void statusMoves_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("posted");
        QTest::addColumn<int>("stockAction");
        QTest::addColumn<int>("transitAction");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("pocut");
        QTest::addColumn<Money>("average");
        // Actions travel as int, so the columns need no metatype for the enum and a failed
        // comparison prints plain numbers.
        const auto a = [](Action x) { return int(x); };
        // Statuses 0 and 2 act on stock, status 1 on transit. When adding, the stored status has
        // nothing to undo. Here (30 × 5.3333 + 8 × 6.5) / 38 = 211.999 / 38, or 5.5789.
        QTest::newRow("add, goods")
            << true << 0 << 0 << a(Action::Apply) << a(Action::None) << 38.0 << 10.0 << m("5.5789");
        QTest::newRow("add, goods only")
            << true << 0 << 2 << a(Action::Apply) << a(Action::None) << 38.0 << 10.0 << m("5.5789");
        QTest::newRow("add, invoice only")
            << true << 0 << 1 << a(Action::None) << a(Action::Apply) << 30.0 << 18.0 << m("5.3333");
        QTest::newRow("edit, on hand to on hand") << false << 0 << 2 << a(Action::Replace)
                                                  << a(Action::None) << 28.0 << 10.0 << m("5.4285");
        // Crossing between stock and transit reverses the old 10 on one side and applies the new 8
        // on the other. Stock falls to 20 and its value to 99.999, so 4.99995 must round to 5.
        QTest::newRow("edit, on hand to in transit")
            << false << 2 << 1 << a(Action::Reverse) << a(Action::Apply) << 20.0 << 18.0 << m("5");
        QTest::newRow("edit, in transit to on hand")
            << false << 1 << 0 << a(Action::Apply) << a(Action::Reverse) << 38.0 << 0.0
            << m("5.5789");
        // Transit goes 10 - 10 + 8 = 8; goods not on hand leave the average untouched.
        QTest::newRow("edit, in transit to in transit")
            << false << 1 << 1 << a(Action::None) << a(Action::Replace) << 30.0 << 8.0
            << m("5.3333");
    }

    void statusMoves() {
        QFETCH(bool, adding);
        QFETCH(int, stored);
        QFETCH(int, posted);
        QFETCH(int, stockAction);
        QFETCH(int, transitAction);
        QFETCH(double, stock);
        QFETCH(double, pocut);
        QFETCH(Money, average);
        const ReceiptEffects::Actions actions = ReceiptEffects::forPosting(adding, stored, posted);
        QCOMPARE(int(actions.stock), stockAction);
        QCOMPARE(int(actions.transit), transitAction);
        ReceiptEffects::Cell cell{30, 0, 10, m("5.3333"), m("6")};
        // The new quantity and cost come first, then the old ones, which are empty when adding
        // because no earlier line exists.
        ReceiptEffects::Quantities q{8, m("6.5"), adding ? 0.0 : 10.0, adding ? Money() : m("6")};
        ReceiptEffects::moveStock(cell, actions, q);
        QCOMPARE(cell.stock, stock);
        QCOMPARE(cell.pocut, pocut);
        QCOMPARE(cell.avecost, average);
    }

    // A posting followed by its void leaves the quantities where they were, whatever status.
    void voidUndoesThePosting_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("goods and invoice") << 0;
        QTest::newRow("invoice only") << 1;
        QTest::newRow("goods only") << 2;
    }

    void voidUndoesThePosting() {
        QFETCH(int, status);
        ReceiptEffects::Cell cell{20, 0, 3, m("5"), m("5")};
        ReceiptEffects::moveStock(cell, ReceiptEffects::forPosting(true, 0, status),
                                  {10, m("6"), 0, {}});
        // For statuses 0 and 2 the average returns to 5 only through rounding: posting gives
        // 5.3333, and the void leaves 99.999 / 20 = 4.99995.
        ReceiptEffects::moveStock(cell, ReceiptEffects::forVoid(status), {0, {}, 10, m("6")});
        QCOMPARE(cell.stock, 20.0);
        QCOMPARE(cell.pocut, 3.0);
        QCOMPARE(cell.avecost, m("5"));
    }
};

// Runs the slots without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestReceiptEffects)
#include "tst_receipteffects.moc"
