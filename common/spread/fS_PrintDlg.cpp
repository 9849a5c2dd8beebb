/*
 * Builds the print dialog in one of three layouts from a single table of options, and on Print
 * copies the check boxes to the sheet's print settings and prints it. A box's index ties together
 * its table row, its place in Check1 and the setting it feeds. Hidden boxes are created too and
 * read like the visible ones, so printing needs no table of fixed values. The sheet has to be set
 * before Print, otherwise nothing is printed.
 */
#include "common/spread/fS_PrintDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "common/spread/PrinterSetup.h"
#include "common/spread/fspread.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"

namespace {

// Takes twips, 15 to the pixel, in whole numbers: 1095 gives 73, and 1600 gives 106 with the rest
// dropped.
QRect px(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// One check box in the three layouts: whether it is shown, how it starts and where it stands, in
// twips. Boxes that a layout hides have an empty place there.
struct Option {
    const char* caption;
    bool desktopShown, desktopOn;
    bool optionsShown, optionsOn;
    bool buttonsOn;  // the buttons-only layout shows none
    QPoint desktopAt, optionsAt;
};

// Index order: the check boxes and the sheet settings they feed.
const Option kOptions[8] = {
    {"Column Headers", true, true, true, true, true, {240, 300}, {240, 300}},
    {"Row Headers", true, false, true, false, false, {240, 600}, {240, 600}},
    {"Grid Lines", true, true, true, false, false, {240, 900}, {240, 870}},
    {"Border", true, true, true, false, false, {1920, 300}, {1920, 300}},
    {"Data Cells Only", false, false, false, false, false, {}, {}},
    {"Color", true, false, true, false, false, {1920, 900}, {1920, 570}},
    {"Shadows", true, true, false, false, false, {1920, 1200}, {}},
    {"Smart Printing", true, true, false, false, false, {240, 1200}, {}},
};

}  // namespace

fS_PrintDlg::fS_PrintDlg(fspread::PrintDialogLayout layout, QWidget* parent)
    : QDialog(parent), m_layout(layout) {
    using L = fspread::PrintDialogLayout;
    setObjectName(QStringLiteral("fS_PrintDlg"));
    setWindowTitle(QStringLiteral(" Print"));
    // CustomizeWindowHint turns off the default title bar buttons, so the title and the close
    // button have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The inner size in twips; the buttons-only layout is just high enough for the row of buttons,
    // 660 / 15 = 44 pixels.
    const QSize inner = layout == L::Desktop   ? QSize(3990, 2280)
                        : layout == L::Options ? QSize(4020, 1860)
                                               : QSize(4185, 660);
    setFixedSize(inner / 15);

    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setGeometry(px(120, 150, 1095, 375));
    print->setDefault(true);
    auto* setup = new QPushButton(QStringLiteral("Printer Setup"), this);
    setup->setObjectName(QStringLiteral("cmdPrinterSetup"));
    setup->setGeometry(px(1260, 150, 1455, 375));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(px(2790, 150, 1095, 375));
    connect(print, &QPushButton::clicked, this, &fS_PrintDlg::cmdPrint_Click);
    connect(setup, &QPushButton::clicked, this, &fS_PrintDlg::cmdPrinterSetup_Click);
    connect(cancel, &QPushButton::clicked, this, &fS_PrintDlg::cmdCancel_Click);

    // In the buttons-only layout the frame stays null, and the boxes below then take the dialog as
    // their parent.
    if (layout != L::ButtonsOnly) {
        fraPrintOptions = new QGroupBox(QStringLiteral("Print Options"), this);
        fraPrintOptions->setObjectName(QStringLiteral("fraPrintOptions"));
        fraPrintOptions->setGeometry(layout == L::Desktop ? px(120, 600, 3735, 1575)
                                                          : px(90, 570, 3825, 1185));
    }
    // Every layout has the boxes: a hidden one still applies its fixed value.
    for (int i = 0; i < 8; ++i) {
        const Option& o = kOptions[i];
        // Check1[7] stays null in the other two layouts, and PrintSpread allows for that.
        if (i == 7 && layout != L::Desktop)
            break;  // smart printing is the desktop's alone
        const bool shown = layout == L::Desktop   ? o.desktopShown
                           : layout == L::Options ? o.optionsShown
                                                  : false;
        // The starting value holds for hidden boxes too: with buttons only, Column Headers is on
        // and every other box off, so that layout prints captions without row numbers, grid or
        // border.
        const bool on = layout == L::Desktop   ? o.desktopOn
                        : layout == L::Options ? o.optionsOn
                                               : o.buttonsOn;
        Check1[i] = new QCheckBox(QString::fromLatin1(o.caption),
                                  fraPrintOptions ? static_cast<QWidget*>(fraPrintOptions) : this);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        const QPoint at = layout == L::Desktop ? o.desktopAt : o.optionsAt;
        Check1[i]->setGeometry(px(at.x(), at.y(), 1600, 255));
        Check1[i]->setChecked(on);
        // Hidden explicitly, because a child not told so would appear together with the dialog.
        Check1[i]->setVisible(shown);
    }
}

void fS_PrintDlg::setSourceSheet(grid::SheetModel* sheet) {
    // Held by a QPointer, which becomes null when the sheet is destroyed, so a late Print finds no
    // sheet instead of a dead one.
    m_sheet = sheet;
}

void fS_PrintDlg::PrintSpread() {
    if (!m_sheet)
        return;
    auto& p = m_sheet->print;
    // The indexes are the rows of kOptions; moving a row there means changing its number here. A
    // box that was never made counts as off.
    const auto on = [this](int i) { return Check1[i] && Check1[i]->isChecked(); };
    p.colHeaders = on(0);
    p.rowHeaders = on(1);
    p.grid = on(2);
    p.border = on(3);
    p.useDataMax = on(4);
    p.color = on(5);
    p.shadows = on(6);
    // The other layouts have no such box, so the sheet keeps its own smartPrint value; reading
    // on(7) there would switch it off.
    if (m_layout == fspread::PrintDialogLayout::Desktop)
        p.smartPrint = on(7);
    p.printType = 0;
    BusyCursor busy;
    // The settings have to be on the sheet by now, as it is the sheet that is handed to the
    // printing. They stay on it afterwards.
    fspread::printSheet(*m_sheet, this);
}

void fS_PrintDlg::cmdPrint_Click() {
    PrintSpread();
    // Sent before done(), so listeners hear of the print while the dialog is still open.
    emit printed();
    done(QDialog::Accepted);
    close();
}

void fS_PrintDlg::cmdPrinterSetup_Click() {
    fspread::showPrinterSetup(this);
}

void fS_PrintDlg::cmdCancel_Click() {
    done(QDialog::Rejected);
    close();
}
