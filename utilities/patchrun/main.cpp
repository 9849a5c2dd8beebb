// patchrun: installs a signed update from the update folder beside the company database into
// this program folder and its Reports folder.
#include <QApplication>

#include "base/ProgramUpdateJournal.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "utilities/patchrun/Form1.h"
#include "utilities/patchrun/ReleaseKey.h"

int main(int argc, char** argv) {
    // An update that ended half way is finished or undone before anything else.
    const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recoverAtStart(argv);
    QApplication app(argc, argv);
    if (!recovery.ok) {
        Dialogs::message(recovery.message, QStringLiteral(" Quillory Update Utility"),
                         MsgIcon::Critical);
        return 1;
    }
    WindowPlacement::keepWindowsOnScreen();
    ProgramUpdate::Settings settings;
    settings.programFolder = QCoreApplication::applicationDirPath();
    settings.publicKey = ReleaseKey::publicKey();
    settings.reportIds = ReleaseKey::reportProgramIds();
    Form1 form(settings);
    form.show();
    return app.exec();
}
