// Times the lookup window's page moves on a customer table of a million rows: page down and
// page up from many start keys, by number and by name, each a fresh window over the desktop's
// server object with the stored definitions of the empty company database. The window is
// built and listed outside the timing; each timed move is one fetch of 15 rows by key.
// Run by hand: build/bench/lookupbench [rows] [moves]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "RawSqlite.h"
#include "common/lookup/mm_lookup.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using bench::check;
using Raw = bench::RawSqlite;

void build(const QString& path, int rows) {
    schema::createCompanyDatabase(path);
    Raw raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* insert = raw.prepare("INSERT INTO customer (uid, uname, tel) VALUES (?, ?, ?)");
    static const char* const names[] = {"Smith", "Jones", "O'Neil", "Brown", "Lee", "Garcia"};
    for (int i = 0; i < rows; ++i) {
        const QByteArray uid =
            (u'C' + QString::number(i * 7919 % rows).rightJustified(7, u'0')).toUtf8();
        const QByteArray name =
            (QString::fromLatin1(names[i % 6]) + QStringLiteral(" %1").arg(i % 1000)).toUtf8();
        sqlite3_bind_text(insert, 1, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "555-0100", -1, SQLITE_STATIC);
        check(sqlite3_step(insert), raw.db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
}

void report(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("%-36s moves %5zu  mean %7.3f ms  median %7.3f ms  p99 %7.3f ms  max %7.3f ms\n",
                what, ms.size(), sum / double(ms.size()), ms[ms.size() / 2],
                ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 500;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lookup.tdb"));
    QElapsedTimer t;
    t.start();
    build(path, rows);
    std::printf("built %d customers in %.1f s\n", rows, double(t.elapsed()) / 1000.0);

    clsServer server;
    server.setDataSource(path);
    server.Get_ConnStatus(false);
    Dialogs::Script script;  // beeps are logged, nothing is shown

    std::mt19937 rng(20261218);
    const auto time = [&](const char* what, const char* lookupName, bool byName, int movement) {
        std::vector<double> ms;
        for (int i = 0; i < moves; ++i) {
            const int n = int(rng() % unsigned(rows));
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
                ms.push_back(elapsed);
        }
        report(what, ms);
        return 0;
    };
    int failed = 0;
    failed |= time("page down by number", "cust_lookupByCustNo-001", false, 4);
    failed |= time("page up by number", "cust_lookupByCustNo-001", false, 1);
    failed |= time("page down by name", "cust_lookupByCustName-001", true, 4);
    failed |= time("page up by name", "cust_lookupByCustName-001", true, 1);
    return failed;
}
