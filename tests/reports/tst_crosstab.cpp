/*
 * Builds a small ledger of sales and purchase documents, then checks what readPivot makes of it
 * and how fillSheet lays a pivot out as a grid. Tests on the fixture go from a Selection through
 * pivot() to cell(), which turns one pivot value into text to compare; the tests of shape, formats
 * and printing fill a Pivot by hand and need no query. initTestCase writes the fixture once and
 * opens m_direct, so the fixture tests share the same lines and must leave them unchanged.
 * bigCompany stands apart: it runs on a database named by an environment variable and is skipped
 * without one.
 */
#include <QTest>

#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/DirectTable.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/ReportReader.h"
#include "reports/common/CrossTab.h"
#include "tests/reports/CrossTabRecords.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/TestDatabase.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"

using namespace crosstab;
using namespace Qt::StringLiterals;

namespace {

// Covers the whole of 2024 and leaves the other choices at the defaults of Selection. monthsByItem
// shows what those give: sales amounts by item and month, invoices and credits together, paid or
// not.
Selection sales() {
    Selection s;
    s.from = QDate(2024, 1, 1);
    s.to = QDate(2024, 12, 31);
    return s;
}

// The sheet's text from row 1 on, each row's cells from column 1 joined by "|".
QStringList sheetRows(const grid::SheetModel& sheet, int rows) {
    // SheetModel::text takes the column first, then the row. An empty cell still gives its piece,
    // so a heading row with an empty corner comes out as "|X|Y|Row Total".
    QStringList out;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 1; c <= sheet.maxCols(); ++c)
            cells << sheet.text(c, r);
        out << cells.join(u'|');
    }
    return out;
}

}  // namespace

// The cross-tab of sales and purchase lines on a fixture, on the database under test: the
// grouped query's selection, the pivot by period and by code, and the sheet.
class TestCrossTab : public QObject {
    Q_OBJECT

private slots:
    // The expected values of the tests below are sums over these lines, so a line added here
    // changes them. Item 100 is on N1 for 2 x 10.50 = 21.00, on N2 for 4.00 and on the credit N3
    // for -10.50.
    void initTestCase() {
        Connection& c = m_db.db();
        customer(c, "C1", "Zed", "NY");
        customer(c, "C2", "O'Neil", "MA");
        c.execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor One')");
        itemcopy(c, "100", "G1");
        itemcopy(c, "150", QVariant());
        itemcopy(c, "200", "G1");
        // No line sells this item, so G2 gives no row in groupNames.
        itemcopy(c, "250", "G2");
        // A matrix item: its copy row from its first cell and one for a cell edited later.
        itemcopy(c, "M1", "GM", "R1", "C1");
        // With two copy rows, a plain join on the item number would count the line of M1 twice,
        // 14.00 in place of 7.00.
        itemcopy(c, "M1", "GM", "R2", "C1");
        invoice(c, "soinv", "N1", "C1", QDate(2024, 3, 15), "INV", 500);
        line(c, "soinvdetail", "N1", "100", 2, 10.5);
        line(c, "soinvdetail", "N1", "150", 1, 0.5);
        line(c, "soinvdetail", "N1", "M1", 1, 7);
        line(c, "soinvdetail", "N1", "NOCOPY", 1, 99);
        invoice(c, "soinv", "N2", "C2", QDate(2024, 5, 1), "INV", 0, "S2");
        line(c, "soinvdetail", "N2", "200", 3, 2);
        line(c, "soinvdetail", "N2", "100", 1, 4);
        invoice(c, "soinv", "N3", "C1", QDate(2024, 5, 2), "C/M", -100);
        line(c, "soinvdetail", "N3", "100", -1, 10.5);
        // NOBODY has no customer row. Counted, this line would raise item 100 in May from -6.50 to
        // 43.50.
        invoice(c, "soinv", "N4", "NOBODY", QDate(2024, 5, 3), "INV", 0);
        line(c, "soinvdetail", "N4", "100", 50, 1);
        invoice(c, "poinv", "P1", "V1", QDate(2024, 3, 15), "INV");
        line(c, "poinvdetail", "P1", "100", 10, 1);
        invoice(c, "poinv", "P2", "V9", QDate(2024, 3, 16), "INV");
        line(c, "poinvdetail", "P2", "100", 10, 1);
        // The fixture is complete before this connection is opened. pivot() and loadNames read
        // through it.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }

    void monthsByItem() {
        const Pivot p = pivot(sales());
        QCOMPARE(p.columns, (QStringList{"2024/03 MO", "2024/05 MO"}));
        // No item copy, no customer: counted nowhere; the matrix item once.
        QCOMPARE(p.rows, (QStringList{"100", "150", "200", "M1"}));
        QCOMPARE(cell(p, "100", "2024/03 MO"), u"21.00"_qs);
        QCOMPARE(cell(p, "100", "2024/05 MO"), u"-6.50"_qs);  // 4 sold, 10.50 credited
        // Item 150 was sold in March only. Its empty May cell reads "-", which cell() keeps apart
        // from "?", a row or column not in the pivot.
        QCOMPARE(cell(p, "150", "2024/05 MO"), u"-"_qs);
        QCOMPARE(cell(p, "M1", "2024/03 MO"), u"7.00"_qs);
    }

    // The enums travel as int and selection() turns them back. For item 100 the year gives 21.00 +
    // 4.00 - 10.50 = 14.50, sales only 25.00 and credit only -10.50.
    void selection_data() {
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("paid");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("c1");  // item 100 in the first column
        QTest::newRow("quarters") << int(DocumentTypes::Both) << int(PaidState::Both)
                                  << int(ColumnKey::Quarter)
                                  << QStringList{"2024/1 QTR", "2024/2 QTR"} << "21.00";
        QTest::newRow("years") << int(DocumentTypes::Both) << int(PaidState::Both)
                               << int(ColumnKey::Year) << QStringList{"2024 YR"} << "14.50";
        QTest::newRow("sales only") << int(DocumentTypes::Sales) << int(PaidState::Both)
                                    << int(ColumnKey::Year) << QStringList{"2024 YR"} << "25.00";
        QTest::newRow("credit only") << int(DocumentTypes::Credit) << int(PaidState::Both)
                                     << int(ColumnKey::Year) << QStringList{"2024 YR"} << "-10.50";
        // A balance of 0 and below is paid.
        QTest::newRow("paid only") << int(DocumentTypes::Both) << int(PaidState::Paid)
                                   << int(ColumnKey::State) << QStringList{"MA", "NY"} << "4.00";
        // N1 alone still owes, so MA drops out and item 100 shows its 2 x 10.50. In the paid row,
        // N2 with a balance of 0 gives MA and N3 with -100 gives NY.
        QTest::newRow("unpaid only") << int(DocumentTypes::Both) << int(PaidState::Unpaid)
                                     << int(ColumnKey::State) << QStringList{"NY"} << "21.00";
        // N1 and N3 name no salesman in the fixture and come out under S1: 21.00 - 10.50 = 10.50.
        // N2 names S2.
        QTest::newRow("by salesman")
            << int(DocumentTypes::Both) << int(PaidState::Both) << int(ColumnKey::Salesman)
            << QStringList{"S1", "S2"} << "10.50";
    }
    void selection() {
        QFETCH(int, types);
        QFETCH(int, paid);
        QFETCH(int, column);
        QFETCH(QStringList, columns);
        QFETCH(QString, c1);
        Selection s = sales();
        s.types = DocumentTypes(types);
        s.paid = PaidState(paid);
        s.column = ColumnKey(column);
        const Pivot p = pivot(s);
        QCOMPARE(p.columns, columns);
        QCOMPARE(cell(p, "100", columns.first()), c1);
    }

    // Sales Qty, customers by quarter, sales only, items 100 to 200, unpaid only.
    void workedExample() {
        // N1 is the one document left: N2 has a balance of 0, N3 is a credit and N4 has no
        // customer. Of its lines, items 100 and 150 lie in the range, 2 + 1 = 3.00; M1 sorts after
        // 200 as text.
        Selection s = sales();
        s.measure = Measure::Quantity;
        s.row = RowKey::Master;
        s.column = ColumnKey::Quarter;
        s.types = DocumentTypes::Sales;
        s.paid = PaidState::Unpaid;
        // The two placeholders take their values from itemParams in order, so the text and the
        // parameters must be set together.
        s.itemWhere = QStringLiteral(" AND itemcopy.uid BETWEEN ? AND ?");
        s.itemParams = {QStringLiteral("100"), QStringLiteral("200")};
        const Pivot p = pivot(s);
        QCOMPARE(p.rows, QStringList{"C1"});
        QCOMPARE(p.columns, QStringList{"2024/1 QTR"});
        QCOMPARE(cell(p, "C1", "2024/1 QTR"), u"3.00"_qs);
    }

    void filtersOnTheMasterAndItems() {
        Selection s = sales();
        s.row = RowKey::Master;
        const auto term =
            report::FilterTerm::of(report::catalogue::profitCustomers(),
                                   {1, 1, QStringLiteral(" O'Neil "), {}}, m_db.db().engine());
        QVERIFY(term);
        // The typed name has an apostrophe and outer blanks. The term adds its condition to
        // masterWhere and its value to masterParams, and must still find O'Neil, the name of C2.
        term->appendTo(s.masterWhere, s.masterParams);
        QCOMPARE(pivot(s).rows, QStringList{"C2"});
        // Range bounds keep their blanks.
        s = sales();
        // "100" sorts before "100 ", so item 100 falls below the lower bound and 150 alone is
        // left. With the blank trimmed, 100 would be in the result too.
        s.itemWhere = QStringLiteral(" AND itemcopy.uid BETWEEN ? AND ?");
        s.itemParams = {QStringLiteral("100 "), QStringLiteral("150")};
        QCOMPARE(pivot(s).rows, QStringList{"150"});
    }

    // Item 150 has a Null group and gives the row with the empty key, sorted first. Items 100 and
    // 200 share G1.
    void groupNames() {
        Selection s = sales();
        s.row = RowKey::Group;
        const Pivot p = pivot(s);
        QCOMPARE(p.rows, (QStringList{"", "G1", "GM"}));
        QCOMPARE(cell(p, "", "2024/03 MO"), u"0.50"_qs);
    }

    // P1 and P2 both hold 10 of item 100 at 1. Vendor V9 of P2 has no vendor row, so the cell is
    // 10.00 and not 20.00.
    void purchasesCountOnlyWithTheirVendor() {
        Selection s = sales();
        s.kind = Kind::Purchases;
        const Pivot p = pivot(s);
        QCOMPARE(p.rows, QStringList{"100"});
        QCOMPARE(cell(p, "100", "2024/03 MO"), u"10.00"_qs);
    }

    // The expected counts fit a floor of 40 rows and, above it, 6 rows more than the records: 34 +
    // 6 is still 40, 37 + 6 = 43.
    void sheetShape_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0 << 40;
        QTest::newRow("34") << 34 << 40;
        QTest::newRow("37") << 37 << 43;
    }
    // Row 1 holds the headings, the records start at row 2 and the column totals stand at records
    // + 2, which is row 2 for an empty pivot. The three columns are the key, one period and the
    // row total.
    void sheetShape() {
        QFETCH(int, records);
        QFETCH(int, rows);
        Pivot p;
        p.columns = QStringList{"2024/03 MO"};
        for (int i = 0; i < records; ++i) {
            p.rows.append(QString::number(i));
            p.cells.append({Money::fromCents(50)});
        }
        grid::SheetModel sheet;
        fillSheet(sheet, p, Measure::Amount, Widths{});
        QCOMPARE(sheet.maxRows(), rows);
        QCOMPARE(sheet.maxCols(), 3);
        QCOMPARE(sheet.text(3, 1), QStringLiteral("Row Total"));
        QCOMPARE(sheet.text(1, records + 2), QStringLiteral("Col Total"));
        if (records)
            QCOMPARE(sheet.text(2, 2), QStringLiteral(".50"));
        // Each record holds 0.50, so 34 records total 17.00 and 37 total 18.50. An empty pivot
        // shows .00 here, not an empty cell.
        QCOMPARE(sheet.text(3, records + 2),
                 records ? NumberFormat::format(Money::fromCents(50 * records), u"###,###.00")
                         : QStringLiteral(".00"));
        // The form's widths, the period's column widened to its heading.
        QCOMPARE(sheet.colWidth(1), 12.0);
        // The expected widths are measured on the same sheet, not written as fixed numbers.
        grid::ColumnFit fit(sheet);
        QCOMPARE(sheet.colWidth(2), fit.width(u"2024/03 MO"));
        QVERIFY(sheet.colWidth(2) > 8.0);
        QCOMPARE(sheet.colWidth(3), fit.width(u"Row Total"));
        QCOMPARE(sheet.frozenCols(), 1);
        // Printed, the column totals stay with the last row they add up, and the key leads
        // every page of columns.
        QCOMPARE(sheet.rowKeep(records + 2), grid::RowKeep::WithPrevious);
        // Records may be parted from each other at a page break; only the totals row is tied to
        // the row before it.
        for (int r = 1; r < records + 2; ++r)
            QCOMPARE(sheet.rowKeep(r), grid::RowKeep::Free);
        QCOMPARE(sheet.print.keyCols, 1);
    }

    // Printed, whichever row the page break would fall on, the column totals never open a page
    // alone, and on a sheet of more columns than a page holds every page of columns leads its
    // rows with their key and name.
    void printedPagesKeepTotalsAndKeys_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("names");
        QTest::newRow("two months") << 2 << false;
        QTest::newRow("thirty customers with names") << 30 << true;
    }
    void printedPagesKeepTotalsAndKeys() {
        QFETCH(int, columns);
        QFETCH(bool, names);
        // One record more per pass moves the totals row down by one, so over the loop it meets the
        // page breaks in different places. The sheet is new in each pass and keeps nothing from
        // the one before.
        for (int records = 40; records <= 130; ++records) {
            Pivot p;
            Names named;
            named.on = names;
            for (int k = 0; k < columns; ++k)
                p.columns.append(u"C%1"_s.arg(k, 5, 10, QChar(u'0')));
            for (int i = 0; i < records; ++i) {
                const QString key = u"IT%1"_s.arg(i, 5, 10, QChar(u'0'));
                p.rows.append(key);
                named.byKey.insert(key, u"Item named %1"_s.arg(i));
                // A list made with a size starts with empty optionals. One cell per row is then
                // set, so the filled cells run in a diagonal: with 30 columns, i = 31 fills column
                // index 1 with 1.31.
                QList<std::optional<Money>> cells(columns);
                cells[i % columns] = Money::fromCents(100 + i);
                p.cells.append(cells);
            }
            grid::SheetModel sheet;
            fillSheet(sheet, p, Measure::Amount, Widths{}, named);
            // As the form prints it: its data, no grid headings, the row of column keys on
            // every page.
            sheet.print.useDataMax = true;
            sheet.print.colHeaders = false;
            sheet.print.rowHeaders = false;
            sheet.setFrozenRows(1);
            const auto doc = grid::renderSheet(sheet);
            const QList<sheetpages::Page> pages =
                sheetpages::readPages(*doc, [](const QList<sheetpages::Line>&) { return 1; });
            const QString where = u"%1 rows"_s.arg(records);
            // The findings of both checks go into one list, so a failure names them together.
            // Names add a second key column, hence 2 in place of 1.
            const QStringList found =
                sheetpages::flowBreaks(
                    pages,
                    {{}, [](const sheetpages::Line& l) { return l.value(0) == u"Col Total"; }}) +
                sheetpages::pagesWithoutKeys(pages, {},
                                             sheetpages::keyTexts(sheet, names ? 2 : 1, 2));
            QVERIFY2(found.isEmpty(), qPrintable(where + u": "_s + found.join(u'\n')));
            // Counts only in the last pass: with 130 records the sheet must need more than two
            // pages, or the loop would hardly have met a break.
            QVERIFY2(records < 130 || doc->pageCount() > 2, qPrintable(where));
            // A page with later columns must still carry the name next to its key. The totals line
            // has no name and is let through.
            if (names)
                for (const sheetpages::Page& page : pages)
                    for (const sheetpages::Line& line : page.body)
                        QVERIFY2(line.value(0) == u"Col Total" ||
                                     line.value(1) == named.byKey.value(line.value(0)),
                                 qPrintable(line.join(u'|')));
        }
    }

    // Missing values come out as empty text and add nothing to the totals: 1,234,567.89 + 1,234.00
    // = 1,235,801.89.
    void sheetFormats() {
        Pivot p;
        p.rows = QStringList{"A", "B"};
        p.columns = QStringList{"X", "Y"};
        p.cells = {{Money::fromDouble(1234567.891), std::nullopt},
                   {std::nullopt, Money::fromCents(123400)}};
        grid::SheetModel sheet;
        fillSheet(sheet, p, Measure::Amount, Widths{});
        QCOMPARE(
            sheetRows(sheet, 4),
            (QStringList{"|X|Y|Row Total", "A|1,234,567.89||1,234,567.89", "B||1,234.00|1,234.00",
                         "Col Total|1,234,567.89|1,234.00|1,235,801.89"}));
        // Filling the same sheet again replaces its content: it keeps 4 columns, and the total of
        // Y in row 4 now shows without decimals.
        fillSheet(sheet, p, Measure::Quantity, Widths{});
        QCOMPARE(sheet.text(3, 4), QStringLiteral("1,234"));
        QCOMPARE(sheet.maxCols(), 4);
    }

    // One text that is no number, or is empty, is enough to give no widths at all. Blanks round a
    // number are accepted, and the second text becomes the width called other.
    void widths() {
        QVERIFY(!readWidths(QStringLiteral("x"), QStringLiteral("8")));
        QVERIFY(!readWidths(QStringLiteral("12"), QString()));
        QCOMPARE(readWidths(QStringLiteral("14"), QStringLiteral(" 9 "))->other, 9.0);
    }

    // With names, fillSheet orders the rows by name and must move cells and totals along. C2 has 3
    // x 2 + 1 x 4 = 10.00 and C1 has 18.00, so a total left behind would show.
    void namesSortRowsWithTheirTotals() {
        Selection s = sales();
        s.row = RowKey::Master;
        const Pivot p = pivot(s);
        report::ReportReader reader(m_direct->connection());
        const Names names = loadNames(reader, Kind::Sales, RowKey::Master);
        grid::SheetModel sheet;
        fillSheet(sheet, p, Measure::Amount, Widths{}, names);
        // O'Neil (C2) before Zed (C1).
        QCOMPARE(sheet.text(1, 2), QStringLiteral("C2"));
        QCOMPARE(sheet.text(2, 2), QStringLiteral("O'Neil"));
        QCOMPARE(sheet.text(sheet.maxCols(), 2), QStringLiteral("10.00"));
        QCOMPARE(sheet.text(1, 3), QStringLiteral("C1"));
        QCOMPARE(sheet.colWidth(2), 22.0);
        // The key and its name lead every printed page of columns.
        QCOMPARE(sheet.print.keyCols, 2);
        // Item names from item, not from its copy.
        const Names items = loadNames(reader, Kind::Sales, RowKey::Item);
        QCOMPARE(items.byKey.value(u"100"_qs), QStringLiteral("Item 100"));
    }

    // The sheet with names holds at most 100 column keys; one more stops the build with its
    // message before the sheet is touched.
    void namedColumnLimit_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("builds");
        QTest::newRow("100 columns build") << 100 << true;
        QTest::newRow("101 columns stop") << 101 << false;
    }
    void namedColumnLimit() {
        QFETCH(int, columns);
        QFETCH(bool, builds);
        Pivot p;
        p.rows = QStringList{"A"};
        p.cells = {{}};
        for (int i = 0; i < columns; ++i) {
            p.columns.append(QStringLiteral("K%1").arg(i, 3, 10, QChar(u'0')));
            p.cells[0].append(Money::fromCents(100));
        }
        grid::SheetModel sheet;
        // The sheet starts at 5 by 5 with a text in its corner, so a build stopped too late would
        // leave a trace in the size or the text.
        sheet.setMaxRows(5);
        sheet.setMaxCols(5);
        sheet.setText(1, 1, QStringLiteral("before"));
        Names names;
        names.on = true;
        QString failure;
        // The message is kept and compared after the block. It stays empty when the build goes
        // through.
        try {
            fillSheet(sheet, p, Measure::Amount, Widths{}, names);
        } catch (const std::runtime_error& e) {
            failure = QString::fromStdString(e.what());
        }
        if (!builds) {
            QCOMPARE(failure, namedColumnsMessage());
            QCOMPARE(sheet.maxCols(), 5);
            QCOMPARE(sheet.text(1, 1), QStringLiteral("before"));
            return;
        }
        QCOMPARE(failure, QString());
        // Key, name and row total come on top of the column keys: 100 + 3 = 103. The keys fill
        // columns 3 to 102, K099 being the last. A hundred cells of 1.00 make 100.00 in the row
        // total and, as there is one row, in the total below it.
        QCOMPARE(sheet.maxCols(), columns + 3);
        QCOMPARE(sheet.text(columns + 2, 1), QStringLiteral("K099"));
        QCOMPARE(sheet.text(columns + 3, 2), QStringLiteral("100.00"));
        QCOMPARE(sheet.text(columns + 3, 3), QStringLiteral("100.00"));
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY: its file, or with "DSN="
    // or "DRIVER=" its server database): the query, the pivot and the sheet, the lines read by
    // their index. Their times are measured by bench/reportcompanybench.
    void bigCompany_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<QDate>("from");
        QTest::newRow("items by month, a year")
            << int(Kind::Sales) << int(RowKey::Item) << QDate(2024, 1, 1);
        QTest::newRow("customers by month, three years")
            << int(Kind::Sales) << int(RowKey::Master) << QDate(2022, 1, 1);
        QTest::newRow("purchases by month, two years")
            << int(Kind::Purchases) << int(RowKey::Item) << QDate(2023, 1, 1);
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(QDate, from);
        // The prefix, matched with its case, decides how the source is opened; without one it is
        // the path of a SQLite file. The connection stays in m_big for the data rows that follow.
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        Selection s = sales();
        s.kind = Kind(kind);
        s.row = RowKey(row);
        // sales() ends the range on 31 December 2024, so a start on 1 January 2022 makes the three
        // years of that data row.
        s.from = from;
        report::ReportReader reader(*m_big);
        const Pivot p = readPivot(reader, s);
        grid::SheetModel sheet;
        fillSheet(sheet, p, Measure::Amount, Widths{});
        QVERIFY(!p.rows.isEmpty() && !p.columns.isEmpty());
        // EXPLAIN QUERY PLAN is a SQLite statement, so a server is left out. Its detail column
        // says SEARCH for a lookup by index or key and SCAN for a walk over the table. The
        // parameters go along because the explained query has the same placeholders. A SCAN of l
        // or d fails the test and prints the whole plan.
        if (!server) {
            const GroupedQuery q = groupedQuery(s, m_big->engine());
            Recordset plan = m_big->query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
            QStringList details;
            for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                details << plan.value(u"detail").toString();
            const QString text = details.join(u'\n');
            QVERIFY2(!text.contains(u"SCAN l") && !text.contains(u"SCAN d"), qPrintable(text));
        }
    }
    // Closes the connection bigCompany opened; where that test was skipped, m_big is null and
    // nothing happens.
    void cleanupTestCase() { m_big.reset(); }

private:
    std::unique_ptr<Connection> m_big;
    // Needs m_direct, so initTestCase must have run. The reader lives for one call; the Pivot is
    // returned by value.
    Pivot pivot(const Selection& s) {
        report::ReportReader reader(m_direct->connection());
        return readPivot(reader, s);
    }
    // Finds the value by its keys, not its position. "?" means that the row or column is not in
    // the pivot, "-" that the pair has no value, so a missing key fails a compare as text and
    // never becomes an index of -1. Quantities get two decimals here too.
    static QString cell(const Pivot& p, const QString& row, const QString& column) {
        const auto r = p.rows.indexOf(row);
        const auto c = p.columns.indexOf(column);
        if (r < 0 || c < 0)
            return QStringLiteral("?");
        const std::optional<Money>& v = p.cells.at(r).at(c);
        return v ? v->toPlainString(2) : QStringLiteral("-");
    }

    TestDatabase m_db;
    // Declared after m_db and so destroyed before it.
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestCrossTab)
#include "tst_crosstab.moc"
