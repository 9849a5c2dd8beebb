#pragma once

#include "desktop/so/OrderLineGrid.h"
#include "ui/grid/SpreadGrid.h"

// The design width of an order line grid's column, in characters, as the forms fit it to the
// column's longest value before any saved widths.
inline double lineGridDesignWidth(int col) {
    grid::SpreadGrid grid;
    solines::setUp(grid, QStringLiteral("Color"), QStringLiteral("Size"));
    solines::fitColumns(grid);
    return grid.colWidthChars(col);
}
