#pragma once

#include <QDate>
#include <QString>

namespace grid {
class SheetModel;
}
namespace report {
class ReportReader;
}

// The top-N rankings of a period on the form's grid: the items (or their groups) by sales
// amount or quantity, and the customers by the totals of their sales documents. Each runs the
// one command cycle: the grid emptied and given its columns, one grouped query, its rows ranked
// descending on the ranking's column as the grid's sort ranks them, and the first N written into
// the grid (only they are kept while the query's rows are read).
namespace topsales {

enum class Order { Amount, Quantity };
enum class Group { None, GroupField, ProductLine };

// Throws DbError on a failing query; the grid then keeps the rows written, unsorted and uncut.
void rankItems(grid::SheetModel& grid, report::ReportReader& reader, QDate from, QDate to,
               Order order, Group group, int n);
void rankCustomers(grid::SheetModel& grid, report::ReportReader& reader, QDate from, QDate to,
                   int n);

// N as typed: its leading digits, 0 when there are none.
int topCount(const QString& text);
// "Top " + N + the suffix the first column's heading names.
QString printTitle(const QString& firstHeading, const QString& nText);

}  // namespace topsales
