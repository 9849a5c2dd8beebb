#pragma once

#include <QString>
#include <QVariantList>
#include <array>
#include <memory>

#include "base/Recordset.h"

class clsServer;

// The desktop's program-wide state: set by the main window's start-up and the login, read
// directly by every desktop form.
namespace desk {

// The program folder (with a trailing "/"): the executable's folder unless set (tests run an
// installation of their own).
QString programFolder();
void setProgramFolder(const QString& folder);

inline constexpr char kConfigName[] = "veskacc.INI";
inline constexpr char kTemplateName[] = "veskorg.INI";
inline constexpr char kEmptyDatabaseName[] = "veskdata.org";
// The installation's own settings (not a workstation option): the bootstrap user id.
inline constexpr char kInstallationName[] = "ledger-install.ini";
inline constexpr char kCaption[] = "Quillory Dorsk 2.0";
// Longest password as typed, and longest trade-show name.
inline constexpr int kPasswordLength = 10;
inline constexpr int kShowNameLength = 10;

// veskacc.ini of the program folder (found in any letter case).
QString configPath();
// The installation's bootstrap user id: the id the login offers while userinfo is empty.
QString bootstrapUserId();

extern std::unique_ptr<clsServer> gServer;

// One of the desktop's own reads, a statement of its code: on gServer's connection, an empty
// record set when it fails or there is none, as Get_sqlResult answers. Get_sqlResult guards
// the statements handed in as text on a reader of its own, which the start-up's reads so do
// not open before the login.
Recordset ownRead(const QString& sql, const QVariantList& params = {});
extern QString gIniPath;
extern QString gReportsDir;
extern bool gTradeShowMode;
extern QString gShowName;
extern bool gCheckPosted;
extern QString gWorkstation;
extern QString gUserId;
extern bool gAllowCostView;
extern bool gDialogOK;
extern QString gDialogText;
// True while the lookup dialog or a customer or ship-to search is open: the entry boxes that
// lost the focus to it skip their leave checks.
extern bool gSearchOpen;
// The customer number the customer selection dialog hands back.
extern QString gSelectedCustNo;
extern QString gMatrixItemSeparator;
extern int gNameCaseMode;
extern bool gSuppressEvents;
extern QString gPicturePath;
extern bool gOverrideOK;

// The logged-in user's rights of the desktop forms (ids 0 to 300), read from userright at the
// login: view, add, edit, void. Everything is refused until the login fills it.
inline constexpr int kRightForms = 301;
inline constexpr int kRightColumns = 4;
struct RightCache {
    bool allowAll = false;  // level ADMIN, or the bootstrap session
    // The bootstrap session's allowAll holds only while userinfo is empty: once the first user
    // is saved, the cache is read again for userId.
    bool bootstrap = false;
    QString userId;
    std::array<std::array<bool, kRightColumns>, kRightForms> cells{};
};
extern RightCache gRightCache;

// Program defaults of set_default.
extern QString gRowDesc;
extern QString gColDesc;
extern bool gKeepGroupItemNo;
extern bool gAutoDash;
extern QString gItemNoSeparator;
extern bool gServerAgent;
// Invoices choose among three number styles (field 5 of the sodefault setting, read again
// whenever the sales order entry opens).
extern bool gInvoiceNumberStyles;

// Workstation options of veskacc.ini.
extern bool gSelectCustomerAlways;
// The same option as the open-item forms know it; their receivables forms switch it off.
extern bool gLaunchCustSearch;
extern bool gCustStatusAlways;
extern bool gCustStatusOnCredit;
extern bool gAutoItemSearch;
extern bool gAutoDescSearch;
extern bool gAutoEntrySearch;
extern bool gAutoItemPopup;
extern bool gInvoiceSkimMulti;
extern bool gAutoCustSearch;
extern bool gAutoCustPopup;
extern bool gAutoVendSearch;
extern bool gAutoUpcSearch;
extern bool gAutoOrdSearch;
extern int gOverDueDays;
extern int gReportFontSize;
extern int gReportLineSpace;
extern QString gReportFont;
// The printers of the invoice and picking-sheet print programs (Port2 and Port1 Name).
extern QString gInvoicePrinter;
extern QString gPickingPrinter;

// Everything back to the state of a program that has just started (tests start many times).
void resetState();

}  // namespace desk
