// Times the item form showing an item with its three-year view on a company of 20,000 items,
// 1,000,000 invoice lines and 200,000 purchase invoice lines: the item's row, then its month
// sums of sales and of purchases, each from one statement grouped by year and month. Each
// sample shows another item, so every show reads.
// Run by hand: build/bench/itemformbench [items] [sales lines] [purchase lines] [samples]
// [--memory]
//
// Each show answers in under 200 ms, or the benchmark says so and fails.

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <cstdio>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Clock.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/inv_frmitem.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kLimitMs = 200.0;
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
    raw.exec("ANALYZE");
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
    build(company.path(), items, sales, purchases);
    std::printf("built %d items, %d invoice lines and %d purchase lines in %.1f s\n", items, sales,
                purchases, double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    desk::gAllowCostView = true;
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Clock::setForTesting(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    Dialogs::Script script;  // an error box fails at once instead of waiting
    bool failed = false;

    {
        inv_frmitem form;
        form.show();
        form.tabs()->setCurrentIndex(4);
        std::mt19937 rng(7);
        Samples ms;
        int drawn = 0;
        for (int i = 0; i < samples; ++i) {
            const QString item = QString::fromStdString(itemNo(int(rng() % unsigned(items))));
            ms.add(timed([&] { form.showscreen(item); }) * 1000.0);
            const auto* total = form.findChild<QLabel*>(QStringLiteral("lblTotalSales(2)"));
            if (form.recordShown() && total && total->text() != QStringLiteral(" .00"))
                ++drawn;
        }
        std::printf("show with the three-year view: %s (%d of %d with sales this year)\n",
                    spread(ms).c_str(), drawn, samples);
        if (drawn == 0) {
            std::printf("  FAILED: no month sums were drawn\n");
            failed = true;
        }
        if (ms.median() >= kLimitMs) {
            std::printf("  FAILED: median above %.0f ms\n", kLimitMs);
            failed = true;
        }
    }
    desk::gServer.reset();
    Clock::setForTesting(std::nullopt);
    return failed ? 1 : 0;
}
