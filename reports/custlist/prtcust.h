#pragma once

#include <QDialog>
#include <optional>

#include "reports/common/CustomerSelection.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
}

// The customer list's form: printer, the customer criteria, the sort option, the title and
// "Include Shipping Address"; Print and Print Preview run the customer list, or with the box
// ticked the list with the ship-to addresses, on the page preview.
class prtcust : public QDialog {
    Q_OBJECT

public:
    explicit prtcust(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list and the field lists filled.
    void Form_Load(DirectTable* database);

    QComboBox* printers() const { return cmb_printers; }
    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* sortList() const { return Combo1_2; }
    QLineEdit* title() const { return TxtTitle; }
    QCheckBox* shipToBox() const { return Check1; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // The customers the criteria and the sort option choose; nullopt when the criteria were
    // refused (the message shown: the empty row 1, a date that is none).
    std::optional<customers::CustomerSelection> selection();
    // The criteria line of the page header, from the controls as they stand.
    QString criteriaLine() const;

public slots:
    void btnprint_Click(int index);

public:
    // The two layouts on the chosen printer, previewed or printed; false when the criteria
    // were refused or the run failed.
    bool printCustomerList(bool preview);
    bool printCustomerListWithShipTo(bool preview);

private:
    bool run(bool preview, bool withShipTo);

    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::CriteriaPanel* m_criteria;
    QComboBox* Combo1_2;
    QLineEdit* TxtTitle;
    QCheckBox* Check1;
    QPushButton* btnprint[2];
};
