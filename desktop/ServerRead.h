#pragma once

#include <QString>
#include <QVariantList>

class clsServer;
class Recordset;

namespace desk {

// A read of the desktop whose failure is its caller's failure, never "no rows": the database's
// error is thrown (DbError; a server that cannot be reached says so the one way, and the
// statement goes with it apart from its text). Only statements that read run.
Recordset readOrFail(clsServer& server, const QString& sql, const QVariantList& params = {});

}  // namespace desk
