/*
 * Turns the form's controls into one SELECT on the vendor table and runs labels from it. The
 * constructor configures the base form through a descriptor, adds the label format frame and calls
 * finish last. The laser and dot matrix methods differ only in the geometry they pass to
 * printLabels, which builds the statement afresh from the controls and hands its text and bound
 * values to runLabels.
 */
#include "reports/vendlabel/vndlabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "common/DirectTable.h"
#include "common/report/CriteriaPanel.h"

namespace {

// The order of the sort list's entries: ascending by the one column.
const char* const kSortColumns[] = {"uid", "uname", "tel", "city", "st", "zip", "contact"};

report::ListProgramDescriptor vendorLabelForm() {
    report::ListProgramDescriptor d;
    d.objectName = QStringLiteral("vndlabel");
    d.caption = QStringLiteral(" Vendor Mailing");
    d.widthTwips = 6000;
    d.printerBoxStretches = true;
    d.criteria = report::vendorLabelCriteria(QString());
    d.lastCriteriaBox = 0;
    d.resetRows = 1;
    d.resetConditions = false;
    d.sortFrameCaption = QStringLiteral("Sort Option");
    d.sortName = QStringLiteral("Combo1_1");
    d.sortWidthTwips = 2000;
    d.stretchAboveButtons = false;
    return d;
}

}  // namespace

vndlabel::vndlabel(QWidget* parent) : labels::LabelProgramForm(vendorLabelForm(), parent) {
    auto* Frame4 = new QGroupBox(QStringLiteral("Select Label Format"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* formatGrid = new QGridLayout(Frame4);
    QLabel* stockLabel = makeStockList(Frame4, QStringLiteral("Label1_6"));
    QLabel* countLabel = makeCountBox(Frame4);
    formatGrid->addWidget(stockLabel, 0, 0);
    formatGrid->addWidget(labelList(), 0, 1, 1, 2);
    formatGrid->addWidget(countLabel, 1, 0, 1, 2);
    formatGrid->addWidget(labelCount(), 1, 2, Qt::AlignLeft);
    // Column 2 takes the spare width: the stock list spans columns 1 and 2 and grows with it,
    // while the count box, aligned left, keeps its own width.
    formatGrid->setColumnStretch(2, 1);
    addFrame(Frame4);

    criteria().setFocusAfterToPick(sortList());
    finish({labelCount()}, {labelList()}, {labelCount()});
}

// Values typed by the user go into params and the text gets placeholders, so the order of params
// has to match the order of the question marks.
vndlabel::Statement vndlabel::statement() const {
    Statement s;
    s.sql = QStringLiteral("SELECT * FROM vendor");
    switch (criteria().mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            // BETWEEN includes both ends, and a first value above the second selects no vendor.
            s.sql += QStringLiteral(" WHERE uid BETWEEN ? AND ?");
            s.params = {criteria().rangeBox(0)->text(), criteria().rangeBox(1)->text()};
            break;
        case report::CriteriaPanel::Mode::Filter: {
            // The chosen field begins with the text as typed; no field chosen, no condition.
            report::FilterRow row;
            row.fieldIndex = criteria().fieldList(0)->currentIndex();
            row.conditionIndex = 0;
            row.value1 = criteria().valueBox(0)->text();
            // Without a database the SQLite form of the condition is used, so the statement can
            // still be built.
            const auto engine =
                database() ? database()->connection().engine() : Connection::Engine::Sqlite;
            // An empty result adds neither WHERE nor values, which leaves all vendors selected.
            if (const auto term =
                    report::FilterTerm::of(criteria().descriptor().filter, row, engine)) {
                s.sql += QStringLiteral(" WHERE ") + term->sql;
                s.params = term->params;
            }
            break;
        }
    }
    const int sort = sortList()->currentIndex();
    // Index 3 gives " ORDER BY city". With no selection (-1) the clause is left out and the row
    // order is up to the database.
    if (sort >= 0 && sort < int(std::size(kSortColumns)))
        s.sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(kSortColumns[sort]);
    return s;
}

bool vndlabel::printLabels(const labels::LabelGeometry& geometry, bool preview) {
    const Statement s = statement();
    return runLabels(geometry, preview, s.sql, s.params);
}

bool vndlabel::printLaserLabels(bool preview) {
    return printLabels(labels::laserSheet(), preview);
}

bool vndlabel::printDotMatrixLabels(bool preview) {
    return printLabels(labels::dotMatrixStock(), preview);
}
