/*
 * Shows four stock lines in a small popup whose size follows its content. showscreen() reads the
 * figures through the base class, fills one grid column per figure column and then calls
 * setColumns(), which fixes the widths. The height is set apart from that by setHeight(), which
 * selectChanged() and classified() call to uncover or hide the item controls at the bottom. The
 * two setters share m_windowWidth and m_windowHeight, so each can fix the full window size without
 * undoing the other's half.
 */
#include "desktop/in/inv_Stockdet.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using WindowPlacement::pixels;

namespace {

constexpr int kMargin = 30;
constexpr int kLineWidth = 1000;
constexpr int kRowHeight = 225;
constexpr int kColumnWidth = 625;
constexpr int kMaxColumns = 15;
// Equal to kMaxColumns * kColumnWidth (15 * 625), and kWideWindow is this plus kChrome; change
// them together or the window jumps in size between 15 and 16 columns.
constexpr int kWideGrid = 9375;
constexpr int kWideWindow = 11520;
constexpr int kChrome = 2145;  // everything of the window beside the grid
constexpr int kButtonWidth = 1000;
constexpr int kButtonHeight = 285;
// kChrome has to cover this 1045, the gap of 45, the 1000 of the buttons and a right margin of 55.
constexpr int kGridLeft = kMargin + kLineWidth + 15;
constexpr int kGridHeight = kRowHeight * 5 + 60;

}  // namespace

inv_Stockdet::inv_Stockdet(QWidget* parent) : StockPopup(ItemBoxRules{false, false, true}, parent) {
    setObjectName(QStringLiteral("inv_Stockdet"));
    setWindowTitle(QStringLiteral("Stock Status"));
    // The small type of a tool window, so that the captions fit the narrow one-column window.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    // The four ribbonLine buttons stand in for the row captions. They are placed one row height
    // below the top of the grid, past its header, so that each sits beside its line.
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setFixedHeight(pixels(kRowHeight));
    fGrid->setMaxCols(0);
    fGrid->setMaxRows(4);
    for (int r = 0; r <= 4; ++r)
        fGrid->sheet().setRowHeight(r, kRowHeight);
    btnDetail = new QPushButton(QStringLiteral("Detail.."), this);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    btnDetail->setFocusPolicy(Qt::NoFocus);
    btnDetail->setAutoDefault(false);
    connect(btnDetail, &QPushButton::clicked, this, &inv_Stockdet::btnDetail_Click);

    for (int i = 0; i < 4; ++i)
        ribbonLine[i]->setGeometry(pixels(kMargin), pixels(kMargin + kRowHeight * (i + 1)),
                                   pixels(kLineWidth), pixels(kRowHeight));
    ribbonSell->setGeometry(pixels(kMargin), pixels(1245), pixels(1300), pixels(255));
    ribbonStock->setGeometry(pixels(kMargin + 1315), pixels(1245), pixels(1300), pixels(255));
    // From here down the controls lie below the closed window height and are reached only by
    // making the window taller. The item box ends at 1860, within 1875, and the colour box at
    // 2190, within 2220.
    txtItemNo->setGeometry(pixels(kMargin), pixels(1575), pixels(1500), pixels(285));
    btnbrowseItem->setGeometry(pixels(kMargin + 1515), pixels(1575), pixels(330), pixels(285));
    lblColor->setGeometry(pixels(kMargin), pixels(1920), pixels(600), pixels(285));
    cmbColor->setGeometry(pixels(kMargin + 615), pixels(1905), pixels(1230), pixels(285));
    lblColor->hide();
    cmbColor->hide();
    setColumns(1);
}

// The starting height of 1560 stops short of the item box at 1575, so the popup opens with that
// part out of sight.
void inv_Stockdet::loadSteps() {
    setHeight(1560);
    ribbonLine[0]->setChecked(true);
    colourLines();
    setView(true);
}

void inv_Stockdet::setHeight(int twips) {
    m_windowHeight = twips;
    setFixedSize(pixels(m_windowWidth), pixels(m_windowHeight));
}

// The grid and window widths for the number of columns.
void inv_Stockdet::setColumns(int columns) {
    const bool wide = columns > kMaxColumns;
    m_gridWidth = wide ? kWideGrid : kColumnWidth * qMax(columns, 1);
    m_windowWidth = wide ? kWideWindow : m_gridWidth + kChrome;
    const Qt::ScrollBarPolicy bars = wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    fGrid->setHorizontalScrollBarPolicy(bars);
    fGrid->setVerticalScrollBarPolicy(bars);
    fGrid->setGeometry(pixels(kGridLeft), pixels(kMargin), pixels(m_gridWidth),
                       pixels(kGridHeight));
    // The buttons hang on the right edge of the grid and must be moved whenever its width changes.
    const int right = kGridLeft + m_gridWidth + 45;
    QPushButton* column[] = {ribbonAuto, ribbonSelect, btnClose, btnDetail};
    for (int i = 0; i < 4; ++i)
        column[i]->setGeometry(pixels(right), pixels(kMargin + i * (kButtonHeight + 15)),
                               pixels(kButtonWidth), pixels(kButtonHeight));
    setFixedSize(pixels(m_windowWidth), pixels(m_windowHeight));
}

// A plain item needs room for the item box only; the other kinds also get the colour row, 345
// twips more.
void inv_Stockdet::selectChanged(bool down) {
    if (m_flag == PlainItem)
        setHeight(down ? 1875 : 1530);
    else
        setHeight(down ? 2220 : 1530);
}

// The kind of item can change while the lower part is open, so the height is chosen again by the
// rules of selectChanged(), here from the flag passed in.
void inv_Stockdet::classified(int flag) {
    StockPopup::classified(flag);
    if (flag == PlainItem)
        setHeight(selectDown() ? 1875 : 1530);
    else
        setHeight(selectDown() ? 2220 : 1530);
}

void inv_Stockdet::showscreen() {
    const int rememberedLine = fGrid->maxRows() > 0 ? fGrid->activeRow() : 0;
    QList<FigureColumn> columns;
    const Figures found = readFigures(columns);
    if (found == Figures::Cleared)
        fGrid->setMaxCols(0);
    // Results other than Read end here, before the window is resized, so the widths of the last
    // drawing remain.
    if (found != Figures::Read)
        return;
    grid::SheetModel& sheet = fGrid->sheet();
    sheet.setRedraw(false);
    fGrid->setMaxCols(0);
    fGrid->setMaxRows(4);
    const QFontMetricsF metrics(fGrid->font());
    // setColWidthChars() wants characters, so the pixel width is converted back through the font's
    // average character. If the column came to 42 pixels and a character to 6, this would be (42 -
    // 6) / 6 = 6.
    const double chars = (pixels(kColumnWidth) - 6) / metrics.averageCharWidth();
    int col = 0;
    for (const FigureColumn& c : columns) {
        ++col;
        fGrid->setMaxCols(col);
        fGrid->setColWidthChars(col, chars);
        sheet.setAlign(grid::Block::columns(col, col), grid::CellAlign::Right);
        fGrid->setText(col, 0, c.header);
        // An unused column keeps its header and its place, with blank cells below.
        if (c.used)
            for (int line = 1; line <= 4; ++line)
                fGrid->setText(col, line, figureText(c.line[line - 1]));
    }
    setColumns(col);
    sheet.setRedraw(true);
    // The redraw lays the rows out at the font's height again: the short lines once more.
    for (int r = 1; r <= 4; ++r)
        sheet.setRowHeight(r, kRowHeight);
    // Without a column there is no cell to activate. The line is capped at 4, the number of lines
    // in this grid.
    if (rememberedLine > 0 && col > 0)
        fGrid->setActiveCell(1, qMin(rememberedLine, 4));
}

void inv_Stockdet::btnDetail_Click() {
    detailForLine();
}
