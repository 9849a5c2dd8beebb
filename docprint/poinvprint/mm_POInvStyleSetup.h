#pragma once

#include "docprint/common/StyleSetupDialog.h"

namespace poinv {

// The purchase invoice style dialog mm_POInvStyleSetup: the three styles and their
// descriptions.
StyleSetupDialog::Config poInvStyleSetup();

}  // namespace poinv
