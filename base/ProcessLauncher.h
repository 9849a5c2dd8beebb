#pragma once

#include <QString>
#include <QStringList>

struct LaunchResult {
    bool ok = false;
    int errorNumber = 0;  // 0 when ok
    QString text;         // what went wrong; empty when ok
    qint64 pid = 0;       // the started process; 0 when not ok
};

// Starts other programs (report programs, add-ons, the database repair program) as independent
// processes: the program file itself is executed with the arguments as they are, never through
// a shell, and the new process outlives the caller. It inherits the caller's working folder
// and environment.
class ProcessLauncher {
public:
    // The numbers the callers show as "<" + number + ">" + text; they are the run-time error
    // numbers the programs' start command raised.
    static constexpr int kFileNotFound = 53;
    static constexpr int kFileAccessError = 75;

    static LaunchResult start(const QString& programPath, const QStringList& args = {});
};
