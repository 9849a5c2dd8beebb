/*
 * Decides whether the order program may start, and gives the operator a reason when the
 * configuration or the signed-in user stands in the way. The checks run from the cheapest on: the
 * configuration's place, its database settings, the user's right, and last the loading of the main
 * window. A check that fails ends the start with a null pointer, so the caller gets either a
 * loaded window or nothing.
 */
#include "terminal/handorder/HandorderStart.h"

#include <QDir>
#include <QFileInfo>

#include "base/DbError.h"
#include "common/ReportBase.h"
#include "terminal/common/TerminalConfig.h"
#include "ui/Dialogs.h"

namespace handorder {

namespace {

// Why the right check would refuse the program outright, as the operator needs to hear it:
// the program starts unattended, so the desktop's plain refusal would not say that a user
// with the right must be signed in to the desktop on this computer. Empty when the check may
// pass (ADMIN, the view right, the override right's sign-on) or the database could not be
// read: the right check itself then decides and says why.
QString rightRefusal(report::clsServer& server) {
    const QString computer = report::getWorkstationName();
    const QString right = QString::fromLatin1(kRightName);
    const std::optional<QString> login = server.signedInUser(computer);
    // No value and an empty one differ: without a value the right check is left to decide, while
    // an empty text means that nobody is signed in.
    if (!login)
        return {};
    if (login->isEmpty())
        return QStringLiteral(
                   "No user is signed in to the desktop on this computer (%1): sign in to the "
                   "desktop with a user whose level has the right '%2', then start this "
                   "program again.")
            .arg(computer, right);
    const QString userId = *login;
    const Recordset user =
        server.Get_sqlResult(QStringLiteral("SELECT slevel FROM userinfo WHERE uid = ?"), {userId});
    if (server.lastError())
        return {};
    // A user without a row in userinfo is treated like one with an empty level: the lookup of
    // rights is skipped and the advice names no level.
    const QString level = user.recordCount() == 0 ? QString() : user.text(u"slevel");
    if (level == u"ADMIN")
        return {};
    if (!level.isEmpty()) {
        const Recordset granted = server.Get_sqlResult(
            QStringLiteral("SELECT vwr, pwr FROM userright WHERE uid = ? AND slevel = ?"),
            {QString::fromLatin1(kRightId), level});
        if (server.lastError())
            return {};
        // Either flag is enough here; whether the program really starts is still up to
        // checkReportRight.
        if (granted.recordCount() > 0 && (granted.toInt(u"vwr") == 1 || granted.toInt(u"pwr") == 1))
            return {};
    }
    const QString lacks =
        QStringLiteral(
            "The user %1 signed in to the desktop on this computer (%2) lacks the "
            "right '%3'")
            .arg(userId, computer, right);
    if (level.isEmpty())
        return lacks + QStringLiteral(
                           ": sign in to the desktop with a user whose level has that right, "
                           "then start this program again.");
    // The arg call belongs to the literal alone, not to the joined text, so a %1 inside the user's
    // name stays as it is. Both places of %1 in the literal take the level.
    return lacks + QStringLiteral(
                       " (level %1): sign in to the desktop with a user whose level has that "
                       "right, or give it to level %1 in Company > 1. Security Setup, then "
                       "start this program again.")
                       .arg(level);
}

}  // namespace

// Any number passes, 2 as well as 0 or 1, and spaces around it don't matter. An empty text is not
// a number, so a missing DBType is stopped here too.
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
    // The server database doesn't use the file path, so an empty one matters only for the other
    // types. The text starts with a space because it is added to the end of a sentence.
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
    // A wrong DBType is reported first and alone, since the type decides whether a file name is
    // needed at all.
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
        // A failure here doesn't end the start: its text is kept, the pointer stays null, the
        // refusal below is then empty, and checkReportRight gives the verdict.
        report::gReportServer = std::make_unique<report::clsServer>(*config);
    } catch (const DbError& e) {
        report::gCreationError = e.shownText();
    }
    const QString refusal =
        report::gReportServer ? rightRefusal(*report::gReportServer) : QString();
    if (!refusal.isEmpty()) {
        // Released before the box opens, so that the object isn't held while the message waits for
        // the operator.
        report::gReportServer.reset();
        Dialogs::beep();
        Dialogs::message(refusal, QStringLiteral("USER RIGHT"), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok);
        return nullptr;
    }
    const bool allowed = report::checkReportRight(QString::fromLatin1(kRightId));
    // Dropped whether or not the right was granted, and before the window is made, so the window
    // loads without it.
    report::gReportServer.reset();
    if (!allowed)
        return nullptr;
    auto window = std::make_unique<frmTerminalMain>(programFolder);
    // A window that fails to load is destroyed on return, and the caller sees the same null as
    // after a refusal.
    if (!window->Form_Load())
        return nullptr;
    return window;
}

}  // namespace handorder
