/*
 * Describes the vendor payable history as data for the shared listing code: tables, captions,
 * column formats and totals, plus the condition that narrows the rows. The descriptors hold no
 * period or vendor selection; the caller passes those in its run together with the text from
 * invoiceRows.
 */
#include "reports/aphistory/PayableListings.h"

namespace aphistory {

namespace {

listing::ListingDescriptor payables(bool outer) {
    listing::ListingDescriptor d;
    d.master.table = QStringLiteral("vendor");
    d.master.outerJoin = outer;
    d.master.blankKey = QStringLiteral("** NO VENDOR NO");
    d.master.blankName = QStringLiteral("*** vendor not Specified");
    d.master.blankKeyGrouped = QStringLiteral("NO VENDOR NO");
    d.master.blankNameGrouped = QStringLiteral("*** Vendor not Specified");
    d.master.groupColumns = {"city", "st", "pricelevel", "custom1", "custom2"};
    d.documents = QStringLiteral("poinv");
    d.lines = QStringLiteral("poinvdetail");
    // Every payables document names its vendor; the rows are chosen by the run.
    d.documentCondition = QStringLiteral("d.apinvflag = 1");
    // The condition names the documents by the alias d, as the text of invoiceRows does, so both
    // depend on the listing query using that alias.
    d.documentCells = listing::DocumentCells::Reference;
    d.marginTop = 1900;
    d.boldHeadings = false;
    d.masterFormat = QStringLiteral("<2500|<3000|<2000");
    d.masterTitles = QStringLiteral("Vendor No|Name|Telephone");
    d.documentFormat = QStringLiteral("<1500|=^1500|^1000|>1050|>1450|>2000|>2000;");
    d.documentTitles = QStringLiteral("Invoice No.|Entry No|Type|Inv Date|Due Date|Total|Balance;");
    d.keyFooter.label = QStringLiteral(" Total Invoice for this Vendor : ");
    d.lastGroupTotalLabel = QStringLiteral(" Group Total ");
    d.nextGroupField = QStringLiteral("Group Field: ");
    d.groupChangeBlankLine = true;
    d.reportTotals =
        d.groupedReportTotals = {{QStringLiteral(" Total Invoice : "), listing::Sum::Amount}};
    return d;
}

}  // namespace

const listing::ListingDescriptor& payableListing(bool allVendors) {
    // Both variants are built once, on the first call, and live until the program ends, so the
    // returned reference stays valid after the call.
    static const listing::ListingDescriptor listings[] = {payables(false), payables(true)};
    return listings[allVendors ? 1 : 0];
}

QString invoiceRows(bool grouped) {
    // The text starts with " AND" because it continues a condition; it cannot stand as the first
    // term.
    return grouped ? QStringLiteral(" AND d.type = 'INV' AND d.ordtype = -1")
                   : QStringLiteral(" AND d.type = 'INV'");
}

}  // namespace aphistory
