#include "docprint/soinvprint/layouts/InvoiceStyles.h"

#include "docprint/common/InvoiceRun.h"
#include "docprint/soinvprint/layouts/RegLine1Bar.h"
#include "docprint/soinvprint/layouts/RegLine2Bar.h"
#include "docprint/soinvprint/layouts/RegNoLine1Bar.h"

const StyleRegistry& invoiceStyles() {
    static const StyleRegistry registry = [] {
        StyleRegistry r;
        r.add(regLine2BarStyle(), true);
        r.add(regLine1BarStyle());
        r.add(regNoLine1BarStyle());
        return r;
    }();
    return registry;
}

void printInvoices(const LayoutContext& ctx, const QString& styleCode, bool preview) {
    runInvoices(ctx, invoiceStyles().find(styleCode), preview);
}
