#include "base/RunningProcess.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <limits>

namespace RunningProcess {

bool isProcessAlive(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A process that has ended but is not reaped yet still answers kill(); it runs no more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() &&
            (line.at(close + 2) == 'Z' || line.at(close + 2) == 'X'))
            return false;
    }
    return true;
}

bool processRunsProgram(qint64 pid, const QString& programPath) {
    if (!isProcessAlive(pid) || programPath.isEmpty())
        return false;
    const QByteArray exe = QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit();
    struct stat running {};
    struct stat program {};
    if (::stat(exe.constData(), &running) == 0 &&
        ::stat(QFile::encodeName(programPath).constData(), &program) == 0 &&
        running.st_dev == program.st_dev && running.st_ino == program.st_ino)
        return true;
    // A program file replaced since the process started (an update) shows as its old path,
    // marked.
    char target[4096];
    const ssize_t n = ::readlink(exe.constData(), target, sizeof target - 1);
    if (n <= 0)
        return false;  // not ours to look at: a process of another user
    QString path = QFile::decodeName(QByteArray(target, n));
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    const QFileInfo file(programPath);
    return path == file.absoluteFilePath() || path == file.canonicalFilePath();
}

bool runningValueBlocks(const QString& value, const QString& programPath) {
    const QString v = value.trimmed();
    if (v.isEmpty())
        return false;
    bool ok = false;
    const qint64 pid = v.toLongLong(&ok);
    if (!ok)
        return true;
    if (pid == QCoreApplication::applicationPid())
        return false;
    return processRunsProgram(pid, programPath);
}

}  // namespace RunningProcess
