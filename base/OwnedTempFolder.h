#pragma once

#include <QString>
#include <optional>

// Temporary folders that a process names for itself, "ledger-<kind>-<pid>-<start>-XXXXXX" in
// the temporary folder (<start> its start time since boot, so that a later process given the
// same id is not taken for it): a program killed before it removed its folder leaves one whose
// owner is gone, and the next program of the system to make such a folder removes it first.
// Not every program at its start: the temporary folder is the machine's, and reading all of it
// would make every start wait for however many files it holds.
namespace OwnedTempFolder {

// The template of a new folder of this process of the kind (letters only), for QTemporaryDir.
QString templateFor(const QString& kind);

// Removes the temporary folders of that naming, of this user, whose process is gone; a live
// process's are kept. The number removed.
int removeLeftBehind();

// The start time of a process in clock ticks since boot; nullopt when it is not running.
std::optional<quint64> startTimeOf(qint64 pid);

}  // namespace OwnedTempFolder
