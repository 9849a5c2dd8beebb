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
#include "ui/grid/Sheet.h"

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
// Only the N rows ahead so far are kept while the result is read (a heap whose top is the last
// of them), and only they are written into the grid, in their order.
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

void rankItems(grid::SheetModel& g, report::ReportReader& reader, QDate from, QDate to, Order order,
               Group group, int n) {
    g.setMaxRows(0);
    g.setMaxCols(4);
    setColumn(g, 2, CellKind::Number, 1200);
    setColumn(g, 3, CellKind::Integer);
    setColumn(g, 4, CellKind::Number);

    QString sql;
    QString first;
    if (group == Group::None) {
        sql = QStringLiteral(
            "SELECT itemno AS grp, SUM(extended) AS totext, SUM(actualqty * qshp) AS totcount "
            "FROM soinvdetail WHERE invdate BETWEEN ? AND ? GROUP BY itemno");
        first = QStringLiteral("Item No");
    } else {
        const QString column =
            group == Group::GroupField ? QStringLiteral("style") : QStringLiteral("pline");
        // Each line in the group of its item's chosen copy row.
        sql = QStringLiteral(
                  "SELECT c.%1 AS grp, SUM(l.extended) AS totext, SUM(l.actualqty * l.qshp) AS "
                  "totcount FROM soinvdetail l")
                  .arg(column) +
              itemcopyrows::join(QStringLiteral("l.itemno"), QStringLiteral("c")) +
              QStringLiteral(" WHERE l.invdate BETWEEN ? AND ? GROUP BY c.%1").arg(column);
        first = group == Group::GroupField ? QStringLiteral("Group Name")
                                           : QStringLiteral("Product Line");
    }
    Recordset rs = reader.query(sql, {from, to});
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
    setColumn(g, 2, CellKind::Static, 2000);
    // As wide as the items' sales amounts: at the grid's own width the heading prints cut.
    setColumn(g, 3, CellKind::Number, 1200);
    // The name by the customer's key, which compares as the database compares it.
    Recordset rs = reader.query(
        QStringLiteral("SELECT s.custno AS custno, SUM(s.total) AS totext, MIN(c.uid) AS found, "
                       "MIN(c.uname) AS uname FROM soinv s LEFT JOIN customer c ON c.uid = "
                       "s.custno WHERE s.invdate BETWEEN ? AND ? AND s.arinvflag = 0 GROUP BY "
                       "s.custno"),
        {from, to});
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
