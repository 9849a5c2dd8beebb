/*
 * Defines the three purchase listings as data for the shared listing code. base() holds what they
 * have in common, byItem() and byInvoiceAndItem() override parts of it, and purchaseListing()
 * hands out the finished descriptors.
 */
#include "reports/purchvendor/PurchaseListings.h"

namespace purchvendor {

namespace {

using listing::Footer;
using listing::ListingDescriptor;

// A change here reaches all three listings, except where a variant sets the same field again.
ListingDescriptor base(listing::BodyKind body) {
    ListingDescriptor d;
    d.master.table = QStringLiteral("vendor");
    d.master.blankKey = QStringLiteral("** NO VENDOR NO");
    d.master.blankName = QStringLiteral("*** Vendor not Specified");
    d.master.notFoundGrouped = QStringLiteral("*** Not Fount ***");
    d.master.groupColumns = {"city", "st", "pricelevel", "custom1", "custom2"};
    d.documents = QStringLiteral("poinv");
    d.lines = QStringLiteral("poinvdetail");
    d.documentCondition = QStringLiteral("d.ordtype <> -1");
    d.body = body;
    d.marginTop = 1900;
    d.boldHeadings = false;
    // Formats and titles pair up cell by cell between the bars: 3000 belongs to Vendor No, 4000 to
    // Name, 1500 to Telephone.
    d.masterFormat = QStringLiteral("<3000|<4000|<1500;");
    d.masterTitles = QStringLiteral("Vendor No|Name|Telephone;");
    d.documentFormat = QStringLiteral("=2000|^1000|>2000|>2000|>1500|>2000;");
    d.documentTitles = QStringLiteral("Invoice No.|Type|Inv Date|Due Date|Total|Balance;");
    d.keyFooter.label = QStringLiteral(" Total Purchase for this Vendor : ");
    d.lastGroupTotalLabel = QStringLiteral("Group Total");
    d.nextGroupField = QStringLiteral("Group Field: ");
    d.lastGroupBlankLines = 2;
    // Both total lists get the same single line, summing Amount.
    d.reportTotals =
        d.groupedReportTotals = {{QStringLiteral(" Total Purchase : "), listing::Sum::Amount}};
    return d;
}

ListingDescriptor byInvoiceAndItem() {
    ListingDescriptor d = base(listing::BodyKind::DocumentsWithItems);
    d.marginTop = 2100;
    d.documentFormat = QStringLiteral("=2000|<1000|>2000|>2000|>1500|>2000;");
    // The closing bar adds an empty seventh cell, matched by the closing bar in the titles; the
    // empty first title sits over the 500 column.
    d.itemFormat = QStringLiteral("500|=1500|<2500|>1200|>1300|>1500|;");
    d.itemTitles = QStringLiteral("|Item No.|Description|Total Qty|Price|Total Purchase|;");
    d.itemTrailingCell = true;
    d.largeMasterRow = true;
    d.spacedDocuments = true;
    return d;
}

ListingDescriptor byItem() {
    ListingDescriptor d = base(listing::BodyKind::Items);
    d.masterFormat = QStringLiteral("=<2800|<4300|<2500;");
    d.itemFormat = QStringLiteral("<500|=<2300|<4000|>1100|>1100|>1500;");
    d.itemTitles = QStringLiteral("|Item No|Description|Total Qty|Avg Price|Total Purchase;");
    d.keyFooter.kind = Footer::Kind::ItemSummary;
    d.keyFooter.label = QStringLiteral(" Summary for this Vendor : ");
    return d;
}

}  // namespace

const listing::ListingDescriptor& purchaseListing(PurchaseReport report) {
    // The order must follow PurchaseReport, whose value is the index: ByItem is 1 and picks
    // byItem(). The array is built on the first call and lives on, so the returned reference stays
    // valid.
    static const ListingDescriptor listings[] = {base(listing::BodyKind::Documents), byItem(),
                                                 byInvoiceAndItem()};
    return listings[int(report)];
}

}  // namespace purchvendor
