#include "terminal/handorder/HandorderStart.h"

#include "base/DbError.h"
#include "common/ReportBase.h"
#include "terminal/common/TerminalConfig.h"
#include "ui/Dialogs.h"

namespace handorder {

std::unique_ptr<frmTerminalMain> startHandorder(const QString& programFolder) {
    const auto config = TerminalConfig::configPathFor(programFolder);
    if (!config) {
        Dialogs::message(TerminalConfig::missingConfigMessage(programFolder),
                         QStringLiteral("Tovan"), MsgIcon::Critical, MsgButtons::Ok);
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
