#pragma once

#include <memory>

#include "ui/grid/Sheet.h"
#include "ui/page/CodeWidth.h"
#include "ui/page/Document.h"

class QPagedPaintDevice;

namespace page {
class PrintSink;
struct PageRange;
}  // namespace page

// A sheet printed: the same page document as every other printed page of the programs, so
// that the spread preview, the printer, PDF and the tests share one path.
//  - The print area is the whole sheet, or the columns and rows up to the last that hold data
//    (print.useDataMax). Hidden columns do not print.
//  - Each page heads with the print header (its codes, "/p" and "/pc" filled in), then the
//    column headings (print.colHeaders), then the frozen top rows, repeated on every page,
//    then as many rows as fit above the bottom margin and the footer. A page does not end on a
//    row kept with its next (a group's heading) nor start on a row kept with its previous (a
//    group's closing or total row): such rows move to the next page together, unless together
//    they are taller than a page. Columns too wide for one page go on further pages: all rows
//    of the first columns first, then the next columns, each page of columns led by the key
//    columns (print.keyCols) when they leave room for others.
//  - Cell texts keep their alignment, bold and size (a row without a height of its own is as
//    tall as its largest text needs); a text too wide for its cell runs on over the
//    empty cells to its right when the sheet's overflow is on, and is cut at the cell's edge
//    otherwise. Grid lines, the border, heading shading and cell colours follow the options.
namespace grid {

std::shared_ptr<const page::Document> renderSheet(const SheetModel& sheet);

// The number of pages the sheet prints on (its PrintPageCount).
int printPageCount(const SheetModel& sheet);

// The print action: the whole sheet on the system's printer of that name (empty: the default,
// through paintSheet), or into the sink set with setSheetPrintSink (tests, PDF). False when
// nothing could be printed.
bool printSheet(const SheetModel& sheet, const QString& printer = {});
// Why the last printSheet on the system's printer failed, as the print system said it.
QString printSheetError();
// Draws the pages of the range of a sheet's document on a paged device (a printer, a PDF
// writer at any resolution), the same pages page::paintDocument draws, letter on the full
// sheet, with most cell texts drawn from their fonts' glyphs instead of being laid out one by
// one. False when the painter cannot start.
bool paintSheet(const page::Document& doc, const page::PageRange& range, QPagedPaintDevice& device);
// Where printSheet sends its pages (not owned); null is the system's printers.
void setSheetPrintSink(page::PrintSink* sink);
page::PrintSink* sheetPrintSink();

// Column widths, in the sheet's own units, that print texts whole in the sheet's font with a
// cell's padding: for a builder that widens its columns to what they hold.
class ColumnFit {
public:
    explicit ColumnFit(const SheetModel& sheet);
    ~ColumnFit();
    double width(QStringView text, bool bold = false);
    // A width in twips (a page's room between its margins) in the sheet's units.
    double units(double twips) const;

private:
    struct Fonts;
    std::unique_ptr<Fonts> m_fonts;
};

// A column of codes or document numbers, the same rule as the page writer's code columns:
// widened to hold the widest code (page::widestCode) whole on one line in the sheet's font's
// bold face (a code in a bold heading or total too), the width it gains taken from the giver
// column (the name or description beside it, 0 none), which keeps a quarter of its width.
// length: the longest code the column holds (page::kTermsLength for the terms).
void fitCodeColumn(SheetModel& sheet, int col, int giver = 0, int length = page::kCodeLength);

}  // namespace grid
