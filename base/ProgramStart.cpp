#include "base/ProgramStart.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/FileMoves.h"
#include "base/ProgramFile.h"
#include "base/ProgramRunLock.h"

namespace ProgramStart {

namespace {

// How long a start waits for the holder of the folder's lock (another program's start, an
// update) when the holder makes no change to the folder: one stopped or hung. An update changes
// the folder at every step, however long it takes in all.
constexpr int kStartPatienceMs = 30000;
// How many times in a row a start has started the program again: a folder that keeps changing
// under it ends the start rather than loop.
constexpr char kRestarts[] = "LEDGER_STARTED_AGAIN";
constexpr int kMostRestarts = 3;
constexpr char kDeleted[] = " (deleted)";
// How long a start's wait says nothing: the time another start's look at the folder takes, which
// needs no word.
constexpr int kQuietWaitMs = 400;
// How often the box of a wait is told what the wait is at.
constexpr int kLookMs = 50;

struct Mapping {
    QByteArray path;
    quint64 start = 0;
    unsigned devMajor = 0;
    unsigned devMinor = 0;
    quint64 inode = 0;

    bool sameFileAs(const Mapping& other) const {
        return devMajor == other.devMajor && devMinor == other.devMinor && inode == other.inode;
    }
};

// The files a process has mapped, from /proc/<pid>/maps (0: this process), each once where
// once. Each line ("start-end perms offset major:minor inode   path") read where it stands,
// without a text made for any field but the path: a program's maps run to hundreds of lines,
// read several times as it starts.
bool readMappings(qint64 pid, QList<Mapping>& mappings, bool once = true) {
    QFile maps(pid ? QStringLiteral("/proc/%1/maps").arg(pid) : QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = maps.readAll();
    const char* at = text.constData();
    const char* const end = at + text.size();
    const auto blanks = [&](const char*& p, const char* stop) {
        while (p < stop && *p == ' ')
            ++p;
    };
    // A number in the base from p, up to the first character that is not one of its digits.
    const auto number = [](const char*& p, const char* stop, int base) {
        quint64 v = 0;
        for (; p < stop; ++p) {
            const char c = *p;
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            v = v * quint64(base) + quint64(digit);
        }
        return v;
    };
    const auto skipField = [&](const char*& p, const char* stop) {
        blanks(p, stop);
        while (p < stop && *p != ' ')
            ++p;
    };
    QSet<QByteArray> seen;
    while (at < end) {
        const char* const eol = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        const char* const stop = eol ? eol : end;
        const char* p = at;
        at = eol ? eol + 1 : end;
        blanks(p, stop);
        const quint64 start = number(p, stop, 16);
        skipField(p, stop);  // the rest of the address range
        skipField(p, stop);  // perms
        skipField(p, stop);  // offset
        blanks(p, stop);
        const char* const device = p;
        const unsigned devMajor = unsigned(number(p, stop, 16));
        if (p == device || p == stop || *p != ':')
            continue;
        const char* const minorAt = ++p;
        const unsigned devMinor = unsigned(number(p, stop, 16));
        if (p == minorAt || (p < stop && *p != ' '))
            continue;
        blanks(p, stop);
        const quint64 inode = number(p, stop, 10);
        while (p < stop && *p != ' ')  // whatever else the inode's field holds
            ++p;
        blanks(p, stop);
        if (p == stop || *p != '/')
            continue;
        const QByteArrayView path(p, stop - p);
        // A file's mappings mostly follow one another.
        if (once && !mappings.isEmpty() && mappings.constLast().path == path)
            continue;
        QByteArray kept = path.toByteArray();
        if (once) {
            if (seen.contains(kept))
                continue;
            seen.insert(kept);
        }
        mappings.append({std::move(kept), start, devMajor, devMinor, inode});
    }
    return true;
}

// The files now at paths as the kernel names them in a process's maps: each mapped here for a
// moment and looked up in this process's own maps. A mapped file and the file at its path are
// so compared in one view, where stat() of the path may answer with another device (an overlay
// whose layers lie on other file systems names the layer's device in the maps, its own to
// stat()). A path where no file can be mapped is left out.
QHash<QByteArray, Mapping> filesAtPaths(const QList<QByteArray>& paths) {
    struct Probe {
        QByteArray path;
        void* address = MAP_FAILED;
    };
    QList<Probe> probes;
    const long page = ::sysconf(_SC_PAGESIZE);
    for (const QByteArray& path : paths) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        void* address = ::mmap(nullptr, size_t(page), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (address != MAP_FAILED)
            probes.append({path, address});
    }
    QHash<QByteArray, Mapping> found;
    QList<Mapping> mine;
    if (!probes.isEmpty() && readMappings(0, mine, false)) {
        for (const Probe& probe : std::as_const(probes)) {
            for (const Mapping& m : std::as_const(mine)) {
                if (m.start == quint64(reinterpret_cast<quintptr>(probe.address))) {
                    found.insert(probe.path, m);
                    break;
                }
            }
        }
    }
    for (const Probe& probe : std::as_const(probes))
        ::munmap(probe.address, size_t(page));
    return found;
}

ProgramUpdateJournal::Recovery refused(const QString& message) {
    ProgramUpdateJournal::Recovery recovery;
    recovery.ok = false;
    recovery.message = message;
    return recovery;
}

}  // namespace

namespace {

// replacedMappings over mappings read already.
void replacedAmong(const QString& folder, QList<Mapping> mappings, QStringList& replaced,
                   QStringList* mapped) {
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    mappings.removeIf([&](const Mapping& m) { return !m.path.startsWith(prefix); });
    QList<QByteArray> paths;
    for (const Mapping& m : std::as_const(mappings))
        paths << m.path;
    const QHash<QByteArray, Mapping> now = filesAtPaths(paths);
    for (const Mapping& m : std::as_const(mappings)) {
        if (mapped)
            mapped->append(QFile::decodeName(m.path));
        // A file removed since it was mapped shows as "<path> (deleted)".
        if (const auto it = now.constFind(m.path); it != now.cend() && it->sameFileAs(m))
            continue;
        QString name = QFile::decodeName(m.path);
        if (name.endsWith(QLatin1String(kDeleted)))
            name.chop(int(sizeof kDeleted) - 1);
        replaced << name;
    }
}

// The libraries this process has mapped (mappings, read already) from elsewhere that the loader
// would now take from folder, which comes first in their search path (a library of the folder
// that was missing while the process was being loaded, between the two moves of its placement).
QStringList shadowedAmong(const QString& folder, const QList<Mapping>& mappings) {
    const QStringList searched = ProgramFile::librarySearchPath();
    const QString inside = folder + u'/';
    auto isInside = [&](const QString& path) { return path == folder || path.startsWith(inside); };
    if (std::none_of(searched.cbegin(), searched.cend(), isInside))
        return {};
    QStringList shadowed;
    for (const Mapping& m : mappings) {
        const QString path = QFile::decodeName(m.path);
        const QFileInfo file(path);
        const QString name = file.fileName();
        if (isInside(path) || !name.startsWith(u"lib") ||
            std::none_of(searched.cbegin(), searched.cend(), [&](const QString& dir) {
                return isInside(dir) && FileMoves::present(dir + u'/' + name);
            }))
            continue;
        // The first folder of the search path that holds a file of that name; a link there to
        // the very file mapped (a folder whose libraries link to the installed ones) shadows
        // nothing.
        for (const QString& dir : std::as_const(searched)) {
            if (FileMoves::present(dir + u'/' + name)) {
                const QByteArray there = QFile::encodeName(dir + u'/' + name);
                const QHash<QByteArray, Mapping> now = filesAtPaths({there});
                const bool same = now.contains(there) && now.value(there).sameFileAs(m);
                if (isInside(dir) && !same)
                    shadowed << path;
                break;
            }
        }
    }
    return shadowed;
}

}  // namespace

bool replacedMappings(const QString& folder, QStringList& replaced, qint64 pid,
                      QStringList* mapped) {
    QList<Mapping> mappings;
    if (!readMappings(pid, mappings))
        return false;
    replacedAmong(folder, std::move(mappings), replaced, mapped);
    return true;
}

namespace {

// The arguments the process was started with, as the kernel keeps them: the application object
// takes its own options out of argv.
QList<QByteArray> startArguments(char** argv) {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    QList<QByteArray> args;
    if (cmdline.open(QIODevice::ReadOnly)) {
        QByteArray text = cmdline.readAll();
        if (text.endsWith('\0'))
            text.chop(1);
        if (!text.isEmpty())
            args = text.split('\0');
    }
    if (args.isEmpty()) {
        for (char** arg = argv; *arg; ++arg)
            args << QByteArray(*arg);
    }
    return args;
}

}  // namespace

namespace {

// What the work of a start's wait, on a thread of its own, tells the thread that shows it: what
// it waits for now, and that it is over.
class WaitBoard {
public:
    void tell(const QString& text) {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_text = text;
    }
    void finish() {
        {
            const std::lock_guard<std::mutex> hold(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
    }
    // Waits up to ms for the end; true once the work is over.
    bool waitForEnd(int ms) {
        std::unique_lock<std::mutex> hold(m_mutex);
        return m_changed.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_done; });
    }
    QString text() {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QString m_text;
    bool m_done = false;
};

}  // namespace

ProgramUpdateJournal::Recovery recoverWaiting(const QString& folder, int patienceMs,
                                              const ProgramUpdateJournal::Waiting& waiting,
                                              const std::function<void()>& whileHeld) {
    WaitBoard board;
    ProgramUpdateJournal::Recovery recovery;
    // Every call that may block (the lock's wait, a sync, the catalogue's turn) is made here, off
    // the thread that shows the box: that one stays free to paint it for as long as they take.
    std::thread work([&] {
        {
            const ProgramUpdateJournal::Lock lock(
                folder, patienceMs, [&board](const QString& text) { board.tell(text); });
            recovery = ProgramUpdateJournal::recover(
                lock, {}, [&board](const QString& text) { board.tell(text); });
            if (recovery.ok || lock.held()) {
                if (whileHeld)
                    whileHeld();
            }
        }
        board.finish();
    });
    // Nothing is said for as long as another start's look takes.
    bool over = board.waitForEnd(kQuietWaitMs);
    QString shown;
    const auto show = [&] {
        const QString text = board.text();
        if (!waiting || text == shown)
            return;
        waiting(text);
        shown = text;
    };
    QCoreApplication* const app = QCoreApplication::instance();
    if (!over && app && QThread::currentThread() == app->thread()) {
        // The application's thread: its events run while it waits, so the box is shown, painted
        // and painted again, whatever the work waits for.
        QEventLoop loop;
        QTimer look;
        look.setInterval(kLookMs);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            show();
            if (board.waitForEnd(0))
                loop.quit();
        });
        show();
        look.start();
        loop.exec();
    } else {
        while (!over) {
            show();
            over = board.waitForEnd(kLookMs);
        }
    }
    work.join();
    if (!shown.isEmpty() && waiting)
        waiting(QString());
    return recovery;
}

ProgramUpdateJournal::Recovery begin(char** argv, const ProgramUpdateJournal::Waiting& waiting) {
    const QString program = ProgramFile::running();
    if (program.isEmpty())
        return refused(QStringLiteral("This program cannot find its own file (") +
                       FileMoves::errorText() +
                       QStringLiteral("), so it cannot check that it runs the files of its "
                                      "program folder as they are."));
    const QString folder = ProgramFile::folderOf(program);
    QStringList replaced;
    bool looked = false;
    bool mapsRead = false;
    // Programs started side by side look at the folder one after the other, and a start during
    // an update waits for it to end.
    const ProgramUpdateJournal::Recovery recovery =
        recoverWaiting(folder, kStartPatienceMs, waiting, [&] {
            looked = true;
            // Taken while no update can begin: one that begins later sees this program run.
            ProgramRunLock::holdShared(folder);
            // Looked at while nothing changes the folder, the process's mappings read once for
            // both looks.
            QList<Mapping> mappings;
            mapsRead = readMappings(0, mappings);
            if (mapsRead) {
                replacedAmong(folder, mappings, replaced, nullptr);
                replaced << shadowedAmong(folder, mappings);
            }
        });
    if (!looked)
        return recovery;
    if (!mapsRead)
        return refused(QStringLiteral(
            "This program cannot read which files it runs (/proc/self/maps), so it cannot check "
            "that they are the files of its program folder as they are."));
    const int restarts = qEnvironmentVariableIntValue(kRestarts);
    if (replaced.isEmpty()) {
        qunsetenv(kRestarts);
        return recovery;
    }
    if (restarts >= kMostRestarts)
        return refused(QStringLiteral("The programs in ") + folder +
                       QStringLiteral(" changed again and again while this program started (") +
                       replaced.join(QStringLiteral(", ")) +
                       QStringLiteral("). Start it again once no update is being installed."));
    // This process runs a file that is no longer the one at its path (an update replaced it
    // while the program was being loaded, or the recovery did): the program starts again as
    // the files now are.
    qputenv(kRestarts, QByteArray::number(restarts + 1));
    QList<QByteArray> args = startArguments(argv);
    QList<char*> pointers;
    for (QByteArray& arg : args)
        pointers << arg.data();
    pointers << nullptr;
    ::execv(QFile::encodeName(program).constData(), pointers.data());
    return refused(QStringLiteral("The programs in ") + folder +
                   QStringLiteral(" changed while this program started, and it could not be "
                                  "started again (") +
                   FileMoves::errorText() + QStringLiteral(")."));
}

}  // namespace ProgramStart
