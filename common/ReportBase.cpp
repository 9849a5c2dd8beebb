#include "common/ReportBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/ConfigPaths.h"
#include "base/IniFile.h"
#include "base/Workstation.h"
#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "common/RightRefusal.h"
#include "common/mm_msgop.h"
#include "ui/Dialogs.h"

namespace report {

QString gProgramFile;
QString gRptIniPath;
std::unique_ptr<clsServer> gReportServer;
QString gDateDelimiter;
QString gConfigPath;
QString gReportUserId;
bool gOverrideOK = false;
QString gCreationError;

namespace {

// The refusal of a report or print program: its view right, as Security Setup's report tab
// lists it by the program's name.
bool refuse(const QString& reportId, const QString& level = {}) {
    return rights::showRefusal({rights::programName(reportId), QStringLiteral("View"), level});
}

bool unexpected(const QString& description) {
    Dialogs::message(description, Module1::programTitle(), MsgIcon::None, MsgButtons::Ok,
                     MsgAnswer::Ok);
    return false;
}

}  // namespace

QString ownProgramFile() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString rightIdOf(const QString& programFile) {
    if (programFile.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return programFile.chopped(4);
    return programFile;
}

QString configPathFor(const QString& programFolder) {
    const QString above =
        QDir::cleanPath(QDir(programFolder).absoluteFilePath(QStringLiteral("..")));
    return resolveCaseInsensitive(above, QStringLiteral("veskacc.ini"));
}

bool initReportProgram(const QString& programFolder) {
    const QString folder = programFolder.isEmpty() ? Module1::getAppPath() : programFolder;
    gRptIniPath = rptIniPathIn(folder);
    if (!QFileInfo(gRptIniPath).isFile())
        return false;
    if (runningValueBlocks(
            IniFile::read(gRptIniPath, QString::fromLatin1(kRunningSection), gProgramFile),
            QDir(folder).absoluteFilePath(gProgramFile)))
        return false;

    // From here on the start may wait for the user (a refusal's box, the password dialog): a
    // program whose desktop goes meanwhile ends, since nothing else would let go of it, and it
    // would keep every update of the programs out for as long as the box were left open.
    const StartWatch watch(gRptIniPath, gProgramFile);
    if (watch.ended())
        return false;
    gReportServer.reset();
    gCreationError.clear();
    try {
        gReportServer = std::make_unique<clsServer>(configPathFor(folder));
    } catch (const DbError& e) {
        gCreationError = e.shownText();
    }
    const bool allowed = checkReportRight(rightIdOf(gProgramFile));
    return allowed && !watch.ended();
}

bool checkReportRight(const QString& reportId) {
    gOverrideOK = false;
    if (!gReportServer)
        return unexpected(gCreationError.isEmpty()
                              ? QStringLiteral("The report data object could not be created.")
                              : gCreationError);
    clsServer& server = *gReportServer;
    const std::optional<QString> login = server.signedInUser(getWorkstationName());
    // A company database that could not be read tells nothing of the user's rights: its
    // reason is shown, never a refusal of a right.
    if (!login)
        return unexpected(server.lastError() ? server.lastError()->shownText()
                                             : QStringLiteral("The company database could not "
                                                              "be read."));
    if (login->isEmpty())
        return refuse(reportId);
    gReportUserId = *login;

    const Recordset user = server.Get_sqlResult(
        QStringLiteral("SELECT uid, slevel FROM userinfo WHERE uid = ?"), {gReportUserId});
    if (user.recordCount() == 0)
        return refuse(reportId);
    const QString level = user.text(u"slevel");
    if (level == u"ADMIN")
        return true;

    const Recordset right = server.Get_sqlResult(
        QStringLiteral("SELECT vwr, pwr FROM userright WHERE uid = ? AND slevel = ?"),
        {reportId, level});
    if (right.recordCount() == 0)
        return refuse(reportId, level);
    if (right.toInt(u"vwr") == 1)
        return true;
    if (right.toInt(u"pwr") != 1)
        return refuse(reportId, level);

    mm_msgop dialog(
        [&server](const QString& userId, const QString& password, const QString& formId) {
            return server.Gettf_UserRight(userId, password, formId);
        });
    dialog.setFormid(reportId);
    Dialogs::execDialog(dialog);
    if (dialog.overrideOK()) {
        gOverrideOK = true;
        return true;
    }
    Dialogs::beep();
    return false;
}

QString getWorkstationName() {
    return Workstation::name();
}

void unloadReportProgram() {
    if (!gRptIniPath.isEmpty() && !gProgramFile.isEmpty())
        unregisterRunning(gRptIniPath, gProgramFile);
    gReportServer.reset();
}

}  // namespace report
