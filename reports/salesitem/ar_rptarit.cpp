/*
 * Describes the item sales report to the shared ItemHistoryForm, which gets the finished
 * descriptor from the constructor and supplies the behaviour.
 */
#include "reports/salesitem/ar_rptarit.h"

#include "common/report/FieldCatalogues.h"

namespace {

itemhistory::FormDescriptor formDescriptor() {
    itemhistory::FormDescriptor d;
    d.objectName = QStringLiteral("ar_rptarit");
    d.caption = QStringLiteral(" Sales Report By Item");
    // The descriptor holds just the address, so the object salesKind() refers to must live as long
    // as the form.
    d.kind = &itemhistory::salesKind();
    d.criteria = report::itemCriteria(QStringLiteral("2. Select Criteria "),
                                      report::catalogue::salesHistoryItems());
    d.rangeCaption = QStringLiteral("Selected Item :");
    d.groupCaptions = {QStringLiteral("NONE"), QStringLiteral("Product Line"),
                       QStringLiteral("Group Name")};
    d.defaultTitle = QStringLiteral("Sales Report By Item");
    d.printerWidthTwips = 3015;
    return d;
}

}  // namespace

ar_rptarit::ar_rptarit(QWidget* parent) : ItemHistoryForm(formDescriptor(), parent) {}
