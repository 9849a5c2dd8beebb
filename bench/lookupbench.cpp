// Times the lookup window's page moves on a customer table of a million rows: page down and
// page up from many start keys, by number and by name, each a fresh window over the desktop's
// server object with the stored definitions of the empty company database. The window is
// built and listed outside the timing; each timed move is one fetch of 15 rows by key.
// Checks that every move fetched a page. Run by hand: build/bench/lookupbench [rows] [moves]
// (rows from 10,000)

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
    raw.exec("ANALYZE");
}

void report(const char* what, Samples& ms) {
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
    build(company.path(), rows);
    std::printf("built %d customers in %.1f s\n", rows, double(t.elapsed()) / 1000.0);

    clsServer server;
    connectServer(server, company.path());
    Dialogs::Script script;  // beeps are logged, nothing is shown

    std::mt19937 rng(20261218);
    const auto time = [&](const char* what, const char* lookupName, bool byName, int movement) {
        Samples ms;
        for (int i = 0; i < moves; ++i) {
            // Start keys with a page above and two below, so every move has a page to fetch
            // whatever the table's size.
            const int n = 16 + int(rng() % unsigned(rows - 47));
            const QString startId =
                byName ? QString() : u'C' + QString::number(n).rightJustified(7, u'0');
            const QString startDesc = byName ? QStringLiteral("Lee %1").arg(n % 1000) : QString();
            lookup::mm_lookup dlg(lookup::sourceOf(server));
            dlg.set_InitialArgumentImport(QString::fromLatin1(lookupName), startId,
                                          byName ? startDesc : QString(), {});
            dlg.Form_Activate();
            QElapsedTimer move;
            move.start();
            dlg.doscroll(movement);
            const double elapsed = double(move.nsecsElapsed()) / 1e6;
            if (dlg.grid()->maxRows() < 16) {
                std::fprintf(stderr, "%s: the move fetched no page\n", what);
                return 1;
            }
            if (i >= 10)  // the first moves warm the cache
                ms.add(elapsed);
        }
        report(what, ms);
        return 0;
    };
    int failed = 0;
    failed |= time("page down by number", "cust_lookupByCustNo-001", false, 4);
    failed |= time("page up by number", "cust_lookupByCustNo-001", false, 1);
    failed |= time("page down by name", "cust_lookupByCustName-001", true, 4);
    failed |= time("page up by name", "cust_lookupByCustName-001", true, 1);
    std::printf("%s\n", failed ? "CHECKS FAILED: a move fetched no page"
                               : "all checks passed: every move fetched a page");
    return failed;
}
