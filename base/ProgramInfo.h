#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The version information of a report or add-on program: a small record that the build embeds
// in each executable (cmake/ProgramInfo.cmake) and that the desktop reads from the file without
// running it. The texts keep the names the programs' lists know them by.
struct ProgramInfo {
    std::optional<QString> comments;         // module code: "AR" ... "SY", "IV" for print programs
    std::optional<QString> fileDescription;  // title in lists and menus
    std::optional<QString> productName;      // report number
    std::optional<QString> companyName;      // first letter "G": a general report
};

namespace programinfo {

enum class ReadStatus {
    Ok,
    NoRecord,    // the file holds no record (or is no readable file)
    Unreadable,  // a record is there but cannot be read
};

struct ReadResult {
    ReadStatus status = ReadStatus::NoRecord;
    ProgramInfo info;
};

// Reads the record of the program file at path.
ReadResult read(const QString& path);

// The record as the build writes it into a program, for tools and tests that make one.
QByteArray encode(const ProgramInfo& info);

// The catalogue of a folder's programs, a small file beside them: what read() found in each
// program file, with the file's size and modification time then. A reader takes a program's
// record from it while the file is still the one catalogued, and reads only the files that are
// new or changed, so that a folder of large programs is not searched through at every start.
// Written where programs are put into the folder: the build's staging of the report programs
// and the update program.
inline constexpr char kCatalogueName[] = "programinfo.json";

// The records of the named program files of folder, in the order of names: each from the
// folder's catalogue where it lists the file as the file is now, else read from the file.
QList<ReadResult> readPrograms(const QString& folder, const QStringList& names);

// A program file as a listing of its folder found it: its name, its size and its modification
// time (nanoseconds since the epoch), which tell a catalogued file from a changed one.
struct ListedProgram {
    QString name;
    qint64 size = 0;
    qint64 modifiedNs = 0;
};

// As readPrograms, for files just listed: their size and time are the listing's, not looked up
// again.
QList<ReadResult> readListedPrograms(const QString& folder, const QList<ListedProgram>& programs);

// The points of a catalogue's write that its caller is told of: an update shows by them that it
// moves on, and tests inject faults there.
struct CatalogueSteps {
    std::function<void()> waiting;       // another writer is at work: each look, several a second
    std::function<void()> locked;        // the writers' turn taken
    std::function<void()> beforeRename;  // the new catalogue written, before it replaces the old
};

// Reads the named program files of folder into its catalogue, keeping the entries of its other
// programs and dropping those of files no longer there. A folder without a catalogue gets one
// only when create is true (else nothing is written). Writers take turns by an OS lock on the
// folder, which ends with its holder: one killed at any point holds up no other, and leaves no
// file of the lock. The new catalogue is written whole beside the old one and renamed over it,
// so a write that fails (a full disk, a failing one) leaves the old one. False when it could not
// be written (its turn not come within a minute among the causes), with *error (when given)
// saying why.
bool updateCatalogue(const QString& folder, const QStringList& names, bool create,
                     const CatalogueSteps& steps = {}, QString* error = nullptr);

// Removes what a writer of folder's catalogue killed half way left: its temporary
// (".programinfo.json.<random>.part", or "programinfo.json.XXXXXX" of an earlier version), and
// the lock files of the writers of earlier versions, which took
// their turns by a file beside the catalogue ("programinfo.json.lock", and ".rmlock" beside it).
// Nothing is removed while a live writer is at work. beforeRemove, when set, is called before
// each removal. True when anything was removed.
bool clearCatalogueLeftovers(const QString& folder, const std::function<void()>& beforeRemove = {});

}  // namespace programinfo
