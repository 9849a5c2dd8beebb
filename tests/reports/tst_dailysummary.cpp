/*
 * Checks the daily transaction summary from its figures to its printed pages and its workbook. One
 * database is filled once with documents in separate months, and a test picks its data by the
 * period it asks for, so a row added to a month changes what the tests of that month expect. The
 * content tests fill a bare sheet through fill(); the others drive the form by its date boxes and
 * buttons and read what lands in a recording print sink, a preview or an exported file. The clock
 * and the print sink are global settings, so whoever sets them must put them back. Tests that need
 * other data or a broken table build a database of their own.
 */
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/ReportReader.h"
#include "common/spread/fS_spreadpreview.h"
#include "reports/dailysummary/SummarySections.h"
#include "reports/dailysummary/gl_frmBalSheet.h"
#include "tests/reports/CashRecords.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePng.h"
#include "tests/reports/SampleCompany.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/grid/XlsxCells.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/page/PrintSink.h"

using namespace cashrecords;
using namespace Qt::StringLiterals;

namespace {

// Amounts are whole cents. The total is worked out here so that a document always adds up: I1 with
// amount 10000, discount 100, tax 800 and freight 500 gets 10000 + 800 + 500 - 100 = 11200, or
// 112.00. The balance is stored as 0.
void invoice(Connection& c, const char* table, const QString& invno, const QString& type,
             QDate date, const QVariant& flag, const QVariant& name, qint64 amount, qint64 dc,
             qint64 tax, qint64 freight) {
    // The two tables differ in the names of the flag and name columns but take the same ten values
    // in the same order. Any table other than soinv gets the purchase columns, so a new column
    // must go into both texts at the same place.
    const bool sales = QLatin1String(table) == QLatin1String("soinv");
    c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                  (sales ? QStringLiteral(" (invno, type, invdate, arinvflag, shipvia, amount, dc, "
                                          "tax, freight, total, balance) VALUES (?, ?, ?, ?, ?, ?, "
                                          "?, ?, ?, ?, 0)")
                         : QStringLiteral(" (invno, type, invdate, apinvflag, badressname, amount, "
                                          "dc, tax, freight, total, balance) VALUES (?, ?, ?, ?, "
                                          "?, ?, ?, ?, ?, ?, 0)")),
              {invno, type, date, flag, name, money(amount), money(dc), money(tax), money(freight),
               money(amount + tax + freight - dc)});
}

// Gives a row as one comparable string, its cells joined by bars. Only columns 1 to 7 are read, so
// text further right would go unnoticed by the tests that compare rows.
QString rowText(const grid::SheetModel& sheet, int row) {
    QStringList cells;
    for (int c = 1; c <= 7; ++c)
        cells << sheet.text(c, row);
    // Empty cells are dropped at the end only. Those in front stay as bars and show the column:
    // "|UPS|150.00" has UPS in column 2, and a blank row becomes an empty string.
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells.join(u'|');
}

// What the summary's printed lines are: a section's or a block's heading and its caption row,
// and the totals and closing lines of a section.
const sheetpages::GroupLines kSummaryLines{
    [](const sheetpages::Line& l) {
        // Some titles share their row with the captions, as in "Sales|Shipping Method|...", so the
        // title alone marks that row. The return blocks and the vendor payments have their
        // captions on a row of their own, which the second set finds.
        static const QSet<QString> titles{"Sales",    "Return (Sales C/M)",    "Customer Payment",
                                          "Purchase", "Return (Purchase D/M)", "A/P Payment"};
        static const QSet<QString> captions{"Shipping Method", "Vendor", "Pay To"};
        // A caption word counts only together with "Total" on the same line, so a body row that
        // merely begins with such a word is not taken for a heading.
        return titles.contains(l.value(0)) ||
               (captions.contains(l.value(0)) && l.contains(QStringLiteral("Total")));
    },
    [](const sheetpages::Line& l) {
        // These closing lines start with neither "Total " nor "Net ", so they are listed whole.
        // They have to match the printed text to the letter, colon included.
        static const QSet<QString> closing{
            "Bounce Fee Charged :", "Debit Invoice (A/R) :", "Credit Invoice (A/R) :"};
        const QString first = l.value(0);
        return first.startsWith(u"Total ") || first.startsWith(u"Net ") || closing.contains(first);
    }};

// The summary printed by the form for the period, as one job more of the sink; nullptr when it
// printed none or more.
const page::Document* printedDocument(gl_frmBalSheet& form, page::RecordingPrintSink& sink,
                                      const QString& from, const QString& to) {
    // The boxes must be filled before Proceed, which builds the sheet for the period they hold;
    // Print then prints that sheet. The sink has to be installed by the caller beforehand.
    form.dateBox(0)->setText(from);
    form.dateBox(1)->setText(to);
    form.proceedButton()->click();
    // Counted just before Print, so that a sink already holding jobs of earlier periods still
    // shows whether this click added exactly one.
    const std::size_t before = sink.jobs().size();
    form.printButton(0)->click();
    if (sink.jobs().size() != before + 1)
        return nullptr;
    // The document stays in the sink, so the pointer is good only while the sink lives and should
    // be used before the next job is added.
    return &sink.jobs().back().document;
}

// The same, its pages read below the header.
QList<sheetpages::Page> printedSummary(gl_frmBalSheet& form, page::RecordingPrintSink& sink,
                                       const QString& from, const QString& to) {
    const page::Document* doc = printedDocument(form, sink, from, to);
    // No document and a document without pages look the same to the caller: an empty list, which
    // the tests check for first.
    if (!doc)
        return {};
    return sheetpages::readPages(*doc, sheetpages::belowLineHolding(QStringLiteral("Page :")));
}

// Sheet rows count from 1 and the list from 0, so row r stands at index r - 1. Blank rows are
// kept, which lets the tests check the spacing between sections too.
QStringList rows(const grid::SheetModel& sheet) {
    QStringList out;
    for (int r = 1; r <= sheet.maxRows(); ++r)
        out << rowText(sheet, r);
    return out;
}

}  // namespace

// The daily transaction summary on the database under test, and its form.
class TestDailySummary : public QObject {
    Q_OBJECT

private slots:
    // The fixed clock gives the date boxes their default of 05/03/2004 and the page header its
    // print time of 09:05. Without it the expected texts would change from day to day.
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2004, 5, 3), QTime(9, 5)));
        Connection& c = m_db.db();
        const QDate d(2004, 3, 2);
        // March has documents on its first and last day, which must count, and I9 on April 1,
        // which must not. I1 and I2 share a shipping method and add up to one row: 100.00 + 50.00
        // = 150.00.
        invoice(c, "soinv", "I1", "INV", d, 0, "UPS", 10000, 100, 800, 500);
        invoice(c, "soinv", "I2", "INV", QDate(2004, 3, 31), 0, "UPS", 5000, 0, 400, 0);
        invoice(c, "soinv", "M1", "C/M", QDate(2004, 3, 1), 0, "UPS", -2000, 0, -160, 0);
        invoice(c, "soinv", "F1", "B/F", d, QVariant(), QVariant(), 0, 0, 0, 0);
        // With the flag set to 1 this invoice stays out of the sales rows and appears as the 70.00
        // of "Debit Invoice (A/R) :".
        invoice(c, "soinv", "A1", "INV", d, 1, "UPS", 7000, 0, 0, 0);
        invoice(c, "soinv", "I9", "INV", QDate(2004, 4, 1), 0, "UPS", 99900, 0, 0, 0);
        receipt(c, "arpayheader", "P1", "PAY", "C1", d, 3000, "VISA", {}, "Credit Card");
        receipt(c, "arpayheader", "P2", "PAY", "C1", d, 10000, "CHECK", "101");
        // A PDC receipt is left out of the payments: the CHECK row stays at the 100.00 of P2 and
        // does not become 107.77.
        receipt(c, "arpayheader", "P3", "PDC", "C1", d, 777, "CHECK", "102");
        receipt(c, "arpayheader", "N1", "NSF", "C1", d, 10000, "CHECK", "101");
        receipt(c, "apcheck", "R1", "RFN", "C1", d, 2500, "CHECK", "9");
        // Two payments of different types to one payee, 300.00 and 200.00, which the summary shows
        // as one row of 500.00.
        c.execute(
            "INSERT INTO apcheck (transnum, type, custname, paymentdate, amount, paytype, "
            "paysubtype) VALUES ('V1', 'PAY', 'Vendor X', ?, ?, 'CHECK', 'CHECK'), ('V2', "
            "'PRE', 'Vendor X', ?, ?, 'CHECK', 'CHECK')",
            {d, money(30000), d, money(20000)});
        // April: purchases with a return.
        invoice(c, "poinv", "PI1", "INV", QDate(2004, 4, 5), 0, "Vend A", 10000, 0, 0, 1000);
        invoice(c, "poinv", "PD1", "D/M", QDate(2004, 4, 6), 0, "Vend A", -3000, 0, 0, 0);
        // The flag of 1 keeps this purchase out: purchases() expects Vend A alone and a total of
        // 110.00.
        invoice(c, "poinv", "PX1", "INV", QDate(2004, 4, 6), 1, "Vend B", 5000, 0, 0, 0);
        // January 2005: amounts of thousands, for the workbook.
        invoice(c, "soinv", "J1", "INV", QDate(2005, 1, 10), 0, "Truck", 2733395, 0, 0, 0);
        invoice(c, "soinv", "J2", "INV", QDate(2005, 1, 11), 0, "FedEx", 411400, 0, 0, 0);
        invoice(c, "soinv", "JM", "C/M", QDate(2005, 1, 12), 0, "FedEx", -1250, 0, 0, 0);
        // June 2006: the sums of a company of a million documents, three quarters of a
        // billion.
        const QDate june(2006, 6, 5);
        // These amounts in cents are far beyond 32 bits, so each step from here to the printed
        // text has to carry them in a wider type.
        invoice(c, "soinv", "B1", "INV", june, 0, "UPS", 75222002166, 0, 0, 480193505);
        receipt(c, "arpayheader", "BP1", "PAY", "C1", june, 75702195671, "CHECK", "101");
        receipt(c, "arpayheader", "BP2", "NSF", "C1", june, 1000, "CHECK", "101");
        receipt(c, "apcheck", "BR1", "RFN", "C1", june, 2500, "CHECK", "9");
        invoice(c, "poinv", "BPI1", "INV", june, 0, "Vend A", 75222002166, 0, 0, 480193505);
        invoice(c, "poinv", "BPD1", "D/M", june, 0, "Vend A", -3000, 0, 0, 0);
        // The forms and fill() read over a second connection to the same database, not over the
        // one that wrote the rows.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        // Both settings outlive the test object. The sink is cleared here as well because a check
        // that fails midway leaves its test before the line that would clear it.
        grid::setSheetPrintSink(nullptr);
        Clock::setForTesting(std::nullopt);
    }

    // Compares the whole sheet, blank rows included. The net lines follow from the blocks above
    // them: sales 166.00 less returns 21.60 is 144.40, and payments 130.00 less the bounced 100.00
    // is 30.00, less the refund 25.00 is 5.00.
    void march() {
        grid::SheetModel sheet;
        sheet.setMaxCols(10);
        fill(sheet, QDate(2004, 3, 1), QDate(2004, 3, 31));
        const QStringList expected{"Sales|Shipping Method|Amount|D/C|Tax|Freight|Total",
                                   "|UPS|150.00|1.00|12.00|5.00|166.00",
                                   "|Total Sales :|150.00|1.00|12.00|5.00|166.00",
                                   "",
                                   "Return (Sales C/M)",
                                   "|Shipping Method|Amount|D/C|Tax|Freight|Total",
                                   "|UPS|-20.00|.00|-1.60|.00|-21.60",
                                   "|Total Return :|-20.00|.00|-1.60|.00|-21.60",
                                   "",
                                   "|Net Sales (Sales - Return) :|130.00|1.00|10.40|5.00|144.40",
                                   "|Debit Invoice (A/R) :|70.00",
                                   "",
                                   "Customer Payment||Paytype|Subtype|Total",
                                   "||CHECK||100.00",
                                   "||C/C|VISA|30.00",
                                   "|Total Payment:|||130.00",
                                   "",
                                   "|Bouce Check|CHECK||100.00",
                                   "|Total Payment - Bounced Check:|||30.00",
                                   "",
                                   "|Refund to Customer|CHECK||25.00",
                                   "|Total Payment - Bounce CK - Refund :|||5.00",
                                   "",
                                   "A/P Payment",
                                   "|Pay To|Paytype|Subtype|Total",
                                   "|Vendor X|CHECK||500.00",
                                   "|Total A/P Payment:|||500.00"};
        QCOMPARE(rows(sheet), expected);
        // The arguments are column, then row. A title is bold but the heading beside it is not;
        // total and net rows are bold beyond their last figure, here as far as column 10, while an
        // ordinary row such as row 7 is not.
        QVERIFY(sheet.bold(1, 1));
        QVERIFY(!sheet.bold(2, 1));
        QVERIFY(sheet.bold(10, 3));
        QVERIFY(sheet.bold(7, 10));
        QVERIFY(!sheet.bold(3, 7));
        QCOMPARE(sheet.fontSize(1, 1), 10.0);
        QCOMPARE(sheet.fontSize(2, 1), sheet.font().size);
        QCOMPARE(sheet.fontSize(2, 3), sheet.font().size);
    }

    // The titles of the sections and of their return blocks stand in column 1 in bold 10
    // points, on the sheet and on its printed page; the headings beside them keep the sheet's
    // size.
    void titleCellsAtTen() {
        gl_frmBalSheet form;
        form.Form_Load(m_direct.get());
        // March and April together are needed to get all six titles: the sales returns lie in
        // March, the purchases and their return in April.
        form.dateBox(0)->setText(QStringLiteral("03/01/2004"));
        form.dateBox(1)->setText(QStringLiteral("04/30/2004"));
        form.proceedButton()->click();
        // Nothing is sent to a printer here, so the print settings are applied by hand before the
        // sheet is rendered directly.
        form.setupPrint();
        const grid::SheetModel& sheet = form.sheet()->sheet();
        const auto doc = grid::renderSheet(sheet);
        for (int p = 1; p <= doc->pageCount(); ++p)
            savePagePng(*doc, p, renderPath(QStringLiteral("dailysummary-sheet-%1.png").arg(p)));
        // Finds the first text run that equals the text exactly, page by page. If there is none it
        // returns an empty run, which is why the text is checked before the font.
        const auto printed = [&](const QString& text) {
            for (int p = 1; p <= doc->pageCount(); ++p)
                for (const page::TextRun& run : doc->textRuns(p))
                    if (run.text == text)
                        return run;
            return page::TextRun{};
        };
        const QStringList titles{"Sales",    "Return (Sales C/M)",    "Customer Payment",
                                 "Purchase", "Return (Purchase D/M)", "A/P Payment"};
        for (const QString& title : titles) {
            int row = 0;
            // Sheet rows start at 1, so 0 can stand for "not found"; the loop ends at the first
            // match.
            for (int r = 1; r <= sheet.maxRows() && !row; ++r)
                row = sheet.text(1, r) == title ? r : 0;
            QVERIFY2(row > 0, qPrintable(title));
            QCOMPARE(sheet.fontSize(1, row), 10.0);
            QVERIFY(sheet.bold(1, row));
            const page::TextRun run = printed(title);
            QVERIFY2(!run.text.isEmpty(), qPrintable(title));
            QCOMPARE(run.font.size, 10.0);
            QVERIFY(run.font.bold);
        }
        const page::TextRun heading = printed(QStringLiteral("Shipping Method"));
        QCOMPARE(heading.font.size, sheet.font().size);
        QVERIFY(!heading.font.bold);
    }

    // Printed from the form, the amounts and the headings over them stand right-aligned in
    // their cells, the captions and pay types at the left; the heading row carries none of
    // the grid's column letters.
    void printedFiguresStandRight() {
        gl_frmBalSheet form;
        form.Form_Load(m_direct.get());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const page::Document* printed =
            printedDocument(form, sink, QStringLiteral("03/01/2004"), QStringLiteral("04/30/2004"));
        // The sink is taken out before the first check, because a failing QVERIFY returns at once
        // and would leave a pointer to a local object behind. The document itself stays in the
        // sink and can still be read.
        grid::setSheetPrintSink(nullptr);
        QVERIFY(printed);
        const page::Document& doc = *printed;
        // The digits before the point are optional, since amounts below one print without a zero:
        // ".00" and "-1.60" match, while a date or a page number does not.
        static const QRegularExpression amount(QStringLiteral("^-?[0-9,]*\\.[0-9]{2}$"));
        // The sheet has ten columns, so a lone letter from A to J can only be one of the grid's
        // column headings.
        static const QRegularExpression letter(QStringLiteral("^[A-J]$"));
        const QStringList right{"Amount", "D/C", "Tax", "Freight", "Total"};
        const QStringList left{"Shipping Method", "Paytype", "Subtype",      "CHECK",
                               "Vendor",          "Pay To",  "Total Sales :"};
        int amounts = 0;
        QSet<QString> seen;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            for (const page::TextRun& run : doc.textRuns(p)) {
                const QString text = run.text.trimmed();
                QVERIFY2(!letter.match(text).hasMatch(), qPrintable(pagegeometry::describe(run)));
                if (amount.match(text).hasMatch() || right.contains(text)) {
                    // Adds one for a figure and nothing for a heading, so the count checked at the
                    // end is of amounts alone.
                    amounts += amount.match(text).hasMatch();
                    QVERIFY2(run.align == page::HAlign::Right,
                             qPrintable(pagegeometry::describe(run)));
                } else if (left.contains(text)) {
                    seen.insert(text);
                    QVERIFY2(run.align == page::HAlign::Left,
                             qPrintable(pagegeometry::describe(run)));
                }
            }
        }
        // These two checks keep the test from passing on an almost empty page: enough amounts must
        // have been tested, and each of the left-hand texts must have turned up at least once.
        QVERIFY(amounts > 30);
        QCOMPARE(seen.size(), left.size());
        savePagePng(doc, 1, renderPath(QStringLiteral("dailysummary-figures-1.png")));
    }

    // The sums of a company of a million documents print whole, the payment and purchase totals
    // in the room their rows leave beside them, over no other text.
    void millionDocumentSumsPrintWhole() {
        gl_frmBalSheet form;
        form.Form_Load(m_direct.get());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const page::Document* printed =
            printedDocument(form, sink, QStringLiteral("06/01/2006"), QStringLiteral("06/30/2006"));
        grid::setSheetPrintSink(nullptr);
        QVERIFY(printed);
        const page::Document& doc = *printed;
        // The sales, their freight and total (the purchases' too), the payments, less the bounced
        // check of 10.00, less the refund of 25.00.
        const QStringList figures{u"752,220,021.66"_s, u"4,801,935.05"_s, u"757,021,956.71"_s,
                                  u"757,021,946.71"_s, u"757,021,921.71"_s};
        // Each helper returns a list of complaints, and the lists are joined so that one failure
        // shows them all. The last one also looks for the five sums above, so a figure that is
        // missing fails like one that is cut.
        QStringList found =
            pagegeometry::figuresAsMarks(doc) + pagegeometry::textsWiderThanTheirBox(doc) +
            pagegeometry::overlappingTexts(doc) + pagegeometry::textsNotPrintedWhole(doc, figures);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        savePagePng(doc, 1, renderPath(QStringLiteral("dailysummary-million-1.png")));
    }

    // "To Excel" from the preview: every amount of the sheet is a number in the workbook, to
    // the cent, shown with its thousands separator and two decimals; captions, headings and
    // pay types stay strings; the worksheet is "Sheet1".
    void workbookHoldsAmountsAsNumbers() {
        gl_frmBalSheet form;
        form.Form_Load(m_direct.get());
        // The period runs from March 2004 to January 2005, which brings together returns,
        // purchases, zero amounts and figures with a thousands separator.
        form.dateBox(0)->setText(QStringLiteral("03/01/2004"));
        form.dateBox(1)->setText(QStringLiteral("01/31/2005"));
        form.proceedButton()->click();
        form.printButton(1)->click();
        QVERIFY(form.previewWindow());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Export.xlsx"));
        Dialogs::Script script;
        // The answers must be queued before the click, in the order the dialogs come: first the
        // file name, then the OK to the closing message.
        script.answerFile(path).answer(MsgAnswer::Ok);
        form.previewWindow()->fpSpread1_ButtonClicked(10, 2);  // "To Excel"
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Report exported successfully")});
        form.previewWindow()->close();

        const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
        QCOMPARE(book.sheetNames, QStringList{QStringLiteral("Sheet1")});
        const grid::SheetModel& sheet = form.sheet()->sheet();
        static const QRegularExpression amount(QStringLiteral("^-?[0-9,]*\\.[0-9]{2}$"));
        int amounts = 0;
        int texts = 0;
        QSet<QString> seen;
        // A total stands apart from the rows it adds up: from a total that closes rows of
        // figures on, the sheet's rows come one blank worksheet row lower.
        const auto bookRowEmpty = [&](int row) {
            for (int c = 1; c <= sheet.maxCols(); ++c)
                if (book.cells.contains(grid::columnLetters(c) + QString::number(row)))
                    return false;
            return true;
        };
        // Sheet row r is looked up in worksheet row r + shift. The shift only grows, by one for
        // each blank row that the export put in above a total.
        int shift = 0;
        for (int r = 1; r <= sheet.maxRows(); ++r) {
            bool figures = false;
            // True as soon as the row holds any text, not only figures. It keeps the sheet's own
            // blank rows from being taken for an inserted one.
            for (int c = 1; c <= sheet.maxCols(); ++c)
                figures = figures || !sheet.text(c, r).isEmpty();
            // A row kept with the one before it is where a blank row may have been put in. Say
            // such a total is in sheet row 5 with the shift at 0: if worksheet row 5 is empty and
            // row 6 is not, the shift becomes 1, and the sheet's row 6 is then expected in
            // worksheet row 7.
            if (figures && sheet.rowKeep(r) == grid::RowKeep::WithPrevious &&
                bookRowEmpty(r + shift) && !bookRowEmpty(r + shift + 1))
                ++shift;
            for (int c = 1; c <= sheet.maxCols(); ++c) {
                const QString text = sheet.text(c, r);
                if (text.isEmpty())
                    continue;
                const QString ref = grid::columnLetters(c) + QString::number(r + shift);
                QVERIFY2(book.cells.contains(ref), qPrintable(ref + u' ' + text));
                const xlsxcells::Cell cell = book.cells.value(ref);
                const QString where = ref + u' ' + text + u' ' + cell.type + u' ' + cell.value;
                QVERIFY2(cell.bold == sheet.bold(c, r), qPrintable(where));
                if (amount.match(text).hasMatch()) {
                    ++amounts;
                    seen.insert(text);
                    QVERIFY2(cell.isNumber(), qPrintable(where));
                    // Removing the separators and the point leaves the cents: "27,333.95" gives
                    // 2733395 and "-12.50" gives -1250. The copy is needed because remove()
                    // changes the string it is called on.
                    const qint64 cents = QString(text).remove(u',').remove(u'.').toLongLong();
                    // An exact comparison of doubles works here, since dividing whole cents by 100
                    // gives the double nearest to the decimal value, the same one that reading the
                    // text "27333.95" gives.
                    QVERIFY2(cell.value.toDouble() == double(cents) / 100, qPrintable(where));
                    // An amount below one is shown without a leading zero, so its format must not
                    // add one: ".00" goes with "#,###.00", and "-12.50" with "#,##0.00".
                    const bool zeroShown = !text.startsWith(u'.') && !text.startsWith(u"-.");
                    QCOMPARE(cell.format,
                             zeroShown ? QStringLiteral("#,##0.00") : QStringLiteral("#,###.00"));
                } else {
                    ++texts;
                    QVERIFY2(cell.isString(), qPrintable(where));
                    QCOMPARE(cell.text, text);
                }
            }
        }
        // The loop only proves that the sheet's texts are in the workbook. Equal counts prove the
        // reverse, that the workbook has no cell besides them.
        QCOMPARE(book.cells.size(), amounts + texts);
        // At least one blank row must have been met, or the handling of the shift above would have
        // gone untested.
        QVERIFY(shift > 0);
        QVERIFY(amounts > 40);
        QVERIFY(texts > 30);
        // Amounts that must have been among those checked: two with a thousands separator, a
        // negative one and a zero.
        for (const char* shown : {"27,333.95", "4,114.00", "-12.50", ".00"})
            QVERIFY2(seen.contains(QString::fromLatin1(shown)), shown);
    }

    void purchases() {
        grid::SheetModel sheet;
        sheet.setMaxCols(10);
        // Starts on April 2 to leave out the sales invoice of April 1, so the period holds
        // purchases only.
        fill(sheet, QDate(2004, 4, 2), QDate(2004, 4, 30));
        const QStringList all = rows(sheet);
        const int at = int(all.indexOf(QStringLiteral("Purchase|Vendor|Amount|Freight|Total")));
        // Asks for more than 0, not just for a match, because the comparison starts one row
        // earlier, at the blank row that has to stand above the section.
        QVERIFY(at > 0);
        QCOMPARE(
            all.mid(at - 1, 10),
            (QStringList{"", "Purchase|Vendor|Amount|Freight|Total", "|Vend A|100.00|10.00|110.00",
                         "|Total Purchase :|100.00|10.00|110.00", "", "Return (Purchase D/M)",
                         "|Vendor|Amount|Freight|Total", "|Vend A|-30.00|.00|-30.00",
                         "|Total Return :|-30.00|.00|-30.00", ""}));
        // The ten rows compared above end at index at + 8, so this is the row right after them. It
        // is the purchases less the return: 100.00 - 30.00 = 70.00 and 110.00 - 30.00 = 80.00.
        QCOMPARE(all.value(at + 9),
                 QStringLiteral("|Net Purchase (Purchase - Return) :|70.00|10.00|80.00"));
    }

    // Nothing in the database is as old as January 2003. The sales keep their heading and a total
    // of zeros and both payment sections say that nothing was found, while the returns, the net
    // lines and the purchases leave no rows at all.
    void emptyPeriod() {
        grid::SheetModel sheet;
        sheet.setMaxCols(10);
        fill(sheet, QDate(2003, 1, 1), QDate(2003, 1, 31));
        QCOMPARE(rows(sheet),
                 (QStringList{"Sales|Shipping Method|Amount|D/C|Tax|Freight|Total",
                              "|Total Sales :|.00|.00|.00|.00|.00", "", "",
                              "Customer Payment||Paytype|Subtype|Total", "||No Payment Found", "",
                              "A/P Payment", "|Pay To|Paytype|Subtype|Total",
                              "||No A/P Payment Found"}));
    }

    void amountTexts_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // Zero and amounts below one have no digit before the point, which the patterns and the
        // workbook formats in the other tests count on.
        QTest::newRow("zero") << qint64(0) << ".00";
        QTest::newRow("half") << qint64(50) << ".50";
        QTest::newRow("negative") << qint64(-123450) << "-1,234.50";
    }
    void amountTexts() {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(dailysummary::amountText(Money::fromCents(cents)), text);
    }

    void queriesReadByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        const QDate f(2004, 3, 1);
        const QDate t(2004, 3, 31);
        // Every statement of the summary is tried with the same March period. A new one has to be
        // added to this list to be covered, and a table it reads to the list of names below.
        for (const dailysummary::Statement& q :
             {dailysummary::salesQuery(f, t), dailysummary::receiptsQuery(f, t),
              dailysummary::bouncesQuery(f, t), dailysummary::refundsQuery(f, t),
              dailysummary::purchasesQuery(f, t), dailysummary::vendorPaymentsQuery(f, t)}) {
            const QString scan =
                scans(m_db.db(), q.sql, q.params, {"soinv", "poinv", "arpayheader", "apcheck"});
            // An empty result means there is nothing to report for the four tables. Otherwise the
            // message shows the statement along with what was found.
            QVERIFY2(scan.isEmpty(), qPrintable(q.sql + u'\n' + scan));
        }
    }

    void dateBoxes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("messages");
        QTest::newRow("digits") << "010598"
                                << "01/05/1998" << 0;
        QTest::newRow("two-digit year") << "01/05/98"
                                        << "01/05/1998" << 0;
        // An empty box quietly takes the day of the test clock. A text that is no date ends up
        // with the same day, but only after one message.
        QTest::newRow("empty") << ""
                               << "05/03/2004" << 0;
        QTest::newRow("no date") << "13/45/98"
                                 << "05/03/2004" << 1;
    }
    void dateBoxes() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, messages);
        gl_frmBalSheet form;
        form.Form_Load(m_direct.get());
        form.dateBox(0)->setText(typed);
        Dialogs::Script script;
        // An answer is queued only for the row that expects a message.
        if (messages)
            script.answer(MsgAnswer::Ok);
        form.checkDateBox(0);
        // The script has to be alive during checkDateBox(), as it both answers the message and
        // counts it.
        QCOMPARE(form.dateBox(0)->text(), shown);
        QCOMPARE(int(script.messages().size()), messages);
    }

    // Proceed twice gives one sheet; Print reaches the default printer, Preview is modeless;
    // the header holds the title and the boxes' texts.
    void formRun() {
        gl_frmBalSheet form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Daily Transaction Summary Report"));
        QCOMPARE(form.dateBox(0)->text(), QStringLiteral("05/03/2004"));
        form.dateBox(0)->setText(QStringLiteral("03/01/2004"));
        form.dateBox(1)->setText(QStringLiteral("03/31/2004"));
        form.proceedButton()->click();
        // Kept to compare with the second Proceed, which must replace the rows and not add to
        // them. The 27 rows are those that march() lists in full.
        const QStringList once = rows(form.sheet()->sheet());
        form.proceedButton()->click();
        QCOMPARE(rows(form.sheet()->sheet()), once);
        QCOMPARE(once.size(), 27);
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // Set before Print, since the header checked below has to carry this title and not the one
        // the form starts with.
        form.title()->setText(QStringLiteral("March"));
        form.printButton(0)->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        const QString header = form.sheet()->sheet().print.header;
        // The print date and time come from the test clock and the period from the two boxes, so
        // this string depends on all three being set as above.
        QCOMPARE(header,
                 QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1March/n/fz\"8\"/fb0/fi0/fu0/fk0/"
                                "fs2/l/f2 Print Date 05/03/2004  09:05   PERIOD FROM : 03/01/2004  "
                                "TO : 03/31/2004/r Page : /p // /pc /n/n"));
        QVERIFY(!form.sheet()->sheet().print.colHeaders);
        QVERIFY(!form.sheet()->sheet().print.grid);
        form.printButton(1)->click();
        QVERIFY(form.previewWindow());
        QVERIFY(form.previewWindow()->isVisible());
        QVERIFY(!form.previewWindow()->isModal());
        // Still the one job from Print: opening the preview must not send anything to the printer.
        QCOMPARE(int(sink.jobs().size()), 1);
        form.previewWindow()->close();
        grid::setSheetPrintSink(nullptr);
    }

    // A vendor's or payee's name too long for its column prints whole in a smaller size, inside
    // its box, never cut.
    void longNamesCutAfterAWord() {
        TestDatabase db;
        Connection& c = db.db();
        const QString name = u"Wholesale Wombat Wares of Westwood Wharf Warehouse"_s;
        const QDate d(2004, 6, 2);
        // The name has to appear in two places, so it is given to a purchase return here and to a
        // vendor payment below. The summary of June 2004 then prints it once under "Vendor" and
        // once under "Pay To".
        invoice(c, "poinv", "PD9", "D/M", d, 0, name, -3000, 0, 0, -500);
        c.execute(
            "INSERT INTO apcheck (transnum, type, custname, paymentdate, amount, paytype, "
            "paysubtype) VALUES ('V9', 'PAY', ?, ?, ?, 'CHECK', 'CHECK')",
            {name, d, money(30000)});
        DirectTable direct(db.connect());
        gl_frmBalSheet form;
        form.Form_Load(&direct);
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // Declared after the sink and so run before the sink is destroyed, also when a check fails
        // and leaves the test early.
        const auto reset = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        QVERIFY(!printedSummary(form, sink, u"06/01/2004"_s, u"06/30/2004"_s).isEmpty());
        const page::Document& doc = sink.jobs().back().document;
        QStringList printed;
        for (int p = 1; p <= doc.pageCount(); ++p)
            for (const page::TextRun& run : doc.textRuns(p))
                if (run.text.startsWith(u"Wholesale"))
                    printed << run.text;
        // Each run must equal the full name. A name that was cut or wrapped onto a second line
        // would show up here as a shorter text.
        QCOMPARE(printed, (QStringList{name, name}));
        QCOMPARE(pagegeometry::namesBrokenInWords(doc, name.split(u' ')), QStringList());
        QCOMPARE(pagegeometry::textsWiderThanTheirBox(doc), QStringList());
        savePagePng(doc, 1, renderPath(u"dailysummary-long-names-1.png"_s));
    }

    // A section whose statement fails shows its error and stops; nothing prints until a
    // Proceed that succeeds.
    void failingSection() {
        TestDatabase broken;
        // Only the purchases lose their table, so the other sections could still be read. The form
        // must refuse to print a summary that is complete except for one section.
        broken.db().execute("DROP TABLE poinv");
        DirectTable direct(broken.connect());
        gl_frmBalSheet form;
        form.Form_Load(&direct);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.proceedButton()->click();
        // Exactly one message: the run must end at the first failure and not go on to report more.
        QCOMPARE(int(script.messages().size()), 1);
        QVERIFY(!form.printable());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // Both ways out are tried, the printer and the preview. Neither may produce anything or
        // ask a question, as the one queued answer is already used up.
        form.printButton(0)->click();
        form.printButton(1)->click();
        QCOMPARE(int(sink.jobs().size()), 0);
        QVERIFY(!form.previewWindow());
        grid::setSheetPrintSink(nullptr);
    }

    // Printed, wherever the page break falls (each further day adds a shipping method to the
    // sales), no page ends with a section's or a block's heading or its caption row, and none
    // starts with a total or the sales section's closing lines.
    void printedSectionsKeepTogether() {
        TestDatabase db;
        Connection& c = db.db();
        const QDate first(2010, 1, 1);
        // The first day is in every period, so these rows fill all the other sections with a fixed
        // number of lines. A1 and A2, flagged 1, are there to bring up the debit and the credit
        // closing line of the sales.
        invoice(c, "soinv", "M1", "C/M", first, 0, "Truck", -2000, 0, -160, 0);
        invoice(c, "soinv", "M2", "C/M", first, 0, "UPS", -1000, 0, 0, 0);
        invoice(c, "soinv", "F1", "B/F", first, QVariant(), QVariant(), 0, 0, 0, 0);
        invoice(c, "soinv", "A1", "INV", first, 1, "UPS", 7000, 0, 0, 0);
        invoice(c, "soinv", "A2", "C/M", first, 1, "UPS", -700, 0, 0, 0);
        receipt(c, "arpayheader", "P1", "PAY", "C1", first, 3000, "VISA", {}, "Credit Card");
        receipt(c, "arpayheader", "P2", "PAY", "C1", first, 10000, "CHECK", "101");
        receipt(c, "arpayheader", "P3", "PAY", "C1", first, 500, "CASH");
        receipt(c, "arpayheader", "N1", "NSF", "C1", first, 10000, "CHECK", "101");
        receipt(c, "apcheck", "R1", "RFN", "C1", first, 2500, "CHECK", "9");
        for (int v = 1; v <= 5; ++v) {
            invoice(c, "poinv", u"PI%1"_s.arg(v), "INV", first, 0, u"Vendor %1"_s.arg(v), 10000, 0,
                    0, 1000);
            c.execute(
                "INSERT INTO apcheck (transnum, type, custname, paymentdate, amount, paytype, "
                "paysubtype) VALUES (?, 'PAY', ?, ?, ?, 'CHECK', 'CHECK')",
                {u"V%1"_s.arg(v), u"Vendor %1"_s.arg(v), first, money(1000 * v)});
        }
        invoice(c, "poinv", "PD1", "D/M", first, 0, "Vendor 1", -3000, 0, 0, 0);
        invoice(c, "poinv", "PD2", "D/M", first, 0, "Vendor 2", -300, 0, 0, 0);
        // One invoice a day from January 2 to March 22, each with a shipping method of its own
        // from VIA01 to VIA80, so that each gets its own row and does not add to another's.
        for (int day = 1; day <= 80; ++day)
            invoice(c, "soinv", u"I%1"_s.arg(day), "INV", first.addDays(day), 0,
                    u"VIA%1"_s.arg(day, 2, 10, QChar(u'0')), 1000 + day, 0, 0, 0);
        DirectTable direct(db.connect());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        gl_frmBalSheet form;
        form.Form_Load(&direct);
        int broken = 0;
        // Every pass ends the period one day later and so puts one more row into the sales. All
        // that follows moves down by a row, and the page break passes through the sections line by
        // line.
        for (int days = 1; days <= 80; ++days) {
            const QList<sheetpages::Page> pages = printedSummary(
                form, sink, u"01/01/2010"_s, first.addDays(days).toString(u"MM/dd/yyyy"_s));
            QVERIFY(!pages.isEmpty());
            const QStringList found = sheetpages::flowBreaks(pages, kSummaryLines);
            QVERIFY2(found.isEmpty(), qPrintable(u"%1 days: "_s.arg(days) + found.join(u'\n')));
            // Counts the periods that take more than one page. A summary that fits on one page has
            // no break to test.
            broken += pages.size() > 1 ? 1 : 0;
        }
        QVERIFY(broken > 60);  // most periods run onto a second page
    }

    // The summary printed over the sample company (12/01/2025 to 03/31/2026): its sections
    // kept together as above, every row printed.
    void samplePagesKeepSections() {
        const SampleCompany sample;
        // The sample company is optional; without it there is no table to load the form with.
        if (!sample.table())
            QSKIP("no staged sample company");
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        gl_frmBalSheet form;
        form.Form_Load(sample.table());
        const QList<sheetpages::Page> pages =
            printedSummary(form, sink, u"12/01/2025"_s, u"03/31/2026"_s);
        QVERIFY(!pages.isEmpty());
        const QStringList found = sheetpages::flowBreaks(pages, kSummaryLines);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        const grid::SheetModel& s = form.sheet()->sheet();
        // Blank rows are left out, because the page is compared by its lines of text. With equal
        // counts no row was lost at a page break and none was printed twice.
        int rows = 0;
        for (int r = 1; r <= s.lastDataRow(); ++r)
            rows += rowText(s, r).isEmpty() ? 0 : 1;
        QCOMPARE(sheetpages::bodyLineCount(pages), qsizetype(rows));
        sheetpages::saveFirstMiddleLast(sink.jobs().back().document, u"dailysummary-sample"_s);
    }

    void render() {
        gl_frmBalSheet form;
        form.Form_Load(m_direct.get());
        form.show();
        // The form must be on screen before it is grabbed. The test checks only that the pictures
        // can be saved; what they show is left to the eye.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.dateBox(0)->setText(QStringLiteral("03/01/2004"));
        form.dateBox(1)->setText(QStringLiteral("03/31/2004"));
        form.proceedButton()->click();
        const QString dir = renderDir();
        QVERIFY(form.grab().save(dir + QStringLiteral("/dailysummary-form.png")));
        form.printButton(1)->click();
        QVERIFY(form.previewWindow());
        QVERIFY(QTest::qWaitForWindowExposed(form.previewWindow()));
        QVERIFY(
            form.previewWindow()->grab().save(dir + QStringLiteral("/dailysummary-preview.png")));
        form.previewWindow()->close();
    }

private:
    // Fills a sheet without the form, over the same connection that the form tests use. The caller
    // sets the number of columns first.
    void fill(grid::SheetModel& sheet, QDate from, QDate to) {
        report::ReportReader reader(m_direct->connection());
        dailysummary::fillSummary(sheet, reader, from, to);
    }

    // Members are destroyed in reverse order, so the connection in m_direct goes before the
    // database it was opened on. Keep them in this order.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// The test class is declared in this source file, so the moc output has to be included below it;
// without that the slots would not be found and the test would not link.
QTEST_MAIN(TestDailySummary)
#include "tst_dailysummary.moc"
