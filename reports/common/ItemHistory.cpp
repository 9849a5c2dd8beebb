#include "reports/common/ItemHistory.h"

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

struct Item {
    QString key;
    bool found = false;
    QString name;
    QVariant price;
    QString group;
    bool matrix = false;
    Sums sums;
    QList<Cell> cells;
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

void groupTotal(page::PageWriter& w, const ItemHistoryKind& k, const QString& group, Money total) {
    w.setFontBold(true);
    w.paragraph(k.groupTotalLabel + u'(' + group + QStringLiteral(") : ") + amountText(total));
    rule(w);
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
    return items;
}

}  // namespace

const ItemHistoryKind& salesKind() {
    static const ItemHistoryKind kind = [] {
        ItemHistoryKind k;
        k.lines = QStringLiteral("soinvdetail");
        k.summaryFormat = QStringLiteral("<2500|<3600|>900|>900|>1300|>1300;");
        k.summaryTitles = QStringLiteral("Item No|Description|Price|Total Qty|Total Sales|COGS;");
        k.totalLabel = QStringLiteral(" Total Sales : ");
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

void writeSummary(page::PageWriter& w, report::ReportReader& reader, const ItemHistoryKind& k,
                  const ItemHistoryRun& run) {
    const QList<Item> items = readItems(reader, k, run);
    Money grand;
    if (groupColumn(k, run.groupIndex).isEmpty()) {
        for (const Item& item : items) {
            summaryRows(w, k, item, run.matrixCells);
            grand += item.sums.amount;
        }
        rule(w);
        w.paragraph();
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
                    groupTotal(w, k, current, total);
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
            summaryRows(w, k, item, run.matrixCells);
            total += item.sums.amount;
            grand += item.sums.amount;
        }
        if (!keys.isEmpty()) {
            groupTotal(w, k, current, total);
            w.setFontBold(false);
            w.paragraph();
        }
    }
    w.setFontBold(true);
    w.paragraph(k.totalLabel + amountText(grand));
    w.setFontBold(false);
}

QList<report::PageHeader::HeadingRow> summaryHeadingRows(const ItemHistoryKind& k) {
    return {{k.summaryFormat, k.summaryTitles}};
}

}  // namespace itemhistory
