#pragma once

#include <QString>

#include "common/lookup/mm_lookup.h"

class QWidget;

// The look-ups of the customer and vendor masters: the code look-ups (terms, salesperson or
// purchaser, ship via) that start at the typed code, and the read-only lists of one customer's
// or vendor's memos, payments, cards, invoices, ship-to addresses, open credits, prepayments,
// post-dated checks and orders, each with the number bound.
namespace accountlookups {

enum class Code { Terms, SalesRep, ShipVia };

struct CodeLookup {
    lookup::LookupDefinition definition;
    QString addKind;  // what the dialog's Add opens: "Terms", "SalesRep", "Shipvia"
};

CodeLookup codeLookup(Code code, bool customer, const QString& start);

// The vendor master's own look-up, by number (index 0, from the number) or by name (index 1,
// from the name followed by one blank).
lookup::LookupDefinition vendorLookup(int index, const QString& number, const QString& name);

enum class Listing {
    CustomerMemos,
    CustomerPayments,
    VendorPayments,
    CreditCards,
    CustomerInvoices,
    VendorInvoices,
    ShipTo,
    OpenCredit,
    OpenPrepayments,
    PostDatedChecks,
    BouncedChecks,
    SalesOrders,
    PurchaseOrders,
};

struct ListLookup {
    lookup::LookupDefinition definition;
    QString addKind, addKey;  // Add New: the record kind and the key it proposes; none: hidden
    QString viewForm;         // Source: the screen it opens; none: hidden
    QString insertFlag;       // "True": fetched rows go above the ones shown
    bool showAll = true;      // the Show All button
    bool paging = true;       // the page arrows
    QString noNumber;         // the refusal without a number
};

// The list of the number (as typed; it is bound, never part of the statement).
ListLookup listLookup(Listing listing, const QString& number);

// Shows the list modally over parent: an empty number gives the list's refusal instead.
void showListing(Listing listing, const QString& number, QWidget* parent);

}  // namespace accountlookups
