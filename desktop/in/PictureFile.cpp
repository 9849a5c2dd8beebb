/*
 * Finds an item's picture by listing the folder and comparing names, so the item number is never
 * made part of a path or a wildcard pattern.
 */
#include "desktop/in/PictureFile.h"

#include <QDir>
#include <QFileInfo>

namespace picturefile {

QString find(const QString& folder, const QString& itemNo) {
    if (itemNo.isEmpty() || folder.isEmpty() || itemNo.contains(u'/') || itemNo.contains(u'\\') ||
        itemNo.contains(QStringLiteral("..")) || itemNo.contains(u'*') || itemNo.contains(u'?'))
        return {};
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // The length test passes over a file without an extension: "A1" is no longer than item A1,
    // while "a1.jpg" matches.
    for (const QFileInfo& f : files)
        if (f.completeBaseName().compare(itemNo, Qt::CaseInsensitive) == 0 &&
            f.fileName().size() > itemNo.size())
            return f.absoluteFilePath();
    return {};
}

}  // namespace picturefile
