/*
 * Builds the print window and turns its state into a run of the memo layout. The print and preview
 * slots pick the list or the range routine from Option1; each routine checks its input, selects
 * the documents and hands them to memo::run with a style and the preview flag. Form_Load has to
 * succeed before either slot is used, because context() dereferences m_frame, which is created
 * there. In Option1, index 0 stands for the list and index 1 for the range.
 */
#include "docprint/arinvprint/mm_prtarinv.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/PrinterList.h"
#include "docprint/arinvprint/ArInvoiceLayout.h"
#include "docprint/common/PlacedControls.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using placed::fitBefore;
using placed::place;
using WindowPlacement::pixels;

void say(const QString& text) {
    Dialogs::message(text, Module1::messageTitle(), MsgIcon::None);
}

}  // namespace

// Creates and wires the controls; the printer list stays empty and no database is open until
// Form_Load.
mm_prtarinv::mm_prtarinv(QWidget* parent) : QWidget(parent) {
    placed::setUpWindow(this, QStringLiteral("mm_prtarinv"), QStringLiteral(" Invoice Print"));
    setFixedSize(pixels(4530, 3825));

    QLabel* Label1_2 = place(new QLabel(QStringLiteral("Printer :"), this),
                             QStringLiteral("Label1_2"), 180, 150, 645, 240);
    Label1_2->setAttribute(Qt::WA_TranslucentBackground);
    cmb_printers = place(new QComboBox(this), QStringLiteral("cmb_printers"), 1050, 120, 3300, 315);
    fitBefore(Label1_2, cmb_printers);

    auto* Frame1 = place(new QGroupBox(this), QStringLiteral("Frame1"), 150, 540, 4200, 2580);
    Option1[1] = place(new QRadioButton(QStringLiteral("All Selected"), Frame1),
                       QStringLiteral("Option1_1"), 180, 180, 2400, 285);
    // setChecked does not emit clicked, so Option1_Click does not run here; that is why Frame2 is
    // hidden by hand further down to match the range mode.
    Option1[1]->setChecked(true);
    Label1[0] = place(new QLabel(QStringLiteral("From:"), Frame1), QStringLiteral("Label1_0"), 300,
                      600, 495, 255);
    txtfrom[0] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_0"), 810, 570, 1215, 315);
    Label1[1] = place(new QLabel(QStringLiteral("To :"), Frame1), QStringLiteral("Label1_1"), 2250,
                      600, 345, 255);
    txtfrom[1] = place(new QLineEdit(Frame1), QStringLiteral("txtfrom_1"), 2700, 570, 1215, 315);
    fitBefore(Label1[0], txtfrom[0]);
    fitBefore(Label1[1], txtfrom[1]);
    // Both radio buttons are children of Frame1, which is what makes Qt treat them as exclusive.
    Option1[0] = place(new QRadioButton(QStringLiteral("Only in this List"), Frame1),
                       QStringLiteral("Option1_0"), 180, 1020, 2400, 285);
    Frame2 = place(new QWidget(Frame1), QStringLiteral("Frame2"), 300, 1350, 3780, 1110);
    List1 = place(new QListWidget(Frame2), QStringLiteral("List1"), 0, 0, 2600, 1110);
    // Items sort as text, so 100 stands before 99, and printArInvoiceList passes the numbers on in
    // that order.
    List1->setSortingEnabled(true);
    auto* Command1 = place(new QPushButton(QStringLiteral("Del"), Frame2),
                           QStringLiteral("Command1"), 2760, 0, 1020, 345);
    Check1[0] = place(new QCheckBox(QStringLiteral("Print Invoices"), Frame2),
                      QStringLiteral("Check1_0"), 2760, 450, 1020, 255);
    Check1[0]->setChecked(true);
    Check1[1] = place(new QCheckBox(QStringLiteral("Print Statement"), Frame2),
                      QStringLiteral("Check1_1"), 2760, 750, 1020, 255);
    // A widget hidden explicitly stays hidden when its parent is shown, so Option1_Click can show
    // Frame2 without these two.
    Check1[0]->hide();
    Check1[1]->hide();
    Frame2->hide();

    auto* btnprint = place(new QPushButton(QStringLiteral("&Print"), this),
                           QStringLiteral("btnprint"), 1560, 3270, 1335, 375);
    auto* btnpreview = place(new QPushButton(QStringLiteral("Print Pre&view"), this),
                             QStringLiteral("btnpreview"), 3015, 3270, 1335, 375);
    // Each call puts the second widget after the first, so the chain has to be built in this
    // order.
    setTabOrder(cmb_printers, Option1[1]);
    setTabOrder(Option1[1], txtfrom[0]);
    setTabOrder(txtfrom[0], txtfrom[1]);
    setTabOrder(txtfrom[1], Option1[0]);
    setTabOrder(Option1[0], List1);
    setTabOrder(List1, Command1);
    setTabOrder(Command1, btnprint);
    setTabOrder(btnprint, btnpreview);

    connect(btnprint, &QPushButton::clicked, this, &mm_prtarinv::btnprint_Click);
    connect(btnpreview, &QPushButton::clicked, this, &mm_prtarinv::btnpreview_Click);
    connect(Command1, &QPushButton::clicked, this, &mm_prtarinv::Command1_Click);
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
}

mm_prtarinv::~mm_prtarinv() = default;

// On failure the window is neither centred nor given printers, and main returns without showing
// it.
bool mm_prtarinv::Form_Load(std::unique_ptr<DirectTable> database) {
    m_frame = std::make_unique<PrintFrame>(this);
    m_frame->setRangeBoxes(txtfrom[0], txtfrom[1]);
    if (!m_frame->openDatabaseOrEnd(std::move(database)))
        return false;
    Module1::centerForm(this);
    report::fillPrinterList(cmb_printers);
    return true;
}

// The texts go in untrimmed: " 100" passes the blank check of printArInvoiceRange and keeps its
// leading blank here.
PrintWindow mm_prtarinv::printWindow() const {
    PrintWindow w;
    w.allNew = false;
    w.from = txtfrom[0]->text();
    w.to = txtfrom[1]->text();
    w.printer = cmb_printers->currentText();
    return w;
}

// m_sink is null until setPrintSink is called. The presenter is dereferenced, so setPreview must
// not be given null.
LayoutContext mm_prtarinv::context() {
    return m_frame->context(printWindow(), m_sink, *m_previewPresenter);
}

void mm_prtarinv::printArInvoiceRange(bool preview) {
    if (txtfrom[0]->text().trimmed().isEmpty()) {
        say(QStringLiteral("Must have starting invoice # to print here!"));
        txtfrom[0]->setFocus();
        return;
    }
    if (txtfrom[1]->text().trimmed().isEmpty()) {
        say(QStringLiteral("Must have ending invoice # to print here!"));
        txtfrom[1]->setFocus();
        return;
    }
    const LayoutContext ctx = context();
    // The eof test has to come before the move into memo::run. An empty selection leaves List1 as
    // it is and is still passed on.
    Recordset documents = arinv::rangeSelection(ctx.db, ctx.window);
    // The range's pages take the place of the list.
    if (!documents.eof())
        List1->clear();
    memo::run(ctx, arinv::rangeStyle(), std::move(documents), preview);
}

void mm_prtarinv::printArInvoiceList(bool preview) {
    if (List1->count() == 0) {
        say(QStringLiteral("No invoice list to print!"));
        return;
    }
    QStringList entries;
    for (int i = 0; i < List1->count(); ++i)
        entries << List1->item(i)->text();
    const LayoutContext ctx = context();
    memo::run(ctx, arinv::listStyle(), arinv::listSelection(ctx.db, entries), preview);
}

void mm_prtarinv::btnpreview_Click() {
    if (Option1[0]->isChecked())
        printArInvoiceList(true);
    else
        printArInvoiceRange(true);
}

// The print routines return no result, so a blank From box shows its message and then reaches the
// closing call too.
void mm_prtarinv::btnprint_Click() {
    if (Option1[0]->isChecked())
        printArInvoiceList(false);
    else
        printArInvoiceRange(false);
    // Every print run ends the program, whatever it printed.
    PrintFrame::closeOrMinimise(this, true);
}

void mm_prtarinv::Option1_Click(int index) {
    const bool list = index == 0;
    Frame2->setVisible(list);
    PrintFrame::showRangeBoxes(!list, Label1[0], txtfrom[0], Label1[1], txtfrom[1]);
}

void mm_prtarinv::Command1_Click() {
    if (List1->count() == 0) {
        say(QStringLiteral("No list to delete!"));
        return;
    }
    // An item can be current without being selected, hence both tests. Deleting a QListWidgetItem
    // also takes it out of its list.
    if (QListWidgetItem* item = List1->currentItem(); item && item->isSelected())
        delete item;
}

// m_frame is null when Form_Load has not run. m_closed is set before unload(), so a second close
// event, even one raised during it, does not unload again.
void mm_prtarinv::closeEvent(QCloseEvent* event) {
    if (m_frame && !m_closed) {
        m_closed = true;
        m_frame->unload();
    }
    event->accept();
}
