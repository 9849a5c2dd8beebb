// ledgerdesk: the desktop program.
#include <QApplication>

#include "base/ProgramUpdateJournal.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    // Never run a half-updated program folder: an update that ended half way is finished or
    // undone first (and the program started again if that replaced its own files).
    const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recoverAtStart(argv);
    QApplication app(argc, argv);
    if (!recovery.ok) {
        Dialogs::message(recovery.message, QString::fromLatin1(Module1::kDesktopTitle),
                         MsgIcon::Critical);
        return 1;
    }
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
