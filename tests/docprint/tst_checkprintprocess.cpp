#include <QFile>
#include <QProcess>
#include <QTest>

#include "base/IniFile.h"
#include "base/ProgramInfo.h"
#include "tests/docprint/PrintProgramFixture.h"

using namespace Qt::StringLiterals;

// The check print program as the desktop runs it: a process of its own in the Reports folder,
// with its version record, on the report base's start-up rules.
class TestCheckPrintProcess : public QObject, public ProgramProcessTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the process reads the installation's company database file");
    }
    void cleanup() { endProgram(); }

    void versionRecord() {
        const programinfo::ReadResult r =
            programinfo::read(qEnvironmentVariable("LEDGER_STAGE_DIR") + "/Reports/checkprint");
        QCOMPARE(r.status, programinfo::ReadStatus::Ok);
        QCOMPARE(r.info.comments, std::optional<QString>(u"IV"_s));
        QVERIFY(r.info.companyName->startsWith(u'G'));
    }

    // An emptied Running ends the program; the handed number stays for the next copy.
    void endsWhenItsKeyIsEmptied() {
        start();
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        IniFile::write(m_fx->rptIniPath(), "Running", "checkprint", QString());
        QVERIFY(m_run.waitForFinished(kHangMs));
        QCOMPARE(m_run.exitCode(), 0);
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "CheckPrint", "Number"), u"CK1"_s);
    }

    void secondCopyEndsWhileTheFirstRuns() {
        start();
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        QProcess second;
        second.start(m_fx->reportsFolder + u"/checkprint"_s);
        QVERIFY(second.waitForFinished(kHangMs));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(m_run.state(), QProcess::Running);
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "Running", "checkprint"),
                 QString::number(m_run.processId()));
    }

private:
    void start() {
        install("checkprint");
        m_fx->setHandOff("CheckPrint", "Number", "CK1");
        startProgram(QStringLiteral(CHECKPRINT_PATH));
    }
};

QTEST_MAIN(TestCheckPrintProcess)
#include "tst_checkprintprocess.moc"
