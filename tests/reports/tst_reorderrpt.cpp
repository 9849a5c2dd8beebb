/*
 * Checks the sheet that sets each item's stock against its reorder point, first as a grid model
 * and then as printed pages. Many tests take a ReorderRun from run(), let buildReorderSheet write
 * it into a SheetModel and compare whole rows of text, so that a figure in the wrong column shows
 * up as well as a wrong figure. Others press the form's print button and read the page from a
 * recording sink. Fixture and clock are set once in initTestCase; a test that needs other data
 * opens its own database or the sample company, and one that moves the clock has to put it back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <optional>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/reorderrpt/ReorderSheet.h"
#include "reports/reorderrpt/inv_rptreordPoint.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePng.h"
#include "tests/reports/SalesAnalysisRecords.h"
#include "tests/reports/SampleCompany.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PrintSink.h"

using namespace salesrecords;
using reorder::ReorderRun;

namespace {

// Three months back from this day, the window starts on 02/01/2003, and the running month comes as
// a fourth column.
const QDate kToday(2003, 5, 20);

// Columns count from 1, and row 0 holds the titles, so rowTexts(s, 0) gives the title row.
QStringList rowTexts(const grid::SheetModel& s, int row) {
    QStringList out;
    for (int c = 1; c <= s.maxCols(); ++c)
        out << s.text(c, row);
    return out;
}

// Gives the first row of an item, which for a matrix item is the one with its figures, and -1 when
// the item is not listed. The match is exact in case: D400 is found, d400 would not be.
int findRow(const grid::SheetModel& s, const QString& uid) {
    for (int r = 1; r <= s.maxRows(); ++r)
        if (s.text(1, r) == uid)
            return r;
    return -1;
}

// Sets only the day and the months; limit, display and the other options keep the defaults of
// ReorderRun until a test changes them. The months are text, so that values such as 0 or 300 go in
// as they would be typed.
ReorderRun run(const QString& months = QStringLiteral("3")) {
    ReorderRun r;
    r.today = kToday;
    r.monthsText = months;
    return r;
}

// The sheet the form's Print button sends to the printer, with or without the month's sales;
// nothing unless it sends exactly one job.
std::optional<page::Document> printSheet(inv_rptreordPoint& f, DirectTable& direct,
                                         bool monthSales) {
    // Loading comes first: after it the month sales box is checked, as form() verifies, so the
    // choice for this print has to be made afterwards.
    f.Form_Load(&direct);
    f.monthSales()->setChecked(monthSales);
    page::RecordingPrintSink sink;
    // The sink is local while the pointer to it outlives this function, so it is taken back right
    // after the click, before either return.
    grid::setSheetPrintSink(&sink);
    f.button(0)->click();
    grid::setSheetPrintSink(nullptr);
    if (sink.jobs().size() != 1)
        return std::nullopt;
    // The document is returned by value, since the sink goes when the function ends.
    return sink.jobs().front().document;
}

// The sheet's column titled so; 0 when none is.
int columnOf(const grid::SheetModel& s, const QString& title) {
    // 0 can stand for not found because the search starts at column 1.
    for (int c = 1; c <= s.maxCols(); ++c)
        if (s.text(c, 0) == title)
            return c;
    return 0;
}

// The item-number columns: the months, the average, the order figures and the projection.
QStringList itemFigures(const grid::SheetModel& s, int row) {
    // Drops the number and description in front and Stock, Reorder and Stock-Reorder at the back,
    // which belong to the single row. Of 14 columns, 9 remain.
    return rowTexts(s, row).mid(2, s.maxCols() - 5);
}

const QDate kSampleToday(2026, 3, 31);

}  // namespace

// The reorder point sheet and its form on a fixture of 05/20/2003, on the database under test.
class TestReorderRpt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(kToday, QTime(9, 5)));
        Connection& c = m_db.db();
        // A100 stands 2.5 and B200 3.5 above the reorder point; the two halves show in threeMonths
        // how the sheet rounds.
        item(c, "A100", "Alpha", 12.5, 10);
        item(c, "B200", "Bravo", 13.5, 10);
        item(c, "C300", "Charlie", 50, 5);
        item(c, "D400", "Delta", 1, 5);
        // The last argument is the item type. Type 6 stays off the sheet unless reorderAboveZero
        // is set, as withoutMonths shows.
        item(c, "E500", "Echo kit", 3, 1, {}, {}, 6);
        line(c, "soinvdetail", "N0", "A100", QDate(2003, 1, 15), 100);  // before the window
        // A100 sells 3 + 6 + 0 = 9 in the three full months, an average of 3. The 10 sold in May
        // get a column but stay out of the average.
        line(c, "soinvdetail", "N1", "A100", QDate(2003, 2, 1), 3);
        line(c, "soinvdetail", "N2", "A100", QDate(2003, 3, 10), 6);
        line(c, "soinvdetail", "N3", "A100", QDate(2003, 5, 2), 10);  // this month
        line(c, "soinvdetail", "N2", "C300", QDate(2003, 3, 10), 4);
        // Its number differs in case from the item's.
        line(c, "soinvdetail", "N1", "d400", QDate(2003, 2, 3), 2);
        line(c, "soinvdetail", "N4", "d400", QDate(2003, 4, 3), 7);
        // line() returns what setLine needs to find the new row again, so that the open quantity
        // in qremain can be filled in.
        setLine(c, "sodetail", line(c, "sodetail", "S1", "A100", QDate(2003, 3, 1), 0), "qremain",
                5);
        // Dated before the three-month window, so its 100 must not show under On S/O.
        setLine(c, "sodetail", line(c, "sodetail", "S0", "A100", QDate(2003, 1, 1), 0), "qremain",
                100);
        setLine(c, "sodetail", line(c, "sodetail", "S2", "d400", QDate(2003, 4, 2), 0), "qremain",
                1);
        setLine(c, "podetail", line(c, "podetail", "O1", "A100", QDate(2003, 4, 1), 0), "qremain",
                20);
        // P1 with ordstatus 1 counts under P/O Cut and P2 with 0 does not. The window does not
        // apply to this column: P1 is from January, and its 4 pieces of A100 count all the same.
        c.execute("INSERT INTO poinv (invno, invdate, ordstatus) VALUES ('P1', ?, 1), ('P2', ?, 0)",
                  {QDate(2003, 1, 5), QDate(2003, 1, 5)});
        line(c, "poinvdetail", "P1", "A100", QDate(2003, 1, 5), 4);
        line(c, "poinvdetail", "P2", "A100", QDate(2003, 1, 5), 50);
        line(c, "poinvdetail", "P1", "D400", QDate(2003, 1, 5), 2);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void threeMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        reorder::buildReorderSheet(s, reader, run());
        QCOMPARE(rowTexts(s, 0),
                 (QStringList{"Item No", "Description", "2003/02 MO", "2003/03 MO", "2003/04 MO",
                              "2003/05 MO", "Avg Sales", "On S/O", "On P/O", "P/O Cut",
                              "S/O-P/O-Stock", "Stock", "Reorder", "Stock-Reorder"}));
        // The projection is stock less sales orders plus purchase orders plus cut: 12.5 - 5 + 20 +
        // 4 = 31.5, printed with its half. The last column rounds a half to the even number: 12.5
        // - 10 = 2.5 gives 2, while for B200 13.5 - 10 = 3.5 gives 4.
        QCOMPARE(rowTexts(s, findRow(s, "A100")),
                 (QStringList{"A100", "Alpha", "3", "6", "0", "10", "3", "5", "20", "4", "31.5",
                              "12.5", "10", "2"}));
        QCOMPARE(rowTexts(s, findRow(s, "B200")),
                 (QStringList{"B200", "Bravo", "0", "0", "0", "0", "0", "0", "0", "0", "13.5",
                              "13.5", "10", "4"}));
        // 4 sold over three months is 1.33, printed as 1.
        QCOMPARE(s.text(7, findRow(s, "C300")), QString("1"));
        // The item whose lines differ in case keeps its figures.
        QCOMPARE(rowTexts(s, findRow(s, "D400")),
                 (QStringList{"D400", "Delta", "2", "0", "7", "0", "3", "1", "0", "2", "2", "1",
                              "5", "-4"}));
        // The kit item is left out by default, so four items are listed.
        QCOMPARE(findRow(s, "E500"), -1);
        // One empty row, then the totals through the Stock column; the average over the rows.
        QCOMPARE(s.maxRows(), 6);
        QVERIFY(rowTexts(s, 5).join("").isEmpty());
        // The projections add up to 31.5 + 13.5 + 50 + 2 = 97 and the stock to 12.5 + 13.5 + 50 +
        // 1 = 77. The average is not a sum: 3, 0, 1.33 and 3 over four rows give 1.83, printed as
        // 2.
        QCOMPARE(rowTexts(s, 6), (QStringList{"Total Summary : ", "", "5", "10", "7", "10", "2",
                                              "6", "20", "6", "97", "77", "", ""}));
        QVERIFY(s.bold(1, 6));
        QCOMPARE(s.frozenCols(), 1);
        QCOMPARE(s.align(3, 1), grid::CellAlign::Right);
    }

    void monthWithoutSalesHasNoColumn() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        reorder::buildReorderSheet(s, reader, run("6"));
        // Six months reach back to 11/2002. Nothing sold in November and December, so January is
        // the first column.
        QCOMPARE(s.text(3, 0), QString("2003/01 MO"));
        // Five months with sales, January to May, beside ten fixed columns: two in front and eight
        // from Avg Sales on.
        QCOMPARE(s.maxCols(), 5 + 10);
        // Averages divide by N all the same: A100 sold 109 before May.
        QCOMPARE(s.text(8, findRow(s, "A100")), QString("18"));
    }

    void limitShiftsNoFigure() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        ReorderRun r = run();
        // The limit is held against Stock-Reorder: C300 stands at 50 - 5 = 45, above 10, and is
        // dropped. D400 comes after it and would show another item's figures if these were matched
        // by position and not by item number.
        r.limitOn = true;
        r.limitText = QStringLiteral("10");
        reorder::buildReorderSheet(s, reader, r);
        QCOMPARE(findRow(s, "C300"), -1);
        QCOMPARE(s.text(3, findRow(s, "D400")), QString("2"));
        QCOMPARE(s.text(8, findRow(s, "D400")), QString("1"));
        // An empty limit lists what stands at or below its reorder point.
        r.limitText.clear();
        // The same sheet is built again and must keep nothing of the first build. The empty limit
        // acts as 0, so A100 at 2.5 drops out and D400 at -4 stays.
        reorder::buildReorderSheet(s, reader, r);
        QCOMPARE(findRow(s, "A100"), -1);
        QVERIFY(findRow(s, "D400") > 0);
    }

    void withoutMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        ReorderRun r = run();
        // Without month sales the averages, order figures and projection go as well, which leaves
        // five columns.
        r.monthSales = false;
        r.reorderAboveZero = true;
        // display[0] belongs to the description in column 2. The column is hidden and not removed:
        // its title is still among the row texts, and the columns after it keep their numbers.
        r.display[0] = false;
        reorder::buildReorderSheet(s, reader, r);
        QCOMPARE(rowTexts(s, 0),
                 (QStringList{"Item No", "Description", "Stock", "Reorder", "Stock-Reorder"}));
        // Reorder above zero lists the kit item too.
        QVERIFY(findRow(s, "E500") > 0);
        // 77 for the four items and 3 for the kit make 80.
        QCOMPARE(rowTexts(s, s.maxRows()), (QStringList{"Total Summary : ", "", "80", "", ""}));
        QVERIFY(s.isColHidden(2));
        QVERIFY(!s.isColHidden(3));
    }

    void zeroMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        reorder::buildReorderSheet(s, reader, run("0"));
        // The window is this month alone.
        QCOMPARE(s.text(3, 0), QString("2003/05 MO"));
        // With no months to divide by, the average is .00 in the item's row and 0 in the totals,
        // although A100 sold 10 in May.
        QCOMPARE(s.text(4, findRow(s, "A100")), QString(".00"));
        QCOMPARE(s.text(4, s.maxRows()), QString("0"));
    }

    void tooManyMonths() {
        grid::SheetModel s;
        report::ReportReader reader(m_db.db());
        // Only months with sales make columns: 300 months back still fit.
        reorder::buildReorderSheet(s, reader, run("300"));
        // The window reaches back to 1978, yet the first column is the first month that sold.
        QCOMPARE(s.text(3, 0), QString("2003/01 MO"));
    }

    // The number is read from the front and what follows it is dropped; a text that does not start
    // with a number gives 0. An empty limit in limitShiftsNoFigure acts as the same 0.
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << "12" << 12.0;
        QTest::newRow("trailing letters") << "5 mo" << 5.0;
        QTest::newRow("negative") << "-2.5" << -2.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(reorder::leadingNumber(text), value);
    }

    // Printed, every title and cell stands whole: a description longer than its column widens
    // it, and so does the totals row's caption in bold.
    void sheetPrintsItsTextsWhole_data() {
        QTest::addColumn<bool>("monthSales");
        QTest::newRow("with month sales") << true;
        QTest::newRow("without") << false;
    }
    void sheetPrintsItsTextsWhole() {
        QFETCH(bool, monthSales);
        TestDatabase db;
        item(db.db(), "T100", "Extension Cord 25ft Bulk", 4, 2);
        item(db.db(), "T200", "Tape Measure 25ft Pro", 1, 2);
        item(db.db(), "T300", "Hammer", 9, 2);
        DirectTable direct(db.connect());
        inv_rptreordPoint f;
        const std::optional<page::Document> printed = printSheet(f, direct, monthSales);
        QVERIFY(printed);
        const page::Document& doc = *printed;
        const grid::SheetModel& s = f.report().sheet();
        QStringList texts;
        // Starting at row 0 takes in the titles, and running to the last row takes in the totals.
        for (int r = 0; r <= s.maxRows(); ++r)
            for (int c = 1; c <= s.maxCols(); ++c)
                texts << s.text(c, r);
        QVERIFY(texts.contains(u"Extension Cord 25ft Bulk"_qs));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(doc, texts);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // The widths have a floor of 15, 20 and 7, which holds for columns of short texts too.
        QVERIFY(s.colWidth(1) >= 15 && s.colWidth(2) >= 20);
        for (int c = 3; c <= s.maxCols(); ++c)
            QVERIFY(s.colWidth(c) >= 7);
        // The flag goes into the file name as 1 or 0, so each case keeps its own picture.
        savePagePng(doc, 1, renderPath(u"reorder-whole-%1.png"_qs.arg(monthSales)));
    }

    // Ten items of 9,999,999 in stock and to reorder, each sold 9,999,999 last month, with
    // numbers and descriptions as long as the item table holds them: the figures and the totals
    // of 99,999,990 print whole.
    void largeFiguresPrintWhole_data() {
        QTest::addColumn<bool>("monthSales");
        QTest::newRow("with month sales") << true;
        QTest::newRow("without") << false;
    }
    void largeFiguresPrintWhole() {
        QFETCH(bool, monthSales);
        TestDatabase db;
        for (int i = 0; i < 10; ++i) {
            const QString uid =
                QStringLiteral("EXTENSION-CORD-100FT-ORANGE-%1").arg(i, 2, 10, QChar(u'0'));
            item(db.db(), uid, QString(50, u'D'), 9999999, 9999999);
            // One month back from 05/20 is 04/20, inside the window, so the sale gets a month
            // column when these are shown.
            line(db.db(), "soinvdetail", QStringLiteral("N%1").arg(i), uid, kToday.addMonths(-1),
                 9999999);
        }
        DirectTable direct(db.connect());
        inv_rptreordPoint f;
        const std::optional<page::Document> printed = printSheet(f, direct, monthSales);
        QVERIFY(printed);
        const page::Document& doc = *printed;
        const QStringList marks = pagegeometry::figuresAsMarks(doc);
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
        // Item cells print without separators and totals with them: 10 x 9,999,999 = 99,999,990.
        // The Stock column holds both texts, so they are on the page without month sales too.
        const QStringList cut = pagegeometry::textsNotPrintedWhole(
            doc, {QStringLiteral("9999999"), QStringLiteral("99,999,990")});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        savePagePng(doc, 1, renderPath(u"reorder-large-%1.png"_qs.arg(monthSales)));
    }

    // A matrix item has a row per cell: its order, purchase and sales figures, which are the
    // item number's, stand once, on its first listed row in the order of its cells, and its
    // projected stock counts the stock of all its listed cells. A further cell row shows only
    // its own stock.
    void matrixItemFiguresOnce_data() {
        QTest::addColumn<bool>("limitOn");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("further");
        QTest::addColumn<QStringList>("totals");
        // The 5 sold make 5 / 3 = 1.67 a month, printed as 2, and the projection is 6 + 4 - 3 + 2
        // + 1 = 10. The average in the totals is 2 as well, since it is taken over the rows with
        // figures; spread over both rows it would be 0.83 and print as 1.
        QTest::newRow("both cells")
            << false
            << QStringList{"M600", "Matrix tee", "5", "2", "3", "2", "1", "10", "6", "1", "5"}
            << QStringList{"M600", "Matrix tee", "", "", "", "", "", "", "4", "1", "3"}
            << QStringList{"Total Summary : ", "", "5", "2", "3", "2", "1", "10", "10", "", ""};
        // The first cell left out by the limit: the next takes the figures.
        QTest::newRow("first cell left out")
            << true
            << QStringList{"M600", "Matrix tee", "5", "2", "3", "2", "1", "4", "4", "1", "3"}
            << QStringList{}
            << QStringList{"Total Summary : ", "", "5", "2", "3", "2", "1", "4", "4", "", ""};
    }
    void matrixItemFiguresOnce() {
        QFETCH(bool, limitOn);
        QFETCH(QStringList, first);
        QFETCH(QStringList, further);
        QFETCH(QStringList, totals);
        TestDatabase db;
        Connection& c = db.db();
        // Listed in the order of the cells (S before M), not by stock or size text.
        item(c, "M600", "Matrix tee", 6, 1, {}, {}, 2, "RED", "S");
        item(c, "M600", "Matrix tee", 4, 1, {}, {}, 2, "RED", "M");
        // The order of the cells comes from matrixseq, which is set here after both rows are in: 0
        // for S and 1 for M.
        c.execute("UPDATE item SET matrixseq = CASE itemcol WHEN 'S' THEN 0 ELSE 1 END");
        // Both cells sell, 2 and 3, and the sheet has to add them up under the item number.
        line(c, "soinvdetail", "N1", "M600", QDate(2003, 4, 2), 2, 0, 0, "RED", "M");
        line(c, "soinvdetail", "N2", "M600", QDate(2003, 4, 9), 3, 0, 0, "RED", "S");
        setLine(c, "sodetail", line(c, "sodetail", "S1", "M600", QDate(2003, 4, 1), 0), "qremain",
                3);
        setLine(c, "podetail", line(c, "podetail", "O1", "M600", QDate(2003, 4, 1), 0), "qremain",
                2);
        c.execute("INSERT INTO poinv (invno, invdate, ordstatus) VALUES ('P1', ?, 1)",
                  {QDate(2003, 1, 5)});
        line(c, "poinvdetail", "P1", "M600", QDate(2003, 1, 5), 1);
        grid::SheetModel s;
        report::ReportReader reader(c);
        ReorderRun r = run();
        r.limitOn = limitOn;
        // Where the limit is on, 4 drops cell S at 6 - 1 = 5 and keeps M at 4 - 1 = 3. The
        // projection then counts the stock of M alone: 4 - 3 + 2 + 1 = 4.
        r.limitText = QStringLiteral("4");
        reorder::buildReorderSheet(s, reader, r);
        QCOMPARE(rowTexts(s, 0), (QStringList{"Item No", "Description", "2003/04 MO", "Avg Sales",
                                              "On S/O", "On P/O", "P/O Cut", "S/O-P/O-Stock",
                                              "Stock", "Reorder", "Stock-Reorder"}));
        QCOMPARE(rowTexts(s, 1), first);
        // An empty list for the further row means there is none: one item row, the empty row and
        // the totals make 3.
        QCOMPARE(s.maxRows(), further.isEmpty() ? 3 : 4);
        if (!further.isEmpty())
            QCOMPARE(rowTexts(s, 2), further);
        QCOMPARE(rowTexts(s, s.maxRows()), totals);
    }

    // Over the sample company on 03/31/2026, three months: the totals are the sums over the
    // documents of the window, each item number's figures stand on one row, and the projected
    // stock is the stock less the open sales orders plus the open purchase orders and the
    // receipts waiting for their invoice.
    void sampleTotalsAreTheDocuments() {
        // Where no sample company is at hand, the test is skipped and does not fail.
        const SampleCompany sample;
        if (!sample.table())
            QSKIP("no staged sample company");
        grid::SheetModel s;
        report::ReportReader reader(sample.db());
        ReorderRun r = run();
        r.today = kSampleToday;
        reorder::buildReorderSheet(s, reader, r);
        const int total = s.maxRows();
        QCOMPARE(s.text(1, total), QString("Total Summary : "));
        const auto totalOf = [&](const QString& title) {
            const int c = columnOf(s, title);
            return c == 0 ? -1.0 : s.text(c, total).remove(u',').toDouble();
        };
        // Three months before March 2026 start on 12/01/2025.
        const QDate from(2025, 12, 1);
        // Leaves out type 6 as the sheet does, so that both sides of each comparison cover the
        // same items.
        const QString listed = QStringLiteral("SELECT uid FROM item WHERE itemtype <> 6");
        // Adds up a column straight from the documents, both dates included, as a count that does
        // not go through the sheet.
        const auto sum = [&](const QString& table, const QString& column, QDate a, QDate b) {
            return sample.figure(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE invdate >= ? AND "
                                                "invdate <= ? AND itemno IN (%3)")
                                     .arg(column, table, listed),
                                 {a, b});
        };
        // The months that sold, each its own column.
        QCOMPARE(columnOf(s, "2025/12 MO") != 0,
                 sum("soinvdetail", "qshp", from, QDate(2025, 12, 31)) != 0);
        // The day before the next month's first is the month's last: from 02/01 this gives 02/28.
        for (int month = 1; month <= 3; ++month) {
            const QDate first(2026, month, 1);
            QCOMPARE(totalOf(u"2026/%1 MO"_qs.arg(month, 2, 10, QChar(u'0'))),
                     sum("soinvdetail", "qshp", first, first.addMonths(1).addDays(-1)));
        }
        const double onSo = sum("sodetail", "qremain", from, kSampleToday);
        const double onPo = sum("podetail", "qremain", from, kSampleToday);
        // No dates in this query, because the sheet counts these receipts however old they are, as
        // it does P1 of the fixture.
        const double cut = sample.figure(
            "SELECT SUM(d.qshp) FROM poinvdetail d, poinv p WHERE p.invno = d.invno AND "
            "p.ordstatus = 1 AND d.itemno IN (" +
            listed + ")");
        const double stock = sample.figure("SELECT SUM(stock) FROM item WHERE itemtype <> 6");
        QCOMPARE(totalOf("On S/O"), onSo);
        QCOMPARE(totalOf("On P/O"), onPo);
        QCOMPARE(totalOf("P/O Cut"), cut);
        QCOMPARE(totalOf("Stock"), stock);
        QCOMPARE(totalOf("S/O-P/O-Stock"), stock - onSo + onPo + cut);

        // Each item number's figures on its first row alone.
        QHash<QString, int> rowsOf, figuredRows;
        // Stops before the empty row at total - 1 and the totals below it.
        for (int row = 1; row < total - 1; ++row) {
            const QString uid = s.text(1, row);
            // The count goes up after the comparison, so the first row of an item sees 0 and must
            // have all its figures filled. A later row has to be blank throughout; one that holds
            // a figure is counted too, and its item ends at 2 and fails in the next loop.
            if (rowsOf[uid]++ == 0)
                QVERIFY2(!itemFigures(s, row).contains(QString()), qPrintable(uid));
            else if (itemFigures(s, row) == QStringList(s.maxCols() - 5, QString()))
                continue;
            ++figuredRows[uid];
        }
        for (auto it = figuredRows.begin(); it != figuredRows.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        // The crew tee's twelve cells.
        QCOMPARE(rowsOf.value("TEE-CREW"), 12);
        // findRow gives the first of the twelve rows, so tee + 1 is a further cell, whose order
        // figures have to be empty.
        const int tee = findRow(s, "TEE-CREW");
        const QString one = QStringLiteral(" AND itemno = 'TEE-CREW'");
        const auto teeSum = [&](const QString& table) {
            return sample.figure(
                "SELECT SUM(qremain) FROM " + table + " WHERE invdate >= ? AND invdate <= ?" + one,
                {from, kSampleToday});
        };
        // Summed over all cells, since the projection on the first row counts the stock of the
        // whole item.
        const double teeStock = sample.figure("SELECT SUM(stock) FROM item WHERE uid = 'TEE-CREW'");
        const double teeCut = sample.figure(
            "SELECT SUM(d.qshp) FROM poinvdetail d, poinv p WHERE p.invno = d.invno AND "
            "p.ordstatus = 1 AND d.itemno = 'TEE-CREW'");
        QCOMPARE(s.text(columnOf(s, "On S/O"), tee).toDouble(), teeSum("sodetail"));
        QCOMPARE(s.text(columnOf(s, "On P/O"), tee).toDouble(), teeSum("podetail"));
        QCOMPARE(s.text(columnOf(s, "P/O Cut"), tee).toDouble(), teeCut);
        QCOMPARE(s.text(columnOf(s, "S/O-P/O-Stock"), tee).toDouble(),
                 teeStock - teeSum("sodetail") + teeSum("podetail") + teeCut);
        QVERIFY(s.text(columnOf(s, "On S/O"), tee + 1).isEmpty());
    }

    // Printed over the sample company, the sheet is wider than its page: every page of its
    // columns shows each row's item number and description, and the totals print with the
    // last item rows.
    void samplePrintedPagesShowTheirItems() {
        const SampleCompany sample;
        if (!sample.table())
            QSKIP("no staged sample company");
        // printSheet takes no day, so the clock itself moves to the sample's. The guard puts back
        // the fixture's day and not the real time, because form() runs later and expects
        // 05/20/2003 in its header.
        Clock::setForTesting(QDateTime(kSampleToday, QTime(9, 5)));
        const auto restore =
            qScopeGuard([] { Clock::setForTesting(QDateTime(kToday, QTime(9, 5))); });
        inv_rptreordPoint f;
        const std::optional<page::Document> printed = printSheet(f, *sample.table(), true);
        QVERIFY(printed);
        const page::Document& doc = *printed;
        const grid::SheetModel& s = f.report().sheet();
        QVERIFY(doc.pageCount() > 1);
        const QList<sheetpages::Page> pages =
            sheetpages::readPages(doc, sheetpages::belowLineStarting("Item No"));
        // The totals line is known by its caption without the blank that ends it in the sheet's
        // cell. Both checks return texts, so one failure names all that was found.
        const QStringList found =
            sheetpages::flowBreaks(
                pages,
                {{}, [](const sheetpages::Line& l) { return l.value(0) == u"Total Summary :"; }}) +
            sheetpages::pagesWithoutKeys(pages, {"Item No", "Description"},
                                         sheetpages::keyTexts(s, 2, 1));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        int totalsPrinted = 0;
        // A matrix item prints several rows under one number; findRow gives the first of them, and
        // its description has to hold for the others too.
        for (const sheetpages::Page& page : pages) {
            // Each item row with its own description.
            for (const sheetpages::Line& l : page.body)
                if (l.value(0) != u"Total Summary :")
                    QVERIFY2(l.value(1) == s.text(2, findRow(s, l.value(0))),
                             qPrintable(l.join(u'|')));
            totalsPrinted += page.body.last().value(0) == u"Total Summary :" ? 1 : 0;
        }
        QVERIFY(totalsPrinted > 1);  // once a page of columns
        // The first, a middle and the last page: of 5 pages, 1, 3 and 5.
        for (int p : {1, (doc.pageCount() + 1) / 2, doc.pageCount()})
            savePagePng(doc, p, renderPath(u"reorder-sample-%1.png"_qs.arg(p)));
    }

    // Uses the shared fixture and clock, so the header carries 05/20/2003 09:05.
    void form() {
        inv_rptreordPoint f;
        f.Form_Load(m_direct.get());
        QCOMPARE(f.windowTitle(), QString(" Stock Vs Reorder Point"));
        QCOMPARE(f.months()->count(), 10);
        QCOMPARE(f.months()->currentText(), QString("3"));
        QVERIFY(f.monthSales()->isChecked());
        QCOMPARE(f.title()->text(), QString("Stock Vs Reorder Point"));
        f.show();
        f.grab().save(renderPath(QStringLiteral("reorder-form.png")));

        page::RecordingPrintSink sink;
        // Stays in place for both clicks, so that the refused one can be seen to add no job, and
        // is taken out before the sink goes.
        grid::setSheetPrintSink(&sink);
        f.button(0)->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        const auto& print = f.report().sheet().print;
        QCOMPARE(print.header,
                 QString("/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1Stock Vs Reorder Point/n"
                         "/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2 Print Date 05/20/2003  09:05"
                         "/r Page : /p // /pc /n/n"));
        QVERIFY(print.colHeaders && print.shadows && print.useDataMax && !print.grid);
        savePagePng(sink.jobs().front().document, 1,
                    renderPath(QStringLiteral("reorder-page.png")));

        // A refused build prints nothing, not even the sheet before it.
        f.criteria().option(2)->setChecked(true);
        // Option 2 is on with no value entered, which the form refuses with a message. The answer
        // has to be queued before the click, as the message comes up inside it.
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        f.button(0)->click();
        grid::setSheetPrintSink(nullptr);
        QCOMPARE(script.messages(), QStringList{"Blank not allowded here"});
        // Still the one job of the first click.
        QCOMPARE(int(sink.jobs().size()), 1);
    }

private:
    TestDatabase m_db;
    // Declared after m_db, so the connection is let go before the database is.
    std::unique_ptr<DirectTable> m_direct;
};

// The test class is declared in this source file, so its moc output is included right below;
// without it the program would not link.
QTEST_MAIN(TestReorderRpt)
#include "tst_reorderrpt.moc"
