#include "tests/support/HeldCompanyFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/Connection.h"

namespace {

// Whether this process holds a POSIX lock on the file at path. The locks are read from the
// fdinfo of each of this process's descriptors of the file, which the kernel writes in one piece.
// The machine-wide /proc/locks is no witness: it is read a page at a time, and on a busy machine
// other processes' locks come and go between the pages, so that a lock held all along can be
// missing from the text read.
bool lockedHere(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        struct stat opened {};
        if (::stat(QFile::encodeName(descriptors.filePath(fd)).constData(), &opened) != 0 ||
            opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // "lock:\t1: POSIX  ADVISORY  READ 1234 fe:00:5678 128 128"; a waiting lock's reads
        // "lock:\t1: -> POSIX ...".
        for (const QByteArray& line : info.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.value(0) == "lock:" && parts.value(2) == "POSIX")
                return true;
        }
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
