#include <QTest>

#include "base/TextTable.h"

using namespace Qt::StringLiterals;

// The work table of the grouped layouts: cells, rows, and the sort of a block of rows by a
// range of columns, numbers by value and text without regard to case, stable for equal rows.
class TestTextTable : public QObject {
    Q_OBJECT

    // A table of one row per entry, the entry's cells in columns 1.., its position in column 0.
    static TextTable tableOf(const QList<QStringList>& rows) {
        TextTable t(4);
        for (int i = 0; i < rows.size(); ++i) {
            const int r = t.addRow();
            t.setText(r, 0, QString::number(i));
            for (int c = 0; c < rows[i].size(); ++c)
                t.setText(r, c + 1, rows[i][c]);
        }
        return t;
    }

    static QStringList order(const TextTable& t) {
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            out << t.text(r, 0);
        return out;
    }

private slots:
    void cells() {
        TextTable t(3);
        QCOMPARE(t.rowCount(), 0);
        QCOMPARE(t.addRow(), 0);
        QCOMPARE(t.addRow(), 1);
        t.setText(1, 2, u"x"_s);
        QCOMPARE(t.text(1, 2), u"x"_s);
        QCOMPARE(t.text(0, 2), QString());
        // Outside the table: empty, and a write changes nothing.
        t.setText(5, 0, u"y"_s);
        t.setText(0, 3, u"y"_s);
        QCOMPARE(t.text(5, 0), QString());
        QCOMPARE(t.text(0, 3), QString());
        t.setRowCount(1);
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.text(1, 2), QString());
        t.setRowCount(3);
        QCOMPARE(t.text(2, 2), QString());
    }

    void compare_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("numbers by value") << u"99"_s << u"100"_s << -1;
        QTest::newRow("price texts") << u"9.50"_s << u"10.00"_s << -1;
        QTest::newRow("no digit before the point") << u".50"_s << u"0.5"_s << 0;
        QTest::newRow("negative") << u"-5"_s << u"2"_s << -1;
        QTest::newRow("text as text") << u"A100"_s << u"A99"_s << -1;
        QTest::newRow("without regard to case") << u"abc"_s << u"ABC"_s << 0;
        QTest::newRow("case-blind order") << u"b"_s << u"A"_s << 1;
        QTest::newRow("number against text") << u"10"_s << u"9a"_s << -1;
        QTest::newRow("empty is text") << u""_s << u"0"_s << -1;
    }

    void compare() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int d = TextTable::compareCells(a, b);
        QCOMPARE((d > 0) - (d < 0), sign);
    }

    void sort_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers by value") << QList<QStringList>{{u"100"_s}, {u"99"_s}, {u"5"_s}}
                                          << QStringList{u"2"_s, u"1"_s, u"0"_s};
        QTest::newRow("text as text")
            << QList<QStringList>{{u"A99"_s}, {u"A100"_s}} << QStringList{u"1"_s, u"0"_s};
        QTest::newRow("second column breaks ties")
            << QList<QStringList>{{u"A"_s, u"10.00"_s}, {u"a"_s, u"9.50"_s}, {u"B"_s, u".50"_s}}
            << QStringList{u"1"_s, u"0"_s, u"2"_s};
        QTest::newRow("third column breaks ties")
            << QList<QStringList>{{u"A"_s, u"4.00"_s, u"RED"_s}, {u"A"_s, u"4.00"_s, u"BLUE"_s}}
            << QStringList{u"1"_s, u"0"_s};
        QTest::newRow("equal rows keep their order")
            << QList<QStringList>{{u"B"_s},
                                  {u"A"_s, u"1"_s},
                                  {u"a"_s, u"1"_s},
                                  {u"A"_s, u"1"_s},
                                  {u"A"_s, u"01"_s}}
            << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"0"_s};
    }

    void sort() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, expected);
        TextTable t = tableOf(rows);
        t.sort(0, t.rowCount() - 1, 1, 3);
        QCOMPARE(order(t), expected);
    }

    // Only the block moves: the heading row above and a row below stay where they are.
    void sortBlock() {
        TextTable t = tableOf({{u"Z"_s}, {u"C"_s}, {u"B"_s}, {u"A"_s}});
        t.sort(1, 2, 1, 1);
        QCOMPARE(order(t), (QStringList{u"0"_s, u"2"_s, u"1"_s, u"3"_s}));
        // A block of one row, or reversed ends, changes nothing.
        t.sort(3, 3, 1, 1);
        t.sort(2, 1, 1, 1);
        QCOMPARE(order(t), (QStringList{u"0"_s, u"2"_s, u"1"_s, u"3"_s}));
    }

    // Many rows of mixed number and text keys: stable and complete.
    void sortMany() {
        TextTable t(2);
        for (int i = 0; i < 1000; ++i) {
            const int r = t.addRow();
            t.setText(r, 0, QString::number(i));
            t.setText(r, 1, i % 3 == 0 ? QString::number(i % 7) : u"x%1"_s.arg(i % 5));
        }
        t.sort(0, t.rowCount() - 1, 1, 1);
        QCOMPARE(t.rowCount(), 1000);
        for (int r = 1; r < t.rowCount(); ++r) {
            const int d = TextTable::compareCells(t.text(r - 1, 1), t.text(r, 1));
            QVERIFY(d < 0 || (d == 0 && t.text(r - 1, 0).toInt() < t.text(r, 0).toInt()));
        }
    }
};

QTEST_APPLESS_MAIN(TestTextTable)
#include "tst_texttable.moc"
