#include "base/DatabaseMaintenance.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <limits>

#include "base/DatabaseLockFile.h"

namespace DatabaseMaintenance {

namespace {

DbError::Kind kindOf(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return DbError::Kind::NotADatabase;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError::Kind::Busy;
        case SQLITE_CANTOPEN:
            return DbError::Kind::CannotOpen;
        default:
            return DbError::Kind::Other;
    }
}

DbError missingFile(const QString& path) {
    return DbError(DbError::Kind::CannotOpen, kFileNotFound,
                   QStringLiteral("Couldn't find file ") + path);
}

// One connection of the raw API, closed on every path out.
class Handle {
public:
    Handle(const QString& path, int flags) {
        const QByteArray native = QFile::encodeName(path);
        m_rc = sqlite3_open_v2(native.constData(), &m_db, flags, nullptr);
        if (m_db)
            sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* db() const { return m_db; }
    bool opened() const { return m_rc == SQLITE_OK; }

    DbError error() const {
        const int code = m_db ? sqlite3_extended_errcode(m_db) : m_rc;
        const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                  : QString::fromUtf8(sqlite3_errstr(m_rc));
        return DbError(kindOf(code), code, text);
    }
    // The statement goes with the error, apart from its text.
    void exec(const QString& sql) {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const DbError e = error();
            throw DbError(e.kind(), e.number(), e.text(), sql);
        }
    }

private:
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

// Copies the rows of the source's table after boundRowid that can be read, one by one, in rowid
// order upwards, or downwards from the last row (to reach the rows behind a damaged page). Returns
// the rows copied; lastRowid gets the rowid of the last row read; complete tells whether the scan
// reached its end.
qint64 copyRows(sqlite3* source, sqlite3* db, const QString& table, const QString& columnList,
                int columnCount, bool descending, qint64 boundRowid, qint64& lastRowid,
                bool& complete) {
    Statement read(source, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? "
                                          "ORDER BY rowid %3")
                               .arg(columnList, quoted(table),
                                    descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    QStringList marks;
    for (int i = 0; i < columnCount; ++i)
        marks << QStringLiteral("?");
    Statement write(db, QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) VALUES (%3)")
                            .arg(quoted(table), columnList, marks.join(u',')));
    complete = false;
    if (!read.prepared() || !write.prepared())
        return 0;
    sqlite3_bind_int64(read.get(), 1, boundRowid);
    qint64 copied = 0;
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        lastRowid = sqlite3_column_int64(read.get(), 0);
        for (int i = 0; i < columnCount; ++i)
            sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(read.get(), i + 1));
        if (sqlite3_step(write.get()) == SQLITE_DONE)
            copied += sqlite3_changes(db);
        sqlite3_reset(write.get());
        sqlite3_clear_bindings(write.get());
    }
    complete = rc == SQLITE_DONE;
    return copied;
}

}  // namespace

QList<DbError> check(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {missingFile(path)};
    Handle handle(path, SQLITE_OPEN_READWRITE);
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
    Handle handle(path, SQLITE_OPEN_READWRITE);
    if (!handle.opened())
        throw handle.error();
    Statement vacuum(handle.db(), QStringLiteral("VACUUM INTO ?"));
    if (!vacuum.prepared())
        throw handle.error();
    const QByteArray target = copyPath.toUtf8();
    sqlite3_bind_text(vacuum.get(), 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(vacuum.get()) != SQLITE_DONE) {
        const DbError error = handle.error();
        if (!existed)
            QFile::remove(copyPath);
        throw error;
    }
}

SalvageResult salvageInto(const QString& path, const QString& newPath,
                          const QString& templatePath) {
    if (!QFileInfo(path).isFile())
        throw missingFile(path);
    if (QFileInfo::exists(newPath))
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("The file %1 already exists").arg(newPath));
    if (!QFileInfo(templatePath).isFile())
        throw missingFile(templatePath);
    const QString part = newPath + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(templatePath, part))
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("Cannot write %1").arg(part));
    SalvageResult result;
    try {
        Handle handle(part, SQLITE_OPEN_READWRITE);
        if (!handle.opened())
            throw handle.error();
        handle.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // The damaged file is read on a connection of its own, read-only: nothing of it
        // changes, and its read errors never touch the transaction that writes the new file.
        const QString uri =
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?mode=ro");
        Handle source(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        QStringList sourceTables;
        {
            Statement list(source.db(),
                           QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            int rc = list.prepared() ? SQLITE_ROW : SQLITE_ERROR;
            while (list.prepared() && (rc = sqlite3_step(list.get())) == SQLITE_ROW)
                sourceTables << text(list.get(), 0);
            result.sourceReadable = source.opened() && rc == SQLITE_DONE;
        }
        QStringList tables;
        {
            Statement list(handle.db(),
                           QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = "
                                          "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                          "ORDER BY name"));
            while (sqlite3_step(list.get()) == SQLITE_ROW)
                tables << text(list.get(), 0);
        }
        handle.exec(QStringLiteral("BEGIN"));
        for (const QString& table : tables) {
            const QStringList wanted = columnsOf(handle.db(), QStringLiteral("main"), table);
            const QStringList present = source.opened()
                                            ? columnsOf(source.db(), QStringLiteral("main"), table)
                                            : QStringList();
            QStringList common;
            for (const QString& column : wanted) {
                if (present.contains(column, Qt::CaseInsensitive))
                    common << quoted(column);
            }
            if (common.isEmpty()) {
                // A table the old file never had loses nothing.
                if (!result.sourceReadable || sourceTables.contains(table, Qt::CaseInsensitive))
                    result.lostTables << table;
                continue;
            }
            const QString columnList = common.join(u',');
            qint64 last = std::numeric_limits<qint64>::min();
            bool complete = false;
            result.rows += copyRows(source.db(), handle.db(), table, columnList, int(common.size()),
                                    false, last, last, complete);
            if (!complete) {
                // The rows past a damaged page may still read from the other end.
                qint64 lowest = 0;
                bool ignored = false;
                result.rows += copyRows(source.db(), handle.db(), table, columnList,
                                        int(common.size()), true, last, lowest, ignored);
                result.lostTables << table;
            }
        }
        handle.exec(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        QFile::remove(part);
        throw;
    }
    if (QFileInfo::exists(newPath) || !QFile::rename(part, newPath)) {
        QFile::remove(part);
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("Cannot write %1").arg(newPath));
    }
    return result;
}

ExclusiveHold::ExclusiveHold(const QString& path) : m_path(path) {}

ExclusiveHold::~ExclusiveHold() = default;

bool ExclusiveHold::take() {
    m_refusal.clear();
    m_lock = std::make_unique<DatabaseLockFile>(m_path);
    if (!m_lock->acquireExclusive()) {
        m_lock.reset();
        m_refusal = QStringLiteral("The database ") + m_path +
                    QStringLiteral(
                        " is open in another program of the system. Close it on "
                        "this workstation, then start again.");
        return false;
    }
    // A program that opened the file before the lock file existed may still be writing.
    Handle handle(m_path, SQLITE_OPEN_READWRITE);
    if (handle.opened() &&
        sqlite3_exec(handle.db(), "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) !=
            SQLITE_OK &&
        (sqlite3_errcode(handle.db()) == SQLITE_BUSY ||
         sqlite3_errcode(handle.db()) == SQLITE_LOCKED)) {
        m_lock.reset();
        m_refusal = QStringLiteral("The database ") + m_path +
                    QStringLiteral(
                        " is being written by another program. Try again when it "
                        "has finished.");
        return false;
    }
    return true;
}

}  // namespace DatabaseMaintenance
