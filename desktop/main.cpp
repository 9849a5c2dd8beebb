// ledgerdesk: the desktop program.
#include <QApplication>

#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    desk::resetState();
    return rc;
}
