#pragma once

#include "reports/common/ListingForm.h"

// The payable history by vendor's form: the period, the vendors (all, a range, filter rows),
// the group field, the title and the printer.
class ap_rptap1 : public listing::ListingForm {
    Q_OBJECT

public:
    explicit ap_rptap1(QWidget* parent = nullptr);

    // The history on the chosen printer, previewed or printed; false when it was refused
    // (period, filter rows) or failed.
    bool printPayableHistory(bool preview);
};
