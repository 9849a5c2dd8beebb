/*
 * Checks the rules for priorities and level rows directly on the pricecodes functions, with tables
 * of cases and no form. A LevelRows object is given a method, then the texts of the boxes as they
 * are left, and its five rows are compared as strings. Loading is tested with a record read from
 * the fixture's database, because load takes a query result.
 */
#include <QTest>

#include "desktop/in/PriceCodeLevels.h"
#include "tests/desktop/MasterFormFixture.h"

// The price code form's priority and level rows without a window: how the method and the typed
// upper quantities open, close and reset the five rows.
class TestPriceCodeLevels : public QObject {
    Q_OBJECT

private slots:
    void priority_data();
    void priority();
    void leaveTo_data();
    void leaveTo();
    void groupPrices();
    void loaded_data();
    void loaded();

private:
    // Each row as "from|to|price|commission", "-" for a closed row.
    static QStringList shown(const pricecodes::LevelRows& rows) {
        QStringList out;
        // Rows count from 1, as in the names of the form's boxes. A closed row gives "-" whatever
        // texts it still holds.
        for (int r = 1; r <= pricecodes::kLevels; ++r) {
            const pricecodes::LevelRow& row = rows.row(r);
            out << (row.open ? QStringList{row.from, row.to, row.price, row.commission}.join(u'|')
                             : QStringLiteral("-"));
        }
        return out;
    }
};

// Covers all nine pairs of kinds. The number runs through the customer kinds first: item price
// group is 1 and all customers is 2, so 3 * 1 + 2 + 1 = 6.
void TestPriceCodeLevels::priority_data() {
    QTest::addColumn<int>("itemKind");
    QTest::addColumn<int>("customerKind");
    QTest::addColumn<int>("priority");
    const char* const items[3] = {"Item No.", "Item Price Group", "All Items"};
    const char* const customers[3] = {"Customer No.", "Customer Price Group", "All Customers"};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            QTest::addRow("%s, %s", items[i], customers[c]) << i << c << 3 * i + c + 1;
}

void TestPriceCodeLevels::priority() {
    QFETCH(int, itemKind);
    QFETCH(int, customerKind);
    QTEST(pricecodes::priority(itemKind, customerKind), "priority");
}

// The steps of a case run in order on the same rows, and the expected message is the one from the
// last step.
void TestPriceCodeLevels::leaveTo_data() {
    QTest::addColumn<int>("method");
    // Each step "row:text", the to box of that row left with the text.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("10 in row 1 opens row 2")
        << 0 << QStringList{"1:10"} << ""
        << QStringList{"0|10|.00|.00", "11|9999999|.00|.00", "-", "-", "-"};
    QTest::newRow("5 in row 2 below its from")
        << 0 << QStringList{"1:10", "2:5"} << "To Quantity should be bigger than From Quantity !"
        << QStringList{"0|10|.00|.00", "11|9999999|.00|.00", "-", "-", "-"};
    QTest::newRow("0 in row 3, method 4: rows 3 to 5 closed")
        << 4 << QStringList{"1:10", "2:20", "3:0"} << ""
        << QStringList{"0|10|.00|.00", "11|20|.00|.00", "-", "-", "-"};
    QTest::newRow("0 in row 3, method 0: no upper limit")
        << 0 << QStringList{"1:10", "2:20", "3:0"} << ""
        << QStringList{"0|10|.00|.00", "11|20|.00|.00", "21|9999999|.00|.00", "-", "-"};
    // After 3:15 row 3 covers just 15, since it starts one above 14. The 20 in row 2 passes that
    // end, so row 2 becomes the open-ended last level.
    QTest::newRow("20 in row 2 while row 3 ends at 15")
        << 0 << QStringList{"1:10", "2:14", "3:15", "2:20"} << ""
        << QStringList{"0|10|.00|.00", "11|9999999|.00|.00", "-", "-", "-"};
    QTest::newRow("no upper limit closes the later rows")
        << 0 << QStringList{"1:10", "2:20", "1:9999999"} << ""
        << QStringList{"0|9999999|.00|.00", "-", "-", "-", "-"};
    // Method 4 lets a row be open-ended without closing those after it, whereas the case before
    // shows them closed under method 0. Row 2 keeps its start of 11 from the first step.
    QTest::newRow("no upper limit, method 4: the later rows stay")
        << 4 << QStringList{"1:10", "2:20", "1:9999999"} << ""
        << QStringList{"0|9999999|.00|.00", "11|20|.00|.00", "21|9999999|.00|.00", "-", "-"};
    QTest::newRow("text after the number is dropped")
        << 0 << QStringList{"1:12abc"} << ""
        << QStringList{"0|12|.00|.00", "13|9999999|.00|.00", "-", "-", "-"};
    // Row 5 has no row after it to take over from 6 on, so the typed 5 is replaced by 9999999 and
    // no quantity is left without a level.
    QTest::newRow("row 5 always ends without a limit")
        << 0 << QStringList{"1:1", "2:2", "3:3", "4:4", "5:5"} << ""
        << QStringList{"0|1|.00|.00", "2|2|.00|.00", "3|3|.00|.00", "4|4|.00|.00",
                       "5|9999999|.00|.00"};
}

void TestPriceCodeLevels::leaveTo() {
    QFETCH(int, method);
    QFETCH(QStringList, steps);
    pricecodes::LevelRows rows;
    // The method comes first, because it decides what a 0 or 9999999 in a later step does.
    rows.chooseMethod(method);
    QString message;
    for (const QString& step : steps) {
        // A step such as "2:20" is split at the colon into row 2 and the text 20.
        const int colon = int(step.indexOf(u':'));
        message = rows.leaveTo(step.left(colon).toInt(), step.mid(colon + 1));
    }
    QTEST(message, "message");
    QTEST(shown(rows), "rows");
}

// Method 7 has group rows: all five are open from the start and their upper quantity is fixed.
// Leaving a price or commission rewrites it as an amount, and text that is no number becomes .00.
void TestPriceCodeLevels::groupPrices() {
    pricecodes::LevelRows rows;
    rows.chooseMethod(7);
    QVERIFY(!rows.row(1).toEnabled);
    rows.leavePrice(1, "1,250.5");
    rows.leaveCommission(2, "x");
    QCOMPARE(shown(rows),
             (QStringList{"0|9999999|1,250.50|.00", "0|9999999|.00|.00", "0|9999999|.00|.00",
                          "0|9999999|.00|.00", "0|9999999|.00|.00"}));
}

// The record holds prices 1 to 5 in all cases, yet only rows up to the first unused level may show
// theirs.
void TestPriceCodeLevels::loaded_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QVariantList>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("to2 0: row 1 only") << 0 << QVariantList{9999999, 0, 0, 0, 0}
                                       << QStringList{"0|9999999|1.00|.50", "-", "-", "-", "-"};
    QTest::newRow("three levels") << 1 << QVariantList{10, 20, 9999999, 0, 0}
                                  << QStringList{"0|10|1.00|.50", "11|20|2.00|.50",
                                                 "21|9999999|3.00|.50", "-", "-"};
}

void TestPriceCodeLevels::loaded() {
    QFETCH(int, method);
    QFETCH(QVariantList, to);
    MasterFormFixture fx;
    // The method followed by the five upper quantities fills the six parameters in the order of
    // the columns.
    QVariantList values{method};
    values += to;
    fx.db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, to3, to4, to5, "
        "p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES ('P1', ' All Items', ' All Customers', "
        "9, ?, ?, ?, ?, ?, ?, 1, 2, 3, 4, 5, 0.5, 0.5, 0.5, 0.5, 0.5)",
        values);
    pricecodes::LevelRows rows;
    // The method is not chosen beforehand: load has to take it, like the levels, from the record.
    rows.load(fx.db().query("SELECT * FROM pricecode WHERE transnum = 'P1'"));
    QTEST(shown(rows), "rows");
}

QTEST_MAIN(TestPriceCodeLevels)
#include "tst_pricecodelevels.moc"
