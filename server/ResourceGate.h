#pragma once

#include <QString>

#include "base/Connection.h"

// On a database server the holder of a lock on a whole resource (the stock update lock) also
// holds a lock of the server's own named after the resource, on its connection, from its take
// to its release. A workstation that wants the resource waits for that lock on the server: the
// server wakes it as the holder lets go (or its connection ends), so that waiters do not ask
// again and again and race each other for the freed row. The locktable row stays what tells
// who holds the resource; the server's lock only orders the takes. A company file has no such
// lock: there callers ask again.
namespace resourcegate {

// Whether the connection's engine has the server's locks (a database server).
bool applies(Connection& connection);

enum class Entry {
    AlreadyHeld,  // this connection held it before the call
    Entered,      // taken by this call
    Busy,         // another connection holds it (past the wait, when there was one)
};

// Takes the server's lock of the resource inside the caller's open transaction, waiting up to
// waitMs for another connection to let it go (0: not at all). A wait that runs out breaks off
// the transaction: Busy then means the caller must roll back before it goes on.
Entry enter(Connection& connection, const QString& resource, int waitMs);

// enter() and, in the same statement once the lock is this connection's, the caller's write of
// the resource's row, so that a waiter the holder's release wakes has its row without another
// turn to the server. add: an INSERT whose values are selected FROM gate (a row there only
// when the lock is this connection's), ending in ON CONFLICT DO NOTHING RETURNING 1, with its
// parameters. added: whether it wrote the row (not when another row of the resource stands:
// the caller then reads and judges it). The wait's limit is set by the statement itself: on
// its own (outside a transaction) it commits its write at once; inside one, a wait that runs
// out breaks the transaction off, as enter()'s does.
struct EntryAndAdd {
    Entry entry = Entry::Busy;
    bool added = false;
};
EntryAndAdd enterAndAdd(Connection& connection, const QString& resource, int waitMs,
                        const QString& add, const QVariantList& addParams);

// Whether another connection holds it inside an open transaction: a take under way, whose row
// is not written yet. One that holds it outside a transaction holds no take (its program lost
// its row, or stopped answering): the resource goes by its row alone then.
bool takeUnderWay(Connection& connection, const QString& resource);

// Lets it go when this connection holds it; nothing otherwise.
void leave(Connection& connection, const QString& resource);
// After the connection was lost, with its locks: none of them is let go again.
void forget(Connection& connection, const QString& resource);

// The caller's removal of the resource's row and leave(), in one statement, which commits on
// its own outside a transaction: the next in line, woken by the lock's release, writes its row
// as soon as that commit makes the removal final. remove: a DELETE of the row, with its
// parameters. The number of rows removed.
int removeAndLeave(Connection& connection, const QString& resource, const QString& remove,
                   const QVariantList& removeParams);

}  // namespace resourcegate
