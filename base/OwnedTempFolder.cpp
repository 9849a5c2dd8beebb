#include "base/OwnedTempFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstring>

namespace OwnedTempFolder {

std::optional<quint64> startTimeOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    // The name in parentheses may hold spaces and parentheses: the fields after it count from
    // its last ')'. The start time is the 22nd field, the 20th after the name.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    bool ok = false;
    const quint64 start = fields.value(19).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return start;
}

QString templateFor(const QString& kind) {
    const qint64 pid = ::getpid();
    return QDir::tempPath() + QStringLiteral("/ledger-%1-%2-%3-XXXXXX")
                                  .arg(kind)
                                  .arg(pid)
                                  .arg(startTimeOf(pid).value_or(0));
}

int removeLeftBehind() {
    static const QRegularExpression name(
        QStringLiteral("^ledger-[a-z]+-([0-9]{1,10})-([0-9]{1,20})-[A-Za-z0-9]{6}$"));
    const QString temp = QDir::tempPath();
    int removed = 0;
    // The names read plainly, each folder looked at only when its name is one of ours: every
    // program does this at its start, in a temporary folder that may hold thousands of entries.
    QStringList entries;
    if (DIR* dir = ::opendir(QFile::encodeName(temp).constData())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strncmp(e->d_name, "ledger-", 7) == 0)
                entries << QFile::decodeName(e->d_name);
        ::closedir(dir);
    }
    for (const QString& entry : entries) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch())
            continue;
        const std::optional<quint64> start = startTimeOf(m.captured(1).toLongLong());
        if (start && *start == m.captured(2).toULongLong())
            continue;
        // Only a folder of this user's own, never through a link.
        const QString path = temp + u'/' + entry;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace OwnedTempFolder
