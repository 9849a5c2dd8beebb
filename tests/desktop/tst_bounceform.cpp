/*
 * Drives the bounced-check window through add, view, edit and void, and checks the result in the
 * fields, the message boxes and the tables. init() seeds the payments, start() brings the window
 * to a found check, and saveBounce() goes on to a saved bounce that later tests reopen with
 * showscreen(). Leave handlers are called by hand after a field is set, since setting a field does
 * not run them. Several tests end by counting locktable, because a save, a cancel or a refusal
 * must leave no lock of its own behind. Message boxes are answered by a Dialogs::Script that has
 * to exist before the action that raises them.
 */
#include <QDir>
#include <QTest>

#include "desktop/BankFields.h"
#include "desktop/Screens.h"
#include "desktop/ar/AccountDrillDown.h"
#include "desktop/ar/ar_frmBounce.h"
#include "tests/desktop/CashFormFixture.h"

// The bounced-check window: the bounced payment found by its check number or picked, the
// "NSF" header with its fee receivable, the edit of date, fee, bank and memo only, the save
// checks, the postings' refusals shown as they come, and the reconciled bounce held.
class TestBounceForm : public QObject {
    Q_OBJECT

private slots:
    // The first three frame the tests; a function ending in _data supplies the rows for the test
    // of the same name, and init and cleanup run around each row.
    void initTestCase();
    void init();
    void cleanup();

    void registered();
    void checkFound_data();
    void checkFound();
    void sameNumberTwice();
    void longBankNameFromItsStart();
    void selectCheck();
    void saved_data();
    void saved();
    void editKeepsTheCheck();
    void saveChecks_data();
    void saveChecks();
    void paidFeeHeld();
    void secondBounceRefused();
    void reconciledHeld_data();
    void reconciledHeld();
    void drillDown_data();
    void drillDown();
    void render();

private:
    // Payment P1 of C1 by check 555 into bank 1010 paid invoice A (100); deposit D1 by check
    // 777; payments P2 and P3 share check 444.
    void addChecks() {
        Connection& db = m_fx->db();
        // Both accounts carry the type 'Bank'. 1010 is the bank of the seeded payments, 1020 the
        // one an edit changes to.
        db.execute(
            "INSERT INTO glacct (uid, uname, accttype) VALUES ('1010', 'Main Bank', "
            "'Bank'), ('1020', 'Second Bank', 'Bank')");
        const QDate day = Clock::today().addDays(-10);
        // A deposit (PRE) has its full amount unapplied, 60 for D1, while the payments have 0.
        for (const auto& [transnum, type, cardno, amount] :
             {std::tuple{"P1", "PAY", "555", 100.0}, std::tuple{"D1", "PRE", "777", 60.0},
              std::tuple{"P2", "PAY", "444", 20.0}, std::tuple{"P3", "PAY", "444", 30.0}})
            db.execute(
                "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, "
                "paysubtype, cardno, paymentdate, amount, unappliedamount, glacct) VALUES "
                "(?, ?, 'C1', 'Acme', 'CHECK', 'CHECK', ?, ?, ?, ?, '1010')",
                {transnum, type, cardno, day, amount, QString(type) == "PRE" ? amount : 0.0});
        // Links P1 to invoice A for the whole 100. The bounce has to undo this application.
        db.execute(
            "INSERT INTO arpay (transnumseq, transnum, invno, amount, dc, type, custno, "
            "paydate) VALUES ('P100001', 'P1', 'A', 100, 0, 'PAY', 'C1', ?)",
            {day});
        // Invoice A starts as fully paid, so a balance of 100 after a bounce can only come from
        // the posting.
        db.execute("UPDATE soinv SET balance = 0, payflag = 3 WHERE invno = 'A'");
    }
    // Follows the order of a manual entry: add mode, customer, then check number. The customer has
    // to be set before the check is left, because the check is searched among that customer's
    // payments. For a number shared by several payments a lookup opens inside the last call, so
    // its handler must be registered beforehand.
    std::unique_ptr<ar_frmBounce> start(const QString& check) {
        auto form = openForm<ar_frmBounce>();
        click(form.get(), "btnAdd");
        setText(form.get(), "txtCustNo", "C1");
        form->txtCustNo_LostFocus();
        setText(form.get(), "txtCardNo", check);
        form->txtCardNo_LostFocus();
        return form;
    }
    // A bounce of P1 saved with the fee; its number.
    QString saveBounce(const QString& fee) {
        // The fee is passed as text, so that an empty box can be tried as well. A save that went
        // through puts the window in view mode; otherwise the number returned is empty, and a
        // caller comparing it or looking it up fails there.
        auto form = start("555");
        setText(form.get(), "txtBounceFee", fee);
        setText(form.get(), "txtMemo", "returned");
        click(form.get(), "btnSave");
        return form->mode() == MasterForm::View ? text(form.get(), "txtTransnum") : QString();
    }
    // Lives for one test or data row. A test that needs a second workstation switches the login
    // through it.
    std::unique_ptr<CashFormFixture> m_fx;
};

// Skipping here keeps the seeding of init away from a server database.
void TestBounceForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestBounceForm::init() {
    m_fx = std::make_unique<CashFormFixture>();
    // Sets the bounce numbering so that the first number given is N00001, which the tests use as a
    // literal.
    m_fx->numbering("no_bounce", 0, "N", 5, 1);
    // A global that outlives the fixture, so it is put back before each test.
    desk::gCheckPosted = false;
    addChecks();
}

void TestBounceForm::cleanup() {
    m_fx.reset();
}

// QLineEdit::setText leaves the cursor at the end, which scrolls a long name to its tail. With the
// cursor at 0 the box shows the beginning, the part that tells the banks apart.
void TestBounceForm::longBankNameFromItsStart() {
    const QString name = "Harbor Trust or First Bank - Operating";
    m_fx->db().execute("UPDATE glacct SET uname = ? WHERE uid = '1010'", {name});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("555");
    auto* box = child<QLineEdit>(form.get(), "txtAcctName");
    QCOMPARE(box->text(), name);
    // Makes sure that the name really is too long for the box; with a short one the cursor
    // position would make no visible difference.
    QVERIFY(box->fontMetrics().horizontalAdvance(name) > box->width());
    QCOMPARE(box->cursorPosition(), 0);
}

// The screen name must be known to the registry, since the drill-down opens the window by it. The
// title is compared with its leading blank and its 28 trailing ones.
void TestBounceForm::registered() {
    QVERIFY(desk::hasScreen("ar_frmBounce"));
    ar_frmBounce form;
    QCOMPARE(form.windowTitle(), QString(" Bounce Check Entry") + QString(28, u' '));
}

void TestBounceForm::checkFound_data() {
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("payment") << "555"
                             << "P1"
                             << "100.00"
                             << "Main Bank" << QStringList{};
    QTest::newRow("deposit") << "777"
                             << "D1"
                             << "60.00"
                             << "Main Bank" << QStringList{};
    // A number that is not found leaves payment, amount and bank empty and gives one message.
    QTest::newRow("unknown") << "999" << QString() << QString() << QString()
                             << QStringList{"Check # : 999 not found!"};
}

void TestBounceForm::checkFound() {
    QFETCH(QString, check);
    QFETCH(QString, source);
    QFETCH(QString, amount);
    QFETCH(QString, bank);
    QFETCH(QStringList, messages);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start(check);
    // Compared before the second number is entered, so the list holds the messages of the first
    // search alone.
    QCOMPARE(script.messages(), messages);
    QCOMPARE(text(form.get(), "txtSourceTransnum"), source);
    QCOMPARE(text(form.get(), "txtAmount"), amount);
    QCOMPARE(text(form.get(), "txtAcctName"), bank);
    // Another number forgets the payment found before its own search.
    setText(form.get(), "txtCardNo", "777");
    form->txtCardNo_LostFocus();
    // For the row 555 this replaces P1 and its 100.00 by D1 and 60.00. For 999 it shows that a
    // failed search does not block the next one, and for 777 that leaving the same number again
    // keeps the payment.
    QCOMPARE(text(form.get(), "txtSourceTransnum"), QString("D1"));
    QCOMPARE(text(form.get(), "txtAmount"), QString("60.00"));
}

void TestBounceForm::sameNumberTwice() {
    // P4 shared the number too, but a live bounce names it.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, paytype, cardno, paymentdate, amount) "
        "VALUES ('P4', 'PAY', 'C1', 'CHECK', '444', ?, 5), ('N9', 'NSF', 'C1', 'CHECK', '444', "
        "?, 5)",
        {Clock::today(), Clock::today()});
    // A bounce names its payment in sono. This link is what takes P4 out of the choice, although
    // it has the same customer and check number.
    m_fx->db().execute("UPDATE arpayheader SET sono = 'P4' WHERE transnum = 'N9'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QStringList offered;
    // The lookup opens while start() leaves the check number, so the handler is set first. It
    // activates the lookup by hand to have its rows loaded, collects column 1, which holds the
    // payment numbers, and picks P2.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            offered << l.grid()->getText(1, r);
        l.takePick("P2");
    });
    auto form = start("444");
    // Sorted because the test is about which payments are offered, not about their order.
    offered.sort();
    QCOMPARE(offered, (QStringList{"P2", "P3"}));
    // Picked, filled when the unchanged number is left again.
    QCOMPARE(text(form.get(), "txtSourceTransnum"), QString("P2"));
    QCOMPARE(text(form.get(), "txtAmount"), QString());
    form->txtCardNo_LostFocus();
    QCOMPARE(text(form.get(), "txtSourceTransnum"), QString("P2"));
    QCOMPARE(text(form.get(), "txtAmount"), QString("20.00"));
    QVERIFY(script.messages().isEmpty());
}

// The button needs a customer before it opens the lookup. Unlike a typed number, it offers the
// customer's checks whatever their number, P2 and P3 with their shared 444 included.
void TestBounceForm::selectCheck() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmBounce>();
    click(form.get(), "btnAdd");
    click(form.get(), "btnSelectCheck");
    QCOMPARE(script.messages(), QStringList{"Select a Customer first!"});
    setText(form.get(), "txtCustNo", "C1");
    form->txtCustNo_LostFocus();
    // Every check payment and deposit of the customer; the deposit picked.
    QStringList offered;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            offered << l.grid()->getText(1, r);
        l.takePick("D1");
    });
    click(form.get(), "btnSelectCheck");
    offered.sort();
    QCOMPARE(offered, (QStringList{"D1", "P1", "P2", "P3"}));
    // A pick through the button fills check number, payment, amount and bank at once; no further
    // leaving of the check box is needed, as it is after a pick for a shared number.
    QCOMPARE(text(form.get(), "txtCardNo"), QString("777"));
    QCOMPARE(text(form.get(), "txtSourceTransnum"), QString("D1"));
    QCOMPARE(text(form.get(), "txtAmount"), QString("60.00"));
    QCOMPARE(text(form.get(), "txtAcctNo"), QString("1010"));
}

// An empty fee is stored as 0 and makes no fee invoice; a fee of 25 makes one.
void TestBounceForm::saved_data() {
    QTest::addColumn<QString>("fee");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("feeInvoices");
    QTest::newRow("fee of 25") << "25" << 25.0 << 1;
    QTest::newRow("no fee") << "" << 0.0 << 0;
}

// The bounce is a header of type NSF that names the payment in sono and takes over its bank, check
// number and amount. The fee sits in unappliedamount, so a bounce of P1 with a fee of 25 stores
// amount 100 and unappliedamount 25.
void TestBounceForm::saved() {
    QFETCH(QString, fee);
    QFETCH(double, stored);
    QFETCH(int, feeInvoices);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const QString number = saveBounce(fee);
    QCOMPARE(number, QString("N00001"));
    QVERIFY(script.messages().isEmpty());
    const Recordset r = m_fx->db().query(
        "SELECT type, sono, glacct, unappliedamount, cardno, amount, memo FROM arpayheader WHERE "
        "transnum = 'N00001'");
    QCOMPARE(r.text(u"type"), QString("NSF"));
    QCOMPARE(r.text(u"sono"), QString("P1"));
    QCOMPARE(r.text(u"glacct"), QString("1010"));
    QCOMPARE(r.text(u"cardno"), QString("555"));
    QCOMPARE(r.money(u"amount"), Money::fromDouble(100));
    QCOMPARE(r.money(u"unappliedamount"), Money::fromDouble(stored));
    QCOMPARE(r.text(u"memo"), QString("returned"));
    // The fee invoice has the same number as the bounce, so the two can be found from one another.
    QCOMPARE(m_fx->count("soinv", "invno = 'N00001' AND type = 'B/F'"), feeInvoices);
    // What the check paid is open again.
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money::fromDouble(100));
    QCOMPARE(m_fx->count("locktable", "1 = 1"), 0);
}

// Saves a bounce with a fee of 25 and reopens it in a new window, so the values compared come from
// the database and not from the entry.
void TestBounceForm::editKeepsTheCheck() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const QString number = saveBounce("25");
    auto form = openForm<ar_frmBounce>();
    form->showscreen(number);
    QCOMPARE(text(form.get(), "txtBounceFee"), QString("25.00"));
    QCOMPARE(text(form.get(), "txtSourceTransnum"), QString("P1"));
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), int(MasterForm::Edit));
    // The fields that identify the bounced payment are locked in an edit. The field name is passed
    // as the message, so a failure tells which one it was.
    for (const char* fixed : {"txtTransnum", "txtCustNo", "txtCustName", "txtCardNo", "txtAmount"})
        QVERIFY2(!child<QLineEdit>(form.get(), fixed)->isEnabled(), fixed);
    QVERIFY(!child<QPushButton>(form.get(), "btnSelectCheck")->isEnabled());
    for (const char* open : {"txtPayDate", "txtBounceFee", "txtAcctNo", "txtMemo"})
        QVERIFY2(child<QLineEdit>(form.get(), open)->isEnabled(), open);
    // The edit takes its lock when it begins, not at the save; after the save the table has to be
    // empty.
    QCOMPARE(m_fx->count("locktable", "tablename = 'arpay'"), 1);
    setText(form.get(), "txtBounceFee", "10");
    setText(form.get(), "txtAcctNo", "1020");
    // Setting the account number does not leave the field, so the bank fields are told by hand.
    form->bankFields()->numberLeft();
    click(form.get(), "btnSave");
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(form->mode(), int(MasterForm::View));
    // The existing fee invoice is changed from 25 to 10 and keeps its number N00001.
    QCOMPARE(m_fx->money("soinv", "total", "invno = 'N00001'"), Money::fromDouble(10));
    QCOMPARE(m_fx->count("arpayheader", "transnum = 'N00001' AND glacct = '1020'"), 1);
    QCOMPARE(m_fx->count("locktable", "1 = 1"), 0);
    // A stored bank that is no bank account any more.
    m_fx->db().execute("DELETE FROM glacct WHERE uid = '1020'");
    form->showscreen(number);
    // The window still opens on a bounce whose bank is gone and shows this text in place of the
    // name.
    QCOMPARE(text(form.get(), "txtAcctName"), QString("** Not Found **"));
}

// One field is empty per row and the rest are filled, so the message can be traced to that field.
void TestBounceForm::saveChecks_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("message");
    QTest::newRow("no customer") << ""
                                 << "1010"
                                 << "5"
                                 << "1"
                                 << "Must have Customer No !";
    QTest::newRow("no bank") << "C1"
                             << ""
                             << "5"
                             << "1"
                             << "Must have G/L Bank Account No !";
    QTest::newRow("no amount") << "C1"
                               << "1010"
                               << ""
                               << "1"
                               << "Must have a Check amount!";
    QTest::newRow("no check") << "C1"
                              << "1010"
                              << "5"
                              << ""
                              << "Enter a check # here!";
}

// Starts from a found check and then overwrites the fields without leaving them. The save itself
// therefore has to notice the empty one.
void TestBounceForm::saveChecks() {
    QFETCH(QString, customer);
    QFETCH(QString, bank);
    QFETCH(QString, amount);
    QFETCH(QString, check);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("555");
    setText(form.get(), "txtCustNo", customer);
    setText(form.get(), "txtAcctNo", bank);
    setText(form.get(), "txtAmount", amount);
    child<QLineEdit>(form.get(), "txtCardNo")->setText(check);
    // Drops whatever was logged while the entry was built up, so that the list compared holds the
    // messages of the save.
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{message});
    // The window stays in add mode and nothing is written, so the entry can be completed and saved
    // again.
    QCOMPARE(form->mode(), int(MasterForm::Add));
    QCOMPARE(m_fx->count("arpayheader", "type = 'NSF'"), 0);
}

void TestBounceForm::paidFeeHeld() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const QString number = saveBounce("25");
    // Stands in for a payment of 20 on the fee: the invoice total is 25, the balance now 5.
    m_fx->db().execute("UPDATE soinv SET balance = 5 WHERE invno = ?", {number});
    auto form = openForm<ar_frmBounce>();
    form->showscreen(number);
    const QString paid = QStringLiteral(
        "Payment history found for the bounce fee! You need to void the payment for the bounce "
        "fee to remove the bounce fee!");
    // Set to 0 in an edit: refused, the entry kept.
    click(form.get(), "btnEdit");
    setText(form.get(), "txtBounceFee", "0");
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{paid});
    QCOMPARE(form->mode(), int(MasterForm::Edit));
    // The box keeps the refused 0, shown as .00; it is not set back to 25.00.
    QCOMPARE(text(form.get(), "txtBounceFee"), QString(".00"));
    // The cancel of an edit is answered with Yes. It must release the lock taken by btnEdit, or
    // the count below would be 1.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(m_fx->count("locktable", "1 = 1"), 0);
    // The void: refused with the error icon, the bounce kept, no lock left.
    form->showscreen(number);
    script.clearLog();
    // The void asks for a confirmation and for a typed input; both are queued before the click.
    script.answer(MsgAnswer::Yes).answerInput("try");
    click(form.get(), "btnDelete");
    // The refusal comes after the confirmation, with the same text that the edit gives.
    QCOMPARE(script.messages(), (QStringList{"Void current Bounce Check ?", paid}));
    QCOMPARE(script.log().last().icon, MsgIcon::Critical);
    QCOMPARE(m_fx->count("arpayheader", "type = 'NSF'"), 1);
    QCOMPARE(m_fx->count("locktable", "1 = 1"), 0);
}

// A single bounced payment is still found by its typed number, whereas sameNumberTwice() expects a
// bounced one to be left out of the choice. The posting is what stops the second bounce.
void TestBounceForm::secondBounceRefused() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const QString first = saveBounce("0");
    // Typed, the bounced check is found again; the posting refuses it.
    auto form = start("555");
    QCOMPARE(text(form.get(), "txtSourceTransnum"), QString("P1"));
    script.clearLog();
    click(form.get(), "btnSave");
    // The message carries both numbers: P1 for the payment and, from the first save, N00001 for
    // the bounce that already names it.
    QCOMPARE(script.messages(),
             QStringList{"Error : Register No. P1 has been bounced already ! Bounce Register No. "
                         ": " +
                         first + " ! Update canceled !"});
    QCOMPARE(form->mode(), int(MasterForm::Add));
    QCOMPARE(m_fx->count("arpayheader", "type = 'NSF'"), 1);
}

// Edit and void share the beginning of the message and differ in its tail; the command is the name
// of the button to click.
void TestBounceForm::reconciledHeld_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tail");
    QTest::newRow("edit") << "btnEdit"
                          << " , This transaction cannot be edited!";
    QTest::newRow("void") << "btnDelete"
                          << " , This transaction cannot be voided!";
}

void TestBounceForm::reconciledHeld() {
    QFETCH(QString, command);
    QFETCH(QString, tail);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const QString number = saveBounce("25");
    // bposted marks the bounce as reconciled and btransnum supplies the reference BR7 shown in the
    // message.
    m_fx->db().execute("UPDATE arpayheader SET bposted = 1, btransnum = 'BR7' WHERE transnum = ?",
                       {number});
    auto form = openForm<ar_frmBounce>();
    form->showscreen(number);
    // Another workstation holds the bounce: the refusal comes before any lock is asked for.
    m_fx->login("PC2", "ANN");
    // With ANN holding this very number, a window that asked for the lock first would report her
    // lock instead of the reconciliation.
    desk::gServer->Sets_Lock("arpay", "Bounce Check Register No.", "Bounce Check Entry", number, 1,
                             "PC2", "ANN");
    m_fx->login("PC1", "BOB");
    script.clearLog();
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole click.
    click(form.get(), command.toLatin1().constData());
    QCOMPARE(
        script.messages(),
        QStringList{"This transaction has been reconciled already! Bank Rec. REF # : BR7" + tail});
    QCOMPARE(form->mode(), int(MasterForm::View));
    // This is ANN's lock. A count of 1 shows both that she got it and that the refused command
    // added none.
    QCOMPARE(m_fx->count("locktable", "1 = 1"), 1);
    QCOMPARE(m_fx->count("arpayheader", "type = 'NSF'"), 1);
}

// The bounce and its fee invoice are different rows in the customer's history but have one number,
// and both lead to the bounce window.
void TestBounceForm::drillDown_data() {
    QTest::addColumn<QString>("type");
    QTest::newRow("bounce") << "NSF";
    QTest::newRow("its fee invoice") << "B/F";
}

void TestBounceForm::drillDown() {
    QFETCH(QString, type);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const QString number = saveBounce("25");
    // A row of the customer's history opens the bounce it names.
    const accountdrill::Target* target = accountdrill::targetOf(true, type);
    // Checked first, as the target is dereferenced in the next call.
    QVERIFY(target);
    accountdrill::openDocument(*target, number, nullptr);
    // Fetches the window by its screen name; the checks that follow rely on it being the one in
    // which openDocument showed the bounce.
    auto* shown = qobject_cast<ar_frmBounce*>(desk::openScreen("ar_frmBounce"));
    QVERIFY(shown);
    QVERIFY(shown->recordShown());
    QCOMPARE(text(shown, "txtTransnum"), number);
    QCOMPARE(text(shown, "txtSourceTransnum"), QString("P1"));
    QVERIFY(script.messages().isEmpty());
    // The payment history lists payments only, and a pick shows no payment here.
    QStringList listed;
    // The handler picks P3 on purpose, a payment other than the one bounced, so that a window
    // which followed the pick would show a different number.
    script.onForm("mm_lookup", [&listed](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        l.takePick("P3");
    });
    shown->btnMuPaymentHistory_Click();
    listed.sort();
    // The deposit D1 and the bounce itself are missing from the list, though both belong to the
    // same customer.
    QCOMPARE(listed, (QStringList{"P1", "P2", "P3"}));
    QCOMPARE(text(shown, "txtTransnum"), number);
}

// Writes a picture of the window in add, view and edit mode to the temporary directory. The test
// checks that the pictures could be saved, not what they look like. The edit is cancelled at the
// end, so the window is not destroyed in the middle of it.
void TestBounceForm::render() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = start("555");
    setText(form.get(), "txtBounceFee", "25");
    QVERIFY(form->grab().save(QDir::temp().filePath("bounce-add.png")));
    click(form.get(), "btnSave");
    QVERIFY(form->grab().save(QDir::temp().filePath("bounce-view.png")));
    click(form.get(), "btnEdit");
    QVERIFY(form->grab().save(QDir::temp().filePath("bounce-edit.png")));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included below
// it; without that the program does not link.
QTEST_MAIN(TestBounceForm)
#include "tst_bounceform.moc"
