/*
 * Describes the sales cross-tab by period to the shared PeriodForm: the filters, the captions and
 * what a row can stand for. The constructor passes the descriptor on, and several of its lists
 * belong together by position.
 */
#include "reports/salesperiod/so_pivot.h"

#include "common/report/FieldCatalogues.h"

namespace {

crosstab::FormDescriptor salesForm() {
    using crosstab::RowKey;
    crosstab::FormDescriptor d;
    d.objectName = QStringLiteral("so_pivot");
    d.caption = QStringLiteral(" Sales Report By Period");
    d.kind = crosstab::Kind::Sales;
    d.items = report::periodItemCriteria(QStringLiteral("2. Select Items to Include "));
    d.masters = report::profitCustomerCriteria(QStringLiteral("3. Select Customer to Include"));
    // These names replace those that come with the customer criteria, so they must be set after
    // the assignment above.
    d.masters.optionName = QStringLiteral("Option7");
    d.masters.frameName = QStringLiteral("Frame9");
    d.masters.lookupButtonName = QStringLiteral("btnbrowseCust");
    d.masterFrameName = QStringLiteral("Frame8");
    d.masterRangeCaption = QStringLiteral(" Selected Customer :");
    d.measureCaptions = {QStringLiteral("Sales Amount"), QStringLiteral("Sales Qty")};
    d.typeCaptions = {QStringLiteral("Sales Only"), QStringLiteral("Credit Only"),
                      QStringLiteral("Sales+Credit")};
    d.paidCaptions = {QStringLiteral("Paid Only"), QStringLiteral("Unpaid Only"),
                      QStringLiteral("Paid+Unpaid ")};
    // Runs parallel to paidCaptions: entry 1 is the text for "Unpaid Only".
    d.paidTexts = {QStringLiteral("Used Invoices:Paid"), QStringLiteral("Used Invoices:Unpaid"),
                   QStringLiteral("Used Invoices:Paid+Unpaid")};
    d.rowCaptions = {QStringLiteral("Item No"), QStringLiteral("Customer No"),
                     QStringLiteral("Salesman")};
    // Rows, keys, key captions and name captions share one index: 1 means "Customer No",
    // RowKey::Master, "Cust No" and "Cust Name". A new kind of row needs an entry in all four.
    d.rowKeys = {RowKey::Item, RowKey::Master, RowKey::Salesman};
    d.keyCaptions = {QStringLiteral("Item No"), QStringLiteral("Cust No"),
                     QStringLiteral("Salesman")};
    d.nameCaptions = {QStringLiteral("Item Name"), QStringLiteral("Cust Name"),
                      QStringLiteral("Salesman Name")};
    d.columnCaptions = {"Month",       "Quarter", "Year",    "Customer State",
                        "Customer No", "Item No", "Salesman"};
    // A second wording of the seven column choices in the same order, so "State" answers to
    // "Customer State" at index 3.
    d.columnSetCaptions = {"Month", "Quarter", "Year", "State", "Customer #", "Item #", "Salesman"};
    d.defaultTitle = QStringLiteral("Sales Report By Period");
    return d;
}

}  // namespace

so_pivot::so_pivot(QWidget* parent) : PeriodForm(salesForm(), parent) {}
