// Measures the posting library's numbering and locks against the bare statements run through
// the SQLite C API in the same run: (a) drawing numbers, each in its own transaction, (b) taking
// and releasing a record lock. Run by hand: build/bench/serverbench [count]

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

using namespace bench;

void report(const char* what, int n, double ours, double raw) {
    printRates(format("%-30s", what), n, ours, raw, "ops", 9);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argument(argc, argv, 1, 10000);
    ScratchCompany company;
    RawSqlite raw(company.path());
    raw.exec("UPDATE no_setup SET nmethod = 1 WHERE sourcename IN ('no_salesorder', 'no_payment')");

    clsServer server;
    connectServer(server, company.path());

    // (a) numbers
    const double ourDraws = timed([&] {
        for (int i = 0; i < n; ++i)
            server.Gets_NextNo(QStringLiteral("no_salesorder"));
    });

    RawDraw numbers(raw);
    const double rawDraws = timed([&] {
        for (int i = 0; i < n; ++i) {
            raw.exec("BEGIN IMMEDIATE");
            numbers.draw("no_payment");
            raw.exec("COMMIT");
        }
    });
    report("(a) number draws", n, ourDraws, rawDraws);

    // (b) lock take and release
    const double ourLocks = timed([&] {
        for (int i = 0; i < n; ++i) {
            const QString key = QString::number(i);
            server.Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                             QStringLiteral("Sales Order Entry"), key, 1, QStringLiteral("PC1"),
                             QStringLiteral("ANN"));
            server.Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                             QStringLiteral("Sales Order Entry"), key, 2, QStringLiteral("PC1"),
                             QStringLiteral("ANN"));
        }
    });

    sqlite3_stmt* find =
        raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");
    sqlite3_stmt* insert = raw.prepare(
        "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, formname, computername, "
        "username, lockedtime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* remove = raw.prepare("DELETE FROM locktable WHERE lockid = ?");
    const double rawLocks = timed([&] {
        for (int i = 0; i < n; ++i) {
            const std::string key = std::to_string(i);
            const std::string id = "po" + key;
            for (int step = 0; step < 2; ++step) {
                raw.exec("BEGIN IMMEDIATE");
                sqlite3_bind_text(find, 1, "po", -1, SQLITE_STATIC);
                sqlite3_bind_text(find, 2, key.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(find) == SQLITE_ROW) {
                }
                sqlite3_reset(find);
                sqlite3_stmt* s = step == 0 ? insert : remove;
                sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                if (step == 0) {
                    const char* values[] = {
                        "po",  "Purchase Order No.", key.c_str(), "Purchase Order Entry", "PC1",
                        "ANN", "2025-06-02 09:00:00"};
                    for (int v = 0; v < 7; ++v)
                        sqlite3_bind_text(s, v + 2, values[v], -1, SQLITE_TRANSIENT);
                }
                raw.step(s);
                raw.exec("COMMIT");
            }
        }
    });
    report("(b) lock take and release", n, ourLocks, rawLocks);
    return 0;
}
