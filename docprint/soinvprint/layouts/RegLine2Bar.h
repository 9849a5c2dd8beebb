#pragma once

#include "docprint/common/InvoiceStyle.h"

// REGLINE2BAR, the default invoice style: two boxed bars of invoice data under the addresses,
// a ruled line table, the closing blocks and the totals with the note box on every page.
InvoiceStyle regLine2BarStyle();

// Its line row's cells: item, description (or a variant item's row and column texts), quantity,
// unit of measure, unit price and extended amount.
QStringList regLine2BarRow(const Recordset& line);
