/*
 * Times whole report builds against a limit for each, on a large database named by an environment
 * variable, and skips when none is named. Each data row picks one build by its enum value; the
 * connection in m_big is opened by the first row and shared by the later ones. Sheet builds are
 * checked by their row count and page builds by the result of the paged run. On a SQLite file the
 * as-of row goes on to read the query plans of its statements.
 */
#include <QElapsedTimer>
#include <QTest>

#include "base/Clock.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/invrpt/InventoryPages.h"
#include "reports/profitrpt/ProfitPages.h"
#include "reports/reorderrpt/ReorderSheet.h"
#include "reports/topsales/TopSales.h"
#include "ui/Dialogs.h"
#include "ui/grid/Sheet.h"
#include "ui/page/PageWriter.h"

namespace {

// Travels through the int column "build" and is cast back in the switch.
enum Build { TopItems, TopCustomers, Profit, Reorder, Current, AsOf };

// One build of a page report on a page control of the benchmark's own.
bool pages(Connection& c,
           const std::function<void(page::PageWriter&, report::ReportReader&)>& body) {
    page::PageWriter w;
    report::PagedReport paged(&w);
    Dialogs::Script script;
    // The reader lives for one build only, and the result of the run is what the benchmark checks
    // as success.
    return paged.run({}, {}, true, [&](page::PageWriter& writer) {
        report::ReportReader reader(c);
        body(writer, reader);
    });
}

}  // namespace

// By hand, on the report generator's database: LEDGER_BIG_COMPANY names its file (or, with
// "DSN=" or "DRIVER=", its server database). Each build as the programs run it, and on the file
// the plans of the as-of inventory's statements, which read only the later movements.
class TestSalesAnalysisBench : public QObject {
    Q_OBJECT

private slots:
    void benchmark_data() {
        QTest::addColumn<int>("build");
        // Limits are in milliseconds, and a server gets ten times the limit of a file.
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("serverLimitMs");
        QTest::newRow("top-N items of a year") << int(TopItems) << 2000 << 20000;
        QTest::newRow("top-N customers of a year") << int(TopCustomers) << 2000 << 20000;
        QTest::newRow("profit of a month") << int(Profit) << 1000 << 10000;
        QTest::newRow("reorder sheet of 12 months") << int(Reorder) << 3000 << 30000;
        QTest::newRow("current inventory") << int(Current) << 2000 << 20000;
        QTest::newRow("inventory a year back") << int(AsOf) << 5000 << 50000;
    }
    void benchmark() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(int, build);
        QFETCH(int, limitMs);
        QFETCH(int, serverLimitMs);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // Opening the database happens before the timer starts, so the first row is not charged
        // for it.
        if (!m_big) {
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
            // The fonts load once, with the first page: not timed.
            pages(*m_big, [](page::PageWriter& w, report::ReportReader&) { w.paragraph("x"); });
        }
        const QDate yearFrom(2024, 1, 1), yearTo(2024, 12, 31);
        QElapsedTimer timer;
        timer.start();
        bool ok = true;
        switch (Build(build)) {
            // Both rankings ask for ten entries and share the check that exactly ten rows came
            // out, so the database needs at least ten items and ten customers with sales in 2024.
            case TopItems:
            case TopCustomers: {
                grid::SheetModel g;
                report::ReportReader reader(*m_big);
                if (build == TopItems)
                    topsales::rankItems(g, reader, yearFrom, yearTo, topsales::Order::Amount,
                                        topsales::Group::None, 10);
                else
                    topsales::rankCustomers(g, reader, yearFrom, yearTo, 10);
                ok = g.maxRows() == 10;
                break;
            }
            case Profit: {
                profit::ProfitRun run;
                run.from = QDate(2024, 6, 1);
                run.to = QDate(2024, 6, 30);
                ok = pages(*m_big, [&](page::PageWriter& w, report::ReportReader& r) {
                    profit::writeProfit(w, r, run);
                });
                break;
            }
            case Reorder: {
                grid::SheetModel s;
                report::ReportReader reader(*m_big);
                reorder::ReorderRun run;
                // A fixed date in place of the current one, so that the result does not move with
                // the calendar.
                run.today = yearTo;
                run.monthsText = QStringLiteral("12");
                reorder::buildReorderSheet(s, reader, run);
                ok = s.maxRows() > 2;
                break;
            }
            case Current:
                ok = pages(*m_big, [&](page::PageWriter& w, report::ReportReader& r) {
                    inventory::writeCurrent(w, r, inventory::InventoryRun{});
                });
                break;
            case AsOf:
                ok = pages(*m_big, [&](page::PageWriter& w, report::ReportReader& r) {
                    // The date lies before the whole of 2024, so a full year of movements comes
                    // after it.
                    inventory::writeAsOf(w, r, inventory::InventoryRun{}, QDate(2023, 12, 31));
                });
                break;
        }
        // Read before any check, so the checks are not part of the time.
        const qint64 ms = timer.elapsed();
        QVERIFY(ok);
        // Printed ahead of the limit check, so the time is seen whether the row passes or fails.
        qInfo("%s: %lld ms", QTest::currentDataTag(), ms);
        QVERIFY2(ms < (server ? serverLimitMs : limitMs), qPrintable(QString::number(ms)));
        // EXPLAIN QUERY PLAN is SQLite's own statement, so a server stops here.
        if (server || build != AsOf)
            return;
        // The later movements come by their dates' indexes, never by a scan of the lines.
        report::ReportReader reader(*m_big);
        // Run again on a fresh reader, whose recorded statements are then these alone, each with
        // its parameters.
        inventory::laterMovements(reader, QDate(2023, 12, 31));
        for (const report::ReportReader::Statement& st : reader.statements()) {
            Recordset plan =
                m_big->query(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.params);
            QStringList details;
            // SQLite writes SCAN for a pass through a whole table or index and SEARCH for a lookup
            // by key. The texts of all steps are joined, so one scan of a listed name in any step
            // fails the statement.
            for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                details << plan.value(u"detail").toString();
            const QString text = details.join(u'\n');
            // A scan of the materialized list of later documents is no scan of a table.
            QVERIFY2(!text.contains(u"SCAN d") && !text.contains(u"SCAN poinv") &&
                         !text.contains(u"SCAN s") && !text.contains(u"SCAN a") &&
                         !text.contains(u"SCAN k") && !text.contains(u"SCAN itemkitissue"),
                     qPrintable(st.sql + u'\n' + text));
        }
    }

private:
    std::unique_ptr<Connection> m_big;
};

QTEST_MAIN(TestSalesAnalysisBench)
#include "tst_salesanalysisbench.moc"
