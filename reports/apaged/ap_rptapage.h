#pragma once

#include <QDialog>
#include <optional>

#include "reports/aging/AgingModel.h"

class DirectTable;
class DateMaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
}

// The payables aging report's form: the vendor criteria, the group field, the aging basis with
// its aging date, "Summary Only", the title and the printer; Print and Print Preview run the
// aging as of today, or as of the aging date when the basis is "=".
class ap_rptapage : public QDialog {
    Q_OBJECT

public:
    explicit ap_rptapage(QWidget* parent = nullptr);
    ~ap_rptapage() override;

    // The form's part of the start-up: centred, the printer list and the vendor list read.
    void Form_Load(DirectTable* database);

    report::CriteriaPanel& criteria() const { return *Frame1; }

    // The builders: as of today, and as of the aging date.
    void printAging(bool preview);
    void printAgingAsOf(bool preview);

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    // "None" frees the criteria and the group; "=" holds them at "All Vendors" and "NONE".
    void Combo3_Click(int index);

private:
    void buildLayout();
    void run(bool preview);
    void printPages(bool preview, bool asOf, const aging::AgingCriteria& criteria,
                    std::optional<QDate> agingDate);

    DirectTable* m_db = nullptr;
    aging::AgingLists m_vendors;

public:
    QComboBox* cmb_printers;
    report::CriteriaPanel* Frame1;
    QGroupBox* Frame2;
    QComboBox* Combo1_2;
    QGroupBox* Frame4_1;
    QComboBox* Combo3;
    DateMaskEdit* meperiod;
    QPushButton* btncal;
    QCheckBox* CkDet;
    QGroupBox* Frame5;
    QLineEdit* Text2;
    QPushButton* btnprint;
    QPushButton* btnpreview;
};
