#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "base/DbError.h"

struct sqlite3;

// What a file named as the company database is, for every program that is handed one: the
// desktop and the report and print programs through their connection, the repair and the
// compaction before they touch it. Told without writing anything, before the engine writes
// anything (the journal mode in the header, a journal beside the file, a database into an empty
// file). Each refusal is SQLITE_NOTADB (never the engine's code of a damaged database, which is
// what a repair mends) and says what the file is and that it was left as it is.
namespace CompanyFileCheck {

// The file at path as its size and its first bytes tell it, read without the engine: nullopt
// for one that begins as a database does, for one that is not there (the engine's opening names
// that), and for one this process holds open as a database (read by the engine only,
// CompanyFile); else what it is instead: empty, not a database at all (a text, random bytes),
// or cut short before the end of its first page.
std::optional<DbError> byHeader(const QString& path);
// The same for the database file the engine's handle db has just opened (path its name), read
// through the engine's own descriptor before any statement: for a program whose other threads
// may open the same file meanwhile, whose locks a descriptor opened and closed by hand would drop.
std::optional<DbError> byHeader(sqlite3* db, const QString& path);
// The verdict on a file of size bytes that begins with head (its first 100 bytes, or all of a
// shorter one).
std::optional<DbError> byHeader(const QString& path, qint64 size, const QByteArray& head);

// The database open on db (the file at path) as its list of tables tells it, only read:
// nullopt when the list holds one of companyTables (without regard to case), or any table where
// companyTables is empty; else what it is instead: a database whose list of tables cannot be
// read (damaged at its start: nothing of it can be salvaged), one without any table, or one of
// another kind (none of companyTables). A read that fails otherwise (a lock, a permission, the
// disk) is the engine's error as SqliteError gives it, not a verdict.
std::optional<DbError> byTables(sqlite3* db, const QString& path, const QStringList& companyTables);

}  // namespace CompanyFileCheck
