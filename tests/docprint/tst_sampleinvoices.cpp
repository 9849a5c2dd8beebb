/*
 * Prints the sample company's sales invoices in each listed style and checks that no message
 * appears and that every invoice number turns up in the printed text. The data function pairs a
 * style code with a Run value, from which the test picks the print function. Page styles go to a
 * sink that writes PDF files and gathers their texts, the text style to one that decodes the bytes
 * sent; the closing checks read the sink that was used. LEDGER_STAGE_DIR must name the folder with
 * the sample database.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"
#include "base/Windows1252.h"
#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/soinvprint/TextInvoices.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/MatrixLandscape.h"
#include "docprint/soinvprint/layouts/OsbLine1BarNoSort.h"
#include "docprint/soinvprint/layouts/RegLinePastDue.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"
#include "ui/page/PrintSink.h"
#include "ui/page/RawPrintSink.h"

using namespace Qt::StringLiterals;

// Every invoice style of the sales invoice print program over every sales invoice of the
// staged sample company: each prints whole, into PDF files, without a message.
namespace {

// Each printed document into a PDF file of its own, its texts kept to find the invoices in.
class PdfFilesSink : public page::PrintSink {
public:
    explicit PdfFilesSink(QString folder) : m_folder(std::move(folder)) {}
    bool print(const page::Document& d, const page::PrintRequest& r) override {
        // Numbered by the files written so far, starting at job1.pdf. A job that fails adds
        // neither file nor text, so its invoices show up as missing in the test.
        const QString path = m_folder + QStringLiteral("/job%1.pdf").arg(files.size() + 1);
        if (!page::PdfSink(path).print(d, r))
            return false;
        files << path;
        // Pages count from 1. The line breaks keep the end of one line and the start of the next
        // from joining into a number that isn't on the page.
        for (int n = 1; n <= d.pageCount(); ++n)
            texts += d.textLines(n).join(u'\n') + u'\n';
        return true;
    }
    QStringList files;
    QString texts;

private:
    QString m_folder;
};

// The text printer's jobs, their bytes kept.
class KeptRawSink : public rawprint::Sink {
public:
    QString send(const rawprint::Target&, const QString& path, const QString&) override {
        QFile f(path);
        // A file that can't be opened adds no text but still counts as a job; its invoices are
        // then reported missing. The bytes are decoded so that they can be searched like the texts
        // of the PDF styles.
        if (f.open(QIODevice::ReadOnly))
            texts += windows1252::decode(f.readAll());
        ++jobs;
        return {};
    }
    QString texts;
    int jobs = 0;
};

// Style prints by the style code of the data row. The other values each have a print function of
// their own and leave the code empty.
enum class Run { Style, OsbLine1BarNoSort, RegLinePastDue, MatrixLandscape, Generic };

}  // namespace

class TestSampleInvoices : public QObject {
    Q_OBJECT

private slots:
    void everyStyleOverEverySampleInvoice_data();
    void everyStyleOverEverySampleInvoice();
};

void TestSampleInvoices::everyStyleOverEverySampleInvoice_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("run");
    for (const char* code :
         {"REGLINE2BAR", "REGLINE1BAR", "REGNOLINE1BAR", "REGLINE2BARNOSORT", "OSBREGLINE2BAR",
          "REGLINE1BAR02", "OSBREGLINE1BAR02", "GRPBYITEMGENERIC"})
        QTest::newRow(code) << QString::fromLatin1(code) << int(Run::Style);
    QTest::newRow("OSBLINE1BARNOSORT") << QString() << int(Run::OsbLine1BarNoSort);
    QTest::newRow("REGLINEPASTDUE") << QString() << int(Run::RegLinePastDue);
    QTest::newRow("MATRIXLANDSCAPE") << QString() << int(Run::MatrixLandscape);
    QTest::newRow("REGLINE1BARGENERIC") << QString() << int(Run::Generic);
}

void TestSampleInvoices::everyStyleOverEverySampleInvoice() {
    QFETCH(QString, style);
    QFETCH(int, run);
    const QString staged = qEnvironmentVariable("LEDGER_STAGE_DIR") + u"/sample.tdb"_s;
    // With the variable unset the path is just "/sample.tdb", and the message shows it.
    QVERIFY2(QFileInfo::exists(staged), qPrintable(staged));
    // A copy of its own: printing marks the invoices printed.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(u"sample.tdb"_s);
    QVERIFY(QFile::copy(staged, copy));
    // QFile::copy() takes over the permissions, so a read-only staged file would give a copy that
    // printing can't mark.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // Declared after dir and so destroyed before it: the database is let go before its folder is
    // removed.
    DirectTable db(Connection::forDataSource(copy));

    QStringList invoices;
    for (Recordset r = db.connection().query(
             u"SELECT invno FROM soinv WHERE type = 'INV' AND arinvflag = 0 ORDER BY invno"_s);
         !r.eof(); r.moveNext())
        invoices << r.text(u"invno");
    // Guards against an empty or shrunken sample, with which the later checks would prove little
    // and first() and last() would have nothing to return.
    QVERIFY(invoices.size() >= 80);

    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // The query's ORDER BY makes the first and last numbers the ends of the range.
    PrintWindow w = PrintFixture::range(invoices.first(), invoices.last());
    w.printPackingList = true;
    // The optional sections are all switched on, so that their code runs over the sample data too.
    w.showCM = w.showCMDetail = w.showPayment = w.showTotalQty = w.showOverdue = true;
    // The text style prints to a text printer's queue.
    if (Run(run) == Run::Generic)
        w.printer = u"Text Q"_s;
    PdfFilesSink sink(dir.path());
    KeptRawSink raw;
    FakePreview preview;
    // The fixed time keeps the output independent of the day of the run. The ini path lies in the
    // new temporary folder, where the test puts no such file.
    const LayoutContext ctx{
        w, CompanyHeader::read(db), db, dir.filePath(u"veskacc.ini"_s), &sink, preview, [] {
            return QDateTime(QDate(2026, 4, 1), QTime(8, 0));
        }};
    switch (Run(run)) {
        case Run::Style:
            printInvoices(ctx, style, false);
            break;
        case Run::OsbLine1BarNoSort:
            printOsbLine1BarNoSort(ctx, false);
            break;
        case Run::RegLinePastDue:
            printRegLinePastDue(ctx, false);
            break;
        case Run::MatrixLandscape:
            printMatrixLandscape(ctx, false);
            break;
        case Run::Generic:
            textinv::printGeneric(ctx, {w.printer}, raw, false);
            break;
    }
    // Comparing with an empty list, rather than testing for emptiness, makes a failure show a
    // message's text.
    QCOMPARE(script.messages(), QStringList());
    const QString printed = Run(run) == Run::Generic ? raw.texts : sink.texts;
    // The missing numbers are collected first, so one absent invoice doesn't end the search for
    // others.
    QStringList missing;
    for (const QString& invno : invoices)
        if (!printed.contains(invno))
            missing << invno;
    QCOMPARE(missing, QStringList());
    for (const QString& file : sink.files)
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
    // The text style leaves sink.files empty and the loop above without work, so its jobs are
    // counted here instead.
    QVERIFY(Run(run) == Run::Generic ? raw.jobs > 0 : !sink.files.isEmpty());
}

QTEST_MAIN(TestSampleInvoices)
#include "tst_sampleinvoices.moc"
