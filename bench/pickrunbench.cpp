// The pick ticket generation over many open orders: the run that reads the orders and builds
// the batch beside the batch posting alone. The whole run should take at most three times the
// posting.
//   pickrunbench [orders] [--memory]     (10,000 orders of 10 lines by default)
#include <QCoreApplication>
#include <QDate>

#include "CompanyBench.h"
#include "base/Connection.h"
#include "desktop/so/PickAllocation.h"
#include "desktop/so/PickTicketRun.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Options options(argc, argv);
    const int orders = options.count(1, 10000);
    constexpr int kLines = 10;
    constexpr int kItems = 200;
    bench::ScratchCompany company(options);
    clsServer server;
    bench::connectServer(server, company.path());
    server.setIdentity(QStringLiteral("PC1"), QStringLiteral("BENCH"));
    Connection& db = server.connection();
    db.begin();
    db.execute(QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')"));
    for (int i = 0; i < kItems; ++i)
        db.execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, socut) VALUES "
                                  "(?, '', '', 100, 0)"),
                   {QStringLiteral("I%1").arg(i)});
    for (int o = 0; o < orders; ++o) {
        const QString number = QStringLiteral("S%1").arg(o, 6, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO so (invno, custno, invdate, orddate, ordtype, "
                                  "payflag) VALUES (?, 'C1', '2026-04-01', '2026-05-01', 0, 0)"),
                   {number});
        for (int l = 0; l < kLines; ++l)
            db.execute(QStringLiteral("INSERT INTO sodetail (autonum, invno, linenum, colpos, "
                                      "itemno, rowtext, coltext, qord, qshp, qbord, qremain, "
                                      "unit) VALUES (?, ?, ?, 0, ?, '', '', 2, 0, 2, 2, 1.5)"),
                       {number + QString::number(l), number, l + 1,
                        QStringLiteral("I%1").arg((o + l) % kItems)});
    }
    db.commit();

    PickAllocation allocation;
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
    const bool done = answer.isEmpty() && batch.tickets == orders;
    std::printf("check %d tickets posted %s %s\n", orders, done ? "ok" : "FAILED",
                qPrintable(answer));
    const double ratio = (build + post) / post;
    std::printf("pick ticket run of %d orders: build %.2f s, post %.2f s, run/post %.2fx %s\n",
                orders, build, post, ratio, ratio <= 3 ? "ok" : "ABOVE 3x");
    return done && ratio <= 3 ? 0 : 1;
}
