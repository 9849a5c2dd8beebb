/*
 * Describes the six customer sales listings as data: which documents count, which columns the
 * tables show and which sums close a customer, a group and the report. base() fills in what the
 * listings share and each by... function overwrites what differs, so a change in base() reaches
 * the listings that don't set that field themselves. salesListing() builds all six on its first
 * call and hands out references to them.
 */
#include "reports/salescust/SalesListings.h"

namespace salescust {

namespace {

using listing::Footer;
using listing::ListingDescriptor;
using listing::Sum;

// SQL conditions on the alias d, which the statement using them has to give to the document table.
// A document whose type is NULL meets none of the three, since a comparison with NULL is not true.
constexpr char kAllButDeposits[] = "d.type <> 'DEP'";
constexpr char kSalesInvoices[] = "d.type = 'INV' AND d.arinvflag = 0";
constexpr char kCreditMemos[] = "d.type = 'C/M'";
constexpr char kSummaryFormat[] = "<1500|<1500|2000|<1500|<1500";
// Differs from the plain format in columns 1 and 4, widened from 1500 to 2100; the "(Group)"
// labels are the longer ones.
constexpr char kGroupedSummaryFormat[] = "<2100|<1500|2000|<2100|<1500";

// The defaults suit the item listings: an item table and an item summary under each customer. The
// document listings add their own columns and must replace the key footer.
ListingDescriptor base(const char* condition, listing::BodyKind body) {
    ListingDescriptor d;
    d.master.table = QStringLiteral("customer");
    d.master.blankKey = QStringLiteral("** NO CUSTOMER NO");
    d.master.blankName = QStringLiteral("*** Customer not Specified");
    // The order must match the group captions of the form, which reach these columns by position.
    d.master.groupColumns = {"city",       "st",      "country", "salesperson",
                             "pricelevel", "custom1", "custom2"};
    d.documents = QStringLiteral("soinv");
    d.lines = QStringLiteral("soinvdetail");
    d.documentCondition = QString::fromLatin1(condition);
    d.body = body;
    d.marginTop = 1900;
    d.masterFormat = QStringLiteral("<=3000|<4000|<1500;");
    d.masterTitles = QStringLiteral("Cust No|Name|Telephone");
    d.itemFormat = QStringLiteral("<500|<=2300|<4000|>1100|>1100|>1500;");
    d.itemTitles = QStringLiteral("|Item No|Description|Total Qty|Avg Price|Total Sales;");
    d.keyFooter.kind = Footer::Kind::ItemSummary;
    d.keyFooter.label = QStringLiteral(" Summary for this Customer : ");
    // Both totals start out equal, so a listing that changes one and not the other prints
    // different totals with and without grouping.
    d.reportTotals = d.groupedReportTotals = {{QStringLiteral(" Total Sales : "), Sum::Amount}};
    return d;
}

// A null balance label leaves the table with the amount alone, and second then has no effect. Both
// column formats are set, for the plain and the grouped run.
Footer summaryTable(const char* amount, const char* balance, Sum second = Sum::Balance) {
    Footer f;
    f.kind = Footer::Kind::Table;
    f.cells = {{QString::fromLatin1(amount), Sum::Amount}};
    if (balance)
        f.cells.append({QString::fromLatin1(balance), second});
    f.format = QString::fromLatin1(kSummaryFormat);
    f.groupedFormat = QString::fromLatin1(kGroupedSummaryFormat);
    return f;
}

ListingDescriptor byInvoice() {
    ListingDescriptor d = base(kAllButDeposits, listing::BodyKind::Documents);
    d.masterFormat = QStringLiteral("<=2800|<4000|<1500;");
    d.masterTitles = QStringLiteral("Cust No|Name|Telephone;");
    d.documentFormat = QStringLiteral("<=2000|^1000|>2000|>2000|>1500|>2000;");
    d.documentTitles = QStringLiteral("Invoice No.|Type|Inv Date|Due Date|Total|Balance;");
    // Drops the item summary inherited from base(). The label must be set after this, or the reset
    // would wipe it.
    d.keyFooter = Footer{};
    d.keyFooter.label = QStringLiteral(" Total Sales for this Customer : ");
    return d;
}

ListingDescriptor byInvoiceInvOnly() {
    ListingDescriptor d = base(kSalesInvoices, listing::BodyKind::Documents);
    // The memo cells go with the five columns below, where a comment takes the place of type and
    // due date; cells, widths and titles have to change together.
    d.documentCells = listing::DocumentCells::Memo;
    d.documentFormat = QStringLiteral("<=2000|2000|<3500|>1500|>1500;");
    d.documentTitles = QStringLiteral("Invoice No.|Inv Date|Comment|Total|Balance;");
    d.keyFooter = summaryTable("Total Sales :", "Balance Remained :");
    d.groupFooter = summaryTable("Total Sales (Group) :", "Balance Remained (Group):");
    // The blanks pad both labels to the same length, so in a fixed-pitch font the colons stand
    // under each other.
    d.reportTotals = {{QStringLiteral(" Total Sales Amount (ALL)     : "), Sum::Amount},
                      {QStringLiteral(" Total Balance Remained (ALL) : "), Sum::Balance}};
    d.groupedReportTotals = {{QStringLiteral(" Total Sales Amount     : "), Sum::Amount},
                             {QStringLiteral(" Total Balance Remained : "), Sum::Balance}};
    return d;
}

ListingDescriptor byInvoiceCmOnly() {
    ListingDescriptor d = base(kCreditMemos, listing::BodyKind::Documents);
    d.documentCells = listing::DocumentCells::Memo;
    d.documentFormat = QStringLiteral("<=2000|<2000|<3500|>1500|>1500;");
    d.documentTitles = QStringLiteral("Invoice No.|Inv Date|Comment|Total|Balance;");
    d.keyFooter = summaryTable("Credit Applied :", "Credit Remained :");
    d.groupFooter = summaryTable("Credit Applied (Group) :", "Credit Remained (Group):");
    d.groupFooter.blankBefore = true;
    d.reportTotals = {{QStringLiteral(" Total Credit Applied (ALL)     : "), Sum::Amount},
                      {QStringLiteral(" Total Credit Remained (ALL) : "), Sum::Balance}};
    d.groupedReportTotals = {{QStringLiteral(" Total Credit Applied     : "), Sum::Amount},
                             {QStringLiteral(" Total Credit Remained : "), Sum::Balance}};
    return d;
}

ListingDescriptor byItem() {
    ListingDescriptor d = base(kAllButDeposits, listing::BodyKind::Items);
    d.masterFormat = QStringLiteral("<=2800|<4000|<1500;");
    d.masterTitles = QStringLiteral("Cust No|Name|Telephone;");
    return d;
}

ListingDescriptor byItemCmOnly() {
    ListingDescriptor d = base(kCreditMemos, listing::BodyKind::Items);
    // Every credit memo lists its customer; only sales credit memos enter the item sums.
    d.lineCondition = QStringLiteral("d.arinvflag = 0");
    d.itemTitles = QStringLiteral("|Item No|Description|Total Qty|Avg Price|Total Return;");
    d.groupFooter =
        summaryTable("Credit Applied (Group) :", "Credit Remained (Group):", Sum::Amount);
    d.groupFooter.blankBefore = true;
    d.reportTotals = {{QStringLiteral(" Total Credit (ALL)     : "), Sum::Amount}};
    d.groupedReportTotals = {{QStringLiteral(" Total Credit    : "), Sum::Amount}};
    return d;
}

ListingDescriptor byItemInvOnly() {
    ListingDescriptor d = base(kSalesInvoices, listing::BodyKind::Items);
    // No balance label here, in line with the report totals below, which show the amount alone
    // too.
    d.groupFooter = summaryTable("Total Sales (Group) :", nullptr);
    d.reportTotals = {{QStringLiteral(" Total Sales Amount (ALL)     : "), Sum::Amount}};
    d.groupedReportTotals = {{QStringLiteral(" Total Sales Amount     : "), Sum::Amount}};
    return d;
}

}  // namespace

// The array must keep the order of SalesReport, as the enum value is the index: ByItemCmOnly is 4
// and picks the fifth entry. The index is not checked. The static array lives until the program
// ends, so callers may hold on to the reference.
const listing::ListingDescriptor& salesListing(SalesReport report) {
    static const ListingDescriptor listings[] = {byInvoice(), byInvoiceInvOnly(), byInvoiceCmOnly(),
                                                 byItem(),    byItemCmOnly(),     byItemInvOnly()};
    return listings[int(report)];
}

}  // namespace salescust
