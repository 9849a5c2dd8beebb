// The pick ticket generation over many open orders: the run that reads the orders and builds
// the batch beside the batch posting alone; then the pick ticket form showing a ticket of 1,000
// lines beside one of a tenth of the lines.
//   pickrunbench [orders] [--memory]     (10,000 orders of 10 lines by default)
//
// The whole run takes at most three times the posting, and the showing at most 15 times the
// small ticket's (median), or the benchmark says so and fails. The tickets posted and the lines
// and total shown are checked.
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "base/Connection.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/PickAllocation.h"
#include "desktop/so/PickTicketRun.h"
#include "desktop/so/so_frmPickticket.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

// Fills a scratch company with items and open orders, times the build of the pick ticket batch and
// its posting separately, then stores two tickets of different size and times the form showing
// each in turn. The batch built in the first step is what the second one posts, so the two must
// run in that order. Content checks go into the same report as the time ratios, and that report
// supplies the exit code.
int main(int argc, char** argv) {
    // Qt picks its platform plugin when the QApplication is constructed, so the variable has to be
    // set before it; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options(argc, argv);
    const int orders = options.count(1, 10000);
    constexpr int kLines = 10;
    constexpr int kItems = 200;
    bench::ScratchCompany company(options);
    clsServer server;
    bench::connectServer(server, company.path());
    server.setIdentity(QStringLiteral("PC1"), QStringLiteral("BENCH"));
    Connection& db = server.connection();
    // One transaction holds the whole setup, 110,201 inserts at the default size; outside it
    // SQLite would commit each one by itself.
    db.begin();
    db.execute(QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')"));
    for (int i = 0; i < kItems; ++i)
        db.execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, socut) VALUES "
                                  "(?, '', '', 100, 0)"),
                   {QStringLiteral("I%1").arg(i)});
    for (int o = 0; o < orders; ++o) {
        // Padded to six digits: order 7 is S000007, and its lines get the keys S0000070 to
        // S0000079.
        const QString number = QStringLiteral("S%1").arg(o, 6, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO so (invno, custno, invdate, orddate, ordtype, "
                                  "payflag) VALUES (?, 'C1', '2026-04-01', '2026-05-01', 0, 0)"),
                   {number});
        // The items rotate, so an order's ten lines name ten different items: order 195 takes I195
        // to I199, then I0 to I4. By default each item is on 500 lines of 2, 1,000 units against a
        // stock of 100.
        for (int l = 0; l < kLines; ++l)
            db.execute(QStringLiteral("INSERT INTO sodetail (autonum, invno, linenum, colpos, "
                                      "itemno, rowtext, coltext, qord, qshp, qbord, qremain, "
                                      "unit) VALUES (?, ?, ?, 0, ?, '', '', 2, 0, 2, 2, 1.5)"),
                       {number + QString::number(l), number, l + 1,
                        QStringLiteral("I%1").arg((o + l) % kItems)});
    }
    db.commit();

    PickAllocation allocation;
    // One row for each of I0 to I199, which covers every item the order lines can name.
    for (int i = 0; i < kItems; ++i)
        allocation.addRow(QStringLiteral("X"), QStringLiteral("I%1").arg(i), QString(), QString(),
                          PickAllocation::kAll);
    pickrun::Batch batch;
    const double build = bench::timed(
        [&] { batch = pickrun::build(server, {}, allocation, QStringLiteral("BENCH")); });
    QString answer;
    const double post = bench::timed([&] {
        QString none;
        answer = server.Update_PickTicket(none, 1, batch.headers, batch.lines, 0);
    });
    bench::Report report;
    report.check("the batch posted", answer.isEmpty(), qPrintable(answer));
    report.equal("tickets built", batch.tickets, orders);
    // Counted before the form's two tickets are inserted below, which would raise the count by
    // two.
    report.equal("tickets stored",
                 db.query(QStringLiteral("SELECT COUNT(*) AS n FROM sopick")).toInt(u"n"), orders);
    std::printf("pick ticket run of %d orders: build %.2f s, post %.2f s\n", orders, build, post);

    // A ticket of 1,000 lines of 2 at 3.00 and one of a tenth of them, shown by the form.
    constexpr int kManyLines = 1000;
    db.begin();
    for (const auto& [number, lines] : {std::pair{QStringLiteral("PKBIG"), kManyLines},
                                        std::pair{QStringLiteral("PKSMALL"), kManyLines / 10}}) {
        db.execute(QStringLiteral("INSERT INTO sopick (invno, custno, badressname, payflag, "
                                  "ordtype, invdate, orddate, canceldate, srcsono, freight) "
                                  "VALUES (?, 'C1', 'Acme', 0, 0, '2026-03-02', '2026-03-02', "
                                  "'2026-03-02', 'S000001', 0)"),
                   {number});
        // Each line extends to 6 and the freight is 0, so the totals to expect are 6,000.00 and
        // 600.00. The line index is padded to four digits in the key, as in PKBIG0042.
        for (int l = 0; l < lines; ++l)
            db.execute(QStringLiteral("INSERT INTO sopickdetail (autonum, invno, linenum, itemno, "
                                      "rowtext, coltext, itype, qord, qshp, qbord, unit, extended, "
                                      "applytax, commission, actualqty) VALUES (?, ?, ?, 'I0', '', "
                                      "'', 'nm', 2, 1, 1, 3, 6, 1, 0, 1)"),
                       {number + QString::number(l).rightJustified(4, u'0'), number, l});
    }
    db.commit();
    bench::openDesktop(company);
    Dialogs::Script script;
    bench::Samples showMs, smallMs;
    int shown = 0;
    {
        so_frmPickticket form;
        form.show();
        auto* grid = form.findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
        auto* total = form.findChild<QLineEdit*>(QStringLiteral("txtTotalOrder"));
        for (int i = 0; i < 10; ++i) {
            // The sizes alternate within each round, so a slow spell of the machine falls on both
            // and not on one side of the ratio.
            for (bool large : {true, false}) {
                // Clearing the previous ticket stays outside the timed call.
                form.clearscreen();
                (large ? showMs : smallMs)
                    .add(bench::timed([&] {
                             form.showscreen(large ? QStringLiteral("PKBIG")
                                                   : QStringLiteral("PKSMALL"));
                         }) *
                         1000.0);
                const int lines = large ? kManyLines : kManyLines / 10;
                // Adds 1 only when both the row count and the total text match; a missing total
                // box counts as a failed showing.
                shown += grid->maxRows() == lines && total &&
                         total->text() == QLocale(QLocale::English).toString(6.0 * lines, 'f', 2);
            }
        }
    }
    // The form was destroyed at the end of its block. The global server is released here, while
    // the scratch company still exists, as a global would otherwise outlive it.
    desk::gServer.reset();
    std::printf("ticket of %d lines shown: %s\n", kManyLines, bench::spread(showMs).c_str());
    std::printf("ticket of %d lines shown: %s\n", kManyLines / 10, bench::spread(smallMs).c_str());
    // Ten rounds of two sizes make 20.
    report.equal("tickets shown with every line and their total", shown, 20);

    // The ratio includes the posting itself, so a limit of 3 leaves the build twice the posting's
    // time: 3 s of build and 2 s of posting give 2.5.
    report.comparison(bench::format("pick ticket run of %d orders:", orders),
                      bench::format("%8.2f s", build + post), bench::format("%8.2f s", post),
                      (build + post) / post, "whole run", "batch posting alone");
    report.within(3.0);
    // Ten times the lines would give about 10 if the time grew linearly, so 15 leaves room for
    // noise but not for quadratic growth.
    report.comparison(bench::format("ticket of %d lines shown (median):", kManyLines),
                      bench::format("%8.2f ms", showMs.median()),
                      bench::format("%8.2f ms", smallMs.median()),
                      showMs.median() / smallMs.median(), "form", "a tenth of the lines");
    report.within(15.0);
    return report.finish();
}
