#pragma once

#include "desktop/DefaultBankForm.h"

// The bank account into which customer receipts of each pay sub type are usually deposited
// (bankdepositdefault); the deposit entry proposes it with its next slip number.
class ba_frmDefaultDeposit : public DefaultBankForm {
    Q_OBJECT

public:
    explicit ba_frmDefaultDeposit(QWidget* parent = nullptr);
};
