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
// Whether a and b are one file (two names of it), neither a link followed.
bool sameFile(const QString& a, const QString& b);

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

}  // namespace FileMoves
