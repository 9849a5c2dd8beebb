#pragma once

#include <QString>

// Whether a process named by its id in a file (the report hand-off file's Running section) still
// runs a program: the one check for every reader of such a record, so that a record left by a
// program that died (killed, crashed) never holds up another start or an update.
namespace RunningProcess {

// Whether a process with that id exists (and has not ended).
bool isProcessAlive(qint64 pid);
// Whether a live process runs the program file programPath: its executable is that file,
// also when the file was replaced while the process runs.
bool processRunsProgram(qint64 pid, const QString& programPath);
// Whether a Running value says that a copy of the program at programPath runs: the id of a
// live process other than this one that runs that program, or a text that is no process id.
// Empty, a process that is gone, or an id that another program has now (reused after a crash
// or a restart) does not: a copy that died does not block the next start.
bool runningValueBlocks(const QString& value, const QString& programPath);

}  // namespace RunningProcess
