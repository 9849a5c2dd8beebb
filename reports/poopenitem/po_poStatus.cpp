#include "reports/poopenitem/po_poStatus.h"

namespace {

openorders::FormDescriptor purchaseForm() {
    openorders::FormDescriptor d;
    d.objectName = QStringLiteral("po_poStatus");
    d.caption = QStringLiteral(" Open Purchase Order Report By Item");
    d.criteria = openorders::CriteriaDescriptor::purchases();
    d.detailTitle = QStringLiteral("Detail (Vendor# , Ord# , Orderdate , Qty)");
    d.hiddenCheckName = QStringLiteral("Check1");
    d.hiddenCheckCaption = QStringLiteral("Include Quantity received");
    d.printerList = true;
    d.exitButton = true;
    return d;
}

}  // namespace

po_poStatus::po_poStatus(QWidget* parent) : OpenOrderForm(purchaseForm(), parent) {}
