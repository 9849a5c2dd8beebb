#include "terminal/handorder/QueueClaim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/FileMoves.h"

namespace handorder {

namespace {

const QString kClaimSuffix = QStringLiteral(".claim");
const QString kUnfinishedSuffix = QStringLiteral(".claiming");
// The length a claim file keeps from its first claim on, NULs after its records: the records
// are written inside it, and the file's size never changes from claim to claim.
constexpr qsizetype kClaimLength = 4096;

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

// Moves the file at from to the name to, never replacing a file there: 0, or why it failed
// (EEXIST: the name exists).
int moveNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot rename without replacing (a network share): a link never
    // replaces a name either.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

bool writeAt(int fd, const QByteArray& bytes, off_t at) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The empty file this program keeps, held, for its next claim in one queue folder: made at the
// first claim, taken by each claim that succeeds and given back by each that finishes.
struct Spare {
    QString folder;
    QByteArray path;  // its name while it is spare: its own, or the claim name of a filed order
    QByteArray own;   // its name of its own, made with it
    int fd = -1;
    bool claimName = false;  // path is the claim name of the filed order it served
    qint64 used = 0;         // the bytes from the start that may hold records; NULs after them

    ~Spare() { release(); }
    void release() {
        if (fd < 0)
            return;
        ::unlink(path.constData());
        ::close(fd);
        fd = -1;
        used = 0;
        claimName = false;
    }
};

Spare& spare() {
    static Spare s;
    return s;
}

// A name of this program's own for a claim file being made or kept for the next claim.
QString ownName(const QDir& folder) {
    return folder.filePath(u'.' + QString::number(QCoreApplication::applicationPid()) + u'.' +
                           QString::number(QRandomGenerator::global()->generate64(), 16) +
                           kUnfinishedSuffix);
}

QString systemError(const QString& what, int err, const QString& folder) {
    return QStringLiteral("%1: %2").arg(what, FileMoves::causeText(err, folder));
}

QByteArray field(const QString& text) {
    // Numbers, names of computers and tokens are mostly of the characters that stay as they are.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'-' || u == u'.' || u == u'_' || u == u'~';
    });
    return plain ? text.toLatin1() : QUrl::toPercentEncoding(text);
}

// The date and time as Qt::ISODate writes them (yyyy-MM-dd, HH:mm:ss), without the general
// formatting it goes through for every posting; what lies outside those forms, as it writes it.
QByteArray isoText(QDate date) {
    const int year = date.year();
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(Qt::ISODate).toLatin1();
    const int month = date.month();
    const int day = date.day();
    const char text[10] = {char('0' + year / 1000),
                           char('0' + year / 100 % 10),
                           char('0' + year / 10 % 10),
                           char('0' + year % 10),
                           '-',
                           char('0' + month / 10),
                           char('0' + month % 10),
                           '-',
                           char('0' + day / 10),
                           char('0' + day % 10)};
    return QByteArray(text, sizeof text);
}

QByteArray isoText(QTime time) {
    if (!time.isValid())
        return time.toString(Qt::ISODate).toLatin1();
    const int h = time.hour();
    const int m = time.minute();
    const int sec = time.second();
    const char text[8] = {char('0' + h / 10),   char('0' + h % 10),  ':',
                          char('0' + m / 10),   char('0' + m % 10),  ':',
                          char('0' + sec / 10), char('0' + sec % 10)};
    return QByteArray(text, sizeof text);
}

QString unfield(const QByteArray& bytes) {
    return QUrl::fromPercentEncoding(bytes);
}

}  // namespace

QueueClaim::QueueClaim(int fd, QString folder, QString path, QString stem, bool made)
    : m_fd(fd),
      m_folder(std::move(folder)),
      m_path(std::move(path)),
      m_stem(std::move(stem)),
      m_made(made) {}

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

QStringList QueueClaim::stemsAmong(const QStringList& entryNames) {
    QStringList names;
    for (const QString& name : entryNames)
        if (name.endsWith(kClaimSuffix, Qt::CaseInsensitive))
            names << name;
    names.sort();
    QStringList stems;
    for (const QString& name : std::as_const(names))
        stems << name.chopped(kClaimSuffix.size());
    return stems;
}

std::unique_ptr<QueueClaim> QueueClaim::make(const QString& queueFolder, const QString& stem,
                                             QString* error) {
    const QDir folder(queueFolder);
    const QString path = folder.filePath(fileName(stem));
    Spare& s = spare();
    if (s.fd >= 0 && s.folder != queueFolder)
        s.release();
    // A file made now is sized to its length by the claim's record and the NULs after it; a
    // spare one has its length, and NULs after the records of its claim before.
    bool made = false;
    if (s.fd < 0) {
        // Made and locked under a name of its own, so that it has its holder from the moment
        // it bears the claim name.
        const QString own = ownName(folder);
        const QByteArray ownNative = QFile::encodeName(own);
        const int fd = ::open(ownNative.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
        if (fd < 0) {
            *error = systemError(QStringLiteral("The claim %1 cannot be made").arg(own), errno,
                                 queueFolder);
            return nullptr;
        }
        if (!lockWhole(fd)) {
            *error = systemError(QStringLiteral("The claim %1 cannot be locked").arg(own), errno,
                                 queueFolder);
            ::unlink(ownNative.constData());
            ::close(fd);
            return nullptr;
        }
        s.folder = queueFolder;
        s.path = ownNative;
        s.own = ownNative;
        s.fd = fd;
        s.used = 0;
        s.claimName = false;
        made = true;
    }
    // Not forced to the disk: a claim only keeps live programs apart.
    static const QByteArray by = field(QSysInfo::machineHostName()) + '\t' +
                                 QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray claimed = "claimed\t" + by + '\t' + field(stem) + '\n';
    // NULs over the records of the claim before: the file holds this claim's records only.
    QByteArray bytes = claimed;
    const qint64 cover = qMax<qint64>(made ? kClaimLength : bytes.size(), s.used);
    if (bytes.size() < cover)
        bytes.append(qsizetype(cover - bytes.size()), '\0');
    if (!writeAt(s.fd, bytes, 0)) {
        *error = systemError(
            QStringLiteral("The claim %1 cannot be written").arg(QFile::decodeName(s.path)), errno,
            queueFolder);
        s.release();
        return nullptr;
    }
    // Of the programs that claim the order, one gets it. The file kept under the claim name of
    // a filed order goes straight to this one's: the name it left was nobody's to claim.
    const QByteArray pathNative = QFile::encodeName(path);
    const int err = s.claimName && s.path == pathNative ? 0 : moveNoReplace(s.path, pathNative);
    if (err != 0) {
        if (err != EEXIST)
            *error = systemError(QStringLiteral("The claim %1 cannot be made").arg(path), err,
                                 queueFolder);
        s.used = claimed.size();
        return nullptr;
    }
    std::unique_ptr<QueueClaim> claim(new QueueClaim(s.fd, queueFolder, path, stem, true));
    claim->m_end = claimed.size();
    s.fd = -1;
    // Given back under a name of its own (finish), never under the name it left.
    if (s.claimName) {
        s.path = s.own;
        s.claimName = false;
    }
    return claim;
}

std::unique_ptr<QueueClaim> QueueClaim::takeOver(const QString& queueFolder, const QString& stem) {
    const QString path = QDir(queueFolder).filePath(fileName(stem));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<QueueClaim> claim(new QueueClaim(fd, queueFolder, path, stem, false));
    if (!lockWhole(fd) || !isFileAt(fd, path))
        return nullptr;
    claim->read();
    return claim;
}

void QueueClaim::removeUnfinished(const QString& queueFolder) {
    removeUnfinished(queueFolder, QDir(queueFolder)
                                      .entryList({QStringLiteral(".*") + kUnfinishedSuffix},
                                                 QDir::Files | QDir::Hidden));
}

void QueueClaim::removeUnfinished(const QString& queueFolder, const QStringList& entryNames) {
    const QDir folder(queueFolder);
    for (const QString& name : entryNames) {
        if (!name.startsWith(u'.') || !name.endsWith(kUnfinishedSuffix, Qt::CaseInsensitive))
            continue;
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
    if (!writeAt(m_fd, line, off_t(m_end)))
        return false;
    m_end += line.size();
    return true;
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
    // The records end where the NULs of the file's unused length begin.
    while (at > 0 && bytes[qsizetype(at) - 1] == '\0')
        --at;
    bytes.truncate(qsizetype(at));
    m_end = at;
    // Only whole lines count: a line cut off by the end of its writer is not one.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    bool own = true;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "claimed") {
            // A file left with another order's records was never this order's claim.
            own = f.size() < 4 || unfield(f[3]) == m_stem;
            m_posting.reset();
            m_number.clear();
        } else if (!own) {
            continue;
        } else if (f[0] == "posting" && (f.size() == 6 || f.size() == 7)) {
            // Without the last field: written by the earlier version.
            m_posting = Posting{unfield(f[1]),
                                unfield(f[2]),
                                QDate::fromString(QString::fromLatin1(f[3]), Qt::ISODate),
                                QTime::fromString(QString::fromLatin1(f[4]), Qt::ISODate),
                                QString::fromLatin1(f[5]),
                                f.size() == 7 ? unfield(f[6]) : QString()};
        } else if (f[0] == "posted" && f.size() == 2) {
            m_number = unfield(f[1]);
        } else if (f[0] == "filed" && f.size() == 1) {
            m_filed = true;
        }
    }
    // Written over for another order (its program ended between the writing and the renaming
    // of the next claim): the order it served was filed.
    if (!own)
        m_filed = true;
}

QString QueueClaim::tokenOf(const QString& stem, const QByteArray& orderFile) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(stem.toUpper().toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(orderFile);
    return QString::fromLatin1(hash.result().first(16).toHex());
}

std::optional<QString> QueueClaim::tokenOfFile(const QString& stem, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return tokenOf(stem, bytes);
}

bool QueueClaim::recordPosting(const Posting& p) {
    QByteArray line = "posting\t" + field(p.customer) + '\t' + field(p.userId) + '\t' +
                      isoText(p.inputDate) + '\t' + isoText(p.inputTime) + '\t' +
                      p.total.toLatin1();
    if (!p.token.isEmpty())
        line += '\t' + field(p.token);
    // Not forced to the disk: should it be lost with the machine, the token made from the order
    // file finds the posting's row as well.
    if (!append(line + '\n'))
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
    // The name goes while the file is still held: a program waiting for the lock then finds it
    // gone. A claim made here keeps its file for the next one, which writes over its records.
    const QByteArray native = QFile::encodeName(m_path);
    Spare& s = spare();
    if (m_made && s.fd < 0 && s.folder == m_folder && moveNoReplace(native, s.path) == 0) {
        s.fd = m_fd;
        s.used = m_end;
        m_fd = -1;
        return;
    }
    ::unlink(native.constData());
    ::close(m_fd);
    m_fd = -1;
}

void QueueClaim::retire() {
    if (m_fd < 0)
        return;
    Spare& s = spare();
    // Marked filed first: should the program end now, the next start removes it unasked.
    if (!m_made || s.fd >= 0 || s.folder != m_folder || !append("filed\n")) {
        finish();
        return;
    }
    m_filed = true;
    s.path = QFile::encodeName(m_path);
    s.claimName = true;
    s.fd = m_fd;
    s.used = m_end;
    m_fd = -1;
}

void QueueClaim::releaseSpare() {
    spare().release();
}

}  // namespace handorder
