/*
 * Splits a DELETE text into table and condition, selects the key values of the matching rows, then
 * runs one parameterised DELETE per row. Reading and deleting each look up the primary key, so
 * values and columns pair up by position.
 */
#include "server/ScreenDeletion.h"

#include <QRegularExpression>
#include <QStringList>

#include "base/Connection.h"
#include "base/DbError.h"

std::optional<ScreenDeletion> ScreenDeletion::of(const QString& sql) {
    static const QRegularExpression deletion(
        QStringLiteral("^\\s*delete\\s+from\\s+([a-z_][a-z0-9_]*)\\b(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = deletion.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    // "DELETE FROM Items WHERE uid = ?" gives "items" and " WHERE uid = ?"; the leading space
    // stays because namedRows appends the condition straight after the table name.
    return ScreenDeletion{m.captured(1).toLower(), m.captured(2)};
}

namespace {

QStringList keyOf(Connection& db, const QString& table) {
    const QStringList key = db.primaryKey(table);
    // An empty key would leave the SELECT without columns and the DELETE without a comparison.
    if (key.isEmpty())
        throw DbError(DbError::Kind::Other, -1,
                      QStringLiteral("The table %1 has no key to delete its rows by.").arg(table));
    return key;
}

}  // namespace

QList<QVariantList> ScreenDeletion::namedRows(Connection& db, const QVariantList& params) const {
    const QStringList key = keyOf(db, table);
    QList<QVariantList> rows;
    for (Recordset rs =
             db.readOnlyQuery(QStringLiteral("SELECT ") + key.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM ") + table + condition,
                              params);
         !rs.eof(); rs.moveNext()) {
        QVariantList values;
        for (int i = 0; i < key.size(); ++i)
            values << rs.value(i);
        rows << values;
    }
    return rows;
}

void ScreenDeletion::deleteRows(Connection& db, const QList<QVariantList>& rows) const {
    if (rows.isEmpty())
        return;
    QStringList equal;
    // A key of columns a and b becomes "a = ? AND b = ?".
    for (const QString& column : keyOf(db, table))
        equal << column + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                        equal.join(QStringLiteral(" AND "));
    // A row already gone matches nothing and passes silently, as the count is not checked.
    for (const QVariantList& row : rows)
        db.execute(sql, row);
}
