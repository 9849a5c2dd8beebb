/*
 * Takes the vendor payment window from a new entry to the stored rows: start() opens an add, the
 * tests tick invoices or add account lines and save, and then compare the window, the script's log
 * and the apcheck, appay, glckdetail and poinv tables. saveCheck() goes the whole way for tests
 * that need a stored check to print, void or try to edit. Each test has its own PayoutFixture, and
 * init also sets back two desk globals. The script is created before the window, and clearLog() is
 * called ahead of a step whose messages are compared as a whole list, so that earlier boxes do not
 * count.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>

#include "base/IniFile.h"
#include "desktop/BankFields.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/ap/AccountLines.h"
#include "desktop/ap/ap_frmApPay.h"
#include "tests/desktop/PayoutFixture.h"
#include "ui/Focus.h"

// The vendor payment window: the proposed check number and the bank's next one, the total
// built from ticks, typed amounts and account lines, Other Payable, the account-line counters,
// the reconciliation guard and the check print hand-off.
class TestVendorPayment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkNumbers();
    void checkRefusedWithoutNextNumber();
    void longBankNameFromItsStart();
    void totalFromTicksAndTypedAmounts();
    void tickLeavesNoDiscountBesideTheOpenAmount_data();
    void tickLeavesNoDiscountBesideTheOpenAmount();
    void zeroTotalPassesTheSaveCheck();
    void missingBankSaysWhereItIsSet_data();
    void missingBankSaysWhereItIsSet();
    void appliedTotalsFollowThePayment();
    void totalCopiedIntoTheLabel();
    void memoLeftIntoTheShownTab_data();
    void memoLeftIntoTheShownTab();
    void enterMovesOn_data();
    void enterMovesOn();
    void accountLines();
    void refusedAccountKeepsTheAmount();
    void insertMode_data();
    void insertMode();
    void removal_data();
    void removal();
    void otherPayable();
    void vendorWithoutInvoicesPaysOnAccounts();
    void lineCounters();
    void editedLineOfZeroRemoved();
    void upAndDownAtTheEnds();
    void reconciledRefusedBeforeTheLock_data();
    void reconciledRefusedBeforeTheLock();
    void printCheck();
    void voidGivesTheInvoicesBack();
    void fiveHundredInvoices();
    void render();

private:
    std::unique_ptr<ap_frmApPay> start(const QString& vendor);
    // A saved check of V1 paying P1 in full with one account line of 25.00.
    QString saveCheck(const QString& checkNo = {});
    std::unique_ptr<PayoutFixture> m_fx;
};

void TestVendorPayment::initTestCase() {
    // A skip here ends the run before init has built a fixture.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestVendorPayment::init() {
    m_fx = std::make_unique<PayoutFixture>();
    // These two are globals of the process, set back so that a test does not begin with the dialog
    // result of the one before.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestVendorPayment::cleanup() {
    m_fx.reset();
}

// Opens the window in add mode and returns it to the caller, who owns it. With an empty vendor it
// stops there, for tests that enter the vendor themselves or pay somebody else.
std::unique_ptr<ap_frmApPay> TestVendorPayment::start(const QString& vendor) {
    auto form = openForm<ap_frmApPay>();
    click(form.get(), "btnAdd");
    if (!vendor.isEmpty()) {
        setText(form.get(), "txtVendNo", vendor);
        // setText does not leave the box, so the handler that loads the vendor's invoices and
        // default account is called here, and runs before invokeMethod returns. It is found by
        // name at run time: a wrong name would give a warning and a window with no vendor loaded,
        // not a build error.
        QMetaObject::invokeMethod(form.get(), "txtCustNo_LostFocus");
    }
    return form;
}

// Fills the entry boxes and confirms them as the OK button does. Whether the line is appended,
// inserted or refused is decided by AccountLines, so callers check the rows or the total. The name
// is filled in by hand because setText on the account does not leave the box, which is what loads
// the name.
void addAccountLine(ap_frmApPay* form, const QString& account, const QString& amount) {
    AccountLines* l = form->accountLines();
    l->txtAcctNo->setText(account);
    l->txtAcctName->setText("Line " + account);
    l->txtAcctAmount->setText(amount);
    l->btnOK_Click();
}

// The script and the window are locals and gone at the return, so callers reopen the check from
// the database by the number returned. An empty checkNo keeps the number that the window proposed.
QString TestVendorPayment::saveCheck(const QString& checkNo) {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    if (!checkNo.isEmpty())
        setText(form.get(), "txtCardNo", checkNo);
    // Row 1 is P1 with 100.00 open; with the account line of 25.00 the check comes to 125.00.
    gridOf(form.get())->setTicked(1, true);
    addAccountLine(form.get(), "6100", "25");
    click(form.get(), "btnSave");
    // The check macros of Qt Test leave a failing function with a plain return, which a function
    // returning a QString cannot do. A refused save is therefore only reported, with the messages
    // that explain it, and the caller's own checks fail afterwards.
    if (form->mode() != 0)
        qWarning() << "not saved" << script.messages();
    return text(form.get(), "txtTransnum");
}

void TestVendorPayment::checkNumbers() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    {
        // This window is dropped without a save, and the check saved next still gets 001234:
        // proposing a number does not use it up.
        auto form = start("V1");
        QCOMPARE(text(form.get(), "txtBankNo"), QString("BK1"));
        QCOMPARE(text(form.get(), "txtBankName"), QString("First Bank"));
        QCOMPARE(text(form.get(), "txtCardNo"), QString("001234"));
    }
    const QString number = saveCheck();
    QCOMPARE(m_fx->db()
                 .query("SELECT cardno, bankid FROM apcheck WHERE transnum = ?", {number})
                 .text(u"cardno"),
             QString("001234"));
    // The save used the proposed number, so the bank's next one goes from 001234 to 001235 and
    // keeps its leading zeros.
    QCOMPARE(m_fx->nextCheck(), QString("001235"));
    {
        auto form = start("V1");
        QCOMPARE(text(form.get(), "txtCardNo"), QString("001235"));
    }
    // A number typed otherwise leaves the bank's next one.
    saveCheck("777");
    QCOMPARE(m_fx->nextCheck(), QString("001235"));
}

void TestVendorPayment::longBankNameFromItsStart() {
    const QString name = "Harbor Trust or First Bank - Operating";
    m_fx->db().execute("UPDATE glacct SET uname = ? WHERE uid = 'BK1'", {name});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    auto* box = child<QLineEdit>(form.get(), "txtBankName");
    QCOMPARE(box->text(), name);
    // Guards the premise: if the name fitted into the box, its start would show wherever the
    // cursor stood.
    QVERIFY(box->fontMetrics().horizontalAdvance(name) > box->width());
    // A line edit scrolls to its cursor, and setText leaves the cursor at the end, which would
    // show the tail of a long name. Position 0 keeps the start in view.
    QCOMPARE(box->cursorPosition(), 0);
}

void TestVendorPayment::checkRefusedWithoutNextNumber() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    auto* cardNo = child<QLineEdit>(form.get(), "txtCardNo");
    // BK1's proposed number is taken out first, so an empty box after the change of bank shows
    // that BK2 proposed none.
    cardNo->clear();
    setText(form.get(), "txtBankNo", "BK2");
    // Called by hand because setText does not leave the bank box. It loads the bank's name; BK2
    // has no next check number, so the check box stays empty.
    form->bankFields()->numberLeft();
    QCOMPARE(text(form.get(), "txtBankName"), QString("Second Bank"));
    QCOMPARE(cardNo->text(), QString());
    // A number typed by hand does not replace the setup: the save is refused all the same, the
    // window stays in add mode and no check is stored.
    cardNo->setText("55");
    gridOf(form.get())->setTicked(1, true);
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"Please setup the Next Check No. for the selected bank!"});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->count("apcheck", {}), 0);
}

void TestVendorPayment::totalFromTicksAndTypedAmounts() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmApPay>();
    click(form.get(), "btnAdd");
    // Nothing applied yet and no total: Auto Apply has no amount to go by.
    click(form.get(), "btnAutoApply");
    QCOMPARE(script.messages(), QStringList{"Enter Amount Paid first!"});
    setText(form.get(), "txtVendNo", "V1");
    form->txtCustNo_LostFocus();
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->rows(), 2);
    // Column 1 the vendor's reference, column 16 the invoice.
    QCOMPARE(g->cell(PaymentGrid::Invoice, 1), QString("VREF1"));
    QCOMPARE(g->cell(PaymentGrid::kVendorKey, 1), QString("P1"));
    // P1 has 100.00 open, so the tick brings the total to 100.00, and taking it back brings it to
    // zero.
    g->setTicked(1, true);
    QCOMPARE(text(form.get(), "txtAmount"), QString("100.00"));
    g->setTicked(1, false);
    // Zero is written without a digit before the point, so the text to compare is ".00" and not
    // "0.00".
    QCOMPARE(text(form.get(), "txtAmount"), QString(".00"));
    g->setTicked(1, true);
    typeApplied(form.get(), 1, "60");
    QCOMPARE(text(form.get(), "txtAmount"), QString("60.00"));
    // The total is all applied: nothing is left unapplied.
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    // P1 had 100.00 open and 60.00 was applied, which leaves 40.00 on the invoice and makes a
    // check of 60.00.
    QCOMPARE(m_fx->money("poinv", "balance", "invno = 'P1'"), Money::fromDouble(40));
    QCOMPARE(m_fx->money("apcheck", "amount", "custno = 'V1'"), Money::fromDouble(60));
}

// Write Checks with an invoice of 190.00 whose terms give 3.80 until tomorrow: a tick applies
// the whole open amount with no discount beside it; a lowered amount takes the discount; an
// amount typed and then its "Paid?" clicked stays. The check is never more than the invoice
// less the discount taken, and the invoice ends at 0.
void TestVendorPayment::tickLeavesNoDiscountBesideTheOpenAmount_data() {
    // "how" picks the steps the test takes; the other two columns are the texts expected in the
    // grid's cells, where an empty discount means a blank cell and not ".00".
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QString>("discount");
    QTest::newRow("tick") << "tick"
                          << "190.00"
                          << "";
    // 186.20 is 190.00 less 3.80: check and discount together close the invoice.
    QTest::newRow("tick, then the amount lowered") << "lower"
                                                   << "186.20"
                                                   << "3.80";
    QTest::newRow("amount typed, then Paid? clicked") << "click"
                                                      << "186.20"
                                                      << "3.80";
    QTest::newRow("Paid? clicked on an empty amount") << "click empty"
                                                      << "190.00"
                                                      << "";
}

void TestVendorPayment::tickLeavesNoDiscountBesideTheOpenAmount() {
    QFETCH(QString, how);
    QFETCH(QString, applied);
    QFETCH(QString, discount);
    m_fx->db().execute(
        "UPDATE poinv SET terms = '2P10', total = 190, balance = 190 WHERE invno = 'P1'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->cell(PaymentGrid::Open, 1), QString("190.00"));
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), QString("3.80"));
    if (how == "tick" || how == "lower") {
        g->setTicked(1, true);
        // The tick applies all of the 190.00, so the 3.80 offered a moment ago has to leave the
        // cell; both together would make 193.80 on an invoice of 190.00.
        QCOMPARE(g->cell(PaymentGrid::Discount, 1), QString());
        if (how == "lower")
            typeApplied(form.get(), 1, "186.20");
    } else {
        // For "click empty" a null text is passed, so nothing is in the amount when the tick is
        // clicked, and the click applies the full 190.00.
        typeThenClickTick(form.get(), 1, how == "click" ? "186.20" : QString());
    }
    QVERIFY(g->ticked(1));
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), applied);
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), discount);
    QCOMPARE(text(form.get(), "txtAmount"), applied);
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    // The invoice ends at zero either way: 190.00 + 0, or 186.20 + 3.80.
    QCOMPARE(m_fx->money("poinv", "balance", "invno = 'P1'"), Money());
    QCOMPARE(m_fx->money("apcheck", "amount", "custno = 'V1'"), *Money::parse(applied));
    // A blank discount cell is stored as zero, so the empty text is compared as Money() and not
    // parsed.
    QCOMPARE(m_fx->money("appay", "dc", "invno = 'P1'"),
             discount.isEmpty() ? Money() : *Money::parse(discount));
}

void TestVendorPayment::zeroTotalPassesTheSaveCheck() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    gridOf(form.get())->setTicked(1, true);
    // A tick that is taken back leaves ".00" in the total box. The save accepts that as an amount
    // and stores a check of zero without a message.
    gridOf(form.get())->setTicked(1, false);
    QCOMPARE(text(form.get(), "txtAmount"), QString(".00"));
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->money("apcheck", "amount", "custno = 'V1'"), Money());
}

// A new company's vendor payment: the pay type has no default bank, or the company no bank.
void TestVendorPayment::missingBankSaysWhereItIsSet_data() {
    // "banks" tells whether the company keeps its bank accounts. With them the message points to
    // the default bank of the pay type, without them to the bank setup.
    QTest::addColumn<bool>("banks");
    QTest::addColumn<QString>("message");
    QTest::newRow("no default bank")
        << true
        << QStringLiteral(
               "Must have a Bank G/L Account No !\nNo default bank is set for pay type CHECK: set "
               "one "
               "in Account Payable > Setup > Default Bank Setup ( for Expenses ).");
    QTest::newRow("no bank account") << false
                                     << QStringLiteral(
                                            "Must have a Bank G/L Account No !\nThe company has no "
                                            "bank account yet: add one in Banking > Bank Setup.");
}

void TestVendorPayment::missingBankSaysWhereItIsSet() {
    QFETCH(bool, banks);
    QFETCH(QString, message);
    // The default bank is emptied for both rows, so the one difference between them is whether a
    // bank account exists at all.
    m_fx->db().execute("UPDATE apcheckdefault SET uid = '', uname = ''");
    if (!banks)
        m_fx->db().execute("DELETE FROM glacct WHERE accttype = 'Bank'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    // The box is emptied whatever start() put into it, so the save is certain to find no bank.
    setText(form.get(), "txtBankNo", QString());
    // With an invoice ticked there is something to pay, so the missing bank is the one message
    // expected.
    gridOf(form.get())->setTicked(1, true);
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(m_fx->count("apcheck", "custno = 'V1'"), 0);
}

void TestVendorPayment::appliedTotalsFollowThePayment() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    gridOf(form.get())->setTicked(1, true);
    gridOf(form.get())->setTicked(2, true);
    addAccountLine(form.get(), "6100", "100");
    // 100.00 for P1, 50.00 for P2 and 100.00 for the account line make 250.00.
    QCOMPARE(text(form.get(), "txtAmount"), QString("250.00"));
    QCOMPARE(labelText(form.get(), "lblAppliedAmount"), QString("250.00"));
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    // The save puts the window back into view mode, and the applied and unapplied labels must
    // still match the payment stored.
    QCOMPARE(labelText(form.get(), "lblAppliedAmount"), QString("250.00"));
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
}

void TestVendorPayment::accountLines() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    AccountLines* l = form->accountLines();
    // The vendor's default account waits in the entry.
    QCOMPARE(l->txtAcctNo->text(), QString("6100"));
    QCOMPARE(l->txtAcctName->text(), QString("Freight"));
    l->txtAcctAmount->setText("50");
    l->btnOK_Click();
    QCOMPARE(text(form.get(), "txtAmount"), QString("50.00"));
    // Loads row 1 back into the entry boxes. The account is then read-only, so OK changes the
    // amount of that row and adds no second one: the total goes from 50.00 to 80.00 and not to
    // 130.00.
    l->LoadGridRowToEditBoxes(AccountLines::Amount, 1);
    QVERIFY(l->txtAcctNo->isReadOnly());
    l->txtAcctAmount->setText("80");
    l->btnOK_Click();
    QCOMPARE(l->rows(), 1);
    QCOMPARE(l->cell(AccountLines::Amount, 1), QString("80.00"));
    QCOMPARE(text(form.get(), "txtAmount"), QString("80.00"));
    // A line without an amount is refused.
    script.clearLog();
    l->txtAcctNo->setText("6200");
    // The amount box is empty again once the line before was taken, so an account alone is refused
    // and the grid keeps its one row.
    l->btnOK_Click();
    QCOMPARE(script.messages(), QStringList{"Amount is required!"});
    QCOMPARE(l->rows(), 1);
}

// A refused account number empties the account alone: the amount typed beside it stays.
void TestVendorPayment::refusedAccountKeepsTheAmount() {
    // 1300 exists but is an Asset account. The "not found" expected further down comes from its
    // type and not from a missing row.
    m_fx->db().execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('1300', 'Inventory', 'Asset')");
    m_fx->db().execute(
        "INSERT INTO vendor (uid, uname, defglacct) VALUES ('V3', 'Vend Three', '1300')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // The window opens without a vendor because this test moves the real focus: the handlers for
    // leaving a box run by themselves, in the order a user would cause.
    auto form = start({});
    AccountLines* l = form->accountLines();
    auto* vendor = child<QLineEdit>(form.get(), "txtVendNo");
    vendor->setFocus();
    // setFocus takes effect once the window is active, so the test waits before it types. A box
    // that never had the focus is not left either, and its handler would not run.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), vendor, 30000);
    vendor->setText("V3");
    l->txtAcctNo->setFocus();
    // The vendor's default account is no expense account.
    QTRY_COMPARE_WITH_TIMEOUT(script.messages(), QStringList{"Account No : 1300 not found!"},
                              30000);
    QCOMPARE(l->txtAcctNo->text(), QString());
    // The refusal also brings the focus back to the account box, where the next number is
    // expected.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), l->txtAcctNo, 30000);
    // The same message is expected a second time; without this the first one would satisfy the
    // later wait at once.
    script.clearLog();
    // An expense account, its name loaded when the box is left; then the amount.
    l->txtAcctNo->setText("6100");
    l->txtAcctAmount->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(l->txtAcctName->text(), QString("Freight"), 30000);
    // This amount is the one that must survive the refusal of the account.
    l->txtAcctAmount->setText("40.00");
    // Back in the account box, an account that is no expense account.
    l->txtAcctNo->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), l->txtAcctNo, 30000);
    l->txtAcctNo->setText("1300");
    l->txtAcctAmount->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(script.messages(), QStringList{"Account No : 1300 not found!"},
                              30000);
    // The number and the name go together, so no name stays beside an empty account, while the
    // 40.00 is kept.
    QCOMPARE(l->txtAcctNo->text(), QString());
    QCOMPARE(l->txtAcctName->text(), QString());
    QCOMPARE(l->txtAcctAmount->text(), QString("40.00"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), l->txtAcctNo, 30000);
    // An expense account then takes the line with the amount typed.
    l->txtAcctNo->setText("6200");
    l->txtAcctAmount->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(l->txtAcctName->text(), QString("Repairs"), 30000);
    l->btnOK_Click();
    QCOMPARE(l->rows(), 1);
    QCOMPARE(l->cell(AccountLines::Account, 1), QString("6200"));
    QCOMPARE(l->cell(AccountLines::Amount, 1), QString("40.00"));
    // The list still holds the one refusal since clearLog, so neither 6200 nor the OK raised a
    // box.
    QCOMPARE(script.messages(), QStringList{"Account No : 1300 not found!"});
}

void TestVendorPayment::insertMode_data() {
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QStringList>("accounts");
    // Three lines on 6100 are there and row 2 is active when 6200 is added. Pressed, it goes in at
    // row 2 and moves the others down; released, it goes to the end.
    QTest::newRow("pressed") << true << QStringList{"6100", "6200", "6100", "6100"};
    QTest::newRow("released") << false << QStringList{"6100", "6100", "6100", "6200"};
}

void TestVendorPayment::insertMode() {
    QFETCH(bool, pressed);
    QFETCH(QStringList, accounts);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // V2 has no open invoices, so the total comes from the account lines alone.
    auto form = start("V2");
    AccountLines* l = form->accountLines();
    for (const char* a : {"10", "20", "30"})
        addAccountLine(form.get(), "6100", a);
    l->ribbonInsert->setChecked(pressed);
    QCOMPARE(l->insertMode(), pressed);
    // The column comes first, then the row: this is row 2, the place where an insert goes.
    l->grid()->setActiveCell(1, 2);
    addAccountLine(form.get(), "6200", "5");
    QStringList got;
    for (int r = 1; r <= l->rows(); ++r)
        got << l->cell(AccountLines::Account, r);
    QCOMPARE(got, accounts);
    // 10 + 20 + 30 + 5 is 65.00, wherever the line was put.
    QCOMPARE(text(form.get(), "txtAmount"), QString("65.00"));
}

void TestVendorPayment::removal_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");
    QTest::newRow("yes") << true << 0 << ".00";
    QTest::newRow("no") << false << 1 << "80.00";
}

void TestVendorPayment::removal() {
    QFETCH(bool, yes);
    QFETCH(int, rows);
    QFETCH(QString, total);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V2");
    addAccountLine(form.get(), "6100", "80");
    AccountLines* l = form->accountLines();
    l->grid()->setActiveCell(1, 1);
    script.clearLog();
    // acknowledgeOkBoxes takes care of plain Ok boxes; a question with Yes and No needs its own
    // answer, queued before the button.
    script.answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
    l->btnRemove_Click();
    QCOMPARE(script.messages(), QStringList{"Delete Current Row :1 ?"});
    QCOMPARE(l->rows(), rows);
    // After Yes the total follows the removed line down to ".00"; after No the row and its 80.00
    // stay.
    QCOMPARE(text(form.get(), "txtAmount"), total);
}

// The label over the tabs shows the total box's text whatever changes it.
void TestVendorPayment::totalCopiedIntoTheLabel() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    auto* copy = child<QLabel>(form.get(), "lblAmount");
    // Compared before anything is entered as well, so the label must start out equal and not just
    // catch up with the first change.
    QCOMPARE(copy->text(), text(form.get(), "txtAmount"));
    gridOf(form.get())->setTicked(1, true);
    QCOMPARE(copy->text(), QString("100.00"));
    addAccountLine(form.get(), "6100", "25");
    QCOMPARE(copy->text(), QString("125.00"));
    QCOMPARE(copy->text(), text(form.get(), "txtAmount"));
    QVERIFY(copy->isVisible());
    // Cancel asks before it drops an entry in progress, so the Yes has to be queued first.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(copy->text(), text(form.get(), "txtAmount"));
}

void TestVendorPayment::memoLeftIntoTheShownTab_data() {
    QTest::addColumn<int>("tab");
    // Holds the object name of the widget that should get the focus: the invoice grid on tab 0,
    // the account box on tab 1.
    QTest::addColumn<QString>("focus");
    QTest::newRow("invoices") << 0 << "fGrid";
    QTest::newRow("account lines") << 1 << "txtAcctNo";
}

// Tab from the memo goes on into the tab shown.
void TestVendorPayment::memoLeftIntoTheShownTab() {
    QFETCH(int, tab);
    QFETCH(QString, focus);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    child<QTabWidget>(form.get(), "SSTab1")->setCurrentIndex(tab);
    auto* memo = child<QLineEdit>(form.get(), "txtMemo");
    memo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    // The next stop is not fixed: it depends on which tab is in front when the key is pressed.
    QTest::keyClick(memo, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    // The highlight has to go with the focus; otherwise two boxes would look active.
    QVERIFY(!Focus::isHighlighted(memo));
}

void TestVendorPayment::enterMovesOn_data() {
    QTest::addColumn<bool>("otherPayable");
    QTest::addColumn<QString>("from");
    QTest::newRow("Payable to Vendor") << false << "Option1";
    QTest::newRow("Other Payable") << true << "Option2";
    QTest::newRow("Pay To") << true << "txtPayTo";
}

// Enter in the kind buttons and in the payee box moves on as Tab does; the payee box is
// highlighted while it has the focus.
void TestVendorPayment::enterMovesOn() {
    QFETCH(bool, otherPayable);
    QFETCH(QString, from);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start({});
    // The payee box belongs to Other Payable, so that kind is chosen before the focus goes there.
    if (otherPayable)
        child<QRadioButton>(form.get(), "Option2")->click();
    auto* w = form->findChild<QWidget*>(from);
    QVERIFY(w);
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
    if (from == "txtPayTo")
        QVERIFY(Focus::isHighlighted(w));
    QTest::keyClick(w, Qt::Key_Return);
    // The check is that the focus leaves the widget; where it arrives is not tested here.
    QTRY_VERIFY(QApplication::focusWidget() != w);
    // Enter must not press the button it leaves, so the kind is the same as before.
    QCOMPARE(child<QRadioButton>(form.get(), "Option2")->isChecked(), otherPayable);
    if (from == "txtPayTo")
        QVERIFY(!Focus::isHighlighted(w));
}

void TestVendorPayment::otherPayable() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V1");
    QCOMPARE(gridOf(form.get())->rows(), 2);
    // Changing the kind starts the payment over: the vendor, its invoices and its account lines
    // all go, so nothing of V1 can end up in a payment to somebody else.
    child<QRadioButton>(form.get(), "Option2")->click();
    QVERIFY(child<QLineEdit>(form.get(), "txtVendNo")->isHidden());
    QVERIFY(!child<QLineEdit>(form.get(), "txtPayTo")->isHidden());
    QCOMPARE(text(form.get(), "txtVendNo"), QString());
    QCOMPARE(gridOf(form.get())->rows(), 0);
    QCOMPARE(form->accountLines()->rows(), 0);
    click(form.get(), "btnSave");
    // value(0) gives an empty string when there was no message, so the comparison fails in the
    // normal way instead of reading past the end of the list.
    QCOMPARE(script.messages().value(0), QString("Pay To information is required!"));
    setText(form.get(), "txtPayTo", "City Water");
    addAccountLine(form.get(), "6200", "45");
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    const QString number = text(form.get(), "txtTransnum");
    const Recordset r =
        m_fx->db().query("SELECT custno, custname FROM apcheck WHERE transnum = ?", {number});
    // Without a vendor custno stays empty and the payee's name goes into custname.
    QCOMPARE(r.text(u"custno"), QString());
    QCOMPARE(r.text(u"custname"), QString("City Water"));
    // A second window reads the payment from the database, so the checks do not see what the first
    // one still holds. A payment stored without a vendor comes back as Other Payable with the
    // account lines in front.
    auto again = openForm<ap_frmApPay>();
    again->showscreen(number);
    QVERIFY(child<QRadioButton>(again.get(), "Option2")->isChecked());
    QCOMPARE(text(again.get(), "txtPayTo"), QString("City Water"));
    QCOMPARE(child<QTabWidget>(again.get(), "SSTab1")->currentIndex(), 1);
    // A stored payment's tabs turn in view mode.
    QVERIFY(child<QTabWidget>(again.get(), "SSTab1")->isEnabled());
    QCOMPARE(again->accountLines()->rows(), 1);
    // The kind of a saved payment stays.
    click(again.get(), "btnEdit");
    QCOMPARE(again->mode(), 2);
    QVERIFY(!child<QRadioButton>(again.get(), "Option1")->isEnabled());
    QVERIFY(!child<QRadioButton>(again.get(), "Option2")->isEnabled());
}

void TestVendorPayment::vendorWithoutInvoicesPaysOnAccounts() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V2");
    // Finding no open invoices raises no box; the window accepts the vendor and turns to the
    // account lines by itself.
    QCOMPARE(script.messages(), QStringList());
    QVERIFY(form->partyValid());
    QCOMPARE(child<QTabWidget>(form.get(), "SSTab1")->currentIndex(), 1);
    addAccountLine(form.get(), "6100", "10");
    // A line of 0 between two real ones, to see what it does to the numbering and to the rows
    // stored.
    addAccountLine(form.get(), "6200", "0");
    addAccountLine(form.get(), "6100", "5");
    Recordset lines = AccountLines::record();
    // Fills a loose record with lines under a made-up key, so the numbers can be read before the
    // save; nothing is written to the database by this test until btnSave.
    form->accountLines()->fillLines(lines, "K1", QDate(2026, 1, 2));
    QList<int> numbers;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        numbers << lines.toInt(u"linenum");
    // A line of 0 uses up no number: 10 gets 1, the 0 repeats 1 and 5 gets 2.
    QCOMPARE(numbers, (QList<int>{1, 1, 2}));
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    // The line of 0 is left out of the rows, and the check is 10 + 5 = 15.00.
    QCOMPARE(m_fx->count("glckdetail", {}), 2);
    QCOMPARE(m_fx->money("apcheck", "amount", "custno = 'V2'"), Money::fromDouble(15));
}

void TestVendorPayment::lineCounters() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // Both payments are written straight into the table, not reconciled, so that Edit is not
    // refused. K00009 gets four lines of 10 for its 40, K00010 gets none.
    m_fx->db().execute(
        "INSERT INTO apcheck (transnum, type, custno, custname, bankid, paytype, paysubtype, "
        "cardno, amount, paymentdate, bposted) VALUES ('K00009', 'PAY', 'V2', 'Vend Two', 'BK1', "
        "'CHECK', 'CHECK', '9', 40, ?, 0), ('K00010', 'PAY', 'V2', 'Vend Two', 'BK1', 'CHECK', "
        "'CHECK', '10', 0, ?, 0)",
        {Clock::today(), Clock::today()});
    // A line's key is the payment number followed by four digits: for i = 1 the text becomes
    // K000090001, which is K00009 and 0001.
    for (int i = 1; i <= 4; ++i)
        m_fx->db().execute(
            "INSERT INTO glckdetail (autonum, invno, linenum, itemno, amount) VALUES (?, "
            "'K00009', ?, '6100', 10)",
            {QString("K0000900%1").arg(i, 2, 10, QChar('0')), i});
    auto form = openForm<ap_frmApPay>();
    form->showscreen("K00009");
    QCOMPARE(form->accountLines()->rows(), 4);
    click(form.get(), "btnEdit");
    // The counter holds the last line number in use, so a line added now would continue after
    // 0004.
    QCOMPARE(form->accountLines()->txtLastAcctAutoNo->text(), QString("0004"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    form->showscreen("K00010");
    click(form.get(), "btnEdit");
    // K00010 has no lines, so the counter must go back to 0000 and not keep the 0004 of the
    // payment shown before.
    QCOMPARE(form->accountLines()->txtLastAcctAutoNo->text(), QString("0000"));
}

void TestVendorPayment::editedLineOfZeroRemoved() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QString number;
    {
        auto form = start("V2");
        addAccountLine(form.get(), "6100", "10");
        addAccountLine(form.get(), "6200", "20");
        click(form.get(), "btnSave");
        number = text(form.get(), "txtTransnum");
    }
    auto form = openForm<ap_frmApPay>();
    form->showscreen(number);
    click(form.get(), "btnEdit");
    AccountLines* l = form->accountLines();
    // A saved line is not removed in edit mode; its amount goes to 0 instead.
    l->grid()->setActiveCell(1, 1);
    script.clearLog();
    l->btnRemove_Click();
    QCOMPARE(l->rows(), 2);
    QVERIFY(script.messages().value(0).contains("Set its amount to 0"));
    // Row 1 goes back into the boxes and gets the amount 0; unlike a new line, a saved one may be
    // set to 0 so that the save takes it out.
    l->LoadGridRowToEditBoxes(AccountLines::Amount, 1);
    l->txtAcctAmount->setText("0");
    l->btnOK_Click();
    addAccountLine(form.get(), "6100", "7");
    // 0 + 20 + 7 makes 27.00; the line at 0 is still in the grid but adds nothing.
    QCOMPARE(text(form.get(), "txtAmount"), QString("27.00"));
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QStringList keys;
    for (Recordset r = m_fx->db().query(
             "SELECT autonum FROM glckdetail WHERE invno = ? ORDER BY autonum", {number});
         !r.eof(); r.moveNext())
        keys << r.text(u"autonum");
    // The 10.00 line had 0001 and was deleted because of its 0. The number is not given out again:
    // the new line of 7 is 0003 beside the untouched 0002.
    QCOMPARE(keys, (QStringList{number + "0002", number + "0003"}));
    // The raised counter comes back to the window.
    QCOMPARE(l->txtLastAcctAutoNo->text(), QString("0003"));
}

void TestVendorPayment::upAndDownAtTheEnds() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("V2");
    AccountLines* l = form->accountLines();
    addAccountLine(form.get(), "6100", "10");
    addAccountLine(form.get(), "6200", "20");
    l->LoadGridRowToEditBoxes(AccountLines::Amount, 1);
    l->MoveAccountLineByKey(Qt::Key_Down);
    QCOMPARE(l->txtLineNo->text(), QString("2"));
    // Down from the last line leaves the lines: the boxes are emptied for a new one and the
    // account can be typed again.
    l->MoveAccountLineByKey(Qt::Key_Down);
    QCOMPARE(l->txtLineNo->text(), QString());
    QVERIFY(!l->txtAcctNo->isReadOnly());
    l->LoadGridRowToEditBoxes(AccountLines::Amount, 1);
    // Up from the first line does the same as Down from the last: it ends in an empty entry
    // instead of going round to the other end.
    l->MoveAccountLineByKey(Qt::Key_Up);
    QCOMPARE(l->txtAcctNo->text(), QString());
}

void TestVendorPayment::reconciledRefusedBeforeTheLock_data() {
    QTest::addColumn<QString>("command");
    // The message begins alike for both commands; the tail names what was refused.
    QTest::addColumn<QString>("tail");
    QTest::newRow("edit") << "btnEdit"
                          << " , This transaction cannot be edited!";
    QTest::newRow("void") << "btnDelete"
                          << " , This transaction cannot be voided!";
}

void TestVendorPayment::reconciledRefusedBeforeTheLock() {
    QFETCH(QString, command);
    QFETCH(QString, tail);
    const QString number = saveCheck();
    // The check is marked as reconciled in the table before the window loads it. R7 is the
    // reference that the message has to quote.
    m_fx->db().execute("UPDATE apcheck SET bposted = 1, btransnum = 'R7' WHERE transnum = ?",
                       {number});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmApPay>();
    form->showscreen(number);
    // No Yes is queued for the void, so the refusal has to come before any question about it.
    click(form.get(), command.toLatin1().constData());
    QCOMPARE(
        script.messages(),
        QStringList{"This transaction has been reconciled already! Bank Rec. REF # : R7" + tail});
    // No row in locktable and mode 0: the refused command left nothing behind that would keep
    // others from the payment.
    QCOMPARE(m_fx->count("locktable", {}), 0);
    QCOMPARE(form->mode(), 0);
}

void TestVendorPayment::printCheck() {
    const QString number = saveCheck();
    // The reports folder and everything written into it are removed when the test returns.
    QTemporaryDir reports;
    desk::gReportsDir = reports.path() + "/";
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmApPay>();
    // Nothing shown, then the entry: refused.
    click(form.get(), "btnPrint");
    click(form.get(), "btnAdd");
    click(form.get(), "btnPrint");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    // The question asked by Cancel is in the list too, so only the first two messages are
    // compared.
    QCOMPARE(script.messages().mid(0, 2),
             (QStringList{"Select a Check transaction first!",
                          "Check can't be printed while in Add or Edit Mode!"}));
    form->showscreen(number);
    // Without a CHECK report type nothing happens.
    m_fx->db().execute("DELETE FROM RptType WHERE Type = 'CHECK'");
    script.clearLog();
    click(form.get(), "btnPrint");
    QCOMPARE(script.messages(), QStringList());
    // Without a report type the click must not leave a check number behind either; a missing entry
    // reads as an empty text.
    QCOMPARE(IniFile::read(rptIni, "CheckPrint", "Number"), QString());
    QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", desk::gReportsDir + "ckprint"));
    m_fx->db().execute("INSERT INTO RptType (Type, Number, Name) VALUES ('CHECK', 1, 'ckprint')");
    // A Running entry of a process that is gone counts as not running.
    IniFile::write(rptIni, "Running", "ckprint", "999999");
    click(form.get(), "btnPrint");
    QCOMPARE(script.messages(), QStringList());
    // The check is handed over through the ini file: its number under CheckPrint and the report's
    // name under WindowState.
    QCOMPARE(IniFile::read(rptIni, "CheckPrint", "Number"), number);
    QCOMPARE(IniFile::read(rptIni, "WindowState", "Normal"), QString("ckprint"));
    auto running = [&] { return IniFile::read(rptIni, "Running", "ckprint"); };
    // The start is not finished when the click returns, so the test waits until the entry is
    // neither empty nor the old 999999.
    QTRY_VERIFY(!running().isEmpty() && running() != "999999");
    // Kept for the kill at the end of the test, since nothing else here stops the report process.
    const QString pid = running();
    click(form.get(), "btnPrint");
    // Reads the whole log again at each call. A log that cannot be opened yet gives an empty text,
    // so the wait goes on instead of failing.
    auto logged = [&] {
        QFile log(desk::gReportsDir + "launch.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    QTRY_VERIFY(logged().contains("restored"));
    // The second print found the report running and brought it back, so the log has one start for
    // two clicks.
    QCOMPARE(logged().count("started"), 1);
    ::kill(pid_t(pid.toLongLong()), SIGKILL);
}

void TestVendorPayment::voidGivesTheInvoicesBack() {
    const QString number = saveCheck();
    QCOMPARE(m_fx->money("poinv", "balance", "invno = 'P1'"), Money());
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmApPay>();
    form->showscreen(number);
    // The answers are used in this order: Yes to the question, then the text "lost", which is
    // stored as the Memo of the voided check.
    script.answer(MsgAnswer::Yes).answerInput("lost");
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->count("apcheck", {}), 0);
    QCOMPARE(m_fx->count("glckdetail", {}), 0);
    QCOMPARE(m_fx->count("apcheckvoid", "Memo = 'lost'"), 1);
    // The check had paid P1 in full, so the void takes the balance from zero back to 100.00.
    QCOMPARE(m_fx->money("poinv", "balance", "invno = 'P1'"), Money::fromDouble(100));
    // The void is over, and no lock row remains after it.
    QCOMPARE(m_fx->count("locktable", {}), 0);
    // The void leaves the bank's next check number.
    QCOMPARE(m_fx->nextCheck(), QString("001235"));
}

void TestVendorPayment::fiveHundredInvoices() {
    // The fixture's own invoices go first, so the grid holds exactly the 500 made here.
    m_fx->db().execute("DELETE FROM poinv");
    // The 500 rows are written in one transaction instead of being committed one by one.
    m_fx->db().begin();
    for (int i = 0; i < 500; ++i)
        m_fx->purchase(QString("Q%1").arg(i, 5, 10, QChar('0')), "V1", 10, 10, 1);
    m_fx->db().commit();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmApPay>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtVendNo", "V1");
    form->txtCustNo_LostFocus();
    QCOMPARE(gridOf(form.get())->rows(), 500);
    for (int r = 1; r <= 500; ++r)
        gridOf(form.get())->setTicked(r, true);
    // 500 invoices of 10.00 make 5,000.00; from a thousand on the box shows a separator.
    QCOMPARE(text(form.get(), "txtAmount"), QString("5,000.00"));
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // One row for each ticked invoice.
    QCOMPARE(m_fx->count("appay", {}), 500);
}

void TestVendorPayment::render() {
    // This check pays P1, so P2 is V1's one open invoice when the window is opened below.
    const QString number = saveCheck();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QTemporaryDir scratch;
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : scratch.path();
    auto form = openForm<ap_frmApPay>();
    form->showscreen(number);
    QVERIFY(form->grab().save(dir + "/appay-view.png"));
    click(form.get(), "btnAdd");
    setText(form.get(), "txtVendNo", "V1");
    form->txtCustNo_LostFocus();
    gridOf(form.get())->setTicked(1, true);
    QVERIFY(form->grab().save(dir + "/appay-add.png"));
    child<QTabWidget>(form.get(), "SSTab1")->setCurrentIndex(1);
    addAccountLine(form.get(), "6100", "25");
    QVERIFY(form->grab().save(dir + "/appay-accounts.png"));
    child<QRadioButton>(form.get(), "Option2")->click();
    QVERIFY(form->grab().save(dir + "/appay-other.png"));
    // An invoice of 190.00 with a discount of 3.80: ticked, and the amount lowered to take it.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    // Added after the entry was cancelled, so the next vendor load finds it: P2 in row 1, P3 in
    // row 2.
    m_fx->purchase("P3", "V1", 190, 190, 0, "INV", "VREF3");
    m_fx->db().execute("UPDATE poinv SET terms = '2P10' WHERE invno = 'P3'");
    click(form.get(), "btnAdd");
    setText(form.get(), "txtVendNo", "V1");
    form->txtCustNo_LostFocus();
    gridOf(form.get())->setTicked(1, true);
    typeThenClickTick(form.get(), 2, "186.20");
    // P2 with its 50.00 and P3 with 186.20 after the discount make 236.20; checked before the
    // picture is taken, so it shows the intended state.
    QCOMPARE(text(form.get(), "txtAmount"), QString("236.20"));
    QVERIFY(form->grab().save(dir + "/appay-discounts.png"));
}

QTEST_MAIN(TestVendorPayment)
#include "tst_vendorpayment.moc"
