// Measures the invoice print program's text outputs: N invoices (default 10,000) of 20 lines
// written to a text printer's job file in the text printer style (REGLINE1BARGENERIC), and
// N / 10 invoices exported to text files, one file each; each beside the same run over a tenth
// of the invoices in the same program: both grow linearly, at most 15 times the tenth's time.
// Checks: 65 lines for each invoice in the job, a file for each exported invoice. A failed
// check or a ratio over its limit makes the program exit non-zero.
// Run by hand: build/bench/printtextbench [invoices] [--memory] (--memory puts the exported
// files in /dev/shm)

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

#include "BenchHarness.h"
#include "base/RawPrint.h"
#include "base/Windows1252.h"
#include "docprint/soinvprint/InvoiceExport.h"
#include "docprint/soinvprint/TextInvoices.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

namespace {

// A text-printer sink that counts the lines of the job files it is handed.
class CountingRawSink : public rawprint::Sink {
public:
    QString send(const rawprint::Target&, const QString& path, const QString&) override {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            lines += int(windows1252::decode(f.readAll()).count(QStringLiteral("\r\n")));
        ++jobs;
        return {};
    }
    int jobs = 0;
    int lines = 0;
};

// A company with printed invoices B00000 on for the text printer and new invoices E0000 on for
// the export, of 20 lines each.
void fill(PrintFixture& f, int printed, int exported) {
    f.insert("employee", {{"uid", "JD"}, {"uname", "Jane Doe"}});
    f.insert("terms", {{"uid", "NET30"}, {"uname", "Net 30"}});
    f.db.db().execute("UPDATE customer SET tel = '217-555-0100'");
    f.insert("item", {{"uid", "IT"}, {"itemrow", ""}, {"itemcol", ""}, {"uname", "IT"}});
    Connection& c = f.db.db();
    c.begin();
    for (int n = 0; n < printed; ++n) {
        const QString invno = QStringLiteral("B%1").arg(n, 5, 10, QChar('0'));
        f.addInvoice(invno, {{"payflag", 0}, {"ordstatus", 1}});
        for (int i = 1; i <= 20; ++i)
            f.addLine(invno, i, "IT", 1);
    }
    for (int n = 0; n < exported; ++n) {
        const QString invno = QStringLiteral("E%1").arg(n, 4, 10, QChar('0'));
        f.addInvoice(invno);
        for (int i = 1; i <= 20; ++i)
            f.addLine(invno, i, "IT", 1);
    }
    c.commit();
}

struct Run {
    double generic = 0, exportSeconds = 0;
    CountingRawSink sink;
    int files = 0;
};

void measure(PrintFixture& f, const QString& folder, Run& r) {
    PrintWindow w = PrintFixture::range("B00000", "B99999");
    w.printer = "Text Q";
    r.generic =
        bench::timed([&] { textinv::printGeneric(f.context(w), {"Text Q"}, r.sink, false); });
    QDir().mkpath(folder);
    r.exportSeconds = bench::timed([&] {
        soinv::exportInvoiceText(*f.table, PrintFixture::range("E0000", "E9999"),
                                 CompanyHeader::read(*f.table), folder + u'/');
    });
    r.files = int(QDir(folder).entryList(QDir::Files).size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options(argc, argv);
    const int invoices = std::min(99990, std::max(100, options.count(1, 10000)));
    const int exported = std::min(9990, invoices / 10);
    bench::ScratchFolder folder(options.memory());
    PrintFixture full, tenth;
    fill(full, invoices, exported);
    fill(tenth, invoices / 10, exported / 10);
    // Failures would wait on their messages: a script logs them instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Run t, ref;
    measure(tenth, folder.filePath(QStringLiteral("tenth")), ref);
    measure(full, folder.filePath(QStringLiteral("full")), t);

    bench::Report report;
    const QStringList messages = script.messages();
    const bool onlyClosings =
        messages.size() == 2 &&
        messages.filter(QStringLiteral("Invoice(s) exported successfully!")).size() == 2;
    report.check("no message but each export's closing one", onlyClosings,
                 onlyClosings ? std::string()
                              : messages.join(QStringLiteral(" / ")).left(300).toStdString());
    report.equal("65 lines for each invoice in the job", t.sink.lines, invoices * 65);
    report.equal("65 lines for each invoice in the tenth's job", ref.sink.lines,
                 invoices / 10 * 65);
    report.equal("a file for each exported invoice", t.files, exported);
    report.equal("a file for each exported invoice of the tenth", ref.files, exported / 10);
    const auto ms = [](double s) { return bench::format("%8.0f ms", s * 1000); };
    const std::string tenthPrinted = bench::format("tenth (%d invoices)", invoices / 10);
    report.comparison(bench::format("REGLINE1BARGENERIC job of %d invoices", invoices),
                      ms(t.generic), ms(ref.generic), t.generic / ref.generic, "full",
                      tenthPrinted.c_str());
    report.within(15);
    const std::string tenthExported = bench::format("tenth (%d invoices)", exported / 10);
    report.comparison(bench::format("text export of %d invoices", exported), ms(t.exportSeconds),
                      ms(ref.exportSeconds), t.exportSeconds / ref.exportSeconds, "full",
                      tenthExported.c_str());
    report.within(15);
    return report.finish();
}
