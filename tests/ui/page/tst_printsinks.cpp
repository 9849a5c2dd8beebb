/*
 * Prints documents made with PageWriter through the sinks and checks what comes out: the pages
 * chosen, the paper size in the PDF, and what stays behind when a print is refused. The PDF checks
 * hand a document and a PrintRequest to a sink, then read the file back from disk. The full disk
 * check takes two processes: fullDisk starts this test program again on a small disk, and
 * onTheFullDisk does the work there. The two share their data rows and agree on the folder through
 * an environment variable.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include "base/FileMoves.h"
#include "tests/support/SmallDisk.h"
#include "tests/ui/page/PdfPages.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using namespace Qt::StringLiterals;

namespace {

// Five pages with text, a ruled shaded table and a line on each.
std::shared_ptr<const page::Document> fivePages(QPageLayout::Orientation orientation) {
    page::PageWriter w;
    w.setOrientation(orientation);
    w.setFontName(u"Arial"_s);
    w.startDoc();
    for (int i = 1; i <= 5; ++i) {
        // Four newPage calls give five pages, because the document already has its first page when
        // the loop starts.
        if (i > 1) {
            w.newPage();
        }
        w.paragraph(QStringLiteral("Page body %1").arg(i));
        w.setTableBorder(7);
        w.addTable(u"<2000|>1500;", {}, u"Item|12.50;", {}, QColor(220, 220, 220));
        w.drawLine(720, 3000, 11520, 3000);
    }
    w.endDoc();
    return w.document();
}

// Width and height of the first page's media box, points.
QSizeF mediaBox(const QString& path) {
    // A file that does not open and one without a match both give a default QSizeF, whose sides
    // are -1, so the caller's comparison with 612 or 792 fails.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Finds a box only if it stands uncompressed in the file and starts at 0 0. Latin-1 turns each
    // byte into one character, so binary streams in the PDF do not upset the search.
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(file.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace

class TestPrintSinks : public QObject {
    Q_OBJECT

private slots:
    void pdfPages_data();
    void pdfPages();
    void emptyRangePrintsNothing_data();
    void emptyRangePrintsNothing();
    void printerCatalogForTests();
    void unknownPrinterRefused();
    void labelPaperPages();
    void fullDisk_data();
    void fullDisk();
    void onTheFullDisk_data();
    void onTheFullDisk();
};

void TestPrintSinks::pdfPages_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("pages");
    // A last page of -1 means up to the end, so 1 to -1 prints all five.
    QTest::newRow("all") << 1 << -1 << false << 5;
    QTest::newRow("2 to 4") << 2 << 4 << false << 3;
    QTest::newRow("the last alone") << 5 << 5 << false << 1;
    // The end is cut to the last page: 3 to 40 prints pages 3, 4 and 5.
    QTest::newRow("to beyond the end") << 3 << 40 << false << 3;
    QTest::newRow("landscape") << 1 << -1 << true << 5;
}

void TestPrintSinks::pdfPages() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, landscape);
    QFETCH(int, pages);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.pdf"_s);
    page::PdfSink sink(path);
    page::PrintRequest request;
    request.fromPage = from;
    request.toPage = to;
    QVERIFY2(
        sink.print(*fivePages(landscape ? QPageLayout::Landscape : QPageLayout::Portrait), request),
        qPrintable(sink.error()));
    QCOMPARE(pdfPageCount(path), pages);
    // Letter, 8.5 by 11 inches, in the document's orientation.
    const QSizeF box = mediaBox(path);
    // At 72 points to the inch, 8.5 x 72 = 612 and 11 x 72 = 792, swapped in landscape. Rounding
    // allows for fractions in the box.
    QCOMPARE(qRound(box.width()), landscape ? 792 : 612);
    QCOMPARE(qRound(box.height()), landscape ? 612 : 792);
}

void TestPrintSinks::emptyRangePrintsNothing_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("from after to") << 4 << 2;
    // The open end comes to page 5, which lies before the start, so nothing is left to print.
    QTest::newRow("from after the last page") << 6 << -1;
}

void TestPrintSinks::emptyRangePrintsNothing() {
    QFETCH(int, from);
    QFETCH(int, to);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.pdf"_s);
    const auto doc = fivePages(QPageLayout::Portrait);
    page::PrintRequest request;
    request.fromPage = from;
    request.toPage = to;
    page::PdfSink pdf(path);
    QVERIFY(!pdf.print(*doc, request));
    QVERIFY(!QFile::exists(path));
    page::RecordingPrintSink recording;
    QVERIFY(!recording.print(*doc, request));
    QVERIFY(recording.jobs().empty());
}

void TestPrintSinks::printerCatalogForTests() {
    page::PrinterCatalog::setForTesting(QStringList{u"Test Printer"_s, u"PDF"_s});
    page::PageWriter w;
    QCOMPARE(w.deviceCount(), 2);
    QCOMPARE(w.deviceName(0), u"Test Printer"_s);
    QCOMPARE(w.deviceName(1), u"PDF"_s);
    QCOMPARE(w.deviceName(2), QString());
    QCOMPARE(page::PrinterCatalog::defaultName(), u"Test Printer"_s);
    page::PrinterCatalog::setForTesting(QStringList{u"A"_s, u"B"_s}, u"B"_s);
    QCOMPARE(page::PrinterCatalog::defaultName(), u"B"_s);
    // Ends the substitution, so that functions running after this one do not work with A and B.
    page::PrinterCatalog::setForTesting(std::nullopt);
}

void TestPrintSinks::unknownPrinterRefused() {
    page::QtPrinterSink sink;
    page::PrintRequest request;
    request.printer = u"No Such Printer 7f3a"_s;
    QVERIFY(!sink.print(*fivePages(QPageLayout::Portrait), request));
}

// A label printer's paper set on the writer: its pages are that size, in the PDF as well, and a
// page started after the paper changes back is a letter sheet again.
void TestPrintSinks::labelPaperPages() {
    page::PageWriter w;
    // In twips, 1440 to the inch: 5760 by 4320 is 4 by 3 inches, or 288 by 216 points in the PDF.
    const QSize label(5760, 4320);
    w.setPaperSize(label);
    QCOMPARE(w.paperSize(), label);
    QCOMPARE(w.pageWidth(), 5760);
    QCOMPARE(w.pageHeight(), 4320);
    w.setFontName(u"Arial"_s);
    w.startDoc();
    w.paragraph(u"Label 1"_s);
    w.newPage();
    w.paragraph(u"Label 2"_s);
    // Changed while the second label is still open. A page takes its size when it starts, so page
    // 2 stays a label and the change shows from page 3 on.
    w.setPaperSize(QSize(page::kLetterWidth, page::kLetterHeight));
    w.newPage();
    w.paragraph(u"Letter"_s);
    w.endDoc();
    const auto doc = w.document();
    QCOMPARE(doc->page(1).sizeTwips, label);
    QCOMPARE(doc->page(2).sizeTwips, label);
    QCOMPARE(doc->page(3).sizeTwips, QSize(12240, 15840));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"labels.pdf"_s);
    page::PdfSink sink(path);
    QVERIFY(sink.print(*doc, page::PrintRequest{}));
    QCOMPARE(pdfPageCount(path), 3);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    QStringList sizes;
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes << QStringLiteral("%1x%2")
                     .arg(qRound(m.captured(1).toDouble()))
                     .arg(qRound(m.captured(2).toDouble()));
    }
    // Sorted so that the check does not depend on the order in which the file stores its pages.
    sizes.sort();
    QCOMPARE(sizes, (QStringList{u"288x216"_s, u"288x216"_s, u"612x792"_s}));

    // Landscape turns the label paper as it turns a letter sheet.
    w.setOrientation(QPageLayout::Landscape);
    w.setPaperSize(label);
    // Landscape swaps the sides whatever their proportion: the label, wider than high as set,
    // becomes 4320 wide and 5760 high.
    QCOMPARE(w.pageWidth(), 4320);
    QCOMPARE(w.pageHeight(), 5760);
}

void TestPrintSinks::fullDisk_data() {
    QTest::addColumn<bool>("earlier");  // a PDF of that name there before
    QTest::addColumn<int>("room");      // bytes the disk still takes
    for (const bool earlier : {false, true}) {
        const char* what = earlier ? "over an earlier PDF" : "a new PDF";
        QTest::addRow("%s, full", what) << earlier << 0;
        QTest::addRow("%s, 4 KiB free", what) << earlier << 4096;
    }
}

// The parent: the row run with the PDF's folder on a small disk of its own.
void TestPrintSinks::fullDisk() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheFullDisk.");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"export"_s));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LEDGER_EXPORT_FOLDER"_s, dir.filePath(u"export"_s));
    QString why;
    // Function and row name joined by a colon make Qt Test run that single row, e.g.
    // "onTheFullDisk:a new PDF, full".
    const auto run =
        smalldisk::run(u"onTheFullDisk:"_s + QString::fromLatin1(QTest::currentDataTag()),
                       {dir.filePath(u"export"_s)}, 64, env, &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    // Exit code 0 is not enough: a skipped row also ends with 0, so the output must show that the
    // row really passed.
    QVERIFY2(run->output.contains(u"PASS   : TestPrintSinks::onTheFullDisk("_s),
             qPrintable(run->output));
}

void TestPrintSinks::onTheFullDisk_data() {
    fullDisk_data();
}

// A PDF onto a disk that cannot take it whole: refused with the full disk named, and nothing cut
// short left where the PDF should be (an earlier one stays as it was); with room again it is
// written whole.
void TestPrintSinks::onTheFullDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of fullDisk only.");
    QFETCH(bool, earlier);
    QFETCH(int, room);
    const QString folder = qEnvironmentVariable("LEDGER_EXPORT_FOLDER");
    const QString path = folder + u"/Statement.pdf"_s;
    const auto doc = fivePages(QPageLayout::Portrait);
    page::PdfSink sink(path);
    QByteArray before;
    if (earlier) {
        QVERIFY2(sink.print(*doc, page::PrintRequest{}), qPrintable(sink.error()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    const QString filler = folder + u"/filler"_s;
    QVERIFY(smalldisk::fill(folder));
    // Cuts the filler by the bytes that should be free, e.g. 4096. With room 0 the filler stays as
    // it is and resize is not called.
    QVERIFY(room == 0 || QFile::resize(filler, QFile(filler).size() - room));
    QVERIFY(!sink.print(*doc, page::PrintRequest{}));
    QVERIFY2(sink.error().contains(FileMoves::causeText(ENOSPC, folder)), qPrintable(sink.error()));
    // Hidden files are listed too, so a leftover temporary file would show. The sort respects
    // case, which puts Statement.pdf before filler.
    const QStringList left =
        earlier ? QStringList{u"Statement.pdf"_s, u"filler"_s} : QStringList{u"filler"_s};
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
    if (earlier) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
    QVERIFY(QFile::remove(filler));
    QVERIFY2(sink.print(*doc, page::PrintRequest{}), qPrintable(sink.error()));
    // Shows that the row tested something: a PDF of 4096 bytes or less would have fitted into the
    // room left in the 4 KiB rows.
    QVERIFY(QFileInfo(path).size() > room);
    QCOMPARE(pdfPageCount(path), 5);
}

QTEST_MAIN(TestPrintSinks)
#include "tst_printsinks.moc"
