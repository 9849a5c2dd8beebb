#pragma once

#include <QString>

#include "common/report/PagedReport.h"
#include "reports/invregister/RegisterSelection.h"

// The summary of the invoiced items under a register: per item its quantity and amount over the
// lines of the selected invoices, after the heading "[ Invoice Detail ]".
namespace report {
class PageFlow;
}

namespace invregister {

struct ItemSummary {
    Selection selection;
    // Conditions on the header h after " AND " beyond the selection (kind, scope).
    QString conditions;
    // The lists draw the heading in MS Sans Serif, the registers by date in the report font.
    bool sansSerifHeading = false;
};

struct ItemSummaryQuery {
    QString sql;
    QVariantList params;
};
// Per item number its quantity and amount over the lines of the selected invoices.
ItemSummaryQuery itemSummaryQuery(const ItemSummary& s);

// Ends the register on the flow of its body: two empty lines, then, when asked for, the
// heading (on the page of the first row) and one row per item by item number; the first page
// that holds nothing of the register, only the summary (0 without a summary).
int writeItemSummary(report::PageFlow& flow, report::ReportReader& reader, const ItemSummary& s,
                     bool detail);

// The pages that hold only the summary carry its column headings in the page header, not the
// register's.
void headSummaryPages(report::PageHeader& header, int firstOwnPage);

}  // namespace invregister
