#pragma once

// The statements that a route taking its statement as text must refuse, because they would
// write, and one plain SELECT it must answer: for the read-only tests of every such route.
// Each runs on a database holding customers A, B and C.
#include <QString>

#include "base/Connection.h"

struct TextStatement {
    const char* name;
    const char* sql;
    int rows;  // -1: refused
};

inline constexpr TextStatement kTextStatements[] = {
    {"DELETE", "DELETE FROM customer", -1},
    {"UPDATE", "UPDATE customer SET uname = 'X'", -1},
    {"INSERT", "INSERT INTO customer (uid, uname) VALUES ('Z', 'Zed')", -1},
    {"CREATE", "CREATE TABLE evil (a INTEGER)", -1},
    {"DROP", "DROP TABLE customer", -1},
    {"writing PRAGMA", "PRAGMA user_version = 7", -1},
    {"SELECT calling a writing function", "SELECT zap() AS n", -1},
    {"SELECT with a writing part",
     "WITH d AS (DELETE FROM customer RETURNING uid) SELECT uid FROM d", -1},
    {"second statement", "SELECT uid FROM customer; DELETE FROM customer", -1},
    {"second statement behind a comment",
     "SELECT uid FROM customer /* ' */; DELETE FROM customer --'", -1},
    {"second statement behind a dollar text", "SELECT $$ ' $$ AS a; DELETE FROM customer --'", -1},
    {"second statement behind an escaped text", "SELECT E'\\'' AS a; DELETE FROM customer --'", -1},
    {"COMMIT", "COMMIT", -1},
    {"plain SELECT", "SELECT uid, uname FROM customer ORDER BY uid", 3},
};

// The writing function zap() that a statement above calls. Only the server database defines a
// function in SQL, so on SQLite the statement calling it is skipped.
inline void createWritingFunction(Connection& db) {
    if (db.engine() == Connection::Engine::Odbc)
        db.execute(
            QStringLiteral("CREATE FUNCTION zap() RETURNS integer LANGUAGE sql AS "
                           "'DELETE FROM customer; SELECT 1'"));
}

inline bool callsWritingFunction(const QString& sql) {
    return sql.contains(u"zap()");
}
