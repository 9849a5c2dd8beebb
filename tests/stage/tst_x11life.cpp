// The report and print programs as a user meets them on an X11 desktop: the staged desktop,
// started from a copy of the program folder on a copy of the sample company, on an X server
// and under a window manager of the test's own, driven by keystrokes (xdotool). Every report
// program of the desktop's menus ends when its window is closed, by Escape and by the window
// manager, and starts again when it is chosen again; the print programs end when their window
// is closed or their print has gone to its end, not after a preview; the pick ticket's print
// prints the ticket's sales order; a report program whose desktop is killed ends, and leaves
// nothing that keeps an update out.
#include <signal.h>
#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/IniFile.h"
#include "desktop/ProgramTables.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/StagedInstallation.h"
#include "tests/support/X11WindowSystem.h"
#include "utilities/patchrun/ProgramUpdate.h"
#include "utilities/patchrun/UpdateManifest.h"

using namespace Qt::StringLiterals;

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 60000;
const QString kQueue = u"X11Desk"_s;

// The keys that open each module's menu of the desktop. The banking menu's access key is the
// File menu's too: it is reached from the menu before it.
const QList<std::pair<QString, QStringList>> kModuleMenus = {
    {u"AR"_s, {u"alt+a"_s}}, {u"SO"_s, {u"alt+b"_s}}, {u"IN"_s, {u"alt+c"_s}},
    {u"AP"_s, {u"alt+d"_s}}, {u"PO"_s, {u"alt+e"_s}}, {u"BA"_s, {u"alt+e"_s, u"Right"_s}},
    {u"SY"_s, {u"alt+g"_s}}};

// A module's Reports menu as the desktop fills it: its reports in the list's order.
QList<desk::ReportRow> reportMenu(const QString& module) {
    QList<desk::ReportRow> table =
        desk::listReportPrograms(staged::stage() + u"/Reports"_s, nullptr);
    desk::sortReportTable(table);
    return desk::reportsOfModule(table, module);
}

QString firstReport(const QString& module) {
    const QList<desk::ReportRow> rows = reportMenu(module);
    return rows.isEmpty() ? QString() : rows.front().fileName;
}

// Whether the process has ended (gone, or ended and not yet reaped by its parent).
bool processEnded(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) == 'Z' ||
           line.at(close + 2) == 'X';
}

}  // namespace

class TestX11Life : public QObject {
    Q_OBJECT

public:
    explicit TestX11Life(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void reportProgramEndsWithItsWindow_data();
    void reportProgramEndsWithItsWindow();
    void creditMemoPrintEndsAfterItsPrint();
    void creditMemoPrintStaysAfterAPreview();
    void pickTicketPrintsItsSalesOrder();
    void printProgramEndsAfterItsPrint_data();
    void printProgramEndsAfterItsPrint();
    void programOfAGoneDesktopEnds();

private:
    // xdotool on the test's display; false when it failed or did not finish.
    bool xdo(const QStringList& args, QString* out = nullptr);
    // The window of the process with that title once it is the active one (the newest is
    // asked for); empty when none came.
    QString waitForActive(qint64 pid, const QString& title);
    // A window by its process and a pattern of its title; windows come and go as a program
    // starts, so each use finds it again.
    struct Window {
        qint64 pid = 0;
        QString title = QStringLiteral(".");
    };
    // Keystrokes into a window once the window manager has made it the active one.
    bool keys(const Window& window, const QStringList& keys);
    bool type(const Window& window, const QString& text);
    bool closeByWindowManager(const Window& window);
    // The window manager's close of the process's minimised window (its window named
    // "Print", shown or not); none when it has no such window left.
    void closeMinimised(qint64 pid);
    // A print program after its print: it closes by itself ("Close After Printing"), or
    // minimises and waits for the next request until the window manager closes its window.
    // True once it has ended.
    bool endAfterPrint(qint64 pid, const QString& program);
    // The first shown window of the process whose title matches; empty when none shows.
    QString windowOf(qint64 pid, const QString& title = u"."_s);
    int windowHeight(const QString& window);
    bool waitWindowGone(const Window& window);
    // Asks the window to close, again every half second while it stays: a window refuses
    // while its program is busy (a preview while it lays out its pages). False when it stays.
    bool closeUntilGone(const Window& window, const QStringList& closeKeys);
    // The program's process id as its Running key holds it, once it runs and shows a window.
    qint64 waitForProgram(const QString& program);
    QString running(const QString& program) const;
    bool signIn();
    // Opens a desktop screen or report by its menu: the keys that open the menu, then those
    // that choose in it.
    bool menu(const QStringList& open, const QStringList& then);
    // One round of the program's hand-off poll (a request to show its window, taken): it has
    // run its event loop since. Given the program's process, also over once it has ended, the
    // request it did not take cleared.
    bool pollRoundTrip(const QString& program, qint64 pid = 0);
    // The credit memo form, a memo shown and its Print pressed: cmprint's process id once its
    // window shows, 0 when it did not.
    qint64 startCreditMemoPrint(Window& form);
    int jobsOf(const QString& titleStart) const;
    QString jobTitles() const;

    const OwnXServer& m_x;
    QTemporaryDir m_dir;
    staged::Installation m_copy;
    QProcessEnvironment m_env;
    std::unique_ptr<CupsTestServer> m_cups;
    std::unique_ptr<X11Desktop> m_desktop;
    X11WindowSystem* m_ws = nullptr;
    QProcess m_desk;
    Window m_main;             // the desktop's main window
    QList<qint64> m_programs;  // every program seen started, ended at the end
};

bool TestX11Life::xdo(const QStringList& args, QString* out) {
    return xdotool(m_env, args, out, kHangMs);
}

QString TestX11Life::waitForActive(qint64 pid, const QString& title) {
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            QString active;
            xdo({u"getactivewindow"_s}, &active);
            const QStringList windows = shownWindowsNamed(m_env, pid, title, kHangMs);
            if (windows.contains(active.trimmed())) {
                found = active.trimmed();
                return true;
            }
            // A window a moment old may not have the focus yet: it is asked for.
            if (!windows.isEmpty())
                xdo({u"windowactivate"_s, windows.last()});
            return processEnded(pid);
        },
        kHangMs);
    return found;
}

bool TestX11Life::keys(const Window& window, const QStringList& keys) {
    return !waitForActive(window.pid, window.title).isEmpty() &&
           xdo(QStringList{u"key"_s, u"--clearmodifiers"_s, u"--delay"_s, u"60"_s} + keys);
}

bool TestX11Life::type(const Window& window, const QString& text) {
    return !waitForActive(window.pid, window.title).isEmpty() &&
           xdo({u"type"_s, u"--clearmodifiers"_s, u"--delay"_s, u"20"_s, text});
}

int TestX11Life::windowHeight(const QString& window) {
    QString out;
    if (!xdo({u"getwindowgeometry"_s, u"--shell"_s, window}, &out))
        return 0;
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(u"HEIGHT="_s))
            return line.mid(7).toInt();
    return 0;
}

QString TestX11Life::windowOf(qint64 pid, const QString& title) {
    return shownWindowsNamed(m_env, pid, title, kHangMs).value(0);
}

bool TestX11Life::waitWindowGone(const Window& window) {
    return QTest::qWaitFor([&] { return windowOf(window.pid, window.title).isEmpty(); }, kHangMs);
}

bool TestX11Life::closeUntilGone(const Window& window, const QStringList& closeKeys) {
    QElapsedTimer since;
    return QTest::qWaitFor(
        [&] {
            if (windowOf(window.pid, window.title).isEmpty())
                return true;
            if (!since.isValid() || since.elapsed() >= 500) {
                keys(window, closeKeys);
                since.start();
            }
            return false;
        },
        kHangMs);
}

void TestX11Life::closeMinimised(qint64 pid) {
    for (const QString& w : windowsNamed(m_env, pid, u"Print"_s, kHangMs, false))
        m_ws->askToClose(w.toUInt());
}

bool TestX11Life::closeByWindowManager(const Window& window) {
    const QString id = waitForActive(window.pid, window.title);
    if (id.isEmpty())
        return false;
    m_ws->askToClose(id.toUInt());
    return true;
}

QString TestX11Life::running(const QString& program) const {
    return IniFile::read(m_copy.rptIni(), u"Running"_s, program).trimmed();
}

qint64 TestX11Life::waitForProgram(const QString& program) {
    qint64 pid = 0;
    (void)QTest::qWaitFor(
        [&] {
            pid = running(program).toLongLong();
            return pid > 0 && !processEnded(pid);
        },
        kHangMs);
    const QString shown = pid > 0 ? waitForActive(pid, u"."_s) : QString();
    if (shown.isEmpty())
        return 0;
    m_programs << pid;
    return pid;
}

bool TestX11Life::signIn() {
    const qint64 pid = m_desk.processId();
    const Window login{pid, u"Quillory Login"_s};
    m_main = {pid, u"^Quillory Dorsk"_s};
    // A sign-in the dialog refuses (its typing did not all reach the fields) ends in a message
    // box over the dialog: the box is closed and the fields are typed again from the first.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The dialog opens on the user id; a refused sign-in leaves the focus on the password.
        const QStringList toUserId =
            attempt == 0 ? QStringList{u"ctrl+a"_s} : QStringList{u"shift+Tab"_s, u"ctrl+a"_s};
        if (!keys(login, toUserId) || !type(login, u"ADMIN"_s) ||
            !keys(login, {u"Tab"_s, u"ctrl+a"_s}) || !type(login, u"harbor-adm"_s) ||
            !keys(login, {u"Return"_s}))
            return false;
        bool refused = false;
        const bool done = QTest::qWaitFor(
            [&] {
                const QString dialog = windowOf(pid, login.title);
                if (dialog.isEmpty())
                    return !windowOf(pid, m_main.title).isEmpty();
                // The refusal's box over the dialog; the main window, which may show while
                // the dialog goes, is far larger.
                for (const QString& w : shownWindowsNamed(m_env, pid, m_main.title, kHangMs))
                    refused = refused || (w != dialog && windowHeight(w) < 300);
                return refused;
            },
            kHangMs);
        if (!done)
            return false;
        if (!refused)
            return !waitForActive(m_main.pid, m_main.title).isEmpty();
        qWarning("the sign-in was refused: typed again");
        if (!keys({pid, m_main.title}, {u"Return"_s}) ||
            !QTest::qWaitFor([&] { return windowOf(pid, m_main.title).isEmpty(); }, kHangMs))
            return false;
    }
    return false;
}

bool TestX11Life::menu(const QStringList& open, const QStringList& then) {
    if (m_desk.state() == QProcess::NotRunning) {
        qWarning("the desktop has ended (exit code %d)", m_desk.exitCode());
        return false;
    }
    return keys(m_main, open + then);
}

bool TestX11Life::endAfterPrint(qint64 pid, const QString& program) {
    if (!QTest::qWaitFor([&] { return processEnded(pid) || windowOf(pid).isEmpty(); }, kHangMs))
        return false;
    if (!processEnded(pid)) {
        // Minimised, or still on its way out: a minimised program answers its next poll, which
        // shows its window again.
        if (!pollRoundTrip(program, pid))
            return false;
        // A program on its way out may have no window left to close: its end is waited for
        // all the same.
        if (!processEnded(pid))
            closeMinimised(pid);
    }
    return QTest::qWaitFor([&] { return processEnded(pid); }, kHangMs);
}

bool TestX11Life::pollRoundTrip(const QString& program, qint64 pid) {
    const QString rptIni = m_copy.rptIni();
    IniFile::write(rptIni, u"WindowState"_s, u"Normal"_s, program);
    const bool over = QTest::qWaitFor(
        [&] {
            return (pid > 0 && processEnded(pid)) ||
                   IniFile::read(rptIni, u"WindowState"_s, u"Normal"_s).isEmpty();
        },
        kHangMs);
    // A request the program ended without taking is not left for the next one.
    if (over && IniFile::read(rptIni, u"WindowState"_s, u"Normal"_s) == program)
        IniFile::write(rptIni, u"WindowState"_s, u"Normal"_s, QString());
    return over;
}

int TestX11Life::jobsOf(const QString& titleStart) const {
    int n = 0;
    for (const CupsTestServer::Job& j : m_cups->jobs())
        if (j.queue == kQueue && j.title.contains(titleStart))
            ++n;
    return n;
}

QString TestX11Life::jobTitles() const {
    QStringList titles;
    for (const CupsTestServer::Job& j : m_cups->jobs())
        titles << j.queue + u": "_s + j.title;
    return u"jobs: "_s + titles.join(u", "_s);
}

void TestX11Life::initTestCase() {
    if (!OwnXServer::installed())
        QSKIP("Xvfb is not installed: no X server to show the windows on");
    if (m_x.display().isEmpty())
        QSKIP(qPrintable(u"the X server did not start: "_s + m_x.error()));
    QVERIFY(m_dir.isValid());

    m_cups = std::make_unique<CupsTestServer>();
    QVERIFY2(m_cups->isRunning(), qPrintable(m_cups->error()));
    QVERIFY2(m_cups->addQueue(kQueue), qPrintable(m_cups->error()));
    QVERIFY2(m_cups->run(u"lpadmin"_s, {u"-d"_s, kQueue}), qPrintable(m_cups->error()));

    m_copy = staged::Installation(m_dir.filePath(u"copy"_s));
    const QString made = m_copy.make();
    QVERIFY2(made.isEmpty(), qPrintable(made));

    // The programs' own home; the print scheduler the test's (CUPS_SERVER, set for this
    // process by the scheduler).
    m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_dir.filePath(u"home"_s));
    const QString desktop = m_desktop->start(kHangMs);
    QVERIFY2(desktop.isEmpty(), qPrintable(desktop));
    m_env = m_desktop->environment();
    m_ws = &m_desktop->windows();

    m_desk.setProcessEnvironment(m_env);
    m_desk.setWorkingDirectory(m_copy.program);
    m_desk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_desk.start(m_copy.program + u"/ledgerdesk"_s, QStringList());
    QVERIFY2(m_desk.waitForStarted(kHangMs), qPrintable(m_desk.errorString()));
    QVERIFY2(signIn(), "the desktop's main window did not come after the sign-in");
}

void TestX11Life::cleanup() {
    // A failed row's windows closed, so that the next row finds the desktop as it was.
    if (QTest::currentTestFailed()) {
        QString shown;
        xdo({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"."_s}, &shown);
        const QString main = windowOf(m_main.pid, m_main.title);
        for (const QString& w : shown.split(u'\n', Qt::SkipEmptyParts))
            if (w != main)
                m_ws->askToClose(w.toUInt());
    }
    // A program a failed row left running is let go of as the desktop does, then ended.
    for (qint64 pid : std::as_const(m_programs)) {
        if (!processEnded(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    m_programs.clear();
}

void TestX11Life::cleanupTestCase() {
    cleanup();
    if (m_desk.state() != QProcess::NotRunning) {
        m_desk.terminate();
        if (!m_desk.waitForFinished(kHangMs))
            m_desk.kill();
        m_desk.waitForFinished();
    }
    m_desktop.reset();
}

void TestX11Life::reportProgramEndsWithItsWindow_data() {
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("program");
    // The Reports menus as the desktop fills them: per module its reports in the list's order,
    // twenty at most.
    for (const auto& [key, open] : kModuleMenus) {
        const QList<desk::ReportRow> rows = reportMenu(key);
        for (int n = 1; n <= qMin(20, int(rows.size())); ++n)
            QTest::addRow("%s %d %s", qPrintable(key), n, qPrintable(rows.at(n - 1).fileName))
                << open << n << rows.at(n - 1).fileName;
    }
}

// Escape, then the window manager's close: each time the program ends, and the menu starts it
// again.
void TestX11Life::reportProgramEndsWithItsWindow() {
    QFETCH(QStringList, open);
    QFETCH(int, entry);
    QFETCH(QString, program);
    // Reports, then its entry: the first is selected as the menu opens.
    QStringList pick{u"r"_s};
    for (int i = 1; i < entry; ++i)
        pick << u"Down"_s;
    pick << u"Return"_s;
    for (const bool byEscape : {true, false}) {
        QVERIFY(menu(open, pick));
        const qint64 pid = waitForProgram(program);
        QVERIFY2(pid > 0, "the report program showed no window");
        if (byEscape)
            QVERIFY(keys({pid}, {u"Escape"_s}));
        else
            QVERIFY(closeByWindowManager({pid}));
        QVERIFY2(QTest::qWaitFor([&] { return processEnded(pid); }, kHangMs),
                 byEscape ? "the program went on after Escape closed its window"
                          : "the program went on after the window manager closed its window");
        QCOMPARE(running(program), QString());
    }
}

qint64 TestX11Life::startCreditMemoPrint(Window& form) {
    if (!menu({u"alt+b"_s}, {u"3"_s}))
        return 0;
    form = {m_desk.processId(), u"Sales Credit Memo Entry"_s};
    if (!type(form, u"CM000001"_s) || !keys(form, {u"Return"_s, u"alt+p"_s}))
        return 0;
    return waitForProgram(u"cmprint"_s);
}

void TestX11Life::creditMemoPrintEndsAfterItsPrint() {
    const int printed = jobsOf(u"CM000001"_s);
    Window form;
    const qint64 pid = startCreditMemoPrint(form);
    QVERIFY2(pid > 0, "cmprint showed no window");
    QVERIFY(keys({pid, u"Credit Memo Print"_s}, {u"alt+p"_s}));
    QVERIFY2(QTest::qWaitFor([&] { return processEnded(pid); }, kHangMs),
             "cmprint went on after its print");
    QVERIFY2(jobsOf(u"CM000001"_s) == printed + 1, qPrintable(jobTitles()));
    QCOMPARE(running(u"cmprint"_s), QString());
    QVERIFY(keys(form, {u"alt+x"_s}));
    QVERIFY(waitWindowGone(form));
}

// After a preview the program stays for the next request, until its window is closed.
void TestX11Life::creditMemoPrintStaysAfterAPreview() {
    const int printed = jobsOf(u"CM000001"_s);
    Window form;
    const qint64 pid = startCreditMemoPrint(form);
    QVERIFY2(pid > 0, "cmprint showed no window");
    const Window window{pid, u"Credit Memo Print"_s};
    QVERIFY(keys(window, {u"alt+v"_s}));
    const Window preview{pid, u"Print Preview"_s};
    QVERIFY2(!waitForActive(preview.pid, preview.title).isEmpty(), "no preview came");
    QVERIFY2(closeUntilGone(preview, {u"alt+c"_s}), "the preview did not close");
    // Its hand-off poll has run since: a program that was to end with the preview has ended.
    QVERIFY2(pollRoundTrip(u"cmprint"_s) && !processEnded(pid), "cmprint ended with its preview");
    QVERIFY(!windowOf(pid, window.title).isEmpty());
    QVERIFY(closeByWindowManager(window));
    QVERIFY2(QTest::qWaitFor([&] { return processEnded(pid); }, kHangMs),
             "cmprint went on after its window was closed");
    // A preview is no print job.
    QCOMPARE(jobsOf(u"CM000001"_s), printed);
    QVERIFY(keys(form, {u"alt+x"_s}));
    QVERIFY(waitWindowGone(form));
}

void TestX11Life::pickTicketPrintsItsSalesOrder() {
    QVERIFY(menu({u"alt+h"_s}, {u"2"_s}));
    const Window form{m_desk.processId(), u"Pick"_s};
    QVERIFY(type(form, u"PT000006"_s));
    QVERIFY(keys(form, {u"Return"_s, u"alt+p"_s}));
    const qint64 pid = waitForProgram(u"sopickprint"_s);
    QVERIFY2(pid > 0, "sopickprint showed no window");
    QCOMPARE(IniFile::read(m_copy.rptIni(), u"SoPrint"_s, u"Number"_s), u"SO000035"_s);

    QVERIFY(keys({pid}, {u"alt+p"_s}));
    QVERIFY2(QTest::qWaitFor([&] { return jobsOf(u"SO000035"_s) == 1; }, kHangMs),
             qPrintable(u"no picking sheet of the ticket's order was printed; "_s + jobTitles()));
    QVERIFY2(endAfterPrint(pid, u"sopickprint"_s), "sopickprint went on after its print");
    QVERIFY(keys(form, {u"alt+x"_s}));
    QVERIFY(waitWindowGone(form));
}

void TestX11Life::printProgramEndsAfterItsPrint_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("program");
    // What its print job's title holds: the document's number, the check's own number.
    QTest::addColumn<QString>("job");
    // The keys of the print window's Print; the debit memo's Print and Preview share their
    // access key, which then only moves the focus: the first press reaches Print. "@title":
    // the keys after it go to the program's window of that title (the check prints from its
    // preview).
    QTest::addColumn<QStringList>("print");
    const QStringList altP{u"alt+p"_s};
    QTest::newRow("sales order") << "b"
                                 << "1"
                                 << "Sales Order"
                                 << "SO000001"
                                 << "sopickprint"
                                 << "SO000001" << altP;
    QTest::newRow("sales invoice") << "b"
                                   << "2"
                                   << "Invoice Entry"
                                   << "INV000001"
                                   << "soinvprint"
                                   << "INV000001" << altP;
    QTest::newRow("A/R invoice") << "a"
                                 << "6"
                                 << "Invoice"
                                 << "AR000001"
                                 << "arinvprint"
                                 << "AR000001" << altP;
    QTest::newRow("purchase order") << "e"
                                    << "1"
                                    << "Purchase Order"
                                    << "PO000001"
                                    << "poprint"
                                    << "PO000001" << altP;
    QTest::newRow("receipt") << "e"
                             << "2"
                             << "Receiv"
                             << "PI000001"
                             << "poinvprint"
                             << "PI000001" << altP;
    QTest::newRow("debit memo") << "e"
                                << "3"
                                << "Debit"
                                << "DM000001"
                                << "dmprint"
                                << "DM000001" << QStringList{u"alt+p"_s, u"space"_s};
    QTest::newRow("check") << "d"
                           << "3"
                           << "A/P Payment Entry"
                           << "VP000001"
                           << "checkprint"
                           << "Check 001002"
                           << QStringList{u"alt+p"_s, u"@Print Check Preview"_s, u"alt+p"_s};
}

// A print program the desktop started from a document's screen prints the document handed to
// it, then ends, or is minimised and ends when the window manager closes its window; every
// print program that a document's screen starts.
void TestX11Life::printProgramEndsAfterItsPrint() {
    QFETCH(QString, letter);
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, number);
    QFETCH(QString, program);
    QFETCH(QStringList, print);
    QFETCH(QString, job);
    QVERIFY(menu({u"alt+"_s + letter}, {entry}));
    const Window form{m_desk.processId(), screen};
    QVERIFY(type(form, number));
    QVERIFY(keys(form, {u"Return"_s, u"alt+p"_s}));
    const qint64 pid = waitForProgram(program);
    QVERIFY2(pid > 0, "the print program showed no window");
    Window target{pid};
    for (const QString& key : std::as_const(print)) {
        if (key.startsWith(u'@'))
            target.title = key.mid(1);
        else
            QVERIFY2(keys(target, {key}), qPrintable(target.title));
    }
    QVERIFY2(QTest::qWaitFor([&] { return jobsOf(job) > 0; }, kHangMs),
             qPrintable(u"nothing printed; "_s + jobTitles()));
    QVERIFY2(endAfterPrint(pid, program), "the print program went on after its print");
    QCOMPARE(running(program), QString());
    QVERIFY(keys(form, {u"alt+x"_s}));
    QVERIFY(waitWindowGone(form));
}

// Last: a report program whose desktop has gone without its exit steps ends by itself, and
// with it its hold on the company file, the folder's run lock and its record in the hand-off
// file: an update of the programs then installs.
void TestX11Life::programOfAGoneDesktopEnds() {
    QVERIFY(menu({u"alt+a"_s}, {u"r"_s, u"Return"_s}));
    const QString program = firstReport(u"AR"_s);
    const qint64 pid = waitForProgram(program);
    QVERIFY2(pid > 0, "the report program showed no window");
    m_desk.kill();
    QVERIFY(m_desk.waitForFinished(kHangMs));
    QVERIFY2(QTest::qWaitFor([&] { return processEnded(pid); }, kHangMs),
             qPrintable(program + u" went on after its desktop had gone"_s));
    QCOMPARE(running(program), QString());

    // An update of that program, signed by a key of the test's own, installed as patchrun
    // installs it.
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    const QString update = QFileInfo(m_copy.company).absolutePath() + u"/tovanupd"_s;
    QVERIFY(QDir().mkpath(update));
    QFile current(m_copy.reports() + u'/' + program);
    QVERIFY(current.open(QIODevice::ReadOnly));
    const QByteArray fresh = current.readAll() + "\nbuilt again\n";
    QVERIFY(staged::writeFile(update + u'/' + program, fresh));
    const UpdateManifest manifest{
        u"9.0.0"_s, {{program, QCryptographicHash::hash(fresh, QCryptographicHash::Sha256)}}};
    QVERIFY(staged::writeFile(update + u"/manifest"_s, manifest.text()));
    QVERIFY(staged::writeFile(
        update + u"/manifest.sig"_s,
        UpdateSignature::sign(manifest.text(), QByteArray(reinterpret_cast<const char*>(secretKey),
                                                          sizeof secretKey))));
    ProgramUpdate::Settings settings;
    settings.programFolder = m_copy.program;
    settings.dbName = m_copy.company;
    settings.publicKey = QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey);
    settings.reportIds = {program};
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QFile installed(m_copy.reports() + u'/' + program);
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QVERIFY(installed.readAll() == fresh);
}

int main(int argc, char** argv) {
    // The programs' windows on an X server of the test's own.
    OwnXServer x;
    QCoreApplication app(argc, argv);
    TestX11Life test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11life.moc"
