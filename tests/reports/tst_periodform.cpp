/*
 * Runs the sales and purchase period forms, so_pivot and po_pivot, against a small database and
 * checks what they show, build and print. A test loads a form from a DirectTable, sets its
 * controls much as a user would, then reads back the form's texts, the built sheet or the recorded
 * print job. Print jobs go to a RecordingPrintSink that is set globally, so a test that sets one
 * has to put null back before its local sink is destroyed. Dialogs::Script answers the message
 * boxes: answers are queued before the action, and its log is read afterwards. The fixture and the
 * fixed clock come from initTestCase; tests that need other data open their own database.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/PeriodRange.h"
#include "reports/purchperiod/po_pivot.h"
#include "reports/salesperiod/so_pivot.h"
#include "tests/reports/CrossTabRecords.h"
#include "tests/reports/SampleCompany.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PrintSink.h"

using crosstab::PeriodForm;
using namespace Qt::StringLiterals;

namespace {

// Both forms begin their subtitle with this text. The expected strings below add only the wording,
// so a changed prefix makes defaults and subTitleCriteria fail together.
const QString kPrefix = QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2");

// Hands back the base type, so one test body can run on both forms with a bool data column picking
// the class.
std::unique_ptr<PeriodForm> makeForm(bool sales) {
    if (sales)
        return std::make_unique<so_pivot>();
    return std::make_unique<po_pivot>();
}

// Picks a list entry as a user would. QComboBox sends activated only for user interaction, so
// setCurrentIndex alone would leave slots on that signal uncalled. The index is set first so that
// a slot reading currentIndex sees the new entry; the signal goes out even when the index was
// already current.
void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

}  // namespace

// The sales and purchase by period forms on a fixture, on the database under test: defaults,
// the row and column interlock, the print texts and the output of the sheet.
class TestPeriodForm : public QObject {
    Q_OBJECT

private slots:
    // Builds the shared fixture: one customer, vendor and salesman, two items, sales invoices in
    // March and May 2024 and a purchase invoice in March. The tests that use m_direct do not
    // change these rows, so they can run in any order.
    void initTestCase() {
        // The forms take their default period from this clock. Without a fixed day the dates
        // expected in defaults and in the subtitles would change from one day to the next.
        Clock::setForTesting(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        Connection& c = m_db.db();
        customer(c, "C1", "Zed", "NY");
        c.execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor One')");
        c.execute("INSERT INTO employee (uid, uname) VALUES ('S1', 'Sam Seller')");
        itemcopy(c, "100", "G1");
        itemcopy(c, "200", "G1");
        invoice(c, "soinv", "N1", "C1", QDate(2024, 3, 15), "INV", 500);
        line(c, "soinvdetail", "N1", "100", 2, 10.5);
        invoice(c, "soinv", "N2", "C1", QDate(2024, 5, 1), "INV", 0);
        line(c, "soinvdetail", "N2", "200", 3, 2);
        invoice(c, "poinv", "P1", "V1", QDate(2024, 3, 15), "INV");
        line(c, "poinvdetail", "P1", "100", 10, 1);
        // The rows above are written through m_db.db(), while the forms read them through a table
        // on its own connect() call.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    // The override is global to the process, so it is taken off again once the last test has run.
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    // Holds what differs between the two forms. The window caption is the title with one leading
    // blank, and the comparison includes that blank. The last column is the number of entries in
    // the column list, 7 for sales and 3 for purchases.
    void defaults_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("sales") << true << " Sales Report By Period"
                               << "Sales Report By Period"
                               << QStringList{"Item No", "Customer No", "Salesman"} << 7;
        QTest::newRow("purchases")
            << false << " Purchase History Report By Period"
            << "Purchase History Report By Period" << QStringList{"Item No", "Vendor No"} << 3;
    }
    // Checks a form straight after Form_Load, before any control is touched, so a changed default
    // shows up here and not as a puzzling failure in the later tests that build on it.
    void defaults() {
        QFETCH(bool, sales);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        QFETCH(int, columns);
        auto form = makeForm(sales);
        form->Form_Load(m_direct.get());
        QCOMPARE(form->windowTitle(), caption);
        // With the clock at 10 June 2024, the period opens on 1 January of that year and ends on
        // the current day.
        QCOMPARE(form->period().from(), QDate(2024, 1, 1));
        QCOMPARE(form->period().to(), QDate(2024, 6, 10));
        QVERIFY(form->items().option(0)->isChecked());
        QVERIFY(form->masters().option(0)->isChecked());
        QVERIFY(form->measure(0)->isChecked());
        QVERIFY(form->types(2)->isChecked());
        // The purchase form has no paid choice and returns null for it, so the pointer is tested
        // before the sales form's button is read through it.
        QCOMPARE(form->paid(2) != nullptr, sales);
        if (sales)
            QVERIFY(form->paid(2)->isChecked());
        QCOMPARE(form->title()->text(), title);
        // The entries are collected in list order, because the other tests choose rows by index: 0
        // is the item, 1 the customer or vendor, 2 the salesman.
        QStringList rowEntries;
        for (int i = 0; i < form->rowList()->count(); ++i)
            rowEntries << form->rowList()->itemText(i);
        QCOMPARE(rowEntries, rows);
        QCOMPARE(form->columnList()->count(), columns);
        QCOMPARE(form->columnList()->currentText(), QStringLiteral("Month"));
        QCOMPARE(form->width(0)->text(), QStringLiteral("12"));
        QCOMPARE(form->width(1)->text(), QStringLiteral("8"));
        QVERIFY(!form->printName()->isChecked() && !form->byGroup()->isChecked());
        // Every caption is written as a 0, its text and a closing bar, with the row captions ahead
        // of the column caption.
        QCOMPARE(form->captionText(), QStringLiteral("0Item No|0Month|"));
        const QString period = QStringLiteral(" Selected Date :01/01/2024~06/10/2024");
        // The two subtitles differ in more than their words: the sales text has the extra part on
        // used invoices, which goes with the paid buttons that purchases lack.
        QCOMPARE(form->subTitle(),
                 sales ? kPrefix + period +
                             " , Used Invoices:Paid+Unpaid Report Type :Sales Amount Sales+Credit/n"
                       : kPrefix + period + " Report Type :Purchase Amount Purchase+Debit/n");
    }

    // Lists each row entry other than the item, on both forms: two for sales and one for
    // purchases.
    void groupAndNameInterlock_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<int>("row");
        QTest::newRow("Customer No") << true << 1;
        QTest::newRow("Salesman") << true << 2;
        QTest::newRow("Vendor No") << false << 1;
    }
    // Walks the two check boxes through their states. Grouping, available on the item row, locks
    // out the names; another row locks and clears the grouping and frees the names; going back to
    // the item row unlocks the grouping again.
    void groupAndNameInterlock() {
        QFETCH(bool, sales);
        QFETCH(int, row);
        auto form = makeForm(sales);
        form->Form_Load(m_direct.get());
        // A real click also sends the clicked signal, which setChecked would not.
        QTest::mouseClick(form->byGroup(), Qt::LeftButton);
        QVERIFY(form->byGroup()->isChecked());
        QVERIFY(!form->printName()->isEnabled() && !form->printName()->isChecked());
        choose(form->rowList(), row);
        QVERIFY(!form->byGroup()->isEnabled() && !form->byGroup()->isChecked());
        QVERIFY(form->printName()->isEnabled());
        // Going back does not bring the earlier tick back: the box can be used again but stays
        // empty until it is clicked.
        choose(form->rowList(), 0);
        QVERIFY(form->byGroup()->isEnabled() && !form->byGroup()->isChecked());
    }

    // Row and column are indexes into the form's two lists. The printed caption can be shorter
    // than the list entry, as with "Customer No", which prints as "Cust No".
    void captions_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QString>("text");
        QTest::newRow("salesman names")
            << true << 2 << 0 << true << "0Salesman|0Salesman Name|0Month|";
        QTest::newRow("state") << true << 1 << 3 << false << "0Cust No|0State|";
        QTest::newRow("vendor names by quarter")
            << false << 1 << 1 << true << "0Vendor No|0Vendor Name|0Quarter|";
    }
    void captions() {
        QFETCH(bool, sales);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, names);
        QFETCH(QString, text);
        auto form = makeForm(sales);
        form->Form_Load(m_direct.get());
        choose(form->rowList(), row);
        choose(form->columnList(), column);
        // With names on, a second caption for the name comes between the row's own caption and the
        // column's, as in Salesman, Salesman Name, Month.
        form->printName()->setChecked(names);
        QCOMPARE(form->captionText(), text);
    }

    // The criteria pieces: a range, the filter rows (a second value only under "Between", a
    // second row only when complete), the master range after the items.
    void subTitleCriteria() {
        so_pivot form;
        form.Form_Load(m_direct.get());
        report::CriteriaPanel& items = form.items();
        // Setting a radio button from code does not send clicked, so the panel's handler is called
        // by hand to bring it into step with the chosen option.
        items.option(2)->setChecked(true);
        items.Option_Click(2);
        items.valueBox(0)->setText(QStringLiteral("1"));
        // The first row keeps its "Begin With" condition, which takes one value, so this text must
        // not turn up in the subtitle compared below.
        items.valueBox(1)->setText(QStringLiteral("hidden"));
        // The second filter row: field index 1 is Item Name and condition index 2 is Between.
        // Value boxes run in pairs, so row 0 owns boxes 0 and 1 and row 1 owns boxes 2 and 3.
        choose(items.fieldList(1), 1);
        items.conditionList(1)->setCurrentIndex(2);
        // Changing the condition from code does not tell the panel that a user chose it, so its
        // handler is called for row 1.
        items.Combo2_Click(1);
        items.valueBox(2)->setText(QStringLiteral("A"));
        items.valueBox(3)->setText(QStringLiteral("B"));
        report::CriteriaPanel& masters = form.masters();
        masters.option(1)->setChecked(true);
        masters.Option_Click(1);
        masters.rangeBox(0)->setText(QStringLiteral("C1"));
        masters.rangeBox(1)->setText(QStringLiteral("C9"));
        form.paid(1)->setChecked(true);
        form.measure(1)->setChecked(true);
        form.types(0)->setChecked(true);
        // The whole text is compared, double blanks included, since the order of the pieces
        // matters as much as their wording: period, item filters, customer range, invoices, then
        // report type.
        QCOMPARE(form.subTitle(),
                 kPrefix +
                     " Selected Date :01/01/2024~06/10/2024 Item No Begin With 1  , Item "
                     "Name Between A B  Selected Customer :C1~C9 , Used Invoices:Unpaid "
                     "Report Type :Sales Qty Sales Only/n");
        // A second row without its first value is left out.
        items.valueBox(2)->clear();
        // Box 3 still holds "B" at this point. "Item Name" comes from the second row alone, so its
        // absence shows that the row is dropped whole.
        QVERIFY(!form.subTitle().contains(u"Item Name"));
    }

    void printAndPreview_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("sales") << true;
        QTest::newRow("purchases") << false;
    }
    // Prints a sheet, then previews it from the same form. The print must reach the sink as one
    // job, and the preview must open a window without sending another.
    void printAndPreview() {
        QFETCH(bool, sales);
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // A failing QVERIFY or QCOMPARE returns from the function at once, so a reset written at
        // the end would be skipped. The guard is declared after the sink and therefore runs before
        // the sink is destroyed, leaving no global pointer to a dead object.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        auto form = makeForm(sales);
        form->Form_Load(m_direct.get());
        // No answers are queued, and the log is checked to be empty at the end, so neither the
        // print nor the preview may bring up a message.
        Dialogs::Script script;
        QTest::mouseClick(form->button(0), Qt::LeftButton);
        QVERIFY(!form->buildFailed());
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(sink.jobs().front().request.printer, QString());
        const page::Document& doc = sink.jobs().front().document;
        QVERIFY(doc.contains(1, form->title()->text()));
        QVERIFY(doc.contains(1, u"Col Total"));
        const grid::SheetModel& sheet = form->report().sheet();
        QVERIFY(!sheet.print.colHeaders);
        QVERIFY(sheet.print.header.contains(u"Selected Date :01/01/2024~06/10/2024"));
        // The layout's rows frozen with the built sheet's heading row.
        int heading = 0;
        // Looks down the last column for "Row Total", the mark of the sheet's heading row, and
        // stops at the first hit. Heading stays 0 when nothing is found, and 1 would mean that no
        // layout rows stand above it, so both fail the check that follows.
        for (int r = 1; r <= sheet.maxRows() && !heading; ++r) {
            if (sheet.text(sheet.maxCols(), r) == u"Row Total")
                heading = r;
        }
        QVERIFY(heading > 1);
        QCOMPARE(sheet.frozenRows(), heading);

        // Button 1 opens the preview. It must not be modal and the form must stay enabled, so that
        // a user can go on working with the window open.
        QTest::mouseClick(form->button(1), Qt::LeftButton);
        QVERIFY(form->report().previewWindow());
        QVERIFY(form->report().previewWindow()->isVisible());
        QVERIFY(!form->report().previewWindow()->isModal());
        QVERIFY(form->isEnabled());
        // The data tag goes into the file name, so the sales and purchase pictures do not
        // overwrite each other.
        form->report().previewWindow()->grab().save(
            renderPath(QStringLiteral("i69-preview-%1.png")
                           .arg(QString::fromLatin1(QTest::currentDataTag()))));
        // Still the one job from the print above: opening the preview sends nothing to the
        // printer.
        QCOMPARE(int(sink.jobs().size()), 1);
        QVERIFY(script.log().isEmpty());
    }

    // Prints by salesman with names on and looks for both the heading and a value. The name is the
    // one given to S1 in the employee table, so the page has to show more than the number stored
    // with the invoices.
    void namesPrinted() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_pivot form;
        form.Form_Load(m_direct.get());
        choose(form.rowList(), 2);
        form.printName()->setChecked(true);
        Dialogs::Script script;
        form.btprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        QVERIFY(doc.contains(1, u"Salesman Name"));
        QVERIFY(doc.contains(1, u"Sam Seller"));
    }

    // Refused builds: a bad period date, a width that is no number, an empty first filter
    // value; each prints nothing and keeps the sheet as it was.
    void refusedBuilds_data() {
        // The number tells refusedBuilds which control to spoil: 0 the end date, 1 the first
        // width, 2 the item filter.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("period") << 0 << report::PeriodRange::invalidDateMessage();
        QTest::newRow("width") << 1 << "Error: The column widths must be numbers.";
        QTest::newRow("blank filter") << 2 << report::CriteriaPanel::blankMessage();
    }
    // Builds a good sheet first, then spoils one control and tries to print and to preview.
    // Without that first sheet there would be nothing to show that a refused build leaves the old
    // contents alone.
    void refusedBuilds() {
        QFETCH(int, fault);
        QFETCH(QString, message);
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_pivot form;
        form.Form_Load(m_direct.get());
        {
            // This script lives only inside the braces, so it is gone before the one that answers
            // the refusals is made.
            Dialogs::Script script;
            QVERIFY(form.buildPeriodSheet());
        }
        // Column 2 of row 1 holds the first month heading. The period starts in January, but the
        // earliest fixture sale is in March 2024, so the heading is 2024/03: months without sales
        // before it get no column.
        const QString before = form.report().sheet().text(2, 1);
        QCOMPARE(before, QStringLiteral("2024/03 MO"));
        if (fault == 0) {
            // February has no 30th day, so the text has the right shape but names no date.
            form.period().box(1)->setText(QStringLiteral("02/30/2024"));
        } else if (fault == 1) {
            form.width(0)->setText(QStringLiteral("x"));
        } else {
            // The filter option is switched on with its value boxes left empty.
            form.items().option(2)->setChecked(true);
            form.items().Option_Click(2);
        }
        // Two answers are queued because two builds are refused below, the print and then the
        // preview. The messages are compared between the two calls, so just one is expected there.
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        script.answer(MsgAnswer::Ok);
        form.btprint_Click(0);
        QVERIFY(form.buildFailed());
        QCOMPARE(script.messages(), QStringList{message});
        QVERIFY(sink.jobs().empty());
        QCOMPARE(form.report().sheet().text(2, 1), before);
        form.btprint_Click(1);
        QVERIFY(!form.report().previewWindow());
    }

    // Purchases with names in as many months as the sheet holds columns print; one month more
    // stops the build with its message and prints nothing.
    void namedColumnLimit_data() {
        // The two rows sit on either side of the limit: 100 months still fit and 101 do not.
        QTest::addColumn<int>("months");
        QTest::addColumn<bool>("prints");
        QTest::newRow("100 months print") << 100 << true;
        QTest::newRow("101 months stop") << 101 << false;
    }
    // Uses a database of its own, since the number of month columns has to be exactly the number
    // of invoices written here.
    void namedColumnLimit() {
        QFETCH(int, months);
        QFETCH(bool, prints);
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor One')");
        itemcopy(c, "100", "G1");
        // The 15th exists in every month, so addMonths never has to move the day.
        const QDate first(2016, 1, 15);
        // One purchase goes into each month without gaps. For 100 months the last is m = 99, which
        // is April 2024, and for 101 it is May 2024, so both ends stay inside the period set
        // below.
        for (int m = 0; m < months; ++m) {
            const QString invno = QStringLiteral("P%1").arg(m);
            invoice(c, "poinv", invno, "V1", first.addMonths(m), "INV");
            line(c, "poinvdetail", invno, "100", 1, 1);
        }
        DirectTable direct(db.connect());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        po_pivot form;
        form.Form_Load(&direct);
        form.period().box(0)->setText(QStringLiteral("01/01/2016"));
        form.period().box(1)->setText(QStringLiteral("12/31/2024"));
        choose(form.rowList(), 0);
        form.printName()->setChecked(true);
        Dialogs::Script script;
        // An answer is queued only where a message is expected, so the printing case can also
        // check that the log stays empty.
        if (!prints)
            script.answer(MsgAnswer::Ok);
        form.btprint_Click(0);
        QCOMPARE(form.buildFailed(), !prints);
        QCOMPARE(int(sink.jobs().size()), prints ? 1 : 0);
        if (prints) {
            QVERIFY(script.log().isEmpty());
            // Three columns come on top of the months: the item number, its name and the row
            // total. With 100 months that makes 103.
            QCOMPARE(form.report().sheet().maxCols(), months + 3);
            QVERIFY(sink.jobs().front().document.contains(1, u"Item 100"));
        } else {
            QCOMPARE(script.messages(),
                     QStringList{QStringLiteral("Error: ") + crosstab::namedColumnsMessage()});
        }
    }

    // Printed over the sample company (12/01/2025 to 03/31/2026): the column totals never
    // open a page, and every page of columns, the pages of a sheet of customers or items
    // wider than the page too, leads its rows with their key (and name) and its captions.
    void samplePagesKeepTotalsAndKeys_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QStringList>("captions");
        // Wide says whether the columns are expected to need more than one page across.
        QTest::addColumn<bool>("wide");
        QTest::newRow("sales items by month, names")
            << 0 << 0 << true << QStringList{"Item No", "Item Name"} << false;
        QTest::newRow("sales items by customer, names")
            << 0 << 4 << true << QStringList{"Item No", "Item Name"} << true;
        QTest::newRow("sales customers by item")
            << 1 << 5 << false << QStringList{"Cust No"} << true;
    }
    void samplePagesKeepTotalsAndKeys() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, names);
        QFETCH(QStringList, captions);
        QFETCH(bool, wide);
        // The larger sample data may not be set up on a machine. The test is then skipped and not
        // failed.
        const SampleCompany sample;
        if (!sample.table())
            QSKIP("no staged sample company");
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_pivot form;
        form.Form_Load(sample.table());
        form.period().setDates(QDate(2025, 12, 1), QDate(2026, 3, 31));
        choose(form.rowList(), row);
        choose(form.columnList(), column);
        form.printName()->setChecked(names);
        Dialogs::Script script;
        form.btprint_Click(0);
        QVERIFY2(script.log().isEmpty(), qPrintable(script.messages().join(u'\n')));
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const grid::SheetModel& s = form.report().sheet();
        // The key columns repeated on the pages match the captions: one for the number alone, two
        // when names are printed.
        QCOMPARE(s.print.keyCols, int(captions.size()));
        // Below the layout's rules, the sheet's own row of column keys.
        const QList<sheetpages::Page> pages = sheetpages::readPages(doc, sheetpages::belowRules(1));
        // The function passed in marks a line as a closing one when its first text is "Col Total";
        // such a line must not be the one that opens a page.
        const QStringList breaks = sheetpages::flowBreaks(
            pages, {{}, [](const sheetpages::Line& l) { return l.value(0) == u"Col Total"; }});
        QVERIFY2(breaks.isEmpty(), qPrintable(breaks.join(u'\n')));
        // The expected keys are read from the sheet itself, starting with the first row below the
        // frozen heading rows.
        const QStringList keyless = sheetpages::pagesWithoutKeys(
            pages, captions, sheetpages::keyTexts(s, s.print.keyCols, s.frozenRows() + 1));
        QVERIFY2(keyless.isEmpty(), qPrintable(keyless.join(u'\n')));
        // Every row, the column totals' too, prints on every page of columns.
        const int rows = s.lastDataRow() - s.frozenRows();
        int bands = 0;
        // A page that begins with the same key as the first page starts the sheet's rows again for
        // a further band of columns, so counting such pages counts the bands. The value() calls
        // give an empty text for a page without body lines.
        for (const sheetpages::Page& page : pages)
            bands += page.body.value(0).value(0) == pages.front().body.value(0).value(0) ? 1 : 0;
        QCOMPARE(sheetpages::bodyLineCount(pages), qsizetype(rows) * bands);
        QCOMPARE(bands > 1, wide);
        QVERIFY(doc.pageCount() > 1);
        sheetpages::saveFirstMiddleLast(
            doc, u"period-sample-%1"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    // Drops the sales detail table before the form is loaded, so the query itself fails. The error
    // must reach the user as a critical message, and no half-built report may be printed.
    void failedQueryOutputsNothing() {
        TestDatabase broken;
        broken.db().execute("DROP TABLE soinvdetail");
        DirectTable direct(broken.connect());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_pivot form;
        form.Form_Load(&direct);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btprint_Click(0);
        QVERIFY(form.buildFailed());
        // Just the start of the message is compared. value(0) gives an empty text if no message
        // came, which fails the check without reading past the end of the list.
        QVERIFY(script.messages().value(0).startsWith(u"Error: "));
        QCOMPARE(script.log().value(0).icon, MsgIcon::Critical);
        QVERIFY(sink.jobs().empty());
    }

    void renderForms_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("so_pivot") << true;
        QTest::newRow("po_pivot") << false;
    }
    // Loads the form with no table at all, because it builds no report and only saves pictures of
    // the form for viewing. The first shows the item filter with the master range, the second the
    // filter in both panels.
    void renderForms() {
        QFETCH(bool, sales);
        auto form = makeForm(sales);
        form->Form_Load(nullptr);
        // click() sends the clicked signal as a user's click does, so the panel's handler need not
        // be called by hand as in subTitleCriteria.
        form->items().option(2)->click();
        form->masters().option(1)->click();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->grab().save(renderPath(
            QStringLiteral("i69-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        form->masters().option(2)->click();
        form->grab().save(renderPath(
            QStringLiteral("i69-%1-filter.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

private:
    // Declared before m_direct, so it is destroyed after it and the database outlasts the table
    // that reads from it.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPeriodForm)
#include "tst_periodform.moc"
