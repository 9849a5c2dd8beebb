#include "terminal/handorder/QueueClaim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QUrl>
#include <cerrno>
#include <cstring>

namespace handorder {

namespace {

const QString kClaimSuffix = QStringLiteral(".claim");
const QString kUnfinishedSuffix = QStringLiteral(".claiming");

// An open file description lock over the whole file: it belongs to this opening of the file
// (a second opening in the same program conflicts with it too) and goes when the program ends.
bool lockWhole(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Whether fd still is the file that path names (a holder that finished has removed it).
bool isFileAt(int fd, const QString& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

QString systemError(const QString& what, int err) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(err)));
}

QByteArray field(const QString& text) {
    return QUrl::toPercentEncoding(text);
}

QString unfield(const QByteArray& bytes) {
    return QUrl::fromPercentEncoding(bytes);
}

}  // namespace

QueueClaim::QueueClaim(int fd, QString path, QString stem)
    : m_fd(fd), m_path(std::move(path)), m_stem(std::move(stem)) {}

QueueClaim::~QueueClaim() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString QueueClaim::fileName(const QString& stem) {
    return stem + kClaimSuffix;
}

bool QueueClaim::exists(const QString& queueFolder, const QString& stem) {
    return QFile::exists(QDir(queueFolder).filePath(fileName(stem)));
}

QStringList QueueClaim::stemsIn(const QString& queueFolder) {
    QStringList stems;
    const QStringList names = QDir(queueFolder)
                                  .entryList({QStringLiteral("*") + kClaimSuffix},
                                             QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        stems << name.chopped(kClaimSuffix.size());
    return stems;
}

std::unique_ptr<QueueClaim> QueueClaim::make(const QString& queueFolder, const QString& stem,
                                             QString* error) {
    const QDir folder(queueFolder);
    const QString path = folder.filePath(fileName(stem));
    // Made and locked under a name of its own, so that it has its holder from the moment it
    // bears the claim name.
    const QString own = folder.filePath(
        u'.' + stem + u'.' + QString::number(QCoreApplication::applicationPid()) + u'.' +
        QString::number(QRandomGenerator::global()->generate64(), 16) + kUnfinishedSuffix);
    const QByteArray ownNative = QFile::encodeName(own);
    const int fd = ::open(ownNative.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    if (fd < 0) {
        *error = systemError(QStringLiteral("The claim %1 cannot be made").arg(own), errno);
        return nullptr;
    }
    std::unique_ptr<QueueClaim> claim(new QueueClaim(fd, path, stem));
    if (!lockWhole(fd)) {
        *error = systemError(QStringLiteral("The claim %1 cannot be locked").arg(own), errno);
        ::unlink(ownNative.constData());
        return nullptr;
    }
    if (!claim->append("claimed\t" + field(QSysInfo::machineHostName()) + '\t' +
                       QByteArray::number(QCoreApplication::applicationPid()) + '\n')) {
        *error = QStringLiteral("The claim %1 cannot be written.").arg(own);
        ::unlink(ownNative.constData());
        return nullptr;
    }
    // A link never replaces a name: of the programs that claim the order, one gets it.
    const int linked = ::link(ownNative.constData(), QFile::encodeName(path).constData());
    const int err = errno;
    ::unlink(ownNative.constData());
    if (linked != 0) {
        if (err != EEXIST)
            *error = systemError(QStringLiteral("The claim %1 cannot be made").arg(path), err);
        return nullptr;
    }
    return claim;
}

std::unique_ptr<QueueClaim> QueueClaim::takeOver(const QString& queueFolder, const QString& stem) {
    const QString path = QDir(queueFolder).filePath(fileName(stem));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<QueueClaim> claim(new QueueClaim(fd, path, stem));
    if (!lockWhole(fd) || !isFileAt(fd, path))
        return nullptr;
    claim->read();
    return claim;
}

void QueueClaim::removeUnfinished(const QString& queueFolder) {
    const QDir folder(queueFolder);
    const QStringList names = folder.entryList({QStringLiteral(".*") + kUnfinishedSuffix},
                                               QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (lockWhole(fd) && isFileAt(fd, path))
            ::unlink(native.constData());
        ::close(fd);
    }
}

bool QueueClaim::append(const QByteArray& line) {
    if (::lseek(m_fd, 0, SEEK_END) < 0)
        return false;
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return ::fdatasync(m_fd) == 0;
}

void QueueClaim::read() {
    QByteArray bytes;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
        at += n;
    }
    // Only whole lines count: a line cut off by the end of its writer is not one.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "posting" && f.size() == 6) {
            m_posting = Posting{unfield(f[1]), unfield(f[2]),
                                QDate::fromString(QString::fromLatin1(f[3]), Qt::ISODate),
                                QTime::fromString(QString::fromLatin1(f[4]), Qt::ISODate),
                                QString::fromLatin1(f[5])};
        } else if (f[0] == "posted" && f.size() == 2) {
            m_number = unfield(f[1]);
        }
    }
}

bool QueueClaim::recordPosting(const Posting& p) {
    if (!append("posting\t" + field(p.customer) + '\t' + field(p.userId) + '\t' +
                p.inputDate.toString(Qt::ISODate).toLatin1() + '\t' +
                p.inputTime.toString(Qt::ISODate).toLatin1() + '\t' + p.total.toLatin1() + '\n'))
        return false;
    m_posting = p;
    return true;
}

bool QueueClaim::recordPosted(const QString& number) {
    m_number = number;
    return append("posted\t" + field(number) + '\n');
}

void QueueClaim::finish() {
    if (m_fd < 0)
        return;
    // Removed while still held: a program waiting for the lock then finds the name gone.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace handorder
