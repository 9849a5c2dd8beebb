/*
 * Starts the print programs as separate processes and checks their life cycle: one running copy at
 * a time, an end when their key is emptied, and a clean state after a failed start. Program and
 * test talk through an ini file, where the Running section holds the process id under the
 * program's name and a Number key hands over a document. Tests that need to look inside load the
 * same print window in this process instead. Nearly every test runs once for each of the four
 * programs, by way of the shared programs_data().
 */
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "base/IniFile.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "desktop/ProgramTables.h"
#include "docprint/poinvprint/mm_prtpoInv.h"
#include "docprint/poprint/mm_prtpo.h"
#include "docprint/soinvprint/mm_prtsoinv.h"
#include "docprint/sopickprint/mm_prtinv.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"

namespace {

// The paths are compile-time definitions, so the test runs the binaries of its own build. Any name
// other than the first three gives sopickprint; a fifth program would need a branch here and
// another in loadForm().
QString builtProgram(const QString& name) {
    if (name == u"poprint")
        return QStringLiteral(POPRINT_PATH);
    if (name == u"poinvprint")
        return QStringLiteral(POINVPRINT_PATH);
    return name == u"soinvprint" ? QStringLiteral(SOINVPRINT_PATH)
                                 : QStringLiteral(SOPICKPRINT_PATH);
}

// The program's print window loaded in this process (the database veskacc.ini names when none
// is given); its frame through frame.
template <class Form>
bool loadForm(std::unique_ptr<QWidget>& form, PrintFrame*& frame,
              std::unique_ptr<DirectTable> database) {
    auto* f = new Form;
    // The caller's pointer takes the window before Form_Load runs, so the window is destroyed with
    // it even when loading fails. On failure frame is null and must not be used.
    form.reset(f);
    const bool loaded = f->Form_Load(std::move(database));
    frame = loaded ? &f->frame() : nullptr;
    return loaded;
}
// Turns the program's name into its window class and calls the template above. Without a database
// the window has to open its own, which wrongDatabaseShowsOneMessage() relies on.
bool loadForm(const QString& program, std::unique_ptr<QWidget>& form, PrintFrame*& frame,
              std::unique_ptr<DirectTable> database = nullptr) {
    if (program == u"poprint")
        return loadForm<mm_prtpo>(form, frame, std::move(database));
    if (program == u"poinvprint")
        return loadForm<mm_prtpoInv>(form, frame, std::move(database));
    if (program == u"soinvprint")
        return loadForm<mm_prtsoinv>(form, frame, std::move(database));
    return loadForm<mm_prtinv>(form, frame, std::move(database));
}

}  // namespace

// The two print programs as the desktop runs them: processes of their own in the Reports
// folder, on the report base's start-up rules; their version records; their start on a
// company database with invoices and orders.
class TestPrintProcess : public QObject, public ProgramProcessTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase() skips every test of the class, not only this function.
        if (TestDatabase::onServer())
            QSKIP("the processes read the installation's company database file");
    }
    // Runs after each row, also when a check has failed and returned early, so a program left
    // running cannot hold its key against the next row.
    void cleanup() { endProgram(); }

    void versionRecordsOfTheStagedPrograms() {
        QStringList messages;
        // The folder comes from the environment: it is the staged installation that is read here,
        // not the build paths of builtProgram().
        const QList<desk::ReportRow> rows = desk::listReportPrograms(
            qEnvironmentVariable("LEDGER_STAGE_DIR") + "/Reports", &messages);
        QStringList found;
        for (const desk::ReportRow& r : rows) {
            // The folder may list other reports as well; they are passed over. Since found is
            // compared as a whole list, a program that is missing or listed twice fails the test.
            if (r.fileName == u"soinvprint" || r.fileName == u"sopickprint" ||
                r.fileName == u"poprint" || r.fileName == u"poinvprint") {
                QCOMPARE(r.module, QStringLiteral("IV"));
                QVERIFY(r.general());
                found << r.fileName;
            }
        }
        found.sort();
        QCOMPARE(found, QStringList({"poinvprint", "poprint", "soinvprint", "sopickprint"}));
    }

    // Qt Test does not run a slot whose name ends in _data as a test, so this one can serve as the
    // common table the other _data slots call.
    void programs_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("soinvprint") << "soinvprint";
        QTest::newRow("sopickprint") << "sopickprint";
        QTest::newRow("poprint") << "poprint";
        QTest::newRow("poinvprint") << "poinvprint";
    }

    void endsWhenItsKeyIsEmptied_data() { programs_data(); }
    void endsWhenItsKeyIsEmptied() {
        QFETCH(QString, program);
        start(program);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        // The poll runs once the window's start-up has written its option keys.
        QVERIFY(waitForPoll());
        // Read after the first poll, because the start-up still writes to this file; an earlier
        // copy would differ for that reason alone. The later comparison then shows that ending the
        // program changes nothing in it.
        const QByteArray config = readConfig();
        // Emptying the key is the signal to quit: the program sees it at a poll and ends by itself
        // with exit code 0, without being killed.
        IniFile::write(m_fx->rptIniPath(), "Running", program, QString());
        QVERIFY(m_run.waitForFinished(kHangMs));
        QCOMPARE(m_run.exitCode(), 0);
        QCOMPARE(readConfig(), config);
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "Running", program), QString());
    }

    void secondCopyEndsWhileTheFirstRuns_data() { programs_data(); }
    void secondCopyEndsWhileTheFirstRuns() {
        QFETCH(QString, program);
        start(program);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));
        // The second copy finds the key taken and ends with 0, since this is not an error. The key
        // must still hold the first one's id; if the second had overwritten or emptied it, the
        // first would no longer be known as running.
        QProcess second;
        second.start(m_fx->reportsFolder + u'/' + program);
        QVERIFY(second.waitForFinished(kHangMs));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(m_run.state(), QProcess::Running);
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "Running", program),
                 QString::number(m_run.processId()));
    }

    // A wrong company database: one message, and the next start is not refused.
    void wrongDatabaseShowsOneMessage_data() { programs_data(); }
    void wrongDatabaseShowsOneMessage() {
        QFETCH(QString, program);
        install(program);
        const QString good = m_fx->db.dataSource();
        // Points the configuration at a database file that does not exist; the good source is kept
        // in order to put it back for the last part.
        m_fx->ReportFixture::setConfig("0", m_fx->db.folder() + "/missing.tdb");
        {
            // Each block has a script of its own, so each count of one message covers a single
            // attempt.
            Dialogs::Script script;
            script.answer(MsgAnswer::Ok);
            QVERIFY(!report::initReportProgram(m_fx->reportsFolder));
            QCOMPARE(script.messages().size(), 1);
        }
        // A key left behind by the failed start would look like a running copy, and the next start
        // would be refused.
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "Running", program), QString());
        // The frame's own open, when the check passed on another way in.
        {
            Dialogs::Script script;
            script.answer(MsgAnswer::Ok);
            report::gConfigPath = m_fx->configPath();
            std::unique_ptr<QWidget> form;
            PrintFrame* frame = nullptr;
            const bool loaded = loadForm(program, form, frame);
            QVERIFY(!loaded);
            QCOMPARE(script.messages().size(), 1);
            QVERIFY(script.messages().at(0).contains("missing.tdb"));
        }
        QCOMPARE(IniFile::read(m_fx->rptIniPath(), "Running", program), QString());
        m_fx->ReportFixture::setConfig("0", good);
        // The proof of the promise: after two failures in a row, the same start succeeds once the
        // database is right. The unload then closes what this start opened.
        QVERIFY(report::initReportProgram(m_fx->reportsFolder));
        report::unloadReportProgram();
    }

    // The program's start and the window's start-up on a company database with invoices and
    // orders.
    void startOnACompanyWithDocuments_data() { programs_data(); }
    void startOnACompanyWithDocuments() {
        QFETCH(QString, program);
        start(program, true);
        // start() was called with documents, so it passed false on to startProgram(), and the
        // process is launched here.
        m_run.start(m_fx->reportsFolder + u'/' + program);
        QVERIFY(waitForRunning(QString::number(m_run.processId())));

        // In this process: the window's start-up and one poll, which takes the handed number.
        m_run.kill();
        m_run.waitForFinished();
        m_fx->writeHandOffFile({program});
        // These globals are set by hand because the window is loaded here without
        // initReportProgram().
        report::gRptIniPath = m_fx->rptIniPath();
        report::gProgramFile = program;
        report::gConfigPath = m_fx->configPath();
        std::unique_ptr<QWidget> form;
        PrintFrame* frame = nullptr;
        QVERIFY(loadForm(program, form, frame, m_fx->database()));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Written once the window is up, so that the single poll below is what finds it. The
        // section depends on the program, hence the lookup by name.
        IniFile::write(m_fx->rptIniPath(), report::printKindOfProgram(program)->section, "Number",
                       "N500");
        // The spy has to be connected before the poll, or the signal would be gone by the time it
        // is counted.
        QSignalSpy taken(&frame->session().poller(), &report::HandOffPoller::numberTaken);
        frame->session().poller().pollOnce();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.at(0).at(0).toString(), QStringLiteral("N500"));
    }

private:
    void start(const QString& program, bool withDocuments = false) {
        // Install comes first, then the rows, then the process, so the program finds the documents
        // already there when it opens the database.
        install(program);
        if (withDocuments) {
            Connection& db = m_fx->db.db();
            // The recursive query counts i from 0 to 999 and so adds 1000 rows in one statement:
            // N0 to N999 here, N500 among them, and S0 to S999 as orders below. Every row has
            // ordstatus 0, so all of them are new.
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                "INSERT INTO soinv (invno, type, custno, ordstatus) SELECT 'N' || i, 'INV', "
                "'C' || (i % 1000), 0 FROM n");
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                "INSERT INTO so (invno, custno, ordstatus) SELECT 'S' || i, 'C' || (i % 1000), 0 "
                "FROM n");
        }
        startProgram(builtProgram(program), !withDocuments);
    }
    // Returns the raw bytes, so the comparison also notices changes of order or spacing; a file
    // that cannot be opened reads as empty.
    QByteArray readConfig() const {
        QFile f(m_fx->configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_MAIN(TestPrintProcess)
#include "tst_printprocess.moc"
