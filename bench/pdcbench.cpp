// Measures the conversion of post-dated checks into payments: one Update_PostdateCheckConvert
// call over 1,000 checks of five lines, in rounds, beside the same statements run through the
// SQLite C API in the same run (per check the header read, the number draw, the closing rule, the
// lock release, the header renamed, its lines read and per line the invoice read and written and
// the line renamed; one transaction for all). Run by hand: build/bench/pdcbench [--memory] [checks]
// [rounds]
// The C API binds every value it writes, as the library does, with the same types.
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "CashBench.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "server/PostdatedChecks.h"

namespace {

constexpr int kLines = 5;
constexpr int kInvoices = 1000;
constexpr double kOpen = 1e9;

using namespace bench;

std::string lineKey(const std::string& number, int line) {
    return keyOf(number, line, 5);
}

// Stored post-dated checks "<prefix><round>-<i>" of five lines on the invoices of the prefix.
std::vector<std::string> storeChecks(RawSqlite& raw, char prefix, int round, int n) {
    std::vector<std::string> numbers;
    raw.exec("BEGIN");
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, cardno, paymentdate, "
        "amount, memo, inputdate, inputtime, userid) VALUES (?, 'PDC', 'C1', 'Bench customer', "
        "'CHECK', '1001', '2025-07-01', 5, 'memo', '2025-06-10', '09:00:00', 'BENCH')");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, type, paytype, cardno, invno, balance, amount, "
        "custno, dc, invdate, duedate, dcdate, terms, dcpercent, paydate, payflag) VALUES (?, ?, "
        "'PDC', 'CHECK', '1001', ?, 1, 1, 'C1', 0, '2025-06-01', '2025-07-01', '2025-06-11', "
        "'NET30', 0, '2025-07-01', 0)");
    for (int i = 0; i < n; ++i) {
        const std::string number =
            std::string(1, prefix) + std::to_string(round) + "-" + std::to_string(i);
        numbers.push_back(number);
        bindText(header, 1, number);
        raw.run(header);
        for (int l = 0; l < kLines; ++l) {
            bindText(line, 1, number);
            bindText(line, 2, lineKey(number, l + 1));
            bindText(line, 3, invoiceNo(prefix, (i * kLines + l) % kInvoices));
            raw.run(line);
        }
    }
    raw.exec("COMMIT");
    return numbers;
}

Recordset conversionRecord(const std::vector<std::string>& numbers) {
    Recordset r = PostdatedChecks::pdcConvertRecord();
    for (const std::string& n : numbers) {
        r.addNew();
        r.setValue(u"transnum", QString::fromStdString(n));
        r.setValue(u"Paymentdate", QDate(2025, 7, 15));
        r.setValue(u"inputdate", QDate(2025, 7, 15));
        r.setValue(u"inputtime", QTime(16, 0));
        r.setValue(u"userid", QStringLiteral("BENCH"));
        r.update();
    }
    return r;
}

struct RawConversion {
    RawSqlite& raw;
    sqlite3_stmt* header;
    RawDraw numbers;
    sqlite3_stmt* closing;
    sqlite3_stmt* locks;
    sqlite3_stmt* rename;
    sqlite3_stmt* lines;
    sqlite3_stmt* invoice;
    sqlite3_stmt* pay;
    sqlite3_stmt* renameLine;

    explicit RawConversion(RawSqlite& r)
        : raw(r),
          header(r.prepare("SELECT transnum FROM arpayheader WHERE transnum = ? AND type = ?")),
          numbers(r, "SELECT nnextno FROM no_setup WHERE sourcename = ?"),
          closing(r.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1")),
          locks(r.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?")),
          rename(r.prepare("UPDATE arpayheader SET transnum = ?, paymentdate = ?, inputdate = ?, "
                           "inputtime = ?, type = ?, userid = ? WHERE transnum = ? AND type = ?")),
          lines(r.prepare("SELECT transnumseq, invno, amount, dc FROM arpay WHERE transnum = ? "
                          "AND type = ? ORDER BY transnumseq")),
          invoice(r.prepare("SELECT balance, cm FROM soinv WHERE invno = ?")),
          pay(r.prepare("UPDATE soinv SET balance = ?, cm = ?, payflag = ? WHERE invno = ?")),
          renameLine(r.prepare("UPDATE arpay SET transnum = ?, transnumseq = ?, paydate = ?, "
                               "payflag = 0, type = ? WHERE transnum = ? AND transnumseq = ? AND "
                               "type = ?")) {}

    void run(const std::vector<std::string>& checks) {
        raw.exec("BEGIN IMMEDIATE");
        for (const std::string& c : checks) {
            bindAll(header, c, "PDC");
            raw.run(header);
            const std::string number = std::to_string(numbers.draw("no_payment").counter);
            raw.run(closing);
            bindText(locks, 1, "arpay");
            bindText(locks, 2, c);
            raw.run(locks);
            bindAll(rename, number, "2025-07-15", "2025-07-15", "16:00:00", "PAY", "BENCH", c,
                    "PDC");
            raw.run(rename);
            struct Line {
                std::string key, invno;
                double applied;
            };
            std::vector<Line> ls;
            bindAll(lines, c, "PDC");
            while (sqlite3_step(lines) == SQLITE_ROW)
                ls.push_back({columnText(lines, 0), columnText(lines, 1),
                              sqlite3_column_double(lines, 2) + sqlite3_column_double(lines, 3)});
            sqlite3_reset(lines);
            int position = 0;
            for (const Line& l : ls) {
                bindText(invoice, 1, l.invno);
                raw.row(invoice);
                const double balance = sqlite3_column_double(invoice, 0) - l.applied;
                const double cm = sqlite3_column_double(invoice, 1) - l.applied;
                sqlite3_reset(invoice);
                sqlite3_bind_double(pay, 1, balance);
                sqlite3_bind_double(pay, 2, cm);
                sqlite3_bind_int(pay, 3, balance == 0 ? 3 : 0);
                bindText(pay, 4, l.invno);
                raw.run(pay);
                bindAll(renameLine, number, lineKey(number, ++position), "2025-07-15", "PAY", c,
                        l.key, "PDC");
                raw.run(renameLine);
            }
        }
        raw.exec("COMMIT");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 1000);
    const int rounds = std::max(kBlocks, options.count(2, kBlocks));
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' WHERE "
        "sourcename = 'no_payment'");
    // The library converts checks on the A invoices, the raw side on the B invoices.
    openInvoices(raw, "soinv", "C1", 'A', kInvoices, kOpen, true);
    openInvoices(raw, "soinv", "C1", 'B', kInvoices, kOpen, true);
    SharedSource numbers(raw, "no_payment");

    clsServer server;
    connectServer(server, company.path());
    RawConversion rawConversion(raw);
    // One round is one conversion of n checks; the sides take turns round by round.
    const auto turns =
        takeRounds(rounds, numbers, [&](Side side, int round) -> std::optional<double> {
            // The checks and the form's record set are made before the clock starts.
            if (side == Side::Library) {
                const Recordset record = conversionRecord(storeChecks(raw, 'A', round, n));
                return timePostings(1, "conversion failed", [&](int) {
                    return server.Update_PostdateCheckConvert(record);
                });
            }
            const std::vector<std::string> checks = storeChecks(raw, 'B', round, n);
            return timed([&] { rawConversion.run(checks); });
        });
    if (!turns)
        return 1;

    Report report;
    const long long converted = (long long)n * rounds;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const char prefix = side == Side::Library ? 'A' : 'B';
        const std::string inRange = numbers.inRange(side, "transnum");
        report.equal(who + ": payment numbers drawn", numbers.drawn(side), converted);
        report.equal(
            who + ": payments in its number blocks",
            raw.count("SELECT COUNT(*) FROM arpayheader WHERE type = 'PAY' AND " + inRange),
            converted);
        report.equal(who + ": payment lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM arpay WHERE type = 'PAY' AND " + inRange),
                     converted * kLines);
        report.equal(who + ": its post-dated checks left unconverted",
                     raw.count(format("SELECT COUNT(*) FROM arpayheader WHERE type = 'PDC' AND "
                                      "transnum LIKE '%c%%'",
                                      prefix)),
                     0);
        report.near(who + ": balance its invoices were lowered by",
                    raw.number(format("SELECT SUM(%f - balance) FROM soinv WHERE invno LIKE '%c%%'",
                                      kOpen, prefix)),
                    double(converted) * kLines);
    }
    report.perOne(format("%d post-dated checks of %d lines in one conversion (mean of %d):", n,
                         kLines, rounds),
                  rounds, *turns, "%.3f s", 1.0);
    report.within(1.25);
    return report.finish();
}
