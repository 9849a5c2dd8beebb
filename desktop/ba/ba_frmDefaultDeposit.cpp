/*
 * Fills in the window name, texts, defaults table and server save call that DefaultBankForm needs
 * to act as the default deposit bank setup.
 */
#include "desktop/ba/ba_frmDefaultDeposit.h"

namespace {

const DefaultBankForm::Kind kKind{
    "ba_frmDefaultDeposit",
    " Default Deposit Bank Setup",
    "  Select default banks for customer payment types which customer payments will be usually "
    "deposited to . ",
    "bankdepositdefault",
    &clsServer::Update_BankDepositDefault,
    "Bank Deposit Default saved successfully!",
};

}  // namespace

ba_frmDefaultDeposit::ba_frmDefaultDeposit(QWidget* parent) : DefaultBankForm(kKind, parent) {}
