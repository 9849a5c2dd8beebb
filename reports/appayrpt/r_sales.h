#pragma once

#include <QDialog>

class DirectTable;
class QCheckBox;
class QComboBox;
class QPushButton;
namespace report {
class PeriodRange;
}

// The payables payment report's form: the printer, the period and "Show Detail"; Print and
// Print Preview run the report.
class r_sales : public QDialog {
    Q_OBJECT

public:
    explicit r_sales(QWidget* parent = nullptr);

    // The form's part of the start-up: today as the period, centred, the printer list filled.
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *Frame1; }
    QCheckBox* detail() const { return Check1; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // The report on the chosen printer, previewed or printed; false when it failed.
    bool printPaymentReport(bool preview);

private:
    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::PeriodRange* Frame1;
    QCheckBox* Check1;
    QPushButton* btnprint[2];
};
