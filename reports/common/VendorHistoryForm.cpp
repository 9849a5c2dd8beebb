/*
 * Fills the descriptor shared by the vendor history forms: the caller gives the object name and
 * caption, the width, vendor criteria and group captions are fixed here, and whatever is not set
 * keeps the default of FormDescriptor.
 */
#include "reports/common/VendorHistoryForm.h"

#include "common/report/FieldCatalogues.h"

namespace listing {

FormDescriptor vendorHistoryForm(const QString& objectName, const QString& caption) {
    FormDescriptor d;
    d.objectName = objectName;
    d.caption = caption;
    d.widthTwips = 7005;
    d.criteria.frameCaption = QStringLiteral("2. Select Criteria ");
    d.criteria.optionCaptions = {QStringLiteral("All Vendors"),
                                 QStringLiteral("Selected Vendor No"), QStringLiteral("Filter By")};
    d.criteria.filter = report::catalogue::purchaseVendors();
    d.criteria.lookup = report::vendorLookup();
    d.groupCaptions = {"NONE", "City", "State", "Vendor Type", "Custom Field1", "Custom Field2"};
    return d;
}

}  // namespace listing
