#include "desktop/Options.h"

#include <cmath>

#include "base/IniFile.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/SalesOrderSetup.h"
#include "server/clsServer.h"

namespace desk {

namespace {

// Empty: the default is written and the option is off, unless the default is "Y".
bool flagWrittenWhenMissing(const QString& path, const QString& section, const QString& key,
                            const QString& defaultValue = QStringLiteral("N")) {
    const QString v = IniFile::read(path, section, key);
    if (v.isEmpty()) {
        IniFile::write(path, section, key, defaultValue);
        return defaultValue == u"Y";
    }
    return v == u"Y";
}

// Empty: "N" written and off; "Y": on; anything else leaves the global as it is.
void flagKeptWhenOther(const QString& path, const QString& section, const QString& key,
                       bool& global) {
    const QString v = IniFile::read(path, section, key);
    if (v.isEmpty()) {
        IniFile::write(path, section, key, QStringLiteral("N"));
        global = false;
    } else if (v == u"Y") {
        global = true;
    }
}

bool flag(const QString& path, const QString& section, const QString& key) {
    return IniFile::read(path, section, key) == u"Y";
}

int numberOr(const QString& text, int fallback) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v < -32768 || v > 32767)
        return fallback;
    return int(std::lround(v));
}

const QString kItemSearch = QStringLiteral("Item Search");

void readSearchFlags(const QString& path) {
    flagKeptWhenOther(path, kItemSearch, QStringLiteral("AutoItemSearch"), gAutoItemSearch);
    flagKeptWhenOther(path, kItemSearch, QStringLiteral("AutoDescSearch"), gAutoDescSearch);
    flagKeptWhenOther(path, kItemSearch, QStringLiteral("AutoItemPopup"), gAutoItemPopup);
    flagKeptWhenOther(path, QStringLiteral("InvoiceSkim"), QStringLiteral("Multi"),
                      gInvoiceSkimMulti);
}

Recordset defaultRow(const QString& formName) {
    return gServer->Get_sqlResult(QStringLiteral("select * from set_default where form_name = ?"),
                                  {formName});
}

bool hasRow(const Recordset& rs) {
    return rs.hasField(u"setting01") && !rs.eof();
}

}  // namespace

void readStartOptions(const QString& path) {
    const QString status = QStringLiteral("Customer Status Inquiry");
    gCustStatusAlways = flagWrittenWhenMissing(path, status, QStringLiteral("Always"));
    gCustStatusOnCredit = flagWrittenWhenMissing(path, status, QStringLiteral("OnCredit"));
    flagKeptWhenOther(path, kItemSearch, QStringLiteral("AutoItemSearch"), gAutoItemSearch);
    flagKeptWhenOther(path, kItemSearch, QStringLiteral("AutoDescSearch"), gAutoDescSearch);
    flagKeptWhenOther(path, kItemSearch, QStringLiteral("AutoEntrySearch"), gAutoEntrySearch);
    flagKeptWhenOther(path, kItemSearch, QStringLiteral("AutoItemPopup"), gAutoItemPopup);
    flagKeptWhenOther(path, QStringLiteral("InvoiceSkim"), QStringLiteral("Multi"),
                      gInvoiceSkimMulti);
    gAutoCustSearch =
        flag(path, QStringLiteral("Customer Search"), QStringLiteral("AutoCustSearch"));
    gAutoVendSearch = flag(path, QStringLiteral("Vendor Search"), QStringLiteral("AutoVendSearch"));
    gAutoUpcSearch = flag(path, QStringLiteral("Upc Search"), QStringLiteral("AutoUpcSearch"));
    const QString dup = QStringLiteral("Dup Item Search");
    gAutoOrdSearch = flag(path, dup, QStringLiteral("AutoOrdSearch"));
    // The options form writes this one; the Item Search key of the same name is only "N".
    gAutoEntrySearch = flag(path, dup, QStringLiteral("AutoEntrySearch"));
}

void readSessionOptions(const QString& path) {
    gSelectCustomerAlways =
        flagWrittenWhenMissing(path, QStringLiteral("Select Customer"),
                               QStringLiteral("launchAlways"), QStringLiteral("Y"));
    gLaunchCustSearch =
        flag(path, QStringLiteral("Select Customer"), QStringLiteral("launchAlways"));
    readSearchFlags(path);
    gAutoCustSearch =
        flag(path, QStringLiteral("Customer Search"), QStringLiteral("AutoCustSearch"));
    gAutoCustPopup = flag(path, QStringLiteral("Customer Search"), QStringLiteral("AutoCustPopup"));
    gAutoVendSearch = flag(path, QStringLiteral("Vendor Search"), QStringLiteral("AutoVendSearch"));
    gAutoUpcSearch = flag(path, QStringLiteral("Upc Search"), QStringLiteral("AutoUpcSearch"));

    const QString overdue = QStringLiteral("OverDue Search");
    gOverDueDays = 0;
    if (flag(path, overdue, QStringLiteral("AutoOverDueInvPopup"))) {
        bool ok = false;
        const double days =
            IniFile::read(path, overdue, QStringLiteral("OverDueDays")).trimmed().toDouble(&ok);
        gOverDueDays = !ok ? 0 : days > 9999 ? 9999 : int(std::lround(days));
    }

    gInvoicePrinter = IniFile::read(path, QStringLiteral("Port2"), QStringLiteral("Name"));
    gPickingPrinter = IniFile::read(path, QStringLiteral("Port1"), QStringLiteral("Name"));

    const QString report = QStringLiteral("Report Options");
    gReportFontSize = numberOr(IniFile::read(path, report, QStringLiteral("RfontSize")), 8);
    gReportLineSpace = numberOr(IniFile::read(path, report, QStringLiteral("RlineSpace")), 140);
    gReportFont = IniFile::read(path, report, QStringLiteral("RFont"));
    if (gReportFont.isEmpty())
        gReportFont = QStringLiteral("Times New Roman");
}

ItemDefaults splitItemDefaults(const QString& setting01) {
    ItemDefaults d;
    const QStringList f = setting01.split(u'|');
    d.missingSeparators = qMax(0, 4 - int(f.size() - 1));
    auto fieldAt = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    d.rowDesc = fieldAt(1).isEmpty() ? QStringLiteral(" ") : fieldAt(1);
    d.colDesc = fieldAt(2).isEmpty() ? QStringLiteral(" ") : fieldAt(2);
    d.keepGroupItemNo = fieldAt(3) == u"1";
    // Everything after the fourth "|".
    d.autoDash = f.size() > 4 && f.mid(4).join(u'|') == u"1";
    return d;
}

QString decimalsField(const QString& setting01) {
    const QStringList f = setting01.split(u'|');
    return f.size() > 4 ? f.mid(4).join(u'|') : QString();
}

void readProgramDefaults() {
    const Recordset item = defaultRow(QStringLiteral("itemdefault"));
    if (hasRow(item)) {
        const ItemDefaults d = splitItemDefaults(item.text(u"setting01"));
        for (int i = 0; i < d.missingSeparators; ++i)
            Module1::showErrorMessage(1, QStringLiteral("Invalid procedure call or argument"));
        gRowDesc = d.rowDesc;
        gColDesc = d.colDesc;
        gKeepGroupItemNo = d.keepGroupItemNo;
        gAutoDash = d.autoDash;
        gItemNoSeparator = (gKeepGroupItemNo || gAutoDash) ? QStringLiteral("-") : QString();
    }
    const Recordset so = defaultRow(QStringLiteral("sodefault"));
    if (hasRow(so)) {
        gServerAgent = so.text(u"setting01").contains(u'S');
        gInvoiceNumberStyles = sosetup::itemInputOptions(so.text(u"setting01")).invoiceNumberStyles;
    }
}

void readMoneyFormats() {
    const Recordset po = defaultRow(QStringLiteral("podefault"));
    if (!hasRow(po))
        return;
    bool ok = false;
    const int decimals = decimalsField(po.text(u"setting01")).trimmed().toInt(&ok);
    const Module1::MoneyFormats f = Module1::moneyFormatsFor(ok ? decimals : 0);
    Module1::gUnitCostFormat = f.unitCost;
    Module1::gAmountFormat = f.amount;
}

}  // namespace desk
