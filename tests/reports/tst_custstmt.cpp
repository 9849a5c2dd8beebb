/*
 * Exercises the customer statement program from its form down to the drawn pages, on a test
 * database with a frozen clock. A typical test inserts customers, documents and payments through
 * one connection, builds a StatementRun, and lets the program read the same data through a second
 * connection. The finished pages come back through a recording print sink or a scripted preview
 * and are flattened into rows of text, which the assertions compare. Dialogs are caught by a
 * script, so an unexpected message fails the test and an expected one is answered in advance. The
 * printer, the clock, the printer list and the settings path are shared by the whole process, so a
 * test that changes one of them has to put it back. The tables are emptied before each test and
 * each data row, so no test may count on rows left by another.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/custstmt/CustomerSet.h"
#include "reports/custstmt/StatementPager.h"
#include "reports/custstmt/StatementRun.h"
#include "reports/custstmt/ar_stment.h"
#include "tests/reports/StatementRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using namespace stmtrecords;
using namespace Qt::StringLiterals;
using custstmt::CustomerMode;
using custstmt::Layout;
using custstmt::StatementRun;
using custstmt::StatementType;

// QTest::addColumn and QFETCH carry column values through Qt's meta-type system, so the enums used
// in the data tables are declared to it here, at global scope and ahead of the test class.
Q_DECLARE_METATYPE(custstmt::Layout)
Q_DECLARE_METATYPE(custstmt::StatementType)
Q_DECLARE_METATYPE(custstmt::CustomerMode)

namespace {

// The clock is frozen on this day, and most expected dates and ages are worked out from it. Moving
// it shifts the aging buckets as well as the printed dates.
const QDate kToday(2024, 3, 17);
// Lies 76 days before kToday (30 left in January, 29 in February, 17 in March), so a document aged
// from this day falls into the 61-90 bucket.
const QDate kJan(2024, 1, 1);

// The text runs of a page, those of one row joined with " | ", top to bottom.
QStringList rowsOf(const page::Document& doc, int page) {
    // Two runs join only when they follow each other in drawing order and have exactly the same
    // top. INT_MIN matches no real top, so the first run always opens a row and rows.last() is not
    // called on an empty list. In the two-part form both halves of a line share a top and so come
    // out as one row.
    QStringList rows;
    int top = INT_MIN;
    for (const page::TextRun& run : doc.textRuns(page)) {
        if (run.box.top() == top)
            rows.last() += QStringLiteral(" | ") + run.text;
        else
            rows.append(run.text);
        top = run.box.top();
    }
    return rows;
}

// The rows of every page.
QStringList allRows(const page::Document& doc) {
    // Pages are numbered from 1, here and in each call that takes a page number.
    QStringList rows;
    for (int p = 1; p <= doc.pageCount(); ++p)
        rows += rowsOf(doc, p);
    return rows;
}

// Counts rows, not occurrences: a row holding the text twice adds one. The match is a plain
// substring, so callers add a separator such as " | " where a short number could also occur inside
// another text.
int countOf(const QStringList& rows, const QString& part) {
    int n = 0;
    for (const QString& r : rows)
        n += r.contains(part) ? 1 : 0;
    return n;
}

// A printer that takes the first `taken` jobs and refuses every later one.
class RefusingSink : public page::PrintSink {
public:
    // With taken = 0 even the first job is refused; with taken = 1 the first is recorded and the
    // second refused.
    explicit RefusingSink(int taken) : m_taken(taken) {}
    bool print(const page::Document& document, const page::PrintRequest& request) override {
        // The call is counted before the comparison, so refused jobs count too. That lets a test
        // tell "stopped after the refusal" (taken + 1 calls) from "went on trying".
        if (++m_calls > m_taken)
            return false;
        return m_printed.print(document, request);
    }
    int calls() const { return m_calls; }
    const std::vector<page::RecordingPrintSink::Job>& printed() const { return m_printed.jobs(); }

private:
    int m_taken;
    int m_calls = 0;
    page::RecordingPrintSink m_printed;
};

// Finds the first run whose text matches in full, leading blanks included, and gives the top of
// its box.
int topOf(const page::Document& doc, int page, const QString& text) {
    for (const page::TextRun& run : doc.textRuns(page)) {
        if (run.text == text)
            return run.box.top();
    }
    // A missing text yields -1, which fails the lower bound in the position checks of the two-part
    // tests.
    return -1;
}

}  // namespace

// The statement program: its form, the customers of a run, the page frame and the three
// layouts, on the database under test (both engines).
class TestCustStmt : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slots in declaration order: initTestCase once at the start, init before
    // each test function and each of its data rows, cleanupTestCase once at the end. A slot named
    // like a test plus "_data" fills that test's table and is not a test itself.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void formStartValues();
    void dispatch_data();
    void dispatch();
    void typeInterlocks();
    void dateChecks_data();
    void dateChecks();
    void formPrintsAndPreviews();
    void incompleteFilterStops();
    void selection_data();
    void selection();
    void allTransactionsCustomers();
    void caseBlindOrder();

    void frameTwoCustomers();
    void frameCompanyBlock_data();
    void frameCompanyBlock();
    void frameAgingBuckets();
    void frameFooterAmounts();
    void frameMissingCustomer();

    void standardDocuments();
    void standardOverManyBlocks();
    void standardPaymentsOnEveryPage();
    void standardPostdatedChecksSplit();
    void standardListsFillThePage();

    void allTransactionsDocuments();
    void allTransactionsLineTypes();
    void remarkBreak_data();
    void remarkBreak();

    void twoPartAgingRow();
    void twoPartOrderAndLines();
    void twoPartPageBreaks();
    void twoPartJobsAndPreview();
    void twoPartRefusedJob_data();
    void twoPartRefusedJob();

    void failureDiscardsTheRun();
    void bigCompany_data();
    void bigCompany();
    void renderForm();
    void renderPages();

private:
    // The connection the tests write with. The program under test reads through the one held by
    // m_direct, so rows written inside a transaction have to be committed before a run. Valid only
    // between initTestCase and cleanupTestCase.
    Connection& db() { return m_db->db(); }
    // A complete request with default values; tests change the fields they are about and leave the
    // rest.
    StatementRun run(Layout layout) const;
    // The run printed into the recording sink: its jobs' documents.
    std::vector<page::Document> print(const StatementRun& run);
    // For runs that must come out as exactly one print job.
    page::Document printOne(const StatementRun& run);
    // The customer numbers a run would print, taken from the selection functions alone, without
    // drawing anything.
    QStringList customersOf(const StatementRun& run);

    // m_direct holds a connection obtained from m_db, so it is released first in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DirectTable> m_direct;
    // Holds the settings file and is deleted together with the test object.
    QTemporaryDir m_dir;
    // The benchmarks' database, closed before the application ends.
    std::unique_ptr<Connection> m_big;
};

// Sets up what the tests share. The company row is written here only, since init() does not clear
// companyinfo.
void TestCustStmt::initTestCase() {
    Clock::setForTesting(QDateTime(kToday, QTime(9, 0)));
    m_db = std::make_unique<TestDatabase>();
    m_direct = std::make_unique<DirectTable>(m_db->connect());
    // The program reads its settings from this global path; pointing it into the temporary folder
    // keeps the tests off any real settings file.
    report::gConfigPath = m_dir.filePath(QStringLiteral("veskacc.ini"));
    // An UPDATE, so it relies on the test database already holding a company row. formStartValues
    // checks that the form picks these values up, and run() repeats them for runs built without a
    // form.
    db().execute(
        "UPDATE companyinfo SET CompanyName = 'Tovan Supply', address1 = '9 Dock Rd', "
        "address2 = 'Portside', tel = 'T 555-0001', fax = 'F 555-0002'");
}

// Besides Qt Test, remarkBreak calls this itself, to start each of its trials with empty tables.
void TestCustStmt::init() {
    for (const char* table : {"customer", "soinv", "arpay", "arpayheader"})
        db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    // Without the file no statement format is set, which is the state a test starts from unless it
    // writes one.
    QFile::remove(report::gConfigPath);
}

void TestCustStmt::cleanupTestCase() {
    Clock::setForTesting(std::nullopt);
    // The reader's connection goes before the database it belongs to.
    m_direct.reset();
    m_db.reset();
}

StatementRun TestCustStmt::run(Layout layout) const {
    StatementRun r;
    r.layout = layout;
    // The two-part form gets the Standard type as well. A test that later changes only r.layout
    // keeps the type set here, which customersOf() allows because it chooses by layout.
    r.request.type = layout == Layout::AllTransactions ? StatementType::AllTransactions
                                                       : StatementType::Standard;
    r.request.statementDate = kToday;
    r.request.asOf = kToday;
    // The first day of kToday's month, the same start the form proposes. Payments dated 02/28
    // therefore lie before the period and those of 03/02 inside it.
    r.request.from = QDate(2024, 3, 1);
    r.request.today = kToday;
    r.company = {QStringLiteral("Tovan Supply"), QStringLiteral("9 Dock Rd"),
                 QStringLiteral("Portside"), QStringLiteral("T 555-0001"),
                 QStringLiteral("F 555-0002")};
    // The name the refusal message quotes in twoPartRefusedJob.
    r.device = QStringLiteral("P1");
    r.preview = false;
    return r;
}

// Runs the statements with preview off and returns a copy of each job's document. The copies are
// needed because the sink that owns the jobs ends with this function.
std::vector<page::Document> TestCustStmt::print(const StatementRun& r) {
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    // No answer is queued, since a good run shows no dialog. Any entry in the log fails the check
    // below, with the message text as its explanation.
    Dialogs::Script script;
    StatementRun printing = r;
    printing.preview = false;
    const bool ok = custstmt::runStatements(m_direct->connection(), printing);
    // The printer object outlives this function while the sink is local to it, so the pointer is
    // withdrawn before returning.
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    // QVERIFY2 expands to a bare return on failure, which does not compile in a function that
    // returns a value; the lambda gives it a void function to leave. A failure is recorded, but
    // print() carries on and returns what was printed.
    [&] { QVERIFY2(ok && script.log().isEmpty(), qPrintable(script.messages().join(u'\n'))); }();
    std::vector<page::Document> docs;
    for (const auto& job : sink.jobs())
        docs.push_back(job.document);
    return docs;
}

page::Document TestCustStmt::printOne(const StatementRun& r) {
    std::vector<page::Document> docs = print(r);
    // Wrapped in a lambda for the same reason as in print(). After a wrong job count the function
    // still returns: the first document, or an empty one if there is none.
    [&] { QCOMPARE(int(docs.size()), 1); }();
    return docs.empty() ? page::Document() : docs.front();
}

// Pairs each layout with its own selection function. The type in the request plays no part in this
// choice, and any layout not named here is treated as Standard.
QStringList TestCustStmt::customersOf(const StatementRun& r) {
    report::ReportReader reader(m_direct->connection());
    switch (r.layout) {
        case Layout::AllTransactions:
            return custstmt::allTransactionsCustomers(reader, r.request);
        case Layout::TwoPartForm:
            return custstmt::twoPartCustomers(reader, r.request);
        default:
            return custstmt::standardCustomers(reader, r.request);
    }
}

// --- The form ---------------------------------------------------------------------------------

void TestCustStmt::formStartValues() {
    ar_stment form;
    form.Form_Load(m_direct.get());
    QCOMPARE(form.windowTitle(), QStringLiteral(" Customer Statement"));
    QCOMPARE(form.meperiod[0]->text(), QStringLiteral("03/17/2024"));
    QCOMPARE(form.meperiod[1]->text(), QStringLiteral("03/17/2024"));
    // The third date starts on the first of the month of the frozen day, while the other two start
    // on the day itself.
    QCOMPARE(form.meperiod[2]->text(), QStringLiteral("03/01/2024"));
    QVERIFY(form.Option2[0]->isChecked());
    QVERIFY(!form.Check1->isChecked() && !form.chkPDC->isChecked() && !form.ckCredit->isChecked());
    QVERIFY(!form.fromDateShown());
    QCOMPARE(form.criteria().fieldList(0)->currentText(), QStringLiteral("Customer No"));
    // The second criteria row has no field chosen yet, though its condition is already preset.
    QCOMPARE(form.criteria().fieldList(1)->currentIndex(), -1);
    // Field positions are part of what is tested: other tests choose Register Date by index 15,
    // the last of the 16 entries, and City by index 3.
    QCOMPARE(form.criteria().fieldList(0)->count(), 16);
    QCOMPARE(form.criteria().fieldList(0)->itemText(15), QStringLiteral("Register Date"));
    QCOMPARE(form.criteria().conditionList(0)->currentText(), QStringLiteral("Begin With"));
    QCOMPARE(form.criteria().conditionList(1)->currentText(), QStringLiteral("Begin With"));
    QCOMPARE(form.company().name, QStringLiteral("Tovan Supply"));
    QCOMPARE(form.company().fax, QStringLiteral("F 555-0002"));
    QCOMPARE(form.tremark[0]->maxLength(), 70);
}

// Each row pairs a format setting with the chosen statement type. An empty setting acts like a
// missing one, the two-part format wins over the type, and the comparison respects case, so
// "standard" matches no layout.
void TestCustStmt::dispatch_data() {
    QTest::addColumn<QVariant>("format");  // invalid: no [ST] section
    QTest::addColumn<StatementType>("type");
    QTest::addColumn<Layout>("layout");
    // The trailing underscore keeps the name apart from the namespace std.
    const StatementType std_ = StatementType::Standard, all = StatementType::AllTransactions;
    QTest::newRow("missing, Standard") << QVariant() << std_ << Layout::Standard;
    QTest::newRow("missing, All") << QVariant() << all << Layout::AllTransactions;
    QTest::newRow("empty, Standard") << QVariant(QString()) << std_ << Layout::Standard;
    QTest::newRow("STANDARD, All") << QVariant("STANDARD") << all << Layout::AllTransactions;
    QTest::newRow("two-part, Standard") << QVariant("FORM2PART01") << std_ << Layout::TwoPartForm;
    QTest::newRow("two-part, All") << QVariant("FORM2PART01") << all << Layout::TwoPartForm;
    QTest::newRow("lower case") << QVariant("standard") << std_ << Layout::None;
    QTest::newRow("other") << QVariant("FORM2PART02") << all << Layout::None;
}

void TestCustStmt::dispatch() {
    QFETCH(QVariant, format);
    QFETCH(StatementType, type);
    QFETCH(Layout, layout);
    if (format.isValid())
        IniFile::write(report::gConfigPath, "ST", "Format", format.toString());
    else
        IniFile::write(report::gConfigPath, "Access", "DBType", QStringLiteral("0"));
    // The mapping is checked by itself first and then through the form below, so a failure shows
    // which of the two is wrong.
    QCOMPARE(custstmt::layoutFor(IniFile::read(report::gConfigPath, "ST", "Format"), type), layout);
    ar_stment form;
    form.Form_Load(m_direct.get());
    form.show();
    // Gives the run something to print. Without an open document the Layout::None case would also
    // stay silent simply for lack of customers.
    open(db(), "I1", "C1", kJan, 10);
    customer(db(), "C1", "One");
    if (type == StatementType::AllTransactions)
        form.Option2[1]->click();
    const std::optional<StatementRun> r = form.currentRun(true);
    QVERIFY(r);
    QCOMPARE(r->layout, layout);
    // "standard" and the other unknown styles print and show nothing, without a word.
    if (layout == Layout::None) {
        Dialogs::Script script;
        form.btnpreview_Click();
        form.btnprint_Click();
        QVERIFY(script.log().isEmpty());
    }
}

// Choosing All Transactions ticks and holds the payments box, shows the from-date and hides the
// credit box; going back to Standard undoes this. Ticking the payments box under Standard shows
// the from-date as well.
void TestCustStmt::typeInterlocks() {
    ar_stment form;
    form.Form_Load(m_direct.get());
    form.show();
    // The focus checks need a window that is really on screen, so the test waits for it before
    // clicking.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Ticked before the type changes, to show that hiding the box keeps its value.
    form.ckCredit->setChecked(true);
    QTest::mouseClick(form.Option2[1], Qt::LeftButton);
    QVERIFY(form.Check1->isChecked());
    QVERIFY(form.fromDateShown());
    QVERIFY(form.ckCredit->isHidden());
    QVERIFY(form.ckCredit->isChecked());
    QCOMPARE(QApplication::focusWidget(), form.meperiod[2]);
    // Under "All Transactions" the payments cannot be left out.
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    QVERIFY(form.Check1->isChecked());
    QVERIFY(form.fromDateShown());
    QTest::mouseClick(form.Option2[0], Qt::LeftButton);
    QVERIFY(!form.Check1->isChecked());
    QVERIFY(!form.fromDateShown());
    QVERIFY(!form.ckCredit->isHidden() && form.ckCredit->isChecked());
    // Moves the focus elsewhere first; otherwise the check after the click could pass with the
    // focus still in the from-date from earlier.
    form.meperiod[0]->setFocus();
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    QVERIFY(form.fromDateShown());
    QCOMPARE(QApplication::focusWidget(), form.meperiod[2]);
    // The date box's whole text is selected when it takes the focus.
    QTRY_COMPARE(form.meperiod[2]->selectedText(), form.meperiod[2]->text());
}

// The dates are statement date, as-of date and from-date, in that order, and "failing" is the
// index of the box that is reported. The from-date counts only where it is in use: with Standard
// plus payments, or with All Transactions.
void TestCustStmt::dateChecks_data() {
    QTest::addColumn<int>("type");  // 0 Standard, 1 All Transactions
    QTest::addColumn<bool>("payments");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("failing");  // -1: passes
    const QString ok = QStringLiteral("03/17/2024");
    const QString bad = QStringLiteral("02/30/2024");
    QTest::newRow("all dates") << 1 << true << QStringList{ok, ok, ok} << -1;
    // Two dates are wrong here, February 30 in both, but only the first is reported and takes the
    // focus.
    QTest::newRow("statement date") << 0 << false << QStringList{bad, bad, ok} << 0;
    QTest::newRow("as-of date") << 0 << false << QStringList{ok, "13/01/2024", ok} << 1;
    QTest::newRow("from unused by Standard") << 0 << false << QStringList{ok, ok, bad} << -1;
    QTest::newRow("from of Standard's payments") << 0 << true << QStringList{ok, ok, bad} << 2;
    QTest::newRow("from of All Transactions") << 1 << true << QStringList{ok, ok, bad} << 2;
    // A year typed with two digits passes as a date.
    QTest::newRow("two-digit year") << 1 << true << QStringList{"03/15/97", ok, ok} << -1;
}

void TestCustStmt::dateChecks() {
    QFETCH(int, type);
    QFETCH(bool, payments);
    QFETCH(QStringList, texts);
    QFETCH(int, failing);
    ar_stment form;
    form.Form_Load(m_direct.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The type is clicked before the payments box is set, because choosing All Transactions
    // changes that box itself.
    if (type == 1)
        form.Option2[1]->click();
    form.Check1->setChecked(payments);
    for (int i = 0; i < 3; ++i)
        form.meperiod[i]->setText(texts.at(i));
    Dialogs::Script script;
    // An answer is queued only where a message is due; the passing rows check instead that the log
    // stayed empty.
    if (failing >= 0)
        script.answer(MsgAnswer::Ok);
    const std::optional<StatementRun> r = form.currentRun(true);
    QCOMPARE(bool(r), failing < 0);
    if (failing < 0) {
        QVERIFY(script.log().isEmpty());
        return;
    }
    QCOMPARE(script.messages(), QStringList{ar_stment::dateMessage()});
    QCOMPARE(script.log().front().title, QStringLiteral("Tovan"));
    // The focus goes to the box that failed, so the user can correct it at once.
    QCOMPARE(QApplication::focusWidget(), form.meperiod[failing]);
}

// Print goes to the printer chosen in the list; Print Preview shows the document; a register date
// that is no date ends the run with its message and prints nothing.
void TestCustStmt::formPrintsAndPreviews() {
    page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
    // Scope guards do the restoring because a failing QVERIFY leaves the function early, and later
    // tests would otherwise see the replaced printer list.
    const auto restore = qScopeGuard([] { page::PrinterCatalog::setForTesting(std::nullopt); });
    customer(db(), "C1", "Printed");
    open(db(), "I1", "C1", kJan, 10);
    ar_stment form;
    form.Form_Load(m_direct.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.cmb_printers->currentText(), QStringLiteral("P1"));
    // Picks the printer that is not the default, so the check on P2 proves that the choice in the
    // list is what counts.
    form.cmb_printers->setCurrentIndex(1);
    // The blanks around the remark are trimmed. The printed row keeps only the layout's own
    // indent, the same one remarkBreak sees for a remark typed without blanks.
    form.tremark[0]->setText(QStringLiteral("  Paid with thanks  "));
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    const auto unsink =
        qScopeGuard([] { fVantorPrint::instance().vsPrinter().setPrintSink(nullptr); });
    {
        Dialogs::Script script;
        form.btnprint_Click();
        QVERIFY2(script.log().isEmpty(), qPrintable(script.messages().join(u'\n')));
    }
    QCOMPARE(int(sink.jobs().size()), 1);
    QCOMPARE(sink.jobs().front().request.printer, QStringLiteral("P2"));
    const page::Document& printed = sink.jobs().front().document;
    QVERIFY(printed.contains(1, u"     Printed"));
    QVERIFY(rowsOf(printed, 1).contains("          Paid with thanks"));
    {
        Dialogs::Script script;
        // Shares ownership of the document, so the pages can still be examined after the preview
        // form has closed.
        std::shared_ptr<const page::Document> shown;
        script.onForm("fVantorPrint",
                      [&](QDialog&) { shown = fVantorPrint::instance().vsPrinter().document(); });
        form.btnpreview_Click();
        QVERIFY(shown && shown->contains(1, u"I1"));
    }
    // Switches the customer choice to the filter, then sets Register Date to a value with month 13
    // and day 45.
    form.criteria().option(2)->click();
    form.criteria().fieldList(0)->setCurrentIndex(15);
    form.criteria().valueBox(0)->setText(QStringLiteral("13/45/2023"));
    // Drops the job printed earlier, so the final check sees only what this last attempt sent.
    sink.clear();
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    form.btnprint_Click();
    QCOMPARE(script.calls(Dialogs::CallKind::Message).size(), 1);
    QVERIFY(sink.jobs().empty());
}

// A filter without a value stops the run before any preview: one message, then the focus in the
// empty value box. The dates are not at fault here, as they hold their start values.
void TestCustStmt::incompleteFilterStops() {
    ar_stment form;
    form.Form_Load(m_direct.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.criteria().option(2)->click();
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    form.btnpreview_Click();
    QCOMPARE(script.messages(), QStringList{report::CriteriaPanel::blankMessage()});
    QCOMPARE(QApplication::focusWidget(), form.criteria().valueBox(0));
}

// Filter rows hold the field index, the condition index (0 Begin With, 1 Equals, 2 Between) and
// two values, all as text. E7 and ZZ are in none of the expected lists, since one has no document
// that counts and the other is not on file.
void TestCustStmt::selection_data() {
    QTest::addColumn<CustomerMode>("mode");
    QTest::addColumn<QStringList>("values");  // range: from, to; filter: field, condition, v1, v2
    QTest::addColumn<QStringList>("expected");
    const CustomerMode range = CustomerMode::Range, filter = CustomerMode::Filter;
    QTest::newRow("all") << CustomerMode::All << QStringList{}
                         << QStringList{"A1", "B2", "C", "C5", "D1", "O'Hara"};
    // The range compares whole texts and includes both ends: "C" is in, while "C5" sorts after "C"
    // and stays out.
    QTest::newRow("From A To C") << range << QStringList{"A", "C"} << QStringList{"A1", "B2", "C"};
    // The apostrophe has to reach the database as data; spliced into the SQL text it would end the
    // string literal.
    QTest::newRow("O'Hara") << range << QStringList{"O'Hara", "O'Hara"} << QStringList{"O'Hara"};
    // Every number sorts at or after an empty text, so an empty start leaves the range open below.
    // An empty end works the other way and selects nobody, because no number sorts at or before
    // it.
    QTest::newRow("empty From") << range << QStringList{"", "C"} << QStringList{"A1", "B2", "C"};
    QTest::newRow("empty To") << range << QStringList{"A", ""} << QStringList{};
    QTest::newRow("City Begin With BOS")
        << filter << QStringList{"3", "0", "BOS", ""} << QStringList{"A1", "B2", "D1"};
    // Begin With keeps the leading blank the user typed, so it finds the cities stored as " BOSTON
    // " and " BOS" and none of those without the blank.
    QTest::newRow("City Begin With blank BOS")
        << filter << QStringList{"3", "0", " BOS", ""} << QStringList{"C", "C5"};
    QTest::newRow("Name Begin With O'Neil")
        << filter << QStringList{"1", "0", "O'Neil", ""} << QStringList{"B2", "C"};
    // Equals trims the typed value to "BOSTON" and ignores case, finding A1 and B2. The stored
    // city is not trimmed, so " BOSTON " of customer C does not match.
    QTest::newRow("City Equals, trimmed")
        << filter << QStringList{"3", "1", " BOSTON ", ""} << QStringList{"A1", "B2"};
    // Both end dates belong to the range: C, registered on 12/31/2023, is in, while B2 of
    // 12/31/2022 and C5 of 01/01/2024 each miss it by one day.
    QTest::newRow("Register Date Between")
        << filter << QStringList{"15", "2", "01/01/2023", "12/31/2023"} << QStringList{"A1", "C"};
    // For a date field Begin With selects that very day.
    QTest::newRow("Register Date Begin With")
        << filter << QStringList{"15", "0", "03/15/2023", ""} << QStringList{"A1"};
    QTest::newRow("Customer No Between")
        << filter << QStringList{"0", "2", "B", "C5"} << QStringList{"B2", "C", "C5"};
}

void TestCustStmt::selection() {
    QFETCH(CustomerMode, mode);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    customer(db(), "A1", "Alpha", "BOSTON", QDate(2023, 3, 15));
    customer(db(), "B2", "O'Neil", "Boston", QDate(2022, 12, 31));
    customer(db(), "C", "O'Neill", " BOSTON ", QDate(2023, 12, 31));
    customer(db(), "C5", "Gamma", " BOS", kJan);
    customer(db(), "D1", "Delta", "BOSTONIA");
    customer(db(), "O'Hara", "Hara", "Salem", QDate(2021, 5, 5));
    // Matches several of the filters by city and date, yet is expected nowhere: its only documents
    // are the two below, which do not count.
    customer(db(), "E7", "Later", "BOSTON", QDate(2023, 3, 15));
    int n = 0;
    for (const char* c : {"A1", "B2", "C", "C5", "D1", "O'Hara"})
        open(db(), QStringLiteral("I%1").arg(++n), QString::fromLatin1(c), kJan, 10);
    // Open documents dated after the as-of date, or of no balance, select nobody.
    open(db(), "I90", "E7", kToday.addDays(1), 10);
    doc(db(), {"I91", "E7", "INV", kJan, {}, money(10), money(0), {}});
    // A document of a customer not on file.
    open(db(), "I92", "ZZ", kJan, 10);

    StatementRun r = run(Layout::Standard);
    r.request.mode = mode;
    if (mode == CustomerMode::Range) {
        r.request.rangeFrom = values.at(0);
        r.request.rangeTo = values.at(1);
    } else if (mode == CustomerMode::Filter) {
        r.request.rows = {{values.at(0).toInt(), values.at(1).toInt(), values.at(2), values.at(3)}};
    }
    // The three layouts select with different functions but must agree on the same customers. The
    // lists are sorted before comparing, so this test says nothing about the order in which they
    // arrive.
    for (Layout layout : {Layout::Standard, Layout::AllTransactions, Layout::TwoPartForm}) {
        r.layout = layout;
        QStringList got = customersOf(r);
        custstmt::sortCaseBlind(got);
        QCOMPARE(got, expected);
    }
}

// All Transactions also selects customers whose documents are fully paid, provided the document is
// dated in the period; Standard wants an open balance.
void TestCustStmt::allTransactionsCustomers() {
    customer(db(), "100", "Hundred");
    customer(db(), "00", "Double Zero");
    customer(db(), "P1", "Paid");
    customer(db(), "Q1", "Old");
    open(db(), "I1", "100", kJan, 10);
    // Dated 03/05 with nothing left to pay, so it counts for All Transactions only.
    doc(db(), {"I2", "00", "INV", QDate(2024, 3, 5), {}, money(20), money(0), {}});
    line(db(), "T1", "PAY", "00", "I2", QDate(2024, 3, 5), QDate(2024, 3, 6), 20);
    doc(db(), {"I3", "P1", "INV", QDate(2024, 3, 2), {}, money(20), money(0), {}});
    line(db(), "T2", "PAY", "P1", "I3", QDate(2024, 3, 2), QDate(2024, 3, 3), 5);
    line(db(), "T3", "PAY", "P1", "I3", QDate(2024, 3, 2), QDate(2024, 3, 4), 15);
    // Lines of a document dated before the period.
    doc(db(), {"I4", "Q1", "INV", QDate(2024, 2, 2), {}, money(20), money(0), {}});
    // The payment falls in March, but its document is of 02/02, before the period starts on 03/01.
    // The document's date decides, so Q1 is not selected.
    line(db(), "T4", "PAY", "Q1", "I4", QDate(2024, 2, 2), QDate(2024, 3, 4), 20);
    StatementRun r = run(Layout::AllTransactions);
    // The numbers are ordered as text, "00" before "100". P1 appears once although two payment
    // lines belong to it.
    QCOMPARE(customersOf(r), (QStringList{"00", "100", "P1"}));
    r.layout = Layout::Standard;
    QCOMPARE(customersOf(r), QStringList{"100"});
    // One statement each.
    r.layout = Layout::AllTransactions;
    const page::Document d = printOne(r);
    QCOMPARE(d.pageCount(), 3);
}

// Ordering by character code would put "a10" after "B2"; the selection has to place it among the
// A's.
void TestCustStmt::caseBlindOrder() {
    for (const char* c : {"B2", "a10", "A1"}) {
        customer(db(), QString::fromLatin1(c), QString::fromLatin1(c));
        open(db(), QStringLiteral("I") + QString::fromLatin1(c), QString::fromLatin1(c), kJan, 10);
    }
    for (Layout layout : {Layout::AllTransactions, Layout::TwoPartForm})
        QCOMPARE(customersOf(run(layout)), (QStringList{"A1", "a10", "B2"}));
    QStringList texts{"b1", "A10", "a2", "B1", "a10"};
    custstmt::sortCaseBlind(texts);
    // Texts that differ only in case keep the order they came in: "A10" before "a10", but "b1"
    // before "B1". Digits compare as characters, so "a10" precedes "a2".
    QCOMPARE(texts, (QStringList{"A10", "a10", "a2", "b1", "B1"}));
}

// --- The page frame ---------------------------------------------------------------------------

void TestCustStmt::frameTwoCustomers() {
    customer(db(), "C1", "First Co");
    customer(db(), "C2", "Second Co");
    open(db(), "I1", "C1", kJan, 10);
    open(db(), "I2", "C2", kJan, 20);
    const page::Document d = printOne(run(Layout::Standard));
    QCOMPARE(d.pageCount(), 2);
    // Both pages are numbered 1, as the count starts again with each customer, and the fixed parts
    // of the frame stand at the same height on both.
    for (int p = 1; p <= 2; ++p) {
        QVERIFY(d.contains(p, u"Page: 1"));
        QVERIFY(d.contains(p, u"Statement As Of : 03/17/24"));
        QCOMPARE(topOf(d, p, "STATEMENT"), topOf(d, 1, "STATEMENT"));
        QCOMPARE(topOf(d, p, "Tovan Supply"), topOf(d, 1, "STATEMENT"));
    }
    QVERIFY(d.contains(1, u"     First Co"));
    QVERIFY(d.contains(2, u"     Second Co"));
    const QStringList rows = rowsOf(d, 1);
    QVERIFY(rows.contains("Customer # | Statement Date"));
    QVERIFY(rows.contains("C1 | 03/17/24"));
    QVERIFY(rows.contains("Invoice No. | Type | Date | Amount | Balance | Memo"));
    // The row ends after the balance because a document without a memo adds no text run for that
    // column.
    QVERIFY(rows.contains("I1 | INV | 01/01/24 | 10.00 | 10.00"));
    QVERIFY(rows.contains("     1 Main St"));
    QVERIFY(rows.contains("     Boston, MA 02101") || rows.contains("     , MA 02101"));
}

// The company block stands left of the title and of the page number whatever its lines hold:
// "Page: " and the number stand whole as one text against the right margin on the line of the
// second address line; a name or an address too long for the room beside them goes on below,
// moving what follows down, over nothing.
void TestCustStmt::frameCompanyBlock_data() {
    QTest::addColumn<QStringList>("company");
    QTest::addColumn<QString>("bill");
    QTest::newRow("a new company of ordinary data")
        << QStringList{"Harbor Foods", "12 Pier Rd", "Portland, OR 97201", "503-555-0100",
                       "503-555-0101"}
        << "Harbor Foods";
    QTest::newRow("a name of 100 characters and long addresses")
        << QStringList{QStringLiteral("Harbor Supply Wholesale Distribution and Warehousing "
                                      "Company of Portland Harbor Supply Wholesale Dist"),
                       QStringLiteral("Pier 39 Harbor Industrial Estate Container Terminal "
                                      "Road Pier 39 Harbor Industrial"),
                       QStringLiteral("Portland Oregon 97201-4455 United States of America "
                                      "Portland Oregon 97201-4455 United States"),
                       "(503) 555-0100 extension 44710", "(503) 555-0101 extension 44720"}
        << QStringLiteral("Wholesale Wombat Wares of Westwood Wharf Warehouse");
}

// Checks by box geometry rather than by exact positions, so the same assertions serve short and
// very long company data.
void TestCustStmt::frameCompanyBlock() {
    QFETCH(QStringList, company);
    QFETCH(QString, bill);
    customer(db(), "C1", bill);
    open(db(), "I1", "C1", kJan, 10);
    StatementRun r = run(Layout::Standard);
    r.company = {company.at(0), company.at(1), company.at(2), company.at(3), company.at(4)};
    const page::Document d = printOne(r);
    QCOMPARE(d.pageCount(), 1);
    const std::vector<page::TextRun> runs = d.textRuns(1);
    // Returns a pointer into runs, which stays unchanged to the end of the test; the pointers are
    // compared by address further down to leave out particular runs.
    const auto find = [&runs](const QString& text) {
        const auto it = std::find_if(runs.begin(), runs.end(),
                                     [&text](const page::TextRun& t) { return t.text == text; });
        return it == runs.end() ? nullptr : &*it;
    };
    const page::TextRun* number = find(QStringLiteral("Page: 1"));
    QVERIFY(number);
    // A separate run holding just "1" would mean that the label and the number were drawn apart.
    QVERIFY(!find(QStringLiteral("1")));
    const page::TextRun* title = find(QStringLiteral("STATEMENT"));
    QVERIFY(title);
    // The right margin as a position: page width less the margin, both in twips.
    const int right =
        d.page(1).sizeTwips.width() - fVantorPrint::instance().vsPrinter().marginRight();
    QVERIFY2(number->box.right() <= right, qPrintable(QString::number(number->box.right())));
    // The company block's lines, down to the as-of line, beside the title, the number and the
    // as-of line.
    const page::TextRun* asOf = find(QStringLiteral("Statement As Of : 03/17/24"));
    QVERIFY(asOf);
    // Takes in the runs at or above the as-of line, other than that line, the title and the
    // number. Each has to end left of both the title and the number and stay clear of the as-of
    // text.
    for (const page::TextRun& t : runs) {
        if (&t == number || &t == title || &t == asOf || t.box.top() > asOf->box.top() ||
            t.text.trimmed().isEmpty())
            continue;
        QVERIFY2(t.box.right() < qMin(title->box.left(), number->box.left()),
                 qPrintable(t.text + u' ' + QString::number(t.box.right())));
        QVERIFY2(!t.box.intersects(asOf->box), qPrintable(t.text));
    }
    // The number on the line of the second address line, or of the first when it is empty.
    const QString second = company.at(2).isEmpty() ? company.at(1) : company.at(2);
    // Uses startsWith because a long address is broken over several lines, and only its first part
    // stands level with the page number.
    const auto line = std::find_if(runs.begin(), runs.end(), [&](const page::TextRun& t) {
        return second.startsWith(t.text.trimmed()) && t.box.top() == number->box.top();
    });
    QVERIFY2(line != runs.end() || company.at(2).isEmpty(), qPrintable(second));
    // The bill-to lines inside their box, whose right edge is at 6000 twips.
    const page::TextRun* name = nullptr;
    // The last match wins. In the first data row the company and the customer share one name, so
    // the company line matches too, and the bill-to line drawn after it replaces it; the indent
    // check at the end confirms which one was found.
    for (const page::TextRun& t : runs)
        if (t.text.trimmed() == bill)
            name = &t;
    QVERIFY(name);
    QVERIFY2(name->box.right() < 6000, qPrintable(QString::number(name->box.right())));
    QVERIFY(name->text.startsWith(QStringLiteral("     ")));
}

// Aging at the edges of each bucket, as of 06/30/2024. The amounts are powers of two, so each
// bucket's sum tells exactly which documents went into it.
void TestCustStmt::frameAgingBuckets() {
    Clock::setForTesting(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
    // Goes back to the frozen day of the other tests and not to the real time, since the tests
    // that follow depend on kToday.
    const auto restore = qScopeGuard([] { Clock::setForTesting(QDateTime(kToday, QTime(9, 0))); });
    customer(db(), "C1", "Aged");
    // The ages are 0, 30, 31, 60, 61, 90 and 91 days. The last entry has no due date and is aged
    // from its document date of 01/01, 181 days earlier, so it counts as over 90.
    const QList<QPair<QDate, double>> dues{{QDate(2024, 6, 30), 1},  {QDate(2024, 5, 31), 2},
                                           {QDate(2024, 5, 30), 4},  {QDate(2024, 5, 1), 8},
                                           {QDate(2024, 4, 30), 16}, {QDate(2024, 4, 1), 32},
                                           {QDate(2024, 3, 31), 64}, {QDate(), 128}};
    int n = 0;
    for (const auto& [due, amount] : dues)
        doc(db(), {QStringLiteral("I%1").arg(++n),
                   "C1",
                   "INV",
                   kJan,
                   QVariant(due),
                   money(amount),
                   money(amount),
                   {}});
    // Any other type ages by its document date, however its due date stands.
    doc(db(),
        {"M1", "C1", "C/M", QDate(2024, 6, 1), QDate(2020, 1, 1), money(-256), money(-256), {}});
    StatementRun r = run(Layout::Standard);
    r.request.asOf = QDate(2024, 6, 30);
    r.request.today = Clock::today();
    const QStringList rows = rowsOf(printOne(r), 1);
    QVERIFY(rows.contains(
        "Current | OverDue 1-30 | OverDue 31-60 | OverDue 61-90 | Over 90 Days | Total Balance"));
    // 1-30 holds 2 - 256 = -254, because the C/M of 06/01 is 29 days old by its own date. Then 4 +
    // 8 = 12, 16 + 32 = 48, 64 + 128 = 192, and the total is 255 - 256 = -1.
    QVERIFY2(rows.contains("1.00 | -254.00 | 12.00 | 48.00 | 192.00 | -1.00"),
             qPrintable(rows.join(u'\n')));
}

void TestCustStmt::frameFooterAmounts() {
    customer(db(), "C1", "Sums");
    doc(db(), {"I1", "C1", "INV", kJan, kToday, money(1234.5), money(1234.5), {}});
    doc(db(), {"M1", "C1", "C/M", kToday.addDays(-100), {}, money(-75), money(-75), {}});
    const QStringList rows = rowsOf(printOne(run(Layout::Standard)), 1);
    // The invoice due on the as-of day is still current, and the C/M dated 100 days earlier lands
    // in the last column: 1,234.50 - 75.00 = 1,159.50. The footer groups thousands and writes zero
    // as ".00".
    QVERIFY2(rows.contains("1,234.50 | .00 | .00 | .00 | -75.00 | 1,159.50"),
             qPrintable(rows.join(u'\n')));
    QVERIFY(rows.contains("M1 | C/M | 12/08/23 | -75.00 | -75.00"));
}

// Drives the pager directly with numbers the selection would not deliver. The calls follow the
// order the pager needs: setUp once, then start, header and footer for each customer, and endDoc
// before the document is read.
void TestCustStmt::frameMissingCustomer() {
    StatementRun r = run(Layout::Standard);
    report::ReportReader reader(m_direct->connection());
    page::PageWriter w;
    custstmt::StatementPager pager(w, reader, r.request, r.company);
    pager.setUp({});
    // The first number is not on file, the second is blank; each gets its own page and its own
    // notice in place of the address.
    for (const QString& number : {QStringLiteral("ZZ9"), QStringLiteral("  ")}) {
        pager.startCustomer(number);
        pager.pageHeader();
        pager.agingFooter();
    }
    w.endDoc();
    const page::Document& d = *w.document();
    QCOMPARE(d.pageCount(), 2);
    QStringList rows = rowsOf(d, 1);
    // Greater than zero covers both "found" (indexOf gives -1 otherwise) and "not the first row of
    // the page".
    const qsizetype at = rows.indexOf("     ZZ9     *** Not Found ***");
    QVERIFY2(at > 0, qPrintable(rows.join(u'\n')));
    // No padding: the column headings follow the four blank lines.
    QCOMPARE(rows.value(at + 1),
             QStringLiteral("Invoice No. | Type | Date | Amount | Balance | Memo"));
    QVERIFY(d.contains(2, u"     *** Customer not Specified"));
    // The bill-to box: a white ground under its caption.
    bool filled = false;
    for (const page::Op& op : d.page(1).ops)
        filled = filled || std::holds_alternative<page::Fill>(op.what);
    QVERIFY(filled);
}

// --- Standard ---------------------------------------------------------------------------------

void TestCustStmt::standardDocuments() {
    customer(db(), "C1", "Docs");
    open(db(), "I1", "C1", kJan, 10);
    // L1 to L3 are dated one to three days after the as-of date, so they are neither listed nor
    // added to the footer.
    for (int i = 1; i <= 3; ++i)
        open(db(), QStringLiteral("L%1").arg(i), "C1", kToday.addDays(i), 5);
    doc(db(), {"Z0", "C1", "INV", kJan, {}, money(10), money(0), {}});
    // For a B/F document the stored reference is trimmed and printed as a bounced check note.
    doc(db(), {"BF1", "C1", "B/F", QDate(2024, 2, 1), {}, money(25), money(25), " 1234 "});
    // The type has a trailing blank, which the listing prints as it is stored; that is why the
    // expected row has two blanks before the separator.
    doc(db(), {"I2", "C1", "INV ", QDate(2024, 2, 2), {}, money(7), money(7), {}});
    customer(db(), "C2", "Later Only");
    open(db(), "L9", "C2", kToday.addDays(2), 5);
    // Nobody selected: no sheet comes out of the printer.
    StatementRun nobody = run(Layout::Standard);
    nobody.request.mode = CustomerMode::Range;
    nobody.request.rangeFrom = nobody.request.rangeTo = QStringLiteral("C2");
    // An empty selection must produce no job at all, not a job with a blank page.
    QVERIFY(print(nobody).empty());
    const page::Document d = printOne(run(Layout::Standard));
    QCOMPARE(d.pageCount(), 1);
    const QStringList rows = rowsOf(d, 1);
    QVERIFY(rows.contains("I1 | INV | 01/01/24 | 10.00 | 10.00"));
    QVERIFY(rows.contains("BF1 | B/F | 02/01/24 | 25.00 | 25.00 | CK/Ref: 1234 (Bounce Fee)"));
    QVERIFY(rows.contains("I2 | INV  | 02/02/24 | 7.00 | 7.00"));
    QCOMPARE(countOf(rows, "L1"), 0);
    QCOMPARE(countOf(rows, "Z0"), 0);
    // "INV " ages by its due date as an invoice does.
    QVERIFY2(rows.contains(".00 | .00 | 32.00 | 10.00 | .00 | 42.00"),
             qPrintable(rows.join(u'\n')));
}

// More customers than one block of the rows read ahead: each statement has its own rows.
void TestCustStmt::standardOverManyBlocks() {
    // One transaction keeps the several hundred inserts quick. It is committed before the run,
    // because the program reads through another connection.
    Transaction t(db());
    for (int i = 0; i < 260; ++i) {
        const QString c = QStringLiteral("K%1").arg(i, 3, 10, QChar(u'0'));
        // K007 gets an open document but no customer record, so it is left out, and 260 numbers
        // give 259 statements.
        if (i != 7)
            customer(db(), c, u"Name "_s + c);
        open(db(), u"I"_s + c, c, kJan, 1 + i);
        // Payments go to customers 0, 50, 100, 150, 200 and 250 only. A list leaking into a
        // neighbour's statement would show in the count per page.
        if (i % 50 == 0)
            header(db(), u"P"_s + c, "PAY", c, QDate(2024, 3, 2), i, "CASH", QString::number(i));
    }
    t.commit();
    StatementRun r = run(Layout::Standard);
    r.request.showPayments = true;
    r.request.mode = CustomerMode::Range;
    r.request.rangeFrom = QStringLiteral("K000");
    r.request.rangeTo = QStringLiteral("K999");
    const page::Document d = printOne(r);
    QCOMPARE(d.pageCount(), 259);
    for (int p = 1; p <= d.pageCount(); ++p) {
        // The gap at K007 shifts the pages: page 7 is K006 and page 8 is K008, so from there on
        // page and number are equal.
        const int i = p < 8 ? p - 1 : p;
        const QString c = QStringLiteral("K%1").arg(i, 3, 10, QChar(u'0'));
        const QStringList rows = rowsOf(d, p);
        QVERIFY2(rows.contains(c + u" | 03/17/24"_s), qPrintable(c));
        QVERIFY(rows.contains(u"     Name "_s + c));
        QCOMPARE(countOf(rows, u"I"_s + c + u" | INV"_s), 1);
        QCOMPARE(countOf(rows, u"Payment Received"_s), i % 50 == 0 ? 1 : 0);
    }
}

// The list of received payments is repeated at the top of both pages, ahead of the documents,
// while the documents run on from page to page and the footer comes once.
void TestCustStmt::standardPaymentsOnEveryPage() {
    customer(db(), "C1", "Payer");
    for (int i = 0; i < 45; ++i)
        open(db(), QStringLiteral("I%1").arg(i, 2, 10, QChar(u'0')), "C1", kJan.addDays(i), 10);
    // Inserted out of date order on purpose: the list has to sort by date. K1 is a post-dated
    // check, which this list omits, and P0 of 02/28 lies before the period.
    header(db(), "P2", "PAY", "C1", QDate(2024, 3, 9), 20, "CHECK", "1002");
    header(db(), "P1", "PAY", "C1", QDate(2024, 3, 2), 10, "CHECK", "1001");
    header(db(), "N1", "NSF", "C1", QDate(2024, 3, 5), 30, "CHECK", "1001");
    header(db(), "K1", "PDC", "C1", QDate(2024, 3, 6), 40, "CHECK", "2001");
    header(db(), "P0", "PAY", "C1", QDate(2024, 2, 28), 50, "CHECK", "999");
    StatementRun r = run(Layout::Standard);
    r.request.showPayments = true;
    const page::Document d = printOne(r);
    QCOMPARE(d.pageCount(), 2);
    const QStringList expected{"Payment Received :  | 03/02/24 | 10.00 | CHECK : 1001",
                               "Check Bounced :  | 03/05/24 | 30.00 | CHECK : 1001",
                               "Payment Received :  | 03/09/24 | 20.00 | CHECK : 1002"};
    for (int p = 1; p <= 2; ++p) {
        const QStringList rows = rowsOf(d, p);
        const qsizetype at = rows.indexOf(expected.front());
        QVERIFY2(at > 0, qPrintable(rows.join(u'\n')));
        QCOMPARE(rows.mid(at, 3), expected);
        QVERIFY(rows.value(at + 3).startsWith(p == 1 ? u"I00 |"_qs : u"I"_qs));
    }
    // Every document once; page 2 numbered 2; the footer on the last page only.
    QCOMPARE(countOf(allRows(d), " | INV | "), 45);
    QVERIFY(d.contains(2, u"Page: 2"));
    QCOMPARE(countOf(rowsOf(d, 1), "Over 90 Days"), 0);
    QCOMPARE(countOf(rowsOf(d, 2), "Over 90 Days"), 1);
}

// Twenty-five documents and twenty checks need more than one page, so the check list has to go
// over the break without losing or repeating a line.
void TestCustStmt::standardPostdatedChecksSplit() {
    customer(db(), "C1", "Checks");
    for (int i = 0; i < 25; ++i)
        open(db(), QStringLiteral("I%1").arg(i, 2, 10, QChar(u'0')), "C1", kJan.addDays(i), 10);
    for (int i = 0; i < 20; ++i)
        header(db(), QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0')), "PDC", "C1",
               kToday.addDays(i + 1), 100.25, "CHECK", QString::number(3000 + i));
    StatementRun r = run(Layout::Standard);
    r.request.showPostdated = true;
    r.request.remark1 = QStringLiteral("Thank you");
    const page::Document d = printOne(r);
    QVERIFY(d.pageCount() >= 2);
    const QStringList all = allRows(d);
    // The heading is printed once, where the list begins, and not again on the page where it goes
    // on.
    QCOMPARE(countOf(all, "*** Postdate Check ***"), 1);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(countOf(all, QStringLiteral("%1 | ").arg(3000 + i)), 1);
    // 20 checks of 100.25 make 2005.00. This total is printed without a thousands separator,
    // unlike the footer amounts.
    QVERIFY(all.contains("Total Postdate Check Amount : | 2005.00"));
    QVERIFY(!rowsOf(d, 1).contains("Total Postdate Check Amount : | 2005.00"));
    QCOMPARE(countOf(all, "Thank you"), 1);
    QCOMPARE(countOf(all, "Over 90 Days"), 1);
    QVERIFY(rowsOf(d, d.pageCount())
                .contains("Current | OverDue 1-30 | OverDue 31-60 | OverDue 61-90 | Over 90 Days | "
                          "Total Balance"));
}

// Forty payments take up much of a page before the first document is reached. Each page must still
// make headway, and nothing after the payments may be dropped or printed twice.
void TestCustStmt::standardListsFillThePage() {
    customer(db(), "C1", "Busy");
    open(db(), "I1", "C1", kJan, 10);
    open(db(), "I2", "C1", kJan, 10);
    // i % 16 spreads the dates over 03/01 to 03/16, so the payments all lie within the period.
    for (int i = 0; i < 40; ++i)
        header(db(), QStringLiteral("P%1").arg(i, 2, 10, QChar(u'0')), "PAY", "C1",
               QDate(2024, 3, 1).addDays(i % 16), 1, "CASH", QString::number(i));
    header(db(), "K1", "PDC", "C1", QDate(2024, 4, 1), 5, "CHECK", "7001");
    StatementRun r = run(Layout::Standard);
    r.request.showPayments = true;
    r.request.showPostdated = true;
    r.request.remark1 = QStringLiteral("First remark");
    r.request.remark2 = QStringLiteral("Second remark");
    const page::Document d = printOne(r);
    // A bound and not an exact count: it fails if the repeated list left so little room that pages
    // kept being added.
    QVERIFY(d.pageCount() < 20);
    const QStringList all = allRows(d);
    QCOMPARE(countOf(all, "*** Postdate Check ***"), 1);
    QCOMPARE(countOf(all, "I1 | INV"), 1);
    QCOMPARE(countOf(all, "I2 | INV"), 1);
    QCOMPARE(countOf(all, "First remark"), 1);
    QCOMPARE(countOf(all, "Second remark"), 1);
    QCOMPARE(countOf(all, "Over 90 Days"), 1);
}

// --- All transactions -------------------------------------------------------------------------

void TestCustStmt::allTransactionsDocuments() {
    customer(db(), "C1", "Full");
    // Numbers are ordered as text, so "1200" comes before "200". The deposit and the B/F below are
    // left off this layout.
    open(db(), "1200", "C1", kJan, 12);
    open(db(), "200", "C1", kJan, 2);
    open(db(), "D1", "C1", kJan, 5, "DEP");
    doc(db(), {"BF0", "C1", "B/F", kJan, {}, money(0), money(3), {}});
    // Paid in full, dated in the period: listed at 0.00 with every line, also after the as-of
    // date; one dated before the period is not.
    doc(db(), {"P1", "C1", "INV", QDate(2024, 3, 4), {}, money(30), money(0), {}});
    // Entered before T1 although it is dated later: the lines under a document follow their own
    // dates, 03/05 before 03/20. Its reference is stored with blanks and printed without them.
    line(db(), "T2", "PAY", "C1", "P1", QDate(2024, 3, 4), QDate(2024, 3, 20), 10, "CHECK", " 55 ");
    line(db(), "T1", "PAY", "C1", "P1", QDate(2024, 3, 4), QDate(2024, 3, 5), 20, "CHECK", "54");
    doc(db(), {"P0", "C1", "INV", QDate(2024, 2, 4), {}, money(30), money(0), {}});
    line(db(), "T3", "PAY", "C1", "P0", QDate(2024, 2, 4), QDate(2024, 3, 5), 30);
    // The document is of January, but since it is open it is listed, along with its lines. NSF and
    // C/A lines each have their own wording, and the C/A names the line's own number.
    line(db(), "T4", "NSF", "C1", "200", kJan, QDate(2024, 3, 7), 9, "CHECK", "77");
    line(db(), "T5", "C/A", "C1", "200", kJan, QDate(2024, 3, 8), 4);
    const page::Document d = printOne(run(Layout::AllTransactions));
    QCOMPARE(d.pageCount(), 1);
    const QStringList rows = rowsOf(d, 1);
    QVERIFY(!d.contains(1, u"Page: "));
    // Starts right after the column headings and takes seven rows: three documents and four lines.
    const QStringList body =
        rows.mid(rows.indexOf("Invoice No. | Type | Date | Amount | Balance | Memo") + 1, 7);
    QCOMPARE(
        body,
        (QStringList{"1200 | INV | 01/01/24 | 12.00 | 12.00", "200 | INV | 01/01/24 | 2.00 | 2.00",
                     "NSF | 03/07/24 | 9.00 | CHECK : 77 (Not Sufficient Fund)",
                     "C/A | 03/08/24 | 4.00 | Ref: T5 (Credit Applied)",
                     "P1 | INV | 03/04/24 | 30.00 | 0.00", "PAY | 03/05/24 | 20.00 | CHECK : 54",
                     "PAY | 03/20/24 | 10.00 | CHECK : 55"}));
    QCOMPARE(countOf(rows, "P0"), 0);
    QCOMPARE(countOf(rows, "D1"), 0);
    QCOMPARE(countOf(rows, "BF0"), 0);
    // The footer sums the printed documents: 12 + 2 + 0, nothing of the deposit.
    QCOMPARE(countOf(rows, "| 14.00"), 1);
}

void TestCustStmt::allTransactionsLineTypes() {
    customer(db(), "C1", "Lines");
    doc(db(), {"I1", "C1", "INV", kJan, {}, money(100), money(10), {}});
    int n = 0;
    // Of these seven types only PAY and P/A appear under the document; the loop at the end checks
    // that the other five leave no row.
    for (const char* type : {"PAY", "PDC", "D/A", "C/M", "B/F", "RFN", "P/A"}) {
        ++n;
        // The lines are dated 02/02 to 02/08, before the period starts. They are printed all the
        // same, so the from-date does not limit the lines of a listed document.
        line(db(), QStringLiteral("T%1").arg(n), QString::fromLatin1(type), "C1", "I1", kJan,
             QDate(2024, 2, 1).addDays(n), 10, "CASH", "1");
    }
    const QStringList rows = rowsOf(printOne(run(Layout::AllTransactions)), 1);
    const qsizetype at = rows.indexOf("I1 | INV | 01/01/24 | 100.00 | 10.00");
    QVERIFY2(at > 0, qPrintable(rows.join(u'\n')));
    QCOMPARE(rows.mid(at + 1, 2),
             (QStringList{"PAY | 02/02/24 | 10.00 | CASH : 1",
                          "P/A | 02/08/24 | 10.00 | Ref: T7 (Deposit Applied)"}));
    for (const char* type : {"PDC |", "D/A |", "C/M |", "B/F |", "RFN |"})
        QCOMPARE(countOf(rows, QString::fromLatin1(type)), 0);
}

// Remark lines that do not fit under the documents and the post-dated checks: the next page
// prints them and the footer, the checks are not printed again; all transactions mark the break
// with "Continue .." under the lines box.
void TestCustStmt::remarkBreak_data() {
    QTest::addColumn<Layout>("layout");
    QTest::newRow("Standard") << Layout::Standard;
    QTest::newRow("all transactions") << Layout::AllTransactions;
}

void TestCustStmt::remarkBreak() {
    QFETCH(Layout, layout);
    StatementRun r = run(layout);
    r.request.showPostdated = true;
    r.request.remark1 = QStringLiteral("First remark");
    r.request.remark2 = QStringLiteral("Second remark");
    // As many documents as leave room for the checks but not for the remarks.
    for (int n = 20; n < 45; ++n) {
        // Each trial needs empty tables, otherwise the documents of the previous count would still
        // be there.
        init();
        customer(db(), "C1", "Long");
        for (int i = 0; i < n; ++i)
            open(db(), QStringLiteral("I%1").arg(i, 2, 10, QChar(u'0')), "C1", kJan.addDays(i), 10);
        header(db(), "K1", "PDC", "C1", QDate(2024, 4, 1), 5, "CHECK", "7001");
        const page::Document d = printOne(r);
        const QStringList last = rowsOf(d, d.pageCount());
        // Accepts a count only if it gives two pages with the checks' total on the first and the
        // first remark on the second. The search spares the test a fixed number that would depend
        // on line heights and fonts.
        if (d.pageCount() != 2 || countOf(rowsOf(d, 1), "Total Postdate Check Amount") == 0 ||
            countOf(last, "First remark") == 0)
            continue;
        const QStringList all = allRows(d);
        QCOMPARE(countOf(all, " | INV | "), n);
        QCOMPARE(countOf(all, "*** Postdate Check ***"), 1);
        QCOMPARE(countOf(all, "First remark"), 1);
        QCOMPARE(countOf(all, "Second remark"), 1);
        QCOMPARE(countOf(all, "Over 90 Days"), 1);
        QVERIFY(last.contains("          Second remark"));
        QCOMPARE(d.contains(1, u"Continue .."), layout == Layout::AllTransactions);
        return;
    }
    // Reached when no count from 20 to 44 breaks at that spot, for instance after a change of the
    // page measures. The test then fails instead of passing without having checked anything.
    QFAIL("no document count broke the page at the remark lines");
}

// --- Two-part form ----------------------------------------------------------------------------

void TestCustStmt::twoPartAgingRow() {
    customer(db(), "C1", "Form", {}, {}, "NET 30");
    doc(db(), {"I1", "C1", "INV", kJan, kToday.addDays(10), money(100), money(100), {}});
    doc(db(), {"I2", "C1", "INV", kJan, kToday.addDays(-45), money(50), money(50), {}});
    doc(db(), {"M1", "C1", "C/M", kToday.addDays(-100), {}, money(-20), money(-20), {}});
    doc(db(), {"B0", "C1", "B/F", kJan, {}, money(0), money(5), {}});
    StatementRun r = run(Layout::TwoPartForm);
    // As-of is set one day before the statement date, so the two can be told apart on the page:
    // the header row shows 03/16/24, the as-of date.
    r.request.asOf = kToday.addDays(-1);
    const page::Document d = printOne(r);
    const QStringList rows = rowsOf(d, 1);
    // Ages count from 03/16: I1 is not due yet, I2 is 44 days over and M1 is 99 days old. The
    // total, 100 + 50 - 20 = 130, stands twice, once for each part of the form.
    QVERIFY2(rows.contains("100.00 | .00 | 50.00 | .00 | -20.00 | 130.00 | 130.00"),
             qPrintable(rows.join(u'\n')));
    // The total has to start within a narrow band, as the amounts have fixed places on this form.
    QVERIFY(topOf(d, 1, "130.00") >= 13466 && topOf(d, 1, "130.00") < 13466 + 120);
    // The page number in both parts.
    QCOMPARE(rows.count("1"), 2);
    QVERIFY(rows.contains("C1 | 03/16/24 | C1 | 03/16/24"));
    QVERIFY(rows.contains("NET 30"));
    QVERIFY(rows.contains("     BILL TO:"));
    QCOMPARE(countOf(rows, "B0"), 0);
    // The title is not drawn in this layout.
    QCOMPARE(countOf(rows, "STATEMENT"), 0);
}

// Documents go by date first and then by number without regard to case: X1 of December leads
// although it was inserted last, followed by A10, a2 and B1, which share one date.
void TestCustStmt::twoPartOrderAndLines() {
    customer(db(), "C1", "Order");
    for (const char* n : {"B1", "a2", "A10"})
        open(db(), QString::fromLatin1(n), "C1", kJan, 1);
    doc(db(), {"X1", "C1", "INV", QDate(2023, 12, 1), {}, money(200), money(80), {}});
    line(db(), "T1", "PAY", "C1", "X1", QDate(2023, 12, 1), QDate(2023, 12, 9), 70, {}, {},
         " CK 11 ");
    line(db(), "T2", "PAY", "C1", "X1", QDate(2023, 12, 1), QDate(2023, 12, 19), 50, {}, {},
         "CK 12");
    // An RFN line, which this layout does not list; the rows expected below go from the second
    // payment straight to the next document.
    line(db(), "T3", "RFN", "C1", "X1", QDate(2023, 12, 1), QDate(2023, 12, 20), 5);
    const QStringList rows = rowsOf(printOne(run(Layout::TwoPartForm)), 1);
    const qsizetype at = rows.indexOf("12/01/23 | X1 | INV | 200.00 | 80.00 | X1 | 80.00");
    QVERIFY2(at > 0, qPrintable(rows.join(u'\n')));
    // Payment rows carry the document's date, 12/01/23, and not the day of the payment. The
    // balance agrees with them: 200 - 70 - 50 = 80.
    QCOMPARE(rows.mid(at + 1, 5), (QStringList{"12/01/23 | PAY | CK/Ref: CK 11 | 70.00",
                                               "12/01/23 | PAY | CK/Ref: CK 12 | 50.00",
                                               "01/01/24 | A10 | INV | 1.00 | 1.00 | A10 | 1.00",
                                               "01/01/24 | a2 | INV | 1.00 | 1.00 | a2 | 1.00",
                                               "01/01/24 | B1 | INV | 1.00 | 1.00 | B1 | 1.00"}));
}

// In this layout the customer row, the page number and the remark are repeated on both pages; only
// the totals wait for the last one.
void TestCustStmt::twoPartPageBreaks() {
    customer(db(), "C1", "Many");
    for (int i = 0; i < 60; ++i)
        open(db(), QStringLiteral("I%1").arg(i, 2, 10, QChar(u'0')), "C1", kJan.addDays(i), 1);
    StatementRun r = run(Layout::TwoPartForm);
    r.request.remark1 = QStringLiteral("Remark on every page");
    const page::Document d = printOne(r);
    QCOMPARE(d.pageCount(), 2);
    const QStringList first = rowsOf(d, 1), second = rowsOf(d, 2);
    QCOMPARE(countOf(allRows(d), " | INV | "), 60);
    QVERIFY(second.contains("C1 | 03/17/24 | C1 | 03/17/24"));
    QCOMPARE(second.count("2"), 2);
    QVERIFY(first.contains("Remark on every page") && second.contains("Remark on every page"));
    const int remarkTop = topOf(d, 2, "Remark on every page");
    QVERIFY(remarkTop >= 14314 && remarkTop < 14314 + 120);
    QCOMPARE(countOf(first, "60.00 | 60.00"), 0);
    // Sixty documents of 1.00 each, with the total printed in both parts.
    QCOMPARE(countOf(second, "| 60.00 | 60.00"), 1);
    // The lines go on at the top of the lines area.
    int firstLine = INT_MAX;
    // Takes the highest run starting with "I", which covers the invoice numbers and the INV type
    // on the lines. If there were none, INT_MAX would fail the upper bound.
    for (const page::TextRun& run : d.textRuns(2)) {
        if (run.text.startsWith(u'I'))
            firstLine = qMin(firstLine, run.box.top());
    }
    QVERIFY(firstLine >= 4716 && firstLine < 4716 + 100);
}

void TestCustStmt::twoPartJobsAndPreview() {
    for (const char* c : {"C1", "C2", "C3"}) {
        customer(db(), QString::fromLatin1(c), QString::fromLatin1(c));
        open(db(), QStringLiteral("I") + QString::fromLatin1(c), QString::fromLatin1(c), kJan, 5);
    }
    StatementRun r = run(Layout::TwoPartForm);
    // On paper each statement is a job of its own, so three customers make three one-page
    // documents, each numbered from 1.
    const std::vector<page::Document> jobs = print(r);
    QCOMPARE(int(jobs.size()), 3);
    for (const page::Document& job : jobs) {
        QCOMPARE(job.pageCount(), 1);
        QVERIFY(job.contains(1, u"1"));
    }
    QVERIFY(jobs.at(2).contains(1, u"IC3"));
    // In the preview: one document, each statement on pages of its own.
    r.preview = true;
    Dialogs::Script script;
    std::shared_ptr<const page::Document> shown;
    script.onForm("fVantorPrint",
                  [&](QDialog&) { shown = fVantorPrint::instance().vsPrinter().document(); });
    QVERIFY(custstmt::runStatements(m_direct->connection(), r));
    QVERIFY(shown);
    // A lower bound only; the loop below ties the first three pages to C1, C2 and C3 in that
    // order.
    QVERIFY(shown->pageCount() >= 3);
    for (int p = 1; p <= 3; ++p)
        QVERIFY(shown->contains(p, QStringLiteral("IC%1").arg(p)));
}

// A statement the printer refuses: its message, once, titled "Tovan"; the statements before it
// are printed, none after it is tried, and the document is discarded.
void TestCustStmt::twoPartRefusedJob_data() {
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("refused");
    QTest::newRow("a single statement") << QStringList{"C1"} << 0 << "C1";
    QTest::newRow("the second of three") << QStringList{"C1", "C2", "C3"} << 1 << "C2";
}

void TestCustStmt::twoPartRefusedJob() {
    QFETCH(QStringList, customers);
    QFETCH(int, taken);
    QFETCH(QString, refused);
    for (const QString& c : customers) {
        customer(db(), c, c);
        open(db(), QStringLiteral("I") + c, c, kJan, 5);
    }
    // Declared before the guard that withdraws it, so on leaving the function the printer lets go
    // of the sink before the sink is destroyed.
    RefusingSink sink(taken);
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    const auto unsink =
        qScopeGuard([] { fVantorPrint::instance().vsPrinter().setPrintSink(nullptr); });
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    // The run reports the refusal through its return value as well as through the message.
    QVERIFY(!custstmt::runStatements(m_direct->connection(), run(Layout::TwoPartForm)));
    QCOMPARE(script.log().size(), 1);
    const Dialogs::Call& call = script.log().front();
    QVERIFY(call.kind == Dialogs::CallKind::Message);
    QCOMPARE(
        call.text,
        QStringLiteral("The statement of customer %1 could not be printed on P1.").arg(refused));
    QCOMPARE(call.title, QStringLiteral("Tovan"));
    QVERIFY(call.buttons == MsgButtons::Ok);
    // One call beyond the accepted jobs: the refused one was tried, and nothing after it.
    QCOMPARE(sink.calls(), taken + 1);
    QCOMPARE(int(sink.printed().size()), taken);
    for (int i = 0; i < taken; ++i)
        QVERIFY(sink.printed()
                    .at(std::size_t(i))
                    .document.contains(1, QStringLiteral("I") + customers.at(i)));
    QVERIFY(!fVantorPrint::instance().vsPrinter().document());
}

// --- The error path, the pictures -------------------------------------------------------------

void TestCustStmt::failureDiscardsTheRun() {
    // A database of its own, because dropping a table would ruin the shared one for the tests that
    // follow.
    TestDatabase broken;
    DirectTable direct(broken.connect());
    customer(broken.db(), "C1", "Broken");
    open(broken.db(), "I1", "C1", kJan, 5);
    broken.db().execute("DROP TABLE arpay");
    // Printing and previewing must fail alike: one message, no job sent and no half-drawn document
    // left in the printer.
    for (bool preview : {false, true}) {
        StatementRun r = run(Layout::Standard);
        // Credits are switched on so that the run needs the dropped table.
        r.request.showCredits = true;
        r.preview = preview;
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!custstmt::runStatements(direct.connection(), r));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(script.calls(Dialogs::CallKind::Message).size(), 1);
        // With the message as the only entry in the log, it is also certain that the preview form
        // was not opened.
        QCOMPARE(script.log().size(), 1);
        QVERIFY(sink.jobs().empty());
        QVERIFY(!fVantorPrint::instance().vsPrinter().document());
    }
}

// By hand, on the report generator's database: LEDGER_BIG_COMPANY names its file (or, with
// "DSN=" or "DRIVER=", its server database). Standard statements with both lists and the
// post-dated checks, pages and all, each statement an index search.
void TestCustStmt::bigCompany_data() {
    QTest::addColumn<QString>("custno");  // empty: every customer
    QTest::newRow("every customer") << QString();
    QTest::newRow("one customer") << QStringLiteral("C000123");
}

// Draws straight into a page writer, without printer or dialogs, and then examines the SQL that
// the reader recorded on the way.
void TestCustStmt::bigCompany() {
    const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
    if (source.isEmpty())
        QSKIP("LEDGER_BIG_COMPANY is not set");
    QFETCH(QString, custno);
    const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
    // Opened by the first data row that needs it and kept for the next one.
    if (!m_big)
        m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
    StatementRun r = run(Layout::Standard);
    r.request.asOf = r.request.today = QDate(2024, 12, 31);
    r.request.statementDate = r.request.asOf;
    r.request.from = QDate(2024, 12, 1);
    r.request.showPayments = r.request.showCredits = r.request.showPostdated = true;
    if (!custno.isEmpty()) {
        r.request.mode = CustomerMode::Range;
        r.request.rangeFrom = r.request.rangeTo = custno;
    }
    report::ReportReader reader(*m_big);
    page::PageWriter w;
    custstmt::drawStatements(reader, r, w);
    w.endDoc();
    QVERIFY(w.pageCount() > 0);
    // EXPLAIN QUERY PLAN with its "detail" column belongs to SQLite, so a server run ends here,
    // having checked only that pages came out.
    if (server)
        return;
    // Every statement of one customer is an index search.
    QSet<QString> seen;
    for (const report::ReportReader::Statement& st : reader.statements()) {
        // The same SQL text is explained once, however many customers it was run for. Statements
        // with DISTINCT are exempt from the check.
        if (seen.contains(st.sql) || st.sql.contains(u"DISTINCT"))
            continue;
        seen.insert(st.sql);
        Recordset plan = m_big->query(u"EXPLAIN QUERY PLAN "_s + st.sql, st.params);
        QStringList details;
        for (plan.moveFirst(); !plan.eof(); plan.moveNext())
            details << plan.value(u"detail").toString();
        const QString text = details.join(u'\n');
        // SQLite writes SCAN for a step that walks through a whole table or index and SEARCH for
        // one that looks rows up by key; a SCAN repeated for each customer would make a large run
        // very slow.
        QVERIFY2(!text.contains(u"SCAN"), qPrintable(st.sql + u'\n' + text));
    }
}

void TestCustStmt::renderForm() {
    const QString dir = qEnvironmentVariable("CUSTSTMT_PNG_DIR");
    ar_stment form;
    form.Form_Load(m_direct.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Without a folder the test still checks that the form loads and comes on screen.
    if (dir.isEmpty())
        return;
    form.grab().save(dir + "/custstmt.png");
    form.Option2[1]->click();
    form.criteria().option(2)->click();
    form.criteria().fieldList(1)->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt sends only when the user picks an entry,
    // so the signal is sent by hand to set off what a real choice would.
    emit form.criteria().fieldList(1)->activated(3);
    form.criteria().conditionList(0)->setCurrentIndex(2);
    form.grab().save(dir + "/custstmt-all-filter.png");
    form.criteria().option(1)->click();
    form.Option2[0]->click();
    form.Check1->click();
    form.grab().save(dir + "/custstmt-range.png");
}

void TestCustStmt::renderPages() {
    const QString dir = qEnvironmentVariable("CUSTSTMT_PNG_DIR");
    if (dir.isEmpty())
        QSKIP("CUSTSTMT_PNG_DIR names no folder");
    customer(db(), "C1", "Harbor Foods", "Boston", {}, "NET 30");
    open(db(), "I1001", "C1", kJan, 120.5);
    doc(db(), {"BF1", "C1", "B/F", QDate(2024, 2, 1), {}, money(25), money(25), "1234"});
    doc(db(), {"P1", "C1", "INV", QDate(2024, 3, 4), {}, money(30), money(10), {}});
    line(db(), "T1", "PAY", "C1", "P1", QDate(2024, 3, 4), QDate(2024, 3, 5), 20, "CHECK", "54",
         "CK 54");
    // Same number as the line above it: one payment, stored once against its document and once as
    // a header, so that each layout has something to show for it.
    header(db(), "T1", "PAY", "C1", QDate(2024, 3, 5), 20, "CHECK", "54");
    header(db(), "K1", "PDC", "C1", QDate(2024, 4, 1), 75, "CHECK", "7001");
    for (Layout layout : {Layout::Standard, Layout::AllTransactions, Layout::TwoPartForm}) {
        StatementRun r = run(layout);
        r.request.showPayments = r.request.showPostdated = true;
        r.request.remark1 = QStringLiteral("Thank you for your business.");
        const page::Document d = printOne(r);
        const page::Page& pg = d.page(1);
        // An inch has 1440 twips, so dividing by 12 gives 120 pixels per inch; a page of 12240 by
        // 15840 twips becomes 1020 by 1320 pixels.
        QImage image(pg.sizeTwips / 12, QImage::Format_RGB32);
        // A new QImage has undefined contents, so the ground is painted first.
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(pg, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        // Painting has to be finished before the image is saved.
        painter.end();
        image.save(dir + QStringLiteral("/stmt-%1.png").arg(int(layout)));
    }
}

// Creates the application object and runs the slots. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCustStmt)
#include "tst_custstmt.moc"
