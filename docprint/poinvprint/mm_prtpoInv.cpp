/*
 * Builds the purchase invoice print window and turns its controls into print runs. Form_Load() has
 * to succeed before a run, since it creates the frame and opens the database. Print and Preview
 * settle the style code, let the dispatch table choose a layout for it and have the registry run
 * that layout. The registry gets its context through a callback, which reads the controls at the
 * time it is called. The style code lives both in the ini file and in m_styleCode: Preview reads
 * the file again, Print uses the member. The first close stores the received-only option and
 * unloads the frame.
 */
#include "docprint/poinvprint/mm_prtpoInv.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/PrinterList.h"
#include "docprint/common/PlacedControls.h"
#include "docprint/common/StyleSetupDialog.h"
#include "docprint/poinvprint/PoInvDispatch.h"
#include "docprint/poinvprint/mm_POInvStyleSetup.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using placed::fitBefore;
using placed::place;
using WindowPlacement::pixels;

const QString kPoInv = QStringLiteral("POINV");
const QString kFormat = QStringLiteral("Format");
const QString kShowReceivedOnly = QStringLiteral("ShowReceivedOnly");

}  // namespace

mm_prtpoInv::mm_prtpoInv(QWidget* parent)
    : QWidget(parent), m_dispatch(poinv::poInvStyleDispatch()) {
    placed::setUpWindow(this, QStringLiteral("mm_prtpoInv"), QStringLiteral(" P/O Invoice Print"));
    setFixedSize(pixels(4560, 2625));

    QLabel* Label1_2 = place(new QLabel(QStringLiteral("Printer :"), this),
                             QStringLiteral("Label1_2"), 180, 90, 645, 240);
    cmb_printers = place(new QComboBox(this), QStringLiteral("cmb_printers"), 1350, 60, 3015, 315);

    auto* Frame1 = place(new QGroupBox(this), QStringLiteral("Frame1"), 150, 480, 4245, 1155);
    Option1[0] = place(new QRadioButton(QStringLiteral("All New Purchase Orders"), Frame1),
                       QStringLiteral("Option1_0"), 1980, 180, 2235, 345);
    Option1[1] = place(new QRadioButton(QStringLiteral("All Selected"), Frame1),
                       QStringLiteral("Option1_1"), 150, 270, 1305, 345);
    Option1[1]->setChecked(true);
    Label1[0] = place(new QLabel(QStringLiteral("From:"), Frame1), QStringLiteral("Label1_0"), 420,
                      660, 495, 255);
    txtfrom[0] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_0"), 930, 660, 1215, 315);
    Label1[1] = place(new QLabel(QStringLiteral("To :"), Frame1), QStringLiteral("Label1_1"), 2400,
                      690, 345, 255);
    txtfrom[1] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_1"), 2790, 660, 1215, 315);

    Check2 = place(new QCheckBox(QStringLiteral("Show Received Qty > 0 Only"), this),
                   QStringLiteral("Check2"), 180, 1710, 2805, 315);
    QLabel* Label2 = place(new QLabel(QStringLiteral("# Of Copies :"), this),
                           QStringLiteral("Label2"), 2940, 1740, 1005, 285);
    noOfCopy = place(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("noOfCopy"), 3900,
                     1680, 495, 345);
    auto* btnSetup = place(new QPushButton(QStringLiteral("S&etup ..."), this),
                           QStringLiteral("btnSetup"), 150, 2130, 1125, 375);
    auto* btnprint = place(new QPushButton(QStringLiteral("&Print"), this),
                           QStringLiteral("btnprint"), 1770, 2130, 1215, 375);
    auto* btnpreview = place(new QPushButton(QStringLiteral("Print Pre&view"), this),
                             QStringLiteral("btnpreview"), 3060, 2130, 1335, 375);

    // Our font is wider than the design's: the option buttons and the check box take their
    // own width, and where the design's width does not hold them, the window grows by what is
    // missing (the right-hand controls move with its right edge).
    const int gap = 8;
    for (QWidget* w : {static_cast<QWidget*>(Option1[0]), static_cast<QWidget*>(Option1[1]),
                       static_cast<QWidget*>(Check2)}) {
        // A widget gets its final font when it is polished; without this the size hint could be
        // measured in another font and come out too narrow.
        w->ensurePolished();
        w->resize(w->sizeHint().width(), w->height());
    }
    Label2->ensurePolished();
    // Option1[1] is measured inside the frame, so the frame's x is added once as its offset and
    // once as the right margin. With x 10, a right edge at 110 and a button 180 wide, the need is
    // 10 + 110 + 16 + 180 + 8 + 10 = 334; a window of 304 then grows by 30.
    const int frameNeed = Frame1->x() + Option1[1]->geometry().right() + 2 * gap +
                          Option1[0]->width() + gap + Frame1->x();
    const int rowNeed = Check2->geometry().right() + 2 * gap + Label2->sizeHint().width() + 4 +
                        noOfCopy->width() + Frame1->x();
    // Never negative: the window widens where the texts need it but does not shrink below the
    // design's width.
    const int grow = qMax(0, qMax(frameNeed, rowNeed) - width());
    if (grow > 0) {
        setFixedSize(width() + grow, height());
        Frame1->resize(Frame1->width() + grow, Frame1->height());
        cmb_printers->resize(cmb_printers->width() + grow, cmb_printers->height());
        for (QWidget* w : {static_cast<QWidget*>(noOfCopy), static_cast<QWidget*>(btnprint),
                           static_cast<QWidget*>(btnpreview)})
            w->move(w->x() + grow, w->y());
    }
    // Moves the button left only where its new width would pass the frame's right edge; otherwise
    // it keeps its place.
    Option1[0]->move(qMin(Option1[0]->x(), Frame1->width() - gap - Option1[0]->width()),
                     Option1[0]->y());
    fitBefore(Label1_2, cmb_printers);
    fitBefore(Label1[0], txtfrom[0]);
    fitBefore(Label1[1], txtfrom[1]);
    // The copies caption stays right before its box, which moved with the right edge.
    Label2->adjustSize();
    // Placed from the box leftwards, so this has to follow both the move of the box and
    // adjustSize().
    Label2->move(noOfCopy->x() - 4 - Label2->width(), Label2->y());

    // Each call links one pair, and the calls form one chain; a new control has to be put between
    // two links, or it falls out of the order.
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], txtfrom[0]);
    setTabOrder(txtfrom[0], txtfrom[1]);
    setTabOrder(txtfrom[1], btnprint);
    setTabOrder(btnprint, btnpreview);
    setTabOrder(btnpreview, noOfCopy);
    setTabOrder(noOfCopy, Check2);
    setTabOrder(Check2, btnSetup);
    setTabOrder(btnSetup, cmb_printers);

    // clicked comes from the user's action and not from setChecked(), so setting the default
    // button above does not run Option1_Click().
    connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    connect(btnprint, &QPushButton::clicked, this, &mm_prtpoInv::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &mm_prtpoInv::btnpreview_Click);
    connect(btnSetup, &QPushButton::clicked, this, &mm_prtpoInv::btnSetup_Click);

    // The callback dereferences m_frame, which is null until Form_Load(): no layout may ask for
    // its context before that.
    poinv::registerLayouts(
        m_layouts, [this] { return m_frame->context(printWindow(), m_sink, *m_previewPresenter); },
        m_closeAfterRun);
}

mm_prtpoInv::~mm_prtpoInv() = default;

bool mm_prtpoInv::Form_Load(std::unique_ptr<DirectTable> database) {
    m_frame = std::make_unique<PrintFrame>(this);
    m_frame->setRangeBoxes(txtfrom[0], txtfrom[1]);
    // A failed open returns before the settings are read and the printers listed; the frame exists
    // by then, but the window must not be used.
    if (!m_frame->openDatabaseOrEnd(std::move(database)))
        return false;
    const QString config = PrintFrame::configPath();
    Module1::centerForm(this);
    // The preview control's current printer (the last entry of that name), else the first.
    report::fillPrinterList(cmb_printers);
    m_styleCode = IniFile::read(config, kPoInv, kFormat);
    const QString received = IniFile::read(config, kPoInv, kShowReceivedOnly);
    // Only "N" or "n" clears the box. A missing entry reads as a text other than "N", so the
    // option is on by default.
    Check2->setChecked(received.compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0);
    return true;
}

PrintWindow mm_prtpoInv::printWindow() const {
    PrintWindow w;
    // Option1[0] alone tells the choice: the two buttons share Frame1 as parent, so Qt keeps them
    // exclusive.
    w.allNew = Option1[0]->isChecked();
    w.from = txtfrom[0]->text();
    w.to = txtfrom[1]->text();
    w.printer = cmb_printers->currentText();
    w.copies = noOfCopy->text();
    w.shipQtyOnly = Check2->isChecked();
    return w;
}

void mm_prtpoInv::run(printframe::Run run) {
    const printframe::DispatchTable::Choice c = m_dispatch.choose(m_styleCode, run);
    // Cleared before each run, so a true value afterwards comes from this run and not from an
    // earlier preview.
    m_closeAfterRun = false;
    m_layouts.run(c.layout, c.args);
}

void mm_prtpoInv::btnprint_Click() {
    // Nothing stored and no preview since: the standard style, stored as Preview stores it.
    if (m_styleCode.isEmpty()) {
        m_styleCode = QString::fromLatin1(poinv::kDefaultStyle);
        IniFile::write(PrintFrame::configPath(), kPoInv, kFormat, m_styleCode);
    }
    run(printframe::Run::Print);
    PrintFrame::closeOrMinimise(this, true);
}

void mm_prtpoInv::btnpreview_Click() {
    // Read again each time, because the setup dialog works on the same ini file and may have been
    // used since the start.
    m_styleCode = IniFile::read(PrintFrame::configPath(), kPoInv, kFormat);
    if (m_styleCode.isEmpty()) {
        m_styleCode = QString::fromLatin1(poinv::kDefaultStyle);
        IniFile::write(PrintFrame::configPath(), kPoInv, kFormat, m_styleCode);
    }
    run(printframe::Run::Preview);
    // The close waits until the run has returned, since the layout still uses the frame and the
    // controls while it runs.
    if (m_closeAfterRun)
        close();
}

void mm_prtpoInv::btnSetup_Click() {
    StyleSetupDialog dialog(poinv::poInvStyleSetup(), PrintFrame::configPath(), this);
    Dialogs::execDialog(dialog);
}

void mm_prtpoInv::Option1_Click(int index) {
    // Index 1 is "All Selected", the one choice that needs the number range.
    PrintFrame::showRangeBoxes(index == 1, Label1[0], txtfrom[0], Label1[1], txtfrom[1]);
}

void mm_prtpoInv::closeEvent(QCloseEvent* event) {
    // Without Form_Load() there is no frame to unload, and a window can get more than one close
    // event; the flag lets the writing and unloading happen once.
    if (m_frame && !m_closed) {
        m_closed = true;
        IniFile::write(PrintFrame::configPath(), kPoInv, kShowReceivedOnly,
                       Check2->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        m_frame->unload();
    }
    event->accept();
}
