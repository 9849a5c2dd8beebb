// Times the account views: the transaction history by number and by date of a customer with
// 20,000 documents, 20,000 payments and 40,000 applied payment lines, each from one statement
// into its grid; and the customer status inquiry's account summary of a customer with 1,000
// invoices on a company of a million invoices; each beside the same for an account of a tenth
// of the documents in the same company.
// Run by hand: build/bench/accountviewbench [invoices] [samples] [--memory]
//
// Each history and the summary take at most 15 times the small account's (medians): they grow
// no more than linearly with the account, or the benchmark says so and fails.

#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <tuple>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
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

// The larger side of each comparison has ten times the documents, so a linear cost gives a ratio
// near 10. The limit leaves half as much again for noise, while a quadratic cost would come out
// near 100.
constexpr double kGrowthRatio = 15.0;
// Sets the size of both history accounts: build() gives SMALL a tenth of it, and the row checks in
// main() multiply the same figure, so a change here carries through to all three.
constexpr int kBigDocuments = 20000;
// Ordinary customers share the invoices evenly, so a million invoices give each 1,000. The summary
// asks for C1007 by name, which exists only while this is at least 8.
constexpr int kCustomers = 1000;

// Turns a running number into an ISO date, starting over after 2400 days: 0 gives 2020-01-01, 2399
// gives 2026-07-27 and 2400 gives 2020-01-01 again. However many documents are built, their dates
// stay in that span.
std::string dateOf(int day) {
    const QDate d = QDate(2020, 1, 1).addDays(day % 2400);
    return d.toString(Qt::ISODate).toStdString();
}

void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    // One transaction holds every insert; without it SQLite would commit each row by itself, over
    // a million times at the default size.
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
    // Customers take invoices in rotation. C1007 gets numbers 7, 1007, 2007 and so on; none is
    // divisible by 10, so all are of type INV for 100, and every third one (2007, 5007) is open
    // with 40. With fewer than 8 invoices it would have none, and the summary check in main()
    // would fail.
    for (int i = 0; i < invoices; ++i) {
        bindAll(inv, "I" + std::to_string(10000000 + i),
                "C" + std::to_string(1000 + i % kCustomers),
                std::string(i % 10 == 0 ? "C/M" : "INV"), dateOf(i), dateOf(i + 30),
                i % 10 == 0 ? -25.0 : 100.0, i % 3 == 0 ? 40.0 : 0.0);
        raw.step(inv);
    }
    // The big account and the small one: documents, each paid by one payment of two lines.
    bindAll(customer, std::string("SMALL"), std::string("Small Account"));
    raw.step(customer);
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO arpayheader (transnum, custno, type, paymentdate, amount, unappliedamount,"
        " paysubtype, cardno) VALUES (?, ?, 'PAY', ?, 60, 0, 'CHECK', ?)");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, custno, type, invno, paydate, amount, balance,"
        " dc, paysubtype, cardno) VALUES (?, ?, ?, 'PAY', ?, ?, 30, 0, 0, 'CHECK', ?)");
    for (const auto& [custno, prefix, documents] :
         {std::tuple{"BIG", "B", kBigDocuments}, std::tuple{"SMALL", "S", kBigDocuments / 10}}) {
        for (int i = 0; i < documents; ++i) {
            const std::string invno = prefix + std::to_string(10000000 + i);
            const std::string pay = std::string("P") + prefix + std::to_string(10000000 + i);
            // The amounts agree with each other: an invoice of 100, less the two payment lines of
            // 30 written below, leaves the balance of 40, and the payment header carries their sum
            // of 60.
            bindAll(inv, invno, std::string(custno), std::string("INV"), dateOf(i), dateOf(i + 30),
                    100.0, 40.0);
            raw.step(inv);
            bindAll(header, pay, std::string(custno), dateOf(i + 5), std::to_string(i));
            raw.step(header);
            for (int k = 0; k < 2; ++k) {
                bindAll(line, pay, std::to_string(k + 1), std::string(custno), invno, dateOf(i + 5),
                        std::to_string(i));
                raw.step(line);
            }
        }
    }
    // A customer of a tenth of an ordinary customer's invoices, for the summary's reference.
    bindAll(customer, std::string("FEW"), std::string("Few Invoices"));
    raw.step(customer);
    // A million invoices give FEW 100 against the 1,000 of C1007. Below 20,000 invoices FEW has
    // just one, and below 10,000 the two customers are less than ten times apart.
    for (int i = 0; i < std::max(1, invoices / kCustomers / 10); ++i) {
        bindAll(inv, "F" + std::to_string(10000000 + i), std::string("FEW"), std::string("INV"),
                dateOf(i), dateOf(i + 30), 100.0, 40.0);
        raw.step(inv);
    }
    // The desktop's connection, opened later in main(), can see the rows only once they are
    // committed.
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform when the application object is constructed, so this has to come
    // first; the offscreen one needs no display.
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

    // The view calls below are handed no connection, so the global server must exist and be
    // connected before the first of them.
    desk::gServer = std::make_unique<clsServer>();
    connectDesktop(*desk::gServer, company.path());
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    // Pins the day passed to the summaries, so that a run does not depend on the calendar.
    // Documents dated by dateOf() after this day, up to July 2026, lie in its future.
    Clock::setForTesting(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    Dialogs::Script script;  // an error box fails at once instead of waiting
    Report report;
    const auto ms = [](double v) { return format("%8.2f ms", v); };

    // One grid takes every history in turn, so it is set up again when the kind changes, outside
    // the timing.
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
        // The big and the small account in turns.
        Samples taken[2];
        int filled[2] = {0, 0};
        for (int i = 0; i < samples; ++i) {
            // Taking turns within each sample lets a slow stretch of the machine fall on both
            // accounts.
            for (int side = 0; side < 2; ++side) {
                const QString account = side == 0 ? QStringLiteral("BIG") : QStringLiteral("SMALL");
                taken[side].add(timed([&] {
                                    if (byNumber)
                                        accounts::showHistoryByNo(accounts::Host::Customer, account,
                                                                  grid, labels);
                                    else
                                        accounts::showHistoryByDate(accounts::Host::Customer,
                                                                    account, grid, labels);
                                }) *
                                1000.0);
                const int documents = side == 0 ? kBigDocuments : kBigDocuments / 10;
                // By number, BIG must fill exactly 60,000 rows, as many as its invoices and their
                // two payment lines each; by date 40,000, as many as its invoices and payments.
                // Rows left over from the previous fill would break the match too.
                filled[side] += grid.maxRows() == (byNumber ? 3 : 2) * documents;
            }
        }
        const char* by = byNumber ? "number" : "date";
        std::printf("history by %-6s of %d documents: %s\n", by, kBigDocuments,
                    spread(taken[0]).c_str());
        std::printf("history by %-6s of %d documents: %s\n", by, kBigDocuments / 10,
                    spread(taken[1]).c_str());
        // A history that came up short would also be quick, so the timing counts only if every
        // sample had its full rows.
        report.equal(format("histories by %s with every row of the big account", by), filled[0],
                     samples);
        report.equal(format("histories by %s with every row of the small account", by), filled[1],
                     samples);
        report.comparison(format("history by %s of %d documents (median):", by, kBigDocuments),
                          ms(taken[0].median()), ms(taken[1].median()),
                          taken[0].median() / taken[1].median(), "views",
                          "a tenth of the documents");
        report.within(kGrowthRatio);
    }

    Samples summaryMs[2];
    int summed[2] = {0, 0};
    // Ten summaries are taken for each history sample, 50 a side by default; the checks below
    // expect the same number.
    for (int i = 0; i < samples * 10; ++i) {
        for (int side = 0; side < 2; ++side) {
            // Declared outside the timed call so that the result can be checked after the clock
            // has stopped.
            accounts::AccountSummary summary;
            summaryMs[side].add(timed([&] {
                                    summary = accounts::readAccountSummary(
                                        side == 0 ? QStringLiteral("C1007") : QStringLiteral("FEW"),
                                        Clock::today());
                                }) *
                                1000.0);
            summed[side] += summary.lastInvoice.has_value();
        }
    }
    std::printf("account summary (%d invoices of the customer): %s\n", invoices / kCustomers,
                spread(summaryMs[0]).c_str());
    std::printf("account summary (%d invoices of the customer): %s\n",
                std::max(1, invoices / kCustomers / 10), spread(summaryMs[1]).c_str());
    report.equal("summaries of the ordinary customer with its last invoice", summed[0],
                 samples * 10);
    report.equal("summaries of the small customer with its last invoice", summed[1], samples * 10);
    // As a global, the server would otherwise outlive main()'s locals, among them the application
    // and the scratch company whose file it has open.
    desk::gServer.reset();
    report.comparison(
        format("account summary of %d invoices among %d (median):", invoices / kCustomers,
               invoices),
        ms(summaryMs[0].median()), ms(summaryMs[1].median()),
        summaryMs[0].median() / summaryMs[1].median(), "summary", "a tenth of the invoices");
    report.within(kGrowthRatio);
    return report.finish();
}
