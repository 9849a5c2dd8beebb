// A second desktop on the program folder given as its argument, in a process of its own, as a
// second user at the same computer would run it: it starts up and logs in with the bootstrap
// user id, prints "started", and exits as the desktop does when a line comes on its standard
// input (or its standard input closes).
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSocketNotifier>
#include <cstdio>

#include "base/Notifier.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "ui/Dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Notifier::install(&Dialogs::notifier());
    desk::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm(QStringLiteral("password"), [](QDialog& d) {
        // The bootstrap id comes prefilled; its password is empty.
        if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("btnOK")))
            ok->click();
    });
    int rc = 1;
    {
        mm_frmmain window;
        if (window.startUp()) {
            std::puts("started");
            std::fflush(stdout);
            QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
                input.setEnabled(false);
                window.close();
                QCoreApplication::quit();
            });
            rc = app.exec();
        }
    }
    desk::resetState();
    return rc;
}
