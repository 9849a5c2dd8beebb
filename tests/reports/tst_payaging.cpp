/*
 * Checks the customer payment by aging sheet from its date arithmetic to its printed pages.
 * initTestCase fixes the clock and fills m_db with small payments around the aging borders. Some
 * tests call build() and compare the sheet's cells directly. Others drive the ar_rptcash form,
 * whose Print button sends a document to a recording sink, and then examine the pages. The print
 * sink and the test clock are set globally and outlive a single test, so they have to be put back;
 * tests needing bulk data either open a database of their own or delete their rows.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "common/spread/fS_spreadpreview.h"
#include "reports/payaging/PaymentAgingSheet.h"
#include "reports/payaging/ar_rptcash.h"
#include "tests/reports/CashRecords.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/reports/SampleCompany.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PrintSink.h"

using namespace cashrecords;
using namespace Qt::StringLiterals;

namespace {

const QDate kDue(2004, 3, 10);

// A payment of one applied line.
void payment(Connection& c, const QString& transnum, const QString& type, const QString& custno,
             QDate paid, const QString& invno, QDate due, qint64 cents) {
    // The header and the line share transnum, type and customer. The check number is "C" plus
    // transnum, so payment H1 shows as CH1 on the sheet.
    receipt(c, "arpayheader", transnum, type, custno, paid, cents, QStringLiteral("CHECK"),
            QStringLiteral("C") + transnum);
    // Invoice date and terms are the same for every payment, which is why 02/09/04 and NET30 recur
    // in the expected rows. Only the paid date, held by the header, and the due date decide the
    // aging column.
    c.execute(QStringLiteral("INSERT INTO arpay (transnum, transnumseq, type, custno, invno, "
                             "invdate, duedate, terms, amount, paysubtype, cardno) VALUES (?, "
                             "'1', ?, ?, ?, ?, ?, 'NET30', ?, 'CHECK', ?)"),
              {transnum, type, custno, invno, QDate(2004, 2, 9), due, money(cents),
               QStringLiteral("C") + transnum});
}

// The sheet printed by the form for the period, read below its caption row; empty when
// nothing printed.
QList<sheetpages::Page> printedSheet(payaging::ar_rptcash& form, page::RecordingPrintSink& sink,
                                     const QString& from, const QString& to) {
    // Typing into the two period boxes replaces whatever an earlier run left, so one form can be
    // printed repeatedly with different periods.
    form.period().box(0)->setText(from);
    form.period().box(1)->setText(to);
    // The sink keeps the jobs of earlier prints, so success is measured as exactly one job more
    // than before. A refused print, or one that produced two jobs, gives an empty list. Callers
    // check for that before they touch the last job.
    const std::size_t before = sink.jobs().size();
    form.button(0)->click();
    if (sink.jobs().size() != before + 1)
        return {};
    // The job just added is the last one. Reading starts below the line that begins with "Cust
    // No", so the page header and the captions are not counted as body lines.
    return sheetpages::readPages(sink.jobs().back().document,
                                 sheetpages::belowLineStarting(QStringLiteral("Cust No")));
}

// The closing lines: the rule over the aging totals and the totals.
const sheetpages::GroupLines kClosing{{}, [](const sheetpages::Line& l) {
                                          // Recognises both closing lines by their first printed
                                          // value: the rule has nothing in its first seven
                                          // columns, so its first value is dashes, and the totals
                                          // line starts with its label.
                                          return l.value(0).startsWith(u"-----") ||
                                                 l.value(0) == u"Total:";
                                      }};

// Every page shows all the sheet's captions: its columns fit the landscape page.
QStringList pagesOfColumns(const QList<sheetpages::Page>& pages) {
    // Returns one message for each failing page rather than stopping at the first, numbered from 1
    // although the list counts from 0. An empty result means success, so callers can append it to
    // the findings of other checks.
    QStringList found;
    for (qsizetype p = 0; p < pages.size(); ++p)
        if (!pages.at(p).titles.contains(payaging::captions()))
            found << QStringLiteral("page %1 lacks captions").arg(p + 1);
    return found;
}

// Joins the sixteen columns with bars, empty cells included, so every row has fifteen separators
// and a value in the wrong column changes the text. Columns and rows count from 1, and text()
// takes the column first.
QString rowText(const grid::SheetModel& sheet, int row) {
    QStringList cells;
    for (int c = 1; c <= 16; ++c)
        cells << sheet.text(c, row);
    return cells.join(u'|');
}

}  // namespace

// The customer payment by aging sheet on the database under test, and its form.
class TestPayAging : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The printed header carries the current date and time. With the clock fixed,
        // printAndPreview can expect exactly 07/02/2004 09:05.
        Clock::setForTesting(QDateTime(QDate(2004, 7, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        customer(c, QStringLiteral("A1"), QStringLiteral("Alpha Co"));
        customer(c, QStringLiteral("B2"), QStringLiteral("Beta"));
        customer(c, QStringLiteral("C3"), QStringLiteral("Gamma"));
        // Three payments of INV1, a payment and its bounce of INV2, the 61, 90 and 91 day
        // borders, a customer the table does not hold, a blank customer number, a payment
        // without lines and a prepayment, which is not read.
        payment(c, "H1", "PAY", "A1", kDue, "INV1", kDue, 1000);
        payment(c, "H2", "PAY", "A1", kDue.addDays(1), "INV1", kDue, 2000);
        payment(c, "H3", "PAY", "A1", kDue.addDays(30), "INV1", kDue, 3000);
        payment(c, "H4", "PAY", "A1", kDue.addDays(31), "INV2", kDue, 4000);
        // The bounce falls 60 days after the due date, the last day of column 10. Its amount is
        // stored positive; the sheet shows 100.00 in the amount column but -100.00 in the aging
        // column.
        payment(c, "H5", "NSF", "A1", kDue.addDays(60), "INV2", kDue, 10000);
        payment(c, "H6", "PAY", "B2", kDue.addDays(61), "INV3", kDue, 6100);
        payment(c, "H7", "PAY", "B2", kDue.addDays(90), "INV3", kDue, 9000);
        payment(c, "H8", "PAY", "B2", kDue.addDays(91), "INV4", kDue, 9100);
        // Z9 has no customer row, so the sheet prints "*** Not Found ***" as its name. It was paid
        // five days before the due date and therefore lands in column 8 with the payments made on
        // time.
        payment(c, "H9", "PAY", "Z9", QDate(2004, 3, 15), "INV5", QDate(2004, 3, 20), 500);
        payment(c, "HA", "PAY", "", QDate(2004, 3, 16), "INV6", QDate(2004, 3, 16), 600);
        // Only a header is written here, so C3 gets a row with its number and name but no amount,
        // and the 7.00 enters no total.
        receipt(c, "arpayheader", "HB", "PAY", "C3", QDate(2004, 3, 17), 700, "CASH");
        payment(c, "HC", "PRE", "A1", QDate(2004, 3, 12), "INV9", kDue, 800);
        // INV1 is the only invoice given a salesman, so SAM appears on CH1 to CH3 and the last
        // column stays blank on the other rows.
        c.execute("INSERT INTO soinv (invno, custno, salesman) VALUES ('INV1', 'A1', 'SAM')");
        // August: a name of two dozen letters, a ten-character invoice number.
        customer(c, QStringLiteral("T5"), QStringLiteral("Tidewater School Supply"));
        // Paid 14 days after the due date, so the amount belongs in column 9. The August date
        // keeps this payment out of the March to June period whose rows the other tests spell out.
        payment(c, "HD", "PAY", "T5", QDate(2004, 8, 3), "BB-0000001", QDate(2004, 7, 20), 123456);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        grid::setSheetPrintSink(nullptr);
        Clock::setForTesting(std::nullopt);
    }

    // Each border is tested from both sides: 30 days is still column 9 and 31 is column 10,
    // likewise 60 and 61, 90 and 91. Early payments share column 8 with those made on the due
    // date.
    void agingBorders_data() {
        QTest::addColumn<int>("daysLate");
        QTest::addColumn<int>("column");
        QTest::newRow("before the due date") << -5 << 8;
        QTest::newRow("on the due date") << 0 << 8;
        QTest::newRow("1 day") << 1 << 9;
        QTest::newRow("30 days") << 30 << 9;
        QTest::newRow("31 days") << 31 << 10;
        QTest::newRow("60 days") << 60 << 10;
        QTest::newRow("61 days") << 61 << 11;
        QTest::newRow("90 days") << 90 << 11;
        QTest::newRow("91 days") << 91 << 12;
    }
    void agingBorders() {
        QFETCH(int, daysLate);
        QFETCH(int, column);
        QCOMPARE(payaging::agingColumn(kDue.addDays(daysLate), kDue), column);
    }

    void sheet() {
        grid::SheetModel sheet;
        build(sheet, {QDate(2004, 3, 1), QDate(2004, 6, 30), false, {}, {}});
        QCOMPARE(rowText(sheet, 1), payaging::captions().join(u'|'));
        QVERIFY(sheet.bold(1, 1));
        // Rows come in customer number order, the blank number first. Customer and invoice details
        // are printed only where they change, so CH2 starts with five empty cells. The totals
        // follow from the rows: 6 + 10 + 5 = 21.00, 20 + 30 = 50.00, 40 - 100 = -60.00, 61 + 90 =
        // 151.00 and 91.00.
        const QStringList expected{
            "No CustNo|Customer not Specified|INV6|02/09/04|NET30|6.00|03/16/04|6.00|||||CHECK|"
            "PAY|CHA|",
            "A1|Alpha Co|INV1|02/09/04|NET30|10.00|03/10/04|10.00|||||CHECK|PAY|CH1|SAM",
            "|||||20.00|03/11/04||20.00||||CHECK|PAY|CH2|SAM",
            "|||||30.00|04/09/04||30.00||||CHECK|PAY|CH3|SAM",
            "||INV2|02/09/04|NET30|40.00|04/10/04|||40.00|||CHECK|PAY|CH4|",
            "|||||100.00|05/09/04|||-100.00|||CHECK|NSF|CH5|",
            "B2|Beta|INV3|02/09/04|NET30|61.00|05/10/04||||61.00||CHECK|PAY|CH6|",
            "|||||90.00|06/08/04||||90.00||CHECK|PAY|CH7|",
            "||INV4|02/09/04|NET30|91.00|06/09/04|||||91.00|CHECK|PAY|CH8|",
            "C3|Gamma||||||||||||||",
            "Z9|*** Not Found ***|INV5|02/09/04|NET30|5.00|03/15/04|5.00|||||CHECK|PAY|CH9|",
            "|||||||--------------------|--------------------|--------------------|-------------"
            "-------|--------------------||||",
            "||||||Total: |21.00|50.00|-60.00|151.00|91.00||||"};
        // Row 1 holds the captions, so entry i stands in row i + 2. The thirteen entries fill rows
        // 2 to 14, with the rule in row 13 and the totals in row 14.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(rowText(sheet, i + 2), expected.at(i));
        QVERIFY(sheet.bold(7, 14));
        QVERIFY(!sheet.bold(7, 13));
        // Four rows remain below the totals: 14 + 4 = 18. The alignment check on row 18 shows that
        // the right alignment of the aging columns reaches down to them.
        QCOMPARE(sheet.maxRows(), 18);
        QCOMPARE(sheet.align(6, 5), grid::CellAlign::Right);
        QCOMPARE(sheet.align(12, 18), grid::CellAlign::Right);
        QCOMPARE(sheet.align(13, 5), grid::CellAlign::Left);
        // The columns hold what they print, the name what the landscape page leaves between
        // its quarter-inch margins: here more than its share.
        grid::ColumnFit fit(sheet);
        QCOMPARE(sheet.colWidth(14), qMax(fit.width(u"Type", true), fit.width(u"NSF")));
        double width = 0;
        for (int c = 1; c <= sheet.maxCols(); ++c)
            width += sheet.colWidth(c);
        // On a landscape page the long side of the letter sheet is the width. Taking 360 twips, a
        // quarter inch, from each side leaves 10.5 of the 11 inches, and the columns together must
        // fill exactly that. QCOMPARE compares doubles with a tolerance, so rounding in the summed
        // widths does no harm.
        QCOMPARE(width, fit.units(page::kLetterHeight - 2 * 360));
        QVERIFY(sheet.colWidth(2) > 15.5 * 1.3);
        QCOMPARE(sheet.print.markedCols, QList<int>{2});
        QCOMPARE(sheet.print.orientation, 2);
        // Printed, the rule and the totals stay with the last payment line; the customer's
        // number and name would lead every page of columns.
        QCOMPARE(sheet.rowKeep(12), grid::RowKeep::Free);
        QCOMPARE(sheet.rowKeep(13), grid::RowKeep::WithPrevious);
        QCOMPARE(sheet.rowKeep(14), grid::RowKeep::WithPrevious);
        QCOMPARE(sheet.print.keyCols, 2);
    }

    // Chosen customers: the join leaves out the payments of a number without a customer row.
    void chosenCustomers() {
        grid::SheetModel sheet;
        build(sheet, {QDate(2004, 3, 1),
                      QDate(2004, 6, 30),
                      true,
                      QStringLiteral(" AND customer.uid BETWEEN ? AND ?"),
                      {QStringLiteral("B"), QStringLiteral("Z9")}});
        // B2 has three payments in rows 2 to 4 and C3 follows in row 5. The rule in row 6 proves
        // that Z9 was left out, although its number lies within the chosen range.
        QCOMPARE(sheet.text(1, 2), QStringLiteral("B2"));
        QCOMPARE(sheet.text(1, 5), QStringLiteral("C3"));
        QCOMPARE(sheet.text(8, 6), QStringLiteral("--------------------"));
    }

    // With no payments the sheet still gets its captions, rule and totals, in rows 1 to 3, and the
    // same four rows below them, 3 + 4 = 7. Zero totals print as .00, not as blanks.
    void emptyPeriod() {
        grid::SheetModel sheet;
        build(sheet, {QDate(2003, 1, 1), QDate(2003, 1, 31), false, {}, {}});
        QCOMPARE(sheet.text(8, 2), QStringLiteral("--------------------"));
        QCOMPARE(rowText(sheet, 3), QStringLiteral("||||||Total: |.00|.00|.00|.00|.00||||"));
        QCOMPARE(sheet.maxRows(), 7);
    }

    void queriesReadByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        // Both forms of the run are tried, with and without a customer filter, since the filter
        // brings its own condition and parameters into the statement.
        for (const payaging::AgingRun& run :
             {payaging::AgingRun{QDate(2004, 3, 1), QDate(2004, 3, 31), false, {}, {}},
              payaging::AgingRun{QDate(2004, 3, 1),
                                 QDate(2004, 3, 31),
                                 true,
                                 QStringLiteral(" AND customer.uid BETWEEN ? AND ?"),
                                 {QStringLiteral("A"), QStringLiteral("B")}}}) {
            // The statement is the one the sheet code itself builds, so a change to its conditions
            // or joins is checked here against the query plan. Any text returned by scans() fails
            // the test and becomes its message.
            const payaging::Statement q = payaging::paymentLinesQuery(run);
            const QString scan =
                scans(m_db.db(), q.sql, q.params, {"arpayheader", "arpay", "soinv", "customer"});
            QVERIFY2(scan.isEmpty(), qPrintable(scan));
        }
    }

    void criteriaLine() {
        payaging::ar_rptcash form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Customer Payment By Aging Report"));
        QCOMPARE(form.title()->text(), QStringLiteral("Customer Payment By Aging Report"));
        QCOMPARE(form.criteria().fieldList(0)->currentText(), QStringLiteral("Customer No"));
        form.period().box(0)->setText(QStringLiteral("01/01/2004"));
        form.period().box(1)->setText(QStringLiteral("01/31/2004"));
        QCOMPARE(form.criteriaLine(),
                 QStringLiteral(" Selected Date :01/01/2004~01/31/2004  All Customer"));
        // Option 2 switches from all customers to the filter rows. Row 0 keeps its preset field
        // and condition, so typing a value is enough to get "Customer No Begin With A".
        form.criteria().option(2)->click();
        form.criteria().valueBox(0)->setText(QStringLiteral("A"));
        QCOMPARE(form.criteriaLine(),
                 QStringLiteral(" Selected Date :01/01/2004~01/31/2004 Customer No Begin With A "));
        form.criteria().fieldList(1)->setCurrentIndex(3);
        // Setting an index in code does not emit QComboBox::activated, so the handler is run by
        // hand for row 1 before its condition is picked.
        form.criteria().Combo1_Click(1);
        form.criteria().conditionList(1)->setCurrentIndex(1);
        // The value of filter row 1 goes into box 2, not box 1; row 0 used box 0.
        form.criteria().valueBox(2)->setText(QStringLiteral("Boston"));
        QCOMPARE(form.criteriaLine(),
                 QStringLiteral(" Selected Date :01/01/2004~01/31/2004 Customer No Begin With A  "
                                ", City Equals Boston "));
    }

    // Print reaches the default printer once; Preview opens the spread preview without
    // waiting; a bad period or an empty filter row outputs nothing.
    void printAndPreview() {
        payaging::ar_rptcash form;
        form.Form_Load(m_direct.get());
        form.period().box(0)->setText(QStringLiteral("03/01/2004"));
        form.period().box(1)->setText(QStringLiteral("06/30/2004"));
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        form.button(0)->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        // This reference is read again after the refused prints below, to see whether they
        // disturbed the sheet.
        const grid::SheetModel& sheet = form.report().sheet();
        QVERIFY(sheet.print.header.contains(u"/c/f1Customer Payment By Aging Report/n/n"));
        QVERIFY(
            sheet.print.header.contains(u"/l/f2 Selected Date :03/01/2004~06/30/2004  All "
                                        u"Customer/n"));
        QVERIFY(sheet.print.header.contains(u"/l/f2 Date :07/02/2004 09:05 , By :"));
        QVERIFY(sheet.print.header.endsWith(u"/r Page : /p // /pc "));
        QCOMPARE(sheet.print.marginLeft, 360.0);
        QVERIFY(!sheet.print.colHeaders);
        QVERIFY(sheet.print.useDataMax);
        QCOMPARE(sheet.frozenRows(), 1);
        form.button(1)->click();
        fS_spreadpreview* preview = form.report().previewWindow();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QVERIFY(!preview->isModal());
        // The count is still 1, so opening the preview sent nothing to the printer.
        QCOMPARE(int(sink.jobs().size()), 1);
        preview->close();

        // February 30 does not exist, so the period is refused with one message. Row 3 still holds
        // A1 afterwards: the refused run did not clear the sheet built before it.
        form.period().box(0)->setText(QStringLiteral("02/30/2004"));
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.button(0)->click();
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(sheet.text(1, 3), QStringLiteral("A1"));
        // The period is made valid again first, so that the next refusal can only come from the
        // filter row, which is switched on but left blank.
        form.period().box(0)->setText(QStringLiteral("03/01/2004"));
        form.criteria().option(2)->click();
        script.answer(MsgAnswer::Ok);
        form.button(0)->click();
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(script.messages().last(), QStringLiteral("Blank not allowded here"));
        QCOMPARE(int(sink.jobs().size()), 1);
        grid::setSheetPrintSink(nullptr);
    }

    // Printed on its landscape page, every cell but the rules stands whole within the margins.
    void printsCellsWhole() {
        payaging::ar_rptcash form;
        form.Form_Load(m_direct.get());
        form.period().box(0)->setText(QStringLiteral("08/01/2004"));
        form.period().box(1)->setText(QStringLiteral("08/31/2004"));
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        form.button(0)->click();
        grid::setSheetPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        // The sink is detached from the grid by now, but it still owns the recorded job, so this
        // reference stays good until the test ends.
        const page::Document& doc = sink.jobs().front().document;
        QCOMPARE(doc.pageCount(), 1);
        const grid::SheetModel& sheet = form.report().sheet();
        QCOMPARE(rowText(sheet, 2),
                 QStringLiteral("T5|Tidewater School Supply|BB-0000001|02/09/04|NET30|1,234.56|"
                                "08/03/04||1,234.56||||CHECK|PAY|CHD|"));
        // Collects the text of every cell the sheet holds, captions and totals included. The
        // dashes of the rule are left out because they may be cut at the column's edge.
        QStringList texts;
        for (int r = 1; r <= sheet.lastDataRow(); ++r)
            for (int c = 1; c <= sheet.lastDataCol(); ++c)
                if (!sheet.text(c, r).startsWith(u"---"))
                    texts << sheet.text(c, r);
        const QStringList cut = pagegeometry::textsNotPrintedWhole(doc, texts);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // The right margin measured from the left edge of the page, in twips. A text box that ends
        // beyond it would run into the margin even if its text were printed whole.
        const int right = doc.page(1).sizeTwips.width() - 360;
        for (const page::TextRun& run : doc.textRuns(1))
            QVERIFY2(run.box.right() <= right, qPrintable(pagegeometry::describe(run)));
    }

    // Payments of 9,999,999.99, ten in each aging column, print whole and so do the column
    // totals of 99,999,999.90; every page still holds all the columns.
    void printsLargeFiguresWhole() {
        Connection& c = m_db.db();
        const QDate due(2004, 9, 1);
        // One value for each aging column, 8 to 12 in order. The latest payment is 120 days after
        // 09/01/2004, on 12/30/2004, just inside the printed period.
        const int daysLate[] = {0, 15, 45, 75, 120};
        int n = 0;
        for (int days : daysLate)
            for (int i = 0; i < 10; ++i, ++n)
                payment(c, QStringLiteral("L%1").arg(n, 2, 10, QChar(u'0')), "PAY", "B2",
                        due.addDays(days), QStringLiteral("BIG%1").arg(n), due, 999999999);
        payaging::ar_rptcash form;
        form.Form_Load(m_direct.get());
        form.period().box(0)->setText(QStringLiteral("09/01/2004"));
        form.period().box(1)->setText(QStringLiteral("12/31/2004"));
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        form.button(0)->click();
        grid::setSheetPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const QStringList marks = pagegeometry::figuresAsMarks(doc);
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(
            doc, {QStringLiteral("9,999,999.99"), QStringLiteral("99,999,999.90")});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const grid::SheetModel& sheet = form.report().sheet();
        // The totals are the last row holding data. Ten payments of 999,999,999 cents make
        // 9,999,999,990 cents, or 99,999,999.90, a sum in cents too large for a 32-bit integer.
        const int total = sheet.lastDataRow();
        QCOMPARE(sheet.text(7, total), QStringLiteral("Total: "));
        for (int col = 8; col <= 12; ++col)
            QCOMPARE(sheet.text(col, total), QStringLiteral("99,999,999.90"));
        for (int p = 1; p <= doc.pageCount(); ++p) {
            QVERIFY2(doc.contains(p, u"Cust No") && doc.contains(p, u"Salesman"),
                     qPrintable(QString::number(p)));
            for (const page::TextRun& run : doc.textRuns(p))
                QVERIFY2(run.box.right() <= doc.page(p).sizeTwips.width() - 360,
                         qPrintable(pagegeometry::describe(run)));
        }
        picture::savePage(doc, doc.pageCount(), QStringLiteral("payaging-large.png"));
        // The rows went into the database shared by the tests, so both the lines and their headers
        // are removed. The other payments there have numbers starting with H and are not matched.
        c.execute("DELETE FROM arpay WHERE transnum LIKE 'L%'");
        c.execute("DELETE FROM arpayheader WHERE transnum LIKE 'L%'");
    }

    // The sheet of a large company: names of fifteen letters, codes of seven and nine
    // characters, payments of thousands and aging totals of hundreds of thousands. The code
    // columns keep to the codes the sheet holds, so that every name prints whole, and the
    // columns that fill the page print on it: every page holds every column.
    void namesPrintWholeBesideLargeTotals() {
        // A separate database keeps these 600 payments (40 customers, five ages, three each) away
        // from the shared data.
        TestDatabase db;
        Connection& c = db.db();
        const QDate due(2010, 3, 1);
        const int daysLate[] = {0, 15, 45, 75, 120};
        QStringList names;
        int n = 0;
        for (int k = 0; k < 40; ++k) {
            const QString cust = u"C%1"_s.arg(k, 6, 10, QChar(u'0'));
            names << u"Customer %1"_s.arg(k, 6, 10, QChar(u'0'));
            customer(c, cust, names.last());
            for (int days : daysLate)
                for (int i = 0; i < 3; ++i, ++n)
                    payment(c, u"P%1"_s.arg(n, 6, 10, QChar(u'0')), "PAY", cust, due.addDays(days),
                            u"N%1"_s.arg(n, 8, 10, QChar(u'0')), due, 333333 - n);
        }
        DirectTable direct(db.connect());
        payaging::ar_rptcash form;
        form.Form_Load(&direct);
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // QVERIFY and QCOMPARE return from the test when they fail. The guard detaches the sink on
        // every way out, and being declared after the sink it runs before the sink is destroyed.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        const QList<sheetpages::Page> pages =
            printedSheet(form, sink, u"03/01/2010"_s, u"12/31/2010"_s);
        // An empty list may mean that no job was recorded, so this check has to come before the
        // last job is read.
        QVERIFY(!pages.isEmpty());
        const page::Document& doc = sink.jobs().back().document;
        const grid::SheetModel& sheet = form.report().sheet();
        const int total = sheet.lastDataRow();
        // Each column sums 120 payments that fall by one cent from 3,333.33 to 3,327.34. The
        // totals run from 399,647.40 in column 8 down to 399,633.00 in column 12, so all five
        // begin with "399,".
        for (int col = 8; col <= 12; ++col)
            QVERIFY2(sheet.text(col, total).startsWith(u"399,"),
                     qPrintable(sheet.text(col, total)));
        picture::savePage(doc, doc.pageCount(), QStringLiteral("payaging-names-large.png"));
        // Each check returns its complaints as texts, and joining them reports all kinds of
        // failure in one run. The message shows the first twelve at most.
        const QStringList found = pagesOfColumns(pages) + pagegeometry::figuresAsMarks(doc) +
                                  pagegeometry::overlappingTexts(doc) +
                                  pagegeometry::textsWiderThanTheirBox(doc) +
                                  pagegeometry::textsNotPrintedWhole(doc, names);
        QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 12).join(u'\n')));
    }

    // Printed, for each number of paying customers (one more each day), the rule and the
    // totals never open a page without the last payment line, and the columns fit the page;
    // the form printed again and again repeats only the caption row on every page.
    void printedTotalsStayWithPayments() {
        TestDatabase db;
        Connection& c = db.db();
        const QDate first(2010, 1, 1);
        // Customer k pays once, k days after January 1, always 20 days late. A period ending on
        // day d therefore holds exactly d payments, each on a row of its own.
        for (int k = 1; k <= 60; ++k) {
            const QString cust = u"K%1"_s.arg(k, 3, 10, QChar(u'0'));
            customer(c, cust, u"Customer %1"_s.arg(k));
            payment(c, u"T%1"_s.arg(k), "PAY", cust, first.addDays(k), u"INV%1"_s.arg(k),
                    first.addDays(k - 20), 1000 + k);
        }
        DirectTable direct(db.connect());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        payaging::ar_rptcash form;
        form.Form_Load(&direct);
        int broken = 0;
        // Adding one payment at a time moves the closing lines down row by row, so they meet the
        // bottom of the page in every position.
        for (int days = 1; days <= 60; ++days) {
            const QList<sheetpages::Page> pages = printedSheet(
                form, sink, u"01/01/2010"_s, first.addDays(days).toString(u"MM/dd/yyyy"_s));
            QVERIFY(!pages.isEmpty());
            const QStringList found =
                sheetpages::flowBreaks(pages, kClosing) + pagesOfColumns(pages);
            QVERIFY2(found.isEmpty(), qPrintable(u"%1 days: "_s.arg(days) + found.join(u'\n')));
            // The payments plus the rule and the totals: a one-day period gives 3 body lines,
            // sixty days give 62. Rows left over from the previous print of the same form would
            // raise the count.
            QCOMPARE(sheetpages::bodyLineCount(pages), qsizetype(days + 2));
            broken += pages.size() > 1 ? 1 : 0;
        }
        // Guards against an empty success: unless more than ten of the sixty prints ran over one
        // page, the page break rule was hardly exercised.
        QVERIFY(broken > 10);
    }

    // Over the sample company (12/01/2025 to 03/31/2026) likewise, every row printed.
    void samplePagesKeepTotals() {
        const SampleCompany sample;
        // Without a staged sample company there is no table to load the form with, so the test is
        // skipped rather than failed.
        if (!sample.table())
            QSKIP("no staged sample company");
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        payaging::ar_rptcash form;
        form.Form_Load(sample.table());
        const QList<sheetpages::Page> pages =
            printedSheet(form, sink, u"12/01/2025"_s, u"03/31/2026"_s);
        QVERIFY(!pages.isEmpty());
        const QStringList found = sheetpages::flowBreaks(pages, kClosing) + pagesOfColumns(pages);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        const grid::SheetModel& s = form.report().sheet();
        int rows = 0;
        // Starts below the frozen caption row and counts rows with some text. An empty row is just
        // its fifteen bars, so count and size are equal and it adds nothing; one more character
        // makes the size larger and the row counts.
        for (int r = s.frozenRows() + 1; r <= s.lastDataRow(); ++r)
            rows += rowText(s, r).count(u'|') < rowText(s, r).size() ? 1 : 0;
        QCOMPARE(sheetpages::bodyLineCount(pages), qsizetype(rows));
        sheetpages::saveFirstMiddleLast(sink.jobs().back().document, u"payaging-sample"_s);
    }

    void render() {
        payaging::ar_rptcash form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString dir = renderDir();
        QVERIFY(form.grab().save(dir + QStringLiteral("/payaging-form.png")));
        form.criteria().option(2)->click();
        QVERIFY(form.grab().save(dir + QStringLiteral("/payaging-form-filter.png")));
        // Back to all customers before previewing: the filter row was switched on for the picture
        // but never filled in, and a blank row is refused.
        form.criteria().option(0)->click();
        form.period().box(0)->setText(QStringLiteral("03/01/2004"));
        form.period().box(1)->setText(QStringLiteral("06/30/2004"));
        form.button(1)->click();
        fS_spreadpreview* preview = form.report().previewWindow();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QVERIFY(preview->grab().save(dir + QStringLiteral("/payaging-preview.png")));
        preview->close();
    }

private:
    // Builds the sheet without the form, over the connection held by m_direct, so it works only
    // after initTestCase has created that table.
    void build(grid::SheetModel& sheet, const payaging::AgingRun& run) {
        report::ReportReader reader(m_direct->connection());
        payaging::buildPaymentAgingSheet(sheet, reader, run);
    }

    // Declared before m_direct, so it is destroyed after it: the table goes first, then the
    // database it was connected to.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// The test class is declared in a .cpp file, so the code moc generates for its slots has to be
// included here, after the class definition.
QTEST_MAIN(TestPayAging)
#include "tst_payaging.moc"
