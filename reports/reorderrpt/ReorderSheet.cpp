#include "reports/reorderrpt/ReorderSheet.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>
#include <vector>

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "common/report/ReportReader.h"
#include "reports/common/CrossTab.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"

namespace reorder {

namespace {

constexpr int kMaxColumn = 100;

QString plain(double v) {
    return NumberFormat::format(v, u"");
}

QString whole(Money v) {
    return NumberFormat::format(v, u"###,##0");
}

// Item numbers as both engines compare them.
QString keyOf(const QVariant& v) {
    return Module1::nullToEmpty(v).toLower();
}

// One figure per item of a grouped list (itemno, sumqty).
QHash<QString, double> figures(report::ReportReader& reader, const QString& sql,
                               const QVariantList& params) {
    QHash<QString, double> out;
    Recordset rs = reader.query(sql, params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(u"sumqty");
        out[keyOf(rs.value(u"itemno"))] += v.isNull() ? 0 : v.toDouble();
    }
    return out;
}

}  // namespace

double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

void buildReorderSheet(grid::SheetModel& sheet, report::ReportReader& reader,
                       const ReorderRun& run) {
    const Connection::Engine engine = reader.connection().engine();
    const QString base =
        run.reorderAboveZero ? QStringLiteral("minstock > 0") : QStringLiteral("itemtype <> 6");
    const QString where = base + run.itemWhere;
    // One row per distinct number, name, stock and reorder point: a matrix item has a row per
    // cell (cells alike in all four share one), in the order of its cells.
    Recordset items = reader.query(
        QStringLiteral("SELECT uid, uname, stock, minstock FROM item WHERE ") + where +
            QStringLiteral(" GROUP BY uid, uname, stock, minstock ORDER BY uid, MIN(matrixseq), "
                           "stock, minstock, uname"),
        run.itemParams);
    sheet.setMaxRows(0);
    sheet.setMaxCols(0);
    sheet.setMaxCols(5);
    QList<Money> totals(kMaxColumn + 1);

    // The figures of the window: month sales pivoted by item, the open quantities.
    const int n = int(leadingNumber(run.monthsText));
    crosstab::Pivot months;
    QHash<QString, int> monthRow;
    QHash<QString, double> onSo, onPo, poCut;
    const QString itemNumbers = QStringLiteral(" IN (SELECT uid FROM item WHERE ") + where + u')';
    // The lines of the window are read by their date; each is kept when its item is selected.
    const QString selected =
        QStringLiteral(" AND EXISTS (SELECT 1 FROM item WHERE item.uid = l.itemno AND ") + where +
        u')';
    if (run.monthSales) {
        const QDate start = run.today.addMonths(-n);
        const QDate from(start.year(), start.month(), 1);
        QVariantList params{from, run.today};
        params += run.itemParams;
        const QString month = crosstab::monthKey(QStringLiteral("l.invdate"), engine);
        Recordset rs = reader.query(
            QStringLiteral("SELECT l.itemno AS rowkey, %1 AS colkey, SUM(l.qshp) AS total FROM "
                           "soinvdetail l WHERE l.invdate BETWEEN ? AND ?")
                    .arg(month) +
                selected + QStringLiteral(" GROUP BY 1, 2"),
            params);
        months = crosstab::pivotRows(rs);
        for (int i = 0; i < months.rows.size(); ++i)
            monthRow.insert(months.rows.at(i).toLower(), i);
        const QString open = QStringLiteral(
            "SELECT l.itemno AS itemno, SUM(l.qremain) AS sumqty FROM %1 l WHERE l.invdate "
            "BETWEEN ? AND ?");
        onSo = figures(
            reader,
            open.arg(QStringLiteral("sodetail")) + selected + QStringLiteral(" GROUP BY l.itemno"),
            params);
        onPo = figures(
            reader,
            open.arg(QStringLiteral("podetail")) + selected + QStringLiteral(" GROUP BY l.itemno"),
            params);
        poCut = figures(
            reader,
            QStringLiteral("SELECT d.itemno AS itemno, SUM(d.qshp) AS sumqty FROM poinv p INNER "
                           "JOIN poinvdetail d ON p.invno = d.invno WHERE p.ordstatus = 1 AND "
                           "d.itemno") +
                itemNumbers + QStringLiteral(" GROUP BY d.itemno"),
            run.itemParams);
    }
    const int m = int(months.columns.size());
    const int last = run.monthSales ? m + 10 : 5;
    if (last - 2 > kMaxColumn)
        throw std::runtime_error("Subscript out of range");
    sheet.setMaxCols(last);
    // The item numbers are codes, whatever their digits.
    sheet.setKind(grid::Block::columns(1, 1), grid::CellKind::Code);

    // Column titles, and the columns the build comes back to.
    int col = 1;
    sheet.setText(col++, 0, QStringLiteral("Item No"));
    const int descCol = col;
    sheet.setText(col++, 0, QStringLiteral("Description"));
    const int firstMonth = col;
    int avgCol = 0;
    if (run.monthSales) {
        for (const QString& title : months.columns)
            sheet.setText(col++, 0, title);
        for (const char* title : {"Avg Sales", "On S/O", "On P/O", "P/O Cut", "S/O-P/O-Stock"})
            sheet.setText(col++, 0, QString::fromLatin1(title));
        avgCol = firstMonth + m;
    }
    const int stockCol = col;
    sheet.setText(col++, 0, QStringLiteral("Stock"));
    const int reorderCol = col;
    sheet.setText(col++, 0, QStringLiteral("Reorder"));
    const int diffCol = col;
    sheet.setText(col, 0, QStringLiteral("Stock-Reorder"));

    const QString currentMonth = run.today.toString(QStringLiteral("yyyy/MM")) + " MO";
    const double limit = leadingNumber(run.limitText);

    // The rows that are listed. The figures are the item number's: they go on its first row,
    // and its projected stock counts the stock of all its rows.
    struct ItemRow {
        QString uid, uname, key;
        double stock = 0, minstock = 0, difference = 0;
    };
    std::vector<ItemRow> listed;
    QHash<QString, double> itemStock;
    for (items.moveFirst(); !items.eof(); items.moveNext()) {
        ItemRow row;
        row.stock = items.value(u"stock").toDouble();
        row.minstock = items.value(u"minstock").toDouble();
        row.difference = Rounding::wholeHalfEven(row.stock - row.minstock);
        if (run.limitOn && limit < row.difference)
            continue;
        row.uid = Module1::nullToEmpty(items.value(u"uid"));
        row.uname = Module1::nullToEmpty(items.value(u"uname"));
        row.key = keyOf(row.uid);
        itemStock[row.key] += row.stock;
        listed.push_back(std::move(row));
    }

    bool averaged = false;
    const int rows = int(listed.size());
    sheet.setMaxRows(rows);
    QSet<QString> figured;        // item numbers whose figures are on the sheet
    QList<bool> laterCell(rows);  // a further row of an item whose figures stand above
    for (int i = 0; i < rows; ++i) {
        const ItemRow& item = listed[std::size_t(i)];
        const int r = i + 1;
        sheet.setText(1, r, item.uid);
        sheet.setText(2, r, item.uname);
        if (run.monthSales && figured.contains(item.key)) {
            laterCell[i] = true;
        } else if (run.monthSales) {
            figured.insert(item.key);
            if (monthRow.contains(item.key)) {
                const auto& cells = months.cells.at(monthRow.value(item.key));
                Money sum;
                for (int k = 0; k < m; ++k) {
                    const Money v = cells.at(k).value_or(Money());
                    sheet.setText(firstMonth + k, r, whole(v));
                    totals[firstMonth + k] += v;
                    if (months.columns.at(k) != currentMonth)
                        sum += v;
                }
                if (n == 0) {
                    sheet.setText(avgCol, r, QStringLiteral(".00"));
                } else {
                    const double average = sum.toDouble() / n;
                    sheet.setText(avgCol, r, NumberFormat::format(average, u"###,##0"));
                    totals[avgCol] += Money::fromDouble(NumberFormat::roundHalfAway(average, 0));
                    averaged = true;
                }
            }
            double projected = 0;
            const struct {
                const QHash<QString, double>* list;
                int sign;
            } open[] = {{&onSo, -1}, {&onPo, 1}, {&poCut, 1}};
            for (int j = 0; j < 3; ++j) {
                const auto found = open[j].list->constFind(item.key);
                if (found == open[j].list->constEnd())
                    continue;
                sheet.setText(avgCol + 1 + j, r, plain(*found));
                totals[avgCol + 1 + j] += Money::fromDouble(*found);
                projected += open[j].sign * *found;
            }
            const double projectedStock = projected + itemStock.value(item.key);
            sheet.setText(avgCol + 4, r, plain(projectedStock));
            totals[avgCol + 4] += Money::fromDouble(projectedStock);
        }
        sheet.setText(stockCol, r, plain(item.stock));
        totals[stockCol] += Money::fromDouble(item.stock);
        sheet.setText(reorderCol, r, plain(item.minstock));
        sheet.setText(diffCol, r, plain(item.difference));
    }

    // A further cell row leaves the item's figures empty: they are the row above's.
    for (int r = 1; r <= rows; ++r)
        for (int c = 3; c <= last; ++c)
            if (sheet.text(c, r).isEmpty() && !(laterCell[r - 1] && c < stockCol))
                sheet.setText(c, r, QStringLiteral("0"));
    const int totalRow = rows + 2;
    sheet.setMaxRows(totalRow);
    sheet.setText(1, totalRow, QStringLiteral("Total Summary : "));
    // The average of the items' averages, each item counted once.
    const int itemCount = run.monthSales ? int(figured.size()) : rows;
    for (int c = 3; c <= last - 2; ++c) {
        if (averaged && c == avgCol)
            sheet.setText(c, totalRow,
                          NumberFormat::format(totals.at(c).toDouble() / itemCount, u"###,##0"));
        else
            sheet.setText(c, totalRow, whole(totals.at(c)));
    }
    // Printed, the totals stay with the last item row.
    sheet.setRowKeep(totalRow - 1, grid::RowKeep::WithPrevious);
    sheet.setRowKeep(totalRow, grid::RowKeep::WithPrevious);

    sheet.setBold(grid::Block{1, totalRow, last, totalRow}, true);
    sheet.setFrozenCols(1);
    // A sheet wider than its page prints the item's number and description on every page.
    sheet.print.keyCols = descCol;
    // Seven characters a figure, wider where the column's title needs it.
    for (int c = 1; c <= last; ++c)
        sheet.setColWidth(c, c == 1   ? 15
                             : c == 2 ? 20
                                      : qMax<qsizetype>(7, sheet.text(c, 0).size() + 1));
    // Those are the least: a column whose description, caption or figure would print cut is
    // widened to it.
    grid::ColumnFit fit(sheet);
    for (int c = 1; c <= last; ++c) {
        double needed = sheet.colWidth(c);
        for (int r = 0; r <= totalRow; ++r)
            needed = qMax(needed, fit.width(sheet.text(c, r),
                                            r == 0 ? sheet.headingsBold() : sheet.bold(c, r)));
        sheet.setColWidth(c, needed);
    }
    // The switches hide their columns; a hidden column is one of no width.
    const int hidden[] = {descCol, stockCol, reorderCol, diffCol};
    for (int i = 0; i < 4; ++i)
        if (!run.display[i])
            sheet.setColWidth(hidden[i], 0);
    sheet.setAlign(grid::Block{3, 1, last, totalRow}, grid::CellAlign::Right);
}

}  // namespace reorder
