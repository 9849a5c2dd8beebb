/*
 * Prints page documents, sheets and text jobs to a private CUPS scheduler and checks both the
 * sink's answer and the jobs that arrived. init() starts a new server with the queue OfficePDF for
 * each test row and cleanup() ends it, so queue states, defaults and job lists never carry over.
 * Tests change a queue with the CUPS command line tools, print, and then read the jobs back from
 * m_cups. The tests of the full temporary folder work as a pair: one runs the other as a child on
 * a small disk, row by row.
 */
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/RawPrint.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/FullTempFolder.h"
#include "tests/ui/page/PdfPages.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/CupsQueue.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"
#include "ui/page/RawPrintSink.h"

using namespace Qt::StringLiterals;

namespace {

// A finished document of three pages. The shared pointer keeps it alive after the writer is gone,
// and in a call such as print(*threePages(), request) until that call has returned.
std::shared_ptr<const page::Document> threePages() {
    page::PageWriter w;
    w.setFontName(u"Arial"_s);
    w.startDoc();
    for (int i = 1; i <= 3; ++i) {
        // startDoc() already gives the first page, so breaks come only before pages 2 and 3; the
        // page counts checked later rely on this.
        if (i > 1)
            w.newPage();
        w.paragraph(QStringLiteral("Page body %1").arg(i));
    }
    w.endDoc();
    return w.document();
}

}  // namespace

// The system's sinks against a print scheduler of the test's own: what the queue's state lets
// through, what the scheduler is handed, and under which name.
class TestCupsPrinting : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queueStateDecides_data();
    void queueStateDecides();
    void defaultQueueTakesUnnamedJobs();
    void catalogueListsTheQueues();
    void writerNamesItsJobs();
    void jobTheSchedulerRefusesIsAFailure();
    void textJobsAskTheQueueToo_data();
    void textJobsAskTheQueueToo();
    void sheetJobsCarryTheSheetsTitle();
    void fullTemporaryFolder_data();
    void fullTemporaryFolder();
    void onTheFullTemporaryFolder_data();
    void onTheFullTemporaryFolder();

private:
    std::unique_ptr<CupsTestServer> m_cups;
};

void TestCupsPrinting::init() {
    m_cups = std::make_unique<CupsTestServer>();
    // A skip here also skips the test function of the row, so a machine without a scheduler
    // reports skips instead of failures.
    if (!m_cups->isRunning())
        QSKIP(qPrintable(u"no print scheduler: "_s + m_cups->error()));
    QVERIFY2(m_cups->addQueue(u"OfficePDF"_s), qPrintable(m_cups->error()));
}

void TestCupsPrinting::cleanup() {
    m_cups.reset();
}

void TestCupsPrinting::queueStateDecides_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("accepting") << QString() << QStringList() << u"OfficePDF"_s << QString();
    QTest::newRow("stopped with a reason")
        << u"cupsdisable"_s << QStringList{u"-r"_s, u"paper jam"_s, u"OfficePDF"_s}
        << u"OfficePDF"_s << u"The printer OfficePDF is stopped: paper jam."_s;
    QTest::newRow("rejecting with a reason")
        << u"cupsreject"_s << QStringList{u"-r"_s, u"out of toner"_s, u"OfficePDF"_s}
        << u"OfficePDF"_s << u"The printer OfficePDF is not accepting jobs: out of toner."_s;
    // Two faults at once: the expected message names the rejection, not the stop. It carries no
    // reason, as the test compares only the start of the message.
    QTest::newRow("stopped and rejecting")
        << u"cupsreject"_s << QStringList{u"-r"_s, u"closed"_s, u"OfficePDF"_s} << u"OfficePDF"_s
        << u"The printer OfficePDF is not accepting jobs"_s;
    // This queue is never added, so the refusal must come from the lookup and not from a queue's
    // state.
    QTest::newRow("no such queue") << QString() << QStringList() << u"BackOffice"_s
                                   << u"The printer BackOffice cannot be found"_s;
}

void TestCupsPrinting::queueStateDecides() {
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, printer);
    QFETCH(QString, refusal);
    if (!tool.isEmpty())
        QVERIFY2(m_cups->run(tool, arguments), qPrintable(m_cups->error()));
    // The data row holds a single tool call, so the second state of this row is set here, after
    // cupsreject.
    if (QByteArray(QTest::currentDataTag()) == "stopped and rejecting")
        QVERIFY(m_cups->run(u"cupsdisable"_s, {u"OfficePDF"_s}));

    page::QtPrinterSink sink;
    page::PrintRequest request;
    request.printer = printer;
    request.title = u"Invoice INV000090"_s;
    const bool printed = sink.print(*threePages(), request);
    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    if (refusal.isEmpty()) {
        QVERIFY2(printed, qPrintable(sink.error()));
        QVERIFY(sink.error().isEmpty());
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].queue, u"OfficePDF"_s);
        QCOMPARE(jobs[0].title, u"Invoice INV000090"_s);
        QCOMPARE(pdfPageCount(jobs[0].file), 3);
    } else {
        QVERIFY(!printed);
        QVERIFY2(sink.error().startsWith(refusal), qPrintable(sink.error()));
        // A refusal must come before anything is queued: a stopped queue could otherwise hold the
        // job and print it later.
        QVERIFY(jobs.isEmpty());
    }
}

void TestCupsPrinting::defaultQueueTakesUnnamedJobs() {
    QVERIFY(m_cups->addQueue(u"Warehouse"_s));
    page::QtPrinterSink sink;
    // The empty request names no printer. The one queue present by init() and the one added above
    // must not be picked in place of a default.
    QVERIFY(!sink.print(*threePages(), {}));  // no default queue yet
    QVERIFY2(sink.error().startsWith(u"There is no default printer"_s), qPrintable(sink.error()));
    QVERIFY(m_cups->run(u"lpadmin"_s, {u"-d"_s, u"Warehouse"_s}));
    QVERIFY2(sink.print(*threePages(), {}), qPrintable(sink.error()));
    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    // One job after two calls: the first, refused call left nothing behind.
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].queue, u"Warehouse"_s);
}

// The programs' printer lists are the scheduler's queues, with its default once it has one.
void TestCupsPrinting::catalogueListsTheQueues() {
    QVERIFY(m_cups->addQueue(u"Warehouse"_s));
    page::PrinterCatalog::setForTesting(std::nullopt);
    QStringList names = page::PrinterCatalog::names();
    // Sorted because the order of the names is not part of what is checked.
    names.sort();
    QCOMPARE(names, QStringList({u"OfficePDF"_s, u"Warehouse"_s}));
    QCOMPARE(page::PrinterCatalog::defaultName(), QString());
    QVERIFY(m_cups->run(u"lpadmin"_s, {u"-d"_s, u"Warehouse"_s}));
    // Asked a second time after the change, so a default name remembered from the first call would
    // fail here.
    QCOMPARE(page::PrinterCatalog::defaultName(), u"Warehouse"_s);
}

// The writer hands the sink its job title and keeps the sink's reason for the caller; a new
// document starts without the last one's title.
void TestCupsPrinting::writerNamesItsJobs() {
    page::PageWriter w;
    w.setDevice(u"OfficePDF"_s);
    w.startDoc();
    w.paragraph(u"Check body"_s);
    w.endDoc();
    // Set after startDoc(), which clears the title; set before it, the title would be lost.
    w.setJobTitle(u"Check 001003"_s);
    QVERIFY2(w.printDoc(), qPrintable(w.printError()));
    QVERIFY(w.printError().isEmpty());
    QVERIFY(m_cups->run(u"cupsdisable"_s, {u"-r"_s, u"paper jam"_s, u"OfficePDF"_s}));
    QVERIFY(!w.printDoc());
    // Compared whole, so the writer must pass on the sink's reason without adding to it.
    QCOMPARE(w.printError(), u"The printer OfficePDF is stopped: paper jam."_s);
    QVERIFY(m_cups->run(u"cupsenable"_s, {u"OfficePDF"_s}));
    w.startDoc();
    QVERIFY(w.jobTitle().isEmpty());
    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    // The second printDoc() was refused, so only the first one's job is there, even with the queue
    // enabled again.
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].title, u"Check 001003"_s);
}

// A queue that starts refusing between the look at its state and the job: no job id, the
// scheduler's reason.
void TestCupsPrinting::jobTheSchedulerRefusesIsAFailure() {
    QVERIFY(m_cups->run(u"cupsreject"_s, {u"OfficePDF"_s}));
    rawprint::JobFile file;
    QVERIFY(file.write("text"));
    // Starts at -1 so that the 0 checked below must have been written by submit().
    int job = -1;
    const QString answer =
        page::cups::submit(u"OfficePDF"_s, file.path(), u"Invoice 1"_s, {}, &job);
    QCOMPARE(job, 0);
    QVERIFY2(answer.startsWith(u"The printer OfficePDF did not take the job: "_s),
             qPrintable(answer));
    QVERIFY(m_cups->jobs().isEmpty());
}

void TestCupsPrinting::textJobsAskTheQueueToo_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("accepting") << QString() << QString();
    QTest::newRow("stopped") << u"cupsdisable"_s
                             << u"The printer OfficePDF is stopped: paper jam."_s;
    QTest::newRow("rejecting") << u"cupsreject"_s
                               << u"The printer OfficePDF is not accepting jobs: paper jam."_s;
}

void TestCupsPrinting::textJobsAskTheQueueToo() {
    QFETCH(QString, tool);
    QFETCH(QString, refusal);
    if (!tool.isEmpty())
        QVERIFY(m_cups->run(tool, {u"-r"_s, u"paper jam"_s, u"OfficePDF"_s}));
    rawprint::JobFile file;
    // Line ends and a form feed are in the text because the spooled file is later compared byte
    // for byte; any conversion on the way would show.
    QVERIFY2(file.write("INVOICE INV000090\r\n\f"), qPrintable(file.error()));
    page::SystemRawSink sink;
    const QString answer = sink.send({rawprint::Target::Kind::Queue, u"OfficePDF"_s}, file.path(),
                                     u"Invoice INV000090"_s);
    // An empty answer means the job was taken, so the accepting row expects an empty refusal.
    QCOMPARE(answer, refusal);
    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    QCOMPARE(jobs.size(), refusal.isEmpty() ? 1 : 0);
    if (refusal.isEmpty()) {
        QCOMPARE(jobs[0].title, u"Invoice INV000090"_s);
        QFile spooled(jobs[0].file);
        QVERIFY(spooled.open(QIODevice::ReadOnly));
        QCOMPARE(spooled.readAll(), QByteArray("INVOICE INV000090\r\n\f"));
    }
}

void TestCupsPrinting::sheetJobsCarryTheSheetsTitle() {
    // printSheet() is given no printer here, so the sheet goes to the default queue, which has to
    // be set first.
    QVERIFY(m_cups->run(u"lpadmin"_s, {u"-d"_s, u"OfficePDF"_s}));
    grid::SheetModel sheet;
    sheet.setMaxCols(2);
    sheet.setMaxRows(3);
    // setText() takes the column first, then the row: these are two cells side by side in row 1.
    sheet.setText(1, 1, u"Cash"_s);
    sheet.setText(2, 1, u"4,114.00"_s);
    sheet.print.title = u"Daily Summary"_s;
    QVERIFY2(grid::printSheet(sheet), qPrintable(grid::printSheetError()));
    QVERIFY(m_cups->run(u"cupsreject"_s, {u"-r"_s, u"closed"_s, u"OfficePDF"_s}));
    QVERIFY(!grid::printSheet(sheet));
    QCOMPARE(grid::printSheetError(), u"The printer OfficePDF is not accepting jobs: closed."_s);
    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].title, u"Daily Summary"_s);
    QCOMPARE(pdfPageCount(jobs[0].file), 1);
}

// Every job a program prints: a page document, a sheet, a text job; on a temporary folder that
// takes no byte, and on one that takes the first part of a job.
void TestCupsPrinting::fullTemporaryFolder_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("room");
    // Three jobs with two amounts of room make six rows. The row names matter beyond the report,
    // as the parent passes them on to pick the child's row.
    for (const QString& job : {u"page document"_s, u"sheet"_s, u"text job"_s}) {
        QTest::addRow("%s, full", qPrintable(job)) << job << 0;
        QTest::addRow("%s, 4 KiB free", qPrintable(job)) << job << 4096;
    }
}

// The parent: the row run with the temporary folder on a small disk of its own.
void TestCupsPrinting::fullTemporaryFolder() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheFullTemporaryFolder.");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString why;
    // Qt Test runs a single row when it is given "function:row name", for example
    // "onTheFullTemporaryFolder:sheet, full".
    const auto run =
        fulltemp::run(u"onTheFullTemporaryFolder:"_s + QString::fromLatin1(QTest::currentDataTag()),
                      dir.path(), &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    // Exit code 0 is not enough: a child that skipped its row also ends with 0. Only the PASS line
    // shows that the checks ran.
    QVERIFY2(run->output.contains(u"PASS   : TestCupsPrinting::onTheFullTemporaryFolder("_s),
             qPrintable(run->output));
}

// A job whose file the full temporary folder cannot take whole is not handed to the scheduler,
// and the failure says that the disk is full; no part of the job is left there. With room again
// the same job prints whole.
void TestCupsPrinting::onTheFullTemporaryFolder_data() {
    // The same table as the parent's, so that each row name passed to the child exists here.
    fullTemporaryFolder_data();
}

void TestCupsPrinting::onTheFullTemporaryFolder() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of fullTemporaryFolder only.");
    QFETCH(QString, job);
    QFETCH(int, room);
    // Needed for the sheet, which names no printer; the other two jobs name OfficePDF themselves.
    QVERIFY(m_cups->run(u"lpadmin"_s, {u"-d"_s, u"OfficePDF"_s}));
    grid::SheetModel sheet;
    sheet.setMaxCols(2);
    sheet.setMaxRows(40);
    for (int r = 1; r <= 40; ++r) {
        sheet.setText(1, r, u"Customer %1"_s.arg(r));
        sheet.setText(2, r, u"4,114.00"_s);
    }
    sheet.print.title = u"Daily Summary"_s;
    // 19 bytes a line, 1000 lines and a form feed make 19001 bytes, well over the 4096 of the
    // larger room, so the write must fail partway and not only at its first byte.
    const QByteArray text = QByteArray("INVOICE INV000090\r\n").repeated(1000) + '\f';
    // The job printed; empty, else why not.
    const auto print = [&]() -> QString {
        if (job == u"page document") {
            page::QtPrinterSink sink;
            page::PrintRequest request;
            request.printer = u"OfficePDF"_s;
            request.title = u"Statement"_s;
            return sink.print(*threePages(), request) ? QString() : sink.error();
        }
        if (job == u"sheet")
            return grid::printSheet(sheet) ? QString() : grid::printSheetError();
        // Local to this call, so the file's life ends before the test lists what is left in the
        // folder.
        rawprint::JobFile file;
        if (!file.write(text))
            return file.error();
        page::SystemRawSink sink;
        return sink.send({rawprint::Target::Kind::Queue, u"OfficePDF"_s}, file.path(),
                         u"Invoice INV000090"_s);
    };
    // The disk is filled only now, with the queue, sheet and text ready, so that the job's own
    // file is what meets the lack of room.
    fulltemp::Full full(room);
    QVERIFY(full.isFull());
    const QString error = print();
    QVERIFY2(error.contains(u"the disk of "_s + full.folder()) && error.contains(u" is full"_s),
             qPrintable(error));
    QVERIFY2(error.contains(u"Nothing was sent to the printer."_s), qPrintable(error));
    QVERIFY(m_cups->jobs().isEmpty());
    // With 4096 bytes free the beginning of a job can be written; that part must be gone again as
    // well.
    QCOMPARE(full.files(), QStringList());

    full.makeRoom();
    // The same lambda with the same data, so the freed room is the only difference from the failed
    // call.
    const QString printed = print();
    QVERIFY2(printed.isEmpty(), qPrintable(printed));
    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    QCOMPARE(jobs.size(), 1);
    QFile spooled(jobs[0].file);
    QVERIFY(spooled.open(QIODevice::ReadOnly));
    // Guards the test itself: a job of 4096 bytes or less would have fitted the larger room, and
    // the failure above would not have been about its size.
    QVERIFY2(spooled.size() > room, "a job that the room left would have taken");
    if (job == u"text job") {
        QCOMPARE(spooled.readAll(), text);
    } else {
        // A PDF cut short lacks its closing %%EOF. Trimming allows for a line end after it.
        QVERIFY(spooled.readAll().trimmed().endsWith("%%EOF"));
        // The 40 rows of the sheet fit one page; the page document has its three.
        QCOMPARE(pdfPageCount(jobs[0].file), job == u"sheet" ? 1 : 3);
    }
    // A printed job must leave no file behind either.
    QCOMPARE(full.files(), QStringList());
}

QTEST_MAIN(TestCupsPrinting)
#include "tst_cupsprinting.moc"
