#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The file moves that an update of the program folder is made of, each one system call that
// never follows a symbolic link in its last name and never replaces a file it was not meant to.
// On failure errno tells why (errorText()).
namespace FileMoves {

// The text of errno.
QString errorText();

// Whether anything (a file, a folder, a link) is at path.
bool present(const QString& path);
// Whether path is a folder itself, not a symbolic link to one.
bool isRealFolder(const QString& path);
// Whether a and b are one file (two names of it), neither a link followed. On an overlay, which
// may show two names of one file with inode numbers of their own, two regular files of the same
// bytes count as one.
bool sameFile(const QString& a, const QString& b);
// Whether what is at a and at b lies on one file system (a rename between them can work).
bool sameFileSystem(const QString& a, const QString& b);

// Removes path; a path where nothing is counts as removed, whatever the file system answers
// for it (a read-only one refuses to remove even what is not there).
bool unlinkIfPresent(const QString& path);
// Renames from onto to, replacing what is there.
bool renameOver(const QString& from, const QString& to);
// Renames from to to, failing rather than replace a file at to.
bool renameNew(const QString& from, const QString& to);
// Gives the file from the second name to, failing rather than replace a file at to.
bool linkNew(const QString& from, const QString& to);

// Syncs a folder's entries to disk.
bool syncFolder(const QString& folder);

// A call that may wait long for the disk (a copy, a sync). While one runs in a process that holds
// a program folder's update lock (ProgramUpdateJournal::Lock), a thread of its own marks that
// folder changed several times a second, so that the starts waiting for the update see it move
// on however long the disk takes; a holder stopped as a whole (every thread) marks nothing.
class SlowCall {
public:
    SlowCall();
    ~SlowCall();
    SlowCall(const SlowCall&) = delete;
    SlowCall& operator=(const SlowCall&) = delete;

private:
    struct Beat;
    std::unique_ptr<Beat> m_beat;
};
// The folder, open, that slow calls mark: the update lock's while it is held, -1 for none.
void markWhileSlow(int folderFd);

// Writes size bytes to fd, again after a short write; false with errno set on failure (a disk
// that takes no more: ENOSPC, also where the system answered a short write without an error).
bool writeAll(int fd, const char* data, size_t size);

// Writes data to path whole: a temporary beside it (path + kWriting, never through a link),
// synced, renamed onto path, the folder synced. A crash leaves the old file or the new one, and
// at most the temporary, which the caller's next start removes. step (when set) is called with
// label before the write and label + " rename" before the rename. On failure errno still tells
// why.
inline constexpr char kWriting[] = ".patchrun-tmp";
bool writeWhole(const QString& path, const QByteArray& data, QString& error,
                const std::function<void(const QString&)>& step = {}, const QString& label = {});
// Reads a file whole, never through a link; false when it cannot be opened or read.
bool readWhole(const QString& path, QByteArray& data, QString& error);

// ---- Files handed on to another folder, or written whole where they end: the one way every
// program moves, copies or writes a file that another program or the user takes from there.
// Nothing here answers success for a file that is not stored whole: a full or failing target
// leaves the source as it was, no partial file at the target, and an error that names the cause.

// Whether an errno value means that the disk takes no more: full, or the user's quota used up.
bool diskFull(int error);
// Whether the file system of folder has no free block or file left, as it says: for a write that
// failed without telling why (a library's).
bool folderFull(const QString& folder);
// The cause of a failed write or move, for a message: "the disk of <folder> is full" for a full
// disk, "the disk quota of this user on <folder> is used up" for a used-up quota, else the
// system's text of error.
QString causeText(int error, const QString& folder);

// Moves from to to, never replacing a file at to. Within one file system it is one rename.
// Across file systems the bytes go to a temporary in to's folder (every write and the close
// checked, the file synced), which is renamed to to and its folder synced; only then is from
// removed. A failure removes the temporary and leaves from whole. A mark beside from (kMoving)
// names the temporary while the copy runs, so that a move cut short by the end of its program
// is completed or undone by settleMove, never left as the file in both places: a move of from
// settles first, and so should the program's start for the files it hands on. On failure false,
// errno set and error a sentence naming from, to and the cause.
inline constexpr char kMoving[] = ".moving";
inline constexpr char kPart[] = ".part";
bool moveNew(const QString& from, const QString& to, QString& error);
// Completes or undoes the move of from that a program left part-way: true when from had been
// moved (its name then goes; *movedTo, when given, says where to), false when there was none or
// it was undone (its temporary removed, from left as it is).
bool settleMove(const QString& from, QString* movedTo = nullptr);
// Copies from to the new file to, as the move copies across file systems; from stays.
bool copyNew(const QString& from, const QString& to, QString& error);

// A file written under a temporary name in the folder it ends in (the name of path, a random
// part and kPart, hidden), for writers that are given a file name and write it themselves; the
// temporary is made empty at once. commit() syncs it, checks it and renames it onto path (a file
// there is replaced only then) and syncs the folder; a FileBeside not committed removes its
// temporary. error() tells why it failed, naming the cause.
class FileBeside {
public:
    explicit FileBeside(const QString& path);
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    bool isValid() const { return m_fd >= 0; }
    QString path() const { return m_temporary; }  // the temporary's
    int fd() const { return m_fd; }               // open for writing, -1 when not made
    // Writes bytes at the end of the temporary; false (and error set) when the disk takes them
    // not whole.
    bool write(const QByteArray& bytes);
    bool commit();
    QString error() const { return m_error; }
    // The error of a writer that failed on the temporary: the full disk when the disk is full,
    // else what the writer said.
    QString failed(const QString& writerSaid);

private:
    void fail(int error);
    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    QString m_error;
};

// Writes data as the file path whole, through a FileBeside; false with error saying why.
bool saveWhole(const QString& path, const QByteArray& data, QString& error);

// Steps of the move across file systems, for tests that end a program at one of them.
void setMoveStepForTesting(const std::function<void(const char* step)>& step);
// A step of a move made of several (a pair of files moved as one): its maker tells each step
// before it, as the moves here tell theirs, so that such a test can end the program there too.
void reachMoveStep(const char* step);

}  // namespace FileMoves
