// Measures the posting library's numbering and locks against the bare statements run through
// the SQLite C API in the same run: (a) drawing numbers, each in its own transaction, (b) taking
// and releasing a record lock. Run by hand: build/bench/serverbench [--memory] [count]
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

using namespace bench;

}  // namespace

// Both sides write to the same tables through separate connections but keep to their own rows:
// no_salesorder and "so" for the library, no_payment and "po" for the C API. That lets each side's
// work be counted apart afterwards.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    // Both counters must start at 1 before any draw, because the check after the draws expects n +
    // 1: with n = 10000 the stored next number has to be 10001.
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename IN ('no_salesorder', "
        "'no_payment')");

    clsServer server;
    connectServer(server, company.path());
    Report report;

    // (a) numbers: the library draws sales order numbers, the raw side payment numbers.
    RawDraw numbers(raw);
    // Slot 0 belongs to the library, slot 1 to the raw side; lockSteps below is laid out the same
    // way.
    long long drawnNumbers[2] = {0, 0};
    const auto draws = takeTurns(n, [&](Side side, int begin, int end) -> std::optional<double> {
        if (side == Side::Library)
            return timed([&] {
                // A draw counts only when the library returns a non-empty number, so a failed one
                // leaves the total below n.
                for (int i = begin; i < end; ++i)
                    drawnNumbers[0] +=
                        !server.Gets_NextNo(QStringLiteral("no_salesorder")).isEmpty();
            });
        return timed([&] {
            for (int i = begin; i < end; ++i) {
                // IMMEDIATE takes SQLite's write lock at the start instead of at the first write.
                // Committing inside the loop makes each number pay for its own transaction and
                // leaves none open when the library's turn comes.
                raw.exec("BEGIN IMMEDIATE");
                numbers.draw("no_payment");
                raw.exec("COMMIT");
                // This counts loop passes; the comparison of nnextno with n + 1 below shows that
                // the draws reached the table.
                ++drawnNumbers[1];
            }
        });
    });
    for (Side side : {Side::Library, Side::Raw}) {
        const bool ours = side == Side::Library;
        const std::string who = sideName(side);
        report.equal(who + ": numbers drawn", drawnNumbers[ours ? 0 : 1], n);
        report.equal(who + ": its source's next number moved on by each draw",
                     raw.count(std::string("SELECT nnextno FROM no_setup WHERE sourcename = '") +
                               (ours ? "no_salesorder" : "no_payment") + "'"),
                     n + 1);
    }

    // (b) lock take and release: the library on sales orders, the raw side on purchase orders.
    sqlite3_stmt* find =
        raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");
    // Prepared once and reused, so the timed blocks don't include compiling the SQL.
    sqlite3_stmt* insert = raw.prepare(
        "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, formname, computername, "
        "username, lockedtime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* remove = raw.prepare("DELETE FROM locktable WHERE lockid = ?");
    long long lockSteps[2] = {0, 0};
    const auto locks = takeTurns(n, [&](Side side, int begin, int end) -> std::optional<double> {
        if (side == Side::Library)
            return timed([&] {
                for (int i = begin; i < end; ++i) {
                    const QString key = QString::number(i);
                    // Mode 1 takes the lock and mode 2 releases it, so the order matters. An empty
                    // answer means success, and each key adds 2 when both calls succeed.
                    for (int mode : {1, 2})
                        lockSteps[0] +=
                            server
                                .Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                                           QStringLiteral("Sales Order Entry"), key, mode,
                                           QStringLiteral("PC1"), QStringLiteral("ANN"))
                                .isEmpty();
                }
            });
        return timed([&] {
            for (int i = begin; i < end; ++i) {
                const std::string key = std::to_string(i);
                // Insert and delete bind the same id: for i = 7, step 0 adds the row "po7" and
                // step 1 removes it.
                const std::string id = "po" + key;
                for (int step = 0; step < 2; ++step) {
                    raw.exec("BEGIN IMMEDIATE");
                    sqlite3_bind_text(find, 1, "po", -1, SQLITE_STATIC);
                    sqlite3_bind_text(find, 2, key.c_str(), -1, SQLITE_TRANSIENT);
                    while (sqlite3_step(find) == SQLITE_ROW) {
                    }
                    // SQLite refuses new bindings on a statement that has been stepped and not
                    // reset, so the next pass depends on this.
                    sqlite3_reset(find);
                    sqlite3_stmt* s = step == 0 ? insert : remove;
                    // The lock id is parameter 1 in both statements, so one bind serves either
                    // step.
                    sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                    if (step == 0) {
                        const char* values[] = {
                            "po",  "Purchase Order No.", key.c_str(), "Purchase Order Entry", "PC1",
                            "ANN", "2025-06-02 09:00:00"};
                        // Parameter 1 is already bound, hence the offset: values[0] goes to
                        // parameter 2 and values[6] to parameter 8.
                        for (int v = 0; v < 7; ++v)
                            sqlite3_bind_text(s, v + 2, values[v], -1, SQLITE_TRANSIENT);
                    }
                    raw.step(s);
                    // Reads the row count of the insert or delete just run, so it must come before
                    // any other write on this connection. A delete that matches nothing adds 0.
                    lockSteps[1] += sqlite3_changes(raw.db) == 1;
                    raw.exec("COMMIT");
                }
            }
        });
    });
    for (Side side : {Side::Library, Side::Raw}) {
        const bool ours = side == Side::Library;
        const std::string who = sideName(side);
        // Two steps per key, so n = 10000 expects 20000; the LL does the multiplication in long
        // long.
        report.equal(who + ": locks taken and released", lockSteps[ours ? 0 : 1], 2LL * n);
        report.equal(who + ": locks left behind",
                     raw.count(std::string("SELECT COUNT(*) FROM locktable WHERE tablename = '") +
                               (ours ? "so" : "po") + "'"),
                     0);
    }

    report.rates(format("%-30s", "(a) number draws"), n, *draws, "ops", 9);
    report.within(2.5);
    report.rates(format("%-30s", "(b) lock take and release"), n, *locks, "ops", 9);
    report.within(2.5);
    return report.finish();
}
