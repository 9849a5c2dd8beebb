#pragma once

#include "reports/common/ItemHistoryForm.h"

// The inventory adjustment report's form.
class inv_rptinvaj : public itemhistory::ItemHistoryForm {
    Q_OBJECT

public:
    explicit inv_rptinvaj(QWidget* parent = nullptr);
};
