#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The record of a program update in progress, kept in the program folder, and what finishes or
// undoes an update that ended half way (a kill, a power cut). The update program writes the
// journal before any file moves and marks it placed once every file is in place; the programs
// of the folder run recover() when they start, so that they never run a mix of old and new
// programs and no side file of the update stays behind.
namespace ProgramUpdateJournal {

inline constexpr char kFileName[] = ".patchrun-journal";

// Paths relative to the program folder: "ledgerdesk", "Reports/custlist".
struct Entry {
    QString target;
    QString temporary;        // the new file until it is placed
    QString kept;             // the original while the update may still be undone
    bool existed = false;     // whether there was an original
    bool catalogued = false;  // a report program, read into its folder's catalogue once placed
};

struct Journal {
    QString token;
    bool placed = false;  // every new file is in place: the update is finished, never undone
    QList<Entry> entries;
    QByteArray manifest;  // the text of installed.manifest
};

// Called with the name of each step before it is taken; test-only fault injection.
using Step = std::function<void(const QString& step)>;

// The side name of a target for one run: ".<name>.patchrun-new-<token>" (kept: "-old-"). The
// token is the run's own, so that no file of another run is ever taken for one of this run's.
QString sideName(const QString& target, bool kept, const QString& token);
// A fresh run token (16 hex digits).
QString newToken();

// Writes the journal whole and durably (a temporary file, synced, renamed onto the journal,
// the folder synced): a crash leaves the journal as it was or as written. label names the
// steps ("<label>", "<label> rename").
bool write(const QString& programFolder, const Journal& journal, QString& error,
           const Step& step = {}, const QString& label = QStringLiteral("journal"));
// Removes the journal and syncs the folder.
bool remove(const QString& programFolder, QString& error);

// Places one entry: its original (where there was one) is renamed to its kept name, then its
// temporary onto the target, neither ever replacing a file. Between the two the target is
// missing, which rollBack() mends like any other state. Steps "keep <target>", "place <target>".
bool place(const QString& programFolder, const Entry& entry, QString& error, const Step& step = {});

// Puts every original back and removes the new files and the temporaries; the journal stays
// (the caller removes it once this succeeded). failures lists what could not be put back.
bool rollBack(const QString& programFolder, const Journal& journal, QStringList& failures);
// Removes the kept originals and leftover temporaries, reads the placed report programs into
// their catalogues, writes installed.manifest and removes the journal.
bool rollForward(const QString& programFolder, const Journal& journal, QString& error,
                 const Step& step = {});

// Syncs a folder's entries to disk.
bool syncFolder(const QString& folder);

// Only one update or recovery works on a program folder at a time: an OS lock on the folder
// itself, so nothing is left behind and a killed holder's lock ends with it. A program that
// starts waits patienceMs for it, the time another program's start takes to look at the folder;
// an update holds it much longer.
class Lock {
public:
    explicit Lock(const QString& programFolder, int patienceMs = 0);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return m_fd >= 0 && m_held; }
    const QString& folder() const { return m_folder; }
    const QString& error() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
    int m_fd = -1;
    bool m_held = false;
};

struct Recovery {
    bool ok = true;
    bool changed = false;  // an interrupted update was finished or undone, or an original put back
    QString message;       // on failure, in words for the user
};

// Finishes an update marked placed, undoes one that is not, and clears side files that no
// journal names (a kept original whose target is missing is put back). The caller holds lock.
Recovery recover(const Lock& lock);

// The start of a program of the folder: recover() on the folder of the running executable; when
// that replaced a file this process runs from (its executable, a library), the program is
// started again in its place with argv (exec). Returns only when the program may go on, or with
// ok false and the message to show.
Recovery recoverAtStart(char** argv);

}  // namespace ProgramUpdateJournal
