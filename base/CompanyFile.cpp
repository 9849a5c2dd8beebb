#include "base/CompanyFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <QFile>
#include <QList>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/DatabaseMaintenance.h"
#include "base/DbError.h"

namespace CompanyFile {

namespace {

struct FileId {
    dev_t dev;
    ino_t ino;
};

bool idOf(const QString& path, FileId& id) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// The files whose descriptors make path untouchable: the file itself and, for a journal or
// shared-memory file of SQLite's, the database it belongs to.
QList<FileId> guardedIds(const QString& path) {
    QList<FileId> ids;
    FileId id{};
    if (idOf(path, id))
        ids << id;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (path.endsWith(QLatin1String(suffix)) &&
            idOf(path.chopped(qsizetype(std::strlen(suffix))), id))
            ids << id;
    }
    return ids;
}

}  // namespace

bool isOpenHere(const QString& path) {
    const QList<FileId> ids = guardedIds(path);
    if (ids.isEmpty())
        return false;
    // Every descriptor of the process, SQLite's among them, whatever opened it: stat() through
    // /proc/self/fd reaches the open file without opening it again.
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return true;  // cannot tell: keep hands off
    bool held = false;
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.')
            continue;
        char link[300];
        std::snprintf(link, sizeof link, "/proc/self/fd/%s", entry->d_name);
        struct stat st {};
        if (::stat(link, &st) != 0)
            continue;
        for (const FileId& id : ids) {
            if (st.st_dev == id.dev && st.st_ino == id.ino)
                held = true;
        }
        if (held)
            break;
    }
    ::closedir(fds);
    return held;
}

QString heldRefusal(const QString& path) {
    return QStringLiteral("The file ") + path +
           QStringLiteral(
               " is a company database in use by this program; it is opened as a "
               "database only.");
}

bool openForReading(QFile& file, QString* error, QIODevice::OpenMode mode) {
    if (isOpenHere(file.fileName())) {
        if (error)
            *error = heldRefusal(file.fileName());
        return false;
    }
    if (file.open(mode | QIODevice::ReadOnly))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QString copy(const QString& source, const QString& target, const Finish& finish) {
    // VACUUM INTO writes only a new file, so the copy goes to one beside the target first, and an
    // earlier copy of the same name stays until the new one is whole.
    const QString part = target + QStringLiteral(".part");
    const auto discard = [&part] {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(part + QLatin1String(suffix));
    };
    discard();
    QString failure;
    try {
        DatabaseMaintenance::compactInto(source, part);
        if (finish)
            finish(part);
    } catch (const DbError& e) {
        failure = e.text();
    }
    std::error_code ec;
    if (failure.isEmpty())
        std::filesystem::rename(QFile::encodeName(part).toStdString(),
                                QFile::encodeName(target).toStdString(), ec);
    if (ec)
        failure = QString::fromStdString(ec.message());
    if (!failure.isEmpty())
        discard();
    return failure;
}

}  // namespace CompanyFile
