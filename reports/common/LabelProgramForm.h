#pragma once

#include <QString>
#include <QVariantList>

#include "reports/common/LabelSheet.h"
#include "reports/common/ListProgramForm.h"

class QLabel;

// The mailing label programs' form on the list program frame: the label stock and the labels
// per record beside the criteria and the order; Print and Print Preview run the labels of the
// stock chosen, and the program ends after a run that reached its end.
namespace labels {

class LabelProgramForm : public report::ListProgramForm {
    Q_OBJECT

public:
    using report::ListProgramForm::ListProgramForm;

    QComboBox* labelList() const { return cboLabel; }
    QLineEdit* labelCount() const { return Text2; }

    // The two layouts: the labels on the chosen printer, previewed or printed; true when the
    // run reached its end.
    virtual bool printLaserLabels(bool preview) = 0;
    virtual bool printDotMatrixLabels(bool preview) = 0;

public slots:
    void btnprint_Click(int index) override;

protected:
    // The stock list with its label (named labelName) and the count box with its label, in
    // the parent the form lays them out in; each returns the label.
    QLabel* makeStockList(QWidget* parent, const QString& labelName);
    QLabel* makeCountBox(QWidget* parent);
    // The labels of the statement's records on the stock, the count typed for each.
    bool runLabels(const LabelGeometry& geometry, bool preview, const QString& sql,
                   const QVariantList& params);
    void resetOwnControls() override;

private:
    QComboBox* cboLabel = nullptr;
    QLineEdit* Text2 = nullptr;
};

}  // namespace labels
