// Measures what the disk costs the sales invoice print run: N new invoices (default 1,000) of
// 30 lines printed in the default style into a counting sink, each printed invoice marked, with
// the company file in the temporary folder (disk) beside the same run with it in /dev/shm
// (memory-backed), where a commit's sync costs nothing. The sides take turns, three runs each,
// every run over the same invoices set back to new; each side's time is its best run. The disk
// run may take at most 1.5 times the memory run: the marks of a run are committed together, not
// one sync per invoice. Checks: every invoice printed and marked on both sides, and the marks
// seen by another connection once the run has ended. A failed check or a ratio over its limit
// makes the program exit non-zero.
// Run by hand: build/bench/printdiskbench [invoices]

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "BenchHarness.h"
#include "PrintCompany.h"
#include "base/Connection.h"
#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

namespace {

class BenchPreview : public PreviewPresenter {
public:
    page::PageWriter& writer() override { return m_writer; }
    void showModal() override {}
    void unload() override {}

private:
    page::PageWriter m_writer;
};

// Counts the documents and keeps none of them.
class CountingSink : public page::PrintSink {
public:
    bool print(const page::Document&, const page::PrintRequest&) override {
        ++calls;
        return true;
    }
    int calls = 0;
};

constexpr int kLines = 30;
constexpr int kRounds = 3;

QString invoiceNo(int i) {
    return QStringLiteral("%1").arg(100000 + i);
}

// A company database of count new invoices, and the run's context over it.
struct Company {
    Company(const QString& path, int count) : path(path) {
        auto c = bench::createPrintCompany(path);
        Transaction tx(*c);
        for (int i = 0; i < count; ++i) {
            const QString invno = invoiceNo(i);
            c->execute(
                "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, orddate, duedate, "
                "terms, custpo, salesman, shipvia, deptcode, nofbox, weight, fob, sadressname, "
                "saddress1, scity, sstate, szip, amount, freight, dc, total, balance, "
                "ordstatus, remark) VALUES (?, 'INV', 0, 'ACME', ?, ?, ?, 'NET30', 'PO', 'JD', "
                "'UPS', 'D1', 2, 12.5, 'ORIGIN', 'Warehouse', '9 Depot Rd', 'Joliet', 'IL', "
                "'60431', 300, 0, 0, 300, 300, 0, 'Deliver to Store #4')",
                {invno, QDate(2024, 3, 1), QDate(2024, 2, 28), QDate(2024, 3, 31)});
            for (int l = 1; l <= kLines; ++l)
                c->execute(
                    "INSERT INTO soinvdetail (autonum, invno, linenum, itemno, itype, "
                    "description, qshp, um, unit, extended) VALUES (?, ?, ?, ?, 'I', ?, 1, "
                    "'EA', 10, 10)",
                    {QStringLiteral("%1-%2").arg(invno).arg(l), invno, l,
                     QStringLiteral("IT%1").arg(l), QStringLiteral("Widget %1").arg(l)});
        }
        tx.commit();
        db = DirectTable::openFile(path);
        other = Connection::sqliteFile(path);
    }

    // One all-new print run: its seconds; printed and marked (as another connection sees them
    // once it has ended) are kept for the checks, then every invoice is new again.
    double run() {
        PrintWindow window;
        window.allNew = true;
        window.printer = QStringLiteral("Test Printer");
        CountingSink sink;
        const LayoutContext ctx{
            window, CompanyHeader::read(*db),
            *db,    QFileInfo(path).dir().filePath(QStringLiteral("veskacc.ini")),
            &sink,  preview,
            {}};
        const double s =
            bench::timed([&] { printInvoices(ctx, QStringLiteral("REGLINE2BAR"), false); });
        printed = sink.calls;
        marked = other->queryValue("SELECT COUNT(*) FROM soinv WHERE ordstatus = 1")->toInt();
        db->connection().execute("UPDATE soinv SET ordstatus = 0");
        return s;
    }

    QString path;
    std::unique_ptr<DirectTable> db;
    std::unique_ptr<Connection> other;  // another program's view of the file
    BenchPreview preview;
    int printed = 0;
    int marked = 0;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int invoices = std::max(10, bench::argument(argc, argv, 1, 1000));
    bench::ScratchFolder diskFolder(false);
    bench::ScratchFolder memoryFolder(true);
    Company disk(diskFolder.filePath(QStringLiteral("print.tdb")), invoices);
    Company memory(memoryFolder.filePath(QStringLiteral("print.tdb")), invoices);

    // A failure would wait on its message: a script logs it instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    bench::Samples onDisk, inMemory;
    bench::Report report;
    for (int r = 0; r < kRounds; ++r) {
        for (Company* company : {&disk, &memory}) {
            (company == &disk ? onDisk : inMemory).add(company->run());
            const char* side = company == &disk ? "disk" : "memory";
            report.equal(bench::format("%s, run %d: every invoice printed", side, r + 1),
                         company->printed, invoices);
            report.equal(bench::format("%s, run %d: every invoice marked", side, r + 1),
                         company->marked, invoices);
        }
    }
    report.check("no message", script.messages().isEmpty(),
                 qPrintable(script.messages().join(QStringLiteral(" / ")).left(300)));

    const auto ms = [](double s) { return bench::format("%8.0f ms", s * 1000); };
    report.comparison(bench::format("REGLINE2BAR print run, %d invoices", invoices),
                      ms(onDisk.best()), ms(inMemory.best()), onDisk.best() / inMemory.best(),
                      "disk", "memory");
    report.within(1.5);
    return report.finish();
}
