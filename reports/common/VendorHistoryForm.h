#pragma once

#include "reports/common/ListingForm.h"

namespace listing {

// What the payable and the purchase history by vendor forms share: the name and caption given,
// 7005 twips wide, the vendors under "2. Select Criteria " and the vendor group captions.
FormDescriptor vendorHistoryForm(const QString& objectName, const QString& caption);

}  // namespace listing
