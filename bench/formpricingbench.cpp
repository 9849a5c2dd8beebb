// Times a line's pricing on a company of full size: the last invoice price among a million
// invoice lines, and the winning rule among 50,000 price codes, each beside the same pricing on
// a company of a tenth of the size.
// Run by hand: build/bench/formpricingbench [invoices] [runs] [--memory]
//
// Each pricing takes at most 3 times its time on the small company (medians), so that it does
// not grow with the tables, or the benchmark says so and fails. Every run checks the price.

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "base/Connection.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/QtyBreakPrice.h"

namespace {

using namespace bench;

constexpr double kGrowthRatio = 3.0;

// invoices of 1,000 customers with ten lines each over 5,000 items; C1's newest invoice of I1
// sold it at 17.25.
void build(const QString& path, int invoices) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor Tools')");
    raw.exec(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode) VALUES ('I1', "
        "'', '', 'Widget', 20, 12, 'B')");
    const std::string n = std::to_string(invoices - 1);
    raw.exec(("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
              ") INSERT INTO soinv (invno, type, custno, invdate) SELECT 'N' || i, 'INV', 'C' || "
              "(i % 1000 + 1), date('2020-01-01', '+' || (i / 100) || ' days') FROM n")
                 .c_str());
    const std::string lines = std::to_string(invoices * 10 - 1);
    raw.exec(("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + lines +
              ") INSERT INTO soinvdetail (autonum, invno, itemno, unit, commrate) SELECT 'L' || "
              "i, 'N' || (i / 10), 'I' || (i % 5000 + 1), 15, 0 FROM n")
                 .c_str());
    // The newest invoice of C1 (every thousandth); its first line is one of I1.
    const int newest = (invoices - 1) / 1000 * 1000;
    raw.exec(("UPDATE soinvdetail SET unit = 17.25 WHERE autonum = 'L" +
              std::to_string(newest * 10) + "'")
                 .c_str());
    raw.exec("COMMIT");
}

// The price rules of the second case: rules of other items and customers, and the one that
// applies to I1 for C1 (1.50 off the price).
void addRules(const QString& path, int rules) {
    RawSqlite raw(path, false);
    raw.exec("BEGIN");
    raw.exec("DELETE FROM pricecode");
    raw.exec(("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(rules - 1) +
              ") INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1) SELECT "
              "'P' || i, 'X' || (i % 5000), 'C' || (i % 997 + 2), 1, 1, 9999999, 5 FROM n")
                 .c_str());
    raw.exec(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1) VALUES ('Q1', "
        "'I1', 'C1', 1, 1, 9999999, 1.5)");
    raw.exec("COMMIT");
}

void lastPriceRule(const QString& path) {
    RawSqlite raw(path, false);
    raw.exec("DELETE FROM pricecode");
    raw.exec(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method) VALUES ('P1', ' All "
        "Items', ' All Customers', 9, 10)");
}

// The median of runs pricings of I1 for C1 on the company, after one that brings the tables
// into the cache; wrong counts the runs whose price was not the expected one.
double medianMs(const QString& path, int runs, const QString& expected, int& wrong) {
    desk::gServer = std::make_unique<clsServer>();
    connectDesktop(*desk::gServer, path);
    Samples ms;
    for (int run = -1; run < runs; ++run) {
        Pricing::QtyBreakPrice r;
        const double s = timed(
            [&] { r = Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", "3", "C1", "1"); });
        if (run >= 0)
            ms.add(s * 1000.0);
        wrong += r.price.toPlainString(2) != expected;
    }
    desk::gServer.reset();
    return ms.median();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 100000);
    const int runs = options.count(2, 15);
    ScratchCompany company(options, "pricing.tdb");
    const QString small = company.create("pricing-small.tdb");
    build(company.path(), invoices);
    build(small, invoices / 10);
    std::printf("built %d and %d invoices of ten lines\n", invoices, invoices / 10);
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Report report;

    lastPriceRule(company.path());
    lastPriceRule(small);
    int wrong = 0;
    const double lastLarge = medianMs(company.path(), runs, QStringLiteral("17.25"), wrong);
    const double lastSmall = medianMs(small, runs, QStringLiteral("17.25"), wrong);
    report.equal("last invoice prices other than 17.25", wrong, 0);

    addRules(company.path(), 50000);
    addRules(small, 5000);
    wrong = 0;
    const double ruleLarge = medianMs(company.path(), runs, QStringLiteral("18.50"), wrong);
    const double ruleSmall = medianMs(small, runs, QStringLiteral("18.50"), wrong);
    report.equal("rule prices other than 18.50", wrong, 0);

    report.comparison(format("last invoice price among %d lines (median):", invoices * 10),
                      format("%8.3f ms", lastLarge), format("%8.3f ms", lastSmall),
                      lastLarge / lastSmall, "full size", "a tenth of the lines");
    report.within(kGrowthRatio);
    report.comparison("rule among 50,000 price codes (median):", format("%8.3f ms", ruleLarge),
                      format("%8.3f ms", ruleSmall), ruleLarge / ruleSmall, "full size",
                      "among 5,000");
    report.within(kGrowthRatio);
    return report.finish();
}
