#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "base/DbError.h"

class DatabaseLockFile;

// Whole-file work on a SQLite company database: the integrity check, the compacted copy and
// the salvage of a damaged file. None of it opens the file through the ordinary connection,
// which would turn a damaged file into an exception before anything could be learned about it.
namespace DatabaseMaintenance {

// The number that a missing database file is reported with.
inline constexpr int kFileNotFound = 3024;

// The rows of PRAGMA integrity_check as errors (SQLITE_CORRUPT and the row's text); empty
// when the file is sound. A file that is missing or cannot be read as a database gives one
// error saying so.
QList<DbError> check(const QString& path);

// Writes a compacted copy of the database at path to copyPath by VACUUM INTO (a new file;
// an existing copyPath is refused by the engine). Throws DbError; the source is only read.
void compactInto(const QString& path, const QString& copyPath);

// What salvageInto could read back.
struct SalvageResult {
    qint64 rows = 0;              // rows copied over all tables
    QStringList lostTables;       // tables of which not every row could be read
    bool sourceReadable = false;  // whether the damaged file's table list could be read
};

// Builds newPath from the empty company database templatePath (its schema and read-only
// contents) and copies into it, table by table, every row of path that still reads. path is
// only read. newPath must not exist; on failure nothing is left there. Throws DbError.
SalvageResult salvageInto(const QString& path, const QString& newPath, const QString& templatePath);

// The exclusive hold of a database for the maintenance programs: its lock file taken
// exclusively, so that no program of the system opens the file meanwhile, and then a
// BEGIN EXCLUSIVE that waits for a write in progress to end. Released when destroyed.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const QString& path);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    // True when held; otherwise refusal() says why.
    bool take();
    QString refusal() const { return m_refusal; }

private:
    QString m_path;
    std::unique_ptr<DatabaseLockFile> m_lock;
    QString m_refusal;
};

}  // namespace DatabaseMaintenance
