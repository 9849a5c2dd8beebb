#pragma once

#include <QString>
#include <QStringList>

#include "base/ProgramUpdateJournal.h"

// The side files of program updates in a program folder and its Reports folder, and the undoing
// of an update from them alone when its journal is gone (base/ProgramUpdateJournal.h). Paths are
// relative to the program folder.
namespace ProgramUpdateJournal::SideFiles {

// Whether relative names a file of the program folder or of its Reports folder, reached
// through no symbolic link.
bool isInside(const QString& programFolder, const QString& relative);
// Whether the name of relative is a side file's: ".<name>.patchrun-new-<token>", "-old-" or
// "-put-".
bool isSideFile(const QString& relative);
// The run token of a side file's name.
QString tokenOf(const QString& relative);
// The target a side file is of ("Reports/.custlist.patchrun-old-<token>": "Reports/custlist").
QString targetOf(const QString& relative);

// Every side file in the program folder and its Reports folder, in name order.
QStringList all(const QString& programFolder);

struct Outcome {
    bool changed = false;
    QStringList unresolved;  // side files that do not show how far their update got; then
                             // nothing was changed
    QStringList failures;    // what could not be put back, in words
};

// Undoes, from their side files, the updates that left them: until its mark an update keeps
// beside each file it placed that file's new name, and the original under its kept name, so
// its files tell which were placed. A kept original beside a target that is not the update's
// file (an update past its mark, or one that kept no new names) is never taken for either:
// nothing is changed and the files are listed as unresolved.
Outcome recover(const QString& programFolder, const Step& step = {});

}  // namespace ProgramUpdateJournal::SideFiles
