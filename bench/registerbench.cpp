// registerbench: the invoice register's data pass on a company of the report generator
// (tests/support/bigcompany) beside its plain statement through the SQLite C API: the same rows
// fetched and every column read on both sides, no page drawn (the drawing is the same work
// whichever way the rows came, so it would only dilute the ratio). The list of a year and of a
// month of invoices in number order with each invoice's quantity, and the register by date of a
// year (its daily sums by status and the day quantities), each within 1.5 times its plain
// statement. The plain statements are written as one would by hand: the list searched by date and
// sorted by the key, each quantity summed from the invoice's lines. The sales by customer and by
// period are measured beside their own statements through the C API, for their ratios only.
// The register's own index is dropped from the generated company and schema::upgrade must bring
// it back, as it does on a company file made before the index.
//
//   registerbench [documents (default 1,000,000)] [samples (default 3)]
//   LEDGER_BIG_COMPANY=<company file>: that file instead of a generated one (upgraded in place)
// A million documents take the generator about a minute and a half.
#include <QApplication>
#include <QDate>
#include <cstdio>

#include "BenchHarness.h"
#include "BigCompany.h"
#include "RawSqlite.h"
#include "base/Connection.h"
#include "base/Recordset.h"
#include "common/report/ReportReader.h"
#include "reports/common/CrossTab.h"
#include "reports/common/GroupedListing.h"
#include "reports/invregister/RegisterByDate.h"
#include "reports/invregister/RegisterList.h"
#include "reports/salescust/SalesListings.h"
#include "server/schema/Schema.h"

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
    const invregister::RegisterList::Query q = r.listQuery(c.engine());
    Recordset rows = reader.query(q.sql, q.params);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const bool found = !rows.isNull(u"customer");
        t.keys << rows.text(u"invno");
        const QDate date = rows.date(u"invdate");
        const QString texts[] = {rows.text(u"custno"),      rows.text(u"sadressname"),
                                 rows.text(u"custpo"),      found ? rows.text(u"uname") : QString(),
                                 rows.text(u"housefactor"), rows.text(u"remark"),
                                 rows.text(u"terms"),       rows.text(u"srcpickno")};
        Q_UNUSED(date);
        Q_UNUSED(texts);
        t.quantity += rows.toDouble(u"sumqty");
        t.money +=
            (rows.money(u"amount") + rows.money(u"freight") + rows.money(u"total")).toDouble();
    }
    reader.end();
    return t;
}

const char* const kPlainList =
    "SELECT h.invno, h.invdate, h.custno, h.sadressname, h.custpo, h.amount, h.freight, h.total, "
    "h.housefactor, h.remark, h.terms, h.srcpickno, c.uid, c.uname, (SELECT SUM(d.qshp * "
    "d.actualqty) FROM soinvdetail d WHERE d.invno = h.invno) FROM soinv h LEFT JOIN customer c "
    "ON c.uid = h.custno WHERE h.type = 'INV' AND h.invdate BETWEEN ? AND ? ORDER BY h.invno";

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

// The library's pass of the register by date: the daily sums, then the day quantities over the
// dates listed, each read as the register reads them.
Tally libraryByDate(Connection& c, const invregister::RegisterByDate& r) {
    Tally t;
    report::ReportReader reader(c);
    const invregister::RegisterByDate::Query q = r.dailyQuery();
    Recordset daily = reader.query(q.sql, q.params);
    QDate first, last;
    for (daily.moveFirst(); !daily.eof(); daily.moveNext()) {
        const QDate d = daily.date(u"invdate");
        first = first.isValid() ? qMin(first, d) : d;
        last = qMax(last, d);
        t.keys << d.toString(Qt::ISODate) + daily.text(u"cls");
        t.money +=
            (daily.money(u"sumamt") + daily.money(u"sumfr") + daily.money(u"sumtot")).toDouble();
    }
    if (first.isValid()) {
        const invregister::RegisterByDate::Query lq =
            invregister::RegisterByDate::quantityQuery(first, last);
        Recordset lines = reader.query(lq.sql, lq.params);
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            (void)lines.date(u"invdate");
            (void)lines.text(u"cls");
            t.quantity += lines.toDouble(u"sumqty");
        }
    }
    reader.end();
    return t;
}

const std::string kClass =
    "CASE upper(trim(coalesce(h.housefactor, ''))) WHEN 'F' THEN 'F' WHEN 'H' THEN 'H' ELSE 'O' "
    "END";
const std::string kPlainDaily = "SELECT h.invdate, " + kClass +
                                ", SUM(h.amount), SUM(h.total), SUM(h.freight) FROM soinv h WHERE "
                                "h.type = 'INV' AND h.invdate BETWEEN ? AND ? GROUP BY 1, 2 "
                                "ORDER BY 1, 2";
const std::string kPlainDayQuantities =
    "SELECT d.invdate, " + kClass +
    ", SUM(d.qshp * d.actualqty) FROM soinvdetail d INNER JOIN soinv h ON h.invno = d.invno "
    "WHERE d.invdate BETWEEN ? AND ? GROUP BY 1, 2";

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

invregister::Selection period(QDate from, QDate to) {
    invregister::Selection s;
    s.byDate = true;
    s.from = from;
    s.to = to;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int documents = argument(argc, argv, 1, 1000000);
    const int samples = qMax(1, argument(argc, argv, 2, 3));
    Report report;

    ScratchFolder folder;
    // A server's ODBC text there is for the report tests, not for this file benchmark.
    QString path = qEnvironmentVariable("LEDGER_BIG_COMPANY");
    if (path.startsWith(u"DSN=") || path.startsWith(u"DRIVER="))
        path.clear();
    const bool generated = path.isEmpty();
    if (generated) {
        path = folder.filePath(QStringLiteral("register.tdb"));
        const double s = timed([&] {
            if (!generateBigCompany(path, documents)) {
                std::fprintf(stderr, "the generator failed\n");
                std::exit(1);
            }
        });
        std::printf("generated %d documents in %.1f s\n", documents, s);
    }
    {
        RawSqlite raw(path);
        // A file of the release before the index: not stamped as upgraded.
        if (generated) {
            raw.exec("DROP INDEX soinv_registerlistidx");
            raw.exec("PRAGMA user_version = 0");
        }
    }
    schema::upgrade(*Connection::sqliteFile(path));
    RawSqlite raw(path);
    report.equal("the upgrade creates the register list's index",
                 raw.count("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                           "'soinv_registerlistidx'"),
                 1);
    raw.exec("ANALYZE");
    // The index the upgrade wrote moved into the file, so that no run reads it from the log.
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // Opened after the statistics, which its plans then weigh as the raw side's do.
    auto conn = Connection::sqliteFile(path);
    Connection& c = *conn;

    const QDate year(2024, 1, 1), yearEnd(2024, 12, 31), june(2024, 6, 1), juneEnd(2024, 6, 30);
    sqlite3_stmt* plainList = raw.prepare(kPlainList);
    sqlite3_stmt* plainDaily = raw.prepare(kPlainDaily);
    sqlite3_stmt* plainQuantities = raw.prepare(kPlainDayQuantities);

    const auto compareTallies = [&](const char* what, const Tally& ours, const Tally& plain) {
        report.check(format("%s: the same rows in the same order", what),
                     ours.ordered() == plain.ordered(),
                     format("%lld and %lld rows", (long long)ours.ordered().size(),
                            (long long)plain.ordered().size()));
        report.near(format("%s: the same quantity", what), ours.quantity, plain.quantity);
        report.near(format("%s: the same money", what), ours.money, plain.money);
    };

    // The lists.
    for (const auto& [name, from, to] : {std::tuple{"register list, a year", year, yearEnd},
                                         std::tuple{"register list, a month", june, juneEnd}}) {
        const invregister::RegisterList list(period(from, to), invregister::Kind::All, false,
                                             false);
        Tally ours, plain;
        const Turns t = warmTurns(
            samples, [&] { ours = libraryList(c, list); },
            [&] { plain = rawList(raw, plainList, from, to); });
        compareTallies(name, ours, plain);
        report.comparison(format("%s, %lld invoices, mean:", name, (long long)ours.keys.size()),
                          format("%8.1f ms", t.library / samples * 1e3),
                          format("%8.1f ms", t.raw / samples * 1e3), t.library / t.raw, "library",
                          "plain statement");
        report.within(1.5);
    }

    // The register by date of a year.
    {
        const invregister::RegisterByDate byDate(period(year, yearEnd), invregister::Kind::All,
                                                 invregister::Scope::All, false);
        Tally ours, plain;
        const Turns t = warmTurns(
            samples, [&] { ours = libraryByDate(c, byDate); },
            [&] { plain = rawByDate(raw, plainDaily, plainQuantities, year, yearEnd); });
        compareTallies("register by date, a year", ours, plain);
        report.comparison(
            format("register by date, a year, %lld day rows, mean:", (long long)ours.keys.size()),
            format("%8.1f ms", t.library / samples * 1e3),
            format("%8.1f ms", t.raw / samples * 1e3), t.library / t.raw, "library",
            "plain statements");
        report.within(1.5);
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
        const Turns t = warmTurns(
            samples, [&] { ours = libraryRows(c, sql, params); },
            [&] { plain = rawRows(raw, s, params); });
        report.equal(format("%s: the same rows", name), ours, plain);
        report.comparison(format("%s, %lld rows, mean:", name, ours),
                          format("%8.1f ms", t.library / samples * 1e3),
                          format("%8.1f ms", t.raw / samples * 1e3), t.library / t.raw, "library",
                          "same statement");
    }
    return report.finish();
}
