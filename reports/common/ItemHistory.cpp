/*
 * Prints what happened to items over a period, either as summary rows or as dated lines under each
 * item, for sales, purchases and adjustments. An ItemHistoryKind supplies tables, columns, labels
 * and formats, and the same code serves all three. readItems runs summaryQuery, which fixes the
 * items and their order, and for detail runs detailQuery and attaches the lines. writeHistory then
 * queues pieces on the page flow, grouped or not, while itemRows returns the sums for the group
 * and report totals. Some pieces refer to the kind, so it must live until the flow is flushed.
 */
#include "reports/common/ItemHistory.h"

#include <QHash>

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/ItemCopyRows.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace itemhistory {

namespace {

using Module1::nullToEmpty;

QString amountText(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

QString costText(Money value) {
    return NumberFormat::format(value, u"###,##0.00");
}

// Whole quantities print rounded half to even, not by the mask's own rule.
QString quantityText(double value) {
    return NumberFormat::format(Rounding::wholeHalfEven(value), u"#####0");
}

// Group and report totals print only the amount and the quantity; the cost serves the summary
// rows.
struct Sums {
    double quantity = 0;
    Money amount;
    Money cost;

    void add(const Sums& o) {
        quantity += o.quantity;
        amount += o.amount;
        cost += o.cost;
    }
};

// One row and column combination of an item with its share of the item's sums.
struct Cell {
    QString row;
    QString col;
    Sums sums;
};

// The kind's lineCells choose which of these fields print, so a field may be filled and not shown.
struct Line {
    QString number;
    QDate date;
    QString party;
    double quantity = 0;
    Money unit;
    Money amount;
    Money cost;
    Money unitCost;
};

// The key is empty for lines without an item number. found separates an item without item data
// from one whose data are empty. The cells are filled only for a summary with matrix cells, the
// lines only for detail.
struct Item {
    QString key;
    bool found = false;
    QString name;
    QVariant price;
    QString group;
    bool matrix = false;
    Sums sums;
    QList<Cell> cells;
    QList<Line> lines;
};

void rule(page::PageWriter& w, int pen = 0) {
    w.setPenWidth(pen);
    w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
    w.setPenWidth(0);
}

// Row Red and column L print as "( Red  L )" when braced and as "Red / L" otherwise.
QString cellName(const ItemHistoryKind& k, const Cell& c) {
    if (k.cellText == CellText::Braced)
        return QStringLiteral("( ") + c.row + QStringLiteral("  ") + c.col + QStringLiteral(" )");
    return c.row + QStringLiteral(" / ") + c.col;
}

// The order and number of the cells come from the kind's summaryCells; cellRow marks a row under a
// matrix item.
QStringList sumCells(const ItemHistoryKind& k, const Sums& s, bool cellRow) {
    QStringList cells;
    for (SummaryCell c : k.summaryCells) {
        switch (c) {
            case SummaryCell::Quantity:
                cells.append(quantityText(s.quantity));
                break;
            case SummaryCell::Amount:
                cells.append(amountText(s.amount));
                break;
            case SummaryCell::Cost:
                cells.append(costText(s.cost));
                break;
            case SummaryCell::Blank:
                cells.append(QString());
                break;
            case SummaryCell::Average:
                // Only the item's own row shows an average. It is the summed amount over the
                // summed quantity, so 4 pieces for 10.00 give 2.50, and a zero quantity gives 0
                // instead of a division by zero.
                cells.append(cellRow ? QString()
                                     : NumberFormat::format(
                                           s.quantity != 0 ? s.amount.toDouble() / s.quantity : 0.0,
                                           u"###,###.00"));
                break;
        }
    }
    return cells;
}

// found is tested first, so a blank number that has item data prints like any other item. Without
// data, a blank number gets the kind's blank texts and any other number stays visible beside the
// not-found text.
QStringList headingCells(const ItemHistoryKind& k, const Item& item) {
    QStringList cells;
    if (item.found)
        cells = {item.key, item.name};
    else if (item.key.trimmed().isEmpty())
        cells = {k.blankKey, k.blankName};
    else
        cells = {item.key, k.notFound};
    // An item not found keeps an empty price cell, so the cells after it stay in their columns.
    if (!k.priceColumn.isEmpty())
        cells.append(item.found
                         ? NumberFormat::format(FieldValue::toMoney(item.price), u"######.00")
                         : QString());
    return cells;
}

// How many rows an item's summary prints: its own and its cells'.
int summaryRowCount(const Item& item, bool matrixCells) {
    // A matrix item with 3 cells gives 4 rows. Other items give 1, although readItems stores cells
    // for them too when the run asks for cells.
    return 1 + (matrixCells && item.matrix ? int(item.cells.size()) : 0);
}

// An item's summary row, and under a matrix item the rows of its cells, which show where the
// item's sums come from and add to no total: the item's row heads them.
void summaryRows(report::PageFlow& flow, const ItemHistoryKind& k, const Item& item,
                 bool matrixCells, bool grouped) {
    const bool cells = summaryRowCount(item, matrixCells) > 1;
    const QString format = k.summaryFormat;
    // Format and row are copied into each piece, which may be drawn after the loop has moved on.
    const auto piece = [format](const QString& row) {
        return [format, row](page::PageWriter& w) { w.addTable(format, {}, row); };
    };
    const QString itemRow =
        report::tableRowText(headingCells(k, item) + sumCells(k, item.sums, false));
    if (!cells) {
        flow.row(piece(itemRow));
        return;
    }
    // As a heading, the item's row is kept with its first cell row instead of ending a page alone.
    // The cell rows name no piece to repeat on a new page.
    flow.heading(piece(itemRow));
    for (int i = 0; i < item.cells.size(); ++i) {
        const Cell& c = item.cells.at(i);
        // The number column stays empty and the cell's name takes the description's place. With a
        // price column one more empty cell follows, which keeps quantities under quantities.
        QStringList row =
            (k.priceColumn.isEmpty() ? QStringList{QString(), cellName(k, c)}
                                     : QStringList{QString(), cellName(k, c), QString()}) +
            sumCells(k, c.sums, true);
        if (grouped && k.groupedCellCost && i + 1 < item.cells.size())
            row.append(costText(c.sums.cost));
        flow.row(piece(report::tableRowText(row)));
    }
}

// Half goes to the even neighbour before the mask applies: 2.5 gives 2 and 3.5 gives 4.
QString wholeText(double value) {
    return NumberFormat::format(Rounding::wholeHalfEven(value), u"###,###,##0");
}

// A detail line's quantity: plain decimal text, a blank before a value that is not negative.
QString plainQuantity(double value) {
    // Lines are not rounded here, unlike the totals below them, which go through wholeText. Zero
    // gets the blank too.
    const QString text = NumberFormat::format(value, u"");
    return value < 0 ? text : u' ' + text;
}

// The text is built once and the piece drawn as often as needed, first over the lines and again on
// each page they run onto, so it turns bold off every time.
report::PageFlow::Piece detailHeading(const ItemHistoryKind& k, const Item& item) {
    return [format = k.headingFormat,
            row = report::tableRowText(headingCells(k, item))](page::PageWriter& w) {
        w.setFontBold(true);
        w.addTable(format, {}, row);
        w.setFontBold(false);
    };
}

// The item's heading, its lines (a page they run onto starts with the heading again) and its
// totals; the sums of the printed lines.
Sums detailRows(report::PageFlow& flow, const ItemHistoryKind& k, const Item& item, bool grouped) {
    const report::PageFlow::Piece heading = detailHeading(k, item);
    flow.heading(heading);
    // An item can come without lines, because the summary goes by the lines' own dates and the
    // detail may go by the document's. Its heading and zero totals print all the same.
    Sums total;
    for (const Line& l : item.lines) {
        // Number and date lead for every kind; lineCells adds the rest in its own order.
        QStringList cells{l.number, NumberFormat::formatDate(l.date, u"mm/dd/yy")};
        for (LineCell c : k.lineCells) {
            switch (c) {
                case LineCell::Party:
                    cells.append(l.party);
                    break;
                case LineCell::Quantity:
                    cells.append(plainQuantity(l.quantity));
                    break;
                case LineCell::Unit:
                    cells.append(costText(l.unit));
                    break;
                case LineCell::Amount:
                    cells.append(costText(l.amount));
                    break;
                case LineCell::Cost:
                    cells.append(costText(l.cost));
                    break;
                case LineCell::UnitCost:
                    cells.append(costText(l.unitCost));
                    break;
            }
        }
        flow.row([format = k.lineFormat, row = report::tableRowText(cells)](
                     page::PageWriter& w) { w.addTable(format, {}, row); },
                 heading);
        // Added up from the lines that print, not taken from item.sums, so the total agrees with
        // what stands above it. The cost is left out, as no detail total shows it.
        total.amount += l.amount;
        total.quantity += l.quantity;
    }
    QStringList footer{(grouped ? k.groupedItemTotalLabel : k.itemTotalLabel) +
                       amountText(total.amount)};
    // Quantities are added unrounded and rounded once here: lines of 0.4 and 0.4 give a total of
    // 1, not 0.
    if (!k.itemQuantityLabel.isEmpty())
        footer << k.itemQuantityLabel + wholeText(total.quantity);
    flow.closing([footer](page::PageWriter& w) {
        w.paragraph();
        for (const QString& line : footer)
            w.paragraph(line);
        rule(w);
        w.paragraph();
    });
    return total;
}

// Leaves bold on. The next group's heading ends it, and after the last group the closing piece in
// writeHistory does.
void groupTotal(page::PageWriter& w, const ItemHistoryKind& k, const QString& group,
                const Sums& total, bool detail) {
    w.setFontBold(true);
    w.paragraph(k.groupTotalLabel + u'(' + group + QStringLiteral(") : ") +
                amountText(total.amount));
    if (!k.groupQuantityLabel.isEmpty())
        w.paragraph(k.groupQuantityLabel + u'(' + group + QStringLiteral(") : ") +
                    wholeText(total.quantity));
    rule(w, detail ? 20 : 0);
}

// The kind's own condition on the lines, after the period's.
QString lineFilter(const ItemHistoryKind& k) {
    // Both queries use this text and neither adds a value for it, so the condition must not
    // contain a placeholder.
    return k.lineCondition.isEmpty() ? QString() : QStringLiteral(" AND ") + k.lineCondition;
}

// Counts from 1. An index of 0 or past the list gives an empty name, which summaryQuery turns into
// a NULL group and writeHistory into an ungrouped report.
QString groupColumn(const ItemHistoryKind& k, int index) {
    if (index < 1 || index > k.groupColumns.size())
        return {};
    return k.groupColumns.at(index - 1);
}

// Folds the summary's rows into items. With matrix cells an item spans several adjacent rows: 3
// pieces in one cell and 5 in another become one Item with a quantity of 8 and two cells. Detail
// lines are attached afterwards, by item number.
QList<Item> readItems(report::ReportReader& reader, const ItemHistoryKind& k,
                      const ItemHistoryRun& run) {
    const ItemHistoryQuery q = summaryQuery(k, run);
    Recordset rs = reader.query(q.sql, q.params);
    QList<Item> items;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = nullToEmpty(rs.value(u"itemno"));
        // Relies on the query's order by item number. Null numbers read as empty and sort first,
        // next to the empty ones, so both end in one item. The test for an empty list protects
        // last() on the first row.
        if (items.isEmpty() || items.last().key != key) {
            Item item;
            item.key = key;
            item.found = rs.value(u"ifound").toLongLong() > 0;
            item.name = nullToEmpty(rs.value(u"iname"));
            item.price = rs.value(u"iprice");
            // An item not found passes nullopt, which keeps it apart from a found item whose group
            // is empty.
            item.group = report::groupOrNotFound(
                item.found ? std::optional<QString>(nullToEmpty(rs.value(u"igroup")))
                           : std::nullopt);
            // Without a line type the item data decide: a found item of itemtype 2 is a matrix
            // item. With one, the flag starts as false and the lines decide below.
            item.matrix = k.matrixLineType.isEmpty()
                              ? item.found && rs.value(u"itype").toLongLong() == 2
                              : false;
            items.append(item);
        }
        // One row with a line of the matrix type marks the whole item, and later rows do not take
        // it back.
        if (!k.matrixLineType.isEmpty() && rs.value(u"mlines").toLongLong() > 0)
            items.last().matrix = true;
        Sums sums;
        sums.quantity = rs.value(u"sumqty").toDouble();
        sums.amount = FieldValue::toMoney(rs.value(u"sumamount"));
        sums.cost = FieldValue::toMoney(rs.value(u"sumcost"));
        items.last().sums.add(sums);
        // Stored for every item, matrix or not; summaryRowCount decides whether they print. The
        // braces fill Cell by position.
        if (run.matrixCells)
            items.last().cells.append(
                {nullToEmpty(rs.value(u"rowtext")), nullToEmpty(rs.value(u"coltext")), sums});
    }
    if (run.detail) {
        // Leads from an item number to its index in items, so a line finds its item without a
        // search. The list must keep its order from here on.
        QHash<QString, int> at;
        for (int i = 0; i < items.size(); ++i)
            at.insert(items.at(i).key, i);
        const ItemHistoryQuery dq = detailQuery(k, run);
        Recordset lines = reader.query(dq.sql, dq.params);
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            // Lines of an item left out by the criteria or by the dates of its lines stay out.
            const auto found = at.constFind(nullToEmpty(lines.value(u"itemno")));
            if (found == at.constEnd())
                continue;
            // The braces fill Line by position, so this order must follow its fields. Lines are
            // appended as the query returns them, which is the order they print in.
            items[*found].lines.append(
                {nullToEmpty(lines.value(u"invno")), FieldValue::toDate(lines.value(u"invdate")),
                 nullToEmpty(lines.value(u"party")), lines.value(u"qty").toDouble(),
                 FieldValue::toMoney(lines.value(u"unit")),
                 FieldValue::toMoney(lines.value(u"amount")),
                 FieldValue::toMoney(lines.value(u"linecost")),
                 FieldValue::toMoney(lines.value(u"unitcost"))});
        }
    }
    return items;
}

// One item's rows; what it adds to the group and report totals.
Sums itemRows(report::PageFlow& flow, const ItemHistoryKind& k, const Item& item,
              const ItemHistoryRun& run, bool grouped) {
    if (run.detail)
        return detailRows(flow, k, item, grouped);
    // The cells' sums are not added to the result, since item.sums already contains them.
    summaryRows(flow, k, item, run.matrixCells, grouped);
    return item.sums;
}

}  // namespace

// Built on the first call and kept for the life of the program, so pieces can hold a reference to
// it until they are drawn. The same goes for the other two kinds.
const ItemHistoryKind& salesKind() {
    static const ItemHistoryKind kind = [] {
        ItemHistoryKind k;
        k.lines = QStringLiteral("soinvdetail");
        k.summaryFormat = QStringLiteral("=<2500|<3600|>900|>900|>1300|>1300;");
        k.summaryTitles = QStringLiteral("Item No|Description|Price|Total Qty|Total Sales|COGS;");
        k.totalLabel = QStringLiteral(" Total Sales : ");
        k.groupedTotalLabel = k.totalLabel;
        // Naming a documents table makes the detail join it, date the lines by their document and
        // read the party from partyColumn. The summary still goes by the lines' own invdate.
        k.documents = QStringLiteral("soinv");
        k.partyColumn = QStringLiteral("badressname");
        k.headingFormat = QStringLiteral("=<2500|<3500|>1000;");
        k.headingTitles = QStringLiteral("Item No|description|Price;");
        k.lineFormat = QStringLiteral("=1200|=(d)<1000|<3100|>800|>1400|>1600|>1400;");
        k.lineTitles = QStringLiteral("Invoice No.|Inv Date|Customer Name|Qty|Unit|Extended|Cost;");
        k.itemTotalLabel = QStringLiteral(" Total Sales for this Item : ");
        k.groupedItemTotalLabel = QStringLiteral("Total Sales for this Item : ");
        return k;
    }();
    return kind;
}

// Item data come from itemcopy, so summaryQuery narrows each lookup to the chosen row of an item
// number. The cost column stands where a price would, under the titles Std Cost and Cost.
const ItemHistoryKind& purchaseKind() {
    static const ItemHistoryKind kind = [] {
        ItemHistoryKind k;
        k.lines = QStringLiteral("poinvdetail");
        k.items = QStringLiteral("itemcopy");
        k.priceColumn = QStringLiteral("cost");
        // Appended, so these two take the indexes after any group columns the kind starts with.
        k.groupColumns << QStringLiteral("custom1") << QStringLiteral("custom2");
        k.summaryFormat = QStringLiteral("=<2200|<3500|>1100|>1100|>1100|>1300;");
        k.summaryTitles =
            QStringLiteral("Item No|Description|Std Cost|Total Qty|Avg Price|Tot Purchase;");
        k.summaryCells = {SummaryCell::Quantity, SummaryCell::Average, SummaryCell::Amount};
        k.lineCells = {LineCell::Quantity, LineCell::Unit, LineCell::Amount, LineCell::Cost};
        k.groupedCellCost = true;
        k.totalLabel = QStringLiteral(" Total Purchase : ");
        k.groupedTotalLabel = k.totalLabel;
        // A quantity label switches its line on: this one under each item of the detail, the next
        // two under a group and at the end of the report. An empty label leaves the line out.
        k.itemQuantityLabel = QStringLiteral(" Total Quantity for this Item : ");
        k.groupQuantityLabel = QStringLiteral(" Group Qty  ");
        k.totalQuantityLabel = QStringLiteral(" Total Quantity : ");
        k.headingFormat = QStringLiteral("=<2800|<4000|>1100;");
        k.headingTitles = QStringLiteral("Item No|description|Cost;");
        k.lineFormat = QStringLiteral("=1600|=(d)<1400|>4500|>1400|>1600;");
        k.lineTitles = QStringLiteral("Invoice No.|Inv Date|Qty|Unit|Extended;");
        k.itemTotalLabel = QStringLiteral(" Total Purchase for this Item : ");
        k.groupedItemTotalLabel = k.itemTotalLabel;
        return k;
    }();
    return kind;
}

const ItemHistoryKind& adjustmentKind() {
    static const ItemHistoryKind kind = [] {
        ItemHistoryKind k;
        k.lines = QStringLiteral("itemajdetail");
        // An empty price column takes the price cell out of the heading cells and makes
        // summaryQuery select NULL for it.
        k.priceColumn.clear();
        // An empty cost makes both queries select 0, as there is no expression to sum.
        k.cost.clear();
        // The posting values a line at the item's average cost of the day (unit); the cost
        // that a later recalculation stores takes its place once it is there.
        k.unitCost = QStringLiteral("COALESCE(l.cost, l.unit)");
        // Without a condition lineFilter adds nothing, so all adjustment lines of the period
        // count.
        k.lineCondition.clear();
        // Matrix items are told by their lines here: one line of this type in the period is
        // enough, whatever itemtype the item data hold.
        k.matrixLineType = QStringLiteral("m");
        k.cellText = CellText::Braced;
        k.blankKey = QStringLiteral("** NO ITEM NO");
        k.summaryFormat = QStringLiteral("=<3000|<4500|>1500|>1500;");
        k.summaryTitles = QStringLiteral("Item No|Description|ADJ Qty|ADJ Amount;");
        k.summaryCells = {SummaryCell::Quantity, SummaryCell::Amount, SummaryCell::Blank};
        k.groupTotalLabel = QStringLiteral(" Group Adjustment Total");
        k.totalLabel = QStringLiteral(" Total Adjustments : ");
        k.groupedTotalLabel = QStringLiteral(" Total Adjustment : ");
        // Applies to the total of an ungrouped report only; writeHistory returns to 8 after it.
        k.totalFontSize = 10;
        k.headingFormat = QStringLiteral("=<2500|<4000");
        k.headingTitles = QStringLiteral("Item No.|description");
        k.lineFormat = QStringLiteral("=1500|=(d)<1500|>5000|>1000|>1500;");
        k.lineTitles = QStringLiteral("ADJ No.|ADJ Date|ADJ Qty|Cost|ADJ Amount;");
        k.lineCells = {LineCell::Quantity, LineCell::UnitCost, LineCell::Amount};
        k.itemTotalLabel = QStringLiteral(" Total Adjustment for this Item : ");
        k.groupedItemTotalLabel = QStringLiteral(" Total Adjustmnet for this Item : ");
        return k;
    }();
    return kind;
}

// The inner statement sums the lines; the outer one adds item data and drops items that fail the
// criteria. readItems finds its columns whatever the kind, as NULL or 0 where the kind has none.
// Only rowtext, coltext and mlines can be absent, and they are read under the same conditions that
// select them.
ItemHistoryQuery summaryQuery(const ItemHistoryKind& k, const ItemHistoryRun& run) {
    // The lines are summed per item (and cell) first, so the item data and the criteria are
    // looked up once per item, by index, never per line.
    QStringList keys{QStringLiteral("l.itemno")};
    QStringList select{QStringLiteral("l.itemno AS itemno")};
    if (run.matrixCells) {
        // COALESCE makes a null and an empty text one cell. The select list repeats the same
        // expressions, so the text shown is the text grouped by.
        keys << QStringLiteral("COALESCE(l.rowtext, '')")
             << QStringLiteral("COALESCE(l.coltext, '')");
        select << QStringLiteral("COALESCE(l.rowtext, '') AS rowtext")
               << QStringLiteral("COALESCE(l.coltext, '') AS coltext");
    }
    select << QStringLiteral("SUM(") + k.quantity + QStringLiteral(") AS sumqty")
           << QStringLiteral("SUM(") + k.amount + QStringLiteral(") AS sumamount")
           << (k.cost.isEmpty() ? QStringLiteral("0")
                                : QStringLiteral("SUM(") + k.cost + QStringLiteral(")")) +
                  QStringLiteral(" AS sumcost");
    // MAX turns a test per line into one answer per group: three lines of which one has the type
    // give 1, 0, 0 and so 1.
    if (!k.matrixLineType.isEmpty())
        select << QStringLiteral("MAX(CASE WHEN l.itype = '") + k.matrixLineType +
                      QStringLiteral("' THEN 1 ELSE 0 END) AS mlines");
    const QString sums = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM ") + k.lines +
                         QStringLiteral(" l WHERE l.invdate BETWEEN ? AND ?") + lineFilter(k) +
                         QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", "));
    // Item data from the item copy is its chosen row's, one per item number.
    const QString of =
        QStringLiteral(" FROM ") + k.items + QStringLiteral(" i WHERE i.uid = s.itemno") +
        (k.items == u"itemcopy"
             ? QStringLiteral(" AND ") +
                   itemcopyrows::isChosen(QStringLiteral("i"), QStringLiteral("s.itemno"))
             : QString()) +
        u')';
    const QString group = groupColumn(k, run.groupIndex);
    // Each lookup opens a parenthesis before its SELECT, and the text in of closes it. The
    // aggregates hold each lookup to exactly one row: without a matching item COUNT gives 0, which
    // becomes found = false, and MIN and MAX give NULL.
    QStringList outer{
        QStringLiteral("s.*"),
        QStringLiteral("(SELECT COUNT(*)") + of + QStringLiteral(" AS ifound"),
        QStringLiteral("(SELECT MIN(i.uname)") + of + QStringLiteral(" AS iname"),
        (k.priceColumn.isEmpty() ? QStringLiteral("NULL")
                                 : QStringLiteral("(SELECT MIN(i.") + k.priceColumn + u')' + of) +
            QStringLiteral(" AS iprice"),
        QStringLiteral("(SELECT MAX(i.itemtype)") + of + QStringLiteral(" AS itype")};
    outer << (group.isEmpty() ? QStringLiteral("NULL")
                              : QStringLiteral("(SELECT MIN(i.") + group + u')' + of) +
                 QStringLiteral(" AS igroup");
    // readItems starts a new item whenever the number changes, so the number must lead. The CASE
    // puts null numbers first whatever the database's own rule for nulls.
    QStringList order{QStringLiteral("CASE WHEN s.itemno IS NULL THEN 0 ELSE 1 END"),
                      QStringLiteral("s.itemno")};
    if (run.matrixCells)
        order << QStringLiteral("s.rowtext") << QStringLiteral("s.coltext");
    // The criteria test the item's chosen copy row (or its cells in item).
    const QString criteria = k.criteria == u"itemcopy"
                                 ? itemcopyrows::exists(QStringLiteral("s.itemno"), run.itemWhere)
                                 : QStringLiteral("EXISTS (SELECT 1 FROM ") + k.criteria +
                                       QStringLiteral(" WHERE ") + k.criteria +
                                       QStringLiteral(".uid = s.itemno") + run.itemWhere + u')';
    // The criteria only keep or drop a summed row. Joining the criteria table instead could repeat
    // a row that matches twice and double its sums.
    const QString sql = QStringLiteral("SELECT ") + outer.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM (") + sums + QStringLiteral(") s WHERE ") + criteria +
                        QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // The dates come first because the subquery with the period stands before the criteria in the
    // text.
    QVariantList params{run.from, run.to};
    params += run.itemParams;
    return {sql, params};
}

// Takes all lines of the period without the item criteria, so the two dates are its only values;
// readItems drops the lines of items the summary left out.
ItemHistoryQuery detailQuery(const ItemHistoryKind& k, const ItemHistoryRun& run) {
    // With a documents table the lines are dated by their document, otherwise by their own.
    const bool documents = !k.documents.isEmpty();
    // One prefix serves number, date, period and order, so they all come from the same table.
    const QString d = documents ? QStringLiteral("d.") : QStringLiteral("l.");
    QString sql = QStringLiteral("SELECT l.itemno AS itemno, ") + d +
                  QStringLiteral("invno AS invno, ") + d + QStringLiteral("invdate AS invdate, ") +
                  (documents ? QStringLiteral("d.") + k.partyColumn : QStringLiteral("NULL")) +
                  QStringLiteral(" AS party, ") + k.quantity + QStringLiteral(" AS qty, ") +
                  QStringLiteral("l.unit AS unit, ") + k.amount + QStringLiteral(" AS amount, ") +
                  (k.cost.isEmpty() ? QStringLiteral("0") : k.cost) +
                  QStringLiteral(" AS linecost, ") + k.unitCost +
                  QStringLiteral(" AS unitcost FROM ") + k.lines + QStringLiteral(" l");
    // A line without its document falls out here, as it has no document date to test.
    if (documents)
        sql += QStringLiteral(" INNER JOIN ") + k.documents +
               QStringLiteral(" d ON d.invno = l.invno");
    // The order within an item is the printing order: date, number, then autonum, which keeps the
    // lines of one document in a fixed sequence.
    sql += QStringLiteral(" WHERE ") + d + QStringLiteral("invdate BETWEEN ? AND ?") +
           lineFilter(k) +
           QStringLiteral(" ORDER BY CASE WHEN l.itemno IS NULL THEN 0 ELSE 1 END, l.itemno, ") +
           d + QStringLiteral("invdate, ") + d + QStringLiteral("invno, l.autonum");
    return {sql, {run.from, run.to}};
}

void writeHistory(page::PageWriter& w, report::ReportReader& reader, const ItemHistoryKind& k,
                  const ItemHistoryRun& choice) {
    // The cells belong to the summary rows only.
    ItemHistoryRun run = choice;
    run.matrixCells = run.matrixCells && !run.detail;
    // Everything is read before the first piece is queued, so drawing does not touch the database.
    const QList<Item> items = readItems(reader, k, run);
    const bool grouped = !groupColumn(k, run.groupIndex).isEmpty();
    report::PageFlow flow(w);
    Sums grand;
    if (!grouped) {
        for (const Item& item : items)
            grand.add(itemRows(flow, k, item, run, false));
    } else {
        QList<report::GroupedKey> keys;
        // Only the keys are sorted. Each carries its item's index as text, and toInt leads back to
        // the item.
        for (int i = 0; i < items.size(); ++i)
            keys.append({items.at(i).group, QString::number(i), items.at(i).key});
        report::sortGroupedKeys(keys);
        QString current;
        Sums total;
        // The outer lambda sees the running values by reference, but the piece it makes copies
        // current and total: both are reset for the next group, possibly before the piece is
        // drawn.
        const auto groupClosing = [&](bool last) {
            flow.closing([&k, current, total, detail = run.detail, last](page::PageWriter& w) {
                groupTotal(w, k, current, total, detail);
                if (last)
                    w.setFontBold(false);
                w.paragraph();
            });
        };
        for (int i = 0; i < keys.size(); ++i) {
            const Item& item = items.at(keys.at(i).tab.toInt());
            // The test on i opens the first group even if its name is empty, like the start value
            // of current. Later a changed name closes the old group before its name and total are
            // replaced.
            if (i == 0 || item.group != current) {
                if (i > 0)
                    groupClosing(false);
                current = item.group;
                total = Sums();
                flow.heading([text = k.groupField + current](page::PageWriter& w) {
                    w.setFontBold(true);
                    w.setFontSize(10);
                    w.paragraph(text);
                    w.setFontBold(false);
                    // The grouped body prints at 8 points whatever the report's font size.
                    w.setFontSize(8);
                    w.paragraph();
                });
            }
            // The same sums go into both totals, so the group totals add up to the report's.
            const Sums sums = itemRows(flow, k, item, run, true);
            total.add(sums);
            grand.add(sums);
        }
        // Without items there is no group to close, and the report total below prints as zero.
        if (!keys.isEmpty())
            groupClosing(true);
    }
    // The report's totals; the summary's rule stands over an empty line before them.
    flow.closing([&k, grand, grouped, ruled = !grouped && !run.detail](page::PageWriter& w) {
        if (ruled) {
            rule(w);
            w.paragraph();
        }
        w.setFontBold(true);
        // A totalFontSize of 0 means the total has no size of its own, and a grouped report
        // ignores the setting.
        if (!grouped && k.totalFontSize)
            w.setFontSize(k.totalFontSize);
        w.paragraph((grouped ? k.groupedTotalLabel : k.totalLabel) + amountText(grand.amount));
        if (!k.totalQuantityLabel.isEmpty())
            w.paragraph(k.totalQuantityLabel + wholeText(grand.quantity));
        if (!grouped && k.totalFontSize)
            w.setFontSize(8);
        w.setFontBold(false);
    });
    // The flow may still hold pieces back to keep headings and closings with their rows, so the
    // report is complete only after this call.
    flow.flush();
}

// Detail needs two title rows, one for the item headings and one for the lines; the summary needs
// one.
QList<report::PageHeader::HeadingRow> headingRows(const ItemHistoryKind& k, bool detail) {
    if (detail)
        return {{k.headingFormat, k.headingTitles}, {k.lineFormat, k.lineTitles}};
    return {{k.summaryFormat, k.summaryTitles}};
}

// Detail starts its body 200 lower than the summary; its page header carries one more title row.
int marginTop(bool detail) {
    return detail ? 1900 : 1700;
}

}  // namespace itemhistory
