#pragma once

#include <QDialog>
#include <optional>

#include "reports/invrpt/InventoryPages.h"

class DateMaskEdit;
class DirectTable;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace report {
class CriteriaPanel;
}

// The inventory report form: printer, items, the group option, title, cost type, the report
// basis (current, or as of a date), stock value and stock above zero, and Print and Print
// Preview of the current inventory or of the inventory as of the date.
class inv_rptinvit : public QDialog {
    Q_OBJECT

public:
    explicit inv_rptinvit(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list, the lists, today's date.
    void Form_Load(DirectTable* database);

    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* printers() const { return cmb_printers; }
    QComboBox* groupList() const { return Combo1_2; }
    QCheckBox* multiItem() const { return Ckmultiline; }
    QLineEdit* title() const { return Text2; }
    QGroupBox* costFrame() const { return Frame4; }
    QRadioButton* cost(int index) const { return OptCost[index]; }
    QComboBox* basis() const { return Combo3; }
    DateMaskEdit* asOfDate() const { return meperiod; }
    QCheckBox* stockValue() const { return Check1; }
    QCheckBox* stockAboveZero() const { return Check2; }
    QPushButton* button(int index) const { return btnprint[index]; }
    QGroupBox* criteriaFrame() const;
    QGroupBox* groupFrame() const { return Frame2; }

    std::optional<inventory::InventoryRun> selection();
    QString selectionText() const;
    // The pages, previewed or printed; false when refused or failed.
    bool printInventory(bool preview);
    bool printInventoryAsOf(bool preview);

public slots:
    void Combo1_2_Click();
    void Combo3_Click();
    void Check1_Click();
    void btnprint_Click(int index);

private:
    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::CriteriaPanel* m_criteria;
    QGroupBox* Frame2;
    QComboBox* Combo1_2;
    QCheckBox* Ckmultiline;
    QLineEdit* Text2;
    QGroupBox* Frame4;
    QRadioButton* OptCost[2];
    QComboBox* Combo3;
    DateMaskEdit* meperiod;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* btnprint[2];
};
