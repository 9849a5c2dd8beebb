// patchrun: installs a signed update from the update folder beside the company database into
// this program folder and its Reports folder.
#include <QApplication>

#include "base/ProgramStart.h"
#include "ui/Dialogs.h"
#include "ui/StartWait.h"
#include "ui/WindowPlacement.h"
#include "utilities/patchrun/Form1.h"
#include "utilities/patchrun/ReleaseKey.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never a mix of old and new files of the program folder (base/ProgramStart.h).
    const ProgramUpdateJournal::Recovery start = ProgramStart::begin(argv, StartWait::show);
    const QString title = QStringLiteral(" Quillory Update Utility");
    if (!start.ok && !start.reinstall)
        return Dialogs::refuseStart(start.message, title);
    // What only installing the update again puts right: said, and the window offers it.
    if (!start.ok)
        Dialogs::message(start.message, title, MsgIcon::Warning);
    WindowPlacement::keepWindowsOnScreen();
    ProgramUpdate::Settings settings;
    settings.programFolder = QCoreApplication::applicationDirPath();
    settings.publicKey = ReleaseKey::publicKey();
    settings.reportIds = ReleaseKey::reportProgramIds();
    Form1 form(settings);
    form.show();
    return app.exec();
}
