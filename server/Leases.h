#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "base/Connection.h"

// What this program holds in each company database (its edit locks, the stock update lock and
// its session), and the renewal of their leases while it runs: one thread of the program
// renews every row it wrote every session::kRenewSeconds, whatever its forms are doing, and
// writes its session row back when it finds it gone (removed by a desktop start elsewhere while
// this workstation could not reach the server). A lock row it finds gone is not written back:
// another workstation has had the record meanwhile and may have changed it, so the save that
// would release it is refused instead (heldLockLost). On a server the renewal keeps a
// connection of its own open, so that the server lists this program for as long as it runs and
// can reach it (session::Liveness). The thread ends with the program.
// source: the data source text of the database (Connection::dataSource).
namespace leases {

// The value of a row's "renewed" column now: the server's own clock; on a company file a number
// that grows with every renewal of this program (session::Liveness compares it only with
// itself).
double renewalValue(Connection& connection);

// A lock row written now: its "lockedtime" (on a server by the server's clock, on a company
// file by this computer's) and its "renewed"; clock: the server's clock they were read from.
struct Stamp {
    QDateTime lockedTime;
    double renewed = 0;
    std::optional<Connection::Clock> clock;
};
Stamp stampNow(Connection& connection);

// A record lock this program took or refreshed (Sets_Lock), and its release.
void lockTaken(const QString& source, const QString& table, const QString& uid,
               const QString& computer);
void lockReleased(const QString& source, const QString& table, const QString& uid,
                  const QString& computer);
// Whether this program took that lock and has not released it: a save that finds no row of
// it has lost it to another workstation.
bool holdsLock(const QString& source, const QString& table, const QString& uid,
               const QString& computer);

// A record lock that this program took over from another program of this computer
// (formerHolder), whose lease had run out: the save of that program under the lock is then told
// that a desktop of this computer took it, also once this program's save has let it go and left
// no row to tell. The note lies in the user's run-time folder (XDG_RUNTIME_DIR), which the
// user's programs of this computer share, until the program that lost the lock takes it again
// or lets it go; without that folder nothing is noted.
void lockTakenOver(const QString& source, const QString& table, const QString& uid,
                   const QString& computer, const QString& formerHolder);
// Whether a program of this computer took over a lock that this program had taken (and has not
// taken again or let go since).
bool lockTakenOverHere(const QString& source, const QString& table, const QString& uid,
                       const QString& computer);

// A lock on a whole resource (Sets_UpdateLock), and its release.
void resourceTaken(const QString& source, const QString& table);
void resourceReleased(const QString& source, const QString& table);

// Before a lock is taken: a removal of it that releaseFailed left waiting is dropped, so that
// the renewal does not remove the lock taken now.
void cancelRelease(const QString& source, const QString& table, const QString& uid);
// A release that could not be written (the server could not be reached, or the answer to the
// take was lost, so the row may be there): the renewal removes the row of this program as soon
// as it reaches the database, and renews it no more meanwhile. A later take of the same lock
// cancels it (cancelRelease).
void releaseFailed(const QString& source, const QString& table, const QString& uid,
                   const QString& computer, const QString& user);
// The same for a lock on a whole resource: every row of its table that this program wrote.
void resourceReleaseFailed(const QString& source, const QString& table, const QString& computer,
                           const QString& user);

// The session this program signed in (Sets_User 1) and its end (Sets_User 2, or handed to
// another program of this computer).
void signedIn(const QString& source, const QString& computer, const QString& user,
              const QDate& date);
void signedOut(const QString& source);

// For tests: renews every database's rows now, as the thread does, and returns when done.
void renewNowForTesting();

}  // namespace leases
