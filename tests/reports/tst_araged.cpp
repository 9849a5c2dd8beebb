/*
 * Tests the choices and output of the aged receivables report at three depths. The first tests
 * drive AgingFormState alone, checking which choices reset or lock others and which builder a run
 * picks. Later ones put an ar_rptarage form on a shared test database, click or signal its
 * controls as a user would, call btnprint_Click, and read the result from a recording print sink,
 * an exported file or the scripted dialogs. The clock, report user, config path, printer list and
 * print form are global, so their settings reach beyond one test. Tests that add customers delete
 * them again, because other tests compare exact totals.
 */
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/mm_frmcal.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "reports/araged/AgingFormState.h"
#include "reports/araged/ar_rptarage.h"
#include "tests/reports/AgingRecords.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using Builder = AgingFormState::Builder;
using namespace agingrecords;

// Gives the enum a Qt metatype, by which QTest matches the type of the "builder" column to the
// QFETCH that reads it. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(AgingFormState::Builder)

namespace {

// The fixed "today" of the fixture. Document dates are offsets from it, so T.addDays(-39) is 39
// days late however late the test really runs.
const QDate T(2004, 3, 20);

// Builders that only note which one ran.
struct FakeBuilders : AgingBuilders {
    QString name;
    QStringList calls;
    explicit FakeBuilders(QString n) : name(std::move(n)) {}
    void printAging(bool preview) override {
        calls << name + (preview ? " detail preview" : " detail");
    }
    void printAgingSummary(bool preview) override {
        calls << name + (preview ? " summary preview" : " summary");
    }
    void exportAging() override { calls << name + " export"; }
};

}  // namespace

// The aging form's choices as a table on its state, and the form's builders on a fixture.
class TestAraged : public QObject {
    Q_OBJECT

private slots:
    // QTest runs the private slots in the order declared, and initTestCase once before the rest. A
    // slot named with _data fills the table for the slot of the same name without it.
    void initTestCase();
    // Hands the clock back, since the fixed time is global state and not a member of this class.
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void startValues();
    void sortLocksTheGroup();
    void agingDateBasisLocksTheCriteria();
    void postdatedChecks();
    void summaryOff();
    void landscapeResetsThePeriod();
    void dispatch_data();
    void dispatch();
    void dispatchReachesTheBuilders();
    void sixColumnsProgram();

    void formStartsAsTheStateSays();
    void formKeepsTheChoicesConsistent();
    void detailPrintsWithItsHeader();
    void landscapeSummaryPrints();
    void incompleteFilterRowStops();
    void exportWritesTheFile();
    void exportCancelledWritesNothing();
    void failingQueryEndsTheRun();
    void calendarFillsTheAgingDate();
    void renderForm();
    void renderPages();
    void largeTotalsPrintWhole_data();
    void largeTotalsPrintWhole();
    void cutMemoEndsWithAMark_data();
    void cutMemoEndsWithAMark();
    void sampleSummaryKeepsThePrepaymentWithItsCustomer_data();
    void sampleSummaryKeepsThePrepaymentWithItsCustomer();

private:
    // Declared before m_direct so that it is destroyed after it: the table's connection goes away
    // while the database still stands.
    TestDatabase m_db;
    // A pointer because the table is made at the end of initTestCase, once the fixture's rows are
    // in.
    std::unique_ptr<DirectTable> m_direct;
};

void TestAraged::initTestCase() {
    // The header tests expect this time as "09:05" and the user below as "By:ANN", so changing
    // either here breaks their literal strings.
    Clock::setForTesting(QDateTime(T, QTime(9, 5)));
    report::gReportUserId = QStringLiteral("ANN");
    Connection& c = m_db.db();
    Customer h;
    h.uid = "C100";
    h.uname = "Harbor Foods";
    h.tel = "555-0100";
    h.terms = "NET 30";
    h.city = "Oakland";
    h.st = "CA";
    customer(c, h);
    // One Document serves both inserts, so what is not reassigned carries over: C2 keeps custno
    // C100 from C1.
    Document d;
    d.invno = "C1";
    d.custno = "C100";
    d.invdate = d.duedate = T;
    // The expected figures come from these two documents. C1 is due today with 100.00 open; C2 is
    // 39 days late with 50.50 open of 60.00. The open balance is therefore 150.50 and the invoice
    // total 160.00.
    d.total = d.balance = money(100);
    document(c, d);
    d.invno = "C2";
    d.invdate = d.duedate = T.addDays(-39);
    d.total = money(60);
    d.balance = money(50.5);
    document(c, d);
    // The 30 of this prepayment does not enter the balance that the reports are checked for: that
    // stays 150.50 although the prepayment box starts ticked.
    payment(c, "X1", "PRE", "C100", T.addDays(-3), money(80), money(30), "CHECK");
    payment(c, "K1", "PDC", "C100", T.addDays(5), money(25), money(0), {}, "7001");
    // Works on a connection of its own to the same database. The tests that insert more rows
    // through m_db.db() rely on the form seeing them through this table.
    m_direct = std::make_unique<DirectTable>(m_db.connect());
}

// Pins the state before any choice. Export and orientation start disabled because they depend on
// Summary Only, which starts off; the other groups start open.
void TestAraged::startValues() {
    const AgingFormState s;
    QCOMPARE(s.caption(), QStringLiteral(" AR Aged Invoice Report (By Due Date)"));
    QCOMPARE(s.choice(), aging::CustomerChoice::All);
    QCOMPARE(s.group(), 0);
    QCOMPARE(s.sort(), 0);
    QCOMPARE(s.period(), 0);
    QCOMPARE(s.basis(), 0);
    QVERIFY(s.portrait());
    QVERIFY(s.prepayments());
    QVERIFY(!s.postdated() && !s.summary() && !s.exportFile());
    QVERIFY(!s.orientationEnabled());
    QVERIFY(!s.exportEnabled());
    QVERIFY(s.criteriaEnabled() && s.groupEnabled() && s.periodEnabled() && s.previewEnabled());
    QCOMPARE(s.groupCaptions().value(4), QStringLiteral("Price Group"));
}

// Choosing sort 2 drops the group back to 0 and locks it. Going back to sort 0 unlocks the group
// but does not bring back the 3 chosen earlier, so a reset is final.
void TestAraged::sortLocksTheGroup() {
    AgingFormState s;
    s.setGroup(3);
    s.setSort(2);
    QVERIFY(!s.groupEnabled());
    QCOMPARE(s.group(), 0);
    s.setSort(0);
    QVERIFY(s.groupEnabled());
    QCOMPARE(s.group(), 0);
}

// Basis 1 clears the customer choice, the group and the period and locks all three. Returning to
// basis 0 opens them again, even with sort 4 picked in between while they were locked.
void TestAraged::agingDateBasisLocksTheCriteria() {
    AgingFormState s;
    s.setChoice(aging::CustomerChoice::Filter);
    s.setGroup(2);
    s.setPeriod(3);
    s.setBasis(1);
    QCOMPARE(s.choice(), aging::CustomerChoice::All);
    QCOMPARE(s.group(), 0);
    QCOMPARE(s.period(), 0);
    QVERIFY(!s.criteriaEnabled() && !s.groupEnabled() && !s.periodEnabled());
    s.setSort(4);
    s.setBasis(0);
    QVERIFY(s.criteriaEnabled() && s.groupEnabled() && s.periodEnabled());
}

// Post-dated checks override choices already made. Summary, landscape, export and basis 1 are set
// first so that the one call to setPostdated has something to undo: it restores portrait, basis 0
// and no export, and the run becomes the plain detail builder. Preview, which export had blocked,
// opens again.
void TestAraged::postdatedChecks() {
    AgingFormState s;
    s.setSummary(true);
    s.setPortrait(false);
    s.setExport(true);
    s.setBasis(1);
    s.setPostdated(true);
    QVERIFY(s.portrait());
    QCOMPARE(s.basis(), 0);
    QVERIFY(!s.exportFile() && !s.exportEnabled() && !s.orientationEnabled());
    QVERIFY(!s.agingDateEnabled());
    QVERIFY(s.previewEnabled());
    QCOMPARE(s.dispatch(false), Builder::PrintAging);
    // Summary Only changes nothing while it stays ticked.
    s.setSummary(false);
    s.setSummary(true);
    QVERIFY(!s.exportEnabled() && !s.orientationEnabled());
    // With Summary Only still ticked, clearing the post-dated choice is enough to open export,
    // orientation and the aging date again.
    s.setPostdated(false);
    QVERIFY(s.exportEnabled() && s.orientationEnabled() && s.agingDateEnabled());
}

// Export and landscape exist only under Summary Only, so unticking it must reset both and not
// merely disable them; otherwise a stale landscape or export would still steer the dispatch.
// Preview is blocked while export is on and returns with the reset.
void TestAraged::summaryOff() {
    AgingFormState s;
    s.setSummary(true);
    QVERIFY(s.exportEnabled() && s.orientationEnabled());
    s.setPortrait(false);
    s.setExport(true);
    QVERIFY(!s.previewEnabled());
    s.setSummary(false);
    QVERIFY(s.portrait());
    QVERIFY(!s.exportFile() && !s.exportEnabled() && !s.orientationEnabled());
    QVERIFY(s.previewEnabled());
}

// Landscape has no choice of period: period 4 falls back to 0 and stays locked until portrait
// returns.
void TestAraged::landscapeResetsThePeriod() {
    AgingFormState s;
    s.setPeriod(4);
    s.setPortrait(false);
    QCOMPARE(s.period(), 0);
    QVERIFY(!s.periodEnabled());
    s.setPortrait(true);
    QVERIFY(s.periodEnabled());
}

// The rows cover the order of decisions. Export comes first and needs both Summary Only and a
// print: with preview, or without summary, the answer is None and not some printed report.
// Orientation does not matter to an export. Without export, landscape summary has its own builder,
// while a portrait summary shares PrintAging with the detail. Basis 1 turns the chosen builder
// into its AsOf counterpart.
void TestAraged::dispatch_data() {
    QTest::addColumn<bool>("exp");
    QTest::addColumn<bool>("sum");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<int>("basis");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<Builder>("builder");
    QTest::newRow("export print") << true << true << true << 0 << false << Builder::ExportAging;
    QTest::newRow("export landscape")
        << true << true << false << 0 << false << Builder::ExportAging;
    QTest::newRow("export preview") << true << true << true << 0 << true << Builder::None;
    QTest::newRow("export no summary") << true << false << true << 0 << false << Builder::None;
    QTest::newRow("export as of") << true << true << true << 1 << false << Builder::ExportAgingAsOf;
    QTest::newRow("summary portrait") << false << true << true << 0 << true << Builder::PrintAging;
    QTest::newRow("summary landscape")
        << false << true << false << 0 << true << Builder::PrintAgingSummary;
    QTest::newRow("summary landscape as of")
        << false << true << false << 1 << false << Builder::PrintAgingSummaryAsOf;
    QTest::newRow("detail") << false << false << true << 0 << false << Builder::PrintAging;
    QTest::newRow("detail as of") << false << false << true << 1 << true << Builder::PrintAgingAsOf;
}

void TestAraged::dispatch() {
    QFETCH(bool, exp);
    QFETCH(bool, sum);
    QFETCH(bool, portrait);
    QFETCH(int, basis);
    QFETCH(bool, preview);
    QFETCH(Builder, builder);
    AgingFormState s;
    // The hidden controls set directly, as a form that showed them would.
    s.setSummary(sum);
    s.setPortrait(portrait);
    s.setExport(exp);
    s.setBasis(basis);
    QCOMPARE(s.dispatch(preview), builder);
}

// Six runs leave four entries. The preview with export on picks None, and the last run needs as-of
// builders but gets a null pointer, so neither is recorded. The state carries over from run to
// run, which makes the order of these lines part of the test.
void TestAraged::dispatchReachesTheBuilders() {
    FakeBuilders today("today"), asOf("as of");
    AgingFormState s;
    s.run(false, today, &asOf);
    QVERIFY(!s.orientationEnabled());  // Print of the detail locks the orientation
    s.setSummary(true);
    s.setPortrait(false);
    s.run(true, today, &asOf);
    s.setExport(true);
    s.run(true, today, &asOf);
    s.run(false, today, &asOf);
    s.setBasis(1);
    s.run(false, today, &asOf);
    s.setExport(false);
    s.run(true, today, nullptr);  // no builders as of the date: nothing runs
    QCOMPARE(today.calls, (QStringList{"today detail", "today summary preview", "today export"}));
    QCOMPARE(asOf.calls, QStringList{"as of export"});
}

void TestAraged::sixColumnsProgram() {
    // True selects the variant with 1-15 day columns. Its fifth group caption is Customer Type
    // where the normal one has Price Group, and Price Group appears as the tenth entry of the sort
    // box instead.
    const AgingFormState s(true);
    QCOMPARE(s.caption(),
             QStringLiteral(" AR Aged Invoice Report ( 1-15 Days format - By Due Date )"));
    QCOMPARE(s.groupCaptions().value(4), QStringLiteral("Customer Type"));
    // Form_Load is not called here, so the title and both lists must be complete once the
    // constructor has run.
    ar_rptarage form(true);
    QCOMPARE(form.windowTitle(), s.caption());
    QCOMPARE(form.Combo1_2->itemText(4), QStringLiteral("Customer Type"));
    QCOMPARE(form.Combo5->itemText(9), QStringLiteral("Price Group"));
}

void TestAraged::formStartsAsTheStateSays() {
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    QCOMPARE(form.Combo1_2->currentText(), QStringLiteral("NONE"));
    QCOMPARE(form.Combo5->currentText(), QStringLiteral("Customer No"));
    QCOMPARE(form.Combo4->currentText(), QStringLiteral("ALL"));
    QCOMPARE(form.Combo3->currentText(), QStringLiteral("None"));
    QCOMPARE(form.TxtTitle->text(), QStringLiteral("Aged Invoice Report (A/R)"));
    // The date box starts at the fixed clock's day, not at the real one.
    QCOMPARE(form.meperiod->text(), QStringLiteral("03/20/2004"));
    QVERIFY(form.OptOrient[0]->isChecked() && !form.Frame8->isEnabled());
    QVERIFY(form.chkPre->isChecked());
    QVERIFY(form.criteria().option(0)->isChecked());
    QVERIFY(form.OptHF[2]->isChecked());
    // Kept hidden.
    QVERIFY(form.CkExp->isHidden() && form.Frame4_1->isHidden() && form.Frame6->isHidden() &&
            form.OptHF[2]->isHidden());
}

void TestAraged::formKeepsTheChoicesConsistent() {
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    // Shown first so that the simulated mouse clicks land on widgets that are visible and laid
    // out.
    form.show();
    QTest::mouseClick(form.CkSum, Qt::LeftButton);
    QVERIFY(form.Frame8->isEnabled());
    QTest::mouseClick(form.OptOrient[1], Qt::LeftButton);
    QVERIFY(!form.Frame4_2->isEnabled());
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. The form
    // reacts to that signal, so the tests move the index and then emit it by hand.
    form.Combo5->setCurrentIndex(3);
    emit form.Combo5->activated(3);
    QVERIFY(!form.Frame2->isEnabled());
    // One click on post-dated checks has to undo the landscape choice made above: portrait is
    // checked again, the orientation frame locks, and Frame4_2, which landscape had disabled,
    // opens.
    QTest::mouseClick(form.ChkPDC, Qt::LeftButton);
    QVERIFY(form.OptOrient[0]->isChecked());
    QVERIFY(!form.Frame8->isEnabled());
    QVERIFY(form.Frame4_2->isEnabled());
}

void TestAraged::detailPrintsWithItsHeader() {
    // P1 is the default and the test picks the second entry, so a job addressed to P2 proves that
    // the form's choice is used and not the default. The guard drops the fake list however the
    // test ends.
    page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
    const auto restore = qScopeGuard([] { page::PrinterCatalog::setForTesting(std::nullopt); });
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    form.cmb_printers->setCurrentIndex(1);
    form.criteria().option(1)->click();
    form.criteria().rangeBox(0)->setText("C100");
    form.criteria().rangeBox(1)->setText("C100");
    // Takes the finished jobs in place of a printer; the assertions below read the document from
    // it. It has to be attached before btnprint_Click.
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    // Stands in for the user at any dialog. No answers are queued, so an empty log afterwards
    // shows that the run opened no dialog.
    Dialogs::Script script;
    form.btnprint_Click();
    QVERIFY2(script.log().isEmpty(), qPrintable(script.messages().join(u'\n')));
    QCOMPARE(int(sink.jobs().size()), 1);
    QCOMPARE(sink.jobs().front().request.printer, QStringLiteral("P2"));
    const page::Document& doc = sink.jobs().front().document;
    const QStringList lines = doc.textLines(1);
    QCOMPARE(lines.value(0), QStringLiteral("Aged Invoice Report (A/R)"));
    QCOMPARE(
        lines.value(1),
        QStringLiteral("Selected Cust No :C100~C100 , Aging Period: ALL , Sort By: Customer No"));
    // The header differs between the reports down to its spaces: the detail prints "Date :" and
    // "Total Balance :150.50", the landscape summary "Date : " and "Total Balance : 150.50". The
    // strings are matched literally, so the two cannot share one expected text.
    QVERIFY(doc.contains(1, u"Date :03/20/04 09:05  By:ANN"));
    QVERIFY(doc.contains(1, u"Page: 1/1"));
    QVERIFY(doc.contains(1, u"Harbor Foods"));
    QVERIFY(doc.contains(1, u" Total Balance :150.50"));
}

void TestAraged::landscapeSummaryPrints() {
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    form.show();
    QTest::mouseClick(form.CkSum, Qt::LeftButton);
    QTest::mouseClick(form.OptOrient[1], Qt::LeftButton);
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    form.btnprint_Click();
    QCOMPARE(int(sink.jobs().size()), 1);
    const page::Document& doc = sink.jobs().front().document;
    QCOMPARE(doc.textLines(1).value(1),
             QStringLiteral("Selected AR :House AR+Factor AR , Sort By: Customer No"));
    QVERIFY(doc.contains(1, u"Date : 03/20/04 09:05  Aging Date:03/20/2004  By:ANN"));
    QVERIFY(doc.contains(1, u"TERMS"));
    QVERIFY(doc.contains(1, u"Total Balance : 150.50"));
    QCOMPARE(doc.orientation, QPageLayout::Landscape);
}

void TestAraged::incompleteFilterRowStops() {
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    form.show();
    // Option 2 opens the filter rows, and nothing is filled in. The run must stop with the panel's
    // own message before a job reaches the sink.
    form.criteria().option(2)->click();
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    form.btnprint_Click();
    QCOMPARE(script.messages(), QStringList{report::CriteriaPanel::blankMessage()});
    QVERIFY(sink.jobs().empty());
}

void TestAraged::exportWritesTheFile() {
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    form.show();
    QTest::mouseClick(form.CkSum, Qt::LeftButton);
    // The export box is kept hidden, so it cannot be clicked with the mouse, and setChecked does
    // not emit clicked. The signal is what tells the form, and its argument carries the new state.
    form.CkExp->setChecked(true);
    emit form.CkExp->clicked(true);
    QVERIFY(!form.btnpreview->isEnabled());
    QTemporaryDir dir;
    const QString path = dir.filePath("aging.txt");
    Dialogs::Script script;
    // Queues the answer to the save dialog before the run asks for it; the dialog's title is
    // checked afterwards from the script's record.
    script.answerFile(path);
    form.btnprint_Click();
    QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).value(0).title,
             QStringLiteral("Export to textfile"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(
        f.readAll(),
        QByteArray("CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|TERMS|Total\r\n"
                   "C100|Harbor Foods|555-0100|100.00|.00|50.50|.00|.00|NET 30|150.50\r\n"
                   "||Total Summary:|100.00|.00|50.50|.00|.00||150.50\r\n"
                   "<End Of Data>\r\n"
                   "||Invoice Total:|160.00\r\n"
                   "||Total Balance:|150.50\r\n"));
}

void TestAraged::exportCancelledWritesNothing() {
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    form.show();
    QTest::mouseClick(form.CkSum, Qt::LeftButton);
    emit form.CkExp->clicked(true);
    QTemporaryDir dir;
    Dialogs::Script script;
    // A null file name stands for a cancelled dialog. The run must ask once and then end quietly,
    // with no message.
    script.answerFile(QString());
    form.btnprint_Click();
    QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).size(), 1);
    QVERIFY(script.calls(Dialogs::CallKind::Message).isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestAraged::failingQueryEndsTheRun() {
    // A database of its own, because the test drops a table that the other tests still need.
    TestDatabase db;
    DirectTable direct(db.connect());
    ar_rptarage form;
    form.Form_Load(&direct);
    // Dropped after Form_Load, so that loading works and the failure happens in the report's
    // query.
    db.db().execute("DROP TABLE soinv");
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    {
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnprint_Click();
        QCOMPARE(script.calls(Dialogs::CallKind::Message).size(), 1);
        QVERIFY(sink.jobs().empty());
    }
    // The export: its messages, and no dialog, so no file.
    form.show();
    QTest::mouseClick(form.CkSum, Qt::LeftButton);
    emit form.CkExp->clicked(true);
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok).answer(MsgAnswer::Ok);
    form.btnprint_Click();
    const auto messages = script.calls(Dialogs::CallKind::Message);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1).title, QStringLiteral("ERROR"));
    QVERIFY(messages.at(1).text.startsWith(u"Error:"));
    // No save dialog means that the query runs before the user is asked for a file name.
    QVERIFY(script.calls(Dialogs::CallKind::SaveFile).isEmpty());
}

// The calendar button of the aging date opens the calendar on the box's date and writes the
// picked day into the box.
void TestAraged::calendarFillsTheAgingDate() {
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    form.meperiod->setText(QStringLiteral("03/20/2004"));
    Dialogs::Script script;
    QDate shown;
    // The button opens a dialog, so the user's part is registered beforehand and runs while
    // clicked is being emitted below. The handler notes the date on show, picks another and
    // confirms. The cast rests on the form name given here.
    script.onForm("mm_frmcal", [&](QDialog& d) {
        auto& calendar = static_cast<mm_frmcal&>(d);
        shown = calendar.calendarWidget()->selectedDate();
        calendar.calendarWidget()->setSelectedDate(QDate(2004, 2, 29));
        calendar.btnOK_Click();
    });
    emit form.btncal->clicked();
    QCOMPARE(shown, QDate(2004, 3, 20));
    QCOMPARE(form.meperiod->text(), QStringLiteral("02/29/2004"));
}

void TestAraged::renderForm() {
    // Without the folder variable this still checks that both variants load and come up on screen;
    // with it, the plain form, the filter rows and the range boxes are saved as pictures.
    for (bool six : {false, true}) {
        ar_rptarage form(six);
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString dir = qEnvironmentVariable("ARAGED_PNG_DIR");
        if (dir.isEmpty())
            continue;
        form.grab().save(dir + (six ? "/araged15.png" : "/araged.png"));
        form.criteria().option(2)->click();
        form.criteria().fieldList(1)->setCurrentIndex(2);
        emit form.criteria().fieldList(1)->activated(2);
        form.criteria().conditionList(0)->setCurrentIndex(2);
        form.grab().save(dir + (six ? "/araged15-filter.png" : "/araged-filter.png"));
        form.criteria().option(1)->click();
        form.grab().save(dir + (six ? "/araged15-range.png" : "/araged-range.png"));
    }
}

// The first page of the detail and of the landscape summary, for a look at them.
void TestAraged::renderPages() {
    const QString dir = qEnvironmentVariable("ARAGED_PNG_DIR");
    if (dir.isEmpty())
        QSKIP("ARAGED_PNG_DIR names no folder");
    for (bool landscape : {false, true}) {
        ar_rptarage form;
        form.Form_Load(m_direct.get());
        form.show();
        // The detail picture is taken with post-dated checks ticked. For landscape a second click
        // unticks it first, since that choice would keep the orientation locked.
        form.ChkPDC->click();
        if (landscape) {
            form.ChkPDC->click();
            form.CkSum->click();
            form.OptOrient[1]->click();
        }
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        form.btnprint_Click();
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Page& pg = sink.jobs().front().document.page(1);
        // Twelve twips go to one pixel, which is 120 pixels to the inch (1440 / 12). A page 12240
        // twips wide becomes 1020 pixels.
        QImage image(pg.sizeTwips / 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(pg, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        painter.end();
        image.save(dir + (landscape ? "/page-landscape.png" : "/page-detail.png"));
    }
}

namespace {

// The reports a large customer is printed in.
enum class Run { Detail, SummaryOnly, Landscape, AsOf, Deposits };

}  // namespace

// Crosses two fonts, both programs and grouping on or off with eleven cases: six ages, a credit
// and four other runs, 88 rows in all. The run travels as an int so that Run needs no metatype.
void TestAraged::largeTotalsPrintWhole_data() {
    QTest::addColumn<bool>("six");
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<int>("daysLate");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("font");
    const std::pair<const char*, Run> runs[] = {{"summary only", Run::SummaryOnly},
                                                {"landscape", Run::Landscape},
                                                {"as of", Run::AsOf},
                                                {"deposits", Run::Deposits}};
    for (const char* font : {"Times New Roman", "Arial"}) {
        for (bool six : {false, true}) {
            const char* program = six ? "araged15" : "araged";
            for (bool grouped : {false, true}) {
                const char* by = grouped ? ", by city" : "";
                // The ages put the amount in a different column each time. Both 10 and 20 are
                // there for the 1-15 day format, which separates them; in the other one both lie
                // under 30 Days.
                for (int days : {0, 10, 20, 45, 75, 120})
                    QTest::addRow("%s, %s, %d days%s", font, program, days, by)
                        << six << int(Run::Detail) << grouped << days << 9999999.99
                        << QString::fromLatin1(font);
                QTest::addRow("%s, %s, credits%s", font, program, by)
                    << six << int(Run::Detail) << grouped << 120 << -9999999.99
                    << QString::fromLatin1(font);
                for (const auto& [name, run] : runs)
                    QTest::addRow("%s, %s, %s%s", font, program, name, by)
                        << six << int(run) << grouped << 120 << 9999999.99
                        << QString::fromLatin1(font);
            }
        }
    }
}

// One customer's ten documents of 9,999,999.99 in one aging column, in the report font of the
// workstation: the document lines, the customer's summary, the group summary and the Total
// Summary hold the figures whole, and every row still ends inside the page.
void TestAraged::largeTotalsPrintWhole() {
    QFETCH(bool, six);
    QFETCH(int, run);
    QFETCH(bool, grouped);
    QFETCH(int, daysLate);
    QFETCH(double, balance);
    QFETCH(QString, font);
    QTemporaryDir dir;
    // The font comes from the report's ini file, so the file is written before the form exists.
    // The guard is declared after the folder and so runs first: the path is cleared before the
    // folder is removed.
    report::gConfigPath = dir.filePath(u"veskacc.ini"_qs);
    IniFile::write(report::gConfigPath, "Report Options", "RFont", font);
    const auto restore = qScopeGuard([] { report::gConfigPath.clear(); });
    Connection& c = m_db.db();
    Customer k;
    k.uid = "L900";
    // Fifty W's, and thirty M's in the memo below, are wide letters chosen to press on the amount
    // columns beside them.
    k.uname = QString(50, u'W');
    k.tel = "555-0199";
    k.city = "Oakland";
    customer(c, k);
    // Runs on a failed check too, since QVERIFY and QCOMPARE return from the function. Left
    // behind, these rows would change the totals other tests compare.
    const auto remove = qScopeGuard([&c] {
        c.execute("DELETE FROM soinv WHERE custno = 'L900'");
        c.execute("DELETE FROM customer WHERE uid = 'L900'");
    });
    for (int i = 0; i < 10; ++i) {
        Document d;
        // Pads to two digits, giving L900 to L909.
        d.invno = QStringLiteral("L9%1").arg(i, 2, 10, QChar(u'0'));
        d.custno = "L900";
        d.type = Run(run) == Run::Deposits ? "DEP" : balance < 0 ? "C/M" : "INV";
        d.invdate = d.duedate = T.addDays(-daysLate);
        d.total = d.balance = money(balance);
        d.memo = QString(30, u'M');
        d.terms = "NET 30";
        document(c, d);
    }
    ar_rptarage form(six);
    form.Form_Load(m_direct.get());
    form.show();
    form.criteria().option(1)->click();
    form.criteria().rangeBox(0)->setText("L900");
    form.criteria().rangeBox(1)->setText("L900");
    if (grouped) {
        form.Combo1_2->setCurrentIndex(1);
        emit form.Combo1_2->activated(1);
    }
    if (Run(run) == Run::SummaryOnly || Run(run) == Run::Landscape)
        QTest::mouseClick(form.CkSum, Qt::LeftButton);
    if (Run(run) == Run::Landscape)
        QTest::mouseClick(form.OptOrient[1], Qt::LeftButton);
    if (Run(run) == Run::AsOf) {
        form.Combo3->setCurrentIndex(1);
        emit form.Combo3->activated(1);
    }
    if (Run(run) == Run::Deposits)
        form.Option2[1]->click();
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    form.btnprint_Click();
    // Detached before the checks, because the print form is a shared instance while the sink is a
    // local that dies with this function, also when a check returns early.
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    QVERIFY2(script.log().isEmpty(), qPrintable(script.messages().join(u'\n')));
    QCOMPARE(int(sink.jobs().size()), 1);
    const page::Document& doc = sink.jobs().front().document;
    // The last text of the last page carries the font from the ini file, which shows that the
    // setting was really read and the widths below are measured in it.
    QCOMPARE(doc.textRuns(doc.pageCount()).back().font.name, font);
    const QStringList marks = pagegeometry::figuresAsMarks(doc);
    QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
    const QString sign = balance < 0 ? QStringLiteral("-") : QString();
    // Ten times 9999999.99 is 99999999.90, printed without thousands separators; credits put a
    // minus in front. The single amount is expected only where document lines are printed, so the
    // two summary runs leave it out.
    QStringList whole{sign + u"99999999.90"_qs};
    if (Run(run) != Run::SummaryOnly && Run(run) != Run::Landscape)
        whole << sign + u"9999999.99"_qs;
    const QStringList cut = pagegeometry::textsNotPrintedWhole(doc, whole);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    const QStringList over = pagegeometry::overlappingTexts(doc);
    QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& r : doc.textRuns(p))
            QVERIFY2(r.box.right() <= doc.page(p).sizeTwips.width() - 480,
                     qPrintable(pagegeometry::describe(r)));
    if (daysLate == 120 && Run(run) == Run::Detail && balance > 0 && font == u"Arial")
        for (int p = 1; p <= doc.pageCount(); ++p)
            if (doc.contains(p, u"Total Summary:"))
                picture::savePage(doc, p,
                                  QStringLiteral("araged-large-%1%2.png")
                                      .arg(six ? "six" : "five", grouped ? "-grouped" : ""));
}

void TestAraged::cutMemoEndsWithAMark_data() {
    QTest::addColumn<bool>("asOf");
    QTest::addColumn<QString>("invno");
    QTest::addColumn<int>("fontSize");
    // The run works on a copy so that the staged sample stays as it is. QFile::copy also copies
    // the permissions, so the copy is made writable in case the original is not.
    QTest::newRow("as of today") << false << u"BB-0000001"_qs << 8;
    QTest::newRow("as of a date") << true << u"BB-0000001"_qs << 8;
    // The invoice number's column takes its room from the memo's, beside a large amount.
    for (int size : {8, 10, 12})
        QTest::addRow("as of today, a code of ten letters, %d points", size)
            << false << u"WWWWWWWWWW"_qs << size;
}

// A memo longer than its one-line column prints its whole words that fit and "...", so that
// the reader sees that it goes on; it keeps inside its cell, clear of the invoice total beside
// it, where the code columns took the memo's room too.
void TestAraged::cutMemoEndsWithAMark() {
    QFETCH(bool, asOf);
    QFETCH(QString, invno);
    QFETCH(int, fontSize);
    QTemporaryDir dir;
    report::gConfigPath = dir.filePath(u"veskacc.ini"_qs);
    IniFile::write(report::gConfigPath, "Report Options", "RfontSize", QString::number(fontSize));
    const auto restore = qScopeGuard([] { report::gConfigPath.clear(); });
    Connection& c = m_db.db();
    Customer k;
    k.uid = "M300";
    k.uname = "Mill Street Books";
    k.tel = "555-0300";
    customer(c, k);
    const QString memo = QStringLiteral("Beginning Balance Invoice of the books taken over");
    Document d;
    d.invno = invno;
    d.custno = "M300";
    d.invdate = d.duedate = T.addDays(-10);
    // The wide invoice code goes together with a large amount, so that the memo is squeezed from
    // both sides; the other rows use an ordinary 216.06.
    d.total = d.balance = money(invno.startsWith(u'W') ? 999999.99 : 216.06);
    d.memo = memo;
    d.terms = "NET 30";
    document(c, d);
    const auto remove = qScopeGuard([&c] {
        c.execute("DELETE FROM soinv WHERE custno = 'M300'");
        c.execute("DELETE FROM customer WHERE uid = 'M300'");
    });
    ar_rptarage form;
    form.Form_Load(m_direct.get());
    form.show();
    form.criteria().option(1)->click();
    form.criteria().rangeBox(0)->setText("M300");
    form.criteria().rangeBox(1)->setText("M300");
    if (asOf) {
        form.Combo3->setCurrentIndex(1);
        emit form.Combo3->activated(1);
    }
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    form.btnprint_Click();
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    QVERIFY2(script.log().isEmpty(), qPrintable(script.messages().join(u'\n')));
    QCOMPARE(int(sink.jobs().size()), 1);
    const page::Document& doc = sink.jobs().front().document;
    // On the invoice's line: its words that fit, or only the mark where none does.
    int line = -1;
    for (const page::TextRun& r : doc.textRuns(1))
        if (r.text == invno)
            line = r.box.top();
    QList<page::TextRun> memos;
    for (const page::TextRun& r : doc.textRuns(1))
        if (r.box.top() == line && (r.text.startsWith(u"Beg") || r.text == u"..."))
            memos << r;
    QCOMPARE(memos.size(), 1);
    const page::TextRun& printed = memos.first();
    // What precedes the mark must be the start of the memo. If it holds a space, the cut must fall
    // at a word's end: "Beginning Balance..." keeps 17 characters, and the memo has a space at
    // index 17. A single word may be cut inside, and the bare mark leaves an empty text, which
    // passes as well.
    const QString kept = printed.text.chopped(3);
    QVERIFY2(printed.text.endsWith(u"...") && memo.startsWith(kept) &&
                 (!kept.contains(u' ') || memo.at(kept.size()) == u' '),
             qPrintable(printed.text));
    // Inside its cell's padding, as a text that fits stands.
    const int padding = qMin(50, (printed.cellRight - printed.cellLeft) / 4);
    QVERIFY2(printed.box.left() + printed.box.width() <= printed.cellRight - padding,
             qPrintable(pagegeometry::describe(printed)));
    const QStringList over =
        pagegeometry::overlappingTexts(doc) + pagegeometry::textsWiderThanTheirBox(doc);
    QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
    picture::savePage(doc, 1,
                      u"araged-memo-%1.png"_qs.arg(QString::fromLatin1(QTest::currentDataTag())));
}

void TestAraged::sampleSummaryKeepsThePrepaymentWithItsCustomer_data() {
    QTest::addColumn<bool>("six");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("araged portrait by city") << false << false;
    QTest::newRow("araged15 portrait by city") << true << false;
    QTest::newRow("araged landscape by state") << false << true;
    QTest::newRow("araged15 landscape by state") << true << true;
}

// The summaries over the sample company where the page broke between Rainier Auto Parts and
// its open prepayment: the prepayment prints on the page of its customer.
void TestAraged::sampleSummaryKeepsThePrepaymentWithItsCustomer() {
    QFETCH(bool, six);
    QFETCH(bool, landscape);
    const QString staged = qEnvironmentVariable("LEDGER_STAGE_DIR") + u"/sample.tdb"_qs;
    if (!QFile::exists(staged))
        QSKIP("no staged sample company");
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"sample.tdb"_qs);
    QVERIFY(QFile::copy(staged, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    DirectTable sample(Connection::forDataSource(copy));
    Clock::setForTesting(QDateTime(QDate(2026, 3, 31), QTime(9, 5)));
    // Puts back the fixture's fixed time and not the real clock, because the tests share it
    // through initTestCase.
    const auto restore = qScopeGuard([] { Clock::setForTesting(QDateTime(T, QTime(9, 5))); });
    ar_rptarage form(six);
    form.Form_Load(&sample);
    form.show();
    QTest::mouseClick(form.CkSum, Qt::LeftButton);
    if (landscape) {
        QTest::mouseClick(form.OptOrient[1], Qt::LeftButton);
        form.Combo1_2->setCurrentIndex(2);
        emit form.Combo1_2->activated(2);
    } else {
        // The portrait rows order the report through the sort box, the landscape ones through the
        // group box; the page break under test arises in both ways.
        form.Combo5->setCurrentIndex(3);
        emit form.Combo5->activated(3);
    }
    QVERIFY(form.chkPre->isChecked());
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    form.btnprint_Click();
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    QCOMPARE(int(sink.jobs().size()), 1);
    const page::Document& doc = sink.jobs().front().document;
    // On a single page everything would stand together and the comparison would prove nothing.
    QVERIFY(doc.pageCount() > 1);
    QMap<QString, int> pages;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.text == u"C00025" || run.text == u"PRE000001" ||
                run.text.startsWith(u"( Total A/R Amount except Current - Total Prepay Amt)"))
                pages.insert(run.text.left(6), p);
    // Has to come before the comparisons: QMap::value gives 0 for a missing key, so two texts that
    // were not printed would count as standing on the same page.
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.value(u"PRE000"_qs), pages.value(u"C00025"_qs));
    QCOMPARE(pages.value(u"( Tota"_qs), pages.value(u"C00025"_qs));
}

// Makes a main with a QApplication, which the widgets need. The include after it brings in the
// meta-object code, required here because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAraged)
#include "tst_araged.moc"
