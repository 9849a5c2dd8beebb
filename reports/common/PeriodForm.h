#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "common/report/CriteriaPanel.h"
#include "common/report/SheetReport.h"
#include "reports/common/CrossTab.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace report {
class PeriodRange;
}

// The form of a cross-tab program: period, items, customers or vendors, the measure and the
// document types, the paid state (sales), the title, the row and column keys, the widths, and
// Print and Print Preview of the sheet built from them. A descriptor gives each kind's texts.
namespace crosstab {

struct FormDescriptor {
    QString objectName;  // so_pivot
    QString caption;
    Kind kind = Kind::Sales;
    report::CriteriaDescriptor items;
    report::CriteriaDescriptor masters;
    QString masterFrameName;      // Frame8
    QString masterRangeCaption;   // " Selected Customer :" in the sub-title
    QStringList measureCaptions;  // "Sales Amount", "Sales Qty"
    QStringList typeCaptions;     // "Sales Only", "Credit Only", "Sales+Credit"
    // The paid-state options and their sub-title texts; none for purchases.
    QStringList paidCaptions;
    QStringList paidTexts;
    // The row list, the key each entry gives (items: by group with "By Group Name") and the
    // printed captions of the key and of its name.
    QStringList rowCaptions;
    QList<RowKey> rowKeys;
    QStringList keyCaptions;
    QStringList nameCaptions;
    // The column list and the printed caption of each entry.
    QStringList columnCaptions;
    QStringList columnSetCaptions;
    QString defaultTitle;
};

class PeriodForm : public QDialog {
    Q_OBJECT

public:
    explicit PeriodForm(FormDescriptor descriptor, QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the period from 01/01 of this year to today.
    void Form_Load(DirectTable* database);

    const FormDescriptor& descriptor() const { return m_desc; }
    report::PeriodRange& period() const { return *m_period; }
    report::CriteriaPanel& items() const { return *m_items; }
    report::CriteriaPanel& masters() const { return *m_masters; }
    QRadioButton* measure(int index) const { return Option9.value(index); }
    QRadioButton* types(int index) const { return Option11.value(index); }
    QRadioButton* paid(int index) const { return OptPaid.value(index); }
    QLineEdit* title() const { return text3; }
    QComboBox* rowList() const { return Combo3; }
    QComboBox* columnList() const { return Combo6; }
    QCheckBox* printName() const { return Check1; }
    QCheckBox* byGroup() const { return ChkGrp; }
    QLineEdit* width(int index) const { return Text2[index]; }
    QPushButton* button(int index) const { return btprint[index]; }
    report::SheetReport& report() { return m_report; }

    // The selection the controls name; nullopt when a filter row was refused (its message
    // shown).
    std::optional<Selection> selection();
    // Fills the sheet from the controls, with or without names as "Print Name" says; false
    // (buildFailed) when it was refused or failed, the sheet then as it was.
    bool buildPeriodSheet();
    bool buildFailed() const { return m_report.buildFailed(); }

    // The print texts: the column captions ("0Item No|0Month|") and the sub-title.
    QString captionText() const;
    QString subTitle() const;

public slots:
    void Combo3_Click();
    void ChkGrp_Click();
    // 0 print on the default printer, 1 preview.
    void btprint_Click(int index);

private:
    static int checkedIndex(const QList<QRadioButton*>& options);

    FormDescriptor m_desc;
    DirectTable* m_db = nullptr;
    report::SheetReport m_report;
    report::PeriodRange* m_period;
    report::CriteriaPanel* m_items;
    report::CriteriaPanel* m_masters;
    QList<QRadioButton*> Option9;
    QList<QRadioButton*> Option11;
    QList<QRadioButton*> OptPaid;
    QLineEdit* text3;
    QComboBox* Combo3;
    QComboBox* Combo6;
    QCheckBox* Check1;
    QCheckBox* ChkGrp;
    QLineEdit* Text2[2];
    QPushButton* btprint[2];
};

}  // namespace crosstab
