// Times the sales order entry on 100,000 items and an order of 1,000 lines: the form's opening
// (its item list read and sorted) and the showing of the order (header, lines, figures).
// Run by hand: build/bench/salesorderformbench [items] [lines] [samples] [--memory]
//
// The order shows in under 200 ms and the form opens in under 300 ms, or the benchmark says so
// and fails.

#include <QApplication>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/ItemNameList.h"
#include "desktop/so/so_frmso.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kShowLimitMs = 200.0;
constexpr double kOpenLimitMs = 300.0;

void build(const QString& path, int items, int lines) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item =
        raw.prepare("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)");
    // Numbers not in key order, so the list's order is the query's, not the insertion's.
    for (int i = 0; i < items; ++i) {
        const std::string key = "I" + std::to_string(1000000 + (i * 7919) % items);
        bindText(item, 1, key);
        bindText(item, 2, "Item " + key);
        raw.step(item);
    }
    raw.exec(
        "INSERT INTO so (invno, custno, badressname, ordtype, invdate, salesman, commrate1) "
        "VALUES ('SO000001', 'C1', 'Acme', 1, '2026-12-01', 'R1', 5)");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, description, itype, qord, qshp, "
        "qbord, um, unit, extended, applytax, commission, commrate, dcpercent, dcamount, "
        "actualqty) VALUES (?, 'SO000001', ?, ?, 'Shirt', 'nm', 12, 4, 8, 'EA', 12.5, 100, '1', "
        "'1', 5, 0, 0, 1)");
    for (int l = 0; l < lines; ++l) {
        char counter[16];
        std::snprintf(counter, sizeof counter, "%04d", l);
        bindText(line, 1, std::string("SO000001") + counter);
        bindValue(line, 2, l);
        bindText(line, 3, "I" + std::to_string(1000000 + l % items));
        raw.step(line);
    }
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int items = options.count(1, 100000);
    const int lines = options.count(2, 1000);
    const int samples = options.count(3, 20);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "salesorderform.tdb");
    build(company.path(), items, lines);
    std::printf("built %d items and an order of %d lines in %.1f s\n", items, lines,
                double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;
    bool failed = false;

    Samples openMs;
    std::unique_ptr<so_frmso> form;
    for (int i = 0; i < std::max(1, samples / 4); ++i) {
        form.reset();
        openMs.add(timed([&] { form = std::make_unique<so_frmso>(); }) * 1000.0);
    }
    std::printf("form opened:  %s (%d items listed)\n", spread(openMs).c_str(),
                form->itemList().size());
    if (form->itemList().size() != items) {
        std::printf("  FAILED: the item list holds %d items\n", form->itemList().size());
        failed = true;
    }

    Samples listMs;
    for (int i = 0; i < std::max(1, samples / 4); ++i) {
        ItemNameList list;
        listMs.add(timed([&] { list.load(*desk::gServer); }) * 1000.0);
    }
    std::printf("  of which the item list: %s\n", spread(listMs).c_str());

    Samples showMs;
    for (int i = 0; i < samples; ++i) {
        form->clearscreen();
        showMs.add(timed([&] { form->showscreen(QStringLiteral("SO000001")); }) * 1000.0);
    }
    auto* grid = form->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    std::printf("order shown:  %s (%d lines)\n", spread(showMs).c_str(), grid->maxRows());
    if (grid->maxRows() != lines) {
        std::printf("  FAILED: %d lines shown\n", grid->maxRows());
        failed = true;
    }
    if (openMs.median() >= kOpenLimitMs) {
        std::printf("  FAILED: opening's median above %.0f ms\n", kOpenLimitMs);
        failed = true;
    }
    if (showMs.median() >= kShowLimitMs) {
        std::printf("  FAILED: showing's median above %.0f ms\n", kShowLimitMs);
        failed = true;
    }
    form.reset();
    desk::gServer.reset();
    return failed ? 1 : 0;
}
