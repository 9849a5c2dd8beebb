/*
 * Builds the stock list and the count box of a label form and turns a button click into a label
 * run. The click handler picks one of two virtual layouts by the stock list's index, and runLabels
 * gives a layout its way to LabelSheet, with the device and the count taken from the controls.
 * Both make functions have to run before a reset, a click or a run, because those use the controls
 * without checking for null.
 */
#include "reports/common/LabelProgramForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/report/ReportReader.h"
#include "ui/WindowPlacement.h"

namespace labels {

QLabel* LabelProgramForm::makeStockList(QWidget* parent, const QString& labelName) {
    auto* stockLabel = new QLabel(QStringLiteral("Label :"), parent);
    stockLabel->setObjectName(labelName);
    cboLabel = new QComboBox(parent);
    cboLabel->setObjectName(QStringLiteral("cboLabel"));
    cboLabel->addItems({QStringLiteral("Laser Label (Avery 5160)"),
                        QStringLiteral("Dot Matrix Label (Avery 4013)")});
    return stockLabel;
}

QLabel* LabelProgramForm::makeCountBox(QWidget* parent) {
    auto* countLabel = new QLabel(QStringLiteral("Number of labels to Print :"), parent);
    countLabel->setObjectName(QStringLiteral("Label1_5"));
    Text2 = new QLineEdit(QStringLiteral("1"), parent);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(2);
    // Together with the length limit this lets through nothing, or 0 to 99; labelCopies later
    // turns an empty box or 0 into 1.
    Text2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Text2));
    Text2->setFixedWidth(WindowPlacement::pixels(500));
    return countLabel;
}

void LabelProgramForm::resetOwnControls() {
    cboLabel->setCurrentIndex(0);
}

bool LabelProgramForm::runLabels(const LabelGeometry& geometry, bool preview, const QString& sql,
                                 const QVariantList& params) {
    LabelJob job;
    job.geometry = geometry;
    job.device = printers()->currentText();
    job.copies = labelCopies(Text2->text());
    LabelSheet sheet;
    // The callback runs inside LabelSheet::run, after the document has been started, so a DbError
    // thrown here is shown there and the run returns false.
    return sheet.run(job, preview, [&] {
        if (!database())
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(database()->connection());
        return reader.query(sql, params);
    });
}

void LabelProgramForm::btnprint_Click(int index) {
    if (index != 0 && index != 1)
        return;
    const bool preview = index == 1;
    const bool done =
        cboLabel->currentIndex() == 0 ? printLaserLabels(preview) : printDotMatrixLabels(preview);
    // After a failed run the form stays open with its criteria as they were.
    if (done)
        endProgram();
}

}  // namespace labels
