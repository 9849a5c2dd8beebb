#pragma once

// Building the record sets that the forms hand to the postings: a field list written once per
// form, and rows filled by field name.
#include <QVariantMap>

#include "base/Recordset.h"

namespace forms {

inline FieldDef text(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::Text, size};
}
inline FieldDef typed(const char* name, FieldType type) {
    return {QString::fromLatin1(name), type, 0};
}

// Appends one row; values for fields the record set does not have are dropped.
inline void addRow(Recordset& rs, const QVariantMap& values) {
    rs.addNew();
    for (auto it = values.begin(); it != values.end(); ++it)
        if (rs.hasField(it.key()))
            rs.setValue(it.key(), it.value());
    rs.update();
}

// A record set of the fields with one row of the values.
inline Recordset record(const FieldList& fields, const QVariantMap& values) {
    Recordset rs = Recordset::inMemory(fields);
    addRow(rs, values);
    return rs;
}

}  // namespace forms
