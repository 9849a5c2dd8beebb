#include "desktop/ProgramTables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/ConfigPaths.h"
#include "base/FolderEntries.h"
#include "base/IniFile.h"
#include "base/ProgramInfo.h"
#include "common/ReportHandOff.h"

namespace desk {

namespace {

// Whether the entry is a program by its first bytes: an ELF file or a script's "#!".
bool startsAsProgram(int folderFd, const char* name) {
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    char head[4] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return (n == 4 && std::memcmp(head,
                                  "\x7f"
                                  "ELF",
                                  4) == 0) ||
           (n >= 2 && head[0] == '#' && head[1] == '!');
}

}  // namespace

QList<programinfo::ListedProgram> listProgramFiles(const QString& folder, QString* unreadable) {
    // One look at each entry: a directory listing's file records cost the start-up more than
    // the programs' catalogue. As such a listing: no hidden names, links followed, regular files
    // this user may run, or that are programs all the same.
    QList<programinfo::ListedProgram> programs;
    const bool listed = forEachFolderEntry(folder, [&](int fd, const char* name) {
        struct stat st {};
        if (name[0] == '.' || ::fstatat(fd, name, &st, 0) != 0 || !S_ISREG(st.st_mode) ||
            (::faccessat(fd, name, X_OK, 0) != 0 && !startsAsProgram(fd, name)))
            return;
        programs.append({QFile::decodeName(name), qint64(st.st_size),
                         qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    });
    const int failure = errno;
    if (unreadable) {
        unreadable->clear();
        // A folder that is not there holds no programs; one that is there cannot be read.
        if (!listed && QFileInfo(folder).isDir())
            *unreadable = QString::fromLocal8Bit(std::strerror(failure));
    }
    std::sort(programs.begin(), programs.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return programs;
}

QStringList programFiles(const QString& folder) {
    QStringList names;
    for (const programinfo::ListedProgram& p : listProgramFiles(folder))
        names.append(p.name);
    return names;
}

QString unreadableReportsMessage(const QString& reportsFolder, const QString& cause) {
    return QStringLiteral("The Reports folder ") + QDir::toNativeSeparators(reportsFolder) +
           QStringLiteral(" cannot be read (") + cause +
           QStringLiteral("): its report programs are not listed.");
}

QList<ReportRow> listReportPrograms(const QString& reportsFolder, QStringList* messages) {
    QList<ReportRow> rows;
    QString unreadable;
    const QList<programinfo::ListedProgram> programs = listProgramFiles(reportsFolder, &unreadable);
    if (!unreadable.isEmpty() && messages)
        messages->append(unreadableReportsMessage(reportsFolder, unreadable));
    // The staging and the update program keep a catalogue of the records beside the programs.
    const QList<programinfo::ReadResult> records =
        programinfo::readListedPrograms(reportsFolder, programs);
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const QString& name = programs.at(i).name;
        ReportRow row;
        row.fileName = name;
        const programinfo::ReadResult& r = records.at(i);
        if (r.status == programinfo::ReadStatus::NoRecord) {
            if (messages)
                messages->append(QStringLiteral("No Version Info available!"));
        } else if (r.status == programinfo::ReadStatus::Unreadable) {
            if (messages)
                messages->append(QStringLiteral("GetFileVersionInfo failed."));
        } else {
            // In the order the texts are read; the first one missing ends the row.
            const std::optional<QString>* texts[] = {&r.info.fileDescription, &r.info.comments,
                                                     &r.info.productName, &r.info.companyName};
            QString* targets[] = {&row.title, &row.module, &row.number, &row.kind};
            for (int i = 0; i < 4; ++i) {
                if (!*texts[i]) {
                    if (messages)
                        messages->append(QStringLiteral("VerQueryValue failed at") +
                                         QString::number(i));
                    break;
                }
                *targets[i] = i == 3 ? texts[i]->value().left(1) : texts[i]->value();
            }
        }
        rows.append(row);
    }
    return rows;
}

void sortReportTable(QList<ReportRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
        if (a.module != b.module)
            return a.module < b.module;
        if (a.kind != b.kind)
            return a.kind > b.kind;
        return a.number < b.number;
    });
}

namespace {

// The hand-off file's own lock, which IniFile's writes take too: a desktop decides and rewrites
// while no other desktop and no report program writes the file.
class HandOffLock {
public:
    explicit HandOffLock(const QString& path) : m_lock(path + QStringLiteral(".lock")) {
        m_lock.setStaleLockTime(5000);
        m_lock.tryLock(10000);
    }

private:
    QLockFile m_lock;
};

// The report programs read their own keys of it.
static_assert(std::string_view(kStartersSection) == report::kStartedSection);

using report::desktopKey;
using report::desktopPidOf;
using report::desktopRuns;
using report::Starter;
using report::starterOf;

// What desktops that ended without their exit steps left in the hand-off file: their names,
// the Running keys that still hold a program one of them started, and the records of
// section Started that are done with (those programs', and the ones of programs that ended).
struct Leftovers {
    QStringList desktops;
    QStringList runningKeys;
    QStringList starters;
};

Leftovers leftoversIn(const QString& reportsFolder, const QString& self) {
    Leftovers left;
    const IniFile file(report::rptIniPathIn(reportsFolder));
    for (const QString& key : file.keys(QString::fromLatin1(kDesktopsSection))) {
        if (key.trimmed() != self && !desktopRuns(key))
            left.desktops.append(key);
    }
    const QString section = QString::fromLatin1(kStartersSection);
    const QString running = QString::fromLatin1(report::kRunningSection);
    const QDir folder(reportsFolder);
    for (const QString& name : file.keys(section)) {
        const Starter s = starterOf(file.value(section, name));
        if (!report::processRunsProgram(s.programPid, folder.absoluteFilePath(name))) {
            left.starters.append(name);
        } else if (!desktopRuns(s.desktop) &&
                   file.value(running, name).trimmed() == QString::number(s.programPid)) {
            left.runningKeys.append(name);
            left.starters.append(name);
        }
        // A program of a dead desktop that has not written its Running key yet is looked at
        // again by the next start.
    }
    return left;
}

}  // namespace

QList<std::pair<qint64, QString>> otherDesktops(const QString& reportsFolder, qint64 desktopPid) {
    QList<std::pair<qint64, QString>> others;
    const IniFile file(report::rptIniPathIn(reportsFolder));
    const QString section = QString::fromLatin1(kDesktopsSection);
    for (const QString& key : file.keys(section)) {
        const qint64 pid = desktopPidOf(key);
        if (pid != desktopPid && desktopRuns(key))
            others.append({pid, file.value(section, key)});
    }
    return others;
}

bool resetReportHandOff(const QString& reportsFolder, qint64 desktopPid,
                        const std::optional<QStringList>& listed) {
    if (!QFileInfo(reportsFolder).isDir())
        return false;
    const QString path = report::rptIniPathIn(reportsFolder);
    const QString section = QString::fromLatin1(kDesktopsSection);
    const QString self = desktopKey(desktopPid);
    const QStringList programs = listed ? *listed : programFiles(reportsFolder);
    Leftovers left;
    {
        HandOffLock lock(path);
        if (otherDesktops(reportsFolder, desktopPid).isEmpty()) {
            QByteArray text = "[Running]\r\n";
            for (const QString& name : programs)
                text += name.toUtf8() + "=\r\n";
            text += "\r\n[WindowState]\r\nNormal=\r\n";
            text += "\r\n[" + section.toUtf8() + "]\r\n" + self.toUtf8() + "=\r\n";
            QSaveFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(text);
            return f.commit();
        }
        // Decided under the lock and written below through IniFile, whose writes take the same
        // lock: a desktop found dead stays dead, so the decision still holds then. Each step
        // is found again by the next start if this one ends halfway.
        left = leftoversIn(reportsFolder, self);
    }
    IniFile file(path);
    // Named first, so that another desktop's exit meanwhile keeps the file.
    bool written = file.setValue(section, self, QString());
    const QString running = QString::fromLatin1(report::kRunningSection);
    QList<std::pair<QString, QString>> emptied;
    for (const QString& name : std::as_const(left.runningKeys))
        emptied.append({name, QString()});
    for (const QString& name : programs) {
        if (!file.contains(running, name) && !left.runningKeys.contains(name))
            emptied.append({name, QString()});
    }
    if (!emptied.isEmpty())
        written = file.setValues(running, emptied) && written;
    for (const QString& name : std::as_const(left.starters))
        written = file.removeKey(QString::fromLatin1(kStartersSection), name) && written;
    for (const QString& key : std::as_const(left.desktops))
        written = file.removeKey(section, key) && written;
    return written;
}

void noteReportStarted(const QString& reportsFolder, const QString& programFile, qint64 programPid,
                       qint64 desktopPid) {
    IniFile::write(report::rptIniPathIn(reportsFolder), QString::fromLatin1(kStartersSection),
                   programFile, QString::number(programPid) + u',' + desktopKey(desktopPid));
}

void noteHandOffUser(const QString& reportsFolder, qint64 desktopPid, const QString& userId) {
    const QString path = report::rptIniPathIn(reportsFolder);
    if (QFile::exists(path))
        IniFile::write(path, QString::fromLatin1(kDesktopsSection), desktopKey(desktopPid), userId);
}

void releaseReportHandOff(const QString& reportsFolder, qint64 desktopPid,
                          const QList<qint64>& ownPrograms) {
    const QString path = report::rptIniPathIn(reportsFolder);
    {
        HandOffLock lock(path);
        if (otherDesktops(reportsFolder, desktopPid).isEmpty()) {
            QFile::remove(path);
            return;
        }
    }
    IniFile file(path);
    const QString self = desktopKey(desktopPid);
    file.removeKey(QString::fromLatin1(kDesktopsSection), self);
    const QString running = QString::fromLatin1(report::kRunningSection);
    QList<std::pair<QString, QString>> ended;
    for (const QString& name : file.keys(running)) {
        bool ok = false;
        const qint64 pid = file.value(running, name).trimmed().toLongLong(&ok);
        if (ok && ownPrograms.contains(pid))
            ended.append({name, QString()});
    }
    if (!ended.isEmpty())
        file.setValues(running, ended);
    const QString starters = QString::fromLatin1(kStartersSection);
    for (const QString& name : file.keys(starters)) {
        if (starterOf(file.value(starters, name)).desktop == self)
            file.removeKey(starters, name);
    }
}

QList<AddOnRow> listAddOnPrograms(const QString& admoduleFolder, QStringList* messages) {
    QList<AddOnRow> rows;
    const QFileInfoList folders =
        QDir(admoduleFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& sub : folders) {
        for (const QString& name : programFiles(sub.absoluteFilePath())) {
            AddOnRow row;
            row.folder = sub.fileName();
            row.fileName = name;
            row.path = sub.absoluteFilePath() + u'/' + name;
            const programinfo::ReadResult r = programinfo::read(row.path);
            if (r.status == programinfo::ReadStatus::Unreadable) {
                if (messages)
                    messages->append(QStringLiteral("Get Module VersionInfo failed.") + row.path);
                break;  // the rest of this subfolder is not listed
            }
            row.description = r.info.fileDescription.value_or(QString());
            row.productName = r.info.productName.value_or(QString());
            row.kind = r.info.companyName.value_or(QString()).left(1);
            rows.append(row);
        }
    }
    if (!rows.isEmpty()) {
        QSaveFile f(resolveCaseInsensitive(admoduleFolder, QStringLiteral("veskApp.ini")));
        if (f.open(QIODevice::WriteOnly)) {
            f.write("[Running]\r\n\r\n[WindowState]\r\nNormal=\r\n");
            f.commit();
        }
    }
    return rows;
}

QList<ReportRow> reportsOfModule(const QList<ReportRow>& table, const QString& key) {
    QList<ReportRow> general;
    QList<ReportRow> custom;
    const QString k = key.trimmed();
    for (const ReportRow& row : table) {
        if (row.module.trimmed() != k || k.isEmpty())
            continue;
        (row.general() ? general : custom).append(row);
    }
    return general + custom;
}

}  // namespace desk
