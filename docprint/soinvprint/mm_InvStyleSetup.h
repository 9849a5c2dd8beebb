#pragma once

#include "docprint/common/StyleSetupDialog.h"

namespace soinv {

// The invoice style dialog mm_InvStyleSetup: the ten styles offered, their descriptions, and
// for the matrix style the frame of the two size setup buttons.
StyleSetupDialog::Config invoiceStyleSetup();

}  // namespace soinv
