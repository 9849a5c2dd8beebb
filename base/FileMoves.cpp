#include "base/FileMoves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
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

namespace {

// The file system type of an overlay (OVERLAYFS_SUPER_MAGIC).
constexpr decltype(statfs::f_type) kOverlayType = 0x794c7630;

bool onOverlay(const QString& path) {
    struct statfs st {};
    return ::statfs(native(path).constData(), &st) == 0 && st.f_type == kOverlayType;
}

// Whether two files of one size hold the same bytes, neither link followed.
bool sameBytes(const QString& a, const QString& b) {
    const int fa = ::open(native(a).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const int fb = fa < 0 ? -1 : ::open(native(b).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    // A large program takes a while to read: the starts that wait see the folder move on.
    const SlowCall slow;
    char ba[65536];
    char bb[sizeof ba];
    while (same) {
        const ssize_t na = ::read(fa, ba, sizeof ba);
        if (na <= 0) {
            same = na == 0 && ::read(fb, bb, 1) == 0;
            break;
        }
        ssize_t nb = 0;
        while (nb < na) {
            const ssize_t n = ::read(fb, bb + nb, size_t(na - nb));
            if (n <= 0)
                break;
            nb += n;
        }
        same = nb == na && std::memcmp(ba, bb, size_t(na)) == 0;
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

}  // namespace

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    if (!lookAt(a, sa) || !lookAt(b, sb))
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    // An overlay whose upper layer lies on another file system shows a name linked to a file it
    // copied up with an inode number of its own: there the same bytes are the one sign left.
    return S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_size == sb.st_size && onOverlay(a) &&
           sameBytes(a, b);
}

bool sameFileSystem(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return lookAt(a, sa) && lookAt(b, sb) && sa.st_dev == sb.st_dev;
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

// ---- Files handed on

namespace {

std::function<void(const char*)>& moveStep() {
    static std::function<void(const char*)> step;
    return step;
}

void reach(const char* step) {
    if (moveStep())
        moveStep()(step);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The mark of a move of path across file systems: beside it, hidden.
QString markOf(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1String(kMoving);
}

// A new empty file under a name of its own beside path, not through a link: its descriptor, or
// -1 with errno set.
int makeTemporary(const QString& path, QString& temporary) {
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
                    QString::number(QRandomGenerator::global()->generate64(), 16) +
                    QLatin1String(kPart);
        const int fd = ::open(native(temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Copies the whole of the open file in to out; false with errno set.
bool copyAll(int in, int out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, buffer, size_t(n)))
            return false;
    }
}

// Why a file could not be moved or copied, naming both.
QString notMoved(const QString& from, const QString& to, int error, const char* verb) {
    if (error == EEXIST)
        return QStringLiteral("%1 exists already.").arg(to);
    if (error == ENOENT && !present(from))
        return QStringLiteral("%1 does not exist.").arg(from);
    return QStringLiteral("%1 could not be %2 to %3: %4.")
        .arg(from, QLatin1String(verb), to, causeText(error, folderOf(to)));
}

// from copied to a temporary beside to, synced and renamed to to (never replacing a file
// there), the folder synced. With mark (the move's), the mark names the temporary while it
// lives. False with errno set; nothing is left at to then. temporary (when given) gets the
// temporary's name, which a caller that must take the copy back renames to to first.
bool copyTo(const QString& from, const QString& to, const QString& mark,
            QString* temporaryName = nullptr) {
    // A move takes the name itself (never a link's file); a copy reads the file a link names.
    const int in =
        ::open(native(from).constData(), O_RDONLY | O_CLOEXEC | (mark.isEmpty() ? 0 : O_NOFOLLOW));
    if (in < 0)
        return false;
    struct stat st {};
    const bool looked = ::fstat(in, &st) == 0;
    if (!looked || !S_ISREG(st.st_mode)) {
        const int error = !looked ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        errno = error;
        return false;
    }
    if (present(to)) {
        ::close(in);
        errno = EEXIST;
        return false;
    }
    QString temporary;
    const int out = makeTemporary(to, temporary);
    if (temporaryName)
        *temporaryName = temporary;
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    // The mark is best kept: a source folder too full for it still lets the move go on.
    bool marked = false;
    if (!mark.isEmpty()) {
        const QByteArray text = native(temporary) + '\n' + native(to) + '\n';
        const int fd = ::open(native(mark).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            marked = writeAll(fd, text.constData(), size_t(text.size())) && ::fsync(fd) == 0;
            marked = ::close(fd) == 0 && marked;
            if (marked)
                syncFolder(folderOf(mark));
            else
                ::unlink(native(mark).constData());
        }
    }
    reach("copy");
    bool ok = copyAll(in, out) && ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0;
    int error = errno;
    if (::close(out) != 0 && ok) {
        error = errno;
        ok = false;
    }
    ::close(in);
    if (ok) {
        reach("rename");
        ok = renameNew(temporary, to);
        error = errno;
    }
    if (ok) {
        reach("sync");
        // Without the folder's sync the name could be lost with the power, after the source.
        if (!syncFolder(folderOf(to)) && errno != EINVAL) {
            error = errno;
            // Back under the temporary's name, which the mark names: a settle after a kill
            // from here on undoes the move rather than take the copy for the file.
            if (!renameNew(to, temporary))
                ::unlink(native(to).constData());
            ok = false;
        }
    }
    if (!ok) {
        ::unlink(native(temporary).constData());
        if (marked)
            ::unlink(native(mark).constData());
        errno = error;
    }
    return ok;
}

}  // namespace

bool diskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

bool folderFull(const QString& folder) {
    struct statvfs fs {};
    if (::statvfs(native(folder).constData(), &fs) != 0)
        return false;
    const auto blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    return blocks == 0 || (fs.f_files > 0 && fs.f_favail == 0);
}

QString causeText(int error, const QString& folder) {
    // A used-up quota is the user's, on a disk that may have room: making room on the disk for
    // others does not help.
    if (error == EDQUOT)
        return QStringLiteral("the disk quota of this user on %1 is used up").arg(folder);
    if (diskFull(error))
        return QStringLiteral("the disk of %1 is full").arg(folder);
    return QString::fromLocal8Bit(std::strerror(error));
}

bool moveNew(const QString& from, const QString& to, QString& error) {
    if (renameNew(from, to))
        return true;
    int cause = errno;
    if (cause == EINVAL || cause == ENOSYS || cause == EOPNOTSUPP) {
        // A file system that cannot rename without replacing: the name is looked at first.
        if (present(to)) {
            cause = EEXIST;
        } else if (renameOver(from, to)) {
            return true;
        } else {
            cause = errno;
        }
    }
    if (cause != EXDEV) {
        error = notMoved(from, to, cause, "moved");
        errno = cause;
        return false;
    }
    // Another file system: a move of from cut short before is finished or undone first.
    QString went;
    if (settleMove(from, &went)) {
        if (went == to)
            return true;
        error = notMoved(from, to, ENOENT, "moved");
        errno = ENOENT;
        return false;
    }
    const QString mark = markOf(from);
    QString temporary;
    if (!copyTo(from, to, mark, &temporary)) {
        cause = errno;
        error = notMoved(from, to, cause, "moved");
        errno = cause;
        return false;
    }
    reach("remove");
    // Kept in one place only: a source that cannot go takes its copy back.
    if (::unlink(native(from).constData()) != 0 && errno != ENOENT) {
        cause = errno;
        // The copy goes back under the temporary's name first, so that a kill in between
        // leaves a move that the next settle undoes, never the source removed by it.
        if (renameNew(to, temporary))
            ::unlink(native(temporary).constData());
        else
            ::unlink(native(to).constData());
        ::unlink(native(mark).constData());
        error = QStringLiteral(
                    "%1 could not be moved to %2: it cannot be removed from its "
                    "folder (%3).")
                    .arg(from, to, causeText(cause, folderOf(from)));
        errno = cause;
        return false;
    }
    ::unlink(native(mark).constData());
    return true;
}

bool settleMove(const QString& from, QString* movedTo) {
    const QString mark = markOf(from);
    QByteArray text;
    QString ignored;
    if (!present(mark) || !readWhole(mark, text, ignored))
        return false;
    const QList<QByteArray> lines = text.split('\n');
    const QString temporary = lines.size() > 1 ? QFile::decodeName(lines[0]) : QString();
    const QString to = lines.size() > 1 ? QFile::decodeName(lines[1]) : QString();
    // The temporary is there until it is renamed: while it is, the move did not happen.
    const bool moved = !temporary.isEmpty() && !present(temporary);
    if (moved)
        unlinkIfPresent(from);
    else if (!temporary.isEmpty())
        unlinkIfPresent(temporary);
    unlinkIfPresent(mark);
    if (moved && movedTo)
        *movedTo = to;
    return moved;
}

bool copyNew(const QString& from, const QString& to, QString& error) {
    if (copyTo(from, to, {}))
        return true;
    const int cause = errno;
    error = notMoved(from, to, cause, "copied");
    errno = cause;
    return false;
}

FileBeside::FileBeside(const QString& path) : m_target(path) {
    m_fd = makeTemporary(path, m_temporary);
    if (m_fd < 0) {
        m_temporary.clear();
        fail(errno);
        return;
    }
    // A file written over keeps its permissions.
    struct stat st {};
    if (::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
}

FileBeside::~FileBeside() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(native(m_temporary).constData());
}

void FileBeside::fail(int error) {
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 could not be written: %2.")
                      .arg(m_target, causeText(error, folderOf(m_target)));
}

QString FileBeside::failed(const QString& writerSaid) {
    if (!m_error.isEmpty())
        return m_error;
    const QString folder = folderOf(m_target);
    return QStringLiteral("%1 could not be written: %2.")
        .arg(m_target, folderFull(folder) ? causeText(ENOSPC, folder) : writerSaid);
}

bool FileBeside::write(const QByteArray& bytes) {
    if (m_fd < 0)
        return false;
    if (writeAll(m_fd, bytes.constData(), size_t(bytes.size())))
        return true;
    fail(errno);
    return false;
}

bool FileBeside::commit() {
    if (m_fd < 0 || !m_error.isEmpty())
        return false;
    bool ok = ::fsync(m_fd) == 0;
    int error = errno;
    if (::close(m_fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    m_fd = -1;
    if (ok && !renameOver(m_temporary, m_target)) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        fail(error);
        return false;
    }
    m_temporary.clear();
    syncFolder(folderOf(m_target));
    return true;
}

bool saveWhole(const QString& path, const QByteArray& data, QString& error) {
    FileBeside file(path);
    if (file.write(data) && file.commit())
        return true;
    error = file.error();
    return false;
}

void setMoveStepForTesting(const std::function<void(const char* step)>& step) {
    moveStep() = step;
}

void reachMoveStep(const char* step) {
    reach(step);
}

}  // namespace FileMoves
