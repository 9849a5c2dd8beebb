// Times the account views: the transaction history by number and by date of a customer with
// 20,000 documents, 20,000 payments and 40,000 applied payment lines, each from one statement
// into its grid; and the customer status inquiry's account summary of a customer with 1,000
// invoices on a company of a million invoices.
// Run by hand: build/bench/accountviewbench [invoices] [samples] [--memory]
//
// Each history fills in under 1 s and the summary answers in under 50 ms, or the benchmark says
// so and fails.

#include <QApplication>
#include <QLabel>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/AccountHistory.h"
#include "desktop/ar/AccountSummary.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kHistoryLimitMs = 1000.0;
constexpr double kSummaryLimitMs = 50.0;
constexpr int kBigDocuments = 20000;
constexpr int kCustomers = 1000;

std::string dateOf(int day) {
    const QDate d = QDate(2020, 1, 1).addDays(day % 2400);
    return d.toString(Qt::ISODate).toStdString();
}

void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* customer = raw.prepare("INSERT INTO customer (uid, uname) VALUES (?, ?)");
    for (int c = 0; c < kCustomers; ++c) {
        bindAll(customer, "C" + std::to_string(1000 + c), "Customer " + std::to_string(c));
        raw.step(customer);
    }
    bindAll(customer, std::string("BIG"), std::string("Big Account"));
    raw.step(customer);
    sqlite3_stmt* inv = raw.prepare(
        "INSERT INTO soinv (invno, custno, type, invdate, duedate, total, balance, dc, arinvflag,"
        " sadressname, sono, srcpickno) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 'Dock', 'S1', 'K1')");
    for (int i = 0; i < invoices; ++i) {
        bindAll(inv, "I" + std::to_string(10000000 + i),
                "C" + std::to_string(1000 + i % kCustomers),
                std::string(i % 10 == 0 ? "C/M" : "INV"), dateOf(i), dateOf(i + 30),
                i % 10 == 0 ? -25.0 : 100.0, i % 3 == 0 ? 40.0 : 0.0);
        raw.step(inv);
    }
    // The big account: documents, each paid by one payment of two lines.
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO arpayheader (transnum, custno, type, paymentdate, amount, unappliedamount,"
        " paysubtype, cardno) VALUES (?, 'BIG', 'PAY', ?, 60, 0, 'CHECK', ?)");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, custno, type, invno, paydate, amount, balance,"
        " dc, paysubtype, cardno) VALUES (?, ?, 'BIG', 'PAY', ?, ?, 30, 0, 0, 'CHECK', ?)");
    for (int i = 0; i < kBigDocuments; ++i) {
        const std::string invno = "B" + std::to_string(10000000 + i);
        const std::string pay = "P" + std::to_string(10000000 + i);
        bindAll(inv, invno, std::string("BIG"), std::string("INV"), dateOf(i), dateOf(i + 30),
                100.0, 40.0);
        raw.step(inv);
        bindAll(header, pay, dateOf(i + 5), std::to_string(i));
        raw.step(header);
        for (int k = 0; k < 2; ++k) {
            bindAll(line, pay, std::to_string(k + 1), invno, dateOf(i + 5), std::to_string(i));
            raw.step(line);
        }
    }
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 1000000);
    const int samples = options.count(2, 5);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "accountviews.tdb");
    build(company.path(), invoices);
    std::printf("built %d invoices of %d customers and an account of %d documents in %.1f s\n",
                invoices, kCustomers, kBigDocuments, double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Clock::setForTesting(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    Dialogs::Script script;  // an error box fails at once instead of waiting
    bool failed = false;

    grid::SpreadGrid grid;
    QLabel store[6];
    QLabel* labels[6];
    for (int i = 0; i < 6; ++i)
        labels[i] = &store[i];
    for (const bool byNumber : {true, false}) {
        if (byNumber)
            accounts::setUpByNumberGrid(grid, accounts::Host::Customer);
        else
            accounts::setUpByDateGrid(grid, accounts::Host::Customer);
        Samples ms;
        for (int i = 0; i < samples; ++i)
            ms.add(timed([&] {
                       if (byNumber)
                           accounts::showHistoryByNo(accounts::Host::Customer, "BIG", grid, labels);
                       else
                           accounts::showHistoryByDate(accounts::Host::Customer, "BIG", grid,
                                                       labels);
                   }) *
                   1000.0);
        const int expected = byNumber ? 3 * kBigDocuments : 2 * kBigDocuments;
        std::printf("history by %s: %6d rows  %s\n", byNumber ? "number" : "date  ", grid.maxRows(),
                    spread(ms).c_str());
        if (grid.maxRows() != expected) {
            std::printf("  FAILED: %d rows expected\n", expected);
            failed = true;
        }
        if (ms.median() >= kHistoryLimitMs) {
            std::printf("  FAILED: median above %.0f ms\n", kHistoryLimitMs);
            failed = true;
        }
    }

    Samples ms;
    accounts::AccountSummary summary;
    for (int i = 0; i < samples * 10; ++i)
        ms.add(timed([&] { summary = accounts::readAccountSummary("C1007", Clock::today()); }) *
               1000.0);
    std::printf("account summary (%d invoices of the customer): total %s  %s\n",
                invoices / kCustomers,
                NumberFormat::format(summary.aging.total, u"###,###.00").toUtf8().constData(),
                spread(ms).c_str());
    if (!summary.lastInvoice) {
        std::printf("  FAILED: no last invoice\n");
        failed = true;
    }
    if (ms.median() >= kSummaryLimitMs) {
        std::printf("  FAILED: median above %.0f ms\n", kSummaryLimitMs);
        failed = true;
    }
    desk::gServer.reset();
    return failed ? 1 : 0;
}
