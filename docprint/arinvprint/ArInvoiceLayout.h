#pragma once

#include <QStringList>

#include "base/Recordset.h"
#include "docprint/common/MemoLayout.h"

class DirectTable;
struct PrintWindow;

// The receivables invoice layout: receivables invoices and credit memos with their
// general-ledger lines on the ruled memo layout.
namespace arinv {

// The style of the range printing, and of the list printing, whose bill-to block has a comma
// between state and ZIP code and whose preview can be printed.
const memo::Style& rangeStyle();
const memo::Style& listStyle();

// The receivables documents (arinvflag 1) whose invno lies between the From and To texts as
// typed, compared as text, in invno order.
Recordset rangeSelection(DirectTable& db, const PrintWindow& window);
// The receivables documents of the list's numbers, trimmed, in list order; a number without one
// ends the run.
memo::Documents listSelection(DirectTable& db, const QStringList& entries);

}  // namespace arinv
