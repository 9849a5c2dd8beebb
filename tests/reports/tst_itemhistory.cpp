#include <QTest>

#include "base/Clock.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/common/ItemHistory.h"
#include "tests/reports/ListingPages.h"
#include "tests/support/TestDatabase.h"
#include "ui/page/Document.h"
#include "ui/page/PageWriter.h"

using itemhistory::ItemHistoryRun;

namespace {

const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);
constexpr int kSummaryTop = 1700;

void item(Connection& c, const QString& uid, const QString& name, double price,
          const QVariant& pline, int itemtype = 0, const QString& row = {},
          const QString& col = {}) {
    for (const char* table : {"item", "itemcopy"})
        c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                      QStringLiteral(" (uid, itemrow, itemcol, uname, price, pline, style, "
                                     "itemtype) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {uid, row, col, name, price, pline, QStringLiteral("S-") + uid, itemtype});
}

int gLine = 0;
void line(Connection& c, const QString& invno, const QString& item, QDate date, double qty,
          double extended, double cost = 0, const QString& itype = QStringLiteral("I"),
          const QVariant& row = {}, const QVariant& col = {}) {
    c.execute(
        "INSERT INTO soinvdetail (autonum, invno, itemno, itype, invdate, qshp, actualqty, "
        "extended, cost, rowtext, coltext) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
        {QString::number(++gLine), invno, item, itype, date, qty, extended, cost, row, col});
}

ItemHistoryRun period(QDate from = kFrom, QDate to = kTo) {
    ItemHistoryRun run;
    run.from = from;
    run.to = to;
    return run;
}

std::shared_ptr<const page::Document> build(Connection& connection, const ItemHistoryRun& run,
                                            int fontSize = 8) {
    const itemhistory::ItemHistoryKind& kind = itemhistory::salesKind();
    page::PageWriter w;
    report::PagedReport paged(&w);
    report::PageSetup setup;
    setup.marginTop = kSummaryTop;
    setup.options.fontSize = fontSize;
    report::PageHeader header;
    header.title = QStringLiteral("Sales Report By Item");
    header.criteriaLines = {QStringLiteral("Selected Date :03/01/24~03/31/24")};
    header.userId = QStringLiteral("ANN");
    header.headingRows = itemhistory::summaryHeadingRows(kind);
    const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
        report::ReportReader reader(connection);
        itemhistory::writeSummary(writer, reader, kind, run);
    });
    return ok ? w.document() : nullptr;
}

}  // namespace

// The item history engine on a fixture of items and invoice lines, on the database under test.
class TestItemHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        item(c, "A1", "Widget", 12.5, "Y");
        item(c, "B2", "Bolt", 0.25, "X");
        item(c, "C3", "Nut", 3, QVariant());
        // A matrix item of 2 x 2 cells: one item row per cell.
        for (const char* r : {"A", "B"})
            for (const char* k : {"1", "2"})
                item(c, "M1", "Shirt", 20, "X", 2, QLatin1String(r), QLatin1String(k));
        // In the criteria table only: not found among the items.
        c.execute(
            "INSERT INTO itemcopy (uid, itemrow, itemcol, uname) VALUES ('Z9', '', '', "
            "'Gone')");
        line(c, "N1", "A1", QDate(2024, 3, 5), 2.5, 25, 4);
        line(c, "N2", "A1", QDate(2024, 3, 9), 1, 10, 4, QStringLiteral("S"));
        line(c, "N1", "B2", QDate(2024, 3, 5), 3.5, 0.75, 0.1);
        line(c, "N3", "B2", QDate(2024, 4, 1), 9, 90, 1);  // after the period
        line(c, "N3", "C3", QDate(2024, 3, 7), 0, 99, 1);  // nothing shipped
        line(c, "N4", "C3", QDate(2024, 3, 8), 1, 3, 1);
        line(c, "N4", "Z9", QDate(2024, 3, 8), 1, 7, 0);
        line(c, "N4", "NOCOPY", QDate(2024, 3, 8), 1, 1000, 0);  // not in the criteria table
        line(c, "N5", "M1", QDate(2024, 3, 10), 1, 20, 5, "I", "B", "2");
        line(c, "N5", "M1", QDate(2024, 3, 10), 2, 40, 5, "I", "A", "1");
        line(c, "N6", "M1", QDate(2024, 3, 11), 1, 20, 5, "I", "A", "2");
        line(c, "N6", "M1", QDate(2024, 3, 11), 1, 20, 5, "I", "A", "1");
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void summary_data() {
        QTest::addColumn<bool>("cells");
        QTest::addColumn<QStringList>("expected");
        const QStringList before{"A1|Widget|12.50|4|35.00|14.00", "B2|Bolt|.25|4|.75|0.35",
                                 "C3|Nut|3.00|1|3.00|1.00"};
        const QStringList after{"Z9|*** Not Found ***|1|7.00|0.00", " Total Sales : 145.75"};
        // 2.5 + 1 = 3.5 and 3.5 both round to the even 4.
        QTest::newRow("items") << false
                               << before + QStringList{"M1|Shirt|20.00|5|100.00|25.00"} + after;
        QTest::newRow("matrix cells")
            << true
            << before +
                   QStringList{"M1|Shirt|20.00|5|100.00|25.00", "A / 1|3|60.00|15.00",
                               "A / 2|1|20.00|5.00", "B / 2|1|20.00|5.00"} +
                   after;
    }
    void summary() {
        QFETCH(bool, cells);
        QFETCH(QStringList, expected);
        ItemHistoryRun run = period();
        run.matrixCells = cells;
        const auto doc = build(m_db.db(), run);
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, kSummaryTop), expected);
        QVERIFY(doc->contains(1, u"Page: 1/1"));
    }

    void emptyPeriodIsOnePage() {
        const auto doc = build(m_db.db(), period(QDate(2020, 1, 1), QDate(2020, 1, 31)));
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        QVERIFY(doc->contains(1, u"Page: 1/1"));
        QCOMPARE(listingpages::body(*doc, kSummaryTop), QStringList{" Total Sales : .00"});
    }

    void itemCriteria() {
        ItemHistoryRun run = period();
        run.itemWhere = QStringLiteral(" AND c.uid BETWEEN ? AND ?");
        run.itemParams = {QStringLiteral("B"), QStringLiteral("C9")};
        const auto doc = build(m_db.db(), run);
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, kSummaryTop),
                 (QStringList{"B2|Bolt|.25|4|.75|0.35", "C3|Nut|3.00|1|3.00|1.00",
                              " Total Sales : 3.75"}));
    }

    void grouped() {
        ItemHistoryRun run = period();
        run.groupIndex = 1;
        run.matrixCells = true;
        const auto doc = build(m_db.db(), run, 12);
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, kSummaryTop),
                 (QStringList{" Group Field: ", "C3|Nut|3.00|1|3.00|1.00", " Group Total() : 3.00",
                              " Group Field: Not Found", "Z9|*** Not Found ***|1|7.00|0.00",
                              " Group Total(Not Found) : 7.00", " Group Field: X",
                              "B2|Bolt|.25|4|.75|0.35", "M1|Shirt|20.00|5|100.00|25.00",
                              "A / 1|3|60.00|15.00", "A / 2|1|20.00|5.00", "B / 2|1|20.00|5.00",
                              " Group Total(X) : 100.75", " Group Field: Y",
                              "A1|Widget|12.50|4|35.00|14.00", " Group Total(Y) : 35.00",
                              " Total Sales : 145.75"}));
        // The rows at 8 points though the report font is 12.
        for (const page::TextRun& r : doc->textRuns(1))
            if (r.text == u"Bolt")
                QCOMPARE(r.font.size, 8.0);
    }

private:
    TestDatabase m_db;
};

QTEST_MAIN(TestItemHistory)
#include "tst_itemhistory.moc"
