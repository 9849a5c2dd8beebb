// Times the receivables debit invoice form on a company of 1,000,000 soinv rows: showing an
// invoice of 100 lines by its number, and the number box's short-number search (typed "12"
// with six-digit numbers finds 000012 by a bound suffix compare). The showing is timed beside
// the showing of an invoice of a tenth of the lines, the search beside the same statements
// through the SQLite C API.
// Run by hand: build/bench/openitemformbench [invoices] [lines] [samples] [--memory]
//
// The invoice shows in at most 15 times the small invoice and the search takes at most 2 times
// the statements alone (medians), or the benchmark says so and fails.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/OpenItemForm.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kShowRatio = 15.0;
constexpr double kSearchRatio = 2.0;

std::string number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", n);
    return text;
}

void build(const QString& path, int invoices, int lines) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec(
        "UPDATE no_setup SET nmethod = 0, nprefix = '', ndigit = 6 WHERE sourcename = "
        "'no_arinvoice'");
    sqlite3_stmt* inv = raw.prepare(
        "INSERT INTO soinv (invno, type, arinvflag, custno, badressname, invdate, total, amount, "
        "balance) VALUES (?, ?, ?, 'C1', 'Acme', '2026-03-02', 100, 100, 100)");
    // Sales invoices (flag 0), credit memos and this form's invoices mixed.
    // Number 12 once: the invoice shown and found by its last digits.
    for (int i = 0; i < invoices; ++i) {
        if (i == 12) {
            bindText(inv, 1, number(i));
            bindText(inv, 2, "INV");
            bindValue(inv, 3, 1);
            raw.step(inv);
            continue;
        }
        bindText(inv, 1, (i % 3 == 0 ? "S" : i % 3 == 1 ? "C" : "") + number(i));
        bindText(inv, 2, i % 3 == 1 ? "C/M" : "INV");
        bindValue(inv, 3, i % 3 == 0 ? 0 : 1);
        raw.step(inv);
    }
    // The small invoice beside it, of a tenth of the lines.
    bindText(inv, 1, "X00001");
    bindText(inv, 2, "INV");
    bindValue(inv, 3, 1);
    raw.step(inv);
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arinvdetail (invno, acctno, acctname, amount, autonum, linenum) VALUES "
        "(?, '4000', 'Sales', 1, ?, ?)");
    for (const auto& [invno, count] :
         {std::pair{std::string("000012"), lines}, std::pair{std::string("X00001"), lines / 10}}) {
        for (int l = 0; l < count; ++l) {
            bindText(line, 1, invno);
            bindText(line, 2, invno + std::string(number(l)).substr(2));
            bindValue(line, 3, l + 1);
            raw.step(line);
        }
    }
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int invoices = options.count(1, 1000000);
    const int lines = options.count(2, 100);
    const int samples = options.count(3, 20);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "openitemform.tdb");
    build(company.path(), invoices, lines);
    std::printf("built %d documents and an invoice of %d lines in %.1f s\n", invoices, lines,
                double(t.elapsed()) / 1000.0);

    bench::openDesktop(company);
    Dialogs::Script script;
    Report report;
    const auto ms = [](double v) { return format("%8.2f ms", v); };
    auto form = std::make_unique<OpenItemForm>(openitem::design(openitem::Kind::ArInvoice));
    auto* grid = form->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("txtTransnum"));

    // The large and the small invoice in turns.
    Samples showMs, smallMs;
    int shown = 0;
    for (int i = 0; i < samples; ++i) {
        for (bool large : {true, false}) {
            const QString invno = large ? QStringLiteral("000012") : QStringLiteral("X00001");
            form->clearscreen();
            (large ? showMs : smallMs).add(timed([&] { form->showscreen(invno); }) * 1000.0);
            shown += box->text() == invno && grid->maxRows() == (large ? lines : lines / 10);
        }
    }
    std::printf("invoice of %d lines shown: %s\n", lines, spread(showMs).c_str());
    std::printf("invoice of %d lines shown: %s\n", lines / 10, spread(smallMs).c_str());
    report.equal("invoices shown with their number and lines", shown, 2 * samples);

    Samples searchMs, rawMs;
    int found = 0, rawFound = 0;
    {
        RawSqlite raw(company.path(), false);
        sqlite3_stmt* exact = raw.prepare("SELECT invno FROM soinv WHERE invno = ? AND (type = ?)");
        sqlite3_stmt* suffix = raw.prepare(
            "SELECT invno FROM soinv WHERE invno LIKE ? ESCAPE '!' AND (type = ?) ORDER BY invno "
            "LIMIT 2");
        for (int i = 0; i < samples; ++i) {
            form->clearscreen();
            box->setText(QStringLiteral("12"));
            searchMs.add(timed([&] { form->txtUid_LostFocus(); }) * 1000.0);
            found += box->text() == u"000012" && grid->maxRows() == lines;
            rawMs.add(timed([&] {
                          bindText(exact, 1, "12");
                          bindText(exact, 2, "INV");
                          raw.run(exact);
                          bindText(suffix, 1, "%000012");
                          bindText(suffix, 2, "INV");
                          int rows = 0;
                          while (sqlite3_step(suffix) == SQLITE_ROW)
                              rows += columnText(suffix, 0) == "000012" ? 1 : 100;
                          rawFound += rows == 1;
                          sqlite3_reset(suffix);
                      }) *
                      1000.0);
        }
    }
    std::printf("short number:  %s (%s)\n", spread(searchMs).c_str(), qPrintable(box->text()));
    std::printf("the statements alone: %s\n", spread(rawMs).c_str());
    report.equal("short numbers that showed 000012 with its lines", found, samples);
    report.equal("short numbers the statements alone found once", rawFound, samples);
    report.equal("messages", script.messages().size(), 0);
    form.reset();
    desk::gServer.reset();
    report.comparison(format("invoice of %d lines shown (median):", lines), ms(showMs.median()),
                      ms(smallMs.median()), showMs.median() / smallMs.median(), "form",
                      "a tenth of the lines");
    report.within(kShowRatio);
    report.comparison(format("short number found among %d (median):", invoices),
                      ms(searchMs.median()), ms(rawMs.median()), searchMs.median() / rawMs.median(),
                      "form", "raw SQLite");
    report.within(kSearchRatio);
    return report.finish();
}
