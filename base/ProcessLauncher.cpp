#include "base/ProcessLauncher.h"

#include <QFileInfo>
#include <QProcess>

LaunchResult ProcessLauncher::start(const QString& programPath, const QStringList& args) {
    LaunchResult result;
    const QFileInfo info(programPath);
    if (programPath.isEmpty() || !info.exists()) {
        result.errorNumber = kFileNotFound;
        result.text = QStringLiteral("File not found: %1").arg(programPath);
        return result;
    }
    if (!info.isFile() || !info.isExecutable()) {
        result.errorNumber = kFileAccessError;
        result.text = QStringLiteral("Not an executable program file: %1").arg(programPath);
        return result;
    }
    // An absolute path, so that a bare name is never looked up in PATH.
    const QString program = info.absoluteFilePath();
    qint64 pid = 0;
    if (!QProcess::startDetached(program, args, QString(), &pid)) {
        result.errorNumber = kFileAccessError;
        result.text = QStringLiteral("The program could not be started: %1").arg(program);
        return result;
    }
    result.ok = true;
    result.pid = pid;
    return result;
}
