#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

#include "reports/common/LabelProgramForm.h"

// The customer mailing label form: printer, the customer criteria, their order, the label
// stock and the labels per customer; Print and Print Preview run the labels of the stock
// chosen, and the program ends after a run that reached its end.
class prtlabel : public labels::LabelProgramForm {
    Q_OBJECT

public:
    explicit prtlabel(QWidget* parent = nullptr);

    // The statement of the customers the controls choose, with its bound values; nullopt when
    // the criteria were refused (the message shown: the empty row 1, a date that is none).
    struct Statement {
        QString sql;
        QVariantList params;
    };
    std::optional<Statement> statement();

    bool printLaserLabels(bool preview) override;
    bool printDotMatrixLabels(bool preview) override;

private:
    bool printLabels(const labels::LabelGeometry& geometry, bool preview);
};
