#include "server/ResourceGate.h"

#include "base/DbError.h"

namespace resourcegate {

namespace {

// The server's locks are named by two numbers: this one for the resource locks of locktable,
// and one for the resource's name that every program works out alike.
constexpr int kResourceLocks = 0x4C4B;

int nameKey(const QString& resource) {
    quint32 h = 2166136261u;  // FNV-1a over the case-folded name
    for (const QChar c : resource.toCaseFolded()) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return int(h & 0x7fffffffu);
}

// The condition that this connection holds the resource's lock already (a session lock is
// counted: taken twice, it would need letting go twice).
const QString kHeldHere = QStringLiteral(
    "EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() "
    "AND classid = CAST(? AS oid) AND objid = CAST(? AS oid) AND objsubid = 2)");

}  // namespace

bool applies(Connection& connection) {
    return connection.engine() == Connection::Engine::Odbc;
}

Entry enter(Connection& connection, const QString& resource, int waitMs) {
    const int key = nameKey(resource);
    const QVariantList keys{kResourceLocks, key, kResourceLocks, key};
    if (waitMs <= 0) {
        const int got = connection
                            .queryValue(QStringLiteral("SELECT CASE WHEN ") + kHeldHere +
                                            QStringLiteral(" THEN 0 WHEN pg_try_advisory_lock(?, "
                                                           "?) THEN 1 ELSE 2 END"),
                                        keys)
                            .value_or(2)
                            .toInt();
        return got == 0 ? Entry::AlreadyHeld : got == 1 ? Entry::Entered : Entry::Busy;
    }
    // The wait's limit holds for this transaction only.
    connection.queryValue(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                          {QString::number(waitMs)});
    try {
        const int got =
            connection
                .queryValue(QStringLiteral("SELECT CASE WHEN ") + kHeldHere +
                                QStringLiteral(" THEN 0 ELSE (SELECT 1 FROM pg_advisory_lock(?, "
                                               "?)) END"),
                            keys)
                .value_or(2)
                .toInt();
        return got == 0 ? Entry::AlreadyHeld : Entry::Entered;
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Busy && !e.isServerUnreachable())
            return Entry::Busy;
        throw;
    }
}

bool takeUnderWay(Connection& connection, const QString& resource) {
    const int key = nameKey(resource);
    return connection
        .queryValue(QStringLiteral("SELECT 1 FROM pg_locks l JOIN pg_stat_activity a ON a.pid = "
                                   "l.pid WHERE l.locktype = 'advisory' AND l.granted AND l.pid "
                                   "<> pg_backend_pid() AND l.classid = CAST(? AS oid) AND "
                                   "l.objid = CAST(? AS oid) AND l.objsubid = 2 AND "
                                   "a.xact_start IS NOT NULL"),
                    {kResourceLocks, key})
        .has_value();
}

void leave(Connection& connection, const QString& resource) {
    const int key = nameKey(resource);
    connection.query(QStringLiteral("SELECT pg_advisory_unlock(?, ?) FROM pg_locks WHERE locktype "
                                    "= 'advisory' AND pid = pg_backend_pid() AND classid = "
                                    "CAST(? AS oid) AND objid = CAST(? AS oid) AND objsubid = 2"),
                     {kResourceLocks, key, kResourceLocks, key});
}

}  // namespace resourcegate
