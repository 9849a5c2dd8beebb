#pragma once

#include "common/report/FilterTerm.h"

// The field lists of the filter rows, one per entity and table the report queries name, and
// the filter descriptors of the programs built on them.
namespace report::catalogue {

// Item columns of the item table itself, or qualified by a table of the report's query
// ("itemcopy"); the two lists differ in the captions of the custom fields.
QList<FilterField> itemFields();
QList<FilterField> itemcopyFields();
// Customer columns qualified with "customer.": the twelve of the sales profit report.
QList<FilterField> customerFields();
// The same list with the price group, status, four custom fields and the register date
// ("Register Date", a date field on since) of the aging reports.
QList<FilterField> agingCustomerFields();

// Item rows with "Not Equal To" (stock reports on the item table).
FilterDescriptor stockItems();
// Item rows on itemcopy without "Not Equal To" (sales profit, adjustments).
FilterDescriptor itemcopyItems();
FilterDescriptor profitCustomers();
// The aging reports' customer rows: "Begin With" on the value as typed.
FilterDescriptor agingCustomers();
// The vendor fields of the payables aging report.
FilterDescriptor agingVendors();

// The sales by customer report's customer rows (the twelve with the country) and the purchase
// history's vendor rows.
QList<FilterField> salesCustomerFields();
QList<FilterField> vendorFields();
FilterDescriptor salesCustomers();
FilterDescriptor purchaseVendors();

// The vendor list's ten vendor fields ("Begin With" on the value as typed) and the vendor
// labels' seven with "Begin With" alone.
FilterDescriptor vendorListVendors();
FilterDescriptor vendorLabelVendors();

// The customer list and labels' sixteen customer fields (those of the aging reports, "Begin
// With" on the value as typed) and the item list's seven itemcopy fields.
FilterDescriptor customerListCustomers();
FilterDescriptor itemListItems();

// The cross-tabs' item rows: itemcopy columns with "Not Equal To".
FilterDescriptor periodItems();

// The item histories' rows on itemcopy: the sales by item's four fields; the six with
// "Catagory1" and "Catagory2" of the adjustments; the same six of the purchases, whose values
// lose their trailing blanks only.
FilterDescriptor salesHistoryItems();
FilterDescriptor adjustmentItems();
FilterDescriptor purchaseHistoryItems();

}  // namespace report::catalogue
