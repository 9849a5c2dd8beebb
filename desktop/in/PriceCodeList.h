#pragma once

#include <QString>

#include "common/lookup/mm_lookup.h"

// The lists of price codes: the price code form's List and number box, and the price lookup's
// Detail. Each row shows the number, whether each side is a number or a group, the two sides,
// the priority and the method's short name.
namespace pricecodes {

lookup::LookupDefinition priceCodeList(const QString& header);

// The browse lookups of the price code form's two sides: side 0 the items, 1 the customers;
// kind 0 their numbers, 1 their price groups; box the side's text, where the list starts.
lookup::LookupDefinition sideLookup(int side, int kind, const QString& box);

}  // namespace pricecodes
