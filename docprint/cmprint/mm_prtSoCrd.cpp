/*
 * Runs the credit memo window: it builds the controls, reads the configured style and sends a
 * click on Print or Print Preview to the matching layout. The constructor registers the layouts by
 * name, and Form_Load must succeed before a click, because it creates the frame that every run
 * takes its context from. A click lets the dispatch table choose a layout name, runs it through
 * the registry and learns from m_printed whether the run went to its end.
 */
#include "docprint/cmprint/mm_prtSoCrd.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/PrinterList.h"
#include "docprint/cmprint/CreditMemoGrouped.h"
#include "docprint/cmprint/CreditMemoReg.h"
#include "docprint/common/PlacedControls.h"
#include "ui/WindowPlacement.h"

namespace {

using placed::fitBefore;
using placed::place;
using WindowPlacement::pixels;

// These names join the dispatch table to the registry: the table answers with one and the
// constructor registers the layout under the same one, so both must use these constants.
const QString kReg = QStringLiteral("printCreditMemoReg");
const QString kGrouped = QStringLiteral("printCreditMemoGrpByDesc");

printframe::DispatchTable styleDispatch() {
    using printframe::DispatchRow;
    using printframe::LayoutCall;
    // Both runs get the same layout call; the layout itself tells them apart by its preview
    // argument.
    const auto row = [](const QString& code, const QString& layout) {
        const LayoutCall call{layout};
        return DispatchRow{code, {}, call, call, false};
    };
    return {{row(QStringLiteral("GRPBYDESC"), kGrouped)}, row(QString(), kReg)};
}

}  // namespace

mm_prtSoCrd::mm_prtSoCrd(QWidget* parent) : QWidget(parent), m_dispatch(styleDispatch()) {
    placed::setUpWindow(this, QStringLiteral("mm_prtSoCrd"), QStringLiteral(" Credit Memo Print"));
    setFixedSize(pixels(4605, 1935));

    QLabel* Label1_2 = place(new QLabel(QStringLiteral("Printer :"), this),
                             QStringLiteral("Label1_2"), 690, 120, 645, 240);
    Label1_2->setAttribute(Qt::WA_TranslucentBackground);
    cmb_printers = place(new QComboBox(this), QStringLiteral("cmb_printers"), 1410, 90, 3015, 315);
    auto* Frame1 = place(new QGroupBox(this), QStringLiteral("Frame1"), 180, 540, 4245, 735);
    QLabel* Label1_0 = place(new QLabel(QStringLiteral("From:"), Frame1),
                             QStringLiteral("Label1_0"), 360, 270, 495, 255);
    // The range boxes are children of Frame1, so their positions count from the frame's corner,
    // not the window's.
    txtfrom[0] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_0"), 870, 270, 1215, 315);
    QLabel* Label1_1 = place(new QLabel(QStringLiteral("To :"), Frame1), QStringLiteral("Label1_1"),
                             2340, 300, 345, 255);
    txtfrom[1] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_1"), 2730, 270, 1215, 315);
    fitBefore(Label1_2, cmb_printers);
    fitBefore(Label1_0, txtfrom[0]);
    fitBefore(Label1_1, txtfrom[1]);
    auto* btnPrint0 = place(new QPushButton(QStringLiteral("&Print"), this),
                            QStringLiteral("btnPrint_0"), 1560, 1440, 1395, 345);
    // Right-aligned at 4425, where the printer list (1410 + 3015) and the frame (180 + 4245) end
    // too.
    auto* btnPrint1 = place(new QPushButton(QStringLiteral("Print Pre&view"), this),
                            QStringLiteral("btnPrint_1"), 4425 - 1395, 1440, 1395, 345);
    setTabOrder(cmb_printers, txtfrom[0]);
    setTabOrder(txtfrom[0], txtfrom[1]);
    setTabOrder(txtfrom[1], btnPrint0);
    setTabOrder(btnPrint0, btnPrint1);
    connect(btnPrint0, &QPushButton::clicked, this, [this] { btnPrint_Click(0); });
    connect(btnPrint1, &QPushButton::clicked, this, [this] { btnPrint_Click(1); });

    // The context is made anew for each run, so the range and printer are those on screen at the
    // click.
    m_layouts.add(kReg, [this](const printframe::LayoutArgs& a) {
        const LayoutContext ctx = context();
        m_printed =
            memo::run(ctx, cm::regStyle(), cm::creditMemoSelection(ctx.db, ctx.window), a.preview);
    });
    m_layouts.add(kGrouped, [this](const printframe::LayoutArgs& a) {
        m_printed = cm::printCreditMemoGrpByDesc(context(), a.preview);
    });
}

mm_prtSoCrd::~mm_prtSoCrd() = default;

bool mm_prtSoCrd::Form_Load(std::unique_ptr<DirectTable> database) {
    // The frame comes first, since the range boxes and the database are handed to it. When opening
    // fails, the printer list and the style are left unread.
    m_frame = std::make_unique<PrintFrame>(this);
    m_frame->setRangeBoxes(txtfrom[0], txtfrom[1]);
    if (!m_frame->openDatabaseOrEnd(std::move(database)))
        return false;
    Module1::centerForm(this);
    report::fillPrinterList(cmb_printers);
    // Read once: a new style takes effect at the next start.
    m_strCmFormat =
        IniFile::read(PrintFrame::configPath(), QStringLiteral("CM"), QStringLiteral("Format"));
    cmb_printers->setFocus();
    return true;
}

LayoutContext mm_prtSoCrd::context() {
    // The presenter is dereferenced here, so setPreview needs a real object that stays alive while
    // the window can print.
    return m_frame->context(printWindow(), m_sink, *m_previewPresenter);
}

PrintWindow mm_prtSoCrd::printWindow() const {
    PrintWindow w;
    // The typed range always decides; both texts go on as typed, without trimming.
    w.allNew = false;
    w.from = txtfrom[0]->text();
    w.to = txtfrom[1]->text();
    w.printer = cmb_printers->currentText();
    return w;
}

void mm_prtSoCrd::btnPrint_Click(int index) {
    const printframe::Run run = index != 0 ? printframe::Run::Preview : printframe::Run::Print;
    const printframe::DispatchTable::Choice c = m_dispatch.choose(m_strCmFormat, run);
    // Cleared before each run, so that the result of an earlier preview cannot close the window
    // after a print run that never sets it.
    m_printed = false;
    m_layouts.run(c.layout, c.args);
    // A print run that went to its end ends the program; a failed one leaves the window open.
    if (run == printframe::Run::Print && m_printed)
        PrintFrame::closeOrMinimise(this, true);
}

void mm_prtSoCrd::closeEvent(QCloseEvent* event) {
    // The frame is unloaded once even if a second close event arrives, and not at all when
    // Form_Load never made one.
    if (m_frame && !m_closed) {
        m_closed = true;
        m_frame->unload();
    }
    event->accept();
}
