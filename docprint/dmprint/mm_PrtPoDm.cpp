/*
 * Builds the window by hand at fixed positions, checks what was typed and hands one memo to the
 * shared memo run. Form_Load has to succeed before a press, because it creates the PrintFrame
 * through which the check and the print reach the database. A press runs the check, packs the
 * boxes into a dm::Shipping and a PrintWindow, and calls memo::run. The window is then closed even
 * when the check refused the input, and closeEvent unloads the frame.
 */
#include "docprint/dmprint/mm_PrtPoDm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "common/mm_frmcal.h"
#include "common/report/PrinterList.h"
#include "docprint/common/PlacedControls.h"
#include "docprint/dmprint/DebitMemoLayout.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"

namespace {

using placed::place;
using WindowPlacement::pixels;

// The 100 by 255 size is only a start: adjustSize then fits the label to its text, so no caller
// has to give a width.
QLabel* caption(const QString& text, const QString& name, QWidget* parent, int left, int top) {
    QLabel* l = place(new QLabel(text, parent), name, left, top, 100, 255);
    l->adjustSize();
    return l;
}

QFrame* rule(const QString& name, QWidget* parent, int top) {
    auto* f = place(new QFrame(parent), name, 120, top, 4260, 30);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// The date with its digits left out: two, two and four blanks around the slashes. The memo gets
// this text when the date box is blank.
const QString kEmptyDate = QStringLiteral("  /  /    ");

}  // namespace

mm_PrtPoDm::mm_PrtPoDm(QWidget* parent) : QWidget(parent) {
    placed::setUpWindow(this, QStringLiteral("mm_PrtPoDm"), QStringLiteral(" Debit Memo Print"));
    setFixedSize(pixels(4740, 5595));

    caption(QStringLiteral("Printer :"), QStringLiteral("Label1_2"), this, 240, 180)
        ->setAttribute(Qt::WA_TranslucentBackground);
    cmb_printers = place(new QComboBox(this), QStringLiteral("cmb_printers"), 1200, 150, 3300, 315);
    caption(QStringLiteral("D/M # :"), QStringLiteral("Label1_0"), this, 240, 600);
    tbox[0] = place(new QLineEdit(this), QStringLiteral("tbox_0"), 1200, 570, 1800, 315);

    auto* Frame1 = place(new QGroupBox(this), QStringLiteral("Frame1"), 120, 1020, 4500, 3660);
    caption(QStringLiteral("D/M Title : "), QStringLiteral("Label4"), Frame1, 120, 270);
    tbox[5] = place(new QLineEdit(QStringLiteral("Debit Memo"), Frame1), QStringLiteral("tbox_5"),
                    1200, 240, 3180, 315);
    tbox[5]->setMaxLength(28);
    rule(QStringLiteral("Line1"), Frame1, 690);
    caption(QStringLiteral("For  Account  And  Risks Of  Messrs:"), QStringLiteral("Label2_0"),
            Frame1, 120, 810);
    // The index runs from 1 because tbox[0] is the memo number. The boxes stand 390 apart inside
    // Frame1, at 1110, 1500, 1890 and 2280, so the last ends at 2595, above Line2 at 2760.
    for (int i = 1; i <= 4; ++i) {
        tbox[i] = place(new QLineEdit(Frame1), QStringLiteral("tbox_%1").arg(i), 120,
                        1110 + (i - 1) * 390, 4260, 315);
        tbox[i]->setMaxLength(35);
    }
    rule(QStringLiteral("Line2"), Frame1, 2760);
    caption(QStringLiteral("Sailing  On  Or  About :"), QStringLiteral("Label3_0"), Frame1, 120,
            3000);
    meperiod = place(new DateMaskEdit(Frame1), QStringLiteral("meperiod_0"), 2280, 2970, 1560, 315);
    btncal = place(new QPushButton(Frame1), QStringLiteral("btncal_0"), 3900, 2985, 285, 285);
    btncal->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    auto* print = place(new QPushButton(QStringLiteral("&Print"), this),
                        QStringLiteral("BtnPrint_0"), 1980, 4890, 1275, 405);
    auto* preview = place(new QPushButton(QStringLiteral("&Preview"), this),
                          QStringLiteral("BtnPrint_1"), 3345, 4890, 1275, 405);

    // Each call puts its second widget right after its first, so the calls must stay in this order
    // to form one chain. Preview comes before Print here, although Print is created first and
    // stands to its left.
    setTabOrder(cmb_printers, tbox[0]);
    setTabOrder(tbox[0], tbox[5]);
    setTabOrder(tbox[5], tbox[1]);
    for (int i = 1; i < 4; ++i)
        setTabOrder(tbox[i], tbox[i + 1]);
    setTabOrder(tbox[4], meperiod);
    setTabOrder(meperiod, btncal);
    setTabOrder(btncal, preview);
    setTabOrder(preview, print);

    Module1::keepTextCase(tbox[0], 1);
    Module1::keepTextCase(tbox[5], 1);
    // Enter moves on as Tab does; an entry box shows its text selected when entered.
    Focus::install(this);
    // The loop touches all six boxes, and the array has no initial values, so every element must
    // have been created above before this point.
    for (QLineEdit* box : tbox)
        box->installEventFilter(this);
    meperiod->installEventFilter(this);

    connect(print, &QPushButton::clicked, this, [this] { BtnPrint_Click(0); });
    connect(preview, &QPushButton::clicked, this, [this] { BtnPrint_Click(1); });
    connect(btncal, &QPushButton::clicked, this, &mm_PrtPoDm::btncal_Click);
}

mm_PrtPoDm::~mm_PrtPoDm() = default;

// Takes over the given database. The frame is made first because it opens the database and holds
// the session; when opening fails, the window is left uncentred and the printer list unfilled.
bool mm_PrtPoDm::Form_Load(std::unique_ptr<DirectTable> database) {
    m_frame = std::make_unique<PrintFrame>(this);
    if (!m_frame->openDatabaseOrEnd(std::move(database)))
        return false;
    Module1::centerForm(this);
    report::fillPrinterList(cmb_printers);
    // The handed number while the box is empty or still shows the one handed last.
    m_frame->session().setRangeBoxes(tbox[0], nullptr);
    return true;
}

// Stops at the first failure, so with both a bad date and an unknown number only the date message
// appears. A blank date passes.
bool mm_PrtPoDm::checkDebitMemoInput() {
    if (!meperiod->isBlank() && !meperiod->hasDate()) {
        Dialogs::message(QStringLiteral("Date format or date invalid! Date format should be "
                                        "MM/DD/YY or MM/DD/YYYY format! ex) 03/15/97  or  "
                                        "03/15/1997"),
                         Module1::messageTitle(), MsgIcon::Warning);
        meperiod->setFocus();
        return false;
    }
    // The seek uses the trimmed number, while the message below shows it exactly as typed. It
    // looks for the number alone; the memo type is the concern of debitMemoSelection.
    if (!m_frame->database().seekEqual(QStringLiteral("poinv"), QStringLiteral("invnoidx"),
                                       tbox[0]->text().trimmed())) {
        Dialogs::message(
            QStringLiteral("D/M # : ") + tbox[0]->text() + QStringLiteral("  Not Found !"),
            Module1::messageTitle(), MsgIcon::Warning);
        tbox[0]->setFocus();
        return false;
    }
    return true;
}

void mm_PrtPoDm::printDebitMemo(bool preview) {
    if (!checkDebitMemoInput())
        return;
    dm::Shipping shipping;
    shipping.title = tbox[5]->text();
    // The party boxes sit one index later than their targets: tbox[1] fills messrs[0] and tbox[4]
    // fills messrs[3].
    for (int i = 0; i < 4; ++i)
        shipping.messrs[i] = tbox[i + 1]->text();
    shipping.sailingOn = meperiod->isBlank() ? kEmptyDate : meperiod->text();
    PrintWindow window;
    window.allNew = false;
    // A single memo is passed as a range whose two ends are the same number.
    window.from = tbox[0]->text();
    window.to = window.from;
    window.printer = cmb_printers->currentText();
    const LayoutContext ctx = m_frame->context(window, m_sink, *m_previewPresenter);
    const memo::Style style = dm::style(shipping);
    memo::run(ctx, style, dm::debitMemoSelection(ctx.db, window.from), preview);
}

void mm_PrtPoDm::BtnPrint_Click(int index) {
    // Index 0 prints; any other value previews.
    printDebitMemo(index != 0);
    // Whatever the press did, the program ends.
    PrintFrame::closeOrMinimise(this, true);
}

// Reached from the button and from F2 in the date box. The calendar is a local, so it is gone when
// this returns; it is given the date box before it runs, and the focus goes back there whether or
// not a date was chosen.
void mm_PrtPoDm::btncal_Click() {
    mm_frmcal calendar(this);
    calendar.getCntr(meperiod, 0, 0);
    Dialogs::execDialog(calendar);
    meperiod->setFocus();
}

bool mm_PrtPoDm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes F2, so the date box itself never sees the key.
    if (watched == meperiod && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        btncal_Click();
        return true;
    }
    // The selection waits for the next turn of the event loop, because a mouse click that brings
    // the focus would otherwise clear it again. With the box as the timer's context, nothing runs
    // if the box is destroyed first.
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

// A close event can arrive more than once, and m_closed keeps unload to a single call. Without a
// Form_Load there is no frame to unload. The close itself is never refused.
void mm_PrtPoDm::closeEvent(QCloseEvent* event) {
    if (m_frame && !m_closed) {
        m_closed = true;
        m_frame->unload();
    }
    event->accept();
}
