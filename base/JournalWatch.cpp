#include "base/JournalWatch.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

constexpr char kVfsName[] = "ledger-journal-watch";

// A write-ahead journal begins with a header of 32 bytes: magic, format version, page size,
// checkpoint sequence, two salts and the checksum of the 24 bytes before it.
constexpr int kWalHeader = 32;
// Each frame after it begins with a header of 24 bytes: page number, the database's size after
// a commit (0 in other frames), the journal's two salts, and the checksum of the journal up to
// and with the frame; then the page.
constexpr int kFrameHeader = 24;
constexpr int kHeaderSalts = 16;  // where the salts lie in the journal's header
constexpr int kFrameSalts = 8;    // and in a frame's
constexpr int kSaltsSize = 8;

// What a connection knows of its journal's extent and header.
struct Extent {
    sqlite3_int64 size;
    unsigned char header[kWalHeader];
};

// A frame of the journal as the connection wrote it. The checksum in its header chains the
// journal's checksums on through the frame's first 8 bytes and its page: the part those give
// (their checksum begun from zero, which the chained one adds to what the frames before give)
// is kept as the frame was written, so that the frame read back can be checked against its
// checksum whole, page data included, without the frames before it.
struct Frame {
    sqlite3_int64 offset;  // 0: none
    unsigned char header[kFrameHeader];
    std::uint32_t pageSum[2];  // the part of the checksum its first 8 bytes and page give
    bool pageKnown;            // the page was seen written whole after the header
};

// The page last written after its frame's header: a header written again over it (the
// checksums of a transaction's frames redone) keeps the page that is there.
struct PageWritten {
    sqlite3_int64 offset;    // of its frame; 0: none
    unsigned char start[8];  // the first 8 bytes of its frame's header, which the sum covers
    std::uint32_t sum[2];
};

// A journal opened through the watching VFS: the watcher's part, then (at kHeader) the default
// VFS's own file, which every call goes to.
struct WatchedFile {
    sqlite3_file base;
    int fd;              // the journal's descriptor as the default VFS opened it; -1: not seen
    const char* path;    // the name it was opened by; SQLite keeps it until xClose
    struct stat opened;  // the file as it was when opened
    Extent known;        // as the connection last read or wrote it
    Extent before;       // as it was when the connection's last write ended (writeStarts)
    Frame written;       // the last frame of the write in progress, as it was written
    Frame committed;     // the last frame of the connection's last commit, as it was written
    PageWritten page;    // the page written last
    bool inspected;      // known was read from the file since then
    bool damaged;        // found cut short or overwritten; stays so until closed
    // Where a frame is read back, kept with the journal and freed with it: a journal may be
    // closed after the thread that read it has let go of its own objects (a connection a
    // static object closes after main), so the buffer is nothing of the thread's.
    unsigned char* readBack;
    int readBackSize;
};
constexpr int kHeader = int((sizeof(WatchedFile) + 7) & ~std::size_t(7));

WatchedFile* watched(sqlite3_file* f) {
    return reinterpret_cast<WatchedFile*>(f);
}
sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHeader);
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint32_t littleEndian32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Whether header is one SQLite writes: its magic, version and a page size it uses, and its
// checksum (words in the byte order the magic names) over the first 24 bytes.
bool soundHeader(const unsigned char* header) {
    const std::uint32_t magic = bigEndian32(header);
    if ((magic & ~1u) != 0x377f0682u || bigEndian32(header + 4) != 3007000u)
        return false;
    const std::uint32_t pageSize = bigEndian32(header + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return false;
    const auto word = (magic & 1u) ? bigEndian32 : littleEndian32;
    std::uint32_t s0 = 0, s1 = 0;
    for (int i = 0; i < 24; i += 8) {
        s0 += word(header + i) + s1;
        s1 += word(header + i + 4) + s0;
    }
    return s0 == bigEndian32(header + 24) && s1 == bigEndian32(header + 28);
}

// The checksum of a frame's first 8 bytes and its page, begun from zero, in the words of the
// journal whose header is given: what the frame adds to the journal's chained checksum. The
// words are in the byte order the journal's magic names, mostly the machine's own.
template <bool bigEndian>
void frameSumIn(const unsigned char* frameHeader, const unsigned char* page, int pageSize,
                std::uint32_t sum[2]) {
    const auto word = [](const unsigned char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return bigEndian == (std::endian::native == std::endian::big) ? v : __builtin_bswap32(v);
    };
    std::uint32_t s0 = word(frameHeader), s1 = word(frameHeader + 4) + s0;
    for (int i = 0; i + 8 <= pageSize; i += 8) {
        s0 += word(page + i) + s1;
        s1 += word(page + i + 4) + s0;
    }
    sum[0] = s0;
    sum[1] = s1;
}

void frameSum(const unsigned char* journalHeader, const unsigned char* frameHeader,
              const unsigned char* page, int pageSize, std::uint32_t sum[2]) {
    if (bigEndian32(journalHeader) & 1u)
        frameSumIn<true>(frameHeader, page, pageSize, sum);
    else
        frameSumIn<false>(frameHeader, page, pageSize, sum);
}

// Whether the frame whose header is given ends a commit (it carries the database's size): only
// such a frame is ever a commit's last.
bool commitFrame(const unsigned char* frameHeader) {
    return bigEndian32(frameHeader + 4) != 0;
}

// The page size of the journal whose header is given; 0 for none.
int pageSizeOf(const unsigned char* journalHeader) {
    const std::uint32_t size = bigEndian32(journalHeader + 8);
    return size >= 512 && size <= 65536 ? int(size) : 0;
}

// Whether the journal, now as it is, can have come from before by SQLite's own writes. Between
// two writes of a connection other programs append to the journal, or restart it after a
// checkpoint: a restart writes a header with new salts and may go on from the start (the file
// keeps its size, or is cut to the size limit), and a TRUNCATE checkpoint empties the file, whose
// next writer begins with a header. So a journal shrinks only with a new sound header, or to
// nothing; one cut short or overwritten in place keeps its header and shrinks, or loses it.
bool cutOrOverwritten(const Extent& before, const Extent& now) {
    if (now.size == 0)
        return false;  // emptied: whether the header went with the frames shows at the next write
    if (now.size < kWalHeader)
        return true;
    if (std::memcmp(now.header, before.header, kWalHeader) == 0)
        return now.size < before.size;
    return !soundHeader(now.header);
}

// Whether offset is where a frame begins in a journal with the header given (its page size).
bool frameStart(const unsigned char* header, sqlite3_int64 offset) {
    const std::uint32_t pageSize = bigEndian32(header + 8);
    return pageSize != 0 && offset >= kWalHeader &&
           (offset - kWalHeader) % (kFrameHeader + sqlite3_int64(pageSize)) == 0;
}

// Whether the frame was written into the journal that header begins: the same salts. A journal
// that SQLite restarts after a checkpoint gets new salts (the first one counted on, the second
// one new), and its frames are written over the old ones from the start.
bool sameJournal(const unsigned char* header, const Frame& frame) {
    return std::memcmp(header + kHeaderSalts, frame.header + kFrameSalts, kSaltsSize) == 0;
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

// readExtent with the size read already: one read of 32 bytes.
bool readExtentOfSize(sqlite3_file* f, sqlite3_int64 size, Extent& known) {
    sqlite3_file* r = inner(f);
    unsigned char header[kWalHeader] = {};
    if (size >= kWalHeader && r->pMethods->xRead(r, header, kWalHeader, 0) != SQLITE_OK)
        return false;
    known.size = size;
    std::memcpy(known.header, header, kWalHeader);
    return true;
}

// Reads the journal's size and header into known through the default VFS's file (its own
// descriptor): one fstat, and one read of 32 bytes. False when either fails.
bool readExtent(sqlite3_file* f, Extent& known) {
    sqlite3_file* r = inner(f);
    sqlite3_int64 size = 0;
    if (r->pMethods->xFileSize(r, &size) != SQLITE_OK)
        return false;
    return readExtentOfSize(f, size, known);
}

// Whether the last frame the connection committed is no longer in the journal as it wrote it,
// while the journal is still the one it wrote it into: frames changed in place, which keep the
// journal's header and size (a body zeroed by another program, a page's data changed under its
// header and checksum). Within one journal SQLite only adds frames after the committed ones;
// one restarted since holds other frames there, or none, legitimately. One read of the frame,
// its header and page, which must be as written and agree with its checksum; when they do not,
// a second read of the journal's header, as another program may have restarted or emptied the
// journal in between (a check made outside the write lock: at a close, or after a refused
// start).
bool lastFrameChanged(sqlite3_file* f) {
    WatchedFile* w = watched(f);
    const Frame& last = w->committed;
    if (last.offset == 0 || w->known.size == 0 || !sameJournal(w->known.header, last))
        return false;
    sqlite3_file* r = inner(f);
    const int pageSize = last.pageKnown ? pageSizeOf(w->known.header) : 0;
    // The page is read with its header, in the one read.
    const int frameSize = kFrameHeader + pageSize;
    if (w->readBackSize < frameSize) {
        auto* grown = static_cast<unsigned char*>(sqlite3_realloc(w->readBack, frameSize));
        if (!grown)
            return false;  // no memory: nothing known of the frame
        w->readBack = grown;
        w->readBackSize = frameSize;
    }
    unsigned char* now = w->readBack;
    const int rc = r->pMethods->xRead(r, now, kFrameHeader + pageSize, last.offset);
    bool same = rc == SQLITE_OK && std::memcmp(now, last.header, kFrameHeader) == 0;
    if (same && pageSize > 0) {
        std::uint32_t sum[2];
        frameSum(w->known.header, now, now + kFrameHeader, pageSize, sum);
        same = sum[0] == last.pageSum[0] && sum[1] == last.pageSum[1];
    }
    if (same)
        return false;
    // A short read is a journal cut before the frame; any other failure tells nothing.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return false;
    Extent again{};
    if (!readExtent(f, again))
        return false;
    if (again.size == 0 || !sameJournal(again.header, last)) {
        w->known = again;
        return false;
    }
    return true;
}

// What inspect does once the journal's extent is read into known.
void compareExtent(sqlite3_file* f) {
    WatchedFile* w = watched(f);
    w->inspected = true;
    if (cutOrOverwritten(w->before, w->known) || lastFrameChanged(f))
        w->damaged = true;
}

// The journal compared with what it was when the connection's last write ended, once a write.
void inspect(sqlite3_file* f) {
    WatchedFile* w = watched(f);
    if (w->inspected || !readExtent(f, w->known))
        return;
    compareExtent(f);
}

// The journal's calls, each passed on to the default VFS's file.
int fileClose(sqlite3_file* f) {
    WatchedFile* w = watched(f);
    w->fd = -1;
    sqlite3_free(w->readBack);
    w->readBack = nullptr;
    w->readBackSize = 0;
    sqlite3_file* r = inner(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* r = inner(f);
    const int rc = r->pMethods->xRead(r, buffer, amount, offset);
    // SQLite reads only frames its journal's index counts, and a checkpoint empties the journal
    // only while nobody reads it: the file was cut short under the index.
    if (rc == SQLITE_IOERR_SHORT_READ)
        watched(f)->damaged = true;
    return rc;
}
// SQLite writes its journal from the start or on from the end of the frames before: a write past
// the end leaves a hole where frames that the journal's index counts were cut away (a journal
// emptied under a writer that goes on at its next frame). Nothing is written into a journal found
// damaged, so that a commit into it fails instead of being reported.
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    WatchedFile* w = watched(f);
    sqlite3_file* r = inner(f);
    inspect(f);
    if (!w->damaged && offset > w->known.size) {
        // Another program may have written on since it was read.
        sqlite3_int64 size = 0;
        if (r->pMethods->xFileSize(r, &size) == SQLITE_OK) {
            w->known.size = size;
            w->damaged = offset > size;
        }
    }
    if (w->damaged)
        return SQLITE_IOERR_WRITE;
    const int rc = r->pMethods->xWrite(r, buffer, amount, offset);
    if (rc == SQLITE_OK) {
        w->known.size = std::max(w->known.size, offset + amount);
        if (offset == 0 && amount >= kWalHeader) {
            // The journal begun again: the frames written before belong to the old one.
            std::memcpy(w->known.header, buffer, kWalHeader);
            w->written = {};
            w->page = {};
        } else if (amount == kFrameHeader && frameStart(w->known.header, offset)) {
            // A frame's header. The last one written belongs to the commit, if any: the commit
            // frame, a copy of it that pads the journal, or the commit frame's header written
            // again as the checksums of the transaction's frames are redone (its page stays as
            // it was). Frames written before and given up (a savepoint rolled back) are written
            // over after it.
            w->written.offset = offset;
            std::memcpy(w->written.header, buffer, kFrameHeader);
            w->written.pageKnown =
                w->page.offset == offset && std::memcmp(w->page.start, buffer, 8) == 0;
            std::memcpy(w->written.pageSum, w->page.sum, sizeof w->page.sum);
        } else if (amount == pageSizeOf(w->known.header) &&
                   frameStart(w->known.header, offset - kFrameHeader)) {
            // A frame's page: of the frame whose header was written last, or again in place,
            // within the transaction that wrote it, of an earlier one.
            const sqlite3_int64 frame = offset - kFrameHeader;
            if (frame == w->written.offset && commitFrame(w->written.header)) {
                w->page.offset = frame;
                std::memcpy(w->page.start, w->written.header, 8);
                frameSum(w->known.header, w->written.header,
                         static_cast<const unsigned char*>(buffer), amount, w->page.sum);
                std::memcpy(w->written.pageSum, w->page.sum, sizeof w->page.sum);
                w->written.pageKnown = true;
            } else if (frame == w->page.offset) {
                w->page = {};
                if (frame == w->written.offset)
                    w->written.pageKnown = false;
            }
        } else if (w->page.offset != 0 &&
                   offset < w->page.offset + kFrameHeader + pageSizeOf(w->known.header) &&
                   offset + amount > w->page.offset + kFrameHeader) {
            // Any other write into that page (a page written in parts) leaves it unknown.
            if (w->written.offset == w->page.offset)
                w->written.pageKnown = false;
            w->page = {};
        }
    }
    return rc;
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    WatchedFile* w = watched(f);
    sqlite3_file* r = inner(f);
    const int rc = r->pMethods->xTruncate(r, size);
    // This connection's own checkpoint or size limit: not taken for damage later.
    if (rc == SQLITE_OK) {
        for (Extent* e : {&w->known, &w->before}) {
            e->size = std::min(e->size, size);
            if (size < kWalHeader)
                std::memset(e->header, 0, kWalHeader);
        }
        const int pageSize = pageSizeOf(w->known.header);
        for (Frame* frame : {&w->written, &w->committed})
            if (frame->offset + kFrameHeader + (frame->pageKnown ? pageSize : 0) > size)
                *frame = {};
        if (w->page.offset + kFrameHeader + pageSize > size)
            w->page = {};
    }
    return rc;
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
    w->known = {};
    w->written = {};
    w->committed = {};
    w->page = {};
    w->inspected = false;
    w->damaged = false;
    w->readBack = nullptr;
    w->readBackSize = 0;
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
        // What later writes are compared with until the connection's first write ends.
        readExtent(f, w->known);
    }
    w->before = w->known;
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
sqlite3_file* journalFileOf(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &f) != SQLITE_OK ||
        !f || f->pMethods != &kWatchedMethods)
        return nullptr;
    return f;
}
const WatchedFile* journalOf(sqlite3* db) {
    sqlite3_file* f = journalFileOf(db);
    return f ? watched(f) : nullptr;
}

}  // namespace

void writeStarts(sqlite3* db) {
    sqlite3_file* f = journalFileOf(db);
    if (!f)
        return;
    WatchedFile* w = watched(f);
    w->before = w->known;
    w->written = {};
    w->inspected = false;
}

void committed(sqlite3* db) {
    sqlite3_file* f = journalFileOf(db);
    if (!f)
        return;
    WatchedFile* w = watched(f);
    if (w->written.offset != 0)
        w->committed = w->written;
    w->written = {};
}

bool damaged(sqlite3* db) {
    sqlite3_file* f = journalFileOf(db);
    if (!f)
        return false;
    inspect(f);
    return watched(f)->damaged;
}

bool deleted(sqlite3* db) {
    const WatchedFile* w = journalOf(db);
    if (!w)
        return false;
    if (w->fd < 0)
        return walState(db) == State::Gone;
    struct stat held {};
    return ::fstat(w->fd, &held) == 0 && held.st_nlink == 0;
}

namespace {

// walState of the watched journal; named is what the path's stat found (when it was made).
State stateOf(const WatchedFile* w, struct stat& named) {
    // The open file's device and inode were read when it was opened and stay what they are while
    // it is open (an inode in use is not handed to another file), so the path alone is asked.
    struct stat held = w->opened;
    if (held.st_ino == 0) {
        if (w->fd < 0 || ::fstat(w->fd, &held) != 0)
            return State::Unknown;
        if (held.st_nlink == 0)
            return State::Gone;
    }
    if (::stat(w->path, &named) != 0)
        return errno == ENOENT || errno == ENOTDIR ? State::Gone : State::Unknown;
    return named.st_dev == held.st_dev && named.st_ino == held.st_ino ? State::Stands : State::Gone;
}

}  // namespace

State walState(sqlite3* db) {
    const WatchedFile* w = journalOf(db);
    if (!w)
        return State::Unknown;
    struct stat named {};
    return stateOf(w, named);
}

bool stands(sqlite3* db) {
    sqlite3_file* f = journalFileOf(db);
    if (!f)
        return true;
    WatchedFile* w = watched(f);
    if (w->inspected) {
        struct stat named {};
        return !w->damaged && stateOf(w, named) != State::Gone;
    }
    // The path's stat, when it names the open journal, tells the journal's size as the stat of
    // its descriptor would (the same inode): one call less. The default VFS reports a file of one
    // byte as empty; so it is read here.
    struct stat named {};
    const State state = stateOf(w, named);
    if (state == State::Gone)
        return false;
    if (state == State::Stands && std::strcmp(g_base->zName, "unix") == 0) {
        const sqlite3_int64 size = named.st_size == 1 ? 0 : sqlite3_int64(named.st_size);
        if (readExtentOfSize(f, size, w->known))
            compareExtent(f);
    } else {
        inspect(f);
    }
    return !w->damaged;
}

}  // namespace JournalWatch
