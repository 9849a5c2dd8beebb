/*
 * Field names are turned into index pairs once, and copy() hands those pairs to the target, so
 * both record sets must keep the field order they had when add() ran.
 */
#include "base/ColumnMap.h"

ColumnMap::ColumnMap(const Recordset& from, const Recordset& to, const QStringList& names) {
    m_pairs.reserve(std::size_t(names.size()) + 1);
    for (const QString& n : names)
        add(from, to, n, n);
}

void ColumnMap::add(const Recordset& from, const Recordset& to, const QString& fromName,
                    const QString& toName) {
    const int f = from.fieldIndex(fromName);
    const int t = to.fieldIndex(toName);
    if (f < 0)
        from.value(fromName);  // throws the missing-field error naming it
    if (t < 0)
        to.value(toName);
    m_pairs.emplace_back(f, t);
}

void ColumnMap::copy(const Recordset& from, Recordset& to) const {
    to.setValues(from, m_pairs);
}

bool sameNames(const FieldList& a, const FieldList& b) {
    if (a.size() != b.size())
        return false;
    // Two lists of equal size over one buffer hold the same names, so the loop is spared.
    if (a.constData() == b.constData())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).name != b.at(i).name)
            return false;
    }
    return true;
}
