/*
 * Translates the state of a criteria panel into SQL text and bound values, added to the end of
 * what the caller already has, so both must be in step on entry.
 */
#include "reports/common/CriteriaTerms.h"

#include <QLineEdit>

#include "common/report/CriteriaPanel.h"

namespace report {

bool appendCriteriaTerms(CriteriaPanel& panel, const QString& column, QString& where,
                         QVariantList& params, Connection::Engine engine) {
    switch (panel.mode()) {
        case CriteriaPanel::Mode::All:
            return true;
        case CriteriaPanel::Mode::Range:
            where += QStringLiteral(" AND ") + column + QStringLiteral(" BETWEEN ? AND ?");
            // Bound in the order of the two question marks, lower end first; only the column name
            // goes into the SQL text itself, so it must come from code and not from input.
            params << panel.rangeBox(0)->text() << panel.rangeBox(1)->text();
            return true;
        case CriteriaPanel::Mode::Filter:
            return panel.appendFilterTerms(where, params, engine);
    }
    return true;
}

}  // namespace report
