/*
 * Builds the customer label form on top of LabelProgramForm and prints the customers chosen in it.
 * Both print methods pick a label geometry and meet in printLabels, which gets the SQL and its
 * parameters from statement and passes them to runLabels.
 */
#include "reports/custlabel/prtlabel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/report/CriteriaPanel.h"
#include "reports/common/CustomerSelection.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

report::ListProgramDescriptor customerLabelForm() {
    report::ListProgramDescriptor d;
    d.objectName = QStringLiteral("prtlabel");
    d.caption = QStringLiteral(" Customer Mailing");
    d.heightTwips = 5430;
    d.criteria = report::customerListCriteria(QStringLiteral(" 1. Select Criteria "));
    d.sortCaptions = customers::sortCaptions();
    return d;
}

}  // namespace

prtlabel::prtlabel(QWidget* parent) : labels::LabelProgramForm(customerLabelForm(), parent) {
    auto* Frame4 = new QGroupBox(QStringLiteral(" 3. Select Label Format"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* formatRow = new QHBoxLayout(Frame4);
    QLabel* stockLabel = makeStockList(Frame4, QStringLiteral("Label1_3"));
    labelList()->setMinimumWidth(WindowPlacement::pixels(2955));
    formatRow->addWidget(stockLabel);
    formatRow->addWidget(labelList());
    formatRow->addStretch();
    addFrame(Frame4);

    addBeforeButtons(makeCountBox(this));
    addBeforeButtons(labelCount());
    // finish comes last, once the format frame and the count box are in place.
    finish({labelList(), labelCount()}, {}, {labelCount()});
}

std::optional<prtlabel::Statement> prtlabel::statement() {
    try {
        // The engine decides how the conditions are written; without a database the Sqlite form is
        // used.
        const auto chosen = customers::customerSelection(
            criteria(), sortList()->currentIndex(),
            database() ? database()->connection().engine() : Connection::Engine::Sqlite);
        if (!chosen)
            return std::nullopt;
        // No blank is put between the table name and the condition, so the where text has to bring
        // its own. The values travel separately in params.
        return Statement{QStringLiteral("SELECT * FROM customer") + chosen->where +
                             customers::orderBy(chosen->sort, QStringLiteral("customer.")),
                         chosen->params};
    } catch (const std::exception& e) {
        // An error ends here as a message and an empty result, so printLabels returns false
        // instead of throwing.
        Dialogs::message(QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        return std::nullopt;
    }
}

bool prtlabel::printLabels(const labels::LabelGeometry& geometry, bool preview) {
    const std::optional<Statement> s = statement();
    if (!s)
        return false;
    return runLabels(geometry, preview, s->sql, s->params);
}

bool prtlabel::printLaserLabels(bool preview) {
    return printLabels(labels::laserSheet(), preview);
}

bool prtlabel::printDotMatrixLabels(bool preview) {
    // The customer labels' boxes on the stock are 3.5 inches wide.
    labels::LabelGeometry stock = labels::dotMatrixStock();
    // 3.5 inches at 1440 twips each make 5040. Only this local copy of the stock is changed.
    stock.boxWidth = 5040;
    return printLabels(stock, preview);
}
