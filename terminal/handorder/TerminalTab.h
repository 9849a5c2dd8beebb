#pragma once

#include <QStringList>

class QLabel;
namespace grid {
class SpreadGrid;
}
using grid::SpreadGrid;

// The terminals whose orders the window posts, each with a tab of its own: 1 to kTerminalTabs.
inline constexpr int kTerminalTabs = 6;

// What a terminal's tab shows of its latest order: the line grid and the three labels.
struct TerminalTab {
    SpreadGrid* fGrid = nullptr;
    QLabel* lblInvNo = nullptr;
    QLabel* lblCustName = nullptr;
    QLabel* lblOrderTotal = nullptr;
    // The grid's first rows that hold the texts every line shows alike ("0", "N", "nm"): an
    // order written over them leaves those cells alone.
    int alikeRows = 0;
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
