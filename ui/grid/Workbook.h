#pragma once

#include <QString>

#include "ui/grid/Sheet.h"

namespace grid {

// "To Excel": the sheet's cells into an .xlsx workbook at path, one worksheet named
// workbookSheetName(sheetName). The worksheet's first row is the caption row: row 0 of the sheet
// when it holds a caption over any column (bold when the sheet's headings are), else the
// sheet's title rows (the frozen rows at the top) made into one row, each column's title lines
// one over the other in its own cell. The sheet's rows follow in their order, column c staying
// column c. Rules (cells of dashes or equal signs only) are blank cells and a rule row of the
// titles is left out; a label run on as a rule keeps only the label. A closing row (one kept
// with the row before it: a total) that follows a row of data is written after a blank row, so
// that a SUM over the data rows counts each figure once.
// A column's cells keep one type: cells of the number kinds whose text reads as a number go in
// as numbers, date cells as dates, check cells as 1 or 0 and code cells as texts whatever their
// digits; the other cells of a column go in as numbers only when every one of them that holds
// text is a number by shownValue (ShownValue.h: no leading zero), as dates when every one is a
// date, and as texts otherwise, so that memos stay texts. Title rows are texts and no part of
// their columns' type. Numbers and dates carry a number format that shows them as the sheet
// does; bold cells are bold and column widths are kept; blank cells are left out. Empty on
// success, else why the file could not be written.
QString exportWorkbook(const SheetModel& sheet, const QString& path, const QString& sheetName = {});

// A name a worksheet can take: the characters a sheet name cannot hold ([]:*?/\) become "_",
// apostrophes at either end are dropped and the name is cut to 31 characters; a blank name is
// "Sheet1", the name a spreadsheet gives the first sheet of a new workbook.
QString workbookSheetName(const QString& wanted);

}  // namespace grid
