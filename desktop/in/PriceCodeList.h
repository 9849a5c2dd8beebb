#pragma once

#include <QString>

#include "common/lookup/mm_lookup.h"

// The lists of price codes: the price code form's List and number box, and the price lookup's
// Detail. Each row shows the number, whether each side is a number or a group, the two sides,
// the priority and the method's short name.
namespace pricecodes {

lookup::LookupDefinition priceCodeList(const QString& header);

// The customer lookup "Select Customer" of the popups, from the given start key.
lookup::LookupDefinition customerLookup(const QString& startId);

}  // namespace pricecodes
