// Measures the sales invoice print run of the default style: N invoices (default 1,000) of 30
// lines each, printed into a recording sink (layout, queries, printed marks, one document per
// invoice), and the preview document of the same run. Checks: every invoice printed and
// marked, the preview holds every printed page, and each run takes under 5 seconds. The print
// run commits one printed mark per invoice: on a busy disk its time is mostly those commits
// (--memory shows the rest). A failed check
// makes the program exit non-zero.
// Run by hand: build/bench/printbench [invoices] [--memory]

#include <QApplication>
#include <QDate>
#include <cstdio>

#include "BenchHarness.h"
#include "base/Connection.h"
#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "server/schema/Schema.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

namespace {

bool check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    return ok;
}

class BenchPreview : public PreviewPresenter {
public:
    page::PageWriter& writer() override { return m_writer; }
    void showModal() override { shown = m_writer.document(); }
    void unload() override {}
    std::shared_ptr<const page::Document> shown;

private:
    page::PageWriter m_writer;
};

void fill(Connection& c, int invoices, int lines) {
    c.execute(
        "INSERT INTO customer (uid, uname, address1, city, st, zip) VALUES "
        "('ACME', 'Acme Stores', '1 Main St', 'Springfield', 'IL', '62701')");
    Transaction tx(c);
    for (int i = 0; i < invoices; ++i) {
        const QString invno = QStringLiteral("%1").arg(100000 + i);
        c.execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, orddate, duedate, "
            "terms, custpo, salesman, shipvia, deptcode, nofbox, weight, fob, sadressname, "
            "saddress1, scity, sstate, szip, amount, freight, dc, total, balance, "
            "ordstatus, remark) VALUES (?, 'INV', 0, 'ACME', ?, ?, ?, 'NET30', 'PO', 'JD', "
            "'UPS', 'D1', 2, 12.5, 'ORIGIN', 'Warehouse', '9 Depot Rd', 'Joliet', 'IL', "
            "'60431', 300, 0, 0, 300, 300, 0, 'Deliver to Store #4')",
            {invno, QDate(2024, 3, 1), QDate(2024, 2, 28), QDate(2024, 3, 31)});
        for (int l = 1; l <= lines; ++l)
            c.execute(
                "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, itype, "
                "description, qshp, um, unit, extended) VALUES (?, ?, ?, ?, 'I', ?, 1, "
                "'EA', 10, 10)",
                {QStringLiteral("%1-%2").arg(invno).arg(l), invno, l, QStringLiteral("IT%1").arg(l),
                 QStringLiteral("Widget %1").arg(l)});
    }
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options(argc, argv);
    const int invoices = bench::argument(argc, argv, 1, 1000);
    bench::ScratchFolder folder(options.memory());
    const QString path = folder.filePath(QStringLiteral("print.tdb"));
    schema::createCompanyDatabase(path);
    {
        auto c = Connection::sqliteFile(path);
        fill(*c, invoices, 30);
    }
    auto db = DirectTable::openFile(path);
    page::RecordingPrintSink sink;
    BenchPreview preview;
    PrintWindow window;
    window.printer = QStringLiteral("Test Printer");
    const LayoutContext ctx{window, CompanyHeader::read(*db),
                            *db,    folder.filePath(QStringLiteral("veskacc.ini")),
                            &sink,  preview,
                            {}};

    bool ok = true;
    QElapsedTimer t;
    t.start();
    printInvoices(ctx, QStringLiteral("REGLINE2BAR"), false);
    const double printMs = double(t.elapsed());
    const int marked =
        db->connection().queryValue("SELECT COUNT(*) FROM soinv WHERE ordstatus = 1")->toInt();
    std::printf("print run: %d invoices, %zu documents, %d marked: %.0f ms\n", invoices,
                sink.jobs().size(), marked, printMs);
    ok = check(int(sink.jobs().size()) == invoices && marked == invoices,
               "every invoice printed and marked") &&
         ok;
    ok = check(printMs < 5000, "print run under 5 seconds") && ok;

    int printedPages = 0;
    for (const auto& job : sink.jobs())
        printedPages += job.document.pageCount();
    db->connection().execute("UPDATE soinv SET ordstatus = 0");
    t.restart();
    printInvoices(ctx, QStringLiteral("REGLINE2BAR"), true);
    const double previewMs = double(t.elapsed());
    const int pages = preview.shown ? preview.shown->pageCount() : 0;
    std::printf("preview run: %d pages: %.0f ms\n", pages, previewMs);
    ok = check(pages == printedPages, "the preview holds the printed invoices' pages") && ok;
    ok = check(previewMs < 5000, "preview run under 5 seconds") && ok;
    return ok ? 0 : 1;
}
