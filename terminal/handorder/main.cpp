#include <QApplication>

#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/HandorderStart.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
