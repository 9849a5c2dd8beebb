// Times the customer payment window listing the open invoices of a customer with 5,000 of them
// in a company of a million invoices, and Auto Apply over the listed rows, each beside the same
// for a customer with a tenth of the open invoices.
// Run by hand: build/bench/cashgridbench [invoices] [samples] [--memory]
//
// The listing and Auto Apply take at most 20 times the small customer's (medians): they grow no
// more than linearly with the customer's invoices, or the benchmark says so and fails.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ar/ar_frmqkPay.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 20.0;
constexpr int kOpenOfOne = 5000;
constexpr int kOpenOfSmall = kOpenOfOne / 10;
constexpr int kCustomers = 20000;

void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("PRAGMA synchronous=OFF");
    raw.exec("BEGIN");
    raw.exec("INSERT INTO terms (uid, uname, dc) VALUES ('2P10', '2% 10', 2)");
    raw.exec("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i + 1 < " +
             std::to_string(kCustomers) +
             ") INSERT INTO customer (uid, uname) SELECT printf('C%05d', i), printf('Customer "
             "%d', i) FROM c");
    raw.exec("INSERT INTO customer (uid, uname) VALUES ('BIG', 'Big Buyer'), ('SMALL', 'Small')");
    // The big customer's open invoices, with terms; everyone else's spread, a third open.
    raw.exec("WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i + 1 < " +
             std::to_string(kOpenOfOne) +
             ") INSERT INTO soinv (invno, custno, type, invdate, duedate, dcdate, terms, total, "
             "balance, cm, payflag) SELECT printf('B%07d', i), 'BIG', 'INV', date('2026-01-01', "
             "'+' || (i % 300) || ' days'), '2027-01-01', '2026-01-10', '2P10', 100, 100, 0, 0 "
             "FROM d");
    raw.exec("WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i + 1 < " +
             std::to_string(kOpenOfSmall) +
             ") INSERT INTO soinv (invno, custno, type, invdate, duedate, dcdate, terms, total, "
             "balance, cm, payflag) SELECT printf('S%07d', i), 'SMALL', 'INV', date('2026-01-01', "
             "'+' || (i % 300) || ' days'), '2027-01-01', '2026-01-10', '2P10', 100, 100, 0, 0 "
             "FROM d");
    raw.exec("WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i + 1 < " +
             std::to_string(invoices - kOpenOfOne - kOpenOfSmall) +
             ") INSERT INTO soinv (invno, custno, type, invdate, duedate, total, balance, cm, "
             "payflag) SELECT printf('I%08d', i), printf('C%05d', i % " +
             std::to_string(kCustomers) +
             "), 'INV', '2026-01-05', '2026-02-04', 100, CASE WHEN i % 3 = 0 THEN 40 ELSE 0 END, "
             "0, 0 FROM d");
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 1000000);
    const int samples = options.count(2, 10);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "cashgrid.tdb");
    build(company.path(), invoices);
    std::printf("built %d invoices in %.1f s\n", invoices, double(t.elapsed()) / 1000.0);

    desk::gServer = std::make_unique<clsServer>();
    connectDesktop(*desk::gServer, company.path());
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;  // an error box fails at once instead of waiting
    script.acknowledgeOkBoxes();
    ar_frmqkPay form;
    auto* custNo = form.findChild<QLineEdit*>(QStringLiteral("txtCustNo"));
    auto* amount = form.findChild<QLineEdit*>(QStringLiteral("txtAmount"));
    Report report;
    // The big and the small customer in turns.
    Samples listing[2], applying[2];
    int done[2] = {0, 0};
    for (int i = 0; i < samples; ++i) {
        for (int side = 0; side < 2; ++side) {
            const int open = side == 0 ? kOpenOfOne : kOpenOfSmall;
            form.doadd();
            custNo->setText(side == 0 ? QStringLiteral("BIG") : QStringLiteral("SMALL"));
            listing[side].add(timed([&] { form.txtCustNo_LostFocus(); }) * 1000.0);
            amount->setText(QStringLiteral("600000"));
            form.txtAmount_LostFocus();
            applying[side].add(timed([&] { form.paymentGrid()->btnAutoApply_Click(); }) * 1000.0);
            done[side] += form.paymentGrid()->rows() == open &&
                          form.paymentGrid()->applied() == Money::fromDouble(100.0 * open);
            script.answer(MsgAnswer::Yes);
            form.btnCancel_Click();
        }
    }
    for (int side = 0; side < 2; ++side) {
        const int open = side == 0 ? kOpenOfOne : kOpenOfSmall;
        std::printf("%d open invoices listed: %s\n", open, spread(listing[side]).c_str());
        std::printf("auto apply over %d: %s\n", open, spread(applying[side]).c_str());
        report.equal(format("payments of %d open invoices listed and applied in full", open),
                     done[side], samples);
    }
    desk::gServer.reset();
    const auto ms = [](double v) { return format("%8.1f ms", v); };
    report.comparison(format("%d open invoices listed among %d (median):", kOpenOfOne, invoices),
                      ms(listing[0].median()), ms(listing[1].median()),
                      listing[0].median() / listing[1].median(), "form", "a tenth of the invoices");
    report.within(kGrowthRatio);
    report.comparison(format("auto apply over %d (median):", kOpenOfOne), ms(applying[0].median()),
                      ms(applying[1].median()), applying[0].median() / applying[1].median(), "form",
                      "a tenth of the invoices");
    report.within(kGrowthRatio);
    return report.finish();
}
