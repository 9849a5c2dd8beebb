#pragma once

#include <QString>

// The lock every program of a program folder holds while it runs, whatever the company's
// database engine: shared, on a file of the folder, taken at the program's start while the
// folder's update lock is held (base/ProgramStart.h) and let go when the process ends. An
// update, holding the folder's update lock, asks whether anyone else holds it. Where the file
// cannot be made (a read-only folder, one this user may not write to), no lock is held; nothing
// can install an update into such a folder either.
namespace ProgramRunLock {

inline constexpr char kFileName[] = ".patchrun-running";

// Takes the lock shared for this process, once; it lasts until the process ends or starts
// itself again (exec).
void holdShared(const QString& programFolder);

// Whether a process other than this one holds the lock of the folder; this process's own hold
// is kept.
bool othersHold(const QString& programFolder);

}  // namespace ProgramRunLock
