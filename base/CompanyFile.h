#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

class QFile;

// The company database file as code other than its SQLite connection may touch it.
//
// SQLite keeps its locks on a database as POSIX record locks. On Linux these belong to the
// process, not to the connection, and the kernel drops all of a process's locks on a file the
// moment the process closes *any* descriptor of that file. A program that holds the company
// database open and then opens and closes the file by some other means (a copy, a checksum, a
// header check, a file dialog that looks into the files it lists to choose their icons) loses
// its locks without noticing. The next program of the system to close its connection then finds
// nobody else holding the database, checkpoints and deletes the live journal (-wal, -shm), and
// from that moment this process writes into a journal that no other program sees: reports print
// stale figures, and two writers' checkpoints can overwrite each other's pages.
//
// Hence the rule, for every program of the system: while a process holds a company database
// open, nothing in it opens that file or its -wal, -shm or -journal except SQLite. SQLite itself
// may: all connections of one process share their locks, and a connection that closes while
// another holds the file keeps its descriptor until the last one closes.
//   - A copy of a database is made by SQLite from a connection of its own (copy below).
//   - A question about a database (does it open, is it sound) is asked through SQLite.
//   - Code that opens a file for its own file-level work and may be handed a company database
//     (a file the user picked, a file found in a folder listing) opens it through
//     openForReading, which refuses a database this process holds.
//   - File dialogs never read the files they list (ui/Dialogs).
namespace CompanyFile {

// Whether this process holds a descriptor of the file at path, or of the database whose -wal,
// -shm or -journal path names. Such a file is not to be opened except by SQLite. A file that
// does not exist is held by nobody.
bool isOpenHere(const QString& path);

// Opens file (its file name set) for reading in mode, unless it is held here as isOpenHere
// says; then it stays closed and error, when given, says why.
bool openForReading(QFile& file, QString* error = nullptr,
                    QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The text a refusal of openForReading gives for path.
QString heldRefusal(const QString& path);

// A consistent copy of the SQLite database at source, written to target through SQLite (VACUUM
// INTO on a connection of its own, which never disturbs this process's locks), while other
// programs post. The copy is made beside the target first and replaces a file of that name
// only once it is complete; finish, when given, works on that copy (by its path) before it takes
// the target's name, and a DbError it throws fails the copy. Empty on success, else what went
// wrong.
using Finish = std::function<void(const QString& part)>;
QString copy(const QString& source, const QString& target, const Finish& finish = {});

}  // namespace CompanyFile
