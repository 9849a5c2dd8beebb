// Measures the sales order print program's runs: N orders (default 1,000) of 30 lines printed
// in the REG, REGBOX and REGLOT styles, the grouped picking sheets of 100 orders of 50 lines
// (the most one run prints), and a matrix invoice of 2,000 lines on the landscape layout. Each
// run is compared with the same run over a tenth of it in the same program: the run grows
// linearly, at most 15 times the tenth's time (best of three runs each, the matrix invoice best
// of five: one slow stretch of the machine does not decide a ratio).
// Checks: a document and a mark for each order, a sheet or more for each picking order, the
// matrix invoice's one document and its quantities. A failed check or a ratio over its limit
// makes the program exit non-zero.
// Run by hand: build/bench/printorderbench [orders]

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "BenchHarness.h"
#include "common/ReportBase.h"
#include "docprint/common/FlowOverlayRun.h"
#include "docprint/soinvprint/layouts/MatrixLandscape.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "docprint/sopickprint/layouts/PickGrouped.h"
#include "tests/docprint/OrderFixture.h"
#include "ui/Dialogs.h"

namespace {

const auto ms = [](double s) { return bench::format("%8.0f ms", s * 1000); };

// Orders prefix0001 on of so many lines, their items with a lot each.
void addOrders(OrderFixture& f, const QString& prefix, int count, int lines, bool grouped) {
    for (int o = 1; o <= count; ++o) {
        const QString no = prefix + QStringLiteral("%1").arg(o, 4, 10, QChar('0'));
        f.addOrder(no);
        for (int i = 1; i <= lines; ++i)
            f.addOrderLine(no, i,
                           grouped ? QStringLiteral("G%1-%2").arg(i / 5).arg(i)
                                   : QStringLiteral("IT%1").arg(i, 3, 10, QChar('0')),
                           1);
    }
}

QString lastOrder(const QString& prefix, int count) {
    return prefix + QStringLiteral("%1").arg(count, 4, 10, QChar('0'));
}

int marked(OrderFixture& f, const QString& prefix) {
    return f.db.db()
        .queryValue("SELECT COUNT(*) FROM so WHERE ordstatus = 1 AND invno LIKE ?", {prefix + u'%'})
        ->toInt();
}

void unmark(OrderFixture& f) {
    f.db.db().execute("UPDATE so SET ordstatus = 0");
}

struct Run {
    double seconds = 0;
    int jobs = 0, pages = 0, marks = 0;
};

// Three print runs of the orders with prefix, their marks emptied before each: the best time,
// and what the last one printed and marked.
template <typename Print>
Run printRun(OrderFixture& f, const QString& prefix, Print&& print) {
    Run r;
    r.seconds = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 3; ++round) {
        unmark(f);
        f.sink.clear();
        r.seconds = std::min(r.seconds, bench::timed(print));
    }
    r.jobs = int(f.sink.jobs().size());
    for (const auto& job : f.sink.jobs())
        r.pages += job.document.pageCount();
    r.marks = marked(f, prefix);
    return r;
}

// Matrix rows of four sizes in two colours, eight to an item.
void addMatrixInvoice(OrderFixture& f, const QString& invno, int lines) {
    const QStringList sizes{QStringLiteral("S"), QStringLiteral("m"), QStringLiteral("L"),
                            QStringLiteral("5'6")};
    f.addInvoice(invno);
    for (int i = 0; i < lines; ++i)
        f.addLine(
            invno, i + 1, QStringLiteral("ST%1").arg(i / 8, 4, 10, QChar('0')), 1,
            {{"rowtext", i % 8 < 4 ? "RED" : "BLUE"}, {"coltext", sizes[i % 4]}, {"itype", "m"}});
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options(argc, argv);
    const int orders = std::min(9990, std::max(100, options.count(1, 1000) / 10 * 10));
    const int tenthOrders = orders / 10;
    // Failures would wait on their messages: a script logs them instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    bench::Report report;
    const std::string tenthName = bench::format("tenth (%d orders)", tenthOrders);

    // The standard order styles.
    {
        OrderFixture f;
        Connection& c = f.db.db();
        c.begin();
        addOrders(f, QStringLiteral("A"), tenthOrders, 30, false);
        addOrders(f, QStringLiteral("B"), orders, 30, false);
        for (int i = 1; i <= 30; ++i)
            f.addItem(QStringLiteral("IT%1").arg(i, 3, 10, QChar('0')), "L1");
        c.commit();
        const std::pair<const char*, StandardOrderStyle> styles[] = {
            {"REG", regStyle()}, {"REGBOX", regBoxStyle()}, {"REGLOT", regLotStyle()}};
        for (const auto& [name, style] : styles) {
            const auto print = [&](const QString& prefix, int count) {
                return printRun(f, prefix, [&] {
                    printStandardOrders(f.context(OrderFixture::orders(
                                            prefix + "0001", lastOrder(prefix, count), true)),
                                        style, false);
                });
            };
            const Run ref = print(QStringLiteral("A"), tenthOrders);
            const Run full = print(QStringLiteral("B"), orders);
            const std::string n = name;
            report.equal(n + ": a document for each order", full.jobs, orders);
            report.equal(n + ": a mark for each order", full.marks, orders);
            report.equal(n + ": a document for each order of the tenth", ref.jobs, tenthOrders);
            report.equal(n + ": a mark for each order of the tenth", ref.marks, tenthOrders);
            report.comparison(bench::format("%s print run of %d orders of 30 lines", name, orders),
                              ms(full.seconds), ms(ref.seconds), full.seconds / ref.seconds, "full",
                              tenthName.c_str());
            report.within(15);
        }
    }

    // The grouped picking sheets: 100 orders, the limit of one run, beside 10.
    {
        report::gReportUserId = QStringLiteral("ANN");
        OrderFixture f;
        Connection& c = f.db.db();
        c.execute("DELETE FROM config");
        c.begin();
        addOrders(f, QStringLiteral("T"), 10, 50, true);
        addOrders(f, QStringLiteral("S"), 100, 50, true);
        c.commit();
        const auto print = [&](const QString& prefix, int count) {
            return printRun(f, prefix, [&] {
                mDBStartPrintDoc(f.context(OrderFixture::orders(prefix + "0001",
                                                                lastOrder(prefix, count), true)),
                                 false);
            });
        };
        const Run ref = print(QStringLiteral("T"), 10);
        const Run full = print(QStringLiteral("S"), 100);
        report.equal("GRP picking sheets: one document for the run", full.jobs, 1);
        report.check("GRP picking sheets: a sheet or more for each order", full.pages >= 100,
                     bench::format("%d pages", full.pages));
        report.equal("GRP picking sheets: a mark for each order", full.marks, 100);
        report.equal("GRP picking sheets of the tenth: one document", ref.jobs, 1);
        report.check("GRP picking sheets of the tenth: a sheet or more for each order",
                     ref.pages >= 10, bench::format("%d pages", ref.pages));
        report.equal("GRP picking sheets of the tenth: a mark for each order", ref.marks, 10);
        report.comparison("GRP picking sheets of 100 orders of 50 lines", ms(full.seconds),
                          ms(ref.seconds), full.seconds / ref.seconds, "full", "tenth (10 orders)");
        report.within(15);
        report::gReportUserId.clear();
    }

    // The matrix invoice on the landscape layout.
    {
        OrderFixture f;
        const QList<std::pair<QString, int>> positions = {{QStringLiteral("S"), 1},
                                                          {QStringLiteral("m"), 2},
                                                          {QStringLiteral("L"), 3},
                                                          {QStringLiteral("5'6"), 4}};
        for (const auto& [name, pos] : positions)
            f.insert("prtColPosition", {{"itemtype", "m"}, {"sizename", name}, {"colpos", pos}});
        Connection& c = f.db.db();
        c.begin();
        addMatrixInvoice(f, QStringLiteral("10001"), 2000);
        addMatrixInvoice(f, QStringLiteral("10002"), 200);
        c.commit();
        const auto print = [&](const QString& invno, int& jobs, int& qty) {
            return bench::bestSeconds(5, [&] {
                f.sink.clear();
                MatrixLandscape layout;
                flow::run(f.context(PrintFixture::range(invno, invno)), layout, false);
                jobs = int(f.sink.jobs().size());
                qty = layout.totalQty();
            });
        };
        int refJobs = 0, refQty = 0, jobs = 0, qty = 0;
        const double ref = print(QStringLiteral("10002"), refJobs, refQty);
        const double full = print(QStringLiteral("10001"), jobs, qty);
        report.equal("matrix invoice of 2,000 lines: one document", jobs, 1);
        report.equal("matrix invoice of 2,000 lines: every line counted", qty, 2000);
        report.equal("matrix invoice of 200 lines: one document", refJobs, 1);
        report.equal("matrix invoice of 200 lines: every line counted", refQty, 200);
        report.comparison(
            "MATRIXLANDSCAPE invoice of 2,000 lines", bench::format("%8.1f ms", full * 1000),
            bench::format("%8.1f ms", ref * 1000), full / ref, "full", "tenth (200 lines)");
        report.within(15);
    }

    report.check("no message", script.messages().isEmpty(),
                 qPrintable(script.messages().join(QStringLiteral(" / ")).left(300)));
    return report.finish();
}
