#pragma once

#include <QString>

#include "docprint/common/DocumentJob.h"

// The head of the receipt pages: the "PO RECEIPT" title, the date box, the vendor box, the
// reference box at a fixed height, the frame of the line area and the column heads.
namespace poinv {

struct HeadStyle {
    // The grouped styles write "Page:     " under the title, in 12 points, and draw from the
    // date box on with a left code; the standard one keeps the place in 10 points.
    bool pageLabel = false;
    bool boldCaptions = false;  // "DATE|INVOICE NO;" and "VENDOR"
    // The closing rules of the date and reference boxes stand this much above their rows.
    int raise = 0;
    // The second pass of a printed page: the title at the top margin of the page, the vendor's
    // phone under its address, the boxes at their fixed heights, the frame to the page's foot.
    bool printPass = false;
    QString columns;
    QString captions;
};

// Draws the head of one page: job.headerY is the page number's line, job.lineTop the top of
// the line area; the run keeps the title line (from its first head) and the page label.
void drawHead(docjob::Job& job, const HeadStyle& style);

// How far the reference box's values row reaches below its one line where a value wraps (an
// F.O.B. of words), twips: the printed pages' lines start lower by it.
int referenceGrowth(page::PageWriter& w, const Recordset& receipt);

// The vendor's address cell (with the phone line under it where asked): empty when the
// receipt's vendor is not on file.
QString vendorCell(const docjob::Job& job, bool withPhone);

}  // namespace poinv
