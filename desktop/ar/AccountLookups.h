#pragma once

#include <QString>

#include "common/lookup/mm_lookup.h"

// The code look-ups of the customer and vendor masters: terms, salesperson (purchaser on the
// vendor form) and ship via, each starting at the typed code.
namespace accountlookups {

enum class Code { Terms, SalesRep, ShipVia };

struct CodeLookup {
    lookup::LookupDefinition definition;
    QString addKind;  // what the dialog's Add opens: "Terms", "SalesRep", "Shipvia"
};

CodeLookup codeLookup(Code code, bool customer, const QString& start);

}  // namespace accountlookups
