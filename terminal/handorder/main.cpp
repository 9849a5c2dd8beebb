#include <QApplication>

#include "base/ProgramStart.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/HandorderStart.h"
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
    auto window = handorder::startHandorder(QCoreApplication::applicationDirPath());
    if (!window)
        return 0;
    QObject::connect(window.get(), &frmTerminalMain::programEnds, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window->show();
    const int rc = app.exec();
    window.reset();
    terminaldb::release();
    return rc;
}
