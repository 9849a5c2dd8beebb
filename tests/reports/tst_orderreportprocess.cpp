#include <QElapsedTimer>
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
        QVERIFY(m_run.waitForFinished(10000));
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
        QVERIFY(second.waitForFinished(10000));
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
        QTest::qWait(200);
        QElapsedTimer t;
        t.start();
        IniFile::write(m_fx->rptIniPath(), "Running", program, QString());
        QVERIFY(m_run.waitForFinished(2000));
        QVERIFY2(t.elapsed() < 200,
                 qPrintable(QStringLiteral("ended after %1 ms").arg(t.elapsed())));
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
        QElapsedTimer wait;
        wait.start();
        while (!m_run.canReadLine() && wait.elapsed() < 10000 && m_run.state() == QProcess::Running)
            m_run.waitForReadyRead(50);
        QCOMPARE(m_run.readLine().trimmed(), QByteArray("printed"));
        if (ends) {
            QVERIFY(m_run.waitForFinished(5000));
            QCOMPARE(m_run.exitCode(), 0);
            QCOMPARE(running(), QString());
        } else {
            QTest::qWait(300);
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
        QVERIFY(QFile::copy(built.isEmpty() ? builtProgram(program) : built, m_path));
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner));
        m_fx->writeHandOffFile({program});
    }
    QString running() const { return IniFile::read(m_fx->rptIniPath(), "Running", m_program); }
    bool waitForRunning(const QString& value) {
        QElapsedTimer t;
        t.start();
        while (running() != value) {
            if (t.elapsed() > 10000 || m_run.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    std::unique_ptr<ReportFixture> m_fx;
    QString m_program;
    QString m_path;
    QProcess m_run;
};

QTEST_MAIN(TestOrderReportProcess)
#include "tst_orderreportprocess.moc"
