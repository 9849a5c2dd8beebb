// Times the refresh of the stock status popup and of the sales history popup when the item of
// an entry form's line changes, on 100,000 items and 1,000,000 invoice lines of 1,000
// customers: each sample asks for another item (and customer), so every refresh reads.
// Run by hand: build/bench/itempopupbench [items] [lines] [samples] [--memory]
//
// Each refresh is timed beside the same on a company of a tenth of the items and lines (as many
// lines to an item), and takes at most 3 times its time there (medians): it reads the item's own
// rows, not the tables, or the benchmark says so and fails.

#include <QApplication>
#include <cstdio>
#include <memory>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "desktop/DesktopState.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/inv_Stockdet.h"
#include "desktop/so/so_Salesdet.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 3.0;
constexpr int kCustomers = 1000;
constexpr int kLinesPerInvoice = 10;

std::string itemNo(int i) {
    return "I" + std::to_string(1000000 + i);
}
std::string custNo(int i) {
    return "C" + std::to_string(10000 + i);
}

void build(const QString& path, int items, int lines) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, stock, onso, socut, onpo, "
        "pocut) VALUES (?, '', '', 'Item', 0, 10, 4, 1, 6, 2)");
    for (int i = 0; i < items; ++i) {
        bindText(item, 1, itemNo(i));
        raw.step(item);
    }
    std::mt19937 rng(20261219);
    sqlite3_stmt* inv =
        raw.prepare("INSERT INTO soinv (invno, type, custno, invdate) VALUES (?, 'INV', ?, ?)");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, invdate, qshp, unit) VALUES "
        "(?, ?, ?, ?, ?, 1, 10)");
    const int invoices = lines / kLinesPerInvoice;
    for (int n = 0; n < invoices; ++n) {
        const std::string no = "V" + std::to_string(10000000 + n);
        char date[16];
        std::snprintf(date, sizeof date, "20%02d-%02d-%02d", 20 + n % 6, 1 + n % 12, 1 + n % 28);
        bindText(inv, 1, no);
        bindText(inv, 2, custNo(int(rng() % kCustomers)));
        bindText(inv, 3, date);
        raw.step(inv);
        for (int l = 1; l <= kLinesPerInvoice; ++l) {
            bindText(line, 1, no + "-" + std::to_string(l));
            bindText(line, 2, no);
            bindValue(line, 3, l);
            bindText(line, 4, itemNo(int(rng() % unsigned(items))));
            bindText(line, 5, date);
            raw.step(line);
        }
    }
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int items = options.count(1, 100000);
    const int lines = options.count(2, 1000000);
    const int samples = options.count(3, 200);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "itempopup.tdb");
    const QString small = company.create("itempopup-small.tdb");
    build(company.path(), items, lines);
    build(small, std::max(1, items / 10), lines / 10);
    std::printf("built %d items and %d invoice lines, and a tenth of them, in %.1f s\n", items,
                lines, double(t.elapsed()) / 1000.0);

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Dialogs::Script script;
    Report report;
    Samples stockMs[2], historyMs[2];
    const int counts[2] = {items, std::max(1, items / 10)};
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    QWidget forms[2];
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectDesktop(*desk::gServer, side == 0 ? company.path() : small);
        forms[side].show();
    }
    std::mt19937 rngs[2] = {std::mt19937(7), std::mt19937(7)};
    int drawn[2] = {0, 0}, listed[2] = {0, 0};
    // The two companies take turns in blocks of samples, so that both meet the machine alike;
    // the popups, loaded one of a kind at a time, are opened anew for each block (not timed).
    alternate(samples, 10, [&](int side, int begin, int end) {
        servers.use(side);
        std::mt19937& rng = rngs[side];
        const unsigned count = unsigned(counts[side]);

        popups::openStockPopup(popups::Kind::StockStatus, &forms[side], QString());
        auto* stock = static_cast<inv_Stockdet*>(popups::loaded(popups::Kind::StockStatus));
        auto* stockGrid = stock->findChild<grid::SpreadGrid*>("fGrid");
        for (int i = begin; i < end; ++i) {
            const QString item = QString::fromStdString(itemNo(int(rng() % count)));
            stockMs[side].add(timed([&] {
                                  stock->set_custItem(item, QString(), QString(), 1);
                                  stock->ms_txtItemNoLostFocus();
                              }) *
                              1000.0);
            drawn[side] += stockGrid->getText(1, 1) == u"10";
        }

        popups::openSalesHistory(&forms[side], QString(), QString());
        auto* history = static_cast<so_Salesdet*>(popups::loaded(popups::Kind::SalesHistory));
        auto* historyGrid = history->findChild<grid::SpreadGrid*>("fGrid");
        for (int i = begin; i < end; ++i) {
            const QString item = QString::fromStdString(itemNo(int(rng() % count)));
            const QString cust = QString::fromStdString(custNo(int(rng() % kCustomers)));
            historyMs[side].add(timed([&] { history->set_custItem(item, cust); }) * 1000.0);
            listed[side] += historyGrid->maxRows();
        }
        popups::unloadAll();
    });
    for (int side = 0; side < 2; ++side) {
        std::printf("stock status refresh among %d items:  %s\n", counts[side],
                    spread(stockMs[side]).c_str());
        report.equal(format("stock figures drawn among %d items", counts[side]), drawn[side],
                     samples);
        std::printf("sales history refresh among %d items: %s (%d lines listed)\n", counts[side],
                    spread(historyMs[side]).c_str(), listed[side]);
        report.check(format("sales history lines listed among %d items", counts[side]),
                     listed[side] > 0, format("%d", listed[side]));
    }
    report.comparison(
        format("stock status refresh among %d items (median):", items),
        format("%8.3f ms", stockMs[0].median()), format("%8.3f ms", stockMs[1].median()),
        stockMs[0].median() / stockMs[1].median(), "popup", "a tenth of the items and lines");
    report.within(kGrowthRatio);
    report.comparison(
        format("sales history refresh on %d lines (median):", lines),
        format("%8.3f ms", historyMs[0].median()), format("%8.3f ms", historyMs[1].median()),
        historyMs[0].median() / historyMs[1].median(), "popup", "a tenth of the items and lines");
    report.within(kGrowthRatio);
    return report.finish();
}
