#include "utilities/dbshrink/Compaction.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/DatabaseMaintenance.h"
#include "base/FileAccess.h"
#include "base/FileMoves.h"
#include "base/SqliteError.h"
#include "utilities/frame/UtilityConfig.h"

namespace Compaction {

namespace {

const QString kTitle = QStringLiteral("Optimizing Data unsuccessful!");

QString blocks(const QList<DbError>& errors) {
    QString text;
    for (const DbError& e : errors)
        text += UtilityText::errorBlock(kTitle, e.number(), e.text());
    return text;
}

QString systemBlock(const QString& what) {
    return UtilityText::errorBlock(
        kTitle, errno, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// Folds the write-ahead log into the file and leaves rollback-journal mode, so that no log
// of the old file is left beside the new one (it would be read as the new file's).
bool foldLog(const QString& path, QString& error) {
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        const DbError e = SqliteError::of(db, SQLITE_NOMEM, path);
        error = UtilityText::errorBlock(kTitle, e.number(), e.text());
    }
    sqlite3_close(db);
    return ok;
}

// Whether the file opens as a database and its schema reads.
bool opens(const QString& path) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                                    nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Why the company file is not compacted for the way it may be used: one that no user may write
// (a read-only file stays as it is: a compaction writes it anew), one this user may not write,
// one whose owner, group or access list its compacted copy could not be given. Empty when it
// may be; *access gets what the copy is to have.
QString refusalForAccess(const QString& path, FileAccess::Access* access) {
    QString why;
    const std::optional<FileAccess::Access> read = FileAccess::of(path, &why);
    if (!read)
        return UtilityText::errorBlock(
            kTitle, SQLITE_PERM,
            QStringLiteral("The company database %1 was left as it is: %2.").arg(path, why));
    *access = *read;
    const QString held =
        QStringLiteral(" (owner %1, group %2, %3)")
            .arg(FileAccess::userName(read->owner), FileAccess::groupName(read->group),
                 FileAccess::modeText(read->mode));
    if ((read->mode & 0222) == 0)
        return UtilityText::errorBlock(
            kTitle, SQLITE_READONLY,
            QStringLiteral("The company database %1 is read-only%2: it was left as it is. A "
                           "compaction writes the file anew, which its mode forbids; if it is "
                           "to be compacted, make it writable for the users of the system first.")
                .arg(path, held));
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0)
        return UtilityText::errorBlock(
            kTitle, SQLITE_READONLY,
            QStringLiteral("The company database %1 cannot be written by the user %2%3: it was "
                           "left as it is. Run the compaction as a user who may write it.")
                .arg(path, FileAccess::userName(::geteuid()), held));
    if (const QString cause = FileAccess::whyNotGivable(*read); !cause.isEmpty())
        return UtilityText::errorBlock(
            kTitle, SQLITE_PERM,
            QStringLiteral("The company database %1 was left as it is%2: its compacted copy "
                           "would take its place with the owner, group and mode of the user who "
                           "compacts, and %3. Run the compaction as the file's owner (a member "
                           "of its group) or as root.")
                .arg(path, held, cause));
    return {};
}

// The empty file the engine writes the copy into, made for this user alone: nobody reads the
// company's data in it before it has the company file's access. False with errno set.
bool makeCopyFile(const QString& copy) {
    const int fd = ::open(QFile::encodeName(copy).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

// The copy and the journal the engine may leave beside it.
void removeCopy(const QString& copy) {
    FileMoves::unlinkIfPresent(copy);
    FileMoves::unlinkIfPresent(copy + QStringLiteral("-journal"));
}

// Gives the copy the company file's access and syncs it; empty, else the label's text.
QString giveAccess(const QString& copy, const QString& dbPath, const FileAccess::Access& access) {
    const int fd = ::open(QFile::encodeName(copy).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    QString why;
    bool ok = fd >= 0;
    if (!ok)
        why = FileMoves::errorText();
    ok = ok && FileAccess::give(fd, access, &why);
    if (ok && ::fsync(fd) != 0) {
        why = FileMoves::errorText();
        ok = false;
    }
    if (fd >= 0)
        ::close(fd);
    if (ok)
        return {};
    return UtilityText::errorBlock(
        kTitle, SQLITE_PERM,
        QStringLiteral("The compacted copy could not be given the owner, group, mode and access "
                       "list of the company database %1 (%2): the copy was removed, and the "
                       "database keeps its place and its content.")
            .arg(dbPath, why));
}

}  // namespace

bool renameFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString run(const QString& dbPath, const Rename& rename, const QString& templatePath) {
    namespace dm = DatabaseMaintenance;
    if (const std::optional<DbError> e = dm::notThere(dbPath))
        return UtilityText::errorBlock(kTitle, e->number(), e->text());
    const qsizetype slash = dbPath.lastIndexOf(u'/');
    const QString copy = slash < 0 ? QString() : dbPath.left(slash + 1) + "tovandb.cdb";
    dm::ExclusiveHold hold(dbPath);
    if (!hold.take())
        return UtilityText::errorBlock(kTitle, hold.refusalNumber(), hold.refusal());
    // Nothing is written into a file before it is known to be a sound company database.
    if (const std::optional<DbError> e = dm::notACompanyDatabase(dbPath, templatePath))
        return blocks({*e});
    if (const QList<DbError> errors = dm::check(dbPath); !errors.isEmpty())
        return blocks(errors) + QStringLiteral(
                                    "\nThe file %1 was left as it is; the Data "
                                    "Repairing Utility salvages what of it still reads.")
                                    .arg(dbPath);
    // The copy takes the file's place with the file's owner, group, mode and access list, or
    // the file is not compacted: known before anything is written.
    FileAccess::Access access;
    if (const QString refused = refusalForAccess(dbPath, &access); !refused.isEmpty())
        return refused;
    QString error;
    if (!foldLog(dbPath, error))
        return error;
    // A copy already there is one that a compaction killed part-way left behind, or the work
    // of one still running on another database of this folder: the engine will not write over
    // it, and the user has to be told which file it is.
    const bool leftover = !copy.isEmpty() && FileMoves::present(copy);
    if (!leftover && !copy.isEmpty() && !makeCopyFile(copy))
        return systemBlock(QStringLiteral("Cannot make ") + copy);
    try {
        dm::compactInto(dbPath, copy);
    } catch (const DbError& e) {
        if (!leftover) {
            removeCopy(copy);
            return blocks({e});
        }
        return UtilityText::errorBlock(
            kTitle, e.number(),
            e.text() + QStringLiteral(": ") + copy +
                QStringLiteral("\nIt is the copy of a compaction that did not finish or is "
                               "still running; it may be removed once no compaction is running."));
    }
    // The copy's file is made empty before the engine writes it: empty, the engine wrote none.
    if (!QFileInfo(copy).isFile() || QFileInfo(copy).size() == 0) {
        removeCopy(copy);
        return QStringLiteral("Unexpected Error : Optimizing Stopped .");
    }
    if (const QList<DbError> errors = dm::check(copy); !errors.isEmpty()) {
        removeCopy(copy);
        return blocks(errors);
    }
    if (const QString refused = giveAccess(copy, dbPath, access); !refused.isEmpty()) {
        removeCopy(copy);
        return refused;
    }
    // The old file stays reachable under a second name until the new one has opened; the
    // rename replaces the database in one step, so the name never stands empty.
    const QString backup = dbPath + QStringLiteral(".old");
    QFile::remove(backup);
    if (::link(QFile::encodeName(dbPath).constData(), QFile::encodeName(backup).constData()) != 0) {
        const QString text = systemBlock(QStringLiteral("Cannot keep ") + backup);
        QFile::remove(copy);
        return text;
    }
    if (!rename(copy, dbPath)) {
        const QString text = systemBlock(QStringLiteral("Cannot rename ") + copy);
        QFile::remove(copy);
        QFile::remove(backup);
        return text;
    }
    FileMoves::syncFolder(dbPath.left(slash + 1));
    if (!opens(dbPath)) {
        rename(backup, dbPath);
        return UtilityText::errorBlock(kTitle, SQLITE_CANTOPEN,
                                       QStringLiteral("The compacted database did not open; the "
                                                      "old one is back in place."));
    }
    QFile::remove(backup);
    return QStringLiteral(
        "Please restart Tovan.. \nIt's ok to run the program on other "
        "workstations.");
}

QString runConfigured(const QString& programFolder) {
    const UtilityConfig config = UtilityConfig::read(programFolder);
    if (config.serverDatabase)
        return UtilityText::serverMaintainsItself();
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return run(config.dbName, renameFile, folder + QStringLiteral("veskdata.org"));
}

}  // namespace Compaction
