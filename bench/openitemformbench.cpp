// Times the receivables debit invoice form on a company of 1,000,000 soinv rows: showing an
// invoice of 100 lines by its number, and the number box's short-number search (typed "12"
// with six-digit numbers finds 000012 by a bound suffix compare).
// Run by hand: build/bench/openitemformbench [invoices] [lines] [samples] [--memory]
//
// The invoice shows in under 100 ms and the search answers in under 500 ms, or the benchmark
// says so and fails.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/OpenItemForm.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr double kShowLimitMs = 100.0;
constexpr double kSearchLimitMs = 500.0;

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
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arinvdetail (invno, acctno, acctname, amount, autonum, linenum) VALUES "
        "('000012', '4000', 'Sales', 1, ?, ?)");
    for (int l = 0; l < lines; ++l) {
        bindText(line, 1, "000012" + std::string(number(l)).substr(2));
        bindValue(line, 2, l + 1);
        raw.step(line);
    }
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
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

    desk::gServer = std::make_unique<clsServer>();
    connectServer(*desk::gServer, company.path());
    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Dialogs::Script script;
    bool failed = false;
    auto form = std::make_unique<OpenItemForm>(openitem::design(openitem::Kind::ArInvoice));
    auto* grid = form->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("txtTransnum"));

    Samples showMs;
    for (int i = 0; i < samples; ++i) {
        form->clearscreen();
        showMs.add(timed([&] { form->showscreen(QStringLiteral("000012")); }) * 1000.0);
    }
    std::printf("invoice shown: %s (%d lines)\n", spread(showMs).c_str(), grid->maxRows());
    if (grid->maxRows() != lines) {
        std::printf("  FAILED: %d lines shown\n", grid->maxRows());
        failed = true;
    }
    Samples searchMs;
    for (int i = 0; i < samples; ++i) {
        form->clearscreen();
        box->setText(QStringLiteral("12"));
        searchMs.add(timed([&] { form->txtUid_LostFocus(); }) * 1000.0);
    }
    std::printf("short number:  %s (%s)\n", spread(searchMs).c_str(), qPrintable(box->text()));
    if (box->text() != QLatin1String("000012")) {
        std::printf("  FAILED: the search showed %s\n", qPrintable(box->text()));
        failed = true;
    }
    if (showMs.median() >= kShowLimitMs) {
        std::printf("  FAILED: showing's median above %.0f ms\n", kShowLimitMs);
        failed = true;
    }
    if (searchMs.median() >= kSearchLimitMs) {
        std::printf("  FAILED: the search's median above %.0f ms\n", kSearchLimitMs);
        failed = true;
    }
    if (!script.messages().isEmpty()) {
        std::printf("  FAILED: messages %s\n", qPrintable(script.messages().join(" | ")));
        failed = true;
    }
    form.reset();
    desk::gServer.reset();
    return failed ? 1 : 0;
}
