// Times the lookup list's pages on a customer table of a million rows: Get_ListData pages of 15
// by name (down and up), by number, and the first listing at a typed name, each from many
// start rows. For comparison it also times the two-group continuation condition
// "(uid > K AND uname = V) OR uname > V" through the SQLite C API, which cannot stop after one
// page. The next pages by name and by number are also read through the C API with the
// statement an index answers, taking turns with the lookup: their ratio is the pass/fail check.
// Run by hand: build/bench/pagingbench [--memory] [rows] [pages]
//
// Paging by name needs an index on customer (uname, uid); when the schema has none, the
// benchmark creates one and says so.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

using namespace bench;

// Names with many repeats, an apostrophe now and then, and mixed letter case.
QString customerName(std::mt19937& rng) {
    static const char* const last[] = {"Smith",  "Jones", "O'Neil", "Brown", "Lee",  "Garcia",
                                       "Miller", "davis", "Chen",   "Khan",  "Nash", "O'Brien",
                                       "Taylor", "White", "Young",  "Zhang", "Reed", "Parker"};
    static const char* const first[] = {"Ann",  "Bob", "Carla", "Dev", "Eve", "Finn", "Gus",
                                        "Hana", "Ivo", "Jo",    "Kai", "Lin", "Mo",   "Ned"};
    const auto pick = [&](auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(rng)];
    };
    QString name =
        QString::fromLatin1(pick(last)) + QStringLiteral(", ") + QString::fromLatin1(pick(first));
    // A tenth of the names are unique; the rest repeat thousands of times.
    if (rng() % 10 == 0)
        name += QStringLiteral(" %1").arg(rng() % 100000);
    return name;
}

// True when it had to create the name index itself.
bool build(const QString& path, int rows) {
    RawSqlite raw(path, false);
    raw.exec("PRAGMA journal_mode=WAL");
    std::mt19937 rng(20261218);
    insertCustomers(raw, rows, [&](int) { return customerName(rng); });

    const schema::Table* customer = schema::findTable(u"customer");
    bool byName = false;
    for (const schema::Index& index : customer->indexes)
        byName = byName ||
                 (!index.columns.isEmpty() &&
                  index.columns.first().compare(QLatin1String("uname"), Qt::CaseInsensitive) == 0);
    if (!byName) {
        std::printf(
            "the schema has no index on customer(uname): created customer_unamebench "
            "on (uname, uid) for this run\n");
        raw.exec("CREATE INDEX customer_unamebench ON customer (uname, uid)");
    }
    return !byName;
}

struct Start {
    QString uid;
    QString name;
};

// Start rows spread over the whole table.
std::vector<Start> startRows(const QString& path, int count) {
    RawSqlite raw(path, false);
    sqlite3_stmt* s = raw.prepare(
        "SELECT uid, uname FROM customer WHERE rowid = abs(random()) % "
        "(SELECT max(rowid) FROM customer) + 1");
    std::vector<Start> out;
    while (int(out.size()) < count) {
        if (sqlite3_step(s) == SQLITE_ROW)
            out.push_back({QString::fromStdString(columnText(s, 0)),
                           QString::fromStdString(columnText(s, 1))});
        sqlite3_reset(s);
    }
    return out;
}

void report(const char* what, Samples& ms, int rowsSeen) {
    std::printf("%-44s pages %5zu  %s  (%d rows)\n", what, ms.size(), spread(ms).c_str(), rowsSeen);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int rows = options.count(1, 1000000);
    const int pages = options.count(2, 2000);
    QElapsedTimer t;
    t.start();
    ScratchCompany company(options, "paging.tdb");
    const QString& path = company.path();
    const bool ownIndex = build(path, rows);
    std::printf("built %d customers in %.1f s\n", rows, double(t.elapsed()) / 1000.0);
    const std::vector<Start> starts = startRows(path, pages);

    clsServer server;
    connectServer(server, path);

    const QString select = QStringLiteral("select top 15");
    const QString table = QStringLiteral("customer");
    const QString fields = QStringLiteral("uid,uname,tel");
    Report checks;
    // A page is full when it has as many rows as asked (15, or the one record browsed); only a
    // start within a page of the table's end gives less, so nearly every page must be full.
    const auto time = [&](const char* what, int full, auto&& page) {
        for (int i = 0; i < std::min(50, pages); ++i)  // warm the cache and the statement
            page(starts[std::size_t(i)]);
        Samples ms;
        int seen = 0;
        int fullPages = 0;
        for (const Start& s : starts) {
            QElapsedTimer one;
            one.start();
            const int got = page(s);
            ms.add(double(one.nsecsElapsed()) / 1e6);
            seen += got;
            fullPages += got == full;
        }
        report(what, ms, seen);
        checks.check(format("%s: full pages", what), fullPages >= pages - pages / 100 - 1,
                     format("%d of %d", fullPages, pages));
    };

    time("by name, next page (\"order by uname ASC ,uid\")", 15, [&](const Start& s) {
        return server
            .Get_ListData(s.uid, s.name, select, table, {},
                          QStringLiteral("order by uname ASC ,uid"), {}, QStringLiteral("uid"),
                          QStringLiteral(">"), QStringLiteral("uname"), QStringLiteral(">"), fields,
                          {})
            .recordCount();
    });
    time("by name, previous page (DESC)", 15, [&](const Start& s) {
        return server
            .Get_ListData(s.uid, s.name, select, table, {},
                          QStringLiteral("order by uname DESC ,uid"), QStringLiteral("DESC"),
                          QStringLiteral("uid"), QStringLiteral("<"), QStringLiteral("uname"),
                          QStringLiteral("<"), fields, {})
            .recordCount();
    });
    time("by name, first listing at a typed name", 15, [&](const Start& s) {
        return server
            .Get_ListData({}, s.name.left(3), select, table, {},
                          QStringLiteral("order by uname ASC ,uid"), QStringLiteral("ASC"),
                          QStringLiteral("uid"), QStringLiteral(">="), QStringLiteral("uname"),
                          QStringLiteral(">="), fields, {})
            .recordCount();
    });
    time("by number, next page", 15, [&](const Start& s) {
        return server
            .Get_ListData(s.uid, {}, select, table, {}, QStringLiteral("order by uid"), {},
                          QStringLiteral("uid"), QStringLiteral(">"), {}, {}, fields, {})
            .recordCount();
    });
    time("record browsing by name, next record", 1, [&](const Start& s) {
        return int(!server
                        .Get_BrowseData(s.uid, s.name, QStringLiteral("select top 1 "), table, {},
                                        QStringLiteral("order by uname ASC ,uid"), {},
                                        QStringLiteral("uid"), QStringLiteral(">"),
                                        QStringLiteral("uname"), QStringLiteral(">"), {}, {})
                        .isEmpty());
    });

    // The same pages through the SQLite C API, the sides taking turns over the start rows: the
    // lookup's own cost above the statement (building it, the record set) is the ratio.
    RawSqlite pageRaw(path, false);
    const auto rawPages = [&](const char* sql, bool byName) {
        sqlite3_stmt* s = pageRaw.prepare(sql);
        return [&, s, byName](int begin, int end) {
            int got = 0;
            for (int i = begin; i < end; ++i) {
                const QByteArray uid = starts[std::size_t(i)].uid.toUtf8();
                const QByteArray name = starts[std::size_t(i)].name.toUtf8();
                int at = 1;
                if (byName)
                    sqlite3_bind_text(s, at++, name.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(s, at, uid.constData(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    got += !columnText(s, 0).empty();
                    columnText(s, 1);
                    columnText(s, 2);
                }
                sqlite3_reset(s);
            }
            return got;
        };
    };
    const auto compare = [&](const char* what, auto&& libraryPage, auto&& rawBlock) {
        int libraryRows = 0;
        int rawRows = 0;
        const std::optional<Turns> t =
            takeTurns(pages, [&](Side side, int begin, int end) -> std::optional<double> {
                return timed([&] {
                    if (side == Side::Library)
                        for (int i = begin; i < end; ++i)
                            libraryRows += libraryPage(starts[std::size_t(i)]);
                    else
                        rawRows += rawBlock(begin, end);
                });
            });
        checks.equal(format("%s: the same rows on both sides", what), libraryRows, rawRows);
        checks.perOne(what, pages, *t, "%8.1f us per page", 1e6);
    };
    compare(
        "by name, next page",
        [&](const Start& s) {
            return server
                .Get_ListData(s.uid, s.name, select, table, {},
                              QStringLiteral("order by uname ASC ,uid"), {}, QStringLiteral("uid"),
                              QStringLiteral(">"), QStringLiteral("uname"), QStringLiteral(">"),
                              fields, {})
                .recordCount();
        },
        rawPages("SELECT uid, uname, tel FROM customer WHERE (uname, uid) > (?, ?) "
                 "ORDER BY uname, uid LIMIT 15",
                 true));
    checks.within(2.0);
    compare(
        "by number, next page",
        [&](const Start& s) {
            return server
                .Get_ListData(s.uid, {}, select, table, {}, QStringLiteral("order by uid"), {},
                              QStringLiteral("uid"), QStringLiteral(">"), {}, {}, fields, {})
                .recordCount();
        },
        rawPages("SELECT uid, uname, tel FROM customer WHERE uid > ? ORDER BY uid LIMIT 15",
                 false));
    checks.within(2.0);

    // The two-group condition, for comparison: a few pages only, each reads every row whose
    // name lies beyond the start.
    RawSqlite raw(path, false);
    sqlite3_stmt* twoGroups = raw.prepare(
        "SELECT uid, uname, tel FROM customer WHERE (uid > ? AND uname = ?) OR (uname > ?) "
        "ORDER BY uname, uid LIMIT 15");
    Samples ms;
    int seen = 0;
    for (int i = 0; i < 20; ++i) {
        const QByteArray uid = starts[std::size_t(i)].uid.toUtf8();
        const QByteArray name = starts[std::size_t(i)].name.toUtf8();
        QElapsedTimer one;
        one.start();
        sqlite3_bind_text(twoGroups, 1, uid.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(twoGroups, 2, name.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(twoGroups, 3, name.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(twoGroups) == SQLITE_ROW)
            ++seen;
        sqlite3_reset(twoGroups);
        ms.add(double(one.nsecsElapsed()) / 1e6);
    }
    report("two-group condition, raw SQLite (comparison)", ms, seen);

    if (ownIndex) {
        // The table as the schema ships it: every page by name scans and sorts the table.
        raw.exec("DROP INDEX customer_unamebench");
        clsServer plain;
        plain.setDataSource(path);
        ms = Samples();
        seen = 0;
        for (int i = 0; i < 20; ++i) {
            const Start& s = starts[std::size_t(i)];
            QElapsedTimer one;
            one.start();
            seen += plain
                        .Get_ListData(s.uid, s.name, select, table, {},
                                      QStringLiteral("order by uname ASC ,uid"), {},
                                      QStringLiteral("uid"), QStringLiteral(">"),
                                      QStringLiteral("uname"), QStringLiteral(">"), fields, {})
                        .recordCount();
            ms.add(double(one.nsecsElapsed()) / 1e6);
        }
        report("by name, next page, without the name index", ms, seen);
    }
    return checks.finish();
}
