/*
 * Fits the shared ListingForm to purchases by vendor: the common vendor descriptor is taken first,
 * then given its captions and its link to the listings.
 */
#include "reports/purchvendor/po_rptpo1.h"

#include "reports/common/VendorHistoryForm.h"
#include "reports/purchvendor/PurchaseListings.h"

namespace {

listing::FormDescriptor purchaseForm() {
    listing::FormDescriptor d = listing::vendorHistoryForm(
        QStringLiteral("po_rptpo1"), QStringLiteral(" Purchase History Report By Vendor"));
    d.rangeCaption = QStringLiteral("Selected Vendor :");
    // The position is the number passed to the listing function below, so this order must match
    // PurchaseReport.
    d.reportTypes = {QStringLiteral("By Invoice"), QStringLiteral("By Item"),
                     QStringLiteral("By Invoice && Item")};
    d.defaultTitle = QStringLiteral("Purchase History Report By Vendor");
    d.listing = [](int report) -> const listing::ListingDescriptor& {
        return purchvendor::purchaseListing(purchvendor::PurchaseReport(report));
    };
    return d;
}

}  // namespace

po_rptpo1::po_rptpo1(QWidget* parent) : ListingForm(purchaseForm(), parent) {}
