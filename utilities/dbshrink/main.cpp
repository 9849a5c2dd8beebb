// dbshrink: compacts the company database named in the veskacc.ini of its own folder, in
// one window.
#include <QApplication>

#include "ui/WindowPlacement.h"
#include "utilities/dbshrink/Compaction.h"
#include "utilities/frame/MaintenanceWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    MaintenanceWindow window(QStringLiteral("Data Optimizing Utility"),
                             [folder] { return Compaction::runConfigured(folder); });
    window.show();
    return app.exec();
}
