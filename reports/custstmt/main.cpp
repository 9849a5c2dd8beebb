// custstmt: the customer statements.
#include <QApplication>

#include "base/ProgramStart.h"
#include "reports/custstmt/StatementProgram.h"
#include "ui/Dialogs.h"
#include "ui/StartWait.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never a mix of old and new files of the program folder (base/ProgramStart.h).
    const ProgramUpdateJournal::Recovery start = ProgramStart::begin(argv, StartWait::show);
    if (!start.ok)
        return Dialogs::refuseStart(start.message);
    WindowPlacement::keepWindowsOnScreen();
    return custstmt::runProgram();
}
