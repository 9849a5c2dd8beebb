#pragma once

// The bare SQLite C API for the benchmarks' side-by-side runs: the same statements the library
// runs, without the library. Durable opens use the company database's settings (WAL journal,
// every commit synced).

#include <sqlite3.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

struct RawSqlite {
    sqlite3* db = nullptr;

    explicit RawSqlite(const QString& path, bool durable = true) {
        check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
        sqlite3_busy_timeout(db, 5000);
        if (durable) {
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=FULL");
        }
    }
    ~RawSqlite() { sqlite3_close_v2(db); }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    void exec(const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db);
        return s;
    }
    // One step, then ready for the next binding.
    void step(sqlite3_stmt* s) {
        check(sqlite3_step(s), db);
        sqlite3_reset(s);
    }
    // Every row, then ready for the next binding.
    void run(sqlite3_stmt* s) {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        check(rc, db);
        sqlite3_reset(s);
    }
};

}  // namespace bench
