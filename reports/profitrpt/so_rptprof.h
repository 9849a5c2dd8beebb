#pragma once

#include <QDialog>
#include <optional>

#include "reports/profitrpt/ProfitPages.h"

class DirectTable;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace report {
class CriteriaPanel;
class PeriodRange;
}  // namespace report

// The sales profit form: printer, period, customers, items, which invoices, the cost basis,
// a salesman, the title, and Print and Print Preview of the profit pages.
class so_rptprof : public QDialog {
    Q_OBJECT

public:
    explicit so_rptprof(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list, both period boxes today.
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *m_period; }
    report::CriteriaPanel& customers() const { return *m_customers; }
    report::CriteriaPanel& items() const { return *m_items; }
    QRadioButton* invoices(int index) const { return OptInvPaid[index]; }
    QRadioButton* cost(int index) const { return Option2[index]; }
    QLineEdit* salesman() const { return tboxSalesman; }
    QLineEdit* title() const { return Text2; }
    QPushButton* printButton() const { return btnprint; }
    QPushButton* previewButton() const { return btnpreview; }

    // The run the controls name; nullopt when a filter row was refused (message shown).
    std::optional<profit::ProfitRun> selection();
    QString selectionText() const;
    bool printProfitReport(bool preview);

public slots:
    void btnprint_Click();
    void btnpreview_Click();

private:
    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::PeriodRange* m_period;
    report::CriteriaPanel* m_customers;
    report::CriteriaPanel* m_items;
    QRadioButton* OptInvPaid[3];
    QRadioButton* Option2[2];
    QLineEdit* tboxSalesman;
    QLineEdit* Text2;
    QPushButton* btnprint;
    QPushButton* btnpreview;
};
