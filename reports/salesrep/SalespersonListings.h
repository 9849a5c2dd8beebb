#pragma once

#include "common/lookup/mm_lookup.h"
#include "common/report/CriteriaPanel.h"
#include "reports/common/GroupedListing.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The sales of each salesperson in a period: the documents by invoice (each salesperson's
// invoices and credit memos), or the items summed over them; and, grouped by a field of each
// document's customer, the documents of every salesperson on pages of their own.
namespace salesrep {

enum class SalespersonReport { ByInvoice, ByItem };

const listing::ListingDescriptor& salespersonListing(SalespersonReport report);

// The salesperson lookup of the range boxes, and the filter rows over the invoice's customer
// and the invoice's salesperson.
lookup::LookupDefinition salespersonLookup();
report::FilterDescriptor salespersonFilter();

// By item: the salespersons are those of the run's period's invoices and credit memos (the item
// sums take every document but deposits); appended to the run's masterWhere.
void onlyInvoiceSalespersons(listing::ListingRun& run);

// The customer columns the grouped layout groups by, by the group list's index from 1.
const QStringList& customerGroupColumns();

// The grouped layout: per salesperson (a new page after the first) its documents of the period
// ordered by the group value of their customer ("Not Found" without one), then by number, with
// group headings and totals, the salesperson's total and the report's. The run's masterWhere
// narrows the salespersons, its rowWhere the documents printed.
void writeGroupedBySalesperson(page::PageWriter& writer, report::ReportReader& reader,
                               const listing::ListingRun& run);
listing::ListingQuery groupedQuery(const listing::ListingRun& run);

}  // namespace salesrep
