#include <QFile>
#include <QProcess>
#include <QTest>

#include "base/IniFile.h"
#include "tests/common/ReportFixture.h"

namespace {

QString builtProgram(const QString& name) {
    if (name == u"soshipstatus")
        return QStringLiteral(SOSHIPSTATUS_PATH);
    return name == u"openpo" ? QStringLiteral(OPENPO_PATH) : QStringLiteral(OPENSO_PATH);
}

}  // namespace

// The order and shipping status report and the two open order lists as the desktop runs them:
// processes of their own in the Reports folder, on the report base's start-up and hand-off.
class TestOrderReportProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the processes read the installation's company database file");
    }
    void cleanup() {
        if (m_run.state() != QProcess::NotRunning) {
            m_run.kill();
            m_run.waitForFinished();
        }
        m_fx.reset();
    }

    void programs_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("soshipstatus") << "soshipstatus";
        QTest::newRow("openpo") << "openpo";
        QTest::newRow("openso") << "openso";
    }

    void withoutHandOffFileEndsWithoutWindow_data() { programs_data(); }
    void withoutHandOffFileEndsWithoutWindow() {
        QFETCH(QString, program);
        install(program);
        QVERIFY(QFile::remove(m_fx->rptIniPath()));
        m_run.start(m_path);
        QVERIFY(m_run.waitForFinished(60000));
        QCOMPARE(m_run.exitCode(), 0);
        QVERIFY(!QFile::exists(m_fx->rptIniPath()));
    }

    void liveRunningCopyEndsTheSecond_data() { programs_data(); }
    void liveRunningCopyEndsTheSecond() {
        QFETCH(QString, program);
        install(program);
        m_run.start(m_path);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        QProcess second;
        second.start(m_path);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(m_run.state(), QProcess::Running);
        QCOMPARE(running(), QString::number(m_run.processId()));
    }

    void endsWhenItsKeyIsEmptied_data() { programs_data(); }
    void endsWhenItsKeyIsEmptied() {
        QFETCH(QString, program);
        install(program);
        m_run.start(m_path);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        IniFile::write(m_fx->rptIniPath(), "Running", program, QString());
        QVERIFY(m_run.waitForFinished(60000));
        QCOMPARE(m_run.exitCode(), 0);
    }

    // After its list openpo has ended, its key emptied; openso stays for another list.
    void purchaseListEndsAfterItsList_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("ends");
        QTest::newRow("openpo") << "openpo" << true;
        QTest::newRow("openso") << "openso" << false;
    }
    void purchaseListEndsAfterItsList() {
        QFETCH(QString, program);
        QFETCH(bool, ends);
        install(program, QStringLiteral(ORDERLISTRUN_PATH));
        m_run.start(m_path);
        QVERIFY(m_run.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_run.canReadLine() || m_run.state() != QProcess::Running, 60000);
        QCOMPARE(m_run.readLine().trimmed(), QByteArray("printed"));
        if (ends) {
            // It may have ended while its output was awaited.
            QVERIFY(m_run.state() == QProcess::NotRunning || m_run.waitForFinished(60000));
            QCOMPARE(m_run.exitCode(), 0);
            QCOMPARE(running(), QString());
        } else {
            // Its polls go on after the list: it answers a restore asked after it, and still
            // runs with its key.
            IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", program);
            QTRY_COMPARE_WITH_TIMEOUT(IniFile::read(m_fx->rptIniPath(), "WindowState", "Normal"),
                                      QString(), 60000);
            QCOMPARE(m_run.state(), QProcess::Running);
            QCOMPARE(running(), QString::number(m_run.processId()));
        }
    }

private:
    void install(const QString& program, const QString& built = {}) {
        m_fx = std::make_unique<ReportFixture>();
        m_fx->logIn("JANE", "ADMIN");
        m_program = program;
        m_path = m_fx->reportsFolder + u'/' + program;
        QVERIFY(m_fx->installReport(built.isEmpty() ? builtProgram(program) : built, program));
        m_fx->writeHandOffFile({program});
    }
    QString running() const { return IniFile::read(m_fx->rptIniPath(), "Running", m_program); }
    // The program writes its key once its form is up; the deadline only catches a hang.
    bool waitForRunning(const QString& value) {
        const bool settled = QTest::qWaitFor(
            [&] { return running() == value || m_run.state() == QProcess::NotRunning; }, 60000);
        return settled && running() == value;
    }

    std::unique_ptr<ReportFixture> m_fx;
    QString m_program;
    QString m_path;
    QProcess m_run;
};

QTEST_MAIN(TestOrderReportProcess)
#include "tst_orderreportprocess.moc"
