#pragma once

#include "reports/common/GroupedListing.h"

// The payable history by vendor: the vendors with payables documents of a period, each with its
// invoices, optionally grouped by a vendor field. Under "All Vendors" the vendors are joined by
// LEFT JOIN, so that a document of an unknown or empty vendor number heads its own block; the
// other selections take only vendors on file.
namespace aphistory {

const listing::ListingDescriptor& payableListing(bool allVendors);

// The rows each vendor prints: its invoices, and grouped only those the payables forms wrote.
QString invoiceRows(bool grouped);

}  // namespace aphistory
