#pragma once

#include <QDialog>
#include <optional>

#include "reports/custstmt/StatementRequest.h"
#include "reports/custstmt/StatementRun.h"

class DateMaskEdit;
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
}

// The customer statement program's form: the printer, the three dates, the statement type and
// its lists, the customers, the remark lines, and Print and Print Preview, which run the
// layout that the statement style and the type name.
class ar_stment : public QDialog {
    Q_OBJECT

public:
    explicit ar_stment(QWidget* parent = nullptr);
    ~ar_stment() override;

    // The form's part of the start-up: centred, the company header read, the printer list,
    // today in the statement and as-of dates and the first of the month in the from date.
    void Form_Load(DirectTable* database);

    report::CriteriaPanel& criteria() const { return *Frame2; }
    const custstmt::CompanyHeader& company() const { return m_company; }
    bool fromDateShown() const;

    // The dates the layout needs, each a date; the first that is not gets the message and the
    // focus. needsFrom: the from date is read by the run.
    bool checkPeriodDates(bool needsFrom);
    // The run the screen asks for now; nullopt when a date or the filter rows were refused.
    std::optional<custstmt::StatementRun> currentRun(bool preview);

    static const QString& dateMessage();

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    void Option2_Click();
    void Check1_Click();
    void btncal_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void runDispatch(bool preview);
    void readCompanyHeader();
    void showFromDate(bool on);

    DirectTable* m_db = nullptr;
    custstmt::CompanyHeader m_company;
    bool m_loading = false;

public:
    QComboBox* cmb_printers;
    QGroupBox* Frame4;
    DateMaskEdit* meperiod[3];
    QPushButton* btncal[3];
    QLabel* Label1_0;
    QGroupBox* Frame1;
    QRadioButton* Option2[2];
    QCheckBox* Check1;
    QCheckBox* chkPDC;
    QCheckBox* ckCredit;
    report::CriteriaPanel* Frame2;
    QGroupBox* SSFrame4;
    QLineEdit* tremark[2];
    QPushButton* btnprint;
    QPushButton* btnpreview;
};
