#pragma once

#include <QString>

// The lock file beside the company database ("/x/tovandata.tdb" -> "/x/tovandata.ldb") that
// tells whether any program on any workstation has the database open. Every program that opens
// the database holds a shared OS lock (an open-file-description lock, F_OFD_SETLK with F_RDLCK
// on the whole file) on it; any number of programs hold it at once, and the kernel drops a
// program's lock when the program ends, even when it is killed. The file's content is never
// written.
//
// Because the file may stay behind after a crash, its presence proves nothing; the test that
// matters is whether anyone holds a lock on it (othersHaveOpen). The last holder to release
// removes the file, so normally it exists only while the database is open.
//
// Linux only (open file description locks). On a shared folder the file system must pass the
// locks on to the server (NFS does).
class DatabaseLockFile {
public:
    explicit DatabaseLockFile(const QString& dbPath);
    ~DatabaseLockFile();  // releases
    DatabaseLockFile(const DatabaseLockFile&) = delete;
    DatabaseLockFile& operator=(const DatabaseLockFile&) = delete;

    // The database path up to the "." of its file name's extension, followed by ".ldb"; a
    // file name without an extension, or with the extension ".ldb", gets ".ldb" appended.
    static QString lockPathFor(const QString& dbPath);

    QString path() const { return m_path; }

    // Opens or creates the lock file and takes the shared lock; true when held afterwards
    // (also when it was held already).
    bool acquire();
    // Takes the lock file exclusively (a write lock): only when no other program holds its
    // shared lock, and while held every acquire() elsewhere is refused. Does not wait; false
    // with errorString() when someone has the database open. The maintenance programs take it
    // before they replace or rebuild the file.
    bool acquireExclusive();
    bool isExclusive() const { return m_fd >= 0 && m_exclusive; }
    // Drops the lock; removes the file when no one else holds it.
    void release();
    bool isHeld() const { return m_fd >= 0; }
    // Why the last acquire() failed.
    QString errorString() const { return m_error; }
    // Whether the last acquire() failed because a maintenance program holds the file
    // exclusively (acquireExclusive()).
    bool refusedByExclusiveHolder() const { return m_refusedExclusive; }
    // Whether the last acquireExclusive() failed because other programs hold the lock (not
    // because the file could not be made or opened).
    bool refusedByHolders() const { return m_refusedByHolders; }

    // True when someone other than this object holds a lock on the file. Unlike the static
    // test, this one does not count this object's own lock.
    bool heldByOthers() const;

    // True when any open file description holds a lock on the lock file of dbPath; a missing
    // file means nobody. Every DatabaseLockFile holds its own description, so a call from a
    // process that holds the lock itself counts that lock too: call it before acquire() (as
    // the start-up does), or use heldByOthers() on the holding object.
    static bool othersHaveOpen(const QString& dbPath);
    // Whether the lock file is there at all, held or left behind.
    static bool exists(const QString& dbPath);

private:
    QString m_path;
    int m_fd = -1;
    bool m_writable = false;
    bool m_exclusive = false;
    bool m_refusedExclusive = false;
    bool m_refusedByHolders = false;
    QString m_error;
};
