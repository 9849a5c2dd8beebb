#pragma once

#include <QString>
#include <QVariantList>

#include "base/Connection.h"

namespace report {

class CriteriaPanel;

// The panel's choice appended to a WHERE clause with its bound values: nothing for all,
// " AND <column> BETWEEN ? AND ?" with both range boxes as they stand, or the filter rows' terms.
// False, and nothing appended, when the first filter row was refused (its message shown).
bool appendCriteriaTerms(CriteriaPanel& panel, const QString& column, QString& where,
                         QVariantList& params, Connection::Engine engine);

}  // namespace report
