// dbmender: checks the company database named in the veskacc.ini of its own folder and
// salvages a damaged one, in one window.
#include <QApplication>

#include "ui/WindowPlacement.h"
#include "utilities/dbmender/Repair.h"
#include "utilities/frame/MaintenanceWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    MaintenanceWindow window(QStringLiteral("Data Repairing Utility"),
                             [folder] { return Repair::runConfigured(folder); });
    window.show();
    return app.exec();
}
