/*
 * Builds one table that ties each control of the options form to its place in veskacc.ini, and
 * hands out fixed lists of control names for the load and the save. The table is made on the first
 * keys() call and is const from then on, so the references that keys() and keyOf() return stay
 * good while the program runs. The order functions return names, not rows; each name matches a
 * row's control field exactly, so keyOf() can turn it into its row. A control renamed in the table
 * must be renamed in those lists too.
 */
#include "desktop/sy/mm_workstationSetupKeys.h"

#include <stdexcept>

#include "desktop/DesktopState.h"

namespace workstation {

namespace {

// Position 0 holds "1" and position 8 holds "9", so a list index is one less than the number of
// copies.
QStringList copies() {
    QStringList c;
    for (int i = 1; i <= 9; ++i)
        c << QString::number(i);
    return c;
}

// Rows are filled by position, and section, key and control are all strings, so swapping two of
// them still compiles. Key names repeat between sections: Format stands under SO, PO, CM and
// others, so a value is identified by section and key together. The control name must stay unique,
// because keyOf() stops at the first match.
QList<Key> build() {
    using desk::gAutoCustPopup, desk::gAutoCustSearch, desk::gAutoDescSearch,
        desk::gAutoEntrySearch, desk::gAutoItemPopup, desk::gAutoItemSearch, desk::gAutoOrdSearch,
        desk::gAutoUpcSearch, desk::gAutoVendSearch, desk::gCustStatusAlways,
        desk::gCustStatusOnCredit, desk::gInvoiceSkimMulti;
    // Empty on purpose of the row's shape: a flag offers no list, as its kind already fixes the
    // two values.
    const QStringList yn;
    // Load default of the Popup tab's flags. Flags on the General and Search tabs have an empty
    // default instead, so a missing key there stays missing after a load.
    const QString n = QStringLiteral("N");
    // Latin-1 turns each byte into one character, so the literals must stay plain ASCII to read
    // the same in any source encoding.
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    // A row that ends before the last field keeps flag at nullptr, so a user of the table must
    // test the pointer before setting it. The index of a printer list does not follow its port:
    // cmb_printers(0) goes with Port2 and cmb_printers(1) with Port1. Each style row's default is
    // also the first entry of its list; renaming such a style means changing both places, or the
    // load would write a style the list does not offer.
    return {
        {Tab::General, s("Port2"), s("Name"), s("cmb_printers(0)"), Kind::Printer, {}, {}},
        {Tab::General, s("Port1"), s("Name"), s("cmb_printers(1)"), Kind::Printer, {}, {}},
        {Tab::General, s("NoOfCopies"), s("Soinv"), s("cmbInvCopies"), Kind::Copies, copies(), {}},
        {Tab::General, s("NoOfCopies"), s("Po"), s("cmbPoCopies"), Kind::Copies, copies(), {}},
        {Tab::General, s("DunMessage"), s("DunMessage"), s("txtDunMessage"), Kind::Text, {}, {}},
        {Tab::General,
         s("DefaultRemark"),
         s("Line1"),
         s("txtDefaultRemark(0)"),
         Kind::Text,
         {},
         {}},
        {Tab::General,
         s("DefaultRemark"),
         s("Line2"),
         s("txtDefaultRemark(1)"),
         Kind::Text,
         {},
         {}},
        {Tab::General,
         s("DefaultRemark"),
         s("Line3"),
         s("txtDefaultRemark(2)"),
         Kind::Text,
         {},
         {}},
        {Tab::General, s("SoInvoice"), s("Format"), s("cmbInvStyle"), Kind::Style, invoiceStyles(),
         s("REGLINE2BAR")},
        {Tab::General,
         s("SO"),
         s("Format"),
         s("cmbSoStyle"),
         Kind::Style,
         {s("REGSO"), s("IMPPROFORMA")},
         s("REGSO")},
        {Tab::General,
         s("PICKINGSHEET"),
         s("Format"),
         s("cmbPkStyle"),
         Kind::Style,
         {s("REG"), s("REGBOX"), s("REGLOT"), s("GRP"), s("GRPDESC")},
         s("REG")},
        {Tab::General,
         s("PO"),
         s("Format"),
         s("cmbPoStyle"),
         Kind::Style,
         {s("REGPO"), s("PO-LONGDESC"), s("IMPPO"), s("IMPPO-VENDITEM"), s("IMPPO-CARDNO"),
          s("GRPBYDESC")},
         s("REGPO")},
        {Tab::General,
         s("POINV"),
         s("Format"),
         s("CmbPoInvStyle"),
         Kind::Style,
         {s("REG"), s("GRP"), s("GRPBYDESC")},
         s("REG")},
        {Tab::General,
         s("CM"),
         s("Format"),
         s("CmbCmStyle"),
         Kind::Style,
         {s("REG"), s("GRPBYDESC")},
         s("REG")},
        {Tab::General,
         s("ST"),
         s("Format"),
         s("cmbStmStyle"),
         Kind::Style,
         {s("STANDARD"), s("FORM2PART01")},
         s("STANDARD")},
        {Tab::General,
         s("InvoicePrint"),
         s("AutoInvPopup"),
         s("ckautoInvPopup"),
         Kind::Flag,
         yn,
         {}},
        {Tab::Search,
         s("Item Search"),
         s("AutoItemSearch"),
         s("ckItemAutoSearch"),
         Kind::Flag,
         yn,
         {},
         &gAutoItemSearch},
        {Tab::Search,
         s("Item Search"),
         s("AutoDescSearch"),
         s("ckDescAutoSearch"),
         Kind::Flag,
         yn,
         {},
         &gAutoDescSearch},
        {Tab::Search,
         s("Item Search"),
         s("AutoItemPopup"),
         s("ckItemAutoPopup"),
         Kind::Flag,
         yn,
         {},
         &gAutoItemPopup},
        {Tab::Search,
         s("Item Search"),
         s("ItemGroupSort"),
         s("ckItemGroupSort"),
         Kind::Flag,
         yn,
         {}},
        {Tab::Search,
         s("Customer Search"),
         s("AutoCustSearch"),
         s("ckCustAutoSearch"),
         Kind::Flag,
         yn,
         {},
         &gAutoCustSearch},
        {Tab::Search,
         s("Customer Search"),
         s("AutoCustPopup"),
         s("ckCustAutoPopup"),
         Kind::Flag,
         yn,
         {},
         &gAutoCustPopup},
        {Tab::Search,
         s("Vendor Search"),
         s("AutoVendSearch"),
         s("ckVendAutoSearch"),
         Kind::Flag,
         yn,
         {},
         &gAutoVendSearch},
        {Tab::Search,
         s("Upc Search"),
         s("AutoUpcSearch"),
         s("ckUpcAutoSearch"),
         Kind::Flag,
         yn,
         {},
         &gAutoUpcSearch},
        {Tab::Search,
         s("Dup Item Search"),
         s("AutoOrdSearch"),
         s("ckDupItemAutoSearch"),
         Kind::Flag,
         yn,
         {},
         &gAutoOrdSearch},
        {Tab::Search,
         s("Dup Item Search"),
         s("AutoEntrySearch"),
         s("ckDupEntryAutoSearch"),
         Kind::Flag,
         yn,
         {},
         &gAutoEntrySearch},
        {Tab::Search,
         s("InvoiceSkim"),
         s("Multi"),
         s("ckMultiInvoice"),
         Kind::Flag,
         yn,
         {},
         &gInvoiceSkimMulti},
        {Tab::Search, s("SoInvoice"), s("Format1"), s("cmbInvStyle1"), Kind::Style, invoiceStyles(),
         s("REGLINE2BAR")},
        {Tab::Popup, s("PDC ALERT"), s("Alert"), s("ckPostdateCheck"), Kind::Flag, yn, n},
        {Tab::Popup, s("Customer Inquiry"), s("Creditmemo"), s("ckCM"), Kind::Flag, yn, n},
        {Tab::Popup, s("Customer Inquiry"), s("Invoice"), s("ckInv"), Kind::Flag, yn, n},
        {Tab::Popup, s("Customer Inquiry"), s("PDC"), s("ckPDC"), Kind::Flag, yn, n},
        {Tab::Popup, s("Customer Inquiry"), s("OpenOrder"), s("ckSO"), Kind::Flag, yn, n},
        {Tab::Popup, s("Customer Inquiry"), s("Memo"), s("ckMEMO"), Kind::Flag, yn, n},
        {Tab::Popup, s("Customer Status Inquiry"), s("Always"), s("ckCustomerStatusInquiry"),
         Kind::Flag, yn, n, &gCustStatusAlways},
        {Tab::Popup, s("Customer Status Inquiry"), s("OnCredit"), s("ckCustomerStatusInquiryCM"),
         Kind::Flag, yn, n, &gCustStatusOnCredit},
        {Tab::Popup, s("OverDue Search"), s("AutoOverDueInvPopup"), s("ckOverDue"), Kind::Flag, yn,
         n},
        {Tab::Popup,
         s("OverDue Search"),
         s("OverDueDays"),
         s("txtOverDue"),
         Kind::Days,
         {},
         s("90")},
        {Tab::Report,
         s("Report Options"),
         s("RfontSize"),
         s("CboSize"),
         Kind::Choice,
         {s("8"), s("10"), s("12"), s("14")},
         {}},
        {Tab::Report,
         s("Report Options"),
         s("RlineSpace"),
         s("CboLspace"),
         Kind::Choice,
         {s("100"), s("120"), s("140"), s("160"), s("180"), s("200")},
         {}},
        {Tab::Report,
         s("Report Options"),
         s("RFont"),
         s("CboFont"),
         Kind::Choice,
         {s("Times New Roman"), s("Courier New"), s("MS Sans Serif")},
         {}},
        {Tab::Report,
         s("Inventory Report Type"),
         s("RType"),
         s("OptInvtype"),
         Kind::ReportType,
         {s("Regular"), s("Matrix"), s("Group")},
         s("Regular")},
    };
}

// Keeps the order of the arguments, which the load and save lists depend on.
QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* c : list)
        out << QString::fromLatin1(c);
    return out;
}

}  // namespace

// The local static is built on first use, so the table does not depend on the order in which
// source files initialise their globals.
const QList<Key>& keys() {
    static const QList<Key> table = build();
    return table;
}

// Compares names exactly, including case and any index: "txtDefaultRemark(0)" is found, while
// "txtDefaultRemark" is not. The report type buttons share one row, so they are looked up as
// "OptInvtype" without an index.
const Key& keyOf(const QString& control) {
    for (const Key& k : keys()) {
        if (k.control == control)
            return k;
    }
    // An unknown or empty name ends here rather than in a default row, so a misspelt control shows
    // up at its first lookup.
    throw std::out_of_range("no workstation key for " + control.toStdString());
}

// Called from build() while the key table is still being made, so it must not call keys() or
// keyOf() itself: that would re-enter the table's own initialisation.
const QStringList& invoiceStyles() {
    // REGLINE2BAR stands first and is also the load default of both invoice style rows. The rows
    // take their own copy of this list when the table is built.
    static const QStringList styles = names({"REGLINE2BAR",
                                             "REGLINE2BARNOSORT",
                                             "REGLINE2BAROSB",
                                             "REGLINE2BAROSBNOSORT",
                                             "REGLINE1BAR",
                                             "REGLINE1BAR02",
                                             "REGNOLINE1BAR",
                                             "REGDOTMATRIX1BAR",
                                             "REGDOTAGING",
                                             "REGDOTNOAGING",
                                             "REGDOTNOAGINGBARCODE",
                                             "REGDOTNOLINE",
                                             "REGDOTNOLINECOLOR",
                                             "OSBLINE1BAR",
                                             "OSBLINE1BAR02",
                                             "OSBLINE1BARNOSORT",
                                             "MATNOLINE01",
                                             "MATNOLINE02",
                                             "MATLINE01",
                                             "GRPNOITEMNO",
                                             "GRPBYDESC",
                                             "GRPBYDESCBKNOLINE",
                                             "GRPBYDESCGENERIC",
                                             "GRPBYITEMGENERIC",
                                             "GRPITEMNO"});
    return styles;
}

// Leaves out the Popup tab's ckOverDue and txtOverDue, so a loop over this list does not reach
// them.
QStringList popupLoadOrder() {
    // OnCredit after Always: with both "Y" only OnCredit stays checked.
    return names({"ckCM", "ckPostdateCheck", "ckCustomerStatusInquiry", "ckCustomerStatusInquiryCM",
                  "ckInv", "ckPDC", "ckSO", "ckMEMO"});
}

// Differs from the rows marked Tab::Search: ckautoInvPopup belongs to the General tab, and
// ckItemGroupSort, a Search row, is not here. Selecting rows by tab would therefore give another
// set.
QStringList searchLoadOrder() {
    return names({"ckItemAutoSearch", "ckDescAutoSearch", "ckItemAutoPopup", "ckCustAutoSearch",
                  "ckCustAutoPopup", "ckVendAutoSearch", "ckUpcAutoSearch", "ckDupItemAutoSearch",
                  "ckDupEntryAutoSearch", "ckautoInvPopup", "ckMultiInvoice"});
}

// Runs across tabs: Popup flags first, then Search flags, then the General tab's ckautoInvPopup,
// with the Popup flag ckOverDue last.
QStringList saveFlagOrder() {
    return names({"ckPostdateCheck",
                  "ckCustomerStatusInquiry",
                  "ckCustomerStatusInquiryCM",
                  "ckCM",
                  "ckInv",
                  "ckPDC",
                  "ckSO",
                  "ckMEMO",
                  "ckItemAutoSearch",
                  "ckDescAutoSearch",
                  "ckItemAutoPopup",
                  "ckItemGroupSort",
                  "ckCustAutoSearch",
                  "ckCustAutoPopup",
                  "ckVendAutoSearch",
                  "ckUpcAutoSearch",
                  "ckDupItemAutoSearch",
                  "ckDupEntryAutoSearch",
                  "ckautoInvPopup",
                  "ckOverDue"});
}

// cmbInvStyle1 comes second although its row is on the Search tab. The capital C in CmbPoInvStyle
// and CmbCmStyle matters to keyOf().
QStringList styleLoadOrder() {
    return names({"cmbInvStyle", "cmbInvStyle1", "cmbSoStyle", "cmbPkStyle", "cmbPoStyle",
                  "CmbPoInvStyle", "CmbCmStyle", "cmbStmStyle"});
}

// Holds the same names as styleLoadOrder(), with cmbPkStyle ahead of cmbSoStyle. A new style list
// belongs in both functions.
QStringList styleSaveOrder() {
    return names({"cmbInvStyle", "cmbInvStyle1", "cmbPkStyle", "cmbSoStyle", "cmbPoStyle",
                  "CmbPoInvStyle", "CmbCmStyle", "cmbStmStyle"});
}

}  // namespace workstation
