/*
 * Checks the parts reports are assembled from: stored options, the printer list, period and
 * criteria inputs, grouped keys, piecewise reading, and paged and sheet output. Widget tests show
 * a form, drive it by events or direct calls and read its state back. Output tests swap the
 * printer for a recording sink and examine the document it received. Message boxes are answered
 * and logged by a Dialogs::Script created before the code that raises them. The clock, printer
 * catalogue, sheet sink and page limit are process-wide, so whatever replaces them has to put them
 * back.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/GroupedKeys.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportOptions.h"
#include "common/report/ReportReader.h"
#include "common/report/SheetReport.h"
#include "common/spread/fS_spreadpreview.h"
#include "common/spread/fspread.h"
#include "tests/reports/PageGeometry.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PreviewView.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using report::CriteriaPanel;

namespace {

// The moment the headers print: "04/02/24 09:05" on paged reports and "04/02/2024" on the sheet.
// Changing it means changing those expected texts.
const QDateTime kNow(QDate(2024, 4, 2), QTime(9, 5, 0));

// The two stock item programs differ here in their caption alone. Any name not listed gets the
// customer criteria, so a misspelt program name does not fail at this point.
report::CriteriaDescriptor descriptorNamed(const QString& name) {
    if (name == u"reorderrpt")
        return report::stockItemCriteria(
            QStringLiteral("1. Select Criteria ( ** Matrix type Items are not supported )"));
    if (name == u"invrpt")
        return report::stockItemCriteria(QStringLiteral("1. Select Criteria "));
    return report::profitCustomerCriteria(QStringLiteral("2. Select Customer to Include"));
}

}  // namespace

class TestReportKit : public QObject {
    Q_OBJECT

private slots:
    // Replaced for the whole run, since the page and sheet headers compared below contain the
    // current date.
    void initTestCase() { Clock::setForTesting(kNow); }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    // --- report options ------------------------------------------------------------------

    void options_data() {
        // Three stored texts go in, and the values the report uses come out. Numbers that cannot
        // be used fall back to size 8 and spacing 140, each on its own: a bad size does not
        // discard a good spacing.
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("space");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("expectedSize");
        QTest::addColumn<int>("expectedSpace");
        QTest::addColumn<QString>("expectedFont");
        QTest::newRow("9.6") << "9.6"
                             << "120"
                             << "Arial" << 10 << 120 << "Arial";
        QTest::newRow("9.5 to even") << "9.5"
                                     << ""
                                     << "" << 10 << 140 << "Times New Roman";
        // A half goes to the even neighbour: 10.5 gives 10, not 11, while 9.5 above also gives 10.
        // Ordinary rounding up would fail here.
        QTest::newRow("10.5 to even") << "10.5"
                                      << ""
                                      << "" << 10 << 140 << "Times New Roman";
        // Both values are halves: 11.5 goes up to the even 12, and 150.5 goes down to the even
        // 150.
        QTest::newRow("11.5 to even") << "11.5"
                                      << "150.5"
                                      << "" << 12 << 150 << "Times New Roman";
        QTest::newRow("letters") << "abc"
                                 << "x"
                                 << "" << 8 << 140 << "Times New Roman";
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 8 << 140 << "Times New Roman";
        QTest::newRow("blanks around") << " 9 "
                                       << " 100 "
                                       << "Courier New" << 9 << 100 << "Courier New";
        // 40000 lies above 32767 and -40000 below -32768, the limits of a signed 16-bit number.
        // Both fall back to the defaults and are neither clamped nor wrapped.
        QTest::newRow("past 16 bits") << "40000"
                                      << "-40000"
                                      << "" << 8 << 140 << "Times New Roman";
    }

    void options() {
        QFETCH(QString, size);
        QFETCH(QString, space);
        QFETCH(QString, font);
        // A new directory for each row, so no row sees values another one stored.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("veskacc.ini"));
        IniFile::write(path, "Report Options", "RfontSize", size);
        IniFile::write(path, "Report Options", "RlineSpace", space);
        IniFile::write(path, "Report Options", "RFont", font);
        const auto o = report::ReportOptions::read(path);
        // QTEST compares with the data column of that name, so these strings must match the
        // columns added in options_data().
        QTEST(o.fontSize, "expectedSize");
        QTEST(o.lineSpace, "expectedSpace");
        QTEST(o.fontName, "expectedFont");
    }

    // Three reads of one path give 8, 11 and 13, so read() must go back to the file each time. A
    // cached result would keep showing the first size after the user changes it.
    void optionsReadAgainAtEachPress() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("veskacc.ini"));
        QCOMPARE(report::ReportOptions::read(path).fontSize, 8);  // no file at all
        IniFile::write(path, "Report Options", "RfontSize", QStringLiteral("11"));
        QCOMPARE(report::ReportOptions::read(path).fontSize, 11);
        IniFile::write(path, "Report Options", "RfontSize", QStringLiteral("13"));
        QCOMPARE(report::ReportOptions::read(path).fontSize, 13);
    }

    // --- printers --------------------------------------------------------------------------

    void printers_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("chosen");
        QTest::newRow("current printer chosen") << QStringList{"P1", "P2", "P3"} << "P2" << 1;
        QTest::newRow("current missing: first") << QStringList{"P1", "P2"} << "Gone" << 0;
        // Names are compared with case: "P2" does not find "p2", so the first printer is chosen as
        // if the name were missing.
        QTest::newRow("other letter case is another") << QStringList{"P1", "p2"} << "P2" << 0;
    }

    void printers() {
        QFETCH(QStringList, names);
        QFETCH(QString, current);
        QFETCH(int, chosen);
        page::PrinterCatalog::setForTesting(names, names.first());
        // Unloading the shared preview form drops the device set on it, which the next row would
        // otherwise start with. The guard does this even when a comparison fails and returns
        // early.
        const auto restore = qScopeGuard([] {
            page::PrinterCatalog::setForTesting(std::nullopt);
            fVantorPrint::instance().unload();
        });
        // Set before the list is filled, because filling reads the current device to decide which
        // entry to select.
        fVantorPrint::instance().vsPrinter().setDevice(current);
        QComboBox list;
        report::fillPrinterList(&list);
        QCOMPARE(list.count(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(list.itemText(i), names.at(i));
        QCOMPARE(list.currentIndex(), chosen);
        // Filling the list also writes the choice back: with "Gone" as the device, the form ends
        // up on "P1". List and device must agree, since later output uses the device.
        QCOMPARE(fVantorPrint::instance().vsPrinter().device(), names.at(chosen));
    }

    // Follows a choice from the list to the print job: the picked name goes into the page setup,
    // reaches the sink's request and becomes the shared form's device.
    void chosenPrinterReceivesTheNextOutput() {
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
        const auto restore = qScopeGuard([] { page::PrinterCatalog::setForTesting(std::nullopt); });
        QComboBox list;
        report::fillPrinterList(&list);
        list.setCurrentIndex(1);
        // QComboBox emits activated for a user's choice only, not for setCurrentIndex, so the
        // signal is sent by hand to stand for the click.
        emit list.activated(1);
        page::RecordingPrintSink sink;
        page::PageWriter writer;
        writer.setPrintSink(&sink);
        report::PagedReport paged(&writer);
        report::PageSetup setup;
        setup.device = list.currentText();
        Dialogs::Script script;
        QVERIFY(paged.run(setup, {}, false, [](page::PageWriter& w) { w.paragraph(u"x"_qs); }));
        // Checked before front() is called, which must not be used on an empty list of jobs.
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(sink.jobs().front().request.printer, QStringLiteral("P2"));
        QCOMPARE(fVantorPrint::instance().vsPrinter().device(), QStringLiteral("P2"));
        fVantorPrint::instance().unload();
    }

    // --- period boxes ------------------------------------------------------------------------

    void periodCheck_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The index of the box that is refused, 0 for From and 1 for To. It also picks the box
        // expected to have the focus afterwards.
        QTest::addColumn<int>("bad");  // -1: accepted
        QTest::newRow("two-digit years") << "03/15/97"
                                         << "03/15/1997" << -1;
        // The check looks at each date by itself. A From later than To is accepted, so code that
        // uses the period must cope with an empty span.
        QTest::newRow("reversed dates pass") << "12/31/2024"
                                             << "01/01/2024" << -1;
        QTest::newRow("empty from") << ""
                                    << "01/01/2024" << 0;
        QTest::newRow("february 30") << "02/30/2005"
                                     << "01/01/2024" << 0;
        // From is valid here, so the check must go on to the second box and report that one.
        QTest::newRow("month 13 in to") << "01/01/2024"
                                        << "13/01/2024" << 1;
        QTest::newRow("day 45 in to") << "01/01/2024"
                                      << "01/45/2024" << 1;
    }

    // An invalid date brings one warning and puts the focus in the box at fault, and
    // checkPeriodDates() returns false. A valid pair returns true.
    void periodCheck() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, bad);
        QWidget form;
        // Owned by the form through its parent, so it is deleted with the form at the end of the
        // test.
        auto* period = new report::PeriodRange(QStringLiteral("1. Select Period "), &form);
        form.show();
        // Focus is given to a widget in an active window, so the focus checks below would be
        // unreliable before the form is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        period->box(0)->setText(from);
        period->box(1)->setText(to);
        // Moves the focus away from both boxes first. Otherwise the check at the end could pass
        // without the focus having been moved.
        period->calendarButton(0)->setFocus();
        Dialogs::Script script;
        // The answer is queued before the check runs, because the message is raised inside
        // checkPeriodDates().
        if (bad >= 0)
            script.answer(MsgAnswer::Ok);
        QCOMPARE(period->checkPeriodDates(), bad < 0);
        if (bad >= 0) {
            const Dialogs::Call call = script.calls(Dialogs::CallKind::Message).front();
            QCOMPARE(call.text, report::PeriodRange::invalidDateMessage());
            QCOMPARE(call.title, QStringLiteral("Tovan"));
            QCOMPARE(call.icon, MsgIcon::Warning);
            QCOMPARE(QApplication::focusWidget(), period->box(bad));
        }
    }

    // Covers keyboard entry: reaching a box selects its whole text, so typing replaces the date,
    // and Return goes from From to To.
    void periodBoxesSelectAllAndMoveOnWithEnter() {
        QWidget form;
        auto* period = new report::PeriodRange(QStringLiteral("1. Select Period "), &form);
        // Enter as a way to the next box is switched on explicitly, and the Return key below
        // relies on it.
        period->setEnterMovesOn(true);
        period->setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        period->box(0)->setFocus();
        // Retried for a while instead of compared once, so the selection may also be made from the
        // event loop after the focus has arrived.
        QTRY_COMPARE(period->box(0)->selectedText(), QStringLiteral("03/01/2024"));
        QTest::keyClick(period->box(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), period->box(1));
        QCOMPARE(period->from(), QDate(2024, 3, 1));
        QCOMPARE(period->toText(), QStringLiteral("03/31/2024"));
    }

    // --- criteria panel --------------------------------------------------------------------

    void criteriaPanel_data() {
        QTest::addColumn<QString>("program");
        // One row per program: the panel has to behave the same for each descriptor, whatever its
        // captions and fields.
        for (const char* p : {"reorderrpt", "invrpt", "profitrpt"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }

    // Takes one panel through its modes in turn: All, Range twice, back to All, then Filter. Each
    // block starts from the state the previous one left, so the blocks cannot be reordered or run
    // alone.
    void criteriaPanel() {
        QFETCH(QString, program);
        QWidget form;
        auto* panel = new CriteriaPanel(descriptorNamed(program), &form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString optionName = panel->descriptor().optionName;
        // The option buttons' object names are the descriptor's option name plus an index, so a
        // name lookup depends on this form.
        QCOMPARE(panel->option(0)->objectName(), optionName + QStringLiteral("_0"));

        // A new panel: all, nothing of the range or filter shown.
        QCOMPARE(panel->mode(), CriteriaPanel::Mode::All);
        // isHidden() tells whether the widget itself was hidden, not whether it can be seen. A
        // child of a hidden frame may still answer false, so the frame is asked separately.
        QVERIFY(panel->rangeBox(0)->isHidden() && panel->lookupButton(1)->isHidden());
        QVERIFY(panel->filterFrame()->isHidden());

        // Selected twice: both boxes emptied each time, focus in From.
        for (int round = 0; round < 2; ++round) {
            // The second round clicks an option that is already checked. A radio button emits no
            // toggled signal then, so clearing has to follow the click, not the change of state.
            panel->rangeBox(0)->setText(QStringLiteral("A1"));
            panel->rangeBox(1)->setText(QStringLiteral("Z9"));
            QTest::mouseClick(panel->option(1), Qt::LeftButton);
            QCOMPARE(panel->mode(), CriteriaPanel::Mode::Range);
            QVERIFY(panel->rangeBox(0)->text().isEmpty() && panel->rangeBox(1)->text().isEmpty());
            QVERIFY(!panel->rangeBox(1)->isHidden() && !panel->lookupButton(0)->isHidden());
            QVERIFY(panel->filterFrame()->isHidden());
            QCOMPARE(QApplication::focusWidget(), panel->rangeBox(0));
        }

        // All keeps the texts, only hidden.
        panel->rangeBox(0)->setText(QStringLiteral("K1"));
        QTest::mouseClick(panel->option(0), Qt::LeftButton);
        QVERIFY(panel->rangeBox(0)->isHidden());
        // Leaving the range does not clear it, so a hidden box can still hold text. Code that
        // reads the range has to look at the mode first.
        QCOMPARE(panel->rangeBox(0)->text(), QStringLiteral("K1"));

        // Filter By: values emptied, row 2 grey and hidden, row 1 kept.
        panel->fieldList(0)->setCurrentIndex(2);
        // Set before Filter By is chosen, to show that the switch leaves row 1's field and
        // condition alone. Condition 2 is Between, which is why value box 1 and the And label are
        // expected below.
        panel->conditionList(0)->setCurrentIndex(2);
        // Boxes 0 and 1 are the two values of row 1, and boxes 2 and 3 those of row 2.
        for (int i = 0; i < 4; ++i)
            panel->valueBox(i)->setText(QStringLiteral("v"));
        QTest::mouseClick(panel->option(2), Qt::LeftButton);
        QVERIFY(!panel->filterFrame()->isHidden());
        for (int i = 0; i < 4; ++i)
            QVERIFY(panel->valueBox(i)->text().isEmpty());
        QCOMPARE(panel->fieldList(0)->currentIndex(), 2);
        QCOMPARE(panel->conditionList(0)->currentIndex(), 2);
        QVERIFY(!panel->valueBox(1)->isHidden() && !panel->andLabel(0)->isHidden());
        // Index -1 stands for no field chosen, the state that keeps row 2 out of the filter.
        QCOMPARE(panel->fieldList(1)->currentIndex(), -1);
        QCOMPARE(panel->fieldList(1)->palette().color(QPalette::Button),
                 CriteriaPanel::inactiveColor());
        QVERIFY(panel->conditionList(1)->isHidden() && panel->valueBox(2)->isHidden());
        QVERIFY(panel->andLabel(1)->isHidden() && panel->valueBox(3)->isHidden());
        QCOMPARE(QApplication::focusWidget(), panel->fieldList(0));

        // Row 2 comes alive with a field; "Between" shows its second box.
        panel->fieldList(1)->setCurrentIndex(1);
        // Called directly because choosing an entry from code does not count as the user's click
        // on the list.
        panel->Combo1_Click(1);
        QCOMPARE(panel->fieldList(1)->palette().color(QPalette::Button), QColor(Qt::white));
        QVERIFY(!panel->conditionList(1)->isHidden() && !panel->valueBox(2)->isHidden());
        // Choosing a field also selects the first condition, so a row with a field never starts
        // without one.
        QCOMPARE(panel->conditionList(1)->currentIndex(), 0);
        QVERIFY(panel->valueBox(3)->isHidden());
        // No handler is called by hand here: the condition list reacts to the change of index
        // itself, and the second value box comes and goes with it.
        panel->conditionList(1)->setCurrentIndex(2);
        QVERIFY(!panel->andLabel(1)->isHidden() && !panel->valueBox(3)->isHidden());
        panel->conditionList(1)->setCurrentIndex(1);
        QVERIFY(panel->andLabel(1)->isHidden() && panel->valueBox(3)->isHidden());
    }

    // Follows typing and lookups in the item range. The steps build on one another: the text typed
    // first is the start value that the later lookup is expected to receive.
    void rangeBoxesUpperCaseAndLookup() {
        QWidget form;
        auto* panel = new CriteriaPanel(descriptorNamed(QStringLiteral("invrpt")), &form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(panel->option(1), Qt::LeftButton);
        QTest::keyClicks(panel->rangeBox(0), QStringLiteral("ab-10"));
        QCOMPARE(panel->rangeBox(0)->text(), QStringLiteral("AB-10"));
        QCOMPARE(panel->rangeBox(0)->cursorPosition(), 5);
        // Types into the middle of the text. Upper-casing rewrites the box, which would send the
        // cursor to the end. It must be put back, so it stands at 3, after the new X, not at 6.
        panel->rangeBox(0)->setCursorPosition(2);
        QTest::keyClicks(panel->rangeBox(0), QStringLiteral("x"));
        QCOMPARE(panel->rangeBox(0)->text(), QStringLiteral("ABX-10"));
        QCOMPARE(panel->rangeBox(0)->cursorPosition(), 3);

        QList<lookup::LookupDefinition> asked;
        std::optional<QString> answer = QStringLiteral("ZZ-1");
        // Replaces the lookup window. The runner captures by reference, so a new value in answer
        // decides what the next lookup returns, and asked collects the definitions passed in.
        panel->setLookupRunner([&](const lookup::LookupDefinition& d) {
            asked.append(d);
            return answer;
        });
        // F2 in To: the lookup at the From text; the pick fills To only.
        panel->rangeBox(1)->setFocus();
        QTest::keyClick(panel->rangeBox(1), Qt::Key_F2);
        // Checked before the first entry is read, and it shows that one key press asks just once.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].argStartID, QStringLiteral("ABX-10"));
        QCOMPARE(asked[0].argHeaderPanelText, QStringLiteral("Select Item"));
        QCOMPARE(asked[0].argTableName, QStringLiteral("Item"));
        QCOMPARE(asked[0].argFieldTitle, QStringLiteral("Item No|Description|Stock"));
        // The From text served as the start of the search and must come through unchanged.
        QCOMPARE(panel->rangeBox(0)->text(), QStringLiteral("ABX-10"));
        QCOMPARE(panel->rangeBox(1)->text(), QStringLiteral("ZZ-1"));
        // The From button fills both and moves to To.
        answer = QStringLiteral("BB-2");
        QTest::mouseClick(panel->lookupButton(0), Qt::LeftButton);
        QCOMPARE(panel->rangeBox(0)->text(), QStringLiteral("BB-2"));
        QCOMPARE(panel->rangeBox(1)->text(), QStringLiteral("BB-2"));
        QCOMPARE(QApplication::focusWidget(), panel->rangeBox(1));
        // Nothing picked: nothing written, focus back to the button's box.
        answer.reset();
        QTest::mouseClick(panel->lookupButton(0), Qt::LeftButton);
        // A cancelled lookup differs from one that returns a text: the empty optional leaves both
        // boxes with the previous pick.
        QCOMPARE(panel->rangeBox(0)->text(), QStringLiteral("BB-2"));
        QCOMPARE(QApplication::focusWidget(), panel->rangeBox(0));
        // The criteria text starts with a blank and joins the two ends with "~", in the form the
        // report header prints.
        QCOMPARE(panel->criteriaText(QStringLiteral("Selected Item :")),
                 QStringLiteral(" Selected Item :BB-2~BB-2"));
    }

    void filterRowsRead_data() {
        QTest::addColumn<QString>("value1");
        QTest::addColumn<int>("field2");
        QTest::addColumn<QString>("value3");
        // The number of rows read, or -1 where the panel refuses. The -1 exists in this table
        // only: the panel itself answers with an empty optional.
        QTest::addColumn<int>("rows");  // -1: refused
        // Row 1 is required: a complete row 2 does not make up for it.
        QTest::newRow("empty row 1 refused") << "" << 1 << "X" << -1;
        // Two blanks count as a value, so the check for emptiness does not trim the text.
        QTest::newRow("blanks pass") << "  " << -1 << "" << 1;
        QTest::newRow("row 2 without field ignored") << "A" << -1 << "X" << 1;
        // Row 2 needs both a field and a value to count. Half a row is dropped without a message,
        // unlike an empty row 1.
        QTest::newRow("row 2 without value ignored") << "A" << 1 << "" << 1;
        QTest::newRow("both rows") << "A" << 1 << "X" << 2;
    }

    void filterRowsRead() {
        QFETCH(QString, value1);
        QFETCH(int, field2);
        QFETCH(QString, value3);
        QFETCH(int, rows);
        QWidget form;
        auto* panel = new CriteriaPanel(descriptorNamed(QStringLiteral("invrpt")), &form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Has to come first, since choosing Filter By empties the value boxes and resets row 2.
        QTest::mouseClick(panel->option(2), Qt::LeftButton);
        panel->valueBox(0)->setText(value1);
        panel->fieldList(1)->setCurrentIndex(field2);
        panel->Combo1_Click(1);
        panel->valueBox(2)->setText(value3);
        // Takes the focus off value box 0, so the check below proves that the refusal moved it
        // there.
        panel->fieldList(0)->setFocus();
        Dialogs::Script script;
        if (rows < 0)
            script.answer(MsgAnswer::Ok);
        const auto read = panel->readFilterRows();
        // The optional tells a refusal from a result, so callers must test it before using the
        // rows.
        QCOMPARE(read.has_value(), rows >= 0);
        if (rows < 0) {
            QCOMPARE(script.messages(), QStringList{QStringLiteral("Blank not allowded here")});
            QCOMPARE(script.log().front().title, QStringLiteral("Tovan"));
            QCOMPARE(QApplication::focusWidget(), panel->valueBox(0));
            QString where;
            QVariantList params;
            // A second answer is needed because appendFilterTerms() makes the same check and
            // raises the message again.
            script.answer(MsgAnswer::Ok);
            QVERIFY(!panel->appendFilterTerms(where, params, Connection::Engine::Sqlite));
            // A refusal leaves the statement untouched, so a caller that stops on false has no
            // half-built condition in its text.
            QVERIFY(where.isEmpty());
        } else {
            QCOMPARE(int(read->size()), rows);
        }
    }

    // --- grouped work list -------------------------------------------------------------------

    void groupedKeys() {
        QList<report::GroupedKey> keys{
            {QStringLiteral("r1"), {}, QStringLiteral("K3")},
            {QStringLiteral("R1"), {}, QStringLiteral("K2")},
            {QStringLiteral("r1"), {}, QStringLiteral("K1")},
            {QStringLiteral("B"), {}, QStringLiteral("K9")},
            {QStringLiteral("R1"), {}, QStringLiteral("K0")},
            {report::groupOrNotFound(std::nullopt), {}, QStringLiteral("K5")},
            {report::groupOrNotFound(QStringLiteral("")), {}, QStringLiteral("K4")},
        };
        // Sorts by group, then by key within the group, in character order with capitals first:
        // the R1 rows come together before the r1 rows although the input alternates them. A sort
        // that ignored case would mix them and break up the groups. The group made from nullopt
        // becomes "Not Found" and takes its ordinary place between B and R1.
        report::sortGroupedKeys(keys);
        QStringList order;
        for (const auto& k : keys)
            order << k.group + u':' + k.key;
        QCOMPARE(order,
                 (QStringList{":K4", "B:K9", "Not Found:K5", "R1:K0", "R1:K2", "r1:K1", "r1:K3"}));
    }

    // --- pieces read in one ------------------------------------------------------------------

    // A selection of `few` rows among `rest` others is read in one when it is no more than the
    // first piece's 100 rows, or no more than ten pieces' and a twentieth of all rows; each
    // count is asked only as far as it can change that: a selection of most of the rows is
    // told by the rows outside it, without counting ten pieces of its own.
    void piecesReadInOne_data() {
        QTest::addColumn<int>("few");
        QTest::addColumn<int>("rest");
        QTest::addColumn<bool>("inOne");
        QTest::addColumn<QString>("asked");
        // 101 is one more than the first piece. Counting that far is enough to tell whether the
        // selection exceeds it.
        QTest::newRow("none") << 0 << 5000 << true << "few 101";
        QTest::newRow("the first piece") << 100 << 0 << true << "few 101";
        // With 101 rows selected, a twentieth means at least 2020 rows in total, so 1919 others
        // are needed. None are found, which settles the answer after two counts.
        QTest::newRow("one more, nothing else") << 101 << 0 << false << "few 101, rest 1919";
        QTest::newRow("every row of many") << 50000 << 0 << false << "few 101, rest 1919";
        QTest::newRow("one more, too few else") << 101 << 1918 << false << "few 101, rest 1919";
        // The third count reaches for 1001, one past ten pieces, and finds exactly 101. These need
        // 1919 others, already known to exist, so no fourth count is asked.
        QTest::newRow("one more, a twentieth")
            << 101 << 1919 << true << "few 101, rest 1919, few 1001";
        // 150 rows need 3000 in total, so 2850 others. The earlier answer of 1919 does not prove
        // that many, hence the fourth count.
        QTest::newRow("a twentieth")
            << 150 << 2850 << true << "few 101, rest 1919, few 1001, rest 2850";
        // One row short: 150 and 2849 make 2999, below the 3000 required.
        QTest::newRow("more than a twentieth")
            << 150 << 2849 << false << "few 101, rest 1919, few 1001, rest 2850";
        QTest::newRow("ten pieces, a twentieth")
            << 1000 << 19000 << true << "few 101, rest 1919, few 1001, rest 19000";
        // The third count comes back full at 1001, over the limit of 1000, so the other rows no
        // longer matter and are not counted again.
        QTest::newRow("more than ten pieces")
            << 1001 << 100000 << false << "few 101, rest 1919, few 1001";
    }
    // Stands in for the database with two fixed numbers and writes down each count it is asked
    // for. Both the decision and the sequence of questions are tested, as each question would cost
    // a query.
    void piecesReadInOne() {
        QFETCH(int, few);
        QFETCH(int, rest);
        QFETCH(bool, inOne);
        QFETCH(QString, asked);
        using Pieces = report::ReportReader::Pieces;
        QStringList counts;
        // The callback caps its answer at the limit asked for, like a count over a limited query.
        // An answer equal to the limit therefore means "at least that many", not an exact number.
        const bool read = Pieces::readInOne(100, [&](Pieces::Counted which, qint64 most) {
            const bool isFew = which == Pieces::Counted::Few;
            counts << (isFew ? u"few "_qs : u"rest "_qs) + QString::number(most);
            return qMin<qint64>(isFew ? few : rest, most);
        });
        QCOMPARE(read, inOne);
        // The rule as it reads, from the exact counts.
        QCOMPARE(read, few <= 100 || (few <= 1000 && few + rest >= 20 * few));
        // Fails when the answer is right but more rows were counted than needed, or in another
        // order.
        QCOMPARE(counts.join(u", "), asked);
    }

    // --- page output -------------------------------------------------------------------------

    void pageHeaderOnEveryPage() {
        page::PageWriter writer;
        page::RecordingPrintSink sink;
        writer.setPrintSink(&sink);
        report::PagedReport paged(&writer);
        report::PageHeader header;
        header.title = QStringLiteral("Voided Transaction Report");
        header.criteriaLines = {QStringLiteral("Selected Date :03/01/2024~03/31/24")};
        header.userId = QStringLiteral("ANN");
        Dialogs::Script script;
        // Eighty lines do not fit on one page, so the header has to be repeated on a page the body
        // started by running over.
        QVERIFY(paged.run({}, header, false, [](page::PageWriter& w) {
            for (int i = 0; i < 80; ++i)
                w.paragraph(QStringLiteral("line %1").arg(i));
        }));
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        QCOMPARE(doc.pageCount(), 2);
        // Page numbers start at 1. The "1/2" on the first page holds the total, which is not known
        // until the whole body is laid out.
        for (int n = 1; n <= 2; ++n) {
            const QStringList lines = doc.textLines(n);
            QCOMPARE(lines.value(0), header.title);
            QCOMPARE(lines.value(1), QStringLiteral("Selected Date :03/01/2024~03/31/24"));
            QVERIFY(doc.contains(n, QStringLiteral("Date :04/02/24 09:05  By:ANN")));
            QVERIFY(doc.contains(n, QStringLiteral("Page: %1/2").arg(n)));
        }
        QVERIFY(doc.contains(1, u"line 0"));
        QVERIFY(doc.contains(2, u"line 79"));
        // The title's run: 12 point bold, centred.
        for (const page::TextRun& run : doc.textRuns(1)) {
            // Found by its text, as the position of a run within the page is not fixed by this
            // test.
            if (run.text == header.title) {
                QCOMPARE(run.font.size, 12.0);
                QVERIFY(run.font.bold);
                QCOMPARE(run.align, page::HAlign::Center);
            }
        }
    }

    // A body whose table the page cannot hold in the report's size (its figures would narrow to
    // keep inside the margins) is laid out on a landscape page, then in the next smaller size
    // the options offer, portrait and landscape, down to the default size, and prints in the
    // first that holds it: every figure whole. At the default size it stays as it is.
    void tablesThePageCannotHoldGoRoomier_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("format");
        const QString narrow = QStringLiteral(">1000|<3000");
        // The first character of a column gives its kind, and the number its width. These widths
        // add up to 10800 and those of the next format to 13000, so the two need different amounts
        // of extra room.
        const QString wide =
            QStringLiteral("=1000|<1000|>1100|>1100|>1100|>1100|>1100|>1100|>1100|>1100");
        const QString wider = QStringLiteral(
            "=1000|=1000|<1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000");
        QTest::newRow("held in its size") << 14 << false << narrow;
        QTest::newRow("landscape holds it") << 14 << false << wide;
        QTest::newRow("a smaller size holds it") << 14 << false << wider;
        QTest::newRow("a landscape report in a smaller size") << 12 << true << wider;
        QTest::newRow("the default size as it is") << 8 << false << wider;
    }
    void tablesThePageCannotHoldGoRoomier() {
        QFETCH(int, size);
        QFETCH(bool, landscape);
        QFETCH(QString, format);
        // Whether a row of the format cannot hold its figures on a page of that size and
        // orientation.
        const auto narrows = [&](int points, bool across, const QStringList& row) {
            // An independent measurement on a writer of its own. Margins, font and table settings
            // have to match what PagedReport uses, or the expected page would be worked out for a
            // different layout.
            page::PageWriter w;
            w.setMarginLeft(480);
            w.setMarginRight(480);
            w.setOrientation(across ? QPageLayout::Landscape : QPageLayout::Portrait);
            w.setFontName(QStringLiteral("Times New Roman"));
            w.setFontSize(points);
            // Its figures take the room their row leaves, as the report kit lays them out.
            w.setWordsTakeRoom(true);
            // The document is started after margins, orientation and font are set, so the table is
            // measured on the page they describe.
            w.startDoc();
            w.setCodeFontSize(points);
            w.addTableCells(format, {row});
            return w.tablesNarrowed();
        };
        page::PageWriter writer;
        page::RecordingPrintSink sink;
        writer.setPrintSink(&sink);
        report::PagedReport paged(&writer);
        report::PageSetup setup;
        setup.options.fontSize = size;
        setup.landscape = landscape;
        report::PageHeader header;
        header.title = QStringLiteral("Wide Report");
        // A code in each code column, a name in the others left, an amount in each figure's.
        QStringList cells;
        // The texts are chosen per kind of column. Ten W's make a wide code, which takes room from
        // the other columns and forces the narrowing under test.
        for (const QString& column : format.split(u'|'))
            cells << (column.startsWith(u'=')   ? QStringLiteral("WWWWWWWWWW")
                      : column.startsWith(u'<') ? QStringLiteral("Name of it")
                                                : QStringLiteral("12,345.67"));
        Dialogs::Script script;
        // Counts how often the body is run. The report calls it once for each layout it tries, so
        // a body must be repeatable and must not use up its data on the first call.
        int bodies = 0;
        QVERIFY(paged.run(setup, header, false, [&](page::PageWriter& w) {
            ++bodies;
            for (int i = 0; i < 3; ++i)
                w.addTableCells(format, {cells});
        }));
        // However many layouts were tried, just the accepted one may reach the printer.
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        // The body's size and orientation as printed (a name too wide for its narrowed column
        // printing smaller).
        double printed = 0;
        // Header texts are left out by looking at the cells' texts only. The largest size is taken
        // because a single name may print smaller than the rest of its row.
        for (const page::TextRun& run : doc.textRuns(1))
            if (cells.contains(run.text))
                printed = qMax(printed, run.font.size);
        const bool across = doc.orientation == QPageLayout::Landscape;
        QVERIFY(printed > 0);
        QVERIFY(printed <= size);
        for (const page::TextRun& run : doc.textRuns(1))
            QVERIFY2(!run.text.startsWith(u'#'), qPrintable(run.text));
        // The first of the roomier pages that holds the table, in their order.
        QList<std::pair<int, bool>> order;
        // The order in which layouts are tried. A portrait report of size 14 gives 14 portrait, 14
        // landscape, then 12 and 10 the same way, and last 8 portrait. A landscape report of size
        // 12 gives 12, 10 and 8, each in landscape.
        for (int s = size; s > 8; s -= 2) {
            order << std::pair{s, landscape};
            if (!landscape)
                order << std::pair{s, true};
        }
        // The last resort keeps the report's own orientation. The minimum prevents a size already
        // below 8 from being raised.
        order << std::pair{std::min(size, 8), landscape};
        // Stays in force when no layout holds the table, as the report then prints in the last one
        // tried.
        std::pair<int, bool> expected = order.last();
        for (const auto& [s, l] : order)
            if (!narrows(s, l, cells)) {
                expected = {s, l};
                break;
            }
        QCOMPARE(std::pair(int(printed), across), expected);
        // Ties the count to the position: accepting the third layout in the order means the body
        // ran three times. More runs would mean that a layout was tried needlessly.
        QCOMPARE(bodies, int(order.indexOf(expected)) + 1);
    }

    // The header's column titles stay above the body: in a larger size, where titles of columns
    // narrowed for the codes take more lines, the body starts as much lower; in the default size
    // it starts at the set-up's top margin.
    void headerTitlesStayAboveTheBody_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("8") << 8;
        QTest::newRow("12") << 12;
        QTest::newRow("14") << 14;
    }
    // Reads the bottom of the titles and the top of the body from the printed page and compares
    // them, so it holds for any way the titles may wrap.
    void headerTitlesStayAboveTheBody() {
        QFETCH(int, size);
        // Titles that fit their columns in the default size; the comment's gives its room to
        // the code column in the larger sizes.
        const QString format = QStringLiteral("=1200|<1000|<2000|>1000");
        page::PageWriter writer;
        page::RecordingPrintSink sink;
        writer.setPrintSink(&sink);
        report::PagedReport paged(&writer);
        report::PageSetup setup;
        setup.options.fontSize = size;
        // The expected start of the body at size 8. In larger sizes it is the least to expect, not
        // the exact place.
        setup.marginTop = 1700;
        report::PageHeader header;
        header.title = QStringLiteral("Titled Report");
        header.headingRows = {
            {format, QStringLiteral("Invoice No.|Name|Comment of the Invoice|Invoice Total")}};
        Dialogs::Script script;
        QVERIFY(paged.run(setup, header, false, [&](page::PageWriter& w) {
            w.addTableCells(format, {{QStringLiteral("WWWWWWWWWW"), QStringLiteral("Kim"),
                                      QStringLiteral("Note"), QStringLiteral("1.00")}});
        }));
        const page::Document& doc = sink.jobs().front().document;
        // The titles' lines: their words, wrapped or not.
        const QStringList titleWords =
            QStringLiteral("Invoice No. Name Comment of the Invoice Total").split(u' ');
        int bodyTop = std::numeric_limits<int>::max(), titlesBottom = 0;
        // A wrapped title arrives as several runs, so a run is recognised by its first word: "of
        // the Invoice" still counts as part of the comment's title. Runs at 1150 or higher up the
        // page are passed over, which leaves out the lines above the titles.
        for (const page::TextRun& run : doc.textRuns(1)) {
            if (run.text == u"WWWWWWWWWW")
                bodyTop = run.box.top();
            else if (run.box.top() > 1150 && titleWords.contains(run.text.split(u' ').first()))
                titlesBottom = std::max(titlesBottom, run.box.top() + run.box.height());
        }
        // Guards against an empty check: if no title were recognised, the value would still be 0
        // and the comparison below would pass.
        QVERIFY(titlesBottom > 0);
        QVERIFY2(titlesBottom <= bodyTop,
                 qPrintable(QStringLiteral("%1 over %2").arg(titlesBottom).arg(bodyTop)));
        // The exact start is checked for the default size only, where the titles fit without extra
        // lines.
        if (size == 8)
            QCOMPARE(bodyTop, 1700);
        QCOMPARE(pagegeometry::overlappingTexts(doc), QStringList());
    }

    // A long report to the preview: its window shows page 1, header and all, while the body is
    // still being laid out; the page shown is the finished run's page 1 but for the count of
    // pages, not known yet; the preview proper has every page with its header.
    void firstPageShownBeforeTheLast_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("fullHeader");
        // With 0, even the first page is set aside, so the early preview and the finished document
        // must work from stored pages too.
        QTest::addColumn<int>("kept");  // pages kept in memory; -1: as the programs keep them
        QTest::newRow("title and date") << false << false << -1;
        QTest::newRow("landscape, company, criteria, column titles") << true << true << -1;
        QTest::newRow("every page set aside") << false << true << 0;
    }
    void firstPageShownBeforeTheLast() {
        QFETCH(bool, landscape);
        QFETCH(bool, fullHeader);
        QFETCH(int, kept);
        // A static setting shared by every writer, hence the guard that puts -1 back after each
        // row.
        page::PageWriter::setPagesKeptInMemory(kept);
        const auto restore = qScopeGuard([] { page::PageWriter::setPagesKeptInMemory(-1); });
        report::PagedReport paged;
        report::PageHeader header;
        header.title = QStringLiteral("Voided Transaction Report");
        header.userId = QStringLiteral("ANN");
        if (fullHeader) {
            header.companyLine = QStringLiteral("Tovan Wholesale");
            header.criteriaLines = {QStringLiteral("Selected Date :03/01/2024~03/31/24")};
            header.headingRows = {
                {QStringLiteral("1800|3000|>1500"), QStringLiteral("Number|Customer|Amount")}};
            header.headingBold = true;
            header.fontName = QStringLiteral("Arial");
        }
        report::PageSetup setup;
        setup.landscape = landscape;
        int shownAtLine = 0;
        std::shared_ptr<const page::Document> shown;
        std::shared_ptr<const page::Document> whole;
        Dialogs::Script script;
        // Runs when the finished preview comes up as a dialog. The document is held by a shared
        // pointer, so it can be examined after run() has returned.
        script.onForm(u"fVantorPrint"_qs, [&](QDialog& dialog) {
            auto& f = static_cast<fVantorPrint&>(dialog);
            whole = f.view().document();
            f.Command1_Click();
        });
        // The body itself watches for the preview: after each line it asks whether the window is
        // up. There is no other point at which the state during layout could be seen.
        QVERIFY(paged.run(setup, header, true, [&](page::PageWriter& w) {
            for (int i = 0; i < 400; ++i) {
                w.addTable(u"1800|3000|>1500", {},
                           QStringLiteral("%1|line %1|%2.00").arg(i).arg(i * 3));
                // isLoaded() is asked first, so that instance() is not called just to find out
                // whether the form exists.
                if (!shownAtLine && fVantorPrint::isLoaded() &&
                    fVantorPrint::instance().isVisible()) {
                    // Counted from 1, so that 0 can mean "not shown yet" and the document is taken
                    // just once.
                    shownAtLine = i + 1;
                    shown = fVantorPrint::instance().view().document();
                }
            }
        }));
        // The window must be up within the first 99 of 400 lines, well before the layout ends.
        QVERIFY(shownAtLine > 0 && shownAtLine < 100);
        QVERIFY(shown);
        // Still one page after the run has finished, so the early document is separate from the
        // one that went on growing.
        QCOMPARE(shown->pageCount(), 1);
        QVERIFY(whole);
        QVERIFY(whole->pageCount() > 5);
        const int count = whole->pageCount();
        for (int n = 1; n <= count; ++n)
            QVERIFY(whole->contains(n, QStringLiteral("Page: %1/%2").arg(n).arg(count)));
        QVERIFY(whole->contains(count, u"line 399"));
        // A page that was set aside has content in its stored member, and one kept in memory does
        // not. The first page must follow the limit set above.
        QCOMPARE(whole->pages.front().stored.empty(), kept != 0);
        // Page 1 as shown early and as finished: the same texts in the same boxes and fonts.
        const auto withoutCount = [](const page::Document& doc, QString& pageText) {
            // Takes the page number out of the runs and hands it back separately, because it is
            // the one text that may differ: "Page: 1" early, and with the total added once
            // finished.
            std::vector<page::TextRun> runs;
            for (const page::TextRun& run : doc.textRuns(1)) {
                if (run.text.startsWith(u"Page: "))
                    pageText = run.text;
                else
                    runs.push_back(run);
            }
            return runs;
        };
        QString shownPage;
        QString wholePage;
        const std::vector<page::TextRun> early = withoutCount(*shown, shownPage);
        const std::vector<page::TextRun> finished = withoutCount(*whole, wholePage);
        QCOMPARE(shownPage, u"Page: 1"_qs);
        QCOMPARE(wholePage, QStringLiteral("Page: 1/%1").arg(count));
        // Has to hold before the loop, which uses one index for both lists.
        QCOMPARE(early.size(), finished.size());
        for (std::size_t i = 0; i < early.size(); ++i) {
            QCOMPARE(early[i].text, finished[i].text);
            QCOMPARE(early[i].box, finished[i].box);
            QCOMPARE(early[i].font, finished[i].font);
        }
        QVERIFY(shown->contains(1, header.title));
        QVERIFY(shown->contains(1, u"line 0"));
        QCOMPARE(shown->page(1).sizeTwips, whole->page(1).sizeTwips);
        QCOMPARE(shown->orientation, whole->orientation);
        // Carries out deletions requested with deleteLater() now, since no event loop runs here to
        // do it before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The body fails after it has already written a paragraph. The run must report the error,
    // return false and leave nothing behind: no job, no document and no changed cursor.
    void failedRunShowsNothing() {
        page::PageWriter writer;
        page::RecordingPrintSink sink;
        writer.setPrintSink(&sink);
        report::PagedReport paged(&writer);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!paged.run({}, {}, false, [](page::PageWriter& w) {
            w.paragraph(u"x"_qs);
            // Thrown from inside the body, the place where a report's own queries would fail.
            // run() has to catch it and not let it through to the caller.
            throw DbError(DbError::Kind::Other, 3078, QStringLiteral("no such table: sovoid"));
        }));
        QCOMPARE(script.messages(), QStringList{QStringLiteral("no such table: sovoid")});
        QVERIFY(sink.jobs().empty());
        QVERIFY(!writer.document());
        // No override cursor may remain, or the application would go on showing it after the
        // failure.
        QVERIFY(!QApplication::overrideCursor());
    }

    // --- sheet output ------------------------------------------------------------------------

    void sheetPrintAndPreview() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // Declared after the sink, so it runs before the sink is destroyed, and the global pointer
        // never refers to a dead object.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        report::SheetReport report;
        Dialogs::Script script;
        // The sheet's size is set before its cells are filled. setText takes the column first and
        // the row second, as the (1, 3) further down shows.
        report.build([](grid::SheetModel& s) {
            s.setMaxCols(2);
            s.setMaxRows(1);
            s.setText(1, 1, QStringLiteral("first"));
        });
        QVERIFY(!report.buildFailed());
        // Sets up the print header around the given title, and has to come before print(), which
        // uses it.
        QVERIFY(report.setupListPrint(QStringLiteral("DELIVERY LIST")));
        QCOMPARE(report.sheet().print.header,
                 QStringLiteral("/fz\"14\"/fb1/fi0/fu0/fk0/fs1/c/f1DELIVERY LIST/n/n"
                                "/fz\"10\"/fb1/fi0/fu0/fk0/fs2/l/f2 Date :04/02/2024/n"));
        QCOMPARE(report.sheet().print.orientation, 2);
        QVERIFY(report.print());
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(sink.jobs().front().request.printer, QString());  // the default printer
        const page::Document& doc = sink.jobs().front().document;
        QVERIFY(doc.contains(1, u"DELIVERY LIST"));
        QVERIFY(doc.contains(1, u"Date :04/02/2024"));
        // The 14 in the header string must arrive as the font size of the printed title, so the
        // codes are applied and not printed as text.
        for (const page::TextRun& run : doc.textRuns(1)) {
            if (run.text == u"DELIVERY LIST") {
                QCOMPARE(run.font.size, 14.0);
                QVERIFY(run.font.bold);
            }
        }

        // Modeless, and it shows the next build.
        report.preview();
        QVERIFY(report.previewWindow());
        QVERIFY(!report.previewWindow()->isModal());
        // The window refers to the report's own sheet instead of a copy. A later build therefore
        // changes what an open preview has as its source.
        QCOMPARE(report.previewWindow()->sourceSheet(), &report.sheet());
        // Builds again while the preview exists. The next preview() call has to show the added
        // third row.
        report.build([](grid::SheetModel& s) {
            s.setMaxRows(3);
            s.setText(1, 3, QStringLiteral("third"));
        });
        report.preview();
        QCOMPARE(report.previewWindow()->sourceSheet()->text(1, 3), QStringLiteral("third"));
    }

    // A build that throws marks the report as failed, and print() and preview() then do nothing.
    // This keeps a half-filled sheet from reaching paper or screen.
    void failedBuildOutputsNothing() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        report::SheetReport report;
        Dialogs::Script script;
        // Queued ahead, as the error message is raised during build() and not by the later calls.
        script.answer(MsgAnswer::Ok);
        report.build([](grid::SheetModel&) {
            throw DbError(DbError::Kind::Other, 1, QStringLiteral("no such column: shipvia"));
        });
        QVERIFY(report.buildFailed());
        const Dialogs::Call call = script.log().front();
        QCOMPARE(call.text, QStringLiteral("Error: no such column: shipvia"));
        QCOMPARE(call.icon, MsgIcon::Critical);
        QCOMPARE(call.title, QStringLiteral("Tovan"));
        QVERIFY(!report.print());
        report.preview();
        // No window is created at all, as opposed to an empty one being shown.
        QVERIFY(!report.previewWindow());
        QVERIFY(sink.jobs().empty());
        // A refused period: the same.
        report.build([&](grid::SheetModel&) { report.refuse(); });
        // refuse(), called from inside a build, blocks output as an error does, but without an
        // exception. A report uses it when its input was not accepted.
        QVERIFY(!report.print());
    }

    // Each call of step runs one piece of the printer setup. When a piece throws, the user is
    // asked whether to ignore the error, and No makes the remaining pieces be skipped.
    void setupStepAnsweredNoStopsTheRest() {
        Dialogs::Script script;
        script.answer(MsgAnswer::No);
        fspread::PrintSetupSteps step;
        int ran = 0;
        step([&] { ++ran; });
        step([&] { throw std::runtime_error("no default printer"); });
        // Must not run: the count stays at 1 from the first step, because the answer No came in
        // between.
        step([&] { ++ran; });
        QVERIFY(step.refused());
        QCOMPARE(ran, 1);
        const Dialogs::Call call = script.log().front();
        QCOMPARE(call.text, QStringLiteral("Error occured during printer initializing process .. "
                                           "ERROR : no default printer Ignore Error?"));
        QCOMPARE(call.title, QStringLiteral("ERROR"));
        QCOMPARE(call.buttons, MsgButtons::YesNo);
    }
};

// Creates a QApplication, which the widgets, focus checks and cursor used here require.
QTEST_MAIN(TestReportKit)
#include "tst_reportkit.moc"
