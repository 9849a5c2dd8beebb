/*
 * Turns the open order lines of a selection into a sheet with a block of rows per item and a grand
 * total row at the end. buildOpenQtyByItem queries the lines and fill takes them one at a time,
 * starting a new block when the item number changes, so the lines of an item have to arrive next
 * to each other. Quantities and amounts are summed in Money and become text only when a total is
 * written.
 */
#include "reports/common/OpenOrders/OpenQtyByItem.h"

#include <limits>

#include "base/Dates.h"
#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/report/ReportReader.h"

namespace openorders {

namespace {

// The whole number a quantity prints as; beyond the 32-bit range the build fails.
qint64 wholeQuantity(Money quantity) {
    const double whole = Rounding::wholeHalfEven(quantity).toDouble();
    // Tested after rounding: 2147483647.5 goes to the even 2147483648 and fails, while
    // 2147483646.5 becomes 2147483646 and passes.
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        throw DbError(DbError::Kind::Other, 6, QStringLiteral("Overflow"));
    return qint64(whole);
}

QString entryText(const OpenLine& line) {
    return u'(' + line.custno + u',' + line.orderno + u',' + Dates::formatMdy(line.orderdate) +
           u',' + NumberFormat::format(line.quantity, u"") + QStringLiteral(") ");
}

}  // namespace

OpenQtySheet::OpenQtySheet(grid::SheetModel& sheet, const OrderSource& source, bool detail)
    : m_sheet(sheet), m_source(source), m_detail(detail) {}

QString OpenQtySheet::grandTotalText(const OrderSource& source) {
    return QStringLiteral("*** Grand Total") + QString(5, u' ') +
           QString(source.grandRuleLength, u'=');
}

QString OpenQtySheet::quantityText(Money quantity, bool last) {
    return NumberFormat::format(double(wholeQuantity(quantity)), last ? u"#####" : u"####0");
}

// Divides the rounded quantity, not the exact one: 30.4 becomes 30 and gives 2.5 dozen before
// formatting.
QString OpenQtySheet::dozensText(Money quantity) {
    return NumberFormat::format(double(wholeQuantity(quantity)) / 12.0, u"####0");
}

QString OpenQtySheet::amountText(Money amount) {
    return NumberFormat::format(amount, u"###,###,###.00");
}

void OpenQtySheet::advance() {
    ++m_row;
    // Keeps at least six rows below the current one: on row 95 of 100 the sheet grows to 101.
    if (m_row + 6 > m_sheet.maxRows())
        m_sheet.setMaxRows(m_row + 6);
}

void OpenQtySheet::writeTotals(int row, Money quantity, Money amount, bool last) {
    m_sheet.setText(9, row, quantityText(quantity, last));
    m_sheet.setText(10, row, dozensText(quantity));
    m_sheet.setText(11, row, amountText(amount));
}

void OpenQtySheet::fill(Recordset& rs) {
    fill([&rs](OpenLine& line) {
        if (rs.eof())
            return false;
        line.itemno = rs.text(u"itemno");
        line.custno = rs.text(u"custno");
        line.orderno = rs.text(u"orderno");
        line.orderdate = rs.date(u"orderdate");
        line.quantity = rs.toDouble(u"openqty");
        line.unit = rs.toDouble(u"unit");
        rs.moveNext();
        return true;
    });
}

void OpenQtySheet::fill(const std::function<bool(OpenLine&)>& next) {
    m_sheet.setOverflow(true);
    m_sheet.setMaxRows(0);
    m_sheet.setMaxRows(kStartRows);
    m_sheet.setMaxCols(0);
    m_sheet.setMaxCols(kColumns);
    m_sheet.setAlign(grid::Block::columns(9, kColumns), grid::CellAlign::Right);
    // The item numbers are codes, whatever their digits.
    m_sheet.setKind(grid::Block::columns(1, 1), grid::CellKind::Code);
    // The item number leads every printed page of the sheet's columns.
    m_sheet.print.keyCols = 1;
    m_row = 1;

    OpenLine line;
    bool have = next(line);
    // No lines leave the sheet set up but without a grand total row.
    if (!have)
        return;
    Money grandQuantity, grandAmount;
    while (have) {
        const int first = m_row;
        const QString item = line.itemno;
        m_sheet.setText(1, m_row, item);
        Money quantity, amount;
        QString entries;
        int count = 0;
        while (have && line.itemno == item) {
            quantity += Money::fromDouble(line.quantity);
            // Multiplied line by line, as unit may differ within an item: 3 at 2.00 and 4 at 2.50
            // make 16.00.
            amount += Money::fromDouble(line.unit).timesQuantity(line.quantity);
            if (m_detail) {
                entries += entryText(line);
                if (++count == 2) {
                    m_sheet.setText(2, m_row, entries);
                    entries.clear();
                    count = 0;
                    advance();
                }
            }
            have = next(line);
        }
        // An even number of entries leaves m_row on an unused row. Four lines from row 10 fill
        // rows 10 and 11 and stop at 12, so it steps back to 11; five lines end on row 12 with one
        // entry and stay there.
        if (m_detail) {
            if (count != 0)
                m_sheet.setText(2, m_row, entries);
            else
                --m_row;
        }
        writeTotals(first, quantity, amount, !have);
        // Adds the item's sum as it was before rounding for print, so two items of 1.5 print as 2
        // each and total 3.
        grandQuantity += quantity;
        grandAmount += amount;
        advance();
    }
    // Column 1 was set to Code for the item numbers; this cell holds a caption instead.
    m_sheet.setKind(grid::Block::cell(1, m_row), grid::CellKind::Static);
    m_sheet.setText(1, m_row, grandTotalText(m_source));
    // Printed, the grand total stays on the page of the last item's rows.
    m_sheet.setRowKeep(m_row, grid::RowKeep::WithPrevious);
    writeTotals(m_row, grandQuantity, grandAmount, true);
    if (m_source.grandBold)
        m_sheet.setBold(grid::Block{1, m_row, kColumns, m_row}, true);
}

void buildOpenQtyByItem(report::ReportReader& reader, const Selection& selection,
                        grid::SheetModel& sheet) {
    const Statement st = openLinesStatement(selection, reader.connection().engine());
    Recordset rs = reader.query(st.sql, st.params);
    OpenQtySheet out(sheet, OrderSource::of(selection.kind), selection.detail);
    out.fill(rs);
}

}  // namespace openorders
