#pragma once

#include <QString>

// The program folder's libraries that a program loads only when it needs them (the database
// server's connection, the printer dialog) lie in the program folder of the running program
// (base/ProgramFile.h): a copy of the program folder loads its own, wherever it lies, and no
// program names a path of the build. A program run from elsewhere (a test or tool of the build)
// takes them from the first folder of its library search path that holds them.
namespace ProgramFolderLibrary {

// The program folder of the running program (no trailing slash); empty when its file cannot
// be read.
QString folder();

// The library of that file name ("libledgerodbc.so") in that folder, else in the first folder
// of the program's library search path that holds it; else the bare file name, for the
// system's search.
QString path(const QString& fileName);

}  // namespace ProgramFolderLibrary
