// Times the sales order entry on 100,000 items and an order of 1,000 lines: the form's opening
// beside its opening on a company of 100 items (the two companies taking turns), the first key
// of the item box on a new form beside the same key in a bare line edit that completes it by an
// indexed prefix lookup through the SQLite C API (once on the connection the forms share, once
// with each form on a connection made just before it, as after a login), and the showing of the
// order (header, lines, figures) beside the showing of an order of a tenth of the lines. Run by
// hand: build/bench/salesorderformbench [items] [lines] [samples] [--memory]
//
// The form opens in at most 1.5 times the opening on 100 items, the first key takes at most 2
// times the bare line edit's (on either connection), and the order shows in at most 15 times the
// small order (medians), or the benchmark says so and fails. What other programs did on the machine
// meanwhile is printed at the end.

#include <QApplication>
#include <QLineEdit>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "CompletingBareBox.h"
#include "DesktopBench.h"
#include "MachineLoad.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/so_frmso.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kOpenRatio = 1.5;
constexpr double kFirstKeyRatio = 2.0;
constexpr double kShowRatio = 15.0;
constexpr int kSmallItems = 100;  // as the comparison names it

// Lines of the order number, each of 12 ordered at 12.50.
void addOrder(RawSqlite& raw, const std::string& number, int lines, int items) {
    sqlite3_stmt* order = raw.prepare(
        "INSERT INTO so (invno, custno, badressname, ordtype, invdate, salesman, commrate1) "
        "VALUES (?, 'C1', 'Acme', 1, '2026-12-01', 'R1', 5)");
    bindText(order, 1, number);
    raw.step(order);
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, description, itype, qord, qshp, "
        "qbord, um, unit, extended, applytax, commission, commrate, dcpercent, dcamount, "
        "actualqty) VALUES (?, ?, ?, ?, 'Shirt', 'nm', 12, 4, 8, 'EA', 12.5, 100, '1', "
        "'1', 5, 0, 0, 1)");
    for (int l = 0; l < lines; ++l) {
        bindText(line, 1, keyOf(number, l, 4));
        bindText(line, 2, number);
        bindValue(line, 3, l);
        bindText(line, 4, "I" + std::to_string(1000000 + l % items));
        raw.step(line);
    }
}

void build(const QString& path, int items, int lines) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item =
        raw.prepare("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)");
    // Numbers not in key order, so the order searched is the index's, not the insertion's: the
    // numbers 1000000 on in a scrambled order (the count being no multiple of the prime 7919),
    // computed in 64 bits, which no item count overflows.
    for (std::int64_t i = 0; i < items; ++i) {
        const std::string key = "I" + std::to_string(1000000 + (i * 7919) % items);
        bindText(item, 1, key);
        bindText(item, 2, "Item " + key);
        raw.step(item);
    }
    addOrder(raw, "SO000001", lines, items);
    addOrder(raw, "SO000002", std::max(1, lines / 10), items);
    raw.exec("COMMIT");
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
    const QString smallCompany = company.create("salesorderform-small.tdb");
    build(company.path(), items, lines);
    build(smallCompany, kSmallItems, lines);
    std::printf("built %d items and an order of %d lines, and %d items, in %.1f s\n", items, lines,
                kSmallItems, double(t.elapsed()) / 1000.0);
    // What other programs do on the machine from here on.
    const MachineLoad load(company.folder());

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    desk::gAutoItemSearch = true;
    Dialogs::Script script;
    Report report;

    // The opening on the large and on the small company in turns, in blocks of samples.
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectDesktop(*desk::gServer, side == 0 ? company.path() : smallCompany);
    }
    Samples openMs[2];
    std::unique_ptr<so_frmso> form;
    alternate(samples, 10, [&](int side, int begin, int end) {
        servers.use(side);
        for (int i = begin; i < end; ++i) {
            form.reset();
            openMs[side].add(timed([&] { form = std::make_unique<so_frmso>(); }) * 1000.0);
        }
    });
    form.reset();
    std::printf("form opened on %d items: %s\n", items, spread(openMs[0]).c_str());
    std::printf("form opened on %d items: %s\n", kSmallItems, spread(openMs[1]).c_str());

    // The first key of the item box on a fresh form and of a fresh completing bare line edit, in
    // turns; each completes "I" to the first item.
    servers.use(0);
    FirstItemLookup lookup(company.path());
    const int keys = samples;
    // A new form in add mode, its item box at hand; and its cancel after the key.
    const auto newForm = [&] {
        form.reset();
        form = std::make_unique<so_frmso>();
        form->show();
        form->doadd();
        return itemBoxOnItemTab(*form);
    };
    const auto cancelForm = [&] {
        script.answer(MsgAnswer::Yes);
        form->btnCancel_Click();
    };
    FirstKeys first =
        firstKeysInTurns(keys, lookup, QStringLiteral("I1000000"), newForm, cancelForm);
    std::printf("first key of the item box: %s\n", spread(first.form).c_str());
    std::printf("first key of the completing bare line edit: %s\n", spread(first.bare).c_str());
    report.equal("first keys completed to the first item", first.formRight, keys);
    report.equal("bare first keys completed to the first item", first.bareRight, keys);

    // The large and the small order in turns, each shown on a cleared form.
    auto* grid = form->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    auto* number = form->findChild<QLineEdit*>(QStringLiteral("txtTransnum"));
    const int small = std::max(1, lines / 10);
    Samples showMs, smallMs;
    int shownRight = 0;
    for (int i = 0; i < samples; ++i) {
        for (bool large : {true, false}) {
            form->clearscreen();
            const QString order = large ? QStringLiteral("SO000001") : QStringLiteral("SO000002");
            (large ? showMs : smallMs).add(timed([&] { form->showscreen(order); }) * 1000.0);
            shownRight += number->text() == order && grid->maxRows() == (large ? lines : small) &&
                          grid->getText(1, 1) == u"I1000000";
        }
    }
    std::printf("order of %d lines shown: %s\n", lines, spread(showMs).c_str());
    std::printf("order of %d lines shown: %s\n", small, spread(smallMs).c_str());
    report.equal("showings with the order's number, lines and first item", shownRight, 2 * samples);
    form.reset();

    // The first key again, each form on a connection of its own made just before, as the
    // desktop's is after its login: the form's first read of the items is its connection's.
    std::unique_ptr<clsServer> kept = std::move(desk::gServer);
    FirstKeys fresh = firstKeysInTurns(
        keys, lookup, QStringLiteral("I1000000"),
        [&] {
            form.reset();
            desk::gServer = std::make_unique<clsServer>();
            connectDesktop(*desk::gServer, company.path());
            return newForm();
        },
        cancelForm);
    form.reset();
    desk::gServer = std::move(kept);
    std::printf("first key of the item box on a new connection: %s\n", spread(fresh.form).c_str());
    std::printf("first key of the completing bare line edit: %s\n", spread(fresh.bare).c_str());
    report.equal("first keys on a new connection completed to the first item", fresh.formRight,
                 keys);

    report.comparison(format("opening on %d items (median):", items),
                      format("%8.1f ms", openMs[0].median()),
                      format("%8.1f ms", openMs[1].median()),
                      openMs[0].median() / openMs[1].median(), "form", "on 100 items");
    report.within(kOpenRatio);
    report.comparison(
        format("first key on %d items (median):", items), format("%8.3f ms", first.form.median()),
        format("%8.3f ms", first.bare.median()), first.form.median() / first.bare.median(), "form",
        "bare line edit, indexed lookup");
    report.within(kFirstKeyRatio);
    report.comparison(
        format("first key on %d items, new connection (median):", items),
        format("%8.3f ms", fresh.form.median()), format("%8.3f ms", fresh.bare.median()),
        fresh.form.median() / fresh.bare.median(), "form", "bare line edit, indexed lookup");
    report.within(kFirstKeyRatio);
    report.comparison(format("order of %d lines shown (median):", lines),
                      format("%8.1f ms", showMs.median()), format("%8.1f ms", smallMs.median()),
                      showMs.median() / smallMs.median(), "form", "a tenth of the lines");
    report.within(kShowRatio);
    load.print();
    return report.finish();
}
