#pragma once

#include "reports/common/OpenOrders/OpenOrderForm.h"

// The open purchase orders by item report's form.
class po_poStatus : public openorders::OpenOrderForm {
    Q_OBJECT

public:
    explicit po_poStatus(QWidget* parent = nullptr);
};
