#include "base/FolderEntries.h"

#include <dirent.h>
#include <QFile>
#include <cstring>

bool forEachFolderEntry(const QString& folder,
                        const std::function<void(int folderFd, const char* name)>& visit) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        visit(fd, name);
    }
    ::closedir(dir);
    return true;
}
