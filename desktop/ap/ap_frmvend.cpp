#include "desktop/ap/ap_frmvend.h"

#include "desktop/KeyEntry.h"

namespace {

using Box = AccountKind::Box;

FieldList vendorRecord() {
    const auto T = FieldType::Text;
    return {{QStringLiteral("uid"), T, 10},
            {QStringLiteral("uname"), T, 35},
            {QStringLiteral("address1"), T, 35},
            {QStringLiteral("address2"), T, 35},
            {QStringLiteral("city"), T, 20},
            {QStringLiteral("st"), T, 3},
            {QStringLiteral("zip"), T, 10},
            {QStringLiteral("country"), T, 30},
            {QStringLiteral("shipto"), T, 30},
            {QStringLiteral("shipvia"), T, 10},
            {QStringLiteral("defglacct"), T, 10},
            {QStringLiteral("ckmemo"), T, 30},
            {QStringLiteral("contact"), T, 30},
            {QStringLiteral("contact2"), T, 30},
            {QStringLiteral("tel"), T, 20},
            {QStringLiteral("tel2"), T, 20},
            {QStringLiteral("fax"), T, 20},
            {QStringLiteral("email"), T, 30},
            {QStringLiteral("terms"), T, 10},
            {QStringLiteral("salesman"), T, 10},
            {QStringLiteral("pricelevel"), T, 10},
            {QStringLiteral("since"), FieldType::Date, 0},
            {QStringLiteral("custom1"), T, 10},
            {QStringLiteral("custom2"), T, 10},
            {QStringLiteral("custom3"), T, 10},
            {QStringLiteral("custom4"), T, 10},
            {QStringLiteral("custom5"), T, 10},
            {QStringLiteral("comment"), T, 250},
            {QStringLiteral("addedinshow"), FieldType::Boolean, 0},
            {QStringLiteral("modifieddate"), FieldType::DateTime, 0},
            {QStringLiteral("modifiedtime"), FieldType::Time, 0},
            {QStringLiteral("modifiedby"), T, 10},
            {QStringLiteral("inputdate"), FieldType::DateTime, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("inputby"), T, 10}};
}

}  // namespace

MasterFormDescriptor ap_frmvend::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("ap_frmvend");
    d.caption = QStringLiteral(" Vendor Maintenance");
    d.table = QStringLiteral("vendor");
    d.keyLabel = QStringLiteral("Vendor No :");
    d.rightId = 26;
    d.numberSource = QStringLiteral("no_vendor");
    d.lockKeyCaption = QStringLiteral("Vendor No.");
    d.lockFormCaption = QStringLiteral("Vendor Maintenance");
    d.requiredKeyLabel = QStringLiteral("Vendor No");
    d.notFoundText = QStringLiteral("Vendor # : ");
    d.duplicatePrefix = QStringLiteral("Vendor No : '");
    d.duplicateSuffix = QStringLiteral("' already exist! Enter a different Vendor No.!");
    d.deleteQuestion = QStringLiteral("Delete Current Vendor : ");
    d.deleteQuestionSuffix = QStringLiteral(" ?");
    d.fillErrorCode = 1;
    d.cancelQuestion = QStringLiteral("Do you want to cancel ?");
    d.browseKeys = {QStringLiteral("Vend. No [Vendor No]")};
    d.menuKey = QStringLiteral("VendorMenu");
    d.menuInKey = QStringLiteral("VendorMenuIn");
    d.frameFollowsMode = false;
    if (const keyentry::Member* m = keyentry::member(d.formName))
        d.listDefinition = m->lookup;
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
    k.tabCaptions = {QStringLiteral("&1. Main Info."), QStringLiteral("     &2. More Info.     "),
                     QStringLiteral("&2. Inv. && Payments"), QStringLiteral("&3. Purchase Orders")};
    k.mainTab = {
        {"txtBillToAddress1", "Address :", "address1", "address1", 4080},
        {"txtBillToAddress2", "", "address2", "address2", 4080},
        {"txtBillToCity", "City, St, Zip :", "city", "city", 2160},
        {"txtBillToState", "", "st", "st", 600, Box::Text, 0, false},
        {"txtBillToZip", "", "zip", "zip", 1200, Box::Text, 0, false},
        {"txtBillToCountry", "Country :", "country", "country", 4080},
        {"cmbShipTo", "Ship to  :", "", "shipto", 4080, Box::Combo},
        {"txtShipVia", "Ship Via :", "shipvia", "shipvia", 1500, Box::Upper},
        {"btnbrowseShipVia", "", "", "", 300, Box::Button, 0, false},
        {"txtContact1", "Contact 1 :", "contact", "contact", 4080},
        {"txtContact2", "Contact 2 :", "contact2", "contact2", 4080},
        {"txtTel1", "Telephone 1:", "tel", "tel", 2400},
        {"txtTel2", "Telephone 2 :", "tel2", "tel2", 2400},
        {"txtFax", "Fax :", "fax", "fax", 2400},
        {"txtEmail", "E-Mail :", "email", "email", 4080},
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

ap_frmvend::ap_frmvend(QWidget* parent) : AccountMaster(makeDescriptor(), makeKind(), parent) {
    clearscreen();
}
