#pragma once

#include "docprint/common/InvoiceStyle.h"

// REGLINE1BAR02, the one-bar invoice of the second form: the bill-to with the customer's
// telephone, one boxed bar with the total quantity, six columns, and after the closing blocks
// the customer's open invoices when "Show Open Invoices" is ticked.
InvoiceStyle regLine1Bar02Style();

// Its head: the invoice's and the packing list's alike.
head::Style regLine1Bar02Head();
