#include "terminal/handorder/HandorderStart.h"

#include <QDir>
#include <QFileInfo>

#include "base/DbError.h"
#include "common/ReportBase.h"
#include "terminal/common/TerminalConfig.h"
#include "ui/Dialogs.h"

namespace handorder {

QString databaseTypeProblem(const TerminalConfig& config) {
    bool number = false;
    config.dbType.trimmed().toDouble(&number);
    if (number)
        return {};
    const QString file = QDir::toNativeSeparators(config.path);
    return QStringLiteral(
               "Type mismatch: DBType of section Access in %1 is '%2', not a number. "
               "Set DBType to 0 to work on the company database file that DBName "
               "names, or to 1 to work on the SQL Server database.%3")
        .arg(file, config.dbType,
             QFileInfo::exists(config.path)
                 ? QString()
                 : QStringLiteral(" The file %1 does not exist yet.").arg(file));
}

QString unnamedDatabaseAdvice(const TerminalConfig& config, bool tradeShow) {
    if (config.serverDatabase() || !config.databasePath(tradeShow).isEmpty())
        return {};
    return QStringLiteral(
               " (%1 of section Access in %2 is empty: set it to the company database "
               "file.)")
        .arg(tradeShow ? QStringLiteral("DBNameShow") : QStringLiteral("DBName"),
             QDir::toNativeSeparators(config.path));
}

std::unique_ptr<frmTerminalMain> startHandorder(const QString& programFolder) {
    const auto config = TerminalConfig::configPathFor(programFolder);
    if (!config) {
        Dialogs::message(TerminalConfig::missingConfigMessage(programFolder),
                         QStringLiteral("Tovan"), MsgIcon::Critical, MsgButtons::Ok);
        return nullptr;
    }
    // No configuration yet: said before the right check fails on it.
    const TerminalConfig settings = TerminalConfig::read(*config);
    QString problem = databaseTypeProblem(settings);
    const QString unnamed = unnamedDatabaseAdvice(settings, settings.tradeShow());
    if (problem.isEmpty() && !unnamed.isEmpty())
        problem = QStringLiteral("No database file has been named.") + unnamed;
    if (!problem.isEmpty()) {
        Dialogs::message(problem, QStringLiteral("Tovan"), MsgIcon::Critical, MsgButtons::Ok);
        return nullptr;
    }
    // The report base's data object serves the right check only.
    report::gReportServer.reset();
    report::gCreationError.clear();
    try {
        report::gReportServer = std::make_unique<report::clsServer>(*config);
    } catch (const DbError& e) {
        report::gCreationError = e.text();
    }
    const bool allowed = report::checkReportRight(QString::fromLatin1(kRightId));
    report::gReportServer.reset();
    if (!allowed)
        return nullptr;
    auto window = std::make_unique<frmTerminalMain>(programFolder);
    if (!window->Form_Load())
        return nullptr;
    return window;
}

}  // namespace handorder
