/*
 * Prints and previews shipping labels for seeded invoices and checks each label's text by its
 * position on the page, in twips. The form lays the labels out on the page control of
 * fVantorPrint, whose print sink openForm replaces with one that writes a PDF and records the job;
 * printed() then hands the recorded document to the checks. init has to create that sink before a
 * form is opened, and cleanup unloads the print window before the sink goes. The numbers 1872,
 * 3888, 250 and 1440 that recur in the tests are offsets from a label's top left corner.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "common/preview/fVantorPrint.h"
#include "desktop/sy/mm_prtShipLabel.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/ui/page/PdfPages.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

// Records each print call and writes it into a PDF file as well.
class PdfRecordingSink : public page::PrintSink {
public:
    explicit PdfRecordingSink(const QString& pdf) : m_pdf(pdf) {}
    bool print(const page::Document& document, const page::PrintRequest& request) override {
        // The PDF is written first, and a failure there keeps the job from being recorded. One
        // recorded job therefore also means that the PDF sink reported success.
        return m_pdf.print(document, request) && recorded.print(document, request);
    }
    page::RecordingPrintSink recorded;

private:
    page::PdfSink m_pdf;
};

// The defaults describe an ordinary sales invoice, so a test names only what it is about. {"N1",
// 2} fills the first two fields, which must therefore stay the number and the box count.
struct Invoice {
    QString invno;
    QVariant boxes;
    QString shipTo = QStringLiteral("Harbor Supply");
    QString address2 = QStringLiteral("Suite 4");
    QString custpo = QStringLiteral("PO77");
    QString type = QStringLiteral("INV");
    QString custno = QStringLiteral("C1");
};

// The runs of a page at one x, from y on, in reading order.
QStringList column(const page::Document& d, int pageNo, int x, int fromY, int toY) {
    // The left edge must match exactly. fromY is included and toY is not, so two bands that share
    // a border do not both report a run lying on it.
    QStringList texts;
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.box.left() == x && r.box.top() >= fromY && r.box.top() < toY)
            texts << r.text;
    return texts;
}

// A copy: the page's runs are made anew for each call, so a pointer into them would not outlive
// the next one.
std::optional<page::TextRun> runOf(const page::Document& d, int pageNo, const QString& text, int x,
                                   int fromY = 0) {
    // The first match from fromY on is returned. With the default of 0 a text that several labels
    // in one column share is found on the topmost.
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == text && r.box.left() == x && r.box.top() >= fromY)
            return r;
    return std::nullopt;
}

}  // namespace

// Shipping labels: laser (four a page) and dot-matrix (one a 4 by 3 inch page), the label's
// lines, the runs that stop, and the form's controls.
class TestShipLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openedFromTheInvoiceWithItsNumber();
    void controls();
    void laserFiveLabelsIntoPdf();
    void laserLabelLines();
    void noBoxesGivesOneLabel();
    void billToNameOfAMissingCustomer();
    void emptyBoxCountStopsTheRun_data();
    void emptyBoxCountStopsTheRun();
    void onlySalesInvoicesGetLabels();
    void emptyRangePrintsNothing();
    void dotMatrixOnePerLabelPage_data();
    void dotMatrixOnePerLabelPage();
    void previewShowsTheLabels();
    void render();

private:
    // Street, city, state and zip are the same for all invoices; the expected address lines rely
    // on them.
    void addInvoice(const Invoice& i) {
        m_fx->db().execute(
            "INSERT INTO soinv (invno, type, custno, custpo, nofbox, sadressname, saddress1, "
            "saddress2, scity, sstate, szip) VALUES (?, ?, ?, ?, ?, ?, '12 Pier Road', ?, "
            "'Portland', 'ME', '04101')",
            {i.invno, i.type, i.custno, i.custpo, i.boxes, i.shipTo, i.address2});
    }
    // The form as F11 opens it, for the range from..to.
    mm_prtShipLabel* openForm(const QString& from, const QString& to) {
        auto* form = qobject_cast<mm_prtShipLabel*>(
            desk::showScreen("mm_prtShipLabel", nullptr, {"setInvoiceRange", from}));
        // setInvoiceRange puts the one number into both boxes, so the second is filled only for a
        // real range.
        if (form && to != from)
            child<QLineEdit>(form, "txtfrom_1")->setText(to);
        // The page control gets a plain pointer, and m_sink keeps the ownership. It has to outlive
        // the print window's use of it.
        fVantorPrint::instance().vsPrinter().setPrintSink(m_sink.get());
        return form;
    }
    // A copy of the printed file to look at, when the run asks for one.
    void keepPdf(const QString& name) {
        const QString folder = qEnvironmentVariable("LEDGER_RENDER_DIR");
        if (!folder.isEmpty()) {
            // QFile::copy does not overwrite, so the copy of an earlier run is removed first.
            QFile::remove(folder + "/labels-" + name + ".pdf");
            QFile::copy(m_dir.filePath("labels.pdf"), folder + "/labels-" + name + ".pdf");
        }
    }
    const page::Document& printed(int job = 0) { return m_sink->recorded.jobs().at(job).document; }

    std::unique_ptr<MasterFormFixture> m_fx;
    // One folder serves the whole class, and each test's sink is given the same labels.pdf in it,
    // so the file has to be read or copied within the test that printed it.
    QTemporaryDir m_dir;
    std::unique_ptr<PdfRecordingSink> m_sink;
};

void TestShipLabel::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestShipLabel::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // A fixed list of two printers and a default make the tests independent of the printers
    // installed on the machine.
    page::PrinterCatalog::setForTesting(QStringList{"Office Laser", "Label Dot"}, "Office Laser");
    m_sink = std::make_unique<PdfRecordingSink>(m_dir.filePath("labels.pdf"));
    m_fx->db().execute("DELETE FROM companyinfo");
    m_fx->db().execute(
        "INSERT INTO companyinfo (CompanyName, address1, address2) VALUES ('Tovan Wholesale', "
        "'1 Main Street', 'Springfield, IL 62701')");
    // The customer's name differs by "Co." from the usual ship-to name, so a test can tell which
    // of the two was printed.
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor Supply Co.')");
}

void TestShipLabel::cleanup() {
    // The order matters: first the screens, then the print window that still points to the sink,
    // then the deletions Qt has put off, and only then the sink and the fixture they may use.
    desk::resetScreens();
    if (fVantorPrint::isLoaded())
        fVantorPrint::instance().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // std::nullopt takes the test list away again, so it does not reach beyond the test.
    page::PrinterCatalog::setForTesting(std::nullopt);
    m_sink.reset();
    m_fx.reset();
}

void TestShipLabel::openedFromTheInvoiceWithItsNumber() {
    Dialogs::Script script;
    // Both arguments are equal, so openForm types nothing: both boxes were filled by
    // setInvoiceRange, which also took off the outer blanks.
    mm_prtShipLabel* form = openForm(" N105 ", " N105 ");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString(" Print Shipping Label"));
    QCOMPARE(text(form, "txtfrom_0"), QString("N105"));
    QCOMPARE(text(form, "txtfrom_1"), QString("N105"));
    // Typed numbers turn to upper case.
    auto* from = child<QLineEdit>(form, "txtfrom_0");
    from->clear();
    QTest::keyClicks(from, "n1a");
    QCOMPARE(from->text(), QString("N1A"));
    QCOMPARE(desk::openScreen("mm_prtShipLabel"), form);
}

void TestShipLabel::controls() {
    Dialogs::Script script;
    mm_prtShipLabel* form = openForm("N1", "N1");
    auto* printers = child<QComboBox>(form, "cmb_printers");
    QCOMPARE(printers->count(), 2);
    QCOMPARE(printers->currentText(), QString("Office Laser"));
    auto* check = child<QCheckBox>(form, "Check1");
    QCOMPARE(check->text(), QString("Print Our Address"));
    QVERIFY(child<QRadioButton>(form, "OptPrtType_0")->isChecked());
    // The box for the own address belongs to the dot-matrix label only; it must come and go with
    // the choice of the kind.
    QVERIFY(!check->isVisibleTo(form));
    child<QRadioButton>(form, "OptPrtType_1")->click();
    QVERIFY(check->isVisibleTo(form));
    child<QRadioButton>(form, "OptPrtType_0")->click();
    QVERIFY(!check->isVisibleTo(form));
    // Choosing a printer makes it the page control's printer, and the run prints there.
    printers->setCurrentIndex(1);
    emit printers->activated(1);
    QCOMPARE(fVantorPrint::instance().vsPrinter().device(), QString("Label Dot"));
    // The invoice is stored after the form was opened, so the run must read the invoices when the
    // button is clicked.
    addInvoice({"N1", 1});
    click(form, "btnprint");
    QCOMPARE(m_sink->recorded.jobs().size(), std::size_t(1));
    QCOMPARE(m_sink->recorded.jobs().at(0).request.printer, QString("Label Dot"));
}

void TestShipLabel::laserFiveLabelsIntoPdf() {
    addInvoice({"N1", 2});
    addInvoice({"N2", 1});
    addInvoice({"N3", 2});
    Dialogs::Script script;
    // The form closes and deletes itself after the run, so it is watched through a QPointer, which
    // turns null instead of dangling.
    QPointer<mm_prtShipLabel> form = openForm("N1", "N3");
    click(form, "btnprint");
    // The deletion comes through the event loop, hence the waiting check.
    QTRY_VERIFY(!form);  // closed after the run
    QCOMPARE(m_sink->recorded.jobs().size(), std::size_t(1));
    const page::Document& d = printed();
    QCOMPARE(d.pageCount(), 2);
    QCOMPARE(pdfPageCount(m_dir.filePath("labels.pdf")), 2);
    keepPdf("laser");
    QCOMPARE(d.page(1).sizeTwips, QSize(12240, 15840));
    // The four places are filled across and then down. The columns are 6120 apart, half the page
    // width of 12240, and the rows 7560.
    const QPoint spots[] = {{720, 1800}, {6840, 1800}, {720, 9360}, {6840, 9360}};
    const char* const labels[][2] = {{"N1", "Carton 1 of 2"},
                                     {"N1", "Carton 2 of 2"},
                                     {"N2", "Carton 1 of 1"},
                                     {"N3", "Carton 1 of 2"},
                                     {"N3", "Carton 2 of 2"}};
    for (int i = 0; i < 5; ++i) {
        // The fifth label has i = 4: 4 / 4 + 1 is page 2 and 4 % 4 is place 0, the top left
        // corner.
        const int pageNo = i / 4 + 1;
        const QPoint spot = spots[i % 4];
        const std::optional<page::TextRun> from = runOf(d, pageNo, "From :", spot.x(), spot.y());
        QVERIFY2(from, qPrintable(QString("label %1").arg(i + 1)));
        QCOMPARE(from->box.topLeft(), spot);
        // The references begin 3888 below the label's top. The band ends at 7000, before the next
        // row at 7560, so value(0) is this label's invoice line.
        const QStringList refs = column(d, pageNo, spot.x(), spot.y() + 3888, spot.y() + 7000);
        QCOMPARE(refs.value(0), "Invoice #: " + QString(labels[i][0]));
        QVERIFY(runOf(d, pageNo, labels[i][1], spot.x() + 1440, spot.y()));
    }
    // Page 2 holds the fifth label alone.
    int senders = 0;
    // Counted by hand, because runOf stops at the first match and would not notice a second label.
    for (const page::TextRun& r : d.textRuns(2))
        senders += r.text == QLatin1String("From :");
    QCOMPARE(senders, 1);
    // The last label of the first invoice, top right of page 1.
    const std::optional<page::TextRun> last = runOf(d, 1, "Carton 2 of 2", 6840 + 1440, 1800);
    QVERIFY(last);
    // The search had no lower bound, so this makes sure that the run belongs to the upper row.
    QVERIFY(last->box.top() < 9360);
    QCOMPARE(last->font.size, 20.0);
    QVERIFY(last->font.bold);
    QCOMPARE(last->font.name, QString("Arial"));
    // No answer was scripted and no message came: a good run asks the user nothing.
    QVERIFY(script.messages().isEmpty());
}

void TestShipLabel::laserLabelLines() {
    addInvoice({"N1", 1});
    Invoice plain{"N2", 1};
    plain.address2.clear();
    plain.custpo.clear();
    // The leading blank is part of the value that stands for no name.
    plain.shipTo = " None";
    addInvoice(plain);
    Dialogs::Script script;
    mm_prtShipLabel* form = openForm("N1", "N2");
    click(form, "btnprint");
    const page::Document& d = printed();
    // Sender, recipient and references of the first label.
    QCOMPARE(column(d, 1, 720, 1800, 1801), QStringList{"From :"});
    // The lines of the sender stand 250 to the right of "From :", at 720 + 250 = 970. Their band
    // runs from 1800 to 3672, where the recipient begins.
    QCOMPARE(column(d, 1, 970, 1800, 1800 + 1872),
             (QStringList{"Tovan Wholesale", "1 Main Street", "Springfield, IL 62701"}));
    QCOMPARE(column(d, 1, 720, 1800 + 1872, 1800 + 3888), QStringList{"To :"});
    QCOMPARE(column(d, 1, 970, 1800 + 1872, 1800 + 3888),
             (QStringList{"Harbor Supply", "12 Pier Road", "Suite 4", "Portland, ME 04101"}));
    // The band ends at 9000, short of the lower row at 9360. The carton text does not appear in
    // it, as it stands 1440 further right.
    QCOMPARE(column(d, 1, 720, 1800 + 3888, 9000),
             (QStringList{"Invoice #: N1", "P/O #: PO77", "Account #: C1"}));
    const std::optional<page::TextRun> to = runOf(d, 1, "To :", 720);
    QVERIFY(to && to->font.bold && to->font.size == 13.0);
    const std::optional<page::TextRun> ref = runOf(d, 1, "Invoice #: N1", 720);
    QVERIFY(ref && !ref->font.bold && ref->font.size == 13.0);
    // The second: an empty second address line leaves no gap, no P/O line, " None" an empty
    // name line.
    const QStringList recipient = column(d, 1, 6840 + 250, 1800 + 1872, 1800 + 3888);
    // An empty line makes no text run, so the missing name cannot be seen in this list. The
    // distances below show that its place was kept.
    QCOMPARE(recipient, (QStringList{"12 Pier Road", "Portland, ME 04101"}));
    const std::optional<page::TextRun> label = runOf(d, 1, "To :", 6840);
    const std::optional<page::TextRun> street = runOf(d, 1, "12 Pier Road", 6840 + 250);
    const std::optional<page::TextRun> city = runOf(d, 1, "Portland, ME 04101", 6840 + 250);
    QVERIFY(label && street && city);
    // The empty name line keeps its place; the city follows the street at once.
    QCOMPARE(street->box.top() - label->box.top(), 2 * street->box.height());
    // One line height between street and city: unlike the name, an empty second address line takes
    // no room.
    QCOMPARE(city->box.top() - street->box.top(), street->box.height());
    QCOMPARE(column(d, 1, 6840, 1800 + 3888, 9000),
             (QStringList{"Invoice #: N2", "Account #: C1"}));
}

void TestShipLabel::noBoxesGivesOneLabel() {
    addInvoice({"N1", 0});
    Dialogs::Script script;
    mm_prtShipLabel* form = openForm("N1", "N1");
    click(form, "btnprint");
    const page::Document& d = printed();
    QCOMPARE(d.pageCount(), 1);
    // A count of 0 still gives one label, and the count is printed as stored, hence "1 of 0".
    QVERIFY(d.contains(1, u"Carton 1 of 0"));
    // The place to the right stays empty, so it is one label and no more.
    QVERIFY(!runOf(d, 1, "From :", 6840));
}

void TestShipLabel::billToNameOfAMissingCustomer() {
    Invoice known{"N1", 1};
    // This text, with its leading blank, makes the label take the name from the customer row of
    // custno instead of the invoice.
    known.shipTo = " Same As Bill To";
    addInvoice(known);
    Invoice gone{"N2", 1};
    gone.shipTo = " Same As Bill To";
    // No customer C9 exists. The label is printed all the same, with a mark in place of the name.
    gone.custno = "C9";
    addInvoice(gone);
    Dialogs::Script script;
    mm_prtShipLabel* form = openForm("N1", "N2");
    click(form, "btnprint");
    const page::Document& d = printed();
    QCOMPARE(column(d, 1, 970, 1800 + 1872, 1800 + 3888).value(0), QString("Harbor Supply Co."));
    QCOMPARE(column(d, 1, 6840 + 250, 1800 + 1872, 1800 + 3888).value(0),
             QString("** Not Found **"));
}

void TestShipLabel::emptyBoxCountStopsTheRun_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("laser") << "OptPrtType_0";
    QTest::newRow("dot matrix") << "OptPrtType_1";
}

void TestShipLabel::emptyBoxCountStopsTheRun() {
    QFETCH(QString, kind);
    addInvoice({"N1", 2});
    addInvoice({"N2", 1});
    addInvoice({"N3", 1});
    page::PageWriter& w = fVantorPrint::instance().vsPrinter();
    // A paper size other than the label's own is set beforehand, so that the check at the end can
    // tell whether the stopped run put it back.
    w.setPaperSize(QSize(12240, 20160));
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    QPointer<mm_prtShipLabel> form = openForm("N1", "N3");
    // A box count left empty by something else than the system's postings, once the company
    // is open (opening it fills the empty counts earlier releases left).
    m_fx->db().execute("UPDATE soinv SET nofbox = NULL WHERE invno = 'N2'");
    child<QRadioButton>(form, qPrintable(kind))->click();
    click(form, "btnprint");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().at(0).startsWith("Error occured! Error Msg: "));
    QVERIFY(script.messages().at(0).endsWith(". Cancel this transaction then try again!"));
    QVERIFY(script.messages().at(0).contains("N2"));
    // N1 comes before the faulty invoice and has two good labels, yet nothing is printed: the run
    // is dropped as a whole.
    QVERIFY(m_sink->recorded.jobs().empty());
    // No document is left behind, neither finished nor open, so the next try starts from nothing.
    QVERIFY(!w.document());
    QVERIFY(!w.documentOpen());
    QCOMPARE(w.paperSize(), QSize(12240, 20160));
    QVERIFY(form);  // the form stays for another try
}

void TestShipLabel::onlySalesInvoicesGetLabels() {
    addInvoice({"N1", 1});
    Invoice memo{"N2", 3};
    // Three boxes would fill three places if the credit memo were counted, so a wrong selection
    // would be plain to see.
    memo.type = "CM";
    addInvoice(memo);
    Invoice deposit{"N3", 1};
    deposit.type = "DEP";
    addInvoice(deposit);
    addInvoice({"N4", 1});
    Dialogs::Script script;
    mm_prtShipLabel* form = openForm("N1", "N4");
    click(form, "btnprint");
    const page::Document& d = printed();
    QCOMPARE(d.pageCount(), 1);
    QCOMPARE(column(d, 1, 720, 1800 + 3888, 9000).value(0), QString("Invoice #: N1"));
    // N4 takes the place right after N1: the skipped documents leave no gap on the sheet.
    QCOMPARE(column(d, 1, 6840, 1800 + 3888, 9000).value(0), QString("Invoice #: N4"));
    QVERIFY(!d.contains(1, u"Invoice #: N2"));
    QVERIFY(!d.contains(1, u"Invoice #: N3"));
}

void TestShipLabel::emptyRangePrintsNothing() {
    addInvoice({"N1", 1});
    Dialogs::Script script;
    QPointer<mm_prtShipLabel> form = openForm("P1", "P9");
    click(form, "btnprint");
    // An empty range gives no print job at all, not a blank page. The form tells nothing and
    // closes as after a good run.
    QVERIFY(m_sink->recorded.jobs().empty());
    QVERIFY(script.messages().isEmpty());
    QTRY_VERIFY(!form);
}

void TestShipLabel::dotMatrixOnePerLabelPage_data() {
    QTest::addColumn<bool>("ourAddress");
    QTest::newRow("without our address") << false;
    QTest::newRow("with our address") << true;
}

void TestShipLabel::dotMatrixOnePerLabelPage() {
    QFETCH(bool, ourAddress);
    addInvoice({"N1", 2});
    Invoice second{"N2", 1};
    second.address2.clear();
    addInvoice(second);
    page::PageWriter& w = fVantorPrint::instance().vsPrinter();
    const QSize legal(12240, 20160);
    w.setPaperSize(legal);
    Dialogs::Script script;
    mm_prtShipLabel* form = openForm("N1", "N2");
    child<QRadioButton>(form, "OptPrtType_1")->click();
    child<QCheckBox>(form, "Check1")->setChecked(ourAddress);
    QSize paperWhilePreviewed;
    // The handler runs while the preview is open. It notes the paper size there and then prints
    // from the preview, so the job reaches the sink by way of the print window.
    script.onForm("fVantorPrint", [&](QDialog& dialog) {
        paperWhilePreviewed = static_cast<fVantorPrint&>(dialog).vsPrinter().paperSize();
        static_cast<fVantorPrint&>(dialog).cmdPrint_Click(0);
    });
    click(form, "btnpreview");
    // The page control already has its old paper size back while the labels are previewed, yet the
    // pages below keep the label size they were laid out with.
    QCOMPARE(paperWhilePreviewed, legal);
    QCOMPARE(m_sink->recorded.jobs().size(), std::size_t(1));
    const page::Document& d = printed();
    QCOMPARE(d.pageCount(), 3);
    QCOMPARE(pdfPageCount(m_dir.filePath("labels.pdf")), 3);
    keepPdf(ourAddress ? "dot-sender" : "dot");
    for (int p = 1; p <= 3; ++p) {
        // 4 by 3 inches at 1440 twips to the inch: 5760 by 4320.
        QCOMPARE(d.page(p).sizeTwips, QSize(5760, 4320));
        QCOMPARE(d.contains(p, u"From :"), ourAddress);
        QCOMPARE(d.contains(p, u"Tovan Wholesale"), ourAddress);
        QVERIFY(!d.contains(p, u"To :"));
        QVERIFY(!d.contains(p, u"Invoice #: N1"));
        const std::optional<page::TextRun> name = runOf(d, p, "Harbor Supply", 720);
        QVERIFY(name);
        // The recipient begins at 2880 with or without the sender, so the address stays in the
        // same spot on the label stock.
        QCOMPARE(name->box.top(), 2880);
        QVERIFY(name->font.bold);
        QCOMPARE(name->font.size, 13.0);
        if (ourAddress) {
            QVERIFY(runOf(d, p, "From :", 720));
            QVERIFY(runOf(d, p, "Tovan Wholesale", 970));
            // The sender's last line must end above 2880, or it would run into the recipient.
            QVERIFY(runOf(d, p, "Springfield, IL 62701", 970)->box.bottom() < 2880);
        }
    }
    QCOMPARE(column(d, 3, 720, 2880, 4320),
             (QStringList{"Harbor Supply", "12 Pier Road", "Portland, ME 04101"}));
    // The first label has all four recipient lines and is the tallest, so it shows whether the
    // text stays within the page height of 4320.
    for (const page::TextRun& r : d.textRuns(1))
        QVERIFY2(r.box.bottom() <= 4320, qPrintable(r.text));
}

void TestShipLabel::previewShowsTheLabels() {
    addInvoice({"N1", 1});
    Dialogs::Script script;
    QPointer<mm_prtShipLabel> form = openForm("N1", "N1");
    // The start value of -1 tells a preview that never opened from one with no pages.
    int pages = -1;
    script.onForm("fVantorPrint", [&](QDialog& dialog) {
        pages = static_cast<fVantorPrint&>(dialog).vsPrinter().pageCount();
    });
    click(form, "btnpreview");
    QCOMPARE(pages, 1);
    // Looking at the labels prints nothing; a job appears only when the preview is told to print.
    QVERIFY(m_sink->recorded.jobs().empty());
    QTRY_VERIFY(!form);
}

void TestShipLabel::render() {
    Dialogs::Script script;
    mm_prtShipLabel* form = openForm("N1", "N9");
    const QString path = qEnvironmentVariable("LEDGER_RENDER_DIR");
    // Pictures are kept only when a folder is named, but the form is drawn in any case by the last
    // check. The range needs no invoices, as nothing is printed.
    if (!path.isEmpty()) {
        form->grab().save(path + "/mm_prtShipLabel_laser.png");
        child<QRadioButton>(form, "OptPrtType_1")->click();
        form->grab().save(path + "/mm_prtShipLabel_dot.png");
    }
    QVERIFY(!form->grab().isNull());
}

QTEST_MAIN(TestShipLabel)
#include "tst_shiplabel.moc"
