/*
 * Runs a range of reports over two small companies and checks that joining the item copy table
 * neither repeats nor loses a document line. A report's result, whether a sheet, printed pages or
 * a query, is reduced to a Totals map, and a plain SQL statement over the document lines yields
 * the map it must equal. families() pairs the two functions under a name, and the data-driven test
 * runs each pair against both databases. The two databases differ only in the copy rows of M1: one
 * row in the first, three in the second. Joining on the item number alone would count its lines
 * three times in the second, and joining on the cell would drop lines in both.
 */
#include <QMap>
#include <QTest>
#include <functional>

#include "common/report/ReportReader.h"
#include "reports/common/CrossTab.h"
#include "reports/common/ItemHistory.h"
#include "reports/common/OpenOrders/CustomerSheets.h"
#include "reports/common/OpenOrders/MatrixSources.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "reports/itemlist/ItemList.h"
#include "reports/profitrpt/ProfitPages.h"
#include "reports/soshipstatus/ShipStatusQuery.h"
#include "reports/topsales/TopSales.h"
#include "tests/reports/ListingPages.h"
#include "tests/support/TestDatabase.h"
#include "ui/grid/Sheet.h"
#include "ui/page/PageWriter.h"

// Every reader of the item copy table over a company whose matrix item has the one copy row the
// item posting adds (keyed like its first cell), and over one whose item also has the copy rows
// of two cells edited later; in both, lines stand in cells with no copy row of their own. Each
// reader's quantities and amounts per item (or per group) and its grand total equal the plain
// sums over the document lines.
namespace {

// The date range of the period reports. The orders are dated on its first day and the invoices on
// March 10, so both fall inside.
const QDate kFrom(2026, 3, 1);
const QDate kTo(2026, 3, 31);

enum class Shape { OneCopyRow, EditedCells };

// Whole pieces and whole cents, so that sums can be compared exactly, without floating-point
// remainders. Each addend is rounded by itself before it is added; the company's quantities are
// whole numbers, so nothing is lost there.
struct Sums {
    qint64 quantity = 0;
    qint64 cents = 0;
    void add(double q, double amount) {
        quantity += qRound64(q);
        cents += qRound64(amount * 100);
    }
};
// By item (or group); "*" is the grand total.
using Totals = QMap<QString, Sums>;

// Turns the totals into one line, so a failed comparison shows the figures of both sides. QMap
// sorts by key, which puts "*" before the item numbers, and cents are padded to two digits: 4105
// becomes "41.05".
QString text(const Totals& totals) {
    QStringList parts;
    for (auto it = totals.begin(); it != totals.end(); ++it)
        parts << QStringLiteral("%1 %2 %3.%4")
                     .arg(it.key())
                     .arg(it->quantity)
                     .arg(it->cents / 100)
                     .arg(it->cents % 100, 2, 10, QChar(u'0'));
    return parts.join(QStringLiteral("; "));
}

// The sums of rows (key, quantity, amount) of a statement, with their grand total.
Totals summed(Connection& c, const QString& sql, const QVariantList& params = {}) {
    // Columns are read by position, so a statement has to select key, quantity and amount in that
    // order. Rows with the same key add up, and "*" gathers them all.
    Totals out;
    Recordset rs = c.query(sql, params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const double q = rs.value(1).toDouble(), a = rs.value(2).toDouble();
        out[rs.value(0).toString()].add(q, a);
        out[QStringLiteral("*")].add(q, a);
    }
    return out;
}

// Reads a printed figure: "1,234.50" becomes 1234.5. The text is taken by value because remove()
// changes it. An empty or non-numeric text gives 0.
double number(QString t) {
    return t.remove(u',').trimmed().toDouble();
}

// A sheet's item totals (quantity and amount in the columns given on the item's rows) and its
// grand total row.
Totals sheetTotals(const grid::SheetModel& s, int qtyCol, int amountCol) {
    Totals out;
    // The item the current row belongs to. It outlives the loop step because following rows may
    // leave the first column empty.
    QString item;
    for (int r = 1; r <= s.maxRows(); ++r) {
        const QString first = s.text(1, r);
        const QString q = s.text(qtyCol, r);
        // Has to come before the general test for "***" below, which skips the other total rows;
        // in the reverse order the grand total would be skipped as well.
        if (first.startsWith(u"*** Grand Total")) {
            out[QStringLiteral("*")].add(number(q), number(s.text(amountCol, r)));
            continue;
        }
        if (first.startsWith(u"***"))
            continue;
        // A filled first column starts a new item, and a row with an empty one counts towards the
        // item above it.
        if (!first.isEmpty())
            item = first;
        // Rows without a quantity, such as headings, add nothing. The others are summed, so it
        // makes no difference over how many rows an item is spread.
        if (!q.isEmpty())
            out[item].add(number(q), number(s.text(amountCol, r)));
    }
    return out;
}

// The group each item's lines fall into: its style.
QString groupOf(const QString& item) {
    // Mirrors the styles that writeCompany() stores: "GP" for P1, while the style of M1 equals its
    // item number. A new item there with another style needs a case here.
    return item == u"P1" ? QStringLiteral("GP") : item;
}

// Turns expected item sums into group sums, keeping "*" as it is. Items that share a group are
// added together.
Totals byGroup(const Totals& items) {
    Totals out;
    for (auto it = items.begin(); it != items.end(); ++it) {
        Sums& s = out[it.key() == u"*" ? it.key() : groupOf(it.key())];
        s.quantity += it->quantity;
        s.cents += it->cents;
    }
    return out;
}

// The open quantity of a sales order line: the ordered quantity of a new order, the back-ordered
// quantity of a back order.
const char kSalesOpen[] = "CASE WHEN so.ordtype = 0 THEN sodetail.qord ELSE sodetail.qbord END";

// The plain sums over the lines.
Totals openSalesLines(Connection& c) {
    // A single arg() call fills both places marked %1, so quantity and amount use the same
    // expression. With the company below, M1 gives 2 + 7 + 4 + 3 = 16 pieces and 166.00, P1 gives
    // 5 + 1 = 6 pieces and 12.00. Closed orders fall out through payflag.
    return summed(c, QStringLiteral("SELECT sodetail.itemno, %1, sodetail.unit * (%1) FROM so "
                                    "JOIN sodetail ON sodetail.invno = so.invno WHERE "
                                    "so.payflag < 2")
                         .arg(QLatin1String(kSalesOpen)));
}
// For purchases the open quantity is ordered less received: M1 has (6 - 1) + 1 = 6 pieces at 4, or
// 24.00, and P1 has 3 pieces, or 3.00.
Totals openPurchaseLines(Connection& c) {
    return summed(
        c, QStringLiteral("SELECT podetail.itemno, podetail.qord - podetail.qshp, podetail.unit * "
                          "(podetail.qord - podetail.qshp) FROM po JOIN podetail ON podetail.invno "
                          "= po.invno WHERE po.payflag < 2"));
}
// UNION ALL is essential, since UNION drops equal rows. The open RED S line and the shipped RED M
// line of M1 both read 2 pieces and 20.00; losing one would give 18 pieces instead of 16 + 4 = 20.
Totals openAndShippedLines(Connection& c) {
    return summed(c,
                  QStringLiteral("SELECT sodetail.itemno, %1, sodetail.unit * (%1) FROM so JOIN "
                                 "sodetail ON sodetail.invno = so.invno WHERE so.payflag < 2 "
                                 "UNION ALL SELECT soinvdetail.itemno, soinvdetail.qshp, "
                                 "soinvdetail.unit * soinvdetail.qshp FROM soinv JOIN soinvdetail "
                                 "ON soinvdetail.invno = soinv.invno")
                      .arg(QLatin1String(kSalesOpen)));
}
// Unlike openSalesLines(), this takes off what has been shipped, whatever the order type. The BLUE
// M line with 4 ordered and 1 shipped counts 3 here and 4 there, so M1 comes to 15 pieces.
Totals openByCustomerLines(Connection& c) {
    return summed(
        c, QStringLiteral("SELECT sodetail.itemno, sodetail.qord - sodetail.qshp, sodetail.unit * "
                          "(sodetail.qord - sodetail.qshp) FROM so JOIN sodetail ON sodetail.invno "
                          "= so.invno WHERE so.payflag < 2"));
}
Totals statusLines(Connection& c) {
    return summed(c, QStringLiteral(
                         "SELECT 'open', sodetail.qremain, sodetail.qremain * sodetail.unit FROM "
                         "so JOIN sodetail ON sodetail.invno = so.invno WHERE so.payflag < 2 UNION "
                         "ALL SELECT 'shipped', soinvdetail.qshp, soinvdetail.extended FROM soinv "
                         "JOIN soinvdetail ON soinvdetail.invno = soinv.invno"));
}
// Table names cannot be bound as parameters, so they are put into the text, while the dates are
// bound. Sales give M1 4 pieces and 41.00, P1 4 pieces and 8.00.
Totals invoiceLines(Connection& c, const QString& header, const QString& lines) {
    return summed(c,
                  QStringLiteral("SELECT l.itemno, l.qshp * l.actualqty, l.extended FROM %1 d "
                                 "JOIN %2 l ON l.invno = d.invno WHERE d.invdate BETWEEN ? AND "
                                 "? AND l.qshp <> 0")
                      .arg(header, lines),
                  {kFrom, kTo});
}

// The readers.
openorders::Selection openSelection(openorders::Kind kind) {
    openorders::Selection s;
    s.kind = kind;
    s.filter = openorders::itemFilter();
    return s;
}

// Columns 9 and 11 hold quantity and amount on this sheet; a change to its layout has to be
// followed here.
Totals openSheet(Connection& c, openorders::Kind kind) {
    report::ReportReader reader(c);
    grid::SheetModel sheet;
    openorders::buildOpenQtyByItem(reader, openSelection(kind), sheet);
    return sheetTotals(sheet, 9, 11);
}

Totals shippedSheet(Connection& c) {
    report::ReportReader reader(c);
    grid::SheetModel sheet;
    openorders::buildShippedByItem(reader, openSelection(openorders::Kind::Sales), std::nullopt,
                                   sheet);
    return sheetTotals(sheet, 9, 11);
}

// On this sheet quantity and amount stand one column further left than on the sheets by item,
// hence 8 and 10.
Totals customerSheet(Connection& c) {
    report::ReportReader reader(c);
    grid::SheetModel sheet;
    openorders::Selection s = openSelection(openorders::Kind::Sales);
    s.sort = 2;  // by product line, read from the copy rows
    openorders::buildOrderSheetByCustomer(reader, s, sheet);
    return sheetTotals(sheet, 8, 10);
}

// The status stream with an item filter row, which reads the copy rows: "Product Line" begins
// with "P" (both items).
Totals statusStream(Connection& c) {
    shipstatus::StatusSelection s;
    s.orders.filter = openorders::itemFilter();
    // The product lines are "PL" and "PT", so the condition forces a look at the copy rows without
    // removing a line. Lines in cells that have no copy row must pass it too.
    s.orders.filterRows = {{2, 0, QStringLiteral("P"), QString()}};
    const shipstatus::Statement st = shipstatus::statusStatement(s, c.engine());
    Totals out;
    Recordset rs = c.query(st.sql, st.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString kind =
            rs.toInt(u"kind") == 0 ? QStringLiteral("open") : QStringLiteral("shipped");
        const double q = rs.toDouble(u"qty"), a = rs.toDouble(u"amount");
        out[kind].add(q, a);
        out[QStringLiteral("*")].add(q, a);
    }
    return out;
}

// A query delivers one measure, so the report runs twice and both results go into one map. "*" is
// summed here from the returned rows, so a repeated or missing row shows in it as well.
Totals crossTab(Connection& c, crosstab::Kind kind, crosstab::RowKey row) {
    Totals out;
    for (const crosstab::Measure m : {crosstab::Measure::Quantity, crosstab::Measure::Amount}) {
        crosstab::Selection s;
        s.kind = kind;
        s.measure = m;
        s.from = kFrom;
        s.to = kTo;
        s.row = row;
        s.column = crosstab::ColumnKey::Year;
        // Both items satisfy this pattern; it is there to bring the copy table into the query, not
        // to narrow the result.
        s.itemWhere = QStringLiteral(" AND itemcopy.pline LIKE ?");
        s.itemParams = {QStringLiteral("P%")};
        const crosstab::GroupedQuery q = crosstab::groupedQuery(s, c.engine());
        Recordset rs = c.query(q.sql, q.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const double v = rs.value(u"total").toDouble();
            for (const QString& key : {rs.value(u"rowkey").toString(), QStringLiteral("*")}) {
                // The other half of the pair is added as 0, so the quantity run leaves the cents
                // alone and the amount run leaves the pieces alone.
                if (m == crosstab::Measure::Quantity)
                    out[key].add(v, 0);
                else
                    out[key].add(0, v);
            }
        }
    }
    return out;
}

// The same pattern on the product line makes this summary depend on the copy rows while keeping
// both items.
Totals itemHistory(Connection& c, const itemhistory::ItemHistoryKind& kind) {
    itemhistory::ItemHistoryRun run;
    run.from = kFrom;
    run.to = kTo;
    run.itemWhere = QStringLiteral(" AND itemcopy.pline LIKE ?");
    run.itemParams = {QStringLiteral("P%")};
    const itemhistory::ItemHistoryQuery q = itemhistory::summaryQuery(kind, run);
    Totals out;
    Recordset rs = c.query(q.sql, q.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const double qty = rs.toDouble(u"sumqty"), a = rs.toDouble(u"sumamount");
        out[rs.text(u"itemno")].add(qty, a);
        out[QStringLiteral("*")].add(qty, a);
    }
    return out;
}

Totals topSalesByGroup(Connection& c) {
    report::ReportReader reader(c);
    grid::SheetModel g;
    topsales::rankItems(g, reader, kFrom, kTo, topsales::Order::Amount, topsales::Group::GroupField,
                        10);
    Totals out;
    for (int r = 1; r <= g.maxRows(); ++r) {
        // Column 2 holds the amount; a row without one is no ranked entry and must not create a
        // key.
        if (g.text(2, r).isEmpty())
            continue;
        const double q = number(g.text(3, r)), a = number(g.text(2, r));
        out[g.text(1, r)].add(q, a);
        out[QStringLiteral("*")].add(q, a);
    }
    return out;
}

// Reads the figures back from the finished pages, so the item lines and the grand total line are
// checked as printed.
Totals profitPages(Connection& c) {
    page::PageWriter w;
    w.startDoc();
    {
        // The reader lives only inside this block and is gone before the document is ended.
        report::ReportReader reader(c);
        profit::ProfitRun run;
        run.from = kFrom;
        run.to = kTo;
        profit::writeProfit(w, reader, run);
    }
    w.endDoc();
    Totals out;
    for (int p = 1; p <= w.pageCount(); ++p)
        for (const QString& row : listingpages::rows(*w.document(), p)) {
            const QStringList f = row.split(u'|');
            // The grand total line has its amount in field 2, an item line in field 3. Item lines
            // are recognised by having exactly nine fields, so a column added to the report would
            // make them vanish from the result.
            if (f.value(0) == u"** Grand Total")
                out[QStringLiteral("*")].add(number(f.value(1)), number(f.value(2)));
            else if (f.size() == 9)
                out[f.value(0)].add(number(f.value(1)), number(f.value(3)));
        }
    return out;
}

// Amounts are computed as unit times quantity instead of being read from the stored extended
// amount. Both agree here because the invoice lines are written with that product: M1 4 pieces and
// 41.00, P1 4 pieces and 8.00.
Totals profitLines(Connection& c) {
    return summed(c,
                  QStringLiteral("SELECT l.itemno, l.qshp, l.unit * l.qshp FROM soinv d JOIN "
                                 "soinvdetail l ON l.invno = d.invno WHERE d.invdate BETWEEN ? "
                                 "AND ?"),
                  {kFrom, kTo});
}

// Only the number of listed items matters, so it travels as a quantity under the key "items", with
// an amount of 0. itemNumbers() must use the same key for the texts to match.
Totals itemListCount(Connection& c) {
    page::PageWriter w;
    w.startDoc();
    report::ReportReader reader(c);
    const std::int64_t listed = itemlist::printItemList(w, reader, {});
    w.endDoc();
    Totals out;
    out[QStringLiteral("items")].add(double(listed), 0);
    return out;
}

// Counting distinct numbers gives 2 in both companies, although the copy table holds two rows in
// one and four in the other.
Totals itemNumbers(Connection& c) {
    Totals out;
    out[QStringLiteral("items")].add(
        c.query("SELECT COUNT(DISTINCT uid) AS n FROM itemcopy").value(0).toDouble(), 0);
    return out;
}

// A report and the plain sums it must equal. Both functions get the same connection and must use
// the same keys.
struct Family {
    std::function<Totals(Connection&)> reader;
    std::function<Totals(Connection&)> lines;
};

const QMap<QString, Family>& families() {
    using openorders::Kind;
    // Built on the first call and kept, so callers share one map. Adding a report here is enough
    // to have it tested with both companies.
    static const QMap<QString, Family> f{
        {"open sales orders by item",
         {[](Connection& c) { return openSheet(c, Kind::Sales); }, openSalesLines}},
        {"open purchase orders by item",
         {[](Connection& c) { return openSheet(c, Kind::Purchase); }, openPurchaseLines}},
        {"open and shipped by item", {shippedSheet, openAndShippedLines}},
        {"open sales orders by customer", {customerSheet, openByCustomerLines}},
        {"order and shipping status", {statusStream, statusLines}},
        {"sales by period",
         {[](Connection& c) { return crossTab(c, crosstab::Kind::Sales, crosstab::RowKey::Item); },
          [](Connection& c) { return invoiceLines(c, "soinv", "soinvdetail"); }}},
        {"sales by period and group",
         {[](Connection& c) { return crossTab(c, crosstab::Kind::Sales, crosstab::RowKey::Group); },
          [](Connection& c) { return byGroup(invoiceLines(c, "soinv", "soinvdetail")); }}},
        {"purchases by period",
         {[](Connection& c) {
              return crossTab(c, crosstab::Kind::Purchases, crosstab::RowKey::Item);
          },
          [](Connection& c) { return invoiceLines(c, "poinv", "poinvdetail"); }}},
        {"sales by item",
         {[](Connection& c) { return itemHistory(c, itemhistory::salesKind()); },
          [](Connection& c) { return invoiceLines(c, "soinv", "soinvdetail"); }}},
        {"purchases by item",
         {[](Connection& c) { return itemHistory(c, itemhistory::purchaseKind()); },
          [](Connection& c) { return invoiceLines(c, "poinv", "poinvdetail"); }}},
        {"top sales by group",
         {topSalesByGroup,
          [](Connection& c) { return byGroup(invoiceLines(c, "soinv", "soinvdetail")); }}},
        {"sales profit", {profitPages, profitLines}},
        {"item list", {itemListCount, itemNumbers}},
    };
    return f;
}

// The company: a plain item P1 and a 2 x 3 matrix item M1, open and closed sales and purchase
// orders, a sales invoice and a receipt, lines in every kind of cell.
void writeCompany(Connection& c, Shape shape) {
    c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'First'), ('C2', 'Second')");
    c.execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor')");
    c.execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, pline, style, itemtype) VALUES "
        "('P1', '', '', 'Plain', 'PL', 'GP', 0)");
    // Runs on over both rows of the matrix; the remainder by 3 restarts the column number. BLUE S
    // is reached with 3, and 3 % 3 + 1 = 1, the same column as RED S.
    int colnum = 0;
    for (const char* row : {"RED", "BLUE"})
        for (const char* col : {"S", "M", "L"})
            c.execute(
                "INSERT INTO item (uid, itemrow, itemcol, uname, pline, style, itemtype, "
                "colnum) VALUES ('M1', ?, ?, 'Tee', 'PT', 'M1', 2, ?)",
                {row, col, colnum++ % 3 + 1});
    const auto copy = [&c](const QString& uid, const QString& row, const QString& col,
                           const QString& name, const QString& pline, const QString& style,
                           int type, double cost) {
        c.execute(
            "INSERT INTO itemcopy (uid, itemrow, itemcol, uname, pline, style, itemtype, "
            "cost) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {uid, row, col, name, pline, style, type, cost});
    };
    copy("P1", "", "", "Plain", "PL", "GP", 0, 1);
    // The matrix item's copy row as the item was added: its first cell's.
    copy("M1", "RED", "S", "Tee", "PT", "M1", 2, 3);
    // M1 now has three copy rows. RED M, BLUE S and BLUE L still have none, so the lines in those
    // cells test the missing case in this company too.
    if (shape == Shape::EditedCells) {
        // Two cells edited later, each given a copy row of its own.
        copy("M1", "BLUE", "M", "Tee", "PT", "M1", 2, 3);
        copy("M1", "RED", "L", "Tee", "PT", "M1", 2, 3);
    }

    // One counter serves the sales, purchase and invoice lines, so no number occurs twice, even
    // across tables. The lambdas below capture it by reference.
    int autonum = 0;
    const auto order = [&](const QString& no, const QString& cust, int type, int payflag) {
        c.execute(
            "INSERT INTO so (invno, custno, invdate, orddate, ordtype, payflag) VALUES (?, "
            "?, ?, ?, ?, ?)",
            {no, cust, kFrom, kFrom, type, payflag});
    };
    const auto orderLine = [&](const QString& no, const QString& item, const QString& row,
                               const QString& col, double qord, double qbord, double qshp,
                               double unit) {
        // The remaining quantity is derived as ordered less shipped, which keeps the status
        // report's source consistent with the other columns.
        c.execute(
            "INSERT INTO sodetail (autonum, invno, itemno, rowtext, coltext, qord, qbord, "
            "qshp, qremain, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QString::number(++autonum), no, item, row, col, qord, qbord, qshp, qord - qshp, unit});
    };
    order("SO1", "C1", 0, 0);
    orderLine("SO1", "P1", "", "", 5, 0, 0, 2);
    orderLine("SO1", "M1", "RED", "S", 2, 0, 0, 10);   // the first cell
    orderLine("SO1", "M1", "BLUE", "L", 7, 0, 0, 10);  // a cell with no copy row
    orderLine("SO1", "M1", "BLUE", "M", 4, 0, 1, 10);  // an edited cell
    // A back order, still open with a payflag of 1. Its lines count by the back-ordered quantity
    // in openSalesLines(): 1 for P1, although 2 were ordered.
    order("SO2", "C2", 1, 1);
    orderLine("SO2", "M1", "RED", "L", 3, 3, 0, 12);
    orderLine("SO2", "P1", "", "", 2, 1, 1, 2);
    // The quantity of 100 makes it plain in the totals if a closed order slips into an open
    // report.
    order("SO3", "C1", 0, 2);  // closed
    orderLine("SO3", "M1", "RED", "S", 100, 0, 0, 10);

    // PO2 carries a payflag of 3 and so counts as closed: its 50 pieces must not appear among the
    // open purchases.
    c.execute(
        "INSERT INTO po (invno, custno, invdate, orddate, payflag) VALUES ('PO1', 'V1', ?, "
        "?, 0), ('PO2', 'V1', ?, ?, 3)",
        {kFrom, kFrom, kFrom, kFrom});
    const auto poLine = [&](const QString& no, const QString& item, const QString& row,
                            const QString& col, double qord, double qshp, double unit) {
        c.execute(
            "INSERT INTO podetail (autonum, invno, itemno, rowtext, coltext, qord, qshp, "
            "unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {QString::number(++autonum), no, item, row, col, qord, qshp, unit});
    };
    // Partly received: 6 ordered less 1 shipped leaves 5 open.
    poLine("PO1", "M1", "BLUE", "S", 6, 1, 4);
    poLine("PO1", "M1", "RED", "S", 1, 0, 4);
    poLine("PO1", "P1", "", "", 3, 0, 1);
    poLine("PO2", "M1", "RED", "S", 50, 0, 4);

    const QDate shipped(2026, 3, 10);
    c.execute(
        "INSERT INTO soinv (invno, custno, sono, invdate, orddate, type, balance) VALUES "
        "('N1', 'C1', 'SO1', ?, ?, 'INV', 0)",
        {shipped, kFrom});
    c.execute(
        "INSERT INTO poinv (invno, custno, sono, invdate, type) VALUES ('R1', 'V1', 'PO1', "
        "?, 'INV')",
        {shipped});
    const auto invoiceLine = [&](const QString& table, const QString& no, const QString& item,
                                 const QString& row, const QString& col, double qshp, double unit) {
        // The actualqty column is set to 1, so quantity times actualqty equals the shipped
        // quantity, and the extended amount is quantity times unit.
        c.execute(
            QStringLiteral("INSERT INTO %1 (autonum, invno, itemno, rowtext, coltext, "
                           "invdate, qshp, actualqty, unit, extended, cost) VALUES (?, ?, "
                           "?, ?, ?, ?, ?, 1, ?, ?, 1)")
                .arg(table),
            {QString::number(++autonum), no, item, row, col, shipped, qshp, unit, qshp * unit});
    };
    // RED M has no copy row in either company, BLUE M has one only in the second, and RED S has
    // one in both, so the three sales lines of M1 cover each case.
    invoiceLine("soinvdetail", "N1", "M1", "RED", "M", 2, 10);
    invoiceLine("soinvdetail", "N1", "M1", "BLUE", "M", 1, 10);
    invoiceLine("soinvdetail", "N1", "M1", "RED", "S", 1, 11);
    invoiceLine("soinvdetail", "N1", "P1", "", "", 4, 2);
    invoiceLine("poinvdetail", "R1", "M1", "BLUE", "L", 5, 4);
    invoiceLine("poinvdetail", "R1", "M1", "BLUE", "M", 1, 4);
    invoiceLine("poinvdetail", "R1", "P1", "", "", 2, 1);
}

}  // namespace

// Makes the enum usable in addColumn() and QFETCH. The macro has to stand outside any namespace,
// hence its place after the closing brace.
Q_DECLARE_METATYPE(Shape)

class TestItemCopyRows : public QObject {
    Q_OBJECT

private slots:
    // Both companies are written once and shared by the tests below; a test that changed them
    // would shift the sums for those after it.
    void initTestCase() {
        writeCompany(m_oneRow.db(), Shape::OneCopyRow);
        writeCompany(m_edited.db(), Shape::EditedCells);
    }

    void eachLineCountsOnce_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<Shape>("shape");
        // Combines each family with both shapes. The names come from the map itself, so the lookup
        // in the test always finds its entry.
        for (const QString& family : families().keys()) {
            QTest::newRow(qPrintable(family + QStringLiteral(", one copy row")))
                << family << Shape::OneCopyRow;
            QTest::newRow(qPrintable(family + QStringLiteral(", edited cells")))
                << family << Shape::EditedCells;
        }
    }
    void eachLineCountsOnce() {
        QFETCH(QString, family);
        QFETCH(Shape, shape);
        Connection& c = shape == Shape::OneCopyRow ? m_oneRow.db() : m_edited.db();
        // value() returns a copy, and binding it to a const reference keeps that copy alive until
        // the end of the function.
        const Family& f = families().value(family);
        const Totals expected = f.lines(c);
        // Without this check, a company with no lines would let two empty texts compare as equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(text(f.reader(c)), text(expected));
    }

    // The items the matrix item's lines fall under: one row per item number, whatever copy rows
    // it holds, its columns those of its one chosen row.
    void oneRowPerItemNumber_data() {
        QTest::addColumn<Shape>("shape");
        QTest::newRow("one copy row") << Shape::OneCopyRow;
        QTest::newRow("edited cells") << Shape::EditedCells;
    }
    // Runs the purchase summary without an item condition. M1 was received in BLUE L and BLUE M,
    // yet must come out as one row in both companies, with its copy row found and its name filled
    // in.
    void oneRowPerItemNumber() {
        QFETCH(Shape, shape);
        Connection& c = shape == Shape::OneCopyRow ? m_oneRow.db() : m_edited.db();
        itemhistory::ItemHistoryRun run;
        run.from = kFrom;
        run.to = kTo;
        const itemhistory::ItemHistoryQuery q =
            itemhistory::summaryQuery(itemhistory::purchaseKind(), run);
        Recordset rs = c.query(q.sql, q.params);
        QStringList items;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            items << QStringLiteral("%1 %2 %3 %4")
                         .arg(rs.text(u"itemno"), rs.value(u"ifound").toString(), rs.text(u"iname"),
                              rs.text(u"igroup"));
        // The last field is empty for both items, which leaves the space at the end of each text.
        QCOMPARE(items, (QStringList{"M1 1 Tee ", "P1 1 Plain "}));
    }

private:
    TestDatabase m_oneRow;
    TestDatabase m_edited;
};

QTEST_MAIN(TestItemCopyRows)
#include "tst_itemcopyrows.moc"
