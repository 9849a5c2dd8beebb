/*
 * Builds the two descriptors that shape the salesperson sales listing, and the SQL fragments that
 * narrow it. Both descriptors start from one shared base and then add their own document
 * condition, columns and totals. The fragments name the documents by the alias d, so they fit only
 * a query that uses it. A caller picks a descriptor, fills a run with its period and conditions,
 * and for the item listing has the run extended here before it is written.
 */
#include "reports/salesrep/SalespersonListings.h"

#include "common/report/FieldCatalogues.h"

namespace salesrep {

namespace {

using listing::Footer;
using listing::ListingDescriptor;
using listing::Sum;

ListingDescriptor base(listing::BodyKind body) {
    ListingDescriptor d;
    d.master.table = QStringLiteral("employee");
    d.master.keyColumn = QStringLiteral("salesman");
    d.master.telColumn.clear();
    d.master.outerJoin = true;
    d.master.blankName = QStringLiteral("*** Salesperson not Specified");
    d.documents = QStringLiteral("soinv");
    d.lines = QStringLiteral("soinvdetail");
    d.body = body;
    d.marginTop = 1900;
    d.masterFormat = QStringLiteral("<3000|<4000");
    d.masterTitles = QStringLiteral("Salesperson No|Name");
    return d;
}

ListingDescriptor byInvoice() {
    ListingDescriptor d = base(listing::BodyKind::Documents);
    d.master.blankKey = QStringLiteral("** NO SALESPERSON NO");
    d.documentCondition = QStringLiteral("d.type IN ('INV', 'C/M')");
    // The filter rows test the document's customer.
    d.joins = QStringLiteral(" LEFT JOIN customer ON customer.uid = d.custno");
    // Format and titles pair up by position, six of each, so a new column needs an entry in both
    // strings.
    d.documentFormat = QStringLiteral("=2000|^1500|>1500|>1500|>2000|>2000;");
    d.documentTitles = QStringLiteral("Invoice No.|Type|Inv Date|Due Date|Total|Balance;");
    d.keyFooter.cells = {{QStringLiteral(" Total Sales for this Salesperson : "), Sum::Amount},
                         {QStringLiteral(" Total Balance : "), Sum::Balance}};
    d.keyFooter.separator = QStringLiteral("    ");
    d.reportTotals = {{QStringLiteral(" Total Sales : "), Sum::Amount},
                      {QStringLiteral(" Total Balance : "), Sum::Balance}};
    d.totalsSeparator = QStringLiteral("    ");
    return d;
}

ListingDescriptor byItem() {
    ListingDescriptor d = base(listing::BodyKind::Items);
    d.master.blankKey = QStringLiteral("** NO Salesperson NO");
    // Every document but deposits enters the sums; the salespersons are those of the period's
    // invoices and credit memos (the run's criteria say so).
    d.documentCondition = QStringLiteral("d.type <> 'DEP'");
    d.itemFormat = QStringLiteral("<500|=<2300|<4000|>1100|>1100|>1500;");
    d.itemTitles = QStringLiteral("|Item No|Description|Total Qty|Avg Price|Total Sales;");
    d.evenQuantities = true;
    d.keyFooter.kind = Footer::Kind::ItemSummary;
    d.keyFooter.label = QStringLiteral(" Summary for this Salesperson : ");
    d.reportTotals = {{QStringLiteral(" Total Sales : "), Sum::Amount}};
    return d;
}

}  // namespace

// The enumerator is the array index, so the initialisers must stay in the enum's order: ByInvoice
// is 0, ByItem is 1. The array is built on the first call and lives until the program ends, which
// keeps the returned reference valid.
const listing::ListingDescriptor& salespersonListing(SalespersonReport report) {
    static const ListingDescriptor listings[] = {byInvoice(), byItem()};
    return listings[int(report)];
}

lookup::LookupDefinition salespersonLookup() {
    return report::salespersonLookup();
}

report::FilterDescriptor salespersonFilter() {
    report::FilterDescriptor d;
    d.fields = report::catalogue::customerFields();
    // Replaces the eighth catalogue row by position, so the catalogue needs at least eight rows,
    // and reordering it would replace a different one.
    d.fields[7] = {QStringLiteral("Salesperson (Inv)"), QStringLiteral("d.salesman")};
    return d;
}

void onlyInvoiceSalespersons(listing::ListingRun& run) {
    // Both sets are read once, not per document; a document without a salesperson counts with
    // the invoices and credit memos without one.
    const QString invoices =
        QStringLiteral(" s.invdate BETWEEN ? AND ? AND s.type IN ('INV', 'C/M')");
    // The second branch is needed because NULL IN (...) is never true in SQL: without it,
    // documents lacking a salesperson would drop out even when such invoices exist in the period.
    run.masterWhere += QStringLiteral(" AND (d.salesman IN (SELECT s.salesman FROM soinv s WHERE") +
                       invoices +
                       QStringLiteral(
                           ") OR (d.salesman IS NULL AND EXISTS (SELECT 1 FROM soinv s "
                           "WHERE s.salesman IS NULL AND") +
                       invoices + QStringLiteral(")))");
    // Four values for four placeholders, since the date condition stands in the text twice. They
    // go behind the parameters already there, just as the text goes behind the existing condition.
    run.masterParams << run.from << run.to << run.from << run.to;
}

const QStringList& customerGroupColumns() {
    // Kept in the order of the form's group captions, whose first entry is NONE: "State" is list
    // index 2 and so takes columns[1], "st".
    static const QStringList columns{"city",       "st",      "salesperson",
                                     "pricelevel", "custom1", "custom2"};
    return columns;
}

}  // namespace salesrep
