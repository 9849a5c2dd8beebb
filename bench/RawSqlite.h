#pragma once

// The bare SQLite C API for the benchmarks' side-by-side runs: the same statements the library
// runs, without the library. Durable opens use the company database's settings (WAL journal,
// every commit synced).

#include <sqlite3.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

inline void bindText(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
}

// A text column of the current row; NULL reads as empty.
inline std::string columnText(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(s, i))) : std::string();
}

// One open database; the statements it prepares live until it closes.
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
    ~RawSqlite() {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    void exec(const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }
    void exec(const std::string& sql) { exec(sql.c_str()); }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db);
        statements.push_back(s);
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
    // The first row, which must be there; read it, then reset the statement.
    void row(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        check(rc, db);
        if (rc != SQLITE_ROW) {
            std::fprintf(stderr, "sqlite: no row for %s\n", sqlite3_sql(s));
            std::exit(1);
        }
    }

private:
    std::vector<sqlite3_stmt*> statements;
};

// The number draw as the library makes it: the source's row read, then its next number moved on
// by an update that holds only while the number is the one read.
class RawDraw {
public:
    struct Drawn {
        long long counter;
        std::string prefix;  // empty when the read does not select nprefix
    };

    explicit RawDraw(RawSqlite& raw,
                     const char* read = "SELECT * FROM no_setup WHERE sourcename = ?")
        : raw_(raw),
          read_(raw.prepare(read)),
          write_(raw.prepare(
              "UPDATE no_setup SET nnextno = ? WHERE sourcename = ? AND nnextno IS ?")) {
        for (int c = 0; c < sqlite3_column_count(read_); ++c) {
            const std::string name = sqlite3_column_name(read_, c);
            if (name == "nnextno")
                next_ = c;
            else if (name == "nprefix")
                prefix_ = c;
        }
    }

    // The stored next number of the source, which moves on by one.
    Drawn draw(const char* source) {
        sqlite3_bind_text(read_, 1, source, -1, SQLITE_STATIC);
        raw_.row(read_);
        const std::string stored = columnText(read_, next_);
        Drawn drawn{std::stoll(stored), prefix_ < 0 ? std::string() : columnText(read_, prefix_)};
        sqlite3_reset(read_);
        bindText(write_, 1, std::to_string(drawn.counter + 1));
        sqlite3_bind_text(write_, 2, source, -1, SQLITE_STATIC);
        bindText(write_, 3, stored);
        raw_.step(write_);
        // A draw whose update missed would number every document the same and write nothing.
        if (sqlite3_changes(raw_.db) != 1) {
            std::fprintf(stderr, "sqlite: the number of %s did not move on\n", source);
            std::exit(1);
        }
        return drawn;
    }

private:
    RawSqlite& raw_;
    sqlite3_stmt* read_;
    sqlite3_stmt* write_;
    int next_ = 0;
    int prefix_ = -1;
};

}  // namespace bench
