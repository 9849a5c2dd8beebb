// Measures the description grouping of the grouped layouts: N lines (default 100,000), ten of
// each description in three variants, grouped into N / 10 groups, beside the same grouping of a
// tenth of the lines in the same run: the grouping grows linearly, at most 15 times the tenth's
// time (best of five runs each). Checks: the groups and the first group's variants. A failed
// check or a ratio over its limit makes the program exit non-zero.
// Run by hand: build/bench/printgroupbench [lines]

#include <QCoreApplication>
#include <QList>
#include <cstdio>

#include "BenchHarness.h"
#include "docprint/common/DescriptionGroups.h"

namespace {

QList<grouping::DescriptionLine> linesOf(int n) {
    QList<grouping::DescriptionLine> in;
    in.reserve(n);
    for (int i = 0; i < n; ++i)
        in.append({QStringLiteral("ITEM %1").arg(i / 10), QStringLiteral("5.00"),
                   QStringLiteral("S%1").arg(i % 3), 1});
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::Options options(argc, argv);
    const int n = std::max(100, options.count(1, 100000) / 10 * 10);
    const QList<grouping::DescriptionLine> full = linesOf(n);
    const QList<grouping::DescriptionLine> tenth = linesOf(n / 10);
    QList<grouping::DescriptionGroup> groups, tenthGroups;
    const double tenthSeconds =
        bench::bestSeconds(5, [&] { tenthGroups = grouping::descriptionGroups(tenth); });
    const double seconds =
        bench::bestSeconds(5, [&] { groups = grouping::descriptionGroups(full); });

    bench::Report report;
    report.equal("a group for each ten lines", groups.size(), n / 10);
    report.equal("a group for each ten lines of the tenth", tenthGroups.size(), n / 100);
    report.check(
        "the first group's variants in line order",
        !groups.isEmpty() && groups.first().variants ==
                                 QStringLiteral("S0-(1)  S1-(1)  S2-(1)  S0-(1)  S1-(1)  S2-(1)  "
                                                "S0-(1)  S1-(1)  S2-(1)  S0-(1)"));
    const std::string tenthName = bench::format("tenth (%d lines)", n / 10);
    report.comparison(bench::format("description grouping of %d lines", n),
                      bench::format("%8.2f ms", seconds * 1000),
                      bench::format("%8.2f ms", tenthSeconds * 1000), seconds / tenthSeconds,
                      "full", tenthName.c_str());
    report.within(15);
    return report.finish();
}
