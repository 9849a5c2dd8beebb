#pragma once

#include <QList>
#include <QString>

#include "base/ProcessLauncher.h"

// Starting the report programs from the desktop. Only a bare program name that names a program
// file of the Reports folder is started, by its absolute path and without a shell; a program
// whose recorded process still runs is asked to restore its window instead of starting again.
// A start is recorded in the hand-off file with this desktop as the starter.
namespace desk {

struct LaunchOutcome {
    enum class Kind { Started, Restored, Failed };
    Kind kind = Kind::Failed;
    QString message;               // for Failed: "<" + number + ">" + description
    qint64 pid = 0;                // for Started
    QPointer<ProgramStart> start;  // for Started: the watch of its first moments
};

LaunchOutcome launchReport(const QString& reportsFolder, const QString& fileName);
// The process ids of the report programs launchReport has started in this process: the ones
// this desktop ends at its exit when another desktop keeps the hand-off file.
QList<qint64> startedReports();

// Starts an add-on program at its listed path; the message for a failure. A program that
// ends at once with a failure (it cannot load its libraries, it crashes as it sets up) is told
// in a message box once its end is seen: "<75>The program could not start: " + path, its error
// output and how it ended.
LaunchOutcome startProgram(const QString& path);

}  // namespace desk
