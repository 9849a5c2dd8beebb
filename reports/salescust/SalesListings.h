#pragma once

#include "reports/common/GroupedListing.h"

// The six listings of the sales report by customer: by invoice or by item, of every document
// but deposits, of sales invoices only or of credit memos only.
namespace salescust {

enum class SalesReport {
    ByInvoice,
    ByInvoiceInvOnly,
    ByInvoiceCmOnly,
    ByItem,
    ByItemCmOnly,
    ByItemInvOnly
};

const listing::ListingDescriptor& salesListing(SalesReport report);

}  // namespace salescust
