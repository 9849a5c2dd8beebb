// Times the barcode scanner popup: 1,000 scans through its serial line into a sales order grid
// that already holds 500 lines, over an item table of a million items. Half the scans raise a
// line on the grid, half add a new line priced by a quantity-break rule.
// Run by hand: build/bench/scanbench [items] [lines] [scans]
//
// The scans take at most 3 times the same scans over a tenth of the items: an item is found by
// its key, not by reading the table, or the benchmark says so and fails. The lines placed, the
// scans acknowledged and the absence of messages are checked.

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "base/serial/FakeSerialLink.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/sy/mm_BarcodeScan.h"
#include "tests/desktop/ScanOwnerForm.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

QString itemNo(int i) {
    return u'I' + QString::number(i).rightJustified(7, u'0');
}
QString barcode(int i) {
    return QStringLiteral("07") + QString::number(i).rightJustified(9, u'0');
}

void build(const QString& path, int items) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    sqlite3_stmt* insert = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, um, upcno, price, cost, lastcost, "
        "taxable, commission, salesfactor, itemtype) VALUES (?, '', '', ?, 'EA', ?, ?, 6, 5, 1, "
        "1, 1, 0)");
    for (int i = 0; i < items; ++i) {
        const int n = int(qint64(i) * 7919 % items);
        const QByteArray uid = itemNo(n).toUtf8();
        const QByteArray name = QStringLiteral("Item %1").arg(n).toUtf8();
        const QByteArray upc = barcode(n).toUtf8();
        sqlite3_bind_text(insert, 1, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, upc.constData(), int(upc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, 10 + n % 90);
        raw.step(insert);
    }
    raw.exec(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, p1, p2, c1, "
        "c2) VALUES ('PC1', ' All Items', ' All Customers', 1, 0, 10, 100, 5, 10, 1, 2)");
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argument(argc, argv, 1, 1000000);
    const int lines = argument(argc, argv, 2, 500);
    const int scans = argument(argc, argv, 3, 1000);
    QElapsedTimer t;
    t.start();
    ScratchCompany company("scan.tdb");
    const QString small = company.create("scan-small.tdb");
    build(company.path(), items);
    build(small, std::max(lines + scans, items / 10));
    std::printf("built %d items, and a tenth of them, in %.1f s\n", items,
                double(t.elapsed()) / 1000.0);

    desk::gIniPath = company.filePath(QStringLiteral("veskacc.INI"));
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    mm_BarcodeScan::setLinkFactory([] { return std::make_unique<FakeSerialLink>(); });
    Report report;
    double seconds[2] = {0, 0};
    const int counts[2] = {items, std::max(lines + scans, items / 10)};
    SideSlot<std::unique_ptr<clsServer>> servers(desk::gServer, std::make_unique<clsServer>(),
                                                 std::make_unique<clsServer>());
    Dialogs::Script script;  // beeps and boxes are logged, nothing is shown
    script.acknowledgeOkBoxes();
    std::unique_ptr<ScanOwnerForm> orders[2];
    for (int side = 0; side < 2; ++side) {
        servers.use(side);
        connectDesktop(*desk::gServer, side == 0 ? company.path() : small);
        orders[side] = std::make_unique<ScanOwnerForm>(QStringLiteral("so_frmso"));
        for (int i = 0; i < lines; ++i)
            orders[side]->addLine({itemNo(i),
                                   QStringLiteral("Item %1").arg(i),
                                   {},
                                   {},
                                   QStringLiteral("001"),
                                   QStringLiteral("1"),
                                   QStringLiteral("0"),
                                   QStringLiteral("0"),
                                   QStringLiteral("EA"),
                                   QStringLiteral("10.00"),
                                   QStringLiteral("10.00")});
        orders[side]->show();
    }
    int beeps[2] = {0, 0};
    qsizetype messages[2] = {0, 0};
    // The two companies' orders take turns in blocks of scans, so that both meet the machine
    // alike; the popup, loaded one at a time, is opened anew on the order for each block (not
    // timed).
    alternate(scans, 10, [&](int side, int begin, int end) {
        servers.use(side);
        const int beepsBefore = script.beeps();
        const qsizetype messagesBefore = script.messages().size();
        mm_BarcodeScan* popup =
            mm_BarcodeScan::openFor(*orders[side], QStringLiteral("C1"), QString());
        auto* link = static_cast<FakeSerialLink*>(popup->link());
        // Every other scan is an item on the grid (spread over its lines), the others new items.
        seconds[side] += timed([&] {
            for (int i = begin; i < end; ++i) {
                const int n = i % 2 == 0 ? (i * 37) % lines : lines + i;
                link->feed(barcode(n).toLatin1() + '\r');
            }
        });
        mm_BarcodeScan::unloadLoaded();
        beeps[side] += script.beeps() - beepsBefore;
        messages[side] += script.messages().size() - messagesBefore;
    });
    const int expectedRows = lines + scans / 2;
    for (int side = 0; side < 2; ++side) {
        const ScanOwnerForm& order = *orders[side];
        std::printf(
            "%d scans into %d lines over %d items: %.3f s (%.3f ms a scan), grid %d lines\n", scans,
            lines, counts[side], seconds[side], seconds[side] * 1000.0 / scans,
            order.fGrid->maxRows());
        report.equal(format("grid lines after the scans over %d items", counts[side]),
                     order.fGrid->maxRows(), expectedRows);
        report.equal(format("scans acknowledged over %d items", counts[side]), beeps[side], scans);
        report.equal(format("messages over %d items", counts[side]), messages[side], 0);
        servers.use(side);
        orders[side].reset();
    }
    report.comparison(format("%d scans over %d items:", scans, items),
                      format("%8.3f ms a scan", seconds[0] * 1000.0 / scans),
                      format("%8.3f ms a scan", seconds[1] * 1000.0 / scans),
                      seconds[0] / seconds[1], "popup", "a tenth of the items");
    report.within(3.0);
    return report.finish();
}
