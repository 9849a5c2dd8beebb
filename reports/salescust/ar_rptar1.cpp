/*
 * Fills the descriptor from which the shared ListingForm makes the customer sales report's form,
 * and maps the form's report number to one of the listings of SalesListings. The constructor just
 * passes the finished descriptor to the base class.
 */
#include "reports/salescust/ar_rptar1.h"

#include "common/report/FieldCatalogues.h"
#include "reports/salescust/SalesListings.h"

namespace {

listing::FormDescriptor salesForm() {
    listing::FormDescriptor d;
    d.objectName = QStringLiteral("ar_rptar1");
    d.caption = QStringLiteral(" Sales Report By Customer");
    d.widthTwips = 6840;
    d.criteria.frameCaption = QStringLiteral("2. Select Criteria ");
    d.criteria.optionCaptions = {QStringLiteral("All Customers"),
                                 QStringLiteral("Selected Customer No"),
                                 QStringLiteral("Filter By")};
    d.criteria.filter = report::catalogue::salesCustomers();
    d.criteria.lookup = report::customerLookup();
    d.rangeCaption = QStringLiteral("Selected Cust No :");
    d.reportTypes = {QStringLiteral("By Invoice"), QStringLiteral("By Item")};
    // "NONE" comes first, so each caption sits one place after its column: "City" at 1 belongs to
    // "city" at 0 of the listing's groupColumns.
    d.groupCaptions = {"NONE",        "City",          "State",         "Country",
                       "Salesperson", "Customer Type", "Custom Field1", "Custom Field2"};
    d.defaultTitle = QStringLiteral("Sales Report By Customer");
    d.memoChecks = true;
    d.creditTitle = QStringLiteral("Credit Report By Customer");
    d.invoiceTitle = QStringLiteral("Sales Report By Customer (Invoice Only)");
    // Report type by 3 plus: 0 every document but deposits, 1 invoices only, 2 credit memos only.
    d.listing = [](int report) -> const listing::ListingDescriptor& {
        using salescust::SalesReport;
        // A cast to the enum would not do, because its item half has credit memos before invoices.
        // By Item (1) with credit memos (2) gives 1 * 3 + 2 = 5, which is ByItemCmOnly, enum value
        // 4.
        static const SalesReport reports[] = {
            SalesReport::ByInvoice, SalesReport::ByInvoiceInvOnly, SalesReport::ByInvoiceCmOnly,
            SalesReport::ByItem,    SalesReport::ByItemInvOnly,    SalesReport::ByItemCmOnly};
        return salescust::salesListing(reports[report]);
    };
    return d;
}

}  // namespace

ar_rptar1::ar_rptar1(QWidget* parent) : ListingForm(salesForm(), parent) {}
