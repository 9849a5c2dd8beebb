/*
 * Sets up the shared item history form as the inventory adjustment report: formDescriptor gathers
 * the captions, criteria and report kind, and the constructor passes them to ItemHistoryForm,
 * adding no behaviour of its own.
 */
#include "reports/adjustrpt/inv_rptinvaj.h"

#include "common/report/FieldCatalogues.h"

namespace {

itemhistory::FormDescriptor formDescriptor() {
    itemhistory::FormDescriptor d;
    d.objectName = QStringLiteral("inv_rptinvaj");
    d.caption = QStringLiteral(" Inventory Adjustment Report");
    // Only the address is stored, so the kind object has to outlive the descriptor.
    d.kind = &itemhistory::adjustmentKind();
    d.criteria = report::itemCriteria(QStringLiteral("2. Select Criteria "),
                                      report::catalogue::adjustmentItems());
    d.rangeCaption = QStringLiteral("Selected Item No :");
    d.groupCaptions = {QStringLiteral("NONE"), QStringLiteral("Product Line"),
                       QStringLiteral("Group Name")};
    d.defaultTitle = QStringLiteral("Inventory Adjustment Report");
    d.periodFromMonthStart = true;
    d.loadFailureText = QStringLiteral("3");
    d.failureUnderProgramTitle = true;
    return d;
}

}  // namespace

inv_rptinvaj::inv_rptinvaj(QWidget* parent) : ItemHistoryForm(formDescriptor(), parent) {}
