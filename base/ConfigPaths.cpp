#include "base/ConfigPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The entry of folder named like name, or an empty text.
QString findEntry(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name))) {
        return name;
    }
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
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
