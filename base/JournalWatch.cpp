#include "base/JournalWatch.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

constexpr char kVfsName[] = "ledger-journal-watch";

// A journal opened through the watching VFS: the watcher's part, then (at kHeader) the default
// VFS's own file, which every call goes to.
struct WatchedFile {
    sqlite3_file base;
    int fd;              // the journal's descriptor as the default VFS opened it; -1: not seen
    const char* path;    // the name it was opened by; SQLite keeps it until xClose
    struct stat opened;  // the file as it was when opened
};
constexpr int kHeader = int((sizeof(WatchedFile) + 7) & ~std::size_t(7));

WatchedFile* watched(sqlite3_file* f) {
    return reinterpret_cast<WatchedFile*>(f);
}
sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHeader);
}

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs{};

// The default VFS's open call, and the journal the calling thread is opening, if any: its name
// and where the descriptor goes.
using OpenCall = int (*)(const char*, int, int);
OpenCall g_open = nullptr;
struct Opening {
    const char* path;
    int fd;
};
thread_local Opening* t_opening = nullptr;

int trackingOpen(const char* path, int flags, int mode) {
    const int fd = g_open(path, flags, mode);
    // The VFS may open other files on the way (/dev/null to fill the lowest descriptors): only
    // the journal's own name counts, the last time it opens.
    if (fd >= 0 && t_opening && std::strcmp(path, t_opening->path) == 0)
        t_opening->fd = fd;
    return fd;
}

// The journal's calls, each passed on to the default VFS's file.
int fileClose(sqlite3_file* f) {
    watched(f)->fd = -1;
    sqlite3_file* r = inner(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xRead(r, buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xWrite(r, buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xTruncate(r, size);
}
int fileSync(sqlite3_file* f, int flags) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xSync(r, flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xFileSize(r, size);
}
int fileLock(sqlite3_file* f, int level) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xLock(r, level);
}
int fileUnlock(sqlite3_file* f, int level) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xUnlock(r, level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xCheckReservedLock(r, out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xFileControl(r, op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xSectorSize(r);
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* r = inner(f);
    return r->pMethods->xDeviceCharacteristics(r);
}

// Version 1: SQLite maps shared memory and pages through the database file only, never the
// journal.
const sqlite3_io_methods kWatchedMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    if (!(flags & SQLITE_OPEN_WAL) || !name)
        return g_base->xOpen(g_base, name, f, flags, outFlags);
    WatchedFile* w = watched(f);
    w->fd = -1;
    w->path = name;
    w->opened = {};
    sqlite3_file* r = inner(f);
    r->pMethods = nullptr;
    Opening opening{name, -1};
    Opening* const outer = t_opening;
    t_opening = &opening;
    const int rc = g_base->xOpen(g_base, name, r, flags, outFlags);
    t_opening = outer;
    // A file whose open failed but that has methods is closed through them all the same.
    f->pMethods = r->pMethods ? &kWatchedMethods : nullptr;
    if (rc == SQLITE_OK) {
        w->fd = opening.fd;
        if ((w->fd >= 0 ? ::fstat(w->fd, &w->opened) : ::stat(name, &w->opened)) != 0)
            w->opened = {};
    }
    return rc;
}

void registerVfs() {
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base)
        return;
    g_vfs.iVersion = g_base->iVersion < 3 ? g_base->iVersion : 3;
    g_vfs.szOsFile = kHeader + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = kVfsName;
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        return g_base->xDelete(g_base, name, syncDir);
    };
    g_vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return g_base->xAccess(g_base, name, flags, out);
    };
    g_vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return g_base->xFullPathname(g_base, name, size, out);
    };
    g_vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); };
    g_vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { g_base->xDlError(g_base, size, out); };
    g_vfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) {
        return g_base->xDlSym(g_base, handle, symbol);
    };
    g_vfs.xDlClose = [](sqlite3_vfs*, void* handle) { g_base->xDlClose(g_base, handle); };
    g_vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) {
        return g_base->xRandomness(g_base, size, out);
    };
    g_vfs.xSleep = [](sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); };
    g_vfs.xCurrentTime = [](sqlite3_vfs*, double* out) {
        return g_base->xCurrentTime(g_base, out);
    };
    g_vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
        return g_base->xGetLastError(g_base, size, out);
    };
    if (g_vfs.iVersion >= 2 && g_base->xCurrentTimeInt64) {
        g_vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return g_base->xCurrentTimeInt64(g_base, out);
        };
    }
    if (g_vfs.iVersion >= 3 && g_base->xSetSystemCall && g_base->xGetSystemCall &&
        g_base->xNextSystemCall) {
        g_vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
            return g_base->xSetSystemCall(g_base, name, call);
        };
        g_vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) {
            return g_base->xGetSystemCall(g_base, name);
        };
        g_vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) {
            return g_base->xNextSystemCall(g_base, name);
        };
        // The journal's descriptor is seen as the default VFS opens it.
        g_open = reinterpret_cast<OpenCall>(g_base->xGetSystemCall(g_base, "open"));
        if (g_open)
            g_base->xSetSystemCall(g_base, "open",
                                   reinterpret_cast<sqlite3_syscall_ptr>(&trackingOpen));
    }
    if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK)
        g_base = nullptr;
}

}  // namespace

namespace JournalWatch {

const char* vfsName() {
    static std::once_flag once;
    std::call_once(once, registerVfs);
    return g_base ? kVfsName : nullptr;
}

namespace {

// db's main journal when it was opened through the watching VFS, else null.
const WatchedFile* journalOf(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &f) != SQLITE_OK ||
        !f || f->pMethods != &kWatchedMethods)
        return nullptr;
    return watched(f);
}

}  // namespace

bool deleted(sqlite3* db) {
    const WatchedFile* w = journalOf(db);
    if (!w)
        return false;
    if (w->fd < 0)
        return walState(db) == State::Gone;
    struct stat held {};
    return ::fstat(w->fd, &held) == 0 && held.st_nlink == 0;
}

State walState(sqlite3* db) {
    const WatchedFile* w = journalOf(db);
    if (!w)
        return State::Unknown;
    // The open file's device and inode were read when it was opened and stay what they are while
    // it is open (an inode in use is not handed to another file), so the path alone is asked.
    struct stat held = w->opened;
    if (held.st_ino == 0) {
        if (w->fd < 0 || ::fstat(w->fd, &held) != 0)
            return State::Unknown;
        if (held.st_nlink == 0)
            return State::Gone;
    }
    struct stat named {};
    if (::stat(w->path, &named) != 0)
        return errno == ENOENT || errno == ENOTDIR ? State::Gone : State::Unknown;
    return named.st_dev == held.st_dev && named.st_ino == held.st_ino ? State::Stands : State::Gone;
}

}  // namespace JournalWatch
