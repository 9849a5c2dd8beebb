#pragma once

#include <QDialog>

#include "common/report/SheetReport.h"

class DirectTable;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
class PeriodRange;
}  // namespace report

namespace payaging {

// The customer payment by aging report's form: the payment period, the customers and the
// title; Print and Print Preview build the sheet and print it on the default printer or show
// it in the spread preview.
class ar_rptcash : public QDialog {
    Q_OBJECT

public:
    explicit ar_rptcash(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, today as the period.
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *Frame4; }
    report::CriteriaPanel& criteria() const { return *Frame1; }
    QLineEdit* title() const { return TxtTitle; }
    QPushButton* button(int index) const { return btnprint[index]; }
    report::SheetReport& report() { return m_report; }

    // Fills the sheet from the controls; false when refused (period, filter rows) or failed,
    // the sheet then as the refusal or the failure left it.
    bool buildPaymentAgingSheet();
    // The criteria line of the print header, from the boxes as they stand.
    QString criteriaLine() const;
    // The print layout: options, margins and the header with the title and the criteria.
    bool setupSheetPrint(const QString& title, const QString& criteriaHeader);

public slots:
    // 0 prints on the default printer, 1 previews.
    void btnprint_Click(int index);

private:
    DirectTable* m_db = nullptr;
    report::SheetReport m_report;
    report::PeriodRange* Frame4;
    report::CriteriaPanel* Frame1;
    QLineEdit* TxtTitle;
    QPushButton* btnprint[2];
};

}  // namespace payaging
