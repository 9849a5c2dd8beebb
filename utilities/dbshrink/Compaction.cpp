#include "utilities/dbshrink/Compaction.h"

#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/DatabaseMaintenance.h"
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
    QString error;
    if (!foldLog(dbPath, error))
        return error;
    // A copy already there is one that a compaction killed part-way left behind, or the work
    // of one still running on another database of this folder: the engine will not write over
    // it, and the user has to be told which file it is.
    const bool leftover = !copy.isEmpty() && QFileInfo::exists(copy);
    try {
        dm::compactInto(dbPath, copy);
    } catch (const DbError& e) {
        if (!leftover)
            return blocks({e});
        return UtilityText::errorBlock(
            kTitle, e.number(),
            e.text() + QStringLiteral(": ") + copy +
                QStringLiteral("\nIt is the copy of a compaction that did not finish or is "
                               "still running; it may be removed once no compaction is running."));
    }
    if (!QFileInfo(copy).isFile())
        return QStringLiteral("Unexpected Error : Optimizing Stopped .");
    if (const QList<DbError> errors = dm::check(copy); !errors.isEmpty()) {
        QFile::remove(copy);
        return blocks(errors);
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
