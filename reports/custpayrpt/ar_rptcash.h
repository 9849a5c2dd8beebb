#pragma once

#include <QDialog>

class DirectTable;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace report {
class CriteriaPanel;
class PeriodRange;
}  // namespace report

// The customer payment report's form: printer, period, the customers, the report type (by
// customer, or by deposit for all customers with the bank and the name column), the group
// option and the title; Print and Print Preview run the report the type names.
class ar_rptcash : public QDialog {
    Q_OBJECT

public:
    explicit ar_rptcash(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list, today as the period, the bank
    // list ("ALL" and the banks; "ALL" alone when they cannot be read).
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *Frame4; }
    report::CriteriaPanel& criteria() const { return *Frame1; }
    QRadioButton* reportType(int index) const { return Option2[index]; }
    QComboBox* bankList() const { return cmbBank; }
    QCheckBox* customerName() const { return ckCustName; }
    QComboBox* groupList() const { return Combo1_2; }
    QLineEdit* title() const { return TxtTitle; }
    QGroupBox* groupFrame() const { return Frame2; }

    // The reports on the chosen printer, previewed or printed; false when refused (period,
    // filter rows) or failed.
    bool printByCustomer(bool preview);
    bool printByDeposit(bool preview);

public slots:
    void Option2_Click(int index);
    void btnprint_Click();
    void btnpreview_Click();

private:
    void loadBanks();

    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::PeriodRange* Frame4;
    report::CriteriaPanel* Frame1;
    QGroupBox* Frame6;
    QRadioButton* Option2[2];
    QLabel* Label4;
    QComboBox* cmbBank;
    QCheckBox* ckCustName;
    QGroupBox* Frame2;
    QComboBox* Combo1_2;
    QGroupBox* Frame5;
    QLineEdit* TxtTitle;
    QPushButton* btnpreview;
    QPushButton* btnprint;
};
