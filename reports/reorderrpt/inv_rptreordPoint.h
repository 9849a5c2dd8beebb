#pragma once

#include <QDialog>

#include "common/report/SheetReport.h"
#include "reports/reorderrpt/ReorderSheet.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
}

// The stock versus reorder point form: the items, the title, the column switches, the reorder
// and limit options, the months of sales, and Print and Print Preview of the sheet.
class inv_rptreordPoint : public QDialog {
    Q_OBJECT

public:
    explicit inv_rptreordPoint(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the month list "3" to "12" with "3" chosen.
    void Form_Load(DirectTable* database);

    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QLineEdit* title() const { return Text2; }
    QCheckBox* display(int index) const { return ChkDisplay[index]; }
    QCheckBox* reorderAboveZero() const { return Check2; }
    QCheckBox* limit() const { return Check1; }
    QLineEdit* limitBox() const { return Text4; }
    QCheckBox* monthSales() const { return Check3; }
    QComboBox* months() const { return cboMonth; }
    QPushButton* button(int index) const { return btnprint[index]; }
    report::SheetReport& report() { return m_report; }

    // The run the controls name; nullopt when the filter rows were refused (message shown).
    std::optional<reorder::ReorderRun> selection();
    // Builds the sheet; false when it was refused or failed (nothing then to print).
    bool buildReorderSheet();

public slots:
    // 0 print on the default printer, 1 the modeless spread preview.
    void btnprint_Click(int index);

private:
    DirectTable* m_db = nullptr;
    report::SheetReport m_report;
    report::CriteriaPanel* m_criteria;
    QLineEdit* Text2;
    QCheckBox* ChkDisplay[4];
    QCheckBox* Check2;
    QCheckBox* Check1;
    QLineEdit* Text4;
    QCheckBox* Check3;
    QComboBox* cboMonth;
    QPushButton* btnprint[2];
};
