// Measures what the disk costs the runs that mark their documents: N new invoices (default
// 1,000) of 30 lines printed in the default style into a counting sink, N new sales orders of 30
// lines printed as grouped picking sheets (GRP), and the N invoices exported as text files, each
// printed or exported document marked, with the company file in the temporary folder (disk)
// beside the same run with it in /dev/shm (memory-backed), where a commit's sync costs nothing.
// The exported files go to one memory-backed folder for both sides: the company file is all
// that differs. The sides take turns, three runs each, every run over the same documents set back
// to new; each side's time is its best run. Each disk run may take at most 1.5 times its memory
// run: the marks of a run are committed together, not one sync per document. Checks: every document
// printed (or written) and marked on both sides, the marks seen by another connection once the
// run has ended. A failed check or a ratio over its limit makes the program exit non-zero.
// The limits are those of a quiet disk: the output says what other programs did on the machine
// during the runs, and says so when they loaded it.
// Run by hand: build/bench/printdiskbench [invoices]

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "BenchHarness.h"
#include "MachineLoad.h"
#include "PrintCompany.h"
#include "base/Connection.h"
#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/soinvprint/InvoiceExport.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

using namespace Qt::StringLiterals;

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

QString orderNo(int i) {
    return QStringLiteral("S%1").arg(100000 + i);
}

// The runs measured, each over every document of its kind.
enum class Kind { Invoices, PickTickets, Export };

// A company database of count new invoices, and the run's context over it.
struct Company {
    Company(const QString& path, int count, QString exportFolder)
        : path(path), exportFolder(std::move(exportFolder)) {
        auto c = bench::createPrintCompany(path);
        Transaction tx(*c);
        // The items of the lines: the export stops at an item not on file.
        for (int l = 1; l <= kLines; ++l)
            c->execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
                       {QStringLiteral("IT%1").arg(l), QStringLiteral("Widget %1").arg(l)});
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
            const QString sono = orderNo(i);
            c->execute(
                "INSERT INTO so (invno, custno, invdate, orddate, terms, custpo, salesman, "
                "shipvia, fob, sadressname, saddress1, saddress2, scity, sstate, szip, scountry, "
                "amount, freight, dc, total, remark, ordtype, ordstatus) VALUES (?, 'ACME', ?, "
                "?, 'NET30', 'PO', 'JD', 'UPS', 'ORIGIN', 'Warehouse', '9 Depot Rd', '-', "
                "'Joliet', 'IL', '60431', 'USA', 300, 0, 0, 300, 'Call before delivery', 0, 0)",
                {sono, QDate(2024, 3, 1), QDate(2024, 2, 28)});
            for (int l = 1; l <= kLines; ++l)
                c->execute(
                    "INSERT INTO sodetail (autonum, invno, linenum, itemno, itype, description, "
                    "qord, qbord, unit, extended) VALUES (?, ?, ?, ?, 'I', ?, 1, 0, 10, 10)",
                    {QStringLiteral("%1-%2").arg(sono).arg(l), sono, l,
                     QStringLiteral("IT%1").arg(l), QStringLiteral("Widget %1").arg(l)});
        }
        tx.commit();
        db = DirectTable::openFile(path);
        other = Connection::sqliteFile(path);
    }

    // One all-new run of the kind: its seconds; printed (documents printed or files written) and
    // marked (as another connection sees them once it has ended) are kept for the checks, then
    // every document is new again.
    double run(Kind kind) {
        PrintWindow window;
        window.allNew = true;
        window.printer = QStringLiteral("Test Printer");
        window.pickingSheets = kind == Kind::PickTickets;
        CountingSink sink;
        const LayoutContext ctx{
            window, CompanyHeader::read(*db),
            *db,    QFileInfo(path).dir().filePath(QStringLiteral("veskacc.ini")),
            &sink,  preview,
            {}};
        const QString table =
            kind == Kind::PickTickets ? QStringLiteral("so") : QStringLiteral("soinv");
        if (kind == Kind::Export)
            QDir(exportFolder).removeRecursively(), QDir().mkpath(exportFolder);
        const double s = bench::timed([&] {
            switch (kind) {
                case Kind::Invoices:
                    printInvoices(ctx, QStringLiteral("REGLINE2BAR"), false);
                    break;
                case Kind::PickTickets:
                    printStandardOrders(ctx, grpSalesOrderStyle(), false);
                    break;
                case Kind::Export:
                    soinv::exportInvoiceText(*db, window, ctx.company, exportFolder + u'/');
                    break;
            }
        });
        printed = kind == Kind::Export ? int(QDir(exportFolder).entryList(QDir::Files).size())
                                       : sink.calls;
        marked = other
                     ->queryValue(
                         QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ordstatus = 1").arg(table))
                     ->toInt();
        db->connection().execute(QStringLiteral("UPDATE %1 SET ordstatus = 0").arg(table));
        return s;
    }

    QString path;
    QString exportFolder;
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
    // The exported files in memory for both sides: on disk, the commit's sync of the company
    // file would also force out the files written since the last one (ext4's ordered data).
    bench::ScratchFolder exportFolder(true);
    const QString exported = exportFolder.filePath(QStringLiteral("export"));
    Company disk(diskFolder.filePath(QStringLiteral("print.tdb")), invoices, exported);
    Company memory(memoryFolder.filePath(QStringLiteral("print.tdb")), invoices, exported);

    // A failure would wait on its message: a script logs it instead. The export's success
    // message is its only one.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    bench::Report report;
    struct Measured {
        Kind kind;
        const char* what;
        const char* documents;
    };
    const Measured kinds[] = {
        {Kind::Invoices, "REGLINE2BAR print run, %d invoices", "invoice printed"},
        {Kind::PickTickets, "GRP picking sheets, %d orders", "picking sheet printed"},
        {Kind::Export, "invoice text export, %d invoices", "invoice written"}};
    const auto ms = [](double s) { return bench::format("%8.0f ms", s * 1000); };
    const bench::MachineLoad load(diskFolder.path());
    for (const Measured& m : kinds) {
        bench::Samples onDisk, inMemory;
        script.clearLog();
        for (int r = 0; r < kRounds; ++r) {
            for (Company* company : {&disk, &memory}) {
                (company == &disk ? onDisk : inMemory).add(company->run(m.kind));
                const char* side = company == &disk ? "disk" : "memory";
                report.equal(bench::format("%s, run %d: every %s", side, r + 1, m.documents),
                             company->printed, invoices);
                report.equal(bench::format("%s, run %d: every one marked", side, r + 1),
                             company->marked, invoices);
            }
        }
        const QStringList messages = script.messages();
        const bool quiet =
            m.kind == Kind::Export
                ? messages.size() == 2 * kRounds &&
                      messages.filter(u"exported successfully"_s).size() == messages.size()
                : messages.isEmpty();
        report.check(bench::format(m.what, invoices) + ": no failure message", quiet,
                     qPrintable(messages.join(QStringLiteral(" / ")).left(300)));
        report.comparison(bench::format(m.what, invoices), ms(onDisk.best()), ms(inMemory.best()),
                          onDisk.best() / inMemory.best(), "disk", "memory");
        report.within(1.5);
    }
    load.print();
    return report.finish();
}
