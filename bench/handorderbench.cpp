// Measures the remote order program's processing pass: queued orders of ten lines listed and posted
// by its window (each line's item, its price info and its price rule read, the order's customer and
// salesperson, the posting, the filing of its files) on a company of 100,000 items and 20,000 price
// rules, against the plainest program running the window's own statements through the SQLite C API
// in the same run: statements prepared once (BEGIN and COMMIT among them) reading only the columns
// they use, the lines' items and their price rules each read with the window's one statement per
// order, the posting's check of the user's rights and its lookup of the drawn number in every place
// that keeps one, the posting's row under the order's token stored and the rows of the orders filed
// by the pass before removed in the posting's transaction, as the window does; its files read and
// moved with the system calls (one listing of the folder, each file opened once, two renames). It
// is checked to post the same orders and lines. Both sides wait for the disk once per order, at the
// commit, and twice more per pass, when they sync the queue and saved folders they filed into
// before the next pass removes the rows of those orders; the window also claims each order (a claim
// file, not forced to the disk). Each side is warmed by one order before the timed blocks, and the
// window's time includes the drawing its pass leaves to the event loop, run as the pass returns to
// it (so that the raw side's event turns never draw the window). It also measures the window's
// event turns during the passes: the longest wait of a 10 ms timer, which waits for the pass to let
// events run, beside the same timer during the raw side's passes, which let events run between
// orders as often as the window does (at most 4 times its longest wait: a pass that kept the events
// waiting would show its whole length). The sides take turns in twelve blocks each. The limits are
// those of a quiet disk: the output says what other programs did on the machine during the passes,
// and says so when they loaded it. Run by hand:
// QT_QPA_PLATFORM=offscreen build/bench/handorderbench [--memory] [orders]

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "MachineLoad.h"
#include "RawSqlite.h"
#include "base/IniFile.h"
#include "base/NumberFormat.h"
#include "base/Workstation.h"
#include "terminal/common/QueueFiles.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/frmTerminalMain.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr int kLines = 10;
constexpr int kItems = 100000;
constexpr int kRules = 20000;
constexpr int kCustomers = 200;

std::string itemNo(int i) {
    return format("I%06d", i);
}
std::string customerNo(int i) {
    return format("C%04d", i);
}

// The order lines of order o: ten items spread over the item table.
std::vector<std::pair<std::string, int>> orderLines(int o) {
    std::vector<std::pair<std::string, int>> lines;
    for (int l = 0; l < kLines; ++l)
        lines.push_back({itemNo(int((long long)(o * kLines + l) * 7919 % kItems)), 1 + l % 4});
    return lines;
}

void fill(RawSqlite& raw) {
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode, salesum, "
        "taxable, commission, salesfactor, onso) VALUES (?, '', '', ?, ?, ?, ?, 'EA', ?, 1, 1, 0)");
    for (int i = 0; i < kItems; ++i) {
        bindAll(item, itemNo(i), format("Item number %d", i), 1.0 + i % 500 / 10.0,
                0.5 + i % 300 / 10.0, format("G%02d", i % 100), i % 2);
        raw.run(item);
    }
    sqlite3_stmt* rule = raw.prepare(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, to3, to4, to5, "
        "p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES (?, ?, ?, ?, ?, 2, 4, 8, 16, 0, 1, 2, 3, "
        "4, 5, 1, 1.5, 2, 2.5, 3)");
    for (int r = 0; r < kRules; ++r) {
        // Item rules for every fifth item, group rules for the price levels, customer rules.
        std::string uid, uname;
        if (r < 16000) {
            uid = itemNo(r * 5 % kItems + r / 20000);
            uname = r % 2 ? std::string(" All Customers") : customerNo(r % kCustomers);
        } else {
            uid = format("G%02d", r % 100);
            uname = format("L%d", r % 5);
        }
        bindAll(rule, format("R%06d", r), uid, uname, 1 + r % 9, r % 5);
        raw.run(rule);
    }
    sqlite3_stmt* customer = raw.prepare(
        "INSERT INTO customer (uid, uname, address1, city, st, zip, shipto, terms, salesperson, "
        "taxrate, DcPercent, pricelevel) VALUES (?, ?, '1 Dock St', 'Portland', 'ME', '04101', "
        "' Same As Bill To', 'NET30', 'S1', 8.25, ?, ?)");
    for (int c = 0; c < kCustomers; ++c) {
        bindAll(customer, customerNo(c), format("Customer %d", c), double(c % 3),
                format("L%d", c % 5));
        raw.run(customer);
    }
    raw.exec("INSERT INTO employee (uid, uname, commission) VALUES ('S1', 'Sam', 2.5)");
    raw.exec("UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename = 'no_salesorder'");
    // The window posts as the user signed in on this computer, an administrator here.
    raw.exec("INSERT INTO userinfo (uid, uname, slevel) VALUES ('BENCH', 'BENCH', 'ADMIN')");
    sqlite3_stmt* login =
        raw.prepare("INSERT INTO loginuser (computername, userid) VALUES (?, 'BENCH')");
    bindAll(login, Workstation::name().toStdString());
    raw.run(login);
    raw.exec("COMMIT");
}

// Order o of a side queued in folder as the terminal host leaves it.
void queueOrder(const QString& folder, int o, int second) {
    const QString stem = queue::stem(
        QStringLiteral("20240315_%1").arg(100000 + second % 900000, 6, 10, QChar(u'0')), 1 + o % 6);
    queue::writeCustomer(QDir(folder).filePath(queue::queuedCustomerName(stem)),
                         {QString::fromStdString(customerNo(o % kCustomers)), QStringLiteral("x")});
    QFile f(QDir(folder).filePath(queue::queuedOrderName(stem)));
    f.open(QIODevice::WriteOnly);
    for (const auto& [item, q] : orderLines(o))
        f.write(QByteArray::fromStdString(item + "\t" + std::to_string(q) + "\r\n"));
}

// The whole file at path read into text (which keeps its room for the next file); false when it
// cannot be read.
bool readWhole(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(got));
    ::close(fd);
    return got == 0;
}

// The queued order files of a folder (<8 digits>_<6 digits>T<digit>.ord), as the directory
// lists them.
std::vector<std::string> queuedOrders(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() == 21 && name[8] == '_' && name[15] == 'T' && name.ends_with(".ord"))
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

double round2(double v) {
    return NumberFormat::roundHalfAway(v, 2);
}

// The raw side: the plainest program that posts the same orders. Statements prepared once, reading
// only the columns it uses: the customer once per order, each line's item once (its first cell by
// row and column, with the price), each line's price rule, the salesperson's commission; then one
// transaction (BEGIN and COMMIT prepared too) with the user's rights checked, the number drawn (and
// passed over while a place holds it), the header, each line and its item's onso, and the one sync
// of its commit. Its files are read and moved with the system calls. What it writes is what the
// window writes, but for the dates and the time (checked in main()); the window's claim row and its
// files are its own.
class RawPass {
public:
    explicit RawPass(RawSqlite& raw)
        : raw_(raw),
          numbers_(raw, "SELECT nnextno, nprefix FROM no_setup WHERE sourcename = ?"),
          customer_(raw.prepare(
              "SELECT uname, address1, address2, city, st, zip, country, shipto, terms, "
              "salesperson, shipvia, taxrate, DcPercent, pricelevel FROM customer WHERE uid = ?")),
          items_(raw.prepare(
              "SELECT k.column1, i.uname, i.itemrow, i.itemcol, i.salesum, i.taxable, "
              "i.commission, i.pricecode, i.price, i.cost FROM " +
              lineTable(1) +
              " INNER JOIN item i ON i.uid = k.column2 WHERE NOT EXISTS (SELECT 1 FROM item j "
              "WHERE j.uid = i.uid AND (j.itemrow < i.itemrow OR (j.itemrow = i.itemrow AND "
              "j.itemcol < i.itemcol))) ORDER BY k.column1")),
          rules_(raw.prepare(
              "SELECT k.column1, p.method, p.to1, p.to2, p.to3, p.to4, p.to5, p.p1, p.p2, p.p3, "
              "p.p4, p.p5, p.c1, p.c2, p.c3, p.c4, p.c5 FROM " +
              lineTable(2) +
              " INNER JOIN pricecode p ON p.transnum = (SELECT q.transnum FROM pricecode q WHERE "
              "(q.uid = ' All Items' OR q.uid = k.column2 OR q.uid = k.column3) AND (q.uname = ' "
              "All Customers' OR q.uname = ? OR q.uname = ?) ORDER BY q.priority, q.transnum "
              "LIMIT 1) WHERE k.column2 IS NOT NULL ORDER BY k.column1")),
          employee_(raw.prepare("SELECT commission FROM employee WHERE uid = ?")),
          rights_(raw.prepare("SELECT slevel FROM userinfo WHERE uid = ?")),
          held_(raw.prepare(heldLookup())),
          begin_(raw.prepare("BEGIN IMMEDIATE")),
          commit_(raw.prepare("COMMIT")),
          head_(raw.prepare(
              "INSERT INTO so (custno, badressname, baddress1, baddress2, bcity, bstate, bzip, "
              "bcountry, sadressname, saddress1, saddress2, scity, sstate, szip, scountry, "
              "invdate, canceldate, freight, tax, amount, dc, balance, total, "
              "dcamtentered, tdcpercent, payflag, inputdate, inputtime, userid, memo, terms, "
              "salesman, shipvia, ordtype, ordstatus, orderholdby, housefactor, custpo, taxrate, "
              "commission, fob, remark, ordtyperef, ordstatusref, seasoncode, deptcode, "
              "salesman2, salesman3, commrate2, commrate3, addedinshow, invno) VALUES (" +
              marks(52) + ")")),
          claim_(raw.prepare("INSERT INTO queueclaim (token, invno) VALUES (?, ?)")),
          forget_(raw.prepare("DELETE FROM queueclaim WHERE token = ?")),
          onso_(raw.prepare("UPDATE item SET onso = COALESCE(onso, 0) + ? WHERE uid = ? AND "
                            "itemrow = ? AND itemcol = ?")),
          line_(raw.prepare(
              "INSERT INTO sodetail (itemno, description, qord, qshp, qbord, um, unit, extended, "
              "applytax, dcpercent, dcamount, dcamtentered, commission, commrate, itype, "
              "actualqty, scalefactor, invdate, shpdate, canceldate, rowtext, coltext, linenum, "
              "invno, qremain, autonum) VALUES (" +
              marks(26) + ")")) {}

    // betweenOrders runs after each order.
    double run(const std::string& folder, const std::string& saved,
               const std::function<void()>& betweenOrders) {
        QElapsedTimer t;
        t.start();
        // The rows of the orders filed by the pass before go with this pass's first posting.
        forgettable_.swap(tokens_);
        tokens_.clear();
        for (const std::string& name : queuedOrders(folder)) {
            const std::string stem = name.substr(0, name.size() - 4);
            const std::string base = folder + '/' + stem;
            if (!readWhole(base + "info.crd", file_))
                fail("cannot read " + base + "info.crd");
            const std::size_t at = file_.find("Number=");
            if (at == std::string::npos)
                fail("no customer number in " + base + "info.crd");
            const std::string custNo =
                file_.substr(at + 7, file_.find_first_of("\r\n", at) - at - 7);
            postOrder(base + ".ord", stem, custNo, name[16] - '0');
            ::rename((base + ".ord").c_str(), (saved + '/' + stem + ".txt").c_str());
            ::rename((base + "info.crd").c_str(), (saved + '/' + stem + "info.txt").c_str());
            betweenOrders();
        }
        // The renames on the disk for good before the next pass's first posting removes the rows
        // that tell these orders posted: should the machine stop first, the orders are found
        // queued again and their rows still say they were posted.
        if (!tokens_.empty() && !(syncFolder(folder) && syncFolder(saved)))
            fail("cannot sync " + folder + " and " + saved);
        return seconds(t);
    }

private:
    struct Customer {
        std::string name, address1, address2, city, state, zip, country, terms, salesperson,
            shipVia, priceLevel;
        double taxRate = 0, dcPercent = 0;
    };
    struct Line {
        std::string item, name, row, col, um, group;
        double q = 0, list = 0, cost = 0, unit = 0, ext = 0, dcPercent = 0, dcAmount = 0,
               commRate = 0;
        bool taxable = false, commission = false;
    };

    static bool syncFolder(const std::string& folder) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        return synced;
    }

    [[noreturn]] static void fail(const std::string& what) {
        std::fprintf(stderr, "raw side: %s\n", what.c_str());
        std::exit(1);
    }

    Customer readCustomer(const std::string& custNo) {
        bindAll(customer_, custNo);
        raw_.row(customer_);
        if (columnText(customer_, 7) != " Same As Bill To")
            fail("customer " + custNo + " has a ship-to address of its own");
        Customer c{columnText(customer_, 0),
                   columnText(customer_, 1),
                   columnText(customer_, 2),
                   columnText(customer_, 3),
                   columnText(customer_, 4),
                   columnText(customer_, 5),
                   columnText(customer_, 6),
                   columnText(customer_, 8),
                   columnText(customer_, 9),
                   columnText(customer_, 10),
                   columnText(customer_, 13),
                   sqlite3_column_double(customer_, 11),
                   sqlite3_column_double(customer_, 12)};
        sqlite3_reset(customer_);
        return c;
    }

    // Every place an order number is kept, the window's lookup of a drawn number before it
    // takes it: a number held in one of them is passed over.
    static std::string heldLookup() {
        static const char* const places[][2] = {
            {"so", "invno"},        {"sovoid", "invno"},         {"soserver", "invno"},
            {"sodetail", "invno"},  {"sodetailserver", "invno"}, {"socanceldetail", "invno"},
            {"sochanged", "invno"}, {"queueclaim", "invno"},     {"soinv", "sono"}};
        std::string text;
        for (const auto& [table, column] : places)
            text += std::string(text.empty() ? "" : " UNION ALL ") + "SELECT 1 FROM " + table +
                    " WHERE " + column + " = ?";
        return text + " LIMIT 1";
    }

    // The next order number that no place holds.
    std::string drawNumber() {
        for (;;) {
            const RawDraw::Drawn drawn = numbers_.draw("no_salesorder");
            std::string number = keyOf(drawn.prefix, int(drawn.counter), 6);
            for (int place = 1; place <= sqlite3_bind_parameter_count(held_); ++place)
                bindText(held_, place, number);
            const bool held = sqlite3_step(held_) == SQLITE_ROW;
            sqlite3_reset(held_);
            if (!held)
                return number;
        }
    }

    // The posting's check that the user signed in on this computer may post: an administrator.
    void requireRights() {
        bindAll(rights_, "BENCH");
        raw_.row(rights_);
        const bool admin = columnText(rights_, 0) == "ADMIN";
        sqlite3_reset(rights_);
        if (!admin)
            fail("the bench user may not post");
    }

    // The VALUES table of the window's line statements: kLinesPerRead rows of the line's place
    // and width parameters.
    static std::string lineTable(int width) {
        std::string rows;
        for (int place = 0; place < terminaldb::LineReads::kLinesPerRead; ++place)
            rows += (place ? ", (" : "(") + std::to_string(place) + ", " + marks(width) + ")";
        return "(VALUES " + rows + ") AS k";
    }

    // Every line's item (its first cell by row and column, with its price) in one statement,
    // then every line's price rule in another, as the window reads them; then each line's price
    // by its rule and its extension.
    void price(const std::string& custNo, const std::string& level) {
        constexpr int kPlaces = terminaldb::LineReads::kLinesPerRead;
        if (lines_.size() > std::size_t(kPlaces))
            fail("an order of more lines than one read takes");
        for (int place = 0; place < kPlaces; ++place)
            if (std::size_t(place) < lines_.size())
                bindText(items_, place + 1, lines_[std::size_t(place)].item);
            else
                sqlite3_bind_null(items_, place + 1);
        std::size_t found = 0;
        while (sqlite3_step(items_) == SQLITE_ROW) {
            Line& line = lines_.at(std::size_t(sqlite3_column_int(items_, 0)));
            line.name = columnText(items_, 1);
            line.row = columnText(items_, 2);
            line.col = columnText(items_, 3);
            line.um = columnText(items_, 4);
            line.taxable = sqlite3_column_int(items_, 5) == 1;
            line.commission = sqlite3_column_int(items_, 6) == 1;
            line.group = columnText(items_, 7);
            line.list = sqlite3_column_double(items_, 8);
            line.cost = sqlite3_column_double(items_, 9);
            line.unit = line.list;
            ++found;
        }
        sqlite3_reset(items_);
        if (found != lines_.size())
            fail("a line without its item");
        for (int place = 0; place < kPlaces; ++place)
            if (std::size_t(place) < lines_.size()) {
                bindText(rules_, 2 * place + 1, lines_[std::size_t(place)].item);
                bindText(rules_, 2 * place + 2, lines_[std::size_t(place)].group);
            } else {
                sqlite3_bind_null(rules_, 2 * place + 1);
                sqlite3_bind_null(rules_, 2 * place + 2);
            }
        bindFrom(rules_, 2 * kPlaces + 1, custNo, level);
        while (sqlite3_step(rules_) == SQLITE_ROW)
            applyRule(lines_.at(std::size_t(sqlite3_column_int(rules_, 0))));
        sqlite3_reset(rules_);
        for (Line& line : lines_)
            line.ext = round2(line.unit * line.q);
    }

    // The line's price by the rule on the rules statement's row.
    void applyRule(Line& line) {
        const double list = line.list;
        const double cost = line.cost;
        {
            // The fixture's rules are of the methods 0 to 4, tiers by quantity (to1 to to4).
            const int method = sqlite3_column_int(rules_, 1);
            if (method < 0 || method > 4)
                fail("a price rule of method " + std::to_string(method));
            int tier = 5;
            for (int n = 1; n <= 4; ++n)
                if (sqlite3_column_type(rules_, 1 + n) != SQLITE_NULL &&
                    line.q <= sqlite3_column_double(rules_, 1 + n)) {
                    tier = n;
                    break;
                }
            const double p = sqlite3_column_double(rules_, 6 + tier);
            const auto exact = [](double v) { return NumberFormat::roundHalfAway(v, 10); };
            const auto round3 = [](double v) { return NumberFormat::roundHalfAway(v, 3); };
            switch (method) {
                case 0:
                    line.unit = exact(list - round3(list * p * 0.01));
                    break;
                case 1:
                    line.unit = exact(list - p);
                    break;
                case 2:
                    line.unit = exact(cost + round3(cost * p * 0.01));
                    break;
                case 3:
                    line.unit = exact(cost + p);
                    break;
                default:
                    line.unit = round2(p);
            }
            line.commRate = round2(sqlite3_column_double(rules_, 11 + tier));
            if (exact(list - line.unit) > 0) {
                line.dcAmount = round2(list - round2(line.unit));
                line.dcPercent = list == 0 ? 0 : round2(100 * (list - line.unit) / list);
            }
        }
    }

    void postOrder(const std::string& orderPath, const std::string& stem, const std::string& custNo,
                   int terminal) {
        const Customer c = readCustomer(custNo);
        if (!readWhole(orderPath, file_))
            fail("cannot read " + orderPath);
        // The order's token, as the window makes it from its stem and its bytes; the window
        // posts the same orders, so this side's stems are marked as its own.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(QByteArrayView("raw:"));
        hash.addData(QByteArray::fromStdString(stem).toUpper());
        hash.addData(QByteArrayView("\n"));
        hash.addData(QByteArrayView(file_.data(), qsizetype(file_.size())));
        const std::string token = hash.result().first(16).toHex().toStdString();
        lines_.clear();
        double amount = 0, taxable = 0;
        for (std::size_t at = 0; at < file_.size();) {
            std::size_t end = file_.find('\n', at);
            if (end == std::string::npos)
                end = file_.size();
            const std::size_t tab = file_.find('\t', at);
            Line& line = lines_.emplace_back();
            line.item.assign(file_, at, tab - at);
            line.q = std::strtod(file_.c_str() + tab + 1, nullptr);
            at = end + 1;
        }
        price(custNo, c.priceLevel);
        for (const Line& line : lines_) {
            amount += line.ext;
            if (line.taxable && c.taxRate > 0)
                taxable += line.ext;
        }
        amount = round2(amount);
        bindAll(employee_, c.salesperson);
        const double commission =
            sqlite3_step(employee_) == SQLITE_ROW ? sqlite3_column_double(employee_, 0) : 0;
        sqlite3_reset(employee_);
        const double tax = round2(taxable * c.taxRate / 100);
        const double dc = c.dcPercent > 0 ? round2(c.dcPercent * amount / 100) : 0;
        const double total = round2(amount + tax - dc);

        raw_.step(begin_);
        requireRights();
        const std::string number = drawNumber();
        for (const std::string& filed : forgettable_) {
            bindAll(forget_, filed);
            raw_.step(forget_);
        }
        forgettable_.clear();
        const char* day = "2024-03-15";
        bindAll(head_, custNo, c.name, c.address1, c.address2, c.city, c.state, c.zip, c.country,
                c.name, c.address1, c.address2, c.city, c.state, c.zip, c.country, day, day, 0.0,
                tax, amount, dc, total, total, "N", c.dcPercent > 0 ? c.dcPercent : 0.0, 0, day,
                "09:05:07", std::to_string(terminal) + "RF", "", c.terms, c.salesperson, c.shipVia,
                0, 0, "", "H", "", c.taxRate, commission, "", "", "", "", "", "", "", "", 0.0, 0.0,
                0, number);
        raw_.step(head_);
        int n = 0;
        for (const Line& l : lines_) {
            bindAll(onso_, l.q, l.item, l.row, l.col);
            raw_.step(onso_);
            ++n;
            bindAll(line_, l.item, l.name, l.q, 0.0, 0.0, l.um, l.unit, l.ext,
                    l.taxable ? "1" : "0", l.dcPercent, l.dcAmount, "N", l.commission ? "1" : "0",
                    l.commRate, "nm", 1.0, 1.0, day, day, day, l.row, l.col, n, number, l.q,
                    keyOf(number, n - 1, 4));
            raw_.step(line_);
        }
        bindAll(claim_, token, number);
        raw_.step(claim_);
        raw_.step(commit_);
        tokens_.push_back(token);
    }

    RawSqlite& raw_;
    RawDraw numbers_;
    sqlite3_stmt* customer_;
    sqlite3_stmt* items_;
    sqlite3_stmt* rules_;
    sqlite3_stmt* employee_;
    sqlite3_stmt* rights_;
    sqlite3_stmt* held_;
    sqlite3_stmt* begin_;
    sqlite3_stmt* commit_;
    sqlite3_stmt* head_;
    sqlite3_stmt* claim_;
    sqlite3_stmt* forget_;
    sqlite3_stmt* onso_;
    sqlite3_stmt* line_;
    std::string file_;
    std::vector<Line> lines_;
    // The tokens of the orders posted in this pass, and of those of the pass before.
    std::vector<std::string> tokens_;
    std::vector<std::string> forgettable_;
};

// A row's columns as text, but for those named in skip: numbers as the doubles they are.
std::string rowText(sqlite3_stmt* s, const std::vector<std::string>& skip) {
    std::string text;
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const std::string name = sqlite3_column_name(s, c);
        if (std::find(skip.begin(), skip.end(), name) != skip.end())
            continue;
        text += name + '=';
        switch (sqlite3_column_type(s, c)) {
            case SQLITE_NULL:
                text += "NULL";
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                text += format("%.10g", sqlite3_column_double(s, c));
                break;
            default:
                text += '\'' + columnText(s, c) + '\'';
        }
        text += ' ';
    }
    return text;
}

// Every order whose number meets the condition, header and lines as text without the order's
// number, its line keys, dates and times, sorted: the sides list their queues in the order
// their folders give, so that the same order has another number on each.
std::vector<std::string> postedOrders(RawSqlite& raw, const std::string& condition) {
    static const std::vector<std::string> skip = {
        "invno",     "autonum",   "invdate", "shipdate", "canceldate",
        "inputdate", "inputtime", "shpdate", "orddate",  "versionstamp"};
    sqlite3_stmt* head = nullptr;
    sqlite3_stmt* lines = nullptr;
    sqlite3_prepare_v2(raw.db, ("SELECT * FROM so WHERE " + condition).c_str(), -1, &head, nullptr);
    sqlite3_prepare_v2(raw.db, "SELECT * FROM sodetail WHERE invno = ? ORDER BY linenum", -1,
                       &lines, nullptr);
    std::vector<std::string> orders;
    while (sqlite3_step(head) == SQLITE_ROW) {
        std::string text = rowText(head, skip);
        for (int c = 0; c < sqlite3_column_count(head); ++c)
            if (sqlite3_stricmp(sqlite3_column_name(head, c), "invno") == 0)
                sqlite3_bind_text(lines, 1,
                                  reinterpret_cast<const char*>(sqlite3_column_text(head, c)), -1,
                                  SQLITE_TRANSIENT);
        while (sqlite3_step(lines) == SQLITE_ROW)
            text += "| " + rowText(lines, skip);
        sqlite3_reset(lines);
        orders.push_back(std::move(text));
    }
    sqlite3_finalize(head);
    sqlite3_finalize(lines);
    std::sort(orders.begin(), orders.end());
    return orders;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 1000);
    ScratchCompany company(options);
    {
        RawSqlite raw(company.path());
        fill(raw);
    }
    // The library's installation: veskacc.ini above admodule, the program folder with its
    // queue; the raw side's queue beside it.
    const QString apps = company.filePath(QStringLiteral("Apps"));
    const QString program = apps + QStringLiteral("/admodule/terminal");
    const QString rawQueue = company.filePath(QStringLiteral("rawqueue"));
    const QString rawSaved = company.filePath(QStringLiteral("rawsaved"));
    for (const QString& f : {program + QStringLiteral("/ordqueue"),
                             program + QStringLiteral("/ordsaved"), rawQueue, rawSaved})
        QDir().mkpath(f);
    IniFile::write(apps + QStringLiteral("/veskacc.ini"), QStringLiteral("Access"),
                   QStringLiteral("DBName"), company.path());
    IniFile::write(apps + QStringLiteral("/veskacc.ini"), QStringLiteral("Access"),
                   QStringLiteral("DBType"), QStringLiteral("0"));

    terminaldb::installQuietNotifier();
    frmTerminalMain window(program);
    if (!window.Form_Load()) {
        std::printf("the window did not start\n");
        return 1;
    }
    window.timer1().stop();
    window.timer2().stop();
    window.findChild<QLineEdit*>(QStringLiteral("txtDefQty"))->setText(QStringLiteral("0"));
    window.show();

    RawSqlite raw(company.path());
    SharedSource numbers(raw, "no_salesorder");
    RawPass rawPass(raw);

    // The event turns of each side: a 10 ms timer waits for the pass to let events run.
    Samples turns, rawTurns;
    Samples* turnsOf = &turns;
    QElapsedTimer sinceTurn;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        turnsOf->add(double(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.restart();
    });
    // The raw side lets events run between its orders as the window does between its steps.
    QElapsedTimer sinceRawEvents;
    const auto letRawEventsRun = [&] {
        if (sinceRawEvents.isValid() && sinceRawEvents.elapsed() < frmTerminalMain::kEventTurnMs)
            return;
        QCoreApplication::processEvents();
        sinceRawEvents.start();
    };

    // What the window's pass leaves to the event loop, run as the pass returns to it: the
    // drawing of its grids. It is the window's, and no event the window left waits for the raw
    // side's first turn.
    const auto runLeftEvents = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    const auto windowPass = [&] {
        window.Timer2_Timer();
        window.timer1().stop();
        window.timer2().stop();
        runLeftEvents();
    };

    // Each side warmed by one order, untimed and outside the number blocks: the raw side
    // prepared its statements as it was made, the window prepares its own at their first run
    // and finds its number widths and held-number lookups once.
    queueOrder(program + QStringLiteral("/ordqueue"), n, n);
    window.listQueuedOrders(window.queueFolder(), QStringLiteral("*.ord"));
    windowPass();
    queueOrder(rawQueue, n, n);
    rawPass.run(rawQueue.toStdString(), rawSaved.toStdString(), [] {});
    constexpr int kWarmUps = 1;

    double listing = 0, passes = 0, done = 0;
    // The longest block of each side: the timer can only show a turn in a block that lasts
    // longer than the sides' spacing of event turns (on a memory disk a block may not).
    QElapsedTimer block;
    double longest[2] = {0, 0};
    const MachineLoad load(company.folder());
    const auto result = takeTurns(n, [&](Side side, int begin, int end) -> std::optional<double> {
        numbers.use(side);
        for (int o = begin; o < end; ++o)
            queueOrder(side == Side::Library ? program + QStringLiteral("/ordqueue") : rawQueue, o,
                       o);
        double s = 0;
        turnsOf = side == Side::Library ? &turns : &rawTurns;
        sinceTurn.start();
        tick.start();
        block.start();
        if (side == Side::Library) {
            listing += timed(
                [&] { window.listQueuedOrders(window.queueFolder(), QStringLiteral("*.ord")); });
            s = timed(windowPass);
            passes += s;
            s = listing + passes - done;
            done = listing + passes;
        } else {
            sinceRawEvents.invalidate();
            s = rawPass.run(rawQueue.toStdString(), rawSaved.toStdString(), letRawEventsRun);
        }
        tick.stop();
        double& most = longest[side == Side::Library ? 0 : 1];
        most = std::max(most, double(block.nsecsElapsed()) / 1e6);
        numbers.keep(side);
        return s;
    });
    if (!result)
        return 1;
    load.print();

    Report report;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const std::string inRange = numbers.inRange(side, "invno", 2);
        report.equal(who + ": order numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": orders in its number blocks",
                     raw.count("SELECT COUNT(*) FROM so WHERE " + inRange), n);
        report.equal(who + ": order lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM sodetail WHERE " + inRange),
                     (long long)n * kLines);
    }
    // The reference posts what the window posts.
    const std::vector<std::string> posted =
        postedOrders(raw, numbers.inRange(Side::Library, "invno", 2));
    const std::vector<std::string> rawPosted =
        postedOrders(raw, numbers.inRange(Side::Raw, "invno", 2));
    std::size_t differ = 0;
    for (std::size_t i = 0; i < std::min(posted.size(), rawPosted.size()); ++i)
        if (posted[i] != rawPosted[i] && differ++ == 0)
            std::printf("library: %s\nraw:     %s\n", posted[i].c_str(), rawPosted[i].c_str());
    report.check(
        "raw: the same orders and lines as the library's",
        posted.size() == rawPosted.size() && differ == 0,
        differ == 0 ? std::string() : format("%zu of %zu orders differ", differ, posted.size()));
    report.equal("library: queue emptied",
                 QDir(program + QStringLiteral("/ordqueue")).entryList(QDir::Files).size(), 0);
    double ordered = 0;
    for (int l = 0; l < kLines; ++l)
        ordered += double(1 + l % 4);
    report.near("onso of the items", raw.number("SELECT SUM(onso) FROM item"),
                2 * ordered * (n + kWarmUps));
    // Blocks too short for the timer cannot show its turns: both sides let events run at most
    // every kEventTurnMs, the first time at the block's start, before the 10 ms timer is due.
    constexpr double kTimerRoomMs = frmTerminalMain::kEventTurnMs + 3 * 10.0;
    report.check("library: events ran during the passes",
                 turns.size() > 0 || longest[0] < kTimerRoomMs);
    report.check("raw: events ran during the passes",
                 rawTurns.size() > 0 || longest[1] < kTimerRoomMs);
    std::printf("library: listing %.2f s, passes %.2f s\n", listing, passes);
    report.rates(format("%d queued orders of %d lines:", n, kLines), n, *result, "orders");
    report.within(1.3);
    if (turns.size() > 0 && rawTurns.size() > 0) {
        report.comparison("longest event turn during the passes:",
                          format("%.1f ms in %zu turns", turns.worst(), turns.size()),
                          format("%.1f ms in %zu turns", rawTurns.worst(), rawTurns.size()),
                          turns.worst() / rawTurns.worst(), "window",
                          "raw SQLite letting events run between orders");
        report.within(4);
    }
    const int rc = report.finish();
    terminaldb::release();
    return rc;
}
