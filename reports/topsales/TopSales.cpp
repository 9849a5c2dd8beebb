#include "reports/topsales/TopSales.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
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

// Rows 1 to count sorted descending on the column, stably, as the grid's own sort orders them,
// and the first n kept. The order is found on the column's values read once, and only the rows
// kept are written again: the grid's sort would read each text at every comparison and move
// every row.
void sortCut(grid::SheetModel& g, int count, int sortCol, int n) {
    const int kept = qMax(0, qMin(count, n));
    if (count > 1 && kept > 0) {
        const auto size = std::size_t(count);
        std::vector<QString> texts(size);
        std::vector<std::optional<double>> numbers(size);
        for (int row = 1; row <= count; ++row) {
            texts[std::size_t(row - 1)] = g.text(sortCol, row);
            numbers[std::size_t(row - 1)] = grid::readNumber(texts[std::size_t(row - 1)]);
        }
        std::vector<int> order(size);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const std::optional<double>& na = numbers[std::size_t(a)];
            const std::optional<double>& nb = numbers[std::size_t(b)];
            if (na && nb)
                return *nb < *na;
            return QString::compare(texts[std::size_t(a)], texts[std::size_t(b)],
                                    Qt::CaseInsensitive) > 0;
        });
        const int cols = g.maxCols();
        std::vector<QStringList> rows;
        rows.reserve(std::size_t(kept));
        for (int i = 0; i < kept; ++i) {
            QStringList row;
            for (int col = 1; col <= cols; ++col)
                row << g.text(col, order[std::size_t(i)] + 1);
            rows.push_back(row);
        }
        for (int i = 0; i < kept; ++i)
            for (int col = 1; col <= cols; ++col)
                g.setText(col, i + 1, rows[std::size_t(i)].at(col - 1));
    }
    g.setMaxRows(kept);
}

// Steps 5 to 7 of the cycle: the result walked into rows 1.., sorted descending, cut to N.
template <typename Fill>
void fillSortCut(grid::SheetModel& g, Recordset& rs, int sortCol, int n, Fill fill) {
    int counter = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (counter > g.maxRows())
            g.setMaxRows(counter);
        fill(counter);
        ++counter;
    }
    sortCut(g, counter - 1, sortCol, n);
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
    fillSortCut(g, rs, order == Order::Amount ? 2 : 3, n, [&](int row) {
        const QVariant count = rs.value(u"totcount");
        const QVariant amount = rs.value(u"totext");
        g.setText(1, row, Module1::nullToEmpty(rs.value(u"grp")));
        g.setText(2, row, amountText(amount));
        g.setText(3, row, count.isNull() ? QString() : NumberFormat::format(count.toDouble(), u""));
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
    fillSortCut(g, rs, 3, n, [&](int row) {
        g.setText(1, row, Module1::nullToEmpty(rs.value(u"custno")));
        g.setText(2, row,
                  rs.value(u"found").isNull() ? QStringLiteral("** Not Found **")
                                              : Module1::nullToEmpty(rs.value(u"uname")));
        g.setText(3, row, amountText(rs.value(u"totext")));
    });
}

}  // namespace topsales
