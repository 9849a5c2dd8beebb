/*
 * Checks who may run a report program and when one starts at all, by calling
 * report::checkReportRight and report::initReportProgram inside the test process. A fresh
 * ReportFixture gives each row its database, configuration and Reports folder. Tests of the bare
 * right check put a clsServer into report::gReportServer themselves; tests of the whole start
 * leave that to initReportProgram, which looks for the hand-off file in the Reports folder. Except
 * where the real message box is tested, a Dialogs::Script plays the user: answers are queued
 * before the call and its log is read afterwards. Results also lie in globals of the report
 * namespace, so init() and cleanup() have to set them back between rows.
 */
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "base/Connection.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/mm_msgop.h"
#include "tests/common/ReportFixture.h"
#include "tests/support/OddCompanyFiles.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// Lets the enumeration travel through addColumn and QFETCH, which keep it in a QVariant. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(oddfiles::Odd)

namespace {

// First line of the refusal. The tests look for it with a line break behind it, since a second
// line names the program and the right.
const QString kDenied = "Access Denied! Need Permission!";

// The second user's sign-on in the password dialog, typed as a user would.
Dialogs::Script::FormStep signOn(const QString& userId, const QString& password) {
    // Captures by value, because the step runs after signOn has returned and its parameters are
    // gone. A failing QVERIFY leaves this lambda, not the test that queued it.
    return [=](QDialog& d) {
        auto* id = d.findChild<QLineEdit*>("Text1");
        auto* pw = d.findChild<QLineEdit*>("Text2");
        QVERIFY(id && pw);
        QTest::keyClicks(id, userId);
        QTest::keyClicks(pw, password);
        QTest::keyClick(pw, Qt::Key_Return);
    };
}

}  // namespace

// QtTest runs init() and cleanup() around each data row, so no row meets the users, rights or
// hand-off file of the one before. The _data slots run before init(), when m_fx is still empty,
// and must not use it.
class TestReportRight : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rightCheck_data();
    void rightCheck();
    void overrideBySecondUser_data();
    void overrideBySecondUser();
    void unreachableDatabaseIsShown_data();
    void unreachableDatabaseIsShown();
    void oddCompanyFileIsNamedAndLeft_data();
    void oddCompanyFileIsNamedAndLeft();
    void refusalBoxComesToFront();
    void sampleClerksRunTheirPrintPrograms_data();
    void sampleClerksRunTheirPrintPrograms();

    void startWithoutHandOffFileEndsSilently();
    void handOffFileFoundInOtherCase();
    void runningKeyBlocksOnlyLiveCopy_data();
    void runningKeyBlocksOnlyLiveCopy();

private:
    std::unique_ptr<ReportFixture> m_fx;
};

void TestReportRight::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the report programs read the company database file");
}

// The three globals outlive a row: a user id or an override left by the row before would pass for
// a result of the next one.
void TestReportRight::init() {
    m_fx = std::make_unique<ReportFixture>();
    report::gProgramFile = "araged";
    report::gReportUserId.clear();
    report::gOverrideOK = false;
}

void TestReportRight::cleanup() {
    // The server object has the fixture's database open, so it goes before the fixture does.
    report::gReportServer.reset();
    m_fx.reset();
}

void TestReportRight::rightCheck_data() {
    QTest::addColumn<QString>("level");  // empty: no userinfo row; "-": nobody logged in
    QTest::addColumn<int>("view");       // -1: no userright row
    QTest::addColumn<int>("power");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("nobody logged in at this computer") << "-" << -1 << 0 << false;
    QTest::newRow("logged-in user unknown") << "" << -1 << 0 << false;
    QTest::newRow("ADMIN without rights rows") << "ADMIN" << -1 << 0 << true;
    // The level is compared with its case: ADMIN passes without a rights row, admin is refused
    // like any level that has none.
    QTest::newRow("admin in lower case is no ADMIN") << "admin" << -1 << 0 << false;
    QTest::newRow("level without a row") << "CLERK" << -1 << 0 << false;
    QTest::newRow("view right") << "CLERK" << 1 << 0 << true;
    QTest::newRow("neither view nor override") << "CLERK" << 0 << 0 << false;
}

void TestReportRight::rightCheck() {
    QFETCH(QString, level);
    QFETCH(int, view);
    QFETCH(int, power);
    QFETCH(bool, allowed);
    // "-" leaves the login out altogether, while an empty level still logs JANE in, but as a user
    // without a userinfo row.
    if (level != "-")
        m_fx->logIn("JANE", level);
    if (view >= 0)
        m_fx->addRight(level, "araged", view, power);
    report::gReportServer = std::make_unique<report::clsServer>(m_fx->configPath());

    Dialogs::Script script;
    if (!allowed)
        script.answer(MsgAnswer::Ok);
    QCOMPARE(report::checkReportRight("araged"), allowed);
    // View right or ADMIN level lets the user in without an override, so the flag stays false even
    // where the check succeeds.
    QCOMPARE(report::gOverrideOK, false);
    if (allowed) {
        QVERIFY(script.log().isEmpty());
        QCOMPARE(report::gReportUserId, QString("JANE"));
        return;
    }
    // A refusal makes exactly two calls, in this order: the beep, then the box.
    QCOMPARE(script.log().size(), 2);
    QCOMPARE(script.log().at(0).kind, Dialogs::CallKind::Beep);
    // "-" is a marker of the table, not a level, so the box is expected to name none. For CLERK
    // the second line reads: The program "araged" needs the View right, which level CLERK lacks.
    // Without a level the clause after the comma is left out.
    const QString levelShown = level == "-" ? QString() : level;
    const Dialogs::Call& box = script.log().at(1);
    QVERIFY2(box.text.startsWith(kDenied + u'\n'), qPrintable(box.text));
    // The line under it names the program, its right and where an administrator grants it.
    QVERIFY2(
        box.text.endsWith(
            u"\nThe program \"araged\" needs the View right"_s +
            (levelShown.isEmpty() ? QString() : u", which level "_s + levelShown + u" lacks"_s) +
            u". An administrator grants it in Security Setup."_s),
        qPrintable(box.text));
    QCOMPARE(box.title, QString("USER RIGHT"));
    QCOMPARE(box.icon, MsgIcon::Information);
    QCOMPARE(box.buttons, MsgButtons::Ok);
}

void TestReportRight::overrideBySecondUser_data() {
    QTest::addColumn<QString>("userId");  // empty: the dialog is cancelled
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");  // the dialog's box; empty when none
    QTest::addColumn<bool>("allowed");
    QTest::newRow("supervisor confirms, typed in lower case") << "super"
                                                              << "pass1"
                                                              << "" << true;
    QTest::newRow("wrong password") << "SUPER"
                                    << "nope"
                                    << "User ID or password is incorrect!" << false;
    QTest::newRow("unknown user") << "NOBODY"
                                  << "x"
                                  << "User ID or password is incorrect!" << false;
    QTest::newRow("user without override right")
        << "TEMP"
        << "t"
        << "This User doesn't have the right for this transaction !" << false;
    QTest::newRow("cancelled") << ""
                               << ""
                               << "" << false;
}

void TestReportRight::overrideBySecondUser() {
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QFETCH(bool, allowed);
    // The rights decide the path: CLERK has no View right but may be overridden, which opens the
    // password dialog instead of the plain refusal. MANAGER holds both rights and can confirm;
    // TEMP has a valid sign-on but no rights row, so the dialog turns it down.
    m_fx->logIn("JANE", "CLERK", "J");
    m_fx->addRight("CLERK", "araged", 0, 1);
    m_fx->addUser("SUPER", "MANAGER", "PASS1");
    m_fx->addRight("MANAGER", "araged", 1, 1);
    m_fx->addUser("TEMP", "TEMP", "T");
    report::gReportServer = std::make_unique<report::clsServer>(m_fx->configPath());

    Dialogs::Script script;
    QString formId;
    if (userId.isEmpty()) {
        // The id is copied out while the dialog is open, because the dialog may be gone once the
        // check returns. Command1 is the button that cancels.
        script.onForm("mm_msgop", [&](QDialog& d) {
            formId = qobject_cast<mm_msgop*>(&d)->formid();
            d.findChild<QPushButton*>("Command1")->click();
        });
    } else {
        script.onForm("mm_msgop", signOn(userId, password));
    }
    if (!refusal.isEmpty())
        script.answer(MsgAnswer::Ok);
    QCOMPARE(report::checkReportRight("araged"), allowed);
    // Here the right can come from the override alone, so the flag must match the result, unlike
    // in rightCheck.
    QCOMPARE(report::gOverrideOK, allowed);
    // Nothing queued may be left over: the dialog step, and the answer where a refusal is
    // expected, must both have been used.
    QCOMPARE(script.pending(), 0);

    // A sign-on that was turned down does not open a second dialog.
    QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), 1);
    QCOMPARE(script.calls(Dialogs::CallKind::Form).at(0).title,
             QString(" Enter Override Password ..."));
    // No "Access Denied" after the dialog: its own refusal, if any, and a beep.
    QCOMPARE(script.messages(), refusal.isEmpty() ? QStringList() : QStringList({refusal}));
    QCOMPARE(script.beeps(), allowed ? 0 : 1);
    if (userId.isEmpty())
        QCOMPARE(formId, QString("araged"));
}

// The refusal at the start of a program that has no window yet: the real box stays above the
// desktop that started the program, shown and active, until it is answered.
void TestReportRight::refusalBoxComesToFront() {
    // Nobody is logged in, so the check refuses. No Dialogs::Script exists in this test, which
    // lets the real message box open.
    report::gReportServer = std::make_unique<report::clsServer>(m_fx->configPath());
    QVERIFY(!QApplication::activeWindow());
    bool seen = false;
    // Queued before the check, because checkReportRight does not return until the box is answered.
    // The timer fires in the box's own event loop, the one moment at which the box can be looked
    // at.
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        // A failing check below returns from the lambda at once. The guard presses OK on that path
        // too; otherwise the box would stay open and the test would hang.
        const auto answer = qScopeGuard([box] { box->button(QMessageBox::Ok)->click(); });
        QVERIFY(box->text().startsWith(kDenied + u'\n'));
        QCOMPARE(box->windowTitle(), QString("USER RIGHT"));
        QVERIFY(box->isWindow());
        QVERIFY(box->isVisible());
        QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowActive(box));
    });
    QCOMPARE(report::checkReportRight("araged"), false);
    // Fails when the timer found no box, in which case the checks inside the lambda did not run.
    QVERIFY(seen);
}

void TestReportRight::sampleClerksRunTheirPrintPrograms_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("allowed");
    // The print programs the desktop starts after a save on the clerk's own screens.
    for (const char* program : {"sopickprint", "soinvprint", "cmprint", "arinvprint"})
        QTest::addRow("MARY %s", program) << u"MARY"_s << QString::fromLatin1(program) << true;
    for (const char* program : {"poprint", "poinvprint", "dmprint"})
        QTest::addRow("TOM %s", program) << u"TOM"_s << QString::fromLatin1(program) << true;
    // Another clerk's documents stay theirs.
    QTest::newRow("MARY poprint") << u"MARY"_s << u"poprint"_s << false;
    QTest::newRow("TOM soinvprint") << u"TOM"_s << u"soinvprint"_s << false;
}

// On the staged sample company, MARY's saved invoice reaches its print program: the program's
// right check lets her level through without a word; a print program of the other clerk's
// documents refuses, naming itself, its right and her level.
void TestReportRight::sampleClerksRunTheirPrintPrograms() {
    QFETCH(QString, userId);
    QFETCH(QString, program);
    QFETCH(bool, allowed);
    const QString staged = qEnvironmentVariable("LEDGER_STAGE_DIR") + u"/sample.tdb"_s;
    // The staged sample is not there in every build, so its absence skips the row instead of
    // failing it.
    if (!QFile::exists(staged))
        QSKIP("no staged sample company");
    const QString sample = m_fx->db.folder() + u"/sample.tdb"_s;
    QVERIFY(QFile::copy(staged, sample));
    // A copy takes over the permissions of its source. The owner needs to write, as the login row
    // below goes into this copy; the staged file stays as it is.
    QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
    m_fx->setConfig(u"0"_s, sample);
    {
        // The login is tied to this computer's name, by which the right check finds the user. The
        // block ends the connection before the server object opens the same file.
        auto db = Connection::forDataSource(sample);
        db->execute(u"INSERT INTO loginuser (computername, userid) VALUES (?, ?)"_s,
                    {Workstation::name(), userId});
    }
    report::gReportServer = std::make_unique<report::clsServer>(m_fx->configPath());
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QCOMPARE(report::checkReportRight(program), allowed);
    if (allowed) {
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(report::gReportUserId, userId);
        return;
    }
    // Any user but MARY is taken to have the level WAREHOUSE, which fits the two users of the
    // table. A third one needs a level here.
    const QString level = userId == u"MARY" ? u"SALES"_s : u"WAREHOUSE"_s;
    QCOMPARE(script.messages(),
             QStringList{kDenied + u"\nThe program \""_s + program +
                         u"\" needs the View right, which level "_s + level +
                         u" lacks. An administrator grants it in Security Setup."_s});
}

void TestReportRight::unreachableDatabaseIsShown_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");  // the company file DBName names; empty: the fixture's
    QTest::addColumn<QString>("reason");
    // No data source vk2002sql is defined on this machine: every query fails, and says why
    // (never that the user lacks the right).
    QTest::newRow("server database without its data source")
        << "1"
        << ""
        << "The ODBC data source vk2002sql is not defined on this workstation";
    QTest::newRow("type that is no number") << "x"
                                            << ""
                                            << "DBType";
    QTest::newRow("company file that does not exist")
        << "0"
        << "gone.tdb"
        << "The company database file %1/gone.tdb does not exist.";
}

void TestReportRight::unreachableDatabaseIsShown() {
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    // An ADMIN passes the right check, so a refusal in these rows can come from the database
    // alone.
    m_fx->logIn("JANE", "ADMIN");
    const QString folder = QFileInfo(m_fx->db.dataSource()).absolutePath();
    // The rows carry %1 because the fixture's folder does not exist yet when they are built. With
    // the folder /tmp/f, the last row expects "The company database file /tmp/f/gone.tdb does not
    // exist."
    reason.replace("%1", folder);
    m_fx->setConfig(type, file.isEmpty() ? m_fx->db.dataSource() : folder + u'/' + file);
    m_fx->writeHandOffFile({"araged"});
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    QVERIFY(!report::initReportProgram(m_fx->reportsFolder));
    // One box in all: the reason for the failure must not be followed by a second message about
    // rights.
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().at(0).contains(reason), qPrintable(script.messages().at(0)));
    QVERIFY(!script.messages().at(0).contains(kDenied));
    QCOMPARE(script.log().last().buttons, MsgButtons::Ok);
}

void TestReportRight::oddCompanyFileIsNamedAndLeft_data() {
    QTest::addColumn<oddfiles::Odd>("odd");
    for (const oddfiles::Odd odd : oddfiles::all())
        QTest::newRow(oddfiles::tagOf(odd)) << odd;
}

// A file DBName names that holds no company database is named as what it is, as the maintenance
// programs name it, never as a right the user lacks; it and its folder are left byte for byte,
// the journal of a database of another program included.
void TestReportRight::oddCompanyFileIsNamedAndLeft() {
    QFETCH(oddfiles::Odd, odd);
    m_fx->logIn("JANE", "ADMIN");
    // A folder of its own keeps the fixture's files out of the digests, so they cover the odd file
    // and whatever is made or left beside it.
    const QString folder = m_fx->db.folder() + "/odd";
    QVERIFY(QDir().mkdir(folder));
    const QString file = folder + "/tovandata.tdb";
    QVERIFY(oddfiles::make(odd, file));
    const QMap<QString, QByteArray> before = oddfiles::folderDigests(folder);
    m_fx->setConfig("0", file);
    m_fx->writeHandOffFile({"araged"});
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    QVERIFY(!report::initReportProgram(m_fx->reportsFolder));
    // The server object goes before the second digest, so that anything it does to the folder
    // while closing is compared as well.
    report::gReportServer.reset();
    QCOMPARE(oddfiles::folderDigests(folder), before);
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().at(0).startsWith(oddfiles::saidOf(odd, file)),
             qPrintable(script.messages().at(0)));
}

void TestReportRight::startWithoutHandOffFileEndsSilently() {
    // The user could run any program; the hand-off file, left out on purpose, is the one thing
    // that is lacking.
    m_fx->logIn("JANE", "ADMIN");
    Dialogs::Script script;
    QVERIFY(!report::initReportProgram(m_fx->reportsFolder));
    QVERIFY(script.log().isEmpty());
    // An empty pointer shows that the start ended without leaving a server object behind.
    QVERIFY(!report::gReportServer);
}

void TestReportRight::handOffFileFoundInOtherCase() {
    m_fx->logIn("JANE", "ADMIN");
    m_fx->writeHandOffFile({"araged"});
    QVERIFY(QFile::rename(m_fx->rptIniPath(), m_fx->reportsFolder + "/VESKRPT.INI"));
    Dialogs::Script script;
    QVERIFY(report::initReportProgram(m_fx->reportsFolder));
    // The global must hold the name as found on disk. Where case counts, the usual spelling would
    // name a file that does not exist.
    QCOMPARE(report::gRptIniPath, m_fx->reportsFolder + "/VESKRPT.INI");
    QVERIFY(report::gReportServer);
    // The call is given the Reports folder and no configuration path, so it has to work that path
    // out for itself.
    QCOMPARE(report::gConfigPath, m_fx->configPath());
}

void TestReportRight::runningKeyBlocksOnlyLiveCopy_data() {
    // "live" / "dead": the id of such a copy of the program; "other": of another program
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("starts");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("copy running") << "live" << false;
    QTest::newRow("id now another program's") << "other" << true;
    QTest::newRow("copy that died") << "dead" << true;
    // Text that is no process id keeps the program from starting, whereas an empty key lets it
    // start.
    QTest::newRow("no process id") << "12ab" << false;
    QTest::newRow("this process (an id used again)") << "self" << true;
}

void TestReportRight::runningKeyBlocksOnlyLiveCopy() {
    QFETCH(QString, running);
    QFETCH(bool, starts);
    m_fx->logIn("JANE", "ADMIN");
    m_fx->writeHandOffFile({"araged", "arlist"});
    QProcess other;
    QString value = running;
    if (running == "live" || running == "dead" || running == "other") {
        // A copy of the program is its program file running; sleep stands in for it.
        const QString program = m_fx->reportsFolder + "/araged";
        // "live" and "other" both run sleep for 30 seconds and differ just in the file that runs:
        // the copy named araged, or /bin/sleep itself. That difference alone decides whether the
        // start is blocked.
        QVERIFY(QFile::copy("/bin/sleep", program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        other.start(running == "other" ? QString("/bin/sleep") : program,
                    {running == "dead" ? "0" : "30"});
        QVERIFY(other.waitForStarted());
        // The id is read before the wait for the end, because processId() gives 0 once QProcess
        // has seen the process finish.
        value = QString::number(other.processId());
        if (running == "dead")
            QVERIFY(other.waitForFinished());
    } else if (running == "self") {
        // The key can hold the very id the system has now given to the starting program. It must
        // not take itself for an earlier copy.
        value = QString::number(QCoreApplication::applicationPid());
    }
    // Written after the hand-off file has been made, so that the value lands in the file that the
    // start reads.
    IniFile::write(m_fx->rptIniPath(), "Running", "araged", value);
    Dialogs::Script script;
    QCOMPARE(report::initReportProgram(m_fx->reportsFolder), starts);
    // A start blocked by a running copy is as silent as one that succeeds: no box and no beep.
    QVERIFY(script.log().isEmpty());
    // The "live" and "other" processes are still asleep here. They are ended before cleanup()
    // drops the fixture whose folder holds the copied program.
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished();
    }
}

QTEST_MAIN(TestReportRight)
#include "tst_reportright.moc"
