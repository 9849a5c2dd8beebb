// dbshrink: compacts the company database named in the veskacc.ini of its own folder, in
// one window.
#include <QApplication>

#include "utilities/dbshrink/Compaction.h"
#include "utilities/frame/MaintenanceWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    MaintenanceWindow window(QStringLiteral("Data Optimizing Utility"),
                             [folder] { return Compaction::runConfigured(folder); });
    window.show();
    return app.exec();
}
