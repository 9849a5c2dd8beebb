#pragma once

#include "reports/common/ListingForm.h"

// The sales report by salesperson's form: by invoice (plain, or grouped by a field of the
// customer) or by item.
class ar_rptasp : public listing::ListingForm {
    Q_OBJECT

public:
    explicit ar_rptasp(QWidget* parent = nullptr);

    // The report of the report type on the chosen printer, previewed or printed; false when it
    // was refused (period, filter rows) or failed.
    bool printSalespersons(int reportType, bool preview);
};
