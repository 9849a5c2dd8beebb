#include "base/ProgramRunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

namespace ProgramRunLock {

namespace {

// This process's shared hold, on one folder's file.
int heldFd = -1;

QByteArray lockPath(const QString& programFolder) {
    return QFile::encodeName(programFolder + u'/' + QLatin1String(kFileName));
}

// The lock's file, made where it is missing when create.
int openLockFile(const QString& programFolder, bool create) {
    const QByteArray path = lockPath(programFolder);
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT || !create)
        return fd;
    // Read-only for everyone is enough: a lock needs no write access, and any user of the
    // folder opens it.
    return ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0444);
}

bool isHeldFile(int fd) {
    struct stat held {
    }, asked{};
    return heldFd >= 0 && ::fstat(heldFd, &held) == 0 && ::fstat(fd, &asked) == 0 &&
           held.st_dev == asked.st_dev && held.st_ino == asked.st_ino;
}

}  // namespace

void holdShared(const QString& programFolder) {
    if (heldFd >= 0)
        return;
    const int fd = openLockFile(programFolder, true);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return;
    }
    heldFd = fd;
}

bool othersHold(const QString& programFolder) {
    // No file: no program of the folder has run since it was made.
    const int fd = openLockFile(programFolder, false);
    if (fd < 0)
        return false;
    bool others = false;
    if (isHeldFile(fd)) {
        // This process's own shared hold, turned exclusive for the question and back: the
        // caller holds the folder's update lock, so no program takes it meanwhile.
        others = ::flock(heldFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::flock(heldFd, LOCK_SH);
    } else {
        others = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    ::close(fd);
    return others;
}

}  // namespace ProgramRunLock
