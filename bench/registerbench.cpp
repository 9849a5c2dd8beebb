// registerbench: the invoice register's data pass on companies of the report generator
// (tests/support/bigcompany) of 10,000, 100,000 and 1,000,000 documents, each generated afresh,
// beside its plain statement through the SQLite C API: the same rows fetched and every column read
// on both sides, no page drawn (the drawing is the same work whichever way the rows came, so it
// would only dilute the ratio). The list of a year and of a month of invoices in number order with
// each invoice's quantity, and the register by date of a year (its daily sums by status and the day
// quantities), each within 1.5 times its plain statement. The plain statements are written as one
// would by hand, each quantity summed from the invoice's lines; the list's with the engine's best
// plan for the period (its date index searched and the invoices sorted by the key, the invoices
// read in key order with the date kept off the index choice, or read in the order of the
// register's index with the date checked in it and the names from the index that holds them,
// whichever is fastest, as measured before the turns), the register by date's as written or with
// the type kept off the index choice and the lines' invoices read from the index of the number
// and the status, whichever is faster. Beside them, each within 1.5 times its plain statement, the
// data passes of other report families: the profit of a month and of a year (the grouped rows by
// customer and each customer's heading), the customer payments by customer of a month and of a year
// (the receipts walked for the blocks, then read by position) and the open sales orders by item
// (the open lines as the sheet takes them). The sales by customer and by period are measured beside
// their own statements through the C API, for their ratios only. The top 10 items and customers of
// a year (the grid the program fills) are measured beside the plainest program, within 1.5 times
// it: one pass over their covering index summing in a hash table, the first ten taken and their
// names sought. Every comparison runs on the file without statistics (as the programs leave it) and
// again once it is analysed (as a maintenance tool may leave it), its rows naming the size and
// which. The register of every invoice to the preview (some 7,000 pages at a million documents)
// shows page 1 after the rows of the reader's first piece, within 8 times the plain list
// statement reading those rows alone (whatever the company's size: page 1 reads and lays out its
// own rows and waits for no other), and its last page within three times the plain list
// statement reading every invoice.
// The register's own index is dropped from each generated company and schema::upgrade must
// bring it back, as it does on a company file made before the index.
//
//   registerbench [documents (default: 10,000, 100,000 and 1,000,000 in turn)] [samples
//   (default 3; a pass of a few milliseconds takes as many more as run some 50 ms a side)]
//   LEDGER_BIG_COMPANY=<company file>: that file instead of generated ones (upgraded in place);
//   a file not there yet is generated there first, of the documents given (default 1,000,000)
// A million documents take the generator about a minute and a half.
#include <strings.h>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchHarness.h"
#include "BigCompany.h"
#include "MachineLoad.h"
#include "RawSqlite.h"
#include "base/Connection.h"
#include "base/Recordset.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/common/CrossTab.h"
#include "reports/common/GroupedListing.h"
#include "reports/common/OpenOrders/OpenOrderSelection.h"
#include "reports/custpayrpt/CustomerPages.h"
#include "reports/invregister/RegisterByDate.h"
#include "reports/invregister/RegisterList.h"
#include "reports/profitrpt/ProfitPages.h"
#include "reports/salescust/SalesListings.h"
#include "reports/topsales/TopSales.h"
#include "server/schema/Schema.h"
#include "ui/grid/Sheet.h"
#include "ui/page/PageWriter.h"

namespace {

using namespace bench;

// What one side read: the rows in order by their first column, and the sums of the figures.
struct Tally {
    QStringList keys;
    std::vector<std::string> rawKeys;
    double quantity = 0;
    double money = 0;

    QStringList ordered() const {
        if (rawKeys.empty())
            return keys;
        QStringList out;
        out.reserve(qsizetype(rawKeys.size()));
        for (const std::string& k : rawKeys)
            out << QString::fromStdString(k);
        return out;
    }
};

void bindParams(sqlite3_stmt* s, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        switch (v.typeId()) {
            case QMetaType::QDate:
                bindText(s, i + 1, v.toDate().toString(Qt::ISODate).toStdString());
                break;
            case QMetaType::Int:
            case QMetaType::Bool:
                sqlite3_bind_int(s, i + 1, v.toInt());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(s, i + 1, v.toDouble());
                break;
            default:
                if (v.isNull())
                    sqlite3_bind_null(s, i + 1);
                else
                    bindText(s, i + 1, v.toString().toStdString());
        }
    }
}

// The library's list pass: the list statement through the report reader, each column read as
// the list reads it.
Tally libraryList(Connection& c, const invregister::RegisterList& r) {
    Tally t;
    report::ReportReader reader(c);
    reader.eachPiece(r.listPieces(c.engine()), [&](Recordset& rows) {
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const bool found = !rows.isNull(u"uname");
            t.keys << rows.text(u"invno");
            const QDate date = rows.date(u"invdate");
            const QString texts[] = {
                rows.text(u"custno"),      rows.text(u"sadressname"),
                rows.text(u"custpo"),      found ? rows.text(u"uname") : QString(),
                rows.text(u"housefactor"), rows.text(u"remark"),
                rows.text(u"terms"),       rows.text(u"srcpickno")};
            Q_UNUSED(date);
            Q_UNUSED(texts);
            t.quantity += rows.toDouble(u"sumqty");
            t.money +=
                (rows.money(u"amount") + rows.money(u"freight") + rows.money(u"total")).toDouble();
        }
    });
    reader.end();
    return t;
}

// The plans of the plain list the engine gives for the same rows: as written, the date index
// searched and its invoices sorted by number; with the date kept off the index choice, the
// invoices read in number order, no sort; and read in the order of the register's index on the
// lower-case number with the date checked in it (no sort, an invoice's row read only when its
// date is in the period), the customers' names from the index that holds them beside the
// number. Which is faster depends on the share of the invoices the period holds and on the
// file's statistics, so each list's plain side is the fastest of them on a warm cache, all
// giving the same rows.
struct PlainPlan {
    const char* name;
    const char* date;       // h.invdate, or +h.invdate to keep it off the index choice
    const char* customers;  // the customer table, as joined
    const char* order;      // the invoices' order
};
const PlainPlan kPlainPlans[] = {
    {"plain statement", "h.invdate", "customer c", "h.invno"},
    {"plain statement, +h.invdate", "+h.invdate", "customer c", "h.invno"},
    {"plain statement, register index, name index", "+h.invdate",
     "customer c INDEXED BY customer_uidnameidx", "lower(h.invno)"}};

// The plain list statement of a plan.
std::string plainList(const PlainPlan& plan) {
    return std::string(
               "SELECT h.invno, h.invdate, h.custno, h.sadressname, h.custpo, h.amount, "
               "h.freight, h.total, h.housefactor, h.remark, h.terms, h.srcpickno, c.uid, "
               "c.uname, (SELECT SUM(d.qshp * d.actualqty) FROM soinvdetail d WHERE d.invno = "
               "h.invno) FROM soinv h LEFT JOIN ") +
           plan.customers + " ON c.uid = h.custno WHERE h.type = 'INV' AND " + plan.date +
           " BETWEEN ? AND ? ORDER BY " + plan.order;
}
constexpr int kPlainPlanCount = int(std::size(kPlainPlans));

Tally rawList(RawSqlite& raw, sqlite3_stmt* s, QDate from, QDate to) {
    Tally t;
    bindText(s, 1, from.toString(Qt::ISODate).toStdString());
    bindText(s, 2, to.toString(Qt::ISODate).toStdString());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        t.rawKeys.push_back(columnText(s, 0));
        for (int col : {1, 2, 3, 4, 8, 9, 10, 11, 13})
            (void)columnText(s, col);
        (void)sqlite3_column_type(s, 12);
        t.quantity += sqlite3_column_double(s, 14);
        t.money +=
            sqlite3_column_double(s, 5) + sqlite3_column_double(s, 6) + sqlite3_column_double(s, 7);
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return t;
}

// The library's pass of the register by date: the daily sums in their pieces, then the day
// quantities over each piece's dates, each read as the register reads them.
Tally libraryByDate(Connection& c, const invregister::RegisterByDate& r) {
    Tally t;
    report::ReportReader reader(c);
    reader.eachPiece(r.dailyPieces(c.engine()), [&](Recordset& daily) {
        QDate first, last;
        for (daily.moveFirst(); !daily.eof(); daily.moveNext()) {
            const QDate d = daily.date(u"invdate");
            first = first.isValid() ? qMin(first, d) : d;
            last = qMax(last, d);
            const int f = daily.toInt(u"fn"), h = daily.toInt(u"hn");
            const QString day = d.toString(Qt::ISODate);
            if (f > 0)
                t.keys << day + u'F';
            if (h > 0)
                t.keys << day + u'H';
            if (daily.toInt(u"n") > f + h)
                t.keys << day + u'O';
            t.money += (daily.money(u"sumamt") + daily.money(u"sumfr") + daily.money(u"sumtot"))
                           .toDouble();
        }
        if (!first.isValid())
            return;
        const invregister::RegisterByDate::Query lq =
            invregister::RegisterByDate::quantityQuery(first, last, c.engine());
        Recordset lines = reader.query(lq.sql, lq.params);
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            (void)lines.date(u"invdate");
            (void)lines.text(u"cls");
            t.quantity += lines.toDouble(u"sumqty");
        }
    });
    reader.end();
    return t;
}

const std::string kClass =
    "CASE upper(trim(coalesce(h.housefactor, ''))) WHEN 'F' THEN 'F' WHEN 'H' THEN 'H' ELSE 'O' "
    "END";
// The plain statements of the register by date, with the type as it stands or kept off the
// index choice (+h.type), and the lines' invoices found by the planner's choice of index or
// in the index of the number and the status: without statistics the planner searches the index
// by type and date and the key's own index, and reads every invoice's row, so the plain side is
// the faster of the two shapes, as measured before the turns.
std::string plainDaily(const char* type) {
    return "SELECT h.invdate, " + kClass +
           ", SUM(h.amount), SUM(h.total), SUM(h.freight) FROM soinv h WHERE " + type +
           " = 'INV' AND h.invdate BETWEEN ? AND ? GROUP BY 1, 2 ORDER BY 1, 2";
}
std::string plainDayQuantities(const char* invoices) {
    return "SELECT d.invdate, " + kClass +
           ", SUM(d.qshp * d.actualqty) FROM soinvdetail d INNER JOIN " + invoices +
           " ON h.invno = d.invno WHERE d.invdate BETWEEN ? AND ? GROUP BY 1, 2";
}
struct ByDatePlan {
    const char* name;
    const char* type;
    const char* invoices;
};
const ByDatePlan kByDatePlans[] = {
    {"plain statements", "h.type", "soinv h"},
    {"plain statements, +h.type, status index", "+h.type", "soinv h INDEXED BY soinv_invnohfidx"}};

Tally rawByDate(RawSqlite& raw, sqlite3_stmt* daily, sqlite3_stmt* quantities, QDate from,
                QDate to) {
    Tally t;
    bindText(daily, 1, from.toString(Qt::ISODate).toStdString());
    bindText(daily, 2, to.toString(Qt::ISODate).toStdString());
    std::string first, last;
    int rc;
    while ((rc = sqlite3_step(daily)) == SQLITE_ROW) {
        const std::string d = columnText(daily, 0);
        if (first.empty() || d < first)
            first = d;
        last = std::max(last, d);
        t.rawKeys.push_back(d + columnText(daily, 1));
        t.money += sqlite3_column_double(daily, 2) + sqlite3_column_double(daily, 3) +
                   sqlite3_column_double(daily, 4);
    }
    check(rc, raw.db);
    sqlite3_reset(daily);
    if (!first.empty()) {
        bindText(quantities, 1, first);
        bindText(quantities, 2, last);
        while ((rc = sqlite3_step(quantities)) == SQLITE_ROW) {
            (void)columnText(quantities, 0);
            (void)columnText(quantities, 1);
            t.quantity += sqlite3_column_double(quantities, 2);
        }
        check(rc, raw.db);
        sqlite3_reset(quantities);
    }
    return t;
}

// A statement of another report read whole by the library, every column of every row, and the
// same statement through the C API: the rows counted.
long long libraryRows(Connection& c, const QString& sql, const QVariantList& params) {
    report::ReportReader reader(c);
    Recordset rows = reader.query(sql, params);
    long long n = 0;
    const int fields = rows.fieldCount();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        for (int f = 0; f < fields; ++f)
            (void)rows.value(f);
        ++n;
    }
    reader.end();
    return n;
}

long long rawRows(RawSqlite& raw, sqlite3_stmt* s, const QVariantList& params) {
    bindParams(s, params);
    long long n = 0;
    const int columns = sqlite3_column_count(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int col = 0; col < columns; ++col) {
            if (sqlite3_column_type(s, col) == SQLITE_TEXT)
                (void)columnText(s, col);
            else
                (void)sqlite3_column_double(s, col);
        }
        ++n;
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return n;
}

// The top-N rankings: the grid the program fills, its first N rows read back.
Tally rankedGrid(const grid::SheetModel& g, int nameCols, int amountCol, int quantityCol) {
    Tally t;
    for (int row = 1; row <= g.maxRows(); ++row) {
        QString key = g.text(1, row);
        for (int col = 2; col < 2 + nameCols; ++col)
            key += u'|' + g.text(col, row);
        t.keys << key;
        t.money += g.text(amountCol, row).toDouble();
        if (quantityCol > 0)
            t.quantity += g.text(quantityCol, row).toDouble();
    }
    return t;
}

Tally libraryTopItems(Connection& c, QDate from, QDate to, int n) {
    grid::SheetModel g;
    report::ReportReader reader(c);
    topsales::rankItems(g, reader, from, to, topsales::Order::Amount, topsales::Group::None, n);
    reader.end();
    return rankedGrid(g, 0, 2, 3);
}

Tally libraryTopCustomers(Connection& c, QDate from, QDate to, int n) {
    grid::SheetModel g;
    report::ReportReader reader(c);
    topsales::rankCustomers(g, reader, from, to, n);
    reader.end();
    return rankedGrid(g, 1, 3, 0);
}

// The rankings as the plainest program reads them: one pass over the covering index's rows,
// summed by key in a hash table, the first n taken by their sums (ties by key) and the names of
// those n sought one by one.
const char* const kPassItems =
    "SELECT itemno, extended, actualqty * qshp FROM soinvdetail INDEXED BY "
    "soinvdetail_salesitemidx WHERE invdate BETWEEN ? AND ?";
const char* const kPassCustomers =
    "SELECT custno, total FROM soinv INDEXED BY soinv_salesanalysisidx WHERE invdate BETWEEN ? "
    "AND ? AND arinvflag = 0";
const char* const kCustomerName = "SELECT uname FROM customer WHERE uid = ?";

struct PassSums {
    double amount = 0;
    double quantity = 0;
};

std::vector<std::pair<std::string, PassSums>> passTop(
    std::unordered_map<std::string, PassSums>&& sums, int n) {
    std::vector<std::pair<std::string, PassSums>> all(std::make_move_iterator(sums.begin()),
                                                      std::make_move_iterator(sums.end()));
    const auto ahead = [](const auto& a, const auto& b) {
        return a.second.amount != b.second.amount ? a.second.amount > b.second.amount
                                                  : a.first < b.first;
    };
    const std::size_t kept = std::min(all.size(), std::size_t(std::max(n, 0)));
    std::partial_sort(all.begin(), all.begin() + std::ptrdiff_t(kept), all.end(), ahead);
    all.resize(kept);
    return all;
}

std::unordered_map<std::string, PassSums> passSums(RawSqlite& raw, sqlite3_stmt* s, QDate from,
                                                   QDate to, bool quantities) {
    bindText(s, 1, from.toString(Qt::ISODate).toStdString());
    bindText(s, 2, to.toString(Qt::ISODate).toStdString());
    std::unordered_map<std::string, PassSums> sums;
    std::string key;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        key.assign(text ? text : "", std::size_t(sqlite3_column_bytes(s, 0)));
        PassSums& sum = sums[key];
        sum.amount += sqlite3_column_double(s, 1);
        if (quantities)
            sum.quantity += sqlite3_column_double(s, 2);
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return sums;
}

Tally passTopItems(RawSqlite& raw, sqlite3_stmt* s, QDate from, QDate to, int n) {
    Tally t;
    for (const auto& [key, sum] : passTop(passSums(raw, s, from, to, true), n)) {
        t.rawKeys.push_back(key);
        t.money += std::round(sum.amount * 100) / 100;
        t.quantity += sum.quantity;
    }
    return t;
}

Tally passTopCustomers(RawSqlite& raw, sqlite3_stmt* s, sqlite3_stmt* name, QDate from, QDate to,
                       int n) {
    Tally t;
    for (const auto& [key, sum] : passTop(passSums(raw, s, from, to, false), n)) {
        bindText(name, 1, key);
        const bool found = sqlite3_step(name) == SQLITE_ROW;
        t.rawKeys.push_back(key + '|' + (found ? columnText(name, 0) : "** Not Found **"));
        sqlite3_reset(name);
        t.money += std::round(sum.amount * 100) / 100;
    }
    return t;
}

// The top 10 items and customers of a year beside the hash passes, on the file as it stands
// (with statistics or without, named by state), the rows' names starting with its size.
void rankingsBesidePasses(Report& report, Connection& c, RawSqlite& raw, const char* size,
                          const char* state, QDate from, QDate to, int samples) {
    sqlite3_stmt* items = raw.prepare(kPassItems);
    sqlite3_stmt* customers = raw.prepare(kPassCustomers);
    sqlite3_stmt* name = raw.prepare(kCustomerName);
    const auto measure = [&](const std::string& what, const std::function<Tally()>& library,
                             const std::function<Tally()>& plain) {
        Tally ours, theirs;
        int rounds = 0;
        const Turns t = enoughTurns(
            samples, rounds, [&] { ours = library(); }, [&] { theirs = plain(); });
        report.check(format("%s: the same rows in the same order", what.c_str()),
                     ours.ordered() == theirs.ordered(),
                     format("%lld and %lld rows", (long long)ours.ordered().size(),
                            (long long)theirs.ordered().size()));
        report.near(format("%s: the same quantity", what.c_str()), ours.quantity, theirs.quantity);
        report.near(format("%s: the same money", what.c_str()), ours.money, theirs.money);
        report.comparison(
            format("%s, mean:", what.c_str()), format("%8.1f ms", t.library / rounds * 1e3),
            format("%8.1f ms", t.raw / rounds * 1e3), t.library / t.raw, "library", "hash pass");
        report.within(1.5);
    };
    measure(
        format("%s: top 10 items, a year, %s", size, state),
        [&] { return libraryTopItems(c, from, to, 10); },
        [&] { return passTopItems(raw, items, from, to, 10); });
    measure(
        format("%s: top 10 customers, a year, %s", size, state),
        [&] { return libraryTopCustomers(c, from, to, 10); },
        [&] { return passTopCustomers(raw, customers, name, from, to, 10); });
}

// The profit pass: the grouped rows by customer and each customer's heading, as the pages read
// them.
Tally libraryProfit(Connection& c, const profit::ProfitRun& run) {
    Tally t;
    report::ReportReader reader(c);
    const QList<profit::Customer> customers = profit::readProfit(reader, run);
    for (const profit::Customer& customer : customers) {
        const QString heading = profit::customerHeading(reader, customer.custno);
        for (const profit::Row& r : customer.rows) {
            t.keys << customer.custno + u'|' + r.uid + u'|' + heading;
            t.quantity += r.quantity;
            t.money += r.price.toDouble() + r.cost.toDouble();
        }
    }
    reader.end();
    return t;
}

const char* const kPlainProfit =
    "SELECT s.custno, SUM(d.qshp), d.unit, i.uid, i.cost FROM customer c INNER JOIN soinv s ON "
    "c.uid = s.custno INNER JOIN soinvdetail d ON s.invno = d.invno INNER JOIN itemcopy i ON "
    "i.uid = d.itemno AND i.itemrow = (SELECT MIN(k.itemrow) FROM itemcopy k WHERE k.uid = "
    "d.itemno) AND i.itemcol = (SELECT MIN(k.itemcol) FROM itemcopy k WHERE k.uid = d.itemno AND "
    "k.itemrow = i.itemrow) WHERE s.invdate BETWEEN ? AND ? GROUP BY s.custno, i.uid, d.unit, "
    "i.cost ORDER BY s.custno, i.uid, d.unit, i.cost";
const char* const kPlainProfitHeading =
    "SELECT uname, tel, terms, salesperson FROM customer WHERE uid = ?";

Tally rawProfit(RawSqlite& raw, sqlite3_stmt* s, sqlite3_stmt* heading, QDate from, QDate to) {
    Tally t;
    bindText(s, 1, from.toString(Qt::ISODate).toStdString());
    bindText(s, 2, to.toString(Qt::ISODate).toStdString());
    std::string custno, line;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string key = columnText(s, 0);
        if (line.empty() || strcasecmp(key.c_str(), custno.c_str()) != 0) {
            custno = key;
            bindText(heading, 1, custno);
            if (sqlite3_step(heading) == SQLITE_ROW)
                line = "Customer : " + custno + "    ( " + columnText(heading, 0) +
                       " )   Tel : " + columnText(heading, 1) +
                       "   Terms : " + columnText(heading, 2) +
                       "   Rep # : " + columnText(heading, 3);
            else
                line = "Customer : " + custno + "    Name : ** Not Found **";
            sqlite3_reset(heading);
        }
        t.rawKeys.push_back(custno + '|' + columnText(s, 3) + '|' + line);
        t.quantity += sqlite3_column_double(s, 1);
        t.money += sqlite3_column_double(s, 2) + sqlite3_column_double(s, 4);
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return t;
}

// The customer payments by customer: the receipts walked for the customers' blocks, then each
// receipt's columns read by its position, as the pages read them.
Tally libraryPayments(Connection& c, const custpay::CustomerRun& run) {
    Tally t;
    report::ReportReader reader(c);
    const custpay::Statement q = custpay::receiptsQuery(run);
    Recordset rs = reader.query(q.sql, q.params);
    QString key;
    int at = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++at) {
        const QString k = rs.text(u"custno");
        if (at == 0 || key.compare(k, Qt::CaseInsensitive) != 0) {
            key = k;
            const QString texts[] = {rs.text(u"found"), rs.text(u"uname"), rs.text(u"tel"),
                                     rs.text(u"grp")};
            Q_UNUSED(texts);
        }
    }
    for (int i = 0; i < at; ++i) {
        rs.setAbsolutePosition(i + 1);
        const QString texts[] = {rs.text(u"type"), rs.text(u"paysubtype"), rs.text(u"cardno")};
        Q_UNUSED(texts);
        t.keys << rs.text(u"transnum") + u'|' + rs.text(u"custno");
        (void)rs.date(u"paymentdate");
        t.money += rs.money(u"amount").toDouble();
    }
    reader.end();
    return t;
}

const char* const kPlainPayments =
    "SELECT r.transnum, r.custno, r.paymentdate, r.amount, r.paysubtype, r.cardno, r.type, c.uid, "
    "c.uname, c.tel FROM (SELECT transnum, custno, paymentdate, amount, paysubtype, cardno, type "
    "FROM arpayheader WHERE paymentdate BETWEEN ? AND ? AND type IN ('PAY', 'NSF', 'PRE') UNION "
    "ALL SELECT transnum, custno, paymentdate, amount, paysubtype, cardno, type FROM apcheck "
    "WHERE type = 'RFN' AND paymentdate BETWEEN ? AND ?) r LEFT JOIN customer c ON c.uid = "
    "r.custno ORDER BY r.custno, r.paymentdate, r.transnum";

Tally rawPayments(RawSqlite& raw, sqlite3_stmt* s, QDate from, QDate to) {
    Tally t;
    for (int i : {1, 3})
        bindText(s, i, from.toString(Qt::ISODate).toStdString());
    for (int i : {2, 4})
        bindText(s, i, to.toString(Qt::ISODate).toStdString());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        t.rawKeys.push_back(columnText(s, 0) + '|' + columnText(s, 1));
        for (int col : {2, 4, 5, 6, 7, 8, 9})
            (void)columnText(s, col);
        t.money += sqlite3_column_double(s, 3);
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return t;
}

// The open sales orders by item: the open lines, each read as the sheet takes it.
Tally libraryOpenLines(Connection& c, const openorders::Selection& s) {
    Tally t;
    report::ReportReader reader(c);
    const openorders::Statement st = openorders::openLinesStatement(s, c.engine());
    Recordset rs = reader.query(st.sql, st.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        t.keys << rs.text(u"itemno") + u'|' + rs.text(u"orderno");
        (void)rs.text(u"custno");
        (void)rs.date(u"orderdate");
        const double q = rs.toDouble(u"openqty");
        t.quantity += q;
        t.money += rs.toDouble(u"unit") * q;
    }
    reader.end();
    return t;
}

const char* const kPlainOpenLines =
    "SELECT d.itemno, h.custno, h.invno, h.orddate, COALESCE(d.unit, 0), CASE WHEN h.ordtype = 0 "
    "THEN COALESCE(d.qord, 0) ELSE COALESCE(d.qbord, 0) END FROM so h JOIN sodetail d ON d.invno "
    "= h.invno JOIN itemcopy i ON i.uid = d.itemno AND i.itemrow = (SELECT MIN(k.itemrow) FROM "
    "itemcopy k WHERE k.uid = d.itemno) AND i.itemcol = (SELECT MIN(k.itemcol) FROM itemcopy k "
    "WHERE k.uid = d.itemno AND k.itemrow = i.itemrow) WHERE h.payflag < 2 ORDER BY i.uid, "
    "h.orddate DESC, h.custno, d.autonum";

Tally rawOpenLines(RawSqlite& raw, sqlite3_stmt* s) {
    Tally t;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        t.rawKeys.push_back(columnText(s, 0) + '|' + columnText(s, 2));
        (void)columnText(s, 1);
        (void)columnText(s, 3);
        const double q = sqlite3_column_double(s, 5);
        t.quantity += q;
        t.money += sqlite3_column_double(s, 4) * q;
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return t;
}

// Page 1's time beside the plain read of its own rows: it reads them through the report's reader
// and lays them out, every cell measured for its wrapping (5 to 6 times the read in all at every
// size, where a register that read every invoice first would take some seventy times it at
// 10,000 documents).
constexpr double kFirstPageRatio = 8.0;

// The register list's preview as the form lays it out on the page control: the seconds to
// page 1 (finished, as the preview window then shows it) and to the end, the header drawn on
// every page; the pages, and the rows read when page 1 was finished and in all.
struct PreviewRun {
    double firstPage = 0;
    double end = 0;
    int pages = 0;
    quint64 rowsAtFirstPage = 0;
    quint64 rows = 0;
};

PreviewRun registerPreview(Connection& c, const invregister::Selection& s) {
    const invregister::RegisterList list(s, invregister::Kind::All, false, false);
    page::PageWriter w;
    report::PagedReport paged(&w);
    const report::PageSetup setup = invregister::pageSetup({}, true);
    report::PageHeader header =
        invregister::pageHeader(QStringLiteral("Invoice Register Report"), s.selectionLine(),
                                QStringLiteral("BENCH"), list.format(), list.headings());
    PreviewRun run;
    QElapsedTimer timer;
    const quint64 before = report::ReportReader::rowsRead();
    timer.start();
    const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
        writer.setPageFinished([&](const page::Page&, int number) {
            if (number != 1)
                return;
            run.firstPage = timer.nsecsElapsed() / 1e9;
            run.rowsAtFirstPage = report::ReportReader::rowsRead() - before;
        });
        report::ReportReader reader(c);
        invregister::headSummaryPages(header, list.write(writer, reader));
    });
    run.end = timer.nsecsElapsed() / 1e9;
    run.pages = ok ? w.pageCount() : 0;
    run.rows = report::ReportReader::rowsRead() - before;
    return run;
}

invregister::Selection period(QDate from, QDate to) {
    invregister::Selection s;
    s.byDate = true;
    s.from = from;
    s.to = to;
    return s;
}

// The register of every invoice to the preview, page 1 and the last page. Page 1 beside the plain
// list statement reading the rows page 1 read (the same statement stopped there by a limit, on the
// fastest of its plans): page 1 reads and lays out its own rows and no more, so its time is a
// small multiple of that read at every size, where a register that read every invoice before
// its first page would take some seventy times it at 10,000 documents and thousands of times at
// a million. Beside the plain statement reading every invoice too, for the share alone: at a
// small company laying out page 1's rows is a fair part of reading every invoice, at a million a
// small fraction. The last page within three times the plain statement reading every invoice.
void previewBesideStatement(Report& report, Connection& c, RawSqlite& raw, const char* size,
                            int samples) {
    const QDate from(1990, 1, 1), to(2099, 12, 31);
    const invregister::Selection everything = period(from, to);
    sqlite3_stmt* plainLists[kPlainPlanCount];
    double plainMs[kPlainPlanCount];
    int plan = 0;
    for (int p = 0; p < kPlainPlanCount; ++p) {
        plainLists[p] = raw.prepare(plainList(kPlainPlans[p]));
        rawList(raw, plainLists[p], from, to);
        plainMs[p] = bestSeconds(2, [&] { rawList(raw, plainLists[p], from, to); });
        if (plainMs[p] < plainMs[plan])
            plan = p;
    }
    PreviewRun run = registerPreview(c, everything);
    // Page 1's rows, as many as it read, on each plan: one that sorts reads every invoice first.
    sqlite3_stmt* pageLists[kPlainPlanCount];
    double pageMs[kPlainPlanCount];
    int pagePlan = 0;
    const std::string limit = format(" LIMIT %llu", (unsigned long long)run.rowsAtFirstPage);
    for (int p = 0; p < kPlainPlanCount; ++p) {
        pageLists[p] = raw.prepare(plainList(kPlainPlans[p]) + limit);
        rawList(raw, pageLists[p], from, to);
        pageMs[p] = bestSeconds(3, [&] { rawList(raw, pageLists[p], from, to); });
        if (pageMs[p] < pageMs[pagePlan])
            pagePlan = p;
    }
    // A small register lays out in milliseconds: previewed until a quarter second has passed, so
    // that one preemption does not decide page 1's ratio.
    const int runs = std::max(samples, int(std::ceil(0.25 / std::max(run.end, 1e-3))));
    double firstPage = 0, end = 0, plain = 0, pagePlain = 0;
    long long invoices = 0, pageRows = 0;
    for (int i = 0; i < runs; ++i) {
        run = registerPreview(c, everything);
        firstPage += run.firstPage;
        end += run.end;
        plain += timed(
            [&] { invoices = (long long)rawList(raw, plainLists[plan], from, to).rawKeys.size(); });
        // A read of some tens of microseconds: timed ten times over.
        pagePlain +=
            timed([&] {
                for (int k = 0; k < 10; ++k)
                    pageRows =
                        (long long)rawList(raw, pageLists[pagePlan], from, to).rawKeys.size();
            }) /
            10;
    }
    report.check(format("%s: register preview: page 1 before the last page", size),
                 run.pages > 1 && run.firstPage > 0 && run.firstPage < run.end,
                 format("%d pages, page 1 at %.3f s of %.3f s", run.pages, run.firstPage, run.end));
    report.check(format("%s: register preview: page 1 after the first pieces' rows", size),
                 run.rowsAtFirstPage > 0 && run.rowsAtFirstPage <= 300,
                 format("%llu of %llu rows read", (unsigned long long)run.rowsAtFirstPage,
                        (unsigned long long)run.rows));
    report.equal(format("%s: register preview: every invoice read", size), (long long)run.rows,
                 invoices);
    report.equal(format("%s: register preview: page 1's rows read plainly", size), pageRows,
                 (long long)run.rowsAtFirstPage);
    // The names stay for the report's end.
    static const std::vector<std::string> pageNames = [] {
        std::vector<std::string> names;
        for (const PlainPlan& p : kPlainPlans)
            names.push_back(std::string(p.name) + ", page 1's rows");
        return names;
    }();
    report.comparison(
        format("%s: register preview, every invoice, %d pages, to page 1 (%lld rows), mean:", size,
               run.pages, pageRows),
        format("%8.2f ms", firstPage / runs * 1e3), format("%8.3f ms", pagePlain / runs * 1e3),
        firstPage / pagePlain, "library", pageNames[std::size_t(pagePlan)].c_str());
    report.within(kFirstPageRatio);
    // The share of the whole read, without a limit.
    report.comparison(
        format("%s: register preview, every invoice, %d pages, to page 1, mean:", size, run.pages),
        format("%8.2f ms", firstPage / runs * 1e3), format("%8.1f ms", plain / runs * 1e3),
        firstPage / plain, "library", kPlainPlans[plan].name);
    report.comparison(
        format("%s: register preview, every invoice, %d pages, to the end, mean:", size, run.pages),
        format("%8.1f ms", end / runs * 1e3), format("%8.1f ms", plain / runs * 1e3), end / plain,
        "library", kPlainPlans[plan].name);
    // Laying out every page costs about as much again as the read (some 1.6 times the plain
    // statement, read whole or in pieces alike): pieces that read again what earlier ones read
    // would cost several times it.
    report.within(3.0);
}

// The lists, the register by date and the other report families, each beside its plain
// statement, on the file in the state named, the rows' names starting with its size.
void passesBesideStatements(Report& report, Connection& c, RawSqlite& raw, const char* size,
                            const char* state, int samples) {
    const QDate year(2024, 1, 1), yearEnd(2024, 12, 31), june(2024, 6, 1), juneEnd(2024, 6, 30);
    sqlite3_stmt* plainLists[kPlainPlanCount];
    for (int p = 0; p < kPlainPlanCount; ++p)
        plainLists[p] = raw.prepare(plainList(kPlainPlans[p]));
    sqlite3_stmt* plainDailies[2];
    sqlite3_stmt* plainQuantities[2];
    for (int p = 0; p < 2; ++p) {
        plainDailies[p] = raw.prepare(plainDaily(kByDatePlans[p].type));
        plainQuantities[p] = raw.prepare(plainDayQuantities(kByDatePlans[p].invoices));
    }

    const auto compareTallies = [&](const char* what, const Tally& ours, const Tally& plain) {
        report.check(format("%s: the same rows in the same order", what),
                     ours.ordered() == plain.ordered(),
                     format("%lld and %lld rows", (long long)ours.ordered().size(),
                            (long long)plain.ordered().size()));
        report.near(format("%s: the same quantity", what), ours.quantity, plain.quantity);
        report.near(format("%s: the same money", what), ours.money, plain.money);
    };

    // The lists.
    for (const auto& [list_, from, to] : {std::tuple{"register list, a year", year, yearEnd},
                                          std::tuple{"register list, a month", june, juneEnd}}) {
        const std::string named = format("%s: %s, %s", size, list_, state);
        const char* name = named.c_str();
        const invregister::RegisterList list(period(from, to), invregister::Kind::All, false,
                                             false);
        // The plain side's plan: each run twice after one warm-up run, the faster taken.
        int plan = 0;
        double planMs[kPlainPlanCount];
        Tally planRows[kPlainPlanCount];
        std::string plans;
        for (int p = 0; p < kPlainPlanCount; ++p) {
            planRows[p] = rawList(raw, plainLists[p], from, to);
            planMs[p] = bestSeconds(2, [&] { rawList(raw, plainLists[p], from, to); }) * 1e3;
            if (planMs[p] < planMs[plan])
                plan = p;
            plans += format("%s%s %.1f ms", p ? ", " : "", kPlainPlans[p].name, planMs[p]);
            if (p > 0)
                compareTallies(
                    format("%s, the plain plans (%s)", name, kPlainPlans[p].name).c_str(),
                    planRows[p], planRows[0]);
        }
        std::printf("%s: plain plans %s (best of 2): %s taken\n", name, plans.c_str(),
                    kPlainPlans[plan].name);
        Tally ours, plain;
        int rounds = 0;
        const Turns t = enoughTurns(
            samples, rounds, [&] { ours = libraryList(c, list); },
            [&] { plain = rawList(raw, plainLists[plan], from, to); });
        compareTallies(name, ours, plain);
        report.comparison(format("%s, %lld invoices, mean:", name, (long long)ours.keys.size()),
                          format("%8.1f ms", t.library / rounds * 1e3),
                          format("%8.1f ms", t.raw / rounds * 1e3), t.library / t.raw, "library",
                          kPlainPlans[plan].name);
        report.within(1.5);
    }

    // The register by date of a year.
    {
        const invregister::RegisterByDate byDate(period(year, yearEnd), invregister::Kind::All,
                                                 invregister::Scope::All, false);
        const std::string named = format("%s: register by date, a year, %s", size, state);
        // The plain side's shape: each run twice after one warm-up run, the faster taken.
        int plan = 0;
        double planMs[2];
        Tally planRows[2];
        for (int p = 0; p < 2; ++p) {
            const auto run = [&] {
                return rawByDate(raw, plainDailies[p], plainQuantities[p], year, yearEnd);
            };
            planRows[p] = run();
            planMs[p] = bestSeconds(2, run) * 1e3;
            if (planMs[p] < planMs[plan])
                plan = p;
        }
        std::printf("%s: plain plans %s %.1f ms, %s %.1f ms (best of 2): %s taken\n", named.c_str(),
                    kByDatePlans[0].name, planMs[0], kByDatePlans[1].name, planMs[1],
                    kByDatePlans[plan].name);
        compareTallies(format("%s, the plain plans", named.c_str()).c_str(), planRows[1],
                       planRows[0]);
        Tally ours, plain;
        int rounds = 0;
        const Turns t = enoughTurns(
            samples, rounds, [&] { ours = libraryByDate(c, byDate); },
            [&] {
                plain = rawByDate(raw, plainDailies[plan], plainQuantities[plan], year, yearEnd);
            });
        compareTallies(named.c_str(), ours, plain);
        report.comparison(
            format("%s, %lld day rows, mean:", named.c_str(), (long long)ours.keys.size()),
            format("%8.1f ms", t.library / rounds * 1e3), format("%8.1f ms", t.raw / rounds * 1e3),
            t.library / t.raw, "library", kByDatePlans[plan].name);
        report.within(1.5);
    }

    // The other report families, each beside the statement one would write for it.
    const auto measure = [&](const std::string& name, const std::function<Tally()>& library,
                             const std::function<Tally()>& plain) {
        Tally ours, theirs;
        int rounds = 0;
        const Turns t = enoughTurns(
            samples, rounds, [&] { ours = library(); }, [&] { theirs = plain(); });
        compareTallies(format("%s: %s, %s", size, name.c_str(), state).c_str(), ours, theirs);
        report.comparison(format("%s: %s, %s, %lld rows, mean:", size, name.c_str(), state,
                                 (long long)ours.keys.size()),
                          format("%8.1f ms", t.library / rounds * 1e3),
                          format("%8.1f ms", t.raw / rounds * 1e3), t.library / t.raw, "library",
                          "plain statement");
        report.within(1.5);
    };
    sqlite3_stmt* plainProfit = raw.prepare(kPlainProfit);
    sqlite3_stmt* plainHeading = raw.prepare(kPlainProfitHeading);
    sqlite3_stmt* plainPayments = raw.prepare(kPlainPayments);
    sqlite3_stmt* plainOpenLines = raw.prepare(kPlainOpenLines);
    for (const auto& [name, from, to] : {std::tuple{"profit, a month", june, juneEnd},
                                         std::tuple{"profit, a year", year, yearEnd}}) {
        profit::ProfitRun run;
        run.from = from;
        run.to = to;
        measure(
            name, [&] { return libraryProfit(c, run); },
            [&] { return rawProfit(raw, plainProfit, plainHeading, from, to); });
    }
    for (const auto& [name, from, to] :
         {std::tuple{"customer payments by customer, a month", june, juneEnd},
          std::tuple{"customer payments by customer, a year", year, yearEnd}}) {
        const custpay::CustomerRun run{from, to, false, {}, {}, 0};
        measure(
            name, [&] { return libraryPayments(c, run); },
            [&] { return rawPayments(raw, plainPayments, from, to); });
    }
    {
        openorders::Selection s;
        s.kind = openorders::Kind::Sales;
        s.filter = openorders::itemFilter();
        measure(
            "open sales orders by item, every item", [&] { return libraryOpenLines(c, s); },
            [&] { return rawOpenLines(raw, plainOpenLines); });
    }

    // The other report families of a period, beside their own statements: their ratios only.
    listing::ListingRun run;
    run.from = year;
    run.to = yearEnd;
    const listing::ListingQuery sales =
        listing::listingQuery(salescust::salesListing(salescust::SalesReport::ByInvoice), run);
    crosstab::Selection pivot;
    pivot.from = year;
    pivot.to = yearEnd;
    const crosstab::GroupedQuery byPeriod = crosstab::groupedQuery(pivot, c.engine());
    for (const auto& [name, sql, params] :
         {std::tuple{"sales by customer (by invoice), a year", sales.sql, sales.params},
          std::tuple{"sales by period (items by month), a year", byPeriod.sql, byPeriod.params}}) {
        sqlite3_stmt* s = raw.prepare(sql.toStdString());
        long long ours = 0, plain = 0;
        int rounds = 0;
        const Turns t = enoughTurns(
            samples, rounds, [&] { ours = libraryRows(c, sql, params); },
            [&] { plain = rawRows(raw, s, params); });
        report.equal(format("%s: %s, %s: the same rows", size, name, state), ours, plain);
        report.comparison(format("%s: %s, %s, %lld rows, mean:", size, name, state, ours),
                          format("%8.1f ms", t.library / rounds * 1e3),
                          format("%8.1f ms", t.raw / rounds * 1e3), t.library / t.raw, "library",
                          "same statement");
    }
}

// Every check and comparison on the company file at path, upgraded in place first, its rows'
// names starting with size. A file the benchmark generated has the register's own index
// dropped and its upgrade stamp cleared first, as a company file made before the index.
void runOn(const QString& path, bool generated, const char* size, int samples, Report& report) {
    {
        RawSqlite raw(path);
        if (generated) {
            raw.exec("DROP INDEX soinv_registerlistidx");
            raw.exec("PRAGMA user_version = 0");
        }
    }
    schema::upgrade(*Connection::sqliteFile(path));
    // What other programs did while the sides took their turns, printed at the end.
    const MachineLoad load(QFileInfo(path).absolutePath());
    RawSqlite raw(path);
    report.equal(format("%s: the upgrade creates the register list's index", size),
                 raw.count("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                           "'soinv_registerlistidx'"),
                 1);
    const QDate year(2024, 1, 1), yearEnd(2024, 12, 31);
    // Every pass first on the file as the programs leave it: without statistics (nothing in the
    // product writes them; a file named in LEDGER_BIG_COMPANY may have them from before).
    raw.exec("DROP TABLE IF EXISTS sqlite_stat1");
    raw.exec("DROP TABLE IF EXISTS sqlite_stat4");
    // The index the upgrade wrote moved into the file, so that no run reads it from the log.
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // Both sides opened after the statistics are written or dropped, so that their plans weigh
    // the file as it is.
    const auto everyPass = [&](const char* statistics) {
        RawSqlite plain(path);
        auto conn = Connection::sqliteFile(path);
        // A ranking takes about a tenth of a second a side: three times the samples, so that
        // a machine whose speed drifts within a second does not decide its ratio.
        rankingsBesidePasses(report, *conn, plain, size, statistics, year, yearEnd, 3 * samples);
        passesBesideStatements(report, *conn, plain, size, statistics, samples);
    };
    everyPass("without statistics");
    {
        RawSqlite plain(path);
        auto conn = Connection::sqliteFile(path);
        previewBesideStatement(report, *conn, plain, size, samples);
    }
    // Then again once analysed, as a maintenance tool may leave a file: with statistics the
    // engine may choose other plans for both sides (the plain lists' faster plan among them),
    // and the program's must hold on such a file too.
    raw.exec("ANALYZE");
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    everyPass("with statistics");
    // Left as the programs leave it, for the benchmarks that read the same file after this one.
    raw.exec("DROP TABLE IF EXISTS sqlite_stat1");
    raw.exec("DROP TABLE IF EXISTS sqlite_stat4");
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    load.print();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int documents = argument(argc, argv, 1, 0);
    const int samples = qMax(1, argument(argc, argv, 2, 3));
    Report report;

    // A server's ODBC text there is for the report tests, not for this file benchmark.
    QString path = qEnvironmentVariable("LEDGER_BIG_COMPANY");
    if (path.startsWith(u"DSN=") || path.startsWith(u"DRIVER="))
        path.clear();
    if (!path.isEmpty()) {
        // A file named but not there yet is generated there, for the runs after.
        const bool generated = !QFileInfo::exists(path);
        if (generated)
            generateBigCompanyOrExit(path, documents > 0 ? documents : 1000000);
        runOn(path, generated, "named company", samples, report);
        return report.finish();
    }
    eachGeneratedCompany(
        documents, false, QStringLiteral("register.tdb"), [&](const QString& file, int size) {
            runOn(file, true, format("%d documents", size).c_str(), samples, report);
        });
    return report.finish();
}
