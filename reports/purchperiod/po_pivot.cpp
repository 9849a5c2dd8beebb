/*
 * Sets up the shared PeriodForm for purchases, with vendors in the role of the masters. The
 * descriptor is complete before the base constructor receives it, and the class adds nothing
 * further.
 */
#include "reports/purchperiod/po_pivot.h"

#include "common/report/FieldCatalogues.h"

namespace {

crosstab::FormDescriptor purchaseForm() {
    using crosstab::RowKey;
    crosstab::FormDescriptor d;
    d.objectName = QStringLiteral("po_pivot");
    d.caption = QStringLiteral(" Purchase History Report By Period");
    d.kind = crosstab::Kind::Purchases;
    d.items = report::periodItemCriteria(QStringLiteral("2. Select Items to Include "));
    // Starts from the customer criteria and replaces the parts that differ for vendors. The
    // assignments to masters below must stay after this line, or it would overwrite them; a field
    // not named there keeps its customer value.
    d.masters = report::profitCustomerCriteria(QStringLiteral("3. Select Vendor to Include"));
    d.masters.optionCaptions = {QStringLiteral("All Vendors"), QStringLiteral("Selected Vendor No"),
                                QStringLiteral("Filter By")};
    d.masters.filter = report::catalogue::purchaseVendors();
    d.masters.lookup = report::vendorLookup();
    d.masters.optionName = QStringLiteral("Option7");
    d.masters.frameName = QStringLiteral("Frame9");
    d.masters.lookupButtonName = QStringLiteral("btnbrowseCust");
    d.masterFrameName = QStringLiteral("Frame8");
    d.masterRangeCaption = QStringLiteral(" Selected Vendor :");
    d.measureCaptions = {QStringLiteral("Purchase Amount"), QStringLiteral("Purchase Qty")};
    d.typeCaptions = {QStringLiteral("Purchase Only"), QStringLiteral("Debit Only"),
                      QStringLiteral("Purchase+Debit")};
    d.rowCaptions = {QStringLiteral("Item No"), QStringLiteral("Vendor No")};
    // Runs parallel to rowCaptions: "Item No" goes with RowKey::Item, "Vendor No" with
    // RowKey::Master. Reorder both lists together.
    d.rowKeys = {RowKey::Item, RowKey::Master};
    d.keyCaptions = {QStringLiteral("Item No"), QStringLiteral("Vendor No")};
    d.nameCaptions = {QStringLiteral("Item Name"), QStringLiteral("Vendor Name")};
    d.columnCaptions = {"Month", "Quarter", "Year"};
    // A copy, so columnCaptions must be filled first; a later change to one list does not reach
    // the other.
    d.columnSetCaptions = d.columnCaptions;
    d.defaultTitle = QStringLiteral("Purchase History Report By Period");
    return d;
}

}  // namespace

po_pivot::po_pivot(QWidget* parent) : PeriodForm(purchaseForm(), parent) {}
