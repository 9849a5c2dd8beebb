#pragma once

#include "reports/common/PeriodForm.h"

// The purchase history report by period's form.
class po_pivot : public crosstab::PeriodForm {
    Q_OBJECT

public:
    explicit po_pivot(QWidget* parent = nullptr);
};
