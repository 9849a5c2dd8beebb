/*
 * Runs the plain-text invoice in its two forms, as a job for a text printer and as one file per
 * exported invoice, and compares the resulting lines. print() passes invoices of a PrintFixture
 * database through textinv::printGeneric to a recording sink; exportRange() passes them through
 * soinv::exportInvoiceText to a temporary folder. Beside the text the tests watch ordstatus, which
 * becomes 1 when an invoice has gone out and stays 0 when it has not, and the messages caught by a
 * script or receiver. init() makes database, sink, folder and script anew for each test.
 */
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include "base/FileMoves.h"

#include "base/Connection.h"
#include "base/RawPrint.h"
#include "base/Windows1252.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/soinvprint/InvoiceExport.h"
#include "docprint/soinvprint/TextInvoices.h"
#include "tests/docprint/AwkwardCompany.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/support/FullTempFolder.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// A text-printer sink that keeps what it was handed: the target and the job file's bytes.
class RecordingRawSink : public rawprint::Sink {
public:
    // The bytes are copied during send(), because the run deletes the file at path afterwards.
    struct Job {
        rawprint::Target target;
        QString path;
        QByteArray bytes;
    };
    QString send(const rawprint::Target& target, const QString& path, const QString&) override {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        jobs.push_back({target, path, f.readAll()});
        return error;
    }
    std::vector<Job> jobs;
    QString error;  // what the next sends answer
};

// The lines of a job's bytes: each must end in CR LF.
QStringList linesOf(const QByteArray& bytes) {
    QStringList out;
    const QString text = windows1252::decode(bytes);
    // A wrong line end comes back as one marker line, so the caller's comparison fails and shows
    // it. An empty job passes as no lines.
    if (!text.isEmpty() && !text.endsWith(u"\r\n"_s))
        return {u"<no CR LF at the end>"_s};
    out = text.split(u"\r\n"_s);
    // The split leaves an empty piece after the last CR LF: A CR LF B CR LF gives A, B and an
    // empty string, of which the first two stay. An empty text gives one empty piece and so an
    // empty list.
    out.removeLast();
    for (const QString& l : out)
        if (l.contains(u'\r') || l.contains(u'\n'))
            return {u"<a bare CR or LF>"_s};
    return out;
}

// The last argument cuts longer text, so a cell is exactly n wide in either case.
QString pad(const QString& s, int n) {
    return s.leftJustified(n, u' ', true);
}

}  // namespace

// The plain-text invoice for text printers (REGLINE1BARGENERIC), its port handling, and the
// invoice text export.
class TestTextInvoices : public QObject {
    Q_OBJECT

private slots:
    // The folder of print jobs is one per user in the temporary folder: this test's is its own,
    // so that what it finds there is only its own runs' jobs, whatever else of the user prints.
    void initTestCase() {
        temp = std::make_unique<QTemporaryDir>();
        QVERIFY(temp->isValid());
        // Qt takes the temporary folder from TMPDIR, so this has to be set before a job file is
        // made. The export folder made in init() lies there too.
        qputenv("TMPDIR", QFile::encodeName(temp->path()));
        QVERIFY(rawprint::JobFile::folder().startsWith(temp->path() + u'/'));
    }
    void init() {
        f = std::make_unique<PrintFixture>();
        sink = RecordingRawSink();
        dir = std::make_unique<QTemporaryDir>();
        script = std::make_unique<Dialogs::Script>();
        // Boxes with just an OK button are answered at once and kept in messages(); a test would
        // otherwise wait for a user.
        script->acknowledgeOkBoxes();
        f->db.db().execute("UPDATE soinv SET payflag = 0");
        f->insert("employee", {{"uid", "JD"}, {"uname", "Jane Doe"}});
        f->insert("terms", {{"uid", "NET30"}, {"uname", "Net 30"}});
        f->db.db().execute("UPDATE customer SET tel = '217-555-0100'");
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    void invoiceWithoutLines();
    void thirtyFourLines();
    void messageOpensTheNextPage_data();
    void messageOpensTheNextPage();
    void remarkAndBoxes();
    void secondInvoiceFollows();
    void headerCells();
    void awkwardCodesWhole();
    void ports_data();
    void ports();
    void deviceWrite();
    void failingSinkTakesTheMarksBack();
    void genericRange();

    void exportGolden();
    void exportTwiceKeepsTheMark();
    void exportEmptyRangeAndQuantities();
    void exportMissingCustomer();
    void exportMissingItemStops();
    void exportFailureKeepsWrittenMarks();
    void exportRefusesPathNumbers();
    void exportRangeOfInvoices();
    void fullDisk_data();
    void fullDisk();
    void onTheFullDisk_data() { fullDisk_data(); }
    void onTheFullDisk();

private:
    std::unique_ptr<QTemporaryDir> temp;  // the test's own temporary folder

    // One Print of the text style to the port; the job's lines (empty when none was sent).
    QStringList print(const QString& from, const QString& to, const QString& port = "Text Q") {
        // Office Laser is offered as a queue so that ports() can choose it. With a refused port no
        // job is sent and the result is empty.
        PrintWindow w = PrintFixture::range(from, to);
        w.printer = port;
        textinv::printGeneric(f->context(w), {"Text Q", "Office Laser"}, sink, false);
        return sink.jobs.empty() ? QStringList() : linesOf(sink.jobs.back().bytes);
    }
    // The export looks up the item of a line and stops when it is missing, so its tests call this
    // first. Printing needs no such row, as remarkAndBoxes shows.
    void addItem(const QString& uid) {
        f->insert("item", {{"uid", uid}, {"itemrow", ""}, {"itemcol", ""}, {"uname", uid}});
    }
    QStringList exported(const QString& invno) {
        QFile file(dir->path() + u'/' + invno + u".txt"_s);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return linesOf(file.readAll());
    }
    void exportRange(const QString& from, const QString& to) {
        soinv::exportInvoiceText(*f->table, PrintFixture::range(from, to),
                                 CompanyHeader::read(*f->table), dir->path() + u'/');
    }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
    RecordingRawSink sink;
    std::unique_ptr<QTemporaryDir> dir;
};

// A page is 65 lines: 21 of head, 33 for the items and 11 of closing block. Without items the 33
// are blank, so the double rule stays at 21 + 33 = 54 and the total quantity at 55.
void TestTextInvoices::invoiceWithoutLines() {
    f->addInvoice("10001", {{"payflag", 0}});
    const QStringList l = print("10001", "10001");
    QCOMPARE(l.size(), 21 + 33 + 11);
    for (int i = 21; i < 54; ++i)
        QVERIFY(l[i].isEmpty());
    QCOMPARE(l[54], QString(80, u'='));
    QVERIFY(l[55].startsWith(u"   Total Qty.: 0     "_s));
    QCOMPARE(f->ordstatus("10001"), 1);
}

// One item more than the 33 a page holds beside its closing block. The 34 items run from index 21
// to 54, where the block would have begun, so page one ends with Continue at 57 and the block
// moves to page two under an empty body. The total there still counts 34.
void TestTextInvoices::thirtyFourLines() {
    f->addInvoice("10001", {{"payflag", 0}});
    f->addLines("10001", 34);
    const QStringList l = print("10001", "10001");
    QCOMPARE(l.size(), 65 + 21 + 33 + 11);
    QCOMPARE(l[21].left(23), u"    1  IT001           "_s);
    QCOMPARE(l[55], QString());
    QCOMPARE(l[57], QString(33, u' ') + u"Continue ..."_s);
    QCOMPARE(l[64], QString());
    QCOMPARE(l[65], u"  Harbor Supply Co"_s);
    QCOMPARE(l[65 + 17].mid(74, 5), u"2    "_s);  // its Page cell
    QCOMPARE(l[17].mid(74, 5), u"1    "_s);
    for (int i = 65 + 21; i < 65 + 54; ++i)
        QVERIFY(l[i].isEmpty());
    QCOMPARE(l[65 + 54], QString(80, u'='));
    QVERIFY(l[65 + 55].startsWith(u"   Total Qty.: 34    "_s));
}

// A message needs room below the items. After 31 or 33 items it goes to a second page, and the
// first is then 64 lines long and the second 66, 130 together; after 29 it fits and the page keeps
// its 65.
void TestTextInvoices::messageOpensTheNextPage_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("firstPage");  // lines of the first page
    QTest::addColumn<int>("total");
    QTest::newRow("31 lines: padding, then the block") << 31 << 64 << 64 + 66;
    QTest::newRow("33 lines: the block at once") << 33 << 64 << 64 + 66;
    QTest::newRow("29 lines: the message stays") << 29 << 65 << 65;
}

void TestTextInvoices::messageOpensTheNextPage() {
    QFETCH(int, lines);
    QFETCH(int, firstPage);
    QFETCH(int, total);
    // The text has 46 characters and the cell 35, so it is cut after a whole word: 28 characters,
    // three dots and four blanks.
    f->setDunMessage("No returns after 30 days, no exceptions at all");
    f->addInvoice("10001", {{"payflag", 0}});
    f->addLines("10001", lines);
    const QStringList l = print("10001", "10001");
    QCOMPARE(l.size(), total);
    const qsizetype message = l.indexOf(u"  No returns after 30 days, no...    "_s);
    QVERIFY(message > 0);
    // Continue stands 8 lines before the page end, at 56 here. The message follows the second head
    // and two lines, at 64 + 21 + 2 = 87; on a single page it follows the items, at 21 + 29 + 2 =
    // 52.
    if (total > 65) {
        QCOMPARE(l[firstPage - 8], QString(33, u' ') + u"Continue ..."_s);
        QCOMPARE(message, firstPage + 21 + 2);
    } else {
        QCOMPARE(message, 21 + lines + 2);
    }
}

// The quantities 2.5 and 0.5 add up to 3, but the total prints 2: the halves are lost as it is
// built. The remark's two lines go to two cells, A beside the freight and B beside the tax.
void TestTextInvoices::remarkAndBoxes() {
    f->addInvoice("10001",
                  {{"payflag", 0}, {"remark", "A\r\nB"}, {"nofbox", 3}, {"tax", 2.5}, {"dc", 0}});
    f->addLine("10001", 1, "IT1", 2.5);
    f->addLine("10001", 2, "IT2", 0.5);
    const QStringList l = print("10001", "10001");
    // The closing block is taken from the end, so c[0] is the double rule and c[1] the totals.
    // There AMOUNT starts at offset 21 + 4 + 11 + 3 + 10 = 49, while the labels below start at 3 +
    // 35 + 10 = 48.
    const QStringList c = l.mid(l.size() - 11);
    QCOMPARE(c[1], u"   Total Qty.: 2     "_s + u"    "_s + pad(u"Total Box:"_s, 11) + u"3  "_s +
                       QString(10, u' ') + u"AMOUNT      : "_s + u"      1,234.50"_s);
    QCOMPARE(c[1].mid(49, 14), u"AMOUNT      : "_s);  // columns 50-63
    QCOMPARE(c[2], QString(48, u' '));
    QCOMPARE(c[3], u"   "_s + pad(u"A"_s, 35) + QString(10, u' ') + u"FREIGHT CHG : "_s +
                       u"         10.00"_s);
    QCOMPARE(c[4], u"   "_s + pad(u"B"_s, 35) + QString(10, u' ') + u"TAX         : "_s +
                       u"          2.50"_s);
    // The balance is not the sum of the lines above it, which would be 1,234.50 + 10.00 + 2.50 =
    // 1,247.00.
    QCOMPARE(c[6], QString(48, u' ') + u"BALANCE DUE : "_s + u"      1,144.50"_s);
    for (int i = 7; i < 11; ++i)
        QVERIFY(c[i].isEmpty());
    // The line's total is qshp x unit, computed.
    QCOMPARE(l[21],
             u"  2.5  IT1              Widget IT1                     EA       10.00      25.00"_s);
}

// With no range set the run picks the invoices itself: payflag 0 and 1 are taken, 2 is not. They
// share one job, and the second head starts right after the 65 lines of the first page, with no
// form feed between.
void TestTextInvoices::secondInvoiceFollows() {
    f->addInvoice("10001", {{"payflag", 0}});
    f->addInvoice("10002", {{"payflag", 1}});
    f->addInvoice("10003", {{"payflag", 2}});  // paid: not a new one
    f->addLines("10002", 1);
    PrintWindow w;
    w.printer = "Text Q";
    textinv::printGeneric(f->context(w), {"Text Q"}, sink, false);
    const QStringList l = linesOf(sink.jobs.at(0).bytes);
    QCOMPARE(l.size(), 65 * 2);
    QVERIFY(l[61].isEmpty() && l[64].isEmpty());
    QCOMPARE(l[65], u"  Harbor Supply Co"_s);
    QCOMPARE(l[65 + 3].mid(52), u"INVOICE NO.:   10002      "_s);
    QCOMPARE(f->ordstatus("10003"), 0);
}

void TestTextInvoices::headerCells() {
    // The euro sign is byte 0x80 in Windows-1252. It is checked in the raw bytes, because
    // linesOf() would decode it back.
    f->db.db().execute("UPDATE companyinfo SET CompanyName = ?", {u"Harbor \u20ac Supply"_s});
    // This text in sadressname, with its leading blank, makes the bill-to name appear on the
    // ship-to side too. The city line below is still the ship-to one: Joliet, not Springfield.
    f->addInvoice("10001", {{"payflag", 0}, {"sadressname", " Same As Bill To"}});
    f->addLines("10001", 1);
    const QStringList l = print("10001", "10001");
    QVERIFY(sink.jobs.at(0).bytes.startsWith("  Harbor \x80 Supply\r\n"));
    QCOMPARE(l[1], u"  "_s + pad(u"12 Dock Street"_s, 68) + u"INVOICE   "_s);
    QCOMPARE(l[3], u"  "_s + pad(u"503-555-0100"_s, 50) + u"INVOICE NO.:   10001      "_s);
    QCOMPARE(l[4], u"  "_s + pad(u"503-555-0101"_s, 50) + u"INVOICE DATE : 03/01/2024 "_s);
    QCOMPARE(l[8],
             u"   "_s + pad(u"Acme Stores"_s, 35) + QString(7, u' ') + pad(u"Acme Stores"_s, 35));
    QCOMPARE(l[11], u"   "_s + pad(u"Springfield, IL 62701"_s, 35) + QString(7, u' ') +
                        pad(u"Joliet, IL 60431"_s, 35));
    QCOMPARE(l[12], u"   "_s + pad(u"Phone:217-555-0100"_s, 35));
    QCOMPARE(l[17], u"  PO-77         03/31/24     ACME        Jane Doe    Net 30   "_s +
                        QString(10, u' ') + u"  1    "_s);
    QCOMPARE(l[19],
             u" QTY.  ITEM NO.         DESCRIPTION                    U/M      PRICE      TOTAL"_s);
}

// Ten-letter codes and document numbers print whole in their cells, each parted by a blank
// from the next; the 50-letter names beside them, and the terms, show where they are cut.
void TestTextInvoices::awkwardCodesWhole() {
    awkward::addCompany(*f);
    const QStringList l = print(awkward::kInvoice, awkward::kInvoice);
    QCOMPARE(l.size(), 21 + 33 + 11);
    QCOMPARE(l[3].mid(52), u"INVOICE NO.:   "_s + awkward::kInvoice + u' ');
    const QString name = awkward::longName(u"Wholesalewombatwareswestwoodwharf");
    QCOMPARE(l[8],
             u"   "_s + name.left(32) + u"..."_s + QString(7, u' ') + name.left(32) + u"..."_s);
    // The bar: ACCT. NO. (30-39), SALES REP (the salesperson's name, 42-51), TERMS (54-60).
    QCOMPARE(l[17].mid(29, 32), awkward::kCustomer + u"  "_s + u"Walterw..."_s + u"  "_s +
                                    pad(u"Cash..."_s, 7) + u' ');
    const QString description = awkward::longName(u"Widewoolwinterwrapwithwovenwhorls");
    // From offset 5: two blanks, the item code in 16, a blank, then 27 letters and three dots that
    // fill the 30 of the description, and a blank: 2 + 16 + 1 + 30 + 1 = 50.
    QCOMPARE(l[21].mid(5, 50),
             u"  "_s + pad(awkward::kItem, 16) + u' ' + description.left(27) + u"... "_s);
}

// LPT names are taken in capitals or small letters and map to the device one lower, LPT1: to
// /dev/lp0 and lpt3: to /dev/lp2; LPT4: is refused. Queue names must match to the letter, so
// office laser is refused though Office Laser is installed.
void TestTextInvoices::ports_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("queue");
    QTest::addColumn<QString>("name");
    QTest::newRow("an installed queue") << "Office Laser" << true << true << "Office Laser";
    QTest::newRow("LPT1:") << "LPT1:" << true << false << "/dev/lp0";
    QTest::newRow("lpt3:") << "lpt3:" << true << false << "/dev/lp2";
    QTest::newRow("a usb device") << "/dev/usb/lp1" << true << false << "/dev/usb/lp1";
    QTest::newRow("LPT4:") << "LPT4:" << false << false << "";
    QTest::newRow("a share") << "\\\\PC\\Share" << false << false << "";
    QTest::newRow("a command") << "x\" & rm -rf ~" << false << false << "";
    QTest::newRow("a queue in other case") << "office laser" << false << false << "";
    QTest::newRow("another device") << "/dev/sda" << false << false << "";
}

void TestTextInvoices::ports() {
    QFETCH(QString, port);
    QFETCH(bool, accepted);
    QFETCH(bool, queue);
    QFETCH(QString, name);
    f->addInvoice("10001", {{"payflag", 0}});
    f->addLines("10001", 1);
    print("10001", "10001", port);
    if (!accepted) {
        QVERIFY(sink.jobs.empty());
        QCOMPARE(
            script->messages(),
            QStringList{
                u"Printer port %1 is not an installed printer or printer device!"_s.arg(port)});
        QCOMPARE(script->log().front().title, u"Tovan"_s);
        QCOMPARE(f->ordstatus("10001"), 0);
        return;
    }
    QCOMPARE(sink.jobs.size(), std::size_t(1));
    QCOMPARE(sink.jobs[0].target.kind == rawprint::Target::Kind::Queue, queue);
    QCOMPARE(sink.jobs[0].target.name, name);
    QVERIFY(script->messages().isEmpty());
    QCOMPARE(f->ordstatus("10001"), 1);
    // The job file was the run's own, in the private folder, and it is gone.
    QCOMPARE(QFileInfo(sink.jobs[0].path).absolutePath(), rawprint::JobFile::folder());
    QVERIFY(!QFile::exists(sink.jobs[0].path));
    QVERIFY((QFile::permissions(rawprint::JobFile::folder()) &
             (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)) == 0);
    QVERIFY(!QFile::exists(f->db.folder() + u"/printINV.txt"_s));
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + u"/printINV.txt"_s));
    QVERIFY(QDir(rawprint::JobFile::folder()).entryList(QDir::Files).isEmpty());
}

// A device gets the job file written to it, whole; a missing device is an answer, not a file.
void TestTextInvoices::deviceWrite() {
    const QString device = dir->path() + u"/lp0"_s;
    // The device is made beforehand, because writeToDevice() does not create its target: for lp9
    // it answers with a text and leaves no file.
    QFile(device).open(QIODevice::WriteOnly);
    QFile job(dir->path() + u"/job.txt"_s);
    QVERIFY(job.open(QIODevice::WriteOnly));
    job.write("AB\r\n\x80\r\n");
    job.close();
    QCOMPARE(rawprint::writeToDevice(device, job.fileName()), QString());
    QFile written(device);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("AB\r\n\x80\r\n"));
    QVERIFY(!rawprint::writeToDevice(dir->path() + u"/lp9"_s, job.fileName()).isEmpty());
    QVERIFY(!QFile::exists(dir->path() + u"/lp9"_s));
}

// The sink still receives the job and then answers with an error. One message covers the run, both
// invoices end unmarked, and the job file is deleted as it is after success.
void TestTextInvoices::failingSinkTakesTheMarksBack() {
    f->addInvoice("10001", {{"payflag", 0}});
    f->addInvoice("10002", {{"payflag", 0}});
    sink.error = u"Printer offline"_s;
    print("10001", "10002");
    QCOMPARE(script->messages(), QStringList{u"Check Printer and print again !"_s});
    QCOMPARE(f->ordstatus("10001"), 0);
    QCOMPARE(f->ordstatus("10002"), 0);
    QVERIFY(!QFile::exists(sink.jobs.at(0).path));
}

// A range of invoices of 20 lines written to the text printer: 65 lines each.
void TestTextInvoices::genericRange() {
    Connection& c = f->db.db();
    c.begin();
    for (int n = 0; n < 100; ++n) {
        const QString invno = QStringLiteral("B%1").arg(n, 5, 10, QChar('0'));
        // These are marked as printed already; a run with a range prints them all the same.
        f->addInvoice(invno, {{"payflag", 0}, {"ordstatus", 1}});
        for (int i = 1; i <= 20; ++i)
            f->addLine(invno, i, "IT", 1);
    }
    c.commit();
    PrintWindow w = PrintFixture::range("B00000", "B99999");
    w.printer = "Text Q";
    textinv::printGeneric(f->context(w), {"Text Q"}, sink, false);
    QCOMPARE(linesOf(sink.jobs.at(0).bytes).size(), 100 * 65);
}

// Fixes the whole file: 22 lines of head, one item and 9 of trailer, 32 together. The item's text
// comes from the invoice line (Blue paint), not from the item's name A1, and its amount is 3 x
// 19.99 = 59.97.
void TestTextInvoices::exportGolden() {
    f->insert("shipvia", {{"uid", "UPS"}, {"uname", "United Parcel"}});
    f->addInvoice("10231", {{"remark", "Call first"}, {"dc", 1.5}});
    addItem("A1");
    f->addLine("10231", 1, "A1", 3, {{"unit", 19.99}, {"description", "Blue paint"}});
    exportRange("10231", "10231");
    const QStringList l = exported("10231");
    QCOMPARE(l.size(), 22 + 1 + 1 + 5 + 3);
    // The order date has two digits for the year, while invoice and due date have four. The
    // bill-to side has a comma before the zip code, the ship-to side none.
    const QStringList head = {
        "",
        "Harbor Supply Co",
        "12 Dock Street",
        "Portland, OR 97201",
        pad("503-555-0100", 65) + pad("Invoice#:", 10) + pad("10231", 11),
        pad("503-555-0101", 65) + pad("Date:", 10) + pad("03/01/2024", 11),
        "",
        "",
        "Bill To:" + pad("Acme Stores", 32) + "        Ship To:" + pad("Acme Warehouse", 32),
        QString(8, u' ') + pad("1 Main St", 32) + QString(16, u' ') + pad("9 Depot Rd", 32),
        QString(8, u' ') + QString(32, u' ') + QString(16, u' ') + QString(32, u' '),
        QString(8, u' ') + pad("Springfield, IL, 62701", 32) + QString(16, u' ') +
            pad("Joliet, IL 60431", 32),
        QString(8, u' ') + pad("Phone:217-555-0100", 32),
        "",
        "",
        "  " + pad("PO#", 19) + "   " + pad("OrderDate", 23) + " " + pad("Cust#", 20) + " " +
            pad("SalesRep.", 18),
        "  " + pad("PO-77", 19) + "   " + pad("03/01/24", 23) + " " + pad("ACME", 20) + " " +
            pad("Jane Doe", 18),
        "",
        "  " + pad("Terms", 19) + "   " + pad("ShipVia", 23) + " " + pad("DueDate", 20),
        "  " + pad("Net 30", 19) + "   " + pad("United Parcel", 23) + " " + pad("03/31/2024", 20),
        "",
        pad("ItemNo", 15) + "  " + pad("Description", 35) + "    Qty  " + pad("Unit", 6) +
            "      Price     Extended",
    };
    QCOMPARE(l.mid(0, 22), head);
    QCOMPARE(l[22], pad("A1", 15) + "  " + pad("Blue paint", 35) + "      3  " + pad("EA", 6) +
                        " " + "     19.99" + " " + "       59.97");
    QCOMPARE(l[22].size(), 91);
    // The total of 1,244.50 is 1,234.50 + 10.00; the 1.50 beside Misc. is not part of it.
    const QStringList trailer = {
        "",
        " Remark: " + pad("Call first", 66),
        QString(65, u' ') + "Sub Total:" + "   1,234.50",
        " Tot Qty:" + pad("3", 6) + QString(54, u' ') + "Misc.:" + "       1.50",
        QString(67, u' ') + "Freight:" + "      10.00",
        QString(69, u' ') + "Total:" + "   1,244.50",
        "",
        "",
        "",
    };
    QCOMPARE(l.mid(23), trailer);
    QCOMPARE(f->ordstatus("10231"), 1);
    QCOMPARE(script->messages(),
             QStringList{u"Invoice(s) exported successfully! Text file(s) with file names(s) of "
                         "Invoice No. is the exported file(s) and saved in "_s +
                         dir->path() + u'/'});
}

// An invoice already marked is exported again: the file is replaced, as the new remark shows, and
// ordstatus stays 1 rather than counting up.
void TestTextInvoices::exportTwiceKeepsTheMark() {
    f->addInvoice("10231");
    exportRange("10231", "10231");
    QCOMPARE(f->ordstatus("10231"), 1);
    f->db.db().execute("UPDATE soinv SET remark = 'Second'");
    exportRange("10231", "10231");
    QVERIFY(exported("10231").contains(" Remark: " + pad("Second", 66)));
    QCOMPARE(f->ordstatus("10231"), 1);
}

void TestTextInvoices::exportEmptyRangeAndQuantities() {
    f->addInvoice("10235");
    addItem("A1");
    f->addLine("10235", 1, "A1", 2.5);
    f->addLine("10235", 2, "A1", 2.5);
    // A range whose start lies after its end takes no invoice: no file is written, yet the success
    // message is shown.
    exportRange("10240", "10230");
    QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(script->messages().size(), 1);
    QVERIFY(script->messages()[0].startsWith(u"Invoice(s) exported successfully!"_s));
    exportRange("10230", "10240");
    // The halves are lost here too: two quantities of 2.5 give 4, not 5. A zero amount prints as
    // .00 without a leading nought.
    QVERIFY(exported("10235").contains(" Tot Qty:" + pad("4", 6) + QString(54, u' ') +
                                       "Misc.:" + "        .00"));
}

// A missing customer does not stop the export as a missing item does. The name reads *Not Found*,
// the bill-to address and phone are blank, and the ship-to side is still filled.
void TestTextInvoices::exportMissingCustomer() {
    f->addInvoice("10231", {{"custno", "GONE"}});
    exportRange("10231", "10231");
    const QStringList l = exported("10231");
    QCOMPARE(l[8],
             "Bill To:" + pad("*Not Found*", 32) + "        Ship To:" + pad("Acme Warehouse", 32));
    QCOMPARE(l[9], QString(8 + 32 + 16, u' ') + pad("9 Depot Rd", 32));
    QCOMPARE(l[12], QString(8, u' ') + pad("Phone:", 32));
}

// The run ends at the missing item of the second invoice. The first is marked; the second leaves a
// file of 22 + 1 = 23 lines and no mark, and its last line is not reached; the third invoice gets
// no file.
void TestTextInvoices::exportMissingItemStops() {
    addItem("A1");
    for (const char* no : {"10231", "10232", "10233"}) {
        f->addInvoice(no);
        f->addLine(no, 1, "A1", 1);
    }
    f->addLine("10232", 2, "GONE", 1);
    f->addLine("10232", 3, "A1", 1);
    exportRange("10231", "10233");
    QCOMPARE(script->messages(), QStringList{u"Item No : GONE not found!"_s});
    QCOMPARE(script->log().front().title, u"ERROR"_s);
    QCOMPARE(script->log().front().icon, MsgIcon::Critical);
    QCOMPARE(f->ordstatus("10231"), 1);
    QCOMPARE(f->ordstatus("10232"), 0);
    QCOMPARE(f->ordstatus("10233"), 0);
    QCOMPARE(exported("10232").size(), 23);  // the head and the line before
    QVERIFY(!QFile::exists(dir->path() + u"/10233.txt"_s));
}

// An export whose fourth file cannot be written: the three written before are marked,
// committed before the message is shown, and neither the fourth nor the fifth; an invoice
// printed before keeps its mark.
void TestTextInvoices::exportFailureKeepsWrittenMarks() {
    addItem("A1");
    const QStringList invoices{"10231", "10232", "10233", "10234", "10235"};
    for (const QString& no : invoices) {
        // 10232 starts out marked, so a rollback that cleared marks too widely would show.
        f->addInvoice(no, {{"ordstatus", no == u"10232"_s ? 1 : 0}});
        f->addLine(no, 1, "A1", 1);
    }
    // A folder in the way of the fourth file.
    QVERIFY(QDir(dir->path()).mkdir(u"10234.txt"_s));
    QStringList messages;
    QList<int> seen;  // by another connection while the message is shown
    // Starts as true, so the check fails if the receiver is not called.
    bool uncommitted = true;
    // While the receiver lives, the failure text comes here instead of to a message box, so the
    // script has none at the end. It reads the marks at that moment, when the transaction must be
    // closed.
    const docrun::MessageReceiver receiver([&](const QString& text) {
        messages << text;
        uncommitted = f->table->connection().inTransaction();
        for (const QString& no : invoices)
            seen << f->ordstatus(no);
    });
    exportRange("10231", "10235");
    QCOMPARE(messages.size(), 1);
    QVERIFY(!uncommitted);
    QCOMPARE(seen, (QList<int>{1, 1, 1, 0, 0}));
    for (const QString& no : invoices)
        QCOMPARE(f->ordstatus(no), no < u"10234"_s ? 1 : 0);
    for (const char* no : {"10231", "10232", "10233"})
        QVERIFY(!exported(QString::fromLatin1(no)).isEmpty());
    QVERIFY(!QFile::exists(dir->path() + u"/10235.txt"_s));
    QVERIFY(script->messages().isEmpty());
}

// The number becomes part of the path, so ../x would put the file one level above the folder. It
// is refused before a file is made and the invoice stays unmarked; dots inside a name, as in
// INV-10.2, are allowed.
void TestTextInvoices::exportRefusesPathNumbers() {
    f->addInvoice("../x");
    exportRange("../x", "../x");
    QCOMPARE(script->messages(),
             QStringList{u"Invoice No : ../x cannot be used as a file name!"_s});
    QVERIFY(!QFile::exists(dir->path() + u"/../x.txt"_s));
    QCOMPARE(f->ordstatus("../x"), 0);
    for (const char* bad : {".", "..", "a\\b", "a\tb"})
        QVERIFY(!soinv::isPlainFileName(QString::fromLatin1(bad)));
    QVERIFY(soinv::isPlainFileName(u"INV-10.2"_s));
}

// A range of invoices exported: one file each.
void TestTextInvoices::exportRangeOfInvoices() {
    Connection& c = f->db.db();
    addItem("IT");
    c.begin();
    for (int n = 0; n < 20; ++n) {
        const QString invno = QStringLiteral("B%1").arg(n, 4, 10, QChar('0'));
        f->addInvoice(invno);
        for (int i = 1; i <= 20; ++i)
            f->addLine(invno, i, "IT", 1);
    }
    c.commit();
    exportRange("B0000", "B9999");
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 20);
}

// Two targets with two amounts of room give four rows. With 0 bytes nothing can be written; with
// 4096 a part fits but not the whole text.
void TestTextInvoices::fullDisk_data() {
    QTest::addColumn<bool>("exported");  // the invoice's text file exported, else printed
    QTest::addColumn<int>("room");       // bytes the disk still takes
    for (const bool exported : {false, true}) {
        const char* what =
            exported ? "exported onto a full disk" : "printed on a full temporary folder";
        QTest::addRow("%s", what) << exported << 0;
        QTest::addRow("%s with 4 KiB free", what) << exported << 4096;
    }
}

// The parent: the row run with a small disk of its own for the temporary or the export folder.
void TestTextInvoices::fullDisk() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheFullDisk.");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QString why;
    const auto run = fulltemp::run(
        u"onTheFullDisk:"_s + QString::fromLatin1(QTest::currentDataTag()), base.path(), &why);
    // An empty result means that no small disk could be set up, which is no failure of the invoice
    // code, so the row is skipped.
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    // A skipped row also ends with exit code 0, so the PASS line is looked for as well.
    QVERIFY2(run->output.contains(u"PASS   : TestTextInvoices::onTheFullDisk("_s),
             qPrintable(run->output));
}

// An invoice whose text the disk cannot take whole, as the job for the text printer or as the
// exported file: the run says that the disk is full, nothing is handed to the printer nor left
// as the file, and the invoice is not marked printed; with room again it goes.
void TestTextInvoices::onTheFullDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of fullDisk only.");
    QFETCH(bool, exported);
    QFETCH(int, room);
    addItem("A1");
    f->addInvoice("10001", {{"payflag", 0}});
    // Sixty items make the text larger than 4096 bytes, which the size checks at the end confirm;
    // a shorter invoice could fit the free room.
    for (int i = 1; i <= 60; ++i)
        f->addLine("10001", i, "A1", 1);
    QStringList messages;
    const docrun::MessageReceiver receiver([&](const QString& text) { messages << text; });
    fulltemp::Full full(room);
    QVERIFY(full.isFull());
    const QString folder = full.folder();
    const auto run = [&] {
        if (exported)
            soinv::exportInvoiceText(*f->table, PrintFixture::range("10001", "10001"),
                                     CompanyHeader::read(*f->table), folder + u'/');
        else
            print("10001", "10001");
    };
    run();
    const QString disk =
        exported ? folder : folder + u"/ledger-textjobs-"_s + QString::number(::getuid());
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(FileMoves::causeText(ENOSPC, disk)), qPrintable(messages[0]));
    QVERIFY(script->messages().isEmpty());
    QVERIFY(sink.jobs.empty());
    QCOMPARE(f->ordstatus("10001"), 0);
    // Whatever was written before the disk ran full must be gone too, which matters in the rows
    // with 4096 bytes free.
    QCOMPARE(full.files(), QStringList());

    full.makeRoom();
    run();
    // Still the one message of the failed run; success adds none to the receiver.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(f->ordstatus("10001"), 1);
    if (exported) {
        QCOMPARE(full.files(), QStringList{u"10001.txt"_s});
        QVERIFY(QFileInfo(folder + u"/10001.txt"_s).size() > room);
    } else {
        QCOMPARE(sink.jobs.size(), std::size_t(1));
        QVERIFY(sink.jobs[0].bytes.size() > room);
    }
}

QTEST_MAIN(TestTextInvoices)
#include "tst_textinvoices.moc"
