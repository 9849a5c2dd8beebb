#pragma once

#include <QString>
#include <memory>

#include "common/ReportServer.h"

// The base of every report and print program: its program-wide state and the start-up check
// that runs before its selection screen shows (the hand-off file, a second copy, the data
// object, the user's right to the program).
namespace report {

// --- state of the program, one set per process ---

// The program's own file name as the hand-off file knows it (the executable's name).
extern QString gProgramFile;
// The hand-off file veskRpt.ini in the program's own folder.
extern QString gRptIniPath;
// The one data object of the program; null when it could not be created.
extern std::unique_ptr<clsServer> gReportServer;
// "'" for the server database, "#" for the company database file; the report layouts put it
// around date literals they build.
extern QString gDateDelimiter;
// veskacc.ini in the folder above the program's folder.
extern QString gConfigPath;
// The user logged in at this workstation, found by the right check.
extern QString gReportUserId;
// True when the password dialog accepted a second user's sign-on.
extern bool gOverrideOK;
// Why gReportServer could not be created; empty when it was.
extern QString gCreationError;

// The running executable's file name.
QString ownProgramFile();
// A program's right id, the uid of its userright rows: its file name without the extension.
QString rightIdOf(const QString& programFile);
// veskacc.ini of a report program in programFolder: in the folder above it.
QString configPathFor(const QString& programFolder);

// The start-up check, run by the main form right after it has set gProgramFile; false means
// the program ends at once, without a window and without a message of its own:
//  1. no veskRpt.ini in the program folder;
//  2. its Running key names a copy that still runs (a process id of a live process, or any
//     other text; the id of a process that is gone does not count);
//  3. the right check refuses (it shows its own messages);
//  4. the desktop that started it has gone meanwhile (report::StartWatch), also while a box of
//     the right check waits for the user.
// Creates gReportServer on the way (from configPathFor(programFolder)). The program folder is
// the executable's unless given.
bool initReportProgram(const QString& programFolder = {});

// The user's right to the report reportId: the workstation's logged-in user (table
// loginuser), that user's level (userinfo), level "ADMIN" passes, otherwise the level's
// userright row for reportId: view right passes, override right opens the password dialog.
// A refusal beeps and shows "Access Denied! Need Permission!" (title "USER RIGHT") with the
// line naming the program, its View right and Security Setup (common/RightRefusal.h); a refused
// or cancelled password dialog beeps only. A missing data object or a database this program
// cannot open or read (its company file missing, out of reach, no database) is shown with its
// reason in the program's title and refuses, never as a right the user lacks.
bool checkReportRight(const QString& reportId);

// The computer name as sessions store it in loginuser.
QString getWorkstationName();

// The main form's unload: its Running key emptied, the data object released.
void unloadReportProgram();

}  // namespace report
