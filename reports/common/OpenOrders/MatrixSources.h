#pragma once

#include <QDate>
#include <QStringList>
#include <optional>
#include <utility>

#include "reports/common/OpenOrders/MatrixBands.h"
#include "reports/common/OpenOrders/OpenOrderSelection.h"

namespace report {
class ReportReader;
}

// What the matrix and the shipped or received sheets read. A matrix line counts once: it
// joins the one cell of its item that its row and column texts name (item's key), and lines of
// plain items or of cells missing from item are not read. Receipt and invoice lines join the
// open lines with UNION ALL, so that two equal lines both count.
namespace openorders {

// The item filter rows of the matrix sheets, on the columns of item.
report::FilterDescriptor matrixItemFilter();

// Pieces of the statements: the item range and filter rows of the selection on the item table
// named; the sort column of the sort entry on it; the join of a line table to its item's cell.
void appendItemConditions(QString& sql, QVariantList& params, const Selection& s,
                          const report::FilterDescriptor& filter, const QString& table,
                          Connection::Engine engine);
QString sortColumn(const Selection& s, const QString& table);
QString cellJoin(const QString& lines);
// The join of a line table to its item's chosen copy row (common/ItemCopyRows.h), so that a
// line is read once whatever copy rows its item holds.
QString copyJoin(const QString& lines);

// The open lines of the selection's orders (sales: ordered less shipped; purchases: ordered
// less received) by their cells, with itemno, rowtext, colnum, coltext, qty and unit, sorted by
// the sort column, item, row text and column number. Purchases add the receipt lines of the
// receipts made from the chosen orders (every receipt line without an order range or date), and
// compare the date with po.orddate.
Statement matrixStatement(const Selection& selection, Connection::Engine engine);

// The open lines of the selection as openLinesStatement() reads them, bounded by the order
// date range when given, plus the invoice lines of the invoices made from the orders that the
// order-level criteria choose (every invoice line without such a criterion): each with its
// customer, invoice number, the invoice's orddate and its shipped quantity.
Statement shippedLinesStatement(const Selection& selection,
                                const std::optional<std::pair<QDate, QDate>>& orderDates,
                                Connection::Engine engine);

// The largest column number of the item cells (an index read); 0 without a matrix item.
int largestColumn(report::ReportReader& reader);
// An item's column texts by its row text, in column number order.
QStringList columnTexts(report::ReportReader& reader, const QString& item, const QString& rowText);

// Fills the sheet with the matrix of the statement's records (itemno, rowtext, colnum, qty,
// unit, and custno and custname for customer blocks). Answers the band width used; nullopt
// when the column box is refused ("Rewrite Number"), the sheet then untouched.
std::optional<int> buildMatrixSheet(report::ReportReader& reader, const Statement& statement,
                                    const QString& columnBox, const MatrixBandStyle& style,
                                    grid::SheetModel& sheet);

// The open and shipped quantities by item sheet.
void buildShippedByItem(report::ReportReader& reader, const Selection& selection,
                        const std::optional<std::pair<QDate, QDate>>& orderDates,
                        grid::SheetModel& sheet);

}  // namespace openorders
