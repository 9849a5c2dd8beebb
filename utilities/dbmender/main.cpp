// dbmender: checks the company database named in the veskacc.ini of its own folder and
// salvages a damaged one, in one window.
#include <QApplication>

#include "utilities/dbmender/Repair.h"
#include "utilities/frame/MaintenanceWindow.h"
#include "utilities/frame/UtilityConfig.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    MaintenanceWindow window(QStringLiteral("Data Repairing Utility"), [folder] {
        const UtilityConfig config = UtilityConfig::read(folder);
        if (config.serverDatabase)
            return UtilityText::serverMaintainsItself();
        return Repair::run(config.dbName, folder + QStringLiteral("veskdata.org"));
    });
    window.show();
    return app.exec();
}
