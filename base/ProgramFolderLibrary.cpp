#include "base/ProgramFolderLibrary.h"

#include "base/FileMoves.h"
#include "base/ProgramFile.h"

namespace ProgramFolderLibrary {

QString folder() {
    const QString program = ProgramFile::running();
    return program.isEmpty() ? program : ProgramFile::folderOf(program);
}

QString path(const QString& fileName) {
    const QString where = folder();
    const QString inFolder = where + u'/' + fileName;
    return !where.isEmpty() && FileMoves::present(inFolder) ? inFolder : fileName;
}

}  // namespace ProgramFolderLibrary
