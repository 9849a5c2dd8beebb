#pragma once

// A terminal's tab of the order window, made apart from the window: its line grid set up as the
// window's, its three labels, nothing shown yet.
#include <QLabel>

#include "terminal/handorder/TerminalTab.h"
#include "ui/grid/SpreadGrid.h"

struct FreshTab {
    FreshTab() { linegrid::setUp(&grid); }
    SpreadGrid grid;
    QLabel invNo, custName, total;
    TerminalTab tab{&grid, &invNo, &custName, &total};
};
