#include "base/DatabaseFileCause.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "base/CompanyFile.h"
#include "base/FileAccess.h"

namespace DatabaseFileCause {

namespace {

// Below this the company database's disk counts as the full one.
constexpr unsigned long long kNearlyFull = 64ull * 1024 * 1024;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QString reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Whether this process may use path as mode asks, with its effective rights (those that a
// process holds to the files' permissions, root's included); why not in err.
bool allowed(const QString& path, int mode, int& err) {
    if (::faccessat(AT_FDCWD, native(path).constData(), mode, AT_EACCESS) == 0)
        return true;
    err = errno;
    return false;
}

bool exists(const QString& path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0;
}

QString full(const QString& path, const QString& folder) {
    struct statvfs fs {};
    const bool room = ::statvfs(native(folder).constData(), &fs) == 0 &&
                      (unsigned long long)fs.f_bavail * fs.f_frsize >= kNearlyFull;
    if (room)
        return QStringLiteral(
                   "A disk the database engine writes to is full: that of its temporary files, "
                   "as the disk of the company database %1 has room left. Make room on it, then "
                   "try again.")
            .arg(path);
    return QStringLiteral(
               "The disk that holds the company database %1 is full: nothing more can be saved "
               "on it. Make room on it, then try again.")
        .arg(path);
}

QString folderNotWritable(const QString& folder, int err) {
    return QStringLiteral(
               "The folder %1 of the company database cannot be written to (%2): the programs "
               "keep the database's journal, its index and its lock file there. Give the users "
               "of the system write access to the folder, then start again.")
        .arg(folder, reason(err));
}

// The page size a database file's header gives (bytes 16 and 17, 1 for 65536); 0 when it
// cannot be read.
int pageSizeOf(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    unsigned char head[18] = {};
    const bool read = ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head);
    ::close(fd);
    if (!read)
        return 0;
    const int size = head[16] << 8 | head[17];
    return size == 1 ? 65536 : size;
}

// A file that the engine found damaged: cut short inside its pages (its size no whole number of
// them), or damaged within. Told from its size and its header's page size; the engine's locks
// of a file this process holds open are kept, since a file held here is not opened by hand
// (CompanyFile). A file that begins as a database does (CompanyFileCheck) and still holds its
// list of tables is what the Data Repairing Utility salvages from.
QString damaged(const QString& path, int code) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return {};
    const int pageSize = CompanyFile::isOpenHere(path) ? 0 : pageSizeOf(path);
    const int unit = pageSize >= 512 ? pageSize : 512;
    const QString salvage =
        QStringLiteral(" The Data Repairing Utility salvages what of it still reads.");
    if (st.st_size % unit != 0)
        return QStringLiteral(
                   "The company database file %1 is cut short (%2 bytes, not a whole number of "
                   "its pages of %3 bytes): what lay past the cut is lost.")
                   .arg(path, QString::number(qlonglong(st.st_size)), QString::number(unit)) +
               salvage;
    if ((code & 0xff) != SQLITE_CORRUPT)
        return {};
    return QStringLiteral("The company database file %1 is damaged: parts of it cannot be read.")
               .arg(path) +
           salvage;
}

// A folder standing where the engine makes a file of the database's own beside it: nothing
// opens or saves while it stands. Empty when there is none.
QString folderInTheWay(const QString& path) {
    const struct {
        const char* suffix;
        const char* role;
    } kBeside[] = {{"-wal", "the company database's journal"},
                   {"-shm", "the index of the company database's journal"},
                   {"-journal", "the company database's rollback journal"}};
    for (const auto& beside : kBeside) {
        struct stat st {};
        const QString name = path + QLatin1String(beside.suffix);
        if (::lstat(native(name).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return QStringLiteral(
                       "There is a folder %1 where %2 goes: the database engine cannot make "
                       "that file, so nothing can be saved. Move the folder away (it is no part "
                       "of the company database), then start again.")
                .arg(name, QLatin1String(beside.role));
    }
    return {};
}

QString quotaUsedUp(const QString& path, int err) {
    return QStringLiteral(
               "The disk quota of the user %1 is used up on the disk that holds the company "
               "database %2 (%3): nothing more can be saved there, though the disk itself may "
               "have room. Make room within the quota or have it raised, then try again.")
        .arg(FileAccess::userName(::geteuid()), path, reason(err));
}

QString diskFailing(const QString& path, int code, int err) {
    if (code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ)
        return QStringLiteral(
                   "The disk that holds the company database %1 failed to read it (%2): the "
                   "disk, or the storage behind it, is failing. Have the disk checked before "
                   "the company database is used again.")
            .arg(path, reason(err));
    return QStringLiteral(
               "The disk that holds the company database %1 failed to write it (%2): the disk, "
               "or the storage behind it, is failing or has no room left. What was being saved "
               "may not be on the disk: have the disk checked, then check the documents saved "
               "last.")
        .arg(path, reason(err));
}

}  // namespace

QString ofFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    int err = 0;
    return allowed(folder, W_OK, err) ? QString() : folderNotWritable(folder, err);
}

bool concernsFiles(int code) {
    switch (code & 0xff) {
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

QString of(const QString& path, int code, int systemError) {
    if (path.isEmpty() || !concernsFiles(code))
        return {};
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        return damaged(path, code);
    const QString folder = QFileInfo(path).absolutePath();
    int err = 0;
    struct stat st {};
    // The folder, then the file: each there and within reach.
    if (::stat(native(folder).constData(), &st) != 0) {
        err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return QStringLiteral("The folder %1 of the company database does not exist.")
                .arg(folder);
        return QStringLiteral("The folder %1 of the company database cannot be reached (%2).")
            .arg(folder, reason(err));
    }
    if (!allowed(folder, X_OK, err))
        return QStringLiteral(
                   "The folder %1 of the company database cannot be entered (%2): "
                   "give the users of the system access to it, then start again.")
            .arg(folder, reason(err));
    if (::stat(native(path).constData(), &st) != 0) {
        err = errno;
        if (err == ENOENT)
            return QStringLiteral("The company database file %1 does not exist.").arg(path);
        return QStringLiteral("The company database file %1 cannot be reached (%2).")
            .arg(path, reason(err));
    }
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is a folder, not a company database file.").arg(path);
    if (!allowed(path, R_OK, err))
        return QStringLiteral(
                   "The company database file %1 cannot be read (%2): give the users "
                   "of the system access to it, then start again.")
            .arg(path, reason(err));
    if (const QString inTheWay = folderInTheWay(path); !inTheWay.isEmpty())
        return inTheWay;
    if ((code & 0xff) == SQLITE_FULL)
        return full(path, folder);
    // The engine keeps the system's error of a file call that failed to open, read or write;
    // what it says is the cause (a full disk the engine tells as SQLITE_FULL itself).
    if ((code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN) {
        if (systemError == EDQUOT)
            return quotaUsedUp(path, systemError);
        if (systemError == ENOSPC)
            return full(path, folder);
        if (systemError == EIO)
            return diskFailing(path, code, systemError);
    }
    // What a write needs: the folder, where the journal and its index are made, the file, the
    // journal and the index.
    const QString journal = path + QStringLiteral("-wal");
    const QString index = path + QStringLiteral("-shm");
    const bool folderWritable = allowed(folder, W_OK, err);
    if (code == SQLITE_READONLY_DIRECTORY ||
        (!folderWritable && (!exists(journal) || !exists(index))))
        return folderNotWritable(folder, folderWritable ? EACCES : err);
    if (!allowed(path, W_OK, err))
        return QStringLiteral(
                   "The company database file %1 is read-only (%2): nothing can be saved into "
                   "it. Give the users of the system write access to the file, then start "
                   "again.")
            .arg(path, reason(err));
    if (exists(journal) && !allowed(journal, W_OK, err))
        return QStringLiteral(
                   "The journal file %1 of the company database cannot be written (%2): nothing "
                   "can be saved. Give the users of the system write access to it, then start "
                   "again.")
            .arg(journal, reason(err));
    if (exists(index) && !allowed(index, W_OK, err))
        return QStringLiteral(
                   "The file %1, the index of the company database's journal, cannot be "
                   "written (%2): nothing can be saved. Give the users of the system write "
                   "access to it, then start again.")
            .arg(index, reason(err));
    if ((code & 0xff) == SQLITE_IOERR) {
        struct statvfs fs {};
        if (::statvfs(native(folder).constData(), &fs) == 0 && fs.f_bavail == 0)
            return full(path, folder);
    }
    return {};
}

QString explained(const QString& path, int code, const QString& engineText, int systemError) {
    const QString cause = of(path, code, systemError);
    if (cause.isEmpty())
        return engineText;
    return cause + QStringLiteral(" (") + engineText + u')';
}

}  // namespace DatabaseFileCause
