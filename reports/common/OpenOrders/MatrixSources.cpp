/*
 * Turns a Selection into SQL text with bound values, runs it through a ReportReader and hands the
 * rows to the sheet writers. The matrix statements come from cellLines(), whose callers supply the
 * column position and its join; the shipped sheet wraps a union of open and invoice lines in an
 * outer query. Text and values grow side by side: a question mark added to the SQL needs its value
 * appended at the same place in the order, because binding goes by position. buildMatrixSheet()
 * settles the band width before it runs the statement, then feeds MatrixBands one record per call.
 */
#include "reports/common/OpenOrders/MatrixSources.h"

#include "base/DbError.h"
#include "common/ItemCopyRows.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "reports/common/OpenOrders/SizeColumnReport.h"

namespace openorders {

namespace {

// The position in this array is the value of Selection::sort, so the order here must stay that of
// the sort box entries. The range tests on sort use 6, the length of this array, and must change
// with it.
const char* const kItemColumns[] = {"uid", "uname", "pline", "style", "custom1", "custom2"};

}  // namespace

// The item range and the filter rows of the selection on the item table named.
void appendItemConditions(QString& sql, QVariantList& params, const Selection& s,
                          const report::FilterDescriptor& filter, const QString& table,
                          Connection::Engine engine) {
    // The table name is pasted into the text while the two bounds are bound. BETWEEN takes in both
    // ends, so a range from A to A picks the one item A.
    if (s.itemRange) {
        sql += QStringLiteral(" AND %1.uid BETWEEN ? AND ?").arg(table);
        params << s.itemRange->first << s.itemRange->second;
    }
    // A row for which FilterTerm::of() gives no term adds neither text nor values, which keeps the
    // placeholders and params in step.
    for (const report::FilterRow& row : s.filterRows) {
        if (const std::optional<report::FilterTerm> term =
                report::FilterTerm::of(filter, row, engine))
            term->appendTo(sql, params);
    }
}

// An index outside 0 to 5, such as the -1 of a combo box without a current entry, falls back to
// uid. Sort 3 on the table item gives "item.style".
QString sortColumn(const Selection& s, const QString& table) {
    const int sort = s.sort >= 0 && s.sort < 6 ? s.sort : 0;
    return table + u'.' + QLatin1String(kItemColumns[sort]);
}

// The join of a line to its item's cell.
QString cellJoin(const QString& lines) {
    return QStringLiteral(
               " JOIN item ON item.uid = %1.itemno AND item.itemrow = %1.rowtext AND "
               "item.itemcol = %1.coltext AND (item.itemrow <> '' OR item.itemcol <> '')")
        .arg(lines);
}

// The item number is passed as a qualified column, for example "soinvdetail.itemno", because the
// joined tables have columns of the same name.
QString copyJoin(const QString& lines) {
    return itemcopyrows::join(lines + QStringLiteral(".itemno"));
}

// cellLines() joins item and not itemcopy, so a filter column left with the itemcopy prefix would
// name a table that its FROM part lacks. The descriptor is changed as a local copy.
report::FilterDescriptor matrixItemFilter() {
    report::FilterDescriptor d = itemFilter();
    for (report::FilterField& f : d.fields)
        f.column.replace(QStringLiteral("itemcopy."), QStringLiteral("item."));
    return d;
}

namespace {

// The open lines of the selection by their cells, and for purchases the receipt lines of the
// chosen orders; `position` names the column each line goes to (by the line table's name),
// `join` the further join that gives it.
Statement cellLines(const Selection& s, Connection::Engine engine,
                    const std::function<QString(const QString&)>& position,
                    const std::function<QString(const QString&)>& join) {
    const OrderSource& src = OrderSource::of(s.kind);
    const QString h = src.header, l = src.lines;
    const bool sales = s.kind == Kind::Sales;
    const report::FilterDescriptor filter = matrixItemFilter();
    // Sales date the orders by their shipping date, purchase orders here by their orddate.
    const QString dateColumn = sales ? src.dateColumn : QStringLiteral("orddate");
    // Selected below as sortkey in both halves of the union, because the ORDER BY of a union can
    // name its result columns but not the columns of the tables inside it.
    const QString sort = sortColumn(s, QStringLiteral("item"));
    Statement st;
    // The quantity may be negative: 10 ordered and 12 shipped give -2, which lowers the total of
    // its cell. COALESCE keeps a null on one side from turning the whole difference into null. The
    // column part is 0 for these lines and 1 for receipt lines.
    st.sql = QStringLiteral(
                 "SELECT %2.itemno AS itemno, %2.rowtext AS rowtext, %4 AS colnum, "
                 "%2.coltext AS coltext, COALESCE(%2.qord, 0) - COALESCE(%2.qshp, 0) AS qty, "
                 "COALESCE(%2.unit, 0) AS unit, %3 AS sortkey, 0 AS part, %2.autonum AS autonum "
                 "FROM %1 JOIN %2 ON %2.invno = %1.invno")
                 .arg(h, l, sort, position(l)) +
             cellJoin(l) + join(l) + QStringLiteral(" WHERE %1.payflag < 2").arg(h);
    // Both adds no condition; Back asks for ordtype 1 and New for 0. The table name so can be
    // written out here because the branch runs for sales alone.
    if (sales && s.orderType != OrderType::Both) {
        st.sql += QStringLiteral(" AND so.ordtype = ?");
        st.params << (s.orderType == OrderType::Back ? 1 : 0);
    }
    appendItemConditions(st.sql, st.params, s, filter, QStringLiteral("item"), engine);
    // Kept apart from st because purchases use the same conditions twice: on the open orders and
    // again inside the subquery that picks the receipts. The values are therefore bound twice as
    // well.
    QString orders;  // the conditions on the orders whose receipts count
    QVariantList orderParams;
    if (s.orderRange) {
        orders += QStringLiteral(" AND %1.invno BETWEEN ? AND ?").arg(h);
        orderParams << s.orderRange->first << s.orderRange->second;
    }
    if (s.date) {
        orders += QStringLiteral(" AND %1.%2 %3 ?").arg(h, dateColumn, src.dateOperator);
        orderParams << *s.date;
    }
    st.sql += orders;
    st.params += orderParams;
    if (sales && !s.salesperson.trimmed().isEmpty()) {
        st.sql += QStringLiteral(" AND so.salesman = ?");
        st.params << s.salesperson;
    }
    // The second half must deliver the same nine columns in the same order as the first, since a
    // union matches columns by position and takes the names from the first half.
    if (!sales) {
        const QString r = QStringLiteral("poinvdetail");
        st.sql += QStringLiteral(
                      " UNION ALL SELECT poinvdetail.itemno, poinvdetail.rowtext, %2, "
                      "poinvdetail.coltext, COALESCE(poinvdetail.qshp, 0), "
                      "COALESCE(poinvdetail.unit, 0), %1, 1, poinvdetail.autonum FROM poinv JOIN "
                      "poinvdetail ON poinvdetail.invno = poinv.invno")
                      .arg(sort, position(r)) +
                  cellJoin(r) + join(r) + QStringLiteral(" WHERE 1 = 1");
        // A receipt reaches its order through poinv.sono. The subquery repeats the number and date
        // conditions but not the payflag test, so receipts of a chosen order count whatever its
        // payflag. Its values go in before those of the item conditions, as in the text.
        if (!orders.isEmpty()) {
            st.sql += QStringLiteral(" AND poinv.sono IN (SELECT po.invno FROM po WHERE 1 = 1") +
                      orders + u')';
            st.params += orderParams;
        }
        appendItemConditions(st.sql, st.params, s, filter, QStringLiteral("item"), engine);
    }
    // MatrixBands takes its records in sheet order, so item, row text and column number must
    // follow the sort key directly. With part and autonum, open lines come before receipts within
    // a cell and equal lines keep a fixed order.
    st.sql += QStringLiteral(" ORDER BY sortkey, itemno, rowtext, colnum, part, autonum");
    return st;
}

}  // namespace

// The item table is already joined by cellJoin(), so its colnum needs no further join.
Statement matrixStatement(const Selection& s, Connection::Engine engine) {
    return cellLines(
        s, engine, [](const QString&) { return QStringLiteral("item.colnum"); },
        [](const QString&) { return QString(); });
}

// Without byGridColumns the position comes from prtColPosition, looked up by the line's itype and
// size text. That is an inner join: a line whose pair has no row there is left out of the result.
Statement sizeColumnStatement(const Selection& s, Connection::Engine engine, bool byGridColumns) {
    if (byGridColumns)
        return matrixStatement(s, engine);
    return cellLines(
        s, engine, [](const QString&) { return QStringLiteral("prtColPosition.colpos"); },
        [](const QString& l) {
            return QStringLiteral(
                       " JOIN prtColPosition ON prtColPosition.itemtype = %1.itype AND "
                       "prtColPosition.sizename = %1.coltext")
                .arg(l);
        });
}

Statement shippedLinesStatement(const Selection& s,
                                const std::optional<std::pair<QDate, QDate>>& orderDates,
                                Connection::Engine engine) {
    Selection open = s;
    // The order conditions are appended to this statement below, so its text has to end inside the
    // WHERE part, with no ORDER BY after it.
    open.sort = -1;  // sorted after the union
    Statement st = openLinesStatement(open, engine);
    QString orders;
    QVariantList orderParams;
    if (s.orderRange) {
        orders += QStringLiteral(" AND so.invno BETWEEN ? AND ?");
        orderParams << s.orderRange->first << s.orderRange->second;
    }
    // The date range bounds both halves: appended at once to the open lines, and collected in
    // orders for the subquery that picks the invoices.
    if (orderDates) {
        const QString dates = QStringLiteral(" AND so.invdate BETWEEN ? AND ?");
        st.sql += dates;
        st.params << orderDates->first << orderDates->second;
        orders += dates;
        orderParams << orderDates->first << orderDates->second;
    }
    if (s.date) {
        orders += QStringLiteral(" AND so.orddate <= ?");
        orderParams << *s.date;
    }
    if (!s.salesperson.trimmed().isEmpty()) {
        orders += QStringLiteral(" AND so.salesman = ?");
        orderParams << s.salesperson;
    }
    // The union is wrapped as the table u so that the ORDER BY may use an expression on u.itemno,
    // which a bare union would not take.
    QString sql = QStringLiteral(
                      "SELECT u.itemno, u.custno, u.orderno, u.orderdate, u.unit, u.openqty FROM "
                      "(") +
                  st.sql +
                  QStringLiteral(
                      " UNION ALL SELECT soinvdetail.itemno AS itemno, soinv.custno AS custno, "
                      "soinv.invno AS orderno, soinv.orddate AS orderdate, "
                      "COALESCE(soinvdetail.unit, 0) AS unit, COALESCE(soinvdetail.qshp, 0) AS "
                      "openqty FROM soinv JOIN soinvdetail ON soinvdetail.invno = soinv.invno") +
                  copyJoin(QStringLiteral("soinvdetail")) + QStringLiteral(" WHERE 1 = 1");
    if (!orders.isEmpty()) {
        sql += QStringLiteral(" AND soinv.sono IN (SELECT so.invno FROM so WHERE 1 = 1") + orders +
               u')';
        // Bound after the values of the open lines and before those of the item conditions, the
        // order in which their question marks stand.
        st.params += orderParams;
    }
    appendItemConditions(sql, st.params, s, s.filter, QStringLiteral("itemcopy"), engine);
    // The item's lines latest first, then by customer; the rest only so that both engines
    // agree. The sort column is the item's chosen copy row's, read by the item number.
    sql += QStringLiteral(") u ORDER BY ");
    // Entry 0 sorts by uid, which u.itemno below already does, so it and an index out of range
    // need no extra sort column.
    if (s.sort > 0 && s.sort < 6)
        sql +=
            itemcopyrows::column(QStringLiteral("u.itemno"), QLatin1String(kItemColumns[s.sort])) +
            QStringLiteral(", ");
    sql += QStringLiteral("u.itemno, u.orderdate DESC, u.custno, u.orderno, u.openqty");
    st.sql = sql;
    return st;
}

// The descending order with LIMIT 1 makes the first row the maximum. Nulls are excluded so that
// they cannot come first on an engine that sorts them high.
int largestColumn(report::ReportReader& reader) {
    Recordset rs = reader.query(QStringLiteral(
        "SELECT colnum FROM item WHERE colnum IS NOT NULL ORDER BY colnum DESC LIMIT 1"));
    return rs.eof() ? 0 : rs.toInt(u"colnum");
}

QStringList columnTexts(report::ReportReader& reader, const QString& item, const QString& rowText) {
    // The second sort column, itemcol, gives cells that share a colnum a fixed order.
    Recordset rs = reader.query(
        QStringLiteral(
            "SELECT itemcol FROM item WHERE uid = ? AND itemrow = ? ORDER BY colnum, itemcol"),
        {item, rowText});
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(u"itemcol");
    return out;
}

std::optional<int> buildMatrixSheet(report::ReportReader& reader, const Statement& statement,
                                    const QString& columnBox, const MatrixBandStyle& style,
                                    grid::SheetModel& sheet) {
    // Decided before the query and before MatrixBands exists, so a refused column box returns with
    // the sheet as it was.
    const std::optional<int> c = MatrixBands::bandWidth(largestColumn(reader), columnBox);
    if (!c)
        return std::nullopt;
    Recordset rs = reader.query(statement.sql, statement.params);
    // The callback runs its own query on the same reader while rs is still being read. Capturing
    // reader by reference holds because bands does not outlive this function.
    MatrixBands bands(sheet, *c, style, [&reader](const QString& item, const QString& row) {
        return columnTexts(reader, item, row);
    });
    const bool customers = style.customers;
    // fill() pulls the records: each call copies the current row into r and then moves on, and
    // false at the end of the recordset stops it.
    bands.fill([&rs, customers](MatrixRecord& r) {
        if (rs.eof())
            return false;
        // The customer columns are read just for customer blocks, because the statements of
        // cellLines() do not select them.
        if (customers) {
            r.customer = rs.text(u"custno");
            r.customerName = rs.text(u"custname");
        }
        r.item = rs.text(u"itemno");
        r.rowText = rs.text(u"rowtext");
        r.column = rs.toInt(u"colnum");
        const double qty = rs.toDouble(u"qty");
        r.quantity = Money::fromDouble(qty);
        // The amount is worked out per record, from the unit value as Money and the unrounded
        // quantity: a unit of 2.50 and a quantity of 12 give 30.00.
        r.amount = Money::fromDouble(rs.toDouble(u"unit")).timesQuantity(qty);
        rs.moveNext();
        return true;
    });
    return c;
}

void buildShippedByItem(report::ReportReader& reader, const Selection& selection,
                        const std::optional<std::pair<QDate, QDate>>& orderDates,
                        grid::SheetModel& sheet) {
    const Statement st = shippedLinesStatement(selection, orderDates, reader.connection().engine());
    Recordset rs = reader.query(st.sql, st.params);
    OpenQtySheet out(sheet, OrderSource::of(Kind::Sales), selection.detail);
    out.fill(rs);
}

}  // namespace openorders
