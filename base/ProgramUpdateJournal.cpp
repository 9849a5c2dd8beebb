#include "base/ProgramUpdateJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cerrno>

#include "base/ConfigPaths.h"
#include "base/FileMoves.h"
#include "base/ProgramInfo.h"
#include "base/ProgramUpdateSideFiles.h"

namespace ProgramUpdateJournal {

using namespace FileMoves;

namespace {

constexpr char kInstalledManifest[] = "installed.manifest";

QString absolute(const QString& programFolder, const QString& relative) {
    return programFolder + u'/' + relative;
}

QString journalPath(const QString& programFolder) {
    return absolute(programFolder, QLatin1String(kFileName));
}

QString copyPath(const QString& programFolder) {
    return absolute(programFolder, QLatin1String(kPlacedCopyName));
}

bool isToken(const QString& token) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    return hex.match(token).hasMatch();
}

// The digest that seals a journal's text: of the text of every other field.
QString digestOf(QJsonObject root) {
    root.remove(QLatin1String("digest"));
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(root).toJson(QJsonDocument::Compact),
                                 QCryptographicHash::Sha256)
            .toHex());
}

QByteArray textOf(const Journal& journal) {
    QJsonArray files;
    for (const Entry& e : journal.entries) {
        files.append(QJsonObject{{QLatin1String("target"), e.target},
                                 {QLatin1String("temporary"), e.temporary},
                                 {QLatin1String("kept"), e.kept},
                                 {QLatin1String("original"), e.existed},
                                 {QLatin1String("catalogue"), e.catalogued}});
    }
    QJsonObject root{{QLatin1String("token"), journal.token},
                     {QLatin1String("state"),
                      journal.placed ? QStringLiteral("placed") : QStringLiteral("begun")},
                     {QLatin1String("manifest"), QString::fromLatin1(journal.manifest.toBase64())},
                     {QLatin1String("count"), int(journal.entries.size())},
                     {QLatin1String("files"), files},
                     {QLatin1String("superseded"), QJsonArray::fromStringList(journal.superseded)}};
    root.insert(QLatin1String("digest"), digestOf(root));
    return QJsonDocument(root).toJson();
}

enum class Found { None, Read, Unreadable };

// Reads the journal at path; a journal that is cut short, changed, or names a path that leaves
// the program folder (also through a link in it) does not read.
Found read(const QString& programFolder, const QString& path, Journal& journal, QString& error) {
    if (!present(path))
        return Found::None;
    QByteArray text;
    QString why;
    if (!readWhole(path, text, why)) {
        error = QStringLiteral("its journal ") + path + QStringLiteral(" cannot be read (") + why +
                QStringLiteral(").");
        return Found::Unreadable;
    }
    error = QStringLiteral("its journal ") + path +
            QStringLiteral(" does not read: it is cut short or changed.");
    QJsonParseError parse{};
    const QJsonObject root = QJsonDocument::fromJson(text, &parse).object();
    if (parse.error != QJsonParseError::NoError ||
        root.value(QLatin1String("digest")).toString() != digestOf(root))
        return Found::Unreadable;
    journal.token = root.value(QLatin1String("token")).toString();
    const QString state = root.value(QLatin1String("state")).toString();
    journal.placed = state == u"placed";
    journal.manifest =
        QByteArray::fromBase64(root.value(QLatin1String("manifest")).toString().toLatin1());
    if (!isToken(journal.token) || (!journal.placed && state != u"begun"))
        return Found::Unreadable;
    const QJsonArray files = root.value(QLatin1String("files")).toArray();
    if (root.value(QLatin1String("count")).toInt(-1) != files.size())
        return Found::Unreadable;
    error = QStringLiteral("its journal ") + path +
            QStringLiteral(" names a file outside the program folder.");
    for (const QJsonValue& value : files) {
        const QJsonObject o = value.toObject();
        Entry e;
        e.target = o.value(QLatin1String("target")).toString();
        e.temporary = o.value(QLatin1String("temporary")).toString();
        e.kept = o.value(QLatin1String("kept")).toString();
        e.existed = o.value(QLatin1String("original")).toBool();
        e.catalogued = o.value(QLatin1String("catalogue")).toBool();
        // Side names are the run's own, so a journal never names a file to move or remove
        // beyond its targets and their side files.
        if (!SideFiles::isInside(programFolder, e.target) ||
            e.temporary != sideName(e.target, false, journal.token) ||
            e.kept != sideName(e.target, true, journal.token))
            return Found::Unreadable;
        journal.entries.append(e);
    }
    for (const QJsonValue& value : root.value(QLatin1String("superseded")).toArray()) {
        const QString side = value.toString();
        if (!SideFiles::isInside(programFolder, side) || !SideFiles::isSideFile(side) ||
            SideFiles::tokenOf(side) == journal.token)
            return Found::Unreadable;
        journal.superseded << side;
    }
    error.clear();
    return Found::Read;
}

// The words of a recovery that could not put the folder right: what happened, why, and what
// the user can do.
QString interruptedMessage(const QString& what, const QString& why, const QString& folder,
                           const QString& toDo) {
    return QStringLiteral("The last update of the programs was interrupted, and ") + what +
           QStringLiteral(": ") + why + QStringLiteral(" The programs in ") + folder +
           QStringLiteral(" may be a mix of old and new versions. ") + toDo;
}

QString failureMessage(const QString& folder, const QString& why) {
    return interruptedMessage(QStringLiteral("finishing or undoing it failed"), why, folder,
                              QStringLiteral("Put the cause right and run patchrun again."));
}

QString reinstallMessage(const QString& folder, const QString& why) {
    return interruptedMessage(
        QStringLiteral("it can be neither finished nor undone"), why, folder,
        QStringLiteral("Start patchrun and press \"Click here to start Updating\": it installs "
                       "the update from the update folder again."));
}

// The step of a write of the report catalogue that finds another writer at work.
constexpr char kCatalogueWait[] = "catalogue wait";

QString updateUnderWayText(const QString& folder) {
    return QStringLiteral("An update of the programs in ") + folder +
           QStringLiteral(" is being installed. This program starts once the update is done.");
}

QString folderBusyText(const QString& folder) {
    return QStringLiteral("Another program is looking at the programs in ") + folder +
           QStringLiteral(
               " as it starts, or finishing an update of them that was interrupted. This "
               "program starts once it is done.");
}

QString finishingText(const QString& folder) {
    return QStringLiteral("The last update of the programs in ") + folder +
           QStringLiteral(
               " was interrupted, and is being finished or undone. This program starts once "
               "that is done.");
}

QString catalogueWaitText(const QString& folder, const QString& reports) {
    return QStringLiteral("The last update of the programs in ") + folder +
           QStringLiteral(
               " was interrupted, and is being finished: it waits for another program that "
               "writes the list of the report programs in ") +
           reports + QStringLiteral(". This program starts once that is done.");
}

// Which of the side files named (relative to the program folder) are still there.
QStringList presentSideFiles(const QString& programFolder, const QStringList& sides) {
    QStringList left;
    for (const QString& side : sides) {
        if (present(absolute(programFolder, side)))
            left << side;
    }
    return left;
}

// Calls step (when set) with name before a change.
void at(const Step& step, const QString& name) {
    if (step)
        step(name);
}

// The digests the update's manifest lists ("<sha256 hex> <name>" lines), by file name in one
// letter case.
QHash<QString, QByteArray> listedDigests(const QByteArray& manifest) {
    QHash<QString, QByteArray> digests;
    for (const QByteArray& raw : manifest.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.indexOf(' ') != 64)
            continue;
        const QByteArray digest = QByteArray::fromHex(line.left(64));
        if (digest.size() == 32)
            digests.insert(QString::fromUtf8(line.mid(65)).toCaseFolded(), digest);
    }
    return digests;
}

QByteArray digestOfFile(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// The targets of an update past its mark that hold a file the update did not install (one
// copied to its place by hand since), by content against the manifest's digest: a copy made
// over the file writes into it, so its new name, a second name of it, is no sign. Finishing such
// an update would leave that file among the new ones and name the folder the new version.
QStringList notTheUpdates(const QString& programFolder, const Journal& journal,
                          const std::function<void()>& moving) {
    const QHash<QString, QByteArray> digests = listedDigests(journal.manifest);
    QStringList found;
    for (const Entry& e : journal.entries) {
        const QString target = absolute(programFolder, e.target);
        struct stat st {};
        // A target missing is placed from its new name by the roll forward.
        if (::lstat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const auto digest = digests.constFind(e.target.section(u'/', -1).toCaseFolded());
        if (digest == digests.cend())
            continue;
        // Read whole, a large file takes a while: the starts that wait see the check move on.
        moving();
        const QByteArray actual = digestOfFile(target);
        if (!actual.isEmpty() && actual != *digest)
            found << target;
    }
    return found;
}

void syncFolders(const QString& programFolder, const Journal& journal) {
    QSet<QString> folders{programFolder};
    for (const Entry& e : journal.entries)
        folders.insert(QFileInfo(absolute(programFolder, e.target)).absolutePath());
    for (const QString& folder : std::as_const(folders))
        syncFolder(folder);
}

}  // namespace

QString sideName(const QString& target, bool kept, const QString& token) {
    const qsizetype slash = target.lastIndexOf(u'/');
    return target.left(slash + 1) + u'.' + target.mid(slash + 1) +
           (kept ? QStringLiteral(".patchrun-old-") : QStringLiteral(".patchrun-new-")) + token;
}

QString putName(const QString& target, const QString& token) {
    const qsizetype slash = target.lastIndexOf(u'/');
    return target.left(slash + 1) + u'.' + target.mid(slash + 1) +
           QStringLiteral(".patchrun-put-") + token;
}

QString newToken() {
    quint32 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

bool write(const QString& programFolder, const Journal& journal, QString& error, const Step& step,
           const QString& label) {
    const QByteArray text = textOf(journal);
    if (journal.placed &&
        !writeWhole(copyPath(programFolder), text, error, step, label + QStringLiteral(" copy")))
        return false;
    return writeWhole(journalPath(programFolder), text, error, step, label);
}

bool remove(const QString& programFolder, QString& error, const Step& step, const QString& token) {
    // The copy of an earlier update marked placed, which the one now ending was to install
    // again, stays its record where this one put nothing right (it was undone).
    bool keepCopy = false;
    if (!token.isEmpty() && present(copyPath(programFolder))) {
        Journal copy;
        QString ignored;
        keepCopy = read(programFolder, copyPath(programFolder), copy, ignored) == Found::Read &&
                   copy.placed && copy.token != token;
    }
    // The copy goes first: a journal left alone is still the one record of the update.
    for (const QString& path : {copyPath(programFolder), journalPath(programFolder)}) {
        if (!present(path) || (keepCopy && path == copyPath(programFolder)))
            continue;
        at(step, path == journalPath(programFolder) ? QStringLiteral("remove journal")
                                                    : QStringLiteral("remove journal copy"));
        if (!unlinkIfPresent(path)) {
            error = errorText();
            return false;
        }
    }
    syncFolder(programFolder);
    return true;
}

bool syncFolder(const QString& folder) {
    return FileMoves::syncFolder(folder);
}

bool place(const QString& programFolder, const Entry& entry, QString& error, const Step& step) {
    const QString target = absolute(programFolder, entry.target);
    const QString put =
        absolute(programFolder, putName(entry.target, SideFiles::tokenOf(entry.temporary)));
    auto failed = [&] {
        error = errorText();
        return false;
    };
    if (entry.existed) {
        at(step, QStringLiteral("keep ") + entry.target);
        if (!linkNew(target, absolute(programFolder, entry.kept)))
            return failed();
    }
    at(step, QStringLiteral("link ") + entry.target);
    if (!linkNew(absolute(programFolder, entry.temporary), put))
        return failed();
    at(step, QStringLiteral("place ") + entry.target);
    // Where there was no original nothing is replaced; where there was one, its kept name holds
    // it, and the new file takes its place in one rename.
    if (!(entry.existed ? renameOver(put, target) : renameNew(put, target)))
        return failed();
    return true;
}

bool rollBack(const QString& programFolder, const Journal& journal, QStringList& failures,
              const Step& step, QStringList* foreign) {
    auto removeFile = [&](const QString& path, const QString& name) {
        if (!present(path))
            return;
        at(step, name);
        if (!unlinkIfPresent(path))
            failures << path + QStringLiteral(" could not be removed (") + errorText() +
                            QStringLiteral(").");
    };
    for (auto it = journal.entries.crbegin(); it != journal.entries.crend(); ++it) {
        const QString target = absolute(programFolder, it->target);
        const QString temporary = absolute(programFolder, it->temporary);
        const QString kept = absolute(programFolder, it->kept);
        const QString put = absolute(programFolder, putName(it->target, journal.token));
        // The new file placed is a second name of its temporary (or of its put name, which is
        // one of the temporary's).
        const bool placed = (present(temporary) && sameFile(target, temporary)) ||
                            (present(put) && sameFile(target, put));
        if (it->existed && present(kept)) {
            if (sameFile(target, kept)) {
                // The original is in place, under its kept name too.
                removeFile(kept, QStringLiteral("drop kept ") + it->target);
            } else if (!present(target) || placed) {
                at(step, QStringLiteral("restore ") + it->target);
                if (!renameOver(kept, target))
                    failures << QStringLiteral("The original of ") + target +
                                    QStringLiteral(" is kept as ") + kept +
                                    QStringLiteral(" and could not be put back (") + errorText() +
                                    QStringLiteral(").");
            } else {
                const QString note = QStringLiteral("The original of ") + target +
                                     QStringLiteral(" is kept as ") + kept +
                                     QStringLiteral(
                                         ", and the file at its place is not the "
                                         "update's.");
                // A file of its own there (copied back by hand) is put right by installing the
                // update again; anything else (a folder in the way) is not.
                struct stat st {};
                if (foreign && ::lstat(QFile::encodeName(target).constData(), &st) == 0 &&
                    S_ISREG(st.st_mode))
                    *foreign << note;
                else
                    failures << note;
                continue;
            }
        } else if (!it->existed && placed) {
            removeFile(target, QStringLiteral("remove new ") + it->target);
        }
        removeFile(put, QStringLiteral("clear put ") + it->target);
        removeFile(temporary, QStringLiteral("clear new ") + it->target);
    }
    syncFolders(programFolder, journal);
    return failures.isEmpty() && (!foreign || foreign->isEmpty());
}

bool rollForward(const QString& programFolder, const Journal& journal, QString& error,
                 const Step& step, QString* catalogueError) {
    auto removeFile = [&](const QString& path) {
        if (unlinkIfPresent(path))
            return true;
        error =
            path + QStringLiteral(" could not be removed (") + errorText() + QStringLiteral(").");
        return false;
    };
    // The temporaries go first, those of files with an original first of all: a kept original
    // without its temporary then shows, even with no journal left, that the update was past its
    // mark.
    QList<Entry> entries = journal.entries;
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return e.existed; });
    QMap<QString, QStringList> catalogued;
    for (const Entry& e : std::as_const(entries)) {
        const QString target = absolute(programFolder, e.target);
        const QString temporary = absolute(programFolder, e.temporary);
        const QString put = absolute(programFolder, putName(e.target, journal.token));
        // Every file is placed before the mark; a temporary still there with its target
        // missing would be one that was not, and it is placed now rather than lost.
        if (!present(target) && present(temporary)) {
            at(step, QStringLiteral("place ") + e.target);
            if (!renameNew(temporary, target)) {
                error = target + QStringLiteral(" could not be placed (") + errorText() +
                        QStringLiteral(").");
                return false;
            }
        }
        for (const QString& side : {put, temporary}) {
            if (!present(side))
                continue;
            at(step, (side == put ? QStringLiteral("clear put ") : QStringLiteral("clear new ")) +
                         e.target);
            if (!removeFile(side))
                return false;
        }
        if (e.catalogued) {
            const QFileInfo info(target);
            catalogued[info.absolutePath()] << info.fileName();
        }
    }
    for (const Entry& e : journal.entries) {
        const QString kept = absolute(programFolder, e.kept);
        if (present(kept)) {
            at(step, QStringLiteral("remove ") + e.target);
            if (!removeFile(kept))
                return false;
        }
    }
    for (const QString& side : journal.superseded) {
        if (!present(absolute(programFolder, side)))
            continue;
        at(step, QStringLiteral("supersede ") + side);
        if (!removeFile(absolute(programFolder, side)))
            return false;
    }
    syncFolders(programFolder, journal);
    // The desktop takes the report programs' records from the catalogue of the Reports folder
    // where it has one. A catalogue left stale costs its readers a read of the file (each entry
    // carries the file's stamp), never a wrong record, so its failure does not stop the update:
    // the old one stays, and the caller is told.
    if (!catalogued.isEmpty())
        at(step, QStringLiteral("catalogue"));
    for (auto it = catalogued.cbegin(); it != catalogued.cend(); ++it) {
        // It reads every program it catalogues, and syncs what it writes.
        const SlowCall slow;
        programinfo::CatalogueSteps steps;
        steps.waiting = [&] { at(step, QLatin1String(kCatalogueWait)); };
        steps.locked = [&] { at(step, QStringLiteral("catalogue locked")); };
        steps.beforeRename = [&] { at(step, QStringLiteral("catalogue rename")); };
        QString why;
        if (!programinfo::updateCatalogue(it.key(), it.value(), false, steps, &why) &&
            catalogueError && catalogueError->isEmpty())
            *catalogueError = why;
    }
    if (!writeWhole(absolute(programFolder, QLatin1String(kInstalledManifest)), journal.manifest,
                    error, step, QStringLiteral("manifest")))
        return false;
    at(step, QStringLiteral("finish"));
    return remove(programFolder, error, step, journal.token);
}

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

timespec changeTimeOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return st.st_mtim;
}

}  // namespace

Lock::Lock(const QString& programFolder, int patienceMs, const Waiting& waiting)
    : m_folder(programFolder) {
    m_fd = ::open(QFile::encodeName(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_unreadable = errno == EACCES;
        m_error = QStringLiteral("The program folder ") + programFolder +
                  (m_unreadable ? QStringLiteral(" cannot be read (")
                                : QStringLiteral(" cannot be opened (")) +
                  errorText() + QStringLiteral(").");
        return;
    }
    QElapsedTimer still;
    still.start();
    timespec seen = changeTimeOf(m_fd);
    bool told = false;
    for (;;) {
        m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        if (m_held || errno != EWOULDBLOCK)
            break;
        // Every step of the holder changes the folder: the wait lasts as long as it moves on.
        if (const timespec now = changeTimeOf(m_fd); !sameTime(now, seen)) {
            seen = now;
            still.restart();
        }
        // At each look: the start shows it once the wait is longer than another start's look.
        if (waiting) {
            waiting(present(journalPath(programFolder)) ? updateUnderWayText(programFolder)
                                                        : folderBusyText(programFolder));
            told = true;
        }
        if (still.elapsed() >= patienceMs)
            break;
        ::usleep(20000);
    }
    if (told)
        waiting(QString());
    if (m_held)
        markWhileSlow(m_fd);
    else if (patienceMs > 0 && !present(journalPath(programFolder)))
        m_error = QStringLiteral("Another program that looks at the programs in ") + programFolder +
                  QStringLiteral(
                      ", or finishes an interrupted update of them, has stopped moving on: it "
                      "may have stopped or hung.");
    else
        m_error = QStringLiteral("An update of the programs in ") + programFolder +
                  (patienceMs > 0 ? QStringLiteral(" is being installed, but it has stopped moving "
                                                   "on: its program may have stopped or hung.")
                                  : QStringLiteral(" is being installed right now."));
}

void Lock::moving() const {
    if (held())
        ::futimens(m_fd, nullptr);
}

Lock::~Lock() {
    if (held())
        markWhileSlow(-1);
    if (m_fd >= 0)
        ::close(m_fd);
}

Recovery recover(const Lock& lock, const Step& given, const Waiting& waiting) {
    const QString folder = lock.folder();
    // What the recovery does, told before each of its steps (the start's box shows it), so that
    // a step that then waits long for the disk or for the catalogue's turn has said so already.
    QString told;
    const auto tell = [&](const QString& text) {
        if (waiting && text != told)
            waiting(text);
        told = text;
    };
    const auto untell = qScopeGuard([&] { tell(QString()); });
    // Each step shows the starts that wait that the recovery moves on.
    const Step step = [&](const QString& name) {
        lock.moving();
        tell(name == QLatin1String(kCatalogueWait)
                 ? catalogueWaitText(folder,
                                     resolveCaseInsensitive(folder, QStringLiteral("Reports")))
                 : finishingText(folder));
        if (given)
            given(name);
    };
    Recovery recovery;
    auto failed = [&](const QString& why) {
        recovery.ok = false;
        recovery.message = failureMessage(folder, why);
        return recovery;
    };
    if (!lock.held()) {
        // A folder that cannot be read can be neither updated nor mended by this user; only
        // a journal in it (looked up by name) says an update was interrupted.
        if (lock.unreadable() && !present(journalPath(folder)) && !present(copyPath(folder)))
            return recovery;
        recovery.ok = false;
        recovery.message =
            lock.unreadable()
                ? lock.error() + QStringLiteral(
                                     " An update of its programs was interrupted, and "
                                     "it can be finished or undone only by a user who "
                                     "may read and change the folder: start patchrun "
                                     "as that user.")
            : lock.busy()
                ? lock.error() + QStringLiteral(" Start the program again once the update is done.")
                : lock.error();
        return recovery;
    }
    // What a killed whole-file write left; the file itself is still the one before.
    for (const char* name : {kFileName, kPlacedCopyName, kInstalledManifest}) {
        const QString writing = absolute(folder, QLatin1String(name) + QLatin1String(kWriting));
        if (present(writing)) {
            at(step, QStringLiteral("clear ") + QLatin1String(name) + QLatin1String(kWriting));
            unlinkIfPresent(writing);
        }
    }
    const auto moving = [&] { lock.moving(); };
    // What a killed write of the report catalogue left.
    if (const QString reports = resolveCaseInsensitive(folder, QStringLiteral("Reports"));
        isRealFolder(reports))
        programinfo::clearCatalogueLeftovers(
            reports, [&] { at(step, QStringLiteral("clear catalogue temporary")); });
    auto notFinished = [&](const QStringList& foreign) {
        recovery.ok = false;
        recovery.reinstall = true;
        recovery.leftovers = SideFiles::all(folder);
        recovery.message = reinstallMessage(
            folder,
            QStringLiteral("it was past the point where every new file was in place, but ") +
                foreign.join(QStringLiteral(", ")) +
                (foreign.size() == 1 ? QStringLiteral(" is not the file it installed")
                                     : QStringLiteral(" are not the files it installed")) +
                QStringLiteral(" (copied there since)."));
        return recovery;
    };
    Journal journal;
    Journal copy;
    QString error;
    QString copyError;
    const Found found = read(folder, journalPath(folder), journal, error);
    Found foundCopy = read(folder, copyPath(folder), copy, copyError);
    if (foundCopy == Found::Read && !copy.placed) {
        // Only a journal marked placed is ever copied.
        foundCopy = Found::Unreadable;
        copyError = QStringLiteral("its journal's copy ") + copyPath(folder) +
                    QStringLiteral(" is not marked placed.");
    }
    // Reading what it installed to check it takes a while for large programs.
    if (found == Found::Read || foundCopy == Found::Read)
        tell(finishingText(folder));
    if (found == Found::Read) {
        recovery.changed = true;
        if (journal.placed) {
            if (const QStringList foreign = notTheUpdates(folder, journal, moving);
                !foreign.isEmpty())
                return notFinished(foreign);
            if (!rollForward(folder, journal, error, step))
                return failed(error);
            return recovery;
        }
        // A copy of this run's beside its journal not marked placed is of a mark that was never
        // made; one of an earlier run's is the record of the update this one was installing
        // again, and stays.
        QStringList failures;
        QStringList foreign;
        if (!rollBack(folder, journal, failures, step, &foreign)) {
            if (!failures.isEmpty())
                return failed(failures.join(u' '));
            recovery.ok = false;
            recovery.reinstall = true;
            recovery.leftovers = SideFiles::all(folder);
            recovery.message = reinstallMessage(folder, foreign.join(u' '));
            return recovery;
        }
        // An earlier update marked placed, which this one was installing again, is finished
        // below from its copy.
        const bool copyToFinish = foundCopy == Found::Read && copy.token != journal.token;
        // Else one that was installing again what an earlier one left: undone, it leaves that
        // one's side files as they were, which only installing the update again puts right; its
        // journal, undone, stays their record (undoing it again changes nothing).
        if (const QStringList left = presentSideFiles(folder, journal.superseded);
            !copyToFinish && !left.isEmpty()) {
            recovery.ok = false;
            recovery.reinstall = true;
            recovery.leftovers = SideFiles::all(folder);
            recovery.message = reinstallMessage(
                folder, QStringLiteral("installing the update again, to put right an earlier "
                                       "update that was interrupted, was interrupted itself "
                                       "before its new files were in place, and the files the "
                                       "earlier one left (") +
                            left.join(QStringLiteral(", ")) + QStringLiteral(") are still there."));
            return recovery;
        }
        if (!remove(folder, error, step, journal.token))
            return failed(error);
        if (!copyToFinish)
            return recovery;
    }
    if (foundCopy == Found::Read) {
        // The journal is gone or does not read, but the update was marked placed.
        recovery.changed = true;
        if (const QStringList foreign = notTheUpdates(folder, copy, moving); !foreign.isEmpty())
            return notFinished(foreign);
        if (!rollForward(folder, copy, error, step))
            return failed(error);
        return recovery;
    }
    if (found == Found::Unreadable || foundCopy == Found::Unreadable) {
        recovery.ok = false;
        recovery.reinstall = true;
        recovery.leftovers = SideFiles::all(folder);
        recovery.message = reinstallMessage(folder, found == Found::Unreadable ? error : copyError);
        return recovery;
    }
    // No journal: what side files are left tell the rest.
    const SideFiles::Outcome outcome = SideFiles::recover(folder, step);
    recovery.changed = outcome.changed;
    if (!outcome.unresolved.isEmpty()) {
        recovery.ok = false;
        recovery.reinstall = true;
        recovery.leftovers = SideFiles::all(folder);
        recovery.message = reinstallMessage(
            folder, QStringLiteral("its journal is gone, and the files it left (") +
                        outcome.unresolved.join(QStringLiteral(", ")) +
                        QStringLiteral(") do not show how far it got."));
        return recovery;
    }
    if (!outcome.failures.isEmpty())
        return failed(outcome.failures.join(u' '));
    return recovery;
}

}  // namespace ProgramUpdateJournal
