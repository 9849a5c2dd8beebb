/*
 * Keeps the table of invoice styles and starts a print run with the style found in it by code. A
 * new style can be printed through here only once it is added to the registry.
 */
#include "docprint/soinvprint/layouts/InvoiceStyles.h"

#include "docprint/common/InvoiceRun.h"
#include "docprint/soinvprint/layouts/GrpByItemGeneric.h"
#include "docprint/soinvprint/layouts/OsbRegLine1Bar02.h"
#include "docprint/soinvprint/layouts/OsbRegLine2Bar.h"
#include "docprint/soinvprint/layouts/RegLine1Bar.h"
#include "docprint/soinvprint/layouts/RegLine1Bar02.h"
#include "docprint/soinvprint/layouts/RegLine2Bar.h"
#include "docprint/soinvprint/layouts/RegLine2BarNoSort.h"
#include "docprint/soinvprint/layouts/RegNoLine1Bar.h"

const StyleRegistry& invoiceStyles() {
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls build nothing.
    static const StyleRegistry registry = [] {
        StyleRegistry r;
        // The true makes this style the default.
        r.add(regLine2BarStyle(), true);
        r.add(regLine1BarStyle());
        r.add(regNoLine1BarStyle());
        // The discount, ordered-shipped-back-ordered and second-form one-bar invoices.
        r.add(regLine2BarNoSortStyle());
        r.add(osbRegLine2BarStyle());
        r.add(regLine1Bar02Style());
        r.add(osbRegLine1Bar02Style());
        // The invoice grouped by item.
        r.add(grpByItemGenericStyle());
        return r;
    }();
    return registry;
}

void printInvoices(const LayoutContext& ctx, const QString& styleCode, bool preview) {
    runInvoices(ctx, invoiceStyles().find(styleCode), preview);
}
