#include "base/ProgramFile.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <climits>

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

}  // namespace ProgramFile
