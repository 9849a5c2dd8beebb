// Times the customer master showing a customer on its main tab (the row, the comment, the
// terms and salesperson names, the sums of open credits, post-dated checks and prepayments,
// the memo marker and pop-up check) in a company of a million customers and five million
// invoices, each customer with five invoices and a payment, beside the same in a company of a
// tenth of the customers and invoices.
// Run by hand: build/bench/accountmasterbench [customers] [samples] [--memory]
//
// The median takes at most 3 times the small company's: the showing does not grow with the
// tables, or the benchmark says so and fails. Every showing is checked to be the customer asked.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <random>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/ar_frmcust.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 3.0;
constexpr int kInvoicesPerCustomer = 5;

void build(const QString& path, int customers) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("PRAGMA synchronous=OFF");
    raw.exec("BEGIN");
    const std::string n = std::to_string(customers);
    raw.exec("INSERT OR REPLACE INTO terms (uid, uname) VALUES ('NT', 'No Term')");
    raw.exec("INSERT INTO employee (uid, uname) VALUES ('REP1', 'Ann')");
    raw.exec("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i + 1 < " + n +
             ") INSERT INTO customer (uid, uname, terms, salesperson, credithold, creditlimit, "
             "dcpercent, since) SELECT printf('C%07d', i), printf('Customer %d', i), 'NT', 'REP1', "
             "'N', 5000, i % 3, '2020-01-01' FROM c");
    raw.exec("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i + 1 < " + n +
             ") INSERT INTO m_cust (uid, memo) SELECT printf('C%07d', i), 'Calls on Mondays' "
             "FROM c");
    // Five invoices a customer, every tenth a credit memo, a third still open.
    raw.exec("WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i + 1 < " +
             std::to_string(qint64(customers) * kInvoicesPerCustomer) +
             ") INSERT INTO soinv (invno, custno, type, invdate, duedate, total, balance, payflag, "
             "arinvflag) SELECT printf('I%08d', i), printf('C%07d', i / " +
             std::to_string(kInvoicesPerCustomer) +
             "), CASE WHEN i % 10 = 0 THEN 'C/M' ELSE 'INV' END, '2026-01-05', '2026-02-04', CASE "
             "WHEN i % 10 = 0 THEN -25 ELSE 100 END, CASE WHEN i % 10 = 0 THEN -25 WHEN i % 3 = 0 "
             "THEN 40 ELSE 0 END, 3, 0 FROM d");
    raw.exec("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i + 1 < " + n +
             ") INSERT INTO arpayheader (transnum, custno, type, paymentdate, amount, "
             "unappliedamount) SELECT printf('P%07d', i), printf('C%07d', i), CASE i % 3 WHEN 0 "
             "THEN 'PAY' WHEN 1 THEN 'PDC' ELSE 'PRE' END, '2026-01-10', 60, 10 FROM c");
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int customers = options.count(1, 1000000);
    const int samples = options.count(2, 200);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "accountmaster.tdb");
    const QString small = company.create("accountmaster-small.tdb");
    build(company.path(), customers);
    build(small, std::max(1, customers / 10));
    std::printf("built %d customers and %lld invoices, and a tenth of them, in %.1f s\n", customers,
                qint64(customers) * kInvoicesPerCustomer, double(t.elapsed()) / 1000.0);

    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;  // an error box fails at once instead of waiting
    Report report;
    Samples ms[2];
    const int counts[2] = {customers, std::max(1, customers / 10)};
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    std::unique_ptr<ar_frmcust> forms[2];
    QLineEdit* uids[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectDesktop(*desk::gServer, side == 0 ? company.path() : small);
        forms[side] = std::make_unique<ar_frmcust>();
        uids[side] = forms[side]->findChild<QLineEdit*>(QStringLiteral("txtUid"));
    }
    std::mt19937 rngs[2] = {std::mt19937(20261219), std::mt19937(20261219)};
    int shown[2] = {0, 0};
    // The two companies' forms take turns in blocks of samples, so that both meet the machine
    // alike.
    alternate(samples, 20, [&](int side, int begin, int end) {
        servers.use(side);
        ar_frmcust& form = *forms[side];
        for (int i = begin; i < end; ++i) {
            const QString number = QStringLiteral("C%1").arg(
                int(rngs[side]() % unsigned(counts[side])), 7, 10, QChar(u'0'));
            ms[side].add(timed([&] { form.showscreen(number); }) * 1000.0);
            shown[side] += form.recordShown() && uids[side] && uids[side]->text() == number;
        }
    });
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        const QString credit =
            forms[side]->findChild<QLineEdit*>(QStringLiteral("txtOpenCredit"))->text();
        std::printf("showscreen on tab 0 among %d customers: %s  (last open credit %s)\n",
                    counts[side], spread(ms[side]).c_str(), credit.toUtf8().constData());
        report.equal(format("customers shown among %d, each the one asked", counts[side]),
                     shown[side], samples);
        forms[side].reset();
    }
    report.comparison(format("customer shown among %d (median):", customers),
                      format("%8.2f ms", ms[0].median()), format("%8.2f ms", ms[1].median()),
                      ms[0].median() / ms[1].median(), "form", "a tenth of the customers");
    report.within(kGrowthRatio);
    return report.finish();
}
