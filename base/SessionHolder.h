#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

#include "base/Connection.h"

// Who wrote a lock or session row, so that a row whose program has gone (killed, crashed, its
// computer switched off, its cable pulled) stops blocking the others. A program is named by its
// process and the moment the process started on its computer, so a later process given the
// same number is not taken for it; a database server also knows it by the name its connections
// carry.
//
// A row also carries its program's last renewal (column "renewed"): each program renews its
// rows every kRenewSeconds while it runs (server/Leases), and a row is gone when its program is
// known to have ended, or when its lease has run out: no renewal for longer than kLeaseSeconds.
// Only one clock ever judges a lease. On a database server "renewed" is the server's own clock
// (seconds since 1970), and the server's running time is what counts: a restart of the server
// never ends a lease. On a company file "renewed" is only a number that changes with every
// renewal; the program that judges a row measures how long it has seen it unchanged by its own
// clock, never comparing it with the clock of the program that wrote it.
namespace session {

constexpr int kRenewSeconds = 30;
constexpr int kLeaseSeconds = 4 * kRenewSeconds;
// A renewal overdue by this much: the row's program has stopped answering.
constexpr int kSilentSeconds = kRenewSeconds + 5;

// This program's holder text: "lg:<process>:<start>@<host>", at most 63 characters (the
// longest connection name a PostgreSQL server keeps).
QString ownHolder();
// Whether a lock row written under computer by holder is this program's own: written under the
// caller's computer name (ownComputer, any letter case) by this program. Several desktops may
// run on one computer under one user; each owns only the locks it took. A row of an earlier
// release names no program, and its computer decides.
bool ownsRow(QStringView computer, QStringView holder, QStringView ownComputer);
// Tests: the host name this program's holder carries, as a program of another computer would;
// before anything asks for ownHolder().
void setOwnHostForTesting(const QString& host);

// When a process of this computer started, in clock ticks since the computer's start: with its
// id it tells the process apart from a later one given the same id. Empty for no such process.
QString processStart(qint64 pid);

// The holder text of another process of this computer; empty when there is no such process.
QString holderOfProcess(qint64 pid);

// Whether the program that wrote holder is known to have ended: it ran on this computer and
// its process is no longer there. A holder of another computer, or a row without a holder
// (written by an earlier release), is never known to have ended here.
bool knownEnded(const QString& holder);

// One row as the judgement needs it: which row (its table and key, for the company file's
// memory of what it saw), who wrote it and its renewal.
struct Row {
    QString table;
    QString key;
    QString holder;
    QVariant renewed;
    // On a server, whether the row goes as soon as every connection of its program has gone: a
    // session, and a lock held for the length of a posting (which a lost connection ends
    // anyway). An edit lock waits out its lease: a workstation cut off for a moment (the
    // server ends its connections within half a minute) comes back to the records it edits.
    bool goesWithConnections = true;
    // Whether the row has a lease at all: rows of an earlier release have none and keep the
    // older rules (a lock's age).
    bool leased() const { return !holder.isEmpty() && renewed.isValid() && !renewed.isNull(); }
};

// The one rule for the rows of one database: a row is alive unless its program is known to have
// ended (its process gone from this computer, or, on a server, every connection of it gone
// from the server since it last renewed, for a row that goes with them) or its lease has run
// out. A program that is connected but silent, or reconnecting after the server's restart,
// keeps its rows for the lease. The database's clock, and the server's list of connections,
// are read once, when a row first needs them.
class Liveness {
public:
    explicit Liveness(Connection& connection) : m_conn(connection) {}
    // The database's clock as the caller has just read it, saving a round trip.
    void useClock(const Connection::Clock& clock) { m_clock = clock; }
    bool isAlive(const Row& row);
    // Seconds since the row's program last answered, when its renewal is overdue
    // (kSilentSeconds) but its lease still holds; 0 otherwise.
    int silentFor(const Row& row);

private:
    struct Verdict {
        bool alive = true;
        int silent = 0;
    };
    Verdict judge(const Row& row);
    Verdict onServer(const Row& row);
    Verdict onFile(const Row& row);

    Connection& m_conn;
    std::optional<Connection::Clock> m_clock;
    std::optional<std::optional<QSet<QString>>> m_connected;
};

}  // namespace session
