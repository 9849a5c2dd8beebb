#include <QTest>

#include "base/DbError.h"
#include "reports/common/OpenOrders/MatrixBands.h"
#include "tests/reports/SheetPageChecks.h"
#include "ui/grid/SheetPrint.h"

using openorders::MatrixBands;
using openorders::MatrixBandStyle;
using openorders::MatrixRecord;
using namespace Qt::StringLiterals;

namespace {

MatrixRecord rec(const QString& item, const QString& row, int col, double qty, double unit = 1,
                 const QString& cust = QString(), const QString& name = QString()) {
    MatrixRecord r;
    r.customer = cust;
    r.customerName = name;
    r.item = item;
    r.rowText = row;
    r.column = col;
    r.quantity = Money::fromDouble(qty);
    r.amount = Money::fromDouble(unit).timesQuantity(qty);
    return r;
}

QStringList sizes(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("S%1").arg(i);
    return out;
}

void fill(grid::SheetModel& sheet, int c, const MatrixBandStyle& style,
          const QList<MatrixRecord>& records, const QStringList& texts) {
    MatrixBands bands(sheet, c, style, [&](const QString&, const QString&) { return texts; });
    qsizetype i = 0;
    bands.fill([&](MatrixRecord& r) {
        if (i >= records.size())
            return false;
        r = records.at(i++);
        return true;
    });
}

// A row as its non-empty cells "column:text", to compare whole rows.
QString rowOf(const grid::SheetModel& s, int row) {
    QStringList cells;
    for (int c = 1; c <= s.maxCols(); ++c)
        if (!s.text(c, row).isEmpty())
            cells << QStringLiteral("%1:%2").arg(c).arg(s.text(c, row));
    return cells.join(u' ');
}

QStringList rows(const grid::SheetModel& s, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << rowOf(s, r);
    return out;
}

}  // namespace

// The band layout of the matrix sheets from records given in order, without a database.
class TestMatrixBands : public QObject {
    Q_OBJECT

private slots:
    // The example of the by-item sheet: band width 4, columns S1 to S6, row texts RED and BLUE;
    // a second item follows after one empty row, and the grand total right after it.
    void exampleOfTwoBands() {
        grid::SheetModel s;
        fill(s, 4, MatrixBandStyle::byItem(),
             {rec("A", "RED", 1, 1), rec("A", "RED", 5, 2, 2), rec("A", "BLUE", 4, 3),
              rec("A", "BLUE", 6, 4), rec("B", "RED", 1, 12, 2)},
             sizes(6));
        QCOMPARE(s.maxCols(), 9);
        QCOMPARE(
            rows(s, 1, 10),
            (QStringList{"1:A 3:S1 4:S2 5:S3 6:S4", "2:RED 3:1", "2:BLUE 6:3",
                         "1:*** Ord Tot 3:1 4:0 5:0 6:3", "3:S5 4:S6", "2:RED 3:2 7:3 8:0 9:5.00",
                         "2:BLUE 4:4 7:7 8:1 9:7.00", "1:*** Ord Tot 3:2 4:4 7:10 8:1 9:12.00", "",
                         "1:B 3:S1 4:S2 5:S3 6:S4"}));
        for (int c = 1; c <= 9; ++c) {
            QVERIFY(s.bold(c, 1));
            QVERIFY(s.bold(c, 5));
            QVERIFY(!s.bold(c, 2));
        }
        QCOMPARE(s.align(3, 2), grid::CellAlign::Right);
        QCOMPARE(s.align(9, 30), grid::CellAlign::Right);
        QCOMPARE(s.align(2, 2), grid::CellAlign::Left);
        // B: one row text in two bands, then its totals; the grand total follows directly.
        QCOMPARE(rowOf(s, 14), QStringLiteral("2:RED 7:12 8:1 9:24.00"));
        QCOMPARE(rowOf(s, 15), QStringLiteral("1:*** Ord Tot 3:0 4:0 7:12 8:1 9:24.00"));
        QCOMPARE(rowOf(s, 16), QStringLiteral("1:*** Grd Tot *** 7:22 8:2 9:36.00"));
        QCOMPARE(s.maxRows(), 40);
        // Printed, each band's header stays with its first row text, its total and the grand
        // total with the row above; the item number and row text lead every page of columns.
        using grid::RowKeep;
        const QList<RowKeep> keeps{RowKeep::WithNext,     RowKeep::Free,         RowKeep::Free,
                                   RowKeep::WithPrevious, RowKeep::WithNext,     RowKeep::Free,
                                   RowKeep::Free,         RowKeep::WithPrevious, RowKeep::Free,
                                   RowKeep::WithNext};
        for (int r = 1; r <= 10; ++r)
            QCOMPARE(s.rowKeep(r), keeps.at(r - 1));
        QCOMPARE(s.rowKeep(15), RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(16), RowKeep::WithPrevious);
        QCOMPARE(s.print.keyCols, 2);
    }

    // The by-customer sheet with band width 3: the customer header on row 1, the item's two
    // bands of S M L and XL 2X for BLUE and RED, the next item on row 10.
    void exampleOfCustomerBlocks() {
        grid::SheetModel s;
        const QStringList texts{"S", "M", "L", "XL", "2X"};
        fill(s, 3, MatrixBandStyle::byCustomer(),
             {rec("A", "BLUE", 1, 1, 1, "C1", "Deli"), rec("A", "BLUE", 4, 2, 1, "C1", "Deli"),
              rec("A", "RED", 5, 3, 1, "C1", "Deli"), rec("B", "RED", 2, 4, 1, "C1", "Deli"),
              rec("B", "RED", 1, 5, 1, "C2", "Cafe")},
             texts);
        QCOMPARE(s.maxCols(), 8);
        QCOMPARE(rows(s, 1, 10),
                 (QStringList{"1:C1 2:Deli", "1:A 3:S 4:M 5:L", "2:BLUE 3:1", "2:RED",
                              "2:** Ord Tot 3:1 4:0 5:0", "3:XL 4:2X", "2:BLUE 3:2 6:3 7:0 8:3.00",
                              "2:RED 4:3 6:3 7:0 8:3.00", "2:** Ord Tot 3:2 4:3 6:6 7:1 8:6.00",
                              "1:B 3:S 4:M 5:L"}));
        // B: two bands of one row text on rows 10 to 15, then the customer's total.
        QCOMPARE(rowOf(s, 16), QStringLiteral("1:") + MatrixBands::customerTotalText(false) +
                                   QStringLiteral(" 6:10 7:1 8:10.00"));
        QCOMPARE(MatrixBands::customerTotalText(false).size(), 156);
        QCOMPARE(rowOf(s, 17), QString());
        QCOMPARE(rowOf(s, 18), QStringLiteral("1:C2 2:Cafe"));
        const int last = 18 + 1 + 6;  // C2's one item of two bands, one row text
        QCOMPARE(rowOf(s, last), QStringLiteral("1:") + MatrixBands::customerTotalText(true) +
                                     QStringLiteral(" 6:5 7:0 8:5.00"));
        QCOMPARE(MatrixBands::customerTotalText(true).size(), 145);
        QCOMPARE(rowOf(s, last + 1), QString());
        QCOMPARE(rowOf(s, last + 2), QStringLiteral("1:") + MatrixBands::grandTotalText() +
                                         QStringLiteral(" 6:15 7:1 8:15.00"));
        QCOMPARE(MatrixBands::grandTotalText().size(), 169);
        QCOMPARE(s.kind(1, last), grid::CellKind::Static);
        // Printed, the customer's header and its item's band header stay with the first row
        // text, the totals with the rows above, the grand total with the last customer's.
        using grid::RowKeep;
        QCOMPARE(s.rowKeep(1), RowKeep::WithNext);
        QCOMPARE(s.rowKeep(2), RowKeep::WithNext);
        QCOMPARE(s.rowKeep(3), RowKeep::Free);
        QCOMPARE(s.rowKeep(5), RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(16), RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(17), RowKeep::Free);
        QCOMPARE(s.rowKeep(18), RowKeep::WithNext);
        QCOMPARE(s.rowKeep(last), RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(last + 1), RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(last + 2), RowKeep::WithPrevious);
        for (int c = 1; c <= 8; ++c) {
            QVERIFY(s.bold(c, 1));
            QVERIFY(s.bold(c, last));
            QVERIFY(s.bold(c, last + 2));
        }
    }

    // Positions for one to three bands and one, two and five row texts: band b's header at
    // F + b(R + 2), row text j below it, its total at R + 1; every row text in every band.
    void positions_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rowTexts");
        for (int n : {2, 5, 9})
            for (int r : {1, 2, 5})
                QTest::addRow("%d columns %d rows", n, r) << n << r;
    }
    void positions() {
        QFETCH(int, columns);
        QFETCH(int, rowTexts);
        const int c = 3;
        QList<MatrixRecord> records;
        for (int j = 1; j <= rowTexts; ++j)  // each row text in its own column only
            records << rec("A", QStringLiteral("R%1").arg(j), (j - 1) % columns + 1, j);
        records << rec("B", "R1", 1, 1);
        grid::SheetModel s;
        fill(s, c, MatrixBandStyle::byItemBands(), records, sizes(columns));
        const int bands = (columns + c - 1) / c;
        for (int b = 0; b < bands; ++b) {
            const int base = 1 + b * (rowTexts + 2);
            QCOMPARE(s.text(3, base), QStringLiteral("S%1").arg(b * c + 1));
            QVERIFY(s.bold(1, base));
            QCOMPARE(s.text(1, base), b == 0 ? QStringLiteral("A") : QString());
            // A later band's header names the item only where it heads a printed page.
            QCOMPARE(s.rowGroupName(base), b == 0 ? QString() : QStringLiteral("A"));
            for (int j = 1; j <= rowTexts; ++j) {
                QCOMPARE(s.text(2, base + j), QStringLiteral("R%1").arg(j));
                const int col = (j - 1) % columns + 1;
                QCOMPARE(s.text(3 + (col - 1) % c, base + j),
                         (col - 1) / c == b ? QString::number(j) : QString());
                QCOMPARE(s.text(c + 3, base + j), b == bands - 1 ? QString::number(j) : QString());
            }
            QCOMPARE(s.text(2, base + rowTexts + 1), QStringLiteral("** Ord Tot"));
        }
        const int next = 1 + bands * (rowTexts + 2) + 1;
        QCOMPARE(s.text(1, next - 1), QString());
        QCOMPARE(s.text(1, next), QStringLiteral("B"));
    }

    // Printed, wherever the page break would fall (a leading item of 1 to 30 row texts moves
    // the rows under it), no page ends with a customer's or a band's header and none starts
    // with a total, and every page that goes on with an item (its later band among them) names
    // the item at its top; a sheet of thirty sizes, wider than its page, leads every page of
    // columns with the item number and row text.
    void printedPagesKeepBlocks_data() {
        QTest::addColumn<int>("style");  // 0 by item, 1 by item bands, 2 by customer
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("columns");
        QTest::newRow("by item, two bands") << 0 << 3 << 5;
        QTest::newRow("by item bands, two bands") << 1 << 3 << 5;
        QTest::newRow("by customer, two bands") << 2 << 3 << 5;
        QTest::newRow("by customer, thirty sizes") << 2 << 30 << 30;
    }
    void printedPagesKeepBlocks() {
        QFETCH(int, style);
        QFETCH(int, c);
        QFETCH(int, columns);
        const MatrixBandStyle styles[] = {MatrixBandStyle::byItem(), MatrixBandStyle::byItemBands(),
                                          MatrixBandStyle::byCustomer()};
        const QStringList texts = sizes(columns);
        const QSet<QString> sizeTexts(texts.begin(), texts.end());
        int laterBandPages = 0;
        for (int lead = 1; lead <= 30; ++lead) {
            QList<MatrixRecord> records;
            for (int j = 1; j <= lead; ++j)
                records << rec("LEAD", u"ROW%1"_s.arg(j), 1, j, 1, "C00", "Customer C00");
            for (int i = 0; i < 14; ++i) {
                const QString customer = u"C%1"_s.arg(1 + i / 3, 2, 10, QChar(u'0'));
                const QString item = u"ITEM%1"_s.arg(i, 2, 10, QChar(u'0'));
                for (const char* colour : {"RED", "BLUE"})
                    for (int k = 1; k <= columns; k += 2)
                        records << rec(item, colour, k, k, 2, customer, u"Customer "_s + customer);
            }
            grid::SheetModel s;
            // The leading item has one size: one band, so that each of its row texts moves the
            // rows under it by one.
            MatrixBands bands(s, c, styles[style], [&](const QString& item, const QString&) {
                return item == u"LEAD" ? QStringList{"S1"} : texts;
            });
            qsizetype at = 0;
            bands.fill([&](MatrixRecord& r) {
                if (at >= records.size())
                    return false;
                r = records.at(at++);
                return true;
            });
            s.print.useDataMax = true;
            s.print.colHeaders = false;
            s.print.rowHeaders = false;
            const auto doc = grid::renderSheet(s);
            const QList<sheetpages::Page> pages =
                sheetpages::readPages(*doc, [](const QList<sheetpages::Line>&) { return 0; });
            const QSet<QString> keys = sheetpages::keyTexts(s, 2, 1);
            // A band's header: the item's number and its sizes, or sizes alone; a customer's:
            // its number and name.
            const auto sizesOnly = [&sizeTexts](const sheetpages::Line& l) {
                return std::all_of(l.begin(), l.end(), [&sizeTexts](const QString& t) {
                    return sizeTexts.contains(t);
                });
            };
            const auto heading = [&](const sheetpages::Line& l) {
                const QString first = l.value(0);
                return first == u"LEAD" || first.startsWith(u"ITEM") ||
                       l.value(1).startsWith(u"Customer ") || sizesOnly(l);
            };
            const auto closing = [](const sheetpages::Line& l) {
                return l.value(0).startsWith(u'*');
            };
            QStringList found = sheetpages::flowBreaks(pages, {heading, closing}) +
                                sheetpages::pagesWithoutKeys(pages, {}, keys, sizesOnly);
            // The items are read on a sheet whose columns print on one page.
            if (columns <= 5) {
                const std::vector<QString> items = sheetpages::matrixItems(s, 1);
                found += sheetpages::itemsNotNamed(pages, s, 1, items);
                laterBandPages += int(sheetpages::laterBandPages(pages, s, 1, items).size());
            }
            QVERIFY2(found.isEmpty(), qPrintable(u"lead %1: "_s.arg(lead) + found.join(u'\n')));
            QVERIFY(doc->pageCount() > (columns > 5 ? 2 : 1));
        }
        // The leads put page breaks at a later band's header and inside the band.
        QVERIFY(columns > 5 || laterBandPages >= 10);
    }

    // Several records of one cell add up; halves print to the even whole number; 30 units
    // are 3 dozens as "####0" rounds 2.5; the last quantities of the by-item sheet print a
    // zero empty.
    void sumsAndRounding() {
        grid::SheetModel s;
        fill(s, 2, MatrixBandStyle::byItemBands(),
             {rec("A", "RED", 1, 2.5), rec("A", "BLUE", 1, 3.5), rec("A", "GRN", 2, 10),
              rec("A", "GRN", 2, 20)},
             {"S", "M"});
        QCOMPARE(s.text(3, 2), QStringLiteral("2"));
        QCOMPARE(s.text(3, 3), QStringLiteral("4"));
        QCOMPARE(s.text(4, 4), QStringLiteral("30"));
        QCOMPARE(s.text(5, 4), QStringLiteral("30"));
        QCOMPARE(s.text(6, 4), QStringLiteral("3"));
        QCOMPARE(s.text(3, 5), QStringLiteral("6"));  // 2.5 + 3.5 exactly
        grid::SheetModel z;
        fill(z, 2, MatrixBandStyle::byItem(), {rec("A", "RED", 1, 0)}, {"S", "M"});
        QCOMPARE(z.text(5, 2), QString());
        QCOMPARE(z.text(5, 3), QString());
        QCOMPARE(z.text(3, 2), QStringLiteral("0"));
        QCOMPARE(z.text(1, 4), QStringLiteral("*** Grd Tot ***"));
        QCOMPARE(z.text(5, 4), QString());
    }

    void noRecordLeavesTheSheetEmpty() {
        grid::SheetModel s;
        s.setMaxCols(2);
        s.setMaxRows(3);
        s.setText(1, 1, QStringLiteral("old"));
        fill(s, 6, MatrixBandStyle::byCustomer(), {}, {});
        QCOMPARE(s.maxRows(), 40);
        QCOMPARE(s.maxCols(), 11);
        QCOMPARE(s.lastDataRow(), 0);
    }

    void bandWidth_data() {
        QTest::addColumn<int>("largest");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");  // 0: "Rewrite Number"
        QTest::newRow("6 of 10") << 10 << "6" << 6;
        QTest::newRow("6 of 4") << 4 << "6" << 4;
        QTest::newRow("empty") << 4 << "" << 4;
        QTest::newRow("leading digits") << 10 << "3x" << 3;
        QTest::newRow("zero") << 4 << "0" << 0;
        QTest::newRow("no number") << 4 << "abc" << 0;
        QTest::newRow("negative") << 4 << "-2" << 0;
    }
    void bandWidth() {
        QFETCH(int, largest);
        QFETCH(QString, text);
        QFETCH(int, width);
        const std::optional<int> c = MatrixBands::bandWidth(largest, text);
        QCOMPARE(c.value_or(0), width);
    }

    void limitsFail() {
        grid::SheetModel s;
        QVERIFY_THROWS_EXCEPTION(
            DbError, fill(s, 6, MatrixBandStyle::byItem(), {rec("A", "R", 31, 1)}, sizes(6)));
        QVERIFY_THROWS_EXCEPTION(
            DbError, fill(s, 6, MatrixBandStyle::byItem(), {rec("A", "R", 1, 1)}, sizes(31)));
    }
};

QTEST_MAIN(TestMatrixBands)
#include "tst_matrixbands.moc"
