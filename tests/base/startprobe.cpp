// Test helper: a program of a folder that starts as every program of the system does
// (ProgramStart::begin), says how that went on one line ("started" or "refused", then the
// message), and waits for its input to end. With STARTPROBE_REPLACE set it first replaces its
// own file with a copy, as an update does while a program is being loaded: "always" at every
// start, else (a path) only while no file is at that path, which it then makes.
#include <unistd.h>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>

#include "base/ProgramStart.h"

namespace {

void replaceOwnFile() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return;
    const QString self = QFile::decodeName(QByteArray(buffer, n));
    const QString copy = self + QStringLiteral(".copy");
    QFile::remove(copy);
    if (QFile::copy(self, copy))
        std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(self).constData());
}

}  // namespace

int main(int, char** argv) {
    const QByteArray replace = qgetenv("STARTPROBE_REPLACE");
    if (replace == "always") {
        replaceOwnFile();
    } else if (!replace.isEmpty() && !QFile::exists(QFile::decodeName(replace))) {
        QFile marker(QFile::decodeName(replace));
        if (marker.open(QIODevice::WriteOnly))
            marker.close();
        replaceOwnFile();
    }
    // With STARTPROBE_WAITING set, a start that waits for an update says so first, once.
    bool told = false;
    const bool tell = !qEnvironmentVariableIsEmpty("STARTPROBE_WAITING");
    const ProgramUpdateJournal::Recovery start =
        ProgramStart::begin(argv, [&](const QString& text) {
            if (tell && !told && !text.isEmpty()) {
                std::printf("waiting %s\n", text.toUtf8().constData());
                std::fflush(stdout);
                told = true;
            }
        });
    std::printf("%s %s\n", start.ok ? "started" : "refused", start.message.toUtf8().constData());
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
