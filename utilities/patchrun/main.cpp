// patchrun: installs a signed update from the update folder beside the company database into
// this program folder and its Reports folder.
#include <QApplication>

#include "ui/WindowPlacement.h"
#include "utilities/patchrun/Form1.h"
#include "utilities/patchrun/ReleaseKey.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    ProgramUpdate::Settings settings;
    settings.programFolder = QCoreApplication::applicationDirPath();
    settings.publicKey = ReleaseKey::publicKey();
    settings.reportIds = ReleaseKey::reportProgramIds();
    Form1 form(settings);
    form.show();
    return app.exec();
}
