#pragma once

#include <QString>

#include "ui/grid/Sheet.h"

namespace grid {

// "To Excel": the sheet's cells into an .xlsx workbook at path, one worksheet named
// workbookSheetName(sheetName), cell (c, r) of the sheet at row r and column c of the
// worksheet. A cell that shows a number or a date goes in as that number or date, with a
// number format that shows it as the sheet does, so that the workbook can sum and sort it:
// cells of the number kinds whose text reads as a number and date cells by their kind, the
// other cells when their whole text is a number or a date by shownValue (ShownValue.h); every
// other text is written as it stands. Check cells are 1 or 0; bold cells are bold and column
// widths are kept. Empty on success, else why the file could not be written.
QString exportWorkbook(const SheetModel& sheet, const QString& path, const QString& sheetName = {});

// A name a worksheet can take: the characters a sheet name cannot hold ([]:*?/\) become "_",
// apostrophes at either end are dropped and the name is cut to 31 characters; a blank name is
// "Sheet1", the name a spreadsheet gives the first sheet of a new workbook.
QString workbookSheetName(const QString& wanted);

}  // namespace grid
