/*
 * Reads the codes and names of one table into a hash and answers lookups from memory, with the
 * case folded both on storing and on searching.
 */
#include "common/report/CodeNames.h"

#include "base/Connection.h"
#include "base/SqlText.h"
#include "common/Module1.h"

namespace report {

CodeNames CodeNames::load(Connection& connection, const QString& table) {
    // The table name becomes part of the SQL text, since a placeholder cannot stand for an
    // identifier.
    Q_ASSERT(sql::isIdentifier(table));
    CodeNames names;
    Recordset rs = connection.query(QStringLiteral("SELECT uid, uname FROM %1").arg(table));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names.m_names.insert(Module1::nullToEmpty(rs.value(0)).toCaseFolded(),
                             Module1::nullToEmpty(rs.value(1)));
    return names;
}

std::optional<QString> CodeNames::name(const QString& code) const {
    const auto it = m_names.constFind(code.toCaseFolded());
    if (it == m_names.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace report
