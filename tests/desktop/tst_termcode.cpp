/*
 * Drives the term code form through its own buttons and boxes, then checks the outcome in the
 * boxes, in the form's mode and in the stored rows. Every test gets its own fixture through m_fx:
 * it sets the numbering and rows it needs, opens the form and clicks. Message boxes are answered
 * from a Dialogs::Script, so an answer has to be queued before the click that raises the box, and
 * pending() tells whether an answer was left over. mode() reads 0 while browsing, 1 after Add and
 * 2 after Edit.
 */
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "desktop/ar/ar_frmTermCode.h"
#include "tests/desktop/MasterFormFixture.h"

// The term code form on the entry-form frame: numbering, locks, closing, field rules.
class TestTermCode : public QObject {
    Q_OBJECT

private slots:
    // QSKIP raised here skips every test of the class, so no test has to ask about the server
    // itself.
    void initTestCase();
    void init();
    void cleanup();

    void autoNumberDrawnAtSave();
    void drawnNumberGivenBackOnlyWhileLast();
    void refusedDrawShownNotTakenForTheNumber();
    void typedKeyRequiredAndUnique();
    void lockAcrossTwoWorkstations();
    void closingRefusedWhileAddingOrEditing_data();
    void closingRefusedWhileAddingOrEditing();
    void editAndDeleteNeedARecord_data();
    void editAndDeleteNeedARecord();
    void fieldRules();
    void defaultTermNeverDeleted();
    void otherTermsAskBeforeTheRight();
    void textLongerThanItsFieldSendsNothing();
    void browseByDescription();
    void browseKeyChosen();
    void render();

private:
    // Writes straight to the table, past the form and its checks, so the code must be given the
    // way the form stores it: trimmed and in upper case. Discount days and percent are 0.
    void addTerm(const QString& uid, const QString& name, int tdays = 30) {
        m_fx->db().execute(
            "INSERT INTO terms (uid, uname, tdays, ddays, dc) VALUES (?, ?, ?, 0, 0)",
            {uid, name, tdays});
    }
    // Made by init and dropped by cleanup. The forms a test opens are locals of that test, so they
    // are gone before the fixture is.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestTermCode::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// QTest calls this before each test and again for each data row, so both rows of a _data test
// start from a new fixture.
void TestTermCode::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

// Dropping the fixture here, not by the next assignment in init, matters: make_unique builds the
// new object before the old one is released, and two fixtures would exist at once.
void TestTermCode::cleanup() {
    m_fx.reset();
}

// With method 0 the box holds a read-only placeholder while adding. The number appears at Save, so
// an add that is given up uses none.
void TestTermCode::autoNumberDrawnAtSave() {
    // Method 0, prefix T, three digits, next number 5: the draw gives T and 005, hence T005 below.
    m_fx->numbering("no_term", 0, "T", 3, 5);
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    click(form.get(), "btnAdd");
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    QCOMPARE(key->text(), QString("Auto No."));
    QVERIFY(key->isReadOnly());
    QCOMPARE(form->mode(), 1);
    setText(form.get(), "txtUname", "Net 10");
    click(form.get(), "btnSave");
    QCOMPARE(key->text(), QString("T005"));
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    QCOMPARE(m_fx->fx.db.count("terms", "uid = ?", {"T005"}), 1);
}

// With method 1 the number is drawn as soon as Add is clicked and stands in an editable box.
// Cancel may return it as long as the counter has not moved on since.
void TestTermCode::drawnNumberGivenBackOnlyWhileLast() {
    m_fx->numbering("no_term", 1, "T", 3, 5);
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtUid"), QString("T005"));
    QVERIFY(!child<QLineEdit>(form.get(), "txtUid")->isReadOnly());
    click(form.get(), "btnCancel");
    // The draw had moved the counter from 5 to 6; Cancel puts it back to 5.
    QCOMPARE(m_fx->fx.db.nextNumber("no_term"), QString("5"));
    QCOMPARE(form->mode(), 0);

    // Another draw after ours: ours stays used.
    click(form.get(), "btnAdd");
    // The returned 5 is handed out again, so no gap is left.
    QCOMPARE(text(form.get(), "txtUid"), QString("T005"));
    // Plays the part of another user's draw: it takes 6 and leaves the counter at 7.
    QCOMPARE(desk::gServer->Gets_NextNo("no_term"), QString("T006"));
    click(form.get(), "btnCancel");
    // Going back to 5 here would hand out T005 and then T006 a second time, so the counter stays
    // at 7 and T005 is lost.
    QCOMPARE(m_fx->fx.db.nextNumber("no_term"), QString("7"));
}

// The session of a company without users passes the screen's own check, but the server
// numbers nothing but users and levels for it: its refusal is shown, and the key box stays
// empty.
void TestTermCode::refusedDrawShownNotTakenForTheNumber() {
    m_fx->numbering("no_term", 1, "T", 3, 5);
    // Leaves the company without users, the state the refusal depends on.
    m_fx->db().execute("DELETE FROM userinfo");
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnAdd");
    // The queued OK was used up, so a message box did appear.
    QCOMPARE(script.pending(), 0);
    QVERIFY2(script.messages().last().startsWith("Access Denied! Need Permission!"),
             qPrintable(script.messages().last()));
    // The refusal text must not end up in the key box, where a later Save could store it as a
    // code.
    QCOMPARE(text(form.get(), "txtUid"), QString());
    QCOMPARE(form->mode(), 0);
    // A refused draw leaves the counter where it was.
    QCOMPARE(m_fx->fx.db.nextNumber("no_term"), QString("5"));
}

// With method 2 the user types the key. A refused Save keeps mode 1, so the entry can be corrected
// and saved again without a new Add.
void TestTermCode::typedKeyRequiredAndUnique() {
    m_fx->numbering("no_term", 2);
    addTerm("NET30", "Net 30");
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtUid"), QString());
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Term Code is required ! "));
    QCOMPARE(form->mode(), 1);

    // Lower case and a trailing blank still collide with NET30: the key is normalised before the
    // lookup, and the message quotes the normalised form.
    setText(form.get(), "txtUid", "net30 ");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(),
             QString("Term Code : 'NET30' already exist! Enter a different Term Code.!"));
    QCOMPARE(form->mode(), 1);

    // Stored trimmed and upper case.
    setText(form.get(), "txtUid", "net60 ");
    setText(form.get(), "txtUname", "Net 60");
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("terms", "uid = 'NET60'"), 1);
    QCOMPARE(script.pending(), 0);
}

// Both workstations live in one process and share the signed-in identity. Each login therefore has
// to come right before the actions of the form it stands for; otherwise the lock would be taken or
// tested under the wrong name.
void TestTermCode::lockAcrossTwoWorkstations() {
    addTerm("NET30", "Net 30");
    Dialogs::Script script;
    auto first = openForm<ar_frmTermCode>();
    auto second = openForm<ar_frmTermCode>();
    m_fx->login("PC2", "ANN");
    first->showscreen("NET30");
    click(first.get(), "btnEdit");
    QCOMPARE(first->mode(), 2);

    m_fx->login("PC1", "BOB");
    second->showscreen("NET30");
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnEdit");
    // The message names the holder of the lock, ANN on PC2, not the user who was refused.
    QCOMPARE(script.messages().last(),
             QString("Term Code: 'NET30' is being used in the Term Code Maintenance by User "
                     "'ANN' on Machine : 'PC2'"));
    QCOMPARE(second->mode(), 0);
    // The refused user keeps looking at the record, still in browse mode.
    QVERIFY(second->recordShown());

    // The first workstation's save releases the lock with the change.
    m_fx->login("PC2", "ANN");
    setText(first.get(), "txtUname", "Net thirty");
    click(first.get(), "btnSave");
    QCOMPARE(first->mode(), 0);
    // An empty lock table is what lets BOB's second Edit through.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);

    m_fx->login("PC1", "BOB");
    click(second.get(), "btnEdit");
    QCOMPARE(second->mode(), 2);
    // The reload after the lock shows what is stored.
    QCOMPARE(text(second.get(), "txtUname"), QString("Net thirty"));

    // Cancel releases this workstation's own lock only.
    m_fx->db().execute("UPDATE locktable SET computername = 'PC9'");
    // The lock row now bears another machine's name, so this Cancel has nothing of its own to
    // release and the row must survive.
    click(second.get(), "btnCancel");
    QCOMPARE(m_fx->fx.db.count("locktable"), 1);
    QCOMPARE(second->mode(), 0);
    QCOMPARE(script.pending(), 0);
}

void TestTermCode::closingRefusedWhileAddingOrEditing_data() {
    QTest::addColumn<bool>("edit");
    QTest::newRow("add") << false;
    QTest::newRow("edit") << true;
}

// Runs once from Add and once from Edit, since either mode must hold the form open.
void TestTermCode::closingRefusedWhileAddingOrEditing() {
    QFETCH(bool, edit);
    addTerm("NET30", "Net 30");
    m_fx->numbering("no_term", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    if (edit) {
        form->showscreen("NET30");
        click(form.get(), "btnEdit");
    } else {
        click(form.get(), "btnAdd");
    }
    script.answer(MsgAnswer::Ok);
    // close() returns false when the form refuses the close event.
    QVERIFY(!form->close());
    QCOMPARE(script.messages().last(), QString("Cancel the transaction first !"));
    QVERIFY(form->isVisible());
    // The refusal leads the user to the button that resolves it; once Cancel is clicked, the same
    // close succeeds.
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(form.get(), "btnCancel"));
    click(form.get(), "btnCancel");
    QVERIFY(form->close());
}

void TestTermCode::editAndDeleteNeedARecord_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("edit") << "btnEdit";
    QTest::newRow("delete") << "btnDelete";
}

// Clicking a disabled button does nothing, so the handlers are called directly to reach their own
// check.
void TestTermCode::editAndDeleteNeedARecord() {
    QFETCH(QString, button);
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    script.answer(MsgAnswer::Ok);
    // The buttons are disabled on an empty screen; the commands refuse all the same.
    if (button == "btnEdit")
        form->btnEdit_Click();
    else
        form->btnDelete_Click();
    // The whole list is compared, so the refusal must be the only message and no delete question
    // may come before it.
    QCOMPARE(script.messages(), QStringList{"No record selected !"});
    QCOMPARE(form->mode(), 0);
}

// Each box is corrected by the time setText returns, before any Save, and the stored row then has
// to agree with what the boxes showed.
void TestTermCode::fieldRules() {
    m_fx->numbering("no_term", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "net30");
    setText(form.get(), "txtUname", "Net 30");
    setText(form.get(), "txtDueDays", "30abc");
    // The leading digits are kept and the rest is dropped.
    QCOMPARE(text(form.get(), "txtDueDays"), QString("30"));
    setText(form.get(), "txtDiscountDays", "");
    // An emptied days box falls back to 0.
    QCOMPARE(text(form.get(), "txtDiscountDays"), QString("0"));
    setText(form.get(), "txtDCPercent", ".5");
    // Shown with two decimals and no leading zero; the row below holds the plain value 0.5.
    QCOMPARE(text(form.get(), "txtDCPercent"), QString(".50"));
    click(form.get(), "btnSave");
    const Recordset row = m_fx->db().query("SELECT * FROM terms WHERE uid = 'NET30'");
    QCOMPARE(row.toInt(u"tdays"), 30);
    QCOMPARE(row.toInt(u"ddays"), 0);
    QCOMPARE(row.toDouble(u"dc"), 0.5);
    form->showscreen("NET30");
    QCOMPARE(text(form.get(), "txtDCPercent"), QString(".50"));
    setText(form.get(), "txtDCPercent", "abc");
    // Text without a number empties the percent box, unlike the days box above, which turns to 0.
    QCOMPARE(text(form.get(), "txtDCPercent"), QString());
}

// The system default term the company comes with.
void TestTermCode::defaultTermNeverDeleted() {
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    form->showscreen("NT");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    // One message alone: the default term is refused before any question is put.
    QCOMPARE(script.messages(), QStringList{"System default term can not be deleted!"});
    QCOMPARE(m_fx->fx.db.count("terms", "uid = 'NT'"), 1);
}

void TestTermCode::otherTermsAskBeforeTheRight() {
    addTerm("NET30", "Net 30");
    addTerm("NET60", "Net 60");
    // A user without the void right: the question comes first, the refusal after it.
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // The level may view, add and edit; vdr = 0 withholds the delete right alone.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr, edr, vdr) VALUES "
        "('10', 'Term Code', 'CLERK', 1, 1, 1, 0)");
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    form->showscreen("NET30");
    // Answering No ends the delete with no word about the missing right, since the right is
    // checked after the question.
    script.answer(MsgAnswer::No);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages(), QStringList{"Delete Current Term Code Info ?"});
    QCOMPARE(script.log().last().title, QString("Confirm Delete"));
    // Yes answers the question, Ok closes the refusal that follows it.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->fx.db.count("terms", "uid = 'NET30'"), 1);

    // With the right the key goes, bound, and only that row.
    m_fx->db().execute("UPDATE userright SET vdr = 1");
    // Empties the log, so that the checks below read messages of this delete and not of the two
    // before.
    script.clearLog();
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->fx.db.count("terms", "uid = 'NET30'"), 0);
    // The neighbour row shows that the delete was limited to the key on screen.
    QCOMPARE(m_fx->fx.db.count("terms", "uid = 'NET60'"), 1);
    QVERIFY(!form->recordShown());

    // Removed by another workstation while shown: said so, not passed as done.
    form->showscreen("NET60");
    m_fx->db().execute("DELETE FROM terms WHERE uid = 'NET60'");
    script.clearLog();
    // The row is already gone, so the confirmed delete finds nothing and ends in a critical box,
    // which needs the second answer.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(), QString("Term Code : NET60 not found!"));
    QCOMPARE(script.log().last().icon, MsgIcon::Critical);
    QVERIFY(!form->recordShown());
}

// The form checks lengths itself before saving: the user is sent to the box at fault, the form
// stays in add mode and no row is written.
void TestTermCode::textLongerThanItsFieldSendsNothing() {
    m_fx->numbering("no_term", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "LONG");
    // A box that somehow holds more than its column (the limit of the box is the column's).
    child<QLineEdit>(form.get(), "txtUname")->setMaxLength(100);
    // One character over the 35 the column takes.
    setText(form.get(), "txtUname", QString(36, 'x'));
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    // Said by the box's caption, never by the column's name.
    QCOMPARE(script.messages().last(), QString("Description can be at most 35 characters."));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtUname"));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("terms", "uid = 'LONG'"), 0);
}

// The descriptions run against the codes: Alpha is B1, Mid is C1, Zeta is A1. Browsing by code
// would begin elsewhere, so the sequence B1, C1, A1 proves the order used.
void TestTermCode::browseByDescription() {
    addTerm("A1", "Zeta");
    addTerm("B1", "Alpha");
    addTerm("C1", "Mid");
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    // The form reads its browse key from this label, so setting the text switches the order
    // without the option dialog.
    child<QLabel>(form.get(), "lblBrowseBy")->setText("Description");
    form->btnarrow_Click(0);  // First: the empty description
    QCOMPARE(text(form.get(), "txtUid"), QString("B1"));
    form->btnarrow_Click(2);
    QCOMPARE(text(form.get(), "txtUid"), QString("C1"));
    form->btnarrow_Click(3);  // Last: a single blank
    QCOMPARE(text(form.get(), "txtUid"), QString("A1"));
    form->btnarrow_Click(2);  // beyond the last: a beep, the record stays
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(text(form.get(), "txtUid"), QString("A1"));
    QVERIFY(form->recordShown());
}

void TestTermCode::browseKeyChosen() {
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    auto* label = child<QLabel>(form.get(), "lblBrowseBy");
    QCOMPARE(label->text(), QString("Term Code"));
    QStringList offered;
    // The handler runs inside btnBrowseBy_Click, while the dialog is open, so capturing the local
    // list by reference holds.
    script.onForm("mm_BrowseOption", [&](QDialog& d) {
        for (int i = 0; i < 2; ++i)
            offered
                << child<QRadioButton>(&d, qPrintable(QString("browseOption_%1").arg(i)))->text();
        child<QRadioButton>(&d, "browseOption_1")->click();
        click(&d, "btnOK");
    });
    form->btnBrowseBy_Click();
    QCOMPARE(offered, (QStringList{"Term Code [Term Code]", "Description [Term Description]"}));
    // Only the short caption before the brackets goes into the label, the same text
    // browseByDescription sets by hand.
    QCOMPARE(label->text(), QString("Description"));
}

void TestTermCode::render() {
    addTerm("NET30", "Net 30 days");
    Dialogs::Script script;
    auto form = openForm<ar_frmTermCode>();
    form->showscreen("NET30");
    // Brings the Browse page of the ribbon to the front before the picture is taken.
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    const QString path = m_fx->fx.folder() + "/ar_frmTermCode.png";
    QVERIFY(form->grab().save(path));
    // The first picture lies in the fixture's folder; this variable names a place for a further
    // copy.
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        form->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/ar_frmTermCode.png");
}

QTEST_MAIN(TestTermCode)
#include "tst_termcode.moc"
