#pragma once

#include <QStringList>
#include <vector>

class QLabel;
namespace grid {
class SpreadGrid;
}
using grid::SpreadGrid;

// The terminals whose orders the window posts, each with a tab of its own: 1 to kTerminalTabs.
inline constexpr int kTerminalTabs = 6;

// A line as a terminal's line grid shows it.
struct TabLine {
    QString item, description, color, size, ordered, um, unit, extended, dcPercent, dcAmount,
        commPercent, salesFactor;
    bool taxable = false;
    bool commission = false;
};

// What a terminal's tab shows of its latest order: the line grid and the three labels. A
// posting leaves what the tab is to show in lines and the labels' texts, and draw() puts it on
// the widgets. The window draws only when its events run, so it calls draw() just before: an
// order posted over another in between is never written to the widgets at all.
struct TerminalTab {
    TerminalTab() = default;
    TerminalTab(SpreadGrid* grid, QLabel* invNo, QLabel* custName, QLabel* total)
        : fGrid(grid), lblInvNo(invNo), lblCustName(custName), lblOrderTotal(total) {}

    SpreadGrid* fGrid = nullptr;
    QLabel* lblInvNo = nullptr;
    QLabel* lblCustName = nullptr;
    QLabel* lblOrderTotal = nullptr;
    // The grid's first rows that hold the texts every line shows alike ("0", "N", "nm"): an
    // order written over them leaves those cells alone.
    int alikeRows = 0;
    // The latest order's lines, and the labels' texts: its number, its customer, its total.
    std::vector<TabLine> lines;
    QString invNo, custName, orderTotal;
    bool linesChanged = false;
    bool labelsChanged = false;

    // Starts the lines of another order.
    void clearLines() {
        lines.clear();
        linesChanged = true;
    }
    // A line more, drawn at the next draw() even when the lines before it are drawn already.
    void addLine(TabLine line) {
        lines.push_back(std::move(line));
        linesChanged = true;
    }
    void setLabels(QString number, QString customer, QString total) {
        invNo = std::move(number);
        custName = std::move(customer);
        orderTotal = std::move(total);
        labelsChanged = true;
    }
    // What changed since the last draw, written to the grid and the labels.
    void draw();
};

// The 22 columns of a terminal's line grid.
namespace linegrid {

enum Column {
    ItemNo = 1,
    Description,
    Color,
    Size,
    Warehouse,
    Order,
    Ship,
    BackOrder,
    Um,
    UnitPrice,
    Extended,
    Taxable,
    DcPercent,
    DcAmount,
    DcAmtEntered,
    SubjToComm,
    CommPercent,
    ItemType,
    SalesFactor,
    AutoNum,
    EditFlag,
    MinPrice,
};

QStringList captions();
// Headings, column count and no rows.
void setUp(SpreadGrid* grid);

}  // namespace linegrid
