#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "base/Connection.h"

namespace report {
class CriteriaPanel;
}

// Which customers the customer list and the customer labels print, in which order: the
// criteria panel's WHERE clause on the customer table and the sort list of the sixteen
// customer fields.
namespace customers {

// The sort list's entries, in the order of the field lists.
QStringList sortCaptions();
// The columns entry index sorts by, without table; empty outside the list. Every key but the
// number, the name and the contact is followed by the name.
QStringList sortColumns(int index);
// " ORDER BY " + the columns, each after the qualifier given ("customer." or none); empty
// outside the list.
QString orderBy(int index, const QString& qualifier);

struct CustomerSelection {
    QString where;  // " WHERE ..." on columns of customer, or empty
    QVariantList params;
    int sort = 0;  // the entry of the sort list
};

// The selection of the panel's mode and the sort entry; nullopt when row 1 of the filter was
// refused (its message shown). A date row whose value is no date throws FilterValueError.
std::optional<CustomerSelection> customerSelection(report::CriteriaPanel& panel, int sort,
                                                   Connection::Engine engine);

}  // namespace customers
