// Times the customer search popup's name search on a million customers and a million ship-to
// addresses: Enter in the search box with a two- and a three-letter text, through the popup as
// a user drives it (the queries, the reading up to the first other name, the grid's fill).
// Run by hand: build/bench/custsearchbench [rows] [samples] [--memory]
//
// Names are three random letters and a number, so a two-letter text matches one name in 676
// (about 1,500 customers and as many addresses on a million rows each). Each search is timed
// beside the same search on a company of a tenth of the rows, and takes at most 15 times its time
// there (medians): it grows no more than linearly with the names it lists, or the benchmark says
// so and fails.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/CustomerSearch.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 15.0;

std::string nameOf(std::mt19937& rng, int i) {
    std::string name;
    for (int k = 0; k < 3; ++k)
        name += char((k == 0 ? 'A' : 'a') + int(rng() % 26));
    return name + " Trading " + std::to_string(i);
}

void build(const QString& path, int rows) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    std::mt19937 rng(20261219);
    sqlite3_stmt* customer = raw.prepare(
        "INSERT INTO customer (uid, uname, tel, contact, zip, city, st) VALUES (?, ?, ?, ?, ?, "
        "'Ames', 'IA')");
    sqlite3_stmt* shipto = raw.prepare(
        "INSERT INTO shipto (uid, custno, shiptoname, tel, contact, zip, city, state) VALUES (?, "
        "?, ?, ?, ?, ?, 'Boone', 'IA')");
    for (int i = 0; i < rows; ++i) {
        const std::string uid = "C" + std::to_string(10000000 + i);
        bindText(customer, 1, uid);
        bindText(customer, 2, nameOf(rng, i));
        bindText(customer, 3, "555-" + std::to_string(1000 + i % 9000));
        bindText(customer, 4, nameOf(rng, i));
        bindText(customer, 5, std::to_string(10000 + int(rng() % 89999)));
        raw.step(customer);
        bindText(shipto, 1, "S" + std::to_string(10000000 + i));
        bindText(shipto, 2, "C" + std::to_string(10000000 + int(rng() % unsigned(rows))));
        bindText(shipto, 3, nameOf(rng, i));
        bindText(shipto, 4, "555-" + std::to_string(1000 + i % 9000));
        bindText(shipto, 5, nameOf(rng, i));
        bindText(shipto, 6, std::to_string(10000 + int(rng() % 89999)));
        raw.step(shipto);
    }
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int rows = options.count(1, 1000000);
    const int samples = options.count(2, 50);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "custsearch.tdb");
    const QString small = company.create("custsearch-small.tdb");
    build(company.path(), rows);
    build(small, std::max(1, rows / 10));
    std::printf("built %d customers and %d ship-to addresses, and a tenth of them, in %.1f s\n",
                rows, rows, double(t.elapsed()) / 1000.0);

    Dialogs::Script script;  // beeps are logged, nothing is shown
    Report report;
    for (const char* typed : {"sm", "smi"}) {
        Samples ms[2];
        int listed[2] = {0, 0}, filled[2] = {0, 0};
        SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                     std::make_unique<clsServer>());
        std::unique_ptr<ar_frmCustSearch> popups[2];
        for (int side = 0; side < 2; ++side) {
            servers.use(side);
            connectDesktop(*desk::gServer, side == 0 ? company.path() : small);
            popups[side] = std::make_unique<ar_frmCustSearch>();
        }
        // The two companies' popups take turns in blocks of searches, so that both meet the
        // machine alike.
        alternate(samples, 10, [&](int side, int begin, int end) {
            servers.use(side);
            auto* box = popups[side]->findChild<QLineEdit*>(QStringLiteral("Text1"));
            auto* grid = popups[side]->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
            for (int i = begin; i < end; ++i) {
                box->setText(QString::fromLatin1(typed));
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                ms[side].add(timed([&] { QApplication::sendEvent(box, &enter); }) * 1000.0);
                listed[side] = grid->maxRows();
                filled[side] += grid->maxRows() > 0;
            }
        });
        for (int side = 0; side < 2; ++side) {
            std::printf("name search \"%s\" on %d rows: %5d rows listed  %s\n", typed,
                        side == 0 ? rows : std::max(1, rows / 10), listed[side],
                        spread(ms[side]).c_str());
            report.equal(format("searches \"%s\" that listed names%s", typed,
                                side == 0 ? "" : " (a tenth of the rows)"),
                         filled[side], samples);
            servers.use(side);
            popups[side].reset();
        }
        report.comparison(
            format("name search \"%s\" on %d rows, %d listed (median):", typed, rows, listed[0]),
            format("%8.2f ms", ms[0].median()), format("%8.2f ms", ms[1].median()),
            ms[0].median() / ms[1].median(), "popup", "a tenth of the rows");
        report.within(kGrowthRatio);
    }
    return report.finish();
}
