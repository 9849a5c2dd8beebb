/*
 * Drives the account form in both of its kinds through its widgets and compares the outcome in the
 * database and in the message boxes raised. Before each test init builds a fixture holding four
 * accounts, two banks, one income and one expense, and the tests count on exactly those rows. A
 * test queues its answers in a Dialogs::Script before the click that needs them, because a message
 * box is answered while that click is still running. A function ending in _data supplies the rows
 * for the test of the same name, with init and cleanup run around each row. The forms are locals
 * of the tests, so they are gone before cleanup drops the fixture.
 */
#include <QComboBox>
#include <QTest>

#include "base/Clock.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/Screens.h"
#include "desktop/ba/AccountForm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

using Kind = AccountForm::Kind;

// The bank, income and expense accounts: one number series, one duplicate test over every
// account, each form showing, browsing and deleting its own kind only.
class TestAccountForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void autoNumberShownThenDrawn();
    void typedNumberExistingUnderAnyType_data();
    void typedNumberExistingUnderAnyType();
    void openingBalance_data();
    void openingBalance();
    void openingBalanceNeedsAValidDate();
    void deleteRefusedWhileAnotherHoldsTheAccount();
    void everyOpenerChecksTheRight_data();
    void everyOpenerChecksTheRight();
    void newAccountTypeFromTheOpener();
    void breakIdFollowsTheType();
    void otherKindNotFound_data();
    void otherKindNotFound();
    void browseStaysWithinTheKind_data();
    void browseStaysWithinTheKind();
    void shortNumberCompleted();
    void listsHoldTheirKind_data();
    void listsHoldTheirKind();
    void render();

private:
    // Writes the row directly, past the form's number and duplicate checks. The other columns
    // follow from the type: "Bank" is stored with gltype "Asset" and breakid 2, "Income" with 6,
    // and whatever else is passed gets 7, so a misspelt type would pass as an expense.
    void addAccount(const QString& uid, const QString& name, const QString& type) {
        m_fx->db().execute(
            "INSERT INTO glacct (uid, uname, accttype, gltype, breakid) VALUES (?, ?, ?, ?, ?)",
            {uid, name, type, type == "Bank" ? "Asset" : type,
             type == "Bank"     ? 2
             : type == "Income" ? 6
                                : 7});
    }
    // The form is shown and activated because several tests depend on a box losing the focus,
    // which needs an active window. A window that does not become active only logs a warning and
    // the test goes on, so a later focus failure may have its cause here. The caller owns the
    // form.
    std::unique_ptr<AccountForm> open(Kind kind) {
        auto form = std::make_unique<AccountForm>(kind);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // Takes a plain QWidget so that it serves the forms made by open as well as the screens
    // returned by desk::showScreen.
    QComboBox* types(QWidget* form) { return child<QComboBox>(form, "cmbAcctType"); }
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip raised in initTestCase leaves out the whole class, not just one test.
void TestAccountForms::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The accounts the fixture brings along are deleted first, since the browse and list tests compare
// complete lists. With 2 as the second argument of numbering the tests type the account number
// themselves; a test that wants another scheme calls numbering again before it opens a form.
void TestAccountForms::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->db().execute("DELETE FROM glacct");
    m_fx->numbering("no_glacct", 2);
    m_fx->numbering("no_begbal", 0, "BB", 6, 1);
    addAccount("1010", "First Bank", "Bank");
    addAccount("1020", "Second Bank", "Bank");
    addAccount("4000", "Sales", "Income");
    addAccount("6000", "Rent", "Expense");
}

// Runs after the test function has returned, so the forms were destroyed while their database
// still existed.
void TestAccountForms::cleanup() {
    m_fx.reset();
}

// The last three arguments are prefix, digits and next number: "GL", 5 and 7 give GL00007. Until
// the save the read-only box shows only "Auto No."; the real number appears there once the record
// is written.
void TestAccountForms::autoNumberShownThenDrawn() {
    m_fx->numbering("no_glacct", 0, "GL", 5, 7);
    Dialogs::Script script;
    auto form = open(Kind::Bank);
    click(form.get(), "btnAdd");
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    QCOMPARE(key->text(), QString("Auto No."));
    QVERIFY(key->isReadOnly());
    setText(form.get(), "txtUname", "Third Bank");
    click(form.get(), "btnSave");
    QCOMPARE(key->text(), QString("GL00007"));
    // The form is back in mode 0 after a save or a finished edit; the tests below find 1 while
    // adding and 2 while editing.
    QCOMPARE(form->mode(), 0);
    QVERIFY(child<QPushButton>(form.get(), "btnEdit")->isEnabled());
    QVERIFY(child<QPushButton>(form.get(), "btnDelete")->isEnabled());
    QCOMPARE(m_fx->fx.db.count("glacct", "uid = 'GL00007' AND accttype = 'Bank' AND breakid = 2"),
             1);
    QCOMPARE(script.pending(), 0);
}

// Each form meets a number of its own kind and one of a different type. All four numbers come from
// init.
void TestAccountForms::typedNumberExistingUnderAnyType_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("number");
    QTest::newRow("bank form, income account") << Kind::Bank << "4000";
    QTest::newRow("bank form, bank account") << Kind::Bank << "1010";
    QTest::newRow("income form, bank account") << Kind::IncomeExpense << "1020";
    QTest::newRow("income form, expense account") << Kind::IncomeExpense << "6000";
}

// A refused save has to leave the form in add mode, so the typed data is kept, and the table with
// its single row under that number. Comparing the whole message list also shows that no second box
// followed.
void TestAccountForms::typedNumberExistingUnderAnyType() {
    QFETCH(Kind, kind);
    QFETCH(QString, number);
    Dialogs::Script script;
    auto form = open(kind);
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", number);
    setText(form.get(), "txtUname", "Another");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"G/L Account No : '" + number +
                                            "' already exist! Enter a different G/L Account No.!"});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("glacct", "uid = ?", {number}), 1);
}

// A zero amount empties the date box and posts nothing, whatever date was typed. The other rows
// show two accepted short spellings, 031526 and 03/15/26, both completed to 03/15/2026 on leaving,
// and the amounts reformatted, so 1234.5 reads 1,234.50 when shown again.
void TestAccountForms::openingBalance_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateAfterLeaving");
    QTest::addColumn<QString>("shownAgain");
    QTest::addColumn<int>("journalLines");
    QTest::newRow("zero") << "0"
                          << "03/15/2026"
                          << ""
                          << "" << 0;
    QTest::newRow("positive") << "1234.5"
                              << "031526"
                              << "03/15/2026"
                              << "1,234.50" << 2;
    QTest::newRow("negative") << "-250.5"
                              << "03/15/26"
                              << "03/15/2026"
                              << "-250.50" << 2;
}

// One set of steps serves the three amounts; the date column is checked twice, right after the box
// is left and again after the account is reloaded.
void TestAccountForms::openingBalance() {
    QFETCH(QString, typed);
    QFETCH(QString, date);
    QFETCH(QString, dateAfterLeaving);
    QFETCH(QString, shownAgain);
    QFETCH(int, journalLines);
    Dialogs::Script script;
    auto form = open(Kind::Bank);
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "1030");
    setText(form.get(), "txtUname", "Third Bank");
    setText(form.get(), "txtAmount", typed);
    setText(form.get(), "txtPostingDate", date);
    QCOMPARE(text(form.get(), "txtPostingDate"), dateAfterLeaving);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The subquery finds the entry through its line on account 1030, and the outer count takes
    // every line of that entry, whatever its account. A posted balance therefore counts 2, the
    // account's own line and its counterpart, while a zero balance finds no entry and counts 0.
    QCOMPARE(m_fx->fx.db.count("gljournaldetail",
                               "entryno IN (SELECT entryno FROM "
                               "gljournaldetail WHERE glacct = '1030')"),
             journalLines);
    // Showing the account again compares what was stored, not the text left over from typing.
    form->showscreen("1030");
    QCOMPARE(text(form.get(), "txtAmount"), shownAgain);
    QCOMPARE(text(form.get(), "txtPostingDate"), dateAfterLeaving);
    QCOMPARE(script.pending(), 0);
}

// The date is checked at two points, on leaving the box and again on saving, and the test provokes
// one refusal at each. Here 3/15/26 is refused on leaving, for its one-digit month.
void TestAccountForms::openingBalanceNeedsAValidDate() {
    Dialogs::Script script;
    auto form = open(Kind::Bank);
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "1030");
    setText(form.get(), "txtUname", "Third Bank");
    setText(form.get(), "txtAmount", "100");
    // Refused on leaving, the box takes today's date.
    script.answer(MsgAnswer::Ok);
    setText(form.get(), "txtPostingDate", "3/15/26");
    QCOMPARE(text(form.get(), "txtPostingDate"), Module1::formatDateText(Clock::today()));
    // Sets the text on the line edit itself, unlike the setText helper, which also leaves the box.
    // The bad date thus stays in place until the save, which must refuse it on its own.
    child<QLineEdit>(form.get(), "txtPostingDate")->setText("13/45/2026");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    // The first message came from leaving the box, so mid(1) keeps just the one raised by the
    // save.
    QCOMPARE(script.messages().mid(1),
             QStringList{"Date format or date invalid! Date format should be MM/DD/YY or "
                         "MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("glacct", "uid = '1030'"), 0);
    // The focus left in the refused box leaves it when the form goes.
    script.answer(MsgAnswer::Ok);
}

// Two forms in one process play two workstations. The login is shared by both, so the one made
// last decides in whose name the next click acts, and each change of side needs its own login call
// first.
void TestAccountForms::deleteRefusedWhileAnotherHoldsTheAccount() {
    Dialogs::Script script;
    auto other = open(Kind::Bank);
    auto form = open(Kind::Bank);
    m_fx->login("PC2", "ANN");
    other->showscreen("1010");
    click(other.get(), "btnEdit");
    QCOMPARE(other->mode(), 2);

    m_fx->login("PC1", "BOB");
    form->showscreen("1010");
    // Yes answers the question whether to delete, Ok closes the refusal that follows. The answers
    // are used in the order they were queued.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(),
             QString("Bank G/L Accont No.: '1010' is being used in the Bank Maintenance by User "
                     "'ANN' on Machine : 'PC2'"));
    QCOMPARE(m_fx->fx.db.count("glacct", "uid = '1010'"), 1);

    // ANN has to be logged in again before her form is cancelled, because the lock was taken in
    // her name on PC2. The empty locktable then shows that cancelling an edit gives the lock back.
    m_fx->login("PC2", "ANN");
    click(other.get(), "btnCancel");
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    m_fx->login("PC1", "BOB");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->fx.db.count("glacct", "uid = '1010'"), 0);
    // The lock taken for the delete goes back with it.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QCOMPARE(script.pending(), 0);
}

// The income and expense setups are the same screen under the same right, 33; they differ only in
// the argument handed over. An empty argument stands for opening the screen without any choice.
void TestAccountForms::everyOpenerChecksTheRight_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("argument");
    QTest::newRow("bank setup") << "gl_frmBank"
                                << "43"
                                << "";
    QTest::newRow("income code setup") << "gl_frmAcct"
                                       << "33"
                                       << "Income";
    QTest::newRow("expense code setup") << "gl_frmAcct"
                                        << "33"
                                        << "";
    QTest::newRow("default deposit banks") << "ba_frmDefaultDeposit"
                                           << "45"
                                           << "";
}

// The right is first stored with 0, so a row exists but grants nothing and showScreen must return
// null. After the UPDATE the same call has to succeed, which shows that the right is read at each
// opening and not kept from the refusal.
void TestAccountForms::everyOpenerChecksTheRight() {
    QFETCH(QString, screen);
    QFETCH(QString, right);
    QFETCH(QString, argument);
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    m_fx->fx.addRight("CLERK", right, "Bank", 0);
    const desk::ScreenArgument handed = argument.isEmpty()
                                            ? desk::ScreenArgument{}
                                            : desk::ScreenArgument{"setIncomeExpense", argument};
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QVERIFY(!desk::showScreen(screen, nullptr, handed));
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    m_fx->db().execute("UPDATE userright SET vwr = 1, edr = 1");
    QWidget* shown = desk::showScreen(screen, nullptr, handed);
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), screen);
    // Still the one message of the refusal: the permitted opening raised none.
    QCOMPARE(script.messages().size(), 1);
}

// Covers three openings of one screen: with "Income" handed over, again without an argument while
// it is loaded, and without an argument after the screens were reset. Only the last falls back to
// "Expense".
void TestAccountForms::newAccountTypeFromTheOpener() {
    Dialogs::Script script;
    QWidget* income = desk::showScreen("gl_frmAcct", nullptr, {"setIncomeExpense", "Income"});
    QVERIFY(income);
    click(income, "btnAdd");
    QCOMPARE(types(income)->currentText(), QString("Income"));
    click(income, "btnCancel");
    // Opened again as the payables entry opens it, while loaded: the choice stays.
    QCOMPARE(desk::showScreen("gl_frmAcct", nullptr), income);
    click(income, "btnAdd");
    QCOMPARE(types(income)->currentText(), QString("Income"));
    click(income, "btnCancel");
    income->close();
    // Drops the loaded form. Without this the next showScreen would hand back the same form with
    // "Income" still chosen, as the second opening has just shown.
    desk::resetScreens();

    QWidget* expense = desk::showScreen("gl_frmAcct", nullptr);
    QVERIFY(expense);
    QCOMPARE(types(expense)->currentText(), QString("Expense"));
    click(expense, "btnAdd");
    QCOMPARE(types(expense)->currentText(), QString("Expense"));
    click(expense, "btnCancel");
    expense->close();
}

// Stores one account twice, first as income and then, through an edit, as expense. All three
// columns derived from the type have to move together, from Income, Income, 6 to Expense, Expense,
// 7; a breakid left at 6 would fail the second count.
void TestAccountForms::breakIdFollowsTheType() {
    Dialogs::Script script;
    auto form = open(Kind::IncomeExpense);
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "4100");
    setText(form.get(), "txtUname", "Service");
    types(form.get())->setCurrentText("Income");
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("glacct",
                               "uid = '4100' AND accttype = 'Income' AND "
                               "gltype = 'Income' AND breakid = 6"),
             1);
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    types(form.get())->setCurrentText("Expense");
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("glacct",
                               "uid = '4100' AND accttype = 'Expense' AND "
                               "gltype = 'Expense' AND breakid = 7"),
             1);
    // The edit took a lock on the account, and the save has to release it.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QCOMPARE(script.pending(), 0);
}

// Both numbers exist in glacct, only under a type the form does not handle, so "not found" can
// come from nothing but the restriction to the form's kind.
void TestAccountForms::otherKindNotFound_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("bank in the income form") << Kind::IncomeExpense << "1010"
                                             << "G/L Account # : 1010 not found!";
    // A bank form asks to add a number it does not hold as a bank (typed numbers).
    QTest::newRow("income in the bank form")
        << Kind::Bank << "4000"
        << "Bank G/L Account No. : 4000 not found! Do you want to add ?";
}

// Sets the text and calls the lost-focus handler directly, so that the lookup runs once, at a
// known moment, without a real change of focus. Afterwards no part of the other kind's record may
// be on screen, hence the check of the name box.
void TestAccountForms::otherKindNotFound() {
    QFETCH(Kind, kind);
    QFETCH(QString, number);
    QFETCH(QString, message);
    Dialogs::Script script;
    auto form = open(kind);
    script.answer(MsgAnswer::No);
    child<QLineEdit>(form.get(), "txtUid")->setText(number);
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), QStringList{message});
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtUname"), QString());
}

void TestAccountForms::browseStaysWithinTheKind_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("forward");
    QTest::newRow("banks") << Kind::Bank << QStringList{"1010", "1020"};
    QTest::newRow("income and expense") << Kind::IncomeExpense << QStringList{"4000", "6000"};
}

// Arrow 0 goes to the first record, 2 to the next and 3 to the last. Three steps are taken through
// two records on purpose: for banks the box reads 1010, then 1020, 1020, 1020, and repeats are not
// collected. Wrapping round or straying into the other kind would add a further number to the
// list.
void TestAccountForms::browseStaysWithinTheKind() {
    QFETCH(Kind, kind);
    QFETCH(QStringList, forward);
    Dialogs::Script script;
    auto form = open(kind);
    QStringList seen;
    form->btnarrow_Click(0);
    seen << text(form.get(), "txtUid");
    for (int i = 0; i < 3; ++i) {
        form->btnarrow_Click(2);
        if (seen.last() != text(form.get(), "txtUid"))
            seen << text(form.get(), "txtUid");
    }
    QCOMPARE(seen, forward);
    form->btnarrow_Click(3);
    QCOMPARE(text(form.get(), "txtUid"), forward.last());
}

// With no prefix and five digits, 12 is completed to 00012. The income account 10012 also ends in
// 12, but it must not count as a second match in the bank form, so the record is shown at once
// without a list.
void TestAccountForms::shortNumberCompleted() {
    m_fx->numbering("no_glacct", 0, "", 5, 1);
    addAccount("00012", "Twelve Bank", "Bank");
    addAccount("10012", "Twelve Income", "Income");
    Dialogs::Script script;
    auto form = open(Kind::Bank);
    child<QLineEdit>(form.get(), "txtUid")->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtUid"), QString("00012"));
    QCOMPARE(text(form.get(), "txtUname"), QString("Twelve Bank"));
    QCOMPARE(script.pending(), 0);
}

// The numbers are sorted as text, which puts 1000012 before 1010. The lists by number hold just
// the accounts whose number ends in the completed 00012, so 1010 and 4000 are absent there.
void TestAccountForms::listsHoldTheirKind_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("byNumber");  // the near list of a short number, else List
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("banks") << Kind::Bank << false << "Select a Bank"
                           << QStringList{"00012", "1000012", "1010", "1020"};
    QTest::newRow("income and expense") << Kind::IncomeExpense << false << "Select a G/L Account"
                                        << QStringList{"2000012", "3000012", "4000", "6000"};
    QTest::newRow("banks by number")
        << Kind::Bank << true << "Select Bank G/L Accont Info" << QStringList{"00012", "1000012"};
    QTest::newRow("income and expense by number")
        << Kind::IncomeExpense << true << "Select G/L Accont Info"
        << QStringList{"2000012", "3000012"};
}

// Typing 12 is ambiguous here, since two accounts of each form's kind end in 00012, and the form
// offers a list where shortNumberCompleted got its record directly.
void TestAccountForms::listsHoldTheirKind() {
    QFETCH(Kind, kind);
    QFETCH(bool, byNumber);
    QFETCH(QString, header);
    QFETCH(QStringList, listed);
    m_fx->numbering("no_glacct", 0, "", 5, 1);
    addAccount("00012", "Twelve Bank", "Bank");
    addAccount("1000012", "Other Bank", "Bank");
    addAccount("2000012", "Twelve Income", "Income");
    addAccount("3000012", "Twelve Expense", "Expense");
    Dialogs::Script script;
    QStringList seen;
    QString title;
    // The handler runs while the click or lost-focus call below is still in progress. It writes
    // into locals by reference, so they must be declared before it and outlive that call.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // Activation is run by hand, so that reading the rows does not depend on when the window
        // system activates the dialog.
        l.Form_Activate();
        title = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            seen << l.grid()->getText(1, r);
    });
    auto form = open(kind);
    if (byNumber) {
        child<QLineEdit>(form.get(), "txtUid")->setText("12");
        form->txtUid_LostFocus();
    } else {
        click(form.get(), "btnList");
    }
    QCOMPARE(title, header);
    QCOMPARE(seen, listed);
    QCOMPARE(script.pending(), 0);
}

// Saves pictures for a person to look at, into LEDGER_RENDER_DIR or, if that is not set, the
// fixture's folder. The test only fails if a picture cannot be written; the appearance itself is
// not compared.
void TestAccountForms::render() {
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    Dialogs::Script script;
    auto bank = open(Kind::Bank);
    bank->showscreen("1010");
    QVERIFY(bank->grab().save(dir + "/gl_frmBank.png"));
    click(bank.get(), "btnAdd");
    QVERIFY(bank->grab().save(dir + "/gl_frmBank_add.png"));
    auto account = open(Kind::IncomeExpense);
    account->showscreen("4000");
    QVERIFY(account->grab().save(dir + "/gl_frmAcct.png"));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included here, after the class.
QTEST_MAIN(TestAccountForms)
#include "tst_accountforms.moc"
