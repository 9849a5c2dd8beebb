#include "base/SqliteError.h"

#include <sqlite3.h>

#include "base/DatabaseFileCause.h"

namespace SqliteError {

namespace {

// The system's error (errno) of the file call that failed on db: the one its journal or its
// database file keeps of its last failed call (a commit's write or sync of the journal among
// them), else the one the engine kept of a statement that failed as it ran (a temporary file's).
int systemErrorOf(sqlite3* db, int extended) {
    const int primary = extended & 0xff;
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
        return 0;
    int error = 0;
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK &&
        journal && journal->pMethods)
        journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &error);
    if (error == 0)
        sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    return error != 0 ? error : sqlite3_system_errno(db);
}

}  // namespace

DbError::Kind kindOf(int extended) {
    switch (extended) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return DbError::Kind::DuplicateKey;
        default:
            break;
    }
    switch (extended & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError::Kind::Busy;
        case SQLITE_NOTADB:
            return DbError::Kind::NotADatabase;
        case SQLITE_CANTOPEN:
            return DbError::Kind::CannotOpen;
        default:
            return DbError::Kind::Other;
    }
}

DbError of(sqlite3* db, int rc, const QString& path, const QString& engineText) {
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString text = !engineText.isEmpty() ? engineText
                         : db                  ? QString::fromUtf8(sqlite3_errmsg(db))
                                               : QString::fromUtf8(sqlite3_errstr(rc));
    // The system's error of the file call that failed, which the engine keeps for a failure to
    // open, read or write a file only.
    const int systemError = db ? systemErrorOf(db, extended) : 0;
    return DbError(kindOf(extended), extended,
                   DatabaseFileCause::explained(path, extended, text, systemError));
}

}  // namespace SqliteError
