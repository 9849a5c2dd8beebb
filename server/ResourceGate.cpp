#include "server/ResourceGate.h"

#include <QHash>
#include <QMutex>
#include <QSet>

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

// The resources whose lock each connection took and has not let go, so that a release need
// not ask the server whether there is one to let go (a look that costs the next in line its
// time). A connection the server dropped has lost its locks with it: letting go of one it no
// longer holds does nothing but a warning in the server's log.
struct Holdings {
    QMutex mutex;
    QHash<const Connection*, QSet<int>> held;
};
Holdings& holdings() {
    static Holdings h;
    return h;
}
void noteHeld(const Connection& connection, const QString& resource, bool held) {
    Holdings& h = holdings();
    const QMutexLocker lock(&h.mutex);
    if (held) {
        h.held[&connection].insert(nameKey(resource));
        return;
    }
    const auto it = h.held.find(&connection);
    if (it == h.held.end())
        return;
    it->remove(nameKey(resource));
    if (it->isEmpty())
        h.held.erase(it);
}
bool notedHeld(const Connection& connection, const QString& resource) {
    Holdings& h = holdings();
    const QMutexLocker lock(&h.mutex);
    return h.held.value(&connection).contains(nameKey(resource));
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
        const Entry entry =
            entryOf(connection
                        .queryValue(QStringLiteral("SELECT ") + entryValue(waitMs, false),
                                    keysFor(resource))
                        .value_or(2)
                        .toInt());
        if (entry != Entry::Busy)
            noteHeld(connection, resource, true);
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
                            ") SELECT entry, (SELECT COUNT(*) FROM added) AS added "
                            "FROM gate");
    QVariantList params;
    if (waitMs > 0)
        params << QString::number(waitMs);
    params << keysFor(resource) << addParams;
    try {
        const Recordset r = connection.query(sql, params);
        const EntryAndAdd out{entryOf(r.eof() ? 2 : r.value(u"entry").toInt()),
                              !r.eof() && r.value(u"added").toInt() > 0};
        if (out.entry != Entry::Busy)
            noteHeld(connection, resource, true);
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
    noteHeld(connection, resource, false);
}

void forget(Connection& connection, const QString& resource) {
    noteHeld(connection, resource, false);
}

int removeAndLeave(Connection& connection, const QString& resource, const QString& remove,
                   const QVariantList& removeParams) {
    if (!notedHeld(connection, resource))
        return connection.execute(remove, removeParams);
    // The lock is held on for the statement's transaction as it is let go, so that it goes
    // with the commit: the one it wakes finds the removal committed and writes its row at once.
    const QString sql = QStringLiteral("WITH gone AS (") + remove +
                        QStringLiteral(
                            " RETURNING 1) SELECT g.removed, pg_advisory_unlock(?, ?) "
                            "FROM (SELECT COUNT(*) AS removed FROM gone) AS g, "
                            "pg_advisory_xact_lock(?, ?) AS held");
    const int removed =
        connection.queryValue(sql, removeParams + keysFor(resource)).value_or(0).toInt();
    noteHeld(connection, resource, false);
    return removed;
}

}  // namespace resourcegate
