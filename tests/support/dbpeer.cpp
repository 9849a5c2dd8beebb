// Test helper: another program of the system on a company database file. "open DB" opens the
// database through the connection, reads from it and closes it again, as a report program that
// starts and ends does; "read DB SQL" prints the first value of the statement's first row.
#include <cstdio>
#include <string_view>

#include "base/Connection.h"
#include "base/DbError.h"

int main(int argc, char** argv) {
    const bool open = argc == 3 && std::string_view(argv[1]) == "open";
    const bool read = argc == 4 && std::string_view(argv[1]) == "read";
    if (!open && !read) {
        std::fprintf(stderr, "usage: %s open DATABASE | read DATABASE SQL\n", argv[0]);
        return 2;
    }
    try {
        const auto db = Connection::sqliteFile(QString::fromLocal8Bit(argv[2]));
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
