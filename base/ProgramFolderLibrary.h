#pragma once

#include <QString>

// The program folder's libraries that a program loads only when it needs them (the database
// server's connection, the printer dialog) lie beside the folder's database engine library,
// which every program of the folder links and finds relative to its own place. So they are
// taken from the folder that the engine library was loaded from: a copy of the program folder
// loads its own, wherever it lies, and no program names a path of the build.
namespace ProgramFolderLibrary {

// The folder of the engine library as this process loaded it (no trailing slash); empty when
// the process has not loaded it.
QString folder();

// The library of that file name ("libledgerodbc.so") in that folder; the bare file name, for
// the system's search, when the engine library is not loaded.
QString path(const QString& fileName);

}  // namespace ProgramFolderLibrary
