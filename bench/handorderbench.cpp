// Measures the remote order program's processing pass: queued orders of ten lines listed and
// posted by its window (each line's item, its price info and its price rule read, the order's
// customer and salesperson, the posting, the filing of its files) on a company of 100,000 items
// and 20,000 price rules, against the same file reads, lookups and statements through the
// SQLite C API in the same run. The window also claims each order (a claim file, not forced to
// the disk) and stores a row under the order's token with its posting, so that it waits for the
// disk once per order, at the commit, as the raw side does, and twice more per pass, when it
// syncs the queue and saved folders it filed into (which the raw side, claiming nothing, has no
// need of). It also measures the window's event turns during the passes: the longest wait of a
// 10 ms timer, which waits for the pass to let events run, beside the same timer during the raw
// side's passes, which let events run between orders as often as the window does (at most 4
// times its longest wait: a pass that kept the events waiting would show its whole length). The
// sides take turns in twelve blocks each. The limits are those of a quiet disk: the output says
// what other programs did on the machine during the passes, and says so when they loaded it. Run by
// hand: QT_QPA_PLATFORM=offscreen build/bench/handorderbench [--memory] [orders]

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "MachineLoad.h"
#include "RawSqlite.h"
#include "base/IniFile.h"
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

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The raw side: the same reads, lookups and statements per order.
class RawPass {
public:
    explicit RawPass(RawSqlite& raw)
        : raw_(raw),
          numbers_(raw),
          customer_(raw.prepare("SELECT * FROM customer WHERE uid = ?")),
          item_(raw.prepare("SELECT uid, uname, itemrow, itemcol, salesum, taxable, commission, "
                            "SalesFactor, pricecode FROM item WHERE uid = ? ORDER BY itemrow, "
                            "itemcol LIMIT 1")),
          price_(raw.prepare(
              "SELECT price, pricecode, cost FROM item WHERE uid = ? ORDER BY itemrow, itemcol")),
          rule_(raw.prepare("SELECT * FROM pricecode WHERE uid IN (' All Items', ?, ?) AND uname "
                            "IN (' All Customers', ?, ?) ORDER BY priority, transnum LIMIT 1")),
          employee_(raw.prepare("SELECT commission FROM employee WHERE uid = ?")),
          head_(raw.prepare(
              "INSERT INTO so (custno, badressname, baddress1, baddress2, bcity, bstate, bzip, "
              "bcountry, sadressname, saddress1, saddress2, scity, sstate, szip, scountry, "
              "invdate, canceldate, freight, tax, amount, dc, balance, total, dcamtentered, "
              "tdcpercent, payflag, inputdate, inputtime, userid, memo, terms, salesman, shipvia, "
              "ordtype, ordstatus, housefactor, custpo, taxrate, commission, fob, remark, "
              "ordtyperef, ordstatusref, seasoncode, deptcode, salesman2, salesman3, commrate2, "
              "commrate3, orddate, addedinshow, invno) VALUES (" +
              marks(52) + ")")),
          onso_(raw.prepare("UPDATE item SET onso = COALESCE(onso, 0) + ? WHERE uid = ? AND "
                            "itemrow = ? AND itemcol = ?")),
          line_(raw.prepare(
              "INSERT INTO sodetail (itemno, description, qord, qshp, qbord, um, unit, extended, "
              "applytax, dcpercent, dcamount, dcamtentered, commission, commrate, itype, "
              "actualqty, scalefactor, invdate, shpdate, canceldate, rowtext, coltext, linenum, "
              "invno, qremain, autonum) VALUES (" +
              marks(26) + ")")) {}

    // betweenOrders runs after each order.
    double run(const QString& folder, const QString& saved,
               const std::function<void()>& betweenOrders) {
        QElapsedTimer t;
        t.start();
        for (const QString& name : queue::listQueuedOrderFiles(folder)) {
            const QString stem = queue::stemOf(name);
            const std::string base = QDir(folder).filePath(stem).toStdString();
            const std::string cust = readFile(base + "info.crd");
            const std::size_t at = cust.find("Number=");
            const std::string custNo = cust.substr(at + 7, cust.find_first_of("\r\n", at) - at - 7);
            bindAll(customer_, custNo);
            raw_.row(customer_);
            const double taxRate = sqlite3_column_double(customer_, column(customer_, "taxrate"));
            const double dcPercent =
                sqlite3_column_double(customer_, column(customer_, "DcPercent"));
            const std::string level = columnText(customer_, column(customer_, "pricelevel"));
            sqlite3_reset(customer_);

            std::istringstream lines(readFile(base + ".ord"));
            struct Line {
                std::string item, name;
                double q, unit, ext;
                bool taxable;
            };
            std::vector<Line> got;
            double amount = 0, taxable = 0;
            for (std::string l; std::getline(lines, l);) {
                const std::size_t tab = l.find('\t');
                Line line{l.substr(0, tab), {}, std::stod(l.substr(tab + 1)), 0, 0, false};
                bindAll(item_, line.item);
                raw_.row(item_);
                line.name = columnText(item_, 1);
                line.taxable = sqlite3_column_int(item_, 5) == 1;
                const std::string group = columnText(item_, 8);
                sqlite3_reset(item_);
                bindAll(price_, line.item);
                raw_.row(price_);
                const double list = sqlite3_column_double(price_, 0);
                sqlite3_reset(price_);
                bindAll(rule_, line.item, group, custNo, level);
                double unit = list;
                if (sqlite3_step(rule_) == SQLITE_ROW)
                    unit = list - std::round(list * sqlite3_column_double(rule_, 11) * 10) / 1000;
                sqlite3_reset(rule_);
                line.unit = unit;
                line.ext = std::round(unit * line.q * 100) / 100;
                amount += line.ext;
                if (line.taxable)
                    taxable += line.ext;
                got.push_back(line);
            }
            bindAll(employee_, "S1");
            raw_.row(employee_);
            const double commission = sqlite3_column_double(employee_, 0);
            sqlite3_reset(employee_);
            const double tax = std::round(taxable * taxRate) / 100;
            const double dc = std::round(dcPercent * amount) / 100;

            raw_.exec("BEGIN IMMEDIATE");
            const RawDraw::Drawn drawn = numbers_.draw("no_salesorder");
            const std::string number = keyOf(drawn.prefix, int(drawn.counter), 6);
            bindAll(head_, custNo, "Customer", "1 Dock St", "", "Portland", "ME", "04101", "",
                    "Customer", "1 Dock St", "", "Portland", "ME", "04101", "", "2024-03-15",
                    "2024-03-15", 0.0, tax, amount, dc, amount + tax - dc, amount + tax - dc, "N",
                    dcPercent, 0, "2024-03-15", "09:05:07", "1RF", "", "NET30", "S1", "", 0, 0, "H",
                    "", taxRate, commission, "", "", "", "", "", "", "", "", 0.0, 0.0, "2024-03-15",
                    0, number);
            raw_.run(head_);
            int n = 0;
            for (const Line& l : got) {
                bindAll(onso_, l.q, l.item, "", "");
                raw_.run(onso_);
                bindAll(line_, l.item, l.name, l.q, 0.0, 0.0, "EA", l.unit, l.ext,
                        l.taxable ? "1" : "0", 0.0, 0.0, "N", "1", 0.0, "nm", 1.0, 1.0,
                        "2024-03-15", "2024-03-15", "2024-03-15", "", "", n + 1, number, l.q,
                        keyOf(number, n, 4));
                raw_.run(line_);
                ++n;
            }
            raw_.exec("COMMIT");
            QFile::rename(QString::fromStdString(base + ".ord"),
                          QDir(saved).filePath(queue::savedOrderName(stem)));
            QFile::rename(QString::fromStdString(base + "info.crd"),
                          QDir(saved).filePath(queue::savedCustomerName(stem)));
            betweenOrders();
        }
        return seconds(t);
    }

private:
    static int column(sqlite3_stmt* s, const char* name) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            if (sqlite3_stricmp(sqlite3_column_name(s, c), name) == 0)
                return c;
        std::exit(1);
    }

    RawSqlite& raw_;
    RawDraw numbers_;
    sqlite3_stmt* customer_;
    sqlite3_stmt* item_;
    sqlite3_stmt* price_;
    sqlite3_stmt* rule_;
    sqlite3_stmt* employee_;
    sqlite3_stmt* head_;
    sqlite3_stmt* onso_;
    sqlite3_stmt* line_;
};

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
            s = timed([&] { window.Timer2_Timer(); });
            passes += s;
            s = listing + passes - done;
            done = listing + passes;
            window.timer1().stop();
            window.timer2().stop();
        } else {
            sinceRawEvents.invalidate();
            s = rawPass.run(rawQueue, rawSaved, letRawEventsRun);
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
    report.equal("library: queue emptied",
                 QDir(program + QStringLiteral("/ordqueue")).entryList(QDir::Files).size(), 0);
    double ordered = 0;
    for (int l = 0; l < kLines; ++l)
        ordered += double(1 + l % 4);
    report.near("onso of the items", raw.number("SELECT SUM(onso) FROM item"), 2 * ordered * n);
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
