/*
 * Reads the database name and type from the veskacc.ini of a program folder, and words the texts
 * that the database utilities show in their label.
 */
#include "utilities/frame/UtilityConfig.h"

#include <QFileInfo>

#include "base/ConfigPaths.h"
#include "base/Connection.h"
#include "base/IniFile.h"

UtilityConfig UtilityConfig::read(const QString& programFolder) {
    UtilityConfig config;
    QString folder = programFolder;
    // One trailing slash is dropped, so "/opt/x/" and "/opt/x" look in the same folder.
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QString path = resolveCaseInsensitive(folder, QStringLiteral("veskacc.ini"));
    // A missing file is only recorded here; the reads below still run.
    config.found = QFileInfo(path).isFile();
    config.path = path;
    config.dbName = IniFile::read(path, QStringLiteral("Access"), QStringLiteral("DBName"));
    config.serverDatabase = Connection::isServerDatabaseType(
        IniFile::read(path, QStringLiteral("Access"), QStringLiteral("DBType")));
    return config;
}

namespace UtilityText {

QString serverMaintainsItself() {
    return QStringLiteral(
        "The company database is kept on the database server, which "
        "maintains it itself (vacuum, checks and backups).\nNothing was "
        "changed here.");
}

QString errorBlock(const QString& title, int number, const QString& description) {
    return title + QStringLiteral("\nError number: ") + QString::number(number) + u'\n' +
           description;
}

}  // namespace UtilityText
