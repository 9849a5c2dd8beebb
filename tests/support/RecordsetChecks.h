#pragma once

#include <QStringList>

#include "base/Recordset.h"

// Small readers for test assertions on record sets.

// The texts of one field, from the first row to the last.
inline QStringList column(Recordset rs, QStringView field) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text(field);
    return out;
}

// The failure answer of the queries: one text field blankfield and no rows.
inline bool isBlank(const Recordset& rs) {
    return rs.fieldCount() == 1 && rs.field(0).name == QLatin1String("blankfield") &&
           rs.recordCount() == 0;
}
