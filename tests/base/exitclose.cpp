// Test helper for tst_exitclose: a program whose company database connection lives in a static
// object and is closed by that object's destructor, after main has returned and the main
// thread's own objects have gone. Before that close it writes and reads once more, as a
// program's last save at its end would. Its argument is the database file to make; it ends with
// 0 when each step did what it should.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/Recordset.h"

namespace {

// A table of more columns than a record set looks up without its names' table, so that
// reading it takes the names' table that the thread keeps.
constexpr char kCreate[] =
    "CREATE TABLE note (id INTEGER PRIMARY KEY, c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, "
    "c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT, stamp TEXT)";
constexpr char kInsert[] =
    "INSERT INTO note (c1, c2, c3, c4, c5, c6, c7, c8, c9, stamp) VALUES (?, 'b', 'c', 'd', "
    "'e', 'f', 'g', 'h', 'i', ?)";

// Writes a row and reads every row back; false (and a line on the error output) when either
// fails or the rows are not there.
bool writeAndRead(Connection& db, const char* when, int rows) {
    try {
        db.begin();
        db.execute(QString::fromLatin1(kInsert), {QString::fromLatin1(when), rows});
        db.commit();
        Recordset rs = db.query(QStringLiteral("SELECT * FROM note ORDER BY id"));
        if (rs.recordCount() != rows) {
            std::fprintf(stderr, "%s: %d rows, not %d\n", when, int(rs.recordCount()), rows);
            return false;
        }
        // By name, through the names' table of the record set's fields.
        rs.moveLast();
        if (rs.value(u"c1").toString() != QString::fromLatin1(when) ||
            rs.value(u"stamp").toInt() != rows) {
            std::fprintf(stderr, "%s: the last row is not the one written (%s, %s)\n", when,
                         qPrintable(rs.value(u"c1").toString()),
                         qPrintable(rs.value(u"stamp").toString()));
            return false;
        }
        return true;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s: %s\n", when, qPrintable(e.text()));
        return false;
    }
}

// The program's connection, closed when the program's static objects go.
struct HeldConnection {
    std::unique_ptr<Connection> db;
    ~HeldConnection() {
        if (!db)
            return;
        const bool done = writeAndRead(*db, "after main", 3);
        db->close();
        db.reset();
        // main has returned 0 already: a failure here is told by ending at once.
        if (!done)
            std::_Exit(1);
    }
};

HeldConnection g_held;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    try {
        g_held.db = Connection::createSqliteFile(QString::fromLocal8Bit(argv[1]));
        g_held.db->execute(QString::fromLatin1(kCreate));
    } catch (const DbError& e) {
        std::fprintf(stderr, "open: %s\n", qPrintable(e.text()));
        return 1;
    }
    if (!writeAndRead(*g_held.db, "first", 1) || !writeAndRead(*g_held.db, "second", 2))
        return 1;
    // Left open: the static object closes it.
    return 0;
}
