#pragma once

#include "docprint/common/InvoiceStyle.h"

// REGNOLINE1BAR: the one-bar invoice without rules between its rows or columns, the company
// block beside the title, the closing blocks with the return-policy row, and the totals with
// the remark box on every page; its packing list is the one without rules.
InvoiceStyle regNoLine1BarStyle();

// Its line row: quantity, item, description (or a variant item's row and column texts), unit
// price and extended amount.
QStringList regNoLine1BarRow(const Recordset& line);
