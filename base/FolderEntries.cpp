/*
 * Streams a folder's names to a callback during a single readdir() pass, collecting and sorting
 * nothing.
 */
#include "base/FolderEntries.h"

#include <dirent.h>
#include <QFile>
#include <cstring>

bool forEachFolderEntry(const QString& folder,
                        const std::function<void(int folderFd, const char* name)>& visit) {
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Both arguments belong to dir: visit must not close fd, and must copy name to keep it,
        // since the next readdir() may overwrite it.
        visit(fd, name);
    }
    ::closedir(dir);
    return true;
}
