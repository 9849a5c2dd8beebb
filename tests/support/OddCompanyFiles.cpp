/*
 * Each kind of file is made by make(), either from raw bytes through write() or by SQLite through
 * run(), and saidOf() gives the message that belongs to the same kind. The two switches have to
 * stay in step, since the messages state facts that make() brings about, such as a length of 50
 * bytes. folderDigests() stands apart from the kinds and takes a picture of a folder, to be
 * compared with a later one.
 */
#include "tests/support/OddCompanyFiles.h"

#include <sqlite3.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace oddfiles {

namespace {

// QFile buffers what it is given, so the flush is what brings out a disk that refuses the bytes.
// Empty input passes as 0 == 0 and leaves a file of 0 bytes.
bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// Every call has a connection of its own. With keepJournal the close skips the checkpoint that
// would otherwise fold the -wal file into the database and delete it.
bool run(const QString& path, const char* sql, bool keepJournal = false) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be released
        // too.
        sqlite3_close(db);
        return false;
    }
    if (keepJournal)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The close comes first in the condition, so that it also happens after failed SQL.
    return sqlite3_close(db) == SQLITE_OK && ok;
}

}  // namespace

QList<Odd> all() {
    return {Odd::Empty,          Odd::Text,    Odd::Random,
            Odd::CutInFirstPage, Odd::Foreign, Odd::ForeignWithJournal};
}

const char* tagOf(Odd odd) {
    switch (odd) {
        case Odd::Empty:
            return "empty";
        case Odd::Text:
            return "text";
        case Odd::Random:
            return "random bytes";
        case Odd::CutInFirstPage:
            return "cut inside its first page";
        case Odd::Foreign:
            return "database of another program";
        case Odd::ForeignWithJournal:
            return "database of another program, its journal beside it";
    }
    return "";
}

bool make(Odd odd, const QString& path) {
    switch (odd) {
        case Odd::Empty:
            return write(path, {});
        case Odd::Text:
            return write(path, "[Access]\nDBName=tovandata.tdb\nDBType=0\n");
        case Odd::Random: {
            QByteArray bytes(8192, '\0');
            // The fixed seed yields the same bytes on every run, so a failure can be repeated.
            QRandomGenerator generator(1979);
            for (char& c : bytes)
                c = char(generator.bounded(256));
            return write(path, bytes);
        }
        // The page size must be set before the first table, which fixes it in the file. The 50
        // bytes left still include the header's page size field, so 4096 can be read from them.
        case Odd::CutInFirstPage:
            return run(path, "PRAGMA page_size=4096; CREATE TABLE item (uid TEXT PRIMARY KEY);") &&
                   QFile::resize(path, 50);
        case Odd::Foreign:
            return run(path, "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a');");
        case Odd::ForeignWithJournal:
            // The first run leaves the table in the database itself, as its close folds the
            // journal in. WAL mode persists in the file, so the second run's row goes to the -wal
            // file and stays there.
            return run(path, "PRAGMA journal_mode=WAL; CREATE TABLE songs (title TEXT);") &&
                   run(path, "INSERT INTO songs VALUES ('in the journal');", true) &&
                   QFile(path + "-wal").size() > 0;
    }
    return false;
}

QString saidOf(Odd odd, const QString& path) {
    switch (odd) {
        case Odd::Empty:
            return QStringLiteral(
                       "The file %1 is empty (0 bytes): it holds no company database, "
                       "and nothing can be salvaged from it. It was left as it is.")
                .arg(path);
        case Odd::Text:
        case Odd::Random:
            return QStringLiteral(
                       "The file %1 is not a database (it does not begin as a database "
                       "file does): it is not a company database. It was left as it "
                       "is.")
                .arg(path);
        case Odd::CutInFirstPage:
            return QStringLiteral(
                       "The file %1 is cut short: it holds 50 bytes, less than the "
                       "first page of a database (4096 bytes). It is no company "
                       "database any more, and nothing can be salvaged from it. It "
                       "was left as it is.")
                .arg(path);
        case Odd::Foreign:
        case Odd::ForeignWithJournal:
            return QStringLiteral(
                       "The file %1 is a database of another kind: none of the company "
                       "database's tables is in it. It was left as it is.")
                .arg(path);
    }
    return {};
}

QMap<QString, QByteArray> folderDigests(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + u'/' + name);
        QByteArray digest;
        // A -shm file or one that cannot be read gets an empty digest, yet its name is still
        // entered, so its coming or going shows.
        if (!name.endsWith(QStringLiteral("-shm")) && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        files.insert(name, digest);
    }
    return files;
}

}  // namespace oddfiles
