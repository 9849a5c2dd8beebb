#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace grid {
class SheetModel;
}
namespace report {
class ReportReader;
}

// The top-N rankings of a period on the form's grid: the items (or their groups) by sales
// amount or quantity, and the customers by the totals of their sales documents. Each runs the
// one command cycle: the grid emptied and given its columns, the rows that can be among the
// first N (on a company file summed in one pass over the covering index, RankingPass.h; on the
// server one statement that groups, ranks and cuts in the database), ranked descending on the
// ranking's column as the grid's sort ranks them, and the first N written into the grid.
namespace topsales {

enum class Order { Amount, Quantity };
enum class Group { None, GroupField, ProductLine };

struct Statement {
    QString sql;
    QVariantList params;
};

// The statements of a ranking: the period's rows grouped, ranked by the ranking's figure and cut
// by the database, in the order of the grouping key (which breaks the ties of the grid's sort,
// whose figures are rounded as it prints them); a customer's name is joined only to the rows
// kept. FirstRows keeps the first N + 1; NearTheCut the first N and every row whose figure may
// print as the N-th's, for the rankings where the first do not settle the cut. Columns: grp
// (customers: custno), totext, rnk (the figure) and totcount (items) or found and uname
// (customers).
enum class Cut { FirstRows, NearTheCut };
Statement itemStatement(QDate from, QDate to, Order order, Group group, int n, Cut cut);
Statement customerStatement(QDate from, QDate to, int n, Cut cut);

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
