#pragma once

#include "docprint/common/InvoiceStyle.h"

// The ruled packing list of one invoice: what it ships, without prices, with the remarks box at
// the foot of every page. On Print it is a document of its own, numbered, with the company
// block and its copies; on Print Preview its pages join the caller's open document from the
// current page. Failures are shown (code 3) and discard the document being built; false when
// that was the caller's preview document.
bool printPackingList(PackingListCall& call);

// Its row's cells: item, description (or the row and column texts of a variant item), quantity
// and unit of measure, with UNIT and TOTAL left empty.
QStringList packingListRow(const Recordset& line);
