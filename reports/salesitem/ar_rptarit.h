#pragma once

#include "reports/common/ItemHistoryForm.h"

// The sales report by item's form.
class ar_rptarit : public itemhistory::ItemHistoryForm {
    Q_OBJECT

public:
    explicit ar_rptarit(QWidget* parent = nullptr);
};
