/*
 * Prepares the server's detached cursor group, then runs the statement as a read-only query on its
 * connection.
 */
#include "desktop/ServerRead.h"

#include "base/Recordset.h"
#include "server/clsServer.h"

namespace desk {

Recordset readOrFail(clsServer& server, const QString& sql, const QVariantList& params) {
    server.prepare(clsServer::CursorGroup::Detached);
    return server.connection().readOnlyQuery(sql, params);
}

}  // namespace desk
