#include <QApplication>

#include "base/ProgramStart.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/radiolink/MDIMain.h"
#include "ui/Dialogs.h"
#include "ui/StartWait.h"
#include "ui/WindowPlacement.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Never a mix of old and new files of the program folder (base/ProgramStart.h).
    const ProgramUpdateJournal::Recovery start = ProgramStart::begin(argv, StartWait::show);
    if (!start.ok)
        return Dialogs::refuseStart(start.message);
    WindowPlacement::keepWindowsOnScreen();
    // The posting library beeps but never waits on a box in this unattended program.
    terminaldb::installQuietNotifier();
    int rc = 0;
    {
        MDIMain window(QCoreApplication::applicationDirPath());
        if (!window.Form_Load())
            return 0;
        QObject::connect(&window, &MDIMain::programEnds, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        window.show();
        rc = app.exec();
    }
    terminaldb::release();
    return rc;
}
