#include "base/ConfigPaths.h"

#include "base/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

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
    forEachFolderEntry(folder, [&](int, const char* entry) {
        const QString candidate = QFile::decodeName(entry);
        if (candidate.compare(name, Qt::CaseInsensitive) == 0 &&
            (found.isEmpty() || candidate < found))
            found = candidate;
    });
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
