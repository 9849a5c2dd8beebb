/*
 * Drives the refund windows as a user would, by filling boxes, ticking grid lines and clicking
 * buttons, and then checks the message log, the grid and the tables behind them. Each test starts
 * on a fresh database with one customer credit and two vendor debit memos. Credits carry negative
 * balances, so applying a refund moves a balance up towards zero and voiding it moves the balance
 * back down. The scripted dialogs have to be set up before a window is opened, since opening or
 * filling it can already raise messages.
 */
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "common/lookup/mm_lookup.h"
#include "desktop/BankFields.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/ap/ap_frmApPay.h"
#include "desktop/ap/ap_frmrefund.h"
#include "desktop/ar/ar_frmRefund.h"
#include "tests/desktop/PayoutFixture.h"

// The refund windows: a customer's credits refunded by check out of a bank, a vendor's debit
// memos refunded to the company, the reconciliation guard and the check print refusal.
class TestRefunds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customerRefundSavedAndShown();
    void customerRefundLeftUnapplied();
    void customerWithoutCredits();
    void customerRefundShown_data();
    void customerRefundShown();
    void nameLeftWithoutNumber_data();
    void nameLeftWithoutNumber();
    void confirmedBankReplacesTheCheckNumber();
    void cashRefundNotPrinted();
    void customerRefundReconciled();
    void vendorRefundAutoApply();
    void vendorInvoiceAddedByNumber();
    void vendorHistoryTakesRefundsOnly();
    void vendorRefundInReconciledDeposit_data();
    void vendorRefundInReconciledDeposit();
    void voidsGiveTheCreditsBack();
    void typeAheadSettings_data();
    void typeAheadSettings();
    void render();

private:
    // The caller owns the returned window, which is destroyed at the end of the test function and
    // so before cleanup takes the fixture away.
    std::unique_ptr<ar_frmRefund> startCustomer(const QString& amount);
    std::unique_ptr<ap_frmrefund> startVendor(const QString& amount);
    QString saveVendorRefund();
    std::unique_ptr<PayoutFixture> m_fx;
};

void TestRefunds::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestRefunds::init() {
    m_fx = std::make_unique<PayoutFixture>();
    // C1's credit memo M1 of -150.00, older than its invoices.
    m_fx->invoice("M1", "C1", -150, -150, {}, 5, "C/M");
    // V1's debit memos D1 (-100.00, older) and D2 (-50.00).
    m_fx->purchase("D1", "V1", -100, -100, 4, "D/M");
    m_fx->purchase("D2", "V1", -50, -50, 3, "D/M");
    // The dialog answers are globals that outlive a test, so they are put back here and cannot
    // carry over from an earlier one.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestRefunds::cleanup() {
    m_fx.reset();
}

std::unique_ptr<ar_frmRefund> TestRefunds::startCustomer(const QString& amount) {
    auto form = openForm<ar_frmRefund>();
    startDocument(form.get(), "C1", amount);
    return form;
}

// Returns a window in add mode with V1's open documents listed and the amount typed, but nothing
// applied yet.
std::unique_ptr<ap_frmrefund> TestRefunds::startVendor(const QString& amount) {
    auto form = openForm<ap_frmrefund>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtVendNo", "V1");
    // Setting the text from code does not move the focus, so the leave handler is called directly.
    // It loads the vendor's name, memo and documents; despite its name it serves the vendor number
    // box here.
    form->txtCustNo_LostFocus();
    setText(form.get(), "txtAmount", amount);
    return form;
}

void TestRefunds::customerRefundSavedAndShown() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startCustomer("100");
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->rows(), 1);
    QCOMPARE(g->cell(PaymentGrid::Open, 1), QString("-150.00"));
    g->setTicked(1, true);
    // The credit of 150 is more than the refund, so the tick applies 100, the amount still open on
    // the refund. Applied is shown positive although the document's balance is negative.
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), QString("100.00"));
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
    // The default bank of checks with its next check number.
    QCOMPARE(text(form.get(), "txtAcctNo"), QString("BK1"));
    QCOMPARE(text(form.get(), "txtCardNo"), QString("001234"));
    // Clearing the log first means that the empty list expected below speaks for the save alone
    // and not for messages from opening the window.
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    const QString number = text(form.get(), "txtTransnum");
    QCOMPARE(m_fx->count("apcheck", "type = 'RFN' AND bankid = 'BK1'"), 1);
    QCOMPARE(m_fx->count("arpay", "type = 'RFN' AND invno = 'M1'"), 1);
    // -150 + 100 = -50: the refund uses up part of the credit.
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'M1'"), Money::fromDouble(-50));
    // A second window is used so that what it shows must come from the tables. Its Open cell reads
    // -150.00 although the stored balance is -50, because the refund's own 100 is taken back out:
    // -50 - 100 = -150.
    auto again = openForm<ar_frmRefund>();
    again->showscreen(number);
    QCOMPARE(gridOf(again.get())->cell(PaymentGrid::Open, 1), QString("-150.00"));
    QCOMPARE(text(again.get(), "txtAcctName"), QString("First Bank"));
    // A bank that is no longer one is said so.
    m_fx->db().execute("UPDATE glacct SET accttype = 'Expense' WHERE uid = 'BK1'");
    again->showscreen(number);
    QCOMPARE(text(again.get(), "txtAcctName"), QString("** Not Found **"));
}

void TestRefunds::customerRefundLeftUnapplied() {
    // The credit is lowered before the window opens, as the grid takes the balance when the
    // customer is entered. With 50 available for a refund of 100, 50.00 is left over and the save
    // has to be refused.
    m_fx->db().execute("UPDATE soinv SET balance = -50, total = -50 WHERE invno = 'M1'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startCustomer("100");
    gridOf(form.get())->setTicked(1, true);
    QCOMPARE(gridOf(form.get())->cell(PaymentGrid::Applied, 1), QString("50.00"));
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"Please apply the unapplied amount of 50.00 then save again!"});
    // The refusal has to come before anything is written, so no register row may exist.
    QCOMPARE(m_fx->count("apcheck", {}), 0);
}

void TestRefunds::customerWithoutCredits() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmRefund>();
    startDocument(form.get(), "C2", "10");
    QCOMPARE(script.messages(), QStringList{"No invoice with balance less than 0 (zero) found! "});
    // A customer with nothing to refund is dropped again: the number box is emptied, so no refund
    // can be started for it.
    QCOMPARE(text(form.get(), "txtCustNo"), QString());
    QCOMPARE(gridOf(form.get())->rows(), 0);
}

void TestRefunds::customerRefundShown_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shown");
    QTest::newRow("with its line") << "RFN" << true << "" << true;
    QTest::newRow("without lines")
        << "RFN" << false << "Refund Register # : R1 detail not found!" << true;
    // The refunds share the register with the vendor payments; a payment is no refund.
    QTest::newRow("a vendor payment")
        << "PAY" << false << "Refund Register # : R1 not found!" << false;
}

// A stored refund is shown with a beep, with its lines or without; a vendor payment under the
// number is not shown.
void TestRefunds::customerRefundShown() {
    QFETCH(QString, kind);
    QFETCH(bool, withLine);
    QFETCH(QString, message);
    QFETCH(bool, shown);
    // The register row is inserted directly, which lets the test vary its type and leave out its
    // line, states that saving through the window would not give.
    m_fx->db().execute(
        "INSERT INTO apcheck (transnum, type, custno, custname, bankid, paytype, paysubtype, "
        "cardno, paymentdate, amount) VALUES ('R1', ?, 'C1', 'Cust One', 'BK1', 'CHECK', "
        "'CHECK', '000777', '2026-01-20', 40)",
        {kind});
    // The line's key R100001 is the refund number R1 followed by a five-digit line number.
    if (withLine)
        m_fx->db().execute(
            "INSERT INTO arpay (transnumseq, transnum, invno, custno, amount, dc, type, paydate) "
            "VALUES ('R100001', 'R1', 'M1', 'C1', 40, 0, 'RFN', '2026-01-20')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmRefund>();
    script.clearLog();
    form->showscreen("R1");
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(form->recordShown(), shown);
    if (shown) {
        QCOMPARE(script.beeps(), 1);
        QCOMPARE(text(form.get(), "txtCardNo"), QString("000777"));
        // With the line missing the header is still shown, as the card number proves, over an
        // empty grid.
        QCOMPARE(gridOf(form.get())->rows(), withLine ? 1 : 0);
    } else {
        QCOMPARE(text(form.get(), "txtCustNo"), QString());
    }
}

void TestRefunds::nameLeftWithoutNumber_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("party");
    QTest::newRow("customer refund") << "ar_frmRefund"
                                     << "C1";
    QTest::newRow("vendor refund") << "ap_frmrefund"
                                   << "V1";
    QTest::newRow("vendor payment") << "ap_frmApPay"
                                    << "V1";
}

// The name box left while the number box is empty drops the party and its documents.
void TestRefunds::nameLeftWithoutNumber() {
    QFETCH(QString, window);
    QFETCH(QString, party);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // The base class pointer lets one test body serve all three windows.
    std::unique_ptr<CashForm> form;
    if (window == "ar_frmRefund")
        form = openForm<ar_frmRefund>();
    else if (window == "ap_frmrefund")
        form = openForm<ap_frmrefund>();
    else
        form = openForm<ap_frmApPay>();
    // The descriptor tells which side the window is on, and with it whether its boxes are named
    // for a vendor or a customer.
    const bool vendors = form->cashDescriptor().vendors;
    click(form.get(), "btnAdd");
    setText(form.get(), vendors ? "txtVendNo" : "txtCustNo", party);
    form->txtCustNo_LostFocus();
    auto* number = child<QLineEdit>(form.get(), vendors ? "txtVendNo" : "txtCustNo");
    auto* name = child<QLineEdit>(form.get(), vendors ? "txtVendName" : "txtCustName");
    // These two checks make the later ones count: an empty grid and name prove something if both
    // were filled before.
    QVERIFY(gridOf(form.get())->rows() > 0);
    QVERIFY(!name->text().isEmpty());
    name->setFocus();
    // Focus changes can arrive through the event loop, so the test waits for the name box to have
    // the focus; without it, moving on to the memo box would not count as leaving the name box.
    QTRY_COMPARE(QApplication::focusWidget(), name);
    // The number box's own leave check has run, with the number still there.
    QApplication::processEvents();
    QVERIFY(gridOf(form.get())->rows() > 0);
    // The number is cleared while the focus is elsewhere, so its own leave check does not run.
    // What follows comes from leaving the name box.
    number->clear();
    child<QLineEdit>(form.get(), "txtMemo")->setFocus();
    QTRY_COMPARE(gridOf(form.get())->rows(), 0);
    QCOMPARE(name->text(), QString());
    QVERIFY(!form->partyValid());
    QCOMPARE(script.messages(), QStringList());
}

void TestRefunds::confirmedBankReplacesTheCheckNumber() {
    // BK3 gets a next number to offer. BK2, used further down, has none.
    m_fx->db().execute(
        "INSERT INTO glacct (uid, uname, accttype, nextno) VALUES ('BK3', 'Third', 'Bank', "
        "'000123')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startCustomer("100");
    setText(form.get(), "txtCardNo", "555");
    setText(form.get(), "txtAcctNo", "BK3");
    // Calls the step that follows leaving the bank number box. A confirmed bank with a next number
    // overwrites even a typed one: 555 gives way to 000123.
    form->bankFields()->numberLeft();
    QCOMPARE(text(form.get(), "txtCardNo"), QString("000123"));
    // Without a next number the typed check number stays.
    setText(form.get(), "txtCardNo", "556");
    setText(form.get(), "txtAcctNo", "BK2");
    form->bankFields()->numberLeft();
    QCOMPARE(text(form.get(), "txtCardNo"), QString("556"));
    // A number that is no bank account is refused.
    script.clearLog();
    setText(form.get(), "txtAcctNo", "6100");
    form->bankFields()->numberLeft();
    QCOMPARE(script.messages(), QStringList{"Account No : 6100 not found!"});
    // The refused number is also removed, so the box does not keep an account that is no bank.
    QCOMPARE(text(form.get(), "txtAcctNo"), QString());
}

void TestRefunds::cashRefundNotPrinted() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startCustomer("100");
    choosePayType(form.get(), "CASH");
    gridOf(form.get())->setTicked(1, true);
    click(form.get(), "btnSave");
    // Mode 0 shows that the save went through. The print refusal below is then due to the payment
    // type and not to an unfinished entry.
    QCOMPARE(form->mode(), 0);
    script.clearLog();
    click(form.get(), "btnPrint");
    QCOMPARE(script.messages(), QStringList{"Select a Check transaction first!"});
}

void TestRefunds::customerRefundReconciled() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startCustomer("100");
    gridOf(form.get())->setTicked(1, true);
    click(form.get(), "btnSave");
    const QString number = text(form.get(), "txtTransnum");
    // The mark is set behind the open window, which was filled before it existed. The edit click
    // therefore has to look at the stored row and not at what the window remembers.
    m_fx->db().execute("UPDATE apcheck SET bposted = 1, btransnum = 'R9' WHERE transnum = ?",
                       {number});
    script.clearLog();
    click(form.get(), "btnEdit");
    QCOMPARE(script.messages(),
             QStringList{"This transaction has been reconciled already! Bank Rec. REF # : R9 , "
                         "This transaction cannot be edited!"});
    // A refused edit may not leave a record lock behind.
    QCOMPARE(m_fx->count("locktable", {}), 0);
}

void TestRefunds::vendorRefundAutoApply() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startVendor("120");
    // Choosing the vendor brings its check memo.
    QCOMPARE(text(form.get(), "txtMemo"), QString("Thanks"));
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->rows(), 2);
    QCOMPARE(g->cell(PaymentGrid::kVendorKey, 1), QString("D1"));
    // Column 1 of a document that is no invoice is its number.
    QCOMPARE(g->cell(PaymentGrid::Invoice, 1), QString("D1"));
    click(form.get(), "btnAutoApply");
    // The refund of 120 is spread in list order: D1 takes its full 100 and D2 the remaining 20,
    // which leaves D2 at -50 + 20 = -30.
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), QString("100.00"));
    QCOMPARE(g->cell(PaymentGrid::Applied, 2), QString("20.00"));
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
    setText(form.get(), "txtCardNo", "88");
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    // A vendor refund is money coming in, so its header goes to arpayheader, with the vendor's
    // number in custno, and its two lines go to appay.
    QCOMPARE(m_fx->count("arpayheader", "type = 'RFN' AND custno = 'V1'"), 1);
    QCOMPARE(m_fx->count("appay", "type = 'RFN'"), 2);
    QCOMPARE(m_fx->money("poinv", "balance", "invno = 'D2'"), Money::fromDouble(-30));
    auto again = openForm<ap_frmrefund>();
    again->showscreen(text(form.get(), "txtTransnum"));
    // As on the customer side, the refund's own share is taken back out of the balance: -30 - 20 =
    // -50.
    QCOMPARE(gridOf(again.get())->cell(PaymentGrid::Open, 2), QString("-50.00"));
}

void TestRefunds::vendorInvoiceAddedByNumber() {
    // Gives P1 an open balance of 80. It is an ordinary invoice with a positive balance, so it is
    // not listed by itself and has to be added by number.
    m_fx->db().execute("UPDATE poinv SET balance = 80 WHERE invno = 'P1'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startVendor("20");
    // The answer is queued before the click because the click itself asks for the number. The
    // lower case p1 has to find P1.
    script.answerInput("p1");
    click(form.get(), "btnAddInvoice");
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->cell(PaymentGrid::kVendorKey, 3), QString("P1"));
    QCOMPARE(g->cell(PaymentGrid::Invoice, 3), QString("VREF1"));
    g->setTicked(1, true);
    g->setTicked(3, true);
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), QString("20.00"));
    // An invoice counts against the refund, so its applied amount is negative. Unapplied is then
    // 20 - (20 - 80) = 80.
    QCOMPARE(g->cell(PaymentGrid::Applied, 3), QString("-80.00"));
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString("80.00"));
    // Raising D1 to 100 settles it: 20 - (100 - 80) = 0. The net of credits and invoices has to
    // equal the refund, not the sum of the credits.
    typeApplied(form.get(), 1, "100");
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
    // Listed already: refused by its number.
    script.clearLog();
    script.answerInput("P1");
    click(form.get(), "btnAddInvoice");
    QCOMPARE(script.messages(), QStringList{"Invoice No : P1 is already in the list! Line # : 3"});
}

void TestRefunds::vendorHistoryTakesRefundsOnly() {
    // All three receipts belong to V1 and differ in type, so the type alone can keep P09 and P10
    // out of the list.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, amount, paymentdate) VALUES ('F09', "
        "'RFN', 'V1', 5, ?), ('P09', 'PRE', 'V1', 6, ?), ('P10', 'PDC', 'V1', 7, ?)",
        {Clock::today(), Clock::today(), Clock::today()});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QStringList listed;
    // The callback runs while the lookup is open and gathers column 1 of each row, counted from 1.
    // The cast relies on the callback being registered for mm_lookup.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto* lookup = static_cast<lookup::mm_lookup*>(&d);
        lookup->Form_Activate();
        for (int r = 1; r <= lookup->grid()->maxRows(); ++r)
            listed << lookup->grid()->getText(1, r);
    });
    auto form = openForm<ap_frmrefund>();
    setText(form.get(), "txtVendNo", "V1");
    form->btnMuPaymentHistory_Click();
    QCOMPARE(listed, QStringList{"F09"});
}

// Saves a refund of 100 that uses up D1 completely and returns its number. The script and the
// window end with this function, so a caller can set up its own script afterwards.
QString TestRefunds::saveVendorRefund() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = startVendor("100");
    gridOf(form.get())->setTicked(1, true);
    setText(form.get(), "txtCardNo", "88");
    click(form.get(), "btnSave");
    return text(form.get(), "txtTransnum");
}

// A refund counts as reconciled in two ways, by its own mark or through the bank deposit it
// belongs to. Both lead to the same message, whose ending depends on the command.
void TestRefunds::vendorRefundInReconciledDeposit_data() {
    QTest::addColumn<bool>("ownMark");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tail");
    QTest::newRow("own mark, edit") << true << "btnEdit"
                                    << " , This transaction cannot be edited!";
    QTest::newRow("deposit, void") << false << "btnDelete"
                                   << " , This transaction cannot be voided!";
}

void TestRefunds::vendorRefundInReconciledDeposit() {
    QFETCH(bool, ownMark);
    QFETCH(QString, command);
    QFETCH(QString, tail);
    const QString number = saveVendorRefund();
    if (ownMark) {
        m_fx->db().execute(
            "UPDATE arpayheader SET bposted = 1, btransnum = 'R5' WHERE transnum = ?", {number});
    } else {
        // The refund's own mark stays unset here. The link to BD1 has to be followed, and the
        // reconciliation number R5 is taken from the deposit.
        m_fx->db().execute("UPDATE arpayheader SET deposittransnum = 'BD1' WHERE transnum = ?",
                           {number});
        m_fx->db().execute(
            "INSERT INTO bankdeposit (transnum, transnumseq, bposted, btransnum) VALUES ('BD1', "
            "'BD100001', 1, 'R5')");
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmrefund>();
    form->showscreen(number);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole click.
    click(form.get(), command.toLatin1().constData());
    QCOMPARE(
        script.messages(),
        QStringList{"This transaction has been reconciled already! Bank Rec. REF # : R5" + tail});
    QCOMPARE(m_fx->count("locktable", {}), 0);
    QCOMPARE(form->mode(), 0);
}

void TestRefunds::voidsGiveTheCreditsBack() {
    QString customerRefund;
    {
        // The inner block ends this script and its window before the next refund is saved with a
        // script of its own.
        Dialogs::Script saving;
        saving.acknowledgeOkBoxes();
        auto form = startCustomer("100");
        gridOf(form.get())->setTicked(1, true);
        click(form.get(), "btnSave");
        customerRefund = text(form.get(), "txtTransnum");
    }
    const QString vendorRefund = saveVendorRefund();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto customer = openForm<ar_frmRefund>();
    customer->showscreen(customerRefund);
    script.clearLog();
    // The void asks twice, first for confirmation and then for a text, so both answers are queued
    // before the click.
    script.answer(MsgAnswer::Yes).answerInput("wrong customer");
    click(customer.get(), "btnDelete");
    // value(0) yields an empty string when no message came, so the comparison fails cleanly and
    // does not read past the end of the list.
    QCOMPARE(script.messages().value(0), QString("Void current Refund ?"));
    QCOMPARE(m_fx->count("apcheck", "type = 'RFN'"), 0);
    // The void takes the refund back out: -50 - 100 = -150, the balance M1 started with. D1 goes
    // the same way below, from 0 back to -100.
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'M1'"), Money::fromDouble(-150));
    auto vendor = openForm<ap_frmrefund>();
    vendor->showscreen(vendorRefund);
    script.answer(MsgAnswer::Yes).answerInput("wrong vendor");
    click(vendor.get(), "btnDelete");
    QCOMPARE(m_fx->count("arpayheader", "type = 'RFN'"), 0);
    QCOMPARE(m_fx->money("poinv", "balance", "invno = 'D1'"), Money::fromDouble(-100));
    QCOMPARE(m_fx->count("locktable", {}), 0);
    QVERIFY(!vendor->recordShown());
}

// In each row one setting is on and the other off. The box whose setting is on completes the typed
// letter, V to V1 or B to BK1, and the other keeps the single letter.
void TestRefunds::typeAheadSettings_data() {
    QTest::addColumn<bool>("vendorSearch");
    QTest::addColumn<bool>("customerSearch");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("bank");
    QTest::newRow("vendors") << true << false << "V1"
                             << "B";
    QTest::newRow("customers") << false << true << "V"
                               << "BK1";
}

// The vendor boxes follow the vendor search setting, the bank boxes the customer one.
void TestRefunds::typeAheadSettings() {
    QFETCH(bool, vendorSearch);
    QFETCH(bool, customerSearch);
    QFETCH(QString, vendor);
    QFETCH(QString, bank);
    // The settings are globals and are set before the window is opened, so that they are in force
    // from its start.
    desk::gAutoVendSearch = vendorSearch;
    desk::gAutoCustSearch = customerSearch;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ap_frmApPay>();
    click(form.get(), "btnAdd");
    auto* vendNo = child<QLineEdit>(form.get(), "txtVendNo");
    // The box is emptied first, so that the text compared comes from the one key press and its
    // completion.
    vendNo->clear();
    QTest::keyClick(vendNo, Qt::Key_V);
    QCOMPARE(vendNo->text(), vendor);
    auto* bankNo = child<QLineEdit>(form.get(), "txtBankNo");
    bankNo->clear();
    QTest::keyClick(bankNo, Qt::Key_B);
    QCOMPARE(bankNo->text(), bank);
    desk::gAutoVendSearch = desk::gAutoCustSearch = false;
}

// Draws both refund windows with applied lines and checks that the pictures can be saved; their
// content is not compared. Without LEDGER_RENDER_DIR they go to a temporary directory that is
// removed at the end of the test. A directory given there has to exist already, as saving a
// picture does not create it.
void TestRefunds::render() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QTemporaryDir scratch;
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : scratch.path();
    auto customer = startCustomer("100");
    gridOf(customer.get())->setTicked(1, true);
    QVERIFY(customer->grab().save(dir + "/refund-customer.png"));
    auto vendor = startVendor("120");
    click(vendor.get(), "btnAutoApply");
    QVERIFY(vendor->grab().save(dir + "/refund-vendor.png"));
}

QTEST_MAIN(TestRefunds)
#include "tst_refunds.moc"
