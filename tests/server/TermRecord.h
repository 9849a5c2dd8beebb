#pragma once

// The record the Term Code form saves: a term of name, 30 days net, no discount.
#include "base/Recordset.h"

namespace records {

inline Recordset term(const QString& name) {
    Recordset rs = Recordset::inMemory({{QStringLiteral("uname"), FieldType::Text, 30},
                                        {QStringLiteral("Option"), FieldType::Text, 1},
                                        {QStringLiteral("tdays"), FieldType::Integer, 0},
                                        {QStringLiteral("ddays"), FieldType::Integer, 0},
                                        {QStringLiteral("dc"), FieldType::Double, 0}});
    rs.addNew();
    rs.setValue(u"uname", name);
    rs.setValue(u"Option", QStringLiteral("0"));
    rs.setValue(u"tdays", 30);
    rs.setValue(u"ddays", 0);
    rs.setValue(u"dc", 0.0);
    rs.update();
    return rs;
}

}  // namespace records
