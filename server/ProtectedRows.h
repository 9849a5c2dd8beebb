#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

class Connection;

// The rows the screens never let go, kept by the library whatever statement tries: the system
// default term "NT", the security level ADMIN with its rights, and the last user of that level.
// The typed deletions refuse them before they delete; a statement that a caller builds
// (Delete_A_Record, Update_SalesCost) runs through run(), which looks at them before and
// after it inside the statement's own transaction, so that no wording of the statement (a
// condition that takes in every row, a subquery, an update that renames the row) gets past.
namespace ProtectedRows {

inline const QString kSystemTermRefused = QStringLiteral("System default term can not be deleted!");
inline const QString kAdminLevelRefused = QStringLiteral("Cannot delete 'ADMIN' user right!");

// Runs the statement on db in a transaction of its own and commits it; when it took away a
// protected row that stood before, rolls it back and answers the refusal of the screen that
// keeps the row (the empty text when it was stored). Throws DbError.
QString run(Connection& db, const QString& sql, const QVariantList& params);
// The same for what write does on db.
QString run(Connection& db, const std::function<void()>& write);

}  // namespace ProtectedRows
