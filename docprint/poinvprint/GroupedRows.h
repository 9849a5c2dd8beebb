#pragma once

#include <QString>
#include <functional>

#include "docprint/common/DocumentJob.h"
#include "docprint/common/GroupWalk.h"

// The body of the grouped receipt styles: the receipt's lines walked into groups of the same
// name and unit price, each drawn once it is closed as a group row (quantity, name, price,
// amount) and a members row.
namespace poinv {

using grouping::kGroupCaptions;
using grouping::kGroupColumns;
using grouping::kGroupFormat;
using grouping::kMembersFormat;

struct GroupedRows {
    // The group name of a line (the item number's stem, the description).
    std::function<QString(const Recordset& line)> name;
    bool boldGroups = false;
    // Whether a page is full once y passes the page-break line (tested after every line), or
    // the rows flow on to the next page by themselves.
    bool pageChecks = true;

    // The lines from the cursor; true when the page filled with the receipt going on.
    bool body(docjob::Job& job, Recordset& lines) const;
    void drawGroup(docjob::Job& job, const grouping::Group& group) const;
};

// A preview page of a grouped style after the run: the company block from the head's top, the
// name at 20 points, no page number.
void stampGroupedPreview(page::PageWriter& w, const LayoutContext& ctx,
                         const docjob::RunMarks& marks, int n, int count);

// The sum of the lines' received quantities, rounded to a whole number, half to even, after
// each addition (2.5 and 2.5 give 4); the cursor is left on the first line.
double piecesTotal(Recordset& lines);

}  // namespace poinv
