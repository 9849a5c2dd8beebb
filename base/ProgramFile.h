#pragma once

#include <QString>
#include <QStringList>

// The running program's file, the program folder it belongs to, and where it finds libraries.
namespace ProgramFile {

// The running program's file (/proc/self/exe), also when it was replaced since it was started;
// empty when it cannot be read.
QString running();

// The program folder of a program file: its own folder, the one above it for a program of the
// Reports folder, the one above admodule for an add-on in admodule/<name>/.
QString folderOf(const QString& programFile);

// The folders of the running program's library search path as the loader took them ($ORIGIN
// expanded), in the order it searches them.
QStringList librarySearchPath();

}  // namespace ProgramFile
