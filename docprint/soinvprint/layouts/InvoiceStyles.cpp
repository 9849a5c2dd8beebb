#include "docprint/soinvprint/layouts/InvoiceStyles.h"

#include "docprint/common/InvoiceRun.h"
#include "docprint/soinvprint/layouts/RegLine2Bar.h"

const StyleRegistry& invoiceStyles() {
    static const StyleRegistry registry = [] {
        StyleRegistry r;
        r.add(regLine2BarStyle(), true);
        return r;
    }();
    return registry;
}

void printInvoices(const LayoutContext& ctx, const QString& styleCode, bool preview) {
    runInvoices(ctx, invoiceStyles().find(styleCode), preview);
}
