#pragma once

#include <QString>
#include <QVariantList>

#include "reports/common/LabelProgramForm.h"

// The vendor mailing label form: printer, which vendors (all, a range, a field that begins
// with a text), their order, the label stock and the labels per vendor; Print and Print Preview
// run the labels of the stock chosen, and the program ends after a run that reached its end.
class vndlabel : public labels::LabelProgramForm {
    Q_OBJECT

public:
    explicit vndlabel(QWidget* parent = nullptr);

    // The statement of the vendors the controls choose, with its bound values.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    Statement statement() const;

    bool printLaserLabels(bool preview) override;
    bool printDotMatrixLabels(bool preview) override;

private:
    bool printLabels(const labels::LabelGeometry& geometry, bool preview);
};
