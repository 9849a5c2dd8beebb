// Times the group input's Load All Items and the beginning inventory filling their grids over
// 100,000 item cells, half of them with a beginning inventory row, beside the same fills over a
// tenth of the cells in a database of its own, the two taking turns.
// Run by hand: build/bench/stockregisterbench [cells] [samples] [--memory]
//
// Each fill grows with the cells listed: ten times the cells take at most 15 times as long, or
// the benchmark fails.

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
    const int tenth = cells / 10;
    const QString smallPath = company.create("stockregister-tenth.tdb");
    build(smallPath, tenth);
    std::printf("built %d and %d item cells in %.1f s\n", cells, tenth,
                double(t.elapsed()) / 1000.0);

    auto large = std::make_unique<clsServer>();
    connectServer(*large, company.path());
    auto small = std::make_unique<clsServer>();
    connectServer(*small, smallPath);
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Dialogs::Script script;

    // Per size: the fills' seconds summed over the samples, and the lines the last one listed.
    struct Fills {
        Turns group, beg;  // library: every cell; raw: a tenth of them
        int groupRows[2] = {0, 0};
        int begRows[2] = {0, 0};
    } fills;
    Samples groupMs, begMs;
    for (int i = 0; i < samples; ++i) {
        for (Side side : {Side::Library, Side::Raw}) {
            const bool all = side == Side::Library;
            desk::gServer = std::move(all ? large : small);
            inv_GroupInput dialog(inv_GroupInput::Kind::Quantity);
            const double group = timed([&] { dialog.Form_Activate(); });
            (all ? fills.group.library : fills.group.raw) += group;
            fills.groupRows[all ? 0 : 1] = dialog.grid()->maxRows();
            inv_BegInventory form;
            const double beg = timed([&] { form.Form_Activate(); });
            (all ? fills.beg.library : fills.beg.raw) += beg;
            fills.begRows[all ? 0 : 1] = form.grid()->maxRows();
            if (all) {
                groupMs.add(group * 1000.0);
                begMs.add(beg * 1000.0);
            }
            (all ? large : small) = std::move(desk::gServer);
        }
    }
    std::printf("load all items:     %s (%d lines)\n", spread(groupMs).c_str(), fills.groupRows[0]);
    std::printf("beginning inventory: %s (%d lines)\n", spread(begMs).c_str(), fills.begRows[0]);
    Report report;
    report.equal("load all items: every cell listed", fills.groupRows[0], cells);
    report.equal("load all items: every cell of the tenth listed", fills.groupRows[1], tenth);
    report.equal("beginning inventory: every cell listed", fills.begRows[0], cells);
    report.equal("beginning inventory: every cell of the tenth listed", fills.begRows[1], tenth);
    report.comparison(format("load all items,      %d cells, mean:", cells),
                      format("%8.1f ms", fills.group.library / samples * 1e3),
                      format("%8.1f ms", fills.group.raw / samples * 1e3),
                      fills.group.library / fills.group.raw, "every cell", "a tenth of them");
    report.within(15);
    report.comparison(format("beginning inventory, %d cells, mean:", cells),
                      format("%8.1f ms", fills.beg.library / samples * 1e3),
                      format("%8.1f ms", fills.beg.raw / samples * 1e3),
                      fills.beg.library / fills.beg.raw, "every cell", "a tenth of them");
    report.within(15);
    desk::gServer.reset();
    return report.finish();
}
