/*
 * Drives the sales invoice form and its credit memo variant through their widgets and public
 * handlers, and checks the texts, modes, lock rows and counters that result. A test usually stores
 * its rows through the fixture's database, opens a form with open(), then finds widgets by object
 * name and acts on them. Message boxes and modal dialogs are answered by a Dialogs::Script, so an
 * answer has to be queued before the action that raises the question, and in the order the
 * questions come. The desk:: globals are shared by the forms of a test, which is why init() and
 * cleanup() put them back around it.
 */
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/ReportHandOff.h"
#include "common/SmallDialogs.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "desktop/so/so_splitComm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SpreadGrid.h"

// The sales invoice and credit memo entries: one form with two policies, its frame and set-up,
// showing a stored document, Add, Cancel, Edit and Void under their locks, the number box, the
// lists, and the invoice's header with the customer and credit checks.
class TestSalesInvoiceForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around every test function and
    // again for each of its data rows, so no row sees what another one stored.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row and reads the columns with QFETCH.
    void openAndClose_data();
    void openAndClose();
    void closing();
    void showInvoice();
    void showCreditMemo_data();
    void showCreditMemo();
    void otherKindsRefused_data();
    void otherKindsRefused();
    void addAndCancel();
    void addRefusedWithoutRight();
    void applyChoicePreset_data();
    void applyChoicePreset();
    void numberStylesTakeAutoNo();
    void editLocks();
    void editRefusedByAnotherWorkstation();
    void voidRefusedByApplications_data();
    void voidRefusedByApplications();
    void postedEntriesKeptWhenRefused();
    void numberBox();
    void numberBoxAddsTypedNumber();
    void termsAndDates();
    void shipToSplitAndType();
    void customerTypeAhead();
    void customerChecks_data();
    void customerChecks();
    void listsAndBrowse();
    void paymentRefusedWhileBusy();
    void print_data();
    void print();
    void manyInvoicesAndLines();
    void render();

private:
    // The caller owns the form. It is shown and activated because several tests compare
    // QApplication::focusWidget(), which is null while no window of the application is active.
    std::unique_ptr<SalesInvoiceForm> open(bool creditMemo = false) {
        auto form = std::make_unique<SalesInvoiceForm>(
            creditMemo ? SalesInvoicePolicy::creditMemoPolicy() : SalesInvoicePolicy::invoice());
        form->show();
        form->activateWindow();
        // A window that does not become active only logs a warning, so tests that do not look at
        // the focus can still pass.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // Stores a document header. The balance also goes into the total, credit memos are given with
    // a negative one, and an empty sono is stored as NULL. No customer row is made; tests that
    // need one call addCustomer().
    void addDoc(const QString& invno, const QString& type = "INV", int arinvflag = 0,
                double balance = 0, const QString& custno = "C1", const QString& sono = {}) {
        m_fx->db().execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, badressname, balance, total, "
            "payflag, invdate, sono) VALUES (?, ?, ?, ?, 'Acme', ?, ?, 0, '2026-03-02', ?)",
            {invno, type, arinvflag, custno, balance, balance, sono.isEmpty() ? QVariant() : sono});
    }
    // One stored line: kind, ordered, shipped, extended, factor.
    void addLine(const QString& invno, int counter, const QString& kind, double qord, double qshp,
                 double extended, double factor = 1) {
        // The key is the document number followed by the counter padded to four digits: IN00010
        // and 1 give IN000100001. A counter of 10000 is not cut and keeps its five digits, which
        // editLocks() relies on.
        m_fx->db().execute(
            "INSERT INTO soinvdetail (autonum, invno, itemno, itype, qord, qshp, qbord, unit, "
            "extended, applytax, commission, actualqty) VALUES (?, ?, 'IT', ?, ?, ?, 0, 1, ?, 1, "
            "1, ?)",
            {invno + QString::number(counter).rightJustified(4, '0'), invno, kind, qord, qshp,
             extended, factor});
    }
    // Extra is a SET list put into the statement as it stands, such as terms = '3010', so text
    // values bring their own quotes.
    void addCustomer(const QString& uid, const QString& name, const QString& extra = {}) {
        m_fx->db().execute(
            "INSERT INTO customer (uid, uname, address1, city, st, zip) VALUES "
            "(?, ?, '1 Main St', 'Dover', 'DE', '19901')",
            {uid, name});
        if (!extra.isEmpty())
            m_fx->db().execute("UPDATE customer SET " + extra + " WHERE uid = ?", {uid});
    }
    // Enters a customer the way leaving the box does. The focus events are processed before the
    // text goes in, and numberLeft() is called directly, so the lookup and its questions are over
    // when this returns. Answers must be queued beforehand.
    static void enterCustomer(SalesInvoiceForm* form, const QString& number) {
        auto* box = child<QLineEdit>(form, "txtCustNo");
        box->setFocus();
        QApplication::processEvents();
        box->setText(number);
        form->headerEntry().numberLeft();
    }
    // Does for the number box what enterCustomer() does for the customer: focus first, then the
    // text, then the handler for leaving the box.
    static void leaveNumber(SalesInvoiceForm* form, const QString& typed) {
        auto* box = child<QLineEdit>(form, "txtTransnum");
        box->setFocus();
        QApplication::processEvents();
        box->setText(typed);
        form->txtUid_LostFocus();
    }
    // Makes a script step that fills in the answer and presses OK. The cast needs the dialog to be
    // an mm_inputbox, so use it only in a step registered under that name.
    static Dialogs::Script::FormStep memo(const QString& text) {
        return [text](QDialog& d) {
            d.findChild<QLineEdit*>("txtAnswer")->setText(text);
            static_cast<mm_inputbox&>(d).btnOK_Click();
        };
    }
    // The Yes is queued before the click because the question comes up inside it. That question
    // stays in the script's log, so later checks of messages() have to count it or take the last
    // entry.
    void cancel(SalesInvoiceForm* form, Dialogs::Script& script) {
        script.answer(MsgAnswer::Yes);
        click(form, "btnCancel");
    }
    // Number of lock rows on one record of a table: 1 while it is held, 0 once it has been given
    // back.
    int locks(const QString& table, const QString& uid) {
        return m_fx->db()
            .query("SELECT COUNT(*) AS n FROM locktable WHERE tablename = ? AND uidvalue = ?",
                   {table, uid})
            .toInt(u"n");
    }
    // Reads a counter without drawing from it, so a test can look at it as often as it likes. The
    // value is compared as text.
    QString nextNo(const QString& source) {
        return m_fx->db()
            .query("SELECT nnextno FROM no_setup WHERE sourcename = ?", {source})
            .text(u"nnextno");
    }
    // Rebuilt by init() and dropped by cleanup(). Forms are locals of the test functions, so they
    // are gone before the fixture they work on.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip raised here skips every test of the class, not just one.
void TestSalesInvoiceForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestSalesInvoiceForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // These counters fix the numbers the tests expect: prefix IN, five digits and next number 124
    // give IN00124, and the credit memo counter gives CM00001.
    m_fx->numbering("no_salesinvoice1", 1, "IN", 5, 124);
    m_fx->numbering("no_salescm", 1, "CM", 5, 1);
    // The globals outlive forms and fixtures, so a value left over from one test would change what
    // the next one sees.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
    desk::gInvoiceNumberStyles = false;
    desk::gSelectCustomerAlways = false;
    desk::gOverDueDays = 0;
    desk::gCheckPosted = false;
}

// Runs after a failed test too. A failing QCOMPARE returns from the test at once, so a reset at
// the end of the test body may be passed over and has to be repeated here.
void TestSalesInvoiceForm::cleanup() {
    // Takes back the fixed time that customerChecks() sets.
    Clock::setForTesting(std::nullopt);
    desk::gInvoiceNumberStyles = false;
    desk::gOverDueDays = 0;
    desk::gCheckPosted = false;
    desk::gRowDesc.clear();
    desk::gColDesc.clear();
    desk::gAutoCustSearch = false;
    m_fx.reset();
}

// --- frame --------------------------------------------------------------------------------------

void TestSalesInvoiceForm::openAndClose_data() {
    // The forms differ here in their title, in the set_gridwidth row they read and in the heading
    // of column 7. Both titles begin with a space, which the comparison includes.
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("widthRow");
    QTest::addColumn<QString>("shipped");
    QTest::newRow("invoice") << false << " Invoice Entry"
                             << "fgridsoinv"
                             << "Ship";
    QTest::newRow("credit memo") << true << " Sales Credit Memo Entry"
                                 << "fgridsocrd"
                                 << "Credit Qty.";
}

// Descriptions, flags and widths are stored before open(), since the form takes them up while it
// loads.
void TestSalesInvoiceForm::openAndClose() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, caption);
    QFETCH(QString, widthRow);
    QFETCH(QString, shipped);
    desk::gRowDesc = "Colour";
    desk::gColDesc = "Fit";
    desk::gInvoiceNumberStyles = true;
    // A stored 1500 comes out as a width of 1.5 characters, while the -1 of the second column is
    // not taken as a width.
    m_fx->db().execute(
        "INSERT INTO set_gridwidth (form_name, col_width01, col_width02) VALUES (?, 1500, -1)",
        {widthRow});
    // Builds the column names col_width01 to col_width20, each with its own index as value, so a
    // shifted or missing width would show in the joined text.
    QStringList cols, values;
    for (int c = 1; c <= 20; ++c) {
        cols << QString("col_width%1").arg(c, 2, 10, QChar('0'));
        values << QString::number(c);
    }
    m_fx->db().execute("INSERT INTO set_gridwidth (form_name, " + cols.join(',') +
                       ") VALUES ('fgridgroupso', " + values.join(',') + ")");
    Dialogs::Script script;
    auto form = open(creditMemo);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->objectName(), creditMemo ? QString("so_frmsocrd") : QString("so_frmsoinv"));
    grid::SpreadGrid* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    QCOMPARE(g->maxCols(), 23);
    QCOMPARE(g->getText(3, 0), QString("Colour"));
    QCOMPARE(g->getText(4, 0), QString("Fit"));
    QCOMPARE(g->getText(7, 0), shipped);
    QCOMPARE(g->getText(23, 0), QString("S/O No."));
    QVERIFY(qFuzzyCompare(g->colWidthChars(1), 1.5));
    QVERIFY(qFuzzyCompare(g->colWidthChars(2), 20.0));  // the design width stays
    const QString widths = form->lineEntrySetup().groupWidths;
    // Twenty widths with a bar after each, plus the leading bar, make 21.
    QCOMPARE(widths.count('|'), 21);
    QVERIFY(widths.startsWith("|1|2|"));
    // Without a sodefault row the flags stay off and the styles flag keeps its value.
    QVERIFY(!form->lineEntrySetup().options.matrixByGroupInput);
    QVERIFY(desk::gInvoiceNumberStyles);
    QCOMPARE(form->mode(), 0);
    QVERIFY(!form->recordShown());
    // Comparing with an empty list checks that opening raised no message at all.
    QCOMPARE(script.messages(), QStringList{});
    // The load leaves the select-customer option as it found it.
    desk::gSelectCustomerAlways = true;
    // Opened with the option on, because with the false set by init() a load that simply cleared
    // it would go unnoticed.
    auto again = open(creditMemo);
    QVERIFY(desk::gSelectCustomerAlways);
    desk::gSelectCustomerAlways = false;
}

// Covers a close refused during Add, the menu keys written by a normal close, and a view-only form
// that leaves them alone.
void TestSalesInvoiceForm::closing() {
    Dialogs::Script script;
    {
        // The inner scope destroys the form before the keys are read and before the next one
        // opens.
        auto form = open();
        click(form.get(), "btnAdd");
        script.answer(MsgAnswer::Ok);
        form->close();
        // The refused close leaves the window open in Add mode with the focus on Cancel. Only
        // after the cancel does the same call close it.
        QVERIFY(form->isVisible());
        QCOMPARE(script.messages().value(0), QString("Cancel the transaction first !"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "btnCancel"));
        cancel(form.get(), script);
        form->close();
        QVERIFY(!form->isVisible());
    }
    // Closed in browse, both keys are written even unchanged.
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "SoInvMenu"), QString("N"));
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "SoInvMenuIn"), QString("N"));
    // Written before the next form opens, because the form takes the state of its menu button from
    // this key: Y makes menuPressed() true.
    IniFile::write(desk::gIniPath, "Menu Bar", "SoInvMenu", "Y");
    {
        auto viewer = open(true);
        QVERIFY(viewer->menuPressed());
        // The menu is switched over in view-only mode before closing, and the Y still in the file
        // afterwards shows that this form did not write its state.
        viewer->setViewOnlyMode();
        child<QToolButton>(viewer.get(), "ribbonMenu")->click();
        viewer->close();
    }
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "SoInvMenu"), QString("Y"));
}

// --- showing ------------------------------------------------------------------------------------

void TestSalesInvoiceForm::showInvoice() {
    addDoc("IN00010", "INV", 0, 12.5);
    m_fx->db().execute(
        "UPDATE soinv SET salesman = 'R1', salesman2 = 'R2', commrate1 = 0, commrate2 = 0, "
        "commrate3 = 0, terms = 'NET30' WHERE invno = 'IN00010'");
    // The boxes are stored in the order 3, 1, 2, so the 1, 2, 3 checked below can only come from
    // sorting by box number.
    for (int box : {3, 1, 2})
        m_fx->db().execute("INSERT INTO ftdetail (invno, boxno, weight) VALUES ('IN00010', ?, ?)",
                           {box, box * 10});
    // Only the nm line counts towards the totals. Its shipped 3 times the factor 2 gives the
    // quantity 6, and its 30 is the whole taxable amount. The ni, mh and ph lines would add 5 and
    // 50 each, yet still take up grid rows.
    addLine("IN00010", 1, "nm", 3, 3, 30, 2);
    addLine("IN00010", 2, "ni", 5, 5, 50);
    addLine("IN00010", 3, "mh", 5, 5, 50);
    addLine("IN00010", 4, "ph", 5, 5, 50);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("IN00010");
    QVERIFY(form->recordShown());
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("Balance : 12.50"));
    grid::SpreadGrid* fs = child<grid::SpreadGrid>(form.get(), "fs");
    QCOMPARE(fs->maxRows(), 3);
    QCOMPARE((QStringList{fs->getText(1, 1), fs->getText(1, 2), fs->getText(1, 3)}),
             (QStringList{"1", "2", "3"}));
    QCOMPARE(text(form.get(), "totTotQty"), QString("6"));
    QCOMPARE(text(form.get(), "totSubjTax"), QString("30.00"));
    // Two sales reps are stored, but with all three rates at 0 the document does not count as
    // split.
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("N"));
    QCOMPARE(child<QLabel>(form.get(), "lblspSplit")->text(), QString());
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fGrid")->maxRows(), 4);
    QVERIFY(child<QPushButton>(form.get(), "btnEdit")->isEnabled());
    // isHidden() looks at the button's own state, so the check holds even while the button lies on
    // a page that is not showing.
    QVERIFY(!child<QPushButton>(form.get(), "btnFtUpdate")->isHidden());
    QCOMPARE(script.messages(), QStringList{});

    // A split stored as R1 60, R2 40 is read back.
    m_fx->db().execute("UPDATE soinv SET commrate1 = 60, commrate2 = 40 WHERE invno = 'IN00010'");
    // showscreen() reads the document again even when it is the one shown, unlike leaving the
    // number box with the same number, as numberBox() checks.
    form->showscreen("IN00010");
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("Y"));
    // The split is kept in the label as code and share, each followed by a tab, one pair after the
    // other.
    QCOMPARE(child<QLabel>(form.get(), "lblspSplit")->text(), QString("R1\t60.00\tR2\t40.00\t"));
}

// A memo with money left can still be applied; one with a balance of 0 is complete and cannot.
void TestSalesInvoiceForm::showCreditMemo_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("apply");
    QTest::newRow("unapplied") << -25.0 << "Unapplied $ : 25.00" << true;
    QTest::newRow("completed") << 0.0 << "< COMPLETED >" << false;
}

// Credit memos are stored with negative amounts and quantities and shown with positive ones: a
// balance of -25 reads 25.00, a shipped -2 reads 2.
void TestSalesInvoiceForm::showCreditMemo() {
    QFETCH(double, balance);
    QFETCH(QString, status);
    QFETCH(bool, apply);
    addDoc("CM00001", "C/M", 0, balance);
    m_fx->db().execute("UPDATE soinv SET amount = -20, ordstatus = 2 WHERE invno = 'CM00001'");
    addLine("CM00001", 1, "nm", -2, -2, -20);
    Dialogs::Script script;
    auto form = open(true);
    form->showscreen("CM00001");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), status);
    // isVisible() is true only on the page in front, so the totals page has to be turned up before
    // the panel is checked.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    QVERIFY(child<QWidget>(form.get(), "unappliedPanel")->isVisible());
    QVERIFY(child<QPushButton>(form.get(), "btnViewApplied")->isEnabled());
    // Applying depends on the remaining balance, whereas viewing the applications is possible in
    // both rows.
    QCOMPARE(child<QPushButton>(form.get(), "btnApplyPayment")->isEnabled(), apply);
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("20.00"));
    grid::SpreadGrid* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    // Columns 6, 7, 8 and 11 hold the ordered, shipped and back ordered quantities and the
    // extended price of the line.
    QCOMPARE((QStringList{g->getText(6, 1), g->getText(7, 1), g->getText(8, 1), g->getText(11, 1)}),
             (QStringList{"2", "2", "0", "20.00"}));
    // The stored ordstatus of 2 selects the option with the same index.
    QVERIFY(child<QRadioButton>(form.get(), "OptionApply(2)")->isChecked());
    QCOMPARE(script.messages(), QStringList{});
}

void TestSalesInvoiceForm::otherKindsRefused_data() {
    // The type and arinvflag together decide which entry a document belongs to, and each form
    // shows just one combination. An empty type stores no X1, and the test then asks for the
    // unknown X9.
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("arinvflag");
    QTest::addColumn<QString>("message");
    QTest::newRow("receivables credit memo")
        << true << "C/M" << 1
        << "Selected Credit Memo No. : X1 was issued from the A/R Credit Memo Entry. You should "
           "view the Credit Memo in the A/R Credit Memo Entry!";
    QTest::newRow("credit memo in the invoice form")
        << false << "C/M" << 0
        << "Selected Sales Invoice No. : X1 is a Sales Credit Memo from the Sales Credit Memo "
           "Entry. You should view it in the Sales Credit Memo Entry!";
    QTest::newRow("receivables invoice")
        << false << "INV" << 1
        << "Selected Sales Invoice No. : X1 is a A/R Invoice from the A/R Invoice Entry. You "
           "should view it in the A/R Invoice Entry!";
    QTest::newRow("invoice in the credit memo form")
        << true << "INV" << 0
        << "Selected Sales Credit Memo No. : X1 is a Sales Invoice from the Invoice Entry. You "
           "should view it in the Invoice Entry!";
    QTest::newRow("unknown number") << false << "" << 0 << "Invoice No. : X9 not found!";
}

// A refused number must also clear what was on the screen, so that Edit and Void cannot act on the
// document shown before.
void TestSalesInvoiceForm::otherKindsRefused() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, type);
    QFETCH(int, arinvflag);
    QFETCH(QString, message);
    addDoc("IN00001");
    if (!type.isEmpty())
        addDoc("X1", type, arinvflag, -5);
    Dialogs::Script script;
    auto form = open(creditMemo);
    // Only the invoice form gets a document to show first. The credit memo form would refuse
    // IN00001 with a message of its own and upset the comparison of the log.
    if (!creditMemo)
        form->showscreen("IN00001");
    script.answer(MsgAnswer::Ok);
    form->showscreen(type.isEmpty() ? "X9" : "X1");
    // The whole log is compared, so a second message would fail the test as well.
    QCOMPARE(script.messages(), QStringList{message});
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtTransnum"), QString());
    QCOMPARE(text(form.get(), "txtCustNo"), QString());
    QVERIFY(!child<QPushButton>(form.get(), "btnEdit")->isEnabled());
    QVERIFY(!child<QPushButton>(form.get(), "btnDelete")->isEnabled());
}

// --- commands -----------------------------------------------------------------------------------

void TestSalesInvoiceForm::addAndCancel() {
    // Line2 is left out on purpose of the expected text: the missing line stays as an empty one
    // between the other two instead of closing up.
    IniFile::write(desk::gIniPath, "DefaultRemark", "Line1", "Thank you");
    IniFile::write(desk::gIniPath, "DefaultRemark", "Line3", "Net 30");
    Dialogs::Script script;
    auto form = open();
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("IN00124"));
    // The number is taken at Add and not at saving, so the counter already stands at 125 while the
    // new invoice is open.
    QCOMPARE(nextNo("no_salesinvoice1"), QString("125"));
    QCOMPARE(form->remarkText(), QString("Thank you\r\n\r\nNet 30"));
    const QString today = Module1::formatDateText(QDate::currentDate());
    // All four date boxes start with today's date.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(text(form.get(), qPrintable(QString("meinvdate(%1)").arg(i))), today);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtSoNo"));
    cancel(form.get(), script);
    QCOMPARE(form->mode(), 0);
    // Nobody drew a number in between, so the cancelled one goes back and is handed out again.
    QCOMPARE(nextNo("no_salesinvoice1"), QString("124"));

    // Another workstation drew the next number meanwhile: nothing goes back.
    click(form.get(), "btnAdd");
    // The form holds IN00124, and this draw moves the counter from 125 to 126. Setting it back to
    // 124 on cancel would hand out IN00125 a second time, so it stays at 126 and the cancelled
    // number is lost.
    QString drawn = desk::gServer->Gets_NextNo("no_salesinvoice1");
    QCOMPARE(drawn, QString("IN00125"));
    cancel(form.get(), script);
    QCOMPARE(nextNo("no_salesinvoice1"), QString("126"));
    // No answer is left over, so both cancels did ask their question.
    QCOMPARE(script.pending(), 0);
}

void TestSalesInvoiceForm::applyChoicePreset_data() {
    // All rows use a credit of 20.00. A source balance of 30.00 can take it whole and gives choice
    // 0. With only 10.00 there, another open invoice of the customer gives choice 1, and without
    // one it is choice 2.
    QTest::addColumn<QString>("sourceBalance");
    QTest::addColumn<double>("openElsewhere");
    QTest::addColumn<int>("choice");
    QTest::newRow("the source covers it") << "30.00" << 0.0 << 0;
    QTest::newRow("other open invoices") << "10.00" << 50.0 << 1;
    QTest::newRow("nothing open") << "10.00" << 0.0 << 2;
}

void TestSalesInvoiceForm::applyChoicePreset() {
    QFETCH(QString, sourceBalance);
    QFETCH(double, openElsewhere);
    QFETCH(int, choice);
    if (openElsewhere > 0)
        addDoc("IN00007", "INV", 0, openElsewhere, "C1");
    Dialogs::Script script;
    auto form = open(true);
    click(form.get(), "btnAdd");
    // The texts are set without leaving the boxes, so neither the customer C1 nor the source
    // invoice IN00001 needs a row.
    child<QLineEdit>(form.get(), "txtCustNo")->setText("C1");
    child<QLineEdit>(form.get(), "txtSoNo")->setText("IN00001");
    child<QLineEdit>(form.get(), "txtSourceInvBalance")->setText(sourceBalance);
    // A credit of 20.00, totalled when the totals page is entered.
    grid::SpreadGrid* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    g->setMaxRows(1);
    // Column 7 is the quantity, 11 the extended price and 18 the kind of line. The kind matters,
    // as showInvoice() finds that other kinds stay out of the totals.
    for (auto [c, v] : QList<QPair<int, QString>>{{7, "1"}, {11, "20.00"}, {18, "nm"}, {19, "1"}})
        g->setText(c, 1, v);
    // Turning to the third page works out the total and, from it, the choice checked below.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    QCOMPARE(text(form.get(), "totTotAmt"), QString("20.00"));
    QVERIFY(child<QRadioButton>(form.get(), qPrintable(QString("OptionApply(%1)").arg(choice)))
                ->isChecked());
    cancel(form.get(), script);
}

void TestSalesInvoiceForm::addRefusedWithoutRight() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // The level CLERK may view invoices (vwr 1) but not add them (adr 0), so the form opens and
    // only Add is refused.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr) VALUES ('14', 'Invoice', "
        "'CLERK', 1, 0)");
    Dialogs::Script script;
    auto form = open();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnAdd");
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QCOMPARE(form->mode(), 0);
    // A refused Add must not use up a number.
    QCOMPARE(nextNo("no_salesinvoice1"), QString("124"));
}

void TestSalesInvoiceForm::numberStylesTakeAutoNo() {
    // No sodefault row is stored, so loading the form leaves this flag on, as openAndClose()
    // checks.
    desk::gInvoiceNumberStyles = true;
    Dialogs::Script script;
    auto form = open();
    click(form.get(), "btnAdd");
    auto* number = child<QLineEdit>(form.get(), "txtTransnum");
    QCOMPARE(number->text(), QString("Auto No."));
    // With number styles on, the box holds a placeholder text instead of a number and cannot be
    // typed over.
    QVERIFY(number->isReadOnly());
    QVERIFY(child<QComboBox>(form.get(), "cmbInvoiceFormat")->isVisibleTo(form.get()));
    cancel(form.get(), script);
    QCOMPARE(nextNo("no_salesinvoice1"), QString("124"));
    // The credit memo draws its own number whatever the styles say.
    auto memo = open(true);
    click(memo.get(), "btnAdd");
    QCOMPARE(text(memo.get(), "txtTransnum"), QString("CM00001"));
    // Add puts the focus on the customer in a credit memo, but on the order number in an invoice,
    // as addAndCancel() shows.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(memo.get(), "txtCustNo"));
    cancel(memo.get(), script);
}

// Editing an invoice made from an order locks both records, and Cancel has to release both.
void TestSalesInvoiceForm::editLocks() {
    addDoc("IN00124", "INV", 0, 10, "C1", "SO1");
    // The invoice and its order carry the same versionstamp of 7, which is what keeps the two
    // linked while editing.
    m_fx->db().execute("INSERT INTO so (invno, custno, versionstamp) VALUES ('SO1', 'C1', 7)");
    m_fx->db().execute("UPDATE soinv SET versionstamp = 7 WHERE invno = 'IN00124'");
    // Compared as text, the key ending in 10000 sorts before the one ending in 9999. The last
    // counter therefore has to be found by its number, or the next line would get a key that is
    // already in use.
    addLine("IN00124", 9999, "nm", 1, 1, 1);
    addLine("IN00124", 10000, "nm", 1, 1, 1);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("IN00124");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    QCOMPARE(locks("soinv", "IN00124"), 1);
    QCOMPARE(locks("so", "SO1"), 1);
    QVERIFY(form->orderLinked());
    QCOMPARE(text(form.get(), "txtLastAutoNo"), QString("10000"));
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString());
    // With the number box off, the document under lock stays the one on the screen.
    QVERIFY(!child<QLineEdit>(form.get(), "txtTransnum")->isEnabled());
    cancel(form.get(), script);
    QCOMPARE(locks("soinv", "IN00124"), 0);
    QCOMPARE(locks("so", "SO1"), 0);

    // The order changed after the invoice: the lines no longer follow it.
    m_fx->db().execute("UPDATE so SET versionstamp = 8");
    form->showscreen("IN00124");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    QVERIFY(!form->orderLinked());
    cancel(form.get(), script);
}

// Two forms in one process play two workstations; login() switches the machine and user under
// which the next lock is asked for.
void TestSalesInvoiceForm::editRefusedByAnotherWorkstation() {
    addDoc("IN00124", "INV", 0, 10, "C1", "SO1");
    m_fx->db().execute("INSERT INTO so (invno, custno) VALUES ('SO1', 'C1')");
    Dialogs::Script script;
    // The first form takes its locks as U1 on WS1, and the refusal shown to the second one names
    // exactly these two.
    m_fx->login("WS1", "U1");
    auto first = open();
    first->showscreen("IN00124");
    click(first.get(), "btnEdit");
    QCOMPARE(first->mode(), 2);
    m_fx->login("PC1", "BOB");
    auto second = open();
    second->showscreen("IN00124");
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnEdit");
    QCOMPARE(script.messages().value(0),
             QString("Invoice No.: 'IN00124' is being used in the Invoice Entry by User 'U1' on "
                     "Machine : 'WS1'"));
    QCOMPARE(second->mode(), 0);
    // Only the order held elsewhere: the invoice's own lock goes back.
    m_fx->login("WS1", "U1");
    // The first form's locks belong to U1 on WS1, so that login is put back before its cancel
    // gives them up.
    cancel(first.get(), script);
    QCOMPARE(
        desk::gServer->Sets_Lock("so", "Sales Order No.", "Invoice Entry", "SO1", 1, "WS1", "U1"),
        QString());
    m_fx->login("PC1", "BOB");
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnEdit");
    // The first form's cancel question is also in the log by now, so the refusal is taken from its
    // end.
    QVERIFY(script.messages().last().contains("'SO1' is being used in the Invoice Entry"));
    QCOMPARE(second->mode(), 0);
    QCOMPARE(locks("soinv", "IN00124"), 0);
}

void TestSalesInvoiceForm::voidRefusedByApplications_data() {
    // In the row with afterTheCheck the payment arrives while the user is still typing the void
    // memo. A single look before the question would miss it, so the form has to look again before
    // it voids.
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<bool>("afterTheCheck");
    QTest::addColumn<QString>("message");
    const QString invoice =
        "There's a transaction associated with this Invoice No. Transaction # : P00012 , "
        "Transaction Type : PAY. This invoice cannot be voided!";
    QTest::newRow("invoice with a payment") << false << false << invoice;
    QTest::newRow("payment after the check") << false << true << invoice;
    QTest::newRow("applied credit memo")
        << true << false
        << "There's a transaction associated with this Credit Memo. Transaction # : CM00001 , "
           "Transaction Type : C/A. This Credit Memo cannot be voided!";
}

void TestSalesInvoiceForm::voidRefusedByApplications() {
    QFETCH(bool, creditMemo);
    QFETCH(bool, afterTheCheck);
    QFETCH(QString, message);
    const QString number = creditMemo ? "CM00001" : "IN00124";
    addDoc(number, creditMemo ? "C/M" : "INV", 0, creditMemo ? -10 : 10);
    // A payment points to the invoice through invno, while an applied credit memo is itself the
    // transaction and is found by transnum.
    auto application = [&] {
        if (creditMemo)
            m_fx->db().execute(
                "INSERT INTO arpay (transnum, transnumseq, type, invno) VALUES ('CM00001', "
                "'CM0000100001', 'C/A', 'IN7')");
        else
            m_fx->db().execute(
                "INSERT INTO arpay (transnum, transnumseq, type, invno) VALUES ('P00012', "
                "'P0001200001', 'PAY', 'IN00124')");
    };
    if (!afterTheCheck)
        application();
    Dialogs::Script script;
    auto form = open(creditMemo);
    form->showscreen(number);
    // The Yes answers the void question, which becomes entry 0 of the log; the refusal is entry 1.
    script.answer(MsgAnswer::Yes);
    if (afterTheCheck) {
        // The row is inserted from inside the memo dialog, so it comes after the first check and
        // before the void. In the other rows no such step is queued, because the refusal comes
        // before the memo is asked for.
        script.onForm("mm_inputbox", [&](QDialog& d) {
            application();
            memo("wrong")(d);
        });
    }
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().value(1), message);
    QCOMPARE(script.pending(), 0);
    // After the refusal the document is still stored and on the screen, and no lock row is left
    // behind.
    QCOMPARE(m_fx->fx.db.count("soinv"), 1);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QVERIFY(form->recordShown());
}

// Unposting an invoice removes its ledger entries, so it may only begin once nothing can stop the
// void or the edit any more.
void TestSalesInvoiceForm::postedEntriesKeptWhenRefused() {
    addDoc("IN00124");
    m_fx->db().execute("UPDATE soinv SET posted = 1, postno = 7");
    // The entry belongs to the invoice through the shared postno 7.
    m_fx->db().execute("INSERT INTO glentry (postno, glacct) VALUES (7, '1000')");
    desk::gCheckPosted = true;
    Dialogs::Script script;
    auto form = open();
    form->showscreen("IN00124");
    // The void memo cancelled: no question, nothing unposted.
    script.answer(MsgAnswer::Yes).onForm("mm_inputbox", [](QDialog& d) {
        static_cast<mm_inputbox&>(d).reject();
    });
    click(form.get(), "btnDelete");
    // The only message is the void question itself; the one about posted entries must not have
    // come up yet.
    QCOMPARE(script.messages(), QStringList{"Void current Invoice ?"});
    // The lock held elsewhere: no question either.
    m_fx->login("WS1", "U1");
    // Another machine takes the invoice's lock directly, so the Edit below fails at the lock.
    QCOMPARE(desk::gServer->Sets_Lock("soinv", "Invoice No.", "Invoice Entry", "IN00124", 1, "WS1",
                                      "U1"),
             QString());
    m_fx->login("PC1", "BOB");
    // Empties the log so that the count below covers the Edit alone.
    script.clearLog();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnEdit");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().value(0).contains("is being used in the Invoice Entry"));
    // Read after both attempts, so neither the cancelled void nor the refused edit changed the
    // posting.
    QCOMPARE(m_fx->db().query("SELECT posted FROM soinv").toInt(u"posted"), 1);
    QCOMPARE(m_fx->fx.db.count("glentry"), 1);
    QCOMPARE(form->mode(), 0);
}

// --- number box ---------------------------------------------------------------------------------

void TestSalesInvoiceForm::numberBox() {
    addDoc("IN00045");
    addDoc("CM00077", "C/M", 0, -1);
    Dialogs::Script script;
    auto form = open();
    // Fewer digits than a full number are matched against the end of the stored ones, so 45 finds
    // IN00045.
    leaveNumber(form.get(), "45");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("IN00045"));
    QVERIFY(form->recordShown());
    // The shown number typed again loads nothing.
    m_fx->db().execute("UPDATE soinv SET badressname = 'Changed' WHERE invno = 'IN00045'");
    // The row was changed behind the form's back, so the old name still in the box shows that it
    // was not read again.
    leaveNumber(form.get(), "IN00045");
    QCOMPARE(text(form.get(), "txtCustName"), QString("Acme"));
    // As long as the pattern: not searched by its last digits.
    script.answer(MsgAnswer::Ok);
    // Five characters fill the counter's digits, so the text is looked up exactly as typed. No
    // invoice is called 00045, even though IN00045 ends that way.
    leaveNumber(form.get(), "00045");
    QCOMPARE(script.messages().value(0), QString("Sales Invoice No. : 00045 not found! "));
    QVERIFY(!form->recordShown());
    // A credit memo's number is no invoice of this form.
    script.answer(MsgAnswer::Ok);
    // CM00077 ends in 77 but is of type C/M, so the search by last digits must pass over it.
    leaveNumber(form.get(), "77");
    QCOMPARE(script.messages().value(1), QString("Sales Invoice No. : 77 not found! "));
    // Two invoices end in the digits: the near list.
    addDoc("XX00045");
    QString header;
    // The step runs inside leaveNumber() and writes to header by reference. Rejecting the list
    // chooses nothing, and so no record is shown afterwards.
    script.onForm("mm_lookup", [&](QDialog& d) {
        header = static_cast<lookup::mm_lookup&>(d).definition().argHeaderPanelText;
        d.reject();
    });
    leaveNumber(form.get(), "45");
    QCOMPARE(header, QString("Select a Invoice"));
    QVERIFY(!form->recordShown());
}

void TestSalesInvoiceForm::numberBoxAddsTypedNumber() {
    // With the numbering set to 2 instead of 1, an unknown number is offered for adding, where
    // numberBox() only gets a message that it was not found.
    m_fx->numbering("no_salesinvoice1", 2);
    Dialogs::Script script;
    auto form = open();
    script.answer(MsgAnswer::Yes);
    leaveNumber(form.get(), "MY-1");
    QCOMPARE(script.messages().value(0),
             QString("Sales Invoice No. : MY-1 not found! Do you want to add ?"));
    QCOMPARE(form->mode(), 1);
    // The typed number is kept, and none is drawn from the counter.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("MY-1"));
    cancel(form.get(), script);
}

// --- header -------------------------------------------------------------------------------------

void TestSalesInvoiceForm::termsAndDates() {
    // These terms make an invoice due after 30 days and give the discount for 10. The due date is
    // date box 2, the discount date box 3.
    m_fx->db().execute(
        "INSERT INTO terms (uid, uname, tdays, ddays) VALUES ('3010', '30/10', 30, 10)");
    addCustomer("C1", "Acme", "terms = '3010'");
    Dialogs::Script script;
    auto form = open();
    click(form.get(), "btnAdd");
    enterCustomer(form.get(), "C1");
    OrderCustomerEntry& header = form->headerEntry();
    auto* date = child<QLineEdit>(form.get(), "meinvdate(0)");
    // Digits without separators are read as month, day and year, so 013103 becomes 01/31/2003.
    // Thirty days later, across a February of 28 days, is 03/02/2003, and ten days later is
    // 02/10/2003.
    date->setText("013103");
    header.dateLeft(0);
    QCOMPARE(date->text(), QString("01/31/2003"));
    QCOMPARE(text(form.get(), "meinvdate(2)"), QString("03/02/2003"));
    QCOMPARE(text(form.get(), "meinvdate(3)"), QString("02/10/2003"));
    // A month 13: the format message and today.
    script.answer(MsgAnswer::Ok);
    date->setText("13/01/2003");
    header.dateLeft(0);
    QVERIFY(script.messages().value(0).startsWith("Date or Date format is incorrect !"));
    QCOMPARE(date->text(), Module1::formatDateText(Clock::today()));
    // Terms without a row when the date is left.
    child<QLineEdit>(form.get(), "txtTerms")->setText("ZZ");
    // The code ZZ was set without leaving its own box, so it is first looked up when the date is
    // left. Both dates then fall back to today, whatever the document's date is.
    date->setText("01/31/2003");
    script.answer(MsgAnswer::Ok);
    header.dateLeft(0);
    QCOMPARE(script.messages().value(1),
             QString("Term Code : ZZ not found! Due date and Discount date will be defaulted to "
                     "Today!"));
    QCOMPARE(text(form.get(), "meinvdate(2)"), Module1::formatDateText(Clock::today()));
    cancel(form.get(), script);

    // The credit memo sets both dates to the document's.
    auto memo = open(true);
    click(memo.get(), "btnAdd");
    // Set before the customer is entered. C1 still has the 30 and 10 day terms, but a credit memo
    // does not add them.
    child<QLineEdit>(memo.get(), "meinvdate(0)")->setText("05/05/2020");
    enterCustomer(memo.get(), "C1");
    QCOMPARE(text(memo.get(), "meinvdate(2)"), QString("05/05/2020"));
    QCOMPARE(text(memo.get(), "meinvdate(3)"), QString("05/05/2020"));
    cancel(memo.get(), script);
}

void TestSalesInvoiceForm::shipToSplitAndType() {
    // Entering the customer brings in this sales rep, and the name shown beside the code comes
    // from the employee table.
    addCustomer("C1", "Acme", "salesperson = 'R1'");
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('R1', 'Rita')");
    Dialogs::Script script;
    auto form = open();
    click(form.get(), "btnAdd");
    enterCustomer(form.get(), "C1");
    QCOMPARE(child<QLabel>(form.get(), "lblSalesRepName")->text(), QString("Rita"));
    // The customer leaves the bill-to country as it was; Same As Bill To copies it too.
    QCOMPARE(text(form.get(), "txtBillToCountry"), QString());
    child<QLineEdit>(form.get(), "txtBillToCountry")->setText("USA");
    // The choice text starts with a space. The street came from the customer and the country was
    // typed by hand, and both are copied.
    form->headerEntry().shipToChosen(" Same As Bill To");
    QCOMPARE(text(form.get(), "txtShipToAddress1"), QString("1 Main St"));
    QCOMPARE(text(form.get(), "txtShipToCountry"), QString("USA"));

    // Split "Y" typed into the box without a split: the shared dialog with the rep at 100.00.
    QStringList shown;
    // The first time the dialog is only looked at and then rejected, so the box must go back to N
    // although Y was typed.
    script.onForm("so_splitComm", [&](QDialog& d) {
        auto& dlg = static_cast<so_splitComm&>(d);
        shown = {dlg.codeBox(0)->text(), dlg.shareBox(0)->text(), dlg.nameLabel(0)->text()};
        d.reject();
    });
    auto* split = child<QLineEdit>(form.get(), "txtSplitComm");
    QTest::keyClick(split, Qt::Key_Y);
    QCOMPARE(shown, (QStringList{"R1", "100.00", "Rita"}));
    QCOMPARE(split->text(), QString("N"));
    // Accepted as offered, the split consists of the one sales rep with the whole share.
    script.onForm("so_splitComm", [&](QDialog& d) { static_cast<so_splitComm&>(d).btnOK_Click(); });
    QTest::keyClick(split, Qt::Key_Y);
    QCOMPARE(split->text(), QString("Y"));
    QCOMPARE(child<QLabel>(form.get(), "lblspSplit")->text(), QString("R1\t100.00\t"));
    // Any other key empties the split.
    QTest::keyClick(split, Qt::Key_Q);
    QCOMPARE(split->text(), QString("N"));
    QCOMPARE(child<QLabel>(form.get(), "lblspSplit")->text(), QString());

    // Back Order: column 8 follows column 6, the extended price the shipment.
    grid::SpreadGrid* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    g->setMaxRows(1);
    // Ordered 10, shipped 6 at 2.50. Choosing the type puts the full 10 into column 8, not the 4
    // that were not shipped, and prices the line at 6 times 2.50, which is 15.00.
    for (auto [c, v] : QList<QPair<int, QString>>{{1, "IT"}, {6, "10"}, {7, "6"}, {10, "2.50"}})
        g->setText(c, 1, v);
    child<QComboBox>(form.get(), "cmbOrderType")->setCurrentIndex(1);
    QCOMPARE(g->getText(8, 1), QString("10"));
    QCOMPARE(g->getText(11, 1), QString("15.00"));

    // An unknown sales rep.
    auto* rep = child<QLineEdit>(form.get(), "txtSalesRep");
    // The code is turned to upper case before the lookup, so the message names X9. A code that is
    // not found empties the box.
    rep->setText("x9");
    script.answer(MsgAnswer::Ok);
    form->headerEntry().codeLeft(1);
    QCOMPARE(script.messages().value(0), QString("Salesperson Code : ' X9 ' Not Found !"));
    QCOMPARE(rep->text(), QString());
    cancel(form.get(), script);
}

void TestSalesInvoiceForm::customerTypeAhead() {
    desk::gAutoCustSearch = true;
    // Both numbers start with AB, so only the third letter tells them apart.
    addCustomer("ABC100", "Acme");
    addCustomer("ABD200", "Abbot");
    Dialogs::Script script;
    auto form = open();
    click(form.get(), "btnAdd");
    auto* number = child<QLineEdit>(form.get(), "txtCustNo");
    auto* name = child<QLineEdit>(form.get(), "txtCustName");
    number->setFocus();
    QTest::keyClicks(number, "ab");
    // The c leaves ABC100 as the only match. The part not typed is filled in and selected, so that
    // the next key replaces it.
    QTest::keyClicks(number, "c");
    QCOMPARE(number->text(), QString("ABC100"));
    QCOMPARE(number->selectedText(), QString("100"));
    QCOMPARE(name->text(), QString("Acme"));
    number->clear();
    // No customer starts with ABX, so the name must not keep showing one that was matched earlier.
    QTest::keyClicks(number, "abx");
    QCOMPARE(name->text(), QString());
    desk::gAutoCustSearch = false;
    number->clear();
    cancel(form.get(), script);
}

void TestSalesInvoiceForm::customerChecks_data() {
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("customer");  // the customer's columns
    QTest::addColumn<double>("openOrders");
    QTest::addColumn<int>("pastDueDays");   // an open invoice due that many days ago
    QTest::addColumn<QString>("password");  // typed at the override; empty: No at the warning
    QTest::addColumn<QString>("warning");   // the first message; empty: none
    QTest::addColumn<bool>("accepted");
    // The date of the hold is not set, which is why the expected message has two spaces between
    // "on" and "by".
    const QString hold = "credithold = 'Y', creditholdby = 'ANN', creditholdreference = 'NSF'";
    QTest::newRow("credit hold") << false << hold << 0.0 << 0 << ""
                                 << "Credit Hold is activated on  by ANN. REFERENCE: NSF. Order "
                                    "cannot be processed for this customer!"
                                 << false;
    QTest::newRow("credit memo accepts a customer on hold") << true << hold << 0.0 << 0 << ""
                                                            << "" << true;
    // The open invoice of 600 and the open order of 400 add up to exactly the limit of 1000, which
    // is still allowed. One cent more makes 1000.01 and raises the warning.
    QTest::newRow("limit reached exactly") << false << "creditlimit = 1000" << 400.0 << 0 << ""
                                           << "" << true;
    QTest::newRow("a cent over")
        << false << "creditlimit = 1000" << 400.01 << 0 << ""
        << "This customer has exceeded creditlimit !!! Creditlimit : 1000.00 Total Balance: "
           "600.00   Open Sales Order : 400.01 Current Order : .00 Do you want to continue ?"
        << false;
    // Same figures as the row before, but the user answers Yes and gives the override password, so
    // the customer is accepted.
    QTest::newRow("over, the right password")
        << false << "creditlimit = 1000" << 400.01 << 0 << "Secret"
        << "This customer has exceeded creditlimit !!! Creditlimit : 1000.00 Total Balance: "
           "600.00   Open Sales Order : 400.01 Current Order : .00 Do you want to continue ?"
        << true;
    // With the limit set to 90 days, 91 days past due raises the warning and exactly 90 does not.
    QTest::newRow("due 91 days ago")
        << false << "" << 0.0 << 91 << ""
        << "This customer has past due invoice balance over 90 days ! Balance : 600.00  Do you "
           "want to continue ?"
        << false;
    QTest::newRow("due exactly 90 days ago") << false << "" << 0.0 << 90 << ""
                                             << "" << true;
}

void TestSalesInvoiceForm::customerChecks() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, customer);
    QFETCH(double, openOrders);
    QFETCH(int, pastDueDays);
    QFETCH(QString, password);
    QFETCH(QString, warning);
    QFETCH(bool, accepted);
    // Fixes the date so that the days past due come out exact. It has to be set before the rows
    // below are stored, as their due date is counted from Clock::today().
    Clock::setForTesting(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    desk::gOverDueDays = 90;
    addCustomer("C1", "Acme", customer);
    // The invoice always leaves 600 open. A pastDueDays of 0 stands for ten days past due, which
    // is within the 90 allowed and keeps that warning out of the other rows.
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, arinvflag, custno, balance, payflag, duedate) VALUES "
        "('OLD1', 'INV', 0, 'C1', 600, 0, ?)",
        {Clock::today().addDays(-(pastDueDays ? pastDueDays : 10))});
    if (openOrders > 0) {
        m_fx->db().execute("INSERT INTO so (invno, custno) VALUES ('SO1', 'C1')");
        // One piece ordered and none shipped, so the open amount of the order equals the unit
        // price.
        m_fx->db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, itemno, qord, qshp, unit) VALUES "
            "('SO10001', 'SO1', 1, 'IT', 1, 0, ?)",
            {openOrders});
    }
    // Stores the override password that the dialog below is given; an empty result means it was
    // accepted.
    QCOMPARE(desk::gServer->Update_rtPassword("Secret"), QString());
    Dialogs::Script script;
    auto form = open(creditMemo);
    click(form.get(), "btnAdd");
    // A credit hold only informs and takes an Ok, while the other warnings ask whether to go on.
    // The password dialog follows only after a Yes.
    if (!warning.isEmpty())
        script.answer(warning.startsWith("Credit Hold") ? MsgAnswer::Ok
                      : password.isEmpty()              ? MsgAnswer::No
                                                        : MsgAnswer::Yes);
    if (!password.isEmpty())
        script.onForm("mm_ovpass", [password](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>("Text1");
            QTest::keyClicks(box, password);
            QTest::keyClick(box, Qt::Key_Return);
        });
    enterCustomer(form.get(), "C1");
    // Nothing left in the queue means that each expected dialog really came up.
    QCOMPARE(script.pending(), 0);
    // On an empty log value(0) gives an empty text, so the rows without a warning also check that
    // no message appeared.
    QCOMPARE(script.messages().value(0), warning);
    // A refused customer is taken out of the box again, so the invoice cannot go on with it.
    QCOMPARE(text(form.get(), "txtCustNo"), accepted ? QString("C1") : QString());
    cancel(form.get(), script);
}

// --- lists, browsing and linked forms -----------------------------------------------------------

void TestSalesInvoiceForm::listsAndBrowse() {
    // In order of customer number these are A1, B2, C3 and O'Neil. A0 would come first, but it
    // belongs to a credit memo.
    addDoc("IN00001", "INV", 0, 1, "B2");
    addDoc("IN00002", "INV", 0, 1, "A1");
    addDoc("IN00003", "INV", 0, 1, "C3");
    addDoc("CM00001", "C/M", 0, -1, "A0");
    // The apostrophe in both the number and the customer would break a statement that pasted them
    // in unquoted.
    addDoc("O'NEIL1", "INV", 0, 1, "O'Neil");
    Dialogs::Script script;
    auto form = open();
    // Browsing by customer number: the first and last of the invoices, credit memos skipped.
    QCOMPARE(child<QLabel>(form.get(), "lblBrowseBy")->text(), QString("Inv. No"));
    // The form browses by whatever this label names, so setting its text is enough to change the
    // order.
    child<QLabel>(form.get(), "lblBrowseBy")->setText("Cust. No");
    // Arrow 0 goes to the first document and arrow 3 to the last.
    form->btnarrow_Click(0);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("IN00002"));
    form->btnarrow_Click(3);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("O'NEIL1"));

    // The invoice history needs a customer, and binds it.
    form->clearscreen();
    script.answer(MsgAnswer::Ok);
    form->btnMuInvoiceHistory_Click();
    QCOMPARE(script.messages().value(0), QString("Select a Customer first!"));
    form->showscreen("O'NEIL1");
    // Starts at -1, so that a list that never opened cannot pass for an empty one.
    int rows = -1;
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // The rows are counted after Form_Activate(), which loads the list.
        l.Form_Activate();
        rows = l.grid()->maxRows();
        header = static_cast<lookup::mm_lookup&>(d).definition().argHeaderPanelText;
        d.reject();
    });
    form->btnMuInvoiceHistory_Click();
    QCOMPARE(header, QString("Invoice History (Customer No. :O'Neil)"));
    QCOMPARE(rows, 1);

    // The applied credit detail lists the memo's applications.
    m_fx->db().execute(
        "INSERT INTO arpay (transnum, transnumseq, type, invno, amount, paydate) VALUES "
        "('CM00001', 'CM0000100001', 'C/A', 'IN00001', 5, '2026-03-03'), ('CM00001', "
        "'CM0000100002', 'PAY', 'IN00002', 5, '2026-03-03')");
    auto memo = open(true);
    memo->showscreen("CM00001");
    // Set back so that the 1 from the first list cannot satisfy the check for the second.
    rows = -1;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        rows = l.grid()->maxRows();
        d.reject();
    });
    memo->btnViewApplied_Click();
    // Of the two arpay rows under this number only the one of type C/A is an application of the
    // memo; the PAY row must be left out.
    QCOMPARE(rows, 1);
}

void TestSalesInvoiceForm::paymentRefusedWhileBusy() {
    addDoc("IN00001");
    // Stands in for the payment entry: a bare widget under that screen's name with its Add button
    // disabled, which the form takes as a sign that it is in Add or Edit mode.
    auto* busy = new QWidget;
    busy->setObjectName("ar_frmqkPay");
    auto* add = new QPushButton(busy);
    add->setObjectName("btnAdd");
    add->setEnabled(false);
    // The factory hands out this same widget each time, so the test keeps hold of it and deletes
    // it at the end.
    desk::registerScreen("ar_frmqkPay", [busy](QWidget*) { return busy; });
    QVERIFY(desk::showScreen("ar_frmqkPay", nullptr));
    Dialogs::Script script;
    auto form = open();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnPayment");
    QCOMPARE(script.messages().value(0), QString("Select a Invoice first!"));
    form->showscreen("IN00001");
    // Moves off the first page, so that the check for index 0 below proves that the refusal turned
    // back to it.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnPayment");
    QCOMPARE(script.messages().value(1),
             QString("Customer Payment Entry is open already and in ADD or EDIT Mode ! "));
    QCOMPARE(child<QTabWidget>(form.get(), "bkTab")->currentIndex(), 0);
    QVERIFY(busy->isVisible());
    busy->close();
    delete busy;
}

// --- many rows and looks
// ----------------------------------------------------------------------------

void TestSalesInvoiceForm::manyInvoicesAndLines() {
    // A thousand invoices, and one of two hundred lines.
    m_fx->db().execute("BEGIN");
    // The last seven characters of the padded counter are taken, so 765 becomes IN0000765.
    m_fx->db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO soinv (invno, type, arinvflag, custno, invdate) SELECT 'IN' || "
        "substr('0000000' || i, -7), 'INV', 0, 'C1', '2026-01-01' FROM n");
    // The keys follow the same scheme as addLine(). Two hundred lines with 2 shipped and a factor
    // of 1 add up to 400.
    m_fx->db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO soinvdetail (autonum, invno, itemno, itype, qord, qshp, qbord, unit, "
        "extended, applytax, commission, actualqty) SELECT 'IN0000001' || substr('0000' || i, "
        "-4), 'IN0000001', 'IT', 'nm', 2, 2, 0, 1.5, 3, 1, 1, 1 FROM n");
    m_fx->db().execute("COMMIT");
    // The counter gets seven digits to suit the numbers just stored, and starts after the last of
    // them.
    m_fx->numbering("no_salesinvoice1", 1, "IN", 7, 1001);
    Dialogs::Script script;
    auto form = open();
    // Among the numbers 1 to 1000 only one ends in 765, so the invoice opens without a list to
    // choose from.
    leaveNumber(form.get(), "765");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("IN0000765"));
    form->showscreen("IN0000001");
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fGrid")->maxRows(), 200);
    QCOMPARE(text(form.get(), "totTotQty"), QString("400"));
}

void TestSalesInvoiceForm::print_data() {
    // Each form hands its document to a print program of its own and writes the number under a
    // section of its own.
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("section");
    QTest::newRow("invoice") << false << "IN00010"
                             << "soinvprint"
                             << "InvoicePrint";
    QTest::newRow("credit memo") << true << "CM00010"
                                 << "cmprint"
                                 << "CMPrint";
}

// Checks the hand-off to the print program: the document number goes into an ini file in the
// reports folder, and the program is started from there.
void TestSalesInvoiceForm::print() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, number);
    QFETCH(QString, program);
    QFETCH(QString, section);
    QTemporaryDir reports;
    desk::gReportsDir = reports.path() + "/";
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", desk::gReportsDir + program));
    addDoc(number, creditMemo ? "C/M" : "INV", 0, creditMemo ? -5 : 5);
    Dialogs::Script script;
    auto form = open(creditMemo);
    form->showscreen(number);
    QVERIFY(form->recordShown());
    click(form.get(), "btnPrint");
    QCOMPARE(IniFile::read(rptIni, section, "Number"), number);
    // The value under Running is the process id, which is used below to end the program so that it
    // does not outlive the test.
    auto running = [&] { return IniFile::read(rptIni, "Running", program); };
    // The program runs as a separate process and its entry may appear after the click has
    // returned, so the check is repeated until it does or the time runs out.
    QTRY_VERIFY(!running().isEmpty());
    ::kill(pid_t(running().toLongLong()), SIGKILL);
    QCOMPARE(script.messages(), QStringList());
}

// Saves pictures of both forms for a person to look at. The test itself only checks that each
// picture could be written.
void TestSalesInvoiceForm::render() {
    addDoc("IN00124", "INV", 0, 125.5, "C100", "SO000001");
    m_fx->db().execute(
        "UPDATE soinv SET badressname = 'Acme Wholesale Supply', baddress1 = '1200 Harbor Blvd', "
        "bcity = 'Long Beach', bstate = 'CA', bzip = '90802', bcountry = 'USA', sadressname = "
        "'Acme Warehouse', saddress1 = '55 Dock Rd', scity = 'Carson', sstate = 'CA', szip = "
        "'90745', terms = 'NET30', salesman = 'R1', shipvia = 'UPS', custpo = 'PO-123456', "
        "ordtyperef = 'WHOLE', fob = 'Origin', remark = 'Deliver before noon', amount = 125.5, "
        "total = 125.5");
    // The last argument is the memo's sono, which here names the invoice it credits.
    addDoc("CM00001", "C/M", 0, -25, "C100", "IN00124");
    for (int i = 1; i <= 12; ++i) {
        addLine("IN00124", i, "nm", 12, 4, 50);
        addLine("CM00001", i, "nm", -2, -2, -25);
    }
    // The variable lets the pictures be kept in a chosen folder; without it they go to the
    // fixture's folder.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QDir().mkpath(dir);
    Dialogs::Script script;
    for (bool cm : {false, true}) {
        auto form = open(cm);
        const QString kind = cm ? "so_frmsocrd_" : "so_frmsoinv_";
        // Waiting events are processed first, so that the picture shows the finished layout. A
        // failed save returns only from this lambda: the test is marked as failed but goes on to
        // the next picture.
        auto shot = [&](const QString& name) {
            QApplication::processEvents();
            QVERIFY(form->grab().save(dir + "/" + kind + name + ".png"));
        };
        form->showscreen(cm ? "CM00001" : "IN00124");
        for (int page = 0; page < 3; ++page) {
            child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(page);
            shot(QString("view%1").arg(page + 1));
        }
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(0);
        click(form.get(), "btnAdd");
        shot("add1");
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
        shot("add2");
        // The description widened over the boxes to its right while it is typed.
        child<QLineEdit>(form.get(), "txtDescription")->setFocus();
        shot("add2description");
        child<QToolButton>(form.get(), "ribbonMenu")->click();
        shot("menu");
        // Clicked a second time to put the menu back before the cancel.
        child<QToolButton>(form.get(), "ribbonMenu")->click();
        cancel(form.get(), script);
    }
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestSalesInvoiceForm)
#include "tst_salesinvoiceform.moc"
