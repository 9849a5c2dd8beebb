#pragma once

#include "reports/common/ListingForm.h"

// The sales report by customer's form.
class ar_rptar1 : public listing::ListingForm {
    Q_OBJECT

public:
    explicit ar_rptar1(QWidget* parent = nullptr);
};
