/*
 * Builds the invoice print window and turns its controls into print, preview and export runs. The
 * constructor creates the widgets and registers the layouts by name; Form_Load must follow before
 * anything is printed, because it creates the frame that the layouts take their context from.
 * Print and Print Preview read the style code from the configuration file, let the dispatch table
 * choose a layout name and arguments, and run the function registered under that name. That
 * function takes its own snapshot of the controls when it runs. Closing the window stores the
 * options and the printer, then unloads the frame.
 */
#include "docprint/soinvprint/mm_prtsoinv.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "docprint/common/PlacedControls.h"
#include "docprint/soinvprint/InvoiceDispatch.h"
#include "docprint/soinvprint/InvoiceExport.h"
#include "docprint/soinvprint/TextInvoices.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/MatrixLandscape.h"
#include "docprint/soinvprint/layouts/OsbLine1BarNoSort.h"
#include "docprint/soinvprint/layouts/RegLinePastDue.h"
#include "docprint/soinvprint/mm_InvStyleSetup.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/page/PrinterCatalog.h"
#include "ui/page/RawPrintSink.h"

namespace {

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// The dispatch table receives a function, not a value, because ckShowDcPercent is created further
// down in the body. The function must not be called while the table is being built, when the
// pointer is not set yet.
mm_prtsoinv::mm_prtsoinv(QWidget* parent)
    : QWidget(parent),
      m_dispatch(soinv::invoiceDispatch([this] { return ckShowDcPercent->isChecked(); })) {
    placed::setUpWindow(this, QStringLiteral("mm_prtsoinv"), QStringLiteral(" Invoice Print"));

    Label1[2] = new QLabel(QStringLiteral("Printer :"), this);
    Label1[2]->setObjectName(QStringLiteral("Label1_2"));
    cmb_printers = new QComboBox(this);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    // The port box and the printer list share one place in the window. Whether this box is hidden
    // also decides which of the two printWindow and closeEvent read.
    txtPortName = new QLineEdit(QStringLiteral("LPT1:"), this);
    txtPortName->setObjectName(QStringLiteral("txtPortName"));
    txtPortName->hide();

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1[0] = new QRadioButton(QStringLiteral("All New Invoices"), Frame1);
    Option1[1] = new QRadioButton(QStringLiteral("All Selected"), Frame1);
    Label1[0] = new QLabel(QStringLiteral("From:"), Frame1);
    Label1[1] = new QLabel(QStringLiteral("To :"), Frame1);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        txtfrom[i] = new QLineEdit(Frame1);
        txtfrom[i]->setObjectName(QStringLiteral("txtfrom_%1").arg(i));
    }
    // A check set in code emits toggled but not clicked, so Option1_Click does not run here. The
    // range boxes are visible from their creation, which already fits "All Selected".
    Option1[1]->setChecked(true);
    auto* range = new QGridLayout(Frame1);
    range->addWidget(Option1[0], 0, 0);
    range->addWidget(Option1[1], 1, 0);
    range->addWidget(Label1[0], 0, 1, Qt::AlignRight);
    range->addWidget(txtfrom[0], 0, 2);
    range->addWidget(Label1[1], 1, 1, Qt::AlignRight);
    range->addWidget(txtfrom[1], 1, 2);
    range->setColumnStretch(0, 1);

    auto* Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Check2 = checkBox(QStringLiteral("Check2"), QStringLiteral("Show Ship Qty > 0 Only"), Frame2);
    ckShowDcPercent =
        checkBox(QStringLiteral("ckShowDcPercent"), QStringLiteral("Show D/C %"), Frame2);
    ckShowTotalQty =
        checkBox(QStringLiteral("ckShowTotalQty"), QStringLiteral("Show Total Qty"), Frame2);
    CkOverDue = checkBox(QStringLiteral("CkOverDue"), QStringLiteral("Show Open Invoices"), Frame2);
    CkOverDue->hide();
    ckShowCM = checkBox(QStringLiteral("ckShowCM"), QStringLiteral("Show C/M if applied"), Frame2);
    ckShowCMDet =
        checkBox(QStringLiteral("ckShowCMDet"), QStringLiteral("Show C/M Detail "), Frame2);
    ckShowPayment =
        checkBox(QStringLiteral("ckShowPayment"), QStringLiteral("Show Payment/Deposit"), Frame2);
    auto* options = new QGridLayout(Frame2);
    options->addWidget(Check2, 0, 0);
    options->addWidget(ckShowDcPercent, 1, 0);
    options->addWidget(ckShowTotalQty, 2, 0);
    options->addWidget(CkOverDue, 3, 0);
    options->addWidget(ckShowCM, 0, 1);
    options->addWidget(ckShowCMDet, 1, 1);
    options->addWidget(ckShowPayment, 2, 1);

    Label3 = new QLabel(QStringLiteral("# Of Copies :"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    noOfCopy = new QLineEdit(QStringLiteral("1"), this);
    noOfCopy->setObjectName(QStringLiteral("noOfCopy"));
    // The limit is on characters, not on the value: without a validator the box also takes
    // letters, and printWindow hands its text on as typed.
    noOfCopy->setMaxLength(4);
    noOfCopy->setFixedWidth(WindowPlacement::pixels(750));
    Check1[0] = checkBox(QStringLiteral("Check1_0"), QStringLiteral("Print Invoices"), this);
    Check1[1] = checkBox(QStringLiteral("Check1_1"), QStringLiteral("Print Packing List"), this);
    Check1[0]->setChecked(true);
    Check3 = checkBox(QStringLiteral("Check3"), QStringLiteral("Close After Printing"), this);
    Check3->setChecked(true);  // as designed; the stored option decides at start-up

    btnSetup = new QPushButton(QStringLiteral("S&etup ..."), this);
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    btnprint = new QPushButton(QStringLiteral("&Print"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    btnpreview = new QPushButton(QStringLiteral("Print Pre&view"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    btnEmail = new QPushButton(QStringLiteral("&Export..."), this);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail->hide();

    auto* printer = new QHBoxLayout;
    printer->addWidget(Label1[2]);
    printer->addWidget(cmb_printers, 1);
    printer->addWidget(txtPortName, 1);
    auto* copies = new QGridLayout;
    copies->addWidget(Label3, 0, 0);
    copies->addWidget(noOfCopy, 0, 1, Qt::AlignLeft);
    copies->addWidget(Check1[0], 0, 2);
    copies->addWidget(Check1[1], 1, 2);
    copies->addWidget(Check3, 2, 2);
    copies->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSetup);
    buttons->addWidget(btnEmail);
    buttons->addStretch(1);
    buttons->addWidget(btnprint);
    buttons->addWidget(btnpreview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printer);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(copies);
    layout->addLayout(buttons);
    setMinimumWidth(WindowPlacement::pixels(6300));

    connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    // The detail is never shown without the summary.
    connect(ckShowCM, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            ckShowCMDet->setChecked(false);
    });
    // The two handlers cannot call each other endlessly, since toggled fires on a change of state
    // alone. Ticking the detail while the summary is off turns the summary on; that runs the
    // handler above with on = true, which does nothing. Unlike clicked, toggled also covers
    // changes made in code, so the rule does not depend on the user's mouse.
    connect(ckShowCMDet, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ckShowCM->setChecked(true);
    });
    connect(btnprint, &QPushButton::clicked, this, &mm_prtsoinv::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &mm_prtsoinv::btnpreview_Click);
    connect(btnSetup, &QPushButton::clicked, this, &mm_prtsoinv::btnSetup_Click);
    connect(btnEmail, &QPushButton::clicked, this, &mm_prtsoinv::btnEmail_Click);

    // Form_Load loads these boxes and closeEvent saves them under the keys given here. A key
    // renamed here would no longer meet the value stored under its old name.
    m_options.add(QStringLiteral("Close"), Check3);
    m_options.add(QStringLiteral("QTY>0"), Check2);
    m_options.add(QStringLiteral("DC%"), ckShowDcPercent);
    m_options.add(QStringLiteral("CM"), ckShowCM);
    m_options.add(QStringLiteral("CMDET"), ckShowCMDet);
    m_options.add(QStringLiteral("PAYMENT"), ckShowPayment);
    m_options.add(QStringLiteral("TOTALQTY"), ckShowTotalQty);
    m_options.add(QStringLiteral("CKOVERDUE"), CkOverDue);

    // Done at construction rather than in Form_Load, so that layouts() is already filled, and its
    // entries can be replaced, before the start-up. The functions merely capture this; they reach
    // for m_frame when they run.
    registerLayouts();
}

mm_prtsoinv::~mm_prtsoinv() = default;

// Ties the layout names that the dispatch table gives out to the functions that print them. A name
// has to be spelled here as it is there, or the chosen layout is not found in the registry.
void mm_prtsoinv::registerLayouts() {
    m_layouts.add(QStringLiteral("printRegLine2Bar"), [this](const printframe::LayoutArgs& a) {
        PrintWindow w = printWindow();
        // The call's second value is optional: -1 gives item order, while 0 or no value at all
        // gives false.
        w.itemOrder = a.second.value_or(0) != 0;
        const LayoutContext ctx = m_frame->context(w, nullptr, m_preview);
        printInvoices(ctx, QString::fromLatin1(soinv::kDefaultStyle), a.preview);
    });
    // The flow-and-overlay invoices, in entry order.
    const auto flowLayout = [this](void (*print)(const LayoutContext&, bool)) {
        // The returned function holds copies of this and of the print pointer, so it stays valid
        // in the registry after flowLayout itself has gone out of scope.
        return [this, print](const printframe::LayoutArgs& a) {
            print(m_frame->context(printWindow(), nullptr, m_preview), a.preview);
        };
    };
    m_layouts.add(QStringLiteral("printOsbLine1BarNoSort"), flowLayout(printOsbLine1BarNoSort));
    m_layouts.add(QStringLiteral("printRegLinePastDue"), flowLayout(printRegLinePastDue));
    m_layouts.add(QStringLiteral("printRegLine1BarGeneric"),
                  [this](const printframe::LayoutArgs& a) {
                      const LayoutContext ctx = m_frame->context(printWindow(), nullptr, m_preview);
                      // The system sink is a local that lives until printGeneric returns, and is
                      // passed on when no other sink was set. A sink given through setRawSink is
                      // not owned here and must outlive the run.
                      page::SystemRawSink sink;
                      textinv::printGeneric(ctx, page::PrinterCatalog::names(),
                                            m_rawSink ? *m_rawSink : sink, a.preview);
                  });
    // The one-bar styles.
    for (const auto& [layout, code] : {std::pair{"printRegLine1Bar", "REGLINE1BAR"},
                                       std::pair{"printRegNoLine1Bar", "REGNOLINE1BAR"}}) {
        // Each registered function captures its own copy of the style code, so it does not depend
        // on the loop variables once the loop has ended.
        const QString style = QString::fromLatin1(code);
        m_layouts.add(QString::fromLatin1(layout), [this, style](const printframe::LayoutArgs& a) {
            const LayoutContext ctx = m_frame->context(printWindow(), nullptr, m_preview);
            printInvoices(ctx, style, a.preview);
        });
    }
    // The matrix invoice.
    m_layouts.add(QStringLiteral("printMatrixLandscape"), flowLayout(printMatrixLandscape));
    // The invoice grouped by item: its lines by description, whatever the call's second value.
    m_layouts.add(QStringLiteral("printGrpByItemGeneric"), [this](const printframe::LayoutArgs& a) {
        PrintWindow w = printWindow();
        w.itemOrder = false;
        printInvoices(m_frame->context(w, nullptr, m_preview), QStringLiteral("GRPBYITEMGENERIC"),
                      a.preview);
    });
    // The discount, ordered-shipped-back-ordered and second-form one-bar invoices: the second
    // value of the call orders the lines by item number (-1) or in the style's own order.
    for (const auto& [layout, code] : {std::pair{"printRegLine2BarNoSort", "REGLINE2BARNOSORT"},
                                       std::pair{"printOsbRegLine2Bar", "OSBREGLINE2BAR"},
                                       std::pair{"printRegLine1Bar02", "REGLINE1BAR02"},
                                       std::pair{"printOsbRegLine1Bar02", "OSBREGLINE1BAR02"}}) {
        const QString style = QString::fromLatin1(code);
        m_layouts.add(QString::fromLatin1(layout), [this, style](const printframe::LayoutArgs& a) {
            PrintWindow w = printWindow();
            w.itemOrder = a.second.value_or(0) != 0;
            const LayoutContext ctx = m_frame->context(w, nullptr, m_preview);
            printInvoices(ctx, style, a.preview);
        });
    }
}

// Creates the frame first, since the range boxes and the database are handed to it. After a false
// return neither the printer list, the copies nor the options have been filled, and the caller has
// to end the program. The database given is moved into the frame and is no longer the caller's.
bool mm_prtsoinv::Form_Load(std::unique_ptr<DirectTable> database) {
    m_frame = std::make_unique<PrintFrame>(this);
    m_frame->setRangeBoxes(txtfrom[0], txtfrom[1]);
    if (!m_frame->openDatabaseOrEnd(std::move(database)))
        return false;
    const QString config = PrintFrame::configPath();
    Module1::centerForm(this);
    // The stored name comes from the same entry that closeEvent writes, so the printer last used
    // is offered again.
    PrintFrame::fillPrinters(
        cmb_printers, IniFile::read(config, QStringLiteral("Port2"), QStringLiteral("Name")));
    const QString copies =
        IniFile::read(config, QStringLiteral("NoOfCopies"), QStringLiteral("Soinv"));
    const double n = Module1::toNumber(copies);
    // An empty entry or a number up to 1 leaves the "1" set by the constructor; a stored 3
    // replaces it.
    if (!copies.isEmpty() && n > 1)
        noOfCopy->setText(QString::number(n));
    m_options.load(config);
    showStyleOptions();
    return true;
}

// Copies the state of the controls into a plain value, so a layout works with what was chosen at
// the start of its run. The ticks are read whether or not the style shows their boxes, so a box
// that must not count has to be unticked as well as hidden.
PrintWindow mm_prtsoinv::printWindow() const {
    PrintWindow w;
    w.allNew = Option1[0]->isChecked();
    w.from = txtfrom[0]->text();
    w.to = txtfrom[1]->text();
    // isHidden tells whether the box itself was hidden, independent of the window around it.
    // isVisible would also be false while the window is not on the screen, and would then pick the
    // printer list for a text style.
    w.printer = txtPortName->isHidden() ? cmb_printers->currentText() : txtPortName->text();
    w.copies = noOfCopy->text();
    w.printInvoices = Check1[0]->isChecked();
    w.printPackingList = Check1[1]->isChecked();
    w.shipQtyOnly = Check2->isChecked();
    w.showCM = ckShowCM->isChecked();
    w.showCMDetail = ckShowCMDet->isChecked();
    w.showPayment = ckShowPayment->isChecked();
    w.showTotalQty = ckShowTotalQty->isChecked();
    w.showDcPercent = ckShowDcPercent->isChecked();
    w.showOverdue = CkOverDue->isChecked();
    return w;
}

// Reads the file at each call instead of keeping the code, so a style changed in the setup dialog
// counts from the next call. An empty entry is filled with the default style, which is why this
// getter writes to the file and is not const.
QString mm_prtsoinv::styleCode() {
    const QString config = PrintFrame::configPath();
    const QString section = QStringLiteral("SoInvoice");
    const QString key = QStringLiteral("Format");
    QString code = IniFile::read(config, section, key);
    if (code.isEmpty()) {
        code = QString::fromLatin1(soinv::kDefaultStyle);
        IniFile::write(config, section, key, code);
    }
    return code;
}

// Runs at the start-up and again after each style setup, so it has to work on a window that
// already shows another style.
void mm_prtsoinv::showStyleOptions() {
    const QString code = styleCode();
    if (soinv::showsExport(code))
        btnEmail->show();
    // These controls first go back to their common state; the style's own exceptions below then
    // hide or disable them. Without this step, leaving the text style would keep the printer list
    // hidden and the preview disabled.
    Label3->show();
    noOfCopy->show();
    cmb_printers->show();
    txtPortName->hide();
    btnpreview->setEnabled(true);
    Check1[1]->show();
    CkOverDue->hide();

    const soinv::StyleOptions o = soinv::styleOptionsFor(code);
    ckShowDcPercent->setVisible(o.dcPercent);
    ckShowCM->setVisible(o.cm);
    ckShowCMDet->setVisible(o.cmDetail);
    ckShowPayment->setVisible(o.payment);
    ckShowTotalQty->setVisible(o.totalQty);
    if (o.openInvoices)
        CkOverDue->show();
    if (o.hideShipQty)
        Check2->hide();
    // The text style loses the copies box even if its options do not ask for that.
    if (o.hideCopies || o.textPort) {
        Label3->hide();
        noOfCopy->hide();
    }
    if (o.textPort) {
        cmb_printers->hide();
        txtPortName->show();
        btnpreview->setEnabled(false);
        // Unticked before it is hidden, because printWindow reads the tick of a hidden box too and
        // would go on asking for a packing list that the user can no longer switch off.
        Check1[1]->setChecked(false);
        Check1[1]->hide();
        const QString config = PrintFrame::configPath();
        if (IniFile::read(config, QStringLiteral("SoInvoice"), QStringLiteral("Printer"))
                .isEmpty()) {
            IniFile::write(config, QStringLiteral("SoInvoice"), QStringLiteral("Printer"),
                           QStringLiteral("LPT1:"));
            txtPortName->setText(QStringLiteral("LPT1:"));
        }
    }
}

// The common path of Print and Print Preview. They differ in the run value alone, which the
// dispatch table turns into the layout and the arguments.
void mm_prtsoinv::run(printframe::Run run) {
    const printframe::DispatchTable::Choice c = m_dispatch.choose(styleCode(), run);
    m_layouts.run(c.layout, c.args);
}

void mm_prtsoinv::btnprint_Click() {
    run(printframe::Run::Print);
    // The hand-off stops offering the printed number until the desktop hands another.
    report::clearHandedNumber(PrintFrame::rptIniPath(), QStringLiteral("InvoicePrint"));
    // Stays the last step: it can close the window, and closeEvent then unloads the frame that the
    // run needs.
    PrintFrame::closeOrMinimise(this, Check3->isChecked());
}

// Goes straight to the export, past the dispatch table, and returns without a message when a range
// box is empty.
void mm_prtsoinv::btnEmail_Click() {
    // Both range boxes must hold text, whichever range option is chosen.
    if (txtfrom[0]->text().isEmpty() || txtfrom[1]->text().isEmpty())
        return;
    const LayoutContext ctx = m_frame->context(printWindow(), nullptr, m_preview);
    soinv::exportInvoiceText(ctx.db, ctx.window, ctx.company,
                             m_exportFolder.isEmpty() ? Module1::getAppPath() : m_exportFolder);
}

// Unlike Print, a preview neither clears the handed number nor closes the window, so the same
// invoices can still be printed afterwards.
void mm_prtsoinv::btnpreview_Click() {
    run(printframe::Run::Preview);
}

void mm_prtsoinv::btnSetup_Click() {
    // The dialog borrows the frame's database by pointer. Being a local, it is gone before the
    // frame can be unloaded.
    StyleSetupDialog dialog(soinv::invoiceStyleSetup(&m_frame->database()),
                            PrintFrame::configPath(), this);
    Dialogs::execDialog(dialog);
    // Called however the dialog ended, as its result is not looked at; after a cancelled setup it
    // applies the unchanged style again.
    showStyleOptions();
}

// Index 1 is "All Selected" and shows the range boxes with their captions; index 0, "All New
// Invoices", hides them.
void mm_prtsoinv::Option1_Click(int index) {
    PrintFrame::showRangeBoxes(index == 1, Label1[0], txtfrom[0], Label1[1], txtfrom[1]);
}

void mm_prtsoinv::closeEvent(QCloseEvent* event) {
    // Without a frame Form_Load has not run and no stored options were loaded, so saving now would
    // replace them with the designed defaults.
    if (m_frame) {
        const QString config = PrintFrame::configPath();
        m_options.save(config);
        IniFile::write(config, QStringLiteral("Port2"), QStringLiteral("Name"),
                       txtPortName->isHidden() ? cmb_printers->currentText() : txtPortName->text());
        // Comes after the saving, as the end of the frame's work. The close is accepted in either
        // case.
        m_frame->unload();
    }
    event->accept();
}
