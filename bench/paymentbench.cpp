// Measures customer payment posting: payments of ten lines against open invoices through
// Update_Payment, beside the same statements run through the SQLite C API in the same run
// (closing rule, number draw, header, per line the invoice's balance read and written and the
// applied line, one transaction per payment). Run by hand: build/bench/paymentbench [--memory]
// [count]
// The C API binds every value it writes, as the library does, with the same types.
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CashBench.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

constexpr int kLines = 10;
constexpr int kInvoices = 1000;
constexpr double kOpen = 1e9;

using namespace bench;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' WHERE "
        "sourcename = 'no_payment'");
    // The library pays the A invoices, the raw side the B invoices.
    openInvoices(raw, "soinv", "C1", 'A', kInvoices, kOpen);
    openInvoices(raw, "soinv", "C1", 'B', kInvoices, kOpen);
    SharedSource numbers(raw, "no_payment");

    clsServer server;
    connectServer(server, company.path());

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    RawDraw draw(raw);
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, paysubtype, cardno, "
        "cardholder, expdate, paymentdate, amount, memo, inputdate, inputtime, userid) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* invoice = raw.prepare("SELECT balance FROM soinv WHERE invno = ?");
    sqlite3_stmt* settle = raw.prepare("UPDATE soinv SET balance = ?, payflag = ? WHERE invno = ?");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, paytype, paysubtype, cardno, invno, balance, "
        "amount, custno, dc, invdate, duedate, dcdate, terms, dcpercent, paydate, payflag, type) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto rawPayment = [&](int i) {
        raw.exec("BEGIN IMMEDIATE");
        raw.run(closing);
        const std::string number = std::to_string(draw.draw("no_payment").counter);
        bindAll(header, number, "PAY", "C1", "Bench customer", "CHECK", nullptr, "1001", nullptr,
                nullptr, "2025-06-10", 10.0, nullptr, "2025-06-10", "09:00:00", "BENCH");
        raw.run(header);
        for (int l = 0; l < kLines; ++l) {
            const std::string inv = invoiceNo('B', (i * kLines + l) % kInvoices);
            settleInvoice(raw, invoice, settle, inv, 1);
            bindAll(line, number, keyOf(number, l + 1, 5), "CHECK", nullptr, "1001", inv, 1.0, 1.0,
                    "C1", 0.0, "2025-06-01", "2025-07-01", "2025-06-11", "NET30", 0.0, "2025-06-10",
                    0, "PAY");
            raw.run(line);
        }
        raw.exec("COMMIT");
    };

    // Each payment's record sets are made just before it is posted, outside the time: only the
    // posting is measured.
    const auto turns = takeMadePostingTurns(
        n, numbers, "posting failed", [](int i) { return customerPayment(i, kLines, kInvoices); },
        [&](int, const PaymentForm& made) {
            QString number = QStringLiteral("Auto No.");
            return server.Update_Payment(number, 1, made.header, made.lines, 0);
        },
        [&](int begin, int end) { return timedEach(begin, end, rawPayment); });
    if (!turns)
        return 1;

    Report report;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const char prefix = side == Side::Library ? 'A' : 'B';
        report.equal(who + ": payment numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": payment headers in its number blocks",
                     raw.count("SELECT COUNT(*) FROM arpayheader WHERE " +
                               numbers.inRange(side, "transnum")),
                     n);
        report.equal(
            who + ": applied lines in its number blocks",
            raw.count("SELECT COUNT(*) FROM arpay WHERE " + numbers.inRange(side, "transnum")),
            (long long)n * kLines);
        report.near(who + ": balance its invoices were lowered by",
                    raw.number(format("SELECT SUM(%f - balance) FROM soinv WHERE invno LIKE '%c%%'",
                                      kOpen, prefix)),
                    double(n) * kLines);
    }
    report.rates(format("%d payments of %d lines:", n, kLines), n, *turns, "payments");
    report.within(1.25);
    return report.finish();
}
