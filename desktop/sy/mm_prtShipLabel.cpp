/*
 * Turns a range of sales invoices into shipping labels, one for each carton, and previews or
 * prints them. The constructor builds the controls, reads the company's address for the sender
 * block and selects a printer. Both buttons end in run, which reads the invoices, opens a document
 * on the page writer of the shared fVantorPrint viewer and has drawLabel place the labels one by
 * one. Because that writer is shared, run puts its paper size back on success and on failure.
 * Errors raised while reading or drawing travel as exceptions to run, which discards the document
 * and shows the message.
 */
#include "desktop/sy/mm_prtShipLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "base/CompanyInfo.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/preview/fVantorPrint.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrinterBox.h"
#include "ui/page/PrinterCatalog.h"

namespace {

using WindowPlacement::pixels;

// Top left corners of the four laser labels of a page, in the order they are filled.
constexpr QPoint kLaserSpots[] = {{720, 1800}, {6840, 1800}, {720, 9360}, {6840, 9360}};
// Must equal the number of entries in kLaserSpots: drawLabel picks the corner with it and run
// starts a new page by it.
constexpr int kLaserPerPage = 4;

// Dot-matrix label: the sender and the recipient blocks.
constexpr int kDotSenderX = 720;
constexpr int kDotSenderY = 720;
constexpr int kDotRecipientX = 720;
// Fixed, so the recipient stands at the same height whether or not the sender block is drawn above
// it.
constexpr int kDotRecipientY = 2880;

// Indent of the lines under "From :" and "To :".
constexpr int kIndent = 250;

const QString kFont = QStringLiteral("Arial");

// A run that cannot go on; its text goes into the standard error message.
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A result holding a field named blankfield counts as a failed read and becomes a RunError, so
// callers need only handle rows or no rows. The server is used unchecked; run tests desk::gServer
// before anything gets here.
Recordset readRows(const QString& sql, const QVariantList& params) {
    Recordset rs = desk::gServer->Get_sqlResult(sql, params);
    if (rs.hasField(u"blankfield"))
        throw RunError("The invoices could not be read.");
    return rs;
}

// The three settings go together so that no block inherits from the one before, such as the 20
// point bold carton line ahead of the next label's plain 12 point sender.
void useFont(page::PageWriter& w, double size, bool bold) {
    w.setFontName(kFont);
    w.setFontSize(size);
    w.setFontBold(bold);
}

// Lines one under the other from (x, y).
void lines(page::PageWriter& w, int x, const QStringList& texts) {
    for (const QString& t : texts) {
        // Set again for each text, so every line starts at x wherever the previous paragraph left
        // the position. The height is the caller's to set beforehand.
        w.setCurrentX(x);
        w.paragraph(t);
    }
}

}  // namespace

// buildForm has to come first, since fillPrinters works on the combo box it creates.
mm_prtShipLabel::mm_prtShipLabel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_prtShipLabel"));
    buildForm();
    WindowPlacement::centreWhenShown(this);
    readCompany();
    fillPrinters();
}

void mm_prtShipLabel::buildForm() {
    setWindowTitle(QStringLiteral(" Print Shipping Label"));
    setFixedSize(pixels(5640, 4440));

    auto* range = new QGroupBox(QStringLiteral("Select Invoice No"), this);
    range->setObjectName(QStringLiteral("Frame1"));
    range->setGeometry(pixels(120), pixels(120), pixels(5400), pixels(900));
    const char* const captions[] = {"From:", "To :"};
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), range);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(i));
        caption->setGeometry(pixels(120 + i * 2640), pixels(390), pixels(600), pixels(315));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtfrom[i] = new QLineEdit(range);
        txtfrom[i]->setObjectName(QStringLiteral("txtfrom_%1").arg(i));
        txtfrom[i]->setGeometry(pixels(780 + i * 2640), pixels(360), pixels(1905), pixels(375));
        txtfrom[i]->setMaxLength(20);
        Module1::keepTextCase(txtfrom[i], 1);
    }

    auto* kind = new QGroupBox(QStringLiteral("Shipping Label Type"), this);
    kind->setObjectName(QStringLiteral("Frame2"));
    kind->setGeometry(pixels(120), pixels(1140), pixels(5400), pixels(1260));
    const char* const kinds[] = {"Laser Printer", "Dot Matrix Printer"};
    for (int i = 0; i < 2; ++i) {
        OptPrtType[i] = new QRadioButton(QString::fromLatin1(kinds[i]), kind);
        OptPrtType[i]->setObjectName(QStringLiteral("OptPrtType_%1").arg(i));
        OptPrtType[i]->setGeometry(pixels(240 + i * 2640), pixels(360), pixels(2400), pixels(330));
        // clicked comes from the user's click and not from setChecked, so OptPrtType_Click can
        // check the button itself without being called again.
        connect(OptPrtType[i], &QRadioButton::clicked, this, [this, i] { OptPrtType_Click(i); });
    }
    OptPrtType[0]->setChecked(true);
    Check1 = new QCheckBox(QStringLiteral("Print Our Address"), kind);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(pixels(2880), pixels(780), pixels(2400), pixels(330));
    // Matches the laser choice checked above; that setChecked emits no clicked, so
    // OptPrtType_Click does not run to hide the box.
    Check1->setVisible(false);

    auto* printerCaption = new QLabel(QStringLiteral("Printer :"), this);
    printerCaption->setObjectName(QStringLiteral("Label2"));
    printerCaption->setGeometry(pixels(120), pixels(2580), pixels(900), pixels(315));
    printerCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    cmb_printers->setGeometry(pixels(1080), pixels(2550), pixels(4440), pixels(375));
    // activated reports a choice by the user only; the index set in fillPrinters does not pass
    // through here.
    connect(cmb_printers, &QComboBox::activated, this, &mm_prtShipLabel::cmb_printers_Click);

    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    btnprint->setGeometry(pixels(1080), pixels(3300), pixels(1800), pixels(615));
    connect(btnprint, &QPushButton::clicked, this, &mm_prtShipLabel::btnprint_Click);
    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    btnpreview->setGeometry(pixels(3120), pixels(3300), pixels(1800), pixels(615));
    connect(btnpreview, &QPushButton::clicked, this, &mm_prtShipLabel::btnpreview_Click);
}

void mm_prtShipLabel::readCompany() {
    // Without a database the form still opens; run is where its absence is reported.
    if (!desk::gServer)
        return;
    const CompanyInfo company =
        readCompanyInfo([](const QString& sql) { return desk::gServer->Get_sqlResult(sql); });
    m_companyName = company.name;
    m_address1 = company.address1;
    m_address2 = company.address2;
}

void mm_prtShipLabel::fillPrinters() {
    const QStringList printers = page::PrinterBox::addPrinters(cmb_printers);
    const QString current = fVantorPrint::instance().vsPrinter().device();
    const QString chosen = current.isEmpty() ? page::PrinterCatalog::defaultName() : current;
    // The position in the returned list is used as the combo box index, so the two must keep the
    // same order. A name not in the list falls back to the first printer, and an empty list to no
    // selection.
    const int index = int(printers.indexOf(chosen));
    cmb_printers->setCurrentIndex(index >= 0 ? index : (printers.isEmpty() ? -1 : 0));
}

// Both ends get the same number, which limits the run to that one invoice.
void mm_prtShipLabel::setInvoiceRange(const QString& invoiceNo) {
    txtfrom[0]->setText(invoiceNo.trimmed());
    txtfrom[1]->setText(invoiceNo.trimmed());
}

void mm_prtShipLabel::OptPrtType_Click(int index) {
    OptPrtType[index]->setChecked(true);
    // Hiding the box leaves its tick as it was; drawLabel looks at it for dot-matrix labels only.
    Check1->setVisible(index == 1);
}

void mm_prtShipLabel::cmb_printers_Click() {
    fVantorPrint::instance().vsPrinter().setDevice(cmb_printers->currentText());
}

void mm_prtShipLabel::btnprint_Click() {
    if (OptPrtType[0]->isChecked())
        printLaserLabels(false);
    else
        printDotMatrixLabels(false);
}

void mm_prtShipLabel::btnpreview_Click() {
    if (OptPrtType[0]->isChecked())
        printLaserLabels(true);
    else
        printDotMatrixLabels(true);
}

void mm_prtShipLabel::printLaserLabels(bool preview) {
    run(Kind::Laser, preview);
}

void mm_prtShipLabel::printDotMatrixLabels(bool preview) {
    run(Kind::DotMatrix, preview);
}

// Two stored values are markers, not names, and are compared with their leading space: " None"
// gives a blank name, " Same As Bill To" the customer's own. The customer is looked up for each
// label, so an invoice of five cartons reads it five times.
QString mm_prtShipLabel::shipToName(const Recordset& invoice) {
    if (invoice.isNull(u"sadressname"))
        return {};
    const QString name = invoice.text(u"sadressname");
    if (name == QLatin1String(" None"))
        return {};
    if (name != QLatin1String(" Same As Bill To"))
        return name;
    const Recordset customer = readRows(QStringLiteral("SELECT uname FROM customer WHERE uid = ?"),
                                        {invoice.text(u"custno")});
    return customer.eof() ? QStringLiteral("** Not Found **")
                          : Module1::nullToEmpty(customer.value(u"uname"));
}

// labelIndex counts from 0 through the whole run and selects the laser corner; carton counts from
// 1 within the invoice. Page changes are left to run.
void mm_prtShipLabel::drawLabel(page::PageWriter& w, Kind kind, int labelIndex,
                                const Recordset& invoice, int carton) {
    // A blank name still takes the first line, while an empty second address line is left out and
    // the city line moves up.
    QStringList recipient{shipToName(invoice), invoice.text(u"saddress1")};
    if (!invoice.textView(u"saddress2").isEmpty())
        recipient << invoice.text(u"saddress2");
    recipient << invoice.text(u"scity") + QStringLiteral(", ") + invoice.text(u"sstate") +
                     QStringLiteral(" ") + invoice.text(u"szip");
    const QStringList sender{m_companyName, m_address1, m_address2};

    if (kind == Kind::DotMatrix) {
        if (Check1->isChecked()) {
            useFont(w, 12, false);
            w.setCurrentY(kDotSenderY);
            lines(w, kDotSenderX, {QStringLiteral("From :")});
            lines(w, kDotSenderX + kIndent, sender);
        }
        useFont(w, 13, true);
        w.setCurrentY(kDotRecipientY);
        lines(w, kDotRecipientX, recipient);
        return;
    }

    // Label index 5 gives 5 % 4 = 1, the upper right corner of the second page.
    const QPoint spot = kLaserSpots[labelIndex % kLaserPerPage];
    useFont(w, 12, false);
    w.setCurrentY(spot.y());
    lines(w, spot.x(), {QStringLiteral("From :")});
    lines(w, spot.x() + kIndent, sender);

    useFont(w, 13, true);
    // Blocks start at fixed distances from the corner, so a short address does not shift what
    // follows. For a corner at 1800 the recipient starts at 3672 and the references at 5688.
    w.setCurrentY(spot.y() + 1872);
    lines(w, spot.x(), {QStringLiteral("To :")});
    lines(w, spot.x() + kIndent, recipient);

    useFont(w, 13, false);
    w.setCurrentY(spot.y() + 3888);
    QStringList references{QStringLiteral("Invoice #: ") + invoice.text(u"invno")};
    if (!invoice.textView(u"custpo").isEmpty())
        references << QStringLiteral("P/O #: ") + invoice.text(u"custpo");
    // The empty text leaves a blank line before the carton line, which has no height of its own
    // and follows the references.
    references << QStringLiteral("Account #: ") + invoice.text(u"custno") << QString();
    lines(w, spot.x(), references);

    useFont(w, 20, true);
    lines(w, spot.x() + 1440,
          {QStringLiteral("Carton %1 of %2").arg(carton).arg(invoice.toInt(u"nofbox"))});
}

// The form closes only after a run without error; after a failure it stays open with its entries.
void mm_prtShipLabel::run(Kind kind, bool preview) {
    fVantorPrint& viewer = fVantorPrint::instance();
    viewer.setRangeMessageTitle(QString::fromLatin1(Module1::kDesktopTitle));
    page::PageWriter& w = viewer.vsPrinter();
    const QSize paper = w.paperSize();
    bool started = false;
    try {
        BusyCursor busy;
        // Needed even if the user never touched the list, because fillPrinters may show a printer
        // without passing it to the writer.
        w.setDevice(cmb_printers->currentText());
        if (!desk::gServer)
            throw RunError("No company database is open.");
        // Sales invoices alone: credit memos, deposits and bounce fees carry no cartons.
        const Recordset invoices = readRows(
            QStringLiteral("SELECT invno, custno, custpo, nofbox, sadressname, saddress1, "
                           "saddress2, scity, sstate, szip FROM soinv WHERE invno >= ? AND "
                           "invno <= ? AND type = 'INV' ORDER BY invno"),
            {txtfrom[0]->text(), txtfrom[1]->text()});

        w.setMarginLeft(0);
        w.setMarginRight(0);
        w.setMarginTop(0);
        w.setMarginBottom(0);
        w.setProgressTexts({QStringLiteral("Printing ..."), QStringLiteral("Cancel"),
                            QStringLiteral("Now printing page %d"),
                            QStringLiteral("on the %s on %s"), true, 0});
        // Set before startDoc so that the first page already has the label's size.
        if (kind == Kind::DotMatrix)
            w.setPaperSize(QSize(kLabelWidth, kLabelHeight));
        w.startDoc();
        started = true;

        // A copy to step through, as the result itself is const.
        Recordset rows = invoices;
        int label = 0;
        int carton = 1;
        while (!rows.eof()) {
            // A label names its carton count; an invoice without one stops the run.
            if (rows.isNull(u"nofbox"))
                throw RunError(QStringLiteral("Invoice %1 has no number of cartons (Invalid use "
                                              "of Null)")
                                   .arg(rows.text(u"invno"))
                                   .toStdString());
            // The first label uses the page startDoc opened. After that each dot-matrix label
            // takes a new page, and laser labels do at indexes 4, 8 and so on.
            const bool newPage =
                label > 0 && (kind == Kind::DotMatrix || label % kLaserPerPage == 0);
            if (newPage)
                w.newPage();
            drawLabel(w, kind, label, rows, carton);
            ++label;
            // The row advances only after its last carton: a count of 3 gives labels 1, 2 and 3. A
            // count of 0 still gives one label, since the test comes after drawing.
            if (carton >= rows.toInt(u"nofbox")) {
                rows.moveNext();
                carton = 1;
            } else {
                ++carton;
            }
        }
        if (label == 0) {
            // Nothing to label: no page to preview or print.
            w.killDoc();
        } else {
            w.endDoc();
            w.setJobTitle(QStringLiteral("Shipping Labels"));
        }
        started = false;
        w.setPaperSize(paper);
    } catch (const std::exception& e) {
        // started is set only once startDoc has returned; documentOpen covers a document left open
        // when startDoc itself throws.
        if (started || w.documentOpen())
            w.killDoc();
        w.setPaperSize(paper);
        Module1::showErrorMessage(3, QString::fromUtf8(e.what()));
        return;
    }
    // From here on only the viewer and its writer are used, none of the form's members; keep it
    // so, as the form is already closed.
    close();
    if (preview) {
        viewer.showPreview();
    } else {
        // Without pages, printing is skipped and no error shown. The viewer is unloaded after
        // printing either way, but not after a preview, which is still using it.
        if (w.pageCount() > 0 && !w.printDoc())
            Module1::showErrorMessage(
                3, QStringLiteral("The labels did not print. ") + w.printError());
        viewer.unload();
    }
}
