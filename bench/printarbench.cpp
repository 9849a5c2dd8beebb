// Measures the receivables invoice print program's run: N documents (default 1,000) of ten
// account lines printed by range, beside the same run over a tenth of them in the same program:
// the run grows linearly, at most 15 times the tenth's time. Checks: the run went to its end, a
// document of a page or more for each, no message. A failed check or a ratio over its limit
// makes the program exit non-zero.
// Run by hand: build/bench/printarbench [documents]

#include <QApplication>
#include <cstdio>

#include "BenchHarness.h"
#include "docprint/arinvprint/ArInvoiceLayout.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

namespace {

QString docNo(const QString& prefix, int n) {
    return prefix + QStringLiteral("%1").arg(n, 4, 10, QChar('0'));
}

// Receivables documents prefix0000 on of ten account lines.
void addDocuments(PrintFixture& f, const QString& prefix, int count) {
    for (int n = 0; n < count; ++n) {
        const QString invno = docNo(prefix, n);
        f.addInvoice(invno,
                     {{"arinvflag", 1}, {"type", "INV"}, {"tax", 0}, {"remark", "Thank you"}});
        for (int i = 1; i <= 10; ++i)
            f.insert("arinvdetail", {{"autonum", QStringLiteral("%1-%2").arg(invno).arg(i)},
                                     {"invno", invno},
                                     {"linenum", i},
                                     {"acctno", "4000"},
                                     {"acctname", "Sales"},
                                     {"amount", 10}});
    }
}

struct Run {
    double seconds = 0;
    bool ended = false;
    int jobs = 0, pages = 0;
};

Run print(PrintFixture& f, const QString& prefix) {
    f.sink.clear();
    Run r;
    const LayoutContext ctx = f.context(PrintFixture::range(docNo(prefix, 0), docNo(prefix, 9999)));
    r.seconds = bench::timed([&] {
        r.ended =
            memo::run(ctx, arinv::rangeStyle(), arinv::rangeSelection(ctx.db, ctx.window), false);
    });
    r.jobs = int(f.sink.jobs().size());
    for (const auto& job : f.sink.jobs())
        r.pages += job.document.pageCount();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options(argc, argv);
    const int documents = std::min(9990, std::max(100, options.count(1, 1000) / 10 * 10));
    const int tenth = documents / 10;
    PrintFixture f;
    f.db.db().begin();
    addDocuments(f, QStringLiteral("A"), tenth);
    addDocuments(f, QStringLiteral("B"), documents);
    f.db.db().commit();
    // A failure would wait on its message: a script logs it instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    const Run ref = print(f, QStringLiteral("A"));
    const Run full = print(f, QStringLiteral("B"));

    bench::Report report;
    report.check("no message", script.messages().isEmpty(),
                 qPrintable(script.messages().join(QStringLiteral(" / ")).left(300)));
    report.check("the run went to its end", full.ended);
    report.check("the tenth's run went to its end", ref.ended);
    report.equal("a document for each", full.jobs, documents);
    report.equal("a document for each of the tenth", ref.jobs, tenth);
    report.check("a page or more for each document", full.pages >= documents,
                 bench::format("%d pages", full.pages));
    report.check("a page or more for each document of the tenth", ref.pages >= tenth,
                 bench::format("%d pages", ref.pages));
    const std::string tenthName = bench::format("tenth (%d documents)", tenth);
    report.comparison(bench::format("receivables invoice print run of %d documents", documents),
                      bench::format("%8.0f ms", full.seconds * 1000),
                      bench::format("%8.0f ms", ref.seconds * 1000), full.seconds / ref.seconds,
                      "full", tenthName.c_str());
    report.within(15);
    return report.finish();
}
