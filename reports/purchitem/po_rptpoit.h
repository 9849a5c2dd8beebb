#pragma once

#include "reports/common/ItemHistoryForm.h"

// The purchase history report by item's form.
class po_rptpoit : public itemhistory::ItemHistoryForm {
    Q_OBJECT

public:
    explicit po_rptpoit(QWidget* parent = nullptr);
};
