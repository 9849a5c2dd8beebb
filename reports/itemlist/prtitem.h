#pragma once

#include <QDialog>
#include <optional>

#include "reports/itemlist/ItemList.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
}

// The item list's form: printer, the item criteria, the sort option, the title and "Detail
// Report"; Print and Print Preview run the item list, or with the box ticked the item detail
// report, on the page preview.
class prtitem : public QDialog {
    Q_OBJECT

public:
    explicit prtitem(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list and the field lists filled.
    void Form_Load(DirectTable* database);

    QComboBox* printers() const { return cmb_printers; }
    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* sortList() const { return Combo1_2; }
    QLineEdit* title() const { return TxtTitle; }
    QCheckBox* detailBox() const { return ckdetail; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // The items the criteria and the sort option choose; nullopt when the criteria were
    // refused (the message shown: the empty row 1, a date that is none).
    std::optional<itemlist::ItemSelection> selection();
    // The criteria line of the page header, from the controls as they stand.
    QString criteriaLine() const;

public slots:
    void btnprint_Click(int index);

public:
    // The two layouts on the chosen printer, previewed or printed; false when the criteria
    // were refused or the run failed.
    bool printItemList(bool preview);
    bool printItemDetail(bool preview);

private:
    bool run(bool preview, bool detail);

    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::CriteriaPanel* m_criteria;
    QComboBox* Combo1_2;
    QLineEdit* TxtTitle;
    QCheckBox* ckdetail;
    QPushButton* btnprint[2];
};
