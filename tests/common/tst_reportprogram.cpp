#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>

#include "base/DatabaseLockFile.h"
#include "common/ReportHandOff.h"
#include "tests/common/ReportFixture.h"

namespace {

constexpr char kProgram[] = "minireport";

// One run of the report program in the fixture's Reports folder, read line by line.
class Run {
public:
    explicit Run(const QString& path, const QStringList& args = {}) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(path, args);
    }
    ~Run() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for a line starting with prefix; false when the program ended or time ran out.
    bool waitForLine(const QString& prefix, int timeoutMs = 30000) {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines.append(line);
                if (line.startsWith(prefix))
                    return true;
            }
            const qint64 left = deadline.remainingTime();
            if (left <= 0 || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(int(qMin<qint64>(left, 50)));
        }
    }
    // The lines up to the one the last wait found that start with prefix.
    int count(const QString& prefix) const {
        return int(std::count_if(m_lines.cbegin(), m_lines.cend(),
                                 [&](const QString& l) { return l.startsWith(prefix); }));
    }

    bool waitForEnd(int timeoutMs = 60000) { return m_process.waitForFinished(timeoutMs); }
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitCode(); }
    void send(const QByteArray& command) { m_process.write(command + '\n'); }
    QStringList lines() {
        waitForLine(QStringLiteral("\x01"), 0);
        return m_lines;
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

}  // namespace

class TestReportProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutHandOffFileEndsWithoutWindow();
    void secondCopyEndsWhileFirstRuns();
    void copyThatDiedDoesNotBlock();
    void idOfAnotherProgramDoesNotBlock();
    void endsWhenDesktopLetsGo_data();
    void endsWhenDesktopLetsGo();
    void endsWhenItsDesktopGoesWhileABoxIsOpen_data();
    void endsWhenItsDesktopGoesWhileABoxIsOpen();
    void closingEmptiesItsKey();
    void restoresWhenNamed_data();
    void restoresWhenNamed();
    void takesHandedNumbers();
    void holdsThePresenceLock();

private:
    QString running() const { return IniFile::read(m_fx->rptIniPath(), "Running", kProgram); }
    bool waitForRunningKey(const QString& value) {
        return QTest::qWaitFor([&] { return running() == value; }, 30000);
    }
    // Asks the program to restore its window and waits until a poll has done so: every poll
    // before that one has been handled.
    bool waitForRestore(Run& run) {
        IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", kProgram);
        return run.waitForLine("restored");
    }

    std::unique_ptr<ReportFixture> m_fx;
    QString m_program;
};

void TestReportProgram::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the report programs read the company database file");
}

void TestReportProgram::init() {
    m_fx = std::make_unique<ReportFixture>();
    m_fx->logIn("JANE", "ADMIN");
    // A report program lives in the Reports folder, below veskacc.ini.
    m_program = m_fx->reportsFolder + u'/' + QString::fromLatin1(kProgram);
    QVERIFY(QFile::copy(QStringLiteral(MINIREPORT_PATH), m_program));
    QVERIFY(QFile::setPermissions(m_program, QFile::ReadOwner | QFile::ExeOwner));
    m_fx->writeHandOffFile({kProgram, "araged"});
}

void TestReportProgram::cleanup() {
    m_fx.reset();
}

void TestReportProgram::withoutHandOffFileEndsWithoutWindow() {
    QVERIFY(QFile::remove(m_fx->rptIniPath()));
    Run run(m_program);
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.lines(), QStringList());
    QVERIFY(!QFile::exists(m_fx->rptIniPath()));
}

void TestReportProgram::secondCopyEndsWhileFirstRuns() {
    Run first(m_program);
    QVERIFY(first.waitForLine("window"));
    QVERIFY(waitForRunningKey(QString::number(first.pid())));
    Run second(m_program);
    QVERIFY(second.waitForEnd());
    QCOMPARE(second.lines(), QStringList());
    QVERIFY(first.running());
    QCOMPARE(running(), QString::number(first.pid()));
}

void TestReportProgram::copyThatDiedDoesNotBlock() {
    QProcess gone;
    gone.start("/bin/true");
    QVERIFY(gone.waitForFinished());
    IniFile::write(m_fx->rptIniPath(), "Running", kProgram, QString::number(gone.processId()));
    Run run(m_program);
    QVERIFY(run.waitForLine("window"));
    QVERIFY(waitForRunningKey(QString::number(run.pid())));
}

void TestReportProgram::idOfAnotherProgramDoesNotBlock() {
    // The id a copy had, now another program's (reused after a crash or a restart).
    QProcess other;
    other.start("sleep", {"30"});
    QVERIFY(other.waitForStarted());
    IniFile::write(m_fx->rptIniPath(), "Running", kProgram, QString::number(other.processId()));
    Run run(m_program);
    QVERIFY(run.waitForLine("window"));
    QVERIFY(waitForRunningKey(QString::number(run.pid())));
    other.kill();
    other.waitForFinished();
}

void TestReportProgram::endsWhenDesktopLetsGo_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("its key emptied") << "empty";
    QTest::newRow("file rewritten by a desktop start") << "rewrite";
    QTest::newRow("file deleted by the desktop's exit") << "delete";
}

void TestReportProgram::endsWhenDesktopLetsGo() {
    QFETCH(QString, how);
    Run run(m_program);
    QVERIFY(run.waitForLine("window"));
    QVERIFY(waitForRunningKey(QString::number(run.pid())));
    if (how == "empty")
        IniFile::write(m_fx->rptIniPath(), "Running", kProgram, QString());
    else if (how == "rewrite")
        m_fx->writeHandOffFile({kProgram, "araged"});
    else
        QVERIFY(QFile::remove(m_fx->rptIniPath()));
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.exitCode(), 0);
}

void TestReportProgram::endsWhenItsDesktopGoesWhileABoxIsOpen_data() {
    QTest::addColumn<QString>("box");  // "right" and "password" at its start, "message" after
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("how");
    const QList<std::pair<const char*, const char*>> boxes = {{"right", "USER RIGHT"},
                                                              {"message", "Mini Report box"}};
    for (const auto& [box, shown] : boxes) {
        QTest::addRow("%s box, desktop killed", box) << box << shown << "killed";
        QTest::addRow("%s box, file deleted by the last desktop's exit", box)
            << box << shown << "deleted";
        QTest::addRow("%s box, desktop's exit beside another desktop", box)
            << box << shown << "beside";
    }
    QTest::newRow("password dialog, desktop killed") << "password"
                                                     << " Enter Override Password ..."
                                                     << "killed";
}

// A report program whose desktop goes while a box waits for the user (the refusal of its right
// check or the override password dialog at its start, a message of its window) ends all the
// same: nothing else would let go of it, and it would keep every update of the programs out.
void TestReportProgram::endsWhenItsDesktopGoesWhileABoxIsOpen() {
    QFETCH(QString, box);
    QFETCH(QString, shown);
    QFETCH(QString, how);
    const QString ini = m_fx->rptIniPath();
    const bool atStart = box != u"message";
    if (atStart)
        m_fx->db.db().execute("UPDATE userinfo SET slevel = 'CLERK' WHERE uid = 'JANE'");
    if (box == u"password")
        m_fx->addRight("CLERK", kProgram, 0, 1);
    // The desktop that starts it, and its record of the start, written as the desktop writes it
    // before the program runs: the program's shell waits for a line, then becomes the program.
    QProcess desktop;
    desktop.start("sleep", {"120"});
    QVERIFY(desktop.waitForStarted());
    const auto endDesktop = qScopeGuard([&] {
        desktop.kill();
        desktop.waitForFinished();
    });
    Run run("/bin/sh", {"-c", "read line && exec \"$0\"", m_program});
    QTRY_VERIFY_WITH_TIMEOUT(run.pid() > 0, 30000);
    IniFile::write(ini, "Started", kProgram,
                   QString::number(run.pid()) + u',' + report::desktopKey(desktop.processId()));
    run.send("go");
    if (!atStart) {
        QVERIFY(run.waitForLine("window"));
        QVERIFY(waitForRunningKey(QString::number(run.pid())));
        run.send("box");
    }
    QVERIFY(run.waitForLine("shown " + shown));
    if (how == "killed") {
        desktop.kill();
        QVERIFY(desktop.waitForFinished());
    } else if (how == "deleted") {
        QVERIFY(QFile::remove(ini));
    } else {
        // As its exit beside another desktop leaves the file: its program's key emptied, its
        // record of the start gone.
        IniFile::write(ini, "Running", kProgram, QString());
        QVERIFY(IniFile(ini).removeKey("Started", kProgram));
    }
    QVERIFY2(run.waitForEnd(30000), qPrintable(run.lines().join('\n')));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.count("window"), atStart ? 0 : 1);
}

void TestReportProgram::closingEmptiesItsKey() {
    Run run(m_program);
    QVERIFY(run.waitForLine("window"));
    QVERIFY(waitForRunningKey(QString::number(run.pid())));
    run.send("close");
    QVERIFY(run.waitForEnd());
    QCOMPARE(running(), QString());
    QVERIFY(IniFile(m_fx->rptIniPath()).contains("Running", kProgram));
}

void TestReportProgram::restoresWhenNamed_data() {
    QTest::addColumn<QString>("normal");
    QTest::addColumn<bool>("restores");
    QTest::newRow("its own name") << QString::fromLatin1(kProgram) << true;
    QTest::newRow("its name in other case") << "MiniReport" << false;
    QTest::newRow("another program") << "araged" << false;
}

void TestReportProgram::restoresWhenNamed() {
    QFETCH(QString, normal);
    QFETCH(bool, restores);
    // Handed numbers show which polls have run.
    Run run(m_program, {"--minimized", "--section", "POPrint"});
    QVERIFY(run.waitForLine("window"));
    QVERIFY(waitForRunningKey(QString::number(run.pid())));
    const QString ini = m_fx->rptIniPath();
    IniFile::write(ini, "WindowState", "Normal", normal);
    if (restores) {
        QVERIFY(run.waitForLine("restored"));
        QCOMPARE(run.lines().last(), QString("restored normal"));
        QTRY_COMPARE_WITH_TIMEOUT(IniFile::read(ini, "WindowState", "Normal"), QString(), 30000);
    } else {
        // The poll that takes the second number began after the first one was taken, so it
        // read the name written before both.
        IniFile::write(ini, "POPrint", "Number", "10250");
        QVERIFY(run.waitForLine("boxes"));
        IniFile::write(ini, "POPrint", "Number", "10300");
        QVERIFY(run.waitForLine("boxes"));
        QCOMPARE(run.lines().last(), QString("boxes 10300|10300"));
        QCOMPARE(run.count("restored"), 0);
        QCOMPARE(IniFile::read(ini, "WindowState", "Normal"), normal);
    }
    QVERIFY(run.running());
}

void TestReportProgram::takesHandedNumbers() {
    Run run(m_program, {"--section", "POPrint", "--number2"});
    QVERIFY(run.waitForLine("window"));
    const QString ini = m_fx->rptIniPath();
    // Both boxes empty: From takes Number, To takes Number2.
    IniFile::write(ini, "POPrint", "Number2", "10262");
    IniFile::write(ini, "POPrint", "Number", "10250");
    QVERIFY(run.waitForLine("boxes"));
    QCOMPARE(run.lines().last(), QString("boxes 10250|10262"));
    // The boxes still show the last handed number: a new one replaces both, Number2 unread.
    IniFile::write(ini, "POPrint", "Number", "10300");
    QVERIFY(run.waitForLine("boxes"));
    QCOMPARE(run.lines().last(), QString("boxes 10300|10300"));
    // The same number again changes nothing. A poll takes the number after the restore, and the
    // program reads its input only between polls, so "typed" comes after all that poll said.
    IniFile::write(ini, "POPrint", "Number", "10300");
    QVERIFY(waitForRestore(run));
    run.send("type 5|9");
    QVERIFY(run.waitForLine("typed"));
    QCOMPARE(run.count("boxes"), 2);
    // Typed over by the user: new numbers are ignored ...
    IniFile::write(ini, "POPrint", "Number", "10400");
    QVERIFY(waitForRestore(run));
    // ... until both boxes are emptied.
    run.send("type |");
    QVERIFY(run.waitForLine("typed"));
    QCOMPARE(run.count("boxes"), 2);
    QVERIFY(run.waitForLine("boxes"));
    QCOMPARE(run.lines().last(), QString("boxes 10400|10262"));
}

// While a report program has the company file open, the desktop's start-up sees it at work
// and leaves the locks and sessions alone.
void TestReportProgram::holdsThePresenceLock() {
    const QString db = m_fx->db.dataSource();
    QVERIFY(!DatabaseLockFile::othersHaveOpen(db));
    Run run(m_program);
    QVERIFY(run.waitForLine("window"));
    QVERIFY(DatabaseLockFile::othersHaveOpen(db));
    run.send("close");
    QVERIFY(run.waitForEnd());
    QVERIFY(!DatabaseLockFile::othersHaveOpen(db));
}

QTEST_MAIN(TestReportProgram)
#include "tst_reportprogram.moc"
