#pragma once

#include "reports/common/ListingForm.h"

// The credit memo report by salesperson's form: the period, all or a range of salespersons,
// "Group By Reference", the title and the printer.
class ar_rptar2 : public listing::ListingForm {
    Q_OBJECT

public:
    explicit ar_rptar2(QWidget* parent = nullptr);

    // One document per salesperson, printed one by one or previewed together; false when it
    // was refused (period) or failed.
    bool printCreditMemos(bool preview);
};
