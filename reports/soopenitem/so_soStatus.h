#pragma once

#include "reports/common/OpenOrders/OpenOrderForm.h"

// The open sales orders by item report's form.
class so_soStatus : public openorders::OpenOrderForm {
    Q_OBJECT

public:
    explicit so_soStatus(QWidget* parent = nullptr);
};
