// Measures Update_SalesOrder: new orders of ten lines with "Auto No.", each in its own
// transaction, against the same statements run through the SQLite C API in the same run (the
// number drawn, the header, and per line the onso change and the line). Checks afterwards that
// onso of every item cell equals the open quantities of the open orders.
// Run by hand: build/bench/salesorderbench [--memory] [orders]
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Connection.h"
#include "server/forms/SalesForms.h"

namespace {

// The order size is shared by both sides and by the checks at the end: quantities run 1, 2, 3, 4
// and repeat, so ten lines order 1+2+3+4+1+2+3+4+1+2 = 23 pieces.
constexpr int kLines = 10;
// Each side gets this many item cells. Line items are picked by (order * 7 + l * 13) % kItems, and
// the l * 13 part reaches at most 117, so with 200 items the ten lines of an order hit ten
// different cells. Fewer than 118 items could bring the same cell up twice in one order.
constexpr int kItems = 200;

using namespace bench;

// The library's orders take the items "ITEM<i>", the raw side's "RAWI<i>", so each side's cells
// are its own.
QString itemNo(Side side, int i) {
    // The number is zero-padded to four digits, so 7 gives ITEM0007 or RAWI0007. The prefixes have
    // to match the LIKE patterns main uses to pick out each side's cells.
    return (side == Side::Library ? QStringLiteral("ITEM") : QStringLiteral("RAWI")) +
           QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Builds the one header row that the library posts with every order. Its values are repeated by
// hand in RawOrders::run, so a change here needs the same change there or the two sides no longer
// write the same data.
Recordset header() {
    const FieldList fields = forms::salesHeaderFields();
    Recordset h = Recordset::inMemory(fields);
    h.addNew();
    h.setValue(u"custno", QStringLiteral("C00017"));
    h.setValue(u"invdate", QDate(2025, 6, 2));
    h.setValue(u"shipdate", QDate(2025, 6, 9));
    h.setValue(u"canceldate", QDate(2025, 7, 1));
    // Amounts are given in cents: 25000 is 250.00, the tax of 2063 is 8.25 percent of that
    // (20.625, rounded up), and the balance 27063 is their sum. They are fixed figures and not
    // added up from the order's lines.
    h.setValue(u"amount", QVariant::fromValue(Money::fromCents(25000)));
    h.setValue(u"total", QVariant::fromValue(Money::fromCents(25000)));
    h.setValue(u"balance", QVariant::fromValue(Money::fromCents(27063)));
    h.setValue(u"tax", QVariant::fromValue(Money::fromCents(2063)));
    h.setValue(u"payflag", 0);
    // With ordtype 0 the closing check counts a line's qord as open, and with payflag 0 it counts
    // the order itself as open.
    h.setValue(u"ordtype", 0);
    h.setValue(u"ordstatus", 1);
    h.setValue(u"inputdate", QDate(2025, 6, 2));
    h.setValue(u"inputtime", QTime(9, 5, 0));
    h.setValue(u"userid", QStringLiteral("ANN"));
    h.setValue(u"badressname", QStringLiteral("Harbor Supply"));
    h.setValue(u"baddress1", QStringLiteral("12 Quay Street"));
    h.setValue(u"bcity", QStringLiteral("Portsmouth"));
    h.setValue(u"sadressname", QStringLiteral("Harbor Supply"));
    h.setValue(u"saddress1", QStringLiteral("12 Quay Street"));
    h.setValue(u"scity", QStringLiteral("Portsmouth"));
    h.setValue(u"terms", QStringLiteral("N30"));
    h.setValue(u"salesman", QStringLiteral("JS"));
    h.setValue(u"taxrate", 8.25);
    h.setValue(u"dcamtentered", QStringLiteral("N"));
    h.setValue(u"addedinshow", false);
    h.update();
    return h;
}

// Makes the ten lines of one library order. Items and quantities depend only on the order's index
// and the line, and RawOrders::run uses the same formulas, so order o has the same pattern on both
// sides.
Recordset lines(int order) {
    Recordset rs = Recordset::inMemory(forms::salesLineFields());
    for (int l = 0; l < kLines; ++l) {
        rs.addNew();
        // Order 3 starts at item 21 and goes on with 34, 47 and so on up to 138; order 20 starts
        // at 140 and wraps past 199, its last line landing on (140 + 117) % 200 = 57.
        rs.setValue(u"itemno", itemNo(Side::Library, (order * 7 + l * 13) % kItems));
        rs.setValue(u"description", QStringLiteral("Stainless hinge, 3 inch"));
        rs.setValue(u"qord", double(1 + l % 4));
        rs.setValue(u"qshp", 0.0);
        rs.setValue(u"qbord", 0.0);
        rs.setValue(u"um", QStringLiteral("EA"));
        rs.setValue(u"unit", 2.5);
        rs.setValue(u"extended", 2.5 * (1 + l % 4));
        rs.setValue(u"applytax", QStringLiteral("1"));
        rs.setValue(u"commission", QStringLiteral("1"));
        rs.setValue(u"actualqty", 1.0);
        rs.setValue(u"itype", QStringLiteral("nm"));
        rs.setValue(u"rowtext", QString());
        rs.setValue(u"coltext", QString());
        rs.setValue(u"invdate", QDate(2025, 6, 2));
        rs.setValue(u"shpdate", QDate(2025, 6, 9));
        rs.setValue(u"canceldate", QDate(2025, 7, 1));
        // Line numbers count from 1, while l counts from 0.
        rs.setValue(u"linenum", l + 1);
        rs.setValue(u"commrate", 5.0);
        rs.setValue(u"dcamount", 0.0);
        rs.setValue(u"dcamtentered", QStringLiteral("N"));
        rs.setValue(u"dcpercent", 0.0);
        rs.setValue(u"scalefactor", 1.0);
        rs.setValue(u"autonum", QString());
        rs.setValue(u"editflag", QString());
        rs.update();
    }
    return rs;
}

// The header columns in the order the posting writes them, with their values as bound.
const char* const kHeaderInsert =
    "INSERT INTO so (custno, badressname, baddress1, baddress2, bcity, bstate, bzip, bcountry, "
    "sadressname, saddress1, saddress2, scity, sstate, szip, scountry, invdate, canceldate, "
    "freight, tax, amount, dc, balance, total, dcamtentered, tdcpercent, payflag, inputdate, "
    "inputtime, userid, memo, terms, salesman, shipvia, ordtype, ordstatus, orderholddatetime, "
    "housefactor, custpo, taxrate, commission, fob, remark, ordtyperef, ordstatusref, "
    "seasoncode, deptcode, salesman2, salesman3, commrate1, commrate2, commrate3, orddate, "
    "addedinshow, invno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?)";
// The 26 placeholders are filled by position in RawOrders::run, so a column added or moved here
// has to be added or moved in the bindings too.
const char* const kLineInsert =
    "INSERT INTO sodetail (itemno, description, qord, qshp, qbord, um, unit, extended, "
    "applytax, dcpercent, dcamount, dcamtentered, commission, commrate, itype, actualqty, "
    "scalefactor, invdate, shpdate, canceldate, rowtext, coltext, linenum, invno, qremain, "
    "autonum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?)";

// The raw side's orders begin to end - 1, one transaction each.
class RawOrders {
public:
    // The three statements are prepared once here, before any timed block, and reused for every
    // order. The object keeps a reference to raw, which therefore has to outlive it.
    explicit RawOrders(RawSqlite& raw)
        : raw_(raw),
          numbers_(raw),
          head_(raw.prepare(kHeaderInsert)),
          line_(raw.prepare(kLineInsert)),
          onso_(raw.prepare("UPDATE item SET onso = COALESCE(onso, 0) + ? WHERE uid = ? AND "
                            "itemrow = ? AND itemcol = ?")) {}

    // The seconds they took.
    double run(int begin, int end) {
        RawSqlite& raw = raw_;
        sqlite3_stmt* head = head_;
        sqlite3_stmt* line = line_;
        sqlite3_stmt* onso = onso_;
        // The time covers the whole block: drawing numbers, building keys, binding, stepping and
        // the commits.
        QElapsedTimer t;
        t.start();
        for (int o = begin; o < end; ++o) {
            // IMMEDIATE takes the write lock at the start, so the number, the header and the lines
            // are all written under one lock held until COMMIT.
            raw.exec("BEGIN IMMEDIATE");
            const RawDraw::Drawn drawn = numbers_.draw("no_salesorder");
            const std::string number = keyOf(drawn.prefix, int(drawn.counter), 6);

            const char* texts[] = {
                "C00017", "Harbor Supply", "12 Quay Street", "", "Portsmouth", "", "",
                "",       "Harbor Supply", "12 Quay Street", "", "Portsmouth", "", "",
                ""};
            // SQLite numbers parameters from 1. This one counter runs through all 54 header
            // values, so the bindings below must stay in the column order of kHeaderInsert; one
            // value too many or too few shifts everything after it. SQLITE_STATIC tells SQLite not
            // to copy the text, which suits string literals because they live as long as the
            // program.
            int i = 1;
            for (const char* v : texts)
                sqlite3_bind_text(head, i++, v, -1, SQLITE_STATIC);
            sqlite3_bind_text(head, i++, "2025-06-02", -1, SQLITE_STATIC);
            sqlite3_bind_text(head, i++, "2025-07-01", -1, SQLITE_STATIC);
            // In column order these are freight, tax, amount, dc, balance and total, the same
            // money that header() states in cents.
            for (double v : {0.0, 20.63, 250.0, 0.0, 270.63, 250.0})
                sqlite3_bind_double(head, i++, v);
            sqlite3_bind_text(head, i++, "N", -1, SQLITE_STATIC);
            sqlite3_bind_double(head, i++, 0.0);
            sqlite3_bind_int64(head, i++, 0);
            sqlite3_bind_text(head, i++, "2025-06-02", -1, SQLITE_STATIC);
            sqlite3_bind_text(head, i++, "09:05:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(head, i++, "ANN", -1, SQLITE_STATIC);
            sqlite3_bind_null(head, i++);  // memo
            for (const char* v : {"N30", "JS", ""})
                sqlite3_bind_text(head, i++, v, -1, SQLITE_STATIC);
            sqlite3_bind_int64(head, i++, 0);
            sqlite3_bind_int64(head, i++, 1);
            sqlite3_bind_null(head, i++);   // orderholddatetime
            for (const char* v : {"", ""})  // housefactor, custpo
                sqlite3_bind_text(head, i++, v, -1, SQLITE_STATIC);
            sqlite3_bind_double(head, i++, 8.25);  // taxrate
            sqlite3_bind_double(head, i++, 0.0);   // commission
            // Eight text columns from fob to salesman3, then the three commission rates commrate1
            // to commrate3.
            for (int k = 0; k < 8; ++k)
                sqlite3_bind_text(head, i++, "", -1, SQLITE_STATIC);
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_double(head, i++, 0.0);
            // This fills orddate, with the date header() sets as shipdate.
            sqlite3_bind_text(head, i++, "2025-06-09", -1, SQLITE_STATIC);
            sqlite3_bind_int(head, i++, 0);
            bindText(head, i++, number);
            raw.step(head);

            for (int l = 0; l < kLines; ++l) {
                // The same index and quantity formulas as in lines(), on the raw side's own items.
                const std::string item = itemNo(Side::Raw, (o * 7 + l * 13) % kItems).toStdString();
                const double q = double(1 + l % 4);
                sqlite3_bind_double(onso, 1, q);
                bindText(onso, 2, item);
                sqlite3_bind_text(onso, 3, "", -1, SQLITE_STATIC);
                sqlite3_bind_text(onso, 4, "", -1, SQLITE_STATIC);
                raw.step(onso);
                // Exactly one cell must have taken the quantity; a missing item would change no
                // row without any SQL error. The count belongs to the latest write on the
                // connection, so it has to be read before the line is inserted. Exiting here
                // leaves the order uncommitted.
                if (sqlite3_changes(raw.db) != 1)
                    std::exit(1);
                int c = 1;
                bindText(line, c++, item);
                sqlite3_bind_text(line, c++, "Stainless hinge, 3 inch", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, q);
                sqlite3_bind_double(line, c++, 0.0);
                sqlite3_bind_double(line, c++, 0.0);
                sqlite3_bind_text(line, c++, "EA", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 2.5);
                sqlite3_bind_double(line, c++, 2.5 * q);
                sqlite3_bind_text(line, c++, "1", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 0.0);
                sqlite3_bind_double(line, c++, 0.0);
                sqlite3_bind_text(line, c++, "N", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "1", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 5.0);
                sqlite3_bind_text(line, c++, "nm", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 1.0);
                sqlite3_bind_double(line, c++, 1.0);
                sqlite3_bind_text(line, c++, "2025-06-02", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "2025-06-09", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "2025-07-01", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "", -1, SQLITE_STATIC);
                sqlite3_bind_int64(line, c++, l + 1);
                bindText(line, c++, number);
                // Nothing is shipped yet, so qremain starts at the full ordered quantity.
                sqlite3_bind_double(line, c++, q);
                // autonum is built from the order's number and the line index counted from 0,
                // unlike linenum two columns earlier in the code, which counts from 1.
                bindText(line, c++, keyOf(number, l, 4));
                raw.step(line);
            }
            raw.exec("COMMIT");
        }
        return seconds(t);
    }

private:
    RawSqlite& raw_;
    RawDraw numbers_;
    sqlite3_stmt* head_;
    sqlite3_stmt* line_;
    sqlite3_stmt* onso_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    ScratchCompany company(options);
    const QString& path = company.path();
    {
        // The setup has its own connection, limited to this block, and writes the 400 items in one
        // transaction instead of one for each insert.
        auto db = Connection::sqliteFile(path);
        Transaction t(*db);
        // Every cell starts with onso 0, which lets the checks at the end compare onso directly
        // with what the orders added.
        for (Side side : {Side::Library, Side::Raw})
            for (int i = 0; i < kItems; ++i)
                db->execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, onso) VALUES "
                                           "(?, '', '', 0)"),
                            {itemNo(side, i)});
        // Both sides draw their order numbers from no_salesorder, so it has to be set and
        // committed before the first turn.
        db->execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename IN "
                           "('no_salesorder', 'no_pickticket')"));
        t.commit();
    }
    RawSqlite raw(path);
    SharedSource numbers(raw, "no_salesorder");

    clsServer server;
    connectServer(server, path);
    const Recordset head = header();

    // Each order's lines are made just before it is posted, outside the time.
    RawOrders rawOrders(raw);
    // The first function makes an order's lines, the second posts them through the library, and
    // the third runs a block of raw orders and returns its own seconds. The references captured
    // here are used only during the call.
    const auto turns = takeMadePostingTurns(
        n, numbers, "posting failed", [](int o) { return lines(o); },
        [&](int, const Recordset& orderLines) {
            // A new variable for each order, so whatever the call does to it cannot reach the next
            // order.
            QString number = QStringLiteral("Auto No.");
            return server.Update_SalesOrder(number, 1, head, orderLines, 0);
        },
        [&](int begin, int end) { return rawOrders.run(begin, end); });
    // Without a result there is nothing to compare, so the program ends before the checks.
    if (!turns)
        return 1;

    // onso of every cell of each side against the open quantities of the open orders.
    Report report;
    // Comes to 23 for one order, so the default 10000 orders should add 230000 to the onso of each
    // side.
    double ordered = 0;
    for (int l = 0; l < kLines; ++l)
        ordered += double(1 + l % 4);
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const std::string cells = side == Side::Library ? "'ITEM%'" : "'RAWI%'";
        // The same condition serves both tables, because header and lines carry the order number
        // in invno.
        const std::string inRange = numbers.inRange(side, "invno", 2);
        report.equal(who + ": order numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": orders in its number blocks",
                     raw.count("SELECT COUNT(*) FROM so WHERE " + inRange), n);
        report.equal(who + ": order lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM sodetail WHERE " + inRange),
                     (long long)n * kLines);
        // This total would still be right if a quantity had gone to the wrong cell; the check by
        // cell that follows catches that.
        report.near(who + ": onso its item cells took on",
                    raw.number("SELECT SUM(onso) FROM item WHERE uid LIKE " + cells), ordered * n);
        // The subquery adds up the lines of orders with payflag below 3 for one cell, taking qbord
        // if ordtype is not 0 and qord otherwise; the orders here have ordtype 0, so qord counts.
        // A cell no order touched gives no sum, and COALESCE makes that 0: after a single order,
        // 190 of a side's 200 cells are checked this way.
        report.equal(
            who + ": its item cells whose onso differs from the open orders",
            raw.count("SELECT COUNT(*) FROM item WHERE uid LIKE " + cells +
                      " AND ABS(onso - COALESCE((SELECT SUM(CASE WHEN so.ordtype <> 0 THEN "
                      "d.qbord ELSE d.qord END) FROM sodetail d INNER JOIN so ON so.invno = "
                      "d.invno WHERE so.payflag < 3 AND d.itemno = item.uid AND d.rowtext = "
                      "item.itemrow AND d.coltext = item.itemcol), 0)) > 1e-9"),
            0);
    }
    report.rates(format("%d orders of %d lines:", n, kLines), n, *turns, "orders");
    report.within(1.25);
    return report.finish();
}
