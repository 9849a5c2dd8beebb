#pragma once

#include "docprint/common/InvoiceStyle.h"

// REGLINE1BAR: the ruled one-bar invoice, one document for the run on Print too, its packing
// list pages drawn by the same run after each invoice's pages, every page numbered from 1 by
// the head.
InvoiceStyle regLine1BarStyle();

// The invoice row: item, description (a variant item's row and column texts after five
// blanks), quantity, unit price and extended amount.
QStringList regLine1BarRow(const Recordset& line);
// The packing list row: item, description, ordered and shipped quantities; a plain line's unit
// price and extended amount follow in cells the format does not show.
QStringList regLine1BarPackingRow(const Recordset& line);
