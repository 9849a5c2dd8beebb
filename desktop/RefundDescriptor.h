#pragma once

#include "desktop/CashFormDescriptor.h"

// What the refund to a customer and the refund from a vendor have alike: the captions and
// questions, the kind RFN in header and lines, every pay type, the reconciliation guard, and
// the grid applying the refund to credit balances. The forms add their party, tables and lists.
CashFormDescriptor refundDescriptor();
