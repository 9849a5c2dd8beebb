#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class Connection;

// Who wrote a lock or session row, so that a row whose program has gone (killed, crashed, its
// computer switched off, its cable pulled) stops blocking the others. A program is named by its
// process and the moment the process started on its computer, so a later process given the
// same number is not taken for it; a database server also knows it by the name its connections
// carry.
//
// A row also carries the time its program last renewed it (column "renewed", seconds since
// 1970 by the database's own clock): each program renews its rows every kRenewSeconds while it
// runs (SessionLease), and a row is gone only when its program has not renewed it for longer
// than kLeaseSeconds of the database's running time, or when its program is known to have
// ended on this computer. A restart of the database server never ends a lease: the time the
// server was down does not count.
namespace session {

constexpr int kRenewSeconds = 30;
constexpr int kLeaseSeconds = 4 * kRenewSeconds;

// This program's holder text: "lg:<process>:<start>@<host>", at most 63 characters (the
// longest connection name a PostgreSQL server keeps).
QString ownHolder();

// When a process of this computer started, in clock ticks since the computer's start: with its
// id it tells the process apart from a later one given the same id. Empty for no such process.
QString processStart(qint64 pid);

// The holder text of another process of this computer; empty when there is no such process.
QString holderOfProcess(qint64 pid);

// Whether the program that wrote holder is known to have ended: it ran on this computer and
// its process is no longer there. A holder of another computer, or a row without a holder
// (written by an earlier release), is never known to have ended.
bool knownEnded(const QString& holder);

// The one rule for the rows of one database: a row is alive unless its program is known to
// have ended here or its lease has run out. A row without a holder or without a renewal
// (written by an earlier release) keeps the older rules (a lock's age). The database's clock
// is read once, when a row first needs it.
class Liveness {
public:
    explicit Liveness(Connection& connection) : m_conn(connection) {}
    bool isAlive(const QString& holder, const QVariant& renewed);

private:
    Connection& m_conn;
    std::optional<double> m_leaseStart;  // a row renewed before this has run out
    double m_runningSince = 0;
};

}  // namespace session
