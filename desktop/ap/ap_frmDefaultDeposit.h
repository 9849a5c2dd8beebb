#pragma once

#include "desktop/DefaultBankForm.h"

// The default bank accounts of the outgoing payments (apcheckdefault).
class ap_frmDefaultDeposit : public DefaultBankForm {
    Q_OBJECT

public:
    explicit ap_frmDefaultDeposit(QWidget* parent = nullptr);
};
