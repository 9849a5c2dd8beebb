/*
 * Checks the customer memo form and the memo pop-up together with what they write to the m_popup
 * table. Tests of the form create memos through its buttons, while tests of the pop-up insert rows
 * directly with addMemo() and read columns back with stored(). Both windows work on the same
 * records, so several tests also check that an edit lock in locktable is respected and is gone
 * afterwards. User, machine and date are set through the fixture and the test clock, because they
 * end up in the stamps and messages being compared.
 */
#include <QCheckBox>
#include <QFrame>
#include <QTest>

#include "base/Clock.h"
#include "desktop/CustomerMemoPopup.h"
#include "desktop/ar/ar_frmCustMemo.h"
#include "desktop/ar/ar_frmMemoPopup.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SpreadGrid.h"

// Customer memos: the memo form's stamps and its start from the lookup's Add; the memo pop-up's
// list, its ticks stored at once and its opening of a memo; showCustomerMemoPopup.
class TestCustMemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newDoneMemoStamps();
    void doneClearedAndSetAgain();
    void startedByTheLookupsAdd();
    void popupShownInTheModeAsked_data();
    void popupShownInTheModeAsked();
    void customerWithoutPopupMemos();
    void popupListsPopupMemosNewestFirst();
    void ticksStoredAtOnce();
    void tickRefusedWhileAnotherEdits();
    void tickNeedsTheMemoEditRight();
    void lineNumberOfGoToMemo_data();
    void lineNumberOfGoToMemo();
    void goToMemoWhileTheFormEdits();
    void render();

private:
    // Mind the order of the flags: popup comes before done, both as Y or N. Every row gets the
    // same creation date, user and customer name, even a row for C2.
    void addMemo(const QString& number, const QString& custNo, const QString& popup,
                 const QString& done, const QString& memo = "note") {
        m_fx->db().execute(
            "INSERT INTO m_popup (transnum, custno, custname, memo, popupall, taskdone, "
            "createddate, createdby) VALUES (?, ?, 'Carver Hardware', ?, ?, ?, '2026-03-01', "
            "'ANN')",
            {number, custNo, memo, popup, done});
    }
    // The column name is joined into the statement because a placeholder can stand only for a
    // value, not for a column. It must therefore be a literal from the test.
    QString stored(const QString& number, const QString& column) {
        return m_fx->db()
            .query("SELECT " + column + " FROM m_popup WHERE transnum = ?", {number})
            .text(column);
    }
    // Only the day varies, always in March 2026 at 10:00, so a test can move to a later day and
    // tell a new stamp from an old one.
    static void setDay(int day) {
        Clock::setForTesting(QDateTime(QDate(2026, 3, day), QTime(10, 0)));
    }
    // Adds a memo for C1 on the form, done or not; its register number.
    QString saveNewMemo(ar_frmCustMemo& form, bool done) {
        click(&form, "btnAdd");
        setText(&form, "txtCustNo", "C1");
        setText(&form, "txtMemo", "call back");
        child<QCheckBox>(&form, "ckPopup")->setChecked(true);
        child<QCheckBox>(&form, "ckTaskDone")->setChecked(done);
        click(&form, "btnSave");
        // The number is read after saving. With the numbering from init(), the first memo of a
        // test gets M0001.
        return text(&form, "txtTransnum");
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

// Skipping here skips all tests of the class, so the rows below are never written to a server
// database.
void TestCustMemo::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestCustMemo::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // Sets up the counter behind the register numbers: prefix M, four digits, starting at 1, hence
    // M0001.
    m_fx->numbering("no_custmemo", 0, "M", 4, 1);
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Carver Hardware')");
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C2', 'Dune Supply')");
    setDay(2);
}

// A test that fails halfway returns at once and may leave a pop-up open. It is deleted before the
// fixture, so that no window outlives the database it was filled from.
void TestCustMemo::cleanup() {
    if (ar_frmMemoPopup* p = Module1::openMemoPopup())
        delete p;
    m_fx.reset();
    Clock::setForTesting(std::nullopt);
}

void TestCustMemo::newDoneMemoStamps() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCustMemo>();
    const QString number = saveNewMemo(*form, true);
    QCOMPARE(number, QString("M0001"));
    // The panel with the stamps stays hidden after saving and appears only when the memo is loaded
    // again with showscreen().
    QVERIFY(!child<QFrame>(form.get(), "datePanel")->isVisible());
    form->showscreen(number);
    QVERIFY(child<QFrame>(form.get(), "datePanel")->isVisible());
    QCOMPARE(text(form.get(), "txtCreateddate"), QString("03/02/2026"));
    QCOMPARE(text(form.get(), "txtCreatedby"), QString("BOB"));
    QCOMPARE(text(form.get(), "txtDonedate"), QString("03/02/2026"));
    QCOMPARE(text(form.get(), "txtDoneby"), QString("BOB"));
    // A memo that is already done when first saved gets the created and done stamps, but not the
    // modified ones, which belong to later edits.
    QCOMPARE(text(form.get(), "txtlastModified"), QString());
    QCOMPARE(text(form.get(), "txtUserId"), QString());
    QCOMPARE(stored(number, "popupall"), QString("Y"));
}

void TestCustMemo::doneClearedAndSetAgain() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCustMemo>();
    const QString number = saveNewMemo(*form, true);
    form->showscreen(number);
    click(form.get(), "btnEdit");
    // Mode 2 is editing an existing memo and mode 1, seen in later tests, is adding a new one.
    QCOMPARE(form->mode(), 2);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtMemo"));
    QVERIFY(!child<QFrame>(form.get(), "datePanel")->isVisible());
    child<QCheckBox>(form.get(), "ckTaskDone")->setChecked(false);
    click(form.get(), "btnSave");
    form->showscreen(number);
    // Taking the tick away erases both done stamps, and because this is an edit the modified date
    // is now filled.
    QCOMPARE(text(form.get(), "txtDonedate"), QString());
    QCOMPARE(text(form.get(), "txtDoneby"), QString());
    QCOMPARE(text(form.get(), "txtlastModified"), QString("03/02/2026"));

    // Three days later, so the new done date of 5 March can be told from the first one, while the
    // creation date must stay at 2 March.
    setDay(5);
    click(form.get(), "btnEdit");
    child<QCheckBox>(form.get(), "ckTaskDone")->setChecked(true);
    click(form.get(), "btnSave");
    form->showscreen(number);
    QCOMPARE(text(form.get(), "txtDonedate"), QString("03/05/2026"));
    QCOMPARE(text(form.get(), "txtCreateddate"), QString("03/02/2026"));
    // Each Edit takes a lock on the memo and each Save must release it; a row left here would
    // block the next user.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestCustMemo::startedByTheLookupsAdd() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCustMemo>();
    // As the lookup's Add opens it: the caller context and the customer in the number box.
    form->setLinkTopic("LOOKUP");
    setText(form.get(), "txtCustNo", "C1");
    // With the LOOKUP context, activation goes straight into add mode, keeps the customer number
    // already in the box and puts the cursor in the memo text.
    form->Form_Activate();
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    QCOMPARE(text(form.get(), "txtCustName"), QString());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtMemo"));
    // Runs whatever the activation has queued, to show that the customer name stays empty
    // afterwards as well and was not merely late.
    QCoreApplication::processEvents();
    QCOMPARE(text(form.get(), "txtCustName"), QString());
    setText(form.get(), "txtMemo", "from the lookup");
    // The flag is global and could still be true from earlier, so it is reset to make sure that
    // this save sets it.
    desk::gDialogOK = false;
    click(form.get(), "btnSave");
    // Saving hands the result back to the lookup through the two globals, OK and the new register
    // number, and closes the form.
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString("M0001"));
    QVERIFY(!form->isVisible());
    QCOMPARE(stored("M0001", "custname"), QString());
}

void TestCustMemo::popupShownInTheModeAsked_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("modal") << 1;
    QTest::newRow("over the caller") << 2;
    QTest::newRow("on its own") << 3;
}

void TestCustMemo::popupShownInTheModeAsked() {
    QFETCH(int, mode);
    addMemo("M0001", "C1", "Y", "N");
    Dialogs::Script script;
    QWidget caller;
    bool sourceEnabled = true;
    int rows = 0;
    // In mode 1 the pop-up is already closed when showCustomerMemoPopup() returns, so its state
    // has to be captured from inside by a handler registered beforehand.
    if (mode == 1)
        script.onForm("ar_frmMemoPopup", [&](QDialog& d) {
            sourceEnabled = child<QWidget>(&d, "btnSource")->isEnabled();
            rows = child<grid::SpreadGrid>(&d, "fGrid")->maxRows();
            // A failing QCOMPARE in a lambda records the failure but returns only from the lambda;
            // the test itself carries on.
            QCOMPARE(d.parentWidget(), &caller);
        });
    Module1::showCustomerMemoPopup("C1", mode, &caller);
    QCOMPARE(script.beeps(), 1);
    if (mode == 1) {
        QVERIFY(!sourceEnabled);
        QCOMPARE(rows, 1);
        QVERIFY(!Module1::openMemoPopup());
        return;
    }
    ar_frmMemoPopup* popup = Module1::openMemoPopup();
    QVERIFY(popup);
    // Mode 2 makes the caller the parent and mode 3 leaves the pop-up without one.
    QCOMPARE(popup->parentWidget(), mode == 2 ? &caller : nullptr);
    QVERIFY(child<QWidget>(popup, "btnSource")->isEnabled());
    QCOMPARE(text(popup, "txtCustNo"), QString("C1"));
    QCOMPARE(text(popup, "txtCustName"), QString("Carver Hardware"));
    // Asked again while open: refilled, not a second window.
    addMemo("M0002", "C1", "Y", "N");
    Module1::showCustomerMemoPopup("C1", mode, &caller);
    QCOMPARE(Module1::openMemoPopup(), popup);
    QCOMPARE(child<grid::SpreadGrid>(popup, "fGrid")->maxRows(), 2);
    // In mode 3 there is no parent to delete the pop-up, and in mode 2 the caller would do so only
    // at the end of the test.
    delete popup;
}

void TestCustMemo::customerWithoutPopupMemos() {
    addMemo("M0001", "C1", "Y", "N");
    addMemo("M0002", "C2", "N", "N");
    Dialogs::Script script;
    // C2 has a memo, but it is not marked for popping up, so neither a window nor a beep follows.
    Module1::showCustomerMemoPopup("C2", 3, nullptr);
    QVERIFY(!Module1::openMemoPopup());
    QCOMPARE(script.beeps(), 0);
    Module1::showCustomerMemoPopup("C1", 3, nullptr);
    ar_frmMemoPopup* popup = Module1::openMemoPopup();
    QVERIFY(popup);
    Module1::showCustomerMemoPopup("C2", 3, nullptr);
    // A pop-up that is already open is not closed for a customer without memos. It is emptied
    // instead, so that C1's memos do not stand there for C2, and the beep count stays at 1.
    QCOMPARE(text(popup, "txtCustNo"), QString());
    QCOMPARE(text(popup, "txtCustName"), QString());
    QCOMPARE(script.beeps(), 1);
}

void TestCustMemo::popupListsPopupMemosNewestFirst() {
    // Of these four only M0003 and M0001 qualify: M0002 is not marked for popping up and M0004
    // belongs to C2. The creation dates are all equal, so the higher register number is what comes
    // first.
    addMemo("M0001", "C1", "Y", "Y", "first");
    addMemo("M0003", "C1", "Y", "N", "third");
    addMemo("M0002", "C1", "N", "N", "hidden");
    addMemo("M0004", "C2", "Y", "N", "other customer");
    ar_frmMemoPopup popup;
    // The pop-up counts as loading from its construction until the first showscreen() has filled
    // the list.
    QVERIFY(popup.loading());
    popup.showscreen("C1");
    QVERIFY(!popup.loading());
    QVERIFY(popup.listLoaded());
    auto* grid = child<grid::SpreadGrid>(&popup, "fGrid");
    QCOMPARE(grid->maxRows(), 2);
    // Grid calls take the column first, then the row. Column 1 is the register number, 2 the memo,
    // 3 the done tick, 4 the pop-up tick and 5 the creation stamp.
    QCOMPARE(grid->getText(1, 1), QString("M0003"));
    QCOMPARE(grid->getText(2, 1), QString("third"));
    QVERIFY(!grid->sheet().isChecked(3, 1));
    QCOMPARE(grid->getText(1, 2), QString("M0001"));
    QVERIFY(grid->sheet().isChecked(3, 2));
    QVERIFY(grid->sheet().isChecked(4, 2));
    QCOMPARE(grid->getText(5, 2), QString("03/01/2026\nBY : ANN"));
}

void TestCustMemo::ticksStoredAtOnce() {
    addMemo("M0001", "C1", "Y", "N");
    Dialogs::Script script;
    ar_frmMemoPopup popup;
    popup.showscreen("C1");
    auto* grid = child<grid::SpreadGrid>(&popup, "fGrid");
    // Setting the cell is enough to trigger the update; there is no save step. The done date and
    // user are written along with the flag.
    grid->sheet().setValue(3, 1, 1);  // the done tick
    QCOMPARE(stored("M0001", "taskdone"), QString("Y"));
    QCOMPARE(stored("M0001", "donedate"), QString("2026-03-02"));
    QCOMPARE(stored("M0001", "doneby"), QString("BOB"));
    grid->sheet().setValue(4, 1, 0);  // no longer popping up
    QCOMPARE(stored("M0001", "popupall"), QString("N"));
    // The second tick must change its own column only and leave the done flag stored a moment ago
    // as it is.
    QCOMPARE(stored("M0001", "taskdone"), QString("Y"));
    // A tick locks the memo only for the duration of its update, so nothing may remain afterwards.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    // Still listed until the next fill.
    QCOMPARE(grid->maxRows(), 1);
    popup.showscreen("C1");
    QCOMPARE(grid->maxRows(), 0);
    QVERIFY(script.messages().isEmpty());
}

void TestCustMemo::tickRefusedWhileAnotherEdits() {
    addMemo("M0001", "C1", "Y", "N");
    Dialogs::Script script;
    // Plays two workstations in one process: ANN on PC2 opens the memo for editing and so holds
    // its lock, then the login changes to BOB on PC1, who tries the tick.
    m_fx->login("PC2", "ANN");
    auto form = openForm<ar_frmCustMemo>();
    form->showscreen("M0001");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    m_fx->login("PC1", "BOB");
    ar_frmMemoPopup popup;
    popup.showscreen("C1");
    auto* grid = child<grid::SpreadGrid>(&popup, "fGrid");
    script.answer(MsgAnswer::Ok);
    grid->sheet().setValue(3, 1, 1);
    QCOMPARE(script.messages(),
             QStringList{"Memo Register No.: 'M0001' is being used in the Customer Memo "
                         "Maintenance by User 'ANN' on Machine : 'PC2'"});
    QCOMPARE(stored("M0001", "taskdone"), QString("N"));
    // After a refusal the grid must show the stored value again, otherwise the user would see a
    // tick that was never saved.
    QVERIFY(!grid->sheet().isChecked(3, 1));
    // The lock belongs to ANN on PC2, so the edit is cancelled under that login.
    m_fx->login("PC2", "ANN");
    click(form.get(), "btnCancel");
}

void TestCustMemo::tickNeedsTheMemoEditRight() {
    addMemo("M0001", "C1", "Y", "N");
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // CLERK, BOB's level, gets 1 for vwr and adr but 0 for edr, so opening the list works while
    // changing a tick is refused.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr, edr, vdr) VALUES "
        "('12', 'Customer Memo', 'CLERK', 1, 1, 0, 0)");
    Dialogs::Script script;
    ar_frmMemoPopup popup;
    popup.showscreen("C1");
    auto* grid = child<grid::SpreadGrid>(&popup, "fGrid");
    script.answer(MsgAnswer::Ok);
    grid->sheet().setValue(4, 1, 0);
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QCOMPARE(stored("M0001", "popupall"), QString("Y"));
    // The tick that the test removed is back, in step with the unchanged row, and the refused
    // attempt has left no lock behind.
    QVERIFY(grid->sheet().isChecked(4, 1));
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestCustMemo::lineNumberOfGoToMemo_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("opened");  // empty: a beep only
    QTest::newRow("0") << false << "0"
                       << "";
    QTest::newRow("-1") << false << "-1"
                        << "";
    QTest::newRow("above the rows") << false << "4"
                                    << "";
    QTest::newRow("text") << false << "two"
                          << "";
    QTest::newRow("cancelled") << true << ""
                               << "";
    // The answer is rounded, not cut off: 2.6 becomes row 3. With the newest first the rows are
    // M0003, M0002, M0001, so row 3 opens M0001. Cutting off would give row 2 and M0002.
    QTest::newRow("2.6 is row 3") << false << "2.6"
                                  << "M0001";
    QTest::newRow("row 1") << false << "1"
                           << "M0003";
}

void TestCustMemo::lineNumberOfGoToMemo() {
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(QString, opened);
    addMemo("M0001", "C1", "Y", "N");
    addMemo("M0002", "C1", "Y", "N");
    addMemo("M0003", "C1", "Y", "N");
    Dialogs::Script script;
    ar_frmMemoPopup popup;
    popup.showscreen("C1");
    // The reply is queued before btnSource_Click(), because the input box is answered while that
    // call is running.
    if (cancel)
        script.cancelInput();
    else
        script.answerInput(answer);
    popup.btnSource_Click();
    const Dialogs::Call asked = script.calls(Dialogs::CallKind::Input).value(0);
    QCOMPARE(asked.text, QString("Enter the Memo line # .."));
    QCOMPARE(asked.title, QString("Select a memo"));
    QCOMPARE(asked.defaultText, QString("1"));
    QWidget* memo = desk::openScreen("ar_frmCustMemo");
    if (opened.isEmpty()) {
        // Every unusable answer, cancelling included, ends the same way: one beep and no memo
        // form.
        QCOMPARE(script.beeps(), 1);
        QVERIFY(!memo);
        return;
    }
    QVERIFY(memo);
    QCOMPARE(text(memo, "txtTransnum"), opened);
    QVERIFY(qobject_cast<MasterForm*>(memo)->recordShown());
    // The memo form is opened as a child of the pop-up, which is a local variable here, so it is
    // closed before the pop-up goes out of scope.
    QCOMPARE(memo->parentWidget(), &popup);
    memo->close();
}

void TestCustMemo::goToMemoWhileTheFormEdits() {
    addMemo("M0001", "C1", "Y", "N");
    Dialogs::Script script;
    auto* form = qobject_cast<MasterForm*>(desk::showScreen("ar_frmCustMemo", nullptr));
    QVERIFY(form);
    // Puts the memo form in add mode first. Going to a memo would then replace the unsaved entry,
    // so the pop-up has to refuse with a message.
    click(form, "btnAdd");
    ar_frmMemoPopup popup;
    popup.showscreen("C1");
    script.answerInput("1").answer(MsgAnswer::Ok);
    popup.btnSource_Click();
    QCOMPARE(script.messages(),
             QStringList{"Customer Memo Screen is open already and in ADD or EDIT mode!"});
    // The form is still adding, which shows that the refused request did not touch the entry in
    // progress.
    QCOMPARE(form->mode(), 1);
    click(form, "btnCancel");
}

void TestCustMemo::render() {
    addMemo("M0001", "C1", "Y", "Y", "Deliver only after 10 am; ask for the yard foreman");
    addMemo("M0002", "C1", "Y", "N", "Call about the overdue invoice");
    Dialogs::Script script;
    auto form = openForm<ar_frmCustMemo>();
    form->showscreen("M0001");
    ar_frmMemoPopup popup;
    popup.show();
    popup.showscreen("C1");
    child<QLineEdit>(&popup, "txtCustNo")->setText("C1");
    for (QWidget* w : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&popup)}) {
        // Saving into the fixture's folder always happens and is checked; the copy for
        // LEDGER_RENDER_DIR is an extra for looking at and its result is not tested.
        QVERIFY(w->grab().save(m_fx->fx.folder() + "/" + w->objectName() + ".png"));
        if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
            w->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + w->objectName() +
                           ".png");
    }
    // A larger window: the panel, the list and the buttons follow.
    popup.resize(popup.width() + 200, popup.height() + 150);
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        popup.grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/ar_frmMemoPopup-large.png");
    auto* exit = child<QWidget>(&popup, "btnExit");
    // right() is the last pixel column inside the button, so being less than the width means that
    // the button lies fully inside the enlarged window; bottom() works the same way for the
    // height.
    QVERIFY(exit->geometry().right() < popup.width());
    QVERIFY(exit->geometry().bottom() < popup.height());
}

QTEST_MAIN(TestCustMemo)
#include "tst_custmemo.moc"
