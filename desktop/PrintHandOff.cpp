/*
 * Looks up the print program of a document type, leaves the document's number in an ini file and
 * launches the program, with the check button's conditions tested in front of that path. Failed
 * launches and exceptions both end as a message box over the owner, so callers get no result back.
 */
#include "desktop/PrintHandOff.h"

#include <QApplication>
#include <stdexcept>

#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/Launcher.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace desk {

namespace {

void show(QWidget* owner, const QString& text, MsgIcon icon) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), icon, MsgButtons::Ok,
                     MsgAnswer::Ok, owner);
}

}  // namespace

void handToPrintProgram(QWidget* owner, const QString& rptType, const QString& section,
                        const QString& number) {
    try {
        const Recordset type = gServer->Get_sqlResult(
            QStringLiteral("SELECT Name FROM RptType WHERE type = ?"), {rptType});
        // Tested before eof(): a result lacking the column means the query failed, which would
        // otherwise pass for a type without a row and end silently.
        if (!type.hasField(u"Name"))
            throw std::runtime_error("the report types could not be read");
        if (type.eof())
            return;
        const QString program = type.text(u"Name").trimmed();
        const QString rptIni = gReportsDir + QStringLiteral("veskRpt.ini");
        IniFile::write(rptIni, section, QStringLiteral("Number"), number);
        QApplication::processEvents();
        const LaunchOutcome outcome = launchReport(gReportsDir, program);
        if (outcome.kind == LaunchOutcome::Kind::Failed) {
            show(owner, outcome.message, MsgIcon::Critical);
            return;
        }
        // Reached only when the launch did not fail, so a failed one leaves the previous Normal
        // entry standing.
        IniFile::write(rptIni, QStringLiteral("WindowState"), QStringLiteral("Normal"), program);
    } catch (const std::exception& e) {
        show(owner, QString::fromStdString(e.what()), MsgIcon::Critical);
    }
}

void printCheck(QWidget* owner, int mode, bool recordShown, bool isCheck, const QString& number) {
    if (mode == 1 || mode == 2) {
        Dialogs::beep();
        show(owner, QStringLiteral("Check can't be printed while in Add or Edit Mode!"),
             MsgIcon::Information);
        return;
    }
    if (!recordShown || !isCheck) {
        show(owner, QStringLiteral("Select a Check transaction first!"), MsgIcon::Information);
        return;
    }
    // For number 1042 the ini file then holds Number=1042 under [CheckPrint].
    handToPrintProgram(owner, QStringLiteral("CHECK"), QStringLiteral("CheckPrint"), number);
}

}  // namespace desk
