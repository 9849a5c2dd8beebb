#include "reports/common/ItemHistory.h"

#include <QHash>

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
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

struct Cell {
    QString row;
    QString col;
    Sums sums;
};

struct Line {
    QString number;
    QDate date;
    QString party;
    double quantity = 0;
    Money unit;
    Money amount;
    Money cost;
};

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

QString cellName(const ItemHistoryKind& k, const Cell& c) {
    if (k.cellText == CellText::Braced)
        return QStringLiteral("( ") + c.row + QStringLiteral("  ") + c.col + QStringLiteral(" )");
    return c.row + QStringLiteral(" / ") + c.col;
}

QStringList sumCells(const ItemHistoryKind& k, const Sums& s) {
    QStringList cells{quantityText(s.quantity), amountText(s.amount)};
    if (!k.cost.isEmpty())
        cells.append(costText(s.cost));
    return cells;
}

QStringList headingCells(const ItemHistoryKind& k, const Item& item) {
    if (item.found)
        return {item.key, item.name,
                NumberFormat::format(FieldValue::toMoney(item.price), u"######.00")};
    if (item.key.trimmed().isEmpty())
        return {k.blankKey, k.blankName, QString()};
    return {item.key, k.notFound, QString()};
}

void summaryRows(page::PageWriter& w, const ItemHistoryKind& k, const Item& item,
                 bool matrixCells) {
    w.addTable(k.summaryFormat, {},
               report::tableRowText(headingCells(k, item) + sumCells(k, item.sums)));
    if (!matrixCells || !item.matrix)
        return;
    // The cells show where the item's sums come from; they add to no total.
    for (const Cell& c : item.cells)
        w.addTable(k.summaryFormat, {},
                   report::tableRowText(QStringList{QString(), cellName(k, c), QString()} +
                                        sumCells(k, c.sums)));
}

// A detail line's quantity: plain decimal text, a blank before a value that is not negative.
QString plainQuantity(double value) {
    const QString text = NumberFormat::format(value, u"");
    return value < 0 ? text : u' ' + text;
}

// The item's heading, its lines and its total; the total of the printed lines.
Money detailRows(page::PageWriter& w, const ItemHistoryKind& k, const Item& item, bool grouped) {
    w.setFontBold(true);
    w.addTable(k.headingFormat, {}, report::tableRowText(headingCells(k, item)));
    w.setFontBold(false);
    Money total;
    for (const Line& l : item.lines) {
        w.addTable(k.lineFormat, {},
                   report::tableRowText({l.number, NumberFormat::formatDate(l.date, u"mm/dd/yy"),
                                         l.party, plainQuantity(l.quantity), costText(l.unit),
                                         costText(l.amount), costText(l.cost)}));
        total += l.amount;
    }
    w.paragraph();
    w.paragraph((grouped ? k.itemTotalLabel.mid(1) : k.itemTotalLabel) + amountText(total));
    rule(w);
    w.paragraph();
    return total;
}

void groupTotal(page::PageWriter& w, const ItemHistoryKind& k, const QString& group, Money total,
                bool detail) {
    w.setFontBold(true);
    w.paragraph(k.groupTotalLabel + u'(' + group + QStringLiteral(") : ") + amountText(total));
    rule(w, detail ? 20 : 0);
}

QString groupColumn(const ItemHistoryKind& k, int index) {
    if (index < 1 || index > k.groupColumns.size())
        return {};
    return k.groupColumns.at(index - 1);
}

QList<Item> readItems(report::ReportReader& reader, const ItemHistoryKind& k,
                      const ItemHistoryRun& run) {
    const ItemHistoryQuery q = summaryQuery(k, run);
    Recordset rs = reader.query(q.sql, q.params);
    QList<Item> items;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = nullToEmpty(rs.value(u"itemno"));
        if (items.isEmpty() || items.last().key != key) {
            Item item;
            item.key = key;
            item.found = rs.value(u"ifound").toLongLong() > 0;
            item.name = nullToEmpty(rs.value(u"iname"));
            item.price = rs.value(u"iprice");
            item.group = report::groupOrNotFound(
                item.found ? std::optional<QString>(nullToEmpty(rs.value(u"igroup")))
                           : std::nullopt);
            item.matrix = item.found && rs.value(u"itype").toLongLong() == 2;
            items.append(item);
        }
        Sums sums;
        sums.quantity = rs.value(u"sumqty").toDouble();
        sums.amount = FieldValue::toMoney(rs.value(u"sumamount"));
        sums.cost = FieldValue::toMoney(rs.value(u"sumcost"));
        items.last().sums.add(sums);
        if (run.matrixCells)
            items.last().cells.append(
                {nullToEmpty(rs.value(u"rowtext")), nullToEmpty(rs.value(u"coltext")), sums});
    }
    if (run.detail) {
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
            items[*found].lines.append(
                {nullToEmpty(lines.value(u"invno")), FieldValue::toDate(lines.value(u"invdate")),
                 nullToEmpty(lines.value(u"party")), lines.value(u"qty").toDouble(),
                 FieldValue::toMoney(lines.value(u"unit")),
                 FieldValue::toMoney(lines.value(u"amount")),
                 FieldValue::toMoney(lines.value(u"linecost"))});
        }
    }
    return items;
}

// One item's rows; what it adds to the group and report totals.
Money itemRows(page::PageWriter& w, const ItemHistoryKind& k, const Item& item,
               const ItemHistoryRun& run, bool grouped) {
    if (run.detail)
        return detailRows(w, k, item, grouped);
    summaryRows(w, k, item, run.matrixCells);
    return item.sums.amount;
}

}  // namespace

const ItemHistoryKind& salesKind() {
    static const ItemHistoryKind kind = [] {
        ItemHistoryKind k;
        k.lines = QStringLiteral("soinvdetail");
        k.summaryFormat = QStringLiteral("<2500|<3600|>900|>900|>1300|>1300;");
        k.summaryTitles = QStringLiteral("Item No|Description|Price|Total Qty|Total Sales|COGS;");
        k.totalLabel = QStringLiteral(" Total Sales : ");
        k.documents = QStringLiteral("soinv");
        k.partyColumn = QStringLiteral("badressname");
        k.headingFormat = QStringLiteral("<2500|<3500|>1000;");
        k.headingTitles = QStringLiteral("Item No|description|Price;");
        k.lineFormat = QStringLiteral("<1200|<1000|<3100|>800|>1400|>1600|>1400;");
        k.lineTitles = QStringLiteral("Invoice No.|Inv Date|Customer Name|Qty|Unit|Extended|Cost;");
        k.itemTotalLabel = QStringLiteral(" Total Sales for this Item : ");
        return k;
    }();
    return kind;
}

ItemHistoryQuery summaryQuery(const ItemHistoryKind& k, const ItemHistoryRun& run) {
    // The lines are summed per item (and cell) first, so the item data and the criteria are
    // looked up once per item, by index, never per line.
    QStringList keys{QStringLiteral("l.itemno")};
    QStringList select{QStringLiteral("l.itemno AS itemno")};
    if (run.matrixCells) {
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
    const QString sums =
        QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
        k.lines + QStringLiteral(" l WHERE l.invdate BETWEEN ? AND ? AND ") + k.lineCondition +
        QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", "));
    const QString of =
        QStringLiteral(" FROM ") + k.items + QStringLiteral(" i WHERE i.uid = s.itemno)");
    const QString group = groupColumn(k, run.groupIndex);
    QStringList outer{
        QStringLiteral("s.*"),
        QStringLiteral("(SELECT COUNT(*)") + of + QStringLiteral(" AS ifound"),
        QStringLiteral("(SELECT MIN(i.uname)") + of + QStringLiteral(" AS iname"),
        QStringLiteral("(SELECT MIN(i.") + k.priceColumn + u')' + of + QStringLiteral(" AS iprice"),
        QStringLiteral("(SELECT MAX(i.itemtype)") + of + QStringLiteral(" AS itype")};
    outer << (group.isEmpty() ? QStringLiteral("NULL")
                              : QStringLiteral("(SELECT MIN(i.") + group + u')' + of) +
                 QStringLiteral(" AS igroup");
    QStringList order{QStringLiteral("CASE WHEN s.itemno IS NULL THEN 0 ELSE 1 END"),
                      QStringLiteral("s.itemno")};
    if (run.matrixCells)
        order << QStringLiteral("s.rowtext") << QStringLiteral("s.coltext");
    const QString sql = QStringLiteral("SELECT ") + outer.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM (") + sums +
                        QStringLiteral(") s WHERE EXISTS (SELECT 1 FROM ") + k.criteria +
                        QStringLiteral(" c WHERE c.uid = s.itemno") + run.itemWhere +
                        QStringLiteral(") ORDER BY ") + order.join(QStringLiteral(", "));
    QVariantList params{run.from, run.to};
    params += run.itemParams;
    return {sql, params};
}

ItemHistoryQuery detailQuery(const ItemHistoryKind& k, const ItemHistoryRun& run) {
    const QString sql =
        QStringLiteral("SELECT l.itemno AS itemno, d.invno AS invno, d.invdate AS invdate, d.") +
        k.partyColumn + QStringLiteral(" AS party, ") + k.quantity + QStringLiteral(" AS qty, ") +
        QStringLiteral("l.unit AS unit, ") + k.amount + QStringLiteral(" AS amount, ") +
        (k.cost.isEmpty() ? QStringLiteral("0") : k.cost) + QStringLiteral(" AS linecost FROM ") +
        k.lines + QStringLiteral(" l INNER JOIN ") + k.documents +
        QStringLiteral(" d ON d.invno = l.invno WHERE d.invdate BETWEEN ? AND ? AND ") +
        k.lineCondition +
        QStringLiteral(
            " ORDER BY CASE WHEN l.itemno IS NULL THEN 0 ELSE 1 END, l.itemno, "
            "d.invdate, d.invno, l.autonum");
    return {sql, {run.from, run.to}};
}

void writeHistory(page::PageWriter& w, report::ReportReader& reader, const ItemHistoryKind& k,
                  const ItemHistoryRun& choice) {
    // The cells belong to the summary rows only.
    ItemHistoryRun run = choice;
    run.matrixCells = run.matrixCells && !run.detail;
    const QList<Item> items = readItems(reader, k, run);
    Money grand;
    if (groupColumn(k, run.groupIndex).isEmpty()) {
        for (const Item& item : items)
            grand += itemRows(w, k, item, run, false);
        if (!run.detail) {
            rule(w);
            w.paragraph();
        }
    } else {
        QList<report::GroupedKey> keys;
        for (int i = 0; i < items.size(); ++i)
            keys.append({items.at(i).group, QString::number(i), items.at(i).key});
        report::sortGroupedKeys(keys);
        QString current;
        Money total;
        for (int i = 0; i < keys.size(); ++i) {
            const Item& item = items.at(keys.at(i).tab.toInt());
            if (i == 0 || item.group != current) {
                if (i > 0) {
                    groupTotal(w, k, current, total, run.detail);
                    w.paragraph();
                }
                current = item.group;
                total = Money();
                w.setFontBold(true);
                w.setFontSize(10);
                w.paragraph(k.groupField + current);
                w.setFontBold(false);
                // The grouped body prints at 8 points whatever the report's font size.
                w.setFontSize(8);
                w.paragraph();
            }
            const Money amount = itemRows(w, k, item, run, true);
            total += amount;
            grand += amount;
        }
        if (!keys.isEmpty()) {
            groupTotal(w, k, current, total, run.detail);
            w.setFontBold(false);
            w.paragraph();
        }
    }
    w.setFontBold(true);
    w.paragraph(k.totalLabel + amountText(grand));
    w.setFontBold(false);
}

QList<report::PageHeader::HeadingRow> headingRows(const ItemHistoryKind& k, bool detail) {
    if (detail)
        return {{k.headingFormat, k.headingTitles}, {k.lineFormat, k.lineTitles}};
    return {{k.summaryFormat, k.summaryTitles}};
}

int marginTop(bool detail) {
    return detail ? 1900 : 1700;
}

}  // namespace itemhistory
