#pragma once

#include "docprint/common/StyleSetupDialog.h"

namespace sopick {

// The picking sheet style dialog mm_PickSheetStyleSetup: the seven styles and their
// descriptions.
StyleSetupDialog::Config pickSheetStyleSetup();

}  // namespace sopick
