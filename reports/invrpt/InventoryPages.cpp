/*
 * Writes the body of the inventory list to a page writer, either as stock stands now or rolled
 * back to a past date. The current list reads its items into memory, groups them when a group
 * field is chosen, and queues headings, rows and totals on a page flow. The dated list first sums
 * the movements after the date per item cell, then applies them to present stock row by row. Both
 * share the column formats, the cell order and the grand totals, so headings, rows and totals have
 * to change together. The closing block is queued after the last row and the flow is flushed at
 * the end.
 */
#include "reports/invrpt/InventoryPages.h"

#include <algorithm>
#include <cmath>

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/PageParts.h"
#include "ui/page/PageWriter.h"

namespace inventory {

namespace {

// Both formats add up to the same width, 10500, so the table keeps its overall size with or
// without the two cost columns. The number of columns has to match the cells built for each row:
// four, or six with stock value.
const QString kFourColumns = QStringLiteral("=<2500|<4500|>1500|>2000;");
const QString kSixColumns = QStringLiteral("=<2300|<3800|>900|>1300|>900|>1300;");
// Indexed by the run's group index, where 0 means no grouping. The names are joined into the SQL
// as text, so they have to stay fixed column names and not come from input.
const QString kGroupColumns[] = {QString(), QStringLiteral("pline"), QStringLiteral("style"),
                                 QStringLiteral("custom1"), QStringLiteral("custom2")};

QString money(Money v) {
    return NumberFormat::format(v, u"###,###.00");
}

// Strips trailing white space only, so group keys that differ just in padding fall together, while
// leading spaces still tell keys apart.
QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// One item cell held in memory, because the grouped list has to be sorted again after the query.
// The key stays empty when there is no grouping.
struct ItemRow {
    QString uid;
    QString uidcopy;
    QString description;
    double stock = 0;
    double price = 0;
    Money unitCost;
    QString key;  // the group key
};

// Needs both avecost and cost in the query's column list, whichever of them the run uses.
Money unitCost(const Recordset& rs, Cost cost) {
    return FieldValue::toMoney(rs.value(cost == Cost::Average ? u"avecost" : u"cost"));
}

// The quantity is summed as Money too, so stock goes through Money::fromDouble before it is added.
// The value only grows when the run shows stock value.
struct Totals {
    Money stock;
    Money value;
};

// The order and number of cells follow the heading rows. The value is passed in even when it is
// not printed.
QString rowText(const InventoryRun& run, const ItemRow& item, const QString& priceCell,
                Money value) {
    QStringList cells{item.uid, item.description, signedStock(item.stock), priceCell};
    if (run.stockValue)
        cells << money(item.unitCost) << money(value);
    return report::tableRowText(cells);
}

// Expects bold to be on already and leaves it off for whatever is written next.
void grandTotals(page::PageWriter& w, const InventoryRun& run, const Totals& t) {
    if (run.stockValue) {
        w.paragraph(QStringLiteral(" Total Stock (ALL)           : ") +
                    NumberFormat::format(t.stock, u"###,##0"));
        w.paragraph(QStringLiteral(" Total Stock Value (ALL) : ") + money(t.value) + u'\r');
    } else {
        w.paragraph(QStringLiteral(" Total Stock (ALL) : ") +
                    NumberFormat::format(t.stock, u"###,##0"));
    }
    w.setFontBold(false);
}

QString groupTotalText(const InventoryRun& run, const QString& key, const Totals& group) {
    QString text = QStringLiteral(" Group Total(") + key + QStringLiteral(") : ") +
                   NumberFormat::format(group.stock, u"###,##0");
    if (run.stockValue)
        text += QStringLiteral("     Total Stock Value : ") + money(group.value);
    return text;
}

}  // namespace

QString signedStock(double stock) {
    const QString digits = NumberFormat::format(std::fabs(stock), u"");
    return (stock < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

// Uses the same column formats as the rows, which keeps the captions above their cells.
QList<report::PageHeader::HeadingRow> headingRows(const InventoryRun& run) {
    if (!run.stockValue)
        return {{kFourColumns, QStringLiteral("Item No.|Description|Stock|Price ;")}};
    return {{kSixColumns,
             run.cost == Cost::Average
                 ? QStringLiteral("Item No.|Description|Stock|Price|Ave Cost|Stock Value ;")
                 : QStringLiteral("Item No.|Description|Stock|Price|Cost|Stock Value ;")}};
}

// The dated list prints no price, but the column stays with an empty caption so that the widths
// and the cell positions are unchanged.
QList<report::PageHeader::HeadingRow> asOfHeadingRows(const InventoryRun& run) {
    if (!run.stockValue)
        return {{kFourColumns, QStringLiteral("Item No.|Description|Stock| ;")}};
    return {{kSixColumns, run.cost == Cost::Average
                              ? QStringLiteral("Item No.|Description|Stock||Ave Cost|Stock Value ;")
                              : QStringLiteral("Item No.|Description|Stock||Cost|Stock Value ;")}};
}

void writeCurrent(page::PageWriter& w, report::ReportReader& reader, const InventoryRun& run) {
    // Clamped to 0 to 4 so that an index out of range cannot read past the column names.
    const int group = qBound(0, run.groupIndex, 4);
    QString sql =
        QStringLiteral("SELECT uid, uidcopy, uname, itemrow, itemcol, stock, price, avecost, cost");
    if (group > 0)
        sql += QStringLiteral(", ") + kGroupColumns[group] + QStringLiteral(" AS grp");
    sql += run.stockAboveZero ? QStringLiteral(" FROM item WHERE stock > 0")
                              : QStringLiteral(" FROM item WHERE itemtype <> 6");
    // The WHERE clause already holds a condition here, so the run's own filter must be empty or
    // start with its connective, such as AND. Its placeholders are the only ones in the statement,
    // so the parameters follow their order.
    sql += run.itemWhere + QStringLiteral(" ORDER BY uidcopy, uid, itemrow, itemcol");
    Recordset rs = reader.query(sql, run.itemParams);
    QList<ItemRow> items;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ItemRow item;
        item.uid = Module1::nullToEmpty(rs.value(u"uid"));
        item.uidcopy = Module1::nullToEmpty(rs.value(u"uidcopy"));
        item.description = Module1::nullToEmpty(rs.value(u"uname"));
        const QString row = Module1::nullToEmpty(rs.value(u"itemrow"));
        const QString col = Module1::nullToEmpty(rs.value(u"itemcol"));
        // An item with a row or a column shows them after its name: row RED and column M give "  (
        // RED  M )". An item with neither keeps its plain name.
        if (!row.isEmpty() || !col.isEmpty())
            item.description +=
                QStringLiteral("  ( ") + row + QStringLiteral("  ") + col + QStringLiteral(" )");
        item.stock = rs.value(u"stock").toDouble();
        item.price = rs.value(u"price").toDouble();
        item.unitCost = unitCost(rs, run.cost);
        if (group > 0)
            item.key = trimmedRight(Module1::nullToEmpty(rs.value(u"grp")));
        items.append(item);
    }

    const QString format = run.stockValue ? kSixColumns : kFourColumns;
    report::PageFlow flow(w);
    Totals total;
    // Adds the item to the grand total and, when given, to its group's sums, then queues its table
    // row. Negative stock lowers both: a unit cost of 2.50 with stock -2 takes 5.00 off the value.
    const auto addRow = [&](const ItemRow& item, Totals* groupSums) {
        const Money value = item.unitCost.timesQuantity(item.stock);
        total.stock += Money::fromDouble(item.stock);
        if (run.stockValue)
            total.value += value;
        if (groupSums) {
            groupSums->stock += Money::fromDouble(item.stock);
            if (run.stockValue)
                groupSums->value += value;
        }
        flow.row([format,
                  row = rowText(run, item, NumberFormat::format(item.price, u"###,###.00"), value)](
                     page::PageWriter& w) { w.addTable(format, {}, row); });
    };
    // Copies the totals when it is called, so it must run after the last item has been added.
    const auto closeList = [&] {
        flow.closing([run, total, grouped = group > 0](page::PageWriter& w) {
            // The last group total leaves bold on, so it is turned off before the rule is drawn.
            if (grouped)
                w.setFontBold(false);
            report::pageRule(w);
            w.paragraph();
            w.setFontBold(true);
            grandTotals(w, run, total);
        });
        flow.flush();
    };

    if (group == 0) {
        for (const ItemRow& item : items)
            addRow(item, nullptr);
        closeList();
        return;
    }

    // Groups as the database compares their keys (without regard to case), then the sort key.
    std::stable_sort(items.begin(), items.end(), [](const ItemRow& a, const ItemRow& b) {
        // The comparison ignores case just as the group change test below does; if the two
        // differed, one group could be split into several. The sort is stable, so items equal in
        // both keys keep the query's order by uid, row and column.
        if (const int c = a.key.compare(b.key, Qt::CaseInsensitive))
            return c < 0;
        return a.uidcopy.compare(b.uidcopy, Qt::CaseInsensitive) < 0;
    });
    const bool multi = run.sideBySide;
    // A group's total closes its items: in the side-by-side list it ends their line first.
    const auto groupTotal = [&](const QString& key, const Totals& sums, bool last) {
        // The text is built at the call and not when the block is written, because the caller
        // clears the sums straight afterwards.
        flow.closing([text = groupTotalText(run, key, sums), multi, last](page::PageWriter& w) {
            if (multi)
                w.text(QStringLiteral("\r"));
            w.setFontBold(true);
            w.paragraph(text);
            // After the last group the grand total draws the rule and the blank line itself, so
            // they are left out here.
            if (last)
                return;
            report::pageRule(w);
            w.paragraph();
        });
    };
    // Only the first heading turns bold on, since later ones follow a group total that left it on.
    // Each heading ends with bold off and size 8 for the rows.
    const auto groupHeading = [&](const QString& key, bool first) {
        flow.heading([key, first](page::PageWriter& w) {
            if (first)
                w.setFontBold(true);
            w.setFontSize(10);
            w.paragraph(QStringLiteral(" Group Field: ") + key);
            w.setFontSize(8);
            if (first) {
                w.setFontBold(false);
                w.paragraph();
            } else {
                w.paragraph();
                w.setFontBold(false);
            }
        });
    };
    QString previous;
    Totals groupSums;
    if (!items.isEmpty()) {
        previous = items.first().key;
        groupHeading(previous, true);
    }
    for (const ItemRow& item : items) {
        // The old group is closed with its sums before they are cleared. Keys A, A, B with stock
        // 2, 3, 4 give a total of 5 for A when B arrives, 4 for B after the loop, and 9 overall.
        if (item.key.compare(previous, Qt::CaseInsensitive) != 0) {
            groupTotal(previous, groupSums, false);
            previous = item.key;
            groupSums = {};
            groupHeading(previous, false);
        }
        if (!multi) {
            addRow(item, &groupSums);
            continue;
        }
        // The side-by-side list does not go through addRow, so the same sums are kept here; a
        // change to one has to be made in the other.
        const Money value = item.unitCost.timesQuantity(item.stock);
        if (run.stockValue) {
            groupSums.value += value;
            total.value += value;
        }
        total.stock += Money::fromDouble(item.stock);
        groupSums.stock += Money::fromDouble(item.stock);
        // Written as running text and not as a paragraph, so items follow one another on the line,
        // as in "A100(5)   ", until the group total ends it.
        flow.row([text = item.uid + u'(' + NumberFormat::format(item.stock, u"") +
                         QStringLiteral(")   ")](page::PageWriter& w) {
            w.setMarginLeft(530);
            w.setMarginRight(530);
            w.text(text);
            w.setMarginLeft(480);
            w.setMarginRight(480);
        });
    }
    // The loop closes a group only when the next one starts, so the last is closed here. With no
    // items this still writes a total, with an empty key.
    groupTotal(previous, groupSums, true);
    closeList();
}

// The separator keeps the parts apart, so item A1 with row 2 and item A with row 12 get different
// keys. Lower case makes the match ignore case; movements and items must both build their keys
// here.
QString cellKey(const QString& uid, const QString& row, const QString& col) {
    return uid.toLower() + u'\x1f' + row.toLower() + u'\x1f' + col.toLower();
}

// Gives, per item cell, what must be added to present stock to get the stock at the end of the
// given day; movements on that day itself are not undone. With 10 in stock, 4 received and 3 sold
// since, the change is -4 + 3 = -1 and the result is 9.
QHash<QString, double> laterMovements(report::ReportReader& reader, QDate asOf) {
    QHash<QString, double> change;
    const auto add = [&](const QString& sql, const QVariantList& params, double sign) {
        Recordset rs = reader.query(sql, params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QVariant qty = rs.value(u"qty");
            // SUM gives null when all the quantities in a group are null, and such a group changes
            // nothing.
            if (qty.isNull())
                continue;
            // Accumulates instead of assigning, because the same cell can come from several kinds
            // of movement, or from rows that differ only in case.
            change[cellKey(Module1::nullToEmpty(rs.value(u"itemno")),
                           Module1::nullToEmpty(rs.value(u"rowtext")),
                           Module1::nullToEmpty(rs.value(u"coltext")))] += sign * qty.toDouble();
        }
    };
    // Each kind reads the documents after the date by their date's index, then their lines by
    // number (CROSS JOIN keeps that order on SQLite; both engines read it as an inner join).
    // A purchase counts by the day it was received, or by its date when it has none.
    add(QStringLiteral(
            "SELECT d.itemno AS itemno, d.rowtext AS rowtext, d.coltext AS coltext, SUM(d.qshp) "
            "AS qty FROM (SELECT invno FROM poinv WHERE datereceived > ? UNION ALL SELECT invno "
            "FROM poinv WHERE datereceived IS NULL AND invdate > ?) later INNER JOIN poinvdetail d "
            "ON d.invno = later.invno GROUP BY d.itemno, d.rowtext, d.coltext"),
        {asOf, asOf}, -1);
    // A sale took stock out, so the quantity is added back.
    add(QStringLiteral(
            "SELECT d.itemno AS itemno, d.rowtext AS rowtext, d.coltext AS coltext, SUM(d.qshp) "
            "AS qty FROM soinv s CROSS JOIN soinvdetail d WHERE d.invno = s.invno AND s.invdate "
            "> ? GROUP BY d.itemno, d.rowtext, d.coltext"),
        {asOf}, 1);
    // An adjustment added its "Adjust By" quantity to the stock.
    add(QStringLiteral(
            "SELECT d.itemno AS itemno, d.rowtext AS rowtext, d.coltext AS coltext, SUM(d.qshp) "
            "AS qty FROM itemaj a CROSS JOIN itemajdetail d WHERE d.invno = a.invno AND a.invdate "
            "> ? GROUP BY d.itemno, d.rowtext, d.coltext"),
        {asOf}, -1);
    // Kits and their components are items without cells.
    add(QStringLiteral("SELECT itemno, '' AS rowtext, '' AS coltext, SUM(qtyissue) AS qty FROM "
                       "itemkitissue WHERE dateissue > ? GROUP BY itemno"),
        {asOf}, -1);
    // An issue counts as adding kits and using up components, so the signs are opposite: 2 kits
    // made from 6 of a component give -2 for the kit and +6 for the component.
    add(QStringLiteral(
            "SELECT d.kitcomponentid AS itemno, '' AS rowtext, '' AS coltext, SUM(d.qty) AS qty "
            "FROM itemkitissue k CROSS JOIN itemkitissuedetail d WHERE d.issuenumber = "
            "k.issuenumber AND k.dateissue > ? GROUP BY d.kitcomponentid"),
        {asOf}, 1);
    return change;
}

// Writes rows straight from the query, as there is no grouping to sort for. Of the run it uses
// only the stock filter, the stock value switch and the cost choice.
void writeAsOf(page::PageWriter& w, report::ReportReader& reader, const InventoryRun& run,
               QDate asOf) {
    const QHash<QString, double> change = laterMovements(reader, asOf);
    Recordset rs = reader.query(
        QStringLiteral("SELECT uid, itemrow, itemcol, uname, stock, avecost, cost FROM item "
                       "WHERE ") +
        (run.stockAboveZero ? QStringLiteral("stock > 0 AND ") : QString()) +
        QStringLiteral("itemtype <> 1 ORDER BY uid, itemrow, itemcol"));
    const QString format = run.stockValue ? kSixColumns : kFourColumns;
    report::PageFlow flow(w);
    Totals total;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString uid = Module1::nullToEmpty(rs.value(u"uid"));
        // A cell without later movements is not in the hash, which then gives 0 and leaves the
        // present stock as it is.
        const double quantity =
            rs.value(u"stock").toDouble() +
            change.value(cellKey(uid, Module1::nullToEmpty(rs.value(u"itemrow")),
                                 Module1::nullToEmpty(rs.value(u"itemcol"))));
        QStringList cells{uid, Module1::nullToEmpty(rs.value(u"uname")), signedStock(quantity),
                          QString()};
        total.stock += Money::fromDouble(quantity);
        if (run.stockValue) {
            // The quantity is that of the past date, but the unit cost is the one the item carries
            // now.
            const Money cost = unitCost(rs, run.cost);
            const Money value = cost.timesQuantity(quantity);
            cells << money(cost) << money(value);
            total.value += value;
        }
        flow.row([format, row = report::tableRowText(cells)](page::PageWriter& w) {
            w.addTable(format, {}, row);
        });
    }
    flow.closing([run, total](page::PageWriter& w) {
        report::pageRule(w);
        w.paragraph();
        w.setFontBold(true);
        grandTotals(w, run, total);
    });
    flow.flush();
}

}  // namespace inventory
