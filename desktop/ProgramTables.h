#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "base/ProgramInfo.h"

// The report and add-on programs beside the desktop, read once at start: the report table
// (every program of the Reports folder) and the add-on table (every program in a subfolder of
// admodule), each row with the program's version information.
namespace desk {

inline const QStringList kModuleKeys = {"AR", "SO", "IN", "AP", "PO", "BA", "SY"};

struct ReportRow {
    QString module;    // the module code; "IV" for the document print programs
    QString title;     // shown in the report list and the Reports menus
    QString number;    // report number, a sort key
    QString fileName;  // the program's file name
    QString kind;      // "G": a general report, anything else custom
    bool general() const { return kind.startsWith(u'G'); }
};

struct AddOnRow {
    QString folder;  // the admodule subfolder
    QString description;
    QString productName;
    QString fileName;
    QString kind;
    QString path;  // absolute path of the program
};

// Program files of a folder, in name order: its regular files that this user may run, and those
// that are programs by their first bytes (an ELF file, a script's "#!") but may not be run (their
// execute permission lost), so that starting one names the cause instead of the program being
// gone from the lists.
QStringList programFiles(const QString& folder);
// The same files with their size and modification time as the listing found them. unreadable,
// when given, receives the cause when the folder is there but cannot be read (else it is
// emptied).
QList<programinfo::ListedProgram> listProgramFiles(const QString& folder,
                                                   QString* unreadable = nullptr);

// Every program of the Reports folder, in name order, with its version information (from the
// folder's catalogue for the programs it lists as they are). messages receives the texts to show
// for programs whose information could not be read, and for a Reports folder that is there but
// cannot be read, with the cause.
QList<ReportRow> listReportPrograms(const QString& reportsFolder, QStringList* messages);
// The message for a Reports folder that cannot be read, cause the system's text of why.
QString unreadableReportsMessage(const QString& reportsFolder, const QString& cause);
// By module, general reports first, then by report number.
void sortReportTable(QList<ReportRow>& rows);

// Several desktops may run from one program folder on one computer: each names itself in
// section Desktops of veskRpt.ini, its process id and start ("<pid>:<start>", so that a later
// process given the same id is not taken for it) as key and, once logged in, its user id as
// value, so that none takes away what the others still use.
inline constexpr char kDesktopsSection[] = "Desktops";

// Which desktop started which report program, so that the programs of a desktop that ended
// without its exit steps (killed, crashed) end: one key per program, its Running key, with the
// process id started and the starter's key in section Desktops as value ("<pid>,<desktop
// key>"). A program reads its own key at each poll and ends once that names it and a desktop
// that has gone; the next desktop that starts empties what is left.
inline constexpr char kStartersSection[] = "Started";

// Rewrites veskRpt.ini of the Reports folder: every program's Running key empty, Normal empty,
// and this desktop (desktopPid) named. While another desktop that still runs is named in it,
// the file is kept (the report programs that desktop runs go on): programs without a Running
// key get an empty one, and this desktop is added. The desktops named there whose processes
// have ended are taken out, and the Running keys of the programs they started that still run
// are emptied, so that those programs end; a program of a live desktop, or whose starter is
// not recorded, goes on. False when the file could not be written. listed: the folder's
// program files as listProgramFiles gave them a moment before (the start-up's listing), so
// that the folder is not read twice; listed here when not given.
bool resetReportHandOff(const QString& reportsFolder, qint64 desktopPid,
                        const std::optional<QStringList>& listed = std::nullopt);
// Records that this desktop (desktopPid) started programFile as process programPid.
void noteReportStarted(const QString& reportsFolder, const QString& programFile, qint64 programPid,
                       qint64 desktopPid);
// This desktop's user id beside its name, once it has logged in.
void noteHandOffUser(const QString& reportsFolder, qint64 desktopPid, const QString& userId);
// The other desktops named in veskRpt.ini whose processes still run: process id and user id
// (empty while one has not logged in).
QList<std::pair<qint64, QString>> otherDesktops(const QString& reportsFolder, qint64 desktopPid);
// The hand-off's part of a desktop's exit: without other desktops that still run, veskRpt.ini
// is deleted (every report program ends). Otherwise only this desktop's name goes, and the
// Running keys that hold one of ownPrograms (the process ids of the report programs this
// desktop started) are emptied, so that those programs end and the others' go on; this
// desktop's records of the programs it started go too.
void releaseReportHandOff(const QString& reportsFolder, qint64 desktopPid,
                          const QList<qint64>& ownPrograms);

// The programs of every subfolder of admodule; when at least one is listed, veskApp.ini of
// admodule is rewritten.
QList<AddOnRow> listAddOnPrograms(const QString& admoduleFolder, QStringList* messages);

// The reports of one module in the order of the report list: general reports, then custom.
QList<ReportRow> reportsOfModule(const QList<ReportRow>& table, const QString& key);

}  // namespace desk
