#include "terminal/common/QueueFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>

#include "base/Clock.h"
#include "base/ConfigPaths.h"
#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "base/Windows1252.h"
#include "terminal/common/PairMoves.h"

namespace queue {

namespace {

const QString kCustomer = QStringLiteral("Customer");

QString in(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// A move that never replaces: an existing target is a failure. One rename on one file system;
// across file systems the shared move, which says so only once the file is whole at the
// target. The error text, else empty; *cause (when given) the errno of the failure.
QString moveFile(const QString& from, const QString& to, int* cause = nullptr) {
    QString error;
    if (FileMoves::moveNew(from, to, error))
        return {};
    if (cause)
        *cause = errno;
    return error;
}

FileStamp stampOf(const struct stat& st) {
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// The whole of an open file, read until a read finds its end; size is the file's size when it
// was looked at (-1: not looked at), which spares that last read (a file that grew meanwhile is
// read to its end). False with errno set when a read fails.
bool readRest(int fd, qint64 size, QByteArray& bytes) {
    bytes.resize(size >= 0 ? qsizetype(size) + 1 : 4096);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + 4096);
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        got += n;
        // A read short of what was asked at or past the size looked at is the end; the one
        // further read that would say so is spared.
        if (n == 0 || (size >= 0 && got >= size && got < bytes.size()))
            break;
    }
    bytes.truncate(got);
    return true;
}

// The mark of a save under way, beside the work files (movePair): a save that its program's end
// cut short is completed or undone by the next start (settleWorkFiles).
QString saveMarkOf(const QString& programFolder, int terminal) {
    return in(programFolder, u'.' + workOrderName(terminal) + QStringLiteral(".queueing"));
}

// The mark of a posted order's filing, beside its files in the queue folder.
QString filingMarkOf(const QString& queueFolder, const QString& stem) {
    return in(queueFolder, u'.' + stem + QStringLiteral(".filing"));
}

// A saved order enters the queue whole (movePair): without its order lines file nothing moves,
// and a customer file whose order lines file cannot follow goes back, so the queue never holds
// a customer file alone.
QString queueWorkPair(const QString& programFolder, int terminal, const QString& orderName,
                      const QString& customerName, int* cause) {
    const QString target = folderIn(programFolder, QLatin1String(kQueueFolder));
    return movePair(saveMarkOf(programFolder, terminal),
                    {resolveCaseInsensitive(programFolder, workCustomerName(terminal)),
                     resolveCaseInsensitive(programFolder, workOrderName(terminal)),
                     in(target, customerName), in(target, orderName)},
                    PairMark::Synced, cause);
}

// A voided order leaves what it can: each file is moved on its own.
QString voidWorkPair(const QString& programFolder, int terminal, const QString& orderName,
                     const QString& customerName) {
    const QString target = folderIn(programFolder, QLatin1String(kVoidFolder));
    const QString customerError =
        moveFile(resolveCaseInsensitive(programFolder, workCustomerName(terminal)),
                 in(target, customerName));
    const QString orderError = moveFile(
        resolveCaseInsensitive(programFolder, workOrderName(terminal)), in(target, orderName));
    return customerError.isEmpty() ? orderError : customerError;
}

}  // namespace

QString stamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString stampNow() {
    return stamp(Clock::now());
}

QString stem(const QString& stamp, int terminal) {
    return stamp + u'T' + QString::number(terminal);
}

QString workOrderName(int terminal) {
    return QStringLiteral("Terminal%1.txt").arg(terminal);
}
QString workCustomerName(int terminal) {
    return QStringLiteral("Terminal%1info.txt").arg(terminal);
}
QString queuedOrderName(const QString& stem) {
    return stem + QStringLiteral(".ord");
}
QString queuedCustomerName(const QString& stem) {
    return stem + QStringLiteral("info.crd");
}
QString savedOrderName(const QString& stem) {
    return stem + QStringLiteral(".txt");
}
QString savedCustomerName(const QString& stem) {
    return stem + QStringLiteral("info.txt");
}
QString backupOrderName(const QString& stem) {
    return stem + QStringLiteral(".bak");
}
QString backupCustomerName(const QString& stem) {
    return stem + QStringLiteral("info.bak");
}
QString voidOrderName(int terminal, const QString& stamp) {
    return QStringLiteral("Terminal%1_%2.txt").arg(terminal).arg(stamp);
}
QString voidCustomerName(int terminal, const QString& stamp) {
    return QStringLiteral("Terminal%1info_%2.txt").arg(terminal).arg(stamp);
}

QString stemOf(const QString& orderFileName) {
    return orderFileName.left(qMax<qsizetype>(0, orderFileName.size() - 4));
}

QString terminalOf(const QString& orderFileName) {
    const qsizetype t = orderFileName.indexOf(u'T');
    return t < 0 ? QString() : orderFileName.mid(t + 1, 1);
}

bool isOrderFileName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".ord"), Qt::CaseInsensitive);
}

QString folderIn(const QString& programFolder, const QString& folderName) {
    return resolveCaseInsensitive(programFolder, folderName);
}

namespace {

// A quantity of the plain form a terminal writes (digits, a point between digits, a minus; 15
// digits at most, no zero before others) read as the locale-free reading reads it: the double
// nearest the decimal. nullopt for every other form, which that reading takes itself.
std::optional<double> plainQuantity(QStringView text) {
    char ascii[24];
    const qsizetype n = text.size();
    if (n == 0 || n > qsizetype(sizeof ascii))
        return std::nullopt;
    qsizetype i = 0;
    int digits = 0;
    bool point = false;
    if (text[0] == u'-')
        ascii[i++] = '-';
    const qsizetype first = i;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !point && i > first && i + 1 < n) {
            point = true;
        } else {
            return std::nullopt;
        }
        ascii[i] = char(c);
    }
    if (digits == 0 || digits > 15 ||
        (text[first] == u'0' && first + 1 < n && text[first + 1] != u'.'))
        return std::nullopt;
    double value = 0;
    const auto read = std::from_chars(ascii, ascii + n, value);
    // A minus zero is left to the reading's own sign rules.
    if (read.ec != std::errc() || read.ptr != ascii + n || (value == 0 && first > 0))
        return std::nullopt;
    return value;
}

}  // namespace

OrderLine parseOrderLine(QStringView line) {
    OrderLine l;
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0) {
        l.item = line.toString();
        return l;
    }
    l.item = line.left(tab).toString();
    const QStringView quantity = line.mid(tab + 1).trimmed();
    if (const std::optional<double> plain = plainQuantity(quantity)) {
        l.quantity = *plain;
        return l;
    }
    bool ok = false;
    const double q = quantity.toDouble(&ok);
    l.quantity = ok ? q : 0;
    return l;
}

std::optional<QList<OrderLine>> readOrderLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return parseOrderLines(bytes);
}

QList<OrderLine> parseOrderLines(const QByteArray& bytes) {
    QList<OrderLine> lines;
    const QString text = windows1252::decode(bytes);
    // Read in place, line by line: only each line's item becomes a text of its own.
    const QStringView all(text);
    lines.reserve(all.count(u'\n') + 1);
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(at, end - at);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << parseOrderLine(line);
        at = end + 1;
    }
    return lines;
}

bool appendOrderLine(const QString& path, const QString& item, const QString& quantity,
                     WriteFailure* failure) {
    const QByteArray line = windows1252::encode(item + u'\t' + quantity) + "\r\n";
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    struct stat st {};
    bool ok = fd >= 0 && ::fstat(fd, &st) == 0 &&
              FileMoves::writeAll(fd, line.constData(), size_t(line.size()));
    int cause = errno;
    // A line the disk took only in part goes again: the next line starts where the last ended.
    if (!ok && fd >= 0 && st.st_size >= 0)
        (void)!::ftruncate(fd, st.st_size);
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        cause = errno;
        ok = false;
    }
    if (!ok && failure)
        *failure = {QStringLiteral("%1 could not be written: %2.")
                        .arg(path, FileMoves::causeText(cause, QFileInfo(path).absolutePath())),
                    cause};
    return ok;
}

bool writeCustomer(const QString& path, const OrderCustomer& customer, WriteFailure* failure) {
    // Both keys in one write: each write of the file waits for the disk.
    IniFile file(path);
    if (file.setValues(kCustomer, {{QStringLiteral("Number"), customer.number},
                                   {QStringLiteral("Name"), customer.name}}))
        return true;
    if (failure)
        *failure = {file.errorString(), file.diskFull() ? ENOSPC : EIO};
    return false;
}

std::optional<OrderCustomer> readCustomer(const QString& path) {
    // One opening and reading of the file for both keys: what is not a file (nothing there, a
    // folder) gives none, a file that cannot be read empty keys.
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            return std::nullopt;
    } else {
        const bool read = readRest(fd, -1, bytes);
        const int error = errno;
        ::close(fd);
        if (!read && error == EISDIR)
            return std::nullopt;
        if (!read)
            bytes.clear();
    }
    const IniFile file = IniFile::ofBytes(path, bytes);
    return OrderCustomer{file.value(kCustomer, QStringLiteral("Number")),
                         file.value(kCustomer, QStringLiteral("Name"))};
}

FileStamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

std::optional<FileStamp> regularFileStamp(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

OrderFileRead readOrderFile(const QString& path, qint64 maxSize) {
    OrderFileRead r;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
    } else {
        r.stamp = stampOf(st);
        QByteArray bytes;
        if (S_ISDIR(st.st_mode))
            r.error = EISDIR;
        else if (st.st_size <= maxSize && !readRest(fd, st.st_size, bytes))
            r.error = errno;
        else if (st.st_size <= maxSize)
            r.bytes = std::move(bytes);
    }
    ::close(fd);
    return r;
}

QString queueWorkFiles(const QString& programFolder, int terminal, const QString& stamp,
                       int* cause) {
    const QString s = stem(stamp, terminal);
    return queueWorkPair(programFolder, terminal, queuedOrderName(s), queuedCustomerName(s), cause);
}

void settleWorkFiles(const QString& programFolder, int terminal) {
    // Moves of a work file cut short without the save's mark (a folder too full for it).
    for (const QString& name : {workOrderName(terminal), workCustomerName(terminal)})
        FileMoves::settleMove(QDir(programFolder).filePath(name));
    settlePair(saveMarkOf(programFolder, terminal));
}

QString voidWorkFiles(const QString& programFolder, int terminal, const QString& stamp) {
    return voidWorkPair(programFolder, terminal, voidOrderName(terminal, stamp),
                        voidCustomerName(terminal, stamp));
}

Filing filePostedOrder(const QString& programFolder, const QString& stem, QString* error) {
    const QString queueFolder = folderIn(programFolder, QLatin1String(kQueueFolder));
    const QString saved = folderIn(programFolder, QLatin1String(kSavedFolder));
    return filePostedPair(
        queueFolder, saved,
        QFileInfo(resolveCaseInsensitive(queueFolder, queuedOrderName(stem))).fileName(),
        QFileInfo(resolveCaseInsensitive(queueFolder, queuedCustomerName(stem))).fileName(), error);
}

Filing filePostedPair(const QString& queueFolder, const QString& savedFolder,
                      const QString& orderName, const QString& customerName, QString* error) {
    const QString stem = stemOf(orderName);
    // A name no longer spelled as it was found is looked for again.
    const auto found = [&queueFolder](const QString& name) {
        const QString path = in(queueFolder, name);
        return FileMoves::present(path) ? path : resolveCaseInsensitive(queueFolder, name);
    };
    const QString orderFrom = found(orderName);
    QString customerFrom = found(customerName);
    // Without its customer file (gone since it was listed) the order lines file moves alone.
    if (!FileMoves::present(customerFrom))
        customerFrom.clear();
    const auto pairIn = [&](const QString& folder, const QString& customer, const QString& order) {
        return FilePair{customerFrom, orderFrom,
                        customerFrom.isEmpty() ? QString() : in(folder, customer),
                        in(folder, order)};
    };
    // Both files into the saved folder, else both under their backup names in the queue: the
    // pair is never split between the two.
    const QString mark = filingMarkOf(queueFolder, stem);
    const QString why =
        movePair(mark, pairIn(savedFolder, savedCustomerName(stem), savedOrderName(stem)),
                 PairMark::Written);
    if (why.isEmpty())
        return Filing::Saved;
    if (error)
        *error = why;
    return movePair(mark, pairIn(queueFolder, backupCustomerName(stem), backupOrderName(stem)),
                    PairMark::Written)
                   .isEmpty()
               ? Filing::Backup
               : Filing::Failed;
}

namespace {

// The stem of a queue folder file of an order (queued, or under a backup name); empty for
// another name.
QString stemOfQueueFile(const QString& name) {
    for (const QString& suffix : {QStringLiteral("info.crd"), QStringLiteral("info.bak"),
                                  QStringLiteral(".ord"), QStringLiteral(".bak")})
        if (name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size())
            return name.chopped(suffix.size());
    return {};
}

// The name a move's mark (FileMoves::kMoving) is of: the name of the file it moves; empty for
// another name.
QString movedByMark(const QString& name) {
    const QLatin1String moving(FileMoves::kMoving);
    if (!name.startsWith(u'.') || !name.endsWith(moving) || name.size() <= moving.size() + 1)
        return {};
    return name.mid(1, name.size() - 1 - moving.size());
}

const QString kFilingSuffix = QStringLiteral(".filing");

}  // namespace

QStringList stemsCutShort(const FolderListing& queueListing) {
    QStringList stems;
    const auto add = [&stems](const QString& stem) {
        if (!stem.isEmpty() && !stems.contains(stem, Qt::CaseInsensitive))
            stems << stem;
    };
    for (const QString& name : queueListing.names()) {
        if (name.startsWith(u'.') && name.endsWith(kFilingSuffix))
            add(name.mid(1, name.size() - 1 - kFilingSuffix.size()));
        else if (const QString moved = movedByMark(name); !moved.isEmpty())
            add(stemOfQueueFile(moved));
        else if (name.endsWith(QLatin1String("info.crd"), Qt::CaseInsensitive) &&
                 queueListing.entryLike(queuedOrderName(stemOfQueueFile(name))).isEmpty())
            add(stemOfQueueFile(name));
    }
    return stems;
}

void settlePostedPair(const QString& queueFolder, const QString& savedFolder, const QString& stem) {
    const FolderListing before = FolderListing::read(queueFolder);
    // What tells of a move cut short: the filing's mark, and the marks of its files' own moves
    // (left without the filing's mark by a folder too full for it, or by an earlier version).
    const QString mark = before.entryLike(QFileInfo(filingMarkOf(queueFolder, stem)).fileName());
    QStringList moved;
    for (const QString& name : before.names()) {
        const QString file = movedByMark(name);
        if (!file.isEmpty() && stemOfQueueFile(file).compare(stem, Qt::CaseInsensitive) == 0)
            moved << file;
    }
    const bool cutShort = !mark.isEmpty() || !moved.isEmpty();
    if (cutShort) {
        if (!mark.isEmpty())
            settlePair(in(queueFolder, mark));
        for (const QString& file : std::as_const(moved))
            FileMoves::settleMove(in(queueFolder, file));
        // What copies into the saved folder left there.
        const FolderListing saved = FolderListing::read(savedFolder);
        const QString prefixes[] = {u'.' + savedOrderName(stem) + u'.',
                                    u'.' + savedCustomerName(stem) + u'.'};
        for (const QString& name : saved.names())
            for (const QString& prefix : prefixes)
                if (name.startsWith(prefix, Qt::CaseInsensitive) &&
                    name.endsWith(QLatin1String(FileMoves::kPart)))
                    FileMoves::unlinkIfPresent(in(savedFolder, name));
    }
    // A customer file left in the queue behind its order lines file, already filed (the earlier
    // version filed the order lines file first): it follows, so that the pair is in one place.
    const FolderListing queued = cutShort ? FolderListing::read(queueFolder) : before;
    const QString customer = queued.entryLike(queuedCustomerName(stem));
    if (customer.isEmpty() || !queued.entryLike(queuedOrderName(stem)).isEmpty())
        return;
    QString ignored;
    if (FileMoves::present(in(savedFolder, savedOrderName(stem))) &&
        !FileMoves::present(in(savedFolder, savedCustomerName(stem))))
        FileMoves::moveNew(in(queueFolder, customer), in(savedFolder, savedCustomerName(stem)),
                           ignored);
    else if (!queued.entryLike(backupOrderName(stem)).isEmpty() &&
             queued.entryLike(backupCustomerName(stem)).isEmpty())
        FileMoves::moveNew(in(queueFolder, customer), in(queueFolder, backupCustomerName(stem)),
                           ignored);
}

QStringList listQueuedOrderFiles(const QString& queueFolder) {
    return FolderListing::read(queueFolder).orderFiles();
}

FolderListing FolderListing::read(const QString& folder) {
    FolderListing listing;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return listing;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            // A file system that does not say in the folder: the entry itself, not followed.
            struct stat st {};
            regular =
                ::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        bool exact = true;
        listing.m_names << readableName(name, &exact);
        listing.m_regular << regular;
        listing.m_unreadable << !exact;
    }
    ::closedir(dir);
    for (const QString& name : std::as_const(listing.m_names)) {
        listing.m_exact.insert(name);
        QString& first = listing.m_folded[name.toCaseFolded()];
        if (first.isEmpty() || name < first)
            first = name;
    }
    return listing;
}

QStringList FolderListing::orderFiles() const {
    QStringList names;
    for (qsizetype i = 0; i < m_names.size(); ++i)
        // Order files only: no links or folders.
        if (m_regular[i] && !m_unreadable[i] && isOrderFileName(m_names[i]))
            names << m_names[i];
    return names;
}

QStringList FolderListing::unreadableOrderFiles() const {
    QStringList names;
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_regular[i] && m_unreadable[i] && isOrderFileName(m_names[i]))
            names << m_names[i];
    return names;
}

QString readableName(QByteArrayView name, bool* exact) {
    if (exact)
        *exact = true;
    // Names of plain letters, as the programs give them, need no look at their bytes.
    if (std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(name);
    const QString text = QFile::decodeName(name.toByteArray());
    if (QFile::encodeName(text) == name)
        return text;
    if (exact)
        *exact = false;
    // Each character that is UTF-8 taken as it is, each byte that is not shown by its value.
    QString out;
    for (qsizetype i = 0; i < name.size();) {
        const uchar c = uchar(name[i]);
        const qsizetype length = c < 0x80         ? 1
                                 : (c >> 5) == 6  ? 2
                                 : (c >> 4) == 14 ? 3
                                 : (c >> 3) == 30 ? 4
                                                  : 0;
        if (length > 0 && i + length <= name.size()) {
            const QByteArrayView piece = name.sliced(i, length);
            const QString one = QString::fromUtf8(piece);
            if (one.toUtf8() == piece && !one.contains(QChar::ReplacementCharacter)) {
                out += one;
                i += length;
                continue;
            }
        }
        out +=
            QStringLiteral("\\x") + QString::number(uint(c), 16).rightJustified(2, u'0').toUpper();
        ++i;
    }
    return out;
}

QString FolderListing::entryLike(const QString& name) const {
    if (m_exact.contains(name))
        return name;
    return m_folded.value(name.toCaseFolded());
}

}  // namespace queue
