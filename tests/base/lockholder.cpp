// Test helper: holds the lock file of the database named by its argument until its standard
// input ends or yields a line, so that tests can see another process's lock, and what is left
// when that process is killed.
#include <cstdio>
#include <iostream>
#include <string>

#include "base/DatabaseLockFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    DatabaseLockFile lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.acquire()) {
        std::printf("failed %s\n", lock.errorString().toLocal8Bit().constData());
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    lock.release();
    return 0;
}
