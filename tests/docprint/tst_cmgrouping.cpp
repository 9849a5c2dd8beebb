/*
 * Checks the grouping step alone, on buffer rows built in memory, without a database or pages.
 * suffixOf takes the suffix from an item number, and pass walks the buffer, handing each finished
 * group to one callback and the index of each row it takes to another. The groups test collects
 * both rows of every group as text and compares the whole sequence, so the order of groups and
 * suffixes counts too.
 */
#include <QTest>

#include "docprint/cmprint/LineGrouping.h"

using namespace Qt::StringLiterals;
using cmgroup::BufferRow;
using cmgroup::Group;
using cmgroup::LineBuffer;

// The credit memo line grouping over its buffer: groups of consecutive rows by description and
// price text, their quantities broken down by suffix runs.
class TestCmGrouping : public QObject {
    Q_OBJECT

private slots:
    // The split is at the first dash, so A-B-C gives B-C and not C. An item number without a dash
    // gives a dot, which keeps the suffix entry from being empty.
    void suffix_data() {
        QTest::addColumn<QString>("itemno");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("one dash") << "A100-RED"
                                  << "RED";
        QTest::newRow("none") << "B200"
                              << ".";
        QTest::newRow("two dashes") << "A-B-C"
                                    << "B-C";
    }
    void suffix() {
        QFETCH(QString, itemno);
        QFETCH(QString, suffix);
        QCOMPARE(cmgroup::suffixOf(itemno), suffix);
    }

    // The second cell of a bold row is empty, hence the two bars after the quantity. The amount is
    // the summed quantity times the price.
    void groups_data() {
        QTest::addColumn<QList<QStringList>>("rows");  // itemno, description, price text, qshp
        QTest::addColumn<QStringList>("printed");      // bold row, then its suffix row's entry
        QTest::newRow("example") << QList<QStringList>{{"A100-RED", "SHIRT", "5.00", "2"},
                                                       {"A100-RED", "SHIRT", "5.00", "3"},
                                                       {"A100-BLU", "SHIRT", "5.00", "1"},
                                                       {"B200", "PANTS", "7.50", "4"}}
                                 << QStringList{"6||SHIRT|5.00|30.00", "RED-(5)  BLU-(1)",
                                                "4||PANTS|7.50|30.00", ".-(4)"};
        // Suffixes are counted by run and not merged: RED 2, BLU 1, RED 3 keeps two RED entries,
        // while the bold row still sums all six.
        QTest::newRow("a suffix coming back")
            << QList<QStringList>{{"A-RED", "SHIRT", "5.00", "2"},
                                  {"A-BLU", "SHIRT", "5.00", "1"},
                                  {"A-RED", "SHIRT", "5.00", "3"}}
            << QStringList{"6||SHIRT|5.00|30.00", "RED-(2)  BLU-(1)  RED-(3)"};
        // Only neighbouring rows join, so the second SHIRT row starts a new group although its
        // description and price match the first.
        QTest::newRow("separated by another description")
            << QList<QStringList>{{"A-RED", "SHIRT", "5.00", "1"},
                                  {"B", "PANTS", "5.00", "1"},
                                  {"A-RED", "SHIRT", "5.00", "1"}}
            << QStringList{"1||SHIRT|5.00|5.00", "RED-(1)", "1||PANTS|5.00|5.00", ".-(1)",
                           "1||SHIRT|5.00|5.00", "RED-(1)"};
        QTest::newRow("prices 5 and 5.50")
            << QList<QStringList>{{"A-RED", "SHIRT", "5.00", "1"}, {"A-RED", "SHIRT", "5.50", "2"}}
            << QStringList{"1||SHIRT|5.00|5.00", "RED-(1)", "2||SHIRT|5.50|11.00", "RED-(2)"};
        // The buffer's price text has no thousands separator; the printed row adds it to both
        // price and amount, 2 x 1234.50 = 2,469.00.
        QTest::newRow("a big amount") << QList<QStringList>{{"A", "COAT", "1234.50", "2"}}
                                      << QStringList{"2||COAT|1,234.50|2,469.00", ".-(2)"};
        // Quantities are summed with their sign: -3 + 1 = -2, and -2 x 5.00 = -10.00.
        QTest::newRow("a negative quantity")
            << QList<QStringList>{{"A-RED", "SHIRT", "5.00", "-3"}, {"A-BLU", "SHIRT", "5.00", "1"}}
            << QStringList{"-2||SHIRT|5.00|-10.00", "RED-(-3)  BLU-(1)"};
        QTest::newRow("no lines") << QList<QStringList>{} << QStringList{};
    }
    void groups() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, printed);
        LineBuffer b;
        // The buffer row takes description, quantity, price text and suffix in that order, which
        // differs from the order of the test data.
        for (const QStringList& r : rows)
            b.rows << BufferRow{r[1], r[3], r[2], cmgroup::suffixOf(r[0])};
        QStringList out;
        int taken = 0;
        // A failed check inside a callback returns from that callback only; pass goes on, and the
        // failure is still recorded for the test.
        cmgroup::pass(
            b,
            [&](const Group& g) {
                out << g.row();
                QVERIFY(g.suffixRow().startsWith(u"||||"));
                // Drops the four leading cell bars and the one closing character, leaving just the
                // suffix entries.
                out << g.suffixRow().mid(4).chopped(1);
            },
            [&](int i) { QCOMPARE(i, taken++); });
        QCOMPARE(out, printed);
        // The index callback expects 0, 1, 2 and so on; together with this count it proves that
        // each row is taken once and in order.
        QCOMPARE(taken, int(rows.size()));
    }
};

QTEST_MAIN(TestCmGrouping)
#include "tst_cmgrouping.moc"
