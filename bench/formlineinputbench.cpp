// Times the line input dialogs of the sales order: the matrix input filling its grid for an item
// of 20 rows by 30 columns and writing the 600 lines to the order, and the group input filling
// its grid with a group of 500 items and writing 500 lines; each beside the same for a tenth of
// the rows (a matrix of 2 rows, a group of 50 items).
// Run by hand: build/bench/formlineinputbench [samples] [--memory]
//
// Each fill and each write takes at most 15 times its time for the tenth (medians): it grows no
// more than linearly with the rows, or the benchmark says so and fails. Every sample checks the
// grid's size and the lines written.

#include <QApplication>
#include <cstdio>
#include <memory>
#include <tuple>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "base/Money.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/so_GroupInput.h"
#include "desktop/so/so_MatrixInput.h"
#include "tests/desktop/LineOwnerForm.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

// The larger case has ten times the rows of the smaller, so a strictly linear cost gives a ratio
// near 10. The limit leaves half as much again for noise, while a quadratic cost would come out
// near 100.
constexpr double kGrowthRatio = 15.0;
// Item columns only. The dialog's grid is one column wider, so the checks and loops below use
// kMatrixCols + 1 and start at column 2.
constexpr int kMatrixCols = 30;

// Matrix items M1 of 20 rows and M2 of 2, each of 30 columns; groups G1 of 500 items and G2 of
// 50.
void build(const QString& path) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    // One transaction holds all 1,210 item inserts (660 matrix cells and 550 group members).
    // Without it SQLite would commit each row by itself.
    raw.exec("BEGIN");
    raw.exec("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')");
    sqlite3_stmt* cell = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, um, itemtype, price, rownum, colnum, "
        "itemused) VALUES (?, ?, ?, 'Shirt', 'EACH', 2, 10, ?, ?, 1)");
    // M1 gets 20 x 30 = 600 cells and M2 gets 2 x 30 = 60, the line counts that the report in main
    // expects.
    for (const auto& [uid, rows] : {std::pair{"M1", 20}, std::pair{"M2", 2}})
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kMatrixCols; ++c) {
                bindAll(cell, std::string(uid), format("R%02d", r), format("C%d", c), r, c);
                raw.step(cell);
            }
    // Group members are tied to their group by style, with itemrow and itemcol empty. The uid
    // comes from a prefix of its own for each group, G000 to G499 and H000 to H049, so the two
    // sets never share a key.
    sqlite3_stmt* member = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, um, itemtype, style, price, price8, "
        "cost, lastcost, rownum, colnum, matrixseq, itemused, taxable, commission, pricecode) "
        "VALUES (?, '', '', 'Shirt', 'EACH', 2, ?, 5, 0, 6, 0, ?, 0, ?, 1, 1, 0, 'SHIRTS')");
    for (const auto& [style, prefix, items] :
         {std::tuple{"G1", "G", 500}, std::tuple{"G2", "H", 50}})
        for (int i = 0; i < items; ++i) {
            // The index is bound twice, once for rownum and once for matrixseq.
            bindAll(member, format("%s%03d", prefix, i), std::string(style), i, i);
            raw.step(member);
        }
    raw.exec("COMMIT");
}

// The results of one case. done counts the samples whose grid size and written lines were both
// right, so it must equal the number of samples at the end.
struct Timings {
    Samples fillMs, writeMs;
    int done = 0;
};

void matrix(const QString& uid, int rows, int samples, Timings& t) {
    for (int i = 0; i < samples; ++i) {
        // Each sample has a new owner, because the check below wants an exact line count and lines
        // from an earlier sample would spoil it. It is declared before the dialog, which is given
        // a pointer to it and so is destroyed first.
        LineOwnerForm owner(QStringLiteral("so_frmso"));
        std::unique_ptr<so_MatrixInput> d;
        // The fill time covers constructing the dialog, the item query and the activation. The
        // pointer is declared outside the lambda so that the dialog lives on for the write.
        t.fillMs.add(timed([&] {
                         d = std::make_unique<so_MatrixInput>(so_MatrixInput::Mode::Sales);
                         d->setformXY(1000, 1200);
                         d->setCustomerInfo(owner.customer, owner.group, Money());
                         d->setItemRecord(desk::gServer->Get_sqlResult(
                                              QStringLiteral("SELECT uid, uname, um, price, "
                                                             "pricecode, itemtype, taxable, "
                                                             "commission, price8, cost, lastcost "
                                                             "FROM item WHERE uid = ? ORDER BY "
                                                             "itemrow, itemcol"),
                                              {uid}),
                                          owner.insert);
                         d->setowner(&owner);
                         d->Form_Activate();
                     }) *
                     1000.0);
        // Taken before any quantity is typed, so it judges the fill alone: 20 rows by 31 columns
        // for M1.
        const bool filled = d->grid()->maxRows() == rows && d->grid()->maxCols() == kMatrixCols + 1;
        // Typing is left out of both timings. A quantity of 1 in every cell from column 2 on makes
        // each cell a line of the order.
        for (int r = 1; r <= rows; ++r)
            for (int c = 2; c <= kMatrixCols + 1; ++c)
                d->grid()->setText(c, r, QStringLiteral("1"));
        // Called directly, before OK and outside the timing, so its cost is not counted as part of
        // the write.
        d->fGrid_LostFocus();
        t.writeMs.add(timed([&] { d->btnOK_Click(); }) * 1000.0);
        // Adds 1 only when the fill and the write were both right. M1 must leave 20 x 30 = 600
        // lines in the owner's grid, M2 60.
        t.done += filled && owner.fGrid->maxRows() == rows * kMatrixCols;
    }
}

// The same course as matrix(), but with one line for each item instead of one for each cell, and
// with the group's name handed over in place of a record queried here.
void group(const QString& style, int items, int samples, Timings& t) {
    for (int i = 0; i < samples; ++i) {
        LineOwnerForm owner(QStringLiteral("so_frmso"));
        std::unique_ptr<so_GroupInput> d;
        t.fillMs.add(timed([&] {
                         d = std::make_unique<so_GroupInput>(so_GroupInput::Mode::Sales);
                         d->setGroupName(style, owner.customer, owner.group, owner.insert, false);
                         d->setGridWidth(QString());
                         d->setowner(&owner);
                         d->ms_setItem(QString());
                         d->Form_Activate();
                     }) *
                     1000.0);
        const bool filled = d->grid()->maxRows() == items;
        // Every row gets a quantity, so the lines written must equal the items in the group.
        for (int r = 1; r <= items; ++r)
            d->grid()->setText(int(so_GroupInput::Column::Qty), r, QStringLiteral("1"));
        t.writeMs.add(timed([&] { d->btnOK_Click(); }) * 1000.0);
        t.done += filled && owner.fGrid->maxRows() == items;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first. It lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int samples = options.count(1, 9);
    ScratchCompany company(options, "lineinput.tdb");
    // The items are committed before the desktop opens the company.
    build(company.path());
    bench::openDesktop(company);
    desk::gAutoOrdSearch = false;
    Dialogs::Script script;
    Report report;

    Timings bigMatrix, smallMatrix, bigGroup, smallGroup;
    matrix(QStringLiteral("M1"), 20, samples, bigMatrix);
    matrix(QStringLiteral("M2"), 2, samples, smallMatrix);
    group(QStringLiteral("G1"), 500, samples, bigGroup);
    group(QStringLiteral("G2"), 50, samples, smallGroup);
    // The server is a global that would otherwise outlive main's locals, so it is released here
    // while the scratch company still exists.
    desk::gServer.reset();

    // Holds a reference, so the loop reads the timings gathered above without copying them.
    struct Line {
        const char* what;
        Timings& t;
        int lines;
    };
    for (const Line& l :
         {Line{"matrix of 20 x 30", bigMatrix, 600}, Line{"matrix of 2 x 30", smallMatrix, 60},
          Line{"group of 500", bigGroup, 500}, Line{"group of 50", smallGroup, 50}}) {
        std::printf("%s filled: %s\n", l.what, spread(l.t.fillMs).c_str());
        std::printf("%s, %d lines written: %s\n", l.what, l.lines, spread(l.t.writeMs).c_str());
        report.equal(format("%s filled and %d lines written", l.what, l.lines), l.t.done, samples);
    }
    // One count for all the samples of the four cases: a single message from any dialog fails the
    // run.
    report.equal("messages", script.messages().size(), 0);
    // Compares medians, so one slow sample does not decide the result. For example, 30 ms against
    // 2.5 ms is a ratio of 12 and passes, while 40 ms against 2.5 ms is 16 and fails.
    const auto compare = [&](const std::string& what, Samples& ours, Samples& tenth) {
        report.comparison(what, format("%8.2f ms", ours.median()),
                          format("%8.2f ms", tenth.median()), ours.median() / tenth.median(),
                          "dialog", "a tenth of the rows");
        report.within(kGrowthRatio);
    };
    compare("matrix of 20 x 30 filled (median):", bigMatrix.fillMs, smallMatrix.fillMs);
    compare("matrix of 20 x 30, 600 lines written (median):", bigMatrix.writeMs,
            smallMatrix.writeMs);
    compare("group of 500 filled (median):", bigGroup.fillMs, smallGroup.fillMs);
    compare("group of 500, 500 lines written (median):", bigGroup.writeMs, smallGroup.writeMs);
    return report.finish();
}
