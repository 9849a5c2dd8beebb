#include "server/ProtectedRows.h"

#include <QStringList>

#include "base/Connection.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"

namespace ProtectedRows {

namespace {

const QString kAdminLevel = QString::fromLatin1(schema::kAdminLevel);

// How the protected rows stand: keyed lookups, a few rows read.
struct Stand {
    int systemTerm = 0;
    int adminLevel = 0;
    int adminRights = 0;
    QStringList administrators;  // the users of level ADMIN, in exactly these letters

    static Stand of(Connection& db) {
        Stand s;
        const Recordset counts = db.query(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM terms WHERE uid = 'NT') AS systemterm, "
            "(SELECT COUNT(*) FROM usersecuritytable WHERE uid = 'ADMIN') AS adminlevel, "
            "(SELECT COUNT(*) FROM userright WHERE slevel = 'ADMIN') AS adminrights"));
        s.systemTerm = counts.toInt(u"systemterm");
        s.adminLevel = counts.toInt(u"adminlevel");
        s.adminRights = counts.toInt(u"adminrights");
        // The comparison ignores letter case: only "ADMIN" itself is the administrators' level.
        for (Recordset r = db.query(QStringLiteral("SELECT uid, slevel FROM userinfo WHERE "
                                                   "slevel = ?"),
                                    {kAdminLevel});
             !r.eof(); r.moveNext())
            if (r.text(u"slevel") == kAdminLevel)
                s.administrators << r.text(u"uid");
        return s;
    }
};

// The refusal of what the statement took away of before, leaving after; empty when nothing.
QString refusal(Connection& db, const Stand& before, const Stand& after) {
    if (before.systemTerm > 0 && after.systemTerm == 0)
        return kSystemTermRefused;
    if ((before.adminLevel > 0 && after.adminLevel == 0) || after.adminRights < before.adminRights)
        return kAdminLevelRefused;
    if (!before.administrators.isEmpty() && after.administrators.isEmpty()) {
        // Moved to another level, or deleted.
        for (const QString& user : before.administrators)
            if (!db.query(QStringLiteral("SELECT uid FROM userinfo WHERE uid = ?"), {user}).eof())
                return clsServer::kLastAdminEdit;
        return clsServer::kLastAdminDelete;
    }
    return {};
}

}  // namespace

QString run(Connection& db, const QString& sql, const QVariantList& params) {
    return run(db, [&] { db.execute(sql, params); });
}

QString run(Connection& db, const std::function<void()>& write) {
    Transaction transaction(db);
    const Stand before = Stand::of(db);
    write();
    if (const QString refused = refusal(db, before, Stand::of(db)); !refused.isEmpty())
        return refused;
    transaction.commit();
    return {};
}

}  // namespace ProtectedRows
