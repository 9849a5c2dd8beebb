#include "base/SessionHolder.h"

#include <unistd.h>
#include <QFile>
#include <QSysInfo>
#include <algorithm>

#include "base/Connection.h"

namespace session {

namespace {

struct Parsed {
    qint64 pid = 0;
    QString start;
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
    out.start = parts[1];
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

QString processStart(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The name in brackets may hold blanks and brackets: the fields after it are counted from
    // its last ")". After the name: the state (field 3), ..., the start time (field 22).
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

QString holderOfProcess(qint64 pid) {
    const QString start = processStart(pid);
    if (start.isEmpty())
        return {};
    return QStringLiteral("lg:%1:%2@").arg(pid).arg(start) + hostPart();
}

QString ownHolder() {
    static const QString holder = holderOfProcess(::getpid());
    return holder;
}

bool knownEnded(const QString& holder) {
    Parsed p;
    if (!parse(holder, p) || p.host != hostPart())
        return false;
    return processStart(p.pid) != p.start;
}

bool Liveness::isAlive(const QString& holder, const QVariant& renewed) {
    if (holder.isEmpty())
        return true;
    if (knownEnded(holder))
        return false;
    if (renewed.isNull() || !renewed.isValid())
        return true;
    if (!m_leaseStart) {
        // Absence counts only while the database runs: a row renewed before the server's last
        // start is measured from that start.
        const Connection::Clock clock = m_conn.databaseClock();
        m_leaseStart = clock.now - kLeaseSeconds;
        m_runningSince = clock.runningSince;
    }
    return std::max(renewed.toDouble(), m_runningSince) >= *m_leaseStart;
}

}  // namespace session
