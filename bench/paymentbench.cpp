// Measures customer payment posting: payments of ten lines against open invoices through
// Update_Payment, beside the same statements run through the SQLite C API in the same run
// (closing rule, number draw, header, per line the invoice's balance read and written and the
// applied line, one transaction per payment). Run by hand: build/bench/paymentbench [count]

#include <QCoreApplication>
#include <string>
#include <vector>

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
    const int n = argument(argc, argv, 1, 10000);
    ScratchCompany company;
    RawSqlite raw(company.path());
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' WHERE "
        "sourcename = 'no_payment'");
    openInvoices(raw, "soinv", "C1", 'A', kInvoices, kOpen);
    openInvoices(raw, "soinv", "C1", 'B', kInvoices, kOpen);

    // The form's record sets are built before the clock starts: only the posting is measured.
    std::vector<Recordset> headers, details;
    headers.reserve(n);
    details.reserve(n);
    for (int i = 0; i < n; ++i) {
        headers.push_back(paymentHeader(CashPosting::HeaderLayout::Payment, QStringLiteral("C1"),
                                        QStringLiteral("Bench customer"), QStringLiteral("1001")));
        details.push_back(
            paymentLines(i, kLines, kInvoices, QStringLiteral("C1"), QStringLiteral("1001")));
    }

    clsServer server;
    connectServer(server, company.path());
    const auto ours = timePostings(n, "posting failed", [&](int i) {
        QString number = QStringLiteral("Auto No.");
        return server.Update_Payment(number, 1, headers[size_t(i)], details[size_t(i)], 0);
    });
    if (!ours)
        return 1;

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    RawDraw numbers(raw);
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, paysubtype, cardno, "
        "cardholder, expdate, paymentdate, amount, memo, inputdate, inputtime, userid) VALUES "
        "(?, 'PAY', 'C1', 'Bench customer', 'CHECK', NULL, '1001', NULL, NULL, '2025-06-10', 10, "
        "NULL, '2025-06-10', '09:00:00', 'BENCH')");
    sqlite3_stmt* invoice = raw.prepare("SELECT balance FROM soinv WHERE invno = ?");
    sqlite3_stmt* settle = raw.prepare("UPDATE soinv SET balance = ?, payflag = ? WHERE invno = ?");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, paytype, paysubtype, cardno, invno, balance, "
        "amount, custno, dc, invdate, duedate, dcdate, terms, dcpercent, paydate, payflag, type) "
        "VALUES (?, ?, 'CHECK', NULL, '1001', ?, 1, 1, 'C1', 0, '2025-06-01', '2025-07-01', "
        "'2025-06-11', 'NET30', 0, '2025-06-10', 0, 'PAY')");

    raw.exec("UPDATE no_setup SET nnextno = '1000000' WHERE sourcename = 'no_payment'");
    const double rawTime = timed([&] {
        for (int i = 0; i < n; ++i) {
            raw.exec("BEGIN IMMEDIATE");
            raw.run(closing);
            const std::string number = std::to_string(numbers.draw("no_payment").counter);
            bindText(header, 1, number);
            raw.run(header);
            for (int l = 0; l < kLines; ++l) {
                const std::string inv = invoiceNo('B', (i * kLines + l) % kInvoices);
                settleInvoice(raw, invoice, settle, inv, 1);
                bindText(line, 1, number);
                bindText(line, 2, keyOf(number, l + 1, 5));
                bindText(line, 3, inv);
                raw.run(line);
            }
            raw.exec("COMMIT");
        }
    });
    printRates(format("%d payments of %d lines:", n, kLines), n, *ours, rawTime, "payments");
    return 0;
}
