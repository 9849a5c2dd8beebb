// reportcompanybench: the report builders on two databases of the report generator
// (tests/support/bigcompany), one of 200,000 documents and one of a tenth of them, each build
// beside the same build on the smaller one. A build of a period grows with its documents, so its
// ratio stays near 10; the limit of 30 lets the smaller run's noise pass and catches a build that
// grows with the square of its documents; 60 for the builds measured near 20, whose smaller run
// takes about a millisecond or whose work grows faster than the documents. A build of one customer
// reads the same lines on both (limit 4). The matrix bands' fill of 20,000 records beside 2,000,
// without a database.
//
//   reportcompanybench [documents (default 200,000)]
#include <QApplication>
#include <QProcess>
#include <cstdio>
#include <functional>

#include "BenchHarness.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/aphistory/PayableListings.h"
#include "reports/cmhistory/CreditMemoPages.h"
#include "reports/common/CrossTab.h"
#include "reports/common/OpenOrders/MatrixBands.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "reports/dailysummary/SummarySections.h"
#include "reports/invrpt/InventoryPages.h"
#include "reports/payaging/PaymentAgingSheet.h"
#include "reports/profitrpt/ProfitPages.h"
#include "reports/purchvendor/PurchaseListings.h"
#include "reports/reorderrpt/ReorderSheet.h"
#include "reports/salescust/SalesListings.h"
#include "reports/salesrep/SalespersonListings.h"
#include "reports/topsales/TopSales.h"
#include "tests/reports/ListingPages.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/page/PageWriter.h"

namespace {

// A database of the generator: so many documents, and a tenth as many customers and vendors.
bool generate(const QString& path, int documents) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(BIGCOMPANY_PATH),
            {path, QStringLiteral("--documents"), QString::number(documents),
             QStringLiteral("--customers"), QString::number(qMax(200, documents / 5)),
             QStringLiteral("--vendors"), QString::number(qMax(200, documents / 50)),
             QStringLiteral("--matrix"), QStringLiteral("--template"),
             QStringLiteral(BENCH_STAGE_DIR "/veskdata.org")});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A page report built on a page control of its own; its pages.
int pages(Connection& c,
          const std::function<void(page::PageWriter&, report::ReportReader&)>& body) {
    page::PageWriter w;
    report::PagedReport paged(&w);
    Dialogs::Script script;
    if (!paged.run({}, {}, true, [&](page::PageWriter& writer) {
            report::ReportReader reader(c);
            body(writer, reader);
        }))
        return 0;
    return w.pageCount();
}

int listingPages(Connection& c, const listing::ListingDescriptor& d, QDate from, QDate to,
                 const QString& key = {}, const QString& rowWhere = {}) {
    listing::ListingRun run;
    run.from = from;
    run.to = to;
    if (!rowWhere.isEmpty())
        run.rowWhere = rowWhere;
    if (!key.isEmpty()) {
        run.masterWhere = QStringLiteral(" AND ") + d.master.table + QStringLiteral(".uid = ?");
        run.masterParams = {key};
    }
    const auto doc = listingpages::build(c, d, run);
    return doc ? doc->pageCount() : 0;
}

using openorders::MatrixBands;
using openorders::MatrixBandStyle;
using openorders::MatrixRecord;

// The matrix bands of records records by customer, as the by-customer matrix sheet fills them;
// the sheet's rows.
int matrixRows(int records) {
    QList<MatrixRecord> list;
    for (int i = 0; i < records; ++i) {
        MatrixRecord r;
        r.customer = QStringLiteral("C%1").arg(i / 1000);
        r.item = QStringLiteral("I%1").arg(i / 50, 5, 10, QLatin1Char('0'));
        r.rowText = QStringLiteral("R%1").arg(i / 5 % 10);
        r.column = i % 5 + 1;
        r.quantity = Money::fromDouble(1);
        r.amount = Money::fromDouble(1);
        list << r;
    }
    const QStringList sizes{"S1", "S2", "S3", "S4", "S5"};
    grid::SheetModel sheet;
    MatrixBands bands(sheet, 3, MatrixBandStyle::byCustomer(),
                      [&](const QString&, const QString&) { return sizes; });
    qsizetype i = 0;
    bands.fill([&](MatrixRecord& r) {
        if (i >= list.size())
            return false;
        r = list.at(i++);
        return true;
    });
    return sheet.maxRows();
}

struct Build {
    const char* what;
    double limit;                         // of the ratio to the build on the smaller database
    std::function<int(Connection&)> run;  // what it made: pages, rows; 0 when it failed
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options(argc, argv);
    const int documents = options.count(1, 200000);
    bench::Report report;
    bench::ScratchFolder dir(options.memory());
    const QString largePath = dir.filePath(QStringLiteral("large.tdb"));
    const QString smallPath = dir.filePath(QStringLiteral("small.tdb"));
    std::printf("writing the databases: %d documents and %d\n", documents, documents / 10);
    if (!report.check("the databases written",
                      generate(largePath, documents) && generate(smallPath, documents / 10)))
        return report.finish();
    const auto large = Connection::sqliteFile(largePath);
    const auto small = Connection::sqliteFile(smallPath);

    const QDate june(2024, 6, 1), juneEnd(2024, 6, 30), year(2024, 1, 1), yearEnd(2024, 12, 31);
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
             return s.maxRows() > 2 ? s.maxRows() : 0;
         }},
        {"inventory a year back", 30,
         [&](Connection& c) {
             return pages(c, [&](page::PageWriter& w, report::ReportReader& r) {
                 inventory::writeAsOf(w, r, inventory::InventoryRun{}, QDate(2023, 12, 31));
             });
         }},
    };

    // The fonts load once, with the first page: not timed.
    pages(*small, [](page::PageWriter& w, report::ReportReader&) { w.paragraph("x"); });
    for (const Build& b : builds) {
        int largeMade = 0, smallMade = 0;
        const double largeSeconds = bench::bestSeconds(2, [&] { largeMade = b.run(*large); });
        const double smallSeconds = bench::bestSeconds(5, [&] { smallMade = b.run(*small); });
        report.check(bench::format("%s made on both", b.what), largeMade > 0 && smallMade > 0,
                     bench::format("%d and %d", largeMade, smallMade));
        report.comparison(b.what, bench::format("%8.1f ms", largeSeconds * 1e3),
                          bench::format("%8.1f ms", smallSeconds * 1e3),
                          largeSeconds / smallSeconds, "large", "a tenth of it");
        report.within(b.limit);
    }

    int largeRows = 0, smallRows = 0;
    const double largeFill = bench::bestSeconds(3, [&] { largeRows = matrixRows(20000); });
    const double smallFill = bench::bestSeconds(5, [&] { smallRows = matrixRows(2000); });
    report.check("matrix bands filled", largeRows > smallRows && smallRows > 0,
                 bench::format("%d and %d rows", largeRows, smallRows));
    report.comparison("matrix bands of 20,000 records", bench::format("%8.1f ms", largeFill * 1e3),
                      bench::format("%8.1f ms", smallFill * 1e3), largeFill / smallFill, "large",
                      "2,000 records");
    report.within(30);
    return report.finish();
}
