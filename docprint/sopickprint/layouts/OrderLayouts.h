#pragma once

#include "docprint/sopickprint/layouts/StandardOrderFrame.h"

// The standard order layouts of the sales order and picking sheet print program.
StandardOrderStyle regStyle();     // REG, the default
StandardOrderStyle regBoxStyle();  // REGBOX: the picking sheet with a Box column
StandardOrderStyle regLotStyle();  // REGLOT: the picking sheet with the items' lot numbers
// REGGENERIC: the priced picking sheet for generic printers, whichever kind is chosen.
StandardOrderStyle regGenericStyle();
// GRP when sales orders are printed: the grouped sales order.
StandardOrderStyle grpSalesOrderStyle();
// The sales order with prices and the picking sheet without prices: one document for the run,
// reached by their procedure names only (no style code selects them).
StandardOrderStyle soPricedStyle();
StandardOrderStyle pickPlainStyle();

// One run of a standard order layout.
void printStandardOrders(const LayoutContext& ctx, const StandardOrderStyle& style, bool preview);
