// Times the item form showing an item with its three-year view on a company of 20,000 items,
// 1,000,000 invoice lines and 200,000 purchase invoice lines: the item's row, then its month
// sums of sales and of purchases, each from one statement grouped by year and month. Each
// sample shows another item, so every show reads.
// Run by hand: build/bench/itemformbench [items] [sales lines] [purchase lines] [samples]
// [--memory]
//
// Each show is timed beside the same on a company of a tenth of the items and lines (as many
// lines to an item), and takes at most 3 times its time there (medians): it reads the item's own
// lines, not the tables, or the benchmark says so and fails.

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <cstdio>
#include <memory>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "base/Clock.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/inv_frmitem.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 3.0;
constexpr int kLinesPerInvoice = 10;
constexpr int kPartners = 1000;

std::string itemNo(int i) {
    return "I" + std::to_string(1000000 + i);
}

// Invoices of table head and their lines in table lines, dated over the four years up to 2026.
void documents(RawSqlite& raw, const char* head, const char* lines, const char* prefix,
               int lineCount, int items, std::mt19937& rng) {
    sqlite3_stmt* inv = raw.prepare("INSERT INTO " + std::string(head) +
                                    " (invno, type, custno, invdate) VALUES (?, ?, ?, ?)");
    sqlite3_stmt* line =
        raw.prepare("INSERT INTO " + std::string(lines) +
                    " (autonum, invno, linenum, itemno, invdate, qshp, unit, extended) VALUES "
                    "(?, ?, ?, ?, ?, 2, 10, 20)");
    const int invoices = lineCount / kLinesPerInvoice;
    for (int n = 0; n < invoices; ++n) {
        const std::string no = prefix + std::to_string(10000000 + n);
        char date[16];
        std::snprintf(date, sizeof date, "20%02d-%02d-%02d", 23 + n % 4, 1 + n % 12, 1 + n % 28);
        bindText(inv, 1, no);
        bindText(inv, 2, std::string(n % 10 == 0 ? "C/M" : "INV"));
        bindText(inv, 3, "P" + std::to_string(int(rng() % kPartners)));
        bindText(inv, 4, date);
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
}

void build(const QString& path, int items, int sales, int purchases) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype, matrixtype, stock, price, um) "
        "VALUES (?, '', '', 'Item', 0, 'nm', 10, 12.5, 'EACH')");
    for (int i = 0; i < items; ++i) {
        bindText(item, 1, itemNo(i));
        raw.step(item);
    }
    std::mt19937 rng(20261219);
    documents(raw, "soinv", "soinvdetail", "S", sales, items, rng);
    documents(raw, "poinv", "poinvdetail", "R", purchases, items, rng);
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int items = options.count(1, 20000);
    const int sales = options.count(2, 1000000);
    const int purchases = options.count(3, 200000);
    const int samples = options.count(4, 100);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "itemform.tdb");
    const QString small = company.create("itemform-small.tdb");
    build(company.path(), items, sales, purchases);
    build(small, std::max(1, items / 10), sales / 10, purchases / 10);
    std::printf(
        "built %d items, %d invoice lines and %d purchase lines, and a tenth of them, in "
        "%.1f s\n",
        items, sales, purchases, double(t.elapsed()) / 1000.0);

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    desk::gAllowCostView = true;
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Clock::setForTesting(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    Dialogs::Script script;  // an error box fails at once instead of waiting
    Report report;
    Samples ms[2];
    const int counts[2] = {items, std::max(1, items / 10)};
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    std::unique_ptr<inv_frmitem> forms[2];
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectDesktop(*desk::gServer, side == 0 ? company.path() : small);
        forms[side] = std::make_unique<inv_frmitem>();
        forms[side]->show();
        forms[side]->tabs()->setCurrentIndex(4);
    }
    std::mt19937 rngs[2] = {std::mt19937(7), std::mt19937(7)};
    int shown[2] = {0, 0}, drawn[2] = {0, 0};
    // The two companies' forms take turns in blocks of samples, so that both meet the machine
    // alike.
    alternate(samples, 10, [&](int side, int begin, int end) {
        servers.use(side);
        inv_frmitem& form = *forms[side];
        for (int i = begin; i < end; ++i) {
            const QString item =
                QString::fromStdString(itemNo(int(rngs[side]() % unsigned(counts[side]))));
            ms[side].add(timed([&] { form.showscreen(item); }) * 1000.0);
            shown[side] += form.recordShown();
            const auto* total = form.findChild<QLabel*>(QStringLiteral("lblTotalSales(2)"));
            drawn[side] += form.recordShown() && total && total->text() != QStringLiteral(" .00");
        }
    });
    for (int side = 0; side < 2; ++side) {
        std::printf(
            "show with the three-year view among %d items: %s (%d of %d with sales "
            "this year)\n",
            counts[side], spread(ms[side]).c_str(), drawn[side], samples);
        report.equal(format("items shown among %d", counts[side]), shown[side], samples);
        report.check(format("month sums drawn among %d items", counts[side]), drawn[side] > 0,
                     format("%d of %d", drawn[side], samples));
        servers.use(side);
        forms[side].reset();
    }
    Clock::setForTesting(std::nullopt);
    report.comparison(format("show with the three-year view on %d invoice lines (median):", sales),
                      format("%8.2f ms", ms[0].median()), format("%8.2f ms", ms[1].median()),
                      ms[0].median() / ms[1].median(), "form", "a tenth of the items and lines");
    report.within(kGrowthRatio);
    return report.finish();
}
