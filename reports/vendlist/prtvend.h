#pragma once

#include <optional>

#include "reports/common/ListProgramForm.h"
#include "reports/vendlist/VendorList.h"

// The vendor list's form: printer, the vendor criteria, the sort option and the title; Print
// and Print Preview run the vendor list on the page preview.
class prtvend : public report::ListProgramForm {
    Q_OBJECT

public:
    explicit prtvend(QWidget* parent = nullptr);

    // The vendors the criteria and the sort option choose; nullopt when the filter rows were
    // refused (its message shown).
    std::optional<vendlist::VendorSelection> selection();
    // The criteria line of the page header, from the controls as they stand.
    QString criteriaLine() const;

public slots:
    void btnprint_Click(int index) override;

public:
    // The vendor list on the chosen printer, previewed or printed; false when the criteria
    // were refused or the run failed.
    bool printVendorList(bool preview);
};
