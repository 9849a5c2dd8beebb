#include "terminal/common/PairMoves.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>

#include "base/FileMoves.h"
#include "terminal/common/QueueFiles.h"

namespace queue {

namespace {

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// Writes the mark; false when it cannot be (the move goes on without it).
bool writeMark(const QString& mark, const FilePair& pair, PairMark kept) {
    QByteArray text;
    for (const QString& path : {pair.customerFrom, pair.orderFrom, pair.customerTo, pair.orderTo})
        text += QFile::encodeName(path) + '\n';
    const int fd = ::open(QFile::encodeName(mark).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = FileMoves::writeAll(fd, text.constData(), size_t(text.size())) &&
              (kept == PairMark::Written || ::fsync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    if (ok && kept == PairMark::Synced)
        FileMoves::syncFolder(folderOf(mark));
    if (!ok)
        FileMoves::unlinkIfPresent(mark);
    return ok;
}

// Removes what a copy cut short left of a file to go to path: its hidden temporaries.
void removeTemporariesOf(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = u'.' + info.fileName() + u'.';
    const FolderListing listing = FolderListing::read(info.absolutePath());
    for (const QString& name : listing.names())
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(FileMoves::kPart)))
            FileMoves::unlinkIfPresent(info.absolutePath() + u'/' + name);
}

// Why nothing moves: the sentence of the file moves, and errno set to cause.
QString refused(const QString& text, int error, int* cause) {
    if (cause)
        *cause = error;
    errno = error;
    return text;
}

}  // namespace

QString movePair(const QString& mark, const FilePair& pair, PairMark kept, int* cause) {
    const bool alone = pair.customerFrom.isEmpty();
    // Nothing moves unless all of it can: the sources there, the targets free (a settle would
    // take a file that was there before for one of the move's own).
    if (!QFileInfo(pair.orderFrom).isFile())
        return refused(QStringLiteral("%1 does not exist.").arg(pair.orderFrom), ENOENT, cause);
    if (!alone && !FileMoves::present(pair.customerFrom))
        return refused(QStringLiteral("%1 does not exist.").arg(pair.customerFrom), ENOENT, cause);
    for (const QString& target : {pair.customerTo, pair.orderTo})
        if (!target.isEmpty() && FileMoves::present(target))
            return refused(QStringLiteral("%1 exists already.").arg(target), EEXIST, cause);
    const bool marked = writeMark(mark, pair, kept);
    const auto unmark = [&] {
        if (marked)
            FileMoves::unlinkIfPresent(mark);
    };
    FileMoves::reachMoveStep("pair");
    QString error;
    // Across file systems the customer file is copied: its source goes once the order lines
    // file has followed, so that a failure leaves both sources whole.
    const bool copied = !alone && !FileMoves::sameFileSystem(folderOf(pair.customerFrom),
                                                             folderOf(pair.customerTo));
    if (!alone && (copied ? !FileMoves::copyNew(pair.customerFrom, pair.customerTo, error)
                          : !FileMoves::moveNew(pair.customerFrom, pair.customerTo, error))) {
        const int why = errno;
        unmark();
        return refused(error, why, cause);
    }
    FileMoves::reachMoveStep("pair order");
    if (!FileMoves::moveNew(pair.orderFrom, pair.orderTo, error)) {
        const int why = errno;
        // The customer file goes back: never in the target alone.
        if (copied) {
            FileMoves::unlinkIfPresent(pair.customerTo);
        } else if (!alone) {
            QString ignored;
            FileMoves::moveNew(pair.customerTo, pair.customerFrom, ignored);
        }
        unmark();
        return refused(error, why, cause);
    }
    if (copied) {
        FileMoves::reachMoveStep("pair source");
        FileMoves::unlinkIfPresent(pair.customerFrom);
    }
    FileMoves::reachMoveStep("pair unmark");
    unmark();
    return {};
}

void settlePair(const QString& mark) {
    QByteArray text;
    QString ignored;
    if (!FileMoves::present(mark) || !FileMoves::readWhole(mark, text, ignored))
        return;
    // A mark cut short was written before anything of the move moved.
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() > 4) {
        const QString customerFrom = QFile::decodeName(lines[0]);
        const QString orderFrom = QFile::decodeName(lines[1]);
        const QString customerTo = QFile::decodeName(lines[2]);
        const QString orderTo = QFile::decodeName(lines[3]);
        const bool alone = customerFrom.isEmpty();
        // Each file's own move across file systems first: it is then in one place.
        FileMoves::settleMove(orderFrom);
        if (!alone)
            FileMoves::settleMove(customerFrom);
        removeTemporariesOf(orderTo);
        if (!alone)
            removeTemporariesOf(customerTo);
        // The order lines file moves last, and only whole: once it has left its source (or is
        // at its target), the pair has moved, and the customer file's source goes.
        if (FileMoves::present(orderTo) || !FileMoves::present(orderFrom)) {
            if (FileMoves::present(orderTo))
                FileMoves::unlinkIfPresent(orderFrom);
            if (!alone && FileMoves::present(customerFrom)) {
                if (FileMoves::present(customerTo))
                    FileMoves::unlinkIfPresent(customerFrom);
                else
                    FileMoves::moveNew(customerFrom, customerTo, ignored);
            }
        } else if (!alone && FileMoves::present(customerFrom)) {
            FileMoves::unlinkIfPresent(customerTo);
        } else if (!alone) {
            // Renamed on one file system: back where it came from.
            FileMoves::moveNew(customerTo, customerFrom, ignored);
        }
    }
    FileMoves::unlinkIfPresent(mark);
}

}  // namespace queue
