/*
 * Defines the state that the desktop's windows share: the server object, the user, the option
 * flags and the report settings. It also finds the program folder, on which the paths of the
 * configuration files rest. resetState returns the shared variables to their starting values but
 * leaves the program folder as it was set.
 */
#include "desktop/DesktopState.h"

#include "base/ConfigPaths.h"
#include "base/DbError.h"
#include "base/IniFile.h"
#include "common/Module1.h"
#include "server/clsServer.h"

namespace desk {

namespace {
QString g_programFolder;
}

// configPath and bootstrapUserId cut off the last character, so the result must end in a slash
// whichever source it comes from.
QString programFolder() {
    return g_programFolder.isEmpty() ? Module1::getAppPath() : g_programFolder;
}

// "/opt/app" is stored as "/opt/app/", and a folder that already ends in a slash stays as it is.
// An empty folder brings back the application's own path.
void setProgramFolder(const QString& folder) {
    g_programFolder = folder;
    if (!g_programFolder.isEmpty() && !g_programFolder.endsWith(u'/'))
        g_programFolder += u'/';
}

QString configPath() {
    return resolveCaseInsensitive(programFolder().chopped(1), QString::fromLatin1(kConfigName));
}

QString bootstrapUserId() {
    const QString path =
        resolveCaseInsensitive(programFolder().chopped(1), QString::fromLatin1(kInstallationName));
    // Trimmed and put in capitals, so " admin " in the file gives "ADMIN".
    return IniFile::read(path, QStringLiteral("Installation"), QStringLiteral("BootstrapUser"))
        .trimmed()
        .toUpper();
}

// Owns the server object; null until one is set and again after resetState, so code that may run
// at such times must test it as ownRead does.
std::unique_ptr<clsServer> gServer;

// Without a server, or on a DbError, the caller gets a blank set and no message; other exceptions
// pass through.
Recordset ownRead(const QString& sql, const QVariantList& params) {
    if (!gServer)
        return Recordset::blank();
    try {
        gServer->prepare(clsServer::CursorGroup::Detached);
        return gServer->connection().query(sql, params);
    } catch (const DbError&) {
        return Recordset::blank();
    }
}
QString gIniPath;
QString gReportsDir;
bool gTradeShowMode = false;
QString gShowName;
bool gCheckPosted = false;
QString gWorkstation;
QString gUserId;
bool gAllowCostView = false;
bool gDialogOK = false;
QString gDialogText;
bool gSearchOpen = false;
QString gSelectedCustNo;
QString gMatrixItemSeparator;
int gNameCaseMode = 0;
bool gSuppressEvents = false;
QString gPicturePath;
bool gOverrideOK = false;
RightCache gRightCache;

QString gRowDesc;
QString gColDesc;
bool gKeepGroupItemNo = false;
bool gAutoDash = false;
QString gItemNoSeparator;
bool gServerAgent = false;
bool gInvoiceNumberStyles = false;

bool gSelectCustomerAlways = false;
bool gLaunchCustSearch = false;
bool gCustStatusAlways = false;
bool gCustStatusOnCredit = false;
bool gAutoItemSearch = false;
bool gAutoDescSearch = false;
bool gAutoEntrySearch = false;
bool gAutoItemPopup = false;
bool gInvoiceSkimMulti = false;
bool gAutoCustSearch = false;
bool gAutoCustPopup = false;
bool gAutoVendSearch = false;
bool gAutoUpcSearch = false;
bool gAutoOrdSearch = false;
int gOverDueDays = 0;
// This size and the line space below are repeated in resetState, so a new starting value has to be
// changed in both places.
int gReportFontSize = 8;
int gReportLineSpace = 140;
QString gReportFont;
QString gInvoicePrinter;
QString gPickingPrinter;

// The list is kept by hand: a variable added above needs its line here too, or its value outlives
// the reset.
void resetState() {
    gServer.reset();
    gIniPath.clear();
    gReportsDir.clear();
    gTradeShowMode = false;
    gShowName.clear();
    gCheckPosted = false;
    gWorkstation.clear();
    gUserId.clear();
    gAllowCostView = false;
    gDialogOK = false;
    gDialogText.clear();
    gSearchOpen = false;
    gSelectedCustNo.clear();
    gMatrixItemSeparator.clear();
    gNameCaseMode = 0;
    gSuppressEvents = false;
    gPicturePath.clear();
    gOverrideOK = false;
    // Replaced together with the user id, so nothing cached before the reset is carried over.
    gRightCache = RightCache{};
    gRowDesc.clear();
    gColDesc.clear();
    gKeepGroupItemNo = gAutoDash = gServerAgent = gInvoiceNumberStyles = false;
    gItemNoSeparator.clear();
    gSelectCustomerAlways = gLaunchCustSearch = gCustStatusAlways = gCustStatusOnCredit = false;
    gAutoItemSearch = gAutoDescSearch = gAutoEntrySearch = gAutoItemPopup = false;
    gInvoiceSkimMulti = gAutoCustSearch = gAutoCustPopup = gAutoVendSearch = false;
    gAutoUpcSearch = gAutoOrdSearch = false;
    gOverDueDays = 0;
    gReportFontSize = 8;
    gReportLineSpace = 140;
    gReportFont.clear();
    gInvoicePrinter.clear();
    gPickingPrinter.clear();
    // These two formats live in Module1 but are cleared here with the rest.
    Module1::gUnitCostFormat.clear();
    Module1::gAmountFormat.clear();
}

}  // namespace desk
