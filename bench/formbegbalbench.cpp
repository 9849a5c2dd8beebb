// Times the customers' beginning balance form: its opening listing 20,000 stored opening
// invoices beside a bare grid filled with the same cells, and the save of 5,000 new ones typed
// into its grid beside the save of a tenth of them.
// Run by hand: build/bench/formbegbalbench [invoices] [new invoices] [samples] [--memory]
//
// The opening takes at most 12 times the bare grid and the save at most 15 times the small save
// (medians), or the benchmark says so and fails. Every opening checks the rows listed, and every
// save the invoices written without a message.

#include <QApplication>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/BeginningBalanceForm.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kGridRatio = 12.0;
constexpr double kGrowthRatio = 15.0;

// The seconds a bare grid takes to be filled with the cells of the grid.
double bareFill(const grid::SpreadGrid& from) {
    std::vector<QString> cells;
    for (int r = 1; r <= from.maxRows(); ++r)
        for (int c = 1; c <= from.maxCols(); ++c)
            cells.push_back(from.getText(c, r));
    grid::SpreadGrid bare;
    return timed([&] {
        bare.setMaxCols(from.maxCols());
        bare.setMaxRows(from.maxRows());
        size_t i = 0;
        for (int r = 1; r <= from.maxRows(); ++r)
            for (int c = 1; c <= from.maxCols(); ++c)
                bare.setText(c, r, cells[i++]);
    });
}

void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec("INSERT INTO customer (uid, uname) VALUES ('C1', 'Name C1')");
    raw.exec("INSERT OR REPLACE INTO terms (uid, uname, tdays) VALUES ('NT', 'Net', 30)");
    raw.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(invoices) +
             ") INSERT INTO soinv (invno, custno, badressname, invdate, duedate, total, amount, "
             "balance, amtpaid, versionstamp, type, arinvflag, terms) SELECT 'BB-' || "
             "substr('0000000' || i, -7), 'C1', 'Name C1', '2026-01-05', '2026-02-04', 100, 100, "
             "100, 0, i, 'INV', 2, 'NT' FROM n");
    raw.exec("COMMIT");
}

// The new invoices typed into the grid of a form whose list is empty.
void typeInvoices(grid::SpreadGrid& g, int rows) {
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        g.setText(1, r, QStringLiteral("C1"));
        g.setText(2, r, QStringLiteral("Name C1"));
        g.setText(3, r, QStringLiteral("Auto No."));
        g.setText(4, r, QStringLiteral("01/10/2026"));
        g.setText(5, r, QStringLiteral("01/10/2026"));
        g.setText(6, r, QStringLiteral("NT"));
        g.setText(7, r, QStringLiteral("10"));
        g.setText(8, r, QStringLiteral("10"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 20000);
    const int fresh = options.count(2, 5000);
    const int samples = options.count(3, 3);
    ScratchCompany company(options, "begbal.tdb");
    const QString small = company.create("begbal-small.tdb");
    build(company.path(), invoices);
    build(small, std::max(1, invoices / 10));
    std::printf("built %d and %d opening invoices\n", invoices, std::max(1, invoices / 10));

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    desk::gWorkstation = QStringLiteral("PC1");
    desk::gUserId = QStringLiteral("BENCH");
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;
    Report report;
    Samples listMs[2], saveMs[2], gridMs;
    const int stored[2] = {invoices, std::max(1, invoices / 10)};
    const int typed[2] = {fresh, std::max(1, fresh / 10)};
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectServer(*desk::gServer, side == 0 ? company.path() : small);
    }
    // The two companies take turns sample by sample, so that both meet the machine alike.
    int listed[2] = {0, 0};
    alternate(samples, samples, [&](int side, int begin, int end) {
        servers.use(side);
        for (int i = begin; i < end; ++i) {
            std::unique_ptr<BeginningBalanceForm> form;
            listMs[side].add(timed([&] {
                                 form = std::make_unique<BeginningBalanceForm>(true);
                                 form->Form_Activate();
                             }) *
                             1000.0);
            listed[side] +=
                form->grid()->maxRows() == stored[side] && form->lastStamp() == stored[side];
            if (side == 0)
                gridMs.add(bareFill(*form->grid()) * 1000.0);
        }
    });
    // Each save on an empty list: the stored invoices are cleared first, outside the timing.
    int saved[2] = {0, 0};
    alternate(samples, samples, [&](int side, int begin, int end) {
        servers.use(side);
        for (int i = begin; i < end; ++i) {
            desk::gServer->connection().execute(QStringLiteral("DELETE FROM soinv"));
            auto form = std::make_unique<BeginningBalanceForm>(true);
            form->Form_Activate();
            typeInvoices(*form->grid(), typed[side]);
            script.clearLog();
            saveMs[side].add(timed([&] { form->btnSave_Click(); }) * 1000.0);
            saved[side] += script.messages().isEmpty() &&
                           desk::gServer->connection()
                                   .query(QStringLiteral("SELECT COUNT(*) AS n FROM soinv"))
                                   .toInt(u"n") == typed[side];
        }
    });
    for (int side = 0; side < 2; ++side) {
        report.equal(format("openings that listed the %d stored invoices", stored[side]),
                     listed[side], samples);
        report.equal(format("saves that wrote the %d typed invoices", typed[side]), saved[side],
                     samples);
        std::printf("%d opening invoices listed: %s\n", stored[side], spread(listMs[side]).c_str());
        std::printf("%d new opening invoices saved: %s\n", typed[side],
                    spread(saveMs[side]).c_str());
    }
    const auto ms = [](double v) { return format("%8.1f ms", v); };
    std::printf("a bare grid of the same cells: %s\n", spread(gridMs).c_str());
    report.comparison(format("opening listing %d invoices (median):", invoices),
                      ms(listMs[0].median()), ms(gridMs.median()),
                      listMs[0].median() / gridMs.median(), "form", "bare grid of the same cells");
    report.within(kGridRatio);
    report.comparison(format("save of %d new invoices (median):", fresh), ms(saveMs[0].median()),
                      ms(saveMs[1].median()), saveMs[0].median() / saveMs[1].median(), "form",
                      "a tenth of the invoices");
    report.within(kGrowthRatio);
    return report.finish();
}
