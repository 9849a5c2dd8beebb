/*
 * Describes the purchase history by item to the shared ItemHistoryForm: the constructor builds a
 * descriptor and passes it to the base class, and the form adds no behaviour of its own.
 */
#include "reports/purchitem/po_rptpoit.h"

#include "common/report/FieldCatalogues.h"

namespace {

itemhistory::FormDescriptor formDescriptor() {
    itemhistory::FormDescriptor d;
    d.objectName = QStringLiteral("po_rptpoit");
    d.caption = QStringLiteral(" Purchase History Report By Item");
    // Only the address is stored, so the object behind purchaseKind() must live as long as the
    // descriptor is used.
    d.kind = &itemhistory::purchaseKind();
    // The typed values lose their trailing blanks only.
    d.criteria = report::itemCriteria(QStringLiteral("2. Select Criteria "),
                                      report::catalogue::purchaseHistoryItems());
    d.rangeCaption = QStringLiteral("Selected Item :");
    d.groupCaptions = {QStringLiteral("NONE"), QStringLiteral("Product Line"),
                       QStringLiteral("Group Name"), QStringLiteral("Catagory1"),
                       QStringLiteral("Catagory2")};
    d.defaultTitle = QStringLiteral("Purchase History Report By Item");
    d.printerWidthTwips = 3015;
    return d;
}

}  // namespace

po_rptpoit::po_rptpoit(QWidget* parent) : ItemHistoryForm(formDescriptor(), parent) {}
