#pragma once

#include <QString>

#include "base/DbError.h"

struct sqlite3;

// The one place where a failure of the database engine on a company database file becomes the
// system's error: the engine's extended result code as the number, the kind that callers test
// for, and the engine's words after the cause that the files show (DatabaseFileCause), the
// engine's own system error (errno) of the failed file call included.
namespace SqliteError {

// The kind of an extended result code (a duplicate key, a lock that stayed, no database, a file
// that does not open).
DbError::Kind kindOf(int extended);

// The error of handle db on the database at path, or of a failed open without a handle (db
// null, rc its result); engineText, when given, stands for the engine's message.
DbError of(sqlite3* db, int rc, const QString& path, const QString& engineText = {});

}  // namespace SqliteError
