#include "base/SessionHolder.h"

#include <unistd.h>
#include <QFile>
#include <QSysInfo>

#include "base/Connection.h"

namespace session {

namespace {

// The start of a process in clock ticks since boot (field 22 of /proc/<pid>/stat); empty when
// there is no such process. The name in brackets may hold blanks and brackets: the fields
// after it are counted from its last ")".
QByteArray processStart(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is field 3 (the state): field 22 is fields[19].
    return fields.size() > 19 ? fields[19] : QByteArray();
}

struct Parsed {
    qint64 pid = 0;
    QByteArray start;
    QString host;
};

bool parse(const QString& holder, Parsed& out) {
    if (!holder.startsWith(QLatin1String("lg:")))
        return false;
    const qsizetype at = holder.indexOf(u'@');
    if (at < 0)
        return false;
    const QStringList parts = holder.mid(3, at - 3).split(u':');
    if (parts.size() != 2)
        return false;
    bool ok = false;
    out.pid = parts[0].toLongLong(&ok);
    out.start = parts[1].toLatin1();
    out.host = holder.mid(at + 1);
    return ok && out.pid > 0 && !out.start.isEmpty();
}

// The computer's name as a holder carries it: letters, digits, "." and "-" only, so that the
// text can stand as a connection's name as it is.
QString hostPart() {
    QString host;
    for (const QChar c : QSysInfo::machineHostName())
        if (c.isLetterOrNumber() || c == u'.' || c == u'-')
            host += c;
    return host.left(32);
}

}  // namespace

QString holderOfProcess(qint64 pid) {
    const QByteArray start = processStart(pid);
    if (start.isEmpty())
        return {};
    return QStringLiteral("lg:%1:%2@").arg(pid).arg(QString::fromLatin1(start)) + hostPart();
}

QString ownHolder() {
    static const QString holder = holderOfProcess(::getpid());
    return holder;
}

bool isAliveHere(const QString& holder) {
    Parsed p;
    if (!parse(holder, p) || p.host != hostPart())
        return true;
    return processStart(p.pid) == p.start;
}

bool isAlive(Connection& connection, const QString& holder) {
    if (holder.isEmpty())
        return true;
    if (const std::optional<bool> known = connection.holderConnected(holder))
        return *known;
    return isAliveHere(holder);
}

}  // namespace session
