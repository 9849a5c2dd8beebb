#pragma once

#include "desktop/ar/AccountMaster.h"

// The vendor master (table vendor, memo m_vend): the customer master's design with the
// vendor's boxes, numbers and texts.
class ap_frmvend : public AccountMaster {
    Q_OBJECT

public:
    explicit ap_frmvend(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();
    static AccountKind makeKind();
};
