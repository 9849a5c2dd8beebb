#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

#include "common/report/CriteriaPanel.h"
#include "reports/common/ItemHistory.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace report {
class PeriodRange;
}

// The form of an item history program: printer, period, the items, the group option, summary
// or detail (the summary with the matrix cells on request), the title, and Print and Print
// Preview of the history. A descriptor gives each program's texts, lists and report kind.
namespace itemhistory {

struct FormDescriptor {
    QString objectName;  // ar_rptarit
    QString caption;
    const ItemHistoryKind* kind = nullptr;
    report::CriteriaDescriptor criteria;
    QString rangeCaption;  // "Selected Item :" in the page header
    QStringList groupCaptions;
    QString defaultTitle;
    // The period starts on the first of the month (otherwise today).
    bool periodFromMonthStart = false;
    // When set, a failing load step shows this text in place of its description.
    QString loadFailureText;
    // A failing report is shown under the program's title (otherwise "Tovan").
    bool failureUnderProgramTitle = false;
    int printerWidthTwips = 3015;
};

class ItemHistoryForm : public QDialog {
    Q_OBJECT

public:
    explicit ItemHistoryForm(FormDescriptor descriptor, QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list filled, the period set.
    void Form_Load(DirectTable* database);

    const FormDescriptor& descriptor() const { return m_desc; }
    report::PeriodRange& period() const { return *m_period; }
    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* printers() const { return cmb_printers; }
    QComboBox* groupList() const { return Combo1_2; }
    QRadioButton* reportType(int index) const { return Option2[index]; }
    QCheckBox* matrixDetail() const { return Check1; }
    QLineEdit* title() const { return Text2; }
    QPushButton* printButton() const { return btnprint; }
    QPushButton* previewButton() const { return btnpreview; }

    // The run the controls name; nullopt when the filter rows were refused (their message
    // shown).
    std::optional<ItemHistoryRun> selection();
    // The selection line of the page header: the period, then the range or the filter rows.
    QString selectionText() const;

    // The history on the chosen printer, previewed or printed; false when it was refused
    // (period, filter rows) or failed.
    bool printItemHistory(bool preview);

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    // "Summary Report" offers the matrix cells again, unticked; "Detail Report" clears and
    // disables them.
    void Option2_Click(int index);

private:
    FormDescriptor m_desc;
    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::PeriodRange* m_period;
    report::CriteriaPanel* m_criteria;
    QComboBox* Combo1_2;
    QRadioButton* Option2[2];
    QCheckBox* Check1;
    QLineEdit* Text2;
    QPushButton* btnprint;
    QPushButton* btnpreview;
};

}  // namespace itemhistory
