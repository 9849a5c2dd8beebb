#pragma once

#include <QString>

#include "reports/invregister/RegisterSelection.h"

// The summary of the invoiced items under a register: per item its quantity and amount over the
// lines of the selected invoices, after the heading "[ Invoice Detail ]".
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

// Two empty lines, then, when asked for, the heading and one row per item by item number.
void writeItemSummary(page::PageWriter& w, report::ReportReader& reader, const ItemSummary& s,
                      bool detail);

}  // namespace invregister
