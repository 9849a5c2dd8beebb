#include "base/DatabaseMaintenance.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <limits>

#include "base/CompanyFile.h"
#include "base/CompanyFileCheck.h"
#include "base/DatabaseFileCause.h"
#include "base/DatabaseLockFile.h"
#include "base/FileMoves.h"
#include "base/SqliteBusyWait.h"
#include "base/SqliteError.h"

namespace DatabaseMaintenance {

namespace {

DbError missingFile(const QString& path) {
    return *notThere(path);
}

// Whether a journal or the shared index of a journal lies beside the database: a program may
// have it open, and what the journal holds is part of the database.
bool journalBeside(const QString& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (FileMoves::present(path + QLatin1String(suffix)))
            return true;
    }
    return false;
}

// One connection of the raw API to the database file at path, closed on every path out. Its
// errors name what of the file's folder keeps the engine from it (DatabaseFileCause).
class Handle {
public:
    enum class Mode { ReadWrite, ReadOnly };
    Handle(const QString& path, Mode mode) : m_path(path) {
        const QByteArray name =
            mode == Mode::ReadOnly ? readOnlyUri(path).toUtf8() : QFile::encodeName(path);
        const int flags =
            mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
        m_rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
        if (m_db)
            sqlite3_extended_result_codes(m_db, 1);
        sqlitewait::waitForLocks(m_db, 10000);
    }
    ~Handle() { close(); }
    // Closes now; false when the engine could not close the file cleanly.
    bool close() {
        const bool ok = sqlite3_close_v2(m_db) == SQLITE_OK;
        m_db = nullptr;
        return ok;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* db() const { return m_db; }
    bool opened() const { return m_rc == SQLITE_OK; }

    DbError error() const { return SqliteError::of(m_db, m_rc, m_path); }
    // The statement goes with the error, apart from its text.
    void exec(const QString& sql) {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const DbError e = error();
            throw DbError(e.kind(), e.number(), e.text(), sql);
        }
    }

private:
    // The database at path for a connection that only reads: with its journal, which the
    // engine reads but never folds into the file on a read-only connection; without a journal
    // beside it, as a file nobody changes meanwhile (the engine then makes no journal or index
    // of its own).
    static QString readOnlyUri(const QString& path) {
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                   .toString(QUrl::FullyEncoded) +
               (journalBeside(path) ? QStringLiteral("?mode=ro")
                                    : QStringLiteral("?mode=ro&immutable=1"));
    }

    QString m_path;
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

class Statement {
public:
    Statement(sqlite3* db, const QString& sql) {
        m_rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    bool prepared() const { return m_rc == SQLITE_OK; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

QString quoted(const QString& name) {
    QString text = name;
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString text(sqlite3_stmt* stmt, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
}

// The column names of a table in the given schema; empty when it cannot be read.
QStringList columnsOf(sqlite3* db, const QString& schema, const QString& table) {
    QStringList columns;
    Statement info(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoted(table)));
    if (!info.prepared())
        return {};
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns << text(info.get(), 1);
    return rc == SQLITE_DONE ? columns : QStringList();
}

// What one scan of a table's rows copied.
struct Scan {
    qint64 copied = 0;
    // Rows read but not copied: damaged cells (a rowid out of the scan's order, as the zeroed
    // end of a page cut short reads), or rows the copy's constraints refuse (values the table
    // requires missing, a key another row has).
    qint64 refused = 0;
    std::optional<qint64> lastRowid;  // the last row read in order
    bool complete = false;            // whether the scan reached its end
};

// Copies the rows of the source's table after boundRowid that can be read, one by one, in rowid
// order upwards, or downwards from the last row (to reach the rows behind a damaged page). Only
// a row that goes on in that order is copied. A failure to write (a full disk) throws, named
// after copyPath.
Scan copyRows(sqlite3* source, sqlite3* db, const QString& table, const QString& columnList,
              int columnCount, bool descending, qint64 boundRowid, const QString& copyPath) {
    Statement read(source, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? "
                                          "ORDER BY rowid %3")
                               .arg(columnList, quoted(table),
                                    descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    QStringList marks;
    for (int i = 0; i < columnCount; ++i)
        marks << QStringLiteral("?");
    Statement write(db, QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                            .arg(quoted(table), columnList, marks.join(u',')));
    Scan scan;
    if (!read.prepared() || !write.prepared())
        return scan;
    sqlite3_bind_int64(read.get(), 1, boundRowid);
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(read.get(), 0);
        const bool inOrder =
            !scan.lastRowid || (descending ? rowid < *scan.lastRowid : rowid > *scan.lastRowid);
        if (!inOrder) {
            ++scan.refused;
            continue;
        }
        scan.lastRowid = rowid;
        for (int i = 0; i < columnCount; ++i)
            sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(read.get(), i + 1));
        // A row the copy's constraints refuse is counted; any other failure is the copy's own
        // (a full disk) and ends the salvage.
        const int written = sqlite3_step(write.get());
        if (written == SQLITE_DONE)
            ++scan.copied;
        else if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_CONSTRAINT)
            ++scan.refused;
        else
            throw SqliteError::of(db, written, copyPath);
        sqlite3_reset(write.get());
        sqlite3_clear_bindings(write.get());
    }
    scan.complete = rc == SQLITE_DONE;
    return scan;
}

// The names of the tables of the database open on db, but the engine's own; false when the
// list cannot be read.
bool tablesOf(sqlite3* db, QStringList& tables) {
    tables.clear();
    Statement list(db, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                      "ORDER BY name"));
    if (!list.prepared())
        return false;
    int rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW)
        tables << text(list.get(), 0);
    return rc == SQLITE_DONE;
}

// The template copied to part, a new file, every write checked and synced; throws DbError, named
// after the copy (copyPath) that part is written for, SQLITE_FULL for a full disk.
void copyTemplate(const QString& templatePath, const QString& part, const QString& copyPath) {
    QByteArray bytes;
    QString error;
    if (!FileMoves::readWhole(templatePath, bytes, error))
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("Cannot read %1: %2").arg(templatePath, error));
    int failed = 0;
    const int fd = ::open(QFile::encodeName(part).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        failed = errno;
    } else {
        if (!FileMoves::writeAll(fd, bytes.constData(), size_t(bytes.size())) || ::fsync(fd) != 0)
            failed = errno;
        if (::close(fd) != 0 && failed == 0)
            failed = errno;
    }
    if (failed == 0)
        return;
    FileMoves::unlinkIfPresent(part);
    throw DbError(DbError::Kind::Other, failed == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE,
                  QStringLiteral("The salvaged copy %1 could not be written: %2.")
                      .arg(copyPath, QString::fromLocal8Bit(std::strerror(failed))));
}

// Removes part and what the engine may have left beside it.
void discardPart(const QString& part) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        FileMoves::unlinkIfPresent(part + QLatin1String(suffix));
}

// Whether the rollback journal beside the database at path holds a change that its program
// began and did not finish (what a handle that only reads cannot read past).
bool unfinishedChangeBeside(const QString& path) {
    if (!FileMoves::present(path + QStringLiteral("-journal")))
        return false;
    Handle look(path, Handle::Mode::ReadOnly);
    if (!look.opened())
        return false;
    sqlite3_exec(look.db(), "SELECT COUNT(*) FROM main.sqlite_master", nullptr, nullptr, nullptr);
    return sqlite3_extended_errcode(look.db()) == SQLITE_READONLY_ROLLBACK;
}

DbError unfinishedChangeError(const QString& path) {
    return DbError(
        DbError::Kind::Other, SQLITE_READONLY_ROLLBACK,
        QStringLiteral("The file %1 has beside it the journal %1-journal of a change that a "
                       "program began and did not finish: the file reads only once that change "
                       "is undone, which writes into it. Both were left as they are. Start the "
                       "desktop program once, which undoes the change as it opens the company "
                       "database, then run this again.")
            .arg(path));
}

}  // namespace

std::optional<DbError> notThere(const QString& path) {
    struct stat st {};
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (found && S_ISREG(st.st_mode))
        return std::nullopt;
    const DbError missing(DbError::Kind::CannotOpen, kFileNotFound,
                          QStringLiteral("Couldn't find file ") + path);
    if (!found && (errno == ENOENT || errno == ENOTDIR))
        return missing;
    // Not a file, or out of reach (a folder that cannot be entered): what it is instead.
    const QString cause = DatabaseFileCause::of(path, SQLITE_CANTOPEN);
    if (cause.isEmpty())
        return missing;
    return DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN, cause);
}

std::optional<DbError> notADatabase(const QString& path) {
    if (!QFileInfo(path).isFile())
        return missingFile(path);
    return CompanyFileCheck::byHeader(path);
}

std::optional<DbError> notACompanyDatabase(const QString& path, const QString& templatePath) {
    if (std::optional<DbError> e = notADatabase(path))
        return e;
    // The company database's tables are the empty company database's; without it any table
    // will do.
    QStringList companyTables;
    if (!templatePath.isEmpty() && QFileInfo(templatePath).isFile()) {
        Handle templ(templatePath, Handle::Mode::ReadOnly);
        if (!templ.opened() || !tablesOf(templ.db(), companyTables))
            companyTables.clear();  // nothing to tell by
    }
    Handle source(path, Handle::Mode::ReadOnly);
    if (!source.opened())
        return source.error();
    std::optional<DbError> e = CompanyFileCheck::byTables(source.db(), path, companyTables);
    if (e && e->number() == SQLITE_READONLY_ROLLBACK)
        return unfinishedChangeError(path);
    return e;
}

QList<DbError> check(const QString& path) {
    if (std::optional<DbError> e = notADatabase(path))
        return {*e};
    Handle handle(path, Handle::Mode::ReadOnly);
    if (!handle.opened())
        return {handle.error()};
    Statement pragma(handle.db(), QStringLiteral("PRAGMA integrity_check"));
    if (!pragma.prepared())
        return {handle.error()};
    QList<DbError> errors;
    int rc;
    while ((rc = sqlite3_step(pragma.get())) == SQLITE_ROW) {
        const QString row = text(pragma.get(), 0);
        if (row != u"ok")
            errors << DbError(DbError::Kind::Other, SQLITE_CORRUPT, row);
    }
    if (rc != SQLITE_DONE)
        errors << handle.error();
    return errors;
}

void compactInto(const QString& path, const QString& copyPath) {
    if (copyPath.isEmpty())
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("The compacted copy has no path"));
    if (!QFileInfo(path).isFile())
        throw missingFile(path);
    const bool existed = QFileInfo::exists(copyPath);
    std::optional<DbError> failure;
    {
        Handle handle(path, Handle::Mode::ReadWrite);
        if (!handle.opened())
            throw handle.error();
        Statement vacuum(handle.db(), QStringLiteral("VACUUM INTO ?"));
        if (!vacuum.prepared())
            throw handle.error();
        const QByteArray target = copyPath.toUtf8();
        sqlite3_bind_text(vacuum.get(), 1, target.constData(), int(target.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(vacuum.get()) == SQLITE_DONE)
            return;
        failure = handle.error();
        // The engine's words of a full disk name the database's disk; a copy on another one
        // names its own, found full while the part written still fills it.
        const QString folder = QFileInfo(copyPath).absolutePath();
        if ((failure->number() & 0xff) == SQLITE_FULL &&
            !FileMoves::sameFileSystem(QFileInfo(path).absolutePath(), folder) &&
            FileMoves::folderFull(folder))
            failure = DbError(failure->kind(), failure->number(),
                              QStringLiteral("The copy of the company database %1 could not be "
                                             "written: %2. Make room on it, then try again.")
                                  .arg(path, FileMoves::causeText(ENOSPC, folder)));
    }
    // Closed: the part of the copy goes, with the journal the engine leaves beside it.
    if (!existed)
        discardPart(copyPath);
    throw *failure;
}

SalvageResult salvageInto(const QString& path, const QString& newPath,
                          const QString& templatePath) {
    if (!QFileInfo(path).isFile())
        throw missingFile(path);
    if (FileMoves::present(newPath))
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("The file %1 already exists").arg(newPath));
    if (!QFileInfo(templatePath).isFile())
        throw missingFile(templatePath);
    // Written in the folder it ends in, under a name of its own, and renamed once whole.
    const QString part = newPath + QStringLiteral(".part");
    discardPart(part);
    SalvageResult result;
    try {
        copyTemplate(templatePath, part, newPath);
        Handle handle(part, Handle::Mode::ReadWrite);
        if (!handle.opened())
            throw handle.error();
        handle.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        handle.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        // The damaged file is read on a connection of its own, read-only: nothing of it
        // changes, its journal is not folded into it, and its read errors never touch the
        // transaction that writes the new file.
        Handle source(path, Handle::Mode::ReadOnly);
        QStringList sourceTables;
        result.sourceReadable = source.opened() && tablesOf(source.db(), sourceTables);
        QStringList tables;
        if (!tablesOf(handle.db(), tables))
            throw handle.error();
        handle.exec(QStringLiteral("BEGIN"));
        for (const QString& table : std::as_const(tables)) {
            const bool inSource = sourceTables.contains(table, Qt::CaseInsensitive);
            // A table the old file never had loses nothing, and keeps the template's rows.
            if (result.sourceReadable && !inSource)
                continue;
            const QStringList wanted = columnsOf(handle.db(), QStringLiteral("main"), table);
            const QStringList present = source.opened()
                                            ? columnsOf(source.db(), QStringLiteral("main"), table)
                                            : QStringList();
            QStringList common;
            for (const QString& column : wanted) {
                if (present.contains(column, Qt::CaseInsensitive))
                    common << quoted(column);
            }
            TableLoss loss{table, 0, -1, true};
            if (common.isEmpty()) {
                result.lostTables << table;
                result.losses << loss;
                continue;
            }
            // The template's rows make way for the company's own, unless none of those read.
            handle.exec(QStringLiteral("SAVEPOINT table_rows"));
            handle.exec(QStringLiteral("DELETE FROM main.%1").arg(quoted(table)));
            const QString columnList = common.join(u',');
            const Scan up =
                copyRows(source.db(), handle.db(), table, columnList, int(common.size()), false,
                         std::numeric_limits<qint64>::min(), part);
            qint64 copied = up.copied;
            loss.refused = up.refused;
            bool readAny = up.lastRowid.has_value();
            if (!up.complete) {
                // The rows past a damaged page may still read from the other end; every row
                // lost lies between the last one read from below and the last from above.
                const qint64 last = up.lastRowid.value_or(std::numeric_limits<qint64>::min());
                const Scan down = copyRows(source.db(), handle.db(), table, columnList,
                                           int(common.size()), true, last, part);
                copied += down.copied;
                loss.refused += down.refused;
                if (readAny && down.lastRowid)
                    loss.atMost = *down.lastRowid - last - 1;
                readAny = readAny || down.lastRowid.has_value();
            }
            const bool complete = up.complete;
            loss.complete = complete;
            loss.kept = copied;
            loss.templateRows = !complete && !readAny;
            handle.exec(loss.templateRows ? QStringLiteral("ROLLBACK TO table_rows")
                                          : QStringLiteral("RELEASE table_rows"));
            if (loss.templateRows)
                handle.exec(QStringLiteral("RELEASE table_rows"));
            result.rows += copied;
            if (!complete || loss.refused > 0) {
                result.lostTables << table;
                result.losses << loss;
            }
        }
        handle.exec(QStringLiteral("COMMIT"));
        source.close();
        if (!handle.close())
            throw DbError(DbError::Kind::Other, SQLITE_IOERR,
                          QStringLiteral("Cannot close %1").arg(part));
    } catch (const DbError& e) {
        discardPart(part);
        // The engine's words of a full disk name the database; here it is the copy's disk.
        if ((e.number() & 0xff) == SQLITE_FULL)
            throw DbError(e.kind(), e.number(),
                          QStringLiteral("The salvaged copy %1 could not be written: the disk "
                                         "is full (%2).")
                              .arg(newPath, QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))));
        throw;
    }
    if (!FileMoves::renameNew(part, newPath)) {
        const QString why = FileMoves::errorText();
        discardPart(part);
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("Cannot write %1: %2").arg(newPath, why));
    }
    FileMoves::syncFolder(QFileInfo(newPath).absolutePath());
    return result;
}

ExclusiveHold::ExclusiveHold(const QString& path) : m_path(path) {}

ExclusiveHold::~ExclusiveHold() = default;

bool ExclusiveHold::take() {
    m_refusal.clear();
    m_refusalNumber = 0;
    m_lock = std::make_unique<DatabaseLockFile>(m_path);
    if (!m_lock->acquireExclusive()) {
        if (!m_lock->refusedByHolders()) {
            // No other program: the lock file cannot be made or opened (a folder without
            // write access).
            const QString folder = DatabaseFileCause::ofFolder(m_path);
            m_refusalNumber = SQLITE_CANTOPEN;
            m_refusal = folder.isEmpty() ? QStringLiteral(
                                               "The lock file of the database cannot "
                                               "be made: ") +
                                               m_lock->errorString() + u'.'
                                         : folder;
            m_lock.reset();
            return false;
        }
        m_lock.reset();
        m_refusalNumber = 3000 + int(DbError::Kind::Busy);
        m_refusal = QStringLiteral("The database ") + m_path +
                    QStringLiteral(
                        " is open in another program of the system. Close it on "
                        "this workstation, then start again.");
        return false;
    }
    // The engine would write a database into an empty file, or over a cut one: nothing of the
    // engine touches a file before it is known to begin as a database.
    if (const std::optional<DbError> e = notADatabase(m_path)) {
        m_lock.reset();
        m_refusalNumber = e->number();
        m_refusal = e->text();
        return false;
    }
    // A program that opened the file before the lock file existed may still be writing; it
    // has a journal beside the file. The handle that waits for it folds nothing of the
    // journal into the file when it closes.
    if (!journalBeside(m_path))
        return true;
    // The journal of a change that its program left unfinished would be undone into the file by
    // any handle that may write: a look that only reads finds it, and leaves it to the refusal
    // of such a file (notACompanyDatabase).
    if (unfinishedChangeBeside(m_path))
        return true;
    Handle handle(m_path, Handle::Mode::ReadWrite);
    if (!handle.opened())
        return true;
    sqlite3_db_config(handle.db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_exec(handle.db(), "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) !=
            SQLITE_OK &&
        (sqlite3_errcode(handle.db()) == SQLITE_BUSY ||
         sqlite3_errcode(handle.db()) == SQLITE_LOCKED)) {
        m_lock.reset();
        m_refusalNumber = 3000 + int(DbError::Kind::Busy);
        m_refusal = QStringLiteral("The database ") + m_path +
                    QStringLiteral(
                        " is being written by another program. Try again when it "
                        "has finished.");
        return false;
    }
    return true;
}

}  // namespace DatabaseMaintenance
