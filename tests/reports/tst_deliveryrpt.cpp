/*
 * Checks the delivery and parcel carrier lists at three stages: the sheet as the builders fill it,
 * the pages as the form prints them, and the workbook exported from the preview. initTestCase
 * stores one set of invoices in m_db, opens m_direct on it and loads m_codes, and the tests then
 * either call the builders with these or drive a form through Form_Load, the period, the options
 * and btnPrint_Click. Tests that need other rows, or a damaged database, make a TestDatabase of
 * their own. Printing goes to a recording sink that is installed globally, so each test that sets
 * it also puts it back.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "common/spread/fS_spreadpreview.h"
#include "reports/deliveryrpt/DeliveryLists.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/reports/ReportRecords.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/grid/XlsxCells.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

namespace {

// The period used by most tests, with both ends included: the fixture has invoices on the first
// and last day and one a day outside at either end.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// Texts of one column from row 1 down. Row 0 holds the captions and is left out, and
// SheetModel::text takes the column before the row.
QStringList column(const grid::SheetModel& s, int col) {
    QStringList texts;
    for (int r = 1; r <= s.maxRows(); ++r)
        texts << s.text(col, r);
    return texts;
}

}  // namespace

// The delivery and parcel carrier lists on a fixture of invoices, on the database under test,
// and the form's output of them.
class TestDeliveryRpt : public QObject {
    Q_OBJECT

private slots:
    // Stores the fixture that the shared tests count on. Their expected lists name these invoices
    // by number, so a new invoice dated in March 2024 changes several of them.
    void initTestCase() {
        // A fixed "today": the form offers it as the default period and the printed page shows it
        // as 04/02/2024.
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(10, 0)));
        Connection& c = m_db.db();
        records::code(c, "employee", "S1", "Sam Rep");
        // The leading blanks are deliberate: the parcel list must still see this term as COD and
        // must print the blanks unchanged.
        records::code(c, "terms", "T1", "  COD 10 DAYS");
        records::code(c, "terms", "T2", "NET 30");
        // Lower case, which the parcel list does not count as COD.
        records::code(c, "terms", "T3", "cod net");
        records::code(c, "shipvia", "UPS", "UPS Standard");
        records::code(c, "shipvia", "UPS GROUND", "Ground");
        // CA is stored without a route and CE with an empty one; grouped by route, both come first
        // and under no heading.
        records::customer(c, "CA", "Acme");  // no route
        records::customer(c, "CB", "Bolt", QStringLiteral("R1"));
        // Differs from R1 only in case, which is enough to make it a route of its own.
        records::customer(c, "CC", "Crane", QStringLiteral("r1"));
        records::customer(c, "CD", "Dune", QStringLiteral("R1"));
        records::customer(c, "CE", "Elm", QStringLiteral(""));
        // Stores one invoice. The defaults give an empty rep and terms code and a two-line
        // address; the address lines are QVariants so that a Null can be stored too.
        const auto inv = [&](const char* no, const char* cust, QDate date, const char* via,
                             const char* type, qint64 cents, const char* rep = "",
                             const char* terms = "", QVariant a1 = QStringLiteral("1 Main St"),
                             QVariant a2 = QStringLiteral("Suite 2")) {
            records::invoice(c, QString::fromLatin1(no), QString::fromLatin1(cust), date,
                             QString::fromLatin1(via), QString::fromLatin1(type),
                             Money::fromCents(cents), QString::fromLatin1(rep),
                             QString::fromLatin1(terms), a1, a2);
        };
        // On the first day of the period, with blanks around the rep and terms codes that the
        // lookup has to trim.
        inv("I01", "CB", kFrom, "DELIVERY", "INV", 123450, " S1 ", " T2 ");
        // On the last day, with a zero amount and two codes that no table holds.
        inv("I02", "CA", kTo, "DELIVERY", "INV", 0, "S9", "T9");
        // The first address line is Null, so that joining the two lines is tested with one
        // missing.
        inv("I03", "CC", kFrom.addDays(3), "DELIVERY", "INV", 100, "S1", "T1", QVariant(),
            QStringLiteral("Back door"));
        inv("I04", "CD", kFrom.addDays(4), "DELIVERY", "INV", 200);
        inv("I05", "CE", kFrom.addDays(5), "DELIVERY", "INV", 300);
        // I06 to I09 must stay out of the delivery list: another type, a day too early, a day too
        // late, and another carrier.
        inv("I06", "CB", kFrom.addDays(6), "DELIVERY", "CM", 400);
        inv("I07", "CB", kFrom.addDays(-1), "DELIVERY", "INV", 500);
        inv("I08", "CB", kTo.addDays(1), "DELIVERY", "INV", 600);
        inv("I09", "CB", kFrom.addDays(7), "TRUCK", "INV", 700);
        // Parcel carrier invoices.
        inv("U01", "CA", kFrom.addDays(1), "UPS", "INV", 1000, "S1", "T1");
        // The parcel list takes carriers by how the code begins, so UPS GROUND and UPSRED belong
        // to it. UPSRED has no row in shipvia and gets an empty description.
        inv("U02", "CB", kFrom.addDays(2), "UPS GROUND", "INV", 2000, "S1", "T2");
        inv("U03", "CC", kFrom.addDays(2), "UPSRED", "INV", 3000, "S1", "T3");
        // Holds the letters, but not at the start, so it is left out.
        inv("U04", "CD", kFrom.addDays(2), "XUPS", "INV", 4000, "S1", "T2");
        // T8 is no known term: the invoice is listed, with its COD mark and term empty.
        inv("U05", "CD", kFrom.addDays(2), "UPS", "INV", 5000, "S1", "T8");
        inv("U06", "CD", kFrom.addDays(2), "UPS", "CM", 6000, "S1", "T2");
        // A number as long as the company's own.
        inv("UV0000099", "CB", kFrom.addDays(9), "UPS GROUND", "INV", 7000, "S1", "T2");
        // Comes after all the inserts: the code tables are read through this connection, and the
        // lists take their names from them.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        m_codes = deliveryrpt::CodeTables::load(m_direct->connection());
    }
    // Gives the real clock back.
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    // Builds the list without grouping. The five invoices that pass the carrier, type and period
    // filters come in order of number, and column 0 counts them.
    void deliveryList() {
        grid::SheetModel sheet;
        report::ReportReader reader(m_direct->connection());
        deliveryrpt::buildDeliveryList(reader, m_codes, kFrom, kTo, false, sheet);
        QCOMPARE(sheet.maxCols(), 14);
        QCOMPARE(column(sheet, 6), (QStringList{"I01", "I02", "I03", "I04", "I05"}));
        QCOMPARE(column(sheet, 0), (QStringList{"1", "2", "3", "4", "5"}));
        // The fixture gives amounts in cents: 123450 is $1,234.50. A zero amount is written out,
        // not left empty.
        QCOMPARE(sheet.text(7, 1), QStringLiteral("$1,234.50"));
        QCOMPARE(sheet.text(7, 2), QStringLiteral("$0.00"));
        QCOMPARE(sheet.text(4, 1), QStringLiteral("Sam Rep"));  // code trimmed
        QCOMPARE(sheet.text(5, 1), QStringLiteral("NET 30"));
        QVERIFY(sheet.text(4, 2).isEmpty() && sheet.text(5, 2).isEmpty());  // unknown codes
        QCOMPARE(sheet.text(2, 1), QStringLiteral("1 Main St Suite 2"));
        // The two address lines are joined by a blank that stays when the first is missing, hence
        // the leading blank.
        QCOMPARE(sheet.text(2, 3), QStringLiteral(" Back door"));  // a Null line is empty
        QCOMPARE(sheet.text(1, 0), QStringLiteral("Name Of Acc."));
        QCOMPARE(sheet.text(13, 0), QStringLiteral("Check#"));
        // Column 14 has a real caption, "Route", only when the list is grouped.
        QCOMPARE(sheet.colHeading(14), QStringLiteral(" "));
        QVERIFY(sheet.headingsBold());
        QVERIFY(sheet.colWidth(11) >= 7.0);
    }

    // The same invoices by route: those without one first, then R1, then r1, as upper case sorts
    // before lower. Each route opens with a heading row, and within a group the order is by
    // invoice number.
    void groupedByRoute() {
        grid::SheetModel sheet;
        report::ReportReader reader(m_direct->connection());
        deliveryrpt::buildDeliveryList(reader, m_codes, kFrom, kTo, true, sheet);
        QCOMPARE(column(sheet, 1),
                 (QStringList{"Acme", "Elm", "Route : R1", "Bolt", "Dune", "Route : r1", "Crane"}));
        // A heading row has a blank instead of a number, and the count runs on from one route to
        // the next instead of starting again.
        QCOMPARE(column(sheet, 0), (QStringList{"1", "2", " ", "3", "4", " ", "5"}));
        QCOMPARE(sheet.text(14, 0), QStringLiteral("Route"));
        QCOMPARE(sheet.text(14, 4), QStringLiteral("R1"));
        // Row 3 is the heading "Route : R1" and row 4 its first invoice, Bolt.
        QVERIFY(sheet.bold(1, 3));
        QVERIFY(!sheet.bold(1, 4));
        // Column 11 may be narrower here than in the ungrouped list, where it is at least 7.
        QVERIFY(sheet.colWidth(11) >= 5.0);
        // Printed, a route's heading stays with its first invoice.
        QCOMPARE(sheet.rowKeep(3), grid::RowKeep::WithNext);
        QCOMPARE(sheet.rowKeep(4), grid::RowKeep::Free);
        QCOMPARE(sheet.rowKeep(6), grid::RowKeep::WithNext);
    }

    // Printed by route, wherever the page break falls (each further day adds an invoice of a
    // customer without a route, listed first), no page ends with a route's heading.
    void printedRoutesKeepTheirInvoices() {
        // A database of its own: the page count and line totals below depend on exactly these
        // invoices.
        TestDatabase db;
        Connection& c = db.db();
        const QDate first(2010, 1, 1);
        records::customer(c, "C0", "Walk In");
        // Twelve routes with three invoices each, all on the first day, so every period tried
        // below includes them. The route numbers are padded to two digits so that they sort as
        // text in the order of the numbers.
        for (int route = 1; route <= 12; ++route) {
            const QString cust = u"C%1"_s.arg(route);
            records::customer(c, cust, u"Customer %1"_s.arg(route),
                              u"R%1"_s.arg(route, 2, 10, QChar(u'0')));
            for (int i = 0; i < 3; ++i)
                records::invoice(c, u"R%1-%2"_s.arg(route).arg(i), cust, first, "DELIVERY", "INV",
                                 Money::fromCents(1000));
        }
        // One invoice a day, W01 on the second day up to W40. Stretching the period by a day puts
        // one more line above the routes and moves all their headings down by one.
        for (int day = 1; day <= 40; ++day)
            records::invoice(c, u"W%1"_s.arg(day, 2, 10, QChar(u'0')), "C0", first.addDays(day),
                             "DELIVERY", "INV", Money::fromCents(100 * day));
        DirectTable direct(db.connect());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // A failing QCOMPARE or QVERIFY returns from the function at once; the guard resets the
        // global sink even then, before the local sink it points to is destroyed.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_prtShipsheet form;
        form.Form_Load(&direct);
        form.findChild<QCheckBox*>(QStringLiteral("ChkGrpRoute"))->setChecked(true);
        // A printed line counts as a route's heading when its first value starts with "Route : ".
        const sheetpages::GroupLines routes{
            [](const sheetpages::Line& l) { return l.value(0).startsWith(u"Route : "); }, {}};
        // 41 prints on one form, with 0 to 40 lines above the first route, so that the page break
        // meets the groups in many different positions.
        for (int days = 0; days <= 40; ++days) {
            form.period().setDates(first, first.addDays(days));
            form.btnPrint_Click(0);
            // The sink keeps the earlier jobs, so the newest is the last one.
            QCOMPARE(int(sink.jobs().size()), days + 1);
            const page::Document& doc = sink.jobs().back().document;
            // Only lines below the caption row are read as body lines; titles and captions would
            // spoil the count.
            const QList<sheetpages::Page> pages =
                sheetpages::readPages(doc, sheetpages::belowLineStarting(u"Name Of Acc."_s));
            const QStringList found = sheetpages::flowBreaks(pages, routes);
            QVERIFY2(found.isEmpty(), qPrintable(u"%1 days: "_s.arg(days) + found.join(u'\n')));
            // Each invoice and each of the 12 headings on a line of its own.
            QCOMPARE(sheetpages::bodyLineCount(pages), qsizetype(36 + 12 + days));
            // With a single page there would be no break to check, and the test would pass without
            // testing anything.
            QVERIFY(doc.pageCount() > 1);
            if (days == 20)
                sheetpages::saveFirstMiddleLast(doc, u"deliveryrpt-routes"_s);
        }
    }

    // Five of the seven parcel invoices remain: U04 falls out by its carrier and U06 by its type.
    void upsList() {
        grid::SheetModel sheet;
        report::ReportReader reader(m_direct->connection());
        deliveryrpt::buildUpsList(reader, m_codes, kFrom, kTo, sheet);
        QCOMPARE(sheet.maxCols(), 12);
        QCOMPARE(column(sheet, 8), (QStringList{"U01", "U02", "U03", "U05", "UV0000099"}));
        // X marks a COD term, O any other known term, and an unknown term leaves the cell empty.
        // U01 gets X in spite of the leading blanks; U03 gets O because "cod net" is lower case.
        QCOMPARE(column(sheet, 5), (QStringList{"X", "O", "O", "", "O"}));
        QCOMPARE(column(sheet, 7),
                 (QStringList{"  COD 10 DAYS", "NET 30", "cod net", "", "NET 30"}));
        // UPSRED is listed although it has no description.
        QCOMPARE(column(sheet, 4),
                 (QStringList{"UPS Standard", "Ground", "", "UPS Standard", "Ground"}));
        // The fixture sets no freight, and the list shows that as $0.00. Amounts are in column 9,
        // freights in column 11.
        QCOMPARE(sheet.text(11, 1), QStringLiteral("$0.00"));
        QCOMPARE(sheet.text(9, 2), QStringLiteral("$20.00"));
        QCOMPARE(sheet.text(12, 0), QStringLiteral("Box"));
    }

    // "To Excel" from the preview of the parcel list: the caption row heads the workbook, so
    // that Amount and Freight are told apart, and each column holds one type: the ZIP codes
    // and the memos stay texts (one ZIP code has a leading zero, one memo was typed as a date),
    // the amounts and freights are numbers.
    void upsListWorkbook() {
        TestDatabase db;
        Connection& c = db.db();
        const QDate day(2024, 5, 6);
        records::code(c, "employee", "S1", "Sam Rep");
        records::code(c, "terms", "T2", "NET 30");
        records::code(c, "shipvia", "UPS", "UPS Standard");
        records::customer(c, "CA", "Acme");
        // Values that a spreadsheet would be quick to convert: a ZIP code with a leading zero and
        // a memo that looks like a date. P02 has no freight and P03 no memo, so a zero and an
        // empty text are both covered.
        const struct {
            const char *invno, *via, *zip, *remark;
            qint64 total, freight;
        } invoices[] = {{"P01", "UPS", "02134", "03/15/2026", 123450, 1200},
                        {"P02", "UPS GROUND", "10001", "rush order", 2000, 0},
                        {"P03", "UPS", "60614", "", 550, 125}};
        for (const auto& i : invoices) {
            records::invoice(c, QString::fromLatin1(i.invno), "CA", day, QString::fromLatin1(i.via),
                             "INV", Money::fromCents(i.total), "S1", "T2", u"1 Main St"_s,
                             u"Suite 2"_s, Money::fromCents(i.freight));
            // The ZIP code and memo are not among the values passed to records::invoice, so they
            // are set afterwards.
            c.execute("UPDATE soinv SET szip = ?, remark = ? WHERE invno = ?",
                      {QString::fromLatin1(i.zip), QString::fromLatin1(i.remark),
                       QString::fromLatin1(i.invno)});
        }
        DirectTable direct(db.connect());
        so_prtShipsheet form;
        form.Form_Load(&direct);
        form.period().setDates(day, day);
        // A real click makes the button emit clicked as it does for a user; setChecked would emit
        // only toggled.
        QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("OptSheet_1")),
                          Qt::LeftButton);
        // Index 1 opens the preview, index 0 prints.
        form.btnPrint_Click(1);
        fS_spreadpreview* preview = form.report().previewWindow();
        QVERIFY(preview);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Export.xlsx"_s);
        {
            Dialogs::Script script;
            // The answers are lined up before the export starts: first the file name, then OK for
            // the closing message.
            script.answerFile(path).answer(MsgAnswer::Ok);
            preview->fpSpread1_ButtonClicked(10, 2);  // "To Excel"
            QCOMPARE(script.messages(), QStringList{u"Report exported successfully"_s});
        }
        preview->close();
        // Kept beside the pictures, for a look.
        QFile::remove(renderPath(u"deliveryrpt-ups.xlsx"_s));
        // QFile::copy does not overwrite, so a file left from an earlier run has to be removed
        // first.
        QFile::copy(path, renderPath(u"deliveryrpt-ups.xlsx"_s));

        const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
        const grid::SheetModel& sheet = form.report().sheet();
        QCOMPARE(sheet.maxRows(), 3);
        const QStringList captions{"Name Of Acc.", "State",     "ZipCode", "Ship",
                                   "COD",          "Sales Rep", "Term",    "Inv#",
                                   "Amount",       "Memo",      "Freight", "Box"};
        // Counts the captions and filled cells that the workbook should hold. The comparison with
        // its size at the end then shows that there are no cells beyond these.
        int written = 0;
        // Sheet column 1 becomes workbook column A, so the row numbers in column 0 are not
        // exported.
        for (int col = 1; col <= 12; ++col) {
            ++written;
            const QString letter = grid::columnLetters(col);
            const xlsxcells::Cell head = book.cells.value(letter + u'1');
            QVERIFY2(head.isString() && head.bold, qPrintable(letter));
            QCOMPARE(head.text, captions.at(col - 1));
            // The sheet's rows under it, one type down the column.
            QSet<QString> types;
            for (int row = 1; row <= sheet.maxRows(); ++row) {
                // The captions take workbook row 1, so sheet row 1 is workbook row 2: column 3,
                // row 1 is found in C2.
                const QString ref = letter + QString::number(row + 1);
                const QString text = sheet.text(col, row);
                // An empty text must leave no cell at all, not a cell with an empty string.
                if (text.isEmpty()) {
                    QVERIFY2(!book.cells.contains(ref), qPrintable(ref));
                    continue;
                }
                ++written;
                const xlsxcells::Cell cell = book.cells.value(ref);
                QVERIFY2(cell.isNumber() || cell.isString(), qPrintable(ref));
                types.insert(cell.isNumber() ? u"number"_s : u"string"_s);
                // Texts are compared with the sheet here. Numbers cannot be, as the sheet has them
                // formatted, such as "$1,234.50"; their values are checked further down.
                if (cell.isString())
                    QCOMPARE(cell.text, text);
            }
            // A column without any filled cell has no type, so zero is allowed as well as one.
            QVERIFY2(types.size() <= 1, qPrintable(letter));
        }
        const auto cell = [&](const char* ref) {
            return book.cells.value(QString::fromLatin1(ref));
        };
        // J4 is missing from this row of references because the third invoice has no memo.
        for (const char* ref : {"C2", "C3", "C4", "J2", "J3"})
            QVERIFY2(cell(ref).isString(), ref);
        QCOMPARE(cell("C2").text, u"02134"_s);
        QCOMPARE(cell("C3").text, u"10001"_s);
        QCOMPARE(cell("J2").text, u"03/15/2026"_s);
        // The cell holds the plain number, and the dollar sign and separators come from its
        // format.
        for (const char* ref : {"I2", "I3", "I4", "K2", "K3", "K4"}) {
            QVERIFY2(cell(ref).isNumber(), ref);
            QCOMPARE(cell(ref).format, u"$#,##0.00"_s);
        }
        QCOMPARE(cell("I2").value.toDouble(), 1234.5);
        QCOMPARE(cell("K2").value.toDouble(), 12.0);
        // A zero freight is a cell with the number 0, unlike the empty memo, which has no cell.
        QCOMPARE(cell("K3").value.toDouble(), 0.0);
        QCOMPARE(cell("K4").value.toDouble(), 1.25);
        QVERIFY(!book.cells.contains(u"J4"_s));  // an empty memo
        QCOMPARE(book.cells.size(), written);
    }

    // The parcel list's workbook as a spreadsheet sums it: amounts below zero, which the list
    // prints as "$-11.50", are numbers like the others, so that a SUM of the Amount column is
    // the invoices' total; ZIP codes of digits only stay texts, as codes.
    void upsListWorkbookSumsNegativeAmounts() {
        TestDatabase db;
        Connection& c = db.db();
        const QDate day(2024, 5, 6);
        records::code(c, "terms", "T2", "NET 30");
        records::code(c, "shipvia", "UPS", "UPS Standard");
        records::customer(c, "CA", "Acme");
        // Negative amounts beside positive ones, and one negative freight. In cents, the amounts
        // add up to 124275 and the freights to 900.
        const struct {
            const char *invno, *zip;
            qint64 total, freight;
        } invoices[] = {{"P01", "98101", -1150, 0},
                        {"P02", "97201", 123450, 1200},
                        {"P03", "83702", -25, -300},
                        {"P04", "60614", 2000, 0}};
        qint64 sum = 0;
        qint64 freight = 0;
        for (const auto& i : invoices) {
            records::invoice(c, QString::fromLatin1(i.invno), "CA", day, u"UPS"_s, "INV",
                             Money::fromCents(i.total), "", "T2", u"1 Main St"_s, u""_s,
                             Money::fromCents(i.freight));
            c.execute("UPDATE soinv SET szip = ? WHERE invno = ?",
                      {QString::fromLatin1(i.zip), QString::fromLatin1(i.invno)});
            sum += i.total;
            freight += i.freight;
        }
        DirectTable direct(db.connect());
        so_prtShipsheet form;
        form.Form_Load(&direct);
        form.period().setDates(day, day);
        QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("OptSheet_1")),
                          Qt::LeftButton);
        form.btnPrint_Click(1);
        fS_spreadpreview* preview = form.report().previewWindow();
        QVERIFY(preview);
        // The sheet itself holds the sign behind the dollar sign, a text that the export has to
        // turn back into -11.5.
        QCOMPARE(form.report().sheet().text(9, 1), u"$-11.50"_s);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Export.xlsx"_s);
        {
            Dialogs::Script script;
            script.answerFile(path).answer(MsgAnswer::Ok);
            preview->fpSpread1_ButtonClicked(10, 2);  // "To Excel"
            QCOMPARE(script.messages(), QStringList{u"Report exported successfully"_s});
        }
        preview->close();
        const xlsxcells::Workbook book = xlsxcells::readWorkbook(path);
        const auto cell = [&](const QString& ref) { return book.cells.value(ref); };
        QCOMPARE(cell(u"C1"_s).text, u"ZipCode"_s);
        QCOMPARE(cell(u"I1"_s).text, u"Amount"_s);
        QCOMPARE(cell(u"K1"_s).text, u"Freight"_s);
        double amounts = 0;
        double freights = 0;
        // The list is in order of invoice number, the same as the array, so entry i is in workbook
        // row i + 2.
        for (int i = 0; i < 4; ++i) {
            const QString row = QString::number(i + 2);
            const xlsxcells::Cell zip = cell(u"C"_s + row);
            QVERIFY2(zip.isString(), qPrintable(row));
            QCOMPARE(zip.text, QString::fromLatin1(invoices[i].zip));
            const xlsxcells::Cell amount = cell(u"I"_s + row);
            QVERIFY2(amount.isNumber(), qPrintable(amount.text));
            QCOMPARE(amount.value.toDouble(), invoices[i].total / 100.0);
            amounts += amount.value.toDouble();
            const xlsxcells::Cell f = cell(u"K"_s + row);
            QVERIFY2(f.isNumber(), qPrintable(f.text));
            freights += f.value.toDouble();
        }
        // Sums of doubles may miss a cent value by a tiny fraction, so they are rounded to whole
        // cents before the comparison: 1242.75 becomes 124275.
        QCOMPARE(qRound64(amounts * 100), sum);
        QCOMPARE(qRound64(freights * 100), freight);
    }

    // A period without invoices, grouped by route: no rows, and no heading either, but row 0 is
    // still filled.
    void noInvoiceLeavesTheCaptions() {
        grid::SheetModel sheet;
        report::ReportReader reader(m_direct->connection());
        deliveryrpt::buildDeliveryList(reader, m_codes, QDate(2020, 1, 1), QDate(2020, 1, 2), true,
                                       sheet);
        QCOMPARE(sheet.maxRows(), 0);
        QCOMPARE(sheet.text(1, 0), QStringLiteral("Name Of Acc."));
    }

    // How the options act on each other. Choosing the parcel list clears and disables the route
    // box; going back enables it, but does not bring the check mark back.
    void sheetOptionsOfTheForm() {
        so_prtShipsheet form;
        form.Form_Load(m_direct.get());
        auto* ups = form.findChild<QRadioButton*>(QStringLiteral("OptSheet_1"));
        auto* delivery = form.findChild<QRadioButton*>(QStringLiteral("OptSheet_0"));
        auto* route = form.findChild<QCheckBox*>(QStringLiteral("ChkGrpRoute"));
        // The form starts with the day set by initTestCase as its period.
        QCOMPARE(form.period().box(0)->text(), QStringLiteral("04/02/2024"));
        route->setChecked(true);
        QTest::mouseClick(ups, Qt::LeftButton);
        QVERIFY(!route->isEnabled() && !route->isChecked());
        QTest::mouseClick(delivery, Qt::LeftButton);
        QVERIFY(route->isEnabled() && !route->isChecked());
    }

    // Prints once, then previews twice with the same form, to show that the two outputs stay apart
    // and the preview window is used again.
    void printAndPreview() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_prtShipsheet form;
        form.Form_Load(m_direct.get());
        form.period().setDates(kFrom, kTo);
        form.findChild<QCheckBox*>(QStringLiteral("ChkGrpRoute"))->setChecked(true);
        // No answers are lined up: the log must be empty at the end, which shows that no message
        // came up on the way.
        Dialogs::Script script;
        form.btnPrint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        QVERIFY(doc.contains(1, u"DELIVERY LIST (By Route)"));
        QVERIFY(doc.contains(1, u"Date :04/02/2024"));
        QVERIFY(doc.contains(1, u"Route : r1"));
        // The caption row prints bold.
        bool captionBold = false;
        for (const page::TextRun& run : doc.textRuns(1)) {
            if (run.text == u"Name Of Acc.")
                captionBold = run.font.bold;
        }
        QVERIFY(captionBold);
        QCOMPARE(sink.jobs().front().request.printer, QString());

        form.btnPrint_Click(1);
        QVERIFY(form.report().previewWindow());
        QVERIFY(form.report().previewWindow()->isVisible());
        QVERIFY(!form.report().previewWindow()->isModal());
        // Still the one job from the first click: previewing prints nothing.
        QCOMPARE(int(sink.jobs().size()), 1);
        // The next build shows in the open preview.
        QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("OptSheet_1")),
                          Qt::LeftButton);
        form.btnPrint_Click(1);
        // U01 in the invoice column shows that the window has gone over from the delivery list to
        // the parcel list.
        QCOMPARE(form.report().previewWindow()->sourceSheet()->text(8, 1), QStringLiteral("U01"));
        QVERIFY(form.report().sheet().print.header.contains(u"UPS LIST"));
        QVERIFY(script.log().isEmpty());
    }

    // Every caption and every cell prints whole on the page: a column too narrow for what it
    // holds is widened, none narrower than the list gives it.
    void listsPrintTheirTextsWhole_data() {
        // The parcel list has no row by route, as the form does not allow that choice for it.
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("byRoute");
        QTest::newRow("delivery list") << 0 << false;
        QTest::newRow("delivery list by route") << 0 << true;
        QTest::newRow("UPS list") << 1 << false;
    }
    // Prints the chosen list, looks for every text of the sheet on the page, then compares the
    // column widths with the least the list may give them.
    void listsPrintTheirTextsWhole() {
        QFETCH(int, list);
        QFETCH(bool, byRoute);
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_prtShipsheet form;
        form.Form_Load(m_direct.get());
        form.period().setDates(kFrom, kTo);
        // The list is chosen before the route box is set, since choosing the parcel list clears
        // that box.
        QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("OptSheet_%1").arg(list)),
                          Qt::LeftButton);
        form.findChild<QCheckBox*>(QStringLiteral("ChkGrpRoute"))->setChecked(byRoute);
        Dialogs::Script script;
        form.btnPrint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        QCOMPARE(doc.pageCount(), 1);
        const grid::SheetModel& sheet = form.report().sheet();
        QStringList texts;
        // Starts at row 0 to include the captions.
        for (int r = 0; r <= sheet.maxRows(); ++r)
            for (int c = 1; c <= sheet.maxCols(); ++c)
                texts << sheet.text(c, r);
        // Makes sure that the right list was built; otherwise the search below could pass on the
        // wrong texts.
        QVERIFY(texts.contains(list == 1 ? u"UV0000099"_qs : u"Sales Rep"_qs));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(doc, texts);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QVERIFY2(pagegeometry::defects(doc).isEmpty(),
                 qPrintable(pagegeometry::defects(doc).join(u'\n')));
        // Least widths by column number. The first entry belongs to column 0 and is skipped by the
        // loop, and column 14, the route, has no entry.
        const QList<double> least =
            list == 1 ? QList<double>{3, 22, 5, 7, 10, 4, 9, 10, 8, 9, 22, 7, 3}
                      : QList<double>{3, 13, 20, 8, 9, 9, 7, 9, 17, 3, 4, 5, 5, 6};
        for (int c = 1; c < least.size(); ++c)
            QVERIFY(sheet.colWidth(c) >= least.at(c));
        QVERIFY(script.log().isEmpty());
        // The file name holds both parameters, so the data rows do not overwrite each other's
        // picture.
        picture::savePage(doc, 1, u"deliveryrpt-%1%2.png"_qs.arg(list).arg(byRoute));
    }

    // An invoice of 99,999,999.99 with a freight of 9,999,999.99 prints its amounts whole on a
    // page that still holds every column.
    void largeFiguresPrintWhole_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("byRoute");
        QTest::newRow("delivery list") << 0 << false;
        QTest::newRow("delivery list by route") << 0 << true;
        QTest::newRow("UPS list") << 1 << false;
    }
    // Runs once for each data row on the shared database, printing a day that holds one very large
    // invoice for either list.
    void largeFiguresPrintWhole() {
        QFETCH(int, list);
        QFETCH(bool, byRoute);
        Connection& c = m_db.db();
        // Outside the March period, so these invoices do not show up in the other tests' lists.
        const QDate day(2024, 6, 3);
        // The first data row stores the two invoices, L-DEL and L-UPS, and the later ones find
        // them there. Storing them again would double the rows.
        if (c.query("SELECT invno FROM soinv WHERE invdate = ?", {day}).eof()) {
            for (const char* via : {"DELIVERY", "UPS GROUND"})
                records::invoice(c, QStringLiteral("L-%1").arg(QString::fromLatin1(via).left(3)),
                                 QStringLiteral("CB"), day, QString::fromLatin1(via),
                                 QStringLiteral("INV"), Money::fromCents(9999999999),
                                 QStringLiteral("S1"), QStringLiteral("T2"),
                                 QStringLiteral("1 Main St"), QStringLiteral("Suite 2"),
                                 Money::fromCents(999999999));
        }
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_prtShipsheet form;
        form.Form_Load(m_direct.get());
        form.period().setDates(day, day);
        QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("OptSheet_%1").arg(list)),
                          Qt::LeftButton);
        form.findChild<QCheckBox*>(QStringLiteral("ChkGrpRoute"))->setChecked(byRoute);
        Dialogs::Script script;
        form.btnPrint_Click(0);
        QVERIFY(script.log().isEmpty());
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        // Looks for figures that were replaced by marks instead of being printed.
        const QStringList marks = pagegeometry::figuresAsMarks(doc);
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
        // The freight is looked for only in the parcel list.
        QStringList whole{QStringLiteral("$99,999,999.99")};
        if (list == 1)
            whole << QStringLiteral("$9,999,999.99");
        const QStringList cut = pagegeometry::textsNotPrintedWhole(doc, whole);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QVERIFY2(pagegeometry::defects(doc).isEmpty(),
                 qPrintable(pagegeometry::defects(doc).join(u'\n')));
        // The columns widened for these figures must still fit side by side on a single page.
        QCOMPARE(doc.pageCount(), 1);
        picture::savePage(doc, 1, u"deliveryrpt-large-%1%2.png"_qs.arg(list).arg(byRoute));
    }

    // A date that does not exist, 30 February, stops the build: the message for invalid dates
    // appears and no job reaches the sink.
    void refusedPeriodOutputsNothing() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_prtShipsheet form;
        form.Form_Load(m_direct.get());
        form.period().box(1)->setText(QStringLiteral("02/30/2024"));
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnPrint_Click(0);
        QVERIFY(form.buildFailed());
        QCOMPARE(script.messages(), QStringList{report::PeriodRange::invalidDateMessage()});
        QVERIFY(sink.jobs().empty());
    }

    // A database error while the list is built is shown as a critical message, and nothing is
    // printed, not even an empty list.
    void failedQueryOutputsNothing() {
        // Dropping the table would ruin the shared database for the tests that follow. Form_Load
        // still works without it, so the failure comes only with the print.
        TestDatabase broken;
        broken.db().execute("DROP TABLE soinv");
        DirectTable direct(broken.connect());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_prtShipsheet form;
        form.Form_Load(&direct);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnPrint_Click(0);
        QVERIFY(form.buildFailed());
        // value(0) gives an empty string when there was no message, so the check fails instead of
        // reading past the end of the list.
        QVERIFY(script.messages().value(0).startsWith(u"Error: "));
        QCOMPARE(script.log().value(0).icon, MsgIcon::Critical);
        QVERIFY(sink.jobs().empty());
    }

    // Asks the database how it would find the invoices of a period, so that a lost or unsuitable
    // index is noticed without measuring time.
    void periodQueriesSearchTheIndex() {
        // EXPLAIN QUERY PLAN and the wording matched below belong to SQLite, so other engines skip
        // this test.
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        Recordset plan = m_db.db().query(
            "EXPLAIN QUERY PLAN SELECT soinv.invno FROM soinv INNER JOIN customer ON soinv.custno "
            "= customer.uid WHERE soinv.invdate BETWEEN ? AND ? AND soinv.shipvia = 'DELIVERY' "
            "AND soinv.type = 'INV' ORDER BY soinv.invno",
            {kFrom, kTo});
        QStringList details;
        for (plan.moveFirst(); !plan.eof(); plan.moveNext())
            details << plan.value(u"detail").toString();
        // SQLite writes SEARCH where an index narrows the rows and SCAN where it goes through all
        // of them. The pattern also wants both ends of the date range in the index condition,
        // since a search by type alone would still read every period.
        const QString text = details.join(u'\n');
        // By one of the indexes that hold the period's rows in date order (those of one type, or
        // all of them).
        QVERIFY2(text.contains(QRegularExpression(u"SEARCH soinv USING (COVERING )?INDEX "
                                                  u"soinv_\\w+ \\((type=\\? AND )?invdate>\\? AND "
                                                  u"invdate<\\?\\)"_qs)),
                 qPrintable(text));
        QVERIFY2(!text.contains(u"SCAN soinv"), qPrintable(text));
    }

private:
    // Declared first and so destroyed last: m_direct, which is connected to this database, goes
    // before it.
    TestDatabase m_db;
    // Made in initTestCase, as it needs the filled database; the tests share it and only read
    // through it.
    std::unique_ptr<DirectTable> m_direct;
    // Names for the rep, terms and carrier codes, loaded once and passed to the builders.
    deliveryrpt::CodeTables m_codes;
};

// Creates the QApplication that the forms need, then runs the slots in the order of their
// declaration, with initTestCase first and cleanupTestCase last. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDeliveryRpt)
#include "tst_deliveryrpt.moc"
