#include "server/ResourceGate.h"

#include <optional>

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

// The value enter() answers, as a number (0 AlreadyHeld, 1 Entered, 2 Busy), of a statement
// that takes the lock, waiting for it or not; its parameters keysFor(). limited: the wait's
// limit is set first, by the statement itself (for its transaction only: on its own, the
// statement is one), as its first parameter.
QString entryValue(int waitMs, bool limited) {
    return QStringLiteral("CASE ") +
           (limited ? QStringLiteral("WHEN set_config('lock_timeout', ?, true) IS NULL THEN 2 ")
                    : QString()) +
           QStringLiteral("WHEN ") + kHeldHere +
           (waitMs > 0
                ? QStringLiteral(" THEN 0 ELSE (SELECT 1 FROM pg_advisory_lock(?, ?)) END")
                : QStringLiteral(" THEN 0 WHEN pg_try_advisory_lock(?, ?) THEN 1 ELSE 2 END"));
}

QVariantList keysFor(const QString& resource) {
    const int key = nameKey(resource);
    return {kResourceLocks, key, kResourceLocks, key};
}

// The resources whose lock the connection took and has not let go are noted on it, with the
// server's process of the connection's session then, so that a release need not ask the server
// whether there is one to let go (a look that costs the next in line its time): a session the
// server dropped lost its locks with it, and one of another process holds none of them. A read
// of a statement handed in as text leaves these locks as they were.
void noteHeld(Connection& connection, const QString& resource, std::optional<int> process) {
    connection.noteSessionLock(kResourceLocks, nameKey(resource), process);
}
std::optional<int> heldBy(const Connection& connection, const QString& resource) {
    return connection.sessionLockProcess(kResourceLocks, nameKey(resource));
}

Entry entryOf(int value) {
    return value == 0 ? Entry::AlreadyHeld : value == 1 ? Entry::Entered : Entry::Busy;
}

// The wait's limit, for this transaction only.
void limitWait(Connection& connection, int waitMs) {
    connection.queryValue(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                          {QString::number(waitMs)});
}

}  // namespace

bool applies(Connection& connection) {
    return connection.engine() == Connection::Engine::Odbc;
}

Entry enter(Connection& connection, const QString& resource, int waitMs) {
    if (waitMs > 0)
        limitWait(connection, waitMs);
    try {
        const Recordset r =
            connection.query(QStringLiteral("SELECT ") + entryValue(waitMs, false) +
                                 QStringLiteral(" AS entry, pg_backend_pid() AS pid"),
                             keysFor(resource));
        const Entry entry = entryOf(r.eof() ? 2 : r.value(u"entry").toInt());
        if (entry != Entry::Busy)
            noteHeld(connection, resource, r.value(u"pid").toInt());
        return entry;
    } catch (const DbError& e) {
        if (waitMs > 0 && e.kind() == DbError::Kind::Busy && !e.isServerUnreachable())
            return Entry::Busy;
        throw;
    }
}

EntryAndAdd enterAndAdd(Connection& connection, const QString& resource, int waitMs,
                        const QString& add, const QVariantList& addParams) {
    // The gate is read once, before the add that selects from it: the row is written only
    // once the lock is this connection's.
    const QString sql = QStringLiteral("WITH gate AS MATERIALIZED (SELECT ") +
                        entryValue(waitMs, waitMs > 0) + QStringLiteral(" AS entry), added AS (") +
                        add +
                        QStringLiteral(
                            ") SELECT entry, (SELECT COUNT(*) FROM added) AS added, "
                            "pg_backend_pid() AS pid FROM gate");
    QVariantList params;
    if (waitMs > 0)
        params << QString::number(waitMs);
    params << keysFor(resource) << addParams;
    try {
        const Recordset r = connection.query(sql, params);
        const EntryAndAdd out{entryOf(r.eof() ? 2 : r.value(u"entry").toInt()),
                              !r.eof() && r.value(u"added").toInt() > 0};
        if (out.entry != Entry::Busy)
            noteHeld(connection, resource, r.value(u"pid").toInt());
        return out;
    } catch (const DbError& e) {
        if (waitMs > 0 && e.kind() == DbError::Kind::Busy && !e.isServerUnreachable())
            return {Entry::Busy, false};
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

namespace {
// The release of the lock when this connection holds it; its parameters keysFor().
const QString kLetGo = QStringLiteral(
    "SELECT pg_advisory_unlock(?, ?) FROM pg_locks WHERE locktype = 'advisory' AND pid = "
    "pg_backend_pid() AND classid = CAST(? AS oid) AND objid = CAST(? AS oid) AND objsubid = 2");
}  // namespace

void leave(Connection& connection, const QString& resource) {
    connection.query(kLetGo, keysFor(resource));
    noteHeld(connection, resource, std::nullopt);
}

void forget(Connection& connection, const QString& resource) {
    noteHeld(connection, resource, std::nullopt);
}

int removeAndLeave(Connection& connection, const QString& resource, const QString& remove,
                   const QVariantList& removeParams) {
    const std::optional<int> process = heldBy(connection, resource);
    if (!process)
        return connection.execute(remove, removeParams);
    // The lock is held on for the statement's transaction as it is let go, so that it goes
    // with the commit: the one it wakes finds the removal committed and writes its row at once.
    // Let go only by the session that took it.
    const QString sql = QStringLiteral("WITH gone AS (") + remove +
                        QStringLiteral(
                            " RETURNING 1) SELECT g.removed, CASE WHEN pg_backend_pid() = ? THEN "
                            "(SELECT pg_advisory_unlock(?, ?) FROM pg_advisory_xact_lock(?, ?)) "
                            "END AS let FROM (SELECT COUNT(*) AS removed FROM gone) AS g");
    const int removed =
        connection.queryValue(sql, removeParams + QVariantList{*process} + keysFor(resource))
            .value_or(0)
            .toInt();
    noteHeld(connection, resource, std::nullopt);
    return removed;
}

}  // namespace resourcegate
