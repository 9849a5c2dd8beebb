/*
 * Drives the deposit windows of customers and vendors as a user would: fill in, save, show again,
 * edit, void, print. start() leaves a window in add mode with party and amount entered, and the
 * two save helpers store a deposit and return its register number, which the tests hand to a
 * second window through showscreen. Dialogs::Script answers the message boxes and logs them; the
 * log is cleared just before the step under test, so a comparison sees only that step. Balances
 * and the rows of locktable then tell whether the work was completed or fully undone.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "base/IniFile.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/PrepaymentForm.h"
#include "desktop/Screens.h"
#include "tests/desktop/PayoutFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/grid/SpreadGrid.h"

// The deposit windows of both ledgers: the order link and its party, the unapplied amount, the
// caller contexts of the order windows, the bank and its check number on the vendor side, and
// the locks and refusals of edit and void.
class TestPrepayForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void depositTakesTheOrdersCustomer();
    void orderContext_data();
    void orderContext();
    void clearedDepositRefusedBeforeTheLock_data();
    void clearedDepositRefusedBeforeTheLock();
    void otherKindIsNotFound();
    void orderLockRefusedGivesTheDepositLockBack();
    void savedEditGivesTheOrderLockBack();
    void vendorCheckNumberProposedNotAdvanced();
    void vendorPrepaymentWithoutBank();
    void vendorPrintRefusals();
    void vendorOrderOfAnotherVendor();
    void vendorUnappliedFromItsLines();
    void vendorCheckHandedToThePrintProgram();
    void bouncedDepositRefused_data();
    void bouncedDepositRefused();
    void voidGivesTheApplicationsBack();
    void viewAppliedListsThisDepositsLines();
    void registered();
    void render();

private:
    template <class Form>
    std::unique_ptr<Form> start(const char* partyBox, const QString& party, const QString& amount);
    QString saveCustomerDeposit(const QString& order, const QString& amount);
    QString saveVendorPrepayment(const QString& amount);
    // Holds the database of one test. The forms are locals of the test functions and are destroyed
    // before cleanup() resets it.
    std::unique_ptr<PayoutFixture> m_fx;
};

void TestPrepayForm::initTestCase() {
    // Skipping here skips the whole class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestPrepayForm::init() {
    m_fx = std::make_unique<PayoutFixture>();
    m_fx->numbering("no_prepayment", 1, "E", 5, 1);
    m_fx->numbering("no_apprepayment", 1, "Q", 5, 1);
    // SO1 is Brisk's order, PO1 the order of Vend Two.
    m_fx->db().execute(
        "INSERT INTO so (invno, custno, badressname, payflag) VALUES ('SO1', 'C2', 'Brisk', 0)");
    // The orders belong to C2 and V2 while the helpers start with C1 and V1, so a party taken over
    // from an order can be told from the one typed.
    m_fx->db().execute(
        "INSERT INTO po (invno, custno, badressname, payflag) VALUES ('PO1', 'V2', 'Vend Two', "
        "0)");
    // These globals carry a window's answer to its caller and survive the window, so they are put
    // back for each test.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestPrepayForm::cleanup() {
    m_fx.reset();
}

// Works for both ledgers: the box of the party differs by name, the handlers do not. The result is
// still in add mode and nothing is stored, so a test can change fields before it saves.
template <class Form>
std::unique_ptr<Form> TestPrepayForm::start(const char* partyBox, const QString& party,
                                            const QString& amount) {
    auto form = openForm<Form>();
    click(form.get(), "btnAdd");
    setText(form.get(), partyBox, party);
    // The handlers for leaving a box are called directly, because filling a box in code moves no
    // focus. The party comes first, as a user would enter it.
    form->txtCustNo_LostFocus();
    setText(form.get(), "txtAmount", amount);
    form->txtAmount_LostFocus();
    return form;
}

// With an empty order the deposit stays with C1. With SO1 the order brings its own customer, so
// the stored deposit belongs to C2.
QString TestPrepayForm::saveCustomerDeposit(const QString& order, const QString& amount) {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start<ar_frmprePay>("txtCustNo", "C1", amount);
    setText(form.get(), "txtSoNo", order);
    setText(form.get(), "txtCardNo", "101");
    click(form.get(), "btnSave");
    // On failure QCOMPARE executes a plain return, which a function with a QString result cannot
    // contain, so it sits in a lambda. A failure is recorded, but the helper goes on and still
    // returns the text of the number box.
    [&] { QCOMPARE(form->mode(), 0); }();
    return text(form.get(), "txtTransnum");
}

QString TestPrepayForm::saveVendorPrepayment(const QString& amount) {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start<ap_frmprePay>("txtVendNo", "V1", amount);
    // No check number is typed: the one proposed by the default bank is saved.
    click(form.get(), "btnSave");
    [&] { QCOMPARE(form->mode(), 0); }();
    return text(form.get(), "txtTransnum");
}

void TestPrepayForm::depositTakesTheOrdersCustomer() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start<ar_frmprePay>("txtCustNo", "C1", "80");
    QVERIFY(child<QLabel>(form.get(), "Label1(7)")->isVisible());
    script.clearLog();
    // Entering the order replaces C1 by C2 without a word; the empty log shows that nothing is
    // asked.
    setText(form.get(), "txtSoNo", "SO1");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C2"));
    QCOMPARE(text(form.get(), "txtCustName"), QString("Brisk"));
    setText(form.get(), "txtCardNo", "101");
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    const QString number = text(form.get(), "txtTransnum");
    // The deposit is stored under the customer of the order, not under the one first typed.
    QCOMPARE(m_fx->count("arpayheader", "type = 'PRE' AND custno = 'C2' AND sono = 'SO1'"), 1);
    QCOMPARE(m_fx->money("arpayheader", "unappliedamount", "transnum = ?", {number}),
             Money::fromDouble(80));
    // The deposit is also booked on the order, in its total and in what remains of it; both are 80
    // as nothing has been used yet.
    QCOMPARE(m_fx->money("so", "prepayment", "invno = 'SO1'"), Money::fromDouble(80));
    QCOMPARE(m_fx->money("so", "prepaymentremain", "invno = 'SO1'"), Money::fromDouble(80));
    // Shown again with its unapplied amount and the apply buttons.
    QVERIFY(child<QFrame>(form.get(), "applyPanel")->isVisible());
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString("80.00"));
    QVERIFY(child<QPushButton>(form.get(), "btnApplyPayment")->isEnabled());
    // Fully applied: only the list of applications is offered.
    m_fx->db().execute("UPDATE arpayheader SET unappliedamount = 0 WHERE transnum = ?", {number});
    // The stored amount was changed behind the window's back, so it has to be loaded again to
    // notice.
    form->showscreen(number);
    QVERIFY(!child<QPushButton>(form.get(), "btnApplyPayment")->isEnabled());
    QVERIFY(child<QPushButton>(form.get(), "btnViewApplied")->isEnabled());
    // A typed order that is not on file.
    click(form.get(), "btnAdd");
    script.clearLog();
    setText(form.get(), "txtSoNo", "NOPE");
    // An unknown order is reported and its box emptied, so the number cannot be saved by mistake.
    QCOMPARE(script.messages(),
             QStringList{"Sales Order No.: NOPE not found ! Check the Order No. then try again!"});
    QCOMPARE(text(form.get(), "txtSoNo"), QString());
}

void TestPrepayForm::orderContext_data() {
    QTest::addColumn<bool>("vendor");
    QTest::addColumn<bool>("saved");
    QTest::newRow("sales order saved") << false << true;
    QTest::newRow("sales order cancelled") << false << false;
    QTest::newRow("purchase order saved") << true << true;
    QTest::newRow("purchase order cancelled") << true << false;
}

// Plays an order window that opens a deposit: topic, order and amount are set before show(). The
// answer is checked both ways, saved with the amount in gDialogText, or cancelled with no text and
// no record.
void TestPrepayForm::orderContext() {
    QFETCH(bool, vendor);
    QFETCH(bool, saved);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    std::unique_ptr<PrepaymentForm> form;
    if (vendor)
        form = std::make_unique<ap_frmprePay>();
    else
        form = std::make_unique<ar_frmprePay>();
    form->setLinkTopic(vendor ? "PURCHASEORDER" : "SALESORDER");
    setText(form.get(), "txtSoNo", vendor ? "PO1" : "SO1");
    // Set without the handler for leaving the box, so the text stays "50" until the save shows it
    // as "50.00".
    child<QLineEdit>(form.get(), "txtAmount")->setText("50");
    form->show();
    // Called directly, so that the opening does not depend on the window system activating the
    // window.
    form->Form_Activate();
    // The modes used in these tests are 0 for view, 1 for add and 2 for edit.
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), vendor ? "txtVendNo" : "txtCustNo"), QString(vendor ? "V2" : "C2"));
    // The amount as the caller put it.
    QCOMPARE(text(form.get(), "txtAmount"), QString("50"));
    setText(form.get(), "txtCardNo", "77");
    // Set to true beforehand so that the cancelled cases show the window itself turning it to
    // false.
    desk::gDialogOK = true;
    desk::gDialogText.clear();
    if (saved) {
        click(form.get(), "btnSave");
        QVERIFY(desk::gDialogOK);
        // The amount as the saved deposit shows it.
        QCOMPARE(desk::gDialogText, QString("50.00"));
        QCOMPARE(m_fx->count(vendor ? "apcheck" : "arpayheader", "type = 'PRE'"), 1);
        QCOMPARE(m_fx->money(vendor ? "po" : "so", "prepayment",
                             vendor ? "invno = 'PO1'" : "invno = 'SO1'"),
                 Money::fromDouble(50));
    } else {
        // Cancelling an entry asks for confirmation first.
        script.answer(MsgAnswer::Yes);
        click(form.get(), "btnCancel");
        QVERIFY(!desk::gDialogOK);
        QCOMPARE(desk::gDialogText, QString());
        QCOMPARE(m_fx->count(vendor ? "apcheck" : "arpayheader", {}), 0);
    }
    // Opened for a caller, the window closes itself after either outcome.
    QVERIFY(!form->isVisible());
}

void TestPrepayForm::clearedDepositRefusedBeforeTheLock_data() {
    QTest::addColumn<bool>("vendor");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    // A customer's deposit is held by a bank deposit, a vendor's prepayment by a bank
    // reconciliation. The two commands differ only in the end of the message.
    const QString deposited =
        "This transaction has been deposited already! Bank Deposit REF. # : BD1";
    const QString reconciled =
        "This transaction has been reconciled already! Bank Rec. REF # : BR1";
    QTest::newRow("deposit edit") << false << "btnEdit"
                                  << deposited + " , This transaction cannot be edited!";
    QTest::newRow("deposit void") << false << "btnDelete"
                                  << deposited + " , This transaction cannot be voided!";
    QTest::newRow("prepayment edit")
        << true << "btnEdit" << reconciled + " , This transaction cannot be edited!";
    QTest::newRow("prepayment void")
        << true << "btnDelete" << reconciled + " , This transaction cannot be voided!";
}

// Saves a deposit, marks it as cleared directly in the tables and gives the command in a new
// window. One message must come, with the mode still at view and no lock row left.
void TestPrepayForm::clearedDepositRefusedBeforeTheLock() {
    QFETCH(bool, vendor);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    std::unique_ptr<PrepaymentForm> form;
    QString number;
    if (vendor) {
        number = saveVendorPrepayment("100");
        // On the vendor side the mark sits in the check record itself: posted, with the number of
        // the reconciliation.
        m_fx->db().execute("UPDATE apcheck SET bposted = 1, btransnum = 'BR1' WHERE transnum = ?",
                           {number});
        form = openForm<ap_frmprePay>();
    } else {
        number = saveCustomerDeposit("", "100");
        m_fx->db().execute("UPDATE arpayheader SET deposittransnum = 'BD1' WHERE transnum = ?",
                           {number});
        // The customer's deposit only points to BD1; the posted state is in this bankdeposit row.
        m_fx->db().execute(
            "INSERT INTO bankdeposit (transnum, transnumseq, bposted) VALUES ('BD1', "
            "'BD100001', 1)");
        form = openForm<ar_frmprePay>();
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // Loaded before the log is cleared, so that a message from loading would not be counted
    // against the command.
    form->showscreen(number);
    script.clearLog();
    click(form.get(), command.toLatin1().constData());
    QCOMPARE(script.messages(), QStringList{expected});
    QCOMPARE(m_fx->count("locktable", {}), 0);
    QCOMPARE(form->mode(), 0);
}

// The number exists in arpayheader but with type PAY, so finding it takes more than the number:
// the window must look at the type as well.
void TestPrepayForm::otherKindIsNotFound() {
    // A payment the history lists: not a deposit.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, custname, amount) VALUES ('P00009', "
        "'PAY', 'C1', 'Acme', 10)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmprePay>();
    form->showscreen("P00009");
    QCOMPARE(script.messages(), QStringList{"Prepayment/Deposit Register # : P00009 not found!"});
    QVERIFY(!form->recordShown());
}

void TestPrepayForm::orderLockRefusedGivesTheDepositLockBack() {
    // Saved with an order, because editing such a deposit needs two locks, its own and that of the
    // order.
    const QString number = saveCustomerDeposit("SO1", "100");
    // Another computer, PC2, takes the order first. An empty answer means that the lock was
    // granted; a refusal would come back as text.
    QCOMPARE(desk::gServer->Sets_Lock("so", "Sales Order No.", "Sales Order Entry", "SO1", 1, "PC2",
                                      "ANN"),
             QString());
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmprePay>();
    form->showscreen(number);
    script.clearLog();
    click(form.get(), "btnEdit");
    // One message that names the holder of the lock, and the window stays in view mode.
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().value(0).contains("PC2"), qPrintable(script.messages().value(0)));
    QCOMPARE(form->mode(), 0);
    // Only the other computer's lock of the order is left.
    QCOMPARE(m_fx->count("locktable", {}), 1);
}

void TestPrepayForm::savedEditGivesTheOrderLockBack() {
    const QString number = saveCustomerDeposit("SO1", "100");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmprePay>();
    form->showscreen(number);
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    // One row for the deposit and one for its order SO1.
    QCOMPARE(m_fx->count("locktable", {}), 2);
    // The customer cannot be changed during this edit.
    QVERIFY(!child<QLineEdit>(form.get(), "txtCustNo")->isEnabled());
    setText(form.get(), "txtAmount", "120");
    form->txtAmount_LostFocus();
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->count("locktable", {}), 0);
    // Nothing has been applied, so the free amount follows the new total, from 100 to 120.
    QCOMPARE(m_fx->money("arpayheader", "unappliedamount", "transnum = ?", {number}),
             Money::fromDouble(120));
    // The order gets the difference, not the sum: 100 becomes 120, not 220.
    QCOMPARE(m_fx->money("so", "prepayment", "invno = 'SO1'"), Money::fromDouble(120));
    // A cancelled edit gives both back as well.
    click(form.get(), "btnEdit");
    // The same window can be edited again after a save, and takes both locks anew.
    QCOMPARE(m_fx->count("locktable", {}), 2);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(m_fx->count("locktable", {}), 0);
}

void TestPrepayForm::vendorCheckNumberProposedNotAdvanced() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start<ap_frmprePay>("txtVendNo", "V1", "100");
    // The default bank of checks proposes its next check number.
    QCOMPARE(text(form.get(), "txtAcctNo"), QString("BK1"));
    QCOMPARE(text(form.get(), "txtCardNo"), QString("001234"));
    // The vendor's check memo is the payments' only.
    QCOMPARE(text(form.get(), "txtMemo"), QString());
    // Each confirmation of the bank proposes it again.
    setText(form.get(), "txtCardNo", "555");
    // Stands for leaving the box of the bank. It overwrites the 555 just typed with the bank's own
    // next number.
    form->bankFields()->numberLeft();
    QCOMPARE(text(form.get(), "txtCardNo"), QString("001234"));
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    // The prepayment is stored with the proposed number, yet the bank still has 001234 as its next
    // check: saving does not use the number up.
    QCOMPARE(m_fx->count("apcheck", "type = 'PRE' AND bankid = 'BK1' AND cardno = '001234'"), 1);
    QCOMPARE(m_fx->nextCheck(), QString("001234"));
}

void TestPrepayForm::vendorPrepaymentWithoutBank() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start<ap_frmprePay>("txtVendNo", "V1", "100");
    setText(form.get(), "txtAcctNo", "");
    // Confirming an empty bank clears the way for a prepayment without one; the check number is
    // typed afterwards, since confirming a bank can replace it.
    form->bankFields()->numberLeft();
    setText(form.get(), "txtCardNo", "9");
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    const QString number = text(form.get(), "txtTransnum");
    // No bank may be stored as an empty text or as null, and both are accepted.
    QCOMPARE(m_fx->count("apcheck", "type = 'PRE' AND (bankid = '' OR bankid IS NULL)"), 1);
    form->showscreen(number);
    // Showing the record again looks up the missing bank and puts this text in place of its name.
    QCOMPARE(text(form.get(), "txtAcctName"), QString("** Not Found **"));
}

// Two refusals, one after the other: first for the mode, while the prepayment is not saved, then
// for the kind of payment, when it is saved but paid in cash.
void TestPrepayForm::vendorPrintRefusals() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start<ap_frmprePay>("txtVendNo", "V1", "100");
    script.clearLog();
    click(form.get(), "btnPrint");
    QCOMPARE(script.messages(), QStringList{"Check can't be printed while in Add or Edit Mode!"});
    // Changed before the save, so the stored record is no check and the second refusal is reached
    // in view mode.
    choosePayType(form.get(), "CASH");
    setText(form.get(), "txtCardNo", "R1");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    script.clearLog();
    click(form.get(), "btnPrint");
    QCOMPARE(script.messages(), QStringList{"Select a Check transaction first!"});
}

// In add mode an order brings its own vendor. In the edit of a stored prepayment the vendor is
// fixed, so PO1 of V2 is refused, its box emptied and V1 kept.
void TestPrepayForm::vendorOrderOfAnotherVendor() {
    const QString number = saveVendorPrepayment("100");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmprePay>();
    form->showscreen(number);
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    script.clearLog();
    setText(form.get(), "txtSoNo", "PO1");
    QCOMPARE(script.messages(),
             QStringList{"Purchase Order No.: PO1 does not belong to the selected Vendor!"});
    QCOMPARE(text(form.get(), "txtSoNo"), QString());
    QCOMPARE(text(form.get(), "txtVendNo"), QString("V1"));
}

// The line is inserted directly and the header is left alone, so 70 can only come from 100 less
// the 30 of the line. With 70 free the apply button stays on.
void TestPrepayForm::vendorUnappliedFromItsLines() {
    const QString number = saveVendorPrepayment("100");
    // The stored figure is not what counts: the amount less its lines.
    m_fx->db().execute(
        "INSERT INTO appay (transnum, transnumseq, type, invno, amount) VALUES "
        "(?, ?, 'P/A', 'P1', 30)",
        {number, number + "00001"});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmprePay>();
    form->showscreen(number);
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString("70.00"));
    QVERIFY(child<QPushButton>(form.get(), "btnApplyPayment")->isEnabled());
}

void TestPrepayForm::vendorCheckHandedToThePrintProgram() {
    const QString number = saveVendorPrepayment("100");
    QTemporaryDir reports;
    // The slash belongs to the setting, as file names are appended to it directly.
    desk::gReportsDir = reports.path() + "/";
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", desk::gReportsDir + "ckprint"));
    // Leaves the row inserted next as the one report for checks.
    m_fx->db().execute("DELETE FROM RptType WHERE Type = 'CHECK'");
    m_fx->db().execute("INSERT INTO RptType (Type, Number, Name) VALUES ('CHECK', 1, 'ckprint')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmprePay>();
    form->showscreen(number);
    click(form.get(), "btnPrint");
    QCOMPARE(script.messages(), QStringList());
    // This is how the program learns which check to print.
    QCOMPARE(IniFile::read(rptIni, "CheckPrint", "Number"), number);
    // The started program writes its process id under its own name; the test needs it to end the
    // program again.
    auto running = [&] { return IniFile::read(rptIni, "Running", "ckprint"); };
    // The program starts on its own time, so the entry is polled for. It is then killed, so that
    // it does not go on running after the test.
    QTRY_VERIFY(!running().isEmpty());
    ::kill(pid_t(running().toLongLong()), SIGKILL);
}

void TestPrepayForm::bouncedDepositRefused_data() {
    QTest::addColumn<bool>("voiding");
    QTest::newRow("edit") << false;
    QTest::newRow("void") << true;
}

// The bounce is a record of type NSF whose sono holds the number of the deposit. Edit and void
// both have to find it: a void is refused after its questions, an edit when it is saved.
void TestPrepayForm::bouncedDepositRefused() {
    QFETCH(bool, voiding);
    const QString number = saveCustomerDeposit("", "100");
    // A live bounce of the deposit.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, custname, amount, sono) VALUES "
        "('B00001', 'NSF', 'C1', 'Acme', 100, ?)",
        {number});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmprePay>();
    form->showscreen(number);
    const QString tail =
        voiding ? QString(" first ! Void canceled !") : QString(" first ! Update canceled !");
    if (voiding) {
        // Confirmation and reason are answered beforehand, so the void gets past its questions to
        // the refusal.
        script.answer(MsgAnswer::Yes).answerInput("memo");
        script.clearLog();
        click(form.get(), "btnDelete");
        QVERIFY(form->recordShown());
    } else {
        // Opening the edit is allowed; the bounce is noticed at the save.
        click(form.get(), "btnEdit");
        setText(form.get(), "txtMemo", "changed");
        script.clearLog();
        click(form.get(), "btnSave");
        // Refused with everything entered; the edit goes on under its lock.
        QCOMPARE(form->mode(), 2);
        QCOMPARE(text(form.get(), "txtMemo"), QString("changed"));
        // The refused edit is still open and has to be cancelled, or its lock would spoil the
        // count at the end.
        script.answer(MsgAnswer::Yes);
        click(form.get(), "btnCancel");
    }
    // Names the bounce to be voided first; only the tail tells edit and void apart.
    const QString refusal = "Error : Register No. " + number +
                            " has been bounced ! Void the Bounce Register No. : B00001" + tail;
    // Searched for in the log rather than compared with all of it, since questions may be logged
    // too.
    QVERIFY2(script.messages().contains(refusal), qPrintable(script.messages().join('|')));
    QCOMPARE(m_fx->count("arpayheader", "type = 'PRE'"), 1);
    QCOMPARE(m_fx->count("locktable", {}), 0);
}

// Voids a deposit that is partly applied. Lines, header, invoice and order all have to go back
// together, and no lock may remain.
void TestPrepayForm::voidGivesTheApplicationsBack() {
    const QString number = saveCustomerDeposit("SO1", "100");
    // 40 of it applied to invoice B (open 50).
    m_fx->db().execute(
        "INSERT INTO arpay (transnum, transnumseq, type, invno, custno, amount) VALUES (?, ?, "
        "'P/A', 'B', 'C2', 40)",
        {number, number + "00001"});
    m_fx->db().execute("UPDATE soinv SET balance = 10 WHERE invno = 'B'");
    // The three changes describe one application and must agree: 40 on the line, B down from 50 to
    // 10, and 60 of the 100 still free.
    m_fx->db().execute("UPDATE arpayheader SET unappliedamount = 60 WHERE transnum = ?", {number});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmprePay>();
    form->showscreen(number);
    // Yes to the question, then a text for the reason the void asks for.
    script.answer(MsgAnswer::Yes).answerInput("gone");
    click(form.get(), "btnDelete");
    QVERIFY(!form->recordShown());
    QCOMPARE(m_fx->count("arpayheader", {}), 0);
    QCOMPARE(m_fx->count("arpay", {}), 0);
    // The 40 of the deleted line returns to the invoice: 10 plus 40 is 50.
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'B'"), Money::fromDouble(50));
    // The order loses the whole deposit of 100, not just the free 60.
    QCOMPARE(m_fx->money("so", "prepayment", "invno = 'SO1'"), Money());
    QCOMPARE(m_fx->count("locktable", {}), 0);
}

// Two deposits are applied to the same invoice B, so a list chosen by invoice would show both;
// only the line of the deposit in view may appear.
void TestPrepayForm::viewAppliedListsThisDepositsLines() {
    const QString first = saveCustomerDeposit("", "100");
    const QString second = saveCustomerDeposit("", "50");
    for (const QString& number : {first, second})
        m_fx->db().execute(
            "INSERT INTO arpay (transnum, transnumseq, type, invno, custno, amount, paydate) "
            "VALUES (?, ?, 'P/A', 'B', 'C2', 10, '2026-03-02')",
            {number, number + "00001"});
    Dialogs::Script script;
    QStringList listed;
    // Registered before the click, because the list opens as a dialog inside it. The handler reads
    // the rows and then closes the dialog, which lets the click return.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        // Grid rows count from 1. Rows without a number in column 2 are blank and are left out.
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(2, r).isEmpty())
                listed << l.grid()->getText(2, r);
        d.reject();
    });
    auto form = openForm<ar_frmprePay>();
    form->showscreen(first);
    click(form.get(), "btnViewApplied");
    QCOMPARE(listed, QStringList{first});
}

void TestPrepayForm::registered() {
    for (const char* name : {"ar_frmprePay", "ap_frmprePay"}) {
        // makeScreen hands over a plain pointer without a parent, so the test takes ownership of
        // it.
        std::unique_ptr<QWidget> screen(desk::makeScreen(name, nullptr));
        QVERIFY2(qobject_cast<PrepaymentForm*>(screen.get()), name);
        // The object name must equal the name in the registry, letter case included.
        QCOMPARE(screen->objectName(), QString(name));
    }
}

// Takes the customer window twice, while adding and after the save, as the panel for applying
// belongs to the saved state; the vendor window is taken while adding.
void TestPrepayForm::render() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto customer = start<ar_frmprePay>("txtCustNo", "C1", "80");
    customer->grab().save(renderPath("prepay-customer-add.png"));
    // Filled in on the customer side only; the vendor's number is proposed by the bank.
    setText(customer.get(), "txtCardNo", "101");
    click(customer.get(), "btnSave");
    customer->grab().save(renderPath("prepay-customer-view.png"));
    auto vendor = start<ap_frmprePay>("txtVendNo", "V1", "100");
    vendor->grab().save(renderPath("prepay-vendor-add.png"));
    QVERIFY(QFile::exists(renderPath("prepay-vendor-add.png")));
}

QTEST_MAIN(TestPrepayForm)
#include "tst_prepayform.moc"
