#pragma once

// The bare SQLite C API for the benchmarks' side-by-side runs: the same statements the library
// runs, without the library. Durable opens use the company database's settings (WAL journal,
// every commit synced).

#include <sqlite3.h>

#include <QString>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchHarness.h"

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

// One parameter bound as the library binds a field of its kind: texts (dates and times as ISO
// text) as UTF-8, amounts and quantities as double, integers and flags as int, nullptr as NULL.
// A C string is not copied, so it must outlive the step (a literal does).
inline void bindValue(sqlite3_stmt* s, int i, std::nullptr_t) {
    sqlite3_bind_null(s, i);
}
inline void bindValue(sqlite3_stmt* s, int i, const char* v) {
    sqlite3_bind_text(s, i, v, -1, SQLITE_STATIC);
}
inline void bindValue(sqlite3_stmt* s, int i, const std::string& v) {
    bindText(s, i, v);
}
inline void bindValue(sqlite3_stmt* s, int i, int v) {
    sqlite3_bind_int(s, i, v);
}
inline void bindValue(sqlite3_stmt* s, int i, double v) {
    sqlite3_bind_double(s, i, v);
}
// Any other type (a float, a long, a bool) would bind through a silent conversion.
template <class T>
void bindValue(sqlite3_stmt* s, int i, T v) = delete;

// "?, ?, ..., ?" with so many marks, for a VALUES list.
inline std::string marks(int count) {
    std::string text = "?";
    for (int i = 1; i < count; ++i)
        text += ", ?";
    return text;
}

// So many NULLs in a row, for the columns that a posting writes empty.
struct Nulls {
    int count;
};

inline int bindNext(sqlite3_stmt* s, int i, Nulls nulls) {
    for (int k = 0; k < nulls.count; ++k)
        sqlite3_bind_null(s, i + k);
    return i + nulls.count;
}
template <class T>
int bindNext(sqlite3_stmt* s, int i, const T& v) {
    bindValue(s, i, v);
    return i + 1;
}

// The values bound to the parameters first, first + 1, and so on; answers the next parameter.
template <class... V>
int bindFrom(sqlite3_stmt* s, int first, const V&... values) {
    int i = first;
    ((i = bindNext(s, i, values)), ...);
    return i;
}

// The values bound to every parameter of the statement, in order; a count that does not match
// the statement's is a fault of the benchmark, as it is one of the library.
template <class... V>
void bindAll(sqlite3_stmt* s, const V&... values) {
    const int bound = bindFrom(s, 1, values...) - 1;
    if (bound != sqlite3_bind_parameter_count(s)) {
        std::fprintf(stderr, "sqlite: %d values for the %d parameters of %s\n", bound,
                     sqlite3_bind_parameter_count(s), sqlite3_sql(s));
        std::exit(1);
    }
}

// A text column of the current row; NULL reads as empty.
inline std::string columnText(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(s, i))) : std::string();
}

// A column of a statement's result, found by name once, and how the library binds a value it
// has read from it again: by the declared type, amounts and quantities as double, integers and
// flags as int, the rest as text.
struct ReadColumn {
    enum class Kind { Text, Double, Int };
    int index;
    Kind kind;
};

inline ReadColumn readColumn(sqlite3_stmt* s, const char* name) {
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
        if (sqlite3_stricmp(sqlite3_column_name(s, c), name) != 0)
            continue;
        const char* declared = sqlite3_column_decltype(s, c);
        const std::string type = declared ? declared : "";
        if (type == "CURRENCY" || type == "DOUBLE")
            return {c, ReadColumn::Kind::Double};
        if (type == "INTEGER" || type == "BOOLEAN")
            return {c, ReadColumn::Kind::Int};
        return {c, ReadColumn::Kind::Text};
    }
    std::fprintf(stderr, "sqlite: no column %s in %s\n", name, sqlite3_sql(s));
    std::exit(1);
}

// The column's value in from's current row bound to parameter i of to; NULL as NULL.
inline void bindColumn(sqlite3_stmt* to, int i, sqlite3_stmt* from, ReadColumn c) {
    if (sqlite3_column_type(from, c.index) == SQLITE_NULL) {
        sqlite3_bind_null(to, i);
        return;
    }
    switch (c.kind) {
        case ReadColumn::Kind::Double:
            sqlite3_bind_double(to, i, sqlite3_column_double(from, c.index));
            break;
        case ReadColumn::Kind::Int:
            sqlite3_bind_int(to, i, sqlite3_column_int(from, c.index));
            break;
        case ReadColumn::Kind::Text:
            sqlite3_bind_text(to, i,
                              reinterpret_cast<const char*>(sqlite3_column_text(from, c.index)),
                              sqlite3_column_bytes(from, c.index), SQLITE_TRANSIENT);
            break;
    }
}

// One open database; the statements it prepares live until it closes.
struct RawSqlite {
    sqlite3* db = nullptr;

    explicit RawSqlite(const QString& path, bool durable = true) {
        check(sqlite3_open_v2(path.toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
              db);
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

    // The first column of the first row of a query, for checks; NULL or no row reads as 0.
    double number(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), db);
        const int rc = sqlite3_step(s);
        check(rc, db);
        const double value = rc == SQLITE_ROW ? sqlite3_column_double(s, 0) : 0;
        sqlite3_finalize(s);
        return value;
    }
    long long count(const std::string& sql) { return std::llround(number(sql)); }

private:
    std::vector<sqlite3_stmt*> statements;
};

// One number source drawn by both sides in one database, the sides' blocks one after the
// other from one counter, as an office numbers its documents: every block's documents come after
// all earlier ones in their key's order, so each side inserts at the right edge of the same
// indexes (a side whose numbers lay below the other's would insert inside the trees, which costs
// SQLite more page work, and the comparison would measure where the numbers lie). The numbers
// start at six digits, so that text order is number order. Each side's blocks are kept, so that
// the checks can tell its documents apart (keep() reads the counter back after a block; neither
// use() nor keep() is timed).
class SharedSource {
public:
    SharedSource(RawSqlite& raw, std::string source, long long first = 500000)
        : raw_(raw), source_(std::move(source)), next_(first) {}

    void use(Side) {
        raw_.exec("UPDATE no_setup SET nnextno = '" + std::to_string(next_) +
                  "' WHERE sourcename = '" + source_ + "'");
    }
    void keep(Side side) {
        const long long after =
            raw_.count("SELECT nnextno FROM no_setup WHERE sourcename = '" + source_ + "'");
        if (after > next_)
            blocks_[index(side)].push_back({next_, after - 1});
        next_ = after;
    }
    // How many numbers the side has drawn.
    long long drawn(Side side) const {
        long long n = 0;
        for (const Block& b : blocks_[index(side)])
            n += b.last - b.first + 1;
        return n;
    }
    // An SQL condition on column: its number after the prefix of so many characters lies in one
    // of the side's blocks.
    std::string inRange(Side side, const std::string& column, int prefix = 0) const {
        const std::string number =
            "CAST(substr(" + column + ", " + std::to_string(prefix + 1) + ") AS INTEGER)";
        std::string condition;
        for (const Block& b : blocks_[index(side)]) {
            condition += condition.empty() ? "(" : " OR ";
            condition +=
                number + " BETWEEN " + std::to_string(b.first) + " AND " + std::to_string(b.last);
        }
        return condition.empty() ? "0" : condition + ")";
    }

private:
    struct Block {
        long long first;
        long long last;
    };
    static std::size_t index(Side side) { return side == Side::Library ? 0 : 1; }

    RawSqlite& raw_;
    std::string source_;
    long long next_;
    std::array<std::vector<Block>, 2> blocks_;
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
