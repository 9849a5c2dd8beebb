// Measures the sales invoice print runs: N invoices (default 1,000) of 30 lines printed in the
// default style into a recording sink (layout, queries, printed marks, one document per
// invoice) and the preview document of the same run; the discount, ordered-shipped and
// second-form styles over invoices with a credit memo and a payment each; the flow-and-overlay
// style over N invoices of 100 lines and over N / 33 invoices of 1,000 lines. Each run is
// compared with the same run over a tenth of the invoices in the same program: the run grows
// linearly, at most 15 times the tenth's time; the long flow invoices' pages cost at most three
// times the short ones' pages. Checks: every invoice printed and marked, the preview holds every
// printed page, the page counts. The print run commits its printed marks in batches
// (printdiskbench compares it on disk with --memory's folder). A failed check or a ratio over its
// limit makes the program exit non-zero.
// Run by hand: build/bench/printbench [invoices] [--memory]

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <tuple>

#include "BenchHarness.h"
#include "PrintCompany.h"
#include "base/Connection.h"
#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/OsbLine1BarNoSort.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

namespace {

class BenchPreview : public PreviewPresenter {
public:
    page::PageWriter& writer() override { return m_writer; }
    void showModal() override { shown = m_writer.document(); }
    void unload() override {}
    std::shared_ptr<const page::Document> shown;

private:
    page::PageWriter m_writer;
};

// A sink that counts the documents and their pages and keeps none of them.
class CountingSink : public page::PrintSink {
public:
    bool print(const page::Document& d, const page::PrintRequest&) override {
        ++calls;
        pages += d.pageCount();
        return true;
    }
    int calls = 0;
    int pages = 0;
};

// Invoices first to first + count - 1 of so many lines each; with memos, a credit memo and a
// payment applied to each.
void fill(Connection& c, int first, int count, int lines, bool memos) {
    Transaction tx(c);
    for (int i = first; i < first + count; ++i) {
        const QString invno = QStringLiteral("%1").arg(100000 + i);
        c.execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, orddate, duedate, "
            "terms, custpo, salesman, shipvia, deptcode, nofbox, weight, fob, sadressname, "
            "saddress1, scity, sstate, szip, amount, freight, dc, total, balance, "
            "ordstatus, remark) VALUES (?, 'INV', 0, 'ACME', ?, ?, ?, 'NET30', 'PO', 'JD', "
            "'UPS', 'D1', 2, 12.5, 'ORIGIN', 'Warehouse', '9 Depot Rd', 'Joliet', 'IL', "
            "'60431', 300, 0, 0, 300, 300, 0, ?)",
            {invno, QDate(2024, 3, 1), QDate(2024, 2, 28), QDate(2024, 3, 31),
             lines > 30 ? QVariant() : QVariant(QStringLiteral("Deliver to Store #4"))});
        for (int l = 1; l <= lines; ++l)
            c.execute(
                "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, itype, "
                "description, qshp, um, unit, extended) VALUES (?, ?, ?, ?, 'I', ?, 1, "
                "'EA', 10, 10)",
                {QStringLiteral("%1-%2").arg(invno).arg(l), invno, l, QStringLiteral("IT%1").arg(l),
                 QStringLiteral("Widget %1").arg(l)});
        if (!memos)
            continue;
        c.execute(
            "INSERT INTO arpay (transnum, transnumseq, type, custno, invno, invdate, amount) "
            "VALUES (?, '1', 'C/A', 'ACME', ?, ?, 20)",
            {QStringLiteral("C") + invno, invno, QDate(2024, 3, 1)});
        c.execute(
            "INSERT INTO arpay (transnum, transnumseq, type, custno, invno, invdate, amount, "
            "paydate, paysubtype) VALUES (?, '1', 'PAY', 'ACME', ?, ?, 30, ?, 'CASH')",
            {QStringLiteral("P") + invno, invno, QDate(2024, 3, 2), QDate(2024, 3, 2)});
    }
    tx.commit();
}

QString invoiceNo(int i) {
    return QStringLiteral("%1").arg(100000 + i);
}

// One company database and the run context over it.
struct Company {
    explicit Company(const QString& path) : path(path) { bench::createPrintCompany(path); }
    void open() { db = DirectTable::openFile(path); }
    LayoutContext context(PrintWindow window, page::PrintSink* sink) {
        window.printer = QStringLiteral("Test Printer");
        return LayoutContext{window, CompanyHeader::read(*db),
                             *db,    QFileInfo(path).dir().filePath(QStringLiteral("veskacc.ini")),
                             sink,   preview,
                             {}};
    }
    PrintWindow range(int first, int count) const {
        PrintWindow w;
        w.allNew = false;
        w.from = invoiceNo(first);
        w.to = invoiceNo(first + count - 1);
        return w;
    }

    QString path;
    std::unique_ptr<DirectTable> db;
    BenchPreview preview;
};

// The invoice ranges of one size: the default style's invoices (all new), the memo styles'
// invoices, the flow invoices of 100 lines, and the flow invoices of 1,000 lines.
struct Ranges {
    int plain, memo, flow, longFlow;
    int memoFirst() const { return plain; }
    int flowFirst() const { return plain + memo; }
    int longFirst() const { return plain + memo + flow; }
};

Ranges rangesOf(int invoices) {
    return {invoices, invoices, invoices, std::max(1, invoices / 33)};
}

struct Times {
    double print = 0, preview = 0;
    int printed = 0, marked = 0, printedPages = 0, previewPages = 0;
    QList<double> styles;
    QList<int> styleCalls;
    double flow = 0, longFlow = 0;
    CountingSink flowSink, longSink;
};

const char* const kMemoStyles[] = {"REGLINE2BARNOSORT", "OSBREGLINE2BAR", "REGLINE1BAR02",
                                   "OSBREGLINE1BAR02"};

void measure(Company& company, const Ranges& r, Times& t) {
    page::RecordingPrintSink sink;
    PrintWindow all;  // all new invoices: the plain range alone, the others marked printed
    all.allNew = true;
    t.print = bench::timed(
        [&] { printInvoices(company.context(all, &sink), QStringLiteral("REGLINE2BAR"), false); });
    t.printed = int(sink.jobs().size());
    t.marked = company.db->connection()
                   .queryValue("SELECT COUNT(*) FROM soinv WHERE ordstatus = 1 AND invno < ?",
                               {invoiceNo(r.plain)})
                   ->toInt();
    for (const auto& job : sink.jobs())
        t.printedPages += job.document.pageCount();
    company.db->connection().execute("UPDATE soinv SET ordstatus = 0 WHERE invno < ?",
                                     {invoiceNo(r.plain)});
    t.preview = bench::timed(
        [&] { printInvoices(company.context(all, &sink), QStringLiteral("REGLINE2BAR"), true); });
    t.previewPages = company.preview.shown ? company.preview.shown->pageCount() : 0;

    for (const char* style : kMemoStyles) {
        PrintWindow w = company.range(r.memoFirst(), r.memo);
        w.showCM = w.showPayment = true;
        CountingSink counting;
        t.styles << bench::timed([&] {
            printInvoices(company.context(w, &counting), QString::fromLatin1(style), false);
        });
        t.styleCalls << counting.calls;
    }
    t.flow = bench::timed([&] {
        printOsbLine1BarNoSort(company.context(company.range(r.flowFirst(), r.flow), &t.flowSink),
                               false);
    });
    t.longFlow = bench::timed([&] {
        printOsbLine1BarNoSort(
            company.context(company.range(r.longFirst(), r.longFlow), &t.longSink), false);
    });
}

void build(Company& company, const Ranges& r) {
    {
        auto c = Connection::sqliteFile(company.path);
        fill(*c, 0, r.plain, 30, false);
        fill(*c, r.memoFirst(), r.memo, 30, true);
        fill(*c, r.flowFirst(), r.flow, 100, false);
        fill(*c, r.longFirst(), r.longFlow, 1000, false);
        // Only the default style's invoices are new for its all-new run.
        c->execute("UPDATE soinv SET ordstatus = 1 WHERE invno >= ?", {invoiceNo(r.memoFirst())});
    }
    company.open();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options(argc, argv);
    const int invoices = std::max(10, options.count(1, 1000));
    bench::ScratchFolder folder(options.memory());
    QDir(folder.path()).mkdir(QStringLiteral("tenth"));
    Company full(folder.filePath(QStringLiteral("print.tdb")));
    Company tenth(folder.filePath(QStringLiteral("tenth/print.tdb")));
    const Ranges fullRanges = rangesOf(invoices);
    const Ranges tenthRanges = rangesOf(invoices / 10);
    build(full, fullRanges);
    build(tenth, tenthRanges);

    // A failure would wait on its message: a script logs it instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Times t, ref;
    measure(tenth, tenthRanges, ref);
    measure(full, fullRanges, t);

    bench::Report report;
    report.check("no message", script.messages().isEmpty(),
                 qPrintable(script.messages().join(QStringLiteral(" / ")).left(300)));
    for (const auto& [times, ranges, name] :
         {std::tuple{&t, &fullRanges, "full"}, std::tuple{&ref, &tenthRanges, "tenth"}}) {
        const std::string n = name;
        report.equal(n + ": every invoice printed", times->printed, ranges->plain);
        report.equal(n + ": every invoice marked", times->marked, ranges->plain);
        report.equal(n + ": the preview holds the printed invoices' pages", times->previewPages,
                     times->printedPages);
        for (int s = 0; s < 4; ++s)
            report.equal(n + ": " + kMemoStyles[s] + " invoices printed", times->styleCalls[s],
                         ranges->memo);
        report.equal(n + ": flow invoices of 100 lines, three pages each", times->flowSink.pages,
                     3 * ranges->flow);
        report.check(
            n + ": flow invoices of 1,000 lines, 29 pages or more each",
            times->longSink.calls == ranges->longFlow &&
                times->longSink.pages >= 29 * ranges->longFlow,
            bench::format("%d documents, %d pages", times->longSink.calls, times->longSink.pages));
    }

    const std::string size = bench::format("%d invoices", invoices);
    const std::string tenthName = bench::format("tenth (%d invoices)", invoices / 10);
    const auto ms = [](double s) { return bench::format("%8.0f ms", s * 1000); };
    const auto linear = [&](const std::string& what, double ours, double theirs) {
        report.comparison(what + ", " + size, ms(ours), ms(theirs), ours / theirs, "full",
                          tenthName.c_str());
        report.within(15);
    };
    linear("REGLINE2BAR print run", t.print, ref.print);
    linear("REGLINE2BAR preview run", t.preview, ref.preview);
    for (int s = 0; s < 4; ++s)
        linear(std::string(kMemoStyles[s]) + " with memos and payments", t.styles[s],
               ref.styles[s]);
    linear("OSBLINE1BARNOSORT of 100 lines", t.flow, ref.flow);
    const auto perPage = [](double s, int pages) {
        return bench::format("%7.3f ms/page", s * 1000 / std::max(1, pages));
    };
    const double longPerPage = t.longFlow / std::max(1, t.longSink.pages);
    const double shortPerPage = t.flow / std::max(1, t.flowSink.pages);
    report.comparison(
        bench::format("OSBLINE1BARNOSORT pages, %d invoices of 1,000 lines", fullRanges.longFlow),
        perPage(t.longFlow, t.longSink.pages), perPage(t.flow, t.flowSink.pages),
        longPerPage / shortPerPage, "long invoices", "invoices of 100 lines");
    report.within(3);
    return report.finish();
}
