// dbmender: checks the company database named in the veskacc.ini of its own folder and
// salvages a damaged one, in one window.
#include <QApplication>

#include "base/ProgramStart.h"
#include "ui/Dialogs.h"
#include "ui/StartWait.h"
#include "ui/WindowPlacement.h"
#include "utilities/dbmender/Repair.h"
#include "utilities/frame/MaintenanceWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never a mix of old and new files of the program folder (base/ProgramStart.h).
    const ProgramUpdateJournal::Recovery start = ProgramStart::begin(argv, StartWait::show);
    if (!start.ok)
        return Dialogs::refuseStart(start.message);
    WindowPlacement::keepWindowsOnScreen();
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    MaintenanceWindow window(QStringLiteral("Data Repairing Utility"),
                             [folder] { return Repair::runConfigured(folder); });
    window.show();
    return app.exec();
}
