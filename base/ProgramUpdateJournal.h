#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The record of a program update in progress, kept in the program folder, and what finishes or
// undoes an update that ended half way (a kill, a power cut). The update program writes the
// journal before any file moves and marks it placed once every file is in place; the programs
// of the folder run recover() when they start (base/ProgramStart.h), so that they never run a
// mix of old and new programs and no side file of the update stays behind.
//
// Every path of the folder holds a whole file of one version at every instant: a file is
// replaced by one rename over it, its original first given its kept name as a second name, so
// that the dynamic loader of any program started at any moment finds each library whole.
//
// The side files tell on their own how far an update got, so that a journal that is gone
// still leaves the folder wholly old or wholly new: until the mark every file the update has
// written keeps its new name beside its target (a placed file is a second name of it), and
// its kept original is there from its first move; at the mark a copy of the journal is written
// that lasts until the update is finished.
namespace ProgramUpdateJournal {

inline constexpr char kFileName[] = ".patchrun-journal";
// The journal as marked placed, written just before the mark and removed last.
inline constexpr char kPlacedCopyName[] = ".patchrun-journal-placed";

// Paths relative to the program folder: "ledgerdesk", "Reports/custlist".
struct Entry {
    QString target;
    QString temporary;        // the new file until it is placed, a second name of it after
    QString kept;             // the original while the update may still be undone
    bool existed = false;     // whether there was an original
    bool catalogued = false;  // a report program, read into its folder's catalogue once placed
};

struct Journal {
    QString token;
    bool placed = false;  // every new file is in place: the update is finished, never undone
    QList<Entry> entries;
    QByteArray manifest;  // the text of installed.manifest
    // Side files of an earlier update that could be neither finished nor undone, relative to
    // the program folder; this one installs every file that one was installing, and removes
    // them once finished.
    QStringList superseded;
};

// Called with the name of each step before it is taken (each one change of a file or folder
// entry); test-only fault injection.
using Step = std::function<void(const QString& step)>;

// The side name of a target for one run: ".<name>.patchrun-new-<token>" (kept: "-old-"). The
// token is the run's own, so that no file of another run is ever taken for one of this run's.
QString sideName(const QString& target, bool kept, const QString& token);
// The name a new file has for the moment between its second name and its rename over the
// target: ".<name>.patchrun-put-<token>", a name of the temporary's file.
QString putName(const QString& target, const QString& token);
// A fresh run token (16 hex digits).
QString newToken();

// Writes the journal whole and durably, with the count of its files and the digest of its
// text, so that a journal cut short or changed does not read. A journal marked placed is
// written to its copy first ("<label> copy", "<label> copy rename"), then over the journal
// ("<label>", "<label> rename"), which is the mark.
bool write(const QString& programFolder, const Journal& journal, QString& error,
           const Step& step = {}, const QString& label = QStringLiteral("journal"));
// Removes the journal's copy, then the journal, and syncs the folder. Steps "remove journal
// copy", "remove journal". With the token of the run that ends, a copy of another run's (one
// marked placed that this run was installing again) is kept as that run's record.
bool remove(const QString& programFolder, QString& error, const Step& step = {},
            const QString& token = {});

// Places one entry without a moment in which its target is missing or partly written: its
// original (where there was one) is given its kept name as a second name, the temporary is
// given its put name, and that is renamed over the target. Steps "keep <target>", "link
// <target>", "place <target>".
bool place(const QString& programFolder, const Entry& entry, QString& error, const Step& step = {});

// Puts every original back and removes the new files and the temporaries; the journal stays
// (the caller removes it once this succeeded). Each step leaves a state it starts from again
// when it is killed. failures lists what could not be put back; foreign lists the targets that
// hold a file neither the original nor the update's (copied there by hand), which only
// installing the update again puts right.
bool rollBack(const QString& programFolder, const Journal& journal, QStringList& failures,
              const Step& step = {}, QStringList* foreign = nullptr);
// Removes the temporaries and kept originals (and the side files the journal supersedes),
// reads the placed report programs into their catalogues, writes installed.manifest and
// removes the journal; killed at any step, it is run again from the journal. A catalogue that
// could not be written stays as it was and does not stop the rest: *catalogueError (when given)
// says why.
bool rollForward(const QString& programFolder, const Journal& journal, QString& error,
                 const Step& step = {}, QString* catalogueError = nullptr);

// Syncs a folder's entries to disk.
bool syncFolder(const QString& folder);

// Told, while a start waits for an update under way or for its own recovery, what it waits for
// (at once, and again at each look or whenever it changes), and with an empty text once the wait
// is over. The start shows it in a box once it has waited longer than another start's look
// (ProgramStart::begin).
using Waiting = std::function<void(const QString& text)>;

// Only one update or recovery works on a program folder at a time: an OS lock on the folder
// itself, so nothing is left behind and a killed holder's lock ends with it. A program that
// starts waits for its holder as long as the holder moves on (each step of an update marks the
// folder changed, moving(), and so does a slow call of the disk while it lasts, FileMoves::
// SlowCall), and gives up only once the folder has not changed for patienceMs: a holder stopped
// or hung. waiting is told what it waits for at each look while the holder has the lock.
class Lock {
public:
    explicit Lock(const QString& programFolder, int patienceMs = 0, const Waiting& waiting = {});
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return m_fd >= 0 && m_held; }
    // The folder can be entered but not read (a folder of mode 711 to this user): no update can
    // be looked at or installed by this user, and none is taken to be under way.
    bool unreadable() const { return m_unreadable; }
    // Another update or start holds the lock.
    bool busy() const { return m_fd >= 0 && !m_held; }
    const QString& folder() const { return m_folder; }
    // The holder's sign that it moves on, for starts that wait: the folder's change time set to
    // now.
    void moving() const;
    const QString& error() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
    int m_fd = -1;
    bool m_held = false;
    bool m_unreadable = false;
};

struct Recovery {
    bool ok = true;
    bool changed = false;  // an interrupted update was finished or undone, or an original put back
    // The interrupted update can be neither finished nor undone from what is in the folder (its
    // journal does not read, or is gone and its side files do not show how far it got): only
    // installing the update again puts the folder right, which patchrun's update does.
    bool reinstall = false;
    QStringList leftovers;  // then: that update's side files, relative to the program folder
    QString message;        // on failure, in words for the user
};

// Finishes an update marked placed, undoes one that is not, and where no journal reads, does
// the same from the side files alone when they show how far the update got. The caller holds
// lock. Killed at any of its steps, it is run again at the next start and ends the same. waiting
// is told what it does before each step that changes what it does (a start's box).
Recovery recover(const Lock& lock, const Step& step = {}, const Waiting& waiting = {});

}  // namespace ProgramUpdateJournal
