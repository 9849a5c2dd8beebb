#include "reports/topsales/TopSales.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>
#include <vector>

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "common/ItemCopyRows.h"
#include "common/Module1.h"
#include "common/report/ReportReader.h"
#include "reports/topsales/RankingPass.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"

namespace topsales {

namespace {

using grid::Block;
using grid::CellKind;

// The grid's widths are given in twips; the sheet counts characters of its font.
constexpr double kTwipsPerChar = 90;

void setColumn(grid::SheetModel& g, int col, CellKind kind, int widthTwips = 0) {
    g.setKind(Block::columns(col, col), kind);
    if (kind == CellKind::Number)
        g.setDecimals(Block::columns(col, col), 2);
    if (widthTwips > 0)
        g.setColWidth(col, widthTwips / kTwipsPerChar);
}

// A result row in the running of the ranking: its ranking cell as the grid would hold it, read
// as a number where it is one, and its place in the result.
struct Ranked {
    QString text;
    std::optional<double> number;
    int position;  // the record set's, 1-based
};

// Whether a comes before b in the grid's descending sort: cells that are both numbers by value,
// others by their text without regard to case; equal cells keep the result's order.
bool ahead(const Ranked& a, const Ranked& b) {
    if (a.number && b.number) {
        if (*a.number != *b.number)
            return *a.number > *b.number;
    } else if (const int c = QString::compare(a.text, b.text, Qt::CaseInsensitive); c != 0) {
        return c > 0;
    }
    return a.position < b.position;
}

// Steps 5 to 7 of the cycle: the result ranked descending on the ranking cell and cut to its
// first N, as writing every row into the grid, sorting it and cutting it would leave the grid.
// The database has kept the rows that can be among them, in the grid's order of ties (rankedRows);
// the N ahead are kept while they are read (a heap whose top is the last of them), and only they
// are written into the grid, in their order.
template <typename RankText, typename Fill>
void fillRanked(grid::SheetModel& g, Recordset& rs, int n, RankText rankText, Fill fill) {
    std::priority_queue<Ranked, std::vector<Ranked>, decltype(&ahead)> kept(&ahead);
    if (n > 0) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            Ranked row;
            row.text = rankText();
            row.number = grid::readNumber(row.text);
            row.position = rs.absolutePosition();
            if (int(kept.size()) < n) {
                kept.push(std::move(row));
            } else if (ahead(row, kept.top())) {
                kept.pop();
                kept.push(std::move(row));
            }
        }
    }
    std::vector<int> order(kept.size());
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        *i = kept.top().position;
        kept.pop();
    }
    g.setMaxRows(int(order.size()));
    for (int row = 1; row <= int(order.size()); ++row) {
        rs.setAbsolutePosition(order[std::size_t(row - 1)]);
        fill(row);
    }
}

// How far below the n-th figure a row's may lie and still print as the same: a cent, and the
// last digits of a quantity printed with fifteen.
QString nearTheCut(const QString& last) {
    return QStringLiteral("%1 - 0.01 - ABS(%1) * 0.000000001").arg(last);
}

bool nearTheCut(double figure, double last) {
    return figure >= last - 0.01 - std::fabs(last) * 0.000000001;
}

// The grouped rows (a statement whose figure to rank by is rnk and whose grouping key is grp)
// ranked and cut by the database, in the order of the grouping key (an empty group first, as
// SQLite groups), which breaks the ties of the grid's sort; join is joined to the rows kept (k)
// alone. A figure that is Null ranks last (a sum of no quantity).
//  - Cut::FirstRows: the first n + 1 by the figure. When the last of them lies further below the
//    n-th than the grid's rounding reaches, the grid's first n are among them.
//  - Cut::NearTheCut: the first n, and every row whose figure is so close to the n-th's that the
//    grid may print them the same (without an n-th figure, every row).
Statement ranked(const QString& grouped, QVariantList params, const QString& columns,
                 const QString& join, int n, Cut cut) {
    Statement s;
    if (cut == Cut::FirstRows) {
        s.sql = QStringLiteral(
                    "SELECT %2 FROM (%1 ORDER BY rnk DESC NULLS LAST LIMIT ?) k%3 ORDER BY k.grp "
                    "NULLS FIRST")
                    .arg(grouped, columns, join);
        params << qMax(n, 0) + 1;
    } else {
        s.sql =
            QStringLiteral(
                "WITH g AS (%1), b AS (SELECT (SELECT t.rnk FROM g t ORDER BY t.rnk DESC "
                "NULLS LAST LIMIT 1 OFFSET ?) AS last) SELECT %2 FROM (SELECT g.* FROM g "
                "CROSS JOIN b WHERE b.last IS NULL OR g.rnk >= %4) k%3 ORDER BY k.grp NULLS FIRST")
                .arg(grouped, columns, join, nearTheCut(QStringLiteral("b.last")));
        params << qMax(n, 1) - 1;
    }
    s.params = std::move(params);
    return s;
}

// Whether the rows of Cut::FirstRows hold the grid's first n: fewer than n + 1 of them (every
// row), or the last figure far enough below the n-th (a Null figure is the least).
bool holdsTheFirst(Recordset& rs, int n) {
    if (rs.recordCount() <= n)
        return true;
    const int rank = rs.fieldIndex(u"rnk");
    std::vector<std::optional<double>> figures;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(rank);
        figures.push_back(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
    }
    // Descending, Null last: the n-th and the one after it.
    std::sort(figures.begin(), figures.end(),
              [](const auto& a, const auto& b) { return a && (!b || *a > *b); });
    const std::optional<double> last = figures[std::size_t(n - 1)];
    const std::optional<double> next = figures[std::size_t(n)];
    return last && (!next || !nearTheCut(*next, *last));
}

// The ranking's rows: the first n + 1, or, when the grid's rounding may rank another among
// them, those near the cut as well.
template <typename Make>
Recordset rankedRows(report::ReportReader& reader, int n, Make make) {
    const Statement first = make(Cut::FirstRows);
    Recordset rs = reader.query(first.sql, first.params);
    if (n <= 0 || holdsTheFirst(rs, n))
        return rs;
    const Statement near = make(Cut::NearTheCut);
    return reader.query(near.sql, near.params);
}

QString amountText(const QVariant& v) {
    return NumberFormat::format(FieldValue::toMoney(v), u"######.00");
}

}  // namespace

int topCount(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,9})"));
    const QRegularExpressionMatch m = digits.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString printTitle(const QString& firstHeading, const QString& nText) {
    const QString heading = firstHeading.toUpper();
    QString suffix = QStringLiteral(" Sales Report");
    if (heading.contains(QStringLiteral("ITEM")))
        suffix = QStringLiteral(" Sales Item Report");
    else if (heading.contains(QStringLiteral("CUSTOMER")))
        suffix = QStringLiteral(" Sales Customer Report");
    return QStringLiteral("Top ") + nText + suffix;
}

Statement itemStatement(QDate from, QDate to, Order order, Group group, int n, Cut cut) {
    const QString rank = order == Order::Amount ? QStringLiteral("COALESCE(SUM(%1extended), 0)")
                                                : QStringLiteral("SUM(%1actualqty * %1qshp)");
    QString grouped;
    if (group == Group::None) {
        grouped = QStringLiteral(
                      "SELECT itemno AS grp, SUM(extended) AS totext, SUM(actualqty * qshp) AS "
                      "totcount, %1 AS rnk FROM soinvdetail WHERE invdate BETWEEN ? AND ? GROUP "
                      "BY itemno")
                      .arg(rank.arg(QString()));
    } else {
        const QString column =
            group == Group::GroupField ? QStringLiteral("style") : QStringLiteral("pline");
        // Each line in the group of its item's chosen copy row.
        grouped = QStringLiteral(
                      "SELECT c.%1 AS grp, SUM(l.extended) AS totext, SUM(l.actualqty * l.qshp) "
                      "AS totcount, %2 AS rnk FROM soinvdetail l")
                      .arg(column, rank.arg(QStringLiteral("l."))) +
                  itemcopyrows::join(QStringLiteral("l.itemno"), QStringLiteral("c")) +
                  QStringLiteral(" WHERE l.invdate BETWEEN ? AND ? GROUP BY c.%1").arg(column);
    }
    return ranked(grouped, {from, to},
                  QStringLiteral("k.grp AS grp, k.totext AS totext, k.totcount AS totcount, k.rnk "
                                 "AS rnk"),
                  QString(), n, cut);
}

Statement customerStatement(QDate from, QDate to, int n, Cut cut) {
    // The name by the customer's key, which compares as the database compares it.
    return ranked(QStringLiteral("SELECT custno AS grp, SUM(total) AS totext, COALESCE(SUM(total), "
                                 "0) AS rnk FROM soinv WHERE invdate BETWEEN ? AND ? AND "
                                 "arinvflag = 0 GROUP BY custno"),
                  {from, to},
                  QStringLiteral("k.grp AS custno, k.totext AS totext, k.rnk AS rnk, c.uid AS "
                                 "found, c.uname AS uname"),
                  QStringLiteral(" LEFT JOIN customer c ON c.uid = k.grp"), n, cut);
}

void rankItems(grid::SheetModel& g, report::ReportReader& reader, QDate from, QDate to, Order order,
               Group group, int n) {
    g.setMaxRows(0);
    g.setMaxCols(4);
    setColumn(g, 1, CellKind::Code);
    setColumn(g, 2, CellKind::Number, 1200);
    setColumn(g, 3, CellKind::Integer);
    setColumn(g, 4, CellKind::Number);
    // The item numbers whole.
    grid::fitCodeColumn(g, 1);

    const QString first = group == Group::None         ? QStringLiteral("Item No")
                          : group == Group::GroupField ? QStringLiteral("Group Name")
                                                       : QStringLiteral("Product Line");
    // On a company file the lines are summed in one pass over their index; on the server the
    // database groups and cuts.
    const QString groupColumn = group == Group::GroupField    ? QStringLiteral("style")
                                : group == Group::ProductLine ? QStringLiteral("pline")
                                                              : QString();
    std::optional<Recordset> summed = pass::items(
        reader, from, to, order == Order::Amount ? pass::Rank::Amount : pass::Rank::Quantity, n,
        groupColumn);
    Recordset rs = summed ? std::move(*summed) : rankedRows(reader, n, [&](Cut cut) {
        return itemStatement(from, to, order, group, n, cut);
    });
    g.setText(1, 0, first);
    g.setText(2, 0, QStringLiteral("Sales Amount"));
    g.setText(3, 0, QStringLiteral("Sales Qty"));
    g.setText(4, 0, QStringLiteral("AVG Sales Price"));
    const int amountField = rs.fieldIndex(u"totext");
    const int countField = rs.fieldIndex(u"totcount");
    const auto quantityText = [&] {
        const QVariant count = rs.value(countField);
        return count.isNull() ? QString() : NumberFormat::format(count.toDouble(), u"");
    };
    const auto rankText = [&] {
        return order == Order::Amount ? amountText(rs.value(amountField)) : quantityText();
    };
    fillRanked(g, rs, n, rankText, [&](int row) {
        const QVariant count = rs.value(countField);
        const QVariant amount = rs.value(amountField);
        g.setText(1, row, Module1::nullToEmpty(rs.value(u"grp")));
        g.setText(2, row, amountText(amount));
        g.setText(3, row, quantityText());
        const double qty = count.isNull() ? 0 : count.toDouble();
        const double average = qty == 0 ? 0 : FieldValue::toMoney(amount).toDouble() / qty;
        g.setText(4, row, NumberFormat::format(average, u"###,###.00"));
    });
}

void rankCustomers(grid::SheetModel& g, report::ReportReader& reader, QDate from, QDate to, int n) {
    g.setMaxRows(0);
    g.setMaxCols(3);
    setColumn(g, 1, CellKind::Code);
    setColumn(g, 2, CellKind::Static, 2000);
    // As wide as the items' sales amounts: at the grid's own width the heading prints cut.
    setColumn(g, 3, CellKind::Number, 1200);
    // The customer numbers whole, the names giving up the room; a name the column cannot hold
    // is cut after a word and marked.
    grid::fitCodeColumn(g, 1, 2);
    g.print.markedCols = {2};
    std::optional<Recordset> summed = pass::customers(reader, from, to, n);
    Recordset rs = summed ? std::move(*summed) : rankedRows(reader, n, [&](Cut cut) {
        return customerStatement(from, to, n, cut);
    });
    g.setText(1, 0, QStringLiteral("Customer No"));
    g.setText(2, 0, QStringLiteral("Name"));
    g.setText(3, 0, QStringLiteral("Sales Amount"));
    const int amountField = rs.fieldIndex(u"totext");
    fillRanked(
        g, rs, n, [&] { return amountText(rs.value(amountField)); },
        [&](int row) {
            g.setText(1, row, Module1::nullToEmpty(rs.value(u"custno")));
            g.setText(2, row,
                      rs.value(u"found").isNull() ? QStringLiteral("** Not Found **")
                                                  : Module1::nullToEmpty(rs.value(u"uname")));
            g.setText(3, row, amountText(rs.value(u"totext")));
        });
}

}  // namespace topsales
