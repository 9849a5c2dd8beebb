/*
 * Calls the sofigures and sosetup functions with literal cells, keys and settings and compares
 * what they return; no form or database is opened. Each data slot supplies the rows for the slot
 * it precedes. The quantity rows are chosen so that rounding after each line gives another result
 * than rounding once at the end, and the text rows so that sorting as text differs from reading
 * numbers.
 */
#include <QTest>

#include "base/Recordset.h"
#include "desktop/so/OrderFigures.h"
#include "desktop/so/SalesOrderSetup.h"

// The sales order form's rules that need no window: the whole-number quantity, the last line
// counter, the split list and the item-input options.
class TestOrderFigures : public QObject {
    Q_OBJECT

private slots:
    void quantityRoundedAfterEachLine_data() {
        QTest::addColumn<QStringList>("quantities");  // each line's quantity, factor 1
        QTest::addColumn<QString>("factor");
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<int>>("bad");
        // The running total is rounded after each line, a half going to the even number: 0 + 0.5
        // gives 0 each time, where the plain sum would be 1.5.
        QTest::newRow("three halves")
            << QStringList{"0.5", "0.5", "0.5"} << "1" << 0.0 << QList<int>{};
        // 1.5 rounds to 2, and 2 + 1 is 3. Rounding 2.5 once at the end would give 2.
        QTest::newRow("one and a half twice")
            << QStringList{"1.5", "1"} << "1" << 3.0 << QList<int>{};
        QTest::newRow("two and a half") << QStringList{"2.5"} << "1" << 2.0 << QList<int>{};
        // 3 x 0.5 = 1.5 rounds to 2, then 2 + 2.5 = 4.5 rounds to the even 4.
        QTest::newRow("factor halves") << QStringList{"3", "5"} << "0.5" << 4.0 << QList<int>{};
        QTest::newRow("negative halves, no minus zero")
            << QStringList{"-0.5", "0.5"} << "1" << 0.0 << QList<int>{};
        QTest::newRow("grouped thousands") << QStringList{"1,200"} << "1" << 1200.0 << QList<int>{};
        QTest::newRow("a quantity that is no number")
            << QStringList{"2", "x", "", "3"} << "1" << 5.0 << QList<int>{2, 3};
        QTest::newRow("a factor that is no number")
            << QStringList{"2", "3"} << "" << 0.0 << QList<int>{1, 2};
    }
    void quantityRoundedAfterEachLine() {
        QFETCH(QStringList, quantities);
        QFETCH(QString, factor);
        QFETCH(double, total);
        QFETCH(QList<int>, bad);
        QList<sofigures::LineCells> lines;
        for (const QString& q : quantities)
            lines.append({"nm", q, "0", "0", "1.00", ".00", "N", "N", factor});
        const sofigures::OrderTotals t = sofigures::shownTotals(lines, false);
        QCOMPARE(t.quantity, total);
        // Minus zero compares equal to zero, so the comparison above would let it through; the
        // sign bit is checked separately.
        QVERIFY(!std::signbit(t.quantity));
        QCOMPARE(t.badRows, bad);
    }

    void backOrderQuantityIsTheBackOrdered() {
        // The second line is of kind ph and adds to none of the sums, although it is marked for
        // tax and commission. The first gives 10, 4 and 6 times 1,000.50 as ordered, shipped and
        // remaining.
        const QList<sofigures::LineCells> lines = {
            {"nm", "10", "4", "6", "1,000.50", "6,003.00", "Y", "N", "1"},
            {"ph", "99", "0", "99", "1.00", "99.00", "Y", "Y", "1"}};
        const sofigures::OrderTotals t = sofigures::shownTotals(lines, true);
        // The true passed above selects the back-ordered 6 as the quantity, not the 10 ordered.
        QCOMPARE(t.quantity, 6.0);
        QCOMPARE(t.totalOrder, Money::fromCents(1000500));
        QCOMPARE(t.totalShipped, Money::fromCents(400200));
        QCOMPARE(t.totalRemained, Money::fromCents(600300));
        QCOMPARE(t.subjectToTax, Money::fromCents(600300));
        QCOMPARE(t.subjectToCommission, Money());
    }

    void lastLineCounter_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("last");
        // The counter is what follows the order number SO1 in the key and is shown with at least
        // four digits. No key gives 0000.
        QTest::newRow("none") << QStringList{} << "0000";
        QTest::newRow("in text order") << QStringList{"SO10000", "SO10002", "SO10001"} << "0002";
        // "SO19999" sorts after "SO110000" as text; the counter is read as a number.
        QTest::newRow("beyond 9999") << QStringList{"SO19999", "SO110000"} << "10000";
        QTest::newRow("another order's key ignored") << QStringList{"SO10003", "XX19999"} << "0003";
        QTest::newRow("no number after the order") << QStringList{"SO1ABCD", "SO10004"} << "0004";
    }
    void lastLineCounter() {
        QFETCH(QStringList, keys);
        QFETCH(QString, last);
        QCOMPARE(sofigures::lineCounterText(sofigures::lastLineCounter("SO1", keys)), last);
    }

    void splitList_data() {
        QTest::addColumn<QStringList>("reps");
        QTest::addColumn<QVariantList>("rates");
        QTest::addColumn<QString>("list");
        QTest::newRow("three reps")
            << QStringList{"R1", "R2", "R3"} << QVariantList{50.0, 30.0, 20.0}
            << "R1\t50.00\tR2\t30.00\tR3\t20.00\t";
        // A blank rep is left out together with its rate, and 12.345 is written as 12.35. Each
        // value, the last one included, is followed by a tab.
        QTest::newRow("blank second rep left out")
            << QStringList{"R1", " ", "R3"} << QVariantList{50.0, 0.0, 12.345}
            << "R1\t50.00\tR3\t12.35\t";
        // The first pair is written even when the rep is empty and the rate null, which then reads
        // as .00.
        QTest::newRow("first rep always")
            << QStringList{"", "", ""} << QVariantList{QVariant(), QVariant(), QVariant()}
            << "\t.00\t";
    }
    void splitList() {
        QFETCH(QStringList, reps);
        QFETCH(QVariantList, rates);
        QFETCH(QString, list);
        Recordset rs = Recordset::inMemory({{"salesman", FieldType::Text, 20},
                                            {"salesman2", FieldType::Text, 20},
                                            {"salesman3", FieldType::Text, 20},
                                            {"commrate1", FieldType::Double, 0},
                                            {"commrate2", FieldType::Double, 0},
                                            {"commrate3", FieldType::Double, 0}});
        rs.addNew();
        // The fields are addressed by position: reps at 0 to 2, their rates at 3 to 5. The field
        // list above must keep that order.
        for (int i = 0; i < 3; ++i) {
            rs.setValue(i, reps[i]);
            rs.setValue(3 + i, rates[i]);
        }
        rs.update();
        QCOMPARE(sofigures::splitList(rs), list);
    }

    void itemInputOptions_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QList<bool>>("options");
        QTest::newRow("empty") << "" << QList<bool>{false, false, false, false, false};
        QTest::newRow("all on") << "1|1|1|1|1" << QList<bool>{true, true, true, true, true};
        // Four values for five options: a position that is not there reads as off.
        QTest::newRow("some") << "0|1|0|1" << QList<bool>{false, true, false, true, false};
        QTest::newRow("server agent mark is not an option")
            << "1|0|0|0|S" << QList<bool>{true, false, false, false, false};
    }
    void itemInputOptions() {
        QFETCH(QString, setting);
        QFETCH(QList<bool>, options);
        const sosetup::ItemInputOptions o = sosetup::itemInputOptions(setting);
        QCOMPARE(
            (QList<bool>{o.groupMemberByGroupInput, o.groupItemByGroupInput, o.matrixByGroupInput,
                         o.groupPriceToAllMembers, o.invoiceNumberStyles}),
            options);
    }
};

QTEST_MAIN(TestOrderFigures)
#include "tst_orderfigures.moc"
