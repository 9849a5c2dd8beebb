#pragma once

#include <QString>

class Connection;

// Who wrote a lock or session row, so that a row whose program has gone (killed, crashed, its
// computer switched off) stops blocking the others. A program is named by its process and the
// moment the process started on its computer, so a later process given the same number is not
// taken for it; a database server also knows it by the name its connections carry.
namespace session {

// This program's holder text: "lg:<process>:<start>@<host>", at most 63 characters (the
// longest connection name a PostgreSQL server keeps).
QString ownHolder();

// When a process of this computer started, in clock ticks since the computer's start: with its
// id it tells the process apart from a later one given the same id. Empty for no such process.
QString processStart(qint64 pid);

// The holder text of another process of this computer; empty when there is no such process.
QString holderOfProcess(qint64 pid);

// False only when the program that wrote holder is known to be gone: a row without a holder
// (written by an earlier release) and a program on another computer that the database cannot
// see count as alive, and the older rules (a lock's age) decide for them.
bool isAlive(Connection& connection, const QString& holder);

// The same from this computer's process table alone (the file database has no server to ask):
// a holder of another computer counts as alive.
bool isAliveHere(const QString& holder);

}  // namespace session
