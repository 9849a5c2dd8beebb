// Times the inventory tracking inquiry on a company of 2,000,000 document lines (invoices,
// credit memos, receipts, debit memos and stock adjustments, ten lines a document) of which
// 100,000 are of the tracked item: OK once for a period of one year (the rest of the history
// counted into the opening stock) and once for the item's whole history in the list.
// The same inquiries run on a company of a tenth of the lines, the two taking turns.
// Run by hand: build/bench/stocktrackingbench [lines] [item lines] [samples] [--memory]
//
// Each inquiry grows with the lines: ten times the lines take at most 15 times as long, or the
// benchmark fails.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Clock.h"
#include "desktop/DesktopState.h"
#include "desktop/in/inv_frmStockTracking.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

constexpr int kLinesPerDocument = 10;
constexpr int kOtherItems = 20000;

std::string dateOf(int n) {
    return QDate(2020, 1, 1).addDays(n % 2400).toString(Qt::ISODate).toStdString();
}

// The documents span the dates of fullLines lines, however many are written, so that a company of
// fewer lines has the same periods, thinner.
void build(const QString& path, int lines, int itemLines, int fullLines) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, itemtype) VALUES (?, '', '', ?, 0)");
    bindAll(item, std::string("TRACKED"), std::string("Tracked item"));
    raw.step(item);
    for (int i = 0; i < kOtherItems; ++i) {
        bindAll(item, "I" + std::to_string(1000000 + i), std::string("Item"));
        raw.step(item);
    }
    sqlite3_stmt* soinv = raw.prepare(
        "INSERT INTO soinv (invno, type, custno, invdate, ordtype, badressname) VALUES (?, ?, "
        "'C1', ?, ?, 'Customer')");
    sqlite3_stmt* soline = raw.prepare(
        "INSERT INTO soinvdetail (autonum, invno, itemno, rowtext, coltext, qshp, invdate) VALUES "
        "(?, ?, ?, '', '', ?, ?)");
    sqlite3_stmt* poinv = raw.prepare(
        "INSERT INTO poinv (invno, type, vendno, invdate, datereceived, ordstatus, sono, "
        "badressname) VALUES (?, ?, 'V1', ?, ?, 0, ?, 'Vendor')");
    sqlite3_stmt* poline = raw.prepare(
        "INSERT INTO poinvdetail (autonum, invno, itemno, rowtext, coltext, qshp, invdate) VALUES "
        "(?, ?, ?, '', '', ?, ?)");
    sqlite3_stmt* aj = raw.prepare("INSERT INTO itemaj (invno, invdate, memo) VALUES (?, ?, 'C')");
    sqlite3_stmt* ajline = raw.prepare(
        "INSERT INTO itemajdetail (autonum, invno, itemno, rowtext, coltext, qshp, invdate) "
        "VALUES (?, ?, ?, '', '', ?, ?)");
    // One line in every lines / itemLines is the tracked item's.
    const int every = std::max(1, lines / std::max(1, itemLines));
    const int documents = lines / kLinesPerDocument;
    int lineNo = 0;
    for (int n = 0; n < documents; ++n) {
        const std::string no = "D" + std::to_string(10000000 + n);
        const std::string date =
            dateOf(int((long long)n * (fullLines / kLinesPerDocument) / documents / 30));
        sqlite3_stmt* line = soline;
        double qty = 1;
        switch (n % 6) {
            case 0:
            case 1:
                bindAll(soinv, no, std::string("INV"), date, 0);
                raw.step(soinv);
                break;
            case 2:
                bindAll(soinv, no, std::string("C/M"), date, n % 4 == 2 ? 2 : 0);
                raw.step(soinv);
                qty = -1;
                break;
            case 3:
                bindAll(poinv, no, std::string("INV"), date, date, "P" + no);
                raw.step(poinv);
                line = poline;
                qty = 3;
                break;
            case 4:
                bindAll(poinv, no, std::string("D/M"), date, date, "R" + no);
                raw.step(poinv);
                line = poline;
                qty = -1;
                break;
            default:
                bindAll(aj, no, date);
                raw.step(aj);
                line = ajline;
                qty = n % 2 ? 2 : -1;
                break;
        }
        for (int l = 1; l <= kLinesPerDocument; ++l, ++lineNo) {
            const std::string itemNo = (lineNo + n) % every == 0
                                           ? std::string("TRACKED")
                                           : "I" + std::to_string(1000000 + lineNo % kOtherItems);
            bindAll(line, no + "-" + std::to_string(l), no, itemNo, qty, date);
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
    const int lines = options.count(1, 2000000);
    const int itemLines = options.count(2, 100000);
    const int samples = options.count(3, 5);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "stocktracking.tdb");
    build(company.path(), lines, itemLines, lines);
    const QString smallPath = company.create("stocktracking-tenth.tdb");
    build(smallPath, lines / 10, itemLines / 10, lines);
    std::printf("built %d document lines, %d of the tracked item, and a tenth of them, in %.1f s\n",
                lines, itemLines, double(t.elapsed()) / 1000.0);

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.ini"));
    Dialogs::Script script;
    // One inquiry window per company, each on a server of its own.
    struct Inquiry {
        std::unique_ptr<clsServer> server;
        std::unique_ptr<inv_frmStockTracking> form;
        grid::SpreadGrid* grid = nullptr;
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
    };
    Inquiry inquiries[2];
    for (int k = 0; k < 2; ++k) {
        Inquiry& q = inquiries[k];
        q.server = std::make_unique<clsServer>();
        connectServer(*q.server, k == 0 ? company.path() : smallPath);
        desk::gServer = std::move(q.server);
        q.form = std::make_unique<inv_frmStockTracking>();
        q.form->show();
        q.form->findChild<QLineEdit*>(QStringLiteral("txtItemNo"))
            ->setText(QStringLiteral("TRACKED"));
        q.form->itemLeft();
        q.grid = q.form->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
        q.from = q.form->findChild<QLineEdit*>(QStringLiteral("txtFromDate"));
        q.to = q.form->findChild<QLineEdit*>(QStringLiteral("txtToDate"));
        q.server = std::move(desk::gServer);
    }
    Report report;
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } periods[] = {{"one year", "01/01/2024", "12/31/2024"},
                   {"whole history", "01/01/2019", "12/31/2026"}};
    for (const auto& p : periods) {
        Samples ms;
        Turns sum;  // library: every line; raw: a tenth of them
        int listed[2] = {0, 0};
        QString ending[2];
        for (int i = 0; i < samples; ++i) {
            for (int k = 0; k < 2; ++k) {
                Inquiry& q = inquiries[k];
                q.from->setText(QString::fromLatin1(p.from));
                q.to->setText(QString::fromLatin1(p.to));
                desk::gServer = std::move(q.server);
                const double s = timed([&] { q.form->btnOk_Click(); });
                q.server = std::move(desk::gServer);
                (k == 0 ? sum.library : sum.raw) += s;
                if (k == 0)
                    ms.add(s * 1000.0);
                listed[k] = q.grid->maxRows() - 1;
                ending[k] =
                    q.form->findChild<QLineEdit*>(QStringLiteral("txtEndingBalance"))->text();
            }
        }
        std::printf("%-14s %s (%d lines listed, ending stock %s)\n", p.what, spread(ms).c_str(),
                    listed[0], qPrintable(ending[0]));
        for (int k = 0; k < 2; ++k)
            report.check(
                format("%s%s: lines listed and an ending stock", p.what, k == 0 ? "" : ", a tenth"),
                listed[k] > 0 && !ending[k].isEmpty(),
                format("%d lines, ending stock '%s'", listed[k], qPrintable(ending[k])));
        report.comparison(format("%-14s mean:", p.what),
                          format("%8.1f ms", sum.library / samples * 1e3),
                          format("%8.1f ms", sum.raw / samples * 1e3), sum.library / sum.raw,
                          "every line", "a tenth of them");
        report.within(15);
    }
    for (Inquiry& q : inquiries) {
        desk::gServer = std::move(q.server);
        q.form.reset();
        desk::gServer.reset();
    }
    return report.finish();
}
