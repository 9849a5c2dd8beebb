#pragma once

#include <QDialog>
#include <optional>

#include "reports/vendlist/VendorList.h"

class DirectTable;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
}

// The vendor list's form: printer, the vendor criteria, the sort option and the title; Print
// and Print Preview run the vendor list on the page preview.
class prtvend : public QDialog {
    Q_OBJECT

public:
    explicit prtvend(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list and the field lists filled.
    void Form_Load(DirectTable* database);

    QComboBox* printers() const { return cmb_printers; }
    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* sortList() const { return Combo1_2; }
    QLineEdit* title() const { return TxtTitle; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // The vendors the criteria and the sort option choose; nullopt when the filter rows were
    // refused (its message shown).
    std::optional<vendlist::VendorSelection> selection();
    // The criteria line of the page header, from the controls as they stand.
    QString criteriaLine() const;

public slots:
    void btnprint_Click(int index);

public:
    // The vendor list on the chosen printer, previewed or printed; false when the criteria
    // were refused or the run failed.
    bool printVendorList(bool preview);

private:
    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::CriteriaPanel* m_criteria;
    QComboBox* Combo1_2;
    QLineEdit* TxtTitle;
    QPushButton* btnprint[2];
};
