#include <QElapsedTimer>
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
class TestMemoPrintProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the process reads the installation's company database file");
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

        start(program, path);
        QVERIFY(waitForRunning(program, QString::number(m_run.processId())));
        QProcess second;
        second.start(m_fx->reportsFolder + u'/' + program);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(m_run.state(), QProcess::Running);
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "Running", program),
                 QString::number(m_run.processId()));

        IniFile::write(m_fx->rptIniPath(), "Running", program, QString());
        QVERIFY(m_run.waitForFinished(2000));
        QCOMPARE(m_run.exitCode(), 0);
    }

private:
    void start(const QString& program, const QString& built) {
        m_fx = std::make_unique<PrintProgramFixture>(program);
        m_fx->logIn("JANE", "ADMIN");
        const QString path = m_fx->reportsFolder + u'/' + program;
        QVERIFY(QFile::copy(built, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        m_run.start(path);
    }
    bool waitForRunning(const QString& program, const QString& value) {
        QElapsedTimer t;
        t.start();
        while (IniFile::read(m_fx->rptIniPath(), "Running", program) != value) {
            if (t.elapsed() > 10000 || m_run.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    std::unique_ptr<PrintProgramFixture> m_fx;
    QProcess m_run;
};

QTEST_MAIN(TestMemoPrintProcess)
#include "tst_memoprintprocess.moc"
