#include "base/ProgramFolderLibrary.h"

#include <link.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace ProgramFolderLibrary {

namespace {

// The loader's name of each loaded object is the path it opened, with $ORIGIN expanded
// ("/office/quillory/Reports/../libledgersqlite.so").
int findEngine(dl_phdr_info* info, size_t, void* found) {
    const char* name = info->dlpi_name;
    if (!name || !*name)
        return 0;
    const char* slash = std::strrchr(name, '/');
    if (!slash || std::strcmp(slash + 1, LEDGER_ENGINE_LIBRARY) != 0)
        return 0;
    *static_cast<QString*>(found) = QFile::decodeName(QByteArray(name, slash - name));
    return 1;
}

}  // namespace

QString folder() {
    QString found;
    dl_iterate_phdr(findEngine, &found);
    if (found.isEmpty())
        return found;
    // As the system resolved it: "Reports/.." is the folder above the one Reports leads to.
    const QString canonical = QFileInfo(found).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(found) : canonical;
}

QString path(const QString& fileName) {
    const QString where = folder();
    return where.isEmpty() ? fileName : where + u'/' + fileName;
}

}  // namespace ProgramFolderLibrary
