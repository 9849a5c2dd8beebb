/*
 * Runs the report forms over the sample company and checks the workbooks their sheets are exported
 * to. Every test goes through workbookOf, which loads a form, sets its criteria, clicks its print
 * button, writes the sheet to an xlsx file in a temporary directory and reads that file back as
 * cells keyed by reference. The tests then look at the cells alone, not at the forms. The sample's
 * table and the temporary directory are shared by all runs, and the report user is a global that
 * has to be set before a form runs.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "common/ReportBase.h"
#include "common/report/PeriodRange.h"
#include "common/report/SheetReport.h"
#include "reports/dailysummary/gl_frmBalSheet.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "reports/payaging/ar_rptcash.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/purchperiod/po_pivot.h"
#include "reports/reorderrpt/inv_rptreordPoint.h"
#include "reports/salesperiod/so_pivot.h"
#include "reports/soopencust/so_soStatuscust.h"
#include "reports/soopenitem/so_soStatus.h"
#include "reports/topsales/mm_rptop10.h"
#include "tests/reports/SampleCompany.h"
#include "tests/ui/grid/XlsxCells.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/grid/Workbook.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

namespace {

// The value travels through the test table as an int and is cast back in the test. Some pairs
// share one form in workbookOf and differ by a click there: plain and matrix orders, delivery and
// parcel list.
enum class Program {
    OpenOrdersByItem,
    OpenOrdersByCustomer,
    OpenOrdersByItemMatrix,
    OpenOrdersByCustomerMatrix,
    OpenPurchaseOrders,
    SalesByPeriod,
    PurchasesByPeriod,
    PaymentAging,
    DeliveryList,
    ParcelList,
    TopSales,
    ReorderPoint,
    DailySummary,
};

// The row and column of a cell reference ("AB12": 12 and 28).
std::pair<int, int> place(const QString& ref) {
    // Column letters count in base 26 with A as 1 and no zero digit: in "AB12" the A gives 1, then
    // the B gives 1 * 26 + 2 = 28. The letters have to be capitals, since the sum is taken from
    // 'A'.
    int col = 0;
    int i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i)
        col = col * 26 + (ref.at(i).unicode() - 'A' + 1);
    // What follows the letters is the row; with no digits there toInt gives 0, which is no row of
    // a sheet.
    return {ref.mid(i).toInt(), col};
}

// Five signs in a row make a rule, wherever they stand in the text, so a code with a single hyphen
// such as "A-10" is not taken for one.
bool isRuleText(const QString& text) {
    return text.contains(u"-----") || text.contains(u"=====");
}

}  // namespace

// The workbooks of the sheet programs over the staged sample company (12/01/2025 to
// 03/31/2026), as "To Excel" writes them and a spreadsheet reads them: the caption row first,
// each caption over its own column, no rules, and the payment aging's totals a SUM can check.
class TestSheetWorkbooks : public QObject {
    Q_OBJECT

private slots:
    // A skip here skips the test functions too, so none of them has to check table() for null
    // again.
    void initTestCase() {
        if (!m_sample.table())
            QSKIP("no staged sample company");
        report::gReportUserId = u"ADMIN"_s;
    }
    void cleanupTestCase() { report::gReportUserId.clear(); }

    void firstRowIsTheCaptionRow_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("first");  // the caption of column A
        // Matrix sheets put the sizes of each item over its cells in the item's own row.
        QTest::addColumn<bool>("matrix");
        // The program goes in as an int because the column is declared as int, and QFETCH must ask
        // for the very type the column has.
        const auto row = [](const char* name, Program p, const QString& first, bool matrix) {
            QTest::newRow(name) << int(p) << first << matrix;
        };
        row("open orders by item", Program::OpenOrdersByItem, u"Item No"_s, false);
        // Both captions stand in one cell, with a line break between them, and the comparison with
        // A1 is exact.
        row("open orders by customer", Program::OpenOrdersByCustomer, u"Cust No\nItem No"_s, false);
        row("open orders by item, matrix", Program::OpenOrdersByItemMatrix, u"Item No"_s, true);
        row("open orders by customer, matrix", Program::OpenOrdersByCustomerMatrix,
            u"Cust No\nItem No"_s, true);
        row("open purchase orders", Program::OpenPurchaseOrders, u"Item No"_s, false);
        row("sales by period", Program::SalesByPeriod, u"Item No"_s, false);
        row("purchases by period", Program::PurchasesByPeriod, u"Item No"_s, false);
        row("payment aging", Program::PaymentAging, u"Cust No"_s, false);
        row("delivery list", Program::DeliveryList, u"Name Of Acc."_s, false);
        row("parcel list", Program::ParcelList, u"Name Of Acc."_s, false);
        row("top sales", Program::TopSales, u"Customer No"_s, false);
        row("reorder point", Program::ReorderPoint, u"Item No"_s, false);
        row("daily summary", Program::DailySummary, u"Sales"_s, false);
    }

    // Row 1 holds the captions, texts over the columns they name; no rule is a cell anywhere;
    // every column with figures has its caption (the matrix sheets' size columns aside).
    void firstRowIsTheCaptionRow() {
        QFETCH(int, program);
        QFETCH(QString, first);
        QFETCH(bool, matrix);
        const xlsxcells::Workbook book = workbookOf(Program(program));
        QVERIFY(!book.cells.isEmpty());
        QCOMPARE(book.cells.value(u"A1"_s).text, first);
        // The cells need not come in row order, so a figure can turn up before the caption of its
        // column. Both sets are filled first and compared after the loop.
        QSet<int> captioned;
        QSet<int> figures;
        for (auto it = book.cells.cbegin(); it != book.cells.cend(); ++it) {
            const auto [row, col] = place(it.key());
            const xlsxcells::Cell& cell = it.value();
            QVERIFY2(!isRuleText(cell.text), qPrintable(it.key() + u' ' + cell.text));
            // A cell stored in row 1 with nothing but blanks fails here, as does a number; a
            // column without a cell in row 1 is simply not captioned.
            if (row == 1) {
                QVERIFY2(cell.isString() && !cell.text.trimmed().isEmpty(), qPrintable(it.key()));
                captioned.insert(col);
            } else if (cell.isNumber()) {
                figures.insert(col);
            }
        }
        // Texts below an uncaptioned column pass; it is numbers that need a caption. On a matrix
        // sheet the figures stand under sizes in the item's row, so the check would fail there
        // without a reason.
        if (!matrix)
            for (const int col : std::as_const(figures))
                QVERIFY2(captioned.contains(col), qPrintable(grid::columnLetters(col)));
    }

    // The payment aging's columns of amounts: the total row stands apart under a blank row, no
    // rule among the amounts, and a SUM over the payment rows gives each total.
    void paymentAgingSumsToItsTotals() {
        const xlsxcells::Workbook book = workbookOf(Program::PaymentAging);
        // Stays 0 when no cell reads "Total:". The smallest layout that passes is captions in row
        // 1, a payment in row 2, the blank row 3 and the total in row 4, hence the test for more
        // than 3.
        int totalRow = 0;
        for (auto it = book.cells.cbegin(); it != book.cells.cend(); ++it)
            if (it.value().text.trimmed() == u"Total:")
                totalRow = place(it.key()).first;
        QVERIFY(totalRow > 3);
        for (const char* letter : {"F", "H", "I", "J", "K", "L"}) {
            const QString col = QString::fromLatin1(letter);
            // The cell above the total must be absent, not just empty, or a rule or blank text
            // could sit between amounts and total.
            QVERIFY2(!book.cells.contains(col + QString::number(totalRow - 1)), letter);
            double sum = 0;
            int rows = 0;
            // Gaps are allowed, as a payment need not fill every amount column, but a cell that
            // exists must be a number: a spreadsheet's SUM passes over texts without a word.
            for (int r = 2; r < totalRow; ++r) {
                const QString ref = col + QString::number(r);
                if (!book.cells.contains(ref))
                    continue;
                QVERIFY2(book.cells.value(ref).isNumber(), qPrintable(ref));
                sum += book.cells.value(ref).value.toDouble();
                ++rows;
            }
            // Column H must hold at least one amount. The others may be empty, and then their
            // total still has to be there and be 0.
            QVERIFY2(rows > 0 || col != u"H", letter);
            if (col == u"F")
                continue;  // the paid amounts have no total
            const xlsxcells::Cell total = book.cells.value(col + QString::number(totalRow));
            QVERIFY2(total.isNumber(), letter);
            // Compared in whole cents, because sums of doubles drift: 0.1 + 0.2 is not exactly
            // 0.3, yet both round to 30.
            QCOMPARE(qRound64(sum * 100), qRound64(total.value.toDouble() * 100));
        }
        // The check numbers stay texts, as codes.
        QVERIFY(book.cells.value(u"O2"_s).isString());
    }

private:
    // Each case keeps its form in a scope of its own and exports before that scope ends, as the
    // sheet is reached through the form.
    xlsxcells::Workbook workbookOf(Program program) {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // The sink is a local, so its pointer has to be taken back on every way out. The guard is
        // declared after the sink and therefore runs before the sink is destroyed.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        const QDate from(2025, 12, 1), to(2026, 3, 31);
        const QString fromText = u"12/01/2025"_s, toText = u"03/31/2026"_s;
        DirectTable* db = m_sample.table();
        const QString path = m_dir.filePath(u"Export.xlsx"_s);
        // All programs write to the same path. If the old file stayed, a failed export would go
        // unnoticed and the previous program's workbook would be checked instead.
        QFile::remove(path);
        // An empty text means success. A failure is logged here and does not stop the run; the
        // caller's checks on the cells have to catch it.
        const auto out = [&](const grid::SheetModel& sheet) {
            const QString failure = grid::exportWorkbook(sheet, path);
            if (!failure.isEmpty())
                qWarning() << failure;
        };
        switch (program) {
            case Program::OpenOrdersByItem:
            case Program::OpenOrdersByItemMatrix: {
                so_soStatus form;
                form.Form_Load(db);
                // The form is the same for both programs: the matrix is switched on by a real
                // click on its box, the plain list gets the detail option instead.
                if (program == Program::OpenOrdersByItemMatrix)
                    QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
                else
                    form.criteria().detail()->setChecked(true);
                form.btnprint_Click(0);
                out(form.report().sheet());
                break;
            }
            case Program::OpenOrdersByCustomer:
            case Program::OpenOrdersByCustomerMatrix: {
                so_soStatuscust form;
                form.Form_Load(db);
                if (program == Program::OpenOrdersByCustomerMatrix)
                    QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
                form.btnprint_Click(0);
                out(form.report().sheet());
                break;
            }
            case Program::OpenPurchaseOrders: {
                po_poStatus form;
                form.Form_Load(db);
                form.btnprint_Click(0);
                out(form.report().sheet());
                break;
            }
            case Program::SalesByPeriod: {
                so_pivot form;
                form.Form_Load(db);
                // Three months, January to March, out of the four the sample covers; the purchases
                // below use the same period.
                form.period().setDates(QDate(2026, 1, 1), to);
                form.button(0)->click();
                out(form.report().sheet());
                break;
            }
            case Program::PurchasesByPeriod: {
                po_pivot form;
                form.Form_Load(db);
                form.period().setDates(QDate(2026, 1, 1), to);
                form.button(0)->click();
                out(form.report().sheet());
                break;
            }
            case Program::PaymentAging: {
                payaging::ar_rptcash form;
                form.Form_Load(db);
                form.period().box(0)->setText(fromText);
                form.period().box(1)->setText(toText);
                form.button(0)->click();
                out(form.report().sheet());
                break;
            }
            case Program::DeliveryList:
            case Program::ParcelList: {
                so_prtShipsheet form;
                form.Form_Load(db);
                form.period().setDates(from, to);
                // The button is looked up by its object name, so renaming it in the form breaks
                // this line. Without the click the form stays on its default, the delivery list.
                if (program == Program::ParcelList)
                    form.findChild<QRadioButton*>(u"OptSheet_1"_s)->click();
                form.btnPrint_Click(0);
                out(form.report().sheet());
                break;
            }
            case Program::TopSales: {
                mm_rptop10 form;
                form.Form_Load(db);
                form.dateBox(0)->setText(fromText);
                form.dateBox(1)->setText(toText);
                // The order of the clicks matters: command(1) comes before the print button, and
                // the sheet is then taken from the grid, not from a report() as in the other
                // forms.
                form.command(1)->click();
                form.printButton(0)->click();
                out(form.grid()->sheet());
                break;
            }
            case Program::ReorderPoint: {
                inv_rptreordPoint form;
                form.Form_Load(db);
                form.button(0)->click();
                out(form.report().sheet());
                break;
            }
            case Program::DailySummary: {
                gl_frmBalSheet form;
                form.Form_Load(db);
                form.dateBox(0)->setText(fromText);
                form.dateBox(1)->setText(toText);
                form.proceedButton()->click();
                form.printButton(0)->click();
                out(form.sheet()->sheet());
                break;
            }
        }
        // The form is gone by now, so what is returned comes from the file alone.
        return xlsxcells::readWorkbook(path);
    }

    // Its table() is null when no sample company is staged, which initTestCase turns into a skip.
    SampleCompany m_sample;
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestSheetWorkbooks)
#include "tst_sheetworkbooks.moc"
