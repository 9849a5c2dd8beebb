// Times the save of a sales order of 500 lines from the order form on a database of 100,000
// orders: the checks and totals, the two record sets, the posting under the stock update lock,
// and the order shown again, beside the posting call alone with an order of the same lines, the
// two taking turns. Checks afterwards that onso of every item equals the open quantities of the
// open orders.
// Run by hand: build/bench/salesordersavebench [orders] [lines] [samples] [--memory]
//
// The form's save and showing take at most a few times the posting alone, or the benchmark
// fails.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <memory>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "DesktopBench.h"
#include "RawSqlite.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/so_frmso.h"
#include "server/forms/SalesForms.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using namespace bench;

// The default order of 500 lines names each item exactly once, so a save touches 500 different
// item rows.
constexpr int kItems = 500;

// The base of 100000 keeps the keys the same width: 0 gives I100000 and 499 gives I100499, so
// their text order is their number order.
std::string itemNo(int i) {
    return "I" + std::to_string(100000 + i);
}

// Fills the new company in one transaction, so the inserts are not committed one by one. It writes
// the tables directly, without the posting code, and so has to keep itself what a posting would
// leave behind: the next order number and the onso of the items.
void build(const QString& path, int orders) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("BEGIN");
    raw.exec("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor Tools')");
    // Clears the setting for sales order numbers first, so that the row inserted next is the only
    // one under that name.
    raw.exec("DELETE FROM no_setup WHERE sourcename = 'no_salesorder'");
    // Numbering goes on after the stored orders, with the prefix and six digits they are written
    // with below: after 100000 orders the next number is 100001, which no stored order has.
    raw.exec(
        "INSERT INTO no_setup (sourcename, description, nmethod, nprefix, ndigit, nnextno) "
        "VALUES ('no_salesorder', 'Sales Order', 0, 'SO', 6, '" +
        std::to_string(orders + 1) + "')");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, onso) VALUES (?, '', '', ?, 2.5, "
        "?)");
    for (int i = 0; i < kItems; ++i) {
        bindText(item, 1, itemNo(i));
        bindText(item, 2, "Item " + itemNo(i));
        // The quantity that the stored orders hold of each item, so that the check at the end
        // starts from figures that agree. 100000 orders have 200000 lines, which is 400 lines an
        // item, and 400 times 3 gives 1200. The lines fall evenly on the items when the number of
        // orders is a multiple of 250.
        bindValue(item, 3, (orders * 2 / kItems) * 3);
        raw.step(item);
    }
    // Each stored order has two lines of three; the items' onso holds them.
    sqlite3_stmt* so = raw.prepare(
        "INSERT INTO so (invno, custno, badressname, ordtype, payflag, invdate, amount, total) "
        "VALUES (?, 'C1', 'Harbor Tools', 0, 0, '2026-11-02', 15, 15)");
    // A line of 3 at 2.5 extends to 7.5, and two of them make the 15 in the order's amount and
    // total.
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, rowtext, coltext, description, "
        "itype, qord, qshp, qbord, um, unit, extended) VALUES (?, ?, ?, ?, '', '', 'Item', 'nm', "
        "3, 0, 0, 'EA', 2.5, 7.5)");
    for (int o = 1; o <= orders; ++o) {
        // Room for the two letters, the ten digits an int can have at most, and the closing zero.
        char number[16];
        std::snprintf(number, sizeof number, "SO%06d", o);
        bindText(so, 1, number);
        raw.step(so);
        for (int l = 0; l < 2; ++l) {
            // The order number with a four-digit line suffix keeps the key unique over all orders:
            // order 1 has SO0000010000 and SO0000010001.
            bindText(line, 1, std::string(number) + "000" + std::to_string(l));
            bindText(line, 2, number);
            bindValue(line, 3, l + 1);
            // Consecutive orders take consecutive pairs of items and start over after 250 orders:
            // order 1 takes items 0 and 1, order 250 takes 498 and 499, order 251 takes 0 and 1
            // again.
            bindText(line, 4, itemNo(((o - 1) * 2 + l) % kItems));
            raw.step(line);
        }
    }
    raw.exec("COMMIT");
}

// A new order of the form with its lines in the grid, on the totals page.
void enterOrder(so_frmso& form, int lines) {
    form.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    form.findChild<QLineEdit*>(QStringLiteral("txtCustNo"))->setText(QStringLiteral("C1"));
    form.findChild<QLineEdit*>(QStringLiteral("txtCustName"))
        ->setText(QStringLiteral("Harbor Tools"));
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("bkTab"));
    tabs->setCurrentIndex(1);
    auto* grid = form.findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    // The grid gets exactly as many rows as the order has lines; the same count is expected again
    // once the saved order is shown.
    grid->setMaxRows(lines);
    for (int r = 1; r <= lines; ++r) {
        // Row 1 takes item 1 and row 500 wraps round to item 0. postedLines uses the same formula,
        // so both ways of saving work on the same items.
        const QString item = QString::fromStdString(itemNo(r % kItems));
        const QStringList cells = {item,
                                   QStringLiteral("Item"),
                                   {},
                                   {},
                                   QStringLiteral("001"),
                                   QStringLiteral("4"),
                                   QStringLiteral("0"),
                                   QStringLiteral("0"),
                                   QStringLiteral("EA"),
                                   QStringLiteral("2.50"),
                                   QStringLiteral("10.00"),
                                   QStringLiteral("Y"),
                                   {},
                                   {},
                                   QStringLiteral("N"),
                                   QStringLiteral("Y"),
                                   {},
                                   QStringLiteral("nm"),
                                   QStringLiteral("1")};
        // The cells stand in column order and the grid counts columns from 1, so an entry added or
        // left out in the list shifts the ones after it.
        for (int c = 0; c < cells.size(); ++c)
            grid->setText(c + 1, r, cells[c]);
    }
    tabs->setCurrentIndex(2);
}

// The order the form posts, as record sets of the posting's own fields: the same customer and
// lines.
Recordset postedHeader() {
    Recordset h = Recordset::inMemory(forms::salesHeaderFields());
    h.addNew();
    h.setValue(u"custno", QStringLiteral("C1"));
    h.setValue(u"badressname", QStringLiteral("Harbor Tools"));
    h.setValue(u"invdate", QDate::currentDate());
    h.setValue(u"payflag", 0);
    h.setValue(u"ordtype", 0);
    h.setValue(u"ordstatus", 0);
    h.setValue(u"userid", QStringLiteral("BENCH"));
    h.setValue(u"dcamtentered", QStringLiteral("N"));
    h.setValue(u"addedinshow", false);
    h.update();
    return h;
}

// Gives the lines the figures typed into the grid by enterOrder, 4 at 2.5 making 10, but as
// numbers instead of text. A change to one of the two has to be made in the other, or the timings
// no longer compare the same order.
Recordset postedLines(int lines) {
    Recordset rs = Recordset::inMemory(forms::salesLineFields());
    for (int r = 1; r <= lines; ++r) {
        rs.addNew();
        rs.setValue(u"itemno", QString::fromStdString(itemNo(r % kItems)));
        rs.setValue(u"description", QStringLiteral("Item"));
        rs.setValue(u"qord", 4.0);
        rs.setValue(u"qshp", 0.0);
        rs.setValue(u"qbord", 0.0);
        rs.setValue(u"um", QStringLiteral("EA"));
        rs.setValue(u"unit", 2.5);
        rs.setValue(u"extended", 10.0);
        rs.setValue(u"applytax", QStringLiteral("Y"));
        rs.setValue(u"itype", QStringLiteral("nm"));
        rs.setValue(u"rowtext", QString());
        rs.setValue(u"coltext", QString());
        rs.setValue(u"linenum", r);
        rs.setValue(u"scalefactor", 1.0);
        rs.setValue(u"autonum", QString());
        rs.update();
    }
    return rs;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is constructed, so this has to come before
    // it; no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int orders = options.count(1, 100000);
    const int lines = options.count(2, 500);
    const int samples = options.count(3, 10);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "salesordersave.tdb");
    build(company.path(), orders);
    std::printf("built %d orders in %.1f s\n", orders, double(t.elapsed()) / 1000.0);

    bench::openDesktop(company);
    desk::gWorkstation = QStringLiteral("PC1");
    desk::gUserId = QStringLiteral("BENCH");
    Dialogs::Script script;
    bool failed = false;

    auto form = std::make_unique<so_frmso>();
    form->show();
    // Both widgets belong to the form and are looked up once, outside the timing; the pointers
    // hold until the form is reset at the end.
    auto* number = form->findChild<QLineEdit*>(QStringLiteral("txtTransnum"));
    auto* grid = form->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    // Built once before the loop, so the time of the posting alone does not include filling the
    // record sets.
    const Recordset header = postedHeader();
    const Recordset postLines = postedLines(lines);
    Samples saveMs, postMs;
    int posted = 0;
    for (int i = 0; i < samples; ++i) {
        // Entering the order is left out of the time, which starts with the click on the save
        // button.
        enterOrder(*form, lines);
        saveMs.add(timed([&] {
                       form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
                       // The number is read only after the click has returned, so the order shown
                       // is the one just saved.
                       form->showscreen(number->text());
                   }) *
                   1000.0);
        // A save that was refused would still give a time, so the form has to be in mode 0 and
        // show all lines. Otherwise the messages collected by the script are printed and the run
        // stops.
        if (form->mode() != 0 || grid->maxRows() != lines) {
            std::printf("  FAILED: order %s not saved and shown (%d lines): %s\n",
                        qPrintable(number->text()), grid->maxRows(),
                        qPrintable(script.messages().join(u" | ")));
            failed = true;
            break;
        }
        // Set anew in each round, so every posting starts from the automatic number and not from
        // whatever the last call left in the variable.
        QString postedNumber = QStringLiteral("Auto No.");
        QString answer;
        postMs.add(timed([&] {
                       answer =
                           desk::gServer->Update_SalesOrder(postedNumber, 1, header, postLines, 0);
                   }) *
                   1000.0);
        // An empty answer means that the order was posted; any other text is the reason it was
        // not.
        if (!answer.isEmpty()) {
            std::printf("  FAILED: the posting alone: %s\n", qPrintable(answer));
            failed = true;
            break;
        }
        ++posted;
    }
    std::printf("order of %d lines saved and shown: %s\n", lines, spread(saveMs).c_str());
    std::printf("the posting call alone:           %s\n", spread(postMs).c_str());

    // onso agrees with the open orders.
    const Recordset wrong = desk::gServer->Get_sqlResult(QStringLiteral(
        "SELECT uid FROM item WHERE onso <> COALESCE((SELECT SUM(d.qord) FROM sodetail d "
        "INNER JOIN so ON so.invno = d.invno WHERE so.payflag < 3 AND d.itemno = item.uid), 0)"));
    Report report;
    report.check("every order saved from the form and shown again", !failed);
    report.equal("orders posted alone", posted, samples);
    // Each round stores two orders, one from the form and one from the posting: 100000 orders and
    // 10 samples give 100020.
    report.equal(
        "orders stored",
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT COUNT(*) AS n FROM so")).toInt(u"n"),
        orders + 2 * samples);
    // The query returns only items whose onso differs from the sum of their open lines, so no row
    // means agreement; otherwise the first such item is named.
    report.check("onso agrees with the open orders", wrong.eof(),
                 wrong.eof() ? std::string() : "not for " + wrong.text(u"uid").toStdString());
    // With at least one order posted, both sets of samples have a time in them and the ratio of
    // the medians can be formed.
    if (posted > 0)
        report.comparison(format("order of %d lines, median:", lines),
                          format("%8.1f ms", saveMs.median()), format("%8.1f ms", postMs.median()),
                          saveMs.median() / postMs.median(), "form save and show",
                          "posting call alone");
    report.within(5.0);
    // The form goes before the server it works with, and the server, being global, is released
    // here while the application object still exists.
    form.reset();
    desk::gServer.reset();
    return report.finish();
}
