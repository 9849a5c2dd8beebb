#include "base/DatabaseLockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>

namespace {

// A holder that is releasing keeps an exclusive lock for the moment it takes to remove the
// file; a new holder waits that long.
constexpr int kAcquireWaitMs = 2000;

struct flock wholeFile(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // to the end, however long the file grows
    fl.l_pid = 0;  // required for OFD locks
    return fl;
}

// Whether a description other than fd's holds a lock on the file (a test only: F_OFD_GETLK
// places nothing, so it cannot disturb a program that is taking or dropping its lock).
bool lockedByOtherDescription(int fd) {
    struct flock fl = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        return true;  // cannot tell; assume the database is in use
    }
    return fl.l_type != F_UNLCK;
}

// Whether fd still is the file that path names (a releasing holder may have removed it).
bool isFileAt(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool anyoneHolds(const QString& lockPath) {
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Missing: nobody has the database open. Present but not readable: cannot tell, so
        // count it as in use (the caller would otherwise clear other workstations' locks).
        return errno != ENOENT && errno != ENOTDIR;
    }
    // The probe is a description of its own, so closing it leaves any lock of ours alone.
    const bool locked = lockedByOtherDescription(fd);
    ::close(fd);
    return locked;
}

QString systemError(const QString& what, int err) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(err)));
}

}  // namespace

DatabaseLockFile::DatabaseLockFile(const QString& dbPath) : m_path(lockPathFor(dbPath)) {}

DatabaseLockFile::~DatabaseLockFile() {
    release();
}

QString DatabaseLockFile::lockPathFor(const QString& dbPath) {
    const qsizetype slash = dbPath.lastIndexOf(u'/');
    const qsizetype dot = dbPath.lastIndexOf(u'.');
    const QString path = (dot > slash ? dbPath.left(dot) : dbPath) + QStringLiteral(".ldb");
    // A database that is itself named ".ldb" keeps its lock beside it, never in itself: the lock
    // file is opened and closed by hand, which would cost SQLite its locks (CompanyFile.h).
    return path == dbPath ? dbPath + QStringLiteral(".ldb") : path;
}

bool DatabaseLockFile::acquire() {
    if (m_fd >= 0) {
        return true;
    }
    m_error.clear();
    m_refusedExclusive = false;
    const QByteArray native = QFile::encodeName(m_path);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Read-write when allowed, so that release() can take the exclusive lock that lets it
        // remove the file; a shared lock needs only read access.
        bool writable = true;
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EACCES) {
            writable = false;
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            m_error = systemError(QStringLiteral("Cannot open %1").arg(m_path), errno);
            return false;
        }
        struct flock fl = wholeFile(F_RDLCK);
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
            // A lock on a file that a releasing holder removed after our open would protect
            // nothing (no one else can find that file); open the path again.
            if (isFileAt(fd, native)) {
                m_fd = fd;
                m_writable = writable;
                return true;
            }
            ::close(fd);
        } else {
            const int err = errno;
            ::close(fd);
            if (err != EAGAIN && err != EACCES) {
                m_error = systemError(QStringLiteral("Cannot lock %1").arg(m_path), err);
                return false;
            }
        }
        if (waited.hasExpired(kAcquireWaitMs)) {
            m_error = QStringLiteral("%1 stays locked exclusively").arg(m_path);
            m_refusedExclusive = true;
            return false;
        }
        QThread::msleep(5);
    }
}

bool DatabaseLockFile::acquireExclusive() {
    if (m_fd >= 0 && m_exclusive) {
        return true;
    }
    release();
    m_error.clear();
    m_refusedByHolders = false;
    const QByteArray native = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            m_error = systemError(QStringLiteral("Cannot open %1").arg(m_path), errno);
            return false;
        }
        struct flock fl = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            const int err = errno;
            ::close(fd);
            m_refusedByHolders = err == EAGAIN || err == EACCES;
            m_error = m_refusedByHolders
                          ? QStringLiteral("%1 is open in another program").arg(m_path)
                          : systemError(QStringLiteral("Cannot lock %1").arg(m_path), err);
            return false;
        }
        // As in acquire(): a file that a releasing holder removed meanwhile protects nothing.
        if (isFileAt(fd, native)) {
            m_fd = fd;
            m_writable = true;
            m_exclusive = true;
            return true;
        }
        ::close(fd);
    }
    m_error = QStringLiteral("%1 keeps changing").arg(m_path);
    return false;
}

void DatabaseLockFile::release() {
    if (m_fd < 0) {
        return;
    }
    // Turning our shared lock into an exclusive one succeeds only when no other description
    // holds a lock, and it is atomic in the kernel, so no one can take a lock between that test
    // and the removal: a program that opened the file meanwhile fails to lock it until we close,
    // then finds the path gone (acquire() compares the inode) and creates a new file. A program
    // that locks first makes our upgrade fail, and the file stays. The only imprecision is that
    // othersHaveOpen() may report "held" during the instant of the removal.
    if (m_writable) {
        struct flock fl = wholeFile(F_WRLCK);
        const QByteArray native = QFile::encodeName(m_path);
        if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0 && isFileAt(m_fd, native)) {
            ::unlink(native.constData());
        }
    }
    ::close(m_fd);  // drops the lock
    m_fd = -1;
    m_writable = false;
    m_exclusive = false;
}

bool DatabaseLockFile::heldByOthers() const {
    if (m_fd < 0) {
        return anyoneHolds(m_path);
    }
    // Locks of our own description never conflict with a test made through it.
    return lockedByOtherDescription(m_fd);
}

bool DatabaseLockFile::othersHaveOpen(const QString& dbPath) {
    return anyoneHolds(lockPathFor(dbPath));
}

bool DatabaseLockFile::exists(const QString& dbPath) {
    return QFileInfo::exists(lockPathFor(dbPath));
}
