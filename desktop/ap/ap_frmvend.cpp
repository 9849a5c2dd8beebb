/*
 * Describes the vendor master to the shared account form as data. makeDescriptor gives the form's
 * identity and browse keys, makeKind the tables, record fields, tab captions and boxes, and the
 * constructor passes both to AccountMaster before clearing the screen. Parts common to account
 * masters come from accountparts, so a change there reaches this form as well.
 */
#include "desktop/ap/ap_frmvend.h"

#include "desktop/ar/AccountMasterParts.h"

namespace {

using Box = AccountKind::Box;

// The names here must match the record names the boxes in makeKind carry: a box for ckmemo or
// since needs its field in this list. The number is the width of a text field; the date has 0.
FieldList vendorRecord() {
    const auto T = FieldType::Text;
    return accountparts::addressFields() +
           FieldList{{QStringLiteral("defglacct"), T, 10}, {QStringLiteral("ckmemo"), T, 30}} +
           accountparts::contactFields() +
           FieldList{{QStringLiteral("salesman"), T, 10},
                     {QStringLiteral("pricelevel"), T, 10},
                     {QStringLiteral("since"), FieldType::Date, 0}} +
           accountparts::closingFields({QStringLiteral("comment"), T, 250});
}

}  // namespace

MasterFormDescriptor ap_frmvend::makeDescriptor() {
    MasterFormDescriptor d =
        accountparts::descriptor(QStringLiteral("ap_frmvend"), QStringLiteral("Vendor"),
                                 QStringLiteral("vendor"), 26, QStringLiteral("no_vendor"));
    // Assigned after the shared descriptor is built, so it replaces any browse keys set there.
    d.browseKeys = {QStringLiteral("Vend. No [Vendor No]")};
    return d;
}

AccountKind ap_frmvend::makeKind() {
    AccountKind k;
    k.customer = false;
    k.table = QStringLiteral("vendor");
    k.memoTable = QStringLiteral("m_vend");
    k.openDocTable = QStringLiteral("poinv");
    k.openDocMessage = QStringLiteral("Selected vendor has open transactions !");
    k.shipToList = {QStringLiteral(" Same As Bill To")};
    k.record = vendorRecord();
    // In a caption a single ampersand marks the shortcut key and a double one shows as a plain
    // ampersand.
    k.tabCaptions = {QStringLiteral("&1. Main Info."), QStringLiteral("     &2. More Info.     "),
                     QStringLiteral("&2. Inv. && Payments"), QStringLiteral("&3. Purchase Orders")};
    // Order matters to the reader of the list: a browse button and a read-only name box follow the
    // code box they serve. Those helpers carry empty record names and end in false, as they hold
    // nothing of the vendor record. The purchaser box has two names, of which salesman is the one
    // in vendorRecord.
    k.mainTab =
        accountparts::addressEntries(Box::Text) +
        QList<AccountKind::Entry>{
            {"cmbShipTo", "Ship to  :", "", "shipto", 4080, Box::Combo},
            {"txtShipVia", "Ship Via :", "shipvia", "shipvia", 1500, Box::Upper},
            {"btnbrowseShipVia", "", "", "", 300, Box::Button, 0, false},
        } +
        accountparts::contactEntries() +
        QList<AccountKind::Entry>{
            {"txtCkMemo", "Default Check Memo ( for Check Printing ) :", "ckmemo", "ckmemo", 4080},
            {"txtDefGlAcct", "Default Expense Account ( for Payable Invoice ) :", "defglacct",
             "defglacct", 1200, Box::Text, 1},
            {"txtDefGlAcctName", "", "", "", 2760, Box::ReadOnly, 1, false},
            {"txtTerms", "Terms :", "terms", "terms", 1200, Box::Upper, 1},
            {"btnbrowseTerms", "", "", "", 300, Box::Button, 1, false},
            {"lblTermsName", "", "", "", 2400, Box::ReadOnly, 1, false},
            {"txtSalesRep", "Purchaser. :", "salesperson", "salesman", 1200, Box::Upper, 1},
            {"btnbrowseSalesRep", "", "", "", 300, Box::Button, 1, false},
            {"lblSalesRepName", "", "", "", 2400, Box::ReadOnly, 1, false},
            {"txtPriceGroup", "Vendor Type :", "pricelevel", "pricelevel", 1500, Box::Upper, 1},
            {"txtCustomerSince", "Registered on", "since", "since", 1500, Box::Date, 1},
            {"btnCal", "", "", "", 300, Box::Button, 1, false},
            {"txtCustom1", "Custom Field 1 :", "custom1", "custom1", 1500, Box::Text, 1},
            {"txtCustom2", "Custom Field 2 :", "custom2", "custom2", 1500, Box::Text, 1},
            {"txtCustom3", "Custom Field 3 :", "custom3", "custom3", 1500, Box::Text, 1},
        };
    return k;
}

// makeDescriptor and makeKind are static because they run before the base object exists;
// clearscreen has to wait until it does.
ap_frmvend::ap_frmvend(QWidget* parent) : AccountMaster(makeDescriptor(), makeKind(), parent) {
    clearscreen();
}
