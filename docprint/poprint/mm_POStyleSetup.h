#pragma once

#include "docprint/common/StyleSetupDialog.h"

namespace po {

// The purchase order style dialog mm_POStyleSetup: the four styles and their descriptions.
StyleSetupDialog::Config poStyleSetup();

}  // namespace po
