// Record locks: rows of locktable that tell other workstations who is editing what.
#include <algorithm>
#include <optional>

#include "base/SessionHolder.h"
#include "server/Leases.h"
#include "server/Posting.h"
#include "server/ResourceGate.h"
#include "server/clsServer.h"

namespace {

enum class LockKind {
    Record,     // a form's edit lock, in a transaction of its own
    Resource,   // a lock on a whole name (the stock update lock), in a transaction of its own
    InPosting,  // taken or released by a posting inside its own transaction
};

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Age in whole minute (or second) marks passed between the two times.
qint64 marksBetween(const QDateTime& from, const QDateTime& to, int secondsPerMark) {
    const qint64 a = from.toSecsSinceEpoch();
    const qint64 b = to.toSecsSinceEpoch();
    auto floorDiv = [](qint64 x, qint64 d) { return x >= 0 ? x / d : -((-x + d - 1) / d); };
    return floorDiv(b, secondsPerMark) - floorDiv(a, secondsPerMark);
}

struct LockArgs {
    const QString& table;
    const QString& field;
    const QString& form;
    const QString& uid;
    int action;
    QString computer;
    QString user;
};

QString refusal(LockKind kind, const LockArgs& a, const Recordset& held) {
    const QString form = held.text(u"formname");
    const QString user = held.text(u"username");
    const QString computer = held.text(u"computername");
    switch (kind) {
        case LockKind::Resource:
            return a.table + QStringLiteral(": is being used ( ") + form +
                   QStringLiteral(" ) by User '") + user + QStringLiteral("' on Machine : '") +
                   computer + u'\'';
        case LockKind::InPosting:
            if (a.action == 1)
                return a.field + QStringLiteral(" is being used in the ") + a.form +
                       QStringLiteral(" by User '") + user + u'\'';
            [[fallthrough]];
        case LockKind::Record:
            return a.field + QStringLiteral(": '") + a.uid +
                   QStringLiteral("' is being used in the ") + form + QStringLiteral(" by User '") +
                   user + QStringLiteral("' on Machine : '") + computer + u'\'';
    }
    return {};
}

// Whether a lock row is the caller's own (session::ownsRow).
bool ownRow(const Recordset& row, const QString& computer) {
    return session::ownsRow(row.textView(u"computername"), row.textView(u"holder"), computer);
}

// The refusal of a save whose edit lock this program took and no longer holds: another
// workstation took it over (this one was away longer than its lease, or the lock was older
// than the age limit) and may have saved the record meanwhile. byThisComputer: another
// desktop of this computer took it (and holds it now, or has let it go with its save).
QString lostLock(const LockArgs& a, bool byThisComputer = false) {
    return a.field + QStringLiteral(": '") + a.uid +
           (byThisComputer
                ? QStringLiteral(
                      "' is no longer locked by this desktop: another desktop of this "
                      "workstation took the lock over and may have changed it since. Nothing "
                      "was saved; cancel, then edit it again.")
                : QStringLiteral(
                      "' is no longer locked by this workstation: another workstation took the "
                      "lock over and may have changed it since. Nothing was saved; cancel, then "
                      "edit it again."));
}

// What a refusal adds when the holder's program has stopped answering: it may have gone, and
// then its lock is free as soon as that is known.
QString silentNote(int seconds) {
    if (seconds <= 0)
        return {};
    return QStringLiteral(", which has not answered for %1 s; try again shortly").arg(seconds);
}

// A held row for its liveness: the lock of a whole resource goes with its program's
// connections, an edit lock waits out its lease (session::Row).
session::Row heldRow(LockKind kind, const Recordset& rows) {
    return {QStringLiteral("locktable"), rows.text(u"tablename") + u'\x1f' + rows.text(u"uidvalue"),
            rows.text(u"holder"), rows.value(u"renewed"), kind == LockKind::Resource};
}

void writeLock(Recordset& row, const LockArgs& a, const leases::Stamp& stamp) {
    row.setValue(u"lockid", a.table + a.uid);
    row.setValue(u"tablename", a.table);
    row.setValue(u"fieldname", a.field);
    row.setValue(u"uidvalue", a.uid);
    row.setValue(u"formname", a.form);
    row.setValue(u"computername", a.computer);
    row.setValue(u"username", a.user);
    row.setValue(u"lockedtime", stamp.lockedTime);
    row.setValue(u"holder", session::ownHolder());
    row.setValue(u"renewed", stamp.renewed);
    row.update();
}

// Whether a held lock is free for the caller, and if not the refusal. The age rules (30
// minutes, 60 seconds for a resource) are for rows without a lease, written by an earlier
// release: a leased row is free only when its program has gone or stopped renewing it, so a
// program at work keeps its lock however long the edit lasts and whatever the clocks of the
// workstations say. Ages are measured on the clock the row was written by: the server's, or on a
// company file this computer's.
QString heldRefusal(LockKind kind, const LockArgs& a, const Recordset& rows, Connection& db,
                    const leases::Stamp& stamp) {
    const bool sameHolder = kind == LockKind::InPosting ? sameText(rows.text(u"username"), a.user)
                                                        : ownRow(rows, a.computer);
    if (sameHolder)
        return {};
    const session::Row held = heldRow(kind, rows);
    if (!held.leased()) {
        const QDateTime taken = rows.dateTime(u"lockedtime");
        const bool stale =
            taken.isValid() &&
            (kind == LockKind::Resource ? marksBetween(taken, stamp.lockedTime, 1) > 60
                                        : marksBetween(taken, stamp.lockedTime, 60) > 30);
        if (stale)
            return {};
    }
    session::Liveness alive(db);
    if (stamp.clock)
        alive.useClock(*stamp.clock);
    // A lock whose program has gone (killed, its computer switched off or cut off, away longer
    // than its lease) is free.
    if (!alive.isAlive(held))
        return {};
    return refusal(kind, a, rows) + silentNote(alive.silentFor(held));
}

// After a failure: a lock that this call may have left behind (its answer lost with the
// connection) or failed to release is removed by the lease renewal once the database is
// reached again, and is not renewed meanwhile.
void leftBehind(clsServer& server, LockKind kind, const LockArgs& a) {
    const QString source = server.connection().dataSource();
    if (kind == LockKind::Resource)
        leases::resourceReleaseFailed(source, a.table, a.computer, a.user);
    else if (kind == LockKind::Record &&
             (a.action != 1 || !leases::holdsLock(source, a.table, a.uid, a.computer)))
        leases::releaseFailed(source, a.table, a.uid, a.computer, a.user);
}

// The rows of a resource lock; on a server locked for this transaction, so that a take that
// follows a release reads them once that release has committed.
Recordset resourceRows(Connection& db, const QString& table) {
    return db.openTable(QStringLiteral("locktable"),
                        db.withLockingRead(QStringLiteral("tablename = ?")), {table});
}

// The columns of a resource lock's row and their values.
const QString kResourceColumns = QStringLiteral(
    "lockid, tablename, fieldname, uidvalue, formname, computername, username, lockedtime, "
    "holder, renewed");

QVariantList resourceValues(const LockArgs& a, const leases::Stamp& stamp) {
    return {a.table + a.uid, a.table,          a.field,
            a.uid,           a.form,           a.computer,
            a.user,          stamp.lockedTime, session::ownHolder(),
            stamp.renewed};
}

// A new row of a resource lock, unless another workstation added one meanwhile: then nothing is
// written (no failed statement) and false returned.
bool addResourceLock(Connection& db, const LockArgs& a, const leases::Stamp& stamp) {
    return db.execute(QStringLiteral("INSERT INTO locktable (") + kResourceColumns +
                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT "
                                         "DO NOTHING"),
                      resourceValues(a, stamp)) > 0;
}

// The refusal while another workstation's take of a resource is under way: its row, and so its
// holder, is not written yet.
QString underWayRefusal(const LockArgs& a) {
    return a.table + QStringLiteral(": is being used (  ) by User '' on Machine : ''");
}

// The take of a resource lock: free, or held by the caller or by a program that has gone, it is
// written; else the refusal. A row added by another workstation between the read and the write
// is judged like one read. gateBusy: on a server, another connection holds the server's lock of
// the resource; while its take is under way the resource is its, though its row is not written
// yet.
QString takeResource(Connection& db, const LockArgs& a, Recordset& rows, bool gateBusy,
                     bool& written) {
    const leases::Stamp stamp = leases::stampNow(db);
    if (rows.eof() && gateBusy && resourcegate::takeUnderWay(db, a.table))
        return underWayRefusal(a);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (rows.eof()) {
            if (addResourceLock(db, a, stamp)) {
                written = true;
                return {};
            }
            rows = resourceRows(db, a.table);
            continue;
        }
        const QString refused = heldRefusal(LockKind::Resource, a, rows, db, stamp);
        if (refused.isEmpty()) {
            writeLock(rows, a, stamp);
            written = true;
        }
        return refused;
    }
    // Added and removed again under its hands each time: the plain add.
    rows.addNew();
    writeLock(rows, a, stamp);
    written = true;
    return {};
}

// On a server, while another connection holds the server's lock of the resource: its refusal
// as takeResource would judge it, read without locking the row, so that the holder's release
// does not wait for it; empty when the resource looks free (the caller then judges it again,
// locked).
QString refusalWhileHeld(Connection& db, const LockArgs& a, const leases::Stamp& stamp) {
    const Recordset rows =
        db.query(QStringLiteral("SELECT * FROM locktable WHERE tablename = ?"), {a.table});
    if (rows.eof())
        return resourcegate::takeUnderWay(db, a.table) ? underWayRefusal(a) : QString();
    return heldRefusal(LockKind::Resource, a, rows, db, stamp);
}

// The take of a resource lock on a server: the server's lock of the resource (see
// ResourceGate), waited for up to waitMs, and with it the lock's row when there is none, in one
// statement that commits on its own; a row there is read and judged as takeResource judges it
// (while another holds the server's lock, first without locking it). A wait that ran out may have
// taken the server's lock as it ended (before the row's write ran out too): the lock is asked for
// again without waiting, and held here it is this caller's (it held none: it asks without waiting
// first). The row's times are read before the wait, which lasts a second at most: well inside the
// lease that the row's renewal keeps.
QString takeOnServer(Connection& db, const LockArgs& a, int waitMs, bool& written) {
    const leases::Stamp stamp = leases::stampNow(db);
    resourcegate::EntryAndAdd gate = resourcegate::enterAndAdd(
        db, a.table, waitMs,
        QStringLiteral("INSERT INTO locktable (") + kResourceColumns +
            QStringLiteral(") SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM gate WHERE entry < 2 ON "
                           "CONFLICT DO NOTHING RETURNING 1"),
        resourceValues(a, stamp));
    if (gate.added) {
        written = true;
        return {};
    }
    bool entered = gate.entry == resourcegate::Entry::Entered;
    if (gate.entry == resourcegate::Entry::Busy && waitMs > 0) {
        entered = resourcegate::enter(db, a.table, 0) != resourcegate::Entry::Busy;
        gate.entry = entered ? resourcegate::Entry::Entered : resourcegate::Entry::Busy;
    }
    if (gate.entry == resourcegate::Entry::Busy) {
        const QString refused = refusalWhileHeld(db, a, stamp);
        if (!refused.isEmpty())
            return refused;
    }
    db.begin();
    Recordset rows = resourceRows(db, a.table);
    const QString result =
        takeResource(db, a, rows, gate.entry == resourcegate::Entry::Busy, written);
    // Taken for a resource this caller did not get: the next in line may have it.
    if (!written && entered)
        resourcegate::leave(db, a.table);
    db.commit();
    return result;
}

// The release of a resource lock on a server: the caller's rows removed and the server's lock
// of the resource let go, in one statement of its own.
void releaseOnServer(Connection& db, const LockArgs& a) {
    // Only this program's rows: another desktop of the computer holds its own.
    resourcegate::removeAndLeave(
        db, a.table,
        QStringLiteral("DELETE FROM locktable WHERE tablename = ? AND lower(computername) = "
                       "lower(?) AND lower(username) = lower(?) AND (holder = ? OR holder = '' "
                       "OR holder IS NULL)"),
        {a.table, a.computer, a.user, session::ownHolder()});
}

QString lockOperation(clsServer& server, LockKind kind, LockArgs a, int waitMs = 0) {
    Connection& db = server.connection();
    const bool gated = kind == LockKind::Resource && resourcegate::applies(db);
    // On a server a resource's take and release run their own statements (takeOnServer,
    // releaseOnServer).
    const bool ownTransaction = kind != LockKind::InPosting && !gated;
    try {
        server.prepare(clsServer::CursorGroup::Server);
        if (a.action == 1 && kind != LockKind::InPosting)
            leases::cancelRelease(db.dataSource(), a.table, a.uid);
        if (ownTransaction)
            db.begin();
        QString result;
        bool written = false;
        // The program of this computer whose free edit lock is taken over here.
        QString takenFrom;
        if (gated && a.action == 1) {
            result = takeOnServer(db, a, waitMs, written);
        } else if (gated) {
            releaseOnServer(db, a);
        } else if (a.action == 1 && kind == LockKind::Resource) {
            Recordset rows = resourceRows(db, a.table);
            result = takeResource(db, a, rows, false, written);
        } else if (a.action == 1) {
            Recordset rows =
                db.openTable(QStringLiteral("locktable"),
                             QStringLiteral("tablename = ? AND uidvalue = ?"), {a.table, a.uid});
            const leases::Stamp stamp = leases::stampNow(db);
            if (!rows.eof())
                result = heldRefusal(kind, a, rows, db, stamp);
            if (result.isEmpty()) {
                if (rows.eof())
                    rows.addNew();
                else if (!ownRow(rows, a.computer) &&
                         sameText(rows.text(u"computername"), a.computer))
                    takenFrom = rows.text(u"holder");
                writeLock(rows, a, stamp);
                written = true;
            }
        } else {
            // A release removes only the caller's own lock. A posting whose lock another
            // workstation has taken over in the meantime is refused, so that it does not
            // overwrite their work.
            Recordset rows = kind == LockKind::Resource
                                 ? resourceRows(db, a.table)
                                 : db.openTable(QStringLiteral("locktable"),
                                                QStringLiteral("tablename = ? AND uidvalue = ?"),
                                                {a.table, a.uid});
            if (kind == LockKind::InPosting && a.computer.isEmpty() && a.user.isEmpty()) {
                a.computer = server.computerName();
                a.user = server.userName();
            }
            bool released = false;
            const bool took = kind == LockKind::InPosting &&
                              leases::holdsLock(db.dataSource(), a.table, a.uid, a.computer);
            std::optional<session::Liveness> alive;
            for (rows.moveFirst(); !rows.eof();) {
                const bool sameUser = sameText(rows.text(u"computername"), a.computer) &&
                                      (sameText(rows.text(u"username"), a.user) ||
                                       (kind == LockKind::InPosting && a.user.isEmpty()));
                // Another desktop's lock under the same computer and user is its own; one
                // whose program has gone is anybody's.
                bool mine = sameUser && ownRow(rows, a.computer);
                if (sameUser && !mine) {
                    if (!alive)
                        alive.emplace(db);
                    mine = !alive->isAlive(heldRow(kind, rows));
                }
                if (mine) {
                    rows.deleteRecord();
                    released = true;
                    continue;
                }
                // A save under a lock that another desktop of this computer took over since
                // is told so: the other holder's name is this user's own.
                if (kind == LockKind::InPosting && result.isEmpty())
                    result = took && sameUser ? lostLock(a, true) : refusal(kind, a, rows);
                rows.moveNext();
            }
            // The save of a record whose lock this program took finds the lock gone: it was
            // taken over and let go meanwhile. The refusal stands until the edit is cancelled.
            if (kind == LockKind::InPosting && !released && result.isEmpty() && took)
                result = lostLock(
                    a, leases::lockTakenOverHere(db.dataSource(), a.table, a.uid, a.computer));
            if (kind == LockKind::InPosting && released)
                leases::lockReleased(db.dataSource(), a.table, a.uid, a.computer);
        }
        if (ownTransaction)
            db.commit();
        // What this program holds, for the renewal of its leases and the check of its saves.
        if (kind == LockKind::Record && written) {
            leases::lockTaken(db.dataSource(), a.table, a.uid, a.computer);
            leases::lockTakenOver(db.dataSource(), a.table, a.uid, a.computer, takenFrom);
        } else if (kind == LockKind::Record && a.action != 1)
            leases::lockReleased(db.dataSource(), a.table, a.uid, a.computer);
        else if (kind == LockKind::Resource && written)
            leases::resourceTaken(db.dataSource(), a.table);
        else if (kind == LockKind::Resource && a.action != 1)
            leases::resourceReleased(db.dataSource(), a.table);
        return result;
    } catch (const DbError& e) {
        if (ownTransaction || gated)
            db.rollback();
        // The server's lock goes with a lost connection; one still open lets it go, so that
        // the others do not wait for a lock this call failed to take or to give back (a
        // failed take gives up the resource: leftBehind removes its row).
        if (gated && e.isServerUnreachable()) {
            resourcegate::forget(db, a.table);
        } else if (gated) {
            try {
                resourcegate::leave(db, a.table);
            } catch (const DbError&) {
            }
        }
        leftBehind(server, kind, a);
        return clsServer::Gets_ErrorText({}, e) + Posting::inUseNote(server, e);
    }
}

}  // namespace

QString clsServer::Sets_Lock(const QString& argTableName, const QString& argFieldName,
                             const QString& argFormName, const QString& argUidValue, int argAction,
                             const QString& argComputerName, const QString& argUserName) {
    return lockOperation(*this, LockKind::Record,
                         {argTableName, argFieldName, argFormName, argUidValue, argAction,
                          argComputerName, argUserName});
}

QString clsServer::Sets_LockWithoutOpenConn(const QString& argTableName,
                                            const QString& argFieldName, const QString& argFormName,
                                            const QString& argUidValue, int argAction,
                                            const QString& argComputerName,
                                            const QString& argUserName) {
    return lockOperation(*this, LockKind::InPosting,
                         {argTableName, argFieldName, argFormName, argUidValue, argAction,
                          argComputerName, argUserName});
}

QString clsServer::Sets_UpdateLock(const QString& argTableName, const QString& argFieldName,
                                   const QString& argFormName, const QString& argUidValue,
                                   int argAction, const QString& argComputerName,
                                   const QString& argUserName) {
    return lockOperation(*this, LockKind::Resource,
                         {argTableName, argFieldName, argFormName, argUidValue, argAction,
                          argComputerName, argUserName});
}

QString clsServer::waitForUpdateLock(const QString& argTableName, const QString& argFieldName,
                                     const QString& argFormName, const QString& argUidValue,
                                     const QString& argComputerName, const QString& argUserName,
                                     int argWaitMs) {
    return lockOperation(
        *this, LockKind::Resource,
        {argTableName, argFieldName, argFormName, argUidValue, 1, argComputerName, argUserName},
        std::max(argWaitMs, 1));
}

bool clsServer::canWaitForUpdateLock() {
    return resourcegate::applies(connection());
}
