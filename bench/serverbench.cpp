// Measures the posting library's numbering and locks against the bare statements run through
// the SQLite C API in the same run: (a) drawing numbers, each in its own transaction, (b) taking
// and releasing a record lock. Run by hand: build/bench/serverbench [count]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "RawSqlite.h"
#include "base/Connection.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"

namespace {

using bench::check;
using Raw = bench::RawSqlite;

double seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

void report(const char* what, int n, double ours, double raw) {
    std::printf("%-30s library %9.0f ops/s   raw SQLite %9.0f ops/s   ratio %.2fx\n", what,
                n / ours, n / raw, ours / raw);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tdb"));
    schema::createCompanyDatabase(path);
    Raw raw(path);
    raw.exec("UPDATE no_setup SET nmethod = 1 WHERE sourcename IN ('no_salesorder', 'no_payment')");

    clsServer server;
    server.setDataSource(path);
    server.Get_ConnStatus(false);

    // (a) numbers
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        server.Gets_NextNo(QStringLiteral("no_salesorder"));
    const double ourDraws = seconds(t);

    sqlite3_stmt* read = raw.prepare("SELECT * FROM no_setup WHERE sourcename = ?");
    sqlite3_stmt* write =
        raw.prepare("UPDATE no_setup SET nnextno = ? WHERE sourcename = ? AND nnextno IS ?");
    t.restart();
    for (int i = 0; i < n; ++i) {
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_bind_text(read, 1, "no_payment", -1, SQLITE_STATIC);
        check(sqlite3_step(read), raw.db);
        const std::string next = reinterpret_cast<const char*>(sqlite3_column_text(read, 6));
        const std::string after = std::to_string(std::stoll(next) + 1);
        sqlite3_reset(read);
        sqlite3_bind_text(write, 1, after.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(write, 2, "no_payment", -1, SQLITE_STATIC);
        sqlite3_bind_text(write, 3, next.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(write), raw.db);
        sqlite3_reset(write);
        raw.exec("COMMIT");
    }
    const double rawDraws = seconds(t);
    report("(a) number draws", n, ourDraws, rawDraws);

    // (b) lock take and release
    t.restart();
    for (int i = 0; i < n; ++i) {
        const QString key = QString::number(i);
        server.Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                         QStringLiteral("Sales Order Entry"), key, 1, QStringLiteral("PC1"),
                         QStringLiteral("ANN"));
        server.Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                         QStringLiteral("Sales Order Entry"), key, 2, QStringLiteral("PC1"),
                         QStringLiteral("ANN"));
    }
    const double ourLocks = seconds(t);

    sqlite3_stmt* find =
        raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");
    sqlite3_stmt* insert = raw.prepare(
        "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, formname, computername, "
        "username, lockedtime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* remove = raw.prepare("DELETE FROM locktable WHERE lockid = ?");
    t.restart();
    for (int i = 0; i < n; ++i) {
        const std::string key = std::to_string(i);
        const std::string id = "po" + key;
        for (int step = 0; step < 2; ++step) {
            raw.exec("BEGIN IMMEDIATE");
            sqlite3_bind_text(find, 1, "po", -1, SQLITE_STATIC);
            sqlite3_bind_text(find, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(find) == SQLITE_ROW) {
            }
            sqlite3_reset(find);
            sqlite3_stmt* s = step == 0 ? insert : remove;
            sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            if (step == 0) {
                const char* values[] = {
                    "po",  "Purchase Order No.", key.c_str(), "Purchase Order Entry", "PC1",
                    "ANN", "2025-06-02 09:00:00"};
                for (int v = 0; v < 7; ++v)
                    sqlite3_bind_text(s, v + 2, values[v], -1, SQLITE_TRANSIENT);
            }
            check(sqlite3_step(s), raw.db);
            sqlite3_reset(s);
            raw.exec("COMMIT");
        }
    }
    const double rawLocks = seconds(t);
    report("(b) lock take and release", n, ourLocks, rawLocks);
    for (sqlite3_stmt* s : {read, write, find, insert, remove})
        sqlite3_finalize(s);
    return 0;
}
