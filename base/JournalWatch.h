#pragma once

struct sqlite3;

// Whether the write-ahead journal a connection commits into is still the file at its path.
//
// A commit in WAL mode is safe once it is in the -wal file; it reaches the database file only at
// the next checkpoint. When the -wal file is deleted (or moved) under a running program, the
// program goes on writing into the open but nameless file, every commit reports success, and all
// of it is gone when the program ends without a checkpoint. A connection that asks here before it
// reports a commit knows the journal no longer stands while its handle is still open, and can
// checkpoint what it holds into the database file through that handle.
//
// Connections opened with vfsName() keep the descriptor of their journal as SQLite opens it (the
// default file system's open call, seen on the opening thread), and the file it was when opened,
// so that the question costs one stat of the path; the journal is never opened by other means.
namespace JournalWatch {

// The SQLite VFS that watches journals, over the default one; registered on the first call.
const char* vfsName();

enum class State {
    Stands,   // the open journal is the file at its path
    Gone,     // the path names no file, or another one: the open journal has lost its name
    Unknown,  // no journal open yet, not opened through vfsName(), or its state could not be read
};

// The state of db's main journal.
State walState(sqlite3* db);

// Whether db's main journal has lost its last name (deleted under the program): one fstat of its
// descriptor. A journal moved away or replaced at its path keeps a name: only walState sees that.
bool deleted(sqlite3* db);

}  // namespace JournalWatch
