#include "base/ConfigPaths.h"

#include "base/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString capitalised(const QString& text) {
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// The spellings a file of that name is given in practice, other than the name itself: the name
// in small or in capital letters, and its stem (as asked, small, capital or capitalised) with its
// extension (as asked, small or capital): "veskacc.INI" for "veskacc.ini", "Reports" for
// "reports".
QStringList commonSpellings(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool extended = dot > 0;
    const QString stem = extended ? name.left(dot) : name;
    const QString extension = extended ? name.mid(dot) : QString();
    QStringList spellings = {name.toLower(), name.toUpper()};
    for (const QString& s : {stem, stem.toLower(), stem.toUpper(), capitalised(stem)})
        for (const QString& e : {extension, extension.toLower(), extension.toUpper()})
            spellings.append(s + e);
    spellings.removeDuplicates();
    spellings.removeAll(name);
    return spellings;
}

// The entry of folder named like name, or an empty text: the name itself when it is there,
// else the folder's entry spelled like it but for case (the first of them in code point
// order, where there are several). The folder is read straight, without a file record for
// each entry: the configuration files are looked up so on every read of them.
QString findEntry(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name))) {
        return name;
    }
    QString found;
    const auto take = [&](const QString& candidate) {
        if (found.isEmpty() || candidate < found)
            found = candidate;
    };
    const bool listed = forEachFolderEntry(folder, [&](int, const char* entry) {
        const QString candidate = QFile::decodeName(entry);
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            take(candidate);
    });
    if (!listed && QFileInfo(folder).isDir()) {
        // A folder this user may enter but not list (mode 711, a shared program folder): its
        // files are there all the same, under the spellings they are given.
        for (const QString& spelling : commonSpellings(name))
            if (QFileInfo::exists(dir.filePath(spelling)))
                take(spelling);
    }
    return found;
}

}  // namespace

QString resolveCaseInsensitive(const QString& folder, const QString& fileName) {
    QString path = folder;
    bool resolving = true;
    for (const QString& part : fileName.split(u'/', Qt::SkipEmptyParts)) {
        QString name = part;
        if (resolving && part != u"." && part != u"..") {
            const QString found = findEntry(path, part);
            if (found.isEmpty()) {
                resolving = false;
            } else {
                name = found;
            }
        }
        path = path.isEmpty() || path.endsWith(u'/') ? path + name : path + u'/' + name;
    }
    return path;
}
