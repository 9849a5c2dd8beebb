#include "tests/support/HeldCompanyFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/Connection.h"

namespace {

// Whether /proc/locks lists a POSIX lock of this process on the file at path.
bool lockedHere(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 1073741826 1073742335"; a waiting lock's line
    // starts "1: -> POSIX ...".
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        const int at = parts.indexOf("POSIX");
        if (at < 1 || parts.value(at - 1) == "->" || parts.size() < at + 5)
            continue;
        if (parts.at(at + 3) == pid && parts.at(at + 4).endsWith(inode))
            return true;
    }
    return false;
}

QString peerPath() {
    return QStringLiteral(DBPEER_PATH);
}

}  // namespace

HeldCompanyFile::HeldCompanyFile(const QString& path) : m_path(path) {
    m_db = Connection::sqliteFile(path);
    m_db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS heldwitness (n INTEGER)"));
    m_db->execute(QStringLiteral("INSERT INTO heldwitness (n) VALUES (?)"), {++m_written});
}

HeldCompanyFile::~HeldCompanyFile() = default;

bool HeldCompanyFile::locksHeld() const {
    return lockedHere(m_path) && lockedHere(m_path + QStringLiteral("-shm"));
}

bool HeldCompanyFile::peerOpens(const QString& path, QString* error) {
    QProcess peer;
    peer.start(peerPath(), {QStringLiteral("open"), path});
    const bool ok = peer.waitForFinished(60000) && peer.exitStatus() == QProcess::NormalExit &&
                    peer.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(peer.readAllStandardError());
    return ok;
}

QString HeldCompanyFile::peerReads(const QString& path, const QString& sql) {
    QProcess peer;
    peer.start(peerPath(), {QStringLiteral("read"), path, sql});
    if (!peer.waitForFinished(60000) || peer.exitCode() != 0)
        return QStringLiteral("(the peer failed: %1)")
            .arg(QString::fromLocal8Bit(peer.readAllStandardError()));
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

QString HeldCompanyFile::othersAgree() {
    QString error;
    if (!peerOpens(m_path, &error))
        return QStringLiteral("the second program could not open the database: ") + error;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!QFileInfo::exists(m_path + QLatin1String(suffix)))
            return QStringLiteral("the %1 file is gone after the second program closed")
                .arg(QLatin1String(suffix));
    }
    m_db->execute(QStringLiteral("INSERT INTO heldwitness (n) VALUES (?)"), {++m_written});
    const QString seen =
        peerReads(m_path, QStringLiteral("SELECT n FROM heldwitness ORDER BY rowid DESC LIMIT 1"));
    if (seen != QString::number(m_written))
        return QStringLiteral("a third program reads row %1 where this one wrote row %2")
            .arg(seen, QString::number(m_written));
    return {};
}
