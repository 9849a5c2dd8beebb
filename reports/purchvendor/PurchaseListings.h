#pragma once

#include "reports/common/GroupedListing.h"

// The three layouts of the purchase history by vendor, in the order of the report type buttons.
namespace purchvendor {

enum class PurchaseReport { ByInvoice, ByItem, ByInvoiceAndItem };

const listing::ListingDescriptor& purchaseListing(PurchaseReport report);

}  // namespace purchvendor
