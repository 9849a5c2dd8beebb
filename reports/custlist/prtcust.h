#pragma once

#include <optional>

#include "reports/common/CustomerSelection.h"
#include "reports/common/ListProgramForm.h"

class QCheckBox;

// The customer list's form: printer, the customer criteria, the sort option, the title and
// "Include Shipping Address"; Print and Print Preview run the customer list, or with the box
// ticked the list with the ship-to addresses, on the page preview.
class prtcust : public report::ListProgramForm {
    Q_OBJECT

public:
    explicit prtcust(QWidget* parent = nullptr);

    QCheckBox* shipToBox() const { return Check1; }

    // The customers the criteria and the sort option choose; nullopt when the criteria were
    // refused (the message shown: the empty row 1, a date that is none).
    std::optional<customers::CustomerSelection> selection();
    // The criteria line of the page header, from the controls as they stand.
    QString criteriaLine() const;

public slots:
    void btnprint_Click(int index) override;

public:
    // The two layouts on the chosen printer, previewed or printed; false when the criteria
    // were refused or the run failed.
    bool printCustomerList(bool preview);
    bool printCustomerListWithShipTo(bool preview);

private:
    bool run(bool preview, bool withShipTo);

    QCheckBox* Check1;
};
