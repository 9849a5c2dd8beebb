#include <signal.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/ProcessLauncher.h"
#include "base/Workstation.h"

class TestProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startFailsWithText_data();
    void startFailsWithText();
    void startsProgram();
    void argumentsReachProgramLiterally_data();
    void argumentsReachProgramLiterally();
    void programEndingAtOnceSaysWhy_data();
    void programEndingAtOnceSaysWhy();
    void programRunningOnIsLeftAlone();
    void errorFloodKeepsItsHeadOnly_data();
    void errorFloodKeepsItsHeadOnly();

    void workstationNameOfHost_data();
    void workstationNameOfHost();
    void workstationNameOfThisComputer();

private:
    // A shell script of that body in the test's folder, executable.
    QString script(const QString& name, const QByteArray& body);

    QTemporaryDir m_dir;
};

namespace {

// Whether the process runs: it is there and has not ended (a child not reaped yet has).
bool runs(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

// This process's memory figure of /proc/self/status ("VmRSS", "VmHWM"), in kB; -1 when unread.
qint64 memoryKb(const char* name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The longest this process's event loop went without a turn while the probe lived: a timer due
// every few milliseconds, and the longest time between two of its timeouts.
class EventGaps {
public:
    EventGaps() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_since.start();
        m_timer.start();
    }
    qint64 longestMs() {
        m_longest = std::max(m_longest, m_since.elapsed());
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

}  // namespace

QString TestProcess::script(const QString& name, const QByteArray& body) {
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void TestProcess::initTestCase() {
    QVERIFY(m_dir.isValid());
    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a program\n");
    text.close();
    // Executable bits on bytes the system cannot run.
    QFile junk(m_dir.filePath("araged"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(
        QByteArray("\x7f"
                   "ELF garbage",
                   12));
    junk.close();
    QVERIFY(junk.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner));
}

void TestProcess::startFailsWithText_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("errorNumber");
    QTest::newRow("missing file") << m_dir.filePath("dbmender") << ProcessLauncher::kFileNotFound;
    QTest::newRow("empty path") << QString() << ProcessLauncher::kFileNotFound;
    QTest::newRow("folder") << m_dir.path() << ProcessLauncher::kFileAccessError;
    QTest::newRow("not executable")
        << m_dir.filePath("notes.txt") << ProcessLauncher::kFileAccessError;
    QTest::newRow("executable the system cannot run")
        << m_dir.filePath("araged") << ProcessLauncher::kFileAccessError;
}

void TestProcess::startFailsWithText() {
    QFETCH(QString, program);
    QFETCH(int, errorNumber);
    const LaunchResult r = ProcessLauncher::start(program);
    QVERIFY(!r.ok);
    QCOMPARE(r.errorNumber, errorNumber);
    QVERIFY(!r.text.isEmpty());
    QVERIFY(r.text.contains(program));
    QCOMPARE(r.pid, 0);
}

void TestProcess::startsProgram() {
    const LaunchResult r = ProcessLauncher::start("/bin/true");
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(r.errorNumber, 0);
    QVERIFY(r.text.isEmpty());
    QVERIFY(r.pid > 0);
}

void TestProcess::argumentsReachProgramLiterally_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("command separator") << ";rm -rf x";
    QTest::newRow("substitution") << "$(touch y)`touch z`";
    QTest::newRow("pipes and redirection") << "a|b>c<d&&e";
    QTest::newRow("quotes and blanks") << "it's \"quoted\" *";
    QTest::newRow("variable") << "$HOME";
}

void TestProcess::argumentsReachProgramLiterally() {
    QFETCH(QString, fileName);
    const QTemporaryDir rowDir(m_dir.filePath("row-XXXXXX"));
    QVERIFY(rowDir.isValid());
    const QDir dir(rowDir.path());
    const QString target = dir.filePath(fileName);
    const LaunchResult r = ProcessLauncher::start("/usr/bin/touch", {target});
    QVERIFY2(r.ok, qPrintable(r.text));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(target), 10000);
    // Nothing but that one file: no shell split or ran anything.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{fileName});
}

void TestProcess::programEndingAtOnceSaysWhy_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("why");  // empty: no failure is reported
    QTest::newRow("a library it cannot load")
        << QByteArray(
               "echo \"$0: error while loading shared libraries: libledgersqlite.so: "
               "cannot open shared object file: No such file or directory\" >&2\n"
               "exit 127")
        << "%1: error while loading shared libraries: libledgersqlite.so: cannot open shared "
           "object file: No such file or directory\nIt ended at once with exit code 127.";
    QTest::newRow("a crash after a word") << QByteArray("echo 'set-up failed' >&2\nkill -SEGV $$")
                                          << "set-up failed\nIt ended at once on signal 11 "
                                             "(Segmentation fault).";
    QTest::newRow("a crash without a word")
        << QByteArray("kill -ABRT $$") << "It ended at once on signal 6 (Aborted).";
    QTest::newRow("a failing exit code")
        << QByteArray("exit 3") << "It ended at once with exit code 3.";
    // Not a failure to start: the program decided to end (a second copy, no hand-off file),
    // or someone else ended it.
    QTest::newRow("its own end") << QByteArray("echo 'a note' >&2\nexit 0") << QString();
    QTest::newRow("ended by another") << QByteArray("kill -TERM $$") << QString();
}

// A program that ends within its start window is seen to end; one that failed says why: its
// error output and how it ended.
void TestProcess::programEndingAtOnceSaysWhy() {
    QFETCH(QByteArray, body);
    QFETCH(QString, why);
    const QString program =
        script(QString("row-%1").arg(QTest::currentDataTag()).replace(' ', '-'), body);
    const LaunchResult r = ProcessLauncher::start(program);
    QVERIFY2(r.ok, qPrintable(r.text));
    QVERIFY(r.start);
    QSignalSpy failed(r.start, &ProgramStart::failed);
    QSignalSpy settled(r.start, &ProgramStart::settled);
    QVERIFY(settled.wait(30000));
    QCOMPARE(settled.size(), 1);
    QCOMPARE(settled.at(0).at(0).toBool(), false);
    if (why.isEmpty()) {
        QCOMPARE(failed.size(), 0);
    } else {
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), why.contains("%1") ? why.arg(program) : why);
    }
    // Reaped: no process of that id is left behind.
    QTRY_VERIFY_WITH_TIMEOUT(r.start.isNull(), 30000);
    QVERIFY(!QFileInfo::exists(QString("/proc/%1").arg(r.pid)));
}

// A program still running when its start window ends runs on in a session of its own, untold
// and untouched, also when it writes error output later; the watch goes once it ends.
void TestProcess::programRunningOnIsLeftAlone() {
    const QString program =
        script("runs-on",
               "trap 'echo \"after the window\" >&2; echo written > \"$0.wrote\"' USR1\n"
               "while :; do sleep 1; done");
    const LaunchResult r = ProcessLauncher::start(program);
    QVERIFY2(r.ok, qPrintable(r.text));
    QSignalSpy failed(r.start, &ProgramStart::failed);
    QSignalSpy settled(r.start, &ProgramStart::settled);
    QVERIFY(settled.wait(30000));
    QCOMPARE(settled.at(0).at(0).toBool(), true);
    QVERIFY(r.start->isSettled());
    QCOMPARE(failed.size(), 0);
    QVERIFY(runs(r.pid));
    QCOMPARE(::getsid(pid_t(r.pid)), pid_t(r.pid));
    QVERIFY(::getsid(pid_t(r.pid)) != ::getsid(0));
    QCOMPARE(::kill(pid_t(r.pid), SIGUSR1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program + ".wrote"), 30000);
    QVERIFY(runs(r.pid));
    ::kill(pid_t(r.pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(r.start.isNull(), 30000);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!QFileInfo::exists(QString("/proc/%1").arg(r.pid)));
}

void TestProcess::errorFloodKeepsItsHeadOnly_data() {
    QTest::addColumn<QString>("ending");  // the program's exit code, or runs-on
    QTest::newRow("fails after the flood") << "1";
    QTest::newRow("runs on past its window") << "runs-on";
}

// A program that writes 1 GB to its error output at its start: what it writes is held for the
// launcher only up to the head the box shows, the launcher's memory stays flat and its event
// loop never waits long, whether the program then fails (it says the head) or runs on.
void TestProcess::errorFloodKeepsItsHeadOnly() {
    QFETCH(QString, ending);
    constexpr qint64 kHead = 16 * 1024;
    const QString report = m_dir.filePath("flood-" + ending);
    // The peak so far set back to what the process holds now, where the system allows it.
    QFile peak("/proc/self/clear_refs");
    if (peak.open(QIODevice::WriteOnly))
        peak.write("5");
    peak.close();
    const qint64 peakBefore = memoryKb("VmHWM");
    QVERIFY(peakBefore > 0);
    EventGaps gaps;

    const LaunchResult r =
        ProcessLauncher::start(ERRORFLOOD_PATH, {report, QString::number(1LL << 30), ending});
    QVERIFY2(r.ok, qPrintable(r.text));
    // Not left writing when the test ends early (while the watch lives it is not reaped, so the
    // process id is still the program's).
    const auto endFlood = qScopeGuard([&] {
        if (r.start)
            ::kill(pid_t(r.pid), SIGKILL);
    });
    QSignalSpy failed(r.start, &ProgramStart::failed);
    QSignalSpy settled(r.start, &ProgramStart::settled);
    QVERIFY(settled.wait(60000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(report).size() > 0, 60000);
    QFile held(report);
    QVERIFY(held.open(QIODevice::ReadOnly));
    const qint64 heldBytes = held.readAll().trimmed().toLongLong();
    QVERIFY2(heldBytes <= kHead,
             qPrintable(QString("%1 bytes of error output held").arg(heldBytes)));
    if (ending == "runs-on") {
        QCOMPARE(settled.at(0).at(0).toBool(), true);
        QCOMPARE(failed.size(), 0);
        QVERIFY(runs(r.pid));
        ::kill(pid_t(r.pid), SIGKILL);
    } else {
        QCOMPARE(settled.at(0).at(0).toBool(), false);
        QCOMPARE(failed.size(), 1);
        const QString why = failed.at(0).at(0).toString();
        QVERIFY2(why.startsWith("flood begins\nxxxxxxxx"), qPrintable(why.left(100)));
        QVERIFY2(why.endsWith("x\nIt ended at once with exit code 1."), qPrintable(why.right(100)));
        QVERIFY2(why.size() <= kHead + 64, qPrintable(QString::number(why.size())));
    }
    QTRY_VERIFY_WITH_TIMEOUT(r.start.isNull(), 30000);
    // The watch's end, which lets go of the file, included.
    QTest::qWait(50);
    QVERIFY2(gaps.longestMs() < 100,
             qPrintable(QString("the event loop waited %1 ms").arg(gaps.longestMs())));
    const qint64 grown = memoryKb("VmHWM") - peakBefore;
    QVERIFY2(grown < 16 * 1024, qPrintable(QString("the peak memory grew by %1 kB").arg(grown)));
}

void TestProcess::workstationNameOfHost_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short name") << "till-3"
                                << "TILL-3";
    QTest::newRow("domain dropped") << "office7.example.com"
                                    << "OFFICE7";
    QTest::newRow("cut to 15") << "warehouse-terminal-12"
                               << "WAREHOUSE-TERMI";
    QTest::newRow("cut after the domain is dropped") << "averyveryverylongname.lan"
                                                     << "AVERYVERYVERYLO";
    QTest::newRow("empty") << ""
                           << "LOCALHOST";
    QTest::newRow("only a domain") << ".lan"
                                   << "LOCALHOST";
}

void TestProcess::workstationNameOfHost() {
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QCOMPARE(Workstation::fromHostName(host), expected);
}

void TestProcess::workstationNameOfThisComputer() {
    const QString name = Workstation::name();
    QVERIFY(!name.isEmpty());
    QVERIFY(name.size() <= Workstation::kMaxNameLength);
    QCOMPARE(name, name.toUpper());
    QVERIFY(!name.contains(u'.'));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
