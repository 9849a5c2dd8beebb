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

// A file whose size is no whole number of pages (every page size is a multiple of 512 bytes)
// was cut short: the engine calls it malformed, or no database. Told from its size alone, by
// stat(), which leaves the engine's locks of a file this process holds open alone.
QString cutShort(const QString& path) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0 ||
        st.st_size % 512 == 0)
        return {};
    return QStringLiteral(
               "The company database file %1 is cut short (%2 bytes, not a whole number of "
               "pages of a database): it cannot be read as one. Put the company database back "
               "from its backup.")
        .arg(path, QString::number(qlonglong(st.st_size)));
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

QString of(const QString& path, int code) {
    if (path.isEmpty() || !concernsFiles(code))
        return {};
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        return cutShort(path);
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
    if ((code & 0xff) == SQLITE_FULL)
        return full(path, folder);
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

QString explained(const QString& path, int code, const QString& engineText) {
    const QString cause = of(path, code);
    if (cause.isEmpty())
        return engineText;
    return cause + QStringLiteral(" (") + engineText + u')';
}

}  // namespace DatabaseFileCause
