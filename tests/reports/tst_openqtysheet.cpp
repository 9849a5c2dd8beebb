/*
 * Checks the open quantities sheet by filling an in-memory grid from hand-written order lines and
 * reading the cells back as text. A test builds its lines with one helper and passes them to
 * another, which feeds them one by one to the sheet builder through a callback. Nothing is shared
 * between tests, as each makes its own sheet model. One test goes further and renders the filled
 * sheet to pages, to see where the breaks fall.
 */
#include <QTest>

#include "base/DbError.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "tests/reports/SheetPageChecks.h"
#include "ui/grid/SheetPrint.h"

using openorders::Kind;
using openorders::OpenLine;
using openorders::OpenQtySheet;
using openorders::OrderSource;

namespace {

// Item and quantity come first because they vary most. The date is fixed, so expected detail texts
// can hold 03/09/2026 as a constant.
OpenLine line(const char* item, double qty, double unit = 1, const char* cust = "C1",
              const char* order = "100") {
    return {QString::fromLatin1(item),
            QString::fromLatin1(cust),
            QString::fromLatin1(order),
            QDate(2026, 3, 9),
            qty,
            unit};
}

// Leaving out detail gives the summary view, which keeps the second column empty.
void fill(grid::SheetModel& sheet, const QList<OpenLine>& lines, bool detail = true,
          Kind kind = Kind::Sales) {
    OpenQtySheet out(sheet, OrderSource::of(kind), detail);
    qsizetype next = 0;
    out.fill([&](OpenLine& l) {
        // Returning false ends the input, so an empty list ends it on the first call and leaves
        // the line passed in untouched.
        if (next >= lines.size())
            return false;
        l = lines.at(next++);
        return true;
    });
}

// Picks item, detail text, quantity, dozens and amount; columns 3 to 8 are not compared.
QStringList row(const grid::SheetModel& s, int r) {
    return {s.text(1, r), s.text(2, r), s.text(9, r), s.text(10, r), s.text(11, r)};
}

}  // namespace

// The open quantities by item sheet from lines given in order: its blocks, totals, formats and
// growth, without a database.
class TestOpenQtySheet : public QObject {
    Q_OBJECT

private slots:
    // A detail row holds two order lines, so the third line of C goes on to row 4 with its item
    // and totals blank. Dozens are the quantity over 12, rounded: 44 gives 3.67 and prints 4, 30
    // gives 2.5 and prints 3, 5 gives 0.42 and prints 0.
    void blocksOfOneTwoAndThreeLines() {
        grid::SheetModel s;
        fill(s, {line("A", 44), line("B", 10), line("B", 20), line("C", 1), line("C", 2),
                 line("C", 2, 1, "C9", "300")});
        // The part every C1 entry shares; the quantity and a closing bracket with a blank follow.
        // That trailing blank belongs to the expected cell text.
        const QString e = QStringLiteral("(C1,100,03/09/2026,");
        QCOMPARE(row(s, 1), (QStringList{"A", e + "44) ", "44", "4", "44.00"}));
        QCOMPARE(row(s, 2), (QStringList{"B", e + "10) " + e + "20) ", "30", "3", "30.00"}));
        QCOMPARE(row(s, 3), (QStringList{"C", e + "1) " + e + "2) ", "5", "0", "5.00"}));
        QCOMPARE(row(s, 4), (QStringList{"", "(C9,300,03/09/2026,2) ", "", "", ""}));
        QCOMPARE(s.text(1, 5), OpenQtySheet::grandTotalText(OrderSource::of(Kind::Sales)));
        // The literal pins the text itself, since the comparison above takes its expected value
        // from the class under test.
        QCOMPARE(s.text(1, 5), QStringLiteral("*** Grand Total     ") + QString(158, u'='));
        QCOMPARE(s.text(9, 5), QStringLiteral("79"));
        QCOMPARE(s.text(10, 5), QStringLiteral("7"));
        QCOMPARE(s.text(11, 5), QStringLiteral("79.00"));
        QCOMPARE(s.kind(1, 5), grid::CellKind::Static);
        QVERIFY(!s.bold(9, 5));
        QCOMPARE(s.maxCols(), 11);
        QCOMPARE(s.maxRows(), 40);
        QVERIFY(s.overflow());
        // Row 39 lies below the data, so this shows the alignment reaching rows that hold no text.
        for (int c = 9; c <= 11; ++c)
            QCOMPARE(s.align(c, 39), grid::CellAlign::Right);
        QCOMPARE(s.align(1, 1), grid::CellAlign::Left);
        // Printed, the grand total stays with the last item's rows; the item number leads
        // every page of columns.
        for (int r = 1; r <= 4; ++r)
            QCOMPARE(s.rowKeep(r), grid::RowKeep::Free);
        QCOMPARE(s.rowKeep(5), grid::RowKeep::WithPrevious);
        QCOMPARE(s.print.keyCols, 1);
    }

    // Printed, whichever row the page break would fall on, the grand total never opens a page
    // alone.
    void printedGrandTotalStaysWithItems() {
        // Each added item moves the grand total down one row, so the range brings it to different
        // places on the page, including just past a break.
        for (int items = 40; items <= 130; ++items) {
            QList<OpenLine> lines;
            // The numbers are padded and distinct, so every item gets a row of its own in the
            // summary view.
            for (int i = 0; i < items; ++i)
                lines << line(qPrintable(QStringLiteral("IT%1").arg(i, 5, 10, QChar(u'0'))), 1);
            grid::SheetModel s;
            fill(s, lines, false);
            s.print.useDataMax = true;
            s.print.colHeaders = false;
            s.print.rowHeaders = false;
            const auto doc = grid::renderSheet(s);
            const QStringList found = sheetpages::flowBreaks(
                sheetpages::readPages(*doc, [](const QList<sheetpages::Line>&) { return 0; }),
                {{}, [](const sheetpages::Line& l) { return l.value(0).startsWith(u"***"); }});
            QVERIFY2(found.isEmpty(),
                     qPrintable(QStringLiteral("%1 items: ").arg(items) + found.join(u'\n')));
            // Proves that the longest sheet really runs over several pages; without it the loop
            // could pass with no page break at all.
            QVERIFY(items < 130 || doc->pageCount() > 2);
        }
    }

    void summaryViewOneRowPerItem() {
        grid::SheetModel s;
        fill(s, {line("A", 3), line("A", 4), line("B", 5)}, false);
        QCOMPARE(row(s, 1), (QStringList{"A", "", "7", "1", "7.00"}));
        QCOMPARE(row(s, 2), (QStringList{"B", "", "5", "0", "5.00"}));
        QVERIFY(s.text(1, 3).startsWith(u"*** Grand Total"));
        QCOMPARE(s.text(9, 3), QStringLiteral("12"));
    }

    void purchaseGrandTotalIsBold() {
        grid::SheetModel s;
        fill(s, {line("A", 7, 2, "V1", "PO100")}, true, Kind::Purchase);
        QCOMPARE(s.text(2, 1), QStringLiteral("(V1,PO100,03/09/2026,7) "));
        // The purchase rule has 149 signs where the sales one has 158.
        QCOMPARE(s.text(1, 2), QStringLiteral("*** Grand Total     ") + QString(149, u'='));
        for (int c = 1; c <= 11; ++c)
            QVERIFY(s.bold(c, 2));
        QVERIFY(!s.bold(1, 1));
    }

    // Quantities summed exactly, printed whole with a half to the even one; dozens as "####0"
    // rounds them (half away from zero); amounts "###,###,###.00".
    void formats_data() {
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<double>("unit");
        // True when the tested item is the last on the sheet, which changes how a zero quantity
        // prints.
        QTest::addColumn<bool>("last");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("dozens");
        QTest::addColumn<QString>("amount");
        QTest::newRow("44") << QList<double>{44} << 1.0 << false << "44"
                            << "4"
                            << "44.00";
        QTest::newRow("30 half dozens") << QList<double>{30} << 1.0 << false << "30"
                                        << "3"
                                        << "30.00";
        QTest::newRow("5") << QList<double>{5} << 1.0 << false << "5"
                           << "0"
                           << "5.00";
        // The amount comes from the unrounded quantity: 2.5 times 2 is 5.00, while the printed 2
        // would give 4.00.
        QTest::newRow("2.5 to even") << QList<double>{2.5} << 2.0 << false << "2"
                                     << "0"
                                     << "5.00";
        QTest::newRow("3.5 to even") << QList<double>{3.5} << 2.0 << false << "4"
                                     << "0"
                                     << "7.00";
        // Rounding each line before adding would give 2 + 2 = 4 instead of 3.
        QTest::newRow("halves summed exactly") << QList<double>{1.5, 1.5} << 1.0 << false << "3"
                                               << "0"
                                               << "3.00";
        QTest::newRow("0.5 and 0.5") << QList<double>{0.5, 0.5} << 1.0 << false << "1"
                                     << "0"
                                     << "1.00";
        QTest::newRow("zero amount") << QList<double>{0} << 3.0 << false << "0"
                                     << "0"
                                     << ".00";
        // Only the quantity goes empty; dozens and amount still print their zeros.
        QTest::newRow("zero on the last item empty") << QList<double>{0} << 3.0 << true << ""
                                                     << "0"
                                                     << ".00";
        QTest::newRow("cents below one") << QList<double>{1} << 0.5 << false << "1"
                                         << "0"
                                         << ".50";
        // Only the amount gets thousands separators; 1000 / 12 = 83.33 prints as 83.
        QTest::newRow("grouped amount") << QList<double>{1000} << 1234.5 << false << "1000"
                                        << "83"
                                        << "1,234,500.00";
    }
    void formats() {
        QFETCH(QList<double>, quantities);
        QFETCH(double, unit);
        QFETCH(bool, last);
        QFETCH(QString, quantity);
        QFETCH(QString, dozens);
        QFETCH(QString, amount);
        QList<OpenLine> lines;
        for (double q : quantities)
            lines << line("A", q, unit);
        // A second item after A keeps A from being the last one.
        if (!last)
            lines << line("Z", 1);
        grid::SheetModel s;
        fill(s, lines, false);
        QCOMPARE(s.text(9, 1), quantity);
        QCOMPARE(s.text(10, 1), dozens);
        QCOMPARE(s.text(11, 1), amount);
    }

    // The sheet starts with another size and an old text, so this also shows that filling resets
    // both. With no lines there is no grand total row either, hence a last data row of 0.
    void noLineLeavesFortyEmptyRows() {
        grid::SheetModel s;
        s.setMaxCols(3);
        s.setMaxRows(5);
        s.setText(1, 1, QStringLiteral("old"));
        fill(s, {});
        QCOMPARE(s.maxRows(), 40);
        QCOMPARE(s.maxCols(), 11);
        QCOMPARE(s.lastDataRow(), 0);
    }

    // The sheet has at least 40 rows and otherwise six more than the grand total's row: 34 items
    // put the total on row 35 and give 41, 44 items put it on row 45 and give 51.
    void growsSixRowsAhead() {
        QList<OpenLine> lines;
        for (int i = 0; i < 33; ++i)
            lines << line(qPrintable(QStringLiteral("I%1").arg(i, 2, 10, QLatin1Char('0'))), 1);
        grid::SheetModel s;
        fill(s, lines, false);
        // 33 items on rows 1-33, the grand total on row 34: the row reached 34, no growth.
        QCOMPARE(s.maxRows(), 40);
        lines << line("I99", 1);
        fill(s, lines, false);
        QVERIFY(s.text(1, 35).startsWith(u"*** Grand Total"));
        QCOMPARE(s.maxRows(), 41);
        for (int i = 0; i < 10; ++i)
            lines << line(qPrintable(QStringLiteral("J%1").arg(i)), 1);
        fill(s, lines, false);
        QCOMPARE(s.maxRows(), 45 + 6);
    }

    // 2.2e9 is above 2,147,483,647, the largest signed 32-bit integer; a single line of that size
    // is enough to make the fill throw.
    void quantityBeyondTheRangeFails() {
        grid::SheetModel s;
        QVERIFY_THROWS_EXCEPTION(DbError, fill(s, {line("A", 2.2e9)}));
    }
};

// Supplies the main function that runs the private slots. The moc file is included below because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestOpenQtySheet)
#include "tst_openqtysheet.moc"
