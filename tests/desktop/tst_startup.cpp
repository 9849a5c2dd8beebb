/*
 * Runs the desktop start-up from the configuration file through company selection and login to the
 * main window, and checks what it shows, stores and leaves on disk. A test first prepares files,
 * settings and database rows through the fixture, then queues its answers on a Dialogs::Script.
 * Only then does it call m_fx->start(), because the dialogs come up inside that call. The tests
 * expect true from it when a user got in and false when the start ended before that. Afterwards
 * they compare the recorded messages, the ini file, the session rows and the desk:: globals.
 */
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include "base/DatabaseMaintenance.h"
#include "base/Workstation.h"
#include "common/Module1.h"
#include "desktop/Options.h"
#include "desktop/Screens.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/OddCompanyFiles.h"
#include "tests/support/OtherUser.h"

namespace {

// Compared with endsWith() against the window title, so the two leading spaces count. login()
// expects it exactly when userinfo holds no users.
const QString kAddUsersHint = "  ** Please add users in User Setup Menu in Company Module.";

// Builds a form step that presses the named button. The name is captured by value because the step
// runs later, inside start(). A missing button fails the test, but QVERIFY2 returns only from the
// lambda, so the test function itself goes on after start() returns.
Dialogs::Script::FormStep click(const QString& button) {
    return [=](QDialog& d) {
        auto* b = d.findChild<QPushButton*>(button);
        QVERIFY2(b, qPrintable(button));
        b->click();
    };
}

}  // namespace

// Lets oddfiles::Odd be the type of a test data column, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(oddfiles::Odd)

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase() runs once, init() and cleanup() run around
    // each test function and, where there is a data table, around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    // The private slots from here on are run as tests in the order of declaration. One whose name
    // ends in _data is not a test: it fills the table for the test of the same name without that
    // ending, so the two names must be changed together.
    void firstStartExitRemovesTheCopy();
    void firstStartCreatesNewCompany();
    void chosenFileReplacesServerDatabase();
    void createNewWithoutEmptyDatabaseWritesNothing();
    void createNewInMissingFolderSaysSo();
    void presenceLockDecidesClearing_data();
    void presenceLockDecidesClearing();
    void bootstrapLoginAndExit();
    void login_data();
    void login();
    void quitAtLoginStillWritesLastUser();
    void handOffRewrittenWhileLoginIsUp();
    void missingDataSourceIsNamed_data();
    void missingDataSourceIsNamed();
    void unusedPasswordIsExplained_data();
    void unusedPasswordIsExplained();
    void tradeShowDatabaseIsUsed();
    void oddCompanyFileIsNamedWithoutRepair_data();
    void oddCompanyFileIsNamedWithoutRepair();
    void damagedCompanyDatabaseOffersRepair();
    void repairWithoutRepairProgramSaysSo();
    void startRefusedWhileDatabaseMaintained();
    void companyFileCauseIsShown_data();
    void companyFileCauseIsShown();
    void savedWindowPlace_data();
    void savedWindowPlace();
    void writeBackDefaults_data();
    void writeBackDefaults();
    void moneyFormats_data();
    void moneyFormats();

private:
    // A workstation of the server database (DBType "1") on a machine that defines no ODBC data
    // source at all: the odbc.ini files are empty ones of the fixture's folder.
    void useServerWithoutDataSources();

    // Made anew for each test or data row, so that no ini file, database row or window passes from
    // one to the next.
    std::unique_ptr<DesktopFixture> m_fx;
    // The environment as it was before the test. It belongs to the process and not to the fixture,
    // so it has to be put back by hand.
    QByteArray m_odbcIni;
    QByteArray m_odbcSysIni;
};

// A skip here skips the whole class, not just one test: the cases below copy, damage and replace
// the company database as a file.
void TestStartup::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The two variables are read before the test body can change them. useServerWithoutDataSources()
// sets both.
void TestStartup::init() {
    m_fx = std::make_unique<DesktopFixture>();
    m_odbcIni = qgetenv("ODBCINI");
    m_odbcSysIni = qgetenv("ODBCSYSINI");
}

// Runs after a failed or skipped test too, so ODBC settings that point into one fixture's folder
// do not reach the next test.
void TestStartup::cleanup() {
    qputenv("ODBCINI", m_odbcIni);
    qputenv("ODBCSYSINI", m_odbcSysIni);
    m_fx.reset();
}

void TestStartup::useServerWithoutDataSources() {
    // Opening for writing creates the file, and closing it at once leaves it with no bytes: a
    // valid odbc.ini that defines no source.
    QFile empty(m_fx->folder() + "/odbc.ini");
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // ODBCINI names the user's file and ODBCSYSINI the directory of the system-wide ones. Both are
    // redirected, since a source defined in either would let the driver manager find it and the
    // expected message would not appear.
    qputenv("ODBCINI", QFile::encodeName(empty.fileName()));
    qputenv("ODBCSYSINI", QFile::encodeName(m_fx->folder()));
    m_fx->useCompanyDatabase();
    IniFile::write(m_fx->configPath(), "Access", "DBType", "1");
}

// The first start copies the template veskorg.INI to the configuration path before it asks for a
// company. Leaving that form without a choice must take the copy away again, so that the next
// start is a first start too.
void TestStartup::firstStartExitRemovesTheCopy() {
    IniFile::write(m_fx->folder() + "/veskorg.INI", "Report Options", "RFont", "Courier New");
    Dialogs::Script script;
    bool copied = false;
    script.onForm("mm_frmSelectDB", [&](QDialog& d) {
        // Looked up while the form is up, because the copy is gone once start() has returned. The
        // font written to the template above is the mark that tells a copy of it from a fresh
        // file.
        copied = m_fx->ini("Report Options", "RFont") == "Courier New";
        click("SSCommand1")(d);
    });
    QVERIFY(!m_fx->start());
    QVERIFY(copied);
    QVERIFY(!QFileInfo::exists(m_fx->configPath()));
    QCOMPARE(script.messages(), QStringList());
}

// The folder must exist beforehand: createNewInMissingFolderSaysSo() shows that the start refuses
// a missing one. The new company gets its database file, two folders beside it and its entries in
// the ini file, and the same start then goes on to the login.
void TestStartup::firstStartCreatesNewCompany() {
    const QString company = m_fx->folder() + "/acme";
    QDir().mkpath(company);
    const QString dbPath = company + "/tovandata.tdb";
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("mm_frmSelectDB", click("btnNew"));
    script.answerFile(dbPath);
    script.onForm("password", typeLogin({}, {}));
    QVERIFY(m_fx->start());

    QVERIFY(QFileInfo(dbPath).isFile());
    QVERIFY(QFileInfo(company + "/tovanupd").isDir());
    QVERIFY(QFileInfo(company + "/item_picture").isDir());
    QCOMPARE(m_fx->ini("Access", "DBName"), dbPath);
    // The ini entry ends with a slash, while the global below holds the same folder without one.
    // Code that joins a file name to either has to know which it has.
    QCOMPARE(m_fx->ini("IMAGE DIRECTORY", "PATH"), company + "/item_picture/");
    QCOMPARE(desk::gPicturePath, company + "/item_picture");
    // The name for a new company is asked with a save dialog, though the title speaks of a folder.
    // An existing company is asked for with an open dialog.
    QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).at(0).title,
             QString("Select a folder You want to Save the Database .. (Create the Company "
                     "Database)"));
}

// A template of the server database: the company file chosen at the first start is opened, and
// the workstation is on that file from then on.
void TestStartup::chosenFileReplacesServerDatabase() {
    // Type "1" in the template stands for the server database. Choosing a file has to turn it into
    // "0" along with the new DBName, or the next start would go to the server again.
    IniFile::write(m_fx->folder() + "/veskorg.INI", "Access", "DBType", "1");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("mm_frmSelectDB", click("btnOpen"));
    script.answerFile(m_fx->db.dataSource());
    script.onForm("password", typeLogin({}, {}));
    QVERIFY(m_fx->start());
    QCOMPARE(m_fx->ini("Access", "DBType"), QString("0"));
    QCOMPARE(m_fx->ini("Access", "DBName"), m_fx->db.dataSource());
    QCOMPARE(script.messages(),
             QStringList({"Please add users in User Setup Menu in Company Module."}));
}

// Without veskdata.org, the empty database in the fixture's folder, no company can be created. The
// failure must leave neither a partial database nor a configuration file.
void TestStartup::createNewWithoutEmptyDatabaseWritesNothing() {
    QFile::remove(m_fx->folder() + "/veskdata.org");
    const QString dbPath = m_fx->folder() + "/new.tdb";
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("mm_frmSelectDB", [&](QDialog& d) {
        // A dialog's result starts as Rejected and changes when the form is accepted, so the check
        // after this click shows that the failed creation did not accept it. SSCommand1 then
        // leaves the form, as otherwise no company would be chosen.
        click("btnNew")(d);
        QCOMPARE(d.result(), int(QDialog::Rejected));  // still open: nothing chosen
        click("SSCommand1")(d);
    });
    script.answerFile(dbPath);
    QVERIFY(!m_fx->start());
    QVERIFY(!QFileInfo::exists(dbPath));
    QVERIFY(!QFileInfo::exists(m_fx->configPath()));
    // Exactly one message: leaving through SSCommand1 asks no further question.
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(
        script.messages().at(0).startsWith("Error ! The company database could not be created"));
}

// The three folder levels are all missing. The start must name the folder and must not create it,
// not even in part.
void TestStartup::createNewInMissingFolderSaysSo() {
    const QString folder = m_fx->folder() + "/no/such/folder";
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("mm_frmSelectDB", [&](QDialog& d) {
        click("btnNew")(d);
        QCOMPARE(d.result(), int(QDialog::Rejected));  // still open: nothing chosen
        click("SSCommand1")(d);
    });
    script.answerFile(folder + "/tovandata.tdb");
    QVERIFY(!m_fx->start());
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(script.messages(), QStringList({"Error ! The folder " + folder +
                                             " does not exist. Press OK to Continue ..."}));
}

void TestStartup::presenceLockDecidesClearing_data() {
    QTest::addColumn<bool>("heldByOther");
    QTest::newRow("free: locks and sessions cleared") << false;
    QTest::newRow("held by another program: kept") << true;
}

// Puts a lock and a session of another computer into the database and starts. Both are taken for
// leftovers and deleted when no other program holds the presence lock, and kept when one does,
// since they may then belong to a user at work.
void TestStartup::presenceLockDecidesClearing() {
    QFETCH(bool, heldByOther);
    m_fx->useCompanyDatabase();
    m_fx->db.db().execute(
        "INSERT INTO locktable (lockid, tablename, computername, username) VALUES "
        "('so1', 'so', 'OTHERPC', 'JOE')");
    m_fx->db.db().execute("INSERT INTO loginuser (computername, userid) VALUES ('OTHERPC', 'JOE')");
    QProcess holder;
    // The lock is held by a separate process, as another running program would hold it. Its line
    // "locked" is awaited before the start, otherwise the start could come first and clear the
    // rows.
    if (heldByOther) {
        holder.start(LOCKHOLDER_PATH, {m_fx->db.dataSource()});
        QVERIFY(holder.waitForReadyRead(60000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QString connected;
    // The label is read before the login is typed, so this start's own session is not in the
    // number: 0 when the lock is free, 1 for the row of OTHERPC when it is held.
    script.onForm("password", [&](QDialog& d) {
        connected = d.findChild<QLabel*>("lblConnectionCount")->text();
        typeLogin({}, {})(d);
    });
    QVERIFY(m_fx->start());
    QCOMPARE(m_fx->db.count("locktable"), heldByOther ? 1 : 0);
    // Restricted to OTHERPC because the successful login adds a session row for this workstation,
    // which would otherwise make the count 1 even after the clearing.
    QCOMPARE(m_fx->db.count("loginuser", "computername = 'OTHERPC'"), heldByOther ? 1 : 0);
    QCOMPARE(connected, QString(heldByOther ? "1 user(s) currently connected"
                                            : "0 user(s) currently connected"));
    // A line on its input tells the holder to end. Waiting for that keeps it from still using the
    // database file when the fixture is torn down. If a check fails earlier, the QProcess
    // destructor kills it.
    if (heldByOther) {
        holder.write("\n");
        QVERIFY(holder.waitForFinished(60000));
    }
}

// Follows one session from the login of an installation without users to the closing of the
// window. What the login sets up, the session row and the report ini file, must be gone at the
// end.
void TestStartup::bootstrapLoginAndExit() {
    m_fx->useCompanyDatabase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QString offered;
    // The offered id is taken before typeLogin() runs. Empty arguments leave the box as prefilled,
    // so the login succeeds with the id that was offered.
    script.onForm("password", [&](QDialog& d) {
        offered = d.findChild<QLineEdit*>("Text1")->text();
        typeLogin({}, {})(d);
    });
    QVERIFY(m_fx->start());
    QCOMPARE(offered, QString("SETUP"));  // the installation's setting
    QCOMPARE(desk::gUserId, QString("SETUP"));
    QVERIFY(m_fx->window->windowTitle().endsWith(kAddUsersHint));
    QCOMPARE(
        m_fx->db.count("loginuser", "computername = ? AND userid = 'SETUP'", {Workstation::name()}),
        1);
    // The start-up sends the user to the security setup, which checks its right.
    QCOMPARE(script.messages(),
             QStringList({"Please add users in User Setup Menu in Company Module."}));
    QWidget* rights = desk::openScreen("mm_frmUserRight");
    QVERIFY(rights && rights->isVisible());
    const QString rptIni = m_fx->reportsFolder() + "/veskRpt.ini";
    QVERIFY(QFileInfo::exists(rptIni));

    // Closing the window is the normal exit. It deletes the session row, saves the last user and
    // the window place, and removes veskRpt.ini, so the ini and database checks below have to come
    // after it.
    m_fx->window->close();
    QCOMPARE(m_fx->db.count("loginuser"), 0);
    QCOMPARE(m_fx->ini("Main Window", "Last User"), QString("SETUP"));
    // The width is saved in twips, 15 to the pixel, so 5190 is 346 pixels. Only a lower bound is
    // checked, since the real width depends on the screen.
    QVERIFY(m_fx->ini("Main Window", "W").toInt() >= 5190);
    QVERIFY(!m_fx->ini("Main Window", "L").isEmpty());
    QVERIFY(!QFileInfo::exists(rptIni));
}

// A row describes either a success or a refusal: refusal and loggedIn are not both filled. Where a
// refusal leaves emptied blank, neither box is checked.
void TestStartup::login_data() {
    QTest::addColumn<bool>("users");      // JANE of level CLERK exists; else userinfo is empty
    QTest::addColumn<QString>("userId");  // empty: as the start-up prefilled it
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("costView");     // -1: the level has no 'Allow Cost View' row
    QTest::addColumn<QString>("refusal");  // empty: logged in as loggedIn
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<QString>("emptied");  // the box the refusal empties
    const QString failed = "Login failed!";
    QTest::newRow("right password, typed in lower case, cost view") << true << "jane"
                                                                    << "secret" << 1 << ""
                                                                    << "JANE"
                                                                    << "";
    QTest::newRow("right password, no cost view") << true << "JANE"
                                                  << "SECRET" << 0 << ""
                                                  << "JANE"
                                                  << "";
    // An unknown id is answered as a wrong password is: nothing tells which ids exist.
    QTest::newRow("wrong password") << true << "JANE"
                                    << "guess" << 1 << failed << ""
                                    << "Text2";
    QTest::newRow("unknown user") << true << "NOBODY"
                                  << "secret" << 1 << failed << ""
                                  << "Text2";
    // The quote must reach the database as part of the value. If it ended a string in the SQL
    // text, the row would show a database error in place of the plain refusal.
    QTest::newRow("apostrophe in the id") << true << "J'ANE"
                                          << "secret" << 1 << failed << ""
                                          << "Text2";
    QTest::newRow("users present: the bootstrap id") << true << "SETUP"
                                                     << "" << 1 << failed << ""
                                                     << "Text2";
    // The password is right, yet the login is refused: without the row the start cannot tell
    // whether costs may be shown, and it names the level that needs setting up.
    QTest::newRow("level without cost-view row")
        << true << "JANE"
        << "secret" << -1
        << "Security Level : CLERK not found! The security level has to be setup in the Security "
           "Setup Menu in Company Module !"
        << ""
        << "";
    QTest::newRow("no users: the bootstrap id as offered") << false << ""
                                                           << "" << 1 << ""
                                                           << "SETUP"
                                                           << "";
    QTest::newRow("no users: the bootstrap id in lower case") << false << "setup"
                                                              << "" << 1 << ""
                                                              << "SETUP"
                                                              << "";
    // While no users exist, only SETUP gets in. Here the id is what is wrong, so it is Text1 that
    // is emptied, unlike in the rows with users, where Text2 is.
    QTest::newRow("no users: another id") << false << "JOE"
                                          << "" << 1 << failed << ""
                                          << "Text1";
}

// Types one login and follows it to its end. Accepted, it sets the user and the cost-view global
// and adds a session row. Refused, it leaves the form open and no session behind.
void TestStartup::login() {
    QFETCH(bool, users);
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(int, costView);
    QFETCH(QString, refusal);
    QFETCH(QString, loggedIn);
    QFETCH(QString, emptied);
    m_fx->useCompanyDatabase();
    if (users) {
        m_fx->addUser("JANE", "CLERK", "SECRET");
        // The value -1 adds no row at all, which is a different case from a row of value 0: the
        // first refuses the login, the second lets the user in without cost view.
        if (costView >= 0)
            m_fx->addRight("CLERK", "90", "Allow Cost View", costView);
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QString typedId;
    QString textAfter1;
    QString textAfter2;
    // The boxes are read straight after the attempt, while the form still exists, and compared
    // only after start() has returned.
    script.onForm("password", [&](QDialog& d) {
        typeLogin(userId, password)(d);
        typedId = d.findChild<QLineEdit*>("Text1")->text();
        textAfter1 = d.findChild<QLineEdit*>("Text1")->text();
        textAfter2 = d.findChild<QLineEdit*>("Text2")->text();
    });
    if (!refusal.isEmpty())
        script.answer(MsgAnswer::Yes);  // "Do you want to Exit?" when the form is left open
    const bool started = m_fx->start();
    QCOMPARE(started, refusal.isEmpty());
    if (refusal.isEmpty()) {
        // The id box turns what is typed into capitals, "jane" into "JANE". The rows that type
        // nothing are left out, because there the box holds the prefilled SETUP.
        if (!userId.isEmpty())
            QCOMPARE(typedId, userId.toUpper());
        QCOMPARE(desk::gUserId, loggedIn);
        // The rows without users carry costView 1 too, but no right was added for them, so SETUP
        // is expected to get no cost view.
        QCOMPARE(desk::gAllowCostView, users && costView == 1);
        QCOMPARE(m_fx->db.count("loginuser", "userid = ?", {loggedIn}), 1);
        QCOMPARE(m_fx->window->windowTitle().endsWith(kAddUsersHint), !users);
        return;
    }
    QCOMPARE(script.messages(), QStringList({refusal, "Do you want to Exit?"}));
    if (emptied == "Text1")
        QVERIFY(textAfter1.isEmpty());
    if (emptied == "Text2") {
        QVERIFY(textAfter2.isEmpty());
        // After a wrong password the id stays, so that only the password has to be typed again.
        // The box holds capitals, which is why the ids of these rows are written in capitals.
        QCOMPARE(textAfter1, userId);
    }
    QCOMPARE(m_fx->db.count("loginuser"), 0);
}

// The form step only looks and does not log in, and the queued Yes confirms leaving. JANE is
// offered as the last user but is then no longer in the ini file, since that entry follows the
// login of this run.
void TestStartup::quitAtLoginStillWritesLastUser() {
    m_fx->useCompanyDatabase();
    IniFile::write(m_fx->configPath(), "Main Window", "Last User", "JANE");
    m_fx->addUser("JANE", "CLERK", "SECRET");
    Dialogs::Script script;
    QString prefilled;
    script.onForm("password",
                  [&](QDialog& d) { prefilled = d.findChild<QLineEdit*>("Text1")->text(); });
    script.answer(MsgAnswer::Yes);
    QVERIFY(!m_fx->start());
    QCOMPARE(prefilled, QString("JANE"));
    QCOMPARE(m_fx->ini("Main Window", "Last User"), QString());  // nobody logged in
    QVERIFY(!QFileInfo::exists(m_fx->reportsFolder() + "/veskRpt.ini"));
}

// The report hand-off file is rewritten once the login window is up, while the user is still at
// the login: what an earlier run left is cleared and this desktop is named.
void TestStartup::handOffRewrittenWhileLoginIsUp() {
    m_fx->useCompanyDatabase();
    m_fx->addUser("JANE", "CLERK", "SECRET");
    const QString rptIni = m_fx->reportsFolder() + "/veskRpt.ini";
    // A key left by an earlier run. The rewrite has to drop it, not merely add the entry of this
    // desktop.
    IniFile::write(rptIni, "WindowState", "Normal", "leftover.exe");
    // The keys under Desktops start with the process id and a colon. With the colon, process 42 is
    // not mistaken for 421.
    const QString self = QString::number(QCoreApplication::applicationPid()) + u':';
    // Polled until both halves hold: the leftover is gone, and this process is the one desktop
    // listed. Either alone could be seen halfway through the rewrite.
    auto rewritten = [&] {
        const QStringList desktops = IniFile(rptIni).keys("Desktops");
        return IniFile::read(rptIni, "WindowState", "Normal").isEmpty() && desktops.size() == 1 &&
               desktops.first().startsWith(self);
    };
    Dialogs::Script script;
    bool whileUp = false;
    script.onForm("password", [&](QDialog& d) {
        // The rewrite waits for the window to be up, so the step shows the form itself and lets
        // events run for up to ten seconds. Without the event loop turning here, the rewrite would
        // get no chance to run before the step ends.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        whileUp = QTest::qWaitFor(rewritten, 10000);
        d.hide();
    });
    script.answer(MsgAnswer::Yes);  // "Do you want to Exit?"
    QVERIFY(!m_fx->start());
    QVERIFY(whileUp);
    QVERIFY(!QFileInfo::exists(rptIni));  // the exit takes it away
}

void TestStartup::missingDataSourceIsNamed_data() {
    QTest::addColumn<bool>("pick");  // the company file picked in the open dialog; else cancelled
    QTest::newRow("file picked: the workstation opens it from now on") << true;
    QTest::newRow("cancelled: the server entry stays") << false;
}

// With the server out of reach, the start shows the cause and then asks for a company file. A
// picked file makes this a file workstation for good; a cancelled dialog followed by Yes ends the
// start with the server entry as it was.
void TestStartup::missingDataSourceIsNamed() {
    QFETCH(bool, pick);
    useServerWithoutDataSources();
    const QString file = m_fx->db.dataSource();
    // A path that differs from the fixture's file, so the checks can tell an entry that was
    // replaced from one that was kept.
    IniFile::write(m_fx->configPath(), "Access", "DBName", "/srv/company/tovandata.tdb");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QString location;
    if (pick) {
        script.answerFile(file);
        script.onForm("password", [&](QDialog& d) {
            location = d.findChild<QLabel*>("lblDataLocation")->text();
            typeLogin({}, {})(d);
        });
    } else {
        script.answerFile({});
        script.answer(MsgAnswer::Yes);
    }
    QCOMPARE(m_fx->start(), pick);
    const QStringList messages = script.messages();
    QVERIFY(!messages.isEmpty());
    // Only the beginning is compared, because what follows the colon is the reason given for this
    // failure.
    QVERIFY2(messages.at(0).startsWith("The ODBC data source vk2002sql is not defined on this "
                                       "workstation (odbc.ini): "),
             qPrintable(messages.at(0)));
    QCOMPARE(script.calls(Dialogs::CallKind::OpenFile).at(0).title,
             QString("Select Your Company's Database"));
    if (pick) {
        QCOMPARE(m_fx->ini("Access", "DBType"), QString("0"));
        QCOMPARE(m_fx->ini("Access", "DBName"), file);
        QCOMPARE(location, "Data : " + file);
        QCOMPARE(m_fx->db.count("loginuser"), 1);
    } else {
        // The first message is compared with itself, since its full text is not fixed. The
        // comparison still proves that there are exactly two messages and what the second one
        // says.
        QCOMPARE(messages, QStringList({messages.at(0),
                                        "A Company has not been selected. Do you want to quit?"}));
        QCOMPARE(m_fx->ini("Access", "DBType"), QString("1"));
        QCOMPARE(m_fx->ini("Access", "DBName"), QString("/srv/company/tovandata.tdb"));
        QCOMPARE(m_fx->db.count("loginuser"), 0);
    }
}

void TestStartup::unusedPasswordIsExplained_data() {
    QTest::addColumn<int>("mode");  // of ledger-install.ini, octal
    QTest::addColumn<bool>("explained");
    QTest::newRow("readable by everyone") << 0644 << true;
    QTest::newRow("readable by its group") << 0640 << true;
    QTest::newRow("mode 600: the password is used") << 0600 << false;
}

// The database password in ledger-install.ini is used only when nobody but the owner can read the
// file. Otherwise the connection error gets a last line that explains why it was left out and how
// to put it right.
void TestStartup::unusedPasswordIsExplained() {
    QFETCH(int, mode);
    QFETCH(bool, explained);
    useServerWithoutDataSources();
    const QString settings = QFileInfo(m_fx->folder() + "/ledger-install.ini").absoluteFilePath();
    IniFile::write(settings, "Database", "User", "clerk");
    IniFile::write(settings, "Database", "Password", "s3cret");
    QFile::Permissions p;
    // Qt's permission flags have other values than the octal mode bits, so they are mapped one by
    // one: 0640 becomes ReadOwner, WriteOwner and ReadGroup. Execute bits have no entry, as no row
    // uses them.
    const std::pair<int, QFile::Permission> bits[] = {
        {0400, QFile::ReadOwner}, {0200, QFile::WriteOwner}, {040, QFile::ReadGroup},
        {020, QFile::WriteGroup}, {04, QFile::ReadOther},    {02, QFile::WriteOther}};
    for (const auto& [bit, permission] : bits) {
        if (mode & bit)
            p |= permission;
    }
    // Set after the last write to the file, so that the start meets exactly the mode of the row.
    QVERIFY(QFile::setPermissions(settings, p));
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    script.answerFile({});
    script.answer(MsgAnswer::Yes);
    QVERIFY(!m_fx->start());
    const QStringList messages = script.messages();
    QCOMPARE(messages.size(), 2);
    const QString note = "The password in " + settings +
                         " was not used because other users of this computer can read that "
                         "file: it must be mode 600 (chmod 600 " +
                         settings + ").";
    // The note has to be the last line of the first message, with the line break before it. In the
    // row of mode 600 the same test must come out false.
    QCOMPARE(messages.at(0).endsWith("\n" + note), explained);
    QVERIFY(messages.at(0).startsWith("The ODBC data source vk2002sql "));
    // Checked over all messages together: the texts may name the file, but must not show the
    // password itself.
    QVERIFY(!messages.join('\n').contains("s3cret"));
}

void TestStartup::tradeShowDatabaseIsUsed() {
    m_fx->useCompanyDatabase();
    const QString show = m_fx->folder() + "/showdata.tdb";
    // A copy under another name, so that the location shown on the login form tells which of the
    // two databases was opened.
    QVERIFY(QFile::copy(m_fx->db.dataSource(), show));
    IniFile::write(m_fx->configPath(), "Access", "DBNameShow", show);
    // The name is trimmed first and then cut to ten characters: "Spring Fair 2027" becomes "Spring
    // Fai". Cut first, the two leading spaces would count and "Spring F" would be left.
    IniFile::write(m_fx->configPath(), "TradeShow", "Name", "  Spring Fair 2027 ");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QString location;
    script.onForm("password", [&](QDialog& d) {
        location = d.findChild<QLabel*>("lblDataLocation")->text();
        typeLogin({}, {})(d);
    });
    QVERIFY(m_fx->start());
    QVERIFY(desk::gTradeShowMode);
    QCOMPARE(location, "Data : " + show);
    QCOMPARE(desk::gShowName, QString("Spring Fai"));
    QVERIFY(m_fx->window->windowTitle().endsWith("  *** Trade Show : Spring Fai ***"));
    QVERIFY(script.messages().contains("Programs is running in Trade Show Mode .."));
}

void TestStartup::oddCompanyFileIsNamedWithoutRepair_data() {
    QTest::addColumn<oddfiles::Odd>("odd");
    // One row for each kind that oddfiles::all() returns, so a kind added there is tested without
    // a change here.
    for (const oddfiles::Odd odd : oddfiles::all())
        QTest::newRow(oddfiles::tagOf(odd)) << odd;
}

// A file that holds no company database is named as what it is, as the maintenance programs
// name it, and no repair is offered, which could not make it one: the start asks for the
// company, as for any file that does not open. Nothing is written into the file or beside it
// (opening must not make an empty database of an empty file, nor set the journal mode of a
// database of another program, nor fold its journal into it).
void TestStartup::oddCompanyFileIsNamedWithoutRepair() {
    QFETCH(oddfiles::Odd, odd);
    // A folder of its own, so that the digests taken before and after cover the file and whatever
    // might appear beside it, such as a journal, and nothing of the fixture.
    const QString folder = m_fx->folder() + "/odd";
    QVERIFY(QDir().mkdir(folder));
    const QString file = folder + "/tovandata.tdb";
    QVERIFY(oddfiles::make(odd, file));
    const QMap<QString, QByteArray> before = oddfiles::folderDigests(folder);
    IniFile::write(m_fx->configPath(), "Access", "DBName", file);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answerFile({});
    script.answer(MsgAnswer::Yes);
    QVERIFY(!m_fx->start());
    QCOMPARE(oddfiles::folderDigests(folder), before);
    const QStringList messages = script.messages();
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.at(0).startsWith(oddfiles::saidOf(odd, file)), qPrintable(messages.at(0)));
    QCOMPARE(messages.at(1), QString("A Company has not been selected. Do you want to quit?"));
    // The key must be absent, not just empty: the start ended before the login, so it had no last
    // user to write.
    QVERIFY(!IniFile(m_fx->configPath()).contains("Main Window", "Last User"));
}

// A company database damaged within is what the repair salvages from: it is offered, and the
// program ends either way.
void TestStartup::damagedCompanyDatabaseOffersRepair() {
    const QString damaged = m_fx->folder() + "/damaged.tdb";
    QVERIFY(m_fx->damagedCompanyCopy(damaged));
    IniFile::write(m_fx->configPath(), "Access", "DBName", damaged);
    Dialogs::Script script;
    // No declines the repair. One message in all shows that the start then ends at once, without
    // asking for another company file as it does for a file that holds no company database.
    script.answer(MsgAnswer::No);
    QVERIFY(!m_fx->start());
    QCOMPARE(script.messages(),
             QStringList({"Some Data files needs to be repaired.. Please close all running "
                          "Merrowline on other workstations then click Yes."}));
    QVERIFY(!IniFile(m_fx->configPath()).contains("Main Window", "Last User"));
}

void TestStartup::repairWithoutRepairProgramSaysSo() {
    const QString damaged = m_fx->folder() + "/damaged.tdb";
    QVERIFY(m_fx->damagedCompanyCopy(damaged));
    IniFile::write(m_fx->configPath(), "Access", "DBName", damaged);
    Dialogs::Script script;
    // Yes accepts the repair; the second box, which reports the missing program, needs only its
    // OK. The program is looked for as dbmender in the fixture's folder, where there is none.
    script.answer(MsgAnswer::Yes);
    script.acknowledgeOkBoxes();
    QVERIFY(!m_fx->start());
    const QStringList messages = script.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1), "<53>File not found: " + m_fx->folder() + "/dbmender");
    QVERIFY(!IniFile(m_fx->configPath()).contains("Main Window", "Last User"));
}

void TestStartup::startRefusedWhileDatabaseMaintained() {
    m_fx->useCompanyDatabase();
    const QString db = IniFile::read(m_fx->configPath(), "Access", "DBName");
    // The hold is a local object that lives to the end of the test, so it covers the whole start.
    // take() must have succeeded, or the start would find the database free and go on to the
    // login.
    DatabaseMaintenance::ExclusiveHold hold(db);
    QVERIFY(hold.take());
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QVERIFY(!m_fx->start());
    // A single message: a database under maintenance is a matter of waiting, so no other company
    // is asked for and no repair is offered.
    QCOMPARE(script.messages(),
             QStringList({"The company database " + db +
                          " is being maintained. Start again when the maintenance has ended."}));
    QVERIFY(!IniFile(m_fx->configPath()).contains("Main Window", "Last User"));
}

void TestStartup::companyFileCauseIsShown_data() {
    QTest::addColumn<bool>("readOnlyFolder");  // else the file is missing
    QTest::newRow("read-only company folder, not one being maintained") << true;
    QTest::newRow("missing company file") << false;
}

// What keeps the start from the company file is shown as it is; then the start asks for the
// company, as for any file that does not open.
void TestStartup::companyFileCauseIsShown() {
    QFETCH(bool, readOnlyFolder);
    const QString company = m_fx->folder() + "/company";
    QVERIFY(QDir().mkdir(company));
    const QString db = company + "/tovandata.tdb";
    // The copy must be made before the folder loses its write permission, since no file can be
    // created in it afterwards. In the other row the folder exists and is writable, and just the
    // file is missing.
    if (readOnlyFolder) {
        QVERIFY(QFile::copy(m_fx->folder() + "/veskdata.org", db));
        QVERIFY(QFile::setPermissions(company, QFile::ReadOwner | QFile::ExeOwner));
    }
    IniFile::write(m_fx->configPath(), "Access", "DBName", db);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answerFile({});
    script.answer(MsgAnswer::Yes);
    // Declared outside the block so that the permissions hold ends before the results are checked.
    // It starts as true, so only a start that really returned false can pass.
    bool started = true;
    {
        // Held to the folder's permissions as root too, the start's own threads with it.
        const otheruser::PermissionsHold permissions;
        started = m_fx->start();
    }
    // Write permission is given back before the first check that could leave the test, so that the
    // folder can be emptied and removed even when the test fails.
    QFile::setPermissions(company, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!started);
    const QStringList messages = script.messages();
    QCOMPARE(messages.size(), 2);
    const QString cause =
        readOnlyFolder ? "The folder " + company +
                             " of the company database cannot be written to (Permission denied)"
                       : "The company database file " + db + " does not exist.";
    QVERIFY2(messages.at(0).startsWith(cause), qPrintable(messages.at(0)));
    QCOMPARE(messages.at(1), QString("A Company has not been selected. Do you want to quit?"));
    QCOMPARE(script.calls(Dialogs::CallKind::OpenFile).at(0).title,
             QString("Select Your Company's Database"));
}

// Sizes are saved in twips and expected in pixels: 9000 by 7050 gives 600 by 470. A place that
// cannot be used falls back to 640 by 500 as a whole.
void TestStartup::savedWindowPlace_data() {
    QTest::addColumn<QStringList>("ltwh");  // twips, as saved
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QSize>("size");  // pixels, 15 twips each
    QTest::newRow("as saved") << QStringList({"1500", "1200", "9000", "7050"}) << false
                              << QSize(600, 470);
    // 999990 twips are 66666 pixels. The window comes up maximized, and the fallback size is what
    // it returns to when restored.
    QTest::newRow("wider than the screen")
        << QStringList({"0", "0", "999990", "7500"}) << true << QSize(640, 500);
    QTest::newRow("left off the screen")
        << QStringList({"-61", "0", "9000", "7000"}) << false << QSize(640, 500);
    // The first start, from the template's empty keys: maximized as a full-size window comes
    // back, so that the menus show unfolded.
    QTest::newRow("nothing saved") << QStringList({"", "", "", ""}) << true << QSize(640, 500);
    // One bad value is enough: the left edge is no number, and the valid top, width and height are
    // then not used either.
    QTest::newRow("not numbers") << QStringList({"a", "0", "9000", "7000"}) << true
                                 << QSize(640, 500);
}

void TestStartup::savedWindowPlace() {
    QFETCH(QStringList, ltwh);
    QFETCH(bool, maximized);
    QFETCH(QSize, size);
    m_fx->useCompanyDatabase();
    const QStringList keys = {"L", "T", "W", "H"};
    for (int i = 0; i < 4; ++i)
        IniFile::write(m_fx->configPath(), "Main Window", keys.at(i), ltwh.at(i));
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("password", typeLogin({}, {}));
    QVERIFY(m_fx->start());
    QVERIFY(m_fx->window->isVisible());
    QCOMPARE(m_fx->window->isMaximized(), maximized);
    // A maximized window has the size of the screen, which differs between machines. Its
    // normalGeometry() holds the size it goes back to, and that is what can be compared.
    if (!maximized)
        QCOMPARE(m_fx->window->size(), size);
    else
        QCOMPARE(m_fx->window->normalGeometry().size(), size);
}

void TestStartup::writeBackDefaults_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("status always") << "Customer Status Inquiry"
                                   << "Always"
                                   << "N";
    QTest::newRow("status on credit") << "Customer Status Inquiry"
                                      << "OnCredit"
                                      << "N";
    QTest::newRow("item search") << "Item Search"
                                 << "AutoItemSearch"
                                 << "N";
    QTest::newRow("description search") << "Item Search"
                                        << "AutoDescSearch"
                                        << "N";
    QTest::newRow("entry search") << "Item Search"
                                  << "AutoEntrySearch"
                                  << "N";
    QTest::newRow("item popup") << "Item Search"
                                << "AutoItemPopup"
                                << "N";
    QTest::newRow("invoice skim") << "InvoiceSkim"
                                  << "Multi"
                                  << "N";
    QTest::newRow("select customer") << "Select Customer"
                                     << "launchAlways"
                                     << "Y";
}

// The start writes its default into the ini file for a setting that has none, so that the user
// finds the key there to change. Each row looks for one such key after a complete start.
void TestStartup::writeBackDefaults() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    m_fx->useCompanyDatabase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("password", typeLogin({}, {}));
    QVERIFY(m_fx->start());
    QVERIFY(IniFile(m_fx->configPath()).contains(section, key));
    QCOMPARE(m_fx->ini(section, key), value);
    // These three do not depend on the row: every row starts with the same settings and differs
    // only in the key it looks up.
    QCOMPARE(desk::gSelectCustomerAlways, true);
    QCOMPARE(desk::gLaunchCustSearch, true);
    QCOMPARE(desk::gAutoItemSearch, false);
}

// The last of the five fields separated by bars gives the decimals of the unit cost, so 3 gives
// ".000" and shows 1234.5678 rounded as 1,234.568. The amount format keeps two fixed decimals and
// makes the further ones optional, hence ".00#".
void TestStartup::moneyFormats_data() {
    QTest::addColumn<QString>("setting");  // "-": no podefault row
    QTest::addColumn<QString>("unitCost");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("shown");  // 1234.5678 in the unit-cost format
    QTest::newRow("three decimals") << "1|1|0|1|3"
                                    << "###,###.000"
                                    << "###,###.00#"
                                    << "1,234.568";
    QTest::newRow("four decimals") << "1|1|0|1|4"
                                   << "###,###.0000"
                                   << "###,###.00##"
                                   << "1,234.5678";
    QTest::newRow("two decimals") << "1|1|0|1|2"
                                  << "###,###.00"
                                  << "###,###.00"
                                  << "1,234.57";
    // With the fifth field missing, two decimals are used, the same result as a 2 there.
    QTest::newRow("four fields only") << "1|1|0|1"
                                      << "###,###.00"
                                      << "###,###.00"
                                      << "1,234.57";
    // Without the row both formats are empty, and the number is shown as it is, with no thousands
    // separator and no rounding.
    QTest::newRow("no purchase defaults") << "-"
                                          << ""
                                          << ""
                                          << "1234.5678";
}

void TestStartup::moneyFormats() {
    QFETCH(QString, setting);
    QFETCH(QString, unitCost);
    QFETCH(QString, amount);
    QFETCH(QString, shown);
    m_fx->useCompanyDatabase();
    // Any podefault row the company file brings along is removed first, so that the row inserted
    // below is the only one, or, for "-", so that there is none.
    m_fx->db.db().execute("DELETE FROM set_default WHERE form_name = 'podefault'");
    if (setting != "-")
        m_fx->db.db().execute(
            "INSERT INTO set_default (form_name, setting01) VALUES ('podefault', ?)", {setting});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("password", typeLogin({}, {}));
    QVERIFY(m_fx->start());
    QCOMPARE(Module1::gUnitCostFormat, unitCost);
    QCOMPARE(Module1::gAmountFormat, amount);
    // Called after the start because formatUnitCost() depends on the format the start has just
    // loaded.
    QCOMPARE(Module1::formatUnitCost(1234.5678), shown);
}

// The moc file has to be included below because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
