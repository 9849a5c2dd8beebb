/*
 * Runs the statement program as a real child process and judges it by the lines it prints, its
 * exit and its key in the report ini file. Each test gets a fresh fixture with the program copied
 * into its Reports folder, logs a user in, starts the process and waits for a line or for its end.
 * The key under "Running" holds the process id once the program is up, and emptying it makes the
 * program quit.
 */
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "base/IniFile.h"
#include "tests/common/ReportFixture.h"

namespace {

constexpr char kProgram[] = "custstmt";

}  // namespace

// The statement program as the desktop runs it: a process of its own in the Reports folder.
class TestCustStmtProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the process reads the installation's company database file");
    }
    void init() {
        m_fx = std::make_unique<ReportFixture>();
        m_program = m_fx->reportsFolder + u'/' + QString::fromLatin1(kProgram);
        // QFile::copy does not overwrite, so this relies on the new fixture's folder holding no
        // program yet.
        QVERIFY(QFile::copy(QStringLiteral(CUSTSTMTRUN_PATH), m_program));
        QVERIFY(QFile::setPermissions(m_program, QFile::ReadOwner | QFile::ExeOwner));
        m_fx->writeHandOffFile({kProgram});
        m_fx->db.db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'One')");
        m_fx->db.db().execute(
            "INSERT INTO soinv (invno, custno, type, invdate, duedate, total, "
            "balance) VALUES ('I1', 'C1', 'INV', '2024-03-01', '2024-03-01', "
            "10, 10)");
    }
    void cleanup() {
        // A failed check leaves a test early with the program still running, so it is ended here
        // before the fixture it works on is destroyed.
        if (m_run.state() != QProcess::NotRunning) {
            m_run.kill();
            m_run.waitForFinished();
        }
        m_fx.reset();
    }

    void refusedRightEndsWithoutWindow() {
        m_fx->logIn("JANE", "CLERK");
        m_fx->addRight("CLERK", kProgram, 0, 0);
        m_run.start(m_program);
        QVERIFY(m_run.waitForFinished(60000));
        const QString out = QString::fromUtf8(m_run.readAllStandardOutput());
        QVERIFY2(out.contains("message Access Denied! Need Permission!"), qPrintable(out));
        QVERIFY(!out.contains("window"));
        QCOMPARE(running(), QString());
    }

    void startsWithTheDatesOfTheDay() {
        m_fx->logIn("JANE", "ADMIN");
        m_run.start(m_program, {"--today", "2024-03-17"});
        QVERIFY(waitForLine("window"));
        // The wait has gathered the lines up to "window", so the dates must be out by then: the
        // given day twice, then the first of its month.
        QVERIFY2(m_lines.contains("dates 03/17/2024|03/17/2024|03/01/2024"),
                 qPrintable(m_lines.join(u'\n')));
        QCOMPARE(running(), QString::number(m_run.processId()));
    }

    void endsWhenItsKeyIsEmptied_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("waiting") << false;
        QTest::newRow("preview open") << true;
    }
    void endsWhenItsKeyIsEmptied() {
        QFETCH(bool, preview);
        m_fx->logIn("JANE", "ADMIN");
        m_run.start(m_program,
                    preview ? QStringList{"--today", "2024-03-17", "--preview"} : QStringList{});
        QVERIFY(waitForLine(preview ? "preview" : "window"));
        // The id must stand in the key first, so that the write below empties a filled key and
        // does not come before it.
        QVERIFY(waitForRunning());
        IniFile::write(m_fx->rptIniPath(), "Running", kProgram, QString());
        QVERIFY(m_run.waitForFinished(60000));
        QCOMPARE(m_run.exitCode(), 0);
    }

    void databaseThatDoesNotOpenEndsTheProgram() {
        m_fx->logIn("JANE", "ADMIN");
        m_fx->setConfig(QStringLiteral("0"), m_fx->db.folder() + QStringLiteral("/gone.tdb"));
        m_run.start(m_program);
        QVERIFY(m_run.waitForFinished(60000));
        const QString out = QString::fromUtf8(m_run.readAllStandardOutput());
        QVERIFY2(out.contains("message ") && !out.contains("window"), qPrintable(out));
        QCOMPARE(running(), QString());
    }

private:
    QString running() const { return IniFile::read(m_fx->rptIniPath(), "Running", kProgram); }
    // The deadlines of these waits only catch a hang.
    bool waitForRunning() {
        const QString pid = QString::number(m_run.processId());
        // Also stops when the process ends, so an early exit fails at once and not after a minute.
        const bool settled = QTest::qWaitFor(
            [&] { return running() == pid || m_run.state() == QProcess::NotRunning; }, 60000);
        return settled && running() == pid;
    }
    bool waitForLine(const QString& prefix) {
        const QDeadlineTimer deadline(60000);
        for (;;) {
            // Buffered lines are read before the state is checked, so a line printed just before
            // the program ended is still found.
            while (m_run.canReadLine()) {
                const QString line = QString::fromUtf8(m_run.readLine()).trimmed();
                m_lines.append(line);
                if (line.startsWith(prefix))
                    return true;
            }
            if (deadline.hasExpired() || m_run.state() == QProcess::NotRunning)
                return false;
            // At least 1 ms, as the time left may have reached 0 since the check above.
            m_run.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }

    std::unique_ptr<ReportFixture> m_fx;
    QString m_program;
    QProcess m_run;
    QStringList m_lines;
};

QTEST_MAIN(TestCustStmtProcess)
#include "tst_custstmtprocess.moc"
