#pragma once

#include <QString>
#include <QStringList>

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

// Waits for an update of the program folder under way, finishes or undoes one that ended half
// way (ProgramUpdateJournal::recover), and checks that every file of the folder this process
// has mapped is still the file at its path, and that no library it took from elsewhere would now
// be taken from the folder; from then on it holds the folder's run lock (base/ProgramRunLock.h)
// until it ends. When that fails, whether or not the recovery changed anything, the
// program is started again in its place with the arguments it was started with (exec), a few
// times at most. Returns only when the program may go on, or with ok false and the message to
// show. A start during an update waits for it as long as the update moves on; waiting is told
// meanwhile, and while its own recovery takes longer than a look (a box that says so).
ProgramUpdateJournal::Recovery begin(char** argv,
                                     const ProgramUpdateJournal::Waiting& waiting = {});

}  // namespace ProgramStart
