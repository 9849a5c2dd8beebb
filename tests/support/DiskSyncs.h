#pragma once

#include <QString>
#include <functional>

// Every fsync and fdatasync of the test program, counted: the two functions are defined in the
// program itself (DiskSyncs.cpp, an object library, so that they are always linked in), where
// they stand before the C library's for the program and for every library it loads, the
// database engine among them, and pass each call on. A sync of a folder's entries counts apart
// from a sync of a file's contents. Tests can make folder syncs fail, or file syncs (a disk that
// fails its writes), and hear of each folder sync that succeeded, to see what is on the disk for
// good at any moment.
namespace disksyncs {

struct Counts {
    quint64 files = 0;
    quint64 folders = 0;
};

Counts counts();
// From now on every folder sync fails (EIO, nothing synced), until switched off.
void failFolderSyncs(bool on);
// From now on every sync of a file's contents fails with error, nothing synced (EIO: a disk
// that fails, or a device whose storage behind it is full); 0: they go through again.
void failFileSyncs(int error);
// Called with the folder's path after each folder sync that succeeded; empty: none.
void setFolderSyncHook(std::function<void(const QString& folder)> hook);
// Called before each sync, of a file or a folder, on the thread that makes it, with the path
// of what is synced: it may hold the sync up as a slow disk does, and false fails the sync
// (EIO, nothing synced). Empty: none. Set and cleared while no other thread syncs.
void setSyncGate(std::function<bool(const QString& path, bool folder)> gate);

}  // namespace disksyncs
