#pragma once

#include "desktop/ar/AccountMaster.h"

// The customer master (table customer, memo m_cust).
class ar_frmcust : public AccountMaster {
    Q_OBJECT

public:
    explicit ar_frmcust(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();
    static AccountKind makeKind();
};
