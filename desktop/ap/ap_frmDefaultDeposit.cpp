/*
 * Hands the shared default-bank form its texts, its table and the server call that saves it; the
 * class adds nothing else.
 */
#include "desktop/ap/ap_frmDefaultDeposit.h"

namespace {

const DefaultBankForm::Kind kKind{
    "ap_frmDefaultDeposit",
    " Default Bank Setup for Cash, Checks & Credit Cards",
    "  Select default banks for list payment types",
    "apcheckdefault",
    &clsServer::Update_apCheckDefault,
    "Default Bank saved successfully!",
};

}  // namespace

ap_frmDefaultDeposit::ap_frmDefaultDeposit(QWidget* parent) : DefaultBankForm(kKind, parent) {}
