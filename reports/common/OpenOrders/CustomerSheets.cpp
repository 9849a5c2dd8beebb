/*
 * Builds the SQL for open sales orders by customer and writes the plain sheet from it. The two
 * statements share the condition helpers but differ in joins, quantity and sort order.
 * buildOrderSheetByCustomer runs the lines statement and hands its records one at a time to
 * CustomerOrderSheet::fill, which finds its groups by comparing neighbouring records and so
 * depends on the statement's ORDER BY. m_row is the row being written; advance() moves it and
 * keeps room below. Placeholders are positional, so a condition's text and its values must be
 * appended together and in the same order.
 */
#include "reports/common/OpenOrders/CustomerSheets.h"

#include "base/NumberFormat.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/MatrixSources.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"

namespace openorders {

namespace {

// The order conditions both sheets share: the order kind, order range, date and salesperson.
void appendOrderConditions(QString& sql, QVariantList& params, const Selection& s) {
    // Both adds no condition and lists the two kinds together; otherwise ordtype is matched
    // against 1 for Back and 0 for the remaining kind.
    if (s.orderType != OrderType::Both) {
        sql += QStringLiteral(" AND so.ordtype = ?");
        params << (s.orderType == OrderType::Back ? 1 : 0);
    }
    if (s.orderRange) {
        sql += QStringLiteral(" AND so.invno BETWEEN ? AND ?");
        params << s.orderRange->first << s.orderRange->second;
    }
    // An inclusive upper limit: orders of that day and earlier pass, and no lower limit is set
    // here.
    if (s.date) {
        sql += QStringLiteral(" AND so.orddate <= ?");
        params << *s.date;
    }
    // Blanks alone count as no salesperson. The trimming serves this test only; the value is bound
    // as it stands.
    if (!s.salesperson.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND so.salesman = ?");
        params << s.salesperson;
    }
}

}  // namespace

// The conditions written here start with AND, so the statement must already have its WHERE clause
// and must join customer under that name.
void appendCustomerConditions(QString& sql, QVariantList& params, const Selection& s,
                              Connection::Engine engine) {
    if (s.customerRange) {
        sql += QStringLiteral(" AND customer.uid BETWEEN ? AND ?");
        params << s.customerRange->first << s.customerRange->second;
    }
    // Without a chosen filter the loop runs over an empty list, which is also what keeps the
    // dereference of customerFilter below valid. A row that yields no term is passed over.
    for (const report::FilterRow& row :
         s.customerFilter ? s.customerRows : QList<report::FilterRow>{}) {
        if (const std::optional<report::FilterTerm> term =
                report::FilterTerm::of(*s.customerFilter, row, engine))
            term->appendTo(sql, params);
    }
}

// The inner join on customer drops orders whose custno has no customer record. A missing quantity
// counts as 0, so 12 ordered with no shipped value gives 12 open.
Statement customerLinesStatement(const Selection& s, Connection::Engine engine) {
    Statement st;
    st.sql =
        QStringLiteral(
            "SELECT so.custno AS custno, customer.uname AS custname, customer.contact AS contact, "
            "customer.tel AS tel, so.custpo AS custpo, so.invno AS orderno, so.orddate AS "
            "orderdate, sodetail.itemno AS itemno, COALESCE(sodetail.qord, 0) - "
            "COALESCE(sodetail.qshp, 0) AS qty, COALESCE(sodetail.unit, 0) AS unit FROM so JOIN "
            "sodetail ON sodetail.invno = so.invno") +
        copyJoin(QStringLiteral("sodetail")) +
        QStringLiteral(" JOIN customer ON customer.uid = so.custno WHERE so.payflag < 2");
    appendItemConditions(st.sql, st.params, s, s.filter, QStringLiteral("itemcopy"), engine);
    appendCustomerConditions(st.sql, st.params, s, engine);
    appendOrderConditions(st.sql, st.params, s);
    // so.custno has to stay first, because fill() starts a new customer whenever the number
    // changes. Sorts 1 to 5 put their column before the item number; any other value goes straight
    // to the item number.
    st.sql += QStringLiteral(" ORDER BY so.custno, ");
    if (s.sort > 0 && s.sort < 6)
        st.sql += sortColumn(s, QStringLiteral("itemcopy")) + QStringLiteral(", ");
    st.sql += QStringLiteral("itemcopy.uid, so.orddate, so.invno, sodetail.autonum");
    return st;
}

// One record per order line and cell: rowtext names the matrix row and colnum the column. The
// quantity is the stored qremain, not ordered less shipped as in the lines statement.
Statement customerMatrixStatement(const Selection& s, Connection::Engine engine) {
    Statement st;
    st.sql = QStringLiteral(
                 "SELECT so.custno AS custno, customer.uname AS custname, sodetail.itemno AS "
                 "itemno, sodetail.rowtext AS rowtext, item.colnum AS colnum, "
                 "COALESCE(sodetail.qremain, 0) AS qty, COALESCE(sodetail.unit, 0) AS unit "
                 "FROM so JOIN sodetail ON sodetail.invno = so.invno") +
             cellJoin(QStringLiteral("sodetail")) +
             QStringLiteral(" JOIN customer ON customer.uid = so.custno WHERE so.payflag < 2");
    appendItemConditions(st.sql, st.params, s, s.filter, QStringLiteral("item"), engine);
    appendCustomerConditions(st.sql, st.params, s, engine);
    appendOrderConditions(st.sql, st.params, s);
    st.sql += QStringLiteral(" ORDER BY so.custno, ");
    if (s.sort > 0 && s.sort < 6)
        st.sql += sortColumn(s, QStringLiteral("item")) + QStringLiteral(", ");
    // A reader that gathers neighbouring records, as MatrixBands::fill does, needs the row texts
    // of an item together; sorting by them before colnum ensures that.
    st.sql += QStringLiteral("item.uid, sodetail.rowtext, item.colnum, sodetail.autonum");
    return st;
}

// The M/d pattern writes month and day without leading zeros. An invalid date gives an empty text,
// so the entry then starts with "(,".
QString CustomerOrderSheet::lineText(const CustomerLine& l) {
    return u'(' + l.orderdate.toString(QStringLiteral("M/d/yyyy")) + u',' + l.orderno + u',' +
           l.custpo + u',' + NumberFormat::format(l.quantity, u"") + u')';
}

// The label is padded to 20 characters, as in the grand total, so that the dashes and the equals
// signs start at the same position.
QString CustomerOrderSheet::customerTotalText() {
    return QStringLiteral("*** Customer Total  ") + QString(184, u'-');
}

QString CustomerOrderSheet::grandTotalText() {
    return QStringLiteral("*** Grand Total     ") + QString(158, u'=');
}

// Grows the sheet so that at least 6 rows remain after the current one: with 40 rows, reaching row
// 35 extends it to 41.
void CustomerOrderSheet::advance() {
    ++m_row;
    if (m_row + 6 > m_sheet.maxRows())
        m_sheet.setMaxRows(m_row + 6);
}

// Columns 8 to 10 hold pieces, dozens and amount; the dozens are derived from the same quantity,
// so callers pass only the two sums.
void CustomerOrderSheet::writeTotals(int row, Money quantity, Money amount) {
    m_sheet.setText(8, row, OpenQtySheet::quantityText(quantity, false));
    m_sheet.setText(9, row, OpenQtySheet::dozensText(quantity));
    m_sheet.setText(10, row, OpenQtySheet::amountText(amount));
}

void CustomerOrderSheet::fill(const std::function<bool(CustomerLine&)>& next) {
    m_sheet.setOverflow(true);
    m_sheet.setMaxRows(0);
    m_sheet.setMaxRows(kStartRows);
    m_sheet.setMaxCols(0);
    m_sheet.setMaxCols(kColumns);
    m_row = 1;
    m_sheet.setColWidth(1, 15);
    m_sheet.setColWidth(4, 15);
    m_sheet.setColWidth(5, 2);
    // Customer and item numbers and the telephone numbers are codes, whatever their digits.
    m_sheet.setKind(grid::Block::columns(1, 1), grid::CellKind::Code);
    m_sheet.setKind(grid::Block::columns(5, 5), grid::CellKind::Code);
    // The customer or item number leads every printed page of the sheet's columns.
    m_sheet.print.keyCols = 1;
    CustomerLine line;
    // Reads one record ahead; have tells whether line holds a record not yet written. Without any
    // record the loop is skipped and the sheet shows only a grand total of zero in row 1.
    bool have = next(line);
    Money grandQuantity, grandAmount;
    while (have) {
        // A copy is needed, since next() overwrites line while the group is still being compared
        // with it.
        const QString customer = line.custno;
        m_sheet.setText(1, m_row, line.custno);
        m_sheet.setText(2, m_row, line.custname);
        m_sheet.setText(4, m_row, line.contact);
        m_sheet.setText(5, m_row, line.tel);
        m_sheet.setBold(grid::Block{1, m_row, kColumns, m_row}, true);
        // Printed, the customer's heading opens the page of its first item, and a page that
        // goes on with its items begins with it again.
        m_sheet.setRowKeep(m_row, grid::RowKeep::WithNext);
        m_sheet.setRowGroupHeading(m_row, 1);
        advance();
        Money customerQuantity, customerAmount;
        while (have && line.custno == customer) {
            const QString item = line.itemno;
            m_sheet.setText(1, m_row, item);
            Money quantity, amount;
            QString text;
            int count = 0;
            // The customer is compared as well, so the same item number under the next customer
            // starts a new group.
            while (have && line.custno == customer && line.itemno == item) {
                quantity += Money::fromDouble(line.quantity);
                // The unit price becomes Money before it is multiplied, and amounts are added line
                // by line.
                amount += Money::fromDouble(line.unit).timesQuantity(line.quantity);
                text += lineText(line);
                // Two entries fill a row. With three lines, the first two go to row r and the
                // third to r + 1, where the totals follow.
                if (++count == 2) {
                    m_sheet.setText(2, m_row, text);
                    text.clear();
                    count = 0;
                    advance();
                }
                have = next(line);
            }
            // An even number of lines has already advanced past its last text, so the row steps
            // back to put the totals beside it: two lines in row r leave m_row at r + 1, and the
            // totals return to r.
            if (count != 0)
                m_sheet.setText(2, m_row, text);
            else
                --m_row;
            writeTotals(m_row, quantity, amount);
            customerQuantity += quantity;
            customerAmount += amount;
            advance();
        }
        grandQuantity += customerQuantity;
        grandAmount += customerAmount;
        // Overrides, for this one cell, the Code kind that column 1 was given above.
        m_sheet.setKind(grid::Block::cell(1, m_row), grid::CellKind::Static);
        m_sheet.setText(1, m_row, customerTotalText());
        // The totals print on the page of the rows they add up.
        m_sheet.setRowKeep(m_row, grid::RowKeep::WithPrevious);
        m_sheet.setRowGroupEnd(m_row, 1);
        writeTotals(m_row, customerQuantity, customerAmount);
        m_sheet.setBold(grid::Block{1, m_row, kColumns, m_row}, true);
        advance();
    }
    m_sheet.setKind(grid::Block::cell(1, m_row), grid::CellKind::Static);
    m_sheet.setText(1, m_row, grandTotalText());
    m_sheet.setRowKeep(m_row, grid::RowKeep::WithPrevious);
    writeTotals(m_row, grandQuantity, grandAmount);
    m_sheet.setBold(grid::Block{1, m_row, kColumns, m_row}, true);
    m_sheet.setAlign(grid::Block::columns(8, kColumns), grid::CellAlign::Right);
}

void buildOrderSheetByCustomer(report::ReportReader& reader, const Selection& selection,
                               grid::SheetModel& sheet) {
    const Statement st = customerLinesStatement(selection, reader.connection().engine());
    Recordset rs = reader.query(st.sql, st.params);
    CustomerOrderSheet out(sheet);
    // Copies the current record and then moves on, so the end test comes before any field is read
    // and an empty result gives false at once. The capture by reference holds because fill()
    // finishes before rs goes out of scope.
    out.fill([&rs](CustomerLine& l) {
        if (rs.eof())
            return false;
        l.custno = rs.text(u"custno");
        l.custname = rs.text(u"custname");
        l.contact = rs.text(u"contact");
        l.tel = rs.text(u"tel");
        l.custpo = rs.text(u"custpo");
        l.orderno = rs.text(u"orderno");
        l.orderdate = rs.date(u"orderdate");
        l.itemno = rs.text(u"itemno");
        l.quantity = rs.toDouble(u"qty");
        l.unit = rs.toDouble(u"unit");
        rs.moveNext();
        return true;
    });
}

}  // namespace openorders
