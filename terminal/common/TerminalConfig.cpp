/*
 * Works out from the program folder's path where the workstation settings lie, and from those
 * settings which database a terminal program opens. The values are kept as written; the mode and
 * the engine are worked out from them at each call. The caller passes the mode to databasePath,
 * which doesn't check it against tradeShow itself.
 */
#include "terminal/common/TerminalConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "base/ConfigPaths.h"
#include "base/Connection.h"
#include "base/IniFile.h"

namespace {

const QString kAccess = QStringLiteral("Access");
const QString kConfigName = QStringLiteral("veskacc.ini");

}  // namespace

std::optional<QString> TerminalConfig::configPathFor(const QString& programFolder) {
    const QString absolute = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QStringList parts = absolute.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The first match from the root wins: /srv/app/admodule/term splits into "", "srv", "app",
        // "admodule" and "term", so i is 3 and the folder above is /srv/app.
        if (parts[i].compare(u"admodule", Qt::CaseInsensitive) != 0)
            continue;
        QString above = parts.mid(0, i).join(u'/');
        // For /admodule/term only the empty part before the first slash is left, so the root has
        // to be put back.
        if (above.isEmpty())
            above = QStringLiteral("/");
        return resolveCaseInsensitive(above, kConfigName);
    }
    return std::nullopt;
}

QString TerminalConfig::missingConfigMessage(const QString& programFolder) {
    return QStringLiteral(
               "The configuration file %1 cannot be found: the program folder %2 is not inside "
               "an admodule folder.")
        .arg(kConfigName, QDir::toNativeSeparators(programFolder));
}

TerminalConfig TerminalConfig::read(const QString& path) {
    TerminalConfig c;
    c.path = path;
    c.dbName = IniFile::read(path, kAccess, QStringLiteral("DBName"));
    c.dbNameShow = IniFile::read(path, kAccess, QStringLiteral("DBNameShow"));
    c.dbType = IniFile::read(path, kAccess, QStringLiteral("DBType"));
    return c;
}

QString TerminalConfig::installationFolder() const {
    return QFileInfo(path).absolutePath();
}

bool TerminalConfig::tradeShow() const {
    return !dbNameShow.isEmpty() && QFileInfo(dbNameShow).isFile();
}

bool TerminalConfig::serverDatabase() const {
    return Connection::isServerDatabaseType(dbType);
}

QString TerminalConfig::databasePath(bool tradeShowMode) const {
    return tradeShowMode ? dbNameShow : dbName;
}
