#include "utilities/patchrun/ProgramUpdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVersionNumber>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ConfigPaths.h"
#include "base/DatabaseLockFile.h"
#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "base/ProgramRunLock.h"
#include "base/ProgramUpdateJournal.h"
#include "base/ProgramUpdateSideFiles.h"
#include "base/RunningProcess.h"
#include "utilities/patchrun/UpdateManifest.h"

namespace ProgramUpdate {

namespace {

constexpr char kInstalledManifest[] = "installed.manifest";

Outcome refused(const QString& why) {
    Outcome outcome;
    outcome.message = why + QStringLiteral(" The update was not installed.");
    return outcome;
}

QString folderOf(QString folder) {
    while (folder.endsWith(u'/') && folder.size() > 1)
        folder.chop(1);
    return folder;
}

QByteArray readFile(const QString& path, bool& ok) {
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

// Whether a program of the system runs on this workstation: one of the folder (its run lock,
// whatever the company's engine), one with the company database open (its lock file), or a
// report program under "Running" of the hand-off file the report programs write in Reports/,
// judged as the report programs judge it: a record left by a copy that died (killed, or ended
// with its desktop) names no live copy and keeps nothing out.
QString runningProgram(const QString& programFolder, const QString& dbName) {
    if (ProgramRunLock::othersHold(programFolder))
        return QStringLiteral("A program of the system runs from ") + programFolder + u'.';
    if (DatabaseLockFile::othersHaveOpen(dbName))
        return QStringLiteral("The company database is open in a program of the system.");
    const QString folder = resolveCaseInsensitive(programFolder, QStringLiteral("Reports"));
    const IniFile reports(resolveCaseInsensitive(folder, QStringLiteral("veskRpt.ini")));
    for (const QString& key : reports.keys(QStringLiteral("Running"))) {
        if (RunningProcess::runningValueBlocks(reports.value(QStringLiteral("Running"), key),
                                               resolveCaseInsensitive(folder, key)))
            return QStringLiteral("The program ") + key + QStringLiteral(" is running.");
    }
    return {};
}

constexpr char kPostingLibrary[] = "libbizserver.so";
constexpr char kPostingProgram[] = "ledgerdesk";

// The words on the programs of the folder that carry the posting library in their own files too
// and that no update replaces (the terminal programs); empty where the folder has none.
QString notReplacedPostingPrograms(const QString& programFolder) {
    QStringList present;
    const QString terminal =
        resolveCaseInsensitive(resolveCaseInsensitive(programFolder, QStringLiteral("admodule")),
                               QStringLiteral("terminal"));
    for (const char* name : {"handorder", "radiolink"}) {
        const QString path = resolveCaseInsensitive(terminal, QLatin1String(name));
        if (QFileInfo(path).isFile())
            present << path.mid(programFolder.size() + 1);
    }
    if (present.isEmpty())
        return {};
    return QStringLiteral(" The posting library is also in ") +
           present.join(QStringLiteral(" and ")) +
           QStringLiteral(
               ", which no update replaces: until their new versions are copied "
               "there by hand, with every program of the system closed, they post as "
               "before.");
}

struct Item {
    QString name;
    QString source;
    QString target;
    QByteArray sha256;
};

// What a copy of an update file to its temporary did.
struct Copy {
    bool written = false;
    QByteArray digest;  // of the source's whole content, also where the write stopped
    int error = 0;      // errno of the failure
};

// Copies an opened source (no symbolic link followed) to a new file, synced. Where the write
// stops (a full disk) the rest of the source is still read, so that its digest tells whether the
// file was the update's at all.
Copy copyTo(int in, const QString& path, const ProgramUpdateJournal::Lock& lock) {
    Copy copy;
    const QByteArray native = QFile::encodeName(path);
    const int out = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    if (out < 0) {
        copy.error = errno;
        return copy;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    bool writing = true;
    bool read = true;
    for (int chunk = 1;; ++chunk) {
        // A start that waits for the update sees it move on through a large file too.
        if (chunk % 64 == 0)
            lock.moving();
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            copy.error = errno;
            read = false;
            break;
        }
        // A disk that fills up writes short first and says why only at the next write.
        if (writing && !FileMoves::writeAll(out, buffer, size_t(n))) {
            copy.error = errno;
            writing = false;
        }
        hash.addData(QByteArrayView(buffer, n));
    }
    lock.moving();
    if (read)
        copy.digest = hash.result();
    copy.written = read && writing;
    if (copy.written && (::fchmod(out, 0755) != 0 || ::fsync(out) != 0)) {
        copy.error = errno;
        copy.written = false;
    }
    lock.moving();
    if (::close(out) != 0 && copy.written) {
        copy.error = errno;
        copy.written = false;
    }
    if (!copy.written)
        QFile::remove(path);
    return copy;
}

bool isFullDisk(int error) {
    return error == ENOSPC || error == EDQUOT;
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The words on a full disk: which folder's, and why.
QString fullDiskText(const QString& folder, int error) {
    return QStringLiteral("The disk that holds ") + folder + QStringLiteral(" is full (") +
           errorText(error) + u')';
}

}  // namespace

QString targetFor(const QString& name, const QStringList& reportIds) {
    static const QStringList programFiles = {"ledgerdesk",       "dbmender",
                                             "dbshrink",         "libbizserver.so",
                                             "libledgerodbc.so", "libledgerprintersetup.so"};
    if (programFiles.contains(name))
        return name;
    if (reportIds.contains(name))
        return QStringLiteral("Reports/") + name;
    return {};
}

QString updateFolderFor(const QString& dbName) {
    if (dbName.isEmpty() || QDir::isRelativePath(dbName))
        return {};
    return QFileInfo(dbName).absolutePath() + QStringLiteral("/tovanupd");
}

QString installedVersion(const QString& programFolder) {
    bool ok = false;
    const QByteArray text =
        readFile(folderOf(programFolder) + u'/' + QLatin1String(kInstalledManifest), ok);
    UpdateManifest manifest;
    QString error;
    return ok && UpdateManifest::parse(text, manifest, error) ? manifest.version : QString();
}

Outcome run(const Settings& settings) {
    const QString program = folderOf(settings.programFolder);
    // An earlier run that ended half way is finished or undone first; the folder stays locked
    // to this run until it ends.
    const ProgramUpdateJournal::Lock lock(program);
    if (!lock.held())
        return refused(lock.error());
    // An update that can be neither finished nor undone (a file copied to its place by hand
    // among the causes) is put right by installing the update again: every file it was
    // installing is installed new, and its side files go.
    const ProgramUpdateJournal::Recovery recovered = ProgramUpdateJournal::recover(lock);
    if (!recovered.ok && !recovered.reinstall)
        return refused(recovered.message);
    const QString folder = updateFolderFor(settings.dbName);
    if (folder.isEmpty())
        return refused(
            QStringLiteral("The company database's path in veskacc.ini is empty or "
                           "not a full path, so the update folder is unknown."));
    if (const QString running = runningProgram(program, settings.dbName); !running.isEmpty())
        return refused(running + QStringLiteral(" Close every program of the system on this "
                                                "workstation first."));
    if (settings.publicKey.isEmpty())
        return refused(QStringLiteral("This update program has no release key."));
    if (struct stat st{}; ::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return refused(QStringLiteral("There is no update folder ") + folder +
                           QStringLiteral(" beside the company database ") + settings.dbName +
                           QStringLiteral(": no update has been put there."));
    } else if (!S_ISDIR(st.st_mode)) {
        return refused(QStringLiteral("The update folder ") + folder +
                       QStringLiteral(" is not a folder."));
    }
    bool ok = false;
    const QString manifestPath = folder + u'/' + QLatin1String(UpdateManifest::kFileName);
    const QByteArray text = readFile(manifestPath, ok);
    if (!ok) {
        // A folder or manifest that is there but may not be read is said as such.
        const int fd = ::open(QFile::encodeName(manifestPath).constData(), O_RDONLY | O_CLOEXEC);
        const int why = fd < 0 ? errno : EIO;
        if (fd >= 0)
            ::close(fd);
        if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0 && errno != ENOENT)
            return refused(QStringLiteral("The update folder ") + folder +
                           QStringLiteral(" cannot be read (") +
                           QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(")."));
        if (why != ENOENT)
            return refused(QStringLiteral("The update's manifest ") + manifestPath +
                           QStringLiteral(" cannot be read (") +
                           QString::fromLocal8Bit(std::strerror(why)) + QStringLiteral(")."));
        return refused(QStringLiteral("The update folder ") + folder +
                       QStringLiteral(" holds no manifest."));
    }
    const QString signaturePath = folder + u'/' + QLatin1String(UpdateManifest::kSignatureName);
    const QByteArray signature = readFile(signaturePath, ok);
    if (!ok && !FileMoves::present(signaturePath))
        return refused(QStringLiteral("The update folder ") + folder +
                       QStringLiteral(" holds no signature of the update's manifest (") +
                       QLatin1String(UpdateManifest::kSignatureName) + QStringLiteral(")."));
    if (!ok || !UpdateSignature::verify(text, signature, settings.publicKey))
        return refused(QStringLiteral("The update's signature is not the release key's."));
    UpdateManifest manifest;
    QString error;
    if (!UpdateManifest::parse(text, manifest, error))
        return refused(error);
    qsizetype versionEnd = 0;
    const QVersionNumber offered = QVersionNumber::fromString(manifest.version, &versionEnd);
    if (offered.isNull() || versionEnd != manifest.version.size())
        return refused(QStringLiteral("The update's version ") + manifest.version +
                       QStringLiteral(" is not a version number (numbers with dots between, "
                                      "such as 2.1.0)."));
    const QString current = installedVersion(program);
    if (!current.isEmpty() && offered < QVersionNumber::fromString(current))
        return refused(QStringLiteral("The update's version ") + manifest.version +
                       QStringLiteral(" is older than the installed version ") + current + u'.');

    // Every entry is checked before anything is written.
    QList<Item> items;
    QStringList used;
    // Names differing only in letter case are one file to the rules and to the folders.
    QHash<QString, QString> listed;
    for (const UpdateManifest::Entry& entry : manifest.entries) {
        const QString key = entry.name.toCaseFolded();
        if (const auto it = listed.constFind(key); it != listed.cend())
            return refused(QStringLiteral("The update lists the file ") + *it +
                           QStringLiteral(" more than once") +
                           (*it == entry.name
                                ? QString()
                                : QStringLiteral(", the second time as ") + entry.name) +
                           u'.');
        listed.insert(key, entry.name);
        const QString target = entry.name.contains(u'/') || entry.name.contains(u'\\') ||
                                       entry.name.contains(QStringLiteral(".."))
                                   ? QString()
                                   : targetFor(entry.name, settings.reportIds);
        if (target.isEmpty())
            return refused(QStringLiteral("The update lists the file ") + entry.name +
                           QStringLiteral(", which is no program of the system."));
        const QString source = resolveCaseInsensitive(folder, entry.name);
        const QFileInfo info(source);
        if (!FileMoves::present(source))
            return refused(QStringLiteral("The update lists the file ") + entry.name +
                           QStringLiteral(", which is not in the update folder ") + folder + u'.');
        if (info.isSymLink() || !info.isFile())
            return refused(QStringLiteral("The update's file ") + source +
                           QStringLiteral(" is not a regular file."));
        used << info.fileName();
        const QString placed = resolveCaseInsensitive(program, target);
        // Nothing is written through a link in the program folder to a folder elsewhere.
        if (const QString into = QFileInfo(placed).absolutePath();
            into != program && FileMoves::present(into) && !FileMoves::isRealFolder(into))
            return refused(QStringLiteral("The folder ") + into +
                           QStringLiteral(" is a symbolic link, so the update would be "
                                          "installed outside the program folder."));
        items.append({entry.name, source, placed, entry.sha256});
    }
    // No program of the folder loads the posting library's own file any more: the desktop
    // carries the library in its file, so a posting fix reaches the programs with it only.
    if (listed.contains(QString::fromLatin1(kPostingLibrary)) &&
        !listed.contains(QString::fromLatin1(kPostingProgram)))
        return refused(QStringLiteral("The update lists ") + QLatin1String(kPostingLibrary) +
                       QStringLiteral(" without ") + QLatin1String(kPostingProgram) +
                       QStringLiteral(", and it would reach no program: no program of the "
                                      "folder loads ") +
                       QLatin1String(kPostingLibrary) +
                       QStringLiteral(", every program that posts carries the posting library "
                                      "in its own file. A change of the posting library comes "
                                      "as a new ") +
                       QLatin1String(kPostingProgram) + u'.');
    if (recovered.reinstall) {
        QStringList missing;
        for (const QString& side : recovered.leftovers) {
            const QString target = ProgramUpdateJournal::SideFiles::targetOf(side);
            const bool listed = std::any_of(items.cbegin(), items.cend(), [&](const Item& item) {
                return item.target.mid(program.size() + 1).compare(target, Qt::CaseInsensitive) ==
                       0;
            });
            if (!listed && !missing.contains(target))
                missing << target;
        }
        if (!missing.isEmpty())
            return refused(QStringLiteral("The update in ") + folder +
                           QStringLiteral(" does not hold ") + missing.join(QStringLiteral(", ")) +
                           QStringLiteral(", which the interrupted update was installing: put "
                                          "that update into the update folder and start the "
                                          "update again."));
    }
    Outcome outcome;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        if (name != QLatin1String(UpdateManifest::kFileName) &&
            name != QLatin1String(UpdateManifest::kSignatureName) && !used.contains(name))
            outcome.ignored << name;
    }
    outcome.matched = int(items.size());

    // The journal names every move before the first is made, so that a run that ends half way
    // is finished or undone at the next start of a program of the folder. Each file goes to a
    // temporary name in its target folder and is checked there; only then are all moved onto
    // their targets, each original kept under a name of this run's own until the journal is
    // marked placed. Any failure before the mark puts back only this run's originals.
    namespace Journal = ProgramUpdateJournal;
    // Each step shows the starts that wait that the update moves on.
    const Journal::Step step = [&](const QString& name) {
        lock.moving();
        if (settings.atStep)
            settings.atStep(name);
    };
    Journal::Journal journal;
    journal.token = Journal::newToken();
    journal.manifest = text;
    if (recovered.reinstall)
        journal.superseded = recovered.leftovers;
    for (const Item& item : items) {
        Journal::Entry entry;
        entry.target = item.target.mid(program.size() + 1);
        entry.temporary = Journal::sideName(entry.target, false, journal.token);
        entry.kept = Journal::sideName(entry.target, true, journal.token);
        entry.existed = QFileInfo(item.target).exists() || QFileInfo(item.target).isSymLink();
        entry.catalogued = settings.reportIds.contains(item.name);
        journal.entries.append(entry);
    }
    if (!Journal::write(program, journal, error, step)) {
        const int why = errno;
        return refused(
            isFullDisk(why)
                ? fullDiskText(program, why) + QStringLiteral(": the update's journal could not be "
                                                              "written.")
                : QStringLiteral("The update's journal in ") + program +
                      QStringLiteral(" could not be written (") + error + QStringLiteral(")."));
    }
    // ifPutBack is said only where every original is back.
    auto abandon = [&](const QString& why, const QString& target, const QString& ifPutBack = {}) {
        QStringList unrestored;
        QString ignored;
        // Put back whole, the journal has done its work; else it stays for the next start.
        const bool putBack = Journal::rollBack(program, journal, unrestored, step);
        if (putBack)
            Journal::remove(program, ignored, step, journal.token);
        outcome.message = why + (putBack ? ifPutBack : QString()) + QStringLiteral(" Updating ") +
                          target + QStringLiteral(" aborted !");
        for (const QString& note : std::as_const(unrestored))
            outcome.message += u' ' + note;
        outcome.message += QStringLiteral(" Press any key to continue.. ");
        outcome.copied = 0;
        return outcome;
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items.at(i);
        step(QStringLiteral("write ") + journal.entries.at(i).target);
        const QString temporary = program + u'/' + journal.entries.at(i).temporary;
        QString why;
        Copy copy;
        {
            // However long the disk takes, a start that waits sees the update move on.
            const FileMoves::SlowCall copying;
            if (!settings.beforeWrite || settings.beforeWrite(item.target)) {
                const int in = ::open(QFile::encodeName(item.source).constData(),
                                      O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                struct stat st {};
                if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
                    why = QStringLiteral("not a regular file");
                } else {
                    copy = copyTo(in, temporary, lock);
                    if (!copy.written)
                        why = errorText(copy.error);
                }
                if (in >= 0)
                    ::close(in);
            } else {
                why = QStringLiteral("write failed");
            }
        }
        // A file that is not the update's is named so, whatever else stopped its copy.
        if (!copy.digest.isEmpty() && copy.digest != item.sha256)
            return abandon(QStringLiteral("Its content is not the one the manifest lists."),
                           item.target);
        if (!copy.written && isFullDisk(copy.error))
            return abandon(fullDiskText(QFileInfo(item.target).absolutePath(), copy.error) + u'.',
                           item.target,
                           QStringLiteral(" The update installed nothing: every program is as it "
                                          "was. Make room on that disk and start the update "
                                          "again."));
        if (!copy.written)
            return abandon(why, item.target);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items.at(i);
        const Journal::Entry& entry = journal.entries.at(i);
        QString why;
        if (settings.beforePlace && !settings.beforePlace(item.target))
            return abandon(QStringLiteral("move failed"), item.target);
        if (!Journal::place(program, entry, why, step))
            return abandon(why, item.target);
    }
    // The mark: from here on the update is finished, never undone.
    for (const Item& item : items)
        Journal::syncFolder(QFileInfo(item.target).absolutePath());
    journal.placed = true;
    if (!Journal::write(program, journal, error, step, QStringLiteral("commit")))
        return abandon(QStringLiteral("The update's journal could not be written (") + error +
                           QStringLiteral(")."),
                       program);
    QString catalogueError;
    if (!Journal::rollForward(program, journal, error, step, &catalogueError)) {
        outcome.message = QStringLiteral(
                              "The new programs are in place, but finishing the "
                              "update failed: ") +
                          error +
                          QStringLiteral(
                              " It is finished at the next start of patchrun or "
                              "ledgerdesk.");
        return outcome;
    }
    outcome.copied = outcome.matched;
    if (!catalogueError.isEmpty()) {
        // Every program is the new one; only the list the desktop reads them from is the old.
        outcome.message =
            QStringLiteral("The new programs are in place (") + QString::number(outcome.copied) +
            QStringLiteral(" Out of ") + QString::number(outcome.matched) +
            QStringLiteral(
                " files updated), but the list of the report programs could not be "
                "written: ") +
            catalogueError +
            QStringLiteral(
                " The old list is kept, and the desktop reads each report program "
                "from its own file until it is written. Put the cause right and start "
                "the update again.");
        return outcome;
    }
    outcome.ok = true;
    outcome.message = QStringLiteral("Update Completed! ") + QString::number(outcome.copied) +
                      QStringLiteral(" Out of ") + QString::number(outcome.matched) +
                      QStringLiteral(" files updated. It's OK to use Quillory Program!");
    if (listed.contains(QString::fromLatin1(kPostingProgram)))
        outcome.message += notReplacedPostingPrograms(program);
    return outcome;
}

}  // namespace ProgramUpdate
