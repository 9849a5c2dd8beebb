/*
 * Takes post-dated checks from entry on the cash form, through the hold they put on invoices, to
 * their conversion into customer payments. The first test saves its check through the form; most
 * others write checks straight into the tables with insertCheck(), which keeps header, line and
 * held amount in step. The conversion window is opened through the desktop's screen registry and
 * fills its list in Form_Activate(), so a test has to call that before it reads the grid. Some
 * state lives in globals outside the fixture, and init() clears it before each test.
 */
#include <QComboBox>
#include <QTest>

#include "base/IniFile.h"
#include "desktop/Screens.h"
#include "desktop/ar/ar_frmPdc.h"
#include "desktop/ar/ar_frmPdcDeposit.h"
#include "desktop/ar/ar_frmqkPay.h"
#include "tests/desktop/CashFormFixture.h"
#include "tests/support/Refusals.h"
#include "tests/support/RenderPath.h"

// Post-dated checks on the cash form frame, which hold their amounts on the invoices, and the
// window that converts them into customer payments.
class TestPdcForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkHoldsTheInvoiceUntilVoided();
    void pdcValues();
    void conversionOfACheckNotYetDue();
    void loadAllTwiceListsEachOnce();
    void convertsInGridOrder();
    void conversionRefusals_data();
    void conversionRefusals();
    void checkLockedElsewhereConvertsNothing();
    void conversionNeedsThePaymentsAddRight_data();
    void conversionNeedsThePaymentsAddRight();
    void startUpAlertOpensTheConversion();
    void render();

private:
    // A held check straight in the tables: its date, the invoice and the amount it holds.
    void insertCheck(const QString& number, const QString& checkNo, int daysFromToday,
                     const QString& invno, double amount) {
        // One Money value serves the header, the line and the hold, so the three cannot differ by
        // rounding.
        const QVariant held = QVariant::fromValue(Money::fromDouble(amount));
        // The date is counted from Clock::today(): -1 is a check that fell due yesterday, 0 one
        // due today, and 3 one that is not yet due.
        m_fx->db().execute(
            "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, "
            "cardno, paymentdate, amount) VALUES (?, 'PDC', 'C1', 'Acme', "
            "'CHECK', ?, ?, ?)",
            {number, checkNo, Clock::today().addDays(daysFromToday), held});
        // The line's key is the check number followed by a five-digit line number, so D00001 gives
        // D0000100001. A check made here has this one line only.
        m_fx->db().execute(
            "INSERT INTO arpay (transnumseq, transnum, invno, amount, dc, type, "
            "custno) VALUES (?, ?, ?, ?, 0, 'PDC', 'C1')",
            {number + "00001", number, invno, held});
        // Adds to cm instead of setting it, so two checks on one invoice would hold their sum. The
        // balance is left alone, because a hold is not yet a payment.
        m_fx->db().execute("UPDATE soinv SET cm = cm + ? WHERE invno = ?", {held, invno});
    }
    // Reads the grid from row 1 up to and including maxRows(). The numbers come in grid order, so
    // comparing them with a list checks the order too.
    static QStringList listed(ar_frmPdcDeposit* w) {
        QStringList numbers;
        for (int r = 1; r <= w->grid()->maxRows(); ++r)
            numbers << w->grid()->getText(ar_frmPdcDeposit::RegNo, r);
        return numbers;
    }
    // Finds the window if it is open and gives null otherwise; it does not open one.
    static ar_frmPdcDeposit* conversion() {
        return qobject_cast<ar_frmPdcDeposit*>(desk::openScreen("ar_frmPdcDeposit"));
    }
    // The conversion window opened as the desktop opens it, listed.
    ar_frmPdcDeposit* openConversion() {
        // showScreen() gives null when the user lacks the right, so the result is tested before
        // use. The caller gets a plain pointer and must not delete it.
        auto* w = qobject_cast<ar_frmPdcDeposit*>(desk::showScreen("ar_frmPdcDeposit", nullptr));
        if (w)
            w->Form_Activate();
        return w;
    }
    std::unique_ptr<CashFormFixture> m_fx;
};

void TestPdcForms::initTestCase() {
    // Skips every test in this class, since QSKIP is called from initTestCase().
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestPdcForms::init() {
    m_fx = std::make_unique<CashFormFixture>();
    desk::gDialogOK = false;
    desk::gDialogText.clear();
    desk::gCheckPosted = false;
    // The check number handed to the conversion window outlives that window, so it can be cleared
    // through a temporary one. Left set, it would decide what a later test finds listed.
    ar_frmPdcDeposit().setPdcTransnum(QString());
}

void TestPdcForms::cleanup() {
    m_fx.reset();
    // checkHoldsTheInvoiceUntilVoided() turns this on and leaves it on.
    desk::gCheckPosted = false;
}

// Follows one hold through its life. Saving puts 100 in cm of invoice A while its balance stays at
// 100, A then drops out of the lists of other forms, and voiding the check takes cm back to zero
// so that A is listed again.
void TestPdcForms::checkHoldsTheInvoiceUntilVoided() {
    // Edit and void of a held check ask no posted-document question.
    desk::gCheckPosted = true;
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmPdc>();
    startDocument(form.get(), "C1", "100");
    QCOMPARE(child<QComboBox>(form.get(), "cmbPayType")->count(), 1);
    QCOMPARE(child<QComboBox>(form.get(), "cmbPaySubType")->currentText(), QString("CHECK"));
    setText(form.get(), "txtCardNo", "5001");
    typeDiscount(form.get(), 1, QString());
    gridOf(form.get())->setTicked(1, true);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    const QString number = text(form.get(), "txtTransnum");
    QCOMPARE(number, QString("D00001"));
    // What is open is the balance less cm, here 100 - 100 = 0, and that is why A is no longer
    // offered below.
    QCOMPARE(m_fx->money("soinv", "cm", "invno = 'A'"), Money::fromDouble(100));
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money::fromDouble(100));
    QCOMPARE(m_fx->count("arpay", "transnum = 'D00001' AND type = 'PDC'"), 1);

    // Neither a payment nor a second check lists A now.
    auto pay = openForm<ar_frmqkPay>();
    startDocument(pay.get(), "C1", "10");
    QCOMPARE(gridOf(pay.get())->rows(), 1);
    QCOMPARE(gridOf(pay.get())->cell(PaymentGrid::Invoice, 1), QString("B"));
    // Cancelling an entry asks for confirmation, and the answer has to be queued before the click
    // that brings up the question.
    script.answer(MsgAnswer::Yes);
    click(pay.get(), "btnCancel");
    // Kept until the end of the test, where the same form lists the invoices once more after the
    // void.
    auto second = openForm<ar_frmPdc>();
    startDocument(second.get(), "C1", "10");
    QCOMPARE(gridOf(second.get())->rows(), 1);
    script.answer(MsgAnswer::Yes);
    click(second.get(), "btnCancel");

    // Edit: no question before the lock is taken.
    script.clearLog();
    form->showscreen(number);
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    QVERIFY(script.messages().isEmpty());
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    form->showscreen(number);
    script.clearLog();
    // The void takes two replies in this order: Yes to the question, then a text for the input
    // box.
    script.answer(MsgAnswer::Yes).answerInput("held no more");
    click(form.get(), "btnDelete");
    // The exact list also rules out a posted-document question, which gCheckPosted would otherwise
    // bring in as a further message.
    QCOMPARE(script.messages(), QStringList{"Void current Postdate Check ?"});
    QCOMPARE(m_fx->money("soinv", "cm", "invno = 'A'"), Money());
    startDocument(second.get(), "C1", "10");
    QCOMPARE(gridOf(second.get())->rows(), 2);
}

void TestPdcForms::pdcValues() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmPdc>();
    QCOMPARE(form->windowTitle(), QString(" Customer Postdate Check (PDC) Entry"));
    // The conversion can be reached while no entry is under way; starting a new check with Add
    // disables the button.
    QVERIFY(child<QPushButton>(form.get(), "btnDeposit")->isEnabled());
    click(form.get(), "btnAdd");
    QVERIFY(!child<QPushButton>(form.get(), "btnDeposit")->isEnabled());
    // The save check's own amount text.
    setText(form.get(), "txtCustNo", "C1");
    // The handler is called directly in place of moving the focus, so the customer is taken up
    // before Save is clicked.
    form->txtCustNo_LostFocus();
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"Must have Postdate Check amount!"});
    click(form.get(), "btnAutoApply");
    // The log was not cleared after Save, so the message about the missing amount is still at
    // index 0 and this one is at index 1. value() gives an empty string if there is no such entry,
    // so the test fails without reading out of range.
    QCOMPARE(script.messages().value(1), QString("Enter the Check amount first!"));
    // A customer with nothing open to hold.
    m_fx->db().execute("UPDATE soinv SET cm = balance WHERE custno = 'C2'");
    script.clearLog();
    setText(form.get(), "txtCustNo", "C2");
    form->txtCustNo_LostFocus();
    QVERIFY(script.messages().value(0).startsWith(
        "No unpaid invoice found! You cannot apply the amount as a Postdate Check here."));
    // The field is emptied again, so the entry cannot go on for a customer with nothing left to
    // hold.
    QCOMPARE(text(form.get(), "txtCustNo"), QString());
}

// D00003 is due in three days, so loading the due checks would not bring it in; it is listed
// because the form hands its number over. The button then adds D00001, due yesterday, and D00002,
// due today, below it.
void TestPdcForms::conversionOfACheckNotYetDue() {
    insertCheck("D00001", "111", -1, "A", 100);
    insertCheck("D00002", "222", 0, "B", 50);
    insertCheck("D00003", "333", 3, "X", 70);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmPdc>();
    form->showscreen("D00003");
    click(form.get(), "btnDeposit");
    ar_frmPdcDeposit* w = conversion();
    QVERIFY(w);
    w->Form_Activate();
    QCOMPARE(listed(w), QStringList{"D00003"});
    script.clearLog();
    click(w, "btnAddAllPdc");
    QCOMPARE(listed(w), (QStringList{"D00003", "D00001", "D00002"}));
    QVERIFY(script.messages().isEmpty());
    // The handed check survives the window: a later opening lists it again.
    w->close();
    QTRY_VERIFY(!conversion());
    // Opened without the form this time, yet it lists D00003 alone and not the two due checks: a
    // handed number takes the place of the usual listing.
    w = openConversion();
    QCOMPARE(listed(w), QStringList{"D00003"});
}

// Without a handed number the window lists the due checks as it opens, so clicking the button is
// already the second load. Each repeated check is reported with the line it stands on, and no line
// is added.
void TestPdcForms::loadAllTwiceListsEachOnce() {
    insertCheck("D00001", "111", -1, "A", 100);
    insertCheck("D00002", "222", 0, "B", 50);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    ar_frmPdcDeposit* w = openConversion();
    QCOMPARE(listed(w), (QStringList{"D00001", "D00002"}));
    click(w, "btnAddAllPdc");
    QCOMPARE(script.messages(),
             (QStringList{"Check No. : 111 is already in the list! Line # : 1",
                          "Check No. : 222 is already in the list! Line # : 2"}));
    QCOMPARE(listed(w).size(), 2);
}

// Rows are converted from the top down and payment numbers are given out in that order, so check
// 111 becomes P00001 and check 222 becomes P00002. The rows need no ticking first, as they are
// listed already marked.
void TestPdcForms::convertsInGridOrder() {
    insertCheck("D00001", "111", -1, "A", 100);
    insertCheck("D00002", "222", 0, "B", 50);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    ar_frmPdcDeposit* w = openConversion();
    click(w, "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"Postdate Check(s) converted to the Customer Payment(s) successfully!"});
    QCOMPARE(m_fx->count("arpayheader", "type = 'PDC'"), 0);
    QCOMPARE(m_fx->count("arpayheader", "transnum = 'P00001' AND cardno = '111' AND type = 'PAY'"),
             1);
    QCOMPARE(m_fx->count("arpayheader", "transnum = 'P00002' AND cardno = '222' AND type = 'PAY'"),
             1);
    // The payment uses up the balance of 100 and the hold is released with it. A hold left behind
    // would count the same 100 against the invoice a second time.
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money());
    QCOMPARE(m_fx->money("soinv", "cm", "invno = 'A'"), Money());
    // Finished: only Exit and F12 act.
    for (const char* b : {"btnSave", "btnAddInvoice", "btnAddAllPdc"})
        QVERIFY2(!child<QPushButton>(w, b)->isEnabled(), b);
    QCOMPARE(w->grid()->mode(), grid::SpreadGrid::Mode::ReadOnly);
    QVERIFY(child<QPushButton>(w, "btnExit")->isEnabled());
    // The handler does nothing with the preview; the count below shows that F12 opened it once.
    script.onForm("fS_spreadpreview", [](QDialog&) {});
    QTest::keyClick(w, Qt::Key_F12);
    QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), 1);
    QVERIFY(w->grid()->sheet().print.header.contains(
        "List of Postdate Checks to be converted and registered as payments"));
    // Checked a second time because printing must not leave the finished list open to edits.
    QCOMPARE(w->grid()->mode(), grid::SpreadGrid::Mode::ReadOnly);
}

void TestPdcForms::conversionRefusals_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad date") << "date"
                              << "Payment Date's Date format is incorrect ! Line # : 2";
    QTest::newRow("nothing ticked") << "untick"
                                    << "At least one Postdate check has to be marked to save! "
                                       "Click on the 'Convert?' Column to select.";
}

// Lists two good checks and then spoils one thing. A refusal must leave both checks as they were
// and Save enabled, so the user can correct the list and try again.
void TestPdcForms::conversionRefusals() {
    QFETCH(QString, change);
    QFETCH(QString, message);
    insertCheck("D00001", "111", -1, "A", 100);
    insertCheck("D00002", "222", 0, "B", 50);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    ar_frmPdcDeposit* w = openConversion();
    if (change == "date") {
        // Neither 13/45 nor 45/13 is a day and month, so the date is wrong whichever order is
        // used. Row 1 stays valid, yet it is not converted either: one bad line stops them all.
        w->grid()->setText(ar_frmPdcDeposit::PayDate, 2, "13/45/26");
    } else {
        // Both rows have to be cleared, since a single marked check is enough for a conversion.
        w->grid()->sheet().setValue(ar_frmPdcDeposit::Convert, 1, 0);
        w->grid()->sheet().setValue(ar_frmPdcDeposit::Convert, 2, 0);
    }
    click(w, "btnSave");
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(m_fx->count("arpayheader", "type = 'PDC'"), 2);
    QVERIFY(child<QPushButton>(w, "btnSave")->isEnabled());
}

// The lock lies on the second check, so the first could be converted by itself. That both remain
// and no payment exists shows that the conversion is all or nothing.
void TestPdcForms::checkLockedElsewhereConvertsNothing() {
    insertCheck("D00001", "111", -1, "A", 100);
    insertCheck("D00002", "222", 0, "B", 50);
    // The lock is taken under another workstation and user, and the test then returns to PC1. The
    // refusal has to name PC2, the holder.
    m_fx->login("PC2", "ANN");
    QCOMPARE(desk::gServer->Sets_Lock("arpay", "Postdate Check Register No.",
                                      "Customer Postdate Check Entry", "D00002", 1, "PC2", "ANN"),
             QString());
    m_fx->login("PC1", "BOB");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    ar_frmPdcDeposit* w = openConversion();
    click(w, "btnSave");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().value(0).contains("PC2"), qPrintable(script.messages().value(0)));
    QCOMPARE(m_fx->count("arpayheader", "type = 'PDC'"), 2);
    QCOMPARE(m_fx->count("arpayheader", "type = 'PAY'"), 0);
    QVERIFY(child<QPushButton>(w, "btnSave")->isEnabled());
}

void TestPdcForms::conversionNeedsThePaymentsAddRight_data() {
    QTest::addColumn<QString>("opener");
    QTest::newRow("registry") << "registry";
    QTest::newRow("post-dated check form") << "pdc";
    QTest::newRow("converting") << "save";
}

// CLERK gets right 4 in full and right 2 with everything but adr, so the refusals below can only
// come from the missing add right.
void TestPdcForms::conversionNeedsThePaymentsAddRight() {
    QFETCH(QString, opener);
    insertCheck("D00001", "111", -1, "A", 100);
    // The window has to be open before the rights are cut back below; afterwards it would be
    // refused at the door and the check made by Save would not be reached.
    ar_frmPdcDeposit* opened = opener == "save" ? openConversion() : nullptr;
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    m_fx->db().execute(
        "INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr) VALUES ('4', "
        "'CLERK', 1, 1, 1, 1), ('2', 'CLERK', 1, 0, 1, 1)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    if (opener == "save") {
        QVERIFY(opened);
        // The right is checked again on saving, because an open window says nothing about what the
        // user may do now.
        click(opened, "btnSave");
        QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
        QCOMPARE(m_fx->count("arpayheader", "type = 'PDC'"), 1);
        return;
    }
    if (opener == "registry") {
        QVERIFY(!desk::showScreen("ar_frmPdcDeposit", nullptr));
    } else {
        auto form = openForm<ar_frmPdc>();
        click(form.get(), "btnDeposit");
    }
    QVERIFY(!conversion());
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
}

// Goes through the desktop's whole start, log-in included, with one overdue check in the tables,
// and answers Yes when asked whether to convert it.
void TestPdcForms::startUpAlertOpensTheConversion() {
    insertCheck("D00001", "111", -1, "A", 100);
    m_fx->fx.useCompanyDatabase();
    // The alert has to be switched on in the configuration before start(), which raises the
    // question.
    IniFile::write(m_fx->fx.configPath(), "PDC ALERT", "Alert", "Y");
    m_fx->fx.addUser("BOB", "ADMIN", "bobpw");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // Log-in and answer are scripted beforehand, because start() shows its dialogs before it
    // returns.
    script.onForm("password", typeLogin("BOB", "bobpw"));
    script.answer(MsgAnswer::Yes);
    QVERIFY(m_fx->fx.start());
    QVERIFY(
        script.messages().contains("Postdated Check(s) scheduled today or before today found "
                                   "! Do you want to convert them to customer payments now ?"));
    ar_frmPdcDeposit* w = conversion();
    QVERIFY(w);
    // Opened by the desktop itself, the window belongs to the main window, whereas
    // openConversion() passes no owner.
    QCOMPARE(w->parentWidget(), m_fx->fx.window.get());
    w->Form_Activate();
    QCOMPARE(listed(w), QStringList{"D00001"});
}

// Saves pictures of both windows to be looked at by eye. The only check is that the second file
// exists; nothing is said about what the pictures show.
void TestPdcForms::render() {
    insertCheck("D00001", "111", -1, "A", 100);
    insertCheck("D00002", "222", 0, "B", 50);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    ar_frmPdcDeposit* w = openConversion();
    w->grab().save(renderPath("pdcdeposit.png"));
    auto form = openForm<ar_frmPdc>();
    form->showscreen("D00001");
    form->grab().save(renderPath("pdc-view.png"));
    QVERIFY(QFile::exists(renderPath("pdc-view.png")));
}

// The moc output is included after this because the test class is declared in this source file.
QTEST_MAIN(TestPdcForms)
#include "tst_pdcforms.moc"
