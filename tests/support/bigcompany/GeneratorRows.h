#pragma once

// The pieces of the company generator that its parts share: the fixed random sequence, the rows
// written to the file or the server, the codes and the texts of numbers and dates.
#include <sqlite3.h>

#include <QDate>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "base/SqlText.h"

namespace gen {

[[noreturn]] inline void fail(const char* what, sqlite3* db) {
    std::fprintf(stderr, "bigcompany: %s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// A small, fixed generator (splitmix64), so that a seed gives the same rows on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

inline const std::string kNull = "\x01";

// The server database being filled, when there is one: rows go to it in statements of many
// rows each, their values written as literals (the generator's own values, never typed input).
inline Connection* gServer = nullptr;

// One table's rows: on the file through one prepared INSERT, every value bound as text (the
// columns' affinity stores numbers as numbers); on the server gathered into multi-row INSERTs.
// kNull stands for NULL.
class Insert {
public:
    static constexpr int kBatch = 500;

    Insert(sqlite3* db, const std::string& table, const std::vector<std::string>& columns)
        : m_db(db) {
        std::string sql = "INSERT INTO " + table + " (";
        std::string marks;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + columns[i];
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES ";
        if (gServer) {
            m_head = QString::fromStdString(sql);
            return;
        }
        sql += "(" + marks + ")";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(sql.c_str(), db);
    }
    ~Insert() {
        flush();
        if (m_stmt)
            sqlite3_finalize(m_stmt);
    }

    void run(const std::vector<std::string>& values) {
        if (gServer) {
            QString row = m_rows ? QStringLiteral(", (") : QStringLiteral("(");
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i)
                    row += QStringLiteral(", ");
                row += values[i] == kNull ? QStringLiteral("NULL")
                                          : sql::quoted(QString::fromStdString(values[i]));
            }
            m_pending += row + u')';
            if (++m_rows == kBatch)
                flush();
            return;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == kNull)
                sqlite3_bind_null(m_stmt, int(i + 1));
            else
                sqlite3_bind_text(m_stmt, int(i + 1), values[i].c_str(), int(values[i].size()),
                                  SQLITE_TRANSIENT);
        }
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail("insert", m_db);
        sqlite3_reset(m_stmt);
    }

private:
    void flush() {
        if (!gServer || m_rows == 0)
            return;
        gServer->execute(m_head + m_pending);
        m_pending.clear();
        m_rows = 0;
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_head;
    QString m_pending;
    int m_rows = 0;
};

inline std::string num(long long n, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, n);
    return buffer;
}

// With --awkward the codes and document numbers are ten characters of the widest letters (the
// number written in W and M, W first) and the names 50 letters, every other one without a
// blank: the longest values the fields take, for the page tests.
inline bool gAwkward = false;

// A code or document number: the prefix and the number's digits, or the awkward code.
inline std::string key(const char* prefix, long long n, int width) {
    if (!gAwkward)
        return prefix + num(n, width);
    std::string code(10, 'W');
    for (int i = 9; i >= 0 && n > 0; --i, n /= 2)
        code[std::size_t(i)] = n % 2 ? 'M' : 'W';
    return code;
}
// An amount of cents as text of two decimals.
inline std::string centsText(long long cents) {
    const long long whole = std::llabs(cents);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "", whole / 100,
                  whole % 100);
    return buffer;
}

inline std::string iso(QDate d) {
    return d.toString(Qt::ISODate).toStdString();
}
inline void exec(sqlite3* db, const char* sql) {
    if (gServer) {
        const QString text = QString::fromLatin1(sql);
        if (text == u"BEGIN")
            gServer->begin();
        else if (text == u"COMMIT")
            gServer->commit();
        else if (!text.startsWith(u"PRAGMA"))
            gServer->execute(text);
        return;  // the file's pragmas
    }
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql, db);
}

}  // namespace gen
