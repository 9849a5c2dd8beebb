// Times the group input's Load All Items and the beginning inventory filling their grids over
// 100,000 item cells, half of them with a beginning inventory row.
// Run by hand: build/bench/stockregisterbench [cells] [samples] [--memory]
//
// Each fill ends in under 2 seconds, or the benchmark says so and fails.

#include <QApplication>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "desktop/DesktopState.h"
#include "desktop/in/inv_BegInventory.h"
#include "desktop/in/inv_GroupInput.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kLimitMs = 2000.0;

void build(const QString& path, int cells) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uidcopy, uname, itemtype, style, stock, cost, "
        "avecost) VALUES (?, ?, ?, ?, 'Item', 2, ?, 10, 2.5, 2.5)");
    sqlite3_stmt* beg = raw.prepare(
        "INSERT INTO itembeg (transnum, begdate, uid, uname, itemrow, itemcol, begstock, begcost) "
        "VALUES (?, '2026-01-01', ?, 'Item', ?, ?, 10, 2.5)");
    // Items of ten cells each: two rows of five sizes.
    for (int i = 0; i < cells; ++i) {
        const std::string uid = "I" + std::to_string(100000 + i / 10);
        const std::string row = i % 10 < 5 ? "Red" : "Blue";
        const std::string col = "S" + std::to_string(i % 5);
        bindText(item, 1, uid);
        bindText(item, 2, row);
        bindText(item, 3, col);
        bindText(item, 4, uid + "|" + std::to_string(1000 + i % 10));
        bindText(item, 5, uid);
        raw.step(item);
        if (i % 2 == 0) {
            char key[16];
            std::snprintf(key, sizeof key, "%010d", i + 1);
            bindText(beg, 1, key);
            bindText(beg, 2, uid);
            bindText(beg, 3, row);
            bindText(beg, 4, col);
            raw.step(beg);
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
    const int cells = options.count(1, 100000);
    const int samples = options.count(2, 3);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "stockregister.tdb");
    build(company.path(), cells);
    std::printf("built %d item cells in %.1f s\n", cells, double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Dialogs::Script script;
    bool failed = false;

    Samples groupMs, begMs;
    int groupRows = 0, begRows = 0;
    for (int i = 0; i < samples; ++i) {
        inv_GroupInput dialog(inv_GroupInput::Kind::Quantity);
        groupMs.add(timed([&] { dialog.Form_Activate(); }) * 1000.0);
        groupRows = dialog.grid()->maxRows();
        inv_BegInventory form;
        begMs.add(timed([&] { form.Form_Activate(); }) * 1000.0);
        begRows = form.grid()->maxRows();
    }
    std::printf("load all items:     %s (%d lines)\n", spread(groupMs).c_str(), groupRows);
    std::printf("beginning inventory: %s (%d lines)\n", spread(begMs).c_str(), begRows);
    if (groupRows != cells || begRows != cells) {
        std::printf("  FAILED: not every cell was listed\n");
        failed = true;
    }
    for (Samples* s : {&groupMs, &begMs})
        if (s->median() >= kLimitMs) {
            std::printf("  FAILED: median above %.0f ms\n", kLimitMs);
            failed = true;
        }
    desk::gServer.reset();
    return failed ? 1 : 0;
}
