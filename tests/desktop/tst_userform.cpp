/*
 * Qt Test cases that work the user form with clicks and typed text, then compare its widgets, the
 * log of the scripted dialogs and the rows in userinfo. The tests share one fixture pointer,
 * filled by init and emptied by cleanup, and add the users and rights they need through addUsers
 * or the fixture's own helpers. A Dialogs::Script comes before the form in each test, and the
 * answer to a box is queued before the click that raises it, because a dialog without an answer
 * fails the test. The session's user is held outside the form, in the desk globals, and BOB is
 * signed in unless a test switches him.
 */
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "common/lookup/mm_lookup.h"
#include "desktop/sy/mm_NextNoSetup.h"
#include "desktop/sy/mm_frmUserList.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SpreadGrid.h"

// The user form: administrator or level, passwords that never reach the form, and the one
// administrator that must remain.
class TestUserForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newUserStartsAsAdministrator();
    void levelLookUpOnlyWhileEntering();
    void newUserNeedsALevelWithRights();
    void passwords();
    void lastAdministrator();
    void firstUserEndsTheSignOnWithoutPassword();
    void firstUserIsAnAdministrator();
    void keyLookUp();
    // Qt Test runs the test of the same name once for each row added here, with init and cleanup
    // around each run, so a row gets a fixture of its own.
    void setupScreensCheckTheirRights_data();
    void setupScreensCheckTheirRights();
    void render();

private:
    // BOB, who is signed in, is an administrator; CLERK is a level with rights.
    void addUsers() {
        m_fx->fx.addUser("BOB", "ADMIN", "bobpw");
        m_fx->fx.addRight("CLERK", "0", "Customer", 1);
        // A level stands in two tables here: its rights, added above, and its name in
        // usersecuritytable. Tests that go through addUsers have both, while
        // firstUserIsAnAdministrator adds the right alone.
        m_fx->db().execute("INSERT INTO usersecuritytable (uid, uname) VALUES ('CLERK', 'Clerk')");
    }
    // The buttons carry an index in their object names: option(form, 0) finds Option1(0), the
    // administrator choice, and option(form, 1) finds Option1(1), which opens the level box. The
    // pointer from qPrintable lives until the end of the full expression, so it has to be used
    // within the same call.
    QRadioButton* option(QWidget* form, int i) {
        return child<QRadioButton>(form, qPrintable(QString("Option1(%1)").arg(i)));
    }
    // Enters one user and presses Save without checking the outcome, because tests use it for
    // refused saves too. The caller queues the answers for the boxes the save will raise before
    // calling it.
    void addUser(QWidget* form, const QString& id, const QString& level, const QString& password) {
        click(form, "btnAdd");
        setText(form, "txtUid", id);
        setText(form, "txtUname", id + " Example");
        // A new user already starts as ADMIN, so the button is clicked for another level alone.
        // The click empties the level box, so the level has to be filled in after it.
        if (level != "ADMIN") {
            option(form, 1)->click();
            setText(form, "txtSLevel", level);
        }
        // Typed key by key, so that the box treats the password as it does a user's typing; in
        // passwords() the same box turns " Se3cret " into " SE3CRET ".
        QTest::keyClicks(child<QLineEdit>(form, "txtPassword"), password);
        click(form, "btnSave");
    }
    // Owns the fixture of the running test. The forms from openForm are locals of the tests, so
    // they are destroyed before cleanup resets this.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestUserForm::initTestCase() {
    // A skip in initTestCase skips all tests of the class, and init is then not run, so no fixture
    // is built against a server.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestUserForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // With 2 the user ids are typed by the users. keyLookUp changes this to 1, ids numbered by the
    // system, for its second half.
    m_fx->numbering("no_userinfo", 2);
}

void TestUserForm::cleanup() {
    m_fx.reset();
}

void TestUserForm::newUserStartsAsAdministrator() {
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    click(form.get(), "btnAdd");
    // Mode 1 is adding, 2 is editing and 0, the mode after a successful save, is viewing.
    QCOMPARE(form->mode(), 1);
    QVERIFY(option(form.get(), 0)->isChecked());
    QCOMPARE(text(form.get(), "txtSLevel"), QString("ADMIN"));
    auto* lookupButton = child<QPushButton>(form.get(), "btnbrowseUid");
    // isVisibleTo tells whether the button would show if the form did, so the check does not
    // depend on the form being on the screen.
    QVERIFY(!lookupButton->isVisibleTo(form.get()));
    option(form.get(), 1)->click();
    QCOMPARE(text(form.get(), "txtSLevel"), QString());
    QVERIFY(child<QLineEdit>(form.get(), "txtSLevel")->isEnabled());
    QVERIFY(lookupButton->isVisibleTo(form.get()));
    option(form.get(), 0)->click();
    QCOMPARE(text(form.get(), "txtSLevel"), QString("ADMIN"));
    QVERIFY(!child<QLineEdit>(form.get(), "txtSLevel")->isVisibleTo(form.get()));
    // The shown-only boxes take nothing typed.
    for (const char* box : {"txtCreated", "txtModified", "txtPLevel"})
        QVERIFY(child<QLineEdit>(form.get(), box)->isReadOnly());
}

void TestUserForm::levelLookUpOnlyWhileEntering() {
    addUsers();
    m_fx->fx.addUser("CAL", "CLERK", "calpw");
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    auto* level = child<QLineEdit>(form.get(), "txtSLevel");
    // View mode: F2 opens nothing (an unanswered dialog would fail the test).
    form->showscreen("CAL");
    QTest::keyClick(level, Qt::Key_F2);
    QCoreApplication::processEvents();  // a lookup posted by the key would open now
    QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), 0);

    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    level->setText("CL");
    QString header, start;
    // Registered before the key is pressed, because the handler runs while the lookup is open. It
    // copies the header and the start id out while the dialog exists; the checks further down read
    // the copies.
    script.onForm("mm_lookup", [&](QDialog& d) {
        // The cast is not checked at run time; it holds because the handler is registered under
        // the name mm_lookup.
        auto& l = static_cast<lookup::mm_lookup&>(d);
        header = l.definition().argHeaderPanelText;
        start = l.definition().argStartID;
        l.Form_Activate();
        l.grid()->setActiveCell(1, 1);
        l.pick();
    });
    // The focus starts in the level box, so the last check shows that the pick moved it on to the
    // password.
    level->setFocus();
    QTest::keyClick(level, Qt::Key_F2);
    // The lookup may open after the key press has returned, so the event loop runs until the
    // handler has filled the header.
    QTRY_COMPARE(header, QString("Select Security Level"));
    QCOMPARE(start, QString("CL"));
    QCOMPARE(level->text(), QString("CLERK"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(form.get(), "txtPassword"));
}

void TestUserForm::newUserNeedsALevelWithRights() {
    addUsers();
    m_fx->fx.addUser("ANN", "CLERK", "annpw");
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    script.answer(MsgAnswer::Ok);
    // CLERK2 has no rights in this test. It is typed in lower case and comes back in the message
    // in upper case.
    addUser(form.get(), "DAN", "clerk2", "pw");
    QCOMPARE(script.messages().last(), QString("Security Level : 'CLERK2' doesn't exist! Enter a "
                                               "different Security Level!"));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("userinfo", "uid = 'DAN'"), 0);
    // No answer is queued for this Cancel, so a question from the form here would fail the test.
    click(form.get(), "btnCancel");

    // An existing user may be moved to it.
    form->showscreen("ANN");
    click(form.get(), "btnEdit");
    setText(form.get(), "txtSLevel", "clerk2");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->db().query("SELECT slevel FROM userinfo WHERE uid = 'ANN'").text(u"slevel"),
             QString("CLERK2"));

    script.answer(MsgAnswer::Ok);
    // Typed as "ann" and refused as 'ANN': the case of the letters does not make a new id.
    addUser(form.get(), "ann", "CLERK", "pw");
    QCOMPARE(script.messages().last(),
             QString("User ID : 'ANN' already exist! Enter a different User ID.!"));
    // An answer still waiting would mean that an expected box never opened.
    QCOMPARE(script.pending(), 0);
}

void TestUserForm::passwords() {
    addUsers();
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "ann");
    option(form.get(), 1)->click();
    setText(form.get(), "txtSLevel", "CLERK");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Password is required ! "));
    // Blanks alone are no password either.
    auto* password = child<QLineEdit>(form.get(), "txtPassword");
    QTest::keyClicks(password, "   ");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Password is required ! "));
    QCOMPARE(form->mode(), 1);
    // Blanks around it are part of it: the sign-on compares the text as typed.
    QTest::keyClicks(password, " Se3cret ");
    // The box holds exactly " SE3CRET ", so the three blanks typed before the refused save are no
    // longer in it.
    QCOMPARE(password->text(), QString(" SE3CRET "));
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // Kept to compare the column as text after the later edits: an equal string shows that the
    // stored hash itself was not replaced.
    const QString stored =
        m_fx->db().query("SELECT password FROM userinfo WHERE uid = 'ANN'").text(u"password");
    QVERIFY2(stored.startsWith("$argon2id$"), qPrintable(stored));
    // Case does not count but blanks do: " se3cret " and " SE3CRET " pass, "se3cret" without its
    // blanks fails.
    QVERIFY(desk::gServer->Verify_UserPassword("ANN", " se3cret "));
    QVERIFY(desk::gServer->Verify_UserPassword("ANN", " SE3CRET "));
    QVERIFY(!desk::gServer->Verify_UserPassword("ANN", "se3cret"));

    // Shown without it; an edit with the box left empty keeps it.
    form->showscreen("ANN");
    QCOMPARE(password->text(), QString());
    click(form.get(), "btnEdit");
    setText(form.get(), "txtUname", "Ann Changed");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->db().query("SELECT password FROM userinfo WHERE uid = 'ANN'").text(u"password"),
             stored);
    QVERIFY(desk::gServer->Verify_UserPassword("ANN", " se3cret "));

    // An edit that types blanks only is refused by the server, and the password stays.
    click(form.get(), "btnEdit");
    QTest::keyClicks(password, "  ");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    // In edit mode an empty box means that the password is kept, so the form's "Password is
    // required" does not apply, and the blanks are turned down with the server's own message.
    QCOMPARE(script.messages().last(), QString("The password cannot be empty or blanks only!"));
    QCOMPARE(form->mode(), 2);
    QCOMPARE(m_fx->db().query("SELECT password FROM userinfo WHERE uid = 'ANN'").text(u"password"),
             stored);
    QVERIFY(desk::gServer->Verify_UserPassword("ANN", " se3cret "));
    QCOMPARE(script.pending(), 0);
}

void TestUserForm::lastAdministrator() {
    addUsers();
    // CAL is a second user but no administrator, so BOB remains the last one, and CAL is the user
    // who may be deleted at the end.
    m_fx->fx.addUser("CAL", "CLERK", "calpw");
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    form->showscreen("BOB");
    // Two boxes in this order: Yes to the question before the delete, then Ok to the refusal.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(), QString("Must have at least one user with the ADMIN "
                                               "security level.\rYou can't delete this user"));
    QCOMPARE(script.log().last().icon, MsgIcon::Critical);
    QCOMPARE(script.log().last().title, QString("Quillory Dorsk"));
    QVERIFY(form->recordShown());
    QCOMPARE(m_fx->fx.db.count("userinfo", "uid = 'BOB'"), 1);

    click(form.get(), "btnEdit");
    option(form.get(), 1)->click();
    setText(form.get(), "txtSLevel", "CLERK");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(),
             QString("Must have at least one ADMIN security level user.\rYou can't delete this "
                     "user"));
    QCOMPARE(script.log().last().icon, MsgIcon::Critical);
    // After the refusal the form has put ADMIN back in the box, but it is still in edit mode with
    // the focus on the level, so the user can go on from there.
    QCOMPARE(text(form.get(), "txtSLevel"), QString("ADMIN"));
    QCOMPARE(form->mode(), 2);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(form.get(), "txtSLevel"));
    click(form.get(), "btnCancel");

    // Any other user goes.
    form->showscreen("CAL");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->fx.db.count("userinfo", "uid = 'CAL'"), 0);
    QVERIFY(!form->recordShown());
    QCOMPARE(script.pending(), 0);
}

// The sign-on without a password holds while the company has no user: saving the first one says
// that it ended and with whom to sign on; the session then adds nobody more. Later users are
// saved without a word.
void TestUserForm::firstUserEndsTheSignOnWithoutPassword() {
    // A new company: the session's BOB is no user of it.
    m_fx->db().execute("DELETE FROM userinfo");
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    script.answer(MsgAnswer::Ok);
    addUser(form.get(), "ANN", "ADMIN", "annpw");
    QCOMPARE(form->mode(), 0);
    // The whole list is compared, so the notice must be the one box that the save raised.
    QCOMPARE(script.messages(),
             QStringList{"User ID : 'ANN' is the first user of this company: signing on without a "
                         "password has ended, and this session has no rights any more. Exit the "
                         "program, start it again and sign on as 'ANN' with its password."});
    QCOMPARE(script.log().last().icon, MsgIcon::Information);
    QCOMPARE(script.log().last().title, QString("Quillory Dorsk"));
    script.answer(MsgAnswer::Ok);
    // The session is still BOB's, who is no user of this company; now that one exists he is
    // refused, and the form stays in view mode.
    click(form.get(), "btnAdd");
    QCOMPARE(refusalCut(script.messages().last()), QString("Access Denied! Need Permission!"));
    QCOMPARE(form->mode(), 0);

    // Signed on as the administrator, the next user is saved as any other.
    desk::gUserId = "ANN";
    // The program would be started again at this point. The test switches the desktop's user and
    // the identity given to the server instead.
    desk::gServer->setIdentity("PC1", "ANN");
    addUser(form.get(), "CAL", "ADMIN", "calpw");
    QCOMPARE(form->mode(), 0);
    // Still the two boxes from before, the notice and the refusal: saving CAL added none.
    QCOMPARE(script.messages().size(), 2);
    QCOMPARE(m_fx->fx.db.count("userinfo"), 2);
    QCOMPARE(script.pending(), 0);
}

// Only administrators set up users and levels, so the first user of a company is one: another
// level is refused as the last administrator's change is, and the level box shows ADMIN again.
void TestUserForm::firstUserIsAnAdministrator() {
    m_fx->db().execute("DELETE FROM userinfo");
    // CLERK has a right, so the level by itself would be accepted; the refusal comes from ANN
    // being the first user.
    m_fx->fx.addRight("CLERK", "0", "Customer", 1);
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    script.answer(MsgAnswer::Ok);
    addUser(form.get(), "ANN", "CLERK", "annpw");
    QCOMPARE(script.messages(), QStringList{clsServer::kFirstUserAdmin});
    QCOMPARE(script.log().last().icon, MsgIcon::Critical);
    QCOMPARE(text(form.get(), "txtSLevel"), QString("ADMIN"));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("userinfo"), 0);
    script.answer(MsgAnswer::Ok);
    // Nothing is entered again before this save: the level put back to ADMIN and the password
    // still in the box are enough to store ANN.
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("userinfo", "uid = 'ANN' AND slevel = 'ADMIN'"), 1);
    QCOMPARE(script.messages().size(), 2);  // the first user's notice
    QCOMPARE(script.pending(), 0);
}

void TestUserForm::keyLookUp() {
    addUsers();
    m_fx->fx.addUser("00012", "CLERK", "pw");
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    // Ids typed by the users: an unknown one is offered for adding, with the typed id.
    child<QLineEdit>(form.get(), "txtUid")->setText("dan");
    script.answer(MsgAnswer::Yes);
    // setText moves no focus, so the handler for leaving the box is called by hand.
    form->txtUid_LostFocus();
    QCOMPARE(script.messages().last(), QString("User ID : dan not found! Do you want to add ?"));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtUid"), QString("dan"));
    click(form.get(), "btnCancel");

    // Ids numbered by the system: the trailing digits find the user; no add is offered.
    m_fx->numbering("no_userinfo", 1, "", 5, 13);
    // "12" finds the user stored as "00012", and the box then shows the full id.
    child<QLineEdit>(form.get(), "txtUid")->setText("12");
    form->txtUid_LostFocus();
    QVERIFY(form->recordShown());
    QCOMPARE(text(form.get(), "txtUid"), QString("00012"));
    QCOMPARE(text(form.get(), "txtSLevel"), QString("CLERK"));
    child<QLineEdit>(form.get(), "txtUid")->setText("77");
    // Ok and not Yes: for a numbered id the box only reports that the user was not found.
    script.answer(MsgAnswer::Ok);
    form->txtUid_LostFocus();
    QCOMPARE(script.messages().last(), QString("User ID : 77 not found! "));
    QCOMPARE(script.pending(), 0);
}

// A row names the screen, the number of its right and the userright column that opens it. The
// closing screen goes by edr, the other two by vwr.
void TestUserForm::setupScreensCheckTheirRights_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("flag");
    QTest::newRow("users") << "mm_frmUserList"
                           << "47"
                           << "vwr";
    QTest::newRow("levels") << "mm_frmUserRight"
                            << "46"
                            << "vwr";
    QTest::newRow("closing") << "mm_CloseSystem"
                             << "48"
                             << "edr";
}

// Whoever opens them, the setup screens check their own rights; the number setup is reached
// from the program options with its source.
void TestUserForm::setupScreensCheckTheirRights() {
    QFETCH(QString, screen);
    QFETCH(QString, right);
    QFETCH(QString, flag);
    m_fx->fx.addUser("ANN", "ADMIN", "pw");
    // BOB is the signed-in user; on the CLERK level his access comes from userright. ANN keeps the
    // company an administrator.
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    m_fx->fx.addRight("CLERK", right, "Setup", 0);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // A refused screen is returned as null; its box is answered by acknowledgeOkBoxes.
    QVERIFY(!desk::showScreen(screen, nullptr));
    QCOMPARE(refusalCut(script.messages().last()), QString("Access Denied! Need Permission!"));
    // A column name cannot be bound as a parameter, so it is put into the text from the data row.
    // Without a WHERE the flag is set in all rows of userright.
    m_fx->db().execute(QString("UPDATE userright SET %1 = 1").arg(flag));
    QWidget* shown = desk::showScreen(screen, nullptr);
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), screen);
    shown->close();

    // qobject_cast gives null for a null pointer and for a screen of another class, so the next
    // check catches both.
    auto* setup = qobject_cast<mm_NextNoSetup*>(
        desk::showScreen("mm_NextNoSetup", nullptr, {"SetSourceTable", QString("no_pricecode")}));
    QVERIFY(setup);
    QCOMPARE(setup->currentSource(), QString("no_pricecode"));
}

void TestUserForm::render() {
    addUsers();
    m_fx->fx.addUser("CAL", "CLERK", "calpw");
    Dialogs::Script script;
    auto form = openForm<mm_frmUserList>();
    // Without the variable the pictures go to the fixture's folder. A directory named by it must
    // exist already, because save creates none. The test checks that the pictures can be written,
    // not what they show.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    form->showscreen("CAL");
    QVERIFY(form->grab().save(dir + "/mm_frmUserList_view.png"));
    click(form.get(), "btnAdd");
    QVERIFY(form->grab().save(dir + "/mm_frmUserList_add.png"));
    option(form.get(), 1)->click();
    QVERIFY(form->grab().save(dir + "/mm_frmUserList_user.png"));
    click(form.get(), "btnCancel");
}

QTEST_MAIN(TestUserForm)
#include "tst_userform.moc"
