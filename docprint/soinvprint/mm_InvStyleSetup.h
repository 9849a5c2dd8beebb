#pragma once

#include "docprint/common/StyleSetupDialog.h"

class DirectTable;

namespace soinv {

// The invoice style dialog mm_InvStyleSetup: the ten styles offered, their descriptions, and
// for the matrix style the frame of the two size setup buttons: the size positions of the
// program's database and the size heads of the workstation's veskacc.ini.
StyleSetupDialog::Config invoiceStyleSetup(DirectTable* database = nullptr);

}  // namespace soinv
