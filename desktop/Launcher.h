#pragma once

#include <QList>
#include <QString>

// Starting the report programs from the desktop. Only a bare program name that names a program
// file of the Reports folder is started, by its absolute path and without a shell; a program
// whose recorded process still runs is asked to restore its window instead of starting again.
// A start is recorded in the hand-off file with this desktop as the starter.
namespace desk {

struct LaunchOutcome {
    enum class Kind { Started, Restored, Failed };
    Kind kind = Kind::Failed;
    QString message;  // for Failed: "<" + number + ">" + description
    qint64 pid = 0;   // for Started
};

LaunchOutcome launchReport(const QString& reportsFolder, const QString& fileName);
// The process ids of the report programs launchReport has started in this process: the ones
// this desktop ends at its exit when another desktop keeps the hand-off file.
QList<qint64> startedReports();

// Starts an add-on program at its listed path; the message for a failure.
LaunchOutcome startProgram(const QString& path);

}  // namespace desk
