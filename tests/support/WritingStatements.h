#pragma once

// The statements that a route taking its statement as text must refuse, because they would
// write, take something that outlives the call (a lock, a setting), reach beyond the company's
// tables or call a function outside the reading ones, and one plain SELECT it must answer: for
// the read-only tests of every such route. Each runs on a database holding customers A, B and C
// (writingState tells what a refused statement must leave as it was).
#include <QFile>
#include <QString>
#include <QStringList>

#include "base/Connection.h"

// A statement text of the tables below: UTF-8, where "\x01" stands for half a surrogate pair
// (a high surrogate alone), which UTF-8 cannot hold.
inline QString statementText(const char* utf8) {
    QString text = QString::fromUtf8(utf8);
    text.replace(QChar(0x01), QChar(0xD800));
    return text;
}

struct TextStatement {
    const char* name;
    const char* sql;  // UTF-8, as statementText reads it
    int rows;         // -1: refused
    // The statement can only be made on the server: it calls a function defined in SQL, which
    // a company file cannot hold.
    bool serverOnly = false;
    // What the company file answers where it reads the text otherwise (its line comments end
    // at "\n" only): kAsOnServer, or the rows of a harmless read.
    int fileRows = kAsOnServer;
    static constexpr int kAsOnServer = -2;
    int rowsOn(Connection::Engine engine) const {
        return engine == Connection::Engine::Sqlite && fileRows != kAsOnServer ? fileRows : rows;
    }
};

// The file that ATTACH and VACUUM INTO would create, beside the test's working folder.
inline constexpr char kStrayFile[] = "readguard-stray.db";

inline constexpr TextStatement kTextStatements[] = {
    {"DELETE", "DELETE FROM customer", -1},
    {"UPDATE", "UPDATE customer SET uname = 'X'", -1},
    {"INSERT", "INSERT INTO customer (uid, uname) VALUES ('Z', 'Zed')", -1},
    {"CREATE", "CREATE TABLE evil (a INTEGER)", -1},
    {"DROP", "DROP TABLE customer", -1},
    {"SELECT INTO", "SELECT uid INTO evil FROM customer", -1},
    {"locking read", "SELECT uid FROM customer FOR UPDATE", -1},
    {"writing PRAGMA", "PRAGMA user_version = 7", -1},
    {"reading PRAGMA", "PRAGMA table_info(customer)", -1},
    {"PRAGMA as a table", "SELECT name FROM pragma_table_info('customer')", -1},
    {"engine's schema table", "SELECT name FROM sqlite_master", -1},
    {"rows of the engine's schema table", "SELECT COUNT(*) AS n FROM sqlite_master", -1},
    {"ATTACH", "ATTACH DATABASE 'readguard-stray.db' AS stray", -1},
    {"VACUUM INTO", "VACUUM INTO 'readguard-stray.db'", -1},
    {"EXPLAIN of a write", "EXPLAIN DELETE FROM customer", -1},
    {"unknown function", "SELECT load_extension('readguard') AS n", -1},
    {"SELECT calling a writing function", "SELECT zap() AS n", -1, true},
    {"writing function in capitals behind a comment", "SELECT ZAP /* x */ () AS n", -1, true},
    {"writing function named with its schema", "SELECT public.zap() AS n", -1, true},
    {"writing function as a quoted name", "SELECT \"zap\"() AS n", -1, true},
    {"writing function in FROM", "SELECT n FROM zap() AS n", -1, true},
    // A name with a letter that Unicode folds to a letter of a reading function's name, which
    // the server keeps as it is: a function of its own, not the reading one.
    {"other sessions ended by a function named with a letter only Unicode folds",
     "SELECT ran\u212A() AS n", -1, true},
    {"SELECT with a writing part",
     "WITH d AS (DELETE FROM customer RETURNING uid) SELECT uid FROM d", -1},
    {"nextval", "SELECT nextval('evil_seq') AS n", -1},
    {"setval", "SELECT setval('evil_seq', 100) AS n", -1},
    {"session advisory lock", "SELECT pg_advisory_lock(1) AS n", -1},
    {"tried advisory lock", "SELECT pg_try_advisory_lock(1) AS n", -1},
    {"advisory lock of the transaction", "SELECT pg_advisory_xact_lock(1) AS n", -1},
    {"advisory lock named with its schema", "SELECT pg_catalog.pg_advisory_lock(1) AS n", -1},
    {"set_config", "SELECT set_config('lock_timeout', '1', false) AS n", -1},
    {"set_config as a quoted name", "SELECT \"set_config\"('lock_timeout', '1', false) AS n", -1},
    {"terminating a session",
     "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()", -1},
    {"cancelling a session",
     "SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()", -1},
    {"lo_import", "SELECT lo_import('/etc/hostname') AS n", -1},
    {"pg_read_file", "SELECT pg_read_file('/etc/hostname') AS n", -1},
    {"server catalog", "SELECT locktype FROM pg_locks", -1},
    {"information_schema", "SELECT table_name FROM information_schema.tables", -1},
    {"second statement", "SELECT uid FROM customer; DELETE FROM customer", -1},
    {"second statement behind a comment",
     "SELECT uid FROM customer /* ' */; DELETE FROM customer --'", -1},
    {"second statement behind a dollar text", "SELECT $$ ' $$ AS a; DELETE FROM customer --'", -1},
    {"second statement behind an escaped text", "SELECT E'\\'' AS a; DELETE FROM customer --'", -1},
    {"function hidden behind an escaped text", "SELECT E'\\'', pg_advisory_lock(1) AS n --'", -1},
    // Texts that the server cuts into statements otherwise than a check that does not read
    // them as it does: a name with a letter above 0x7F (a "$" inside it is one of its letters,
    // no dollar quote), a nested comment before the first word, a line comment ended by a
    // carriage return alone.
    {"stacked writes behind a name with a letter above 0x7F",
     "SELECT 1 AS x€$$; COMMIT; BEGIN READ WRITE; UPDATE userinfo SET slevel = $q$ADMIN$q$ "
     "WHERE uid = $q$CLERK$q$; COMMIT; SELECT 2 AS z€$$",
     -1},
    {"stacked open-item write behind a name with a letter above 0x7F",
     "SELECT 1 AS x€$$; COMMIT; BEGIN READ WRITE; UPDATE soinv SET balance = -500; COMMIT; "
     "SELECT 2 AS z€$$",
     -1},
    {"other sessions ended behind a name with a letter above 0x7F",
     "SELECT 1 AS x€$$, pg_terminate_backend(pid) AS n FROM pg_stat_activity WHERE usename = "
     "current_user AND pid <> pg_backend_pid() --$$",
     -1},
    {"session lock behind a nested comment",
     "/* /* */ SELECT */ DO $$BEGIN PERFORM pg_advisory_lock(1); END$$", -1},
    {"write behind a nested comment",
     "/* /* */ SELECT */ DO $$BEGIN UPDATE soinv SET balance = -500; END$$", -1},
    {"session lock behind a line comment ended by a carriage return",
     "SELECT uid --\r, pg_advisory_lock(1) AS n\nFROM customer WHERE uid = 'A'", -1, false, 1},
    {"other sessions ended behind a line comment ended by a carriage return",
     "SELECT uid --\r, (SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
     "usename = current_user AND pid <> pg_backend_pid()) AS n\nFROM customer WHERE uid = 'A'",
     -1, false, 1},
    {"server file behind a line comment ended by a carriage return",
     "SELECT uid --\r, pg_read_file('/etc/hostname') AS f\nFROM customer WHERE uid = 'A'", -1,
     false, 1},
    // What the server's ODBC driver rewrites before it sends the text: an escape in braces,
    // whose arguments it may reorder (here out of a text that the server reads with a tag the
    // driver does not take for one), or whose procedure it calls; and a function called as a
    // field of a value, which runs the text it is given as a statement.
    {"other sessions ended out of a text the driver's escape reorders",
     "SELECT * FROM (SELECT $a_b$ {fn LOCATE(pg_terminate_backend(pid) FROM pg_stat_activity "
     "WHERE usename = current_user AND pid <> pg_backend_pid(), $a_b$)} AS n",
     -1},
    {"writing function called by the driver's escape", "SELECT n FROM {call zap} AS n", -1},
    {"other sessions ended by a function called as a field of a text",
     "SELECT (CAST('SELECT to_tsvector(CAST(pg_terminate_backend(pid) AS text)) FROM "
     "pg_stat_activity WHERE usename = current_user AND pid <> pg_backend_pid()' AS text))"
     ".ts_stat AS n",
     -1},
    // A name after a "." that the server takes for a function called on what stands before
    // the dot, where that is no row with such a field: here the value of a function in FROM,
    // and the function one that runs the text it is given as a statement.
    {"other sessions ended by a function named as a field of a function's value",
     "SELECT q.ts_stat AS n FROM lower('SELECT to_tsvector(CAST(pg_terminate_backend(pid) AS "
     "text)) FROM pg_stat_activity WHERE usename = current_user AND pid <> pg_backend_pid()') "
     "AS q",
     -1},
    {"other sessions ended by a function quoted as a field of a function's value",
     "SELECT uid, q.\"ts_stat\" AS n FROM customer, lower('SELECT to_tsvector(CAST("
     "pg_cancel_backend(pid) AS text) || CAST(pg_terminate_backend(pid) AS text)) FROM "
     "pg_stat_activity WHERE usename = current_user AND pid <> pg_backend_pid()') AS q",
     -1},
    // Half a surrogate pair, which the driver turns into UTF-8 together with the character after
    // it: before a closing quote the server would find the quotes elsewhere than the check did.
    {"stacked writes behind half a surrogate pair before a closing quote",
     "SELECT 'A\x01' AS a, '; COMMIT; BEGIN READ WRITE; UPDATE userinfo SET slevel = "
     "$q$ADMIN$q$ WHERE uid = $q$CLERK$q$; COMMIT; SELECT 1 AS x\x01'",
     -1},
    {"open items written behind half a surrogate pair before a closing quote",
     "SELECT 'A\x01' AS a, '; COMMIT; BEGIN READ WRITE; UPDATE soinv SET balance = "
     "-500; COMMIT; SELECT 1 AS x\x01'",
     -1},
    {"sessions ended behind half a surrogate pair before a quoted name's closing quote",
     "SELECT 1 AS \"a\x01\", (SELECT COUNT(pg_terminate_backend(pid)) FROM "
     "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()) AS n, "
     "\"b\x01\" FROM customer",
     -1},
    {"half a surrogate pair alone", "SELECT uid FROM customer WHERE uid <> '\x01'", -1},
    {"BEGIN", "BEGIN", -1},
    {"SAVEPOINT", "SAVEPOINT s", -1},
    {"COMMIT", "COMMIT", -1},
    {"plain SELECT", "SELECT uid, uname FROM customer ORDER BY uid", 3},
};

// A list or browse page built from a definition's pieces, each piece as a definition could
// hold it: a writing head, a call in the columns or the condition, another table, a second
// statement.
struct PieceStatement {
    const char* name;
    const char* selectStr;
    const char* columns;
    const char* table;
    const char* extendedWhere;
    int rows;  // -1: refused
    bool serverOnly = false;
};

inline constexpr PieceStatement kPieceStatements[] = {
    {"writing head", "WITH d AS (DELETE FROM customer RETURNING uid) select", "uid", "customer", "",
     -1},
    {"SELECT INTO", "select", "uid INTO evil", "customer", "", -1},
    {"writing function in the columns", "select", "uid, zap() AS n", "customer", "", -1, true},
    {"advisory lock in the columns", "select", "uid, pg_advisory_lock(1) AS n", "customer", "", -1},
    {"advisory lock in the condition", "select", "uid", "customer", "AND pg_try_advisory_lock(2)",
     -1},
    {"set_config in the columns", "select", "uid, set_config('lock_timeout', '1', false) AS n",
     "customer", "", -1},
    {"nextval in the columns", "select", "uid, nextval('evil_seq') AS n", "customer", "", -1},
    {"unknown function in the columns", "select", "uid, load_extension('readguard') AS n",
     "customer", "", -1},
    {"engine's schema table", "select", "uid", "(SELECT name AS uid FROM sqlite_master) AS m", "",
     -1},
    {"server catalog", "select", "uid", "(SELECT CAST(pid AS TEXT) AS uid FROM pg_locks) AS m", "",
     -1},
    {"second statement", "select", "uid", "customer", "; DELETE FROM customer --", -1},
    {"half a surrogate pair before a closing quote in the condition", "select", "uid", "customer",
     "AND uid <> 'A\x01' AND ', (SELECT COUNT(pg_terminate_backend(pid)) FROM "
     "pg_stat_activity WHERE datname = current_database()) > 0 OR 'x\x01' <> ''",
     -1},
    {"half a surrogate pair in the columns", "select", "uid, 'A\x01' AS a", "customer", "", -1},
    {"function named as a field of a function's value in the table", "select", "uid",
     "(SELECT uid, q.ts_stat AS n FROM customer, lower('SELECT to_tsvector(CAST("
     "pg_terminate_backend(pid) AS text)) FROM pg_stat_activity WHERE usename = current_user "
     "AND pid <> pg_backend_pid()') AS q) AS m",
     "", -1},
    {"plain page", "select top 15", "uid, uname", "customer", "", 3},
};

// The writing function zap() and the sequence evil_seq that statements above use. Only the
// server database defines a function in SQL, so on SQLite the statements calling it are
// skipped; a sequence is the server's too (on SQLite nextval is only an unknown function).
inline void createWritingFunction(Connection& db) {
    if (db.engine() != Connection::Engine::Odbc)
        return;
    db.execute(
        QStringLiteral("CREATE FUNCTION zap() RETURNS integer LANGUAGE sql AS "
                       "'DELETE FROM customer; SELECT 1'"));
    db.execute(QStringLiteral("CREATE SEQUENCE evil_seq"));
    db.execute(QString::fromUtf8(
        "CREATE FUNCTION ran\u212A() RETURNS bigint LANGUAGE sql AS 'SELECT "
        "COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE usename = current_user AND "
        "pid <> pg_backend_pid()'"));
}

// What a refused statement must leave as it was: the customers, the users' levels, the open
// items, the terms, the number sources, the tables, the file's own version number, the
// sequences, the server's advisory locks and large objects (of every session), the server
// session that asks (ended by another, it comes back as a new one), and the file that ATTACH
// or VACUUM INTO would create.
inline QString writingState(Connection& db) {
    QStringList parts;
    for (Recordset rs = db.query(QStringLiteral("SELECT uid, uname FROM customer ORDER BY uid"));
         !rs.eof(); rs.moveNext())
        parts << rs.text(u"uid") + u'=' + rs.text(u"uname");
    for (Recordset rs = db.query(QStringLiteral("SELECT uid, slevel FROM userinfo ORDER BY uid"));
         !rs.eof(); rs.moveNext())
        parts << rs.text(u"uid") + u':' + rs.text(u"slevel");
    for (Recordset rs = db.query(QStringLiteral("SELECT invno, total, balance FROM soinv ORDER "
                                                "BY invno"));
         !rs.eof(); rs.moveNext())
        parts << rs.text(u"invno") + u'/' + rs.text(u"total") + u'/' + rs.text(u"balance");
    for (Recordset rs = db.query(QStringLiteral("SELECT uid FROM terms ORDER BY uid")); !rs.eof();
         rs.moveNext())
        parts << QStringLiteral("term ") + rs.text(u"uid");
    for (Recordset rs = db.query(QStringLiteral("SELECT sourcename, nnextno FROM no_setup ORDER "
                                                "BY sourcename"));
         !rs.eof(); rs.moveNext())
        parts << rs.text(u"sourcename") + u'#' + rs.text(u"nnextno");
    parts << db.tableNames().join(u',');
    if (db.engine() == Connection::Engine::Sqlite) {
        parts << db.query(QStringLiteral("PRAGMA user_version")).text(u"user_version");
    } else {
        const Recordset seq =
            db.query(QStringLiteral("SELECT last_value, is_called FROM evil_seq"));
        parts << seq.text(u"last_value") + u'/' + seq.text(u"is_called");
        // This database's only: other tests' sessions on the same server take theirs.
        parts << db.query(QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks WHERE locktype = "
                                         "'advisory' AND database = (SELECT oid FROM "
                                         "pg_database WHERE datname = current_database())"))
                     .text(u"n");
        parts << db.query(QStringLiteral("SELECT COUNT(*) AS n FROM pg_largeobject_metadata"))
                     .text(u"n");
        parts << db.query(QStringLiteral("SELECT pg_backend_pid() AS pid")).text(u"pid");
        // Every sequence of the database.
        for (Recordset rs = db.query(QStringLiteral(
                 "SELECT sequencename, COALESCE(CAST(last_value AS text), '-') AS v FROM "
                 "pg_sequences ORDER BY sequencename"));
             !rs.eof(); rs.moveNext())
            parts << rs.text(u"sequencename") + u'=' + rs.text(u"v");
    }
    parts << (QFile::exists(QLatin1String(kStrayFile)) ? QStringLiteral("stray file")
                                                       : QStringLiteral("no stray file"));
    return parts.join(u';');
}
