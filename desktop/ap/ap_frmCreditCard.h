#pragma once

#include "desktop/ar/CreditCardForm.h"

// The company's own cards (table companyccinfo): the customer card form without the customer.
class ap_frmCreditCard : public CreditCardForm {
    Q_OBJECT

public:
    explicit ap_frmCreditCard(QWidget* parent = nullptr)
        : CreditCardForm(Holder::Company, parent) {}
};
