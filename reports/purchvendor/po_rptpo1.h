#pragma once

#include "reports/common/ListingForm.h"

// The purchase history by vendor's form.
class po_rptpo1 : public listing::ListingForm {
    Q_OBJECT

public:
    explicit po_rptpo1(QWidget* parent = nullptr);
};
