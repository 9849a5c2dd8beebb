#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "base/DbError.h"

class DatabaseLockFile;

// Whole-file work on a SQLite company database: the integrity check, the compacted copy and
// the salvage of a damaged file. None of it opens the file through the ordinary connection,
// which would turn a damaged file into an exception before anything could be learned about it.
namespace DatabaseMaintenance {

// The number that a missing database file is reported with.
inline constexpr int kFileNotFound = 3024;

// Whether a file stands at path: nullopt when it does; else kFileNotFound ("Couldn't find file")
// where nothing is there, or SQLITE_CANTOPEN with what stands there instead or keeps it out of
// reach (a folder, a folder that cannot be entered), as DatabaseFileCause names it.
std::optional<DbError> notThere(const QString& path);

// What a file named as the company database is, told by its size and its first bytes, read
// without the engine (which would take an empty file for a new database and write one into
// it): nullopt for a file that begins as a database does; else the error that says what it is
// instead, not there (notThere), or empty, cut short before its first page's end, or not a
// database at all (CompanyFileCheck::byHeader), and that it was left as it is.
std::optional<DbError> notADatabase(const QString& path);

// The same, and then, through the engine and only reading (CompanyFileCheck::byTables): a
// database whose list of tables cannot be read, that has no table, or (with templatePath, the
// empty company database) none of the company database's tables, is no company database
// either. One beside the rollback
// journal of a change its program left unfinished (SQLITE_READONLY_ROLLBACK) is refused as
// such: only a write could undo that change, and nothing here writes it.
std::optional<DbError> notACompanyDatabase(const QString& path, const QString& templatePath = {});

// The rows of PRAGMA integrity_check as errors (SQLITE_CORRUPT and the row's text); empty
// when the file is sound. A file that is missing or cannot be read as a database gives one
// error saying so (notADatabase). The file is only read, its journal taken into account and
// kept as it is: nothing of it is folded into the file.
QList<DbError> check(const QString& path);

// Writes a compacted copy of the database at path to copyPath by VACUUM INTO (a new file;
// an existing copyPath is refused by the engine). Throws DbError; the source is only read. A
// copy that fails leaves nothing of itself (its journal neither), and a disk full under a copy
// on another file system is named as the copy's.
void compactInto(const QString& path, const QString& copyPath);

// What salvageInto lost of one table of the damaged file.
struct TableLoss {
    QString table;
    qint64 kept = 0;            // rows copied
    qint64 atMost = -1;         // the most rows that can have been lost; -1: not known
    bool templateRows = false;  // none read: the empty company database's rows stand in
    // Rows read but left out: read back damaged (out of their table's order, as the zeroed end
    // of a page cut short reads), or refused by the copy's constraints (a value the table
    // requires missing, a key another row has). Each is lost, and counted.
    qint64 refused = 0;
    bool complete = false;  // every row read, from the first to the last (refused included)
};

// What salvageInto could read back.
struct SalvageResult {
    qint64 rows = 0;              // rows copied over all tables
    QStringList lostTables;       // tables of which not every row could be read
    QList<TableLoss> losses;      // the same, with what each kept and lost
    bool sourceReadable = false;  // whether the damaged file's table list could be read
};

// Builds newPath from the empty company database templatePath (its schema and read-only
// contents) and copies into it, table by table, every row of path that still reads: a table
// the damaged file has holds its rows only, without the template's (the template's stand in
// only where none of them could be read); a table it lacks keeps the template's. path is only
// read, its journal kept as it is. The copy is written beside newPath, in its folder, every
// write checked, and renamed to newPath once whole; newPath must not exist; on failure nothing
// is left. Throws DbError.
SalvageResult salvageInto(const QString& path, const QString& newPath, const QString& templatePath);

// The exclusive hold of a database for the maintenance programs: its lock file taken
// exclusively, so that no program of the system opens the file meanwhile; then, for a file
// that begins as a database does (notADatabase; any other is refused untouched), a
// BEGIN EXCLUSIVE that waits for a write in progress to end, where a journal beside the file
// tells that a program may have it open; not where the journal is that of a change its program
// left unfinished, which that write would undo into the file. That handle folds nothing of the
// journal into the file. Released when destroyed.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const QString& path);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    // True when held; otherwise refusal() and refusalNumber() say why.
    bool take();
    QString refusal() const { return m_refusal; }
    int refusalNumber() const { return m_refusalNumber; }

private:
    QString m_path;
    std::unique_ptr<DatabaseLockFile> m_lock;
    QString m_refusal;
    int m_refusalNumber = 0;
};

}  // namespace DatabaseMaintenance
