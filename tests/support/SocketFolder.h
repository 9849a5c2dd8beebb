#pragma once

// The template of a temporary folder that holds a Unix socket: in the test's temporary folder
// where the socket's path fits a socket address (108 bytes with the closing zero), else in /tmp,
// where it always fits. A temporary folder of a test deep in a long build path does not.
#include <sys/un.h>
#include <QDir>
#include <QFile>
#include <QString>

inline QString socketFolderTemplate(qsizetype longestSocketName) {
    const QString inTemp = QDir::tempPath() + QStringLiteral("/s-XXXXXX");
    const qsizetype path = QFile::encodeName(inTemp).size() + 1 + longestSocketName;
    if (path < qsizetype(sizeof(sockaddr_un::sun_path)))
        return inTemp;
    return QStringLiteral("/tmp/s-XXXXXX");
}
