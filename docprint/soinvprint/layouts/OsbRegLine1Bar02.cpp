#include "docprint/soinvprint/layouts/OsbRegLine1Bar02.h"

#include "docprint/soinvprint/layouts/RegLine1Bar02.h"

InvoiceStyle osbRegLine1Bar02Style() {
    InvoiceStyle s = regLine1Bar02Style();
    s.code = QStringLiteral("OSBREGLINE1BAR02");
    s.headingFormat = QStringLiteral("^2160|^4380|^800|^800|^1000|^1600;");
    s.rowFormat = QStringLiteral("<2160|<4380|>800|<800|>1000|>1600;");
    // Every line, a matrix line or not, fills the six columns alike: item, description (or the
    // variant texts), shipped quantity, U/M, unit price, extended amount.
    s.lineBold = true;
    s.openInvoices = false;
    return s;
}
