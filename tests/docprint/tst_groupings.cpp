/*
 * Feeds small hand-made lines to the grouping helpers and compares the results with literal texts,
 * without a database or a printed page. The item-group cases take the longer way through itemRows:
 * split each item number, fill a TextTable, sort it on three key columns, then walk the sorted
 * rows to collect groups. The description cases hand their lines to descriptionGroups unsorted, so
 * there the line order itself decides what joins.
 */
#include <QTest>

#include "base/TextTable.h"
#include "docprint/common/DescriptionGroups.h"
#include "docprint/common/GroupWalk.h"
#include "docprint/common/ItemNumberSplit.h"
#include "docprint/common/ValueFormats.h"

using namespace Qt::StringLiterals;

// The pieces the grouped layouts share: the item-number split, the price text, the work table
// sorted by base item, price text and suffix, the item groups with their variant runs, and the
// grouping by description.
using ItemLines = QList<std::tuple<QString, double, double>>;  // itemno, unit, qshp

class TestGroupings : public QObject {
    Q_OBJECT

    // Lines (itemno, unit, qshp) through the work table as the grouped invoice fills and sorts
    // it, then walked: each group's item row and variant row, joined by "|".
    static QStringList itemRows(const ItemLines& lines) {
        TextTable t(15);
        t.addRow();  // the heading row
        for (const auto& [itemno, unit, qshp] : lines) {
            const ItemNumberSplit s = ItemNumberSplit::of(itemno);
            const int r = t.addRow();
            t.setText(r, 1, s.base);
            t.setText(r, 5, QString::number(qshp));
            // The base stands twice in a row: column 1 is what the walk reads, column 11 is the
            // first sort key.
            t.setText(r, 11, s.base);
            // The walk gets this text and not the number, so prices that round alike look the same
            // to it: 10.004 and 9.996 both read 10.00.
            t.setText(r, 12, docfmt::number(unit, u"######.00"));
            t.setText(r, 13, s.suffix);
        }
        // Row 0 holds the heading and stays out of the sort. With no lines rowCount() is 1, so the
        // range runs from 1 to 0 and has to count as empty.
        t.sort(1, t.rowCount() - 1, 11, 13);
        QStringList out;
        const auto print = [&](const grouping::Group& g) {
            out << grouping::groupCells(g).join(u'|')
                << grouping::membersCells(g.members).join(u'|');
        };
        grouping::Walk walk;
        for (int r = 1; r < t.rowCount(); ++r) {
            // add() hands back a group once a later line shows that it is complete, which is why
            // the rows have to be sorted by base and price first. The quantity is read back from
            // its text.
            if (const auto g = walk.add({t.text(r, 1), t.text(r, 12), t.text(r, 13),
                                         docfmt::leadingNumber(t.text(r, 5))}))
                print(*g);
        }
        // The last group has no following line to close it and comes out here; without this call
        // it would be missing from the result.
        if (const auto g = walk.finish())
            print(*g);
        return out;
    }

private slots:
    void split_data() {
        QTest::addColumn<QString>("itemno");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("one dash") << u"ABC-RED"_s << u"ABC"_s << u"RED"_s;
        QTest::newRow("two dashes") << u"ABC-RED-L"_s << u"ABC"_s << u"RED-L"_s;
        // Without a dash the suffix is a point, which keeps it apart from the empty suffix that a
        // trailing dash leaves.
        QTest::newRow("none") << u"ABC"_s << u"ABC"_s << u"."_s;
        QTest::newRow("leading dash") << u"-X"_s << u""_s << u"X"_s;
        QTest::newRow("trailing dash") << u"ABC-"_s << u"ABC"_s << u""_s;
    }

    void split() {
        QFETCH(QString, itemno);
        QFETCH(QString, base);
        QFETCH(QString, suffix);
        const ItemNumberSplit s = ItemNumberSplit::of(itemno);
        QCOMPARE(s.base, base);
        QCOMPARE(s.suffix, suffix);
        // stemOf and labelOf have to cut an item number at the same dash as ItemNumberSplit, with
        // the same point for a missing suffix.
        QCOMPARE(grouping::stemOf(itemno), base);
        QCOMPARE(grouping::labelOf(itemno), suffix);
    }

    void priceText_data() {
        QTest::addColumn<double>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("just above") << 10.004 << u"10.00"_s;
        QTest::newRow("just below") << 9.996 << u"10.00"_s;
        // The pattern forces no digit before the point, so a half prints without a leading zero.
        QTest::newRow("below one") << 0.5 << u".50"_s;
    }

    void priceText() {
        QFETCH(double, unit);
        QFETCH(QString, text);
        QCOMPARE(docfmt::number(unit, u"######.00"), text);
    }

    void itemGroups_data() {
        QTest::addColumn<ItemLines>("lines");
        QTest::addColumn<QStringList>("rows");
        using L = ItemLines;
        // A ships 2 + 1 + 3 = 6 at 4.00, which makes 24.00; its two RED lines come together in the
        // sort and add up to 5. B has no dash, so its run is labelled with the point.
        QTest::newRow("variants under their item")
            << L{{u"B"_s, 1.5, 2}, {u"A-RED"_s, 4, 2}, {u"A-BLUE"_s, 4, 1}, {u"A-RED"_s, 4, 3}}
            << QStringList{u"6||A|4.00|24.00"_s, u"||||BLUE-(1)  RED-(5)|"_s, u"2||B|1.50|3.00"_s,
                           u"||||.-(2)|"_s};
        // The minus stands before the parenthesis, after the dash that follows the label: RED at
        // -5 reads RED--(5).
        QTest::newRow("a negative run")
            << L{{u"A-RED"_s, 2, -5}} << QStringList{u"-5||A|2.00|-10.00"_s, u"||||RED--(5)|"_s};
        // Base and suffix are equal here, so the price alone separates the groups, and 3.00 sorts
        // ahead of 4.00 although it was entered second.
        QTest::newRow("one base item at two prices")
            << L{{u"A-RED"_s, 4, 1}, {u"A-RED"_s, 3, 2}}
            << QStringList{u"2||A|3.00|6.00"_s, u"||||RED-(2)|"_s, u"1||A|4.00|4.00"_s,
                           u"||||RED-(1)|"_s};
        // 99 comes before 100 as a number, while A100 comes before A99 because the character 1
        // sorts before 9. The plain numbers stand ahead of the texts.
        QTest::newRow("numbers by value, text as text")
            << L{{u"A99"_s, 1, 1}, {u"100"_s, 1, 1}, {u"A100"_s, 1, 1}, {u"99"_s, 1, 1}}
            << QStringList{u"1||99|1.00|1.00"_s,  u"||||.-(1)|"_s,        u"1||100|1.00|1.00"_s,
                           u"||||.-(1)|"_s,       u"1||A100|1.00|1.00"_s, u"||||.-(1)|"_s,
                           u"1||A99|1.00|1.00"_s, u"||||.-(1)|"_s};
        // Compared as characters, 10.00 would come before 9.50; the price column has to be ordered
        // by its value.
        QTest::newRow("prices by value") << L{{u"A"_s, 10, 1}, {u"A"_s, 9.5, 1}}
                                         << QStringList{u"1||A|9.50|9.50"_s, u"||||.-(1)|"_s,
                                                        u"1||A|10.00|10.00"_s, u"||||.-(1)|"_s};
        QTest::newRow("no lines") << L{} << QStringList{};
    }

    void itemGroups() {
        QFETCH(ItemLines, lines);
        QFETCH(QStringList, rows);
        QCOMPARE(itemRows(lines), rows);
    }

    // Rows equal in all three keys keep their line order: their quantities join one run in it.
    void equalRowsKeepOrder() {
        // This table has no heading row, so the sort below covers rows 0 to 2. Column 5 is not a
        // sort key and tells the three rows apart afterwards.
        TextTable t(15);
        for (const QString& q : {u"1"_s, u"2"_s, u"3"_s}) {
            const int r = t.addRow();
            t.setText(r, 5, q);
            t.setText(r, 11, u"A"_s);
            t.setText(r, 12, u"1.00"_s);
            t.setText(r, 13, u"RED"_s);
        }
        t.sort(0, 2, 11, 13);
        QCOMPARE(t.text(0, 5) + t.text(1, 5) + t.text(2, 5), u"123"_s);
    }

    void descriptionGroups_data() {
        QTest::addColumn<QList<QStringList>>("lines");  // itemno, description, price text, qty
        QTest::addColumn<QStringList>("groups");        // quantity|description|price|variants
        // The runs stay in line order, RED before BLU, where the sorted work table would put BLU
        // first. RED adds up to 2 + 1 = 3, the group to 6.
        QTest::newRow("runs by suffix")
            << QList<QStringList>{{u"SHIRT-RED"_s, u"SHIRT"_s, u"5.00"_s, u"2"_s},
                                  {u"SHIRT-RED"_s, u"SHIRT"_s, u"5.00"_s, u"1"_s},
                                  {u"SHIRT-BLU"_s, u"SHIRT"_s, u"5.00"_s, u"3"_s}}
            << QStringList{u"6|SHIRT|5.00|RED-(3)  BLU-(3)"_s};
        QTest::newRow("no dash") << QList<QStringList>{{u"CUP"_s, u"CUP"_s, u"1.00"_s, u"4"_s}}
                                 << QStringList{u"4|CUP|1.00|.-(4)"_s};
        QTest::newRow("split at the first dash")
            << QList<QStringList>{{u"A-B-C"_s, u"A"_s, u"1.00"_s, u"1"_s}}
            << QStringList{u"1|A|1.00|B-C-(1)"_s};
        QTest::newRow("another price") << QList<QStringList>{{u"A-X"_s, u"A"_s, u"1.00"_s, u"1"_s},
                                                             {u"A-X"_s, u"A"_s, u"2.00"_s, u"1"_s}}
                                       << QStringList{u"1|A|1.00|X-(1)"_s, u"1|A|2.00|X-(1)"_s};
        // Only neighbouring lines join: the third line equals the first in description and price
        // but opens a group of its own, since B stands between them.
        QTest::newRow("equal keys not adjacent")
            << QList<QStringList>{{u"A-X"_s, u"A"_s, u"1.00"_s, u"1"_s},
                                  {u"B-X"_s, u"B"_s, u"1.00"_s, u"1"_s},
                                  {u"A-X"_s, u"A"_s, u"1.00"_s, u"2"_s}}
            << QStringList{u"1|A|1.00|X-(1)"_s, u"1|B|1.00|X-(1)"_s, u"2|A|1.00|X-(2)"_s};
        // Description and price text are compared as one joined string: ABC1 with 10.00 and ABC
        // with 110.00 both give ABC110.00, so the two lines share a group, which shows the second
        // line's description and price.
        QTest::newRow("one joined key, the last line's description")
            << QList<QStringList>{{u"P-1"_s, u"ABC1"_s, u"10.00"_s, u"1"_s},
                                  {u"P-2"_s, u"ABC"_s, u"110.00"_s, u"1"_s}}
            << QStringList{u"2|ABC|110.00|1-(1)  2-(1)"_s};
        // The run still open when the input ends has to include its last line: 1 + 2 = 3.
        QTest::newRow("last two lines one run")
            << QList<QStringList>{{u"A-X"_s, u"A"_s, u"1.00"_s, u"1"_s},
                                  {u"A-X"_s, u"A"_s, u"1.00"_s, u"2"_s}}
            << QStringList{u"3|A|1.00|X-(3)"_s};
        QTest::newRow("no lines") << QList<QStringList>{} << QStringList{};
    }

    void descriptionGroups() {
        QFETCH(QList<QStringList>, lines);
        QFETCH(QStringList, groups);
        // Of the item number only the suffix goes in; the base plays no part in this grouping, the
        // description stands in its place.
        QList<grouping::DescriptionLine> in;
        for (const QStringList& l : lines)
            in.append({l[1], l[2], ItemNumberSplit::of(l[0]).suffix, l[3].toDouble()});
        QStringList out;
        for (const grouping::DescriptionGroup& g : grouping::descriptionGroups(in))
            out << u"%1|%2|%3|%4"_s.arg(g.quantity).arg(g.description, g.priceText, g.variants);
        QCOMPARE(out, groups);
    }

    // Ten lines of each description make one group, their variants in line order.
    void manyLines() {
        QList<grouping::DescriptionLine> in;
        in.reserve(1000);
        // i / 10 gives 100 descriptions of ten lines each. i % 3 changes the suffix from one line
        // to the next, so no two neighbours share a run.
        for (int i = 0; i < 1000; ++i)
            in.append({u"ITEM %1"_s.arg(i / 10), u"5.00"_s, u"S%1"_s.arg(i % 3), 1});
        const QList<grouping::DescriptionGroup> groups = grouping::descriptionGroups(in);
        QCOMPARE(groups.size(), 100);
        QCOMPARE(groups.first().variants,
                 u"S0-(1)  S1-(1)  S2-(1)  S0-(1)  S1-(1)  S2-(1)  "
                 u"S0-(1)  S1-(1)  S2-(1)  S0-(1)"_s);
    }
};

// Runs without an application object, which will do as long as the tests here touch no fonts,
// windows or events.
QTEST_APPLESS_MAIN(TestGroupings)
#include "tst_groupings.moc"
