#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

#include "docprint/common/CodeColumns.h"

struct CompanyHeader;

namespace page {
class PageWriter;
}

// The head of the grouped sheets that a print run stamps over every finished page at fixed
// heights (title from 720, the account bar from 4320, its values at 4997, the line frame from
// 5544, the column captions' rule at 6221, the body below from a top margin of 6400), and that a
// preview draws in the page flow. The texts are the sheet's own; the picking sheet by
// description and the purchase order by description share the drawing.
namespace sheethead {

struct Texts {
    QString title;                // "PICKING SHEET"
    QStringList dateCaptions;     // over the date box's two columns
    QStringList dateCells;        // the date and the document number
    QStringList addressCaptions;  // over the two address columns
    QStringList addressCells;     // the two addresses, lines split by "\r"
    QStringList barCaptions;      // the seven columns of the account bar
    QStringList barCells;         // its values
    QString columnCaptions;       // the captions row over the lines, as a row text
    // The account bar's columns: seven on the picking sheet, five on the purchase order.
    QString barFormat = codecols::kReferenceBarFormat.toString();
};

enum class Mode {
    Flow,   // a preview page: each part below the one before, the frame to the bottom margin
    Fixed,  // the overlay of a printed page: the fixed heights, the frame to 720 above the foot
};

struct Places {
    int top = 0;       // where the title stands; the company block goes there
    QPoint pageLabel;  // right after "Page:     ", for the page number
    // The room of the company block: up to the date box, down to the addresses.
    int companyRight = 0;
    int companyBottom = 0;
};

// Draws the head; a flow head starts at top when given, else at the current position. Leaves
// Courier New 12, not bold, alignment 6, no table borders, y 400 below the captions' rule.
Places draw(page::PageWriter& w, const Texts& texts, Mode mode, std::optional<int> top = {});

// The company block from the left margin at top: the name in bold namePoints (24 on a printed
// page) one of its lines lower, the address, telephone and fax lines in 10 pt at 80 % line
// spacing, kept left of right and above bottom (0: the right margin, no bottom; see headfit).
void companyBlock(page::PageWriter& w, const CompanyHeader& company, int top,
                  double namePoints = 24, int right = 0, int bottom = 0);

}  // namespace sheethead
