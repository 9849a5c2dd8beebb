/*
 * Builds the open-order sheets, the size-column pages and the forms that print them from one small
 * hand-made company, and compares them with figures that can be worked out from its rows.
 * initTestCase() fills the shared database through the free helper functions; the later tests read
 * it and leave its rows alone, so one added order can change totals in several of them. Builder
 * tests fill a SheetModel directly and compare its rows as text; form tests click the boxes and
 * catch the output in a PageWriter or a recording print sink. Tests on sample data, a big
 * database, pictures or a print scheduler skip themselves when their input is absent.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/CustomerSheets.h"
#include "reports/common/OpenOrders/MatrixSources.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "reports/common/OpenOrders/SizeColumnReport.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/soopenitem/so_soStatus.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/SampleCompany.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using namespace openorders;
using namespace Qt::StringLiterals;

namespace {

// Shared by every detail table and by the second database of sizeColumnsByGridWithoutPositions(),
// so no two lines of a run get the same autonum.
int gLine = 0;

// Increments before use, so the first line is "1". Because the number differs, two lines that are
// otherwise equal stay two rows, which the doubled receipt line of R1 relies on.
QString nextLine() {
    return QString::number(++gLine);
}

// A row and column item: its cells, numbered by column within each row, and its copy row,
// keyed like its first cell, as the item posting adds it.
void matrixItem(Connection& c, const QString& uid, const QStringList& rows,
                const QStringList& cols) {
    // Numbers start at 1 and belong to the item, not to the size text: S is column 1 of M1 but
    // column 2 of M2, whose first size is XS.
    for (int r = 0; r < rows.size(); ++r)
        for (int k = 0; k < cols.size(); ++k)
            c.execute(
                "INSERT INTO item (uid, itemrow, itemcol, uname, rownum, colnum) VALUES (?, ?, "
                "?, ?, ?, ?)",
                {uid, rows.at(r), cols.at(k), uid, r + 1, k + 1});
    // One copy row per item, whatever the number of cells. value(0) gives an empty text for an
    // empty list, where at(0) would assert.
    c.execute("INSERT INTO itemcopy (uid, itemrow, itemcol, uname) VALUES (?, ?, ?, ?)",
              {uid, rows.value(0), cols.value(0), uid});
}

// An item without a grid: one row in each table with empty row and column texts, and no rownum or
// colnum. Its order lines must carry empty texts too.
void plainItem(Connection& c, const QString& uid) {
    // The copy row and the item row are keyed alike, (uid, '', ''), as matrixItem() keys its copy
    // row like the first cell.
    c.execute("INSERT INTO itemcopy (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
              {uid, uid});
    c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)", {uid, uid});
}

// Serves sales and purchase orders alike. A payflag of 2 marks a completed order, whose own lines
// the sheets leave out; orders with 0 and 1 both count as open, as order 101 shows by adding its 3
// to cell M1 RED S.
void order(Connection& c, const QString& table, const QString& no, const QString& cust, int payflag,
           QDate date = QDate(2026, 3, 1)) {
    // The table name is put in with arg() because SQL cannot bind an identifier; the values are
    // bound. The same date goes into both date columns, so a test cannot tell from these rows
    // which of the two was read.
    c.execute(QStringLiteral("INSERT INTO %1 (invno, custno, orddate, invdate, payflag) VALUES "
                             "(?, ?, ?, ?, ?)")
                  .arg(table),
              {no, cust, date, date, payflag});
}

// On an order line the open quantity is qord less qshp, and unit is the price: 5 ordered, 0
// shipped at 2 gives 5 and 10.00. Invoice and receipt lines pass 0 for qord and carry their
// quantity in qshp.
void line(Connection& c, const QString& table, const QString& no, const QString& item,
          const QString& row, const QString& col, double qord, double qshp, double unit = 1) {
    // The item type, itype, is not set here; initTestCase() fills it in for the purchase tables
    // afterwards.
    c.execute(QStringLiteral("INSERT INTO %1 (autonum, invno, itemno, rowtext, coltext, qord, "
                             "qshp, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {nextLine(), no, item, row, col, qord, qshp, unit});
}

// Writes the head of an invoice or a receipt. sono ties it to its order, and an empty one makes a
// document without an order. The default date differs from every order date used, so an entry
// shows whose date it prints.
void receipt(Connection& c, const QString& table, const QString& no, const QString& order,
             const QString& cust, QDate date = QDate(2026, 3, 5)) {
    c.execute(
        QStringLiteral("INSERT INTO %1 (invno, sono, custno, orddate, invdate) VALUES (?, ?, ?, "
                       "?, ?)")
            .arg(table),
        {no, order, cust, date, date});
}

// Turns a row into "column:text" pairs and leaves out empty cells. A cell holding "0" therefore
// appears while a blank one does not: "2:BLUE 4:0" means that column 4 prints a zero and column 3
// nothing.
QString rowOf(const grid::SheetModel& s, int row) {
    QStringList cells;
    for (int c = 1; c <= s.maxCols(); ++c)
        if (!s.text(c, row).isEmpty())
            cells << QStringLiteral("%1:%2").arg(c).arg(s.text(c, row));
    return cells.join(u' ');
}

// The starting point of the sales tests: row and column items, no range. Tests on the plain item
// P1 replace the filter with itemFilter(), and others narrow orderRange or itemRange.
Selection sales() {
    Selection s;
    s.kind = Kind::Sales;
    s.filter = matrixItemFilter();
    return s;
}

}  // namespace

// The matrix, shipped and received sheets on the database under test: what a line counts,
// which lines and receipts are read, rounding.
class TestMatrixSheets : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. The quantities are picked so that a wrongly read row shows in
    // the total: the rows that have to stay out of some sheet carry large or odd figures such as
    // 9, 50 and 100.
    void initTestCase() {
        Connection& c = m_db.db();
        matrixItem(c, "M1", {"RED", "BLUE"}, {"S", "M", "L"});
        // The widest item of the fixture. Its four columns give every matrix sheet four size
        // columns, even one that shows M1 with three sizes.
        matrixItem(c, "M2", {"RED", "BLUE"}, {"XS", "S", "M", "L"});
        plainItem(c, "P1");
        order(c, "so", "100", "C1", 0);
        line(c, "sodetail", "100", "M1", "RED", "S", 5, 0, 2);
        order(c, "so", "101", "C2", 1);
        line(c, "sodetail", "101", "M1", "RED", "S", 3, 0, 2);
        line(c, "sodetail", "101", "M1", "BLUE", "M", 4, 4, 2);   // fully shipped
        line(c, "sodetail", "101", "M1", "GREEN", "S", 9, 0, 2);  // no such cell
        order(c, "so", "102", "C3", 0);
        // 2.5 and 3.5 tell the rounding rules apart: they print as 2 and 4, each to the even
        // neighbour, while the row total is taken from the unrounded values, 6.
        line(c, "sodetail", "102", "M2", "RED", "XS", 2.5, 0, 1);
        line(c, "sodetail", "102", "M2", "RED", "S", 3.5, 0, 1);
        line(c, "sodetail", "102", "M2", "BLUE", "L", 30, 0, 1);
        order(c, "so", "103", "C3", 2);  // completed
        line(c, "sodetail", "103", "M2", "BLUE", "L", 50, 0, 1);
        // Shipped: an open order of 12 with an invoice of 5, a completed order with its invoice.
        order(c, "so", "200", "C1", 0, QDate(2026, 3, 10));
        // order() does not write the salesman, so it is added here. Order 200 is the one order
        // with a salesperson, which makes "S1" select the same documents as the range 200 to 200.
        c.execute("UPDATE so SET salesman = 'S1' WHERE invno = '200'");
        line(c, "sodetail", "200", "P1", "", "", 12, 5, 1);
        receipt(c, "soinv", "I200", "200", "C1");
        line(c, "soinvdetail", "I200", "P1", "", "", 0, 5, 1);
        // Order 201 is completed, so its own 7 is left out and the 7 of invoice I201 counts in its
        // place. Reading both would turn the expected 24 into 31.
        order(c, "so", "201", "C2", 2, QDate(2026, 3, 12));
        line(c, "sodetail", "201", "P1", "", "", 7, 7, 1);
        receipt(c, "soinv", "I201", "201", "C2");
        line(c, "soinvdetail", "I201", "P1", "", "", 0, 7, 1);
        // With no order behind it, this invoice can match no order criterion. Its 100 shows up
        // just in the row without criteria, 12 + 5 + 7 + 100 = 124.
        receipt(c, "soinv", "I900", "", "C9");  // no order
        line(c, "soinvdetail", "I900", "P1", "", "", 0, 100, 1);
        // Received: an open order line of 12 of which 5 arrived, twice on one receipt.
        order(c, "po", "P1", "V1", 0);
        line(c, "podetail", "P1", "M1", "RED", "S", 12, 5, 2);
        receipt(c, "poinv", "R1", "P1", "V1");
        // Two lines alike in all but autonum. Both have to count: 7 open + 5 + 5 = 17, whereas
        // merging equal rows would give 12.
        line(c, "poinvdetail", "R1", "M1", "RED", "S", 0, 5, 2);
        line(c, "poinvdetail", "R1", "M1", "RED", "S", 0, 5, 2);
        // Size columns: Z1 of item type A in RED, sizes S and XL at positions 1 and 4.
        matrixItem(c, "Z1", {"RED"}, {"S", "M", "XL"});
        // XL is the third column in Z1's own grid but stands at position 4 in prtColPosition, so a
        // 30 in the fourth size column shows that the position table decided and not the grid.
        order(c, "po", "P5", "V2", 0);
        line(c, "podetail", "P5", "Z1", "RED", "S", 1, 0, 1);
        line(c, "podetail", "P5", "Z1", "RED", "XL", 30, 0, 1);
        // Positions 1 to 7 by item type. Type B shares position 1 so that a heading has two names
        // to join ("S,P"), and LONGNAME is a name too long for its heading.
        const QList<std::tuple<QString, QString, int>> positions{
            {"A", "S", 1},  {"B", "P", 1},  {"A", "M", 2},  {"A", "L", 3},
            {"A", "XL", 4}, {"A", "2X", 5}, {"A", "3X", 6}, {"A", "LONGNAME", 7}};
        for (const auto& [type, size, pos] : positions)
            c.execute("INSERT INTO prtColPosition (itemtype, sizename, colpos) VALUES (?, ?, ?)",
                      {type, size, pos});
        // P9 is completed and has no order line of its own, just a receipt of 100. It separates
        // the two rows of received(): 17 with the range P1 to P1, 117 without one.
        order(c, "po", "P9", "V1", 2);
        receipt(c, "poinv", "R9", "P9", "V1");
        line(c, "poinvdetail", "R9", "M1", "RED", "S", 0, 100, 2);
        // The updates have to follow every podetail and poinvdetail insert, since they reach only
        // rows already there. Type A is the one that has M, L and XL among the positions above.
        c.execute("UPDATE podetail SET itype = 'A'");
        c.execute("UPDATE poinvdetail SET itype = 'A'");
        // Made last, when the fixture is complete. The forms get this table through Form_Load(),
        // while the builder tests read through m_db.db().
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }

    // Releases the table while the database it came from still stands.
    void cleanupTestCase() { m_direct.reset(); }

    // M2 sets the maximum of 4. Its sizes come back by column number, XS, S, M, L; sorted as text
    // they would be L, M, S, XS.
    void largestColumnIsFour() {
        report::ReportReader reader(m_db.db());
        QCOMPARE(largestColumn(reader), 4);
        QCOMPARE(columnTexts(reader, "M2", "RED"), (QStringList{"XS", "S", "M", "L"}));
    }

    // One open line of 5 in one cell of a 2 x 3 item shows 5 (not once per cell of the item).
    void oneLineCountsOnce() {
        Selection s = sales();
        // A range with equal ends picks one order. It leaves out order 101, which has a line in
        // the same cell.
        s.orderRange = {QStringLiteral("100"), QStringLiteral("100")};
        grid::SheetModel sheet;
        // The box allows 6 columns but the data needs 4, so 4 come back. The sheet adds five to
        // them: item and row text before the sizes, quantity, dozens and amount after, 4 + 5 = 9.
        QCOMPARE(build(s, "6", sheet), 4);
        QCOMPARE(sheet.maxCols(), 9);
        QCOMPARE(rowOf(sheet, 1), QStringLiteral("1:M1 3:S 4:M 5:L"));
        QCOMPARE(rowOf(sheet, 2), QStringLiteral("2:RED 3:5 7:5 8:0 9:10.00"));
        // A total row prints 0 in every column the item has, but nothing in column 6, because M1
        // has three sizes. In the colour row above, the cells without a line stay blank.
        QCOMPARE(rowOf(sheet, 3), QStringLiteral("1:*** Ord Tot 3:5 4:0 5:0 7:5 8:0 9:10.00"));
        QCOMPARE(rowOf(sheet, 4), QStringLiteral("1:*** Grd Tot *** 7:5 8:0 9:10.00"));
    }

    // Two orders of one cell sum up; a fully shipped line shows 0; a line without its cell and
    // the completed order are not read; halves print to the even number; 30 units 3 dozens.
    void cellsOfEveryOpenOrder() {
        grid::SheetModel sheet;
        // An empty box sets no limit, so the largest column number decides. BLUE is expected
        // before RED although the item numbers RED as its first row.
        QCOMPARE(build(sales(), "", sheet), 4);
        QCOMPARE(rowOf(sheet, 1), QStringLiteral("1:M1 3:S 4:M 5:L"));
        QCOMPARE(rowOf(sheet, 2), QStringLiteral("2:BLUE 4:0 7:0 8:0 9:.00"));
        QCOMPARE(rowOf(sheet, 3), QStringLiteral("2:RED 3:8 7:8 8:1 9:16.00"));
        QCOMPARE(rowOf(sheet, 4), QStringLiteral("1:*** Ord Tot 3:8 4:0 5:0 7:8 8:1 9:16.00"));
        QCOMPARE(rowOf(sheet, 5), QString());
        QCOMPARE(rowOf(sheet, 6), QStringLiteral("1:M2 3:XS 4:S 5:M 6:L"));
        QCOMPARE(rowOf(sheet, 7), QStringLiteral("2:BLUE 6:30 7:30 8:3 9:30.00"));
        // Dozens do not round like the quantities: 6 / 12 = 0.5 prints 1 here, and 30 / 12 = 2.5
        // prints 3 in the row above, while the quantity 2.5 prints 2.
        QCOMPARE(rowOf(sheet, 8), QStringLiteral("2:RED 3:2 4:4 7:6 8:1 9:6.00"));
        QCOMPARE(rowOf(sheet, 9),
                 QStringLiteral("1:*** Ord Tot 3:2 4:4 5:0 6:30 7:36 8:3 9:36.00"));
        // The grand total is worked out from the quantities, not from the printed dozens: 8 + 36 =
        // 44, and 44 / 12 = 3.67 prints 4. The amounts give 16.00 + 36.00 = 52.00.
        QCOMPARE(rowOf(sheet, 10), QStringLiteral("1:*** Grd Tot *** 7:44 8:4 9:52.00"));
        grid::SheetModel narrow;
        // A box smaller than the largest column wins: 2 size columns, and 2 + 5 = 7 in all.
        QCOMPARE(build(sales(), "2", narrow), 2);
        QCOMPARE(narrow.maxCols(), 7);
    }

    // The open orders by item read a row and column item's line once, though its copy holds a
    // row per cell.
    void byItemCountsAMatrixLineOnce() {
        Selection s = sales();
        s.filter = itemFilter();
        s.orderRange = {QStringLiteral("100"), QStringLiteral("100")};
        grid::SheetModel sheet;
        report::ReportReader reader(m_db.db());
        buildOpenQtyByItem(reader, s, sheet);
        QCOMPARE(sheet.text(1, 1), QStringLiteral("M1"));
        // item holds six rows for M1, one per cell. Joining the line to all of them would show 30
        // instead of 5.
        QCOMPARE(sheet.text(9, 1), QStringLiteral("5"));
    }

    // Qt calls a slot named like the test with "_data" added first, then runs the test once per
    // row. "0" is a number out of range, "abc" no number; an empty box is accepted, as
    // cellsOfEveryOpenOrder() shows.
    void columnBoxRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("0") << "0";
        QTest::newRow("abc") << "abc";
    }
    void columnBoxRefused() {
        QFETCH(QString, box);
        grid::SheetModel sheet;
        // The sheet is filled beforehand to show that the box is checked before the sheet is
        // touched: a refused build leaves the user's last sheet as it was.
        sheet.setMaxCols(2);
        sheet.setMaxRows(2);
        sheet.setText(1, 1, QStringLiteral("kept"));
        report::ReportReader reader(m_db.db());
        const Statement st = matrixStatement(sales(), m_db.db().engine());
        QVERIFY(!buildMatrixSheet(reader, st, box, MatrixBandStyle::byItem(), sheet));
        QCOMPARE(sheet.text(1, 1), QStringLiteral("kept"));
    }

    // No open line: an empty sheet, no grand total.
    void noLineEmptySheet() {
        Selection s = sales();
        s.orderRange = {QStringLiteral("X"), QStringLiteral("X")};
        grid::SheetModel sheet;
        // The column count does not depend on the lines found, so 4 still comes back. An empty
        // sheet thus differs from a refused box, for which build() gives 0.
        QCOMPARE(build(s, "6", sheet), 4);
        QCOMPARE(sheet.lastDataRow(), 0);
        QCOMPARE(sheet.maxRows(), 40);
    }

    // Open and shipped: the open line of 12 and the invoice line of 5 of that order; a range
    // with a completed order adds its invoice but not its own line; without order criteria
    // every invoice line counts.
    void shipped_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("salesperson");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("entries");
        // The entry of order 200 shows the 12 ordered, not the 7 still open, and the invoice adds
        // its 5: 12 + 5 = 17.
        QTest::newRow("one order") << "200"
                                   << "200"
                                   << ""
                                   << "17"
                                   << "(C1,200,03/10/2026,12) (C1,I200,03/05/2026,5) ";
        // A "|" parts two sheet rows. The documents of one customer share a row and the next
        // customer starts a new one: 12 + 5 for C1, 7 for C2, 24 together.
        QTest::newRow("open and completed")
            << "200"
            << "201"
            << ""
            << "24"
            << "(C1,200,03/10/2026,12) (C1,I200,03/05/2026,5) |(C2,I201,03/05/2026,7) ";
        QTest::newRow("salesperson") << ""
                                     << ""
                                     << "S1"
                                     << "17"
                                     << "(C1,200,03/10/2026,12) (C1,I200,03/05/2026,5) ";
        // The empty entries text tells shipped() to skip comparing them, so this row checks the
        // quantity alone.
        QTest::newRow("no order criterion") << ""
                                            << ""
                                            << ""
                                            << "124"
                                            << "";
    }
    void shipped() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, salesperson);
        QFETCH(QString, quantity);
        QFETCH(QString, entries);
        Selection s = sales();
        s.filter = itemFilter();
        s.itemRange = {QStringLiteral("P1"), QStringLiteral("P1")};
        // An empty "from" leaves the range unset instead of setting a range of two empty order
        // numbers.
        if (!from.isEmpty())
            s.orderRange = {from, to};
        s.salesperson = salesperson;
        grid::SheetModel sheet;
        report::ReportReader reader(m_db.db());
        buildShippedByItem(reader, s, std::nullopt, sheet);
        QCOMPARE(sheet.text(1, 1), QStringLiteral("P1"));
        QCOMPARE(sheet.text(9, 1), quantity);
        if (!entries.isEmpty()) {
            QStringList got;
            // The first empty cell in column 2 ends the list. That works because the item range
            // leaves P1 as the one item, so its entries follow each other without a gap.
            for (int r = 1; !sheet.text(2, r).isEmpty(); ++r)
                got << sheet.text(2, r);
            QCOMPARE(got.join(u'|'), entries);
        }
    }

    // The range goes by the date of the order, not of the invoice: invoice I200 is dated
    // 03/05/2026 and still counts for 03/10/2026, because its order has that date.
    void orderDateRange() {
        Selection s = sales();
        s.filter = itemFilter();
        s.itemRange = {QStringLiteral("P1"), QStringLiteral("P1")};
        grid::SheetModel sheet;
        report::ReportReader reader(m_db.db());
        buildShippedByItem(reader, s, std::pair{QDate(2026, 3, 10), QDate(2026, 3, 10)}, sheet);
        QCOMPARE(sheet.text(9, 1), QStringLiteral("17"));
        // The bounds are the wrong way round and are not swapped: 03/01 to 03/11 would take in
        // order 200. The sheet still holds the previous result, so the empty outcome also shows
        // that a build clears it.
        buildShippedByItem(reader, s, std::pair{QDate(2026, 3, 11), QDate(2026, 3, 1)}, sheet);
        QCOMPARE(sheet.lastDataRow(), 0);
    }

    // Received: the open 7 and both equal receipt lines of 5 of the order in the range; the
    // receipt of an order outside the range is not counted; without criteria every receipt.
    void received_data() {
        QTest::addColumn<bool>("range");
        QTest::addColumn<QString>("cell");
        QTest::newRow("range") << true << "17";
        QTest::newRow("every receipt") << false << "117";
    }
    void received() {
        QFETCH(bool, range);
        QFETCH(QString, cell);
        Selection s;
        s.kind = Kind::Purchase;
        s.itemRange = {QStringLiteral("M1"), QStringLiteral("M1")};
        if (range)
            s.orderRange = {QStringLiteral("P1"), QStringLiteral("P1")};
        grid::SheetModel sheet;
        report::ReportReader reader(m_db.db());
        const Statement st = matrixStatement(s, m_db.db().engine());
        QCOMPARE(buildMatrixSheet(reader, st, "6", MatrixBandStyle::byItemBands(), sheet), 4);
        // Quantity, dozens and amount all follow from the one figure. 17 gives 17 / 12 = 1.4,
        // printed 1, and 17 x 2 = 34.00; 117 gives 9.75, printed 10, and 234.00.
        QCOMPARE(rowOf(sheet, 2),
                 QStringLiteral("2:RED 3:%1 7:%1").arg(cell) + QStringLiteral(" 8:%1 9:%2.00")
                                                                   .arg(qRound(cell.toInt() / 12.0))
                                                                   .arg(cell.toInt() * 2));
        // In this band style the order total stands in column 2, while byItem() puts it in column
        // 1; the grand total is in column 1 for both.
        QCOMPARE(sheet.text(2, 3), QStringLiteral("** Ord Tot"));
        QCOMPARE(sheet.text(1, 4), QStringLiteral("*** Grd Tot ***"));
    }

    // The size-column pages: sizes at positions 1 and 4 give "q|-|-|q", the totals per column,
    // the size header of the short names of each position, and "Page: 1/1".
    void sizeColumnPages() {
        // The writer is declared before the form, which gets a pointer to it, so it is destroyed
        // after the form. The other page tests keep the same order.
        page::PageWriter w;
        po_poStatus form;
        form.Form_Load(m_direct.get());
        form.setPageWriter(&w);
        pickItems(form.criteria(), "Z1");
        // The blanks around the title check that the heading is printed trimmed.
        form.criteria().title()->setText(QStringLiteral("  Sizes  "));
        Dialogs::Script script;
        QVERIFY(form.printColumnLayoutReport(-1));
        const auto doc = w.document();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        // A "-" fills a size without a quantity as far as the last one that has one; the sizes
        // behind it stay blank. The total rows print 0 in all seven columns instead.
        QCOMPARE(listingpages::body(*doc, 1800),
                 (QStringList{"Z1|RED|1|-|-|30|31|3|31.00", "*** Ord|Tot|1|0|0|30|0|0|0|31|3|31.00",
                              "*** Grd|Tot|1|0|0|30|0|0|0|31|3|31.00"}));
        const QStringList head = listingpages::rows(*doc, 1);
        QCOMPARE(head.at(0), QStringLiteral("Sizes"));
        QCOMPARE(head.at(1), QStringLiteral("Page: 1/1"));
        QVERIFY(head.at(2).startsWith(u"===="));
        // The heading joins the names of all item types, so B's P stands beside S although every
        // line is of type A. The seventh size column has no text, as LONGNAME is too long to
        // print.
        QCOMPARE(head.at(3), QStringLiteral("Item#:|CLR|S,P|M|L|XL|2X|3X|Qty|Dz|Amount"));
        QCOMPARE(head.at(4), head.at(2));
        // Two different blanks: position 3 has no size and gets "*", while position 4 has a size
        // whose name does not fit and gets an empty heading. Each of the seven headings ends with
        // "|".
        QCOMPARE(SizeColumnReport::sizeHeader({{1, "S"}, {1, "P"}, {2, "M"}, {4, "LONG"}}),
                 QStringLiteral("S,P|M|*||*|*|*|"));
        QVERIFY(script.log().isEmpty());
    }

    // A company without any size position: the sizes stand in the columns of their numbers in
    // the items' grids, headed by the sizes placed there, "*" over a column with none; a nine
    // character item number and a five letter colour print on their line whole.
    void sizeColumnsByGridWithoutPositions() {
        // A database of its own is needed because the shared one has size positions. It and the
        // table made from it are declared before the form, so both outlive it.
        TestDatabase db;
        Connection& c = db.db();
        matrixItem(c, "ABCDEFGHI", {"WHITE", "RED"}, {"S", "M", "L"});
        // OS is column 1 of this item as S is of the other, so both land in the first size column
        // and the heading reads "S,OS".
        matrixItem(c, "Q2", {"BLUE"}, {"OS"});
        order(c, "po", "P1", "V1", 0);
        line(c, "podetail", "P1", "ABCDEFGHI", "WHITE", "M", 10, 0);
        line(c, "podetail", "P1", "ABCDEFGHI", "WHITE", "L", 5, 0);
        line(c, "podetail", "P1", "ABCDEFGHI", "RED", "S", 3, 0);
        line(c, "podetail", "P1", "Q2", "BLUE", "OS", 30, 6);
        receipt(c, "poinv", "R1", "P1", "V1");
        // Received quantities count on these pages too: 10 open + 2 received give the 12 under M.
        // For Q2 the line is 30 less 6, so 24.
        line(c, "poinvdetail", "R1", "ABCDEFGHI", "WHITE", "M", 0, 2);
        DirectTable direct(db.connect());
        page::PageWriter w;
        po_poStatus form;
        form.Form_Load(&direct);
        form.setPageWriter(&w);
        Dialogs::Script script;
        QVERIFY(form.printColumnLayoutReport(-1));
        QVERIFY(script.log().isEmpty());
        const auto doc = w.document();
        QVERIFY(doc);
        QCOMPARE(listingpages::rows(*doc, 1).at(3),
                 QStringLiteral("Item#:|CLR|S,OS|M|L|*|*|*|*|Qty|Dz|Amount"));
        // The item number prints on the first row of an item, so the WHITE row starts with its
        // colour. The "-" is its missing S; RED needs none, since S is its last filled size.
        QCOMPARE(listingpages::body(*doc, 1800),
                 (QStringList{"ABCDEFGHI|RED|3|3|0|3.00", "WHITE|-|12|5|17|1|17.00",
                              "*** Ord|Tot|3|12|5|0|0|0|0|20|2|20.00", "Q2|BLUE|24|24|2|24.00",
                              "*** Ord|Tot|24|0|0|0|0|0|0|24|2|24.00",
                              "*** Grd|Tot|27|12|5|0|0|0|0|44|4|44.00"}));
    }

    // An item range that matches nothing still gives a page with a grand total of zeros, unlike
    // the matrix sheet, which stays empty. The page also has to go to the printer picked on the
    // form.
    void sizeColumnEmptyAndPrinted() {
        page::PageWriter w;
        page::RecordingPrintSink sink;
        w.setPrintSink(&sink);
        po_poStatus form;
        form.Form_Load(m_direct.get());
        form.setPageWriter(&w);
        auto* printers = form.findChild<QComboBox*>("cmb_printers");
        // A made-up printer is appended and selected by its index, so the test needs no printer
        // installed.
        printers->addItem(QStringLiteral("Shelf Printer"));
        printers->setCurrentIndex(printers->count() - 1);
        pickItems(form.criteria(), "NONE");
        form.sizeColumnsBox()->setChecked(true);
        form.btnprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(sink.jobs().front().request.printer, QStringLiteral("Shelf Printer"));
        const auto doc = w.document();
        QCOMPARE(listingpages::body(*doc, 1800), QStringList{"*** Grd|Tot|0|0|0|0|0|0|0|0|0|.00"});
        // The rule fills the printable width, one "-" short at most.
        const int printable = w.pageWidth() - w.marginLeft() - w.marginRight();
        const QString rule = SizeColumnReport::ruleText(w);
        QVERIFY(w.textWidth(rule) <= printable);
        QVERIFY(w.textWidth(rule + QStringLiteral("==")) > printable);
    }

    // Dozens: each cell's twelfth rounded to one decimal (1 adds 0.1, 30 adds 2.5), so five
    // cells of 1 make 0.5 and print 1; page numbers count the document's pages.
    void sizeColumnDozensAndPages() {
        page::PageWriter w;
        w.setFontName(QStringLiteral("Courier New"));
        w.setFontSize(10);
        w.setMarginTop(1800);
        w.startDoc();
        SizeColumnReport out(w);
        int n = 0;
        bool third = false;
        // writeBody() asks for records until the callback returns false. The flag lets one more
        // record through after page 3 has begun and stops at the next call, so the rows and the
        // total end on page 3.
        out.writeBody([&](SizeRecord& r) {
            if (third)
                return false;
            third = w.pageCount() == 3;
            // The first five records share item and colour and take positions 1 to 5, which makes
            // them one printed row. The later ones are items of their own, I0005, I0006 and so on,
            // that fill the pages.
            r.item =
                n < 5 ? QStringLiteral("D") : QStringLiteral("I%1").arg(n, 4, 10, QLatin1Char('0'));
            r.rowText = QStringLiteral("RED");
            r.position = n < 5 ? n + 1 : 1;
            r.quantity = Money::fromDouble(1);
            r.amount = Money::fromDouble(1);
            ++n;
            return true;
        });
        w.endDoc();
        // The headers are written after endDoc(), when the number of pages is known; "Page: 2/3"
        // could not be printed while the body is still growing.
        out.writeHeaders(QStringLiteral("T"), SizeColumnReport::sizeHeader({}));
        const auto doc = w.document();
        QCOMPARE(doc->pageCount(), 3);
        // Dozens are summed from rounded cells: 1 / 12 is 0.1 per cell, five make 0.5, printed 1.
        // Dividing the row's 5 by 12 would give 0.4 and print 0.
        QCOMPARE(listingpages::rows(*doc, 1, 1800).at(0),
                 QStringLiteral("D|RED|1|1|1|1|1|5|1|5.00"));
        QCOMPARE(listingpages::rows(*doc, 2).at(1), QStringLiteral("Page: 2/3"));
        QCOMPARE(listingpages::rows(*doc, 3).at(1), QStringLiteral("Page: 3/3"));
    }

    // The grand total of a company of a million documents prints whole, its figures moving
    // aside into the room the row's cells leave; no text over another.
    void sizeColumnGrandTotalPrintsWhole() {
        page::PageWriter w;
        w.setFontName(QStringLiteral("Courier New"));
        w.setFontSize(10);
        w.setMarginTop(1800);
        w.startDoc();
        SizeColumnReport out(w);
        int n = 0;
        // 35 records make five items with all seven sizes each: n / 7 picks the item, n % 7 + 1
        // the position.
        out.writeBody([&](SizeRecord& r) {
            if (n == 35)
                return false;
            r.item = QStringLiteral("I%1").arg(n / 7, 4, 10, QLatin1Char('0'));
            r.rowText = QStringLiteral("RED");
            r.position = n % 7 + 1;
            r.quantity = Money::fromDouble(2900);
            r.amount = Money::fromDouble(131314.0);
            ++n;
            return true;
        });
        w.endDoc();
        out.writeHeaders(QStringLiteral("T"), SizeColumnReport::sizeHeader({}));
        const auto doc = w.document();
        const QStringList rows = listingpages::rows(*doc, doc->pageCount(), 1800);
        // Each size sums to 5 x 2900 = 14500, the whole to 35 x 2900 = 101500. The dozens again
        // add rounded cells: 2900 / 12 = 241.7, times 35 is 8459.5, printed 8460, where 101500 /
        // 12 would print 8458. The amount is 35 x 131314.
        QCOMPARE(rows.last(), QStringLiteral("*** Grd|Tot|14500|14500|14500|14500|14500|14500|"
                                             "14500|101500|8460|4,595,990.00"));
        // Each of the three checks returns its findings as texts. Joined in one list, they are all
        // shown by a single failure message.
        const QStringList found = pagegeometry::figuresAsMarks(*doc) +
                                  pagegeometry::overlappingTexts(*doc) +
                                  pagegeometry::textsWiderThanTheirBox(*doc);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // soopenitem: the matrix and the shipped boxes exclude each other; the matrix disables the
    // detail view; the shipped box shows the order date frame on "None", "Range" its dates.
    void salesFormBoxes() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        QCheckBox* matrix = form.matrixBox();
        QCheckBox* shipped = form.shippedBox();
        QCheckBox* detail = form.criteria().detail();
        // isHidden() is asked rather than isVisible() because the form is not shown here:
        // isVisible() would be false for every box, whatever the form set.
        QVERIFY(!matrix->isHidden() && !matrix->isChecked() && !shipped->isHidden());
        QCOMPARE(matrix->text(), QStringLiteral("Matrix Detail Report"));
        QCOMPARE(shipped->text(), QStringLiteral("Include Quantity Shipped"));
        QVERIFY(form.orderDateFrame()->isHidden());
        QTest::mouseClick(matrix, Qt::LeftButton);
        QVERIFY(matrix->isChecked() && !detail->isEnabled());
        QTest::mouseClick(shipped, Qt::LeftButton);
        QVERIFY(shipped->isChecked() && !matrix->isChecked() && detail->isEnabled());
        QVERIFY(!form.orderDateFrame()->isHidden());
        QCOMPARE(form.orderDateFrame()->title(), QStringLiteral("7. Select Order Date "));
        QCOMPARE(form.orderDateChoice()->currentText(), QStringLiteral("None"));
        QVERIFY(form.orderDatePanel()->isHidden());
        // The test calls the form's handler itself after setting the index, because
        // setCurrentIndex() does not emit the activated() signal a user's choice would.
        form.orderDateChoice()->setCurrentIndex(1);
        form.Combo4_Click();
        QVERIFY(!form.orderDatePanel()->isHidden());
        // Going back to the matrix has to hide the date frame even though "Range" is still chosen
        // in it.
        QTest::mouseClick(matrix, Qt::LeftButton);
        QVERIFY(!shipped->isChecked() && form.orderDateFrame()->isHidden());
        po_poStatus po;
        po.Form_Load(m_direct.get());
        QVERIFY(!po.receivedBox()->isHidden() && !po.sizeColumnsBox()->isHidden());
        QTest::mouseClick(po.receivedBox(), Qt::LeftButton);
        QVERIFY(!po.criteria().detail()->isEnabled());
        // The size columns take over from the received box in the same way, and the detail view
        // that box had disabled comes back.
        QTest::mouseClick(po.sizeColumnsBox(), Qt::LeftButton);
        QVERIFY(!po.receivedBox()->isChecked() && po.criteria().detail()->isEnabled());
    }

    // The two sales boxes reach their builders; Print and Preview fill the same sheet; the
    // matrix heading has C + 5 entries with "Qty", "Dz" and "Amount" over the last three.
    void salesFormBuilders() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // A failed check returns from the slot at once, so the guard resets the sink in every
        // case. It is declared after the local sink and therefore runs before that sink is
        // destroyed; the global pointer does not outlast it.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_soStatus form;
        form.Form_Load(m_direct.get());
        QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
        QVERIFY(form.buildSheet());
        QCOMPARE(form.bandWidth(), 4);
        QCOMPARE(form.report().sheet().text(1, 1), QStringLiteral("M1"));
        // Nine entries, one per sheet column: the item number, five blank ones for the row text
        // and the four sizes, then the three totals. With four size columns that is 4 + 5.
        QCOMPARE(form.columnList(), QStringLiteral("0Item No||||||1Qty|1Dz|1Amount|"));
        QCOMPARE(form.columnList().count(u'|'), 4 + 5);
        Dialogs::Script script;
        form.btnprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        const grid::SheetModel& printed = form.report().sheet();
        // Before printing, row 1 held M1; now the headings stand in row 2. Printing puts heading
        // rows above the data, so row numbers taken before and after it do not compare.
        QCOMPARE(printed.text(7, 2), QStringLiteral("Qty"));
        QCOMPARE(printed.text(9, 2), QStringLiteral("Amount"));
        // The rows are copied as text before the preview is opened, because "printed" refers to
        // the form's own sheet, which the next click fills again.
        QStringList first;
        for (int r = 1; r <= printed.maxRows(); ++r)
            first << rowOf(printed, r);
        form.btnprint_Click(1);
        fS_spreadpreview* preview = form.report().previewWindow();
        QVERIFY(preview);
        QStringList second;
        for (int r = 1; r <= preview->sourceSheet()->maxRows(); ++r)
            second << rowOf(*preview->sourceSheet(), r);
        QCOMPARE(second, first);
        // The test disposes of the preview window itself, once its rows have been read.
        delete preview;

        // The same "0" that columnBoxRefused() gives to the builder, now typed into the form. The
        // refusal shows as a message box, which the script has to be told to acknowledge before
        // the build starts.
        form.findChild<QLineEdit*>("Text3")->setText(QStringLiteral("0"));
        script.acknowledgeOkBoxes();
        QVERIFY(!form.buildSheet());
        QCOMPARE(script.messages().last(), QStringLiteral("Rewrite Number"));
        form.findChild<QLineEdit*>("Text3")->setText(QStringLiteral("6"));

        // Clicking the shipped box also unticks the matrix, so the next build takes the other
        // builder. Item P1 on 03/10/2026 gives the 17 of orderDateRange().
        QTest::mouseClick(form.shippedBox(), Qt::LeftButton);
        pickItems(form.criteria(), "P1");
        form.orderDateChoice()->setCurrentIndex(1);
        form.Combo4_Click();
        form.orderDateBox(0)->setText(QStringLiteral("03/10/2026"));
        form.orderDateBox(1)->setText(QStringLiteral("03/10/2026"));
        QVERIFY(form.buildSheet());
        QCOMPARE(form.report().sheet().text(9, 1), QStringLiteral("17"));
        form.criteria().detail()->setChecked(true);
        QVERIFY(form.columnList().contains(u"Detail(Cust# , Ord#/Inv# , Orddate/Invdate , Qty)"));
        form.orderDateBox(1)->setText(QStringLiteral("13/45/2026"));
        // Clearing the log drops the earlier "Rewrite Number", so the count of 1 below stands for
        // the date message alone.
        script.clearLog();
        form.btnprint_Click(0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().first().startsWith(u"Date format or date invalid!"));
        // Still the one job from the first print: neither the preview nor the refused date sent
        // another.
        QCOMPARE(int(sink.jobs().size()), 1);
    }

    // poopenitem: "Include Quantity received" builds the matrix with the receipts.
    void purchaseFormReceived() {
        po_poStatus form;
        form.Form_Load(m_direct.get());
        QTest::mouseClick(form.receivedBox(), Qt::LeftButton);
        pickItems(form.criteria(), "M1");
        QVERIFY(form.buildSheet());
        // The form leaves the orders open, so this is the "every receipt" row of received(): 7 +
        // 10 + 100 = 117, 9.75 dozens printed as 10, and 117 x 2 = 234.00.
        QCOMPARE(rowOf(form.report().sheet(), 2),
                 QStringLiteral("2:RED 3:117 7:117 8:10 9:234.00"));
        QCOMPARE(form.columnList(), QStringLiteral("0Item No||||||1Qty|1Dz|1Amount|"));

        // A failure is told as the other builders tell it, the form enabled again.
        po_poStatus closed;
        // Loading without a table makes the build fail. The user must get exactly one critical
        // message and a form that can be used again.
        closed.Form_Load(nullptr);
        QTest::mouseClick(closed.receivedBox(), Qt::LeftButton);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        QVERIFY(!closed.buildSheet());
        QVERIFY(closed.buildFailed());
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().first().startsWith(u"Error: "));
        QCOMPARE(script.log().first().icon, MsgIcon::Critical);
        QVERIFY(closed.isEnabled());
    }

    // The open order sheets of soopenitem and poopenitem printed over the sample company on
    // 03/31/2026: no page ends with a band's header, none starts with a total, every page
    // leads its rows with their item number (a matrix line with its row text), and every row
    // prints.
    void samplePagesKeepGroups_data() {
        QTest::addColumn<bool>("sales");
        // Names the box to tick. "matrix" means the matrix box on the sales form and the received
        // box on the purchase form; "shipped" occurs with the sales form alone.
        QTest::addColumn<QString>("sheet");  // plain, detail, matrix, shipped
        QTest::newRow("soopenitem") << true << "plain";
        QTest::newRow("soopenitem detail") << true << "detail";
        QTest::newRow("soopenitem matrix") << true << "matrix";
        QTest::newRow("soopenitem shipped") << true << "shipped";
        QTest::newRow("poopenitem detail") << false << "detail";
        QTest::newRow("poopenitem received") << false << "matrix";
    }
    void samplePagesKeepGroups() {
        QFETCH(bool, sales);
        QFETCH(QString, sheet);
        const SampleCompany sample;
        if (!sample.table())
            QSKIP("no staged sample company");
        // A fixed clock keeps the printed date, and with it the pages, the same on every run. The
        // guard below gives back both the clock and the sink, also when a check fails.
        Clock::setForTesting(QDateTime(QDate(2026, 3, 31), QTime(9, 5)));
        const auto restore = qScopeGuard([] {
            grid::setSheetPrintSink(nullptr);
            Clock::setForTesting(std::nullopt);
        });
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        std::unique_ptr<OpenOrderForm> form;
        if (sales)
            form = std::make_unique<so_soStatus>();
        else
            form = std::make_unique<po_poStatus>();
        form->Form_Load(sample.table());
        // Detail is set before the boxes are clicked, because ticking the matrix disables it. For
        // the matrix rows the setting is therefore made while the box can still be used.
        form->criteria().detail()->setChecked(sheet != u"plain");
        // One of the two casts gives null, and that tells which form is under test. The shipped
        // branch uses "so" unchecked, which holds as long as the shipped rows have sales set to
        // true.
        auto* so = dynamic_cast<so_soStatus*>(form.get());
        auto* po = dynamic_cast<po_poStatus*>(form.get());
        if (sheet == u"matrix")
            QTest::mouseClick(so ? so->matrixBox() : po->receivedBox(), Qt::LeftButton);
        if (sheet == u"shipped")
            QTest::mouseClick(so->shippedBox(), Qt::LeftButton);
        Dialogs::Script script;
        form->btnprint_Click(0);
        QVERIFY2(script.log().isEmpty(), qPrintable(script.messages().join(u'\n')));
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const grid::SheetModel& s = form->report().sheet();
        // Frozen rows are the headings repeated on the pages; the data starts below them.
        const int first = s.frozenRows() + 1;
        QVERIFY(s.lastDataRow() > first);
        // A band's or a customer's header is bold and no total; totals start with "*".
        const auto heading = sheetpages::rowsLike(s, first, [&s](int r) {
            return s.bold(1, r) && !s.text(1, r).startsWith(u'*') && s.text(2, r).isEmpty();
        });
        const auto closing = [](const sheetpages::Line& l) { return l.value(0).startsWith(u'*'); };
        const QList<sheetpages::Page> pages = sheetpages::readPages(doc, sheetpages::belowRules());
        const bool matrix = sheet == u"matrix";
        // The key columns lead the rows of each page: the item number, and for a matrix also the
        // row text, since one item has several rows.
        QCOMPARE(s.print.keyCols, matrix ? 2 : 1);
        // A detail's further entries and a band's sizes are no row of their own.
        const auto keyless = sheetpages::rowsLike(s, first, [&s](int r) {
            return s.text(1, r).isEmpty() && (s.text(2, r).startsWith(u'(') || s.bold(3, r));
        });
        // The first list holds headers left at a page's end and totals that open a page, the
        // second the pages whose rows lack their key. Both empty means the page breaks kept the
        // groups together.
        const QStringList found =
            sheetpages::flowBreaks(pages, {heading, closing}) +
            sheetpages::pagesWithoutKeys(pages, {"Item No"},
                                         sheetpages::keyTexts(s, s.print.keyCols, first), keyless);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        // Counts the sheet rows with at least one text; the break makes a row count once however
        // many cells it fills. Equal to the printed lines, it shows that no row was lost or
        // printed twice at a page break.
        int rows = 0;
        for (int r = first; r <= s.lastDataRow(); ++r)
            for (int c = 1; c <= s.lastDataCol(); ++c)
                if (!s.text(c, r).trimmed().isEmpty()) {
                    ++rows;
                    break;
                }
        QCOMPARE(sheetpages::bodyLineCount(pages), qsizetype(rows));
        sheetpages::saveFirstMiddleLast(
            doc, u"openitem-sample-%1"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    // Pictures of the forms with their added boxes, the printed matrix sheets and a size-column
    // page, on request.
    void pictures() {
        const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
        if (prefix.isEmpty())
            QSKIP("LEDGER_PRINT_PNG names no prefix");
        auto save = [&prefix](const page::Page& p, const QString& name) {
            // A twip is 1/1440 inch, so dividing by 12 draws 120 pixels per inch: a page of 12240
            // x 15840 twips becomes 1020 x 1320 pixels.
            QImage image(p.sizeTwips / 12, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            page::paintPage(p, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
            // The painter has to finish before the image is saved, as it is still drawing on it
            // until then.
            painter.end();
            image.save(prefix + name);
        };
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        Dialogs::Script script;
        so_soStatus so;
        so.Form_Load(m_direct.get());
        so.show();
        QVERIFY(QTest::qWaitForWindowExposed(&so));
        QTest::mouseClick(so.shippedBox(), Qt::LeftButton);
        so.orderDateChoice()->setCurrentIndex(1);
        so.Combo4_Click();
        so.grab().save(prefix + "-so-shipped.png");
        QTest::mouseClick(so.matrixBox(), Qt::LeftButton);
        so.grab().save(prefix + "-so-matrix.png");
        so.btnprint_Click(0);
        // back() is the job just printed. The purchase form adds its job to the same sink further
        // down.
        save(sink.jobs().back().document.page(1), "-so-matrix-page.png");
        po_poStatus po;
        po.Form_Load(m_direct.get());
        po.show();
        QVERIFY(QTest::qWaitForWindowExposed(&po));
        QTest::mouseClick(po.receivedBox(), Qt::LeftButton);
        po.grab().save(prefix + "-po.png");
        po.btnprint_Click(0);
        save(sink.jobs().back().document.page(1), "-po-matrix-page.png");
        page::PageWriter w;
        po.setPageWriter(&w);
        QVERIFY(po.printColumnLayoutReport(-1));
        save(w.document()->page(1), "-po-sizes-page.png");
    }

    // By hand, on the report generator's database made with --matrix (LEDGER_BIG_COMPANY: its
    // file, or with "DSN=" or "DRIVER=" its server database): 1,000 matrix items, 20,000 open
    // sales orders, every tenth order line a cell, each invoice and receipt made from an order.
    // The sheets built without a scan of the lines.
    void bigCompany_data() {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("by customer") << "customer";
        QTest::newRow("by customer matrix") << "customer matrix";
        QTest::newRow("shipped of an order range") << "shipped";
        QTest::newRow("received of an order range") << "received";
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(QString, sheet);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // Opened by the first row that runs and kept for the others, so a large database is
        // connected once.
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        Selection s;
        s.kind = sheet == u"received" ? Kind::Purchase : Kind::Sales;
        s.filter = sheet == u"shipped" || sheet == u"customer" ? itemFilter() : matrixItemFilter();
        // The order numbers are padded with zeros, so the range takes a hundred of them, 0 to 99,
        // also when they are compared as text.
        if (sheet == u"shipped")
            s.orderRange = {QStringLiteral("O00000000"), QStringLiteral("O00000099")};
        if (sheet == u"received")
            s.orderRange = {QStringLiteral("PO00000000"), QStringLiteral("PO00000099")};
        grid::SheetModel out;
        QList<report::ReportReader::Statement> statements;
        {
            report::ReportReader reader(*m_big);
            const Connection::Engine engine = m_big->engine();
            if (sheet == u"customer")
                buildOrderSheetByCustomer(reader, s, out);
            else if (sheet == u"customer matrix")
                QVERIFY(buildMatrixSheet(reader, customerMatrixStatement(s, engine), "6",
                                         MatrixBandStyle::byCustomer(), out));
            else if (sheet == u"shipped")
                buildShippedByItem(reader, s, std::nullopt, out);
            else
                QVERIFY(buildMatrixSheet(reader, matrixStatement(s, engine), "6",
                                         MatrixBandStyle::byItemBands(), out));
            // The statements are copied out because the reader ends with this block, and the plans
            // are asked for afterwards on the same connection.
            statements = reader.statements();
        }
        QVERIFY(out.lastDataRow() > 1);
        // EXPLAIN QUERY PLAN is SQLite's own statement. On a server the test ends after showing
        // that the sheet has rows.
        if (server)
            return;
        // The largest column number is read from its index; no statement scans the invoice or
        // receipt lines.
        for (const report::ReportReader::Statement& st : statements.mid(0, 3)) {
            // The plan is asked for with the statement's own parameters. In SQLite's wording SCAN
            // means reading a table through and SEARCH finding rows by a key, so the text can be
            // checked for the two line tables.
            Recordset rs = m_big->query(u"EXPLAIN QUERY PLAN "_qs + st.sql, st.params);
            QStringList details;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                details << rs.value(u"detail").toString();
            const QString plan = details.join(u'\n');
            qInfo("%s\n%s", qPrintable(st.sql.left(80)), qPrintable(plan));
            QVERIFY2(!plan.contains(u"SCAN soinvdetail") && !plan.contains(u"SCAN poinvdetail"),
                     qPrintable(plan));
            if (st.sql.contains(u"SELECT colnum FROM item"))
                QVERIFY2(plan.contains(u"item_colnumidx"), qPrintable(plan));
        }
    }

    // The open purchase order report prints on the printer its "Printer :" list names, the
    // default printer being another, on a print scheduler of the test's own: its sheet (with
    // the detail view and with the quantities received) and its size-column pages.
    void printsOnTheChosenPrinter_data() {
        QTest::addColumn<int>("output");  // 0 the sheet, 1 received, 2 size columns
        QTest::newRow("sheet") << 0;
        QTest::newRow("received") << 1;
        QTest::newRow("size columns") << 2;
    }
    void printsOnTheChosenPrinter() {
        QFETCH(int, output);
        // Declared first, so the scheduler runs until the form is gone. If it cannot start, the
        // test is skipped with its reason.
        CupsTestServer cups;
        if (!cups.isRunning())
            QSKIP(qPrintable(u"no print scheduler: "_qs + cups.error()));
        QVERIFY2(cups.addQueue(u"OfficePDF"_qs), qPrintable(cups.error()));
        QVERIFY2(cups.addQueue(u"Warehouse"_qs), qPrintable(cups.error()));
        // The default is the other queue on purpose: a form that ignored its list would print on
        // OfficePDF and fail the last check.
        QVERIFY(cups.run(u"lpadmin"_qs, {u"-d"_qs, u"OfficePDF"_qs}));
        // Any printer list set for testing is dropped before Form_Load(), since the form's list
        // must offer the two queues just added.
        page::PrinterCatalog::setForTesting(std::nullopt);
        po_poStatus form;
        form.Form_Load(m_direct.get());
        auto* printers = form.findChild<QComboBox*>(u"cmb_printers"_qs);
        QVERIFY(printers);
        const int at = printers->findText(u"Warehouse"_qs);
        QVERIFY(at >= 0);
        printers->setCurrentIndex(at);
        if (output == 0) {
            form.criteria().detail()->setChecked(true);
        } else if (output == 1) {
            form.receivedBox()->setChecked(true);
        } else {
            pickItems(form.criteria(), "Z1");
            form.sizeColumnsBox()->setChecked(true);
        }
        Dialogs::Script script;
        form.btnprint_Click(0);
        // The messages come first, so a failed print reports its own text and not just a wrong
        // number of jobs.
        QVERIFY2(script.messages().isEmpty(), qPrintable(script.messages().join(u'\n')));
        const QList<CupsTestServer::Job> jobs = cups.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.front().queue, u"Warehouse"_qs);
    }

private:
    // Chooses the range option of the items and enters the same number at both ends, which leaves
    // one item. "NONE" matches no item and is the way to an empty report.
    static void pickItems(OpenOrderCriteria& c, const char* item) {
        QTest::mouseClick(c.items().option(1), Qt::LeftButton);
        c.items().rangeBox(0)->setText(QString::fromLatin1(item));
        c.items().rangeBox(1)->setText(QString::fromLatin1(item));
    }

    // Builds a matrix in the by-item style and returns its number of size columns. A refused box
    // comes back as 0, which no test expects, so a refusal fails the caller's comparison.
    int build(const Selection& s, const QString& box, grid::SheetModel& sheet) {
        report::ReportReader reader(m_db.db());
        const Statement st = matrixStatement(s, m_db.db().engine());
        return buildMatrixSheet(reader, st, box, MatrixBandStyle::byItem(), sheet).value_or(0);
    }

    // Declared before m_direct: members are destroyed in reverse order, so the database outlasts
    // the table made from it.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    // Stays null unless bigCompany() finds LEDGER_BIG_COMPANY set.
    std::unique_ptr<Connection> m_big;
};

// Supplies main() with the application object the widgets need and runs the private slots. The
// .moc include after it is required because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestMatrixSheets)
#include "tst_matrixsheets.moc"
