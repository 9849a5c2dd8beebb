#include "utilities/patchrun/ProgramUpdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QVersionNumber>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/ConfigPaths.h"
#include "base/DatabaseLockFile.h"
#include "base/IniFile.h"
#include "base/ProgramInfo.h"
#include "utilities/patchrun/UpdateManifest.h"

namespace ProgramUpdate {

namespace {

constexpr char kInstalledManifest[] = "installed.manifest";
constexpr char kNewSuffix[] = ".patchrun-new-";
constexpr char kOldSuffix[] = ".patchrun-old-";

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

// Whether a program of the system runs on this workstation: one with the company database
// open (its lock file), or a report program under "Running" of veskRpt.ini.
QString runningProgram(const QString& programFolder, const QString& dbName) {
    if (DatabaseLockFile::othersHaveOpen(dbName))
        return QStringLiteral("The company database is open in a program of the system.");
    const IniFile reports(resolveCaseInsensitive(programFolder, QStringLiteral("veskRpt.ini")));
    for (const QString& key : reports.keys(QStringLiteral("Running"))) {
        if (!reports.value(QStringLiteral("Running"), key).trimmed().isEmpty())
            return QStringLiteral("The program ") + key + QStringLiteral(" is running.");
    }
    return {};
}

struct Item {
    QString name;
    QString source;
    QString target;
    QByteArray sha256;
};

// Copies an opened source (no symbolic link followed) to a new file, synced, and returns
// the digest of what was written; empty with error on failure.
QByteArray copyTo(int in, const QString& path, QString& error) {
    const QByteArray native = QFile::encodeName(path);
    const int out = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    if (out < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 || ::write(out, buffer, size_t(n)) != n) {
            ok = false;
            break;
        }
        hash.addData(QByteArrayView(buffer, n));
    }
    ok = ok && ::fchmod(out, 0755) == 0 && ::fsync(out) == 0;
    if (!ok)
        error = QString::fromLocal8Bit(std::strerror(errno));
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        QFile::remove(path);
        return {};
    }
    return hash.result();
}

bool renamePath(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A rename that fails rather than replace an existing file.
bool renameNew(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                       QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0;
}

// The side names of one run carry a token of their own, so that no file of an earlier,
// interrupted run is ever taken for one of this run's.
QString sideName(const QString& target, const char* suffix, const QString& token) {
    const QFileInfo info(target);
    return info.absolutePath() + u'/' + u'.' + info.fileName() + QLatin1String(suffix) + token;
}

QString runToken() {
    quint32 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

}  // namespace

QString targetFor(const QString& name, const QStringList& reportIds) {
    static const QStringList programFiles = {"ledgerdesk", "dbmender", "dbshrink",
                                             "libbizserver.so"};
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
    bool ok = false;
    const QByteArray text = readFile(folder + u'/' + QLatin1String(UpdateManifest::kFileName), ok);
    if (!ok)
        return refused(QStringLiteral("The update folder ") + folder +
                       QStringLiteral(" holds no manifest."));
    const QByteArray signature =
        readFile(folder + u'/' + QLatin1String(UpdateManifest::kSignatureName), ok);
    if (!ok || !UpdateSignature::verify(text, signature, settings.publicKey))
        return refused(QStringLiteral("The update's signature is not the release key's."));
    UpdateManifest manifest;
    QString error;
    if (!UpdateManifest::parse(text, manifest, error))
        return refused(error);
    const QVersionNumber offered = QVersionNumber::fromString(manifest.version);
    const QString current = installedVersion(program);
    if (offered.isNull() || (!current.isEmpty() && offered < QVersionNumber::fromString(current)))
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
        if (info.isSymLink() || !info.isFile())
            return refused(QStringLiteral("The update's file ") + source +
                           QStringLiteral(" is not a regular file."));
        used << info.fileName();
        items.append({entry.name, source, resolveCaseInsensitive(program, target), entry.sha256});
    }
    Outcome outcome;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        if (name != QLatin1String(UpdateManifest::kFileName) &&
            name != QLatin1String(UpdateManifest::kSignatureName) && !used.contains(name))
            outcome.ignored << name;
    }
    outcome.matched = int(items.size());

    // Each file goes to a temporary name in its target folder and is checked there; only then
    // are all moved onto their targets. Each original is kept under a name of this run's own,
    // and any failure puts back only those.
    const QString token = runToken();
    QStringList written;
    auto discard = [&written] {
        for (const QString& path : written)
            QFile::remove(path);
    };
    for (const Item& item : items) {
        const QString temporary = sideName(item.target, kNewSuffix, token);
        QString why;
        QByteArray digest;
        if (!settings.beforeWrite || settings.beforeWrite(item.target)) {
            const int in = ::open(QFile::encodeName(item.source).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            struct stat st {};
            if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
                why = QStringLiteral("not a regular file");
            } else {
                digest = copyTo(in, temporary, why);
            }
            if (in >= 0)
                ::close(in);
        } else {
            why = QStringLiteral("write failed");
        }
        if (!digest.isEmpty())
            written << temporary;
        if (digest.isEmpty() || digest != item.sha256) {
            discard();
            outcome.message = (digest.isEmpty() ? why
                                                : QStringLiteral("Its content is not the "
                                                                 "one the manifest lists.")) +
                              QStringLiteral(" Updating ") + item.target +
                              QStringLiteral(" aborted ! Press any key to continue.. ");
            outcome.copied = 0;
            return outcome;
        }
    }
    struct Placed {
        QString target;
        QString kept;  // where the original waits; empty when there was none
    };
    QList<Placed> placed;
    for (const Item& item : items) {
        const QString temporary = sideName(item.target, kNewSuffix, token);
        const QString kept = sideName(item.target, kOldSuffix, token);
        const bool existed = QFileInfo(item.target).exists() || QFileInfo(item.target).isSymLink();
        QString why;
        QStringList unrestored;
        auto keptNote = [&unrestored](const QString& target, const QString& kept) {
            unrestored << QStringLiteral(" The original of ") + target +
                              QStringLiteral(" is kept as ") + kept + u'.';
        };
        if (settings.beforePlace && !settings.beforePlace(item.target)) {
            why = QStringLiteral("move failed");
        } else if (existed && !renameNew(item.target, kept)) {
            why = QString::fromLocal8Bit(std::strerror(errno));
        } else if (!renameNew(temporary, item.target)) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            if (existed && !renameNew(kept, item.target))
                keptNote(item.target, kept);
        }
        if (why.isEmpty()) {
            placed.append({item.target, existed ? kept : QString()});
            continue;
        }
        for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
            if (it->kept.isEmpty()) {
                QFile::remove(it->target);
            } else if (!renamePath(it->kept, it->target)) {
                keptNote(it->target, it->kept);
            }
        }
        discard();
        outcome.message = why + QStringLiteral(" Updating ") + item.target +
                          QStringLiteral(" aborted !") + unrestored.join(QString()) +
                          QStringLiteral(" Press any key to continue.. ");
        return outcome;
    }
    for (const Placed& p : placed) {
        if (!p.kept.isEmpty())
            QFile::remove(p.kept);
    }
    // The desktop takes the report programs' version records from the catalogue of the Reports
    // folder where it has one: the programs placed there are read into it. Without it the
    // desktop reads the changed programs themselves.
    QHash<QString, QStringList> reportsPlaced;
    for (const Item& item : items) {
        if (settings.reportIds.contains(item.name)) {
            const QFileInfo target(item.target);
            reportsPlaced[target.absolutePath()] << target.fileName();
        }
    }
    for (auto it = reportsPlaced.cbegin(); it != reportsPlaced.cend(); ++it)
        programinfo::updateCatalogue(it.key(), it.value(), false);
    QFile record(program + u'/' + QLatin1String(kInstalledManifest));
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(text);
    outcome.ok = true;
    outcome.copied = outcome.matched;
    outcome.message = QStringLiteral("Update Completed! ") + QString::number(outcome.copied) +
                      QStringLiteral(" Out of ") + QString::number(outcome.matched) +
                      QStringLiteral(" files updated. It's OK to use Quillory Program!");
    return outcome;
}

}  // namespace ProgramUpdate
