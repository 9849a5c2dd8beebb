#pragma once

#include "reports/common/PeriodForm.h"

// The sales report by period's form.
class so_pivot : public crosstab::PeriodForm {
    Q_OBJECT

public:
    explicit so_pivot(QWidget* parent = nullptr);
};
