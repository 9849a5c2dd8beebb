/*
 * Starts the installed report program as a separate process on a fixture made anew for each test,
 * and steers it by editing the hand-off file. Under "Running" that file holds the process id
 * beside the program's name; tests that need the program up wait for that id, change the file,
 * then watch the process and the file react. One test builds the form inside the test process and
 * checks what closing it leaves behind.
 */
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "base/IniFile.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "tests/common/ReportFixture.h"

namespace {

// Serves both as the file name of the installed program and as its key in the hand-off file, so
// the two must stay equal.
constexpr char kProgram[] = "deliveryrpt";

}  // namespace

// The delivery report run as the desktop runs it: a process of its own in the Reports folder,
// talking through the hand-off file.
class TestReportProcess : public QObject {
    Q_OBJECT

private slots:
    // A skip here skips all tests of the class.
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the process reads the installation's company database file");
    }

    void init() {
        m_fx = std::make_unique<ReportFixture>();
        m_fx->logIn("JANE", "ADMIN");
        m_program = m_fx->reportsFolder + u'/' + QString::fromLatin1(kProgram);
        QVERIFY(
            m_fx->installReport(QStringLiteral(DELIVERYRPT_PATH), QString::fromLatin1(kProgram)));
        m_fx->writeHandOffFile({kProgram});
    }
    void cleanup() {
        // m_run is one object for all tests, and QProcess does not start again while its process
        // still runs. The process must also be gone before the fixture it works in is torn down.
        if (m_run.state() != QProcess::NotRunning) {
            m_run.kill();
            m_run.waitForFinished();
        }
        m_fx.reset();
    }

    void withoutHandOffFileEndsWithoutWindow() {
        QVERIFY(QFile::remove(m_fx->rptIniPath()));
        m_run.start(m_program);
        QVERIFY(m_run.waitForFinished(60000));
        QCOMPARE(m_run.exitCode(), 0);
        // The program must not create the file again on its way out.
        QVERIFY(!QFile::exists(m_fx->rptIniPath()));
    }

    void secondCopyEndsWhileFirstRuns() {
        m_run.start(m_program);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        QProcess second;
        second.start(m_program);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(m_run.state(), QProcess::Running);
        // The key still holds the first copy's id, so the second one did not write its own over
        // it.
        QCOMPARE(running(), QString::number(m_run.processId()));
    }

    void otherLetterCaseIsLeftAlone() {
        m_run.start(m_program);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", QStringLiteral("DeliveryRpt"));
        // A poll as the program runs it, here, so that it has certainly looked: the name in
        // another case asks for nothing and stays.
        report::HandOffPoller poll(m_fx->rptIniPath(), QString::fromLatin1(kProgram));
        QSignalSpy restored(&poll, &report::HandOffPoller::restoreRequested);
        poll.pollOnce();
        QCOMPARE(restored.count(), 0);
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "WindowState", "Normal"),
                 QStringLiteral("DeliveryRpt"));
        // In its exact letter case the request is taken: the program empties the value and runs
        // on.
        IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", QString::fromLatin1(kProgram));
        QTRY_COMPARE_WITH_TIMEOUT(IniFile::read(m_fx->rptIniPath(), "WindowState", "Normal"),
                                  QString(), 60000);
        QCOMPARE(m_run.state(), QProcess::Running);
    }

    void endsWhenItsKeyIsEmptied() {
        m_run.start(m_program);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        IniFile::write(m_fx->rptIniPath(), "Running", kProgram, QString());
        QVERIFY(m_run.waitForFinished(60000));
        QCOMPARE(m_run.exitCode(), 0);
    }

    void endsWithTheSpreadPreviewOpen() {
        QVERIFY(
            m_fx->installReport(QStringLiteral(PREVIEWRUN_PATH), QString::fromLatin1(kProgram)));
        m_run.start(m_program);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        // The end of the process also ends this wait, so a crash at the start fails at once and
        // not after a minute.
        QTRY_VERIFY_WITH_TIMEOUT(m_run.canReadLine() || m_run.state() != QProcess::Running, 60000);
        QCOMPARE(m_run.readLine().trimmed(), QByteArray("preview"));
        IniFile::write(m_fx->rptIniPath(), "Running", kProgram, QString());
        QVERIFY(m_run.waitForFinished(60000));
    }

    // In this process: the form of the program, closed by its user.
    void closingEmptiesItsKey() {
        report::gRptIniPath = m_fx->rptIniPath();
        report::gProgramFile = QString::fromLatin1(kProgram);
        // Any value that is not empty will do, so that emptying it can be seen.
        report::registerRunning(report::gRptIniPath, report::gProgramFile, 4242);
        auto* form = new so_prtShipsheet;
        new report::ReportSession(form);
        form->show();
        form->close();
        delete form;
        QCOMPARE(running(), QString());
        // Only the value goes; the key itself stays in the file.
        QVERIFY(IniFile(m_fx->rptIniPath()).contains("Running", kProgram));
    }

private:
    QString running() const { return IniFile::read(m_fx->rptIniPath(), "Running", kProgram); }
    // The program writes its key once its form is up; the deadline only catches a hang.
    bool waitForRunning(const QString& value) {
        const bool settled = QTest::qWaitFor(
            [&] { return running() == value || m_run.state() == QProcess::NotRunning; }, 60000);
        // The wait also settles when the process has ended, so the value is compared once more: a
        // program that died early gives false.
        return settled && running() == value;
    }

    std::unique_ptr<ReportFixture> m_fx;
    QString m_program;
    QProcess m_run;
};

QTEST_MAIN(TestReportProcess)
#include "tst_reportprocess.moc"
