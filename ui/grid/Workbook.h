#pragma once

#include <QString>

#include "ui/grid/Sheet.h"

namespace grid {

// "To Excel": the sheet's cells into an .xlsx workbook at path, one worksheet named
// workbookSheetName(sheetName). A sheet with a caption row (row 0 holding a caption over any
// column) has it as the worksheet's first row, bold when the sheet's headings are, and cell
// (c, r) at row r + 1; without one, cell (c, r) is at row r. Column c is column c either way.
// A column's cells keep one type: cells of the number kinds whose text reads as a number go in
// as numbers, date cells as dates, check cells as 1 or 0; the other cells of a column go in as
// numbers only when every one of them that holds text is a number by shownValue (ShownValue.h:
// no leading zero), as dates when every one is a date, and as texts otherwise, so that ZIP
// codes, document numbers and memos stay texts. The frozen rows at the top (title rows) are
// texts and no part of their columns' type. Numbers and dates carry a number format that shows
// them as the sheet does; bold cells are bold and column widths are kept; blank cells are left
// out. Empty on success, else why the file could not be written.
QString exportWorkbook(const SheetModel& sheet, const QString& path, const QString& sheetName = {});

// A name a worksheet can take: the characters a sheet name cannot hold ([]:*?/\) become "_",
// apostrophes at either end are dropped and the name is cut to 31 characters; a blank name is
// "Sheet1", the name a spreadsheet gives the first sheet of a new workbook.
QString workbookSheetName(const QString& wanted);

}  // namespace grid
