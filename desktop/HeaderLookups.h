#pragma once

#include <QString>
#include <optional>

#include "common/lookup/mm_lookup.h"

class QWidget;

// The lookups of a document header: the party (customer or vendor) by number or by name, the
// code tables beside their boxes and the remark codes; each lists 15 rows at a time.
namespace headerlookups {

// The party by number (index 0, from number on) or by name (index 1, from name on):
// table "customer" or "vendor", caption "Select Customer", first heading "Customer No".
lookup::LookupDefinition partyDefinition(const QString& table, const QString& caption,
                                         const QString& numberTitle, int index,
                                         const QString& number, const QString& name);
// A code table's codes and descriptions from start on ("Select Terms", "terms",
// "Term Code|Description").
lookup::LookupDefinition codeDefinition(const QString& caption, const QString& table,
                                        const QString& titles, const QString& start);
// The remark codes; the pick is the remark's text.
lookup::LookupDefinition remarkDefinition();

// Runs a lookup over the form, with its Add for addTarget ("Vendor", "Terms") when given; the
// pick, or nullopt when nothing was picked.
std::optional<QString> run(QWidget* form, const lookup::LookupDefinition& definition,
                           const QString& addTarget = {}, const QString& addKey = {});

}  // namespace headerlookups
