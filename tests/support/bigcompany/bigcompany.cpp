// bigcompany: writes a large company database for the report benchmarks, from the empty company
// database, through the SQLite C API: customers, vendors, items (a tenth of them matrix items),
// and documents over three years with the codes and signs the postings write: sales orders,
// invoices and credit memos with lines and due dates, payments with applied lines, purchase
// orders and purchase invoices with lines, vendor payments, debit memos returning part of a
// receipt, refund checks of credit memos, and the void archives. The same seed gives the same
// database. With --matrix the matrix items are of item type 2 and every tenth line of the sales
// invoices, purchase invoices and stock adjustments is a matrix item's, in one of its cells; the
// other rows stay as they are without it. A tenth of the sales orders and a
// quarter of the purchase orders are open (20,000 of each in a million documents). With
// --shiptos every second customer has a ship-to address and every fourth a comment. With
// --long-addresses every address line is as long as its field takes (50 letters, the city 30) and
// the company header's lines as long as the company screen takes (100). With
// --orderless N the second customer has N more invoices, none of them made from an order. With
// --limits (which takes in --awkward and --long-addresses) the texts are as long as the screens
// take them and documents at the limits are written beside the others (LimitsCompany.h).
// A file is left without statistics, as the programs leave a company file (nothing in them runs
// ANALYZE); --analyze writes them, for a benchmark that measures on an analysed file too. A
// server database is always analysed: its own autovacuum analyses tables so changed soon after
// the load, and the runs are not to depend on whether it has yet.
//
//   bigcompany <output.tdb> [--documents N] [--seed S] [--template veskdata.org] [--matrix]
//     [--vendors N (default 2,000)] [--customers N (default 20,000)] [--shiptos] [--orderless N]
//     [--long-addresses] [--limits] [--analyze]
//   bigcompany --server "<ODBC text of an empty company database>" [--documents N] [--seed S]
//     [--matrix] [--vendors N] [--customers N] [--shiptos] [--orderless N] [--long-addresses]
//     [--limits]
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/SqlText.h"
#include "tests/support/bigcompany/GeneratorRows.h"
#include "tests/support/bigcompany/LimitsCompany.h"

using namespace gen;

namespace {

// A name: the text, or a 50-letter one.
std::string longName(const std::string& text, long long n) {
    if (!gAwkward)
        return text;
    return n % 2 ? "WholesaleWombatWaresofWestwoodWharfWarehouse" + num(n % 1000000, 6)
                 : std::string("Wholesale Wombat Wares of Westwood Wharf Warehouse");
}

// With --long-addresses the address lines are as long as their fields take.
bool gLongAddresses = false;

// An address line: the text, or words to the field's length (50 letters, a city's 30) ending in
// the number, so that every address is its own.
std::string addressLine(const std::string& text, long long n, std::size_t length = 50) {
    if (!gLongAddresses)
        return text;
    const std::string tail = " " + num(n % 100000, 5);
    std::string s;
    while (s.size() + tail.size() < length)
        s += (s.empty() ? "" : " ") + text;
    s = s.substr(0, length - tail.size());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s + tail;
}

// An item's name: a matrix item's or another's.
std::string itemName(bool matrix, long long i) {
    return longName((matrix ? "Matrix " : "Item ") + num(i, 6), i);
}

// A vendor's row: number, name, address, telephone, contact and terms (T1 to T4).
std::vector<std::string> vendorRow(int i) {
    return {key("V", i, 5),
            longName("Vendor " + num(i, 5), i),
            addressLine(num(1 + i % 900, 3) + " Main St", i),
            i % 3 && !gLongAddresses ? "" : addressLine("Suite " + num(i % 50, 2), i),
            addressLine("City " + num((i * 7) % 300, 3), i, 30),
            "MA",
            num(1000 + i % 9000, 5),
            "USA",
            "555-" + num(i % 10000, 4),
            "Contact " + num(i % 100, 2),
            "T" + std::to_string(1 + i % 4)};
}

std::string amount(Random& r, int maxCents) {
    const int cents = 100 + r.below(maxCents);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d", cents / 100, cents % 100);
    return buffer;
}

// The sum of two amounts of two decimals, as text.
std::string sum(const std::string& a, const std::string& b) {
    const auto cents = [](const std::string& t) {
        return std::llround(std::strtod(t.c_str(), nullptr) * 100);
    };
    return centsText(cents(a) + cents(b));
}

// An amount of two decimals with its sign turned.
std::string negated(const std::string& a) {
    return a[0] == '-' ? a.substr(1) : "-" + a;
}

// The reconciliation of bank B1 that takes in the items of a date's month.
std::string bankMonth(QDate d) {
    return "BR" + std::to_string(d.year()) + (d.month() < 10 ? "0" : "") +
           std::to_string(d.month());
}

// The matrix item and cell that a line of the given number takes in place of its own item, or
// none: a tenth of the lines, drawn from the number alone, so the random sequence stays.
struct MatrixCell {
    std::string item;
    std::string row;
    std::string col;
};
// The matrix item (its number among the matrix items) of a line that is a cell.
long long matrixItemOf(long long autonum, int matrixItems) {
    return autonum / 10 % matrixItems;
}
bool matrixCell(bool on, long long autonum, int matrixItems, MatrixCell& cell) {
    if (!on || autonum % 10)
        return false;
    static const char* const rows[] = {"RED", "BLUE"};
    static const char* const cols[] = {"S", "M", "L"};
    const long long round = autonum / 10 / matrixItems;
    cell = {key("M", matrixItemOf(autonum, matrixItems), 6), rows[round % 2], cols[round / 2 % 3]};
    return true;
}

// The key of an order line for matrixCell(): every third line is a cell, so that the open
// orders (every tenth sales and every fourth purchase order, two lines each) have their share.
long long orderLineKey(long long autonum) {
    return autonum % 3 ? 1 : autonum / 3 * 10;
}

std::string timeText(Random& r) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:00", 7 + r.below(11), r.below(60));
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    long long documents = 1000000;
    std::uint64_t seed = 66;
    std::string server;
    bool matrixLines = false;
    int vendors = 2000;
    int customers = 20000;
    bool shipTos = false;
    int orderless = 0;
    bool analyze = false;
    bool limits = false;
    QString templatePath = QDir(qEnvironmentVariable("LEDGER_STAGE_DIR", QStringLiteral(".")))
                               .filePath(QStringLiteral("veskdata.org"));
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--documents") && i + 1 < argc)
            documents = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--template") && i + 1 < argc)
            templatePath = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--server") && i + 1 < argc)
            server = argv[++i];
        else if (!std::strcmp(argv[i], "--matrix"))
            matrixLines = true;
        else if (!std::strcmp(argv[i], "--vendors") && i + 1 < argc)
            vendors = std::max(1, std::min(99999, std::atoi(argv[++i])));
        else if (!std::strcmp(argv[i], "--customers") && i + 1 < argc)
            customers = std::max(1, std::min(999999, std::atoi(argv[++i])));
        else if (!std::strcmp(argv[i], "--awkward"))
            gAwkward = true;
        else if (!std::strcmp(argv[i], "--shiptos"))
            shipTos = true;
        else if (!std::strcmp(argv[i], "--long-addresses"))
            gLongAddresses = true;
        else if (!std::strcmp(argv[i], "--limits"))
            gAwkward = gLongAddresses = limits = true;
        else if (!std::strcmp(argv[i], "--analyze"))
            analyze = true;
        else if (!std::strcmp(argv[i], "--orderless") && i + 1 < argc)
            orderless = std::max(0, std::min(99999, std::atoi(argv[++i])));
        else
            output = argv[i];
    }
    std::unique_ptr<Connection> serverConnection;
    if (!server.empty()) {
        // An empty company database on a server, by its ODBC connection text.
        try {
            serverConnection = Connection::forDataSource(QString::fromStdString(server));
            serverConnection->ensureOpen();
        } catch (const DbError& e) {
            std::fprintf(stderr, "bigcompany: %s\n", qPrintable(e.text()));
            return 1;
        }
        gServer = serverConnection.get();
        output = server;
    }
    if (output.empty()) {
        std::fprintf(stderr,
                     "usage: bigcompany <output.tdb> [--documents N] [--seed S] [--template f]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (!gServer) {
        const QString out = QString::fromLocal8Bit(output.c_str());
        QFile::remove(out);
        if (!QFile::copy(templatePath, out)) {
            std::fprintf(stderr, "bigcompany: cannot copy %s\n", qPrintable(templatePath));
            return 1;
        }
        QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner);
        if (sqlite3_open(output.c_str(), &db) != SQLITE_OK)
            fail("open", db);
    }
    exec(db, "PRAGMA journal_mode = OFF");
    exec(db, "PRAGMA synchronous = OFF");
    exec(db, "BEGIN");
    Random r(seed);
    if (gLongAddresses) {
        // The company header's lines as long as the company screen takes them.
        const std::string name = addressLine("Harbor Supply Wholesale Distribution", 0, 100),
                          address1 = addressLine("Pier 39 Harbor Industrial Estate", 1, 100),
                          address2 = addressLine("Portland Oregon United States", 2, 100);
        const std::string update = "UPDATE companyinfo SET CompanyName = '" + name +
                                   "', address1 = '" + address1 + "', address2 = '" + address2 +
                                   "', tel = '503-555-0100 ext. 4471', fax = '503-555-0101'";
        exec(db, update.c_str());
    }

    // The awkward codes tell 1024 apart: a small company of as many items as documents.
    const int items = gAwkward ? 200 : 10000, matrixItems = gAwkward ? 20 : 1000;
    const char* shipvias[] = {"DELIVERY", "DELIVERY", "UPS",   "UPS GROUND", "UPSRED",
                              "TRUCK",    "TRUCK",    "FEDEX", "XUPS",       "PICKUP"};
    const char* terms[] = {"T1", "T2", "T3", "T4"};
    {
        Insert code(db, "employee", {"uid", "uname"});
        for (int i = 0; i < 50; ++i)
            code.run({key("S", i, 2), longName("Salesperson " + num(i, 2), i)});
        // The terms with the days to the due date that the invoices below get.
        Insert t(db, "terms", {"uid", "uname", "tdays"});
        t.run({"T1", "COD 10 DAYS", "10"});
        t.run({"T2", "NET 30", "30"});
        t.run({"T3", "NET 60", "60"});
        t.run({"T4", "cod net", "0"});
        Insert v(db, "shipvia", {"uid", "uname"});
        for (const char* s : {"DELIVERY", "UPS", "UPS GROUND", "UPSRED", "TRUCK", "FEDEX"})
            v.run({s, std::string(s) + " service"});
    }
    {
        Insert c(db, "customer",
                 {"uid", "uname", "address1", "address2", "city", "st", "zip", "routeno",
                  "salesperson", "terms", "since"});
        for (int i = 0; i < customers; ++i)
            c.run({key("C", i, 6), longName("Customer " + num(i, 6), i),
                   gLongAddresses ? addressLine("Westwood Wharf Industrial Estate", i) : kNull,
                   gLongAddresses ? addressLine("Building Loading Dock Gate North", i) : kNull,
                   addressLine("City " + num(i % 300, 3), i, 30), "MA", num(1000 + i % 9000, 5),
                   i % 7 ? "R" + num(i % 40, 2) : kNull, key("S", i % 50, 2), terms[i % 4],
                   iso(QDate(2015, 1, 1).addDays(i % 3000))});
        // The customer list's ship-to addresses and comments.
        if (shipTos) {
            Insert s(db, "shipto",
                     {"uid", "custno", "shiptoname", "address1", "city", "state", "zip", "tel"});
            Insert m(db, "m_cust", {"uid", "memo"});
            for (int i = 0; i < customers; ++i) {
                if (i % 2 == 0)
                    s.run({"ST" + num(i, 6), key("C", i, 6), longName("Ship-to " + num(i, 6), i),
                           addressLine(num(1 + i % 900, 3) + " Dock Rd", i),
                           addressLine("City " + num((i * 3) % 300, 3), i, 30), "MA",
                           num(1000 + i % 9000, 5), "555-" + num(i % 10000, 4)});
                if (i % 4 == 0)
                    m.run({key("C", i, 6), "Comment of customer " + num(i, 6)});
            }
        }
        // Vendors with the address, telephone, contact and terms that the vendor list and the
        // labels print.
        Insert v(db, "vendor",
                 {"uid", "uname", "address1", "address2", "city", "st", "zip", "country", "tel",
                  "contact", "terms"});
        for (int i = 0; i < vendors; ++i)
            v.run(vendorRow(i));
        // The item copy that the sales and purchase lines are reported by holds every item, as
        // the item posting writes it: one row per item, a matrix item's keyed like its first
        // cell, and for every fourth matrix item the row of a cell edited later. The item type
        // written is the column's default (0) but for matrix items with --matrix. The stock
        // figures of the further stores are 0, as the item posting writes them (a template of an
        // earlier release gives those columns no default).
        Insert it(db, "item",
                  {"uid", "itemrow", "itemcol", "uname", "style", "stock", "itemtype", "rownum",
                   "colnum", "m2", "m3", "m4"});
        Insert copy(db, "itemcopy", {"uid", "itemrow", "itemcol", "uname", "style", "itemtype"});
        for (int i = 0; i < items; ++i) {
            const bool matrix = i < matrixItems;
            if (!matrix) {
                const std::string uid = key("I", i, 6), name = itemName(false, i),
                                  group = "G" + num(i % 100, 3);
                it.run({uid, "", "", name, group, "10", "0", kNull, kNull, "0", "0", "0"});
                copy.run({uid, "", "", name, group, "0"});
                continue;
            }
            int rownum = 0;
            for (const char* color : {"RED", "BLUE"}) {
                ++rownum;
                int colnum = 0;
                for (const char* size : {"S", "M", "L"}) {
                    const std::string uid = key("M", i, 6), name = itemName(true, i);
                    const char* type = matrixLines ? "2" : "0";
                    it.run({uid, color, size, name, uid, "5", type, std::to_string(rownum),
                            std::to_string(++colnum), "0", "0", "0"});
                    const bool firstCell = rownum == 1 && colnum == 1;
                    const bool editedCell = i % 4 == 0 && rownum == 2 && colnum == 2;
                    if (firstCell || editedCell)
                        copy.run({uid, color, size, name, uid, type});
                }
            }
        }
    }

    const QDate first(2022, 1, 1);
    const int days = int(first.daysTo(QDate(2024, 12, 31))) + 1;
    const auto day = [&] { return iso(first.addDays(r.below(days))); };
    const auto customer = [&] { return key("C", r.below(customers), 6); };
    const auto vendor = [&] { return key("V", r.below(vendors), 5); };
    const auto item = [&] { return key("I", matrixItems + r.below(items - matrixItems), 6); };

    // The shares of the documents.
    const long long orders = documents * 20 / 100, invoices = documents * 30 / 100,
                    credits = documents * 5 / 100, payments = documents * 15 / 100,
                    purchaseOrders = documents * 8 / 100, purchaseInvoices = documents * 7 / 100,
                    checks = documents * 5 / 100, adjustments = documents * 3 / 100;
    // Every seventh purchase invoice from the fourth on has part of its goods sent back on a
    // debit memo, and every tenth credit memo from the fourth on is refunded by check (1 and 0.5
    // in a hundred documents), chosen by the number alone and written after all the others, so
    // that the other rows stay as they were; the void archives give up the room.
    const auto returned = [](long long receipt) { return receipt % 7 == 3; };
    const auto refunded = [](long long memo) { return memo % 10 == 3; };
    const long long debitMemos = (purchaseInvoices + 3) / 7, refunds = (credits + 6) / 10;
    const long long voids = documents - orders - invoices - credits - payments - purchaseOrders -
                            purchaseInvoices - checks - adjustments - debitMemos - refunds;
    long long autonum = 0;
    // What the debit memos and the refunds take from the documents they come of: a returned
    // receipt's vendor, date and line; a refunded credit memo's customer, date, terms and total.
    struct Return {
        std::string receipt, date, item, row, col, name;
        int vendor;
        long long quantity, cents;
    };
    struct Refund {
        std::string memo, customer, name, date, terms, total;
    };
    std::vector<Return> returns;
    std::vector<Refund> refundsOf;
    returns.reserve(std::size_t(debitMemos));
    refundsOf.reserve(std::size_t(refunds));

    {
        const std::vector<std::string> head{
            "invno",     "custno",    "invdate", "badressname", "salesman", "terms",
            "amount",    "total",     "balance", "shipvia",     "type",     "saddress1",
            "saddress2", "scity",     "sstate",  "szip",        "freight",  "remark",
            "inputdate", "inputtime", "userid",  "housefactor", "arinvflag"};
        const std::vector<std::string> line{"autonum", "invno", "linenum",     "itemno", "rowtext",
                                            "coltext", "itype", "description", "qord",   "qshp"};
        // A tenth of the sales orders are open (payflag 0), every third of them a back order;
        // the others are closed (3). Each line has its back-ordered quantity and price.
        Insert so(db, "so",
                  {"invno", "custno", "invdate", "badressname", "salesman", "amount", "balance",
                   "inputdate", "inputtime", "userid", "orddate", "ordtype", "payflag"});
        std::vector<std::string> orderLine = line;
        orderLine.insert(orderLine.end(), {"qbord", "unit"});
        // With --matrix every tenth order line is a matrix item's cell, with its open quantity.
        if (matrixLines)
            orderLine.push_back("qremain");
        Insert soline(db, "sodetail", orderLine);
        for (long long i = 0; i < orders; ++i) {
            const std::string no = key("O", i, 8), d = day(), a = amount(r, 500000);
            so.run({no, customer(), d, "Customer", key("S", r.below(50), 2), a, a, d, timeText(r),
                    "ANN", d, i % 3 == 0 ? "1" : "0", i % 10 == 0 ? "0" : "3"});
            for (int l = 1; l <= 2; ++l) {
                ++autonum;
                MatrixCell cell{item(), "", ""};
                matrixCell(matrixLines, orderLineKey(autonum), matrixItems, cell);
                std::vector<std::string> values{num(autonum, 12),
                                                no,
                                                std::to_string(l),
                                                cell.item,
                                                cell.row,
                                                cell.col,
                                                "S",
                                                "Line",
                                                "3",
                                                "0",
                                                "2",
                                                std::to_string(1 + autonum % 97) + ".25"};
                if (matrixLines)
                    values.push_back("3");
                soline.run(values);
            }
        }
        // Each invoice is due its terms' days after its date, a credit memo on its date. With
        // --matrix each invoice was made from an order (sono), so that an order range has
        // invoices.
        // The postings write the order date of an invoice made without an order, a receivables
        // invoice and a credit memo as its date, and the pay flag of an open document as 0, of
        // one settled as 3.
        std::vector<std::string> invoiceHead = head;
        invoiceHead.insert(invoiceHead.end(), {"duedate", "orddate", "payflag"});
        if (matrixLines)
            invoiceHead.push_back("sono");
        Insert inv(db, "soinv", invoiceHead);
        // The invoices of the original factor status that are house invoices now.
        Insert factored(db, "soinvcb", {"invno", "cbdate"});
        // Invoice lines carry their invoice's date, price and amounts, as the postings write them.
        std::vector<std::string> invoiceLine = line;
        invoiceLine.insert(invoiceLine.end(), {"unit", "invdate", "actualqty", "extended", "cost"});
        Insert invline(db, "soinvdetail", invoiceLine);
        for (long long i = 0; i < invoices + credits; ++i) {
            const bool credit = i >= invoices;
            const std::string no = (credit ? key("CM", i, 8) : key("N", i, 8)), d = day();
            std::string a = amount(r, 500000);
            if (credit)
                a = "-" + a;
            const int c = r.below(customers);
            std::vector<std::string> values{
                no, key("C", c, 6), d, "Customer", " " + key("S", r.below(50), 2) + " ",
                terms[r.below(4)], a, a, a, shipvias[r.below(10)], credit ? "C/M" : "INV",
                addressLine("1 Main St", i), r.below(20) ? addressLine("Suite 2", i) : kNull,
                addressLine("Boston", i, 30), "MA", "02110", amount(r, 3000), "Leave at door", d,
                timeText(r), "ANN",
                // House, factor or neither, and every tenth invoice a receivables one,
                // by the number alone, so the other values stay as they were.
                i % 3 == 0   ? "F"
                : i % 3 == 1 ? "H"
                             : "",
                !credit && i % 10 == 5 ? "1" : "0"};
            // The total and the open balance hold the freight, as the postings write them; a
            // credit memo credits its freight too.
            if (credit)
                values[16] = "-" + values[16];
            values[7] = values[8] = sum(a, values[16]);
            const int termDays[] = {10, 30, 60, 0};
            const int due = credit ? 0 : termDays[values[5][1] - '1'];
            values.push_back(
                iso(QDate::fromString(QString::fromStdString(d), Qt::ISODate).addDays(due)));
            values.push_back(d);
            // A refunded credit memo is settled: the refund took its whole balance.
            const bool settled = credit && refunded(i - invoices);
            if (settled) {
                values[8] = "0.00";
                refundsOf.push_back(
                    {no, values[1], longName("Customer " + num(c, 6), c), d, values[5], values[7]});
            }
            values.push_back(settled ? "3" : "0");
            if (matrixLines)
                values.push_back(credit ? "" : key("O", i % orders, 8));
            inv.run(values);
            if (!credit && i % 100 == 1)
                factored.run({no, d});
            for (int l = 1; l <= 2; ++l) {
                ++autonum;
                MatrixCell cell{item(), "", ""};
                matrixCell(matrixLines, autonum, matrixItems, cell);
                invline.run({num(autonum, 12), no, std::to_string(l), cell.item, cell.row, cell.col,
                             "S", "Line", credit ? "-1" : "1", credit ? "-1" : "1",
                             std::to_string(1 + autonum % 97) + ".25", d, "1",
                             (credit ? "-" : "") + std::to_string(1 + autonum % 97) + ".25", "4"});
            }
        }
        // With --orderless, customer C000001 also has that many invoices without an order, of
        // one line each, in the second half of 2024, numbered after the others and drawn from
        // their number alone, so the rest of the database stays as it is without them.
        for (int k = 0; k < orderless; ++k) {
            const std::string no = key("N", invoices + credits + k, 8);
            const QDate date = QDate(2024, 7, 1).addDays(k % 184);
            const std::string d = iso(date), qty = std::to_string(1 + k % 5),
                              extended = std::to_string((1 + k % 5) * 10) + ".00";
            std::vector<std::string> values{no,
                                            key("C", 1, 6),
                                            d,
                                            "Customer",
                                            " " + key("S", 1, 2) + " ",
                                            "T2",
                                            extended,
                                            extended,
                                            extended,
                                            "UPS",
                                            "INV",
                                            "1 Main St",
                                            kNull,
                                            "Boston",
                                            "MA",
                                            "02110",
                                            "0.00",
                                            "",
                                            d,
                                            "09:00:00",
                                            "ANN",
                                            "",
                                            "0",
                                            iso(date.addDays(30)),
                                            d,
                                            "0"};
            if (matrixLines)
                values.push_back(kNull);
            inv.run(values);
            invline.run({"9" + num(k, 11), no, "1", key("I", matrixItems + k % 100, 6), "", "", "S",
                         "Line", qty, qty, "10.00", d, "1", extended, "4"});
        }
    }
    {
        // Payments by check (every fiftieth a bounced check), deposited twenty to a bank deposit
        // on bank B1 as the deposit posting links them: the deposit's number, "-" and the line's
        // place; each deposit reconciled in the month of its date.
        Insert pay(db, "arpayheader",
                   {"transnum", "type", "custno", "custname", "paymentdate", "amount", "paytype",
                    "paysubtype", "cardno", "glacct", "deposittransnum", "depositno", "inputdate",
                    "inputtime", "userid"});
        Insert applied(
            db, "arpay",
            {"transnum", "transnumseq", "type", "custno", "invno", "invdate", "duedate", "terms",
             "amount", "paydate", "paysubtype", "cardno", "custchecktransnum", "lineamount"});
        Insert deposit(db, "bankdeposit",
                       {"transnum", "transnumseq", "bankid", "depositdate", "depositno", "amount",
                        "deposit", "postno", "transno", "btransnum", "bposted"});
        for (long long i = 0; i < payments; ++i) {
            const std::string no = key("P", i, 8), d = day(), a = amount(r, 200000), c = customer(),
                              slip = num(i / 20, 6);
            const QDate paid = QDate::fromString(QString::fromStdString(d), Qt::ISODate);
            pay.run({no, i % 50 == 7 ? "NSF" : "PAY", c, "Customer", d, a, "CHECK", "CHECK",
                     num(i, 6), "B1", "DP" + slip, slip, d, timeText(r), "ANN"});
            applied.run({no, "1", "PAY", c, key("N", r.below(int(invoices)), 8),
                         iso(paid.addDays(-40)), iso(paid.addDays(r.below(120) - 90)), terms[i % 4],
                         a, d, "CHECK", num(i, 6),
                         std::to_string(i / 20 + 1) + "-" + std::to_string(i % 20 + 1), a});
            if (i % 20 == 0)
                deposit.run({"DP" + slip, "DP" + slip + "00001", "B1", d, slip, a, "0", "0",
                             std::to_string(i / 20 + 1), bankMonth(paid), i % 7 ? "1" : "0"});
        }
        // A reconciliation of bank B1 at the end of every month.
        Insert rec(db, "bankrec", {"transnum", "accountno", "statementdate", "endbal"});
        for (QDate m(first.year(), first.month(), 1); m <= QDate(2024, 12, 1); m = m.addMonths(1))
            rec.run({bankMonth(m), "B1", iso(m.addMonths(1).addDays(-1)), "100000.00"});
        // A quarter of the purchase orders are open (payflag 0), the others closed (3); every
        // fifth line has received part of its quantity.
        Insert po(db, "po",
                  {"invno", "custno", "invdate", "badressname", "salesman", "amount", "balance",
                   "inputdate", "inputtime", "userid", "payflag", "orddate", "canceldate"});
        std::vector<std::string> purchaseOrderLine{"autonum", "invno", "linenum", "itemno",
                                                   "qord",    "qshp",  "unit"};
        if (matrixLines)
            purchaseOrderLine.insert(purchaseOrderLine.end(), {"rowtext", "coltext"});
        Insert poline(db, "podetail", purchaseOrderLine);
        for (long long i = 0; i < purchaseOrders; ++i) {
            const std::string no = key("PO", i, 8), d = day(), a = amount(r, 500000);
            // The ship date the order's posting writes as its order date, a week on, and the
            // date it is cancelled by, a month on.
            const QDate ordered = QDate::fromString(QString::fromStdString(d), Qt::ISODate);
            po.run({no, vendor(), d, "Vendor", "BUYER", a, a, d, timeText(r), "ANN",
                    i % 4 == 0 ? "0" : "3", iso(ordered.addDays(7)), iso(ordered.addDays(30))});
            for (int l = 1; l <= 2; ++l) {
                ++autonum;
                MatrixCell cell{item(), "", ""};
                matrixCell(matrixLines, orderLineKey(autonum), matrixItems, cell);
                std::vector<std::string> values{num(autonum, 12),
                                                no,
                                                std::to_string(l),
                                                cell.item,
                                                "5",
                                                autonum % 5 == 0 ? "2" : "0",
                                                std::to_string(1 + autonum % 89) + ".50"};
                if (matrixLines)
                    values.insert(values.end(), {cell.row, cell.col});
                poline.run(values);
            }
        }
        // Every fourth purchase invoice was entered on the payables invoice form: a payables
        // document with the vendor's own invoice number.
        std::vector<std::string> receiptHead{"invno",     "custno",  "invdate", "duedate",
                                             "amount",    "total",   "balance", "type",
                                             "apinvflag", "ordtype", "custpo"};
        if (matrixLines)
            receiptHead.push_back("sono");
        Insert pinv(db, "poinv", receiptHead);
        std::vector<std::string> purchaseLine{"autonum",  "invno", "linenum", "itemno",
                                              "invdate",  "qshp",  "unit",    "actualqty",
                                              "extended", "cost"};
        if (matrixLines)
            purchaseLine.insert(purchaseLine.end(), {"rowtext", "coltext"});
        Insert pinvline(db, "poinvdetail", purchaseLine);
        for (long long i = 0; i < purchaseInvoices; ++i) {
            const std::string no = key("PI", i, 8), a = amount(r, 500000);
            const int vendorNo = r.below(vendors);
            const std::string v = key("V", vendorNo, 5), d = day();
            const bool payable = i % 4 == 0;
            std::vector<std::string> receipt{no,
                                             v,
                                             d,
                                             d,
                                             a,
                                             a,
                                             a,
                                             "INV",
                                             payable ? "1" : "0",
                                             payable ? "-1" : "0",
                                             payable ? "VI" + num(i, 8) : kNull};
            if (matrixLines)
                receipt.push_back(key("PO", i % purchaseOrders, 8));
            pinv.run(receipt);
            ++autonum;
            const long long qty = 1 + autonum % 12, cents = (1 + autonum % 89) * 100 + 50;
            const std::string q = std::to_string(qty);
            const int itemNo = matrixItems + r.below(items - matrixItems);
            MatrixCell cell{key("I", itemNo, 6), "", ""};
            const bool cellLine = matrixCell(matrixLines, autonum, matrixItems, cell);
            if (returned(i))
                returns.push_back({no, d, cell.item, cell.row, cell.col,
                                   cellLine ? itemName(true, matrixItemOf(autonum, matrixItems))
                                            : itemName(false, itemNo),
                                   vendorNo, qty, cents});
            std::vector<std::string> values{
                num(autonum, 12),
                no,
                "1",
                cell.item,
                d,
                q,
                std::to_string(cents / 100) + ".50",
                q,
                std::to_string(qty * cents / 100) + "." + num(qty * cents % 100, 2),
                "4"};
            if (matrixLines)
                values.insert(values.end(), {cell.row, cell.col});
            pinvline.run(values);
        }
        // Vendor payments by check on bank B1, each paying one invoice; every other one also
        // spreads money over an account ("Other Payable"), as the payment form writes it.
        Insert check(
            db, "apcheck",
            {"transnum", "type", "bankid", "cardno", "custno", "custname", "paymentdate", "amount",
             "paytype", "paysubtype", "btransnum", "bposted", "inputdate", "inputtime", "userid"});
        Insert checkline(
            db, "appay",
            {"transnum", "transnumseq", "type", "custno", "invno", "amount", "paydate"});
        Insert glline(
            db, "glckdetail",
            {"autonum", "invno", "linenum", "itemno", "description", "invdate", "amount"});
        for (long long i = 0; i < checks; ++i) {
            const std::string no = key("K", i, 8), d = day(), a = amount(r, 200000), v = vendor();
            check.run({no, "PAY", "B1", num(i, 8), v, "Vendor", d, a, "CHECK", "CHECK",
                       bankMonth(QDate::fromString(QString::fromStdString(d), Qt::ISODate)),
                       i % 9 ? "1" : "0", d, timeText(r), "ANN"});
            checkline.run({no, "1", "PAY", v, key("PI", r.below(int(purchaseInvoices)), 8), a, d});
            if (i % 2 == 0)
                glline.run({num(++autonum, 12), no, "1", "6100", "Rent", d, "10.00"});
        }
        // Stock adjustment registers of one line each.
        Insert aj(db, "itemaj", {"invno", "invdate", "inputdate", "inputtime", "userid"});
        Insert ajline(db, "itemajdetail",
                      {"autonum", "invno", "itemno", "rowtext", "coltext", "itype", "invdate"});
        for (long long i = 0; i < adjustments; ++i) {
            const std::string no = key("AJ", i, 8), d = day();
            aj.run({no, d, d, timeText(r), "ANN"});
            ++autonum;
            MatrixCell cell{item(), "", ""};
            // A matrix item's adjustment lines are of the line type "m".
            const bool cellLine = matrixCell(matrixLines, autonum, matrixItems, cell);
            ajline.run(
                {num(autonum, 12), no, cell.item, cell.row, cell.col, cellLine ? "m" : "S", d});
        }
    }
    {
        // The void archives, a fifth each.
        const std::vector<std::string> docVoid{"invno",    "custno",  "invdate",  "badressname",
                                               "salesman", "balance", "voiddate", "voidtime",
                                               "voiduser", "memo"};
        Insert sovoid(db, "sovoid", docVoid);
        Insert povoid(db, "povoid", docVoid);
        std::vector<std::string> invVoid = docVoid;
        invVoid[5] = "total";
        Insert soinvvoid(db, "soinvvoid", invVoid);
        const std::vector<std::string> payVoid{"transnum",   "custno", "custname",  "paymentdate",
                                               "paysubtype", "amount", "inputdate", "inputtime",
                                               "userid",     "memo",   "voiddate"};
        Insert arvoid(db, "arpayheadervoid", payVoid);
        Insert apvoid(db, "apcheckvoid", payVoid);
        for (long long i = 0; i < voids; ++i) {
            const std::string d = day(), a = amount(r, 300000), t = timeText(r);
            const std::string memo = r.below(10) ? "voided by request" : kNull;
            switch (i % 5) {
                case 0:
                    sovoid.run({key("VO", i, 8), customer(), d, "Customer", key("S", 1, 2), a, d, t,
                                "BOB", memo});
                    break;
                case 1:
                    soinvvoid.run({key("VN", i, 8), customer(), d, "Customer", key("S", 1, 2), a, d,
                                   t, "BOB", memo});
                    break;
                case 2:
                    povoid.run(
                        {key("VP", i, 8), vendor(), d, "Vendor", "BUYER", a, d, t, "BOB", memo});
                    break;
                case 3:
                    arvoid.run({key("VR", i, 8), customer(), "Customer", d, "CHECK", a, d, t, "ANN",
                                memo, d});
                    break;
                default:
                    apvoid.run(
                        {key("VK", i, 8), vendor(), "Vendor", d, "CHECK", a, d, t, "ANN", memo, d});
            }
        }
    }
    const QDate last(2024, 12, 31);
    {
        // The debit memos, as their posting writes them: a third of the returned receipt's
        // line (rounded up) sent back at its cost, negative quantities and amounts at the
        // positive unit cost, and the return freight the vendor credits; the total is amount
        // and freight, open as a whole; the order, due and discount dates are its date. Each is
        // numbered after the receipts, which the awkward codes tell apart from them.
        Insert memo(
            db, "poinv",
            {"invno",     "type",    "apinvflag", "custno",       "badressname", "baddress1",
             "baddress2", "bcity",   "bstate",    "bzip",         "bcountry",    "sono",
             "invdate",   "orddate", "duedate",   "dcdate",       "terms",       "amount",
             "freight",   "tax",     "dc",        "dcamtentered", "total",       "balance",
             "payflag",   "ordtype", "ordstatus", "taxrate",      "commission",  "custpo",
             "shipvia",   "fob",     "salesman",  "remark",       "inputdate",   "inputtime",
             "userid"});
        Insert memoLine(db, "poinvdetail",
                        {"autonum",  "invno",    "linenum",     "itemno",    "rowtext",
                         "coltext",  "itype",    "description", "qord",      "qshp",
                         "qbord",    "unit",     "extended",    "actualqty", "scalefactor",
                         "applytax", "dcamount", "commission",  "invdate",   "shpdate"});
        for (std::size_t k = 0; k < returns.size(); ++k) {
            const Return& from = returns[k];
            const std::string no = key("DM", purchaseInvoices + (long long)k, 8);
            const std::string d =
                iso(std::min(last, QDate::fromString(QString::fromStdString(from.date), Qt::ISODate)
                                       .addDays(3 + (long long)k % 20)));
            const long long back = 1 + (from.quantity - 1) / 3;
            const std::string q = "-" + std::to_string(back),
                              extended = centsText(-back * from.cents);
            const std::string freight = negated(amount(r, 3000)), total = sum(extended, freight);
            const std::vector<std::string> v = vendorRow(from.vendor);
            // The vendor's number, name and address (its row's first eight values).
            std::vector<std::string> values{no, "D/M", "0"};
            values.insert(values.end(), v.begin(), v.begin() + 8);
            values.insert(values.end(), {from.receipt,
                                         d,
                                         d,
                                         d,
                                         d,
                                         v[10],
                                         extended,
                                         freight,
                                         "0.00",
                                         "0.00",
                                         "N",
                                         total,
                                         total,
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "RA-" + num((long long)k, 6),
                                         "TRUCK",
                                         "ORIGIN",
                                         "BUYER",
                                         "Damaged on arrival",
                                         d,
                                         timeText(r),
                                         "ANN"});
            memo.run(values);
            memoLine.run({num(++autonum, 12),
                          no,
                          "1",
                          from.item,
                          from.row,
                          from.col,
                          from.row.empty() ? "nm" : "m",
                          from.name,
                          q,
                          q,
                          "0",
                          centsText(from.cents),
                          extended,
                          "1",
                          "1",
                          "0",
                          "0",
                          "0",
                          d,
                          d});
        }
        // The refunds of credit memos by check on bank B1, as their posting writes them: a
        // check to the customer for the memo's whole credit, with one line of the refund's
        // number and 00001 applying it to the memo, whose balance it took to 0; each reconciled
        // in the month of its date but every ninth. Numbered after the payments and the vendor
        // checks (which share their tables), the check numbers after the vendor checks'.
        Insert check(
            db, "apcheck",
            {"transnum", "type", "bankid", "cardno", "custno", "custname", "paymentdate", "amount",
             "paytype", "paysubtype", "btransnum", "bposted", "inputdate", "inputtime", "userid"});
        Insert line(db, "arpay",
                    {"transnum", "transnumseq", "type", "custno", "invno", "invdate", "duedate",
                     "dcdate", "terms", "balance", "amount", "dc", "dcpercent", "paydate",
                     "payflag", "paytype", "paysubtype", "cardno"});
        for (std::size_t k = 0; k < refundsOf.size(); ++k) {
            const Refund& of = refundsOf[k];
            const std::string no = key("RF", payments + checks + (long long)k, 8),
                              cardno = num(checks + (long long)k, 8), paid = negated(of.total);
            const QDate day = std::min(
                last, QDate::fromString(QString::fromStdString(of.date), Qt::ISODate).addDays(5));
            const std::string d = iso(day);
            check.run({no, "RFN", "B1", cardno, of.customer, of.name, d, paid, "CHECK", "CHECK",
                       bankMonth(day), k % 9 ? "1" : "0", d, timeText(r), "ANN"});
            line.run({no, no + "00001", "RFN", of.customer, of.memo, of.date, of.date, of.date,
                      of.terms, of.total, paid, "0.00", "0", d, "0", "CHECK", "CHECK", cardno});
        }
    }
    if (limits)
        limits::write(db, {customers, vendors, items, matrixItems, 50});
    exec(db, "COMMIT");
    if (analyze || gServer)
        exec(db, "ANALYZE");
    exec(db, "PRAGMA journal_mode = WAL");
    if (db)
        sqlite3_close(db);
    std::printf("bigcompany: %lld documents written to %s\n", documents, output.c_str());
    return 0;
}
