#pragma once

// Database files for the maintenance tests: sound, with a damaged page, with a journal beside it,
// cut short, or no database at all.
#include <sqlite3.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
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

// The empty company database: the tables, the read-only contents of one of its own (fixed), and
// placeholder rows of the company's tables, one of them under a key that a company's row has.
inline void makeTemplate(const QString& path) {
    run(path,
        "CREATE TABLE item (uid TEXT PRIMARY KEY, descr TEXT); "
        "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT); "
        "CREATE TABLE fixed (code TEXT PRIMARY KEY); INSERT INTO fixed VALUES ('X'); "
        "INSERT INTO item VALUES ('TEMPLATE', 'placeholder'); "
        "INSERT INTO note VALUES (1, 'placeholder');");
}

// makeDatabase, then in WAL mode with a row of note and a changed item row that are in the
// journal only: the database closed as a killed program leaves it, its journal not folded in.
inline void makeDatabaseWithJournal(const QString& path, int rows) {
    makeDatabase(path, rows);
    run(path, "PRAGMA journal_mode=WAL");
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int rc = sqlite3_exec(db,
                                "INSERT INTO note (body) VALUES ('in the journal'); "
                                "UPDATE item SET descr = 'changed' WHERE uid = 'I000001';",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
    QVERIFY(QFile(path + "-wal").size() > 0);
}

// makeDatabase, then as a program killed in the middle of a change leaves it in rollback mode:
// pages of the change already in the file, their earlier content in the journal beside it, which
// only a connection that may write can undo into the file.
inline void makeDatabaseWithUnfinishedChange(const QString& path, int rows) {
    const QString work = path + ".work";
    makeDatabase(work, rows);
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(work).constData(), &db) == SQLITE_OK);
    const int rc =
        sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE item SET descr = 'changed';", nullptr,
                     nullptr, nullptr);
    const bool copied =
        QFile::copy(work, path) && QFile::copy(work + "-journal", path + "-journal");
    sqlite3_close(db);
    QFile::remove(work);
    QFile::remove(work + "-journal");
    QCOMPARE(rc, SQLITE_OK);
    QVERIFY(copied);
}

// The file's first size bytes only, as a copy cut short leaves it.
inline void cutTo(const QString& path, qint64 size) {
    QVERIFY(QFile::resize(path, size));
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each file of the folder by name with its digest: what "left byte for byte" compares.
inline QMap<QString, QByteArray> folderDigests(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, name.endsWith("-shm") ? QByteArray() : digest(folder + u'/' + name));
    return files;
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
