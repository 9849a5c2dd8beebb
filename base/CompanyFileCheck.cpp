/*
 * Judges a file first by its size and leading bytes, then by its list of tables. The path and the
 * handle forms of byHeader differ in how they fetch the bytes; both hand them to the third form,
 * which decides. byTables runs a statement on the handle, so it fits after the header has passed.
 * A nullopt means no objection, which for the handle form includes bytes the engine could not
 * supply.
 */
#include "base/CompanyFileCheck.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/CompanyFile.h"
#include "base/SqliteError.h"

namespace CompanyFileCheck {

namespace {

const QString kLeft = QStringLiteral(" It was left as it is.");
const QString kFromBackup = QStringLiteral(" Put the company database back from its backup.");
const QString kCheckName = QStringLiteral(" Check that DBName names the company database.");

DbError refusal(const QString& text) {
    return DbError(DbError::Kind::NotADatabase, SQLITE_NOTADB, text);
}

}  // namespace

std::optional<DbError> byHeader(const QString& path) {
    // A file this process holds as a database is one, and is opened by the engine only.
    if (!QFileInfo(path).isFile() || CompanyFile::isOpenHere(path))
        return std::nullopt;
    QFile file(path);
    // An unreadable file is reported as CannotOpen, not through refusal(), since nothing is known
    // yet of what it holds.
    QString error;
    if (!CompanyFile::openForReading(file, &error))
        return DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                       QStringLiteral("The file %1 cannot be read: %2").arg(path, error));
    const qint64 size = file.size();
    const QByteArray head = file.read(100);
    file.close();
    return byHeader(path, size, head);
}

std::optional<DbError> byHeader(sqlite3* db, const QString& path) {
    // Read through the engine's own descriptor of the file, which it opened and has read
    // nothing of yet: no other descriptor of the file is opened and closed meanwhile.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return std::nullopt;
    // No more is asked for than the file holds: xRead answers a read past the end with an error
    // code, and a 40-byte file would then get nullopt instead of its verdict.
    QByteArray head(int(std::min<sqlite3_int64>(size, 100)), '\0');
    if (!head.isEmpty() &&
        file->pMethods->xRead(file, head.data(), int(head.size()), 0) != SQLITE_OK)
        return std::nullopt;
    return byHeader(path, size, head);
}

std::optional<DbError> byHeader(const QString& path, qint64 size, const QByteArray& head) {
    // This comes first because an empty head would pass the test of the beginning and be reported
    // as cut short.
    if (size == 0)
        return refusal(QStringLiteral("The file %1 is empty (0 bytes): it holds no company "
                                      "database, and nothing can be salvaged from it.")
                           .arg(path) +
                       kLeft + kFromBackup);
    // The length is given so that the closing zero byte counts as part of the 16.
    static const QByteArray kMagic("SQLite format 3\0", 16);
    // The head is the prefix here, so a file of just the 6 bytes "SQLite" passes and is named as
    // cut short further down, without a page size.
    if (!kMagic.startsWith(head.left(kMagic.size())))
        return refusal(QStringLiteral("The file %1 is not a database (it does not begin as a "
                                      "database file does): it is not a company database.")
                           .arg(path) +
                       kLeft + kCheckName);
    // The page size, in the header's bytes 16 and 17 (1 for 65536).
    int pageSize = 0;
    if (head.size() >= 18) {
        // The high byte comes first: 0x10 0x00 gives 4096, and a file of 2000 bytes is then
        // shorter than its first page.
        pageSize = quint8(head[16]) << 8 | quint8(head[17]);
        if (pageSize == 1)
            pageSize = 65536;
    }
    if (head.size() < 100 || size < pageSize)
        return refusal(
            QStringLiteral("The file %1 is cut short: it holds %2 bytes, less than the first "
                           "page of a database%3. It is no company database any more, and "
                           "nothing can be salvaged from it.")
                .arg(path, QString::number(size),
                     pageSize > 0 ? QStringLiteral(" (%1 bytes)").arg(pageSize) : QString()) +
            kLeft + kFromBackup);
    return std::nullopt;
}

std::optional<DbError> byTables(sqlite3* db, const QString& path,
                                const QStringList& companyTables) {
    sqlite3_stmt* list = nullptr;
    // The escaped underscore is a literal one, not LIKE's wildcard: sqlite_sequence is left out, a
    // table named sqlitex is counted.
    int rc = sqlite3_prepare_v2(db,
                                "SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                                "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                -1, &list, nullptr);
    bool any = false;
    bool ours = false;
    if (rc == SQLITE_OK) {
        // The first of the company's tables settles it.
        while (!ours && (rc = sqlite3_step(list)) == SQLITE_ROW) {
            any = true;
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
            ours = companyTables.contains(name, Qt::CaseInsensitive);
        }
        // A match leaves rc at SQLITE_ROW, which would be taken for a failure below.
        if (ours)
            rc = SQLITE_DONE;
    }
    std::optional<DbError> failed;
    if (rc != SQLITE_DONE) {
        // The low byte is the primary code, so that extended forms count too:
        // SQLITE_CORRUPT_INDEX, 779, gives 11, SQLITE_CORRUPT.
        const int primary = sqlite3_extended_errcode(db) & 0xff;
        if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB)
            failed = SqliteError::of(db, rc, path);
        else
            failed = refusal(QStringLiteral("The file %1 is a database whose list of tables "
                                            "cannot be read (%2): nothing of it can be salvaged.")
                                 .arg(path, QString::fromUtf8(sqlite3_errmsg(db))) +
                             kLeft + kFromBackup);
    }
    // Finalized only after the error's code and text have been taken from db; after a failed
    // prepare the statement is null, which finalize accepts.
    sqlite3_finalize(list);
    if (failed)
        return failed;
    if (!any)
        return refusal(QStringLiteral("The file %1 is a database without any table: it is not a "
                                      "company database.")
                           .arg(path) +
                       kLeft + kCheckName);
    if (!companyTables.isEmpty() && !ours)
        return refusal(QStringLiteral("The file %1 is a database of another kind: none of the "
                                      "company database's tables is in it.")
                           .arg(path) +
                       kLeft + kCheckName);
    return std::nullopt;
}

}  // namespace CompanyFileCheck
