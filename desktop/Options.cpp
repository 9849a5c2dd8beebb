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
bool flagWrittenWhenMissing(IniFile& ini, const QString& section, const QString& key,
                            const QString& defaultValue = QStringLiteral("N")) {
    const QString v = ini.value(section, key);
    if (v.isEmpty()) {
        ini.setValue(section, key, defaultValue);
        return defaultValue == u"Y";
    }
    return v == u"Y";
}

// Empty: "N" written and off; "Y": on; anything else leaves the global as it is.
void flagKeptWhenOther(IniFile& ini, const QString& section, const QString& key, bool& global) {
    const QString v = ini.value(section, key);
    if (v.isEmpty()) {
        ini.setValue(section, key, QStringLiteral("N"));
        global = false;
    } else if (v == u"Y") {
        global = true;
    }
}

bool flag(const IniFile& ini, const QString& section, const QString& key) {
    return ini.value(section, key) == u"Y";
}

int numberOr(const QString& text, int fallback) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v < -32768 || v > 32767)
        return fallback;
    return int(std::lround(v));
}

const QString kItemSearch = QStringLiteral("Item Search");

void readSearchFlags(IniFile& ini) {
    flagKeptWhenOther(ini, kItemSearch, QStringLiteral("AutoItemSearch"), gAutoItemSearch);
    flagKeptWhenOther(ini, kItemSearch, QStringLiteral("AutoDescSearch"), gAutoDescSearch);
    flagKeptWhenOther(ini, kItemSearch, QStringLiteral("AutoItemPopup"), gAutoItemPopup);
    flagKeptWhenOther(ini, QStringLiteral("InvoiceSkim"), QStringLiteral("Multi"),
                      gInvoiceSkimMulti);
}

Recordset defaultRow(const QString& formName) {
    return ownRead(QStringLiteral("select * from set_default where form_name = ?"), {formName});
}

bool hasRow(const Recordset& rs) {
    return rs.hasField(u"setting01") && !rs.eof();
}

}  // namespace

void readStartOptions(const QString& path) {
    // Read one after another as the start goes on: the file is read once for all of them.
    IniFile ini = IniFile::atOneMoment(path);
    const QString status = QStringLiteral("Customer Status Inquiry");
    gCustStatusAlways = flagWrittenWhenMissing(ini, status, QStringLiteral("Always"));
    gCustStatusOnCredit = flagWrittenWhenMissing(ini, status, QStringLiteral("OnCredit"));
    flagKeptWhenOther(ini, kItemSearch, QStringLiteral("AutoItemSearch"), gAutoItemSearch);
    flagKeptWhenOther(ini, kItemSearch, QStringLiteral("AutoDescSearch"), gAutoDescSearch);
    flagKeptWhenOther(ini, kItemSearch, QStringLiteral("AutoEntrySearch"), gAutoEntrySearch);
    flagKeptWhenOther(ini, kItemSearch, QStringLiteral("AutoItemPopup"), gAutoItemPopup);
    flagKeptWhenOther(ini, QStringLiteral("InvoiceSkim"), QStringLiteral("Multi"),
                      gInvoiceSkimMulti);
    gAutoCustSearch =
        flag(ini, QStringLiteral("Customer Search"), QStringLiteral("AutoCustSearch"));
    gAutoVendSearch = flag(ini, QStringLiteral("Vendor Search"), QStringLiteral("AutoVendSearch"));
    gAutoUpcSearch = flag(ini, QStringLiteral("Upc Search"), QStringLiteral("AutoUpcSearch"));
    const QString dup = QStringLiteral("Dup Item Search");
    gAutoOrdSearch = flag(ini, dup, QStringLiteral("AutoOrdSearch"));
    // The options form writes this one; the Item Search key of the same name is only "N".
    gAutoEntrySearch = flag(ini, dup, QStringLiteral("AutoEntrySearch"));
}

void readSessionOptions(const QString& path) {
    IniFile ini = IniFile::atOneMoment(path);
    gSelectCustomerAlways =
        flagWrittenWhenMissing(ini, QStringLiteral("Select Customer"),
                               QStringLiteral("launchAlways"), QStringLiteral("Y"));
    gLaunchCustSearch =
        flag(ini, QStringLiteral("Select Customer"), QStringLiteral("launchAlways"));
    readSearchFlags(ini);
    gAutoCustSearch =
        flag(ini, QStringLiteral("Customer Search"), QStringLiteral("AutoCustSearch"));
    gAutoCustPopup = flag(ini, QStringLiteral("Customer Search"), QStringLiteral("AutoCustPopup"));
    gAutoVendSearch = flag(ini, QStringLiteral("Vendor Search"), QStringLiteral("AutoVendSearch"));
    gAutoUpcSearch = flag(ini, QStringLiteral("Upc Search"), QStringLiteral("AutoUpcSearch"));

    const QString overdue = QStringLiteral("OverDue Search");
    gOverDueDays = 0;
    if (flag(ini, overdue, QStringLiteral("AutoOverDueInvPopup"))) {
        bool ok = false;
        const double days =
            ini.value(overdue, QStringLiteral("OverDueDays")).trimmed().toDouble(&ok);
        gOverDueDays = !ok ? 0 : days > 9999 ? 9999 : int(std::lround(days));
    }

    gInvoicePrinter = ini.value(QStringLiteral("Port2"), QStringLiteral("Name"));
    gPickingPrinter = ini.value(QStringLiteral("Port1"), QStringLiteral("Name"));

    const QString report = QStringLiteral("Report Options");
    gReportFontSize = numberOr(ini.value(report, QStringLiteral("RfontSize")), 8);
    gReportLineSpace = numberOr(ini.value(report, QStringLiteral("RlineSpace")), 140);
    gReportFont = ini.value(report, QStringLiteral("RFont"));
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
