#pragma once

// Database files for the maintenance tests: sound, with a damaged page, or no database at all.
#include <sqlite3.h>
#include <QCryptographicHash>
#include <QFile>
#include <QTest>

namespace fixtures {

inline void run(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

inline qint64 count(const QString& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, QByteArray("SELECT COUNT(*) FROM ").append(table).constData(), -1,
                           &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

inline QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Two tables, the first long enough to span many pages; rollback journal, so that the whole
// content is in the file itself.
inline void makeDatabase(const QString& path, int rows) {
    run(path,
        "PRAGMA page_size=4096; CREATE TABLE item (uid TEXT PRIMARY KEY, descr TEXT); "
        "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT);");
    run(path, QByteArray("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i < ")
                  .append(QByteArray::number(rows))
                  .append(") INSERT INTO item SELECT printf('I%06d', i), hex(randomblob(100)) "
                          "FROM n; INSERT INTO note (body) VALUES ('a'), ('b');")
                  .constData());
}

inline void makeTemplate(const QString& path) {
    run(path,
        "CREATE TABLE item (uid TEXT PRIMARY KEY, descr TEXT); "
        "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT); "
        "CREATE TABLE fixed (code TEXT PRIMARY KEY); INSERT INTO fixed VALUES ('X');");
}

// Overwrites one page in the middle of the file.
inline void damagePage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / 4096;
    QVERIFY(pages > 10);
    file.seek((pages / 2) * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

inline void writeGarbage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, '\x11'));
}

}  // namespace fixtures
