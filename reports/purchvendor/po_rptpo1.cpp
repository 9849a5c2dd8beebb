#include "reports/purchvendor/po_rptpo1.h"

#include "common/report/FieldCatalogues.h"
#include "reports/purchvendor/PurchaseListings.h"

namespace {

listing::FormDescriptor purchaseForm() {
    listing::FormDescriptor d;
    d.objectName = QStringLiteral("po_rptpo1");
    d.caption = QStringLiteral(" Purchase History Report By Vendor");
    d.widthTwips = 7005;
    d.criteria.frameCaption = QStringLiteral("2. Select Criteria ");
    d.criteria.optionCaptions = {QStringLiteral("All Vendors"),
                                 QStringLiteral("Selected Vendor No"), QStringLiteral("Filter By")};
    d.criteria.filter = report::catalogue::purchaseVendors();
    d.criteria.lookup = report::vendorLookup();
    d.rangeCaption = QStringLiteral("Selected Vendor :");
    d.reportTypes = {QStringLiteral("By Invoice"), QStringLiteral("By Item"),
                     QStringLiteral("By Invoice && Item")};
    d.groupCaptions = {"NONE", "City", "State", "Vendor Type", "Custom Field1", "Custom Field2"};
    d.defaultTitle = QStringLiteral("Purchase History Report By Vendor");
    d.listing = [](int report) -> const listing::ListingDescriptor& {
        return purchvendor::purchaseListing(purchvendor::PurchaseReport(report));
    };
    return d;
}

}  // namespace

po_rptpo1::po_rptpo1(QWidget* parent) : ListingForm(purchaseForm(), parent) {}
