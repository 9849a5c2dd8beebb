// Times the lookup window's page moves on a customer table of a million rows: page down and
// page up from many start keys, by number and by name, each a fresh window over the desktop's
// server object with the stored definitions of the empty company database. The window is
// built and listed outside the timing; each timed move is one fetch of 15 rows by key.
// Checks that every move fetched a page. Each kind of move is timed beside the same on a table
// of a tenth of the rows and takes at most 3 times its time there (medians): a page is read by
// key, not by the table, or the benchmark says so and fails.
// Run by hand: build/bench/lookupbench [rows] [moves] (rows from 10,000)

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/lookup/mm_lookup.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

void build(const QString& path, int rows) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    static const char* const names[] = {"Smith", "Jones", "O'Neil", "Brown", "Lee", "Garcia"};
    insertCustomers(raw, rows, [](int i) {
        return QString::fromLatin1(names[i % 6]) + QStringLiteral(" %1").arg(i % 1000);
    });
}

void print(const char* what, Samples& ms) {
    std::printf("%-36s moves %5zu  %s\n", what, ms.size(), spread(ms).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argument(argc, argv, 1, 1000000);
    const int moves = argument(argc, argv, 2, 500);
    if (rows < 10000) {
        std::fprintf(stderr, "lookupbench measures tables of 10,000 rows and more\n");
        return 2;
    }
    QElapsedTimer t;
    t.start();
    ScratchCompany company("lookup.tdb");
    const QString small = company.create("lookup-small.tdb");
    build(company.path(), rows);
    build(small, rows / 10);
    std::printf("built %d customers, and a tenth of them, in %.1f s\n", rows,
                double(t.elapsed()) / 1000.0);

    Dialogs::Script script;  // beeps are logged, nothing is shown
    Report report;
    std::mt19937 rng(20261218);
    // The median of moves page moves from random start keys on a table of count rows, and how
    // many fetched a page.
    const auto time = [&](clsServer& server, int count, const char* lookupName, bool byName,
                          int movement, int& fetched) {
        Samples ms;
        for (int i = 0; i < moves; ++i) {
            // Start keys with a page above and two below, so every move has a page to fetch
            // whatever the table's size.
            const int n = 16 + int(rng() % unsigned(count - 47));
            const QString startId =
                byName ? QString() : u'C' + QString::number(n).rightJustified(7, u'0');
            const QString startDesc = byName ? QStringLiteral("Lee %1").arg(n % 1000) : QString();
            lookup::mm_lookup dlg(lookup::sourceOf(server));
            dlg.set_InitialArgumentImport(QString::fromLatin1(lookupName), startId,
                                          byName ? startDesc : QString(), {});
            dlg.Form_Activate();
            const double elapsed = timed([&] { dlg.doscroll(movement); }) * 1000.0;
            fetched += dlg.grid()->maxRows() >= 16;
            if (i >= 10)  // the first moves warm the cache
                ms.add(elapsed);
        }
        return ms;
    };
    struct Move {
        const char* what;
        const char* lookupName;
        bool byName;
        int movement;
    };
    const Move kinds[] = {{"page down by number", "cust_lookupByCustNo-001", false, 4},
                          {"page up by number", "cust_lookupByCustNo-001", false, 1},
                          {"page down by name", "cust_lookupByCustName-001", true, 4},
                          {"page up by name", "cust_lookupByCustName-001", true, 1}};
    clsServer large;
    connectServer(large, company.path());
    clsServer tenth;
    connectServer(tenth, small);
    for (const Move& m : kinds) {
        int fetched[2] = {0, 0};
        Samples ours = time(large, rows, m.lookupName, m.byName, m.movement, fetched[0]);
        Samples other = time(tenth, rows / 10, m.lookupName, m.byName, m.movement, fetched[1]);
        print(m.what, ours);
        print((std::string(m.what) + " (a tenth)").c_str(), other);
        report.equal(format("%s: moves that fetched a page", m.what), fetched[0], moves);
        report.equal(format("%s: moves that fetched a page on a tenth", m.what), fetched[1], moves);
        report.comparison(format("%s on %d rows (median):", m.what, rows),
                          format("%8.3f ms", ours.median()), format("%8.3f ms", other.median()),
                          ours.median() / other.median(), "lookup", "a tenth of the rows");
        report.within(3.0);
    }
    return report.finish();
}
