/*
 * Builds lists that pair a caption with a database column, and wraps them in the filter
 * descriptors the report panels take. The lists are returned by value, so a descriptor can change
 * its own copy. Several are cut or extended by position from a shared list, so the order of the
 * entries matters as much as their content. A setting that a descriptor function does not assign
 * keeps the default of FilterDescriptor.
 */
#include "common/report/FieldCatalogues.h"

namespace report::catalogue {

namespace {

FilterField text(const char* caption, const char* column) {
    return {QString::fromLatin1(caption), QString::fromLatin1(column), FilterField::Kind::Text,
            false};
}

QList<FilterField> items(const QString& table, bool customCaptions) {
    // With "itemcopy" the first column becomes "itemcopy.uid"; with no table it stays "uid",
    // without a dot.
    const QString q = table.isEmpty() ? QString() : table + u'.';
    QList<FilterField> fields{
        {QStringLiteral("Item No"), q + QStringLiteral("uid")},
        {QStringLiteral("Item Name"), q + QStringLiteral("uname")},
        {QStringLiteral("Product Line"), q + QStringLiteral("pline")},
        {QStringLiteral("Group Name"), q + QStringLiteral("style")},
        {customCaptions ? QStringLiteral("Custom 1") : QStringLiteral("Catagory1"),
         q + QStringLiteral("custom1")},
        {customCaptions ? QStringLiteral("Custom 2") : QStringLiteral("Catagory2"),
         q + QStringLiteral("custom2")},
    };
    return fields;
}

}  // namespace

QList<FilterField> itemFields() {
    return items({}, false);
}

QList<FilterField> itemcopyFields() {
    return items(QStringLiteral("itemcopy"), true);
}

// salesCustomerFields() inserts into this list by index, so an entry added or moved before Contact
// shifts where the country lands.
QList<FilterField> customerFields() {
    return {
        text("Customer No", "customer.uid"),
        text("Customer Name", "customer.uname"),
        text("Telephone No", "customer.tel"),
        text("City", "customer.city"),
        text("State", "customer.st"),
        text("Zip", "customer.zip"),
        text("Contact", "customer.contact"),
        text("Salesperson", "customer.salesperson"),
        text("Terms", "customer.terms"),
        text("Customer Type", "customer.pricelevel"),
        text("Custom Field1", "customer.custom1"),
        text("Custom Field2", "customer.custom2"),
    };
}

// Written out rather than built from customerFields(), so a change there must be repeated here.
// The captions differ too: customer.pricelevel is "Price Group" here and "Customer Type" there.
QList<FilterField> agingCustomerFields() {
    return {
        text("Customer No", "customer.uid"),
        text("Customer Name", "customer.uname"),
        text("Telephone No", "customer.tel"),
        text("City", "customer.city"),
        text("State", "customer.st"),
        text("Zip", "customer.zip"),
        text("Contact", "customer.contact"),
        text("Salesperson", "customer.salesperson"),
        text("Terms", "customer.terms"),
        text("Price Group", "customer.pricelevel"),
        text("Customer Status", "customer.custom5"),
        text("Custom Field1", "customer.custom1"),
        text("Custom Field2", "customer.custom2"),
        text("Custom Field3", "customer.custom3"),
        text("Custom Field4", "customer.custom4"),
        {QStringLiteral("Register Date"), QStringLiteral("customer.since"), FilterField::Kind::Date,
         false},
    };
}

FilterDescriptor stockItems() {
    FilterDescriptor d;
    d.fields = itemFields();
    // Appending keeps the default conditions and puts this one last.
    d.conditions.append(FilterCondition::NotEqual);
    return d;
}

FilterDescriptor itemcopyItems() {
    FilterDescriptor d;
    d.fields = itemcopyFields();
    return d;
}

FilterDescriptor profitCustomers() {
    FilterDescriptor d;
    d.fields = customerFields();
    return d;
}

FilterDescriptor agingCustomers() {
    FilterDescriptor d;
    d.fields = agingCustomerFields();
    d.beginWith = BeginWithDialect::AsTyped;
    return d;
}

QList<FilterField> salesCustomerFields() {
    QList<FilterField> fields = customerFields();
    // Index 6 is the place of Contact, so Country lands between Zip and Contact, which moves to 7.
    fields.insert(6, text("Country", "customer.country"));
    return fields;
}

// The order is relied on below: vendorListVendors() removes index 8 and vendorLabelVendors() keeps
// the first seven entries.
QList<FilterField> vendorFields() {
    return {
        text("Vendor No", "vendor.uid"),
        text("Vendor Name", "vendor.uname"),
        text("Telephone No", "vendor.tel"),
        text("City", "vendor.city"),
        text("State", "vendor.st"),
        text("Zip", "vendor.zip"),
        text("Contact", "vendor.contact"),
        text("Terms", "vendor.terms"),
        text("Vendor Type", "vendor.pricelevel"),
        text("Custom Field1", "vendor.custom1"),
        text("Custom Field2", "vendor.custom2"),
    };
}

FilterDescriptor salesCustomers() {
    FilterDescriptor d;
    d.fields = salesCustomerFields();
    return d;
}

FilterDescriptor purchaseVendors() {
    FilterDescriptor d;
    d.fields = vendorFields();
    return d;
}

FilterDescriptor agingVendors() {
    FilterDescriptor d;
    d.fields = vendorFields();
    return d;
}

FilterDescriptor vendorListVendors() {
    FilterDescriptor d;
    d.fields = vendorFields();
    // Counted from 0, index 8 is vendor.pricelevel; eleven fields become ten.
    d.fields.removeAt(8);  // the list offers no vendor type
    d.beginWith = BeginWithDialect::AsTyped;
    return d;
}

FilterDescriptor vendorLabelVendors() {
    FilterDescriptor d;
    // Keeps Vendor No to Contact, indexes 0 to 6; Terms and what follows it are dropped.
    d.fields = vendorFields().mid(0, 7);
    // Assigning replaces the default conditions, where append() would add to them.
    d.conditions = {FilterCondition::BeginWith};
    d.beginWith = BeginWithDialect::AsTyped;
    return d;
}

// Shares the aging descriptor, so a change to that one's fields or conditions shows here as well.
FilterDescriptor customerListCustomers() {
    return agingCustomers();
}

FilterDescriptor itemListItems() {
    FilterDescriptor d;
    // Not built by items(): the price code stands between product line and group, and uname is
    // captioned "Description".
    d.fields = {
        text("Item No", "itemcopy.uid"),        text("Description", "itemcopy.uname"),
        text("Product Line", "itemcopy.pline"), text("Price Code", "itemcopy.pricecode"),
        text("Group Name", "itemcopy.style"),   text("Catagory1", "itemcopy.custom1"),
        text("Catagory2", "itemcopy.custom2"),
    };
    d.beginWith = BeginWithDialect::AsTyped;
    return d;
}

FilterDescriptor periodItems() {
    FilterDescriptor d;
    // Passing false gives the "Catagory1" and "Catagory2" captions, which itemcopyFields() would
    // show as "Custom 1" and "Custom 2".
    d.fields = items(QStringLiteral("itemcopy"), false);
    d.conditions.append(FilterCondition::NotEqual);
    return d;
}

FilterDescriptor salesHistoryItems() {
    FilterDescriptor d;
    // The first four end at Group Name, so the two custom fields drop out and the caption flag has
    // no effect.
    d.fields = items(QStringLiteral("itemcopy"), false).mid(0, 4);
    return d;
}

FilterDescriptor adjustmentItems() {
    FilterDescriptor d;
    d.fields = items(QStringLiteral("itemcopy"), false);
    return d;
}

FilterDescriptor purchaseHistoryItems() {
    // Starts from the adjustments' descriptor, so a field changed there changes here too; the
    // trimming is the one difference.
    FilterDescriptor d = adjustmentItems();
    d.trim = ValueTrim::Trailing;
    return d;
}

}  // namespace report::catalogue
