#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <optional>

#include "reports/common/LabelSheet.h"

class DirectTable;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
}

// The customer mailing label form: printer, the customer criteria, their order, the label
// stock and the labels per customer; Print and Print Preview run the labels of the stock
// chosen, and the program ends after a run that reached its end.
class prtlabel : public QDialog {
    Q_OBJECT

public:
    explicit prtlabel(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list and the lists filled.
    void Form_Load(DirectTable* database);

    QComboBox* printers() const { return cmb_printers; }
    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* sortList() const { return Combo1_2; }
    QComboBox* labelList() const { return cboLabel; }
    QLineEdit* labelCount() const { return Text2; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // The statement of the customers the controls choose, with its bound values; nullopt when
    // the criteria were refused (the message shown: the empty row 1, a date that is none).
    struct Statement {
        QString sql;
        QVariantList params;
    };
    std::optional<Statement> statement();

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
    QComboBox* Combo1_2;
    QComboBox* cboLabel;
    QLineEdit* Text2;
    QPushButton* btnprint[2];
};
