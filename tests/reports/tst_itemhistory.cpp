/*
 * Prints the item history reports for sales, purchases and adjustments from a small database and
 * compares the rows of the finished pages with expected text. Helpers insert items, invoices and
 * detail lines; a test fills an ItemHistoryRun, build() turns it into a document, and listingpages
 * reads the rows back. Many tests share the database filled in initTestCase, so a row added there
 * can change several expected lists and totals. The page break tests use a second database made on
 * first use. The last tests read query plans and, when an environment variable names one, run
 * whole reports on a large database.
 */
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>

#include "base/Clock.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/common/ItemHistory.h"
#include "tests/reports/ListingPages.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/Document.h"
#include "ui/page/PageWriter.h"

using itemhistory::ItemHistoryRun;

namespace {

// The default dates of period(). The fixture is laid out around them: the B2 line of April 1 is
// one day past kTo and has to stay out of the sales summary.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);
// Where the body of a summary page is taken to start, so that listingpages::body leaves out the
// title and column headings. Details pass itemhistory::marginTop(true) instead, as their top
// margin depends on run.detail.
constexpr int kSummaryTop = 1700;
// Runs of rows around the end of a page, where a break falls among the last rows and the
// closing lines, and one that runs well onto a second page.
constexpr std::array kLongRuns{46, 48, 49, 50, 51, 52, 60};

// A cell in item; the item's copy row with its first cell, as the item posting adds it.
void item(Connection& c, const QString& uid, const QString& name, double price,
          const QVariant& pline, int itemtype = 0, const QString& row = {},
          const QString& col = {}) {
    // Read before the loop inserts: true only while the uid has no itemcopy row. The four calls
    // for M1 thus give four item rows but a single itemcopy row, that of cell A / 1.
    const bool first = c.query("SELECT uid FROM itemcopy WHERE uid = ?", {uid}).eof();
    // The table name is joined into the statement because a name cannot be bound as a parameter;
    // the values are bound. The stored cost is half the price, so A1 at 12.50 shows 6.25 in the
    // purchase reports and B2 at .25 shows .13.
    for (const char* table : {"item", "itemcopy"})
        if (first || QLatin1String(table) == u"item")
            c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                          QStringLiteral(" (uid, itemrow, itemcol, uname, price, cost, pline, "
                                         "style, itemtype) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {uid, row, col, name, price, price / 2, pline, QStringLiteral("S-") + uid,
                       itemtype});
}

// One counter serves the three detail tables and both databases, and it is not set back between
// tests, so the helpers never give out the same autonum twice.
int gLine = 0;
// Adds a sales line. extended is the amount of the whole line, but cost is per unit: 2.5 at cost 4
// prints as 10.00 in the detail's last column. The date is the line's own; the summary selects by
// it, the detail by the invoice's date.
void line(Connection& c, const QString& invno, const QString& item, QDate date, double qty,
          double extended, double cost = 0, const QString& itype = QStringLiteral("I"),
          const QVariant& row = {}, const QVariant& col = {}) {
    c.execute(
        "INSERT INTO soinvdetail (autonum, invno, itemno, itype, invdate, qshp, actualqty, "
        "extended, cost, rowtext, coltext) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
        {QString::number(++gLine), invno, item, itype, date, qty, extended, cost, row, col});
}

// Both ends belong to the period: the long run tests pass one day as from and to and still expect
// its rows. Fields not set here keep their defaults, which the tests rely on for an ungrouped
// summary without criteria.
ItemHistoryRun period(QDate from = kFrom, QDate to = kTo) {
    ItemHistoryRun run;
    run.from = from;
    run.to = to;
    return run;
}

// Adds the head of a sales invoice, which the sales detail needs for its date and customer name.
// The summary does without one: the lines on N9 and those of the long summary runs have no head.
void invoice(Connection& c, const QString& invno, QDate date) {
    c.execute("INSERT INTO soinv (invno, custno, invdate, badressname) VALUES (?, 'C1', ?, ?)",
              {invno, date, QStringLiteral("Cust ") + invno});
}

// Adds a purchase line of type I. actualqty and unit are both fixed at 1, so the 1.00 in the
// detail rows does not follow from the amount or the cost passed in.
void purchase(Connection& c, const QString& invno, const QString& item, QDate date, double qty,
              double extended, double cost = 0, const QVariant& row = {},
              const QVariant& col = {}) {
    c.execute(
        "INSERT INTO poinvdetail (autonum, invno, itemno, itype, invdate, qshp, actualqty, "
        "extended, cost, unit, rowtext, coltext) VALUES (?, ?, ?, 'I', ?, ?, 1, ?, ?, 1, ?, ?)",
        {QString::number(++gLine), invno, item, date, qty, extended, cost, row, col});
}

// Adds an adjustment line. cost is per unit and extended is the signed total, so a reduction is
// negative in both quantity and amount: J3 takes 3 at 2.50, which gives -7.50. The caller chooses
// the type because it decides whether a line counts towards the cell rows.
void adjustment(Connection& c, const QString& invno, const QString& item, const QString& itype,
                QDate date, double qty, double extended, double cost, const QVariant& row = {},
                const QVariant& col = {}) {
    c.execute(
        "INSERT INTO itemajdetail (autonum, invno, itemno, itype, invdate, qshp, actualqty, "
        "extended, cost, rowtext, coltext) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
        {QString::number(++gLine), invno, item, itype, date, qty, extended, cost, row, col});
}

// Prints one report in memory and returns its pages, or null when the run fails, so callers check
// the pointer before reading. Title, criteria line and user id are the same fixed text whatever
// the kind or period; the heading rows and the top margin follow the kind and run.detail.
std::shared_ptr<const page::Document> build(
    Connection& connection, const ItemHistoryRun& run, int fontSize = 8,
    const itemhistory::ItemHistoryKind& kind = itemhistory::salesKind()) {
    page::PageWriter w;
    report::PagedReport paged(&w);
    report::PageSetup setup;
    // The margin, the heading rows below and the run itself go by the same detail flag. The tests
    // later read the body from this same margin, so a mismatch would cut rows off or take headings
    // for rows.
    setup.marginTop = itemhistory::marginTop(run.detail);
    setup.options.fontSize = fontSize;
    report::PageHeader header;
    header.title = QStringLiteral("Sales Report By Item");
    header.criteriaLines = {QStringLiteral("Selected Date :03/01/24~03/31/24")};
    header.userId = QStringLiteral("ANN");
    header.headingRows = itemhistory::headingRows(kind, run.detail);
    // The queries run and the rows are written inside this callback, so a failing statement shows
    // up as a false result of run().
    const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
        report::ReportReader reader(connection);
        itemhistory::writeHistory(writer, reader, kind, run);
    });
    // The document is shared and so outlives the local writer. After a failure nothing is handed
    // out, even if some pages had already been written.
    return ok ? w.document() : nullptr;
}

}  // namespace

// The item history engine on a fixture of items and invoice lines, on the database under test.
class TestItemHistory : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests. The items stand for different cases: A1 has lines
    // of two types, B2 a line dated after the period, C3 a null pline and a zero quantity, D4 a
    // quantity halfway between two whole numbers, M1 matrix cells, and Z9 a copy row without an
    // item.
    void initTestCase() {
        // The page header prints the current time, so everyPageHasItsHeader can expect "04/02/24
        // 09:05" only with the clock held still.
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        item(c, "A1", "Widget", 12.5, "Y");
        item(c, "B2", "Bolt", 0.25, "X");
        // The null pline puts C3 into a group with an empty name, which comes first in grouped().
        item(c, "C3", "Nut", 3, QVariant());
        item(c, "D4", "Dial", 1, "Y");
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
        line(c, "N7", "D4", QDate(2024, 3, 20), 2.5, 5, 0);
        line(c, "N4", "Z9", QDate(2024, 3, 8), 1, 7, 0);
        line(c, "N4", "NOCOPY", QDate(2024, 3, 8), 1, 1000, 0);  // not in the criteria table
        // The cell B / 2 goes in before A / 1, while the summary expects the cells sorted, so
        // insertion order alone would not pass. In the detail the two lines of N5 are expected in
        // the order added here. No sales line is on B / 1, and that cell gets no row.
        line(c, "N5", "M1", QDate(2024, 3, 10), 1, 20, 5, "I", "B", "2");
        line(c, "N5", "M1", QDate(2024, 3, 10), 2, 40, 5, "I", "A", "1");
        line(c, "N6", "M1", QDate(2024, 3, 11), 1, 20, 5, "I", "A", "2");
        line(c, "N6", "M1", QDate(2024, 3, 11), 1, 20, 5, "I", "A", "1");
        purchase(c, "P1", "A1", QDate(2024, 3, 5), 2.5, 25, 4);
        purchase(c, "P2", "A1", QDate(2024, 3, 6), 2.5, 25, 4);
        // Seven digits show the two number formats: a row prints 1234567, a total 1,234,567.
        purchase(c, "P1", "B2", QDate(2024, 3, 5), 1234567, 100, 0);
        purchase(c, "P3", "M1", QDate(2024, 3, 7), 1, 10, 5, "A", "1");
        purchase(c, "P3", "M1", QDate(2024, 3, 7), 2, 30, 5, "B", "2");
        purchase(c, "P4", "M1", QDate(2024, 4, 7), 2, 30, 5, "B", "2");  // after the period
        // Quantity and amount are zero, yet the adjustment summary expects a row for A1. Sales
        // differ: the line of C3 with nothing shipped is left out.
        adjustment(c, "J1", "A1", "I", QDate(2024, 3, 5), 0, 0, 2);
        // This line and the next share number, date and cell. The summary adds them up to 2 + 1 =
        // 3 for A and 1, while the detail prints them one by one.
        adjustment(c, "J2", "M1", "m", QDate(2024, 3, 6), 2, 20, 10, "A", "1");
        adjustment(c, "J2", "M1", "m", QDate(2024, 3, 6), 1, 10, 10, "A", "1");
        adjustment(c, "J4", "M1", "m", QDate(2024, 3, 8), 1, 5, 5, "B", "2");
        adjustment(c, "J3", "Z9", "I", QDate(2024, 3, 7), -3, -7.5, 2.5);
        // N1 is dated March 3 and N7 March 9. These dates differ from those of the invoices'
        // lines, which lets the tests tell which of the two a report goes by.
        for (int i = 1; i <= 7; ++i)
            invoice(c, QStringLiteral("N%1").arg(i), QDate(2024, 3, i + 2));
        // The invoice dated after the period though its lines are not.
        m_db.db().execute("UPDATE soinv SET invdate = ? WHERE invno = 'N6'", {QDate(2024, 4, 1)});
    }
    // Runs after the last test. The large database is closed here if bigCompany opened it, and the
    // fixed time set in initTestCase is taken off.
    void cleanupTestCase() {
        m_big.reset();
        Clock::setForTesting(std::nullopt);
    }

    void summary_data() {
        QTest::addColumn<bool>("cells");
        QTest::addColumn<QStringList>("expected");
        // The last column is worked out from the exact quantity, not the rounded one shown: B2
        // prints 4, but its cost of goods is 3.5 x 0.1 = 0.35.
        const QStringList before{"A1|Widget|12.50|4|35.00|14.00", "B2|Bolt|.25|4|.75|0.35",
                                 "C3|Nut|3.00|1|3.00|1.00", "D4|Dial|1.00|2|5.00|0.00"};
        // The total adds the exact amounts: 35 + 0.75 + 3 + 5 + 100 + 7 = 150.75. The 1000 of
        // NOCOPY would stand out here if it were counted.
        const QStringList after{"Z9|*** Not Found ***|1|7.00|0.00", " Total Sales : 150.75"};
        // 2.5 + 1 = 3.5 and 3.5 round to the even 4, 2.5 to the even 2.
        QTest::newRow("items") << false
                               << before + QStringList{"M1|Shirt|20.00|5|100.00|25.00"} + after;
        // The cell rows split up their item's row and add nothing to the total: 3 + 1 + 1 = 5
        // pieces, 60 + 20 + 20 = 100.00 in sales and 15 + 5 + 5 = 25.00 in cost. A / 1 itself
        // joins the lines of N5 and N6, 2 + 1.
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
        // The fixture has no lines in 2020. The report still has to print its closing line, with a
        // total of .00, and count itself as one page.
        const auto doc = build(m_db.db(), period(QDate(2020, 1, 1), QDate(2020, 1, 31)));
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        QVERIFY(doc->contains(1, u"Page: 1/1"));
        QCOMPARE(listingpages::body(*doc, kSummaryTop), QStringList{" Total Sales : .00"});
    }

    void itemCriteria() {
        ItemHistoryRun run = period();
        // The condition begins with AND because it continues the query's own conditions, and its
        // placeholders must match itemParams in number and order. As text, B2 and C3 lie between B
        // and C9, while A1 comes before and D4 after; the total covers just the chosen items.
        run.itemWhere = QStringLiteral(" AND itemcopy.uid BETWEEN ? AND ?");
        run.itemParams = {QStringLiteral("B"), QStringLiteral("C9")};
        const auto doc = build(m_db.db(), run);
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, kSummaryTop),
                 (QStringList{"B2|Bolt|.25|4|.75|0.35", "C3|Nut|3.00|1|3.00|1.00",
                              " Total Sales : 3.75"}));
    }

    void grouped() {
        ItemHistoryRun run = period();
        // Index 1 groups by the pline given to item(): X, Y and an empty name for the null one. Z9
        // has no item row to take it from and falls under "Not Found".
        run.groupIndex = 1;
        run.matrixCells = true;
        const auto doc = build(m_db.db(), run, 12);
        QVERIFY(doc);
        // Each item belongs to one group, so the group totals add up to the report's: 3 + 7 +
        // 100.75 + 40 = 150.75. The cell rows of M1 are not added again: group X is 0.75 + 100.
        QCOMPARE(listingpages::body(*doc, kSummaryTop),
                 (QStringList{" Group Field: ", "C3|Nut|3.00|1|3.00|1.00", " Group Total() : 3.00",
                              " Group Field: Not Found", "Z9|*** Not Found ***|1|7.00|0.00",
                              " Group Total(Not Found) : 7.00", " Group Field: X",
                              "B2|Bolt|.25|4|.75|0.35", "M1|Shirt|20.00|5|100.00|25.00",
                              "A / 1|3|60.00|15.00", "A / 2|1|20.00|5.00", "B / 2|1|20.00|5.00",
                              " Group Total(X) : 100.75", " Group Field: Y",
                              "A1|Widget|12.50|4|35.00|14.00", "D4|Dial|1.00|2|5.00|0.00",
                              " Group Total(Y) : 40.00", " Total Sales : 150.75"}));
        // The rows at 8 points though the report font is 12.
        for (const page::TextRun& r : doc->textRuns(1))
            if (r.text == u"Bolt")
                QCOMPARE(r.font.size, 8.0);
    }

    // The total differs from the summary's because the invoice's date decides: 150.75, plus 90 for
    // B2 on N3, less 40 for the two M1 lines on N6, gives 200.75. Quantities print with their
    // fraction here, 2.5 and not 2. C3 on N3 stays out, as nothing was shipped.
    void detail_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected");
        // Ordered by the invoice's date and number; the line of B2 on N3 prints by its
        // invoice's date, the lines of M1 on N6 are left out by theirs.
        QTest::newRow("ungrouped") << 0
                                   << QStringList{"A1|Widget|12.50",
                                                  "N1|03/03/24|Cust N1| 2.5|0.00|25.00|10.00",
                                                  "N2|03/04/24|Cust N2| 1|0.00|10.00|4.00",
                                                  " Total Sales for this Item : 35.00",
                                                  "B2|Bolt|.25",
                                                  "N1|03/03/24|Cust N1| 3.5|0.00|0.75|0.35",
                                                  "N3|03/05/24|Cust N3| 9|0.00|90.00|9.00",
                                                  " Total Sales for this Item : 90.75",
                                                  "C3|Nut|3.00",
                                                  "N4|03/06/24|Cust N4| 1|0.00|3.00|1.00",
                                                  " Total Sales for this Item : 3.00",
                                                  "D4|Dial|1.00",
                                                  "N7|03/09/24|Cust N7| 2.5|0.00|5.00|0.00",
                                                  " Total Sales for this Item : 5.00",
                                                  "M1|Shirt|20.00",
                                                  "N5|03/07/24|Cust N5| 1|0.00|20.00|5.00",
                                                  "N5|03/07/24|Cust N5| 2|0.00|40.00|10.00",
                                                  " Total Sales for this Item : 60.00",
                                                  "Z9|*** Not Found ***",
                                                  "N4|03/06/24|Cust N4| 1|0.00|7.00|0.00",
                                                  " Total Sales for this Item : 7.00",
                                                  " Total Sales : 200.75"};
        // The group name is empty because the pline of C3 is null. The item's total has no leading
        // space in the grouped layout, unlike the ungrouped one, and the comparison is exact.
        QTest::newRow("grouped") << 1
                                 << QStringList{" Group Field: ",
                                                "C3|Nut|3.00",
                                                "N4|03/06/24|Cust N4| 1|0.00|3.00|1.00",
                                                "Total Sales for this Item : 3.00",
                                                " Group Total() : 3.00",
                                                " Total Sales : 3.00"};
    }
    void detail() {
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        ItemHistoryRun run = period();
        run.detail = true;
        run.matrixCells = true;  // no cells in a detail
        run.groupIndex = group;
        // Only the grouped row is narrowed to C3, to match its short expected list; index 0 stands
        // for no grouping.
        if (group) {
            run.itemWhere = QStringLiteral(" AND itemcopy.uid = ?");
            run.itemParams = {QStringLiteral("C3")};
        }
        const auto doc = build(m_db.db(), run);
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, itemhistory::marginTop(true)), expected);
    }

    void purchases_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected");
        // After the item's stored cost come quantity, average and amount. The average is amount by
        // quantity: 50 / 5 = 10.00, 100 / 1234567 rounds to .00, and 40 / 3 gives 13.33. The
        // quantities total 5 + 1234567 + 3 = 1,234,575; P4, dated in April, is not among them.
        QTest::newRow("summary") << false << 0
                                 << QStringList{"A1|Widget|6.25|5|10.00|50.00",
                                                "B2|Bolt|.13|1234567|.00|100.00",
                                                "M1|Shirt|10.00|3|13.33|40.00",
                                                "A / 1|1|10.00",
                                                "B / 2|2|30.00",
                                                " Total Purchase : 190.00",
                                                " Total Quantity : 1,234,575"};
        // 2.5 and 2.5 give 5, the exact sum, in the detail as in the summary.
        QTest::newRow("detail") << true << 0
                                << QStringList{"A1|Widget|6.25",
                                               "P1|03/05/24| 2.5|1.00|25.00",
                                               "P2|03/06/24| 2.5|1.00|25.00",
                                               " Total Purchase for this Item : 50.00",
                                               " Total Quantity for this Item : 5",
                                               "B2|Bolt|.13",
                                               "P1|03/05/24| 1234567|1.00|100.00",
                                               " Total Purchase for this Item : 100.00",
                                               " Total Quantity for this Item : 1,234,567",
                                               "M1|Shirt|10.00",
                                               "P3|03/07/24| 1|1.00|10.00",
                                               "P3|03/07/24| 2|1.00|30.00",
                                               " Total Purchase for this Item : 40.00",
                                               " Total Quantity for this Item : 3",
                                               " Total Purchase : 190.00",
                                               " Total Quantity : 1,234,575"};
        // The cost cell of a cell row stands past the columns and does not print.
        QTest::newRow("grouped summary") << false << 1
                                         << QStringList{" Group Field: X",
                                                        "B2|Bolt|.13|1234567|.00|100.00",
                                                        "M1|Shirt|10.00|3|13.33|40.00",
                                                        "A / 1|1|10.00",
                                                        "B / 2|2|30.00",
                                                        " Group Total(X) : 140.00",
                                                        " Group Qty  (X) : 1,234,570",
                                                        " Group Field: Y",
                                                        "A1|Widget|6.25|5|10.00|50.00",
                                                        " Group Total(Y) : 50.00",
                                                        " Group Qty  (Y) : 5",
                                                        " Total Purchase : 190.00",
                                                        " Total Quantity : 1,234,575"};
    }
    void purchases() {
        QFETCH(bool, detail);
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        ItemHistoryRun run = period();
        run.detail = detail;
        // On for the detail as well, whose expected rows have no cells, so the flag must have no
        // effect there.
        run.matrixCells = true;
        run.groupIndex = group;
        const auto doc = build(m_db.db(), run, 8, itemhistory::purchaseKind());
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, itemhistory::marginTop(detail)), expected);
    }

    // M1 adds up to 2 + 1 + 1 = 4 pieces and 20 + 10 + 5 = 35.00, and the report to 0 + 35 - 7.50
    // = 27.50. Cells are labelled "( A  1 )" here, not "A / 1" as in sales and purchases.
    void adjustments_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("only");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected");
        // Every line of the period counts, shipped or not; lines of type "m" give the cells.
        QTest::newRow("summary") << false << QString() << 0
                                 << QStringList{"A1|Widget|0|.00",
                                                "M1|Shirt|4|35.00",
                                                "( A  1 )|3|30.00",
                                                "( B  2 )|1|5.00",
                                                "Z9|*** Not Found ***|-3|-7.50",
                                                " Total Adjustments : 27.50"};
        QTest::newRow("detail") << true << QStringLiteral("M1") << 0
                                << QStringList{"M1|Shirt",
                                               "J2|03/06/24| 2|10.00|20.00",
                                               "J2|03/06/24| 1|10.00|10.00",
                                               "J4|03/08/24| 1|5.00|5.00",
                                               " Total Adjustment for this Item : 35.00",
                                               " Total Adjustments : 35.00"};
        // Z9 has no item row, so its name and its group both print as not found. The closing lines
        // are worded differently from the ungrouped detail, so the two layouts need separate
        // expected texts.
        QTest::newRow("grouped detail") << true << QStringLiteral("Z9") << 2
                                        << QStringList{" Group Field: Not Found",
                                                       "Z9|*** Not Found ***",
                                                       "J3|03/07/24|-3|2.50|-7.50",
                                                       " Total Adjustmnet for this Item : -7.50",
                                                       " Group Adjustment Total(Not Found) : -7.50",
                                                       " Total Adjustment : -7.50"};
    }
    void adjustments() {
        QFETCH(bool, detail);
        QFETCH(QString, only);
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        ItemHistoryRun run = period();
        run.detail = detail;
        run.matrixCells = true;
        run.groupIndex = group;
        // With an empty uid the criteria stay off and the report covers the whole fixture, as the
        // summary row expects.
        if (!only.isEmpty()) {
            run.itemWhere = QStringLiteral(" AND itemcopy.uid = ?");
            run.itemParams = {only};
        }
        const auto doc = build(m_db.db(), run, 8, itemhistory::adjustmentKind());
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, itemhistory::marginTop(detail)), expected);
        // The ungrouped closing line at 10 points.
        const auto runs = doc->textRuns(doc->pageCount());
        // Relies on the closing line being the last text written on the last page; a footer
        // written after it would be measured instead.
        QCOMPARE(runs.back().font.size, group ? 8.0 : 10.0);
    }

    // A header on every page with its own number of the page count.
    void everyPageHasItsHeader() {
        // These rows go into the shared database for good. Their dates in 2025 keep them out of
        // the periods of the other fixture tests. They have neither an item row nor an invoice
        // head, and the summary still counts them.
        Connection& c = m_db.db();
        for (int i = 0; i < 140; ++i) {
            // Padding to three digits, Q000 to Q139, makes the uids sort as text in the order of
            // their numbers.
            const QString uid = QStringLiteral("Q%1").arg(i, 3, 10, QChar(u'0'));
            c.execute("INSERT INTO itemcopy (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
                      {uid, uid});
            line(c, "N9", uid, QDate(2025, 1, 10), 1, 1);
        }
        const auto doc = build(c, period(QDate(2025, 1, 1), QDate(2025, 1, 31)));
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            // A page with fewer than four rows gives empty strings from value(), so it fails the
            // comparison instead of reading past the end. The row at index 1 is not compared.
            const QStringList head = listingpages::rows(*doc, p).mid(0, 4);
            QCOMPARE(head.value(0), QStringLiteral("Sales Report By Item"));
            QCOMPARE(head.value(2),
                     QStringLiteral("Date :04/02/24 09:05  By:ANN|Page: %1/3").arg(p));
            QCOMPARE(head.value(3),
                     QStringLiteral("Item No|Description|Price|Total Qty|Total Sales|COGS"));
        }
        // 140 lines of 1 give 140.00, so the total carries over all three pages.
        QCOMPARE(listingpages::body(*doc, kSummaryTop).last(),
                 QStringLiteral(" Total Sales : 140.00"));
    }

    // An item whose lines run over a page break: the page they run onto starts with the
    // item's heading again, and the item's, the group's and the report's totals never start a
    // page without the item's last line.
    void longItemKeepsItsHeading_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("lines");
        // The position in this list is the kind number. The order must match the choice of kind in
        // longItemKeepsItsHeading and the letters "NPJ" there.
        const char* kinds[] = {"sales", "purchases", "adjustments"};
        for (int kind = 0; kind < 3; ++kind)
            for (int group = 0; group < 2; ++group)
                for (int lines : kLongRuns)
                    QTest::addRow("%s%s, %d lines", kinds[kind], group ? " grouped" : "", lines)
                        << kind << group << lines;
    }
    void longItemKeepsItsHeading() {
        QFETCH(int, kind);
        QFETCH(int, group);
        QFETCH(int, lines);
        Connection& c = longRuns();
        // The day alone picks out the run, since each length has its own, so no item criteria are
        // needed.
        const QDate day = longDetailDay(lines);
        ItemHistoryRun run = period(day, day);
        run.detail = true;
        run.groupIndex = group;
        const itemhistory::ItemHistoryKind& k = kind == 0   ? itemhistory::salesKind()
                                                : kind == 1 ? itemhistory::purchaseKind()
                                                            : itemhistory::adjustmentKind();
        const auto doc = build(c, run, 8, k);
        QVERIFY(doc);
        // Only the longest run has to reach a second page; for the shorter ones a break is allowed
        // but not required. The length is read with back(), so the longest must stay last in
        // kLongRuns.
        QVERIFY(lines < kLongRuns.back() || doc->pageCount() >= 2);
        const int top = itemhistory::marginTop(true);
        const QString heading = QStringLiteral("L%1|Long").arg(lines);
        // Both the text and the bold type are checked, so a detail line or a total at the top of a
        // page fails.
        for (const listingpages::PageStart& start : listingpages::pageStarts(*doc, top))
            QVERIFY2(start.row.startsWith(heading) && start.bold,
                     qPrintable(QStringLiteral("page %1: %2").arg(start.page).arg(start.row)));
        const QStringList body = listingpages::body(*doc, top);
        // The letter follows the kind, so 60 purchase lines are counted by "P60|". The closing bar
        // ties the match to the whole number, and the exact count shows that no line is lost or
        // printed twice at a break.
        const QString number = QStringLiteral("%1%2|").arg(QChar(u"NPJ"[kind])).arg(lines);
        QCOMPARE(int(std::count_if(body.begin(), body.end(),
                                   [&](const QString& row) { return row.startsWith(number); })),
                 lines);
        // Only the start is compared, because the closing words differ between the kinds:
        // purchases end with a quantity, sales with an amount.
        QVERIFY(body.last().startsWith(u" Total"));
    }

    // Summary rows that fill a page: the report's closing lines, and a group's, never start a
    // page without the last row above them; grouped, a page that goes on with a group starts
    // with its heading again.
    void summaryTotalsKeepTheirLastRow_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("items");
        // Two layouts by seven lengths give 14 data rows.
        for (int group = 0; group < 2; ++group)
            for (int items : kLongRuns)
                QTest::addRow("%s%d items", group ? "grouped, " : "", items) << group << items;
    }
    void summaryTotalsKeepTheirLastRow() {
        QFETCH(int, group);
        QFETCH(int, items);
        const QDate day = longSummaryDay(items);
        ItemHistoryRun run = period(day, day);
        run.groupIndex = group;
        const auto doc = build(longRuns(), run);
        QVERIFY(doc);
        QVERIFY(items < kLongRuns.back() || doc->pageCount() >= 2);
        // Ungrouped, a page has to open with an item row, whose uid begins with S; a total begins
        // with a space and fails. Grouped, it has to open with the group's heading.
        for (const listingpages::PageStart& start : listingpages::pageStarts(*doc, kSummaryTop))
            QVERIFY2(start.row.startsWith(group ? u" Group Field: " : u"S"),
                     qPrintable(QStringLiteral("page %1: %2").arg(start.page).arg(start.row)));
        const QStringList body = listingpages::body(*doc, kSummaryTop);
        // The digit after S limits the count to uids such as S46-000. As each item has one line of
        // 1, the total in the next check equals the number of items.
        QCOMPARE(body.filter(QRegularExpression(QStringLiteral("^S\\d"))).size(), items);
        QCOMPARE(body.last(), QStringLiteral(" Total Sales : %1.00").arg(items));
    }

    // The cost of an adjustment line: the cost stored for it, and before a recalculation has
    // stored one, the item's average cost the posting valued it at.
    void adjustmentLineCost() {
        // A database of its own keeps these two lines out of the totals expected from the shared
        // fixture.
        TestDatabase db;
        Connection& c = db.db();
        item(c, "A1", "Widget", 12.5, "Y");
        // Both lines have unit 4.5 and amount 9. J1 has no cost and prints 4.50; J2 has cost 3 and
        // prints 3.00. The total adds the stored amounts, 9 + 9 = 18.00, and the 6.25 stored on
        // the item is printed in neither line.
        c.execute(
            "INSERT INTO itemajdetail (autonum, invno, itemno, itype, invdate, qshp, actualqty, "
            "unit, extended, cost) VALUES ('1', 'J1', 'A1', 'I', ?, 2, 1, 4.5, 9, NULL), "
            "('2', 'J2', 'A1', 'I', ?, 2, 1, 4.5, 9, 3)",
            {QDate(2024, 3, 5), QDate(2024, 3, 6)});
        ItemHistoryRun run = period();
        run.detail = true;
        const auto doc = build(c, run, 8, itemhistory::adjustmentKind());
        QVERIFY(doc);
        QCOMPARE(
            listingpages::body(*doc, itemhistory::marginTop(true)),
            (QStringList{"A1|Widget", "J1|03/05/24| 2|4.50|9.00", "J2|03/06/24| 2|3.00|9.00",
                         " Total Adjustment for this Item : 18.00", " Total Adjustments : 18.00"}));
    }

    // A failing statement shows its message and leaves no document.
    void failureDiscardsTheDocument() {
        // A copy is changed, because salesKind() gives access to an object the other tests use
        // too.
        itemhistory::ItemHistoryKind broken = itemhistory::salesKind();
        broken.lines = QStringLiteral("nosuchlines");
        // The script must be in place before build() runs, so that the message is answered with Ok
        // instead of waiting for a user. Exactly one message is expected, so the failure may not
        // be shown a second time on its way out.
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!build(m_db.db(), period(), 8, broken));
        QCOMPARE(script.calls(Dialogs::CallKind::Message).size(), 1);
        QVERIFY2(script.messages().front().contains(u"nosuchlines"),
                 qPrintable(script.messages().front()));
    }

    // Each statement searches the line tables by an index.
    void queriesReadByIndex() {
        // EXPLAIN QUERY PLAN and the wording of its answer belong to SQLite, so other engines skip
        // the test.
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        for (const auto* kind : {&itemhistory::salesKind(), &itemhistory::purchaseKind(),
                                 &itemhistory::adjustmentKind()}) {
            for (const bool cells : {false, true}) {
                ItemHistoryRun run = period();
                run.matrixCells = cells;
                // Both statements are built directly from the run, whatever run.detail says, and
                // only their plans are read; no report is printed.
                for (const itemhistory::ItemHistoryQuery& q :
                     {itemhistory::summaryQuery(*kind, run),
                      itemhistory::detailQuery(*kind, run)}) {
                    Recordset plan = m_db.db().query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
                    QStringList details;
                    for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                        details << plan.value(u"detail").toString();
                    const QString text = details.join(u'\n');
                    // SQLite writes SEARCH for a lookup by index and SCAN for reading a table or
                    // index from end to end. The line tables are recognised by the names d and l
                    // in the plan, so these strings and the aliases in the queries have to change
                    // together.
                    QVERIFY2(!text.contains(u"SCAN d") && !text.contains(u"SCAN l"),
                             qPrintable(text));
                }
            }
        }
    }

    // By hand, on the report generator's database: LEDGER_BIG_COMPANY names its file (or, with
    // "DSN=" or "DRIVER=", its server database). Whole reports built, pages and all; the cell
    // rows need a database made with the generator's --matrix; the lines are read by their
    // index.
    void bigCompany_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("cells");
        QTest::addColumn<bool>("detail");
        // The kinds are numbered as in the other tests: 0 sales, 1 purchases, 2 adjustments.
        const QDate year(2024, 1, 1), end(2024, 12, 31);
        QTest::newRow("sales, a year") << 0 << year << end << false << false;
        QTest::newRow("sales with cells, a year") << 0 << year << end << true << false;
        QTest::newRow("sales detail, a month")
            << 0 << QDate(2024, 6, 1) << QDate(2024, 6, 30) << false << true;
        QTest::newRow("purchases, a year") << 1 << year << end << false << false;
        QTest::newRow("purchases with cells, a year") << 1 << year << end << true << false;
        QTest::newRow("adjustments, a year") << 2 << year << end << false << false;
        QTest::newRow("adjustments with cells, a year") << 2 << year << end << true << false;
    }
    void bigCompany() {
        // Without the variable each data row is skipped, so an ordinary run needs no large
        // database.
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(int, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, cells);
        QFETCH(bool, detail);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // Opened by the first data row that gets here and kept for the later ones, so the time to
        // connect falls on that row alone.
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        const itemhistory::ItemHistoryKind& k = kind == 0   ? itemhistory::salesKind()
                                                : kind == 1 ? itemhistory::purchaseKind()
                                                            : itemhistory::adjustmentKind();
        ItemHistoryRun run = period(from, to);
        run.matrixCells = cells;
        run.detail = detail;
        const auto doc = build(*m_big, run, 8, k);
        QVERIFY(doc);
        // A database with matrix items (the generator's --matrix) prints their cell rows.
        Recordset matrixItems = m_big->query("SELECT COUNT(*) AS n FROM item WHERE itemtype = 2");
        // The cell rows are asked for only if the database has items of type 2, the type M1 has in
        // the fixture; otherwise a report without cells is correct.
        matrixItems.moveFirst();
        if (cells && matrixItems.value(u"n").toLongLong() > 0) {
            // The braced style prints "( A  1 )" and the other "A / 1", so the mark to look for
            // depends on the kind.
            const QString mark = k.cellText == itemhistory::CellText::Braced ? u"( "_qs : u" / "_qs;
            int cellRows = 0;
            for (int p = 1; p <= doc->pageCount(); ++p)
                for (const page::TextRun& r : doc->textRuns(p))
                    cellRows += r.text.contains(mark);
            qInfo("%d cell rows", cellRows);
            QVERIFY(cellRows > 0);
        }
        // The plan check uses SQLite's own statement and so runs only for a database file.
        if (!server) {
            for (const itemhistory::ItemHistoryQuery& q :
                 {itemhistory::summaryQuery(k, run), itemhistory::detailQuery(k, run)}) {
                Recordset plan = m_big->query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
                QStringList details;
                for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                    details << plan.value(u"detail").toString();
                const QString text = details.join(u'\n');
                QVERIFY2(!text.contains(u"SCAN d") && !text.contains(u"SCAN l"), qPrintable(text));
            }
        }
    }

private:
    // The days of the long runs: each run's rows alone on a day of its own.
    static QDate longDetailDay(int lines) { return QDate(2023, 1, 1).addDays(lines); }
    // The summary runs lie in 2022 and the detail runs in 2023, so the same length never shares a
    // day: 46 gives February 16 in either year. The lengths in kLongRuns must differ from each
    // other, or two runs would fall together.
    static QDate longSummaryDay(int items) { return QDate(2022, 1, 1).addDays(items); }

    // A database of the long runs, made on first use: per run an item with that many lines
    // on invoices, purchases and adjustments (numbered N, P and J with the run's length), and
    // that many items of one sales line each.
    Connection& longRuns() {
        // Filling it takes many inserts, so it is done once and shared by the data rows of both
        // long run tests, which only read from it.
        if (!m_long) {
            m_long = std::make_unique<TestDatabase>();
            Connection& c = m_long->db();
            for (int n : kLongRuns) {
                const QString uid = QStringLiteral("L%1").arg(n);
                const QDate day = longDetailDay(n);
                item(c, uid, QStringLiteral("Long"), 12.5, "Y");
                // The head carries the same day as the lines because the sales detail selects by
                // the invoice's date; with another date its lines would not be found.
                invoice(c, QStringLiteral("N%1").arg(n), day);
                for (int i = 0; i < n; ++i) {
                    line(c, QStringLiteral("N%1").arg(n), uid, day, 1, 1);
                    purchase(c, QStringLiteral("P%1").arg(n), uid, day, 1, 1);
                    adjustment(c, QStringLiteral("J%1").arg(n), uid, "I", day, 1, 1, 1);
                }
                for (int i = 0; i < n; ++i) {
                    const QString single =
                        QStringLiteral("S%1-%2").arg(n).arg(i, 3, 10, QChar(u'0'));
                    // Each item has the same pline, so the grouped summary is one long group and a
                    // break inside it has to repeat the heading.
                    item(c, single, single, 1, "Y");
                    // The M invoices get no head, since these lines are read only by the summary,
                    // which goes by the date of the line.
                    line(c, QStringLiteral("M%1").arg(n), single, longSummaryDay(n), 1, 1);
                }
            }
        }
        return m_long->db();
    }

    // Shared by the tests and not reset between them; a test that adds rows has to keep their
    // dates out of the other tests' periods.
    TestDatabase m_db;
    std::unique_ptr<TestDatabase> m_long;
    // The benchmarks' database, closed before the application ends.
    std::unique_ptr<Connection> m_big;
};

// Provides main() with the Qt application and runs the class's slots. The moc file is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestItemHistory)
#include "tst_itemhistory.moc"
