/*
 * Draws the stock of one item into a grid that fills a resizable popup. showscreen() chooses by
 * m_flag: drawMatrix() runs its own query and stacks one seven-line block per matrix row, while
 * drawFourLines() gets its columns from the base class through readFigures(). viewChanged() forces
 * a new draw, resizeEvent() places the inherited controls and the two detail buttons, and
 * btnDetail_Click() opens the lists behind the figures. Both draws switch the sheet's redraw off,
 * rebuild the grid from zero lines and switch it on again.
 */
#include "desktop/in/inv_StockMatDet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <exception>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/StockDetailLists.h"
#include "server/clsServer.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using WindowPlacement::pixels;
using WindowPlacement::twips;

namespace {

constexpr int kWidth = 9600;
constexpr int kHeight = 5400;
constexpr int kGridLeft = 60;
constexpr int kGridTop = 60;
constexpr int kButtonHeight = 300;

// Caption and look of one line in a block. drawMatrix() tests each colour with isValid() and
// leaves that property alone when it is not set.
struct BlockLine {
    const char* label;
    QColor back;
    bool bold;
    QColor text = {};        // invalid: the grid's own
    QColor bottomLine = {};  // invalid: none
};

// Kept above kBlock, which copies them: within one file, objects at namespace scope are
// initialised in the order of their definitions.
const QColor kRed(255, 0, 0);
const QColor kDarkBlue(0, 0, 128);

// Caption, look and number are joined by index alone, so this order must match the figures array
// in drawMatrix(). A new line needs an entry in both and a larger kBlockLines.
const BlockLine kBlock[inv_StockMatDet::kBlockLines] = {
    {"Stock", QColor(238, 219, 219), true},
    {"On S/O", QColor(), false},
    {"Picked", QColor(), false},
    {"Available Sell", QColor(253, 251, 230), true, kRed},
    {"On P/O", QColor(), false},
    {"In Transit", QColor(), false},
    {"Available Stock", QColor(253, 251, 230), true, kDarkBlue, kRed},
};

}  // namespace

inv_StockMatDet::inv_StockMatDet(QWidget* parent)
    : StockPopup(ItemBoxRules{true, false, true}, parent) {
    setObjectName(QStringLiteral("inv_StockMatDet"));
    setWindowTitle(QStringLiteral("Stock Status"));
    setSizeGripEnabled(true);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    const char* const captions[2] = {"On S/O Detail..", "On P/O Detail.."};
    for (int i = 0; i < 2; ++i) {
        btnDetail[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        btnDetail[i]->setObjectName(QStringLiteral("btnDetail_%1").arg(i));
        btnDetail[i]->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed
        // elsewhere in the popup could then click one.
        btnDetail[i]->setAutoDefault(false);
        connect(btnDetail[i], &QPushButton::clicked, this, [this, i] { btnDetail_Click(i); });
    }
    resize(pixels(kWidth), pixels(kHeight));
    setMinimumSize(pixels(7200), pixels(2700));
}

// Works in twips and converts at each setGeometry(). At the opening size of 9600 by 5400 the grid
// is 9450 by 4260 and the control rows start at 4365, 4695 and 5025, the last ending at 5325. The
// 1140 taken from the height is what these rows need, so another row means raising it.
void inv_StockMatDet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = twips(width());
    const int h = twips(height());
    fGrid->setGeometry(pixels(kGridLeft), pixels(kGridTop), pixels(qMax(w - 150, 600)),
                       pixels(qMax(h - 1140, 600)));
    // Three rows of controls below the grid.
    int y = kGridTop + qMax(h - 1140, 600) + 45;
    int x = kGridLeft;
    // Captures x and y by reference: each call moves x past the widget just placed, and a new row
    // starts by changing y and resetting x. With these widths the first row ends at 7170, just
    // inside the minimum window width of 7200.
    auto place = [&](QWidget* widget, int width) {
        widget->setGeometry(pixels(x), pixels(y), pixels(width), pixels(kButtonHeight));
        x += width + 30;
    };
    place(txtItemNo, 1800);
    place(btnbrowseItem, 330);
    place(lblColor, 600);
    place(cmbColor, 1500);
    place(ribbonAuto, 900);
    place(ribbonSelect, 900);
    place(btnClose, 900);
    y += kButtonHeight + 30;
    x = kGridLeft;
    for (QPushButton* b : ribbonLine)
        place(b, 1000);
    place(ribbonSell, 1400);
    place(ribbonStock, 1400);
    y += kButtonHeight + 30;
    x = kGridLeft;
    place(btnDetail[0], 1800);
    place(btnDetail[1], 1800);
}

void inv_StockMatDet::viewChanged() {
    forgetShown();
    showscreen();
}

void inv_StockMatDet::showscreen() {
    try {
        if (m_flag == MatrixItem)
            drawMatrix();
        else
            drawFourLines();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

// Rows are recognised by a change of itemrow from one record to the next, so the query must
// deliver the cells of a row together; a name that came back later would open a second block.
// Sizes are matched to columns by their position in the row, not by name.
void inv_StockMatDet::drawMatrix() {
    // Read before the grid is emptied, so that the user's line can be selected again after the
    // rebuild.
    const int rememberedLine = fGrid->maxRows() > 0 ? fGrid->activeRow() : 0;
    const Recordset rs = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT itemrow, itemcol, itemused, stock, onso, socut, onpo, pocut FROM "
                       "item WHERE uid = ? ORDER BY matrixseq"),
        {m_item});
    // Leaves before redraw is switched off, so the previous picture stays on screen.
    if (!rs.hasField(u"stock")) {
        Module1::showErrorMessage(3, QStringLiteral("The stock figures could not be read."));
        return;
    }
    grid::SheetModel& sheet = fGrid->sheet();
    sheet.setRedraw(false);
    fGrid->setMaxRows(0);
    fGrid->setMaxCols(1);
    fGrid->setText(1, 0, QStringLiteral(" "));
    fGrid->setColWidthChars(1, 9);
    sheet.setAlign(grid::Block::columns(1, 1), grid::CellAlign::Center);
    // Unset until the first record, which keeps "no row yet" apart from a row whose name is empty.
    std::optional<QString> currentRow;
    // One block before the first line, as each new row adds kBlockLines first: -6 becomes 1, then
    // 8, then 15.
    int firstLine = 1 - kBlockLines;
    int col = 2;
    for (Recordset r = rs; !r.eof(); r.moveNext()) {
        const QString rowName = r.text(u"itemrow");
        if (!currentRow || *currentRow != rowName) {
            currentRow = rowName;
            firstLine += kBlockLines;
            fGrid->setMaxRows(firstLine + kBlockLines - 1);
            fGrid->setText(1, firstLine, rowName);
            for (int i = 0; i < kBlockLines; ++i)
                fGrid->setText(0, firstLine + i, QString::fromLatin1(kBlock[i].label));
            col = 2;
        }
        // The grid widens only when a row has more sizes than those before it; column 1 holds the
        // row names, so sizes start at 2.
        if (col > fGrid->maxCols()) {
            fGrid->setMaxCols(col);
            fGrid->setColWidthChars(col, 6);
            sheet.setAlign(grid::Block::columns(col, col), grid::CellAlign::Right);
        }
        fGrid->setText(col, 0, r.text(u"itemcol"));
        // An unused size leaves its cells blank but still takes its column, which keeps later
        // sizes aligned between blocks.
        if (r.toBool(u"itemused")) {
            const double stock = r.toDouble(u"stock");
            const double onso = r.toDouble(u"onso");
            const double onpo = r.toDouble(u"onpo");
            const double pocut = r.toDouble(u"pocut");
            // With stock 10, on S/O 4, on P/O 5 and in transit 2, Available Sell is 10 - 4 = 6 and
            // Available Stock is 6 + 5 + 2 = 13. The picked quantity is shown but enters neither
            // sum.
            const double figures[kBlockLines] = {
                stock, onso,  r.toDouble(u"socut"),       stock - onso,
                onpo,  pocut, stock - onso + onpo + pocut};
            for (int i = 0; i < kBlockLines; ++i)
                fGrid->setText(col, firstLine + i, figureText(figures[i]));
        }
        ++col;
    }
    // The emphasis once every size column is there, so that it spans the whole line.
    for (int line = 1; line <= fGrid->maxRows(); ++line) {
        const BlockLine& look = kBlock[(line - 1) % kBlockLines];
        const grid::Block whole{1, line, fGrid->maxCols(), line};
        if (look.back.isValid())
            sheet.setBackColor(whole, look.back);
        sheet.setBold(whole, look.bold);
        if (look.text.isValid())
            sheet.setForeColor(whole, look.text);
        if (look.bottomLine.isValid())
            sheet.setBottomLineColor(whole, look.bottomLine);
    }
    sheet.setRedraw(true);
    // The new item may have fewer lines than the old one, in which case the remembered line is
    // dropped.
    if (rememberedLine > 0 && rememberedLine <= fGrid->maxRows())
        fGrid->setActiveCell(1, rememberedLine);
}

// A plain item or a group member: the four lines of the stock status popup.
void inv_StockMatDet::drawFourLines() {
    QList<FigureColumn> columns;
    forgetShown();
    const Figures found = readFigures(columns);
    // Cleared empties the grid, whereas a result other than Cleared or Read leaves the present
    // picture untouched.
    if (found == Figures::Cleared) {
        fGrid->setMaxRows(0);
        fGrid->setMaxCols(0);
    }
    if (found != Figures::Read)
        return;
    grid::SheetModel& sheet = fGrid->sheet();
    sheet.setRedraw(false);
    fGrid->setMaxRows(0);
    fGrid->setMaxCols(0);
    fGrid->setMaxRows(4);
    for (int line = 1; line <= 4; ++line)
        fGrid->setText(0, line, ribbonLine[line - 1]->text());
    int col = 0;
    for (const FigureColumn& c : columns) {
        ++col;
        fGrid->setMaxCols(col);
        fGrid->setColWidthChars(col, 6);
        sheet.setAlign(grid::Block::columns(col, col), grid::CellAlign::Right);
        fGrid->setText(col, 0, c.header);
        for (int line = 1; line <= 4; ++line)
            fGrid->setText(col, line, figureText(c.line[line - 1]));
    }
    sheet.setRedraw(true);
}

// The index matters for a matrix item only, where 0 opens S2 and 1 opens P4 for the whole item.
// Otherwise both buttons do the same and leave the choice to detailForLine().
void inv_StockMatDet::btnDetail_Click(int index) {
    if (m_flag != MatrixItem) {
        detailForLine();
        return;
    }
    try {
        stocklists::show(index == 0 ? stocklists::List::S2 : stocklists::List::P4, m_item, this,
                         ownerForm());
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
