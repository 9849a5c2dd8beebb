#include "base/ProgramFile.h"

#include <dlfcn.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <vector>

#include "base/FileMoves.h"

namespace ProgramFile {

QString running() {
    static constexpr char kDeleted[] = " (deleted)";
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(buffer, n));
    if (path.endsWith(QLatin1String(kDeleted)) && !FileMoves::present(path))
        path.chop(int(sizeof kDeleted) - 1);
    return path;
}

QString folderOf(const QString& programFile) {
    const QString folder = QFileInfo(programFile).absolutePath();
    const QString above = QFileInfo(folder).absolutePath();
    if (QFileInfo(folder).fileName().compare(u"reports", Qt::CaseInsensitive) == 0)
        return above;
    if (QFileInfo(above).fileName().compare(u"admodule", Qt::CaseInsensitive) == 0)
        return QFileInfo(above).absolutePath();
    return folder;
}

QStringList librarySearchPath() {
    void* self = ::dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    Dl_serinfo size{};
    if (!self || ::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<char> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (::dlinfo(self, RTLD_DI_SERINFO, info) != 0)
        return {};
    QStringList folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        folders << QDir::cleanPath(QFile::decodeName(info->dls_serpath[i].dls_name));
    return folders;
}

}  // namespace ProgramFile
