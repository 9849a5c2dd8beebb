#pragma once

#include <QString>

#include "ui/grid/Sheet.h"

namespace grid {

// "To Excel": the sheet's cells into an .xlsx workbook at path, one worksheet, cell (c, r) of
// the sheet at row r and column c of the worksheet. Texts are written as they stand; cells of
// the number kinds whose text reads as a number are written as that number, date cells as
// dates, check cells as 1 or 0; bold cells are bold and column widths are kept. Empty on
// success, else why the file could not be written.
QString exportWorkbook(const SheetModel& sheet, const QString& path, const QString& sheetName = {});

}  // namespace grid
