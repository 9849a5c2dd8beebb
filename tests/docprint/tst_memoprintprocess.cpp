/*
 * Runs each installed print program as a child process and follows it from start to exit through
 * its entry in the report ini file. A data row gives the program, its path and its expected title;
 * the test checks the version record of the staged binary, then installs and starts the program.
 * The process id under Running is the shared state: the test waits for it, starts a second copy
 * against it, and finally empties it to make the first copy leave.
 */
#include <QFile>
#include <QProcess>
#include <QTest>

#include "base/IniFile.h"
#include "base/ProgramInfo.h"
#include "tests/docprint/PrintProgramFixture.h"

using namespace Qt::StringLiterals;

// The three memo print programs as the desktop runs them: processes of their own in the Reports
// folder, with their version records, Running holding the process id, a second copy refused and
// an emptied Running ending them.
class TestMemoPrintProcess : public QObject, public ProgramProcessTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the process reads the installation's company database file");
    }
    // Runs after a failed row too, when programs() has returned early with its process possibly
    // still alive.
    void cleanup() { endProgram(); }

    void programs_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("arinvprint") << "arinvprint" << ARINVPRINT_PATH << "AR Invoice Printing";
        QTest::newRow("cmprint") << "cmprint" << CMPRINT_PATH << "C/M Print";
        QTest::newRow("dmprint") << "dmprint" << DMPRINT_PATH << "Purchase D/M Printing";
    }
    void programs() {
        QFETCH(QString, program);
        QFETCH(QString, path);
        QFETCH(QString, title);
        const programinfo::ReadResult r =
            programinfo::read(qEnvironmentVariable("LEDGER_STAGE_DIR") + "/Reports/" + program);
        QCOMPARE(r.status, programinfo::ReadStatus::Ok);
        QCOMPARE(r.info.comments, std::optional<QString>(u"IV"_s));
        QCOMPARE(r.info.fileDescription, std::optional<QString>(title));

        install(program);
        startProgram(path);
        // The second copy must not start before this id is written, or it could find Running empty
        // and stay.
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        QProcess second;
        second.start(m_fx->reportsFolder + u'/' + program);
        QVERIFY(second.waitForFinished(kHangMs));
        // A refused copy also exits with 0, so the exit code alone proves little; the checks below
        // show that the first copy still runs and still owns the entry.
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(m_run.state(), QProcess::Running);
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "Running", program),
                 QString::number(m_run.processId()));

        IniFile::write(m_fx->rptIniPath(), "Running", program, QString());
        QVERIFY(m_run.waitForFinished(kHangMs));
        QCOMPARE(m_run.exitCode(), 0);
    }
};

QTEST_MAIN(TestMemoPrintProcess)
#include "tst_memoprintprocess.moc"
