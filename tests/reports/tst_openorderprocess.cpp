/*
 * Starts the built sales and purchase open-order programs from an installed Reports folder and
 * watches them from outside, through exit codes, process state and the hand-off ini file.
 * install() comes first in a test: it makes a new fixture, puts the program in place, writes the
 * hand-off file and sets the name and path that running() and the process starts rely on. Two
 * tests also make the form and its ReportProgram inside this process, where a poll can be run by
 * hand and message boxes are answered by a script. cleanup() stops a process left running before
 * its fixture goes.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/report/ReportProgram.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/soopenitem/so_soStatus.h"
#include "tests/common/ReportFixture.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"

namespace {

QString builtProgram(const QString& name) {
    // A name other than soopenitem gives the purchase program, so a row added to programs_data()
    // needs its own case here and in makeForm().
    return name == u"soopenitem" ? QStringLiteral(SOOPENITEM_PATH)
                                 : QStringLiteral(POOPENITEM_PATH);
}

std::unique_ptr<openorders::OpenOrderForm> makeForm(const QString& program) {
    if (program == u"soopenitem")
        return std::make_unique<so_soStatus>();
    return std::make_unique<po_poStatus>();
}

}  // namespace

// The two open-order programs as the desktop runs them: processes of their own in the Reports
// folder, on the report base's start-up and hand-off; and their forms' start in this process.
class TestOpenOrderProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole class, not just one test.
        if (TestDatabase::onServer())
            QSKIP("the processes read the installation's company database file");
    }
    void cleanup() {
        // Runs after each data row. The process goes first because it works on the fixture's
        // files, and because m_run is started again by the next row.
        if (m_run.state() != QProcess::NotRunning) {
            m_run.kill();
            m_run.waitForFinished();
        }
        m_fx.reset();
    }

    void programs_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("soopenitem") << "soopenitem";
        QTest::newRow("poopenitem") << "poopenitem";
    }

    void withoutHandOffFileEndsWithoutWindow_data() { programs_data(); }
    void withoutHandOffFileEndsWithoutWindow() {
        QFETCH(QString, program);
        install(program);
        // install() has just written this file, so a successful removal also proves that it was
        // there.
        QVERIFY(QFile::remove(m_fx->rptIniPath()));
        m_run.start(m_path);
        QVERIFY(m_run.waitForFinished(60000));
        QCOMPARE(m_run.exitCode(), 0);
        // The program must not create the file by writing its Running key into it.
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
        // The key still holds the first process's id: the second ended without putting its own
        // there.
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

    // Its own name restores the minimised form and empties the key; the name in capitals is
    // left alone.
    void restoresWhenNamed_data() { programs_data(); }
    void restoresWhenNamed() {
        QFETCH(QString, program);
        install(program);
        report::gRptIniPath = m_fx->rptIniPath();
        report::gProgramFile = program;
        report::gConfigPath = m_fx->configPath();
        // An emptied key tells a program to end, as endsWhenItsKeyIsEmptied() shows, so the key
        // holds some value while the polls are run here.
        IniFile::write(m_fx->rptIniPath(), "Running", program, QStringLiteral("4242"));
        const std::unique_ptr<openorders::OpenOrderForm> form = makeForm(program);
        report::ReportProgram frame(form.get());
        form->Form_Load(&frame.database());
        form->showMinimized();
        QVERIFY(form->isMinimized());
        IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", program.toUpper());
        // One poll is run directly, so the minimised state checked next is the result of a
        // finished poll and not of one still to come.
        frame.session().poller().pollOnce();
        QVERIFY(form->isMinimized());
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "WindowState", "Normal"), program.toUpper());
        IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", program);
        frame.session().poller().pollOnce();
        QVERIFY(!form->isMinimized());
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "WindowState", "Normal"), QString());
        // And in a process of its own, whose polls run the same code: its own name is answered
        // and the key emptied.
        form->close();
        // Clears the value put in by hand above, so that the process starts with no running copy
        // recorded.
        IniFile::write(m_fx->rptIniPath(), "Running", program, QString());
        m_run.start(m_path);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", program);
        QTRY_COMPARE_WITH_TIMEOUT(IniFile::read(m_fx->rptIniPath(), "WindowState", "Normal"),
                                  QString(), 60000);
        QCOMPARE(m_run.state(), QProcess::Running);
    }

    // A company database that does not open: one message, then the form with its defaults; a
    // build then fails with its own message.
    void wrongDatabaseOpensTheDefaults_data() { programs_data(); }
    void wrongDatabaseOpensTheDefaults() {
        QFETCH(QString, program);
        install(program);
        // The date box opens on the clock's day, so the day is fixed to make its text known:
        // 05/04/2026. The guard gives the real clock back even when a failed check leaves the test
        // early.
        Clock::setForTesting(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        const auto restore = qScopeGuard([] { Clock::setForTesting(std::nullopt); });
        m_fx->ReportFixture::setConfig("0", m_fx->db.folder() + "/missing.tdb");
        report::gRptIniPath = m_fx->rptIniPath();
        report::gProgramFile = program;
        report::gConfigPath = m_fx->configPath();
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        const std::unique_ptr<openorders::OpenOrderForm> form = makeForm(program);
        report::ReportProgram frame(form.get());
        QVERIFY(!frame.hasDatabase());
        // The count is taken before Form_Load, so the one message comes from making the frame. The
        // refused build below brings it to two.
        QCOMPARE(script.messages().size(), 1);
        form->Form_Load(nullptr);
        openorders::OpenOrderCriteria& c = form->criteria();
        QCOMPARE(c.items().fieldList(0)->currentText(), QStringLiteral("Item No"));
        QCOMPARE(c.items().conditionList(0)->currentText(), QStringLiteral("Begin With"));
        QCOMPARE(c.dateOperator()->currentText(), QStringLiteral("None"));
        QCOMPARE(c.dateBox()->text(), QStringLiteral("05/04/2026"));
        QVERIFY(c.items().option(0)->isChecked());
        QVERIFY(c.orderOption(0)->isChecked());
        if (program == u"soopenitem") {
            // isHidden() is asked because the form is never shown here; isVisible() would be false
            // for its children whatever their own setting.
            QVERIFY(!form->findChild<QCheckBox*>("Check5")->isHidden());
            QVERIFY(!form->findChild<QCheckBox*>("ckMatrix")->isHidden());
            QVERIFY(!form->findChild<QCheckBox*>("ckMatrix")->isChecked());
        }
        QVERIFY(!form->buildOpenOrderSheet());
        QCOMPARE(script.messages().size(), 2);
        QVERIFY(script.messages().at(1).startsWith(u"Error: "));
    }

private:
    void install(const QString& program) {
        // A new fixture for each row, so keys written to the ini file by one row cannot reach the
        // next.
        m_fx = std::make_unique<ReportFixture>();
        m_fx->logIn("JANE", "ADMIN");
        m_program = program;
        m_path = m_fx->reportsFolder + u'/' + program;
        QVERIFY(m_fx->installReport(builtProgram(program), program));
        m_fx->writeHandOffFile({program});
    }
    QString running() const { return IniFile::read(m_fx->rptIniPath(), "Running", m_program); }
    // The program writes its key once its form is up; the deadline only catches a hang.
    bool waitForRunning(const QString& value) {
        // The wait also stops when the process has ended, so a program that dies at start-up fails
        // at once and not after the full minute. The key is then read again to tell the two
        // outcomes apart.
        const bool settled = QTest::qWaitFor(
            [&] { return running() == value || m_run.state() == QProcess::NotRunning; }, 60000);
        return settled && running() == value;
    }

    // Declared before m_run and so destroyed after it.
    std::unique_ptr<ReportFixture> m_fx;
    QString m_program;
    QString m_path;
    QProcess m_run;
};

QTEST_MAIN(TestOpenOrderProcess)
#include "tst_openorderprocess.moc"
