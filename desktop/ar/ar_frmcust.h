#pragma once

#include "desktop/ar/AccountMaster.h"

// The customer master (table customer, memo m_cust).
class ar_frmcust : public AccountMaster {
    Q_OBJECT

public:
    explicit ar_frmcust(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();
    static AccountKind makeKind();

    // The invoice-number style box shows only when the sales-order options offer the choice.
    void applyInvoiceStyleOption();
    // "Other" asks for a new group typed in; "Select .." lists the groups customers use.
    void txtPriceGroup_Click(int index);
};
