#pragma once

#include <QDialog>

class DirectTable;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace report {
class PeriodRange;
}

// The voided transaction report's form: printer, period and title; Print and Print Preview
// run the voided transaction list on the page preview.
class mm_rsvoid : public QDialog {
    Q_OBJECT

public:
    explicit mm_rsvoid(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list filled, today as the period.
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *m_period; }
    QComboBox* printers() const { return cmb_printers; }
    QLineEdit* title() const { return Text2; }

public slots:
    void btnprint_Click();
    void btnpreview_Click();

public:
    // The list of the period on the chosen printer, previewed or printed.
    void printVoidList(bool preview);

private:
    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::PeriodRange* m_period;
    QGroupBox* Frame5;
    QLineEdit* Text2;
    QPushButton* btnprint;
    QPushButton* btnpreview;
};
