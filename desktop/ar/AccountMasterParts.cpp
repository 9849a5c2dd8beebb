/*
 * Builds the pieces from which a customer or a vendor master is put together: the frame's
 * descriptor, three runs of record fields and two runs of boxes. The functions share no state and
 * can be called in any order, but a form has to join the field runs in the order its server record
 * expects. Boxes and fields meet only through the names in the entries, so a renamed field must
 * change in both lists.
 */
#include "desktop/ar/AccountMasterParts.h"

#include "desktop/KeyEntry.h"

namespace accountparts {

using Box = AccountKind::Box;

// Every text is derived from party, which therefore appears on screen as passed: "Vendor" gives
// the key label "Vendor No :" and the menu key "VendorMenu".
MasterFormDescriptor descriptor(const QString& formName, const QString& party, const QString& table,
                                int rightId, const QString& numberSource) {
    MasterFormDescriptor d;
    d.formName = formName;
    d.caption = u' ' + party + QStringLiteral(" Maintenance");
    d.table = table;
    d.keyLabel = party + QStringLiteral(" No :");
    d.rightId = rightId;
    d.numberSource = numberSource;
    d.lockKeyCaption = party + QStringLiteral(" No.");
    d.lockFormCaption = party + QStringLiteral(" Maintenance");
    d.requiredKeyLabel = party + QStringLiteral(" No");
    d.notFoundText = party + QStringLiteral(" # : ");
    // The prefix ends with an opening quote and the suffix starts with the closing one, so the
    // number belongs between them without further quoting.
    d.duplicatePrefix = party + QStringLiteral(" No : '");
    d.duplicateSuffix =
        QStringLiteral("' already exist! Enter a different ") + party + QStringLiteral(" No.!");
    d.deleteQuestion = QStringLiteral("Delete Current ") + party + QStringLiteral(" : ");
    d.deleteQuestionSuffix = QStringLiteral(" ?");
    d.fillErrorCode = 1;
    d.cancelQuestion = QStringLiteral("Do you want to cancel ?");
    d.menuKey = party + QStringLiteral("Menu");
    d.menuInKey = party + QStringLiteral("MenuIn");
    d.frameFollowsMode = false;
    // A form name without a key entry yields null, and listDefinition then keeps its default.
    if (const keyentry::Member* m = keyentry::member(d.formName))
        d.listDefinition = m->lookup;
    return d;
}

// The order is part of the record. uid, uname, shipto and shipvia have no box in addressEntries,
// so the form has to provide for them itself.
FieldList addressFields() {
    const auto T = FieldType::Text;
    return {{QStringLiteral("uid"), T, 10},      {QStringLiteral("uname"), T, 35},
            {QStringLiteral("address1"), T, 35}, {QStringLiteral("address2"), T, 35},
            {QStringLiteral("city"), T, 20},     {QStringLiteral("st"), T, 3},
            {QStringLiteral("zip"), T, 10},      {QStringLiteral("country"), T, 30},
            {QStringLiteral("shipto"), T, 30},   {QStringLiteral("shipvia"), T, 10}};
}

FieldList contactFields() {
    const auto T = FieldType::Text;
    return {{QStringLiteral("contact"), T, 30}, {QStringLiteral("contact2"), T, 30},
            {QStringLiteral("tel"), T, 20},     {QStringLiteral("tel2"), T, 20},
            {QStringLiteral("fax"), T, 20},     {QStringLiteral("email"), T, 30},
            {QStringLiteral("terms"), T, 10}};
}

// The comment's definition comes from the caller because its form may differ, yet its place
// between custom5 and the stamps is fixed.
FieldList closingFields(const FieldDef& comment) {
    const auto T = FieldType::Text;
    return {{QStringLiteral("custom1"), T, 10},
            {QStringLiteral("custom2"), T, 10},
            {QStringLiteral("custom3"), T, 10},
            {QStringLiteral("custom4"), T, 10},
            {QStringLiteral("custom5"), T, 10},
            comment,
            {QStringLiteral("addedinshow"), FieldType::Boolean, 0},
            {QStringLiteral("modifieddate"), FieldType::DateTime, 0},
            {QStringLiteral("modifiedtime"), FieldType::Time, 0},
            {QStringLiteral("modifiedby"), T, 10},
            {QStringLiteral("inputdate"), FieldType::DateTime, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("inputby"), T, 10}};
}

// City, state and zip share one line through newLine = false; their widths add up to 2160 + 600 +
// 1200 = 3960 twips, within the 4080 of an address line.
QList<AccountKind::Entry> addressEntries(Box stateBox) {
    return {
        {"txtBillToAddress1", "Address :", "address1", "address1", 4080},
        {"txtBillToAddress2", "", "address2", "address2", 4080},
        {"txtBillToCity", "City, St, Zip :", "city", "city", 2160},
        {"txtBillToState", "", "st", "st", 600, stateBox, 0, false},
        {"txtBillToZip", "", "zip", "zip", 1200, Box::Text, 0, false},
        {"txtBillToCountry", "Country :", "country", "country", 4080},
    };
}

// Entries hold bare char pointers, so the texts must outlive the list, as these literals do. The
// omitted members default to a text box in column 0 on a new line.
QList<AccountKind::Entry> contactEntries() {
    return {
        {"txtContact1", "Contact 1 :", "contact", "contact", 4080},
        {"txtContact2", "Contact 2 :", "contact2", "contact2", 4080},
        {"txtTel1", "Telephone 1:", "tel", "tel", 2400},
        {"txtTel2", "Telephone 2 :", "tel2", "tel2", 2400},
        {"txtFax", "Fax :", "fax", "fax", 2400},
        {"txtEmail", "E-Mail :", "email", "email", 4080},
    };
}

}  // namespace accountparts
