/*
 * Prints invoices through CUPS queues and compares what arrived there with the status stored on
 * the invoices. init() starts a scheduler with one queue, a database fixture and a script that
 * answers message boxes; the tests call printInvoices() with a null sink, then read back jobs,
 * messages and ordstatus. The full-disk case is split in two: fullTemporaryFolder() launches the
 * matching row of onTheFullTemporaryFolder() through fulltemp::run(), and smalldisk::inside()
 * decides which of the two works and which skips.
 */
#include <unistd.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "docprint/common/InvoiceRun.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/FullTempFolder.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// Invoices printed on the system's printers, a print scheduler of the test's own behind them: an
// invoice is marked printed only when its queue took the job, and the job carries its name.
class TestPrintQueue : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each data row, so a queue stopped by one row is
    // gone before the next one starts.
    void init();
    void cleanup();
    void markedOnlyWhenTheQueueTookIt_data();
    void markedOnlyWhenTheQueueTookIt();
    void fullTemporaryFolder_data();
    void fullTemporaryFolder();
    void onTheFullTemporaryFolder_data();
    void onTheFullTemporaryFolder();

private:
    std::unique_ptr<CupsTestServer> m_cups;
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestPrintQueue::init() {
    m_cups = std::make_unique<CupsTestServer>();
    if (!m_cups->isRunning())
        QSKIP(qPrintable(u"no print scheduler: "_s + m_cups->error()));
    QVERIFY2(m_cups->addQueue(u"OfficePDF"_s), qPrintable(m_cups->error()));
    f = std::make_unique<PrintFixture>();
    script = std::make_unique<Dialogs::Script>();
    script->acknowledgeOkBoxes();
}

// Torn down in the reverse order of init(). Resetting an empty pointer does nothing, so this also
// works after an init() that ended early.
void TestPrintQueue::cleanup() {
    script.reset();
    f.reset();
    m_cups.reset();
}

// Two styles times three queue states make six rows. An empty tool leaves the queue as it is, and
// an empty message selects the branch that expects both invoices to print.
void TestPrintQueue::markedOnlyWhenTheQueueTookIt_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("message");
    const QString stopped =
        u"Invoice 10001: the document did not print and was not marked as "
        u"printed. The printer OfficePDF is stopped: paper jam."_s;
    const QString rejecting =
        u"Invoice 10001: the document did not print and was not marked as "
        u"printed. The printer OfficePDF is not accepting jobs: paper jam."_s;
    for (const QString& style : {u"REGLINE2BAR"_s, u"OSBREGLINE2BAR"_s}) {
        QTest::addRow("%s accepting", qPrintable(style)) << QString() << style << QString();
        QTest::addRow("%s stopped", qPrintable(style)) << u"cupsdisable"_s << style << stopped;
        QTest::addRow("%s rejecting", qPrintable(style)) << u"cupsreject"_s << style << rejecting;
    }
}

void TestPrintQueue::markedOnlyWhenTheQueueTookIt() {
    QFETCH(QString, tool);
    QFETCH(QString, style);
    QFETCH(QString, message);
    // The reason given to the tool here, "paper jam", has to come back at the end of the expected
    // message.
    if (!tool.isEmpty())
        QVERIFY(m_cups->run(tool, {u"-r"_s, u"paper jam"_s, u"OfficePDF"_s}));
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 2);
    f->addLines("10002", 1);
    PrintWindow window = PrintFixture::range("10001", "10002");
    window.printer = u"OfficePDF"_s;
    LayoutContext ctx = f->context(window);
    ctx.sink = nullptr;  // the system's printers
    printInvoices(ctx, style, false);

    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    if (message.isEmpty()) {
        QVERIFY2(script->messages().isEmpty(), qPrintable(script->messages().join(u'\n')));
        QCOMPARE(f->ordstatus("10001"), 1);
        QCOMPARE(f->ordstatus("10002"), 1);
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].title, u"Invoice 10001"_s);
        QCOMPARE(jobs[1].title, u"Invoice 10002"_s);
    } else {
        // One message for two invoices: the failure of 10001 is reported once, 10002 gets no
        // message of its own, and both keep ordstatus 0. CUPS itself can queue jobs on a stopped
        // printer, so the empty job list matters for that row too.
        QCOMPARE(script->messages(), QStringList{message});
        QCOMPARE(f->ordstatus("10001"), 0);
        QCOMPARE(f->ordstatus("10002"), 0);
        QVERIFY(jobs.isEmpty());
    }
}

void TestPrintQueue::fullTemporaryFolder_data() {
    QTest::addColumn<int>("room");  // bytes the temporary folder still takes
    QTest::newRow("full") << 0;
    QTest::newRow("4 KiB free") << 4096;
}

// The parent: the row run with the temporary folder on a small disk of its own.
void TestPrintQueue::fullTemporaryFolder() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheFullTemporaryFolder.");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString why;
    // QtTest takes "function:row" as an argument, so the row "full" is started as
    // "onTheFullTemporaryFolder:full".
    const auto run =
        fulltemp::run(u"onTheFullTemporaryFolder:"_s + QString::fromLatin1(QTest::currentDataTag()),
                      dir.path(), &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    // A skipped test also ends with exit code 0, so the code alone would not show that the row did
    // its work; the PASS line does.
    QVERIFY2(run->output.contains(u"PASS   : TestPrintQueue::onTheFullTemporaryFolder("_s),
             qPrintable(run->output));
}

// Shares the parent's rows because the parent passes its own row name on; a name unknown here
// would run nothing.
void TestPrintQueue::onTheFullTemporaryFolder_data() {
    fullTemporaryFolder_data();
}

// Invoices printed while the temporary folder cannot take their jobs whole: the first one's
// failure names the full disk, nothing reaches the scheduler, and none is marked printed. With
// room again both print.
void TestPrintQueue::onTheFullTemporaryFolder() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of fullTemporaryFolder only.");
    QFETCH(int, room);
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 2);
    f->addLines("10002", 1);
    PrintWindow window = PrintFixture::range("10001", "10002");
    window.printer = u"OfficePDF"_s;
    LayoutContext ctx = f->context(window);
    ctx.sink = nullptr;  // the system's printers
    fulltemp::Full full(room);
    // Checked before printing, so that a folder with too much room fails here and not as a
    // puzzling missing message.
    QVERIFY(full.isFull());
    printInvoices(ctx, u"REGLINE2BAR"_s, false);
    const QString said =
        u"Invoice 10001: the document did not print and was not marked as "
        u"printed. The print job for the printer OfficePDF could not be written "
        u"whole: the disk of "_s +
        full.folder() + u"/ledger-textjobs-"_s + QString::number(::getuid()) +
        u" is full. Nothing was sent to the printer."_s;
    QCOMPARE(script->messages(), QStringList{said});
    QVERIFY(m_cups->jobs().isEmpty());
    QCOMPARE(f->ordstatus("10001"), 0);
    QCOMPARE(f->ordstatus("10002"), 0);
    // The part of the job that did fit must not stay behind in the folder.
    QCOMPARE(full.files(), QStringList());

    // The same context is printed again. The script keeps the first message, so an unchanged list
    // means that the second run added none.
    full.makeRoom();
    printInvoices(ctx, u"REGLINE2BAR"_s, false);
    QCOMPARE(script->messages(), QStringList{said});
    const QList<CupsTestServer::Job> jobs = m_cups->jobs();
    QCOMPARE(jobs.size(), 2);
    // Shows that the first failure was due: with 4096 bytes free, a job larger than 4096 could not
    // have been written whole. In the "full" row this only asks for a job that is not empty.
    for (const CupsTestServer::Job& job : jobs)
        QVERIFY(QFileInfo(job.file).size() > room);
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 1);
}

// The test class is declared in this source file, so its moc output has to be included below.
QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
