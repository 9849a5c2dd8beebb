#pragma once

#include <vector>

#include "base/TextTable.h"
#include "docprint/common/GroupWalk.h"
#include "docprint/common/InvoiceStyle.h"

// GRPBYITEMGENERIC, the invoice grouped by item: consecutive lines of one base item at one
// price are one row (the shipped total, the base item, the price, price x total), the item's
// variants listed under it; the one-bar head; the totals in a text box whose amounts print on
// one page of the invoice; one print job a copy for each invoice, then its packing list without
// rules.
InvoiceStyle grpByItemGenericStyle();

namespace grpbyitem {

// The work table's columns: the base item, the shipped quantity's text, and the three sort
// keys (base item, price text "######.00", suffix).
inline constexpr int kBase = 1;
inline constexpr int kQty = 5;
inline constexpr int kSortBase = 11;
inline constexpr int kPriceText = 12;
inline constexpr int kSuffix = 13;

// The work table of an invoice's lines, in their order, sorted by base item, price text and
// suffix; row 0 is the empty heading row.
TextTable workTable(Recordset& lines);
// The table's lines as the grouped walk takes them, in table order.
std::vector<grouping::Line> walkLines(const TextTable& table);

}  // namespace grpbyitem
