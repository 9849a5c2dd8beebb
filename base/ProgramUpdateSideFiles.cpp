#include "base/ProgramUpdateSideFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cstring>

#include "base/ConfigPaths.h"
#include "base/FileMoves.h"
#include "base/FolderEntries.h"
#include "base/ProgramUpdateJournal.h"

namespace ProgramUpdateJournal::SideFiles {

using namespace FileMoves;

namespace {

const QRegularExpression& sideFilePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.patchrun-(new|old|put)-([0-9a-f]{16})$"));
    return pattern;
}

QString fileName(const QString& relative) {
    return relative.section(u'/', -1);
}

QString folderPart(const QString& relative) {
    const qsizetype slash = relative.lastIndexOf(u'/');
    return slash < 0 ? QString() : relative.left(slash + 1);
}

// The side files of one folder ("" or "Reports/"), relative to the program folder.
void collect(const QString& programFolder, const QString& folder, QStringList& found) {
    // Every program's start looks here: the names are listed without a look at each entry, and
    // only a name that can be a side file is matched and looked at.
    QStringList names;
    forEachFolderEntry(programFolder + u'/' + folder, [&](int, const char* name) {
        if (name[0] == '.' && std::strstr(name, ".patchrun-"))
            names.append(QFile::decodeName(name));
    });
    for (const QString& name : std::as_const(names)) {
        if (sideFilePattern().match(name).hasMatch() &&
            !isRealFolder(programFolder + u'/' + folder + name))
            found << folder + name;
    }
}

}  // namespace

bool isInside(const QString& programFolder, const QString& relative) {
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(u'\\'))
        return false;
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    if (parts.size() == 1)
        return true;
    // The one folder below: Reports, itself, not a link to a folder elsewhere.
    return parts.size() == 2 && parts.first().compare(u"reports", Qt::CaseInsensitive) == 0 &&
           isRealFolder(programFolder + u'/' + parts.first());
}

bool isSideFile(const QString& relative) {
    return sideFilePattern().match(fileName(relative)).hasMatch();
}

QString tokenOf(const QString& relative) {
    return sideFilePattern().match(fileName(relative)).captured(3);
}

QString targetOf(const QString& relative) {
    return folderPart(relative) + sideFilePattern().match(fileName(relative)).captured(1);
}

QStringList all(const QString& programFolder) {
    QStringList found;
    collect(programFolder, QString(), found);
    const QString reports = resolveCaseInsensitive(programFolder, QStringLiteral("Reports"));
    // A Reports that is a link leads out of the program folder: nothing there is the update's.
    if (isRealFolder(reports))
        collect(programFolder, QFileInfo(reports).fileName() + u'/', found);
    found.sort();
    return found;
}

Outcome recover(const QString& programFolder, const Step& step) {
    Outcome outcome;
    // Each target's side files, by run.
    struct Sides {
        bool fresh = false;
        bool kept = false;
        bool put = false;
    };
    QMap<QString, QMap<QString, Sides>> runs;
    const QStringList files = all(programFolder);
    for (const QString& side : files) {
        Sides& sides = runs[tokenOf(side)][targetOf(side)];
        const QString kind = sideFilePattern().match(fileName(side)).captured(2);
        (kind == u"old" ? sides.kept : kind == u"put" ? sides.put : sides.fresh) = true;
    }
    QList<Journal> journals;
    for (auto run = runs.cbegin(); run != runs.cend(); ++run) {
        Journal journal;
        journal.token = run.key();
        for (auto it = run->cbegin(); it != run->cend(); ++it) {
            Entry e;
            e.target = it.key();
            e.temporary = sideName(e.target, false, journal.token);
            e.kept = sideName(e.target, true, journal.token);
            const QString target = programFolder + u'/' + e.target;
            const bool placed =
                (it->fresh && sameFile(target, programFolder + u'/' + e.temporary)) ||
                (it->put &&
                 sameFile(target, programFolder + u'/' + putName(e.target, journal.token)));
            // A kept original goes back only over the update's own file or where nothing is; one
            // that is the file at its target (a second name of it) is the original in place.
            if (it->kept && present(target) && !placed &&
                !sameFile(target, programFolder + u'/' + e.kept)) {
                if (it->fresh)
                    outcome.unresolved << e.temporary;
                outcome.unresolved << e.kept;
            }
            e.existed = it->kept || (present(target) && !placed);
            journal.entries.append(e);
        }
        journals.append(journal);
    }
    if (!outcome.unresolved.isEmpty() || journals.isEmpty())
        return outcome;
    outcome.changed = true;
    for (const Journal& journal : std::as_const(journals))
        rollBack(programFolder, journal, outcome.failures, step);
    return outcome;
}

}  // namespace ProgramUpdateJournal::SideFiles
