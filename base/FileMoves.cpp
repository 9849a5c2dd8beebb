#include "base/FileMoves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace FileMoves {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool lookAt(const QString& path, struct stat& st) {
    return ::lstat(native(path).constData(), &st) == 0;
}

}  // namespace

QString errorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool present(const QString& path) {
    struct stat st {};
    return lookAt(path, st);
}

bool isRealFolder(const QString& path) {
    struct stat st {};
    return lookAt(path, st) && S_ISDIR(st.st_mode);
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return lookAt(a, sa) && lookAt(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool unlinkIfPresent(const QString& path) {
    struct stat st {};
    if (!lookAt(path, st))
        return errno == ENOENT || errno == ENOTDIR;
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(native(from).constData(), native(to).constData()) == 0;
}

bool renameNew(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

bool linkNew(const QString& from, const QString& to) {
    return ::linkat(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), 0) == 0;
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool writeWhole(const QString& path, const QByteArray& data, QString& error,
                const std::function<void(const QString&)>& step, const QString& label) {
    const QString writing = path + QLatin1String(kWriting);
    if (step)
        step(label);
    // A leftover of a killed write goes first: the new one never opens what is there.
    if (!unlinkIfPresent(writing)) {
        error = errorText();
        return false;
    }
    const int fd = ::open(native(writing).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errorText();
        return false;
    }
    bool ok = writeAll(fd, data.constData(), size_t(data.size())) && ::fsync(fd) == 0;
    if (!ok)
        error = errorText();
    if (::close(fd) != 0 && ok) {
        error = errorText();
        ok = false;
    }
    if (ok && step)
        step(label + QStringLiteral(" rename"));
    if (ok && !renameOver(writing, path)) {
        error = errorText();
        ok = false;
    }
    if (!ok) {
        unlinkIfPresent(writing);
        return false;
    }
    // Once renamed the file is written; the folder's sync only makes it last a power cut.
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool readWhole(const QString& path, QByteArray& data, QString& error) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errorText();
        return false;
    }
    data.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            error = errorText();
            ::close(fd);
            return false;
        }
        data.append(buffer, n);
    }
    ::close(fd);
    return true;
}

}  // namespace FileMoves
