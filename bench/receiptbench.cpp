// Measures receipt posting: receipts of ten lines against open purchase orders through
// Update_PurchaseInvoice, beside the same statements run through the SQLite C API in the same
// run (number draw, header, per line the order line and the item cell, the order's header,
// the lock release, one transaction per receipt). Run by hand: build/bench/receiptbench [--memory]
// [count]
// The C API binds every value it writes, as the library does, with the same types.
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

constexpr int kLines = 10;
constexpr int kOrders = 100;
// Large enough that one unit per receipt never closes a line in a normal run: at 10,000 receipts
// each of the 100 orders takes 100 units off this figure. As whole numbers far below 2^53, the
// quantities also stay exact in a double.
constexpr double kOrdered = 1e9;

using namespace bench;

// The library receives the items "I<line>" on the P orders, the raw side "J<line>" on the Q
// orders, so each side's item cells are its own.
char itemPrefix(char orderPrefix) {
    return orderPrefix == 'P' ? 'I' : 'J';
}

std::string itemNo(char orderPrefix, int line) {
    return itemPrefix(orderPrefix) + std::to_string(line);
}

std::string orderNo(char prefix, int order) {
    return std::string(1, prefix) + std::to_string(order);
}

// The order lines are stored under this key and later looked up by it, both in the raw UPDATE and
// through soautonum on the library's lines. Every place that names an order line must therefore
// build it here, with the same zero-based line.
std::string lineKey(const std::string& number, int line) {
    return keyOf(number, line, 4);
}

// Open orders of ten lines each, so many receipts that none of them completes an order.
void placeOrders(RawSqlite& raw, char prefix) {
    // One transaction around all 1,000 lines and their headers, since otherwise SQLite would
    // commit after each insert.
    raw.exec("BEGIN");
    sqlite3_stmt* po = raw.prepare(
        "INSERT INTO po (invno, custno, invdate, payflag, ordtype, versionstamp, freight, dc) "
        "VALUES (?, 'V1', '2025-06-01', 0, 1, 0, 5, 1)");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO podetail (autonum, invno, itemno, rowtext, coltext, qord, qshp, qbord, "
        "qremain, unit, extended) VALUES (?, ?, ?, '', '', ?, 0, ?, ?, 4, ?)");
    for (int o = 0; o < kOrders; ++o) {
        const std::string number = orderNo(prefix, o);
        bindText(po, 1, number);
        raw.run(po);
        for (int l = 0; l < kLines; ++l) {
            bindText(line, 1, lineKey(number, l));
            bindText(line, 2, number);
            bindText(line, 3, itemNo(prefix, l));
            // Parameters 4 to 6 are qord, qbord and qremain, which are equal while nothing has
            // been received; qshp is the literal 0 between them. Parameter 7 is the extended
            // amount at the literal unit price of 4.
            for (int v = 4; v <= 6; ++v)
                sqlite3_bind_double(line, v, kOrdered);
            sqlite3_bind_double(line, 7, kOrdered * 4);
            raw.run(line);
        }
    }
    raw.exec("COMMIT");
}

// Builds the one-row header record set that the library posts. The fields are declared in full but
// only a few are given a value, and the raw side's bindings leave most of the same columns null to
// match.
Recordset receiptHeader(const QString& order) {
    FieldList f;
    addFields(f, FieldType::Text, 50,
              {"custno",   "badressname",  "baddress1", "baddress2", "bcity", "bstate",   "bzip",
               "bcountry", "sadressname",  "saddress1", "saddress2", "scity", "sstate",   "szip",
               "scountry", "dcamtentered", "userid",    "Memo",      "Terms", "salesman", "shipvia",
               "custpo",   "fob",          "remark",    "sono"});
    addFields(f, FieldType::Date, 0,
              {"invdate", "shipdate", "inputdate", "duedate", "dcdate", "eta", "datereceived"});
    addFields(f, FieldType::Currency, 0, {"freight", "tax", "amount", "dc", "balance", "total"});
    addFields(f, FieldType::Integer, 0, {"ordtype", "ordstatus", "versionstamp"});
    f.append({QStringLiteral("tdcpercent"), FieldType::Double, 0});
    f.append({QStringLiteral("inputtime"), FieldType::Time, 0});
    Recordset h = Recordset::inMemory(f);
    h.addNew();
    h.setValue(u"custno", QStringLiteral("V1"));
    h.setValue(u"sono", order);
    h.setValue(u"invdate", QDate(2025, 6, 2));
    h.setValue(u"ordstatus", 0);
    // 5,000 cents is 50.00, the sum of the ten lines of receiptLines at 1 × 5.00 each. A change to
    // kLines or to the line price has to be carried here and into the 50.0 values that rawReceipt
    // binds.
    h.setValue(u"total", QVariant::fromValue(Money::fromCents(5000)));
    h.setValue(u"balance", QVariant::fromValue(Money::fromCents(5000)));
    h.update();
    return h;
}

// Builds the ten received lines, one unit each at 5.00. The caller works out backOrder, because
// what is still open depends on how many receipts the order has already had.
Recordset receiptLines(const QString& order, double backOrder) {
    FieldList f;
    addFields(f, FieldType::Text, 30,
              {"itemno", "rowtext", "coltext", "Description", "um", "itype", "autonum", "editflag",
               "soautonum"});
    addFields(f, FieldType::Double, 0,
              {"qord", "qshp", "qbord", "unit", "extended", "actualqty", "scalefactor"});
    f.append({QStringLiteral("invdate"), FieldType::Date, 0});
    f.append({QStringLiteral("shpdate"), FieldType::Date, 0});
    f.append({QStringLiteral("linenum"), FieldType::Integer, 0});
    Recordset r = Recordset::inMemory(f);
    for (int l = 0; l < kLines; ++l) {
        r.addNew();
        r.setValue(u"itemno", QString::fromStdString(itemNo('P', l)));
        r.setValue(u"rowtext", QString());
        r.setValue(u"coltext", QString());
        r.setValue(u"Description", QStringLiteral("Bench line"));
        r.setValue(u"qord", kOrdered);
        r.setValue(u"qshp", 1.0);
        r.setValue(u"qbord", backOrder);
        r.setValue(u"unit", 5.0);
        r.setValue(u"extended", 5.0);
        // Ties the receipt line to its order line: this is the autonum that placeOrders stored for
        // the same order and the same l. The linenum below counts from 1 instead, so the two
        // differ by one.
        r.setValue(u"soautonum", QString::fromStdString(lineKey(order.toStdString(), l)));
        r.setValue(u"linenum", l + 1);
        r.update();
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename = "
        "'no_purchaseinvoice'");
    raw.exec("BEGIN");
    // Gives each side ten item cells of its own, I0 to I9 and J0 to J9, all starting from stock
    // 100, onpo 1e12 and average cost 4. The checks at the end count from these same starting
    // figures.
    for (char order : {'P', 'Q'})
        for (int l = 0; l < kLines; ++l)
            raw.exec("INSERT INTO item (uid, itemrow, itemcol, stock, onpo, avecost) VALUES ('" +
                     itemNo(order, l) + "', '', '', 100, 1e12, 4)");
    raw.exec("COMMIT");
    placeOrders(raw, 'P');
    placeOrders(raw, 'Q');
    SharedSource numbers(raw, "no_purchaseinvoice");

    clsServer server;
    connectServer(server, company.path());

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    RawDraw draw(raw);
    sqlite3_stmt* order =
        raw.prepare("SELECT invno, payflag, ordtype, versionstamp FROM po WHERE invno = ?");
    // The header and its lines with every column the posting writes, bound as it binds them.
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO poinv (invno, type, apinvflag, custno, sono, invdate, datereceived, "
        "duedate, dcdate, terms, amount, freight, tax, dc, total, balance, payflag, ordstatus, "
        "custpo, memo, versionstamp, inputdate, inputtime, userid, orddate, eta, dcamtentered, "
        "tdcpercent, taxrate, commission, ordtype, badressname, baddress1, baddress2, bcity, "
        "bstate, bzip, bcountry, sadressname, saddress1, saddress2, scity, sstate, szip, "
        "scountry, salesman, shipvia, fob, remark) VALUES (" +
        marks(49) + ")");
    // Matched on the order number as well as the line key, so a line is found only under the order
    // being received.
    sqlite3_stmt* orderLine = raw.prepare(
        "SELECT autonum, qord, qshp, qbord, unit FROM podetail WHERE autonum = ? AND invno = ?");
    sqlite3_stmt* fillLine = raw.prepare(
        "UPDATE podetail SET qshp = ?, qbord = ?, qremain = ?, extended = ? WHERE autonum = ?");
    sqlite3_stmt* cell = raw.prepare(
        "SELECT stock, onpo, pocut, avecost, lastcost FROM item "
        "WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    sqlite3_stmt* moveCell = raw.prepare(
        "UPDATE item SET stock = ?, onpo = ?, pocut = ?, avecost = ?, lastcost = ? "
        "WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO poinvdetail (autonum, invno, linenum, itemno, rowtext, coltext, itype, "
        "description, qord, qshp, qbord, actualqty, scalefactor, um, unit, extended, applytax, "
        "dcamount, commission, invdate, shpdate) VALUES (" +
        marks(21) + ")");
    sqlite3_stmt* openLines = raw.prepare("SELECT extended, qbord FROM podetail WHERE invno = ?");
    sqlite3_stmt* orderCosts = raw.prepare("SELECT freight, dc FROM po WHERE invno = ?");
    // COALESCE makes a null version stamp count as 0; without it null + 1 would stay null and the
    // stamp would never start moving.
    sqlite3_stmt* refresh = raw.prepare(
        "UPDATE po SET amount = ?, balance = ?, payflag = ?, ordtype = 1, "
        "versionstamp = COALESCE(versionstamp, 0) + ? WHERE invno = ?");
    sqlite3_stmt* lockFind =
        raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");
    sqlite3_stmt* lockRelease =
        raw.prepare("DELETE FROM locktable WHERE tablename = ? AND uidvalue = ?");

    // Posts receipt i by plain statements. The order is i % 100 and the pass over the orders is i
    // / 100, so i = 250 is the third receipt of order Q50. Lines are filled before the order's
    // total is summed, and everything from the number draw to the lock release commits together.
    const auto rawReceipt = [&](int i) {
        const std::string po = orderNo('Q', i % kOrders);
        // IMMEDIATE takes the write lock at the start, so the transaction does not begin as a
        // reader and then have to upgrade at its first write.
        raw.exec("BEGIN IMMEDIATE");
        raw.run(closing);
        const std::string number = "PI" + std::to_string(draw.draw("no_purchaseinvoice").counter);
        bindText(order, 1, po);
        raw.row(order);
        // Column values must be taken before the statement is reset, which ends the current row.
        // The header stores stamp + 1, the value the refresh statement gives the order further
        // down: an order at 0 yields a receipt with 1 and ends at 1 itself.
        const int stamp = sqlite3_column_int(order, 3);
        sqlite3_reset(order);
        // The values follow the header's column list by position, and Nulls{k} fills k parameters
        // in a row. Together they must come to the 49 marks: a column added to the statement
        // shifts everything after it.
        bindAll(header, number, "INV", 0, "V1", po, "2025-06-02", Nulls{8}, 50.0, 50.0, 0, 0,
                Nulls{2}, stamp + 1, Nulls{7}, 0.0, 0.0, Nulls{19});
        raw.run(header);
        // Integer division gives the number of earlier receipts on this order. For i = 250 it is
        // 2, so the open quantity becomes 1e9 - 1 - 2 = 999,999,997.
        const double backOrder = kOrdered - 1 - i / kOrders;
        for (int l = 0; l < kLines; ++l) {
            const std::string key = lineKey(po, l);
            const std::string item = itemNo('Q', l);
            bindText(orderLine, 1, key);
            bindText(orderLine, 2, po);
            raw.row(orderLine);
            const double received = sqlite3_column_double(orderLine, 2) + 1;
            sqlite3_reset(orderLine);
            sqlite3_bind_double(fillLine, 1, received);
            sqlite3_bind_double(fillLine, 2, backOrder);
            sqlite3_bind_double(fillLine, 3, backOrder);
            // The order line's extended amount is what remains open at the order price of 4, not
            // the 5 paid on the receipt.
            sqlite3_bind_double(fillLine, 4, backOrder * 4);
            bindText(fillLine, 5, key);
            raw.run(fillLine);
            bindAll(cell, item, "", "");
            raw.row(cell);
            const double stock = sqlite3_column_double(cell, 0);
            const double onpo = sqlite3_column_double(cell, 1);
            const double average = sqlite3_column_double(cell, 3);
            sqlite3_reset(cell);
            // The new average cost weighs the old stock at its average against one unit at 5. On
            // an item's first receipt that is (100 × 4 + 5) / 101, about 4.01. Stock and onpo move
            // by one in opposite directions, and 5 also becomes the last cost.
            bindAll(moveCell, stock + 1, onpo - 1, 0.0, (stock * average + 5) / (stock + 1), 5.0,
                    item, "", "");
            raw.run(moveCell);
            // Positional like the header, 21 values in all. The three nulls stand for actualqty,
            // scalefactor and um, the last two for the dates.
            bindAll(line, lineKey(number, l), number, l + 1, item, "", "", nullptr, "Bench line",
                    kOrdered, 1.0, backOrder, Nulls{3}, 5.0, 5.0, 0.0, 0.0, 0.0, Nulls{2});
            raw.run(line);
        }
        // Summed only after the loop, so that the read sees the amounts just written in this same
        // transaction. After an order's first receipt the sum is 10 × 999,999,999 × 4 =
        // 39,999,999,960.
        bindText(openLines, 1, po);
        double open = 0;
        while (sqlite3_step(openLines) == SQLITE_ROW)
            open += sqlite3_column_double(openLines, 0);
        sqlite3_reset(openLines);
        bindText(orderCosts, 1, po);
        raw.run(orderCosts);
        sqlite3_bind_double(refresh, 1, open);
        // The 4 is the freight of 5 less the dc of 1 that placeOrders gives every order. The costs
        // are still read above so that the statement's time counts, but the balance rests on these
        // constants.
        sqlite3_bind_double(refresh, 2, open + 4);
        sqlite3_bind_int(refresh, 3, 0);
        sqlite3_bind_int(refresh, 4, 1);
        bindText(refresh, 5, po);
        raw.run(refresh);
        // The lock is given back when the order has one, as the posting does.
        bindAll(lockFind, "po", po);
        const bool locked = sqlite3_step(lockFind) == SQLITE_ROW;
        sqlite3_reset(lockFind);
        if (locked) {
            bindAll(lockRelease, "po", po);
            raw.run(lockRelease);
        }
        raw.exec("COMMIT");
    };

    // Each receipt's record sets are made just before it is posted, outside the time: only the
    // posting is measured.
    struct Receipt {
        Recordset header, lines;
    };
    const auto turns = takeMadePostingTurns(
        n, numbers, "posting failed",
        [](int i) {
            // The order and the open quantity follow the same rule as in rawReceipt, so receipt i
            // asks the same work of both sides, on P orders here and Q orders there.
            const QString order = QString::fromStdString(orderNo('P', i % kOrders));
            return Receipt{receiptHeader(order), receiptLines(order, kOrdered - 1 - i / kOrders)};
        },
        [&](int, const Receipt& made) {
            // A new string for each posting, so whatever the call may leave in it cannot reach the
            // next receipt.
            QString number = QStringLiteral("Auto No.");
            return server.Update_PurchaseInvoice(number, 1, made.header, made.lines, 0);
        },
        [&](int begin, int end) { return timedEach(begin, end, rawReceipt); });
    // Without a full set of turns there is nothing to compare, so the run ends with a failing exit
    // code before any check.
    if (!turns)
        return 1;

    Report report;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const char orders = side == Side::Library ? 'P' : 'Q';
        // Both sides write to the same receipt tables, so their rows are told apart by the number
        // blocks each side drew, while orders and items are told apart by their prefix.
        const std::string inRange = numbers.inRange(side, "invno", 2);
        report.equal(who + ": receipt numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": receipts in its number blocks",
                     raw.count("SELECT COUNT(*) FROM poinv WHERE " + inRange), n);
        report.equal(who + ": receipt lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM poinvdetail WHERE " + inRange),
                     (long long)n * kLines);
        report.near(
            who + ": quantity received on its orders",
            raw.number(format("SELECT SUM(qshp) FROM podetail WHERE invno LIKE '%c%%'", orders)),
            double(n) * kLines);
        // Every receipt touches all ten items once, so each cell moves by exactly n: after 10,000
        // receipts stock is 10,100 and onpo is 1e12 - 10,000. The exact comparison works because
        // these are whole numbers a double holds without rounding.
        report.equal(who + ": its item cells whose stock and onpo moved by one per receipt",
                     raw.count(format("SELECT COUNT(*) FROM item WHERE uid LIKE '%c%%' AND stock "
                                      "= %d AND onpo = 1e12 - %d",
                                      itemPrefix(orders), 100 + n, n)),
                     kLines);
    }
    report.equal("no order lock left behind",
                 raw.count("SELECT COUNT(*) FROM locktable WHERE tablename = 'po'"), 0);
    report.rates(format("%d receipts of %d lines:", n, kLines), n, *turns, "receipts");
    report.within(1.25);
    return report.finish();
}
