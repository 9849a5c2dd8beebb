#pragma once

#include <QString>

// What of the company database's files keeps the database engine from opening, reading or
// writing it, for the messages of every program: the engine's words ("unable to open database
// file", "attempt to write a readonly database", "disk I/O error", "database or disk is full")
// name no file and no cause. Asked only once the engine has failed, so it costs nothing before.
namespace DatabaseFileCause {

// Whether code (an extended result code of the engine) is a failure to open, read or write a
// file, or to read it as a database, for which the files are looked at.
bool concernsFiles(int code);

// The cause found in the folder of the database at path for the failure code, as a user is
// told it: the folder or the file missing or out of reach, a folder where the journal (-wal) or
// its index (-shm) goes, the folder, the file, the journal or the index not writable, the disk
// full, the user's disk quota used up, the disk failing, the file cut short or damaged. The
// system's error of the failed file call (systemError, the errno the engine kept; 0: none)
// tells a full disk from a used-up quota and a failing disk where the engine's code does not.
// Empty when code is no such failure or the files show nothing.
QString of(const QString& path, int code, int systemError = 0);

// The folder of the database at path not writable, as of says it; empty when it is writable.
QString ofFolder(const QString& path);

// engineText with the cause found (of) before it, the engine's words after it in brackets;
// engineText as it is when nothing is found.
QString explained(const QString& path, int code, const QString& engineText, int systemError = 0);

}  // namespace DatabaseFileCause
