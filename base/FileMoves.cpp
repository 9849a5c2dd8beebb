#include "base/FileMoves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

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

namespace {

std::atomic<int> g_markedFolder{-1};
// The slow calls open on this thread: only the outermost one beats.
thread_local int t_slowDepth = 0;
// Often enough for a start's patience of a second (tests) as well as its 30 s, and cheap: the
// mark is the change time of a folder held open.
constexpr std::chrono::milliseconds kBeat{100};

}  // namespace

struct SlowCall::Beat {
    std::mutex mutex;
    std::condition_variable wake;
    bool over = false;
    std::thread thread;
};

SlowCall::SlowCall() {
    const int folder = g_markedFolder.load();
    if (t_slowDepth++ > 0 || folder < 0)
        return;
    m_beat = std::make_unique<Beat>();
    Beat* beat = m_beat.get();
    beat->thread = std::thread([beat, folder] {
        std::unique_lock<std::mutex> lock(beat->mutex);
        while (!beat->wake.wait_for(lock, kBeat, [beat] { return beat->over; }))
            ::futimens(folder, nullptr);
    });
}

SlowCall::~SlowCall() {
    --t_slowDepth;
    if (!m_beat)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_beat->mutex);
        m_beat->over = true;
    }
    m_beat->wake.notify_all();
    m_beat->thread.join();
}

void markWhileSlow(int folderFd) {
    g_markedFolder.store(folderFd);
}

bool syncFolder(const QString& folder) {
    const SlowCall slow;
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
    bool ok = false;
    {
        const SlowCall slow;
        ok = writeAll(fd, data.constData(), size_t(data.size())) && ::fsync(fd) == 0;
        const int why = errno;
        if (!ok)
            error = errorText();
        if (::close(fd) != 0 && ok) {
            error = errorText();
            ok = false;
        } else if (!ok) {
            errno = why;
        }
    }
    if (ok && step)
        step(label + QStringLiteral(" rename"));
    if (ok && !renameOver(writing, path)) {
        error = errorText();
        ok = false;
    }
    if (!ok) {
        const int why = errno;
        unlinkIfPresent(writing);
        errno = why;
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
