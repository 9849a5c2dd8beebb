#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "base/Recordset.h"
#include "reports/topsales/TopSales.h"

namespace report {
class ReportReader;
}

// The rankings of a company file summed in one pass over their covering index: its rows read
// by a statement that names the index (so that the plan holds whether the file has statistics
// or not), summed by key in a hash table, and the rows that can be among the first N given in
// the order of their key, as the grouped statement gives them on the server. The keys group
// and order as SQLite's NOCASE compares them (ASCII letters folded), Null first; a sum of no
// value is Null, and each sum adds its values in the index's order, as the engine's SUM does.
namespace topsales::pass {

// The lines of a period: item number, amount, quantity (actualqty * qshp).
Statement itemLines(QDate from, QDate to);
// The sales documents of a period: customer number, total.
Statement customerDocuments(QDate from, QDate to);

enum class Rank { Amount, Quantity };

// The period's items: grp, totext, totcount and rnk (the amount, 0 for none, or the
// quantity), the first n by rnk and every row whose figure may print as the n-th's. With a
// groupColumn of itemcopy, its groups instead: each line in the group of its item's chosen
// copy row, a line of an item without one left out. Nullopt on the server, where nothing was
// read.
std::optional<Recordset> items(report::ReportReader& reader, QDate from, QDate to, Rank rank, int n,
                               const QString& groupColumn = {});
// The period's customers likewise: custno, totext, rnk, found and uname (the customer's, Null
// for a customer number not on file).
std::optional<Recordset> customers(report::ReportReader& reader, QDate from, QDate to, int n);

}  // namespace topsales::pass
