/*
 * Builds criteria panels whose height is reserved in advance: the filter rows are shown just long
 * enough to be measured and then hidden again. The customer variant starts from that panel and
 * sets the starting state of its two rows.
 */
#include "reports/common/AgingCriteriaPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace report {

CriteriaPanel* agingCriteriaPanel(CriteriaDescriptor descriptor, const QString& name,
                                  QWidget* parent) {
    auto* panel = new CriteriaPanel(std::move(descriptor), parent);
    panel->setObjectName(name);
    panel->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
    panel->filterFrame()->show();
    // Value boxes are numbered two to a row: row 0 has boxes 0 and 1, row 1 has 2 and 3.
    for (int r = 0; r < 2; ++r) {
        panel->conditionList(r)->show();
        panel->valueBox(2 * r)->show();
        panel->valueBox(2 * r + 1)->show();
    }
    // Has to run while the rows are shown, since a layout leaves hidden widgets out of its size
    // hint.
    panel->setMinimumHeight(panel->sizeHint().height());
    panel->filterFrame()->hide();
    return panel;
}

CriteriaPanel* agingCustomerPanel(const QString& caption, const QString& name, QWidget* parent) {
    CriteriaPanel* panel = agingCriteriaPanel(agingCustomerCriteria(caption), name, parent);
    // Comes after the measuring, so whatever the clicks and the hiding below change, the minimum
    // height stays that of two full rows.
    panel->Combo2_Click(0);
    panel->Combo2_Click(1);
    panel->conditionList(1)->hide();
    panel->valueBox(2)->hide();
    return panel;
}

}  // namespace report
