#pragma once

#include "desktop/ar/CreditCardForm.h"

// The customers' cards on file (table ccinfo).
class ar_frmCreditCard : public CreditCardForm {
    Q_OBJECT

public:
    explicit ar_frmCreditCard(QWidget* parent = nullptr)
        : CreditCardForm(Holder::Customer, parent) {}
};
