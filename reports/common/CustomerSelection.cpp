/*
 * Supplies the sort list and the WHERE part for customer listings. A sort entry is only an index,
 * which ties a caption from the field catalogue to a column list in kSortKeys, so the two lists
 * must keep the same order and length.
 */
#include "reports/common/CustomerSelection.h"

#include "common/report/CriteriaPanel.h"
#include "common/report/FieldCatalogues.h"

namespace customers {

namespace {

// The sort keys of the entries, by index.
const char* const kSortKeys[] = {
    "uid",           "uname",         "tel,uname",         "city,uname",    "st,uname",
    "zip,uname",     "contact",       "salesperson,uname", "terms,uname",   "pricelevel,uname",
    "custom5,uname", "custom1,uname", "custom2,uname",     "custom3,uname", "custom4,uname",
    "since,uname"};

}  // namespace

QStringList sortCaptions() {
    return report::catalogue::customerListCustomers().fieldCaptions();
}

QStringList sortColumns(int index) {
    // Also covers -1, the index of a combo box with nothing selected.
    if (index < 0 || index >= int(std::size(kSortKeys)))
        return {};
    return QString::fromLatin1(kSortKeys[index]).split(u',');
}

// Each column gets the qualifier, which must bring its own dot: index 3 with "customer." gives "
// ORDER BY customer.city,customer.uname".
QString orderBy(int index, const QString& qualifier) {
    const QStringList columns = sortColumns(index);
    if (columns.isEmpty())
        return {};
    QStringList qualified;
    for (const QString& c : columns)
        qualified << qualifier + c;
    return QStringLiteral(" ORDER BY ") + qualified.join(u',');
}

std::optional<CustomerSelection> customerSelection(report::CriteriaPanel& panel, int sort,
                                                   Connection::Engine engine) {
    const auto where = panel.whereClause(QStringLiteral("customer.uid"), engine);
    // A refusal is a missing result, not an empty clause; an empty clause is a valid selection of
    // all customers.
    if (!where)
        return std::nullopt;
    // The sort index is passed on unchecked; one outside the list yields no ORDER BY in orderBy.
    return CustomerSelection{where->sql, where->params, sort};
}

}  // namespace customers
