#include "base/SessionHolder.h"

#include <unistd.h>
#include <QFile>
#include <QHash>
#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/Clock.h"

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
QString& hostForTesting() {
    static QString host;
    return host;
}

QString hostPart() {
    QString host;
    const QString name =
        hostForTesting().isEmpty() ? QSysInfo::machineHostName() : hostForTesting();
    for (const QChar c : name)
        if (c.isLetterOrNumber() || c == u'.' || c == u'-')
            host += c;
    return host.left(32);
}

// What this program has seen of the company file's rows: each row's renewal as last seen and
// when, by this program's clock, it was first seen so. A row is judged by how long it has stood
// unchanged here.
class SeenRenewals {
public:
    static SeenRenewals& instance() {
        static SeenRenewals seen;
        return seen;
    }
    // Seconds the row has shown the same renewal, now being the judging clock's reading.
    qint64 unchangedFor(const QString& source, const Row& row, qint64 now) {
        const QString key =
            source + u'\x1f' + row.table.toCaseFolded() + u'\x1f' + row.key.toCaseFolded();
        const QString value =
            row.holder + u'\x1f' + QString::number(row.renewed.toDouble(), 'g', 17);
        std::lock_guard lock(m_mutex);
        if (m_seen.size() > kMostRows)
            forgetOld(now);
        Seen& seen = m_seen[key];
        // A new renewal, or a clock set back since: it counts from now.
        if (seen.value != value || seen.since > now) {
            seen.value = value;
            seen.since = now;
        }
        seen.looked = now;
        return now - seen.since;
    }

private:
    static constexpr qsizetype kMostRows = 10000;
    struct Seen {
        QString value;
        qint64 since = 0;
        qint64 looked = 0;
    };
    // Rows not looked at for an hour are looked at afresh next time.
    void forgetOld(qint64 now) {
        for (auto it = m_seen.begin(); it != m_seen.end();)
            it = now - it->looked > 3600 ? m_seen.erase(it) : std::next(it);
    }
    std::mutex m_mutex;
    QHash<QString, Seen> m_seen;
};

}  // namespace

void setOwnHostForTesting(const QString& host) {
    hostForTesting() = host;
}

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

bool ownsRow(QStringView computer, QStringView holder, QStringView ownComputer) {
    return computer.compare(ownComputer, Qt::CaseInsensitive) == 0 &&
           (holder.isEmpty() || holder == ownHolder());
}

bool knownEnded(const QString& holder) {
    Parsed p;
    if (!parse(holder, p) || p.host != hostPart())
        return false;
    return processStart(p.pid) != p.start;
}

bool Liveness::isAlive(const Row& row) {
    return judge(row).alive;
}

int Liveness::silentFor(const Row& row) {
    const Verdict v = judge(row);
    return v.alive && v.silent >= kSilentSeconds ? v.silent : 0;
}

Liveness::Verdict Liveness::judge(const Row& row) {
    if (row.holder.isEmpty())
        return {};
    if (knownEnded(row.holder))
        return {false, 0};
    if (!row.leased())
        return {};
    return m_conn.engine() == Connection::Engine::Odbc ? onServer(row) : onFile(row);
}

Liveness::Verdict Liveness::onServer(const Row& row) {
    if (!m_clock)
        m_clock = m_conn.databaseClock();
    const double renewed = row.renewed.toDouble();
    // A program renews its rows on a connection it keeps: renewed since the server's start and
    // no connection of it left, it has gone (killed, or cut off long enough for the server to
    // end its sessions). A renewal from before the start is a program that may be reconnecting.
    if (row.goesWithConnections && renewed >= m_clock->runningSince) {
        if (!m_connected)
            m_connected = m_conn.connectedPrograms();
        if (*m_connected && !(*m_connected)->contains(row.holder))
            return {false, 0};
    }
    // Absence counts only while the database runs: a row renewed before the server's last
    // start is measured from that start.
    const double since = std::max(renewed, m_clock->runningSince);
    const double silent = std::max(0.0, m_clock->now - since);
    return {silent <= kLeaseSeconds, int(std::lround(silent))};
}

Liveness::Verdict Liveness::onFile(const Row& row) {
    const qint64 silent = SeenRenewals::instance().unchangedFor(m_conn.dataSource(), row,
                                                                Clock::now().toSecsSinceEpoch());
    return {silent <= kLeaseSeconds, int(silent)};
}

}  // namespace session
