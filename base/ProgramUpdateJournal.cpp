#include "base/ProgramUpdateJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/ConfigPaths.h"
#include "base/FolderEntries.h"
#include "base/ProgramInfo.h"

namespace ProgramUpdateJournal {

namespace {

constexpr char kInstalledManifest[] = "installed.manifest";
constexpr int kStartPatienceMs = 5000;
// The temporary name of a file written whole; only ever a leftover of a killed write.
constexpr char kWriting[] = ".patchrun-tmp";

QString errorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool present(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

bool unlinkIfPresent(const QString& path) {
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(native(from).constData(), native(to).constData()) == 0;
}

// A rename that fails rather than replace an existing file.
bool renameNew(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

QString journalPath(const QString& programFolder) {
    return programFolder + u'/' + QLatin1String(kFileName);
}

// Writes data to path whole: a crash leaves the old file or the new one, and at most the
// temporary beside it, which recover() removes.
bool writeWhole(const QString& path, const QByteArray& data, QString& error, const Step& step,
                const QString& label) {
    const QString writing = path + QLatin1String(kWriting);
    if (step)
        step(label);
    const int fd =
        ::open(native(writing).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errorText();
        return false;
    }
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    bool ok = done == data.size() && ::fsync(fd) == 0;
    if (!ok)
        error = errorText();
    if (::close(fd) != 0 && ok) {
        error = errorText();
        ok = false;
    }
    if (ok && step)
        step(label + QStringLiteral(" rename"));
    if (ok && !renameOver(writing, path)) {
        error = errorText();
        ok = false;
    }
    if (!ok) {
        unlinkIfPresent(writing);
        return false;
    }
    // Once renamed the file is written; the folder's sync only makes it last a power cut.
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

// A path below the program folder that leaves it nowhere.
bool isInside(const QString& relative) {
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(u'\\'))
        return false;
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return parts.size() <= 2;
}

bool isToken(const QString& token) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    return hex.match(token).hasMatch();
}

enum class Found { None, Read, Unreadable };

Found read(const QString& programFolder, Journal& journal, QString& error) {
    QFile file(journalPath(programFolder));
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return Found::None;
        error = file.errorString();
        return Found::Unreadable;
    }
    QJsonParseError parse{};
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &parse).object();
    error = QStringLiteral("the journal ") + file.fileName() + QStringLiteral(" does not read");
    if (parse.error != QJsonParseError::NoError)
        return Found::Unreadable;
    journal.token = root.value(QLatin1String("token")).toString();
    const QString state = root.value(QLatin1String("state")).toString();
    journal.placed = state == u"placed";
    journal.manifest =
        QByteArray::fromBase64(root.value(QLatin1String("manifest")).toString().toLatin1());
    if (!isToken(journal.token) || (!journal.placed && state != u"begun"))
        return Found::Unreadable;
    for (const QJsonValue& value : root.value(QLatin1String("files")).toArray()) {
        const QJsonObject o = value.toObject();
        Entry e;
        e.target = o.value(QLatin1String("target")).toString();
        e.temporary = o.value(QLatin1String("temporary")).toString();
        e.kept = o.value(QLatin1String("kept")).toString();
        e.existed = o.value(QLatin1String("original")).toBool();
        e.catalogued = o.value(QLatin1String("catalogue")).toBool();
        // Side names are the run's own, so a journal never names a file to move or remove
        // beyond its targets and their side files.
        if (!isInside(e.target) || e.temporary != sideName(e.target, false, journal.token) ||
            e.kept != sideName(e.target, true, journal.token))
            return Found::Unreadable;
        journal.entries.append(e);
    }
    error.clear();
    return Found::Read;
}

QString absolute(const QString& programFolder, const QString& relative) {
    return programFolder + u'/' + relative;
}

// A side file of a run without journal: ".<name>.patchrun-new-<hex>" or "-old-".
const QRegularExpression& sideFilePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.patchrun-(new|old)-[0-9a-f]{16}$"));
    return pattern;
}

// Clears the side files that an update without journal left in folder: new files go, a kept
// original goes back where its target is missing, else it goes too.
bool clearSideFiles(const QString& folder, QStringList& failures, bool& changed) {
    // Every program's start looks here: the names are listed without a look at each entry, and
    // only a name that can be a side file is matched and looked at.
    QStringList names;
    forEachFolderEntry(folder, [&](int, const char* name) {
        if (name[0] == '.' && std::strstr(name, ".patchrun-"))
            names.append(QFile::decodeName(name));
    });
    names.sort();
    for (const QString& name : std::as_const(names)) {
        const QRegularExpressionMatch m = sideFilePattern().match(name);
        if (!m.hasMatch())
            continue;
        const QString side = folder + u'/' + name;
        if (QFileInfo(side).isDir())
            continue;
        const QString target = folder + u'/' + m.captured(1);
        if (m.captured(2) == u"old" && !present(target)) {
            if (renameNew(side, target))
                changed = true;
            else
                failures << QStringLiteral("The original of ") + target +
                                QStringLiteral(" is kept as ") + side +
                                QStringLiteral(" and could not be put back (") + errorText() +
                                QStringLiteral(").");
        } else if (!unlinkIfPresent(side)) {
            failures << side + QStringLiteral(" could not be removed (") + errorText() +
                            QStringLiteral(").");
        }
    }
    return failures.isEmpty();
}

QString failureMessage(const QString& folder, const QString& why) {
    return QStringLiteral(
               "The last update of the programs was interrupted, and finishing or "
               "undoing it failed: ") +
           why + QStringLiteral(" The programs in ") + folder +
           QStringLiteral(
               " may be a mix of old and new versions. Put the cause right and run "
               "patchrun again.");
}

// Whether a file of folder that this process has mapped (its executable, a library) is no
// longer the file at its path.
bool runsReplacedFile(const QString& folder) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    const QByteArray prefix = native(folder) + '/';
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // address perms offset device inode path
        const qsizetype at = line.indexOf(" " + prefix);
        if (at < 0)
            continue;
        const QList<QByteArray> fields = line.left(at).simplified().split(' ');
        if (fields.size() != 5)
            continue;
        const QByteArray path = line.mid(at + 1);
        struct stat st {};
        if (::stat(path.constData(), &st) != 0 || st.st_ino != fields.at(4).toULongLong())
            return true;  // also "path (deleted)"
    }
    return false;
}

}  // namespace

QString sideName(const QString& target, bool kept, const QString& token) {
    const qsizetype slash = target.lastIndexOf(u'/');
    return target.left(slash + 1) + u'.' + target.mid(slash + 1) +
           (kept ? QStringLiteral(".patchrun-old-") : QStringLiteral(".patchrun-new-")) + token;
}

QString newToken() {
    quint32 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

bool write(const QString& programFolder, const Journal& journal, QString& error, const Step& step,
           const QString& label) {
    QJsonArray files;
    for (const Entry& e : journal.entries) {
        files.append(QJsonObject{{QLatin1String("target"), e.target},
                                 {QLatin1String("temporary"), e.temporary},
                                 {QLatin1String("kept"), e.kept},
                                 {QLatin1String("original"), e.existed},
                                 {QLatin1String("catalogue"), e.catalogued}});
    }
    const QJsonObject root{
        {QLatin1String("token"), journal.token},
        {QLatin1String("state"),
         journal.placed ? QStringLiteral("placed") : QStringLiteral("begun")},
        {QLatin1String("manifest"), QString::fromLatin1(journal.manifest.toBase64())},
        {QLatin1String("files"), files}};
    return writeWhole(journalPath(programFolder), QJsonDocument(root).toJson(), error, step, label);
}

bool remove(const QString& programFolder, QString& error) {
    if (!unlinkIfPresent(journalPath(programFolder))) {
        error = errorText();
        return false;
    }
    syncFolder(programFolder);
    return true;
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

void syncFolders(const QString& programFolder, const Journal& journal) {
    QSet<QString> folders{programFolder};
    for (const Entry& e : journal.entries)
        folders.insert(QFileInfo(absolute(programFolder, e.target)).absolutePath());
    for (const QString& folder : std::as_const(folders))
        syncFolder(folder);
}

}  // namespace

bool place(const QString& programFolder, const Entry& entry, QString& error, const Step& step) {
    const QString target = absolute(programFolder, entry.target);
    if (entry.existed) {
        if (step)
            step(QStringLiteral("keep ") + entry.target);
        if (!renameNew(target, absolute(programFolder, entry.kept))) {
            error = errorText();
            return false;
        }
    }
    if (step)
        step(QStringLiteral("place ") + entry.target);
    if (!renameNew(absolute(programFolder, entry.temporary), target)) {
        error = errorText();
        return false;
    }
    return true;
}

bool rollBack(const QString& programFolder, const Journal& journal, QStringList& failures) {
    for (auto it = journal.entries.crbegin(); it != journal.entries.crend(); ++it) {
        const QString target = absolute(programFolder, it->target);
        const QString temporary = absolute(programFolder, it->temporary);
        const QString kept = absolute(programFolder, it->kept);
        if (it->existed) {
            // A kept original means its target is the new file or, between the two moves of
            // its placement, missing: either way the original goes back over it.
            if (present(kept)) {
                if (!renameOver(kept, target))
                    failures << QStringLiteral("The original of ") + target +
                                    QStringLiteral(" is kept as ") + kept + u'.';
            }
        } else if (!present(temporary) && present(target)) {
            // A file that had no original is placed exactly when its temporary is gone.
            if (!unlinkIfPresent(target))
                failures << target + QStringLiteral(" could not be removed (") + errorText() +
                                QStringLiteral(").");
        }
        if (!unlinkIfPresent(temporary))
            failures << temporary + QStringLiteral(" could not be removed (") + errorText() +
                            QStringLiteral(").");
    }
    syncFolders(programFolder, journal);
    return failures.isEmpty();
}

bool rollForward(const QString& programFolder, const Journal& journal, QString& error,
                 const Step& step) {
    QMap<QString, QStringList> catalogued;
    for (const Entry& e : journal.entries) {
        const QString target = absolute(programFolder, e.target);
        const QString temporary = absolute(programFolder, e.temporary);
        const QString kept = absolute(programFolder, e.kept);
        // Every file is placed before the mark; a temporary still there with its target
        // missing would be one that was not, and it is placed now rather than lost.
        if (!present(target) && present(temporary) && !renameNew(temporary, target)) {
            error = target + QStringLiteral(" could not be placed (") + errorText() +
                    QStringLiteral(").");
            return false;
        }
        if (present(kept)) {
            if (step)
                step(QStringLiteral("remove ") + e.target);
            if (!unlinkIfPresent(kept)) {
                error = kept + QStringLiteral(" could not be removed (") + errorText() +
                        QStringLiteral(").");
                return false;
            }
        }
        if (!unlinkIfPresent(temporary)) {
            error = temporary + QStringLiteral(" could not be removed (") + errorText() +
                    QStringLiteral(").");
            return false;
        }
        if (e.catalogued) {
            const QFileInfo info(target);
            catalogued[info.absolutePath()] << info.fileName();
        }
    }
    syncFolders(programFolder, journal);
    // The desktop takes the report programs' records from the catalogue of the Reports folder
    // where it has one. A catalogue left stale costs its readers a read of the file (each entry
    // carries the file's stamp), never a wrong record, so its failure does not stop the update.
    if (!catalogued.isEmpty() && step)
        step(QStringLiteral("catalogue"));
    for (auto it = catalogued.cbegin(); it != catalogued.cend(); ++it)
        programinfo::updateCatalogue(it.key(), it.value(), false);
    if (!writeWhole(absolute(programFolder, QLatin1String(kInstalledManifest)), journal.manifest,
                    error, step, QStringLiteral("manifest")))
        return false;
    if (step)
        step(QStringLiteral("finish"));
    return remove(programFolder, error);
}

Lock::Lock(const QString& programFolder, int patienceMs) : m_folder(programFolder) {
    m_fd = ::open(native(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = QStringLiteral("The program folder ") + programFolder +
                  QStringLiteral(" cannot be opened (") + errorText() + QStringLiteral(").");
        return;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        if (m_held || errno != EWOULDBLOCK || waited.elapsed() >= patienceMs)
            break;
        ::usleep(20000);
    }
    if (!m_held)
        m_error = QStringLiteral("An update of the programs in ") + programFolder +
                  QStringLiteral(" is being installed right now.");
}

Lock::~Lock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

Recovery recover(const Lock& lock) {
    Recovery recovery;
    const QString folder = lock.folder();
    auto failed = [&](const QString& why) {
        recovery.ok = false;
        recovery.message = failureMessage(folder, why);
        return recovery;
    };
    if (!lock.held()) {
        recovery.ok = false;
        recovery.message =
            lock.error() + QStringLiteral(" Start the program again once the update is done.");
        return recovery;
    }
    // What a killed whole-file write left; the file itself is still the one before.
    for (const QString& name :
         {QString::fromLatin1(kFileName), QString::fromLatin1(kInstalledManifest)})
        unlinkIfPresent(absolute(folder, name + QLatin1String(kWriting)));
    Journal journal;
    QString error;
    switch (read(folder, journal, error)) {
        case Found::Unreadable:
            return failed(error + u'.');
        case Found::Read: {
            recovery.changed = true;
            if (journal.placed) {
                if (!rollForward(folder, journal, error))
                    return failed(error);
                return recovery;
            }
            QStringList failures;
            if (!rollBack(folder, journal, failures) || !remove(folder, error))
                return failed(failures.isEmpty() ? error : failures.join(u' '));
            return recovery;
        }
        case Found::None:
            break;
    }
    QStringList failures;
    clearSideFiles(folder, failures, recovery.changed);
    const QString reports = resolveCaseInsensitive(folder, QStringLiteral("Reports"));
    if (QFileInfo(reports).isDir())
        clearSideFiles(reports, failures, recovery.changed);
    if (!failures.isEmpty())
        return failed(failures.join(u' '));
    return recovery;
}

Recovery recoverAtStart(char** argv) {
    // The running program's file, named before the recovery can replace it.
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        Recovery recovery;
        recovery.ok = false;
        recovery.message = failureMessage(QStringLiteral("the program folder"),
                                          QStringLiteral("the program's own file is unknown."));
        return recovery;
    }
    const QByteArray program(buffer, n);
    const QString folder = QFileInfo(QFile::decodeName(program)).absolutePath();
    Recovery recovery;
    {
        // Programs started side by side look at the folder one after the other.
        const Lock lock(folder, kStartPatienceMs);
        recovery = recover(lock);
    }
    if (!recovery.ok || !recovery.changed || !runsReplacedFile(folder))
        return recovery;
    // This process runs an executable or library that the recovery replaced: the program
    // starts again as the files now are.
    ::execv(program.constData(), argv);
    recovery.ok = false;
    recovery.message =
        failureMessage(folder, QStringLiteral("the program could not be started again (") +
                                   errorText() + QStringLiteral(")."));
    return recovery;
}

}  // namespace ProgramUpdateJournal
