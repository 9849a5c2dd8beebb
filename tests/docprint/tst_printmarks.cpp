/*
 * Runs whole invoice prints against a test database and checks which invoices end up marked,
 * ordstatus 1, after success, preview, printer failure, a lock or bad data. Each test fills the
 * fixture with invoices and lines, starts a run with a print window's choices, then reads three
 * results: the sink's jobs, the marks in the table and the messages shown. The sink's beforePrint
 * hook lets a test step in between two jobs, to break the printer, take a lock or look at the
 * marks. Fixture and dialog script are built anew for every test, so no mark or message carries
 * over.
 */
#include <QTest>

#include "docprint/common/DocumentRun.h"
#include "docprint/common/InvoiceRun.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/RegLine2Bar.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

class TestPrintMarks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printMarksNewInvoicesOnly();
    void previewMarksNothing();
    void failingPrinterLeavesInvoiceUnmarked();
    void printerFailingAfterACopy();
    void lockedInvoiceEndsTheRun_data();
    void lockedInvoiceEndsTheRun();
    void failedRunKeepsEarlierMarks_data();
    void failedRunKeepsEarlierMarks();
    void marksCommittedTogether();
    void nullTextPrintsEmpty_data();
    void nullTextPrintsEmpty();
    void nullQuantityFailsTheRun();
    void otherDocumentKindsAreLeftAlone_data();
    void otherDocumentKindsAreLeftAlone();
    void allNewSelection();
    void oneDocumentForTheRun();
    void lineOrder_data();
    void lineOrder();

private:
    // Runs the selection in one fixed style, so the tests differ in data and window choices alone.
    // oneDocumentForTheRun() goes past this helper, because it has to alter the style first.
    void print(const PrintWindow& w, bool preview = false) {
        printInvoices(f->context(w), u"REGLINE2BAR"_s, preview);
    }

    // The script is declared after the fixture and so is also destroyed before it, the same order
    // cleanup() follows.
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestPrintMarks::init() {
    f = std::make_unique<PrintFixture>();
    script = std::make_unique<Dialogs::Script>();
    // Some runs are meant to end in a message box; the script answers it, so a run does not stop
    // to wait for a user, and keeps the text for the checks.
    script->acknowledgeOkBoxes();
}

void TestPrintMarks::cleanup() {
    script.reset();
    f.reset();
}

void TestPrintMarks::printMarksNewInvoicesOnly() {
    f->addInvoice("10001");
    // This invoice is already marked. A run by range prints it again all the same and leaves the
    // mark at 1; only the all-new choice passes over marked invoices, as allNewSelection() shows.
    f->addInvoice("10002", {{"ordstatus", 1}});
    f->addLines("10001", 1);
    f->addLines("10002", 1);
    print(PrintFixture::range("10001", "10002"));
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 1);
    QVERIFY(script->messages().isEmpty());
}

void TestPrintMarks::previewMarksNothing() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    print(PrintFixture::range("10001", "10001"), true);
    // The preview was shown once, so the run did get as far as a finished document; the missing
    // mark is not due to an empty selection.
    QCOMPARE(f->preview.shows, 1);
    QCOMPARE(f->ordstatus("10001"), 0);
    QVERIFY(f->sink.jobs().empty());
}

void TestPrintMarks::failingPrinterLeavesInvoiceUnmarked() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 1);
    // The sink fails from the first job on, so not one copy of 10001 gets out and its mark has to
    // be 0 after the run.
    f->sink.setFailing(true);
    print(PrintFixture::range("10001", "10002"));
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(f->ordstatus("10001"), 0);
    // The run ends there: the next invoice is neither printed nor marked.
    QCOMPARE(f->ordstatus("10002"), 0);
    QCOMPARE(
        script->messages(),
        QStringList{u"Invoice 10001: the document did not print and was not marked as printed."_s});
    QVERIFY(!f->preview.writer().document());
}

void TestPrintMarks::printerFailingAfterACopy() {
    // The first copy reached the printer: the mark stands, and the run ends with the count.
    f->addInvoice("10001");
    f->addInvoice("10002");
    // Jobs are counted from 0 and each copy is a job of its own: job 0 is the first copy of 10001
    // and job 1 the second, where the printer starts to fail. One job is therefore recorded out of
    // three wanted.
    f->sink.beforePrint = [&](int job) {
        if (job == 1)
            f->sink.setFailing(true);
    };
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.copies = "3";
    print(w);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    // The paper exists, so taking the mark back would make the invoice count as new and print once
    // more. Compare failingPrinterLeavesInvoiceUnmarked(), where no copy came out.
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 0);
    QCOMPARE(script->messages().size(), 1);
    QVERIFY2(script->messages()[0].contains(u"Invoice 10001 printed 1 of 3 copies"_s),
             qPrintable(script->messages()[0]));
}

void TestPrintMarks::lockedInvoiceEndsTheRun_data() {
    QTest::addColumn<int>("batch");
    QTest::newRow("one mark a commit") << 1;
    // Takes the default batch from the code under test, so the row keeps matching when that
    // default is changed.
    QTest::newRow("marks committed together") << docrun::MarkBatch{}.marks;
}

void TestPrintMarks::lockedInvoiceEndsTheRun() {
    QFETCH(int, batch);
    // The file's writer holds the whole file: another workstation gets it only between two
    // commits of the run. A server locks the rows alone.
    if (batch > 1 && !TestDatabase::onServer())
        QSKIP("another workstation waits for the run's commit");
    for (const char* no : {"10001", "10002", "10003"}) {
        f->addInvoice(no);
        f->addLines(no, 2);
    }
    // Another workstation takes the second invoice's row once the first has printed.
    const docrun::MarkBatchSize size({batch, 3600 * 1000});
    std::unique_ptr<Connection> other = f->db.connect();
    f->sink.beforePrint = [&](int job) {
        if (job != 0)
            return;
        // The transaction is left open on purpose. It keeps the row of 10002 locked through all of
        // the run's attempts, and only the rollback after print() lets go of it.
        other->begin();
        other->execute("UPDATE soinv SET memo = 'editing' WHERE invno = '10002'");
    };
    print(PrintFixture::range("10001", "10003"));
    other->rollback();

    // The mark of 10002 was tried three times before the run gave up. The one job is 10001, so an
    // invoice that cannot be marked is not printed, and 10003 is not reached.
    QCOMPARE(docrun::PrintMarks::lastAttempts(), 3);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 0);
    QCOMPARE(f->ordstatus("10003"), 0);
    const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, u"Tovan"_s);
    // A lock is something the user can wait out, so the box is an information; a run stopped by
    // bad data shows the critical icon, see nullQuantityFailsTheRun().
    QCOMPARE(boxes[0].icon, MsgIcon::Information);
    // Only the end of the text is compared; what stands before it is printed by QVERIFY2 if the
    // check fails.
    QVERIFY2(boxes[0].text.endsWith(
                 u" Couldn't complete print job ! Please try again after few seconds ..."_s),
             qPrintable(boxes[0].text));
    QVERIFY(!f->preview.writer().document());
}

void TestPrintMarks::failedRunKeepsEarlierMarks_data() {
    // Both rows stop the run at the same invoice by different routes: one fails while the document
    // is being made, the other once it is sent.
    QTest::addColumn<bool>("offline");
    QTest::newRow("the fourth invoice has no quantity") << false;
    QTest::newRow("the printer goes offline at the fourth") << true;
}

// A run that ends at its fourth invoice: the three printed before stay marked, committed before
// the message is shown; the fourth and fifth stay new.
void TestPrintMarks::failedRunKeepsEarlierMarks() {
    QFETCH(bool, offline);
    const QStringList invoices{"10001", "10002", "10003", "10004", "10005"};
    for (const QString& no : invoices) {
        f->addInvoice(no);
        f->addLines(no, 2);
    }
    // Jobs 0, 1 and 2 are invoices 10001 to 10003, so job 3 is 10004 and the first to fail. In the
    // other case a Null shipped quantity stops 10004 before it has a job.
    if (offline)
        f->sink.beforePrint = [&](int job) { f->sink.setFailing(job >= 3); };
    else
        f->db.db().execute("UPDATE soinvdetail SET qshp = NULL WHERE invno = '10004'");
    QStringList messages;
    QList<int> seen;  // by another connection while the message is shown
    bool uncommitted = false;
    // The lambda runs at the moment the message is given, not after the run. That is what proves
    // the order: if the commit came after the message, the marks would stay uncommitted for as
    // long as a user left the box open.
    const docrun::MessageReceiver receiver([&](const QString& text) {
        messages << text;
        uncommitted = f->table->connection().inTransaction();
        for (const QString& no : invoices)
            seen << f->ordstatus(no);
    });
    print(PrintFixture::range("10001", "10005"));
    QCOMPARE(messages.size(), 1);
    if (offline)
        QCOMPARE(messages[0],
                 u"Invoice 10004: the document did not print and was not marked as printed."_s);
    QVERIFY(!uncommitted);
    // Checks the marks as they were during the message; the loop below checks that nothing changed
    // them between the message and the end of the run.
    QCOMPARE(seen, (QList<int>{1, 1, 1, 0, 0}));
    QCOMPARE(f->sink.jobs().size(), std::size_t(3));
    // The numbers are compared as text, which agrees with their numeric order because they all
    // have five digits.
    for (const QString& no : invoices)
        QCOMPARE(f->ordstatus(no), no < u"10004"_s ? 1 : 0);
}

// The marks of a run are committed a batch at a time: another connection sees none of a batch
// until it is full, and every mark once the run has ended, with nothing left open.
void TestPrintMarks::marksCommittedTogether() {
    const int batch = docrun::MarkBatch{}.marks;
    const docrun::MarkBatchSize size({batch, 3600 * 1000});
    // Ten more than a batch: one full batch and a remainder that never fills a second one,
    // provided a batch holds more than ten. The remainder can then be committed only by the end of
    // the run.
    const int count = batch + 10;
    for (int i = 0; i < count; ++i) {
        // Starting at 10000 keeps every number at five digits. The range compares as text, so
        // numbers of mixed length would sort out of order and drop out of the selection.
        f->addInvoice(QString::number(10000 + i));
        f->addLines(QString::number(10000 + i), 1);
    }
    std::unique_ptr<Connection> other = f->db.connect();
    // Counts through the second connection, which sees committed marks only; the run's own
    // connection would also count the ones still open.
    const auto marked = [&] {
        return other->queryValue("SELECT COUNT(*) FROM soinv WHERE ordstatus = 1")->toInt();
    };
    QMap<int, int> seen;  // marks seen before the print of a job
    f->sink.beforePrint = [&](int job) {
        // Looks just before and just after the batch fills. An invoice is marked before its job is
        // sent, so with a batch of 50, say, job 48 would still see 0 marks and job 49, the
        // fiftieth invoice, all 50. The last job sees no more than that, since the second batch is
        // still open.
        if (job == 0 || job == batch - 2 || job == batch - 1 || job == count - 1)
            seen[job] = marked();
    };
    print(PrintFixture::range("10000", QString::number(10000 + count - 1)));
    QCOMPARE(int(f->sink.jobs().size()), count);
    QCOMPARE(seen,
             (QMap<int, int>{{0, 0}, {batch - 2, 0}, {batch - 1, batch}, {count - 1, batch}}));
    QVERIFY(!f->table->connection().inTransaction());
    QCOMPARE(marked(), count);
    // The file is free for another program's writes.
    other->begin();
    // The update needs the write lock, so it would not get through if the run still held a
    // transaction. Its row count also confirms that every invoice of the run was marked.
    QCOMPARE(other->execute("UPDATE soinv SET memo = 'seen' WHERE ordstatus = 1"), count);
    other->commit();
    QVERIFY(script->messages().isEmpty());
}

void TestPrintMarks::nullTextPrintsEmpty_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("line itemno") << "soinvdetail"
                                 << "itemno";
    // These columns are of three kinds, the line's, the invoice's and the customer's, since each
    // table's texts have to stand a Null.
    QTest::newRow("line um") << "soinvdetail"
                             << "um";
    QTest::newRow("invoice custpo") << "soinv"
                                    << "custpo";
    QTest::newRow("invoice shipvia") << "soinv"
                                     << "shipvia";
    QTest::newRow("invoice fob") << "soinv"
                                 << "fob";
    QTest::newRow("customer uname") << "customer"
                                    << "uname";
}

// A Null text prints as empty text: the invoice prints whole and is marked printed.
void TestPrintMarks::nullTextPrintsEmpty() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    f->addInvoice("10001");
    f->addLines("10001", 2);
    // Table and column names cannot be bound as SQL parameters, so they are put into the
    // statement. With no WHERE clause every row loses its text, both lines of the invoice
    // included.
    f->db.db().execute(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, column));
    print(PrintFixture::range("10001", "10001"));
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(script->messages(), QStringList());
    // Looks for the invoice number on the first page, to tell a document with one gap in it from
    // an empty page.
    QVERIFY(f->sink.jobs()[0].document.textLines(1).join(u' ').contains(u"10001"_s));
}

// A Null quantity has no printed form: the run stops, marks nothing and says so once.
void TestPrintMarks::nullQuantityFailsTheRun() {
    f->addInvoice("10001");
    f->addLines("10001", 2);
    f->db.db().execute(QStringLiteral("UPDATE soinvdetail SET qshp = NULL"));
    print(PrintFixture::range("10001", "10001"));
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(f->ordstatus("10001"), 0);
    const QStringList messages = script->messages();
    // Both lines have a Null quantity, yet there is one message: the first failure ends the run
    // instead of being reported line by line.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(u"Error occured! Error Msg: "_s), qPrintable(messages[0]));
    QVERIFY(messages[0].endsWith(u". Cancel this transaction then try again!"_s));
    QCOMPARE(script->calls(Dialogs::CallKind::Message)[0].icon, MsgIcon::Critical);
    QVERIFY(!f->preview.writer().document());
}

void TestPrintMarks::otherDocumentKindsAreLeftAlone_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("arinvflag");
    QTest::newRow("credit memo") << "C/M" << 0;
    QTest::newRow("receivables invoice") << "INV" << 1;
    QTest::newRow("opening balance") << "INV" << 2;
    QTest::newRow("bounce fee") << "B/F" << 0;
}

void TestPrintMarks::otherDocumentKindsAreLeftAlone() {
    QFETCH(QString, type);
    QFETCH(int, arinvflag);
    f->addInvoice("10001");
    // The odd one out lies in the middle of the range, so the run has to step over it and go on to
    // 10003, not stop there. Either column is enough to shut it out: type other than INV, or
    // arinvflag other than 0.
    f->addInvoice("10002", {{"type", type}, {"arinvflag", arinvflag}});
    f->addInvoice("10003");
    for (const char* no : {"10001", "10002", "10003"})
        f->addLines(no, 1);
    print(PrintFixture::range("10001", "10003"));
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 0);
    QCOMPARE(f->ordstatus("10003"), 1);
    // Two jobs alone would not tell which invoices they were, so each first page is searched for
    // the number that must not appear.
    for (const auto& job : f->sink.jobs())
        QVERIFY(!job.document.contains(1, u"10002"));
}

void TestPrintMarks::allNewSelection() {
    // New invoices in invno order; the range texts are not trimmed and compare as text.
    f->addInvoice("10003");
    f->addInvoice("10001");
    f->addInvoice("10002", {{"ordstatus", 1}});
    // The range is left empty: with allNew set, ordstatus alone selects, and 10002 is passed over
    // because it is marked.
    PrintWindow w = PrintFixture::range({}, {});
    w.allNew = true;
    print(w);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    QVERIFY(firstRun(f->sink.jobs()[0].document, 1, "10001"));
    QVERIFY(firstRun(f->sink.jobs()[1].document, 1, "10003"));
    f->sink.clear();
    // Makes all three new again, so the next run's count depends on the range alone: 10001 and
    // 10002 lie inside it, 10003 does not.
    f->db.db().execute("UPDATE soinv SET ordstatus = 0");
    print(PrintFixture::range(" 10001", "10002"));  // " 10001" sorts before every number
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    f->sink.clear();
    // From after To: nothing, and the user is told so before a document is begun.
    QVERIFY(script->messages().isEmpty());
    print(PrintFixture::range("10003", "10001"));
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(script->messages(),
             QStringList{u"Invoice No : 10003 - 10001 not found! No invoice selected."_s});
    // This counts over all three runs of the test, the refused one included.
    QCOMPARE(f->preview.unloads, 2);
}

void TestPrintMarks::oneDocumentForTheRun() {
    // A style that prints the run as one document: numbered across the run, printed with its
    // copies at the end, and every mark taken back when it does not print.
    InvoiceStyle style = regLine2BarStyle();
    // Changes a copy of the style, so the one other tests print with keeps a document for each
    // invoice.
    style.documentPerInvoice = false;
    for (const char* no : {"10001", "10002", "10003"}) {
        f->addInvoice(no);
        f->addLines(no, 2);
    }
    PrintWindow w = PrintFixture::range("10001", "10003");
    w.copies = "2";
    runInvoices(f->context(w), style, false);
    // Two jobs are the two copies of a single document, not two invoices: each holds all three
    // invoices, one to a page, and "Page: 2/3" counts across them.
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const page::Document& d = f->sink.jobs()[0].document;
    QCOMPARE(d.pageCount(), 3);
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(firstRun(d, n, QStringLiteral("Page: %1/3").arg(n)));
        QVERIFY(firstRun(d, n, QStringLiteral("1000%1").arg(n)));
    }
    for (const char* no : {"10001", "10002", "10003"})
        QCOMPARE(f->ordstatus(no), 1);

    // The marks from the first run are cleared, or the zeros expected after the failed one would
    // prove nothing.
    f->db.db().execute("UPDATE soinv SET ordstatus = 0");
    f->sink.clear();
    f->sink.setFailing(true);
    runInvoices(f->context(w), style, false);
    // All three marks go back together, since none of the invoices reached paper. In the
    // per-invoice style, earlier invoices keep theirs, as failedRunKeepsEarlierMarks() shows.
    for (const char* no : {"10001", "10002", "10003"})
        QCOMPARE(f->ordstatus(no), 0);
    QCOMPARE(
        script->messages(),
        QStringList{
            u"Invoices 10001 to 10003: the document did not print and was not marked as printed."_s});
    f->sink.setFailing(false);
    runInvoices(f->context(PrintFixture::range("20000", "20001")), style, false);
    QVERIFY(f->sink.jobs().empty());  // nothing selected, nothing printed
}

void TestPrintMarks::lineOrder_data() {
    QTest::addColumn<bool>("itemOrder");
    QTest::addColumn<bool>("shipQtyOnly");
    QTest::addColumn<QStringList>("items");
    // Each order differs from the order in which lineOrder() adds the lines, ZED, MID, ALPHA,
    // NONE, so printing them unsorted would fail in every row.
    QTest::newRow("line order") << false << false << QStringList{"ZED", "ALPHA", "MID", "NONE"};
    QTest::newRow("line order, shipped only")
        << false << true << QStringList{"ZED", "ALPHA", "MID"};
    QTest::newRow("item order") << true << false << QStringList{"ALPHA", "MID", "NONE", "ZED"};
    QTest::newRow("item order, shipped only") << true << true << QStringList{"ALPHA", "MID", "ZED"};
}

void TestPrintMarks::lineOrder() {
    QFETCH(bool, itemOrder);
    QFETCH(bool, shipQtyOnly);
    QFETCH(QStringList, items);
    f->addInvoice("10001");
    f->addLine("10001", 1, "ZED", 1);
    // Line number 3 is added before line number 2, so by line ALPHA comes ahead of MID. NONE has
    // quantity 0 and is the line that shipQtyOnly hides.
    f->addLine("10001", 3, "MID", 2);
    f->addLine("10001", 2, "ALPHA", 1);
    f->addLine("10001", 4, "NONE", 0);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.itemOrder = itemOrder;
    w.shipQtyOnly = shipQtyOnly;
    print(w);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QStringList printed;
    // The page's other texts are skipped; what is left is the item codes in the order they were
    // printed.
    for (const QString& t : f->sink.jobs()[0].document.textLines(1))
        if (t == u"ZED" || t == u"MID" || t == u"ALPHA" || t == u"NONE")
            printed << t;
    QCOMPARE(printed, items);
    // TOT QTY counts every line, the hidden ones too.
    QVERIFY(firstRun(f->sink.jobs()[0].document, 1, "4"));
}

QTEST_MAIN(TestPrintMarks)
#include "tst_printmarks.moc"
