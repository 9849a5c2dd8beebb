// reportcompanybench: the report builders on databases of the report generator
// (tests/support/bigcompany) of 10,000, 100,000 and 1,000,000 documents, each build on one size
// beside the same build on the size below it. A build of a period grows with its documents, so
// its ratio over each tenfold step stays near 10; the limit of 30 lets the smaller run's noise
// pass and catches a build that grows with the square of its documents; 60 for the builds
// measured near 20, whose smaller run takes about a millisecond or whose work grows faster than
// the documents. A build of one customer or vendor, or of a range of 100 orders, reads the same
// lines on every size (limit 4). Every build is measured on the files without statistics (as the
// programs leave them) and again after ANALYZE on each (as a maintenance tool may leave them),
// its rows naming the step and which. The as-of inventory's later movements are checked to come
// by index on every file, with statistics and without. The matrix bands' fill of 20,000 records
// beside 2,000, without a database.
//
//   reportcompanybench [documents: that size beside a tenth of it (default: 10,000, 100,000 and
//   1,000,000 in turn)]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "BigCompany.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/aphistory/PayableListings.h"
#include "reports/appayrpt/PaymentPages.h"
#include "reports/bankrecrpt/ReconciliationPages.h"
#include "reports/cmhistory/CreditMemoPages.h"
#include "reports/common/CrossTab.h"
#include "reports/common/ItemHistory.h"
#include "reports/common/OpenOrders/CustomerSheets.h"
#include "reports/common/OpenOrders/MatrixBands.h"
#include "reports/common/OpenOrders/MatrixSources.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "reports/common/OrderList/OpenOrderList.h"
#include "reports/custpayrpt/CustomerPages.h"
#include "reports/custpayrpt/DepositPages.h"
#include "reports/custstmt/StatementRun.h"
#include "reports/dailysummary/SummarySections.h"
#include "reports/invregister/RegisterByDate.h"
#include "reports/invregister/RegisterList.h"
#include "reports/invrpt/InventoryPages.h"
#include "reports/payaging/PaymentAgingSheet.h"
#include "reports/profitrpt/ProfitPages.h"
#include "reports/purchvendor/PurchaseListings.h"
#include "reports/reorderrpt/ReorderSheet.h"
#include "reports/salescust/SalesListings.h"
#include "reports/salesrep/SalespersonListings.h"
#include "reports/soshipstatus/ShipStatusBody.h"
#include "reports/soshipstatus/ShipStatusQuery.h"
#include "reports/topsales/TopSales.h"
#include "tests/reports/ListingPages.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/page/PageWriter.h"

namespace {

// A database of the generator: so many documents, and a tenth as many customers and vendors.
bool generate(const QString& path, int documents) {
    // The floor of 200 keeps a small database from having next to no customers or vendors. With
    // 10,000 documents the counts are 2,000 customers (10,000 / 5) and 200 vendors (10,000 / 50);
    // with 1,000,000 they are 200,000 and 20,000. With 1,000 documents the divisions would give
    // 200 and 20, and the floor lifts the vendors to 200. The matrix switch is passed at every
    // size, since the matrix sheets and the item histories with cells are measured on the same
    // files.
    return bench::generateBigCompany(
        path, documents,
        {QStringLiteral("--customers"), QString::number(qMax(200, documents / 5)),
         QStringLiteral("--vendors"), QString::number(qMax(200, documents / 50)),
         QStringLiteral("--matrix")});
}

using Body = std::function<void(page::PageWriter&, report::ReportReader&)>;

// A page report built on a page control of its own; its pages.
int pages(Connection& c, const Body& body, const report::PageSetup& setup = {},
          const report::PageHeader& header = {}) {
    // The writer belongs to this call and is dropped with it, so a repeated build starts from an
    // empty document and its page count never adds to an earlier one.
    page::PageWriter w;
    report::PagedReport paged(&w);
    Dialogs::Script script;
    // The reader is made inside the callback, so it lives just as long as the build it serves. A
    // run that returns false gives 0, which main takes as a failed build.
    if (!paged.run(setup, header, true, [&](page::PageWriter& writer) {
            report::ReportReader reader(c);
            body(writer, reader);
        }))
        return 0;
    return w.pageCount();
}

// Builds a listing over a span of dates, for one master record when a key is given. An empty key
// or an empty row condition leaves that part of the run at its defaults, so most builds pass just
// the two dates. A listing that yields no document counts 0 pages, which main takes as a failure.
int listingPages(Connection& c, const listing::ListingDescriptor& d, QDate from, QDate to,
                 const QString& key = {}, const QString& rowWhere = {}) {
    listing::ListingRun run;
    run.from = from;
    run.to = to;
    // Assigned under a test, so that an empty argument does not overwrite whatever condition the
    // run starts with.
    if (!rowWhere.isEmpty())
        run.rowWhere = rowWhere;
    if (!key.isEmpty()) {
        // The text starts with AND because it extends a condition and is not one by itself. The
        // table name comes from the descriptor, so the same code narrows a sales listing to a
        // customer and a purchase listing to a vendor. The key is bound as a parameter, and the
        // one question mark must stay matched by one entry in the parameter list.
        run.masterWhere = QStringLiteral(" AND ") + d.master.table + QStringLiteral(".uid = ?");
        run.masterParams = {key};
    }
    const auto doc = listingpages::build(c, d, run);
    return doc ? doc->pageCount() : 0;
}

// The last reconciliation of the generator's bank, as the reconciliation program prints it.
int reconciliationPages(Connection& c) {
    // The header needs the company name and the statement date before any page is begun, so both
    // are read first, by a reader of their own. That reader ends with the inner block, and pages()
    // makes another one for the body.
    std::optional<bankrec::Reconciliation> rec;
    QString company;
    {
        report::ReportReader reader(c);
        rec = bankrec::findReconciliation(reader, QStringLiteral("B1"));
        company = bankrec::companyName(reader);
    }
    // With no reconciliation found there is no date for the header and nothing to write. The 0
    // makes the check in main fail, where reading the empty optional below would be undefined.
    if (!rec)
        return 0;
    report::PageSetup setup;
    setup.marginTop = 1700;
    return pages(
        c,
        [&](page::PageWriter& w, report::ReportReader& r) {
            bankrec::writeReconciliation(w, r, *rec);
        },
        setup,
        bankrec::reconciliationHeader(company, QStringLiteral("Checking"), rec->statementDate));
}

// The deposit and the customer report share this top margin; the title header stays at its
// default, as neither build passes one.
int customerPaymentPages(Connection& c, const Body& body) {
    report::PageSetup setup;
    setup.marginTop = 1900;
    return pages(c, body, setup);
}

// Selects the invoices by date. The dates are set twice, as values and as text, and both must
// describe the same days: June 1, 2024 goes in as the date and as 06/01/2024.
invregister::Selection registerDates(QDate from, QDate to) {
    invregister::Selection s;
    s.byDate = true;
    s.from = from;
    s.to = to;
    s.fromText = from.toString(u"MM/dd/yyyy");
    s.toText = to.toString(u"MM/dd/yyyy");
    return s;
}

// The one place where the page setup and header of the invoice registers are put together. The two
// callers below differ in where the format, the headings and the selection line come from, and in
// the object that writes the body.
int registerPages(Connection& c, const QString& format, const QString& headings,
                  const QString& selection, const Body& body) {
    return pages(c, body, invregister::pageSetup({}),
                 invregister::pageHeader(QStringLiteral("  Invoice Register Report "), selection,
                                         QStringLiteral("ANN"), format, headings));
}

// The list's format and headings are asked of the object, not of its class, so they have to come
// from the same object that writes the rows. The selection line is taken from s, which must be the
// selection the list was built with.
int registerListPages(Connection& c, const invregister::RegisterList& r,
                      const invregister::Selection& s) {
    return registerPages(
        c, r.format(), r.headings(), s.selectionLine(),
        [&](page::PageWriter& w, report::ReportReader& reader) { r.write(w, reader); });
}

// Here the format and headings are static, the same for every register by date, while the
// selection line comes from the register itself, so no separate selection has to be passed along.
int registerByDayPages(Connection& c, const invregister::RegisterByDate& r) {
    return registerPages(
        c, invregister::RegisterByDate::format(), invregister::RegisterByDate::headings(),
        r.selectionLine(),
        [&](page::PageWriter& w, report::ReportReader& reader) { r.write(w, reader); });
}

// Runs the history of one kind of movement. The detail flag goes to three places, the run, the top
// margin and the heading rows, and they must agree: the headings and the room left for them depend
// on whether detail is printed. The cells flag goes to the run alone.
int itemHistoryPages(Connection& c, const itemhistory::ItemHistoryKind& kind, QDate from, QDate to,
                     bool cells, bool detail) {
    itemhistory::ItemHistoryRun run;
    run.from = from;
    run.to = to;
    run.matrixCells = cells;
    run.detail = detail;
    report::PageSetup setup;
    setup.marginTop = itemhistory::marginTop(detail);
    setup.options.fontSize = 8;
    report::PageHeader header;
    header.title = QStringLiteral("Sales Report By Item");
    header.userId = QStringLiteral("ANN");
    header.headingRows = itemhistory::headingRows(kind, detail);
    return pages(
        c,
        [&](page::PageWriter& w, report::ReportReader& r) {
            itemhistory::writeHistory(w, r, kind, run);
        },
        setup, header);
}

// Drives the page writer directly instead of going through pages(): the margin is set before the
// document starts, the list is written between start and end, and the pages are counted after the
// end.
int openOrderListPages(Connection& c, const orderlist::OrderListKind& kind, bool byDate) {
    page::PageWriter w;
    w.setMarginTop(1900);
    w.startDoc();
    report::ReportReader reader(c);
    orderlist::writeOpenOrderList(w, reader, kind, orderlist::ListChoice::of(false, false, byDate));
    w.endDoc();
    return w.pageCount();
}

// Names the four sheets that matrixSheetRows can build. The value decides the kind of order, the
// item filter and the order range as well as the builder, so a new value needs a look at each of
// those choices, not just a new case in the switch.
enum class MatrixSheet { ByCustomer, CustomerMatrix, Shipped, Received };

// The open order sheets of the matrix programs; the sheet's last row with data, 0 when it has
// none.
int matrixSheetRows(Connection& c, MatrixSheet sheet) {
    using namespace openorders;
    // Received is the one sheet of purchase orders; the other three read sales orders. ByCustomer
    // and Shipped take the general item filter, while CustomerMatrix and Received take the one for
    // matrix items.
    Selection s;
    s.kind = sheet == MatrixSheet::Received ? Kind::Purchase : Kind::Sales;
    s.filter = sheet == MatrixSheet::Shipped || sheet == MatrixSheet::ByCustomer
                   ? itemFilter()
                   : matrixItemFilter();
    // The range is inclusive by its numbers, 00 to 99, which makes 100 orders on every size of
    // database. This fixed amount of work is what allows the limit of 4 on the two builds that use
    // it. The two open sheets set no range and grow with the documents.
    if (sheet == MatrixSheet::Shipped)
        s.orderRange = {QStringLiteral("O00000000"), QStringLiteral("O00000099")};
    if (sheet == MatrixSheet::Received)
        s.orderRange = {QStringLiteral("PO00000000"), QStringLiteral("PO00000099")};
    grid::SheetModel out;
    report::ReportReader reader(c);
    switch (sheet) {
        case MatrixSheet::ByCustomer:
            buildOrderSheetByCustomer(reader, s, out);
            break;
        case MatrixSheet::CustomerMatrix:
            // The statement is made for the engine of the connection, and the band style must suit
            // the statement: the customer statement goes with the bands by customer, and the plain
            // one below with the bands by item. A builder that returns false ends the call with 0.
            if (!buildMatrixSheet(reader, customerMatrixStatement(s, c.engine()), "6",
                                  MatrixBandStyle::byCustomer(), out))
                return 0;
            break;
        case MatrixSheet::Shipped:
            buildShippedByItem(reader, s, std::nullopt, out);
            break;
        case MatrixSheet::Received:
            if (!buildMatrixSheet(reader, matrixStatement(s, c.engine()), "6",
                                  MatrixBandStyle::byItemBands(), out))
                return 0;
            break;
    }
    // Data that ends at row 1 or before counts as an empty sheet. Returning 0 for it turns a build
    // that found no orders into a failed check, where a bare row count of 1 would have passed.
    return out.lastDataRow() > 1 ? out.lastDataRow() : 0;
}

// The order and shipping status report of the last month of open orders' dates, or with the
// defaults; its pages, 0 when it read no rows.
int shipStatusPages(Connection& c, bool month) {
    // Builds the report from a recordset read in one step and written in a second. With month
    // unset, no order dates are set and the selection keeps its defaults.
    shipstatus::StatusSelection s;
    s.orders.filter = openorders::itemFilter();
    if (month) {
        // The month is taken from the data, not fixed, so it is one that holds open orders. If the
        // latest date were December 20, 2024, the range would run from December 1 to December 20:
        // it ends at the latest date, not at the end of the month.
        const QDate last =
            c.query("SELECT MAX(invdate) AS d FROM so WHERE payflag < 2").value(0).toDate();
        s.orderDates = {QDate(last.year(), last.month(), 1), last};
    }
    // Declared outside the block because the rows are written after the reader is gone. The
    // optional lets the recordset be filled inside the block and still be there for the page
    // writer below.
    std::optional<Recordset> stream;
    {
        report::ReportReader reader(c);
        const shipstatus::Statement st = shipstatus::statusStatement(s, c.engine());
        stream = reader.query(st.sql, st.params);
    }
    page::PageWriter w;
    w.setMarginTop(1800);
    w.startDoc();
    // The body is the argument, so it is written in full before the grand total starts, and its
    // result is what the total prints from.
    shipstatus::writeGrandTotal(w, shipstatus::writeStatusBody(w, *stream));
    w.endDoc();
    // The grand total is written even when no rows were read, so the page count alone could not
    // tell an empty report. The record count decides that instead.
    return stream->recordCount() > 0 ? w.pageCount() : 0;
}

// Standard statements of December with both lists and the post-dated checks, of every customer
// or of one.
int statementPages(Connection& c, const QString& custno) {
    // Draws the statements straight through the drawing code, with no print dialog or preview in
    // the measured time. All three dates are set to the same last day of 2024, so the result does
    // not depend on the day the benchmark runs.
    custstmt::StatementRun r;
    r.layout = custstmt::Layout::Standard;
    r.request.type = custstmt::StatementType::Standard;
    r.request.asOf = r.request.today = r.request.statementDate = QDate(2024, 12, 31);
    r.request.from = QDate(2024, 12, 1);
    r.request.showPayments = r.request.showCredits = r.request.showPostdated = true;
    // One customer is asked for as a range whose two ends are the same number. An empty number
    // leaves the mode at its default, which the caller uses for the statements of every customer.
    if (!custno.isEmpty()) {
        r.request.mode = custstmt::CustomerMode::Range;
        r.request.rangeFrom = r.request.rangeTo = custno;
    }
    r.company = {QStringLiteral("Tovan Supply"), QStringLiteral("9 Dock Rd"),
                 QStringLiteral("Portside"), QStringLiteral("T 555-0001"),
                 QStringLiteral("F 555-0002")};
    r.device = QStringLiteral("P1");
    r.preview = false;
    report::ReportReader reader(c);
    page::PageWriter w;
    custstmt::drawStatements(reader, r, w);
    w.endDoc();
    return w.pageCount();
}

// Whether the as-of inventory's later movements come by their dates' indexes: no statement
// scans a table of lines (a scan of the materialized list of later documents is none); the
// first plan that does, or empty.
QString asOfScan(Connection& c) {
    // The movements are read for real first, and the statements the reader recorded are then
    // explained with the same parameters. The plans checked are therefore those of the SQL the
    // report sends, and a change to that SQL needs no second copy here.
    report::ReportReader reader(c);
    inventory::laterMovements(reader, QDate(2023, 12, 31));
    for (const report::ReportReader::Statement& st : reader.statements()) {
        Recordset plan = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.params);
        QStringList details;
        for (plan.moveFirst(); !plan.eof(); plan.moveNext())
            details << plan.value(u"detail").toString();
        // All steps of a plan are joined into one text, so that a scan anywhere in it is found and
        // the whole plan can be shown with the statement when the check fails.
        const QString text = details.join(u'\n');
        for (const char* scan :
             {"SCAN d", "SCAN poinv", "SCAN s", "SCAN a", "SCAN k", "SCAN itemkitissue"})
            if (text.contains(QLatin1String(scan)))
                return st.sql + u'\n' + text;
    }
    // A reader that recorded nothing would otherwise give an empty result, and the check would
    // pass without having looked at any plan.
    return reader.statements().isEmpty() ? QStringLiteral("no statement") : QString();
}

using openorders::MatrixBands;
using openorders::MatrixBandStyle;
using openorders::MatrixRecord;

// The matrix bands of records records by customer, as the by-customer matrix sheet fills them;
// the sheet's rows.
int matrixRows(int records) {
    // The records are made in the order of their groups, so those of one customer, item and row
    // lie next to each other. A customer has 1,000 records, an item 50, and a row 5, one for each
    // column. Record 1234 is customer C1, item I00024, row R6, column 5. So 20,000 records make 20
    // customers and 400 items, and 2,000 make 2 and 40.
    QList<MatrixRecord> list;
    for (int i = 0; i < records; ++i) {
        MatrixRecord r;
        r.customer = QStringLiteral("C%1").arg(i / 1000);
        r.item = QStringLiteral("I%1").arg(i / 50, 5, 10, QLatin1Char('0'));
        r.rowText = QStringLiteral("R%1").arg(i / 5 % 10);
        // Columns count from 1, so the remainders 0 to 4 become 1 to 5, matching the five sizes
        // below.
        r.column = i % 5 + 1;
        r.quantity = Money::fromDouble(1);
        r.amount = Money::fromDouble(1);
        list << r;
    }
    const QStringList sizes{"S1", "S2", "S3", "S4", "S5"};
    grid::SheetModel sheet;
    // The sizes callback answers the same five names for whatever it is asked. It holds the list
    // by reference, so the list is declared before the bands and outlives them, as does the sheet
    // they fill.
    MatrixBands bands(sheet, 3, MatrixBandStyle::byCustomer(),
                      [&](const QString&, const QString&) { return sizes; });
    qsizetype i = 0;
    // The bands pull their records one at a time: the callback fills the record it is handed and
    // returns true, or returns false once the list is used up. The index lives outside the
    // callback because it must keep its place between calls.
    bands.fill([&](MatrixRecord& r) {
        if (i >= list.size())
            return false;
        r = list.at(i++);
        return true;
    });
    return sheet.maxRows();
}

// The best of up to runs calls of f, in seconds; a call of enough seconds or more is steady
// enough alone, which keeps the run of the longest builds short.
double settledSeconds(int runs, double enough, const std::function<void()>& f) {
    // The first call always counts; more follow while the best so far is under enough and fewer
    // than runs have been made. With 5 and 0.2, a first call of 0.3 s is the only one, while a
    // build of 0.01 s is called five times. The best is kept because a disturbance can only make a
    // call slower.
    bench::Samples s;
    s.add(bench::timed(f));
    while (int(s.size()) < runs && s.best() < enough)
        s.add(bench::timed(f));
    return s.best();
}

// A generated company of the run.
struct Company {
    // Each entry owns its connection, so the list can be moved about but not copied. The sizes
    // stand in rising order in the list, which main relies on when it compares an entry with the
    // one before it.
    int documents;
    std::string name;  // 10k, 100k, 1M
    std::unique_ptr<Connection> db;
};

// Short names for the rows of the report. Millions are tested first, since they also divide by a
// thousand: 1,000,000 gives 1M and not 1000k. 2,500,000 gives 2500k, and 1,500 divides by neither
// and is written out.
std::string sizeName(int documents) {
    if (documents % 1000000 == 0)
        return bench::format("%dM", documents / 1000000);
    if (documents % 1000 == 0)
        return bench::format("%dk", documents / 1000);
    return bench::format("%d", documents);
}

// One measured report. The function returns a count instead of throwing its result away so that
// main can tell a build that made something from one that was quick because it found nothing.
struct Build {
    const char* what;
    double limit;                         // of the ratio to the build on the size below
    std::function<int(Connection&)> run;  // what it made: pages, rows; 0 when it failed
};

}  // namespace

int main(int argc, char** argv) {
    // Set before the application object is made, because Qt picks its platform plugin at that
    // point. A value already in the environment is kept, so the benchmark can still be run on a
    // real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options(argc, argv);
    // Without an argument the count is 0, which selects the standard sizes below. An argument of
    // 50,000 gives two databases, of 5,000 and 50,000 documents.
    const int documents = options.count(1, 0);
    // Each size ten times the one before it, so that one limit holds at every step: the report
    // benchmarks' sizes, or the one asked for beside a tenth of it.
    const std::vector<int> sizes =
        documents > 0 ? std::vector<int>{documents / 10, documents} : bench::companySizes(0);
    bench::Report report;
    // Declared before the list of companies, so that on leaving main the connections are destroyed
    // first and the folder that holds their files afterwards.
    bench::ScratchFolder dir(options.memory());
    std::vector<Company> companies;
    for (const int size : sizes) {
        const QString path = dir.filePath(QStringLiteral("company%1.tdb").arg(size));
        QElapsedTimer timer;
        timer.start();
        const bool written = generate(path, size);
        std::printf("wrote %d documents in %.1f s\n", size, timer.nsecsElapsed() / 1e9);
        // A database that could not be written ends the run at once, as each later step needs all
        // of them.
        if (!report.check(bench::format("the database of %d documents written", size), written))
            return report.finish();
        companies.push_back({size, sizeName(size), Connection::sqliteFile(path)});
    }
    Connection& smallest = *companies.front().db;

    const QDate june(2024, 6, 1), juneEnd(2024, 6, 30), year(2024, 1, 1), yearEnd(2024, 12, 31);
    // The builds capture the dates above by reference, which holds because both live until main
    // returns. Each one makes its own reader, sheet or writer, so a build leaves nothing behind in
    // memory for the next call and the order of the list does not matter to the results.
    const std::vector<Build> builds{
        {"sales by invoice, a month", 30,
         [&](Connection& c) {
             return listingPages(c, salescust::salesListing(salescust::SalesReport::ByInvoice),
                                 june, juneEnd);
         }},
        {"sales by item, a year", 60,
         [&](Connection& c) {
             return listingPages(c, salescust::salesListing(salescust::SalesReport::ByItem), year,
                                 yearEnd);
         }},
        {"sales by invoice, one customer's year", 4,
         [&](Connection& c) {
             return listingPages(c, salescust::salesListing(salescust::SalesReport::ByInvoice),
                                 year, yearEnd, QStringLiteral("C000123"));
         }},
        {"purchases by invoice and item, a year", 30,
         [&](Connection& c) {
             return listingPages(
                 c, purchvendor::purchaseListing(purchvendor::PurchaseReport::ByInvoiceAndItem),
                 year, yearEnd);
         }},
        {"payable history, a year", 30,
         [&](Connection& c) {
             return listingPages(c, aphistory::payableListing(true), year, yearEnd, {},
                                 aphistory::invoiceRows(false));
         }},
        {"salesperson sales by invoice, a month", 30,
         [&](Connection& c) {
             return listingPages(c, salesrep::salespersonListing(salesrep::SalespersonReport(0)),
                                 june, juneEnd);
         }},
        {"credit memos, a year", 30,
         [&](Connection& c) {
             // This report takes the connection itself and reports success as a bool, so the pages
             // are counted from the writer, and just when it succeeded.
             cmhistory::CreditMemoRun run;
             run.from = year;
             run.to = yearEnd;
             page::PageWriter w;
             return cmhistory::printCreditMemos(&w, {}, {}, c, run, true) ? w.pageCount() : 0;
         }},
        {"cross-tab of items by month, a year", 30,
         [&](Connection& c) {
             crosstab::Selection s;
             s.from = year;
             s.to = yearEnd;
             s.row = crosstab::RowKey::Item;
             report::ReportReader reader(c);
             // The time covers both halves, reading the pivot and laying it out in a sheet. The
             // count returned is that of the pivot's rows, not of the sheet.
             const crosstab::Pivot p = crosstab::readPivot(reader, s);
             grid::SheetModel sheet;
             crosstab::fillSheet(sheet, p, crosstab::Measure::Amount, crosstab::Widths{});
             return int(p.rows.size());
         }},
        {"open sales orders by item, every item", 30,
         [&](Connection& c) {
             openorders::Selection s;
             s.kind = openorders::Kind::Sales;
             s.filter = openorders::itemFilter();
             s.detail = true;
             grid::SheetModel sheet;
             report::ReportReader reader(c);
             openorders::buildOpenQtyByItem(reader, s, sheet);
             return sheet.lastDataRow() > 1 ? sheet.lastDataRow() : 0;
         }},
        {"daily summary, a month", 60,
         [&](Connection& c) {
             grid::SheetModel sheet;
             sheet.setMaxCols(10);
             report::ReportReader reader(c);
             dailysummary::fillSummary(sheet, reader, june, juneEnd);
             return sheet.maxRows();
         }},
        {"payment aging, a month", 60,
         [&](Connection& c) {
             grid::SheetModel sheet;
             report::ReportReader reader(c);
             payaging::buildPaymentAgingSheet(sheet, reader, {june, juneEnd, false, {}, {}});
             return sheet.maxRows();
         }},
        {"top-N items of a year", 30,
         [&](Connection& c) {
             grid::SheetModel g;
             report::ReportReader reader(c);
             topsales::rankItems(g, reader, year, yearEnd, topsales::Order::Amount,
                                 topsales::Group::None, 10);
             // The ranking asks for ten, and anything but exactly ten rows counts as a failure:
             // fewer would mean that the period held too little to rank, more that the cut at ten
             // did not work.
             return g.maxRows() == 10 ? 10 : 0;
         }},
        {"profit of a month", 30,
         [&](Connection& c) {
             profit::ProfitRun run;
             run.from = june;
             run.to = juneEnd;
             return pages(c, [&](page::PageWriter& w, report::ReportReader& r) {
                 profit::writeProfit(w, r, run);
             });
         }},
        {"reorder sheet of 12 months", 30,
         [&](Connection& c) {
             grid::SheetModel s;
             report::ReportReader reader(c);
             reorder::ReorderRun run;
             run.today = yearEnd;
             run.monthsText = QStringLiteral("12");
             reorder::buildReorderSheet(s, reader, run);
             // A sheet of two rows or fewer counts as empty, so that a run which found nothing to
             // reorder is not taken for a fast one.
             return s.maxRows() > 2 ? s.maxRows() : 0;
         }},
        {"inventory a year back", 30,
         [&](Connection& c) {
             return pages(c, [&](page::PageWriter& w, report::ReportReader& r) {
                 inventory::writeAsOf(w, r, inventory::InventoryRun{}, QDate(2023, 12, 31));
             });
         }},
        {"current inventory", 30,
         [&](Connection& c) {
             return pages(c, [&](page::PageWriter& w, report::ReportReader& r) {
                 inventory::writeCurrent(w, r, inventory::InventoryRun{});
             });
         }},
        {"top-N customers of a year", 30,
         [&](Connection& c) {
             grid::SheetModel g;
             report::ReportReader reader(c);
             topsales::rankCustomers(g, reader, year, yearEnd, 10);
             return g.maxRows() == 10 ? 10 : 0;
         }},
        {"sales by item, a month", 30,
         [&](Connection& c) {
             return listingPages(c, salescust::salesListing(salescust::SalesReport::ByItem), june,
                                 juneEnd);
         }},
        {"sales by invoice, a year", 30,
         [&](Connection& c) {
             return listingPages(c, salescust::salesListing(salescust::SalesReport::ByInvoice),
                                 year, yearEnd);
         }},
        {"sales by item, one customer's year", 4,
         [&](Connection& c) {
             return listingPages(c, salescust::salesListing(salescust::SalesReport::ByItem), year,
                                 yearEnd, QStringLiteral("C000123"));
         }},
        {"purchases by invoice and item, one vendor's year", 4,
         [&](Connection& c) {
             return listingPages(
                 c, purchvendor::purchaseListing(purchvendor::PurchaseReport::ByInvoiceAndItem),
                 year, yearEnd, QStringLiteral("V00123"));
         }},
        {"salesperson sales by item, a year", 30,
         [&](Connection& c) {
             // Written out instead of calling listingPages, because the run has to be changed by
             // onlyInvoiceSalespersons before the listing is built, and that helper has no way to
             // pass such a change in.
             listing::ListingRun run;
             run.from = year;
             run.to = yearEnd;
             salesrep::onlyInvoiceSalespersons(run);
             const auto doc = listingpages::build(
                 c, salesrep::salespersonListing(salesrep::SalespersonReport::ByItem), run);
             return doc ? doc->pageCount() : 0;
         }},
        {"cross-tab of customers by month, three years", 30,
         [&](Connection& c) {
             crosstab::Selection s;
             s.from = QDate(2022, 1, 1);
             s.to = yearEnd;
             s.row = crosstab::RowKey::Master;
             report::ReportReader reader(c);
             const crosstab::Pivot p = crosstab::readPivot(reader, s);
             grid::SheetModel sheet;
             crosstab::fillSheet(sheet, p, crosstab::Measure::Amount, crosstab::Widths{});
             // Rows without a single month column would be a table with no figures, so they count
             // as failed too.
             return p.columns.isEmpty() ? 0 : int(p.rows.size());
         }},
        {"cross-tab of purchases by month, two years", 30,
         [&](Connection& c) {
             crosstab::Selection s;
             s.kind = crosstab::Kind::Purchases;
             s.from = QDate(2023, 1, 1);
             s.to = yearEnd;
             s.row = crosstab::RowKey::Item;
             report::ReportReader reader(c);
             const crosstab::Pivot p = crosstab::readPivot(reader, s);
             grid::SheetModel sheet;
             crosstab::fillSheet(sheet, p, crosstab::Measure::Amount, crosstab::Widths{});
             return p.columns.isEmpty() ? 0 : int(p.rows.size());
         }},
        {"open purchase orders by item, every item", 30,
         [&](Connection& c) {
             openorders::Selection s;
             s.kind = openorders::Kind::Purchase;
             s.filter = openorders::itemFilter();
             s.detail = true;
             grid::SheetModel sheet;
             report::ReportReader reader(c);
             openorders::buildOpenQtyByItem(reader, s, sheet);
             return sheet.lastDataRow() > 1 ? sheet.lastDataRow() : 0;
         }},
        {"open sales orders by item, a thousand items", 30,
         [&](Connection& c) {
             openorders::Selection s;
             s.filter = openorders::itemFilter();
             s.detail = true;
             // The range fixes the items but not the orders that hold them, so the work may still
             // grow with the documents, and the limit stays at 30 where one customer's year has 4.
             s.itemRange = {QStringLiteral("I005000"), QStringLiteral("I005999")};
             grid::SheetModel sheet;
             report::ReportReader reader(c);
             openorders::buildOpenQtyByItem(reader, s, sheet);
             return sheet.lastDataRow() > 1 ? sheet.lastDataRow() : 0;
         }},
        {"open purchase orders by item, a thousand items", 30,
         [&](Connection& c) {
             openorders::Selection s;
             s.kind = openorders::Kind::Purchase;
             s.filter = openorders::itemFilter();
             s.detail = true;
             s.itemRange = {QStringLiteral("I005000"), QStringLiteral("I005999")};
             grid::SheetModel sheet;
             report::ReportReader reader(c);
             openorders::buildOpenQtyByItem(reader, s, sheet);
             return sheet.lastDataRow() > 1 ? sheet.lastDataRow() : 0;
         }},
        {"bank reconciliation, the last month", 30, reconciliationPages},
        {"customer payments by deposit, a month", 30,
         [&](Connection& c) {
             // The run is captured by reference in the body below. That holds because
             // customerPaymentPages builds the report before it returns.
             const custpay::DepositRun run{june, juneEnd, {}, true};
             return customerPaymentPages(c, [&](page::PageWriter& w, report::ReportReader& r) {
                 custpay::writeDeposits(w, r, run);
             });
         }},
        {"customer payments by customer, a month", 30,
         [&](Connection& c) {
             const custpay::CustomerRun run{june, juneEnd, false, {}, {}, 1};
             return customerPaymentPages(c, [&](page::PageWriter& w, report::ReportReader& r) {
                 custpay::writeCustomers(w, r, run);
             });
         }},
        {"payables paid, a month with detail", 30,
         [&](Connection& c) {
             const appayrpt::PaymentRun run{june, juneEnd, true};
             report::PageSetup setup;
             setup.marginTop = 1900;
             return pages(
                 c,
                 [&](page::PageWriter& w, report::ReportReader& r) {
                     appayrpt::writePayments(w, r, run);
                 },
                 setup, appayrpt::paymentHeader({}, {}, true, {}));
         }},
        {"invoice register, a month with items", 30,
         [&](Connection& c) {
             // The same selection is handed over twice, once to the list that reads the invoices
             // and once for the line in the header, so the header names the dates that were read.
             const auto s = registerDates(june, juneEnd);
             return registerListPages(
                 c, invregister::RegisterList(s, invregister::Kind::All, false, true), s);
         }},
        {"invoice register, a year with items", 30,
         [&](Connection& c) {
             const auto s = registerDates(year, yearEnd);
             return registerListPages(
                 c, invregister::RegisterList(s, invregister::Kind::All, false, true), s);
         }},
        {"invoice register by date, a year", 30,
         [&](Connection& c) {
             return registerByDayPages(c, invregister::RegisterByDate(
                                              registerDates(year, yearEnd), invregister::Kind::All,
                                              invregister::Scope::All, true));
         }},
        {"invoice register by original status, a year", 30,
         [&](Connection& c) {
             return registerByDayPages(
                 c, invregister::RegisterByDate::originalStatus(registerDates(year, yearEnd)));
         }},
        {"receivables register by date, a year", 30,
         [&](Connection& c) {
             return registerByDayPages(
                 c, invregister::RegisterByDate(registerDates(year, yearEnd),
                                                invregister::Kind::Receivables,
                                                invregister::Scope::House, true));
         }},
        {"item sales history, a year", 30,
         [&](Connection& c) {
             return itemHistoryPages(c, itemhistory::salesKind(), year, yearEnd, false, false);
         }},
        {"item sales history with cells, a year", 30,
         [&](Connection& c) {
             return itemHistoryPages(c, itemhistory::salesKind(), year, yearEnd, true, false);
         }},
        {"item sales history in detail, a month", 30,
         [&](Connection& c) {
             return itemHistoryPages(c, itemhistory::salesKind(), june, juneEnd, false, true);
         }},
        {"item purchase history, a year", 30,
         [&](Connection& c) {
             return itemHistoryPages(c, itemhistory::purchaseKind(), year, yearEnd, false, false);
         }},
        {"item purchase history with cells, a year", 30,
         [&](Connection& c) {
             return itemHistoryPages(c, itemhistory::purchaseKind(), year, yearEnd, true, false);
         }},
        {"item adjustment history, a year", 30,
         [&](Connection& c) {
             return itemHistoryPages(c, itemhistory::adjustmentKind(), year, yearEnd, false, false);
         }},
        {"item adjustment history with cells, a year", 30,
         [&](Connection& c) {
             return itemHistoryPages(c, itemhistory::adjustmentKind(), year, yearEnd, true, false);
         }},
        {"open purchase order list by number", 30,
         [&](Connection& c) {
             return openOrderListPages(c, orderlist::OrderListKind::purchases(), false);
         }},
        {"open purchase order list by date", 30,
         [&](Connection& c) {
             return openOrderListPages(c, orderlist::OrderListKind::purchases(), true);
         }},
        {"open sales order list by number", 30,
         [&](Connection& c) {
             return openOrderListPages(c, orderlist::OrderListKind::sales(), false);
         }},
        {"open sales order list by date", 30,
         [&](Connection& c) {
             return openOrderListPages(c, orderlist::OrderListKind::sales(), true);
         }},
        {"open order sheet by customer", 30,
         [&](Connection& c) { return matrixSheetRows(c, MatrixSheet::ByCustomer); }},
        {"open order matrix by customer", 30,
         [&](Connection& c) { return matrixSheetRows(c, MatrixSheet::CustomerMatrix); }},
        {"shipped of 100 sales orders", 4,
         [&](Connection& c) { return matrixSheetRows(c, MatrixSheet::Shipped); }},
        {"received of 100 purchase orders", 4,
         [&](Connection& c) { return matrixSheetRows(c, MatrixSheet::Received); }},
        {"order and shipping status, a month of order dates", 30,
         [&](Connection& c) { return shipStatusPages(c, true); }},
        {"order and shipping status, the defaults", 30,
         [&](Connection& c) { return shipStatusPages(c, false); }},
        {"statements of every customer", 30, [&](Connection& c) { return statementPages(c, {}); }},
        {"statement of one customer", 4,
         [&](Connection& c) { return statementPages(c, QStringLiteral("C000123")); }},
    };

    // The fonts load once, with the first page: not timed.
    pages(smallest, [](page::PageWriter& w, report::ReportReader&) { w.paragraph("x"); });
    // The builds first on the files as the programs leave them, without statistics (nothing in
    // the product writes them), then again once each file is analysed: the plans must hold on
    // both.
    for (const bool statistics : {false, true}) {
        const char* const state = statistics ? "with statistics" : "without statistics";
        // The state is set on every file before the timer starts, so ANALYZE does not count in the
        // time printed for the builds. Its results are kept by SQLite in the table sqlite_stat1,
        // and dropping that table takes them away; IF EXISTS covers a file that was never
        // analysed.
        for (const Company& company : companies)
            company.db->execute(statistics ? QStringLiteral("ANALYZE")
                                           : QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
        QElapsedTimer timer;
        timer.start();
        for (const Build& b : builds) {
            // Both lists run parallel to the companies: entry i holds the count and the seconds of
            // company i. The comparison below depends on that.
            std::vector<int> made;
            std::vector<double> seconds;
            for (const Company& company : companies) {
                // The best of up to five: a build of a millisecond or two, taken as the best of
                // two, let one disturbed run decide its ratio; a build of enough seconds alone is
                // steady enough, which keeps the longest builds short.
                int n = 0;
                // The largest size is called again while its best is under a second, the smaller
                // ones while theirs is under 0.2 s. A build of 0.5 s is thus run five times on the
                // largest file but once on a smaller one. Each call overwrites n, so the count
                // kept is that of the last call.
                seconds.push_back(settledSeconds(5, &company == &companies.back() ? 1.0 : 0.2,
                                                 [&] { n = b.run(*company.db); }));
                made.push_back(n);
            }
            std::string counts;
            for (const int n : made)
                counts += (counts.empty() ? "" : " and ") + std::to_string(n);
            // A single 0 fails the check for the build. The times are still compared afterwards,
            // so a ratio is worth reading only where this check passed; the counts are printed
            // beside it to show how the output grew.
            report.check(bench::format("%s made on every size, %s", b.what, state),
                         std::find(made.begin(), made.end(), 0) == made.end(), counts);
            // Starts at 1 because the smallest size has nothing below it: three sizes give two
            // comparisons, two give one. A build of 0.060 s beside one of 0.005 s has the ratio 12
            // and passes a limit of 30; growth with the square would bring it near 100.
            for (size_t i = 1; i < companies.size(); ++i) {
                report.comparison(
                    bench::format("%s: %s to %s, %s", b.what, companies[i - 1].name.c_str(),
                                  companies[i].name.c_str(), state),
                    bench::format("%8.1f ms", seconds[i] * 1e3),
                    bench::format("%8.1f ms", seconds[i - 1] * 1e3), seconds[i] / seconds[i - 1],
                    companies[i].name.c_str(), companies[i - 1].name.c_str());
                // Takes no name or ratio, so it belongs to the comparison just made and must
                // follow it directly.
                report.within(b.limit);
            }
        }
        std::printf("the builds %s took %.0f s\n", state, timer.nsecsElapsed() / 1e9);
        for (const Company& company : companies) {
            // Asked in both states, since the planner may choose another path once it has
            // statistics. It comes after the time is printed and so is not part of it. On failure
            // the text returned, the statement with its plan, becomes the detail of the check.
            const QString scan = asOfScan(*company.db);
            report.check(bench::format("inventory a year back reads the later movements by index "
                                       "on %s, %s",
                                       company.name.c_str(), state),
                         scan.isEmpty(), scan.toStdString());
        }
    }
    // Left as the programs leave them.
    for (const Company& company : companies)
        company.db->execute(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));

    // Written by the callbacks through references, so both are set once the two timings are done.
    // The time covers all of matrixRows, the making of the records included, which grows in step
    // with their number.
    int largeRows = 0, smallRows = 0;
    const double largeFill = bench::bestSeconds(3, [&] { largeRows = matrixRows(20000); });
    const double smallFill = bench::bestSeconds(5, [&] { smallRows = matrixRows(2000); });
    // More rows from the larger set show that the fill used its records; without this, a fill that
    // stopped early would look fast and pass the limit.
    report.check("matrix bands filled", largeRows > smallRows && smallRows > 0,
                 bench::format("%d and %d rows", largeRows, smallRows));
    report.comparison("matrix bands of 20,000 records", bench::format("%8.1f ms", largeFill * 1e3),
                      bench::format("%8.1f ms", smallFill * 1e3), largeFill / smallFill, "large",
                      "2,000 records");
    // Ten times the records give a ratio near 10 when the work grows in step with them and near
    // 100 when it grows with the square, so 30 tells the two apart with room for noise.
    report.within(30);
    return report.finish();
}
