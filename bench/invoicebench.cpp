// Measures Update_SalesInvoice: new invoices of ten lines from open sales orders with
// "Auto No.", each in its own transaction, against the same statements run through the SQLite C
// API in the same run (closing rule, number, order, order lines opened as back order, header,
// and per line the order line, onso, stock, cost and the line; then the order's header and the
// lock release). Checks afterwards that stock and onso agree with the documents on both sides.
// Run by hand: build/bench/invoicebench [--memory] [invoices]
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Connection.h"

namespace {

constexpr int kLines = 10;
constexpr int kItems = 200;
// Large enough that the cells stay far from zero: 10000 invoices ship 230000 units, about 1150
// from each of the 200 cells. The value and the whole-number quantities are exact in a double, so
// the stock sums pick up no rounding.
constexpr double kStock = 1e7;

using namespace bench;

// The library invoices the orders "SO<o>" of the items "ITEM<i>", the raw side the orders
// "SR<o>" of the items "RAWI<i>", so each side's orders and cells are its own.
QString itemNo(Side side, int i) {
    // The four-letter prefix is cut out again with left(4) in main to select one side's cells.
    return (side == Side::Library ? QStringLiteral("ITEM") : QStringLiteral("RAWI")) +
           QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}
QString orderNo(Side side, int o) {
    // Six digits, so order 3 is SO000003 or SR000003. The order's line keys are this text with a
    // four-digit line index added.
    return (side == Side::Library ? QStringLiteral("SO") : QStringLiteral("SR")) +
           QStringLiteral("%1").arg(o, 6, 10, QLatin1Char('0'));
}
int itemOf(int o, int l) {
    return (o * 7 + l * 13) % kItems;
}
// Cycles through 2, 3, 4, 5, so an order's ten lines add up to 33. The result is at least 2, which
// leaves at least one unit to ship after one is back-ordered.
double quantityOf(int l) {
    return double(2 + l % 4);
}

// These name lists drive both the field definitions and the default values in header(), so a name
// added here gets a field and a blank value together. The money fields are the exception: they get
// no default.
const char* const kHeaderText[] = {
    "custno",    "badressname", "baddress1",    "baddress2",   "bcity",       "bstate",
    "bzip",      "bcountry",    "dcamtentered", "userid",      "sadressname", "saddress1",
    "saddress2", "scity",       "sstate",       "szip",        "scountry",    "memo",
    "terms",     "salesman",    "shipvia",      "housefactor", "custpo",      "fob",
    "remark",    "ordtyperef",  "ordstatusref", "seasoncode",  "deptcode",    "salesman2",
    "salesman3", "sono"};
const char* const kHeaderDouble[] = {"tdcpercent", "taxrate",   "commission", "commrate1",
                                     "commrate2",  "commrate3", "weight"};
const char* const kHeaderMoney[] = {"freight", "tax", "amount", "dc", "total", "balance"};
const char* const kHeaderInt[] = {"ordtype", "ordstatus", "nofbox", "invoiceformat",
                                  "versionstamp"};
const char* const kHeaderDate[] = {"invdate", "shipdate", "duedate", "dcdate", "inputdate"};

QString name(const char* n) {
    return QString::fromLatin1(n);
}

// Builds a one-row header that is the same for each order except for sono, which main fills in
// afterwards. freight and dc are declared but given no value.
Recordset header() {
    FieldList fields;
    for (const char* n : kHeaderText)
        fields.append({name(n), FieldType::Text, 35});
    for (const char* n : kHeaderDouble)
        fields.append({name(n), FieldType::Double, 0});
    for (const char* n : kHeaderMoney)
        fields.append({name(n), FieldType::Currency, 0});
    for (const char* n : kHeaderInt)
        fields.append({name(n), FieldType::Integer, 0});
    for (const char* n : kHeaderDate)
        fields.append({name(n), FieldType::Date, 0});
    fields.append({QStringLiteral("inputtime"), FieldType::Time, 0});
    Recordset h = Recordset::inMemory(fields);
    h.addNew();
    for (const char* n : kHeaderText)
        h.setValue(name(n), QString());
    for (const char* n : kHeaderDouble)
        h.setValue(name(n), 0.0);
    for (const char* n : kHeaderInt)
        h.setValue(name(n), 0);
    for (const char* n : kHeaderDate)
        h.setValue(name(n), QDate(2025, 6, 2));
    // These values replace the defaults set above, so they have to come after the loops.
    h.setValue(u"custno", QStringLiteral("C00017"));
    h.setValue(u"badressname", QStringLiteral("Harbor Supply"));
    h.setValue(u"dcamtentered", QStringLiteral("N"));
    h.setValue(u"userid", QStringLiteral("ANN"));
    h.setValue(u"taxrate", 8.25);
    // Fixed figures, not summed from the lines: 8.25 percent of 250.00 is 20.625, rounded to
    // 20.63, which makes the total 270.63. The raw side binds the same amounts as doubles.
    h.setValue(u"amount", QVariant::fromValue(Money::fromCents(25000)));
    h.setValue(u"total", QVariant::fromValue(Money::fromCents(27063)));
    h.setValue(u"balance", QVariant::fromValue(Money::fromCents(27063)));
    h.setValue(u"tax", QVariant::fromValue(Money::fromCents(2063)));
    h.setValue(u"inputtime", QTime(9, 5, 0));
    h.update();
    return h;
}

const char* const kLineText[] = {"itemno",       "description", "um",        "applytax",
                                 "dcamtentered", "commission",  "itype",     "rowtext",
                                 "coltext",      "autonum",     "soautonum", "editflag"};
const char* const kLineDouble[] = {"qord",      "qshp",     "qbord",    "unit",      "extended",
                                   "dcpercent", "dcamount", "commrate", "actualqty", "scalefactor"};
const char* const kLineDate[] = {"invdate", "shpdate", "canceldate"};

// Builds the library's invoice lines for order o. Item and quantity come from itemOf and
// quantityOf, which also seed the order lines, so each invoice line fits its order line without
// reading the database.
Recordset lines(int o) {
    FieldList fields;
    for (const char* n : kLineText)
        fields.append({name(n), FieldType::Text, 25});
    for (const char* n : kLineDouble)
        fields.append({name(n), FieldType::Double, 0});
    for (const char* n : kLineDate)
        fields.append({name(n), FieldType::Date, 0});
    fields.append({QStringLiteral("linenum"), FieldType::Integer, 0});
    Recordset rs = Recordset::inMemory(fields);
    for (int l = 0; l < kLines; ++l) {
        rs.addNew();
        for (const char* n : kLineText)
            rs.setValue(name(n), QString());
        for (const char* n : kLineDouble)
            rs.setValue(name(n), 0.0);
        for (const char* n : kLineDate)
            rs.setValue(name(n), QDate(2025, 6, 2));
        const double q = quantityOf(l);
        rs.setValue(u"itemno", itemNo(Side::Library, itemOf(o, l)));
        rs.setValue(u"description", QStringLiteral("Stainless hinge, 3 inch"));
        rs.setValue(u"um", QStringLiteral("EA"));
        rs.setValue(u"itype", QStringLiteral("nm"));
        rs.setValue(u"qord", q);
        // All but one unit ships and one is back-ordered. For l = 1 the quantity is 3, so 2 ship,
        // 1 stays open and extended is 2.5 * 2 = 5. The final onso check counts on exactly one
        // open unit per line.
        rs.setValue(u"qshp", q - 1);
        rs.setValue(u"qbord", 1.0);
        rs.setValue(u"unit", 2.5);
        rs.setValue(u"extended", 2.5 * (q - 1));
        rs.setValue(u"actualqty", 1.0);
        rs.setValue(u"scalefactor", 1.0);
        rs.setValue(u"linenum", l + 1);
        rs.setValue(u"soautonum", orderNo(Side::Library, o) +
                                      QStringLiteral("%1").arg(l, 4, 10, QLatin1Char('0')));
        rs.update();
    }
    return rs;
}

// The raw side's invoices from its orders begin to end - 1, one transaction each.
class RawInvoices {
public:
    // Prepares each statement once, so run() only binds and steps. The connection is held by
    // reference and must outlive this object.
    explicit RawInvoices(RawSqlite& r) : raw(r), numbers(r) {
        closing = raw.prepare("SELECT closeddate, daystoclose, stockupdated FROM glinfo");
        order = raw.prepare(
            "SELECT invno, payflag, ordtype, versionstamp, dc, dcamtentered, tdcpercent FROM so "
            "WHERE invno = ?");
        orderLines = raw.prepare("SELECT autonum, qord, unit FROM sodetail WHERE invno = ?");
        // Opens an order line as back order: qbord and qremain both take the full ordered quantity
        // before any shipment is taken off.
        backOrder = raw.prepare(
            "UPDATE sodetail SET qbord = ?, qremain = ?, extended = ? WHERE autonum = ?");
        // The header: 56 columns, as many as the posting writes.
        std::string marks = "?";
        // The loop brings the list to 56 marks and the text after it adds three more, which makes
        // 59, one for each column named. A new column needs a mark here and a bind at the same
        // position in run().
        for (int i = 1; i < 56; ++i)
            marks += ", ?";
        head = raw.prepare(
            "INSERT INTO soinv (invno, custno, badressname, baddress1, baddress2, bcity, bstate, "
            "bzip, bcountry, invdate, duedate, dcdate, freight, tax, amount, dc, dcamtentered, "
            "tdcpercent, total, inputdate, inputtime, userid, sadressname, saddress1, saddress2, "
            "scity, sstate, szip, scountry, memo, terms, salesman, shipvia, ordtype, ordstatus, "
            "housefactor, custpo, taxrate, commission, fob, remark, ordtyperef, ordstatusref, "
            "seasoncode, deptcode, commrate1, commrate2, commrate3, salesman2, salesman3, weight, "
            "nofbox, orddate, sono, type, arinvflag, balance, payflag, versionstamp) VALUES (" +
            marks + ", ?, ?, ?)");
        orderLine = raw.prepare(
            "SELECT autonum, qshp, qbord, unit FROM sodetail WHERE autonum = ? AND invno = ?");
        lineUpdate = raw.prepare(
            "UPDATE sodetail SET qshp = ?, qbord = ?, qremain = ?, extended = ? WHERE autonum = ?");
        // onso and stock take their parameters in the same order, which lets run() bind both in
        // one loop. This one adds its first parameter, while stock subtracts it.
        onso = raw.prepare(
            "UPDATE item SET onso = COALESCE(onso, 0) + ? WHERE uid = ? AND itemrow = ? AND "
            "itemcol = ?");
        stock = raw.prepare(
            "UPDATE item SET stock = COALESCE(stock, 0) - ? WHERE uid = ? AND itemrow = ? AND "
            "itemcol = ?");
        cost =
            raw.prepare("SELECT avecost FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?");
        line = raw.prepare(
            "INSERT INTO soinvdetail (itemno, description, qord, qshp, qbord, um, unit, extended, "
            "applytax, dcpercent, dcamount, dcamtentered, commission, commrate, itype, actualqty, "
            "scalefactor, invdate, shpdate, canceldate, rowtext, coltext, linenum, cost, autonum, "
            "invno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, "
            "?, ?)");
        open = raw.prepare("SELECT qbord, unit FROM sodetail WHERE invno = ?");
        refresh = raw.prepare(
            "UPDATE so SET amount = ?, balance = ?, ordtype = 1, dc = ?, payflag = ?, versionstamp "
            "= ? WHERE invno = ?");
        lock = raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");
    }

    // The seconds they took.
    double run(int begin, int end) {
        QElapsedTimer t;
        t.start();
        for (int o = begin; o < end; ++o) {
            const std::string so = orderNo(Side::Raw, o).toStdString();
            // Takes the write lock before anything is read, so no other writer can change the
            // order or the counter between the reads and the updates.
            raw.exec("BEGIN IMMEDIATE");
            raw.run(closing);
            const RawDraw::Drawn drawn = numbers.draw("no_salesinvoice1");
            const std::string number = keyOf(drawn.prefix, int(drawn.counter), 6);

            bindText(order, 1, so);
            raw.row(order);
            // The stamp read here goes, raised by one, into both the invoice header and the order.
            const int stamp = sqlite3_column_int(order, 3);
            sqlite3_reset(order);
            bindText(orderLines, 1, so);
            // The keys are collected before any line is updated, because SQLite leaves it
            // undefined whether a running SELECT sees changes made to its table on the same
            // connection. The text is copied into a std::string, since the column pointer ends
            // with the next step.
            std::vector<std::pair<std::string, double>> keys;
            while (sqlite3_step(orderLines) == SQLITE_ROW)
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(orderLines, 0)),
                                  sqlite3_column_double(orderLines, 1));
            sqlite3_reset(orderLines);
            // Done without testing ordtype: the seeded orders have ordtype 0 and no open quantity
            // yet. An order must be posted only once, as a second pass would open its full
            // quantity again.
            for (const auto& [key, qord] : keys) {
                sqlite3_bind_double(backOrder, 1, qord);
                sqlite3_bind_double(backOrder, 2, qord);
                // 2.5 is the unit price main seeds, so both have to change together.
                sqlite3_bind_double(backOrder, 3, 2.5 * qord);
                bindText(backOrder, 4, key);
                raw.step(backOrder);
            }

            // The counter follows the INSERT's column list, so the binds below must keep its
            // order. One left out would shift all later values by a column, and the last parameter
            // would keep what the previous invoice bound.
            int i = 1;
            bindText(head, i++, number);
            // Customer number, then seven blank name and address columns. SQLITE_STATIC tells
            // SQLite not to copy the text, which holds for string literals because they live as
            // long as the program.
            for (int k = 0; k < 8; ++k)
                sqlite3_bind_text(head, i++, k == 0 ? "C00017" : "", -1, SQLITE_STATIC);
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_text(head, i++, "2025-06-02", -1, SQLITE_STATIC);
            // freight, tax, amount and dc, in column order.
            for (double v : {0.0, 20.63, 250.0, 0.0})
                sqlite3_bind_double(head, i++, v);
            sqlite3_bind_text(head, i++, "N", -1, SQLITE_STATIC);
            sqlite3_bind_double(head, i++, 0.0);
            sqlite3_bind_double(head, i++, 270.63);
            sqlite3_bind_text(head, i++, "2025-06-02", -1, SQLITE_STATIC);
            sqlite3_bind_text(head, i++, "09:05:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(head, i++, "ANN", -1, SQLITE_STATIC);
            // The blanks run from sadressname to shipvia, eleven columns.
            for (int k = 0; k < 11; ++k)
                sqlite3_bind_text(head, i++, "", -1, SQLITE_STATIC);
            sqlite3_bind_int(head, i++, 0);
            sqlite3_bind_int(head, i++, 0);
            for (int k = 0; k < 2; ++k)
                sqlite3_bind_text(head, i++, "", -1, SQLITE_STATIC);
            sqlite3_bind_double(head, i++, 8.25);
            sqlite3_bind_double(head, i++, 0.0);
            // Six blanks, from fob to deptcode.
            for (int k = 0; k < 6; ++k)
                sqlite3_bind_text(head, i++, "", -1, SQLITE_STATIC);
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_double(head, i++, 0.0);
            for (int k = 0; k < 2; ++k)
                sqlite3_bind_text(head, i++, "", -1, SQLITE_STATIC);
            sqlite3_bind_double(head, i++, 0.0);
            sqlite3_bind_int(head, i++, 0);
            sqlite3_bind_text(head, i++, "2025-06-02", -1, SQLITE_STATIC);
            bindText(head, i++, so);
            sqlite3_bind_text(head, i++, "INV", -1, SQLITE_STATIC);
            sqlite3_bind_int(head, i++, 0);
            sqlite3_bind_double(head, i++, 270.63);
            sqlite3_bind_int(head, i++, 0);
            sqlite3_bind_int(head, i++, stamp + 1);
            raw.step(head);

            for (int l = 0; l < kLines; ++l) {
                const std::string key = keyOf(so, l, 4);
                const std::string item = itemNo(Side::Raw, itemOf(o, l)).toStdString();
                const double q = quantityOf(l);
                bindText(orderLine, 1, key);
                bindText(orderLine, 2, so);
                // Reads the line after it was opened above, so stored is the full ordered quantity
                // and not the 0 it was seeded with. The onso change below depends on that.
                raw.row(orderLine);
                const double shipped = sqlite3_column_double(orderLine, 1);
                const double stored = sqlite3_column_double(orderLine, 2);
                sqlite3_reset(orderLine);
                // Shipments add up on the order line, while one unit stays open: qbord and qremain
                // become 1 and extended 1 * 2.5.
                sqlite3_bind_double(lineUpdate, 1, shipped + q - 1);
                sqlite3_bind_double(lineUpdate, 2, 1.0);
                sqlite3_bind_double(lineUpdate, 3, 1.0);
                sqlite3_bind_double(lineUpdate, 4, 2.5);
                bindText(lineUpdate, 5, key);
                raw.step(lineUpdate);
                for (sqlite3_stmt* s : {onso, stock}) {
                    // onso moves by the change in open quantity. With 4 ordered, stored is 4, so
                    // onso changes by 1 - 4 = -3 and keeps 1, while stock gives up the 3 shipped.
                    sqlite3_bind_double(s, 1, s == onso ? 1.0 - stored : q - 1);
                    bindText(s, 2, item);
                    sqlite3_bind_text(s, 3, "", -1, SQLITE_STATIC);
                    sqlite3_bind_text(s, 4, "", -1, SQLITE_STATIC);
                    raw.step(s);
                    // An UPDATE that finds no cell still succeeds in SQLite, with 0 rows changed.
                    // The count turns a missing cell into the end of the run, before the open
                    // transaction is committed.
                    if (sqlite3_changes(raw.db) != 1)
                        std::exit(1);
                }
                bindText(cost, 1, item);
                sqlite3_bind_text(cost, 2, "", -1, SQLITE_STATIC);
                sqlite3_bind_text(cost, 3, "", -1, SQLITE_STATIC);
                raw.row(cost);
                // Copied before the reset, then stored as the line's cost. Neither of the two
                // updates above touches avecost.
                const double avecost = sqlite3_column_double(cost, 0);
                sqlite3_reset(cost);
                // Same scheme as the header: c walks the 26 columns of the INSERT in order.
                int c = 1;
                bindText(line, c++, item);
                sqlite3_bind_text(line, c++, "Stainless hinge, 3 inch", -1, SQLITE_STATIC);
                for (double v : {q, q - 1, 1.0})
                    sqlite3_bind_double(line, c++, v);
                sqlite3_bind_text(line, c++, "EA", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 2.5);
                sqlite3_bind_double(line, c++, 2.5 * (q - 1));
                sqlite3_bind_text(line, c++, "", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 0.0);
                sqlite3_bind_double(line, c++, 0.0);
                sqlite3_bind_text(line, c++, "", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 0.0);
                sqlite3_bind_text(line, c++, "nm", -1, SQLITE_STATIC);
                sqlite3_bind_double(line, c++, 1.0);
                sqlite3_bind_double(line, c++, 1.0);
                for (int k = 0; k < 3; ++k)
                    sqlite3_bind_text(line, c++, "2025-06-02", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, c++, "", -1, SQLITE_STATIC);
                sqlite3_bind_int64(line, c++, l + 1);
                sqlite3_bind_double(line, c++, avecost);
                // The key index starts at 0, while the linenum bound above starts at 1.
                bindText(line, c++, keyOf(number, l, 4));
                bindText(line, c++, number);
                raw.step(line);
            }
            // Has to follow the line loop, as it sums what is still open. Ten lines with one unit
            // at 2.5 give 25; before the loop the same query would give 33 * 2.5 = 82.5.
            bindText(open, 1, so);
            double amount = 0;
            while (sqlite3_step(open) == SQLITE_ROW)
                amount += sqlite3_column_double(open, 0) * sqlite3_column_double(open, 1);
            sqlite3_reset(open);
            // amount and balance both become the open value. The statement also sets ordtype to 1,
            // after which the check in main counts the order's qbord instead of its qord.
            sqlite3_bind_double(refresh, 1, amount);
            sqlite3_bind_double(refresh, 2, amount);
            sqlite3_bind_double(refresh, 3, 0.0);
            sqlite3_bind_int(refresh, 4, 0);
            sqlite3_bind_int(refresh, 5, stamp + 1);
            bindText(refresh, 6, so);
            raw.step(refresh);
            // The lookup runs inside the transaction, under the order's own number.
            sqlite3_bind_text(lock, 1, "so", -1, SQLITE_STATIC);
            bindText(lock, 2, so);
            raw.run(lock);
            raw.exec("COMMIT");
        }
        return seconds(t);
    }

private:
    RawSqlite& raw;
    // Built from the constructor's parameter and not from the member raw, so it doesn't depend on
    // the order of the members.
    RawDraw numbers;
    sqlite3_stmt* closing = nullptr;
    sqlite3_stmt* order = nullptr;
    sqlite3_stmt* orderLines = nullptr;
    sqlite3_stmt* backOrder = nullptr;
    sqlite3_stmt* head = nullptr;
    sqlite3_stmt* orderLine = nullptr;
    sqlite3_stmt* lineUpdate = nullptr;
    sqlite3_stmt* onso = nullptr;
    sqlite3_stmt* stock = nullptr;
    sqlite3_stmt* cost = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_stmt* open = nullptr;
    sqlite3_stmt* refresh = nullptr;
    sqlite3_stmt* lock = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    // Each side invoices open orders and item cells of its own, in one database.
    ScratchCompany company(options);
    const QString& path = company.path();
    {
        // The block ends the setup connection's scope before the raw connection and the server
        // open the same file.
        auto db = Connection::sqliteFile(path);
        // All rows go into one transaction. With 10000 invoices that is 20000 orders and 200000
        // order lines, and a commit after each statement would dominate the setup.
        Transaction t(*db);
        for (Side side : {Side::Library, Side::Raw}) {
            for (int i = 0; i < kItems; ++i)
                db->execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, onso, "
                                           "avecost) VALUES (?, '', '', ?, 0, 1.25)"),
                            {itemNo(side, i), kStock});
            for (int o = 0; o < n; ++o) {
                db->execute(
                    QStringLiteral("INSERT INTO so (invno, custno, invdate, ordtype, payflag, "
                                   "versionstamp, dcamtentered) VALUES (?, 'C00017', ?, 0, 0, 0, "
                                   "'N')"),
                    {orderNo(side, o), QDate(2025, 6, 1)});
                // The lines start with qshp and qbord at 0 and the full quantity in qremain, as
                // for an order not yet opened.
                for (int l = 0; l < kLines; ++l) {
                    const double q = quantityOf(l);
                    db->execute(
                        QStringLiteral("INSERT INTO sodetail (autonum, invno, itemno, rowtext, "
                                       "coltext, qord, qshp, qbord, qremain, unit, extended) "
                                       "VALUES (?, ?, ?, '', '', ?, 0, 0, ?, 2.5, ?)"),
                        {orderNo(side, o) + QStringLiteral("%1").arg(l, 4, 10, QLatin1Char('0')),
                         orderNo(side, o), itemNo(side, itemOf(o, l)), q, q, 2.5 * q});
                    // Keeps onso equal to the sum of ordered quantities from the start; the last
                    // check in main compares the cells with the documents on that basis. The uid
                    // alone finds the cell, since each item has a single row with blank itemrow
                    // and itemcol.
                    db->execute(QStringLiteral("UPDATE item SET onso = onso + ? WHERE uid = ?"),
                                {q, itemNo(side, itemOf(o, l))});
                }
            }
        }
        db->execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE "
                           "sourcename = 'no_salesinvoice1'"));
        t.commit();
    }
    RawSqlite raw(path);
    SharedSource numbers(raw, "no_salesinvoice1");

    clsServer server;
    connectServer(server, path);
    // Has fields but no rows, so each invoice is posted without boxes.
    const Recordset ftBoxes =
        Recordset::inMemory({{QStringLiteral("boxno"), FieldType::Text, 3},
                             {QStringLiteral("weight"), FieldType::Double, 0}});
    // Each invoice's header and lines are made just before it is posted, outside the time.
    struct Invoice {
        Recordset head, lines;
    };
    RawInvoices rawInvoices(raw);
    // The first callback makes an invoice, the second posts it and the third times a block of raw
    // invoices. An index also names the order to use, so it has to stay below n, the number of
    // orders seeded for each side.
    const auto turns = takeMadePostingTurns(
        n, numbers, "posting failed",
        [](int o) {
            Invoice made{header(), lines(o)};
            // Ties the header to its order. The row made in header() is still the current one, so
            // this edits it and a second update() stores the change.
            made.head.setValue(u"sono", orderNo(Side::Library, o));
            made.head.update();
            return made;
        },
        [&](int, const Invoice& made) {
            QString number = QStringLiteral("Auto No.");
            return server.Update_SalesInvoice(number, 1, made.head, made.lines, ftBoxes, 0);
        },
        [&](int begin, int end) { return rawInvoices.run(begin, end); });
    if (!turns)
        return 1;

    Report report;
    // Units one invoice ships: the quantities add up to 33 and each of the ten lines holds one
    // back, which leaves 23. For 10000 invoices the side's cells must have given 230000.
    double shipped = 0;
    for (int l = 0; l < kLines; ++l)
        shipped += quantityOf(l) - 1;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const std::string cells = "uid LIKE '" + itemNo(side, 0).left(4).toStdString() + "%'";
        const std::string inRange = numbers.inRange(side, "invno", 3);
        report.equal(who + ": invoice numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": invoices in its number blocks",
                     raw.count("SELECT COUNT(*) FROM soinv WHERE type = 'INV' AND " + inRange), n);
        report.equal(who + ": invoice lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM soinvdetail WHERE " + inRange),
                     (long long)n * kLines);
        report.near(who + ": stock its item cells gave",
                    raw.number(format("SELECT SUM(%f - stock) FROM item WHERE ", kStock) + cells),
                    shipped * n);
        // Each order line began with its full quantity on onso and keeps one unit, so 10000
        // invoices leave 100000.
        report.near(who + ": onso left on its item cells (one back-ordered per line)",
                    raw.number("SELECT SUM(onso) FROM item WHERE " + cells), double(n) * kLines);
        // The sums above could hide errors that cancel out between cells, so this compares each
        // cell with its own documents: onso with the open order quantities, and stock with kStock
        // less the units invoiced. COALESCE turns the empty sum of an item without documents into
        // 0. With one invoice, that is 190 of the side's 200 cells; a NULL would make the
        // comparison NULL and drop the cell from the count.
        report.equal(
            who + ": its item cells whose stock or onso differs from the documents",
            raw.count(format("SELECT COUNT(*) FROM item WHERE %s AND (ABS(onso - COALESCE((SELECT "
                             "SUM(CASE WHEN so.ordtype <> 0 THEN d.qbord ELSE d.qord END) FROM "
                             "sodetail d INNER JOIN so ON so.invno = d.invno WHERE so.payflag < 3 "
                             "AND d.itemno = item.uid), 0)) > 1e-9 OR ABS(stock - %f + "
                             "COALESCE((SELECT SUM(i.qshp) FROM soinvdetail i WHERE i.itemno = "
                             "item.uid), 0)) > 1e-9)",
                             cells.c_str(), kStock)),
            0);
    }
    report.rates(format("%d invoices of %d lines from orders:", n, kLines), n, *turns, "invoices");
    report.within(1.25);
    return report.finish();
}
