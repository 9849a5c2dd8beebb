/*
 * Both replaced calls end in counted(), which asks the gate first, then the failure switches, and
 * only then counts the call and hands it to the C library. The counters and switches are atomics,
 * while the gate and the hook are plain std::function objects with no lock around them.
 */
#include "tests/support/DiskSyncs.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <atomic>
#include <cerrno>

namespace {

using SyncCall = int (*)(int);

std::atomic<quint64> g_files{0};
std::atomic<quint64> g_folders{0};
std::atomic<bool> g_failFolders{false};
std::atomic<int> g_fileSyncError{0};

// Built on first use, so a sync made during static initialisation still finds a constructed
// object.
std::function<void(const QString&)>& hook() {
    static std::function<void(const QString&)> h;
    return h;
}

bool isFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

QString pathOf(int fd) {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

std::function<bool(const QString&, bool)>& gate() {
    static std::function<bool(const QString&, bool)> g;
    return g;
}

int counted(const char* name, SyncCall& real, int fd) {
    // RTLD_NEXT looks past this program's own definition; a default lookup would find that one
    // again and recurse.
    if (!real)
        real = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, name));
    if (gate() && !gate()(pathOf(fd), isFolder(fd))) {
        errno = EIO;
        return -1;
    }
    if (!isFolder(fd)) {
        if (const int error = g_fileSyncError.load()) {
            errno = error;
            return -1;
        }
        // Counted before the call, so a sync the C library itself fails is included, while one
        // refused above is not.
        ++g_files;
        return real(fd);
    }
    if (g_failFolders) {
        errno = EIO;
        return -1;
    }
    ++g_folders;
    const int rc = real(fd);
    if (rc == 0 && hook())
        hook()(pathOf(fd));
    return rc;
}

}  // namespace

extern "C" int fsync(int fd) {
    static SyncCall real = nullptr;
    return counted("fsync", real, fd);
}

extern "C" int fdatasync(int fd) {
    static SyncCall real = nullptr;
    return counted("fdatasync", real, fd);
}

namespace disksyncs {

Counts counts() {
    return {g_files.load(), g_folders.load()};
}

void failFolderSyncs(bool on) {
    g_failFolders = on;
}

void failFileSyncs(int error) {
    g_fileSyncError = error;
}

void setFolderSyncHook(std::function<void(const QString&)> h) {
    hook() = std::move(h);
}

void setSyncGate(std::function<bool(const QString&, bool)> g) {
    gate() = std::move(g);
}

}  // namespace disksyncs
