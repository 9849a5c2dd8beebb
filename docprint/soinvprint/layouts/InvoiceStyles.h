#pragma once

#include "docprint/common/InvoiceStyle.h"

struct LayoutContext;

// The invoice styles of the sales invoice print program, REGLINE2BAR the default (the style of
// every code the program does not know).
const StyleRegistry& invoiceStyles();

// One Print (preview false) or Print Preview of the style with that code.
void printInvoices(const LayoutContext& ctx, const QString& styleCode, bool preview);
