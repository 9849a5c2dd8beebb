#pragma once

#include <QDate>
#include <QString>

class Connection;

// What this program holds in each company database (its edit locks, the stock update lock and
// its session), and the renewal of their leases while it runs: one thread of the program
// renews every row it wrote every session::kRenewSeconds, whatever its forms are doing, and
// writes its session row back when it finds it gone (removed by a desktop start elsewhere while
// this workstation could not reach the server). A lock row it finds gone is not written back:
// another workstation has had the record meanwhile and may have changed it, so the save that
// would release it is refused instead (heldLockLost). The thread ends with the program.
// source: the data source text of the database (Connection::dataSource).
namespace leases {

// The value of a row's "renewed" column now: the database's own clock.
double renewalTime(Connection& connection);

// A record lock this program took or refreshed (Sets_Lock), and its release.
void lockTaken(const QString& source, const QString& table, const QString& uid,
               const QString& computer);
void lockReleased(const QString& source, const QString& table, const QString& uid,
                  const QString& computer);
// Whether this program took that lock and has not released it: a save that finds no row of
// it has lost it to another workstation.
bool holdsLock(const QString& source, const QString& table, const QString& uid,
               const QString& computer);

// A lock on a whole resource (Sets_UpdateLock), and its release.
void resourceTaken(const QString& source, const QString& table);
void resourceReleased(const QString& source, const QString& table);

// The session this program signed in (Sets_User 1) and its end (Sets_User 2, or handed to
// another program of this computer).
void signedIn(const QString& source, const QString& computer, const QString& user,
              const QDate& date);
void signedOut(const QString& source);

// For tests: renews every database's rows now, as the thread does, and returns when done.
void renewNowForTesting();

}  // namespace leases
