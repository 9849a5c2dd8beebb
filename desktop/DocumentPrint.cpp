/*
 * Hands a document number to an external print program through an ini file, then starts that
 * program or brings back its running copy. The program's name comes from the RptType table, so the
 * number must be written before the launch for the program to find it. printCheck puts its own
 * conditions in front of this hand-off.
 */
#include "desktop/DocumentPrint.h"

#include <QApplication>

#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "desktop/DesktopState.h"
#include "desktop/Launcher.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace desk {

namespace {

void showFailure(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Critical,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

}  // namespace

// NoProgram comes back without a message, leaving the caller to respond, whereas Failed means the
// user has already been told why.
PrintHandOff handToPrintProgram(const QString& rptType, const QString& section,
                                const QString& number, QWidget* parent) {
    try {
        const Recordset type = gServer->Get_sqlResult(
            QStringLiteral("SELECT Name FROM RptType WHERE Type = ?"), {rptType});
        if (type.eof())
            return PrintHandOff::NoProgram;
        const QString program = type.text(u"Name").trimmed();
        const QString rptIni = report::rptIniPathIn(gReportsDir);
        IniFile::write(rptIni, section, QString::fromLatin1(report::kNumberKey), number);
        // Pending events are handled here, so other handlers can run between the writing of the
        // number and the launch.
        QApplication::processEvents();
        // Starts only a bare program name of the Reports folder, and only when no copy runs;
        // either way it writes WindowState/Normal, which restores the running copy.
        const LaunchOutcome outcome = launchReport(gReportsDir, program);
        // Failed leaves the switch for the shared message below; the other outcomes return at
        // once.
        switch (outcome.kind) {
            case LaunchOutcome::Kind::Started:
                return PrintHandOff::Started;
            case LaunchOutcome::Kind::Restored:
                return PrintHandOff::Restored;
            case LaunchOutcome::Kind::Failed:
                break;
        }
        showFailure(outcome.message, parent);
    } catch (const std::exception& e) {
        // A std::exception from the query or a later step ends here as a message and Failed, and
        // does not reach the caller's click handler.
        showFailure(QString::fromStdString(e.what()), parent);
    }
    return PrintHandOff::Failed;
}

void printCheck(QWidget* owner, int mode, bool recordShown, bool isCheck, const QString& number) {
    const auto show = [owner](const QString& text) {
        Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, owner);
    };
    // Tested first, so a record still being entered gets this message even when no check is shown.
    if (mode == 1 || mode == 2) {
        Dialogs::beep();
        show(QStringLiteral("Check can't be printed while in Add or Edit Mode!"));
        return;
    }
    if (!recordShown || !isCheck) {
        show(QStringLiteral("Select a Check transaction first!"));
        return;
    }
    handToPrintProgram(QStringLiteral("CHECK"), QStringLiteral("CheckPrint"), number, owner);
}

}  // namespace desk
