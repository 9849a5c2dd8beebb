/*
 * Drives the form as a user would, through its handlers and widgets, and checks both what it shows
 * and what it leaves in the database. Each test seeds invoices, memos and applied lines, opens a
 * form with a link topic that decides how it starts, then presses buttons and compares the mode,
 * the grid, the message texts and the stored balances. Rows in locktable are counted as well,
 * since a form that leaves edit mode must give its lock back. The dialogs are answered by a
 * script, and the form's answer to its caller is read from the desk globals.
 */
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "base/IniFile.h"
#include "base/Notifier.h"
#include "base/Recordset.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ar/MemoApplyForm.h"
#include "desktop/ar/MemoApplyGrid.h"
#include "tests/desktop/AccountRecords.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/grid/SpreadGrid.h"

// The memo application form: showing a memo, the openings by a memo form ("CREDITMEMO",
// "DEBITMEMO"), the pick in add mode, saving through the posting, Cancel, the close guard, the
// void and the side menu keys.
class TestMemoApplyForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs these slots in the order declared. A slot ending in _data runs first and
    // supplies the rows for the slot of the same name, which is then called once per row.
    void shown();
    void openedByMemoForm_data();
    void openedByMemoForm();
    void savedAnswersCaller();
    void cancelAnswersNo();
    void pickedInAdd_data();
    void pickedInAdd();
    void debitMemoWithoutOpenInvoices();
    void voided();
    void voidRefusedLeavesNoLock();
    void menuKeys();
    void browsed();
    void numberTyped();
    void nearList();
    void openedForLookup();
    void postedAsked_data();
    void postedAsked();
    void invoiceHandedOver();
    void render();

private:
    // Memo CM1 of C1 for 100.00; I1 (250.00 due) and I2 (40.00) open; applied: 30.00 to I1.
    void addCreditCase(bool applied) {
        Connection& db = m_fx->db();
        // The total stays 250.00 in both cases. Only the balance follows the applied line: 250 -
        // 30 = 220.
        accountrecords::soinv(db, "I1", "INV", QDate(2026, 1, 1), 250, applied ? 220 : 250);
        accountrecords::soinv(db, "I2", "INV", QDate(2026, 1, 2), 40, 40);
        // A credit memo is stored with negative amounts, so applying 30.00 moves its balance up
        // towards zero, from -100 to -70.
        accountrecords::soinv(db, "CM1", "C/M", QDate(2026, 1, 3), -100, applied ? -70 : -100,
                              {{"badressname", "Name C1"}});
        // The line must agree with the two reduced balances above. Its key is the memo number
        // followed by a five-digit sequence: CM1 and 00001 give CM100001.
        if (applied)
            accountrecords::insert(db, "arpay",
                                   {{"transnumseq", "CM100001"},
                                    {"transnum", "CM1"},
                                    {"invno", "I1"},
                                    {"custno", "C1"},
                                    {"amount", 30.0},
                                    {"type", "C/A"},
                                    {"paydate", QDate(2026, 1, 4)}});
    }
    // Opens a form the way a calling form does. The topic and the memo number are set before show,
    // so they are in place when the form is activated. The caller owns the form, which dies with
    // the test's local variable and so before cleanup drops the database.
    std::unique_ptr<MemoApplyForm> openFor(bool receivables, const QString& context,
                                           const QString& memo) {
        auto f = std::make_unique<MemoApplyForm>(receivables);
        f->setLinkTopic(context);
        child<QLineEdit>(f.get(), "txtTransnum")->setText(memo);
        // Reset here so that a true found later can only have been set after this point, not by an
        // earlier test.
        desk::gDialogOK = false;
        f->show();
        f->activateWindow();
        // A window that does not become active only gives a warning. The test goes on and fails at
        // its own checks if the activation mattered to it.
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("form not active");
        QApplication::processEvents();
        return f;
    }
    // Opens with a topic that asks for nothing and an empty number, so the form stays idle until
    // the test calls showscreen, btnAdd_Click or another handler.
    std::unique_ptr<MemoApplyForm> openPlain(bool receivables) {
        return openFor(receivables, "Form1", QString());
    }
    static QString label(QWidget* f, const char* name) { return child<QLabel>(f, name)->text(); }
    // Reads the stored balance, not the one on screen. The table name is joined into the text
    // because a bound parameter cannot stand for a table, so pass literals only.
    double balance(const QString& table, const QString& invno) {
        return m_fx->db()
            .query("SELECT balance FROM " + table + " WHERE invno = ?", {invno})
            .toDouble(u"balance");
    }
    // The statement must name its count n, as that is the column read.
    int count(const QString& sql) { return m_fx->db().query(sql).toInt(u"n"); }
    // Made anew by init and dropped by cleanup, so the helpers above work only inside a test.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestMemoApplyForm::initTestCase() {
    // A skip in initTestCase skips the whole class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestMemoApplyForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // One customer and one vendor, because the form is opened for both ledgers.
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Name C1')");
    m_fx->db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Name V1')");
}

void TestMemoApplyForm::cleanup() {
    m_fx.reset();
}

void TestMemoApplyForm::shown() {
    addCreditCase(true);
    auto f = openPlain(true);
    f->showscreen("CM1");
    // The stored -100 is shown as a positive amount. The applied figure is the difference between
    // total and balance: 100 - 70 = 30.
    QCOMPARE(child<QLineEdit>(f.get(), "txtAmount")->text(), QString("100.00"));
    QCOMPARE(label(f.get(), "lblAppliedAmount"), QString("30.00"));
    QCOMPARE(label(f.get(), "lblUnappliedAmount"), QString("70.00"));
    QCOMPARE(child<QLineEdit>(f.get(), "txtCustNo")->text(), QString("C1"));
    // Only the stored line to I1 is listed. I2 is open too, but a memo that has lines shows those
    // alone.
    QCOMPARE(f->applyGrid()->rows(), 1);
    QVERIFY(child<QPushButton>(f.get(), "btnEdit")->isEnabled());
    QVERIFY(child<QPushButton>(f.get(), "btnDelete")->isEnabled());
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    f->showscreen("I1");  // an invoice is no memo
    QCOMPARE(script.messages(), QStringList{"Credit Memo # : I1 not found!"});
}

void TestMemoApplyForm::openedByMemoForm_data() {
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("autoApply");
    // Without lines the grid offers both open invoices and Auto Apply is on. With a line it shows
    // just that one, and Auto Apply is off.
    QTest::newRow("no line yet") << false << 2 << true;
    QTest::newRow("with lines") << true << 1 << false;
}

void TestMemoApplyForm::openedByMemoForm() {
    QFETCH(bool, applied);
    QFETCH(int, rows);
    QFETCH(bool, autoApply);
    addCreditCase(applied);
    auto f = openFor(true, "CREDITMEMO", "CM1");
    // The form reaches edit mode through its activation, which may finish after openFor returns,
    // so the check is retried rather than made once.
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    QCOMPARE(f->applyGrid()->rows(), rows);
    QCOMPARE(f->applyGrid()->core()->autoApplyButton()->isEnabled(), autoApply);
    // The caller has named the memo, so neither another memo nor a new application can be started
    // from here.
    QVERIFY(!child<QPushButton>(f.get(), "btnSelectDeposit")->isEnabled());
    QVERIFY(!child<QPushButton>(f.get(), "btnAdd")->isEnabled());
    // Opening for edit takes one lock on the memo, which Save and Cancel give back.
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable WHERE uidvalue = 'CM1'"), 1);
    // Activated again (after a dialog), nothing is repeated.
    f->Form_Activate();
    QCOMPARE(f->applyGrid()->rows(), rows);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // Closing is refused while an edit is under way: the message appears and the form stays on
    // screen with its edit.
    f->close();
    QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
    QVERIFY(f->isVisible());
}

void TestMemoApplyForm::savedAnswersCaller() {
    addCreditCase(true);
    auto f = openFor(true, "CREDITMEMO", "CM1");
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    // The stored line given up, I2 added and ticked.
    MemoApplyGrid& g = *f->applyGrid();
    // Row 1 is the stored line of 30.00. Unticking it returns the amount to the memo: 70 + 30 =
    // 100 unapplied.
    g.core()->setTicked(1, false);
    QCOMPARE(label(f.get(), "lblUnappliedAmount"), QString("100.00"));
    // The added invoice goes below the stored line and becomes row 2. Ticking it applies its whole
    // 40.00, as 100.00 is free.
    g.addInvoiceRow("I2", "C1");
    g.core()->setTicked(2, true);
    f->btnSave_Click();
    // A form opened by a memo form closes itself after saving and hands the memo number back
    // through the globals.
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString("CM1"));
    QVERIFY(!f->isVisible());
    // I1 gets its 30 back (220 + 30), I2 is paid in full (40 - 40), and the memo keeps what is
    // left: -100 + 40 = -60.
    QCOMPARE(balance("soinv", "I1"), 250.0);
    QCOMPARE(balance("soinv", "I2"), 0.0);
    QCOMPARE(balance("soinv", "CM1"), -60.0);
    // The line given up is gone from the table, yet its number is not used again: the new line
    // takes sequence 00002.
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay"), 1);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay WHERE transnumseq = 'CM100002'"), 1);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
}

void TestMemoApplyForm::cancelAnswersNo() {
    addCreditCase(false);
    auto f = openFor(true, "CREDITMEMO", "CM1");
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    Dialogs::Script script;
    // The Yes confirms the Cancel.
    script.answer(MsgAnswer::Yes);
    // Set to true first, so that the false below proves Cancel itself wrote the answer.
    desk::gDialogOK = true;
    f->btnCancel_Click();
    QVERIFY(!desk::gDialogOK);
    QVERIFY(!f->isVisible());
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
    QCOMPARE(balance("soinv", "CM1"), -100.0);
}

void TestMemoApplyForm::pickedInAdd_data() {
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("mode");
    QTest::newRow("no line yet: its customer's open invoices") << false << int(MasterForm::Add);
    // Picking a memo that already has lines turns the add into an edit of them.
    QTest::newRow("with lines: edited") << true << int(MasterForm::Edit);
}

void TestMemoApplyForm::pickedInAdd() {
    QFETCH(bool, applied);
    QFETCH(int, mode);
    addCreditCase(applied);
    auto f = openPlain(true);
    f->btnAdd_Click();
    QCOMPARE(f->mode(), int(MasterForm::Add));
    // The picked number is passed in directly, without opening the lookup.
    f->memoPicked("CM1");
    QCOMPARE(f->mode(), mode);
    QCOMPARE(f->applyGrid()->rows(), applied ? 1 : 2);
    QCOMPARE(child<QLineEdit>(f.get(), "txtCustNo")->text(), QString("C1"));
    // The rest concerns add mode alone. Saving an edit is covered by savedAnswersCaller.
    if (applied)
        return;
    // Add mode sends the ticked rows only: Auto Apply over 250.00 gives the whole 100.00 to I1.
    f->applyGrid()->core()->btnAutoApply_Click();
    // Opened on its own, the form returns to view mode after saving and does not close. I1 drops
    // to 250 - 100 = 150, and I2, never ticked, keeps its 40.
    f->btnSave_Click();
    QCOMPARE(f->mode(), int(MasterForm::View));
    QCOMPARE(balance("soinv", "I1"), 150.0);
    QCOMPARE(balance("soinv", "I2"), 40.0);
    QCOMPARE(balance("soinv", "CM1"), 0.0);
}

void TestMemoApplyForm::debitMemoWithoutOpenInvoices() {
    // The payables side keeps its memos in poinv, again with negative amounts. V1 has no invoice
    // there, so DM1 has nothing to be applied to.
    accountrecords::insert(m_fx->db(), "poinv",
                           {{"invno", "DM1"},
                            {"custno", "V1"},
                            {"type", "D/M"},
                            {"total", -50.0},
                            {"balance", -50.0},
                            {"invdate", QDate(2026, 1, 3)}});
    // Created before either form, because the second one raises its message while it is opening.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto f = openPlain(false);
    f->btnAdd_Click();
    f->memoPicked("DM1");
    QCOMPARE(script.messages(), QStringList{"No unpaid invoice found!"});
    // The add is abandoned, not left half open: Save and Cancel go off and Add comes back on.
    QCOMPARE(f->mode(), int(MasterForm::View));
    QVERIFY(!child<QPushButton>(f.get(), "btnSave")->isEnabled());
    QVERIFY(!child<QPushButton>(f.get(), "btnCancel")->isEnabled());
    QVERIFY(child<QPushButton>(f.get(), "btnAdd")->isEnabled());
    // Opened by the debit memo form: the memo stays in view.
    script.clearLog();
    // The log was cleared, so the one message expected here belongs to this opening and not to the
    // pick above.
    auto opened = openFor(false, "DEBITMEMO", "DM1");
    QTRY_COMPARE(script.messages(), QStringList{"No unpaid invoice found!"});
    QCOMPARE(opened->mode(), int(MasterForm::View));
    QCOMPARE(child<QLineEdit>(opened.get(), "txtVendNo")->text(), QString("V1"));
    QVERIFY(!child<QPushButton>(opened.get(), "btnSave")->isEnabled());
    QVERIFY(!child<QPushButton>(opened.get(), "btnSelectDeposit")->isEnabled());
}

void TestMemoApplyForm::voided() {
    addCreditCase(true);
    auto f = openPlain(true);
    f->showscreen("CM1");
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    // The void gives the amount back on both sides, 220 + 30 = 250 and -70 - 30 = -100, and moves
    // the line from arpay to arpayvoid. The lock is released and the form left empty.
    f->btnVoid_Click();
    const Dialogs::Call asked = script.calls(Dialogs::CallKind::Message).first();
    QCOMPARE(asked.text, QString("Void applied records ?"));
    QCOMPARE(asked.title, QString("Confirm Void"));
    QCOMPARE(script.messages().size(), 1);  // no void memo asked
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay"), 0);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpayvoid WHERE type = 'C/A'"), 1);
    QCOMPARE(balance("soinv", "I1"), 250.0);
    QCOMPARE(balance("soinv", "CM1"), -100.0);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
    QVERIFY(!f->recordShown());
}

void TestMemoApplyForm::voidRefusedLeavesNoLock() {
    addCreditCase(true);
    auto f = openPlain(true);
    f->showscreen("CM1");
    // Deleted after the memo is on screen, so the form still offers the void but the 30.00 has no
    // invoice to go back to.
    m_fx->db().execute("DELETE FROM soinv WHERE invno = 'I1'");
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    script.acknowledgeOkBoxes();
    f->btnVoid_Click();
    // Two messages: the question, answered Yes, and then the refusal. The line must survive it,
    // and the lock must not.
    QCOMPARE(script.messages().size(), 2);
    QVERIFY(script.messages().last().startsWith("Invoice No : I1 not found!"));
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay"), 1);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
}

void TestMemoApplyForm::menuKeys() {
    // Both keys start as Y, so the form opens with both buttons pressed.
    const QString ini = desk::gIniPath;
    IniFile::write(ini, "Menu Bar", "CreditApplyMenu", "Y");
    IniFile::write(ini, "Menu Bar", "CreditApplyMenuIn", "Y");
    {
        auto f = openPlain(true);
        QVERIFY(f->menuPressed());
        QVERIFY(f->menuInPressed());
        // Turns off one of the two buttons, so that the keys are proved to be kept apart: one
        // stays Y, the other becomes N.
        child<QToolButton>(f.get(), "ribbonIn")->click();
        // The block ends right after this and destroys the form, so the keys are read back only
        // when it can write nothing more.
        f->close();
    }
    QCOMPARE(IniFile::read(ini, "Menu Bar", "CreditApplyMenu"), QString("Y"));
    QCOMPARE(IniFile::read(ini, "Menu Bar", "CreditApplyMenuIn"), QString("N"));
}

void TestMemoApplyForm::postedAsked_data() {
    QTest::addColumn<bool>("voiding");
    QTest::addColumn<bool>("anyway");
    QTest::newRow("edit kept") << false << false;
    QTest::newRow("edit anyway") << false << true;
    QTest::newRow("void kept") << true << false;
    QTest::newRow("void anyway") << true << true;
}

// Applied lines in the ledger are edited or voided only on the user's Yes.
void TestMemoApplyForm::postedAsked() {
    // Runs four cases: edit or void, each refused or confirmed. A No must leave the ledger entry,
    // the line, the view mode and the lock table as they were.
    QFETCH(bool, voiding);
    QFETCH(bool, anyway);
    addCreditCase(true);
    // The shared number 7 ties the applied line to the ledger entry inserted next, and the check
    // looks for such an entry.
    m_fx->db().execute("UPDATE arpay SET posted = 1, postno = 7");
    m_fx->db().execute("INSERT INTO glentry (postno, glacct) VALUES (7, '1000')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // The notifier and the flag are global. They are set for this test only and are put back
    // before the first check.
    Notifier::install(&Dialogs::notifier());
    desk::gCheckPosted = true;
    auto f = openPlain(true);
    f->showscreen("CM1");
    if (voiding) {
        // A void asks twice, first whether to void at all and then about the posted entry, so it
        // needs two answers in that order. An edit asks only the second question.
        script.answer(MsgAnswer::Yes).answer(anyway ? MsgAnswer::Yes : MsgAnswer::No);
        f->btnVoid_Click();
    } else {
        script.answer(anyway ? MsgAnswer::Yes : MsgAnswer::No);
        f->btnEdit_Click();
    }
    // Restored before the checks, because a failing QCOMPARE or QVERIFY returns at once and would
    // leave both set for the tests that follow.
    desk::gCheckPosted = false;
    Notifier::install(nullptr);
    QVERIFY(script.messages().last().startsWith("This transaction has been posted!"));
    // Yes removes the ledger entry for an edit as well as for a void. The applied line goes only
    // when voiding.
    QCOMPARE(count("SELECT COUNT(*) AS n FROM glentry"), anyway ? 0 : 1);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay"), voiding && anyway ? 0 : 1);
    QCOMPARE(f->mode(), !voiding && anyway ? int(MasterForm::Edit) : int(MasterForm::View));
    // Only a confirmed edit is still under way here, so only that case holds a lock.
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), !voiding && anyway ? 1 : 0);
}

// The lookup's Add: a new application for the customer the lookup handed over.
void TestMemoApplyForm::openedForLookup() {
    // Built by hand, since openFor fills the memo number and this opening hands over a customer
    // instead.
    auto f = std::make_unique<MemoApplyForm>(true);
    f->setLinkTopic("LOOKUP");
    child<QLineEdit>(f.get(), "txtCustNo")->setText("C1");
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTRY_COMPARE(f->mode(), int(MasterForm::Add));
    QCOMPARE(child<QLineEdit>(f.get(), "txtCustNo")->text(), QString("C1"));
    QCOMPARE(child<QLineEdit>(f.get(), "txtTransnum")->text(), QString());
    // No memo is named yet, so choosing one is allowed, unlike an opening by a memo with its
    // number.
    QVERIFY(child<QPushButton>(f.get(), "btnSelectDeposit")->isEnabled());
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    f->btnCancel_Click();
    // Cancel closes the form here too, as it was opened on behalf of another window.
    QVERIFY(!f->isVisible());
}

// The number box shows a memo of the ledger's kind; anything else is not found.
void TestMemoApplyForm::numberTyped() {
    addCreditCase(true);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto f = openPlain(true);
    auto* number = child<QLineEdit>(f.get(), "txtTransnum");
    // Typed in lower case to show that the number is matched and written back in capitals.
    number->setText("cm1");
    // Calls the leave handler directly. Its work may finish later, hence the retried checks.
    f->txtUid_LostFocus();
    QTRY_VERIFY(f->recordShown());
    QCOMPARE(number->text(), QString("CM1"));
    QCOMPARE(f->applyGrid()->rows(), 1);
    number->setText("I1");
    f->txtUid_LostFocus();
    // This text differs from the one showscreen gives for the same number, down to the space at
    // its end, so the two cannot be swapped. The memo shown before is cleared.
    QTRY_COMPARE(script.messages(), QStringList{"Credit Memo No. : I1 not found! "});
    QVERIFY(!f->recordShown());
}

// A short number ending several memos' numbers opens the near list of them: no paging, no Show
// All, the Sort command, and a scroll bar up and down only.
void TestMemoApplyForm::nearList() {
    Connection& db = m_fx->db();
    for (const char* memo : {"CM000012", "XC000012"})
        accountrecords::soinv(db, memo, "C/M", QDate(2026, 1, 3), -100, -100);
    // Ends in 12 like the two memos but is an invoice, so it must not be listed.
    accountrecords::soinv(db, "IN000012", "INV", QDate(2026, 1, 3), 100, 100);
    Dialogs::Script script;
    QStringList listed;
    QString picked;
    // Runs while the lookup is open, inside the txtUid_LostFocus call or the events after it. A
    // failed QVERIFY in here returns from the lambda only, and the test itself continues.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto* lookup = static_cast<lookup::mm_lookup*>(&d);
        QVERIFY(!lookup->findChild<QWidget*>("arwPanel")->isEnabled());
        QVERIFY(!lookup->findChild<QWidget*>("btnShowAll")->isEnabled());
        QVERIFY(!lookup->findChild<QWidget*>("btnSort")->isHidden());
        QCOMPARE(lookup->grid()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(lookup->grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        lookup->Form_Activate();
        for (int r = 1; r <= lookup->grid()->maxRows(); ++r)
            listed << lookup->grid()->getText(1, r);
        // The second row is picked, whichever memo it holds, and its number is remembered. With
        // the sort of the list further down, this keeps the test free of the order the lookup
        // uses.
        lookup->grid()->setActiveCell(1, 2);
        picked = lookup->grid()->getText(1, 2);
        lookup->pick();
    });
    auto f = openPlain(true);
    child<QLineEdit>(f.get(), "txtTransnum")->setText("12");
    f->txtUid_LostFocus();
    QTRY_VERIFY(f->recordShown());
    listed.sort();
    QCOMPARE(listed, (QStringList{"CM000012", "XC000012"}));
    QCOMPARE(child<QLineEdit>(f.get(), "txtTransnum")->text(), picked);
}

// The arrows step through the memos with applied lines, by number.
void TestMemoApplyForm::browsed() {
    addCreditCase(true);
    Connection& db = m_fx->db();
    // CM2 has no applied line, so the step forward from CM1 must pass over it and land on CM3.
    accountrecords::soinv(db, "CM2", "C/M", QDate(2026, 1, 5), -10, -10);
    accountrecords::soinv(db, "CM3", "C/M", QDate(2026, 1, 6), -20, -15);
    // Two lines for one memo: 2 x 2.50 accounts for the balance of -15 on a total of -20.
    for (const char* seq : {"CM300001", "CM300002"})
        accountrecords::insert(db, "arpay",
                               {{"transnumseq", seq},
                                {"transnum", "CM3"},
                                {"invno", "I2"},
                                {"custno", "C1"},
                                {"amount", 2.5},
                                {"type", "C/A"}});
    auto f = openPlain(true);
    f->showscreen("CM1");
    f->btnarrow_Click(2);
    QCOMPARE(child<QLineEdit>(f.get(), "txtTransnum")->text(), QString("CM3"));
    QCOMPARE(f->applyGrid()->rows(), 2);
    // Argument 2 steps forward and 1 steps back. Going back reaches CM1 at once, so the two lines
    // of CM3 count as one stop.
    f->btnarrow_Click(1);
    QCOMPARE(child<QLineEdit>(f.get(), "txtTransnum")->text(), QString("CM1"));
}

// Opened without a memo number, the invoice handed over names the customer.
void TestMemoApplyForm::invoiceHandedOver() {
    addCreditCase(false);
    auto f = std::make_unique<MemoApplyForm>(true);
    // The same topic as for a memo's edit, but with the number box left empty the form starts an
    // add instead.
    f->setLinkTopic("CREDITMEMO");
    child<QLineEdit>(f.get(), "txtInvNo")->setText("I2");
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTRY_COMPARE(f->mode(), int(MasterForm::Add));
    QCOMPARE(child<QLineEdit>(f.get(), "txtCustNo")->text(), QString("C1"));
    // Only the invoice handed over is listed, although I1 of the same customer is open as well.
    QCOMPARE(f->applyGrid()->rows(), 1);
    QCOMPARE(f->applyGrid()->cell(MemoApplyGrid::Invoice, 1), QString("I2"));
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    // Leaves add mode before the form is destroyed.
    f->btnCancel_Click();
}

void TestMemoApplyForm::render() {
    // Saves one picture per ledger for viewing. Nothing is compared with a stored image; the test
    // fails only if the picture cannot be written or the memo does not reach edit mode.
    addCreditCase(false);
    for (bool receivables : {true, false}) {
        auto f = receivables ? openFor(true, "CREDITMEMO", "CM1") : openPlain(false);
        if (receivables) {
            QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
            f->applyGrid()->core()->btnAutoApply_Click();
        }
        const QString path = renderPath(receivables ? "apply-ar.png" : "apply-ap.png");
        QVERIFY(f->grab().save(path));
        qInfo("rendered %s", qPrintable(path));
        if (receivables) {
            // Only the receivables form is in edit mode, so only that one has to be cancelled to
            // give up its lock.
            Dialogs::Script script;
            script.answer(MsgAnswer::Yes);
            f->btnCancel_Click();
        }
    }
}

// The .moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestMemoApplyForm)
#include "tst_memoapplyform.moc"
