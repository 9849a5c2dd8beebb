#include "base/ProgramFolderLibrary.h"

#include "base/FileMoves.h"
#include "base/ProgramFile.h"

namespace ProgramFolderLibrary {

QString folder() {
    const QString program = ProgramFile::running();
    return program.isEmpty() ? program : ProgramFile::folderOf(program);
}

QString path(const QString& fileName) {
    QStringList folders = ProgramFile::librarySearchPath();
    if (const QString own = folder(); !own.isEmpty())
        folders.prepend(own);
    for (const QString& where : std::as_const(folders)) {
        const QString file = where + u'/' + fileName;
        if (FileMoves::present(file))
            return file;
    }
    return fileName;
}

}  // namespace ProgramFolderLibrary
