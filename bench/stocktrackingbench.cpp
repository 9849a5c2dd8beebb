// Times the inventory tracking inquiry on a company of 2,000,000 document lines (invoices,
// credit memos, receipts, debit memos and stock adjustments, ten lines a document) of which
// 100,000 are of the tracked item: OK once for a period of one year (the rest of the history
// counted into the opening stock) and once for the item's whole history in the list.
// Run by hand: build/bench/stocktrackingbench [lines] [item lines] [samples] [--memory]
//
// Each inquiry answers in under 1 s, or the benchmark says so and fails.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Clock.h"
#include "desktop/DesktopState.h"
#include "desktop/in/inv_frmStockTracking.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kLimitMs = 1000.0;
constexpr int kLinesPerDocument = 10;
constexpr int kOtherItems = 20000;

std::string dateOf(int n) {
    return QDate(2020, 1, 1).addDays(n % 2400).toString(Qt::ISODate).toStdString();
}

void build(const QString& path, int lines, int itemLines) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype) VALUES (?, '', '', ?, 0)");
    bindAll(item, std::string("TRACKED"), std::string("Tracked item"));
    raw.step(item);
    for (int i = 0; i < kOtherItems; ++i) {
        bindAll(item, "I" + std::to_string(1000000 + i), std::string("Item"));
        raw.step(item);
    }
    sqlite3_stmt* soinv = raw.prepare(
        "INSERT INTO soinv (invno, type, custno, invdate, ordtype, badressname) VALUES (?, ?, "
        "'C1', ?, ?, 'Customer')");
    sqlite3_stmt* soline = raw.prepare(
        "INSERT INTO soinvdetail (autonum, invno, itemno, rowtext, coltext, qshp, invdate) VALUES "
        "(?, ?, ?, '', '', ?, ?)");
    sqlite3_stmt* poinv = raw.prepare(
        "INSERT INTO poinv (invno, type, vendno, invdate, datereceived, ordstatus, sono, "
        "badressname) VALUES (?, ?, 'V1', ?, ?, 0, ?, 'Vendor')");
    sqlite3_stmt* poline = raw.prepare(
        "INSERT INTO poinvdetail (autonum, invno, itemno, rowtext, coltext, qshp, invdate) VALUES "
        "(?, ?, ?, '', '', ?, ?)");
    sqlite3_stmt* aj = raw.prepare("INSERT INTO itemaj (invno, invdate, memo) VALUES (?, ?, 'C')");
    sqlite3_stmt* ajline = raw.prepare(
        "INSERT INTO itemajdetail (autonum, invno, itemno, rowtext, coltext, qshp, invdate) "
        "VALUES (?, ?, ?, '', '', ?, ?)");
    // One line in every lines / itemLines is the tracked item's.
    const int every = std::max(1, lines / std::max(1, itemLines));
    const int documents = lines / kLinesPerDocument;
    int lineNo = 0;
    for (int n = 0; n < documents; ++n) {
        const std::string no = "D" + std::to_string(10000000 + n);
        const std::string date = dateOf(n / 30);
        sqlite3_stmt* line = soline;
        double qty = 1;
        switch (n % 6) {
            case 0:
            case 1:
                bindAll(soinv, no, std::string("INV"), date, 0);
                raw.step(soinv);
                break;
            case 2:
                bindAll(soinv, no, std::string("C/M"), date, n % 4 == 2 ? 2 : 0);
                raw.step(soinv);
                qty = -1;
                break;
            case 3:
                bindAll(poinv, no, std::string("INV"), date, date, "P" + no);
                raw.step(poinv);
                line = poline;
                qty = 3;
                break;
            case 4:
                bindAll(poinv, no, std::string("D/M"), date, date, "R" + no);
                raw.step(poinv);
                line = poline;
                qty = -1;
                break;
            default:
                bindAll(aj, no, date);
                raw.step(aj);
                line = ajline;
                qty = n % 2 ? 2 : -1;
                break;
        }
        for (int l = 1; l <= kLinesPerDocument; ++l, ++lineNo) {
            const std::string itemNo = (lineNo + n) % every == 0
                                           ? std::string("TRACKED")
                                           : "I" + std::to_string(1000000 + lineNo % kOtherItems);
            bindAll(line, no + "-" + std::to_string(l), no, itemNo, qty, date);
            raw.step(line);
        }
    }
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int lines = options.count(1, 2000000);
    const int itemLines = options.count(2, 100000);
    const int samples = options.count(3, 5);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "stocktracking.tdb");
    build(company.path(), lines, itemLines);
    std::printf("built %d document lines, %d of the tracked item, in %.1f s\n", lines, itemLines,
                double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Dialogs::Script script;
    inv_frmStockTracking form;
    form.show();
    auto* item = form.findChild<QLineEdit*>(QStringLiteral("txtItemNo"));
    item->setText(QStringLiteral("TRACKED"));
    form.itemLeft();
    auto* grid = form.findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    auto* from = form.findChild<QLineEdit*>(QStringLiteral("txtFromDate"));
    auto* to = form.findChild<QLineEdit*>(QStringLiteral("txtToDate"));
    bool failed = false;
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } periods[] = {{"one year", "01/01/2024", "12/31/2024"},
                   {"whole history", "01/01/2019", "12/31/2026"}};
    for (const auto& p : periods) {
        from->setText(QString::fromLatin1(p.from));
        to->setText(QString::fromLatin1(p.to));
        Samples ms;
        for (int i = 0; i < samples; ++i)
            ms.add(timed([&] { form.btnOk_Click(); }) * 1000.0);
        const QString ending =
            form.findChild<QLineEdit*>(QStringLiteral("txtEndingBalance"))->text();
        std::printf("%-14s %s (%d lines listed, ending stock %s)\n", p.what, spread(ms).c_str(),
                    grid->maxRows() - 1, qPrintable(ending));
        if (grid->maxRows() < 2 || ending.isEmpty()) {
            std::printf("  FAILED: nothing was listed\n");
            failed = true;
        }
        if (ms.median() >= kLimitMs) {
            std::printf("  FAILED: median above %.0f ms\n", kLimitMs);
            failed = true;
        }
    }
    desk::gServer.reset();
    return failed ? 1 : 0;
}
