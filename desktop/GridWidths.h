#pragma once

#include <QString>

namespace grid {
class SpreadGrid;
}

namespace Module1 {

// The column widths saved for an entry grid (its set_gridwidth row, by the grid's setup name
// such as "fgridso") applied to the grid as it opens: a value of 0 or more divided by 1000
// becomes the column's width (0 hides it); a negative, empty or missing value keeps the
// designed width. A step that fails shows message 1 and the next one runs. Only columns 1 to
// lastColumn take their saved width.
void applyGridWidths(grid::SpreadGrid& grid, const QString& formName, int lastColumn = 20);

}  // namespace Module1
