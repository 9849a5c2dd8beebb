#include "reports/soopenitem/so_soStatus.h"

namespace {

openorders::FormDescriptor salesForm() {
    openorders::FormDescriptor d;
    d.objectName = QStringLiteral("so_soStatus");
    d.caption = QStringLiteral(" Open Sales Order Report By Item");
    d.criteria = openorders::CriteriaDescriptor::sales();
    d.detailTitle = QStringLiteral("Detail(Cust# , Order# , Orderdate , Qty)");
    d.hiddenCheckName = QStringLiteral("ckMatrix");
    d.hiddenCheckCaption = QStringLiteral("Matrix Detail Report");
    return d;
}

}  // namespace

so_soStatus::so_soStatus(QWidget* parent) : OpenOrderForm(salesForm(), parent) {}
