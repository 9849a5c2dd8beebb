#include "reports/reorderrpt/ReorderSheet.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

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
    Recordset items = reader.query(
        QStringLiteral("SELECT DISTINCT uid, uname, stock, minstock FROM item WHERE ") + where +
            QStringLiteral(" ORDER BY uid"),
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
    bool averaged = false;
    int rows = 0;
    for (items.moveFirst(); !items.eof(); items.moveNext()) {
        const double stock = items.value(u"stock").toDouble();
        const double minstock = items.value(u"minstock").toDouble();
        const double difference = Rounding::wholeHalfEven(stock - minstock);
        if (run.limitOn && limit < difference)
            continue;
        const int r = ++rows;
        sheet.setMaxRows(r);
        const QString uid = Module1::nullToEmpty(items.value(u"uid"));
        const QString key = uid.toLower();
        sheet.setText(1, r, uid);
        sheet.setText(2, r, Module1::nullToEmpty(items.value(u"uname")));
        if (run.monthSales) {
            if (monthRow.contains(key)) {
                const auto& cells = months.cells.at(monthRow.value(key));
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
            for (int i = 0; i < 3; ++i) {
                const auto found = open[i].list->constFind(key);
                if (found == open[i].list->constEnd())
                    continue;
                sheet.setText(avgCol + 1 + i, r, plain(*found));
                totals[avgCol + 1 + i] += Money::fromDouble(*found);
                projected += open[i].sign * *found;
            }
            sheet.setText(avgCol + 4, r, plain(projected + stock));
            totals[avgCol + 4] += Money::fromDouble(projected + stock);
        }
        sheet.setText(stockCol, r, plain(stock));
        totals[stockCol] += Money::fromDouble(stock);
        sheet.setText(reorderCol, r, plain(minstock));
        sheet.setText(diffCol, r, plain(difference));
    }

    for (int r = 1; r <= rows; ++r)
        for (int c = 3; c <= last; ++c)
            if (sheet.text(c, r).isEmpty())
                sheet.setText(c, r, QStringLiteral("0"));
    const int totalRow = rows + 2;
    sheet.setMaxRows(totalRow);
    sheet.setText(1, totalRow, QStringLiteral("Total Summary : "));
    for (int c = 3; c <= last - 2; ++c) {
        if (averaged && c == avgCol)
            sheet.setText(c, totalRow,
                          NumberFormat::format(totals.at(c).toDouble() / rows, u"###,##0"));
        else
            sheet.setText(c, totalRow, whole(totals.at(c)));
    }

    sheet.setBold(grid::Block{1, totalRow, last, totalRow}, true);
    sheet.setFrozenCols(1);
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
