/*
 * Checks how a user's right to a screen is decided, both by asking the database on each call and
 * from the cache loaded at login, and how a lock message is extended for a cancelled transaction.
 * init() gives each data row a new fixture and a server on the same data source, so the rows a
 * test inserts are the ones the checks read. Tests of the direct check queue their dialog answers
 * first, because the message boxes and the confirmation form open inside that call. They then
 * compare the result with the override flag, the server's own record of the confirmation, the
 * messages and the beeps.
 */
#include <QTest>

#include "common/mm_msgop.h"
#include "desktop/Rights.h"
#include "server/clsServer.h"
#include "tests/desktop/DesktopFixture.h"

class TestRights : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest runs a slot once for each row of the slot with the same name plus _data, with init()
    // and cleanup() around every row.
    void checkUserRight_data();
    void checkUserRight();
    void confirmationNeedsAnEditRight();
    void cachedRightFromLogin_data();
    void cachedRightFromLogin();
    void bootstrapCacheEndsWithTheFirstUser();
    void lockClearNotice_data();
    void lockClearNotice();

private:
    // ADMIN passes by its name: its rows, which the company database comes with, decide
    // nothing.
    void refuseEverythingToAdminRows() {
        // With all five flags at 0, a check that read these rows would refuse, so a pass shows
        // that they were not used.
        m_fx->db.db().execute(
            "UPDATE userright SET vwr = 0, adr = 0, edr = 0, vdr = 0, pwr = 0 WHERE slevel = "
            "'ADMIN'");
    }
    std::unique_ptr<DesktopFixture> m_fx;
};

namespace {

// The order counts: checkUserRight() takes every outcome from Confirmed onwards as one that opens
// the confirmation form. The data table stores the values as int.
enum Outcome { Allowed, Denied, Confirmed, ConfirmCancelled, ConfirmRefused };

}  // namespace

void TestRights::initTestCase() {
    // A skip in initTestCase() skips every test of the class, so no fixture is built on a server.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestRights::init() {
    m_fx = std::make_unique<DesktopFixture>();
    // Comes after the fixture, whose data source it needs.
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(m_fx->db.dataSource());
}

void TestRights::cleanup() {
    m_fx.reset();
}

void TestRights::checkUserRight_data() {
    QTest::addColumn<QString>("level");  // the logged-in user's; "-": no users at all
    QTest::addColumn<QString>("flags");  // vwr adr edr vdr pwr of right 21 as "10101"; "": no row
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("outcome");
    QTest::newRow("bootstrap session") << "-"
                                       << ""
                                       << "EDIT" << int(Allowed);
    QTest::newRow("ADMIN whatever its rows hold") << "ADMIN"
                                                  << ""
                                                  << "VOID" << int(Allowed);
    // JANE is not added here but SUPER is, so users exist and the bootstrap rule cannot let her
    // in.
    QTest::newRow("unknown user while users exist") << ""
                                                    << ""
                                                    << "VIEW" << int(Denied);
    QTest::newRow("level without a row") << "CLERK"
                                         << ""
                                         << "VIEW" << int(Denied);
    QTest::newRow("view granted") << "CLERK"
                                  << "10000"
                                  << "VIEW" << int(Allowed);
    QTest::newRow("view refused") << "CLERK"
                                  << "01110"
                                  << "VIEW" << int(Denied);
    QTest::newRow("add granted") << "CLERK"
                                 << "01000"
                                 << "ADD" << int(Allowed);
    // Every flag except adr is 1, so the refusal can only come from adr. The power right does not
    // help: it opens the confirmation for an edit, not for an add.
    QTest::newRow("add refused") << "CLERK"
                                 << "10111"
                                 << "ADD" << int(Denied);
    // The action is matched without regard to case; "Void" below tests the same.
    QTest::newRow("edit in lower case") << "CLERK"
                                        << "00100"
                                        << "edit" << int(Allowed);
    QTest::newRow("void granted") << "CLERK"
                                  << "00010"
                                  << "Void" << int(Allowed);
    QTest::newRow("void refused") << "CLERK"
                                  << "11101"
                                  << "VOID" << int(Denied);
    // edr is 0 and pwr is 1: the edit is neither allowed nor refused outright but depends on the
    // confirmation form. The next two rows have the same flags and differ in what is done on that
    // form.
    QTest::newRow("edit confirmed by a supervisor") << "CLERK"
                                                    << "10001"
                                                    << "EDIT" << int(Confirmed);
    QTest::newRow("edit confirmation cancelled") << "CLERK"
                                                 << "10001"
                                                 << "EDIT" << int(ConfirmCancelled);
    QTest::newRow("edit confirmation with wrong password") << "CLERK"
                                                           << "10001"
                                                           << "EDIT" << int(ConfirmRefused);
    // With edr and pwr both 0 the refusal comes at once, without the form.
    QTest::newRow("edit without power right") << "CLERK"
                                              << "11010"
                                              << "EDIT" << int(Denied);
    // All flags are 1, so only the action's name can cause the refusal.
    QTest::newRow("unknown action") << "CLERK"
                                    << "11111"
                                    << "PRINT" << int(Denied);
}

void TestRights::checkUserRight() {
    QFETCH(QString, level);
    QFETCH(QString, flags);
    QFETCH(QString, action);
    QFETCH(int, outcome);
    desk::gUserId = "JANE";
    // For "-" the user table stays empty, which is what makes the session a bootstrap session.
    if (level != "-") {
        // The supervisor's level may edit there, so the supervisor may confirm an edit.
        m_fx->addUser("SUPER", "MANAGER", "BOSS");
        m_fx->db.db().execute(
            "INSERT INTO userright (uid, slevel, vwr, edr) VALUES ('21', 'MANAGER', 1, 1)");
        if (!level.isEmpty())
            m_fx->addUser("JANE", level, "J");
    }
    if (level == "ADMIN")
        refuseEverythingToAdminRows();
    if (!flags.isEmpty()) {
        // The values are bound in column order, so flags needs exactly five characters: "10001"
        // for CLERK becomes '21', 'CLERK', 1, 0, 0, 0, 1.
        QVariantList v = {"21", level};
        for (QChar c : flags)
            v.append(c == u'1' ? 1 : 0);
        m_fx->db.db().execute(
            "INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) VALUES (?,?,?,?,?,?,?)",
            v);
    }

    Dialogs::Script script;
    QString formId;
    if (outcome == Denied) {
        script.answer(MsgAnswer::Ok);
    } else if (outcome != Allowed) {
        script.onForm("mm_msgop", [&](QDialog& d) {
            formId = qobject_cast<mm_msgop*>(&d)->formid();
            if (outcome == ConfirmCancelled) {
                d.findChild<QPushButton*>("Command1")->click();
                return;
            }
            // The supervisor was added as SUPER with BOSS; typing both in lower case must still
            // confirm.
            QTest::keyClicks(d.findChild<QLineEdit*>("Text1"), "super");
            QTest::keyClicks(d.findChild<QLineEdit*>("Text2"),
                             outcome == Confirmed ? "boss" : "wrong");
            QTest::keyClick(d.findChild<QLineEdit*>("Text2"), Qt::Key_Return);
        });
        if (outcome == ConfirmRefused)
            script.answer(MsgAnswer::Ok);  // the dialog's own refusal
    }
    const bool allowed = outcome == Allowed || outcome == Confirmed;
    QCOMPARE(Module1::checkUserRight(21, action), allowed);
    // An edit allowed by the level's own edr leaves the flag false; only a confirmation sets it.
    QCOMPARE(desk::gOverrideOK, outcome == Confirmed);
    // The posting library holds the confirmation for the edit's posting.
    QCOMPARE(desk::gServer->editOverrideGranted("21"), outcome == Confirmed);
    // Nothing scripted may be left over, so a message or form that was expected but never opened
    // fails here.
    QCOMPARE(script.pending(), 0);
    const QStringList messages = script.messages();
    if (outcome == Denied) {
        // The refusal names the screen of right 21, the right asked for and the level that
        // lacks it (none for a user the check could not find), and who grants it.
        const QString right = action.left(1).toUpper() + action.mid(1).toLower();
        const QString lacks = level.isEmpty() ? QString() : ", which level " + level + " lacks";
        QCOMPARE(messages, QStringList({"Access Denied! Need Permission!\nThe screen \"Inventory "
                                        "Item\" needs the " +
                                        right + " right" + lacks +
                                        ". An administrator grants it in Security Setup."}));
        QCOMPARE(script.calls(Dialogs::CallKind::Message).at(0).title, QString("USER RIGHT"));
    } else {
        // A refused confirmation does show a message, but it must not be the access refusal as
        // well.
        for (const QString& m : messages)
            QVERIFY(!m.startsWith("Access Denied! Need Permission!"));
    }
    QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), outcome >= Confirmed ? 1 : 0);
    if (outcome >= Confirmed)
        QCOMPARE(formId, QString("21"));
    // Denied, cancelled and refused confirmations beep once each, even when no access message is
    // shown.
    QCOMPARE(script.beeps(), allowed ? 0 : 1);
}

// A user whose level may itself only ask for a confirmation there gives none: not even to a
// user of the same level.
void TestRights::confirmationNeedsAnEditRight() {
    desk::gUserId = "JANE";
    m_fx->addUser("JANE", "CLERK", "J");
    m_fx->addUser("JOHN", "CLERK", "JOHNPW");
    // JOHN's name and password are right, so only the level's edr of 0 can make the form refuse
    // him.
    m_fx->db.db().execute(
        "INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) VALUES ('21', 'CLERK', 1, "
        "0, 0, 0, 1)");
    Dialogs::Script script;
    script.onForm("mm_msgop", [&](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>("Text1"), "john");
        QTest::keyClicks(d.findChild<QLineEdit*>("Text2"), "johnpw");
        QTest::keyClick(d.findChild<QLineEdit*>("Text2"), Qt::Key_Return);
    });
    script.answer(MsgAnswer::Ok);
    QVERIFY(!Module1::checkUserRight(21, "EDIT"));
    // The whole list is compared, so no access refusal may follow the form's own message.
    QCOMPARE(script.messages(),
             QStringList{"This User doesn't have the right for this transaction !"});
    QVERIFY(!desk::gServer->editOverrideGranted("21"));
}

// Columns 0 to 3 stand for vwr, adr, edr and vdr. The test stores 1, 0, 0, 1 for form 6, so column
// 2 is refused and column 3 granted.
void TestRights::cachedRightFromLogin_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("formId");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("view granted") << "CLERK" << 6 << 0 << true;
    QTest::newRow("edit refused") << "CLERK" << 6 << 2 << false;
    QTest::newRow("void granted") << "CLERK" << 6 << 3 << true;
    QTest::newRow("form without a row") << "CLERK" << 7 << 0 << false;
    QTest::newRow("ADMIN") << "ADMIN" << 83 << 2 << true;
    // ADMIN passes everywhere else, so here and in the next row only the range check can refuse.
    QTest::newRow("form id out of range") << "ADMIN" << 301 << 0 << false;
    QTest::newRow("column out of range") << "ADMIN" << 6 << 4 << false;
}

void TestRights::cachedRightFromLogin() {
    QFETCH(QString, level);
    QFETCH(int, formId);
    QFETCH(int, column);
    QFETCH(bool, allowed);
    m_fx->addUser("JANE", level, "J");
    if (level == "ADMIN")
        refuseEverythingToAdminRows();
    else
        m_fx->db.db().execute(
            "INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr) VALUES ('6', ?, 1, 0, 0, 1)",
            {level});
    QVERIFY(!Module1::checkCachedRight(formId, column) || allowed);  // nothing before the login
    // The user and the rows must be stored by now, as the load reads them for this user.
    Module1::loadRightCache("JANE");
    QCOMPARE(Module1::checkCachedRight(formId, column), allowed);
}

void TestRights::bootstrapCacheEndsWithTheFirstUser() {
    // No user yet: the bootstrap session may do everything.
    desk::gUserId = "SETUP";
    Module1::loadRightCache("SETUP");
    QVERIFY(Module1::checkCachedRight(6, 2));
    QVERIFY(Module1::checkCachedRight(7, 0));
    // The first user is saved: from now on that user's rows count.
    m_fx->addUser("SETUP", "CLERK", "S");
    // Grants view only: column 0 passes, column 2 fails, and form 7 has no row. The test does not
    // load the cache again, so the checks must notice the first user by themselves.
    m_fx->addRight("CLERK", "6", "A/R Credit Memo", 1);
    QVERIFY(Module1::checkCachedRight(6, 0));
    QVERIFY(!Module1::checkCachedRight(6, 2));
    QVERIFY(!Module1::checkCachedRight(7, 0));
}

void TestRights::lockClearNotice_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("extended");
    QTest::newRow("cancel") << "cancel" << true;
    QTest::newRow("CANCEL") << "CANCEL" << true;
    QTest::newRow("save") << "save" << false;
}

void TestRights::lockClearNotice() {
    QFETCH(QString, action);
    QFETCH(bool, extended);
    QString message = "Locked.";
    // The message is changed in place: a cancel in either case gets the notice appended, and any
    // other action must leave the text exactly as it was.
    Module1::addLockClearNotice(message, action);
    QCOMPARE(message.startsWith("Locked. You may cancel this transaction"), extended);
    QCOMPARE(message == "Locked.", !extended);
}

// The class is declared in this source file, so moc's output must be included after it; without
// that the program does not link.
QTEST_MAIN(TestRights)
#include "tst_rights.moc"
