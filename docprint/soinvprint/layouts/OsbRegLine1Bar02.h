#pragma once

#include "docprint/common/InvoiceStyle.h"

// OSBREGLINE1BAR02: REGLINE1BAR02's head and frame, every line row bold in 12 points, its
// closing blocks without the open invoices.
InvoiceStyle osbRegLine1Bar02Style();
