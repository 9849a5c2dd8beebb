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

// What the remote order program hands its copy of a layout: the range as arguments (both empty:
// taken from its own From and To boxes and written back into the arguments) and the title of
// its own form (txtOrderHeader for the sales orders, txtHeader for the picking sheets). Its
// own database is the context's.
struct RemoteOrderArgs {
    QString& from;
    QString& to;
    QString boxFrom;
    QString boxTo;
    QString title;
};

// One run of a remote order program's copy: the range of the arguments, the title of its form.
void printRemoteOrders(const LayoutContext& ctx, const StandardOrderStyle& style, bool preview,
                       RemoteOrderArgs args);

// One run of a standard order layout.
void printStandardOrders(const LayoutContext& ctx, const StandardOrderStyle& style, bool preview);
