#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/ProgramUpdateJournal.h"

// The start of every program of the system, the first thing its main does: a program never
// runs a mix of old and new files of the program folder.
namespace ProgramStart {

// The files under folder that this process (or process pid) has mapped (its program file, its
// libraries) and that are no longer the file at their path (replaced or removed since they were
// mapped), into replaced; mapped, when given, gets every file under folder it has mapped. The
// file at a path is mapped here for the look, so that both are named as the maps name them,
// whatever file system (an overlay, a bind mount) lies under the folder. False when the
// process's mappings cannot be read.
bool replacedMappings(const QString& folder, QStringList& replaced, qint64 pid = 0,
                      QStringList* mapped = nullptr);

// Takes the lock of the program folder (waiting for an update under way for as long as it moves
// on, patienceMs once it does not) and finishes or undoes an update that ended half way, as every
// start does; whileHeld, when given, runs while the lock is still held, where the lock was
// taken or the recovery went well. All of that runs on a thread of its own: the calling thread
// only waits, and tells waiting what the wait is at once it has lasted longer than another
// start's look, again whenever that changes, and with an empty text at its end. Where it is the
// application's thread its events run meanwhile, so that the box that shows the text is painted
// however long a call of the disk, the lock or the catalogue's turn blocks.
ProgramUpdateJournal::Recovery recoverWaiting(const QString& folder, int patienceMs,
                                              const ProgramUpdateJournal::Waiting& waiting,
                                              const std::function<void()>& whileHeld = {});

// Waits for an update of the program folder under way, finishes or undoes one that ended half
// way (ProgramUpdateJournal::recover), and checks that every file of the folder this process
// has mapped is still the file at its path, and that no library it took from elsewhere would now
// be taken from the folder; from then on it holds the folder's run lock (base/ProgramRunLock.h)
// until it ends. When that fails, whether or not the recovery changed anything, the
// program is started again in its place with the arguments it was started with (exec), a few
// times at most. Returns only when the program may go on, or with ok false and the message to
// show. A start during an update waits for it as long as the update moves on; waiting is told
// what it waits for as recoverWaiting tells it, its own recovery included (a box that says so).
ProgramUpdateJournal::Recovery begin(char** argv,
                                     const ProgramUpdateJournal::Waiting& waiting = {});

}  // namespace ProgramStart
