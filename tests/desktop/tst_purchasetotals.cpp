/*
 * Runs the purchase arithmetic as plain functions on strings and numbers. Each _data method fills
 * a table of named rows; the slot of the same name runs once for each row, fetches the columns by
 * name and compares the result with the expected values. A fetched variable must match its column
 * in name and type, or QTest aborts the run. The amount mask is global state that shapes the
 * expected texts, so it is set before and cleared after each row.
 */
#include <QTest>

#include "common/Module1.h"
#include "desktop/po/PurchaseSetup.h"
#include "desktop/po/PurchaseTotals.h"

using purchase::Kind;

// The purchase forms' rules that need no window: the purchasing input options, the lines
// summed with their check, and the discount, freight and total boxes.
class TestPurchaseTotals : public QObject {
    Q_OBJECT

private slots:
    void init() { Module1::gAmountFormat = QStringLiteral("###,###.00"); }
    void cleanup() { Module1::gAmountFormat.clear(); }

    // The first three parts are the switches; what follows the third bar is the rest. In 1|0|1|1|3
    // the rest is 1|3, and its first character turns the group price on. A rest of 12 does so too,
    // though as a number it is not 1.
    void inputOptions_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QList<bool>>("switches");  // inventory, group, matrix, group price
        QTest::addColumn<bool>("complete");
        QTest::newRow("1|0|1|1|3") << "1|0|1|1|3" << QList<bool>{true, false, true, true} << true;
        QTest::newRow("0|0|0|0") << "0|0|0|0" << QList<bool>{false, false, false, false} << true;
        QTest::newRow("price by the rest's first character")
            << "0|1|0|12" << QList<bool>{false, true, false, true} << true;
        QTest::newRow("1|1: the rest unread, off")
            << "1|1" << QList<bool>{true, true, false, false} << false;
        QTest::newRow("empty") << "" << QList<bool>{false, false, false, false} << false;
    }
    void inputOptions() {
        QFETCH(QString, setting);
        QFETCH(QList<bool>, switches);
        QFETCH(bool, complete);
        const purchase::InputOptions o = purchase::inputOptions(setting);
        // The inner parentheses are needed: the preprocessor does not take braces as grouping and
        // would split the macro's arguments at each comma of the list.
        QCOMPARE((QList<bool>{o.inventoryItemInput, o.groupItemInput, o.matrixItemInput,
                              o.groupUnitPrice}),
                 switches);
        QCOMPARE(o.complete, complete);
    }

    // Both row numbers count from 1, with 0 for no refusal, and they tell two kinds of refusal
    // apart. Rows that expect a refusal carry zero totals that are not compared. The kind travels
    // as an int, which needs no metatype registration.
    void lineTotals_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("backOrder");
        // kind, order, received, back order, unit, extended, factor per line
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("orderValue");
        QTest::addColumn<int>("badRow");
        QTest::addColumn<int>("unreadableRow");
        const QStringList a = {"nm", "5", "0", "0", "2.00", "10.00", "1"};
        const QStringList b = {"m", "3", "0", "3", "1.50", "4.50", "2"};
        // Placed between two counted lines, this one has to be passed over: its empty cells and
        // unreadable factor neither add anything nor cause a refusal.
        const QStringList text = {"", "", "", "", "", "", "'"};
        QTest::newRow("order") << int(Kind::Order) << false << QList<QStringList>{a, text, b}
                               << 11.0 << 14.5 << 14.5 << 0 << 0;
        // Counted quantity times factor: 0 x 1 + 3 x 2 = 6, where the order row above has 5 x 1 +
        // 3 x 2 = 11.
        QTest::newRow("back order counts the back order")
            << int(Kind::Order) << true << QList<QStringList>{a, b} << 6.0 << 14.5 << 14.5 << 0
            << 0;
        QTest::newRow("back order with an empty back order")
            << int(Kind::Order) << true
            << QList<QStringList>{a, {"nm", "2", "0", "", "1.00", "2.00", "1"}} << 0.0 << 0.0 << 0.0
            << 2 << 0;
        QTest::newRow("a non-numeric extended")
            << int(Kind::Order) << false
            << QList<QStringList>{{"nm", "1", "0", "0", "1.00", "x", "1"}} << 0.0 << 0.0 << 0.0 << 1
            << 0;
        QTest::newRow("order quantity not a number")
            << int(Kind::Order) << false
            << QList<QStringList>{{"nm", "1x", "0", "0", "1.00", "1.00", "1"}} << 0.0 << 0.0 << 0.0
            << 0 << 1;
        QTest::newRow("receipt counts the received")
            << int(Kind::Receipt) << false
            << QList<QStringList>{{"nm", "5", "4", "1", "2.00", "8.00", "1"}} << 4.0 << 8.0 << 0.0
            << 0 << 0;
        QTest::newRow("receipt with a received quantity no number")
            << int(Kind::Receipt) << false
            << QList<QStringList>{{"nm", "5", "", "1", "2.00", "8.00", "1"}} << 0.0 << 0.0 << 0.0
            << 0 << 1;
        // The first 1.5 becomes 2 and the second line brings the total to 4; rounding just the
        // finished sum would leave 3. The amount stays at 1.50 + 1.50 = 3.00.
        QTest::newRow("debit memo rounds after each line")
            << int(Kind::DebitMemo) << false
            << QList<QStringList>{{"nm", "", "1.5", "", "1.00", "1.50", "1"},
                                  {"nm", "", "1.5", "", "1.00", "1.50", "1"}}
            << 4.0 << 3.0 << 0.0 << 0 << 0;
    }
    void lineTotals() {
        QFETCH(int, kind);
        QFETCH(bool, backOrder);
        QFETCH(QList<QStringList>, lines);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(double, orderValue);
        QFETCH(int, badRow);
        QFETCH(int, unreadableRow);
        QList<purchase::LineCells> cells;
        for (const QStringList& l : lines)
            cells.append({l[0], l[1], l[2], l[3], l[4], l[5], l[6]});
        const purchase::LineTotals t = purchase::lineTotals(Kind(kind), cells, backOrder);
        QCOMPARE(t.badRow, badRow);
        QCOMPARE(t.unreadableRow, unreadableRow);
        if (badRow || unreadableRow)
            return;
        QCOMPARE(t.quantity, quantity);
        QCOMPARE(t.amount, amount);
        QCOMPARE(t.orderValue, orderValue);
    }

    void discount_data() {
        QTest::addColumn<QString>("step");        // recompute, rate, amount
        QTest::addColumn<QStringList>("before");  // rate, amount, entered, total shown
        QTest::addColumn<double>("purchase");
        QTest::addColumn<double>("freight");
        QTest::addColumn<QStringList>("after");  // rate, amount, total, message
        // 10 % of 99.99 is 9.999. Cutting leaves 9.99 and a total of 90.00; rounding would give
        // 10.00 and 89.99.
        QTest::newRow("10 % of 99.99 is cut to 9.99")
            << "recompute" << QStringList{"10", "", "N", ""} << 99.99 << 0.0
            << QStringList{"10.00", "9.99", "90.00", ""};
        QTest::newRow("freight counts in the total")
            << "recompute" << QStringList{"10", "", "N", ""} << 100.0 << 5.0
            << QStringList{"10.00", "10.00", "95.00", ""};
        // The 7 was not entered as an amount (N), so the empty rate wins and clears it.
        QTest::newRow("no rate: no discount")
            << "recompute" << QStringList{"", "7", "N", ""} << 50.0 << 0.0
            << QStringList{".00", ".00", "50.00", ""};
        QTest::newRow("the amount governs")
            << "recompute" << QStringList{"", "25", "Y", ""} << 200.0 << 0.0
            << QStringList{"12.50", "25.00", "175.00", ""};
        QTest::newRow("rate 100 passes") << "rate" << QStringList{"100", "", "N", ""} << 80.0 << 0.0
                                         << QStringList{"100.00", "80.00", ".00", ""};
        QTest::newRow("rate 100.01 refused")
            << "rate" << QStringList{"100.01", "", "N", ""} << 80.0 << 0.0
            << QStringList{".00", ".00", "80.00", "Please enter D/C % value under 100!"};
        QTest::newRow("amount above the total")
            << "amount" << QStringList{"", "120", "Y", "110.00"} << 100.0 << 10.0
            << QStringList{".00", ".00", "110.00", "D/C amount exceeded total amount !"};
        // The rate is taken on the purchase without freight: 20 of 100 is 20 %, while 20 of 110
        // would be 18.18 %. The total is 100 - 20 + 10 = 90.
        QTest::newRow("amount gives the rate")
            << "amount" << QStringList{"", "20", "Y", "110.00"} << 100.0 << 10.0
            << QStringList{"20.00", "20.00", "90.00", ""};
    }
    void discount() {
        QFETCH(QString, step);
        QFETCH(QStringList, before);
        // This local shares its name with the namespace used below. That compiles because a name
        // before :: is looked up among namespaces and types, so the variable does not hide it.
        QFETCH(double, purchase);
        QFETCH(double, freight);
        QFETCH(QStringList, after);
        const purchase::DiscountBoxes in{before[0], before[1], before[2], before[3], {}};
        const purchase::DiscountBoxes out =
            step == "recompute" ? purchase::recomputeDiscount(in, purchase, freight)
            : step == "rate"    ? purchase::rateLeft(in, purchase, freight)
                                : purchase::amountLeft(in, purchase, freight);
        QCOMPARE((QStringList{out.rate, out.amount, out.total, out.message}), after);
    }
};

QTEST_GUILESS_MAIN(TestPurchaseTotals)
#include "tst_purchasetotals.moc"
