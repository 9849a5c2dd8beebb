// Test helper: posts to the database named by its argument, as another workstation would, until
// its standard input yields a line. Each posting writes one sales order with two lines in one
// transaction; "posting" is printed once the first is committed.
#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "base/Connection.h"
#include "base/DbError.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    std::atomic<bool> stop = false;
    std::thread reader([&] {
        std::string line;
        std::getline(std::cin, line);
        stop = true;
    });
    const auto db = Connection::sqliteFile(QString::fromLocal8Bit(argv[1]));
    int n = 0;
    try {
        while (!stop) {
            const QString invno = QStringLiteral("W%1").arg(++n, 6, 10, QChar(u'0'));
            Transaction t(*db);
            db->execute(QStringLiteral("INSERT INTO so (invno, custno) VALUES (?, 'W')"), {invno});
            for (int line = 0; line < 2; ++line)
                db->execute(QStringLiteral("INSERT INTO sodetail (autonum, invno, itemno, qord) "
                                           "VALUES (?, ?, 'W', 1)"),
                            {invno + QString::number(line), invno});
            t.commit();
            if (n == 1) {
                std::printf("posting\n");
                std::fflush(stdout);
            }
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        reader.join();
        return 1;
    }
    reader.join();
    std::printf("%d\n", n);
    return 0;
}
