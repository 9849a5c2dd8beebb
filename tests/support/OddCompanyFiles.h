#pragma once

#include <QList>
#include <QMap>
#include <QString>

// Files that DBName may name which hold no company database, each made at a path, with the
// beginning of what every program says of it: the desktop, the report programs and the
// maintenance programs name each alike and leave it, and the folder it lies in, byte for byte.
namespace oddfiles {

enum class Odd {
    Empty,               // 0 bytes
    Text,                // a configuration file
    Random,              // bytes without meaning
    CutInFirstPage,      // a company database's first 50 bytes
    Foreign,             // a database of another program
    ForeignWithJournal,  // the same in WAL mode, its own journal beside it
};

QList<Odd> all();
const char* tagOf(Odd odd);

// Makes the file at path; false when it could not be made.
bool make(Odd odd, const QString& path);

// The beginning of what is said of the file at path.
QString saidOf(Odd odd, const QString& path);

// Each file of the folder by name with its digest (the engine's shared index of a journal, whose
// content is the engine's own, by name only): what "left byte for byte" compares.
QMap<QString, QByteArray> folderDigests(const QString& folder);

}  // namespace oddfiles
