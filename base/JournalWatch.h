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
//
// A journal cut short or overwritten in place keeps its name, and its lost frames are still
// counted in the journal's index that the programs share: commits go on into it and are
// reported, and the next program to open the database after them all finds nothing, or a part,
// behind the cut. So a watched journal is compared, through the descriptor SQLite holds, with
// what it was when the connection's last write ended (its size, its 32-byte header), at the first
// write after that; a write that would leave a hole past its end is refused, and a read that
// finds the end before a frame the index counts marks the journal damaged too. A journal whose
// frames were changed in place (its body zeroed, header and size kept; a page's data changed
// under its frame's intact header and checksum) is found by the last frame the connection
// committed: while the journal's header still carries the salts of that frame, the frame is read
// back, its 24-byte header and its page in one read, and its header must be as the connection
// wrote it and its page agree with the checksum in it. Frames other
// programs add after it leave it alone; a journal restarted after a checkpoint has new salts,
// and the frame is then legitimately gone.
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

// Whether db's main journal is sound and still the file at its path: neither damaged(db) nor
// walState(db) Gone, with one system call less (the path's stat tells the journal's size). True
// for a connection whose journal is not watched.
bool stands(sqlite3* db);

// Whether db's main journal has lost its last name (deleted under the program): one fstat of its
// descriptor. A journal moved away or replaced at its path keeps a name: only walState sees that.
bool deleted(sqlite3* db);

// Marks the start of a write of db's (a transaction that writes, a statement that commits as it
// runs): the journal as the connection last read or wrote it is what this write's is compared
// with.
void writeStarts(sqlite3* db);

// Marks the end of a write of db's that committed: the last frame it wrote is the one that the
// next write's check reads back. Frames of a write that was rolled back are written over by the
// next writer, whoever it is, and never count.
void committed(sqlite3* db);

// Whether db's main journal has been found cut short or overwritten since the connection opened
// it: shorter than it was with the same header, its header lost or not one that SQLite writes,
// emptied while frames were still to be written past its end, ended before a frame SQLite read,
// or the last frame the connection committed changed while the journal is the same. Asked first
// in a write, the journal is read (one fstat, one read of its header, one of that frame, its
// header and page); after that the answer stands until writeStarts. A journal that SQLite restarts
// or empties at a checkpoint, this program's or another's, is sound.
bool damaged(sqlite3* db);

}  // namespace JournalWatch
