#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>

#include "reports/common/LabelSheet.h"

class DirectTable;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
}

// The vendor mailing label form: printer, which vendors (all, a range, a field that begins
// with a text), their order, the label stock and the labels per vendor; Print and Print Preview
// run the labels of the stock chosen, and the program ends after a run that reached its end.
class vndlabel : public QDialog {
    Q_OBJECT

public:
    explicit vndlabel(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list and the lists filled.
    void Form_Load(DirectTable* database);

    QComboBox* printers() const { return cmb_printers; }
    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* sortList() const { return Combo1_1; }
    QComboBox* labelList() const { return cboLabel; }
    QLineEdit* labelCount() const { return Text2; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // The statement of the vendors the controls choose, with its bound values.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    Statement statement() const;

public slots:
    void btnprint_Click(int index);

public:
    // The two layouts: the labels on the chosen printer, previewed or printed; true when the
    // run reached its end.
    bool printLaserLabels(bool preview);
    bool printDotMatrixLabels(bool preview);

private:
    bool printLabels(const labels::LabelGeometry& geometry, bool preview);

    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    report::CriteriaPanel* m_criteria;
    QComboBox* Combo1_1;
    QComboBox* cboLabel;
    QLineEdit* Text2;
    QPushButton* btnprint[2];
};
