// ledgerdesk: the desktop program.
#include <QApplication>

#include "base/ProgramStart.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/StartWait.h"
#include "ui/WindowPlacement.h"

// Runs the start-up check, installs the application-wide services, then builds the main window and
// enters the event loop only if its startUp succeeds; a start that the user gives up returns 0.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never a mix of old and new files of the program folder (base/ProgramStart.h).
    const ProgramUpdateJournal::Recovery start = ProgramStart::begin(argv, StartWait::show);
    if (!start.ok)
        return Dialogs::refuseStart(start.message, QString::fromLatin1(Module1::kDesktopTitle));
    WindowPlacement::keepWindowsOnScreen();
    QApplication::setApplicationName(QStringLiteral("Quillory Dorsk"));
    Fonts::install();
    Notifier::install(&Dialogs::notifier());
    int rc = 0;
    {
        mm_frmmain main(nullptr, mm_frmmain::Contents::AfterLogin);
        if (main.startUp())
            rc = app.exec();
    }
    // Comes after the block because the window's destructor runs exitProgram, which still uses the
    // desk state.
    desk::resetState();
    return rc;
}
