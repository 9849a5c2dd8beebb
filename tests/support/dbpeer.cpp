// Test helper: another program of the system on a company database file. "open DB" opens the
// database through the connection, reads from it and closes it again, as a report program that
// starts and ends does; "read DB SQL" prints the first value of the statement's first row;
// "hold DB" keeps the database open and saves as told on its input, one line "save N" at a time
// (row N of table saved, one transaction each), answering "saved N" or "refused TEXT", until its
// input ends or it is killed.
#include <cstdio>
#include <string_view>

#include "base/Connection.h"
#include "base/DbError.h"

namespace {

int hold(Connection& db) {
    db.ensureOpen();
    char line[200];
    while (std::fgets(line, sizeof line, stdin)) {
        int n = 0;
        if (std::sscanf(line, "save %d", &n) != 1)
            continue;
        try {
            Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO saved (n) VALUES (?)"), {n});
            t.commit();
            std::printf("saved %d\n", n);
        } catch (const DbError& e) {
            std::printf("refused %s\n", e.text().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool open = argc == 3 && std::string_view(argv[1]) == "open";
    const bool read = argc == 4 && std::string_view(argv[1]) == "read";
    const bool holds = argc == 3 && std::string_view(argv[1]) == "hold";
    if (!open && !read && !holds) {
        std::fprintf(stderr, "usage: %s open DATABASE | read DATABASE SQL | hold DATABASE\n",
                     argv[0]);
        return 2;
    }
    try {
        const auto db = Connection::sqliteFile(QString::fromLocal8Bit(argv[2]));
        if (holds)
            return hold(*db);
        const QString sql = open ? QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master")
                                 : QString::fromUtf8(argv[3]);
        const Recordset rs = db->query(sql);
        if (read)
            std::printf("%s\n", rs.eof() ? "" : rs.value(0).toString().toUtf8().constData());
        db->close();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
