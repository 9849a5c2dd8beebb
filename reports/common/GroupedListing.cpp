#include "reports/common/GroupedListing.h"

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace listing {

namespace {

using Module1::nullToEmpty;

QString amountText(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

QString cellAmount(const QVariant& value) {
    return NumberFormat::format(FieldValue::toMoney(value), u"###,##0.00");
}

QString dateText(const QVariant& value) {
    return NumberFormat::formatDate(FieldValue::toDate(value), u"mm/dd/yy");
}

QString averageText(Money amount, double quantity) {
    return NumberFormat::format(quantity != 0 ? amount.toDouble() / quantity : 0.0, u"###,###.00");
}

struct Sums {
    Money amount;
    Money balance;
    double quantity = 0;

    Money of(Sum s) const { return s == Sum::Amount ? amount : balance; }
    void add(const Sums& o) {
        amount += o.amount;
        balance += o.balance;
        quantity += o.quantity;
    }
};

// One key's rows of the result: [first, last).
struct Block {
    QString key;
    QVariant name;
    QVariant tel;
    QString group;
    bool found = true;
    int first = 0;
    int last = 0;
};

void rule(page::PageWriter& w, int pen) {
    w.setPenWidth(pen);
    w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
    w.setPenWidth(0);
}

QString itemRow(const ListingDescriptor& d, const Recordset& rs) {
    const QVariant name = rs.value(u"iname");
    const Money amount = FieldValue::toMoney(rs.value(u"sumextended"));
    const double qty = rs.value(u"sumqty").toDouble();
    QStringList cells{
        QString(),
        nullToEmpty(rs.value(u"itemno")),
        name.isNull() ? QStringLiteral("** Not Found **") : name.toString(),
        NumberFormat::format(d.evenQuantities ? Rounding::wholeHalfEven(qty) : qty, u"#####0"),
        averageText(amount, qty),
        amountText(amount)};
    if (d.itemTrailingCell)
        cells.append(QString());
    return report::tableRowText(cells);
}

QString documentRow(const ListingDescriptor& d, const Recordset& rs) {
    if (d.documentCells == DocumentCells::Reference)
        return report::tableRowText({nullToEmpty(rs.value(u"custpo")),
                                     nullToEmpty(rs.value(u"invno")),
                                     nullToEmpty(rs.value(u"type")), dateText(rs.value(u"invdate")),
                                     dateText(rs.value(u"duedate")), cellAmount(rs.value(u"total")),
                                     cellAmount(rs.value(u"balance"))});
    if (d.documentCells == DocumentCells::Memo)
        return report::tableRowText({nullToEmpty(rs.value(u"invno")),
                                     dateText(rs.value(u"invdate")), nullToEmpty(rs.value(u"memo")),
                                     cellAmount(rs.value(u"total")),
                                     cellAmount(rs.value(u"balance"))});
    return report::tableRowText({nullToEmpty(rs.value(u"invno")), nullToEmpty(rs.value(u"type")),
                                 dateText(rs.value(u"invdate")), dateText(rs.value(u"duedate")),
                                 cellAmount(rs.value(u"total")), cellAmount(rs.value(u"balance"))});
}

QString tableTotals(const QList<TotalCell>& cells, const Sums& sums) {
    QStringList row;
    for (int i = 0; i < cells.size(); ++i) {
        if (i)
            row.append(QString());
        row << cells.at(i).label << amountText(sums.of(cells.at(i).sum));
    }
    return row.join(u'|');
}

class Writer {
public:
    Writer(page::PageWriter& w, const ListingDescriptor& d, bool grouped)
        : w(w), d(d), grouped(grouped) {}

    Sums block(Recordset& rs, const Block& b);
    void groupFooter(const QString& group, const Sums& sums, bool last);

private:
    void heading(const Block& b);
    void keyFooter(const Sums& sums);

    page::PageWriter& w;
    const ListingDescriptor& d;
    bool grouped;
};

void Writer::heading(const Block& b) {
    QStringList cells;
    if (b.found)
        cells = {b.key, nullToEmpty(b.name), nullToEmpty(b.tel)};
    else if (b.key.trimmed().isEmpty() && grouped && !d.master.blankKeyGrouped.isEmpty())
        cells = {d.master.blankKeyGrouped, d.master.blankNameGrouped, QString()};
    else if (b.key.trimmed().isEmpty())
        cells = {d.master.blankKey, d.master.blankName, QString()};
    else
        cells = {b.key, grouped ? d.master.notFoundGrouped : d.master.notFound, QString()};
    w.setFontBold(true);
    if (d.largeMasterRow)
        w.setFontSize(10);
    w.addTable(d.masterFormat, {}, report::tableRowText(cells));
    w.setFontBold(false);
    if (d.largeMasterRow)
        w.setFontSize(8);
}

Sums Writer::block(Recordset& rs, const Block& b) {
    heading(b);
    Sums sums;
    QString document;
    bool firstRow = true;
    for (int at = b.first; at < b.last; ++at) {
        rs.setAbsolutePosition(at + 1);
        if (rs.value(u"rowpass").toInt() == 0)
            continue;
        const bool hasLine = d.body != BodyKind::Documents && rs.value(u"nlines").toLongLong() > 0;
        if (d.body != BodyKind::Items) {
            const QString invno = nullToEmpty(rs.value(u"invno"));
            if (firstRow || invno != document) {
                document = invno;
                if (d.spacedDocuments) {
                    w.paragraph();
                    w.setFontBold(true);
                }
                w.addTable(d.documentFormat, {}, documentRow(d, rs));
                w.setFontBold(false);
                sums.amount += FieldValue::toMoney(rs.value(u"total"));
                sums.balance += FieldValue::toMoney(rs.value(u"balance"));
            }
        }
        firstRow = false;
        if (hasLine) {
            w.addTable(d.itemFormat, {}, itemRow(d, rs));
            if (d.body == BodyKind::Items) {
                sums.amount += FieldValue::toMoney(rs.value(u"sumextended"));
                sums.quantity += rs.value(u"sumqty").toDouble();
            }
        }
    }
    keyFooter(sums);
    return sums;
}

void Writer::keyFooter(const Sums& sums) {
    const Footer& f = d.keyFooter;
    w.paragraph();
    switch (f.kind) {
        case Footer::Kind::Paragraph: {
            if (f.cells.isEmpty()) {
                w.paragraph(f.label + amountText(sums.amount));
                break;
            }
            QStringList parts;
            for (const TotalCell& cell : f.cells)
                parts.append(cell.label + amountText(sums.of(cell.sum)));
            w.paragraph(parts.join(f.separator));
            break;
        }
        case Footer::Kind::Table:
            w.addTable(grouped ? f.groupedFormat : f.format, {}, tableTotals(f.cells, sums));
            break;
        case Footer::Kind::ItemSummary:
            w.setFontBold(true);
            w.addTable(d.itemFormat, {},
                       QStringLiteral("||") + f.label + u'|' +
                           NumberFormat::format(sums.quantity, u"###,###.00") + u'|' +
                           averageText(sums.amount, sums.quantity) + u'|' +
                           amountText(sums.amount));
            w.setFontBold(false);
            break;
    }
    rule(w, 0);
    w.paragraph();
}

void Writer::groupFooter(const QString& group, const Sums& sums, bool last) {
    const Footer& f = d.groupFooter;
    w.setFontBold(true);
    if (f.kind == Footer::Kind::Table) {
        if (f.blankBefore && !last)
            w.paragraph();
        w.addTable(f.groupedFormat, {}, tableTotals(f.cells, sums));
    } else {
        w.paragraph((last ? d.lastGroupTotalLabel : d.groupTotalLabel) + u'(' + group +
                    QStringLiteral(") : ") + amountText(sums.amount));
        if (!last && d.groupChangeBlankLine)
            w.paragraph();
    }
    rule(w, 20);
    if (last) {
        for (int i = 1; i < d.lastGroupBlankLines; ++i)
            w.paragraph();
        w.setFontBold(false);
    }
    w.paragraph();
}

QString groupColumn(const ListingDescriptor& d, int index) {
    if (index < 1 || index > d.master.groupColumns.size())
        return {};
    return d.master.table + u'.' + d.master.groupColumns.at(index - 1);
}

}  // namespace

ListingQuery listingQuery(const ListingDescriptor& d, const ListingRun& run) {
    const QString m = d.master.table;
    const QString group = groupColumn(d, run.groupIndex);
    const QString key = QStringLiteral("d.") + d.master.keyColumn;
    const QString tel = d.master.telColumn.isEmpty() ? QString() : m + u'.' + d.master.telColumn;
    QStringList master{m + QStringLiteral(".uid"), m + QStringLiteral(".uname")};
    if (!tel.isEmpty())
        master.append(tel);
    if (d.master.outerJoin)
        master.prepend(key);
    if (!group.isEmpty())
        master.append(group);
    // Row criteria first: their values come before the WHERE clause's.
    QVariantList params;
    QString rowPass = QStringLiteral("1 AS rowpass");
    if (!run.rowWhere.isEmpty()) {
        rowPass = QStringLiteral("CASE WHEN 1 = 1") + run.rowWhere +
                  QStringLiteral(" THEN 1 ELSE 0 END AS rowpass");
        params = run.rowParams;
    }
    QStringList select{
        (d.master.outerJoin ? key : m + QStringLiteral(".uid")) + QStringLiteral(" AS mkey"),
        m + QStringLiteral(".uid AS mfound"),
        m + QStringLiteral(".uname AS mname"),
        (tel.isEmpty() ? QStringLiteral("NULL") : tel) + QStringLiteral(" AS mtel"),
        (group.isEmpty() ? QStringLiteral("NULL") : group) + QStringLiteral(" AS grp"),
        rowPass};
    QStringList groupBy = master;
    QStringList order{d.master.outerJoin ? key : m + QStringLiteral(".uid")};
    const QStringList documentColumns{"d.invno", "d.type",    "d.invdate", "d.duedate",
                                      "d.total", "d.balance", "d.memo",    "d.custpo"};
    if (d.body != BodyKind::Items) {
        select += documentColumns;
        groupBy += documentColumns;
        order << QStringLiteral("d.invdate") << QStringLiteral("d.invno");
    }
    QString from =
        d.documents +
        (d.master.outerJoin ? QStringLiteral(" d LEFT JOIN ") : QStringLiteral(" d INNER JOIN ")) +
        m + QStringLiteral(" ON ") + key + QStringLiteral(" = ") + m + QStringLiteral(".uid") +
        d.joins;
    if (d.body != BodyKind::Documents) {
        // Documents without lines keep their block: the lines are joined to them.
        from += QStringLiteral(" LEFT JOIN ") + d.lines + QStringLiteral(" l ON l.invno = d.invno");
        if (!d.lineCondition.isEmpty())
            from += QStringLiteral(" AND ") + d.lineCondition;
        select << QStringLiteral("l.itemno")
               << QStringLiteral(
                      "(SELECT MIN(i.uname) FROM item i WHERE i.uid = l.itemno) AS iname")
               << QStringLiteral("SUM(l.extended) AS sumextended")
               << QStringLiteral("SUM(l.qshp * l.actualqty) AS sumqty")
               << QStringLiteral("COUNT(l.invno) AS nlines");
        groupBy << QStringLiteral("l.itemno");
        // A Null item number first on both engines.
        order << QStringLiteral("CASE WHEN l.itemno IS NULL THEN 0 ELSE 1 END")
              << QStringLiteral("l.itemno");
    }
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + from +
                  QStringLiteral(" WHERE d.invdate BETWEEN ? AND ? AND ") + d.documentCondition +
                  run.masterWhere;
    if (d.body != BodyKind::Documents)
        sql += QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", "));
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    params << run.from << run.to;
    params += run.masterParams;
    return {sql, params};
}

void writeListing(page::PageWriter& w, report::ReportReader& reader, const ListingDescriptor& d,
                  const ListingRun& run) {
    const ListingQuery q = listingQuery(d, run);
    Recordset rs = reader.query(q.sql, q.params);
    const bool grouped = !groupColumn(d, run.groupIndex).isEmpty();

    QList<Block> blocks;
    int at = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++at) {
        const QString key = nullToEmpty(rs.value(u"mkey"));
        if (blocks.isEmpty() || blocks.last().key != key) {
            if (!blocks.isEmpty())
                blocks.last().last = at;
            Block b;
            b.key = key;
            b.name = rs.value(u"mname");
            b.found = !rs.value(u"mfound").isNull();
            b.tel = rs.value(u"mtel");
            // A key without its master row groups under "Not Found".
            b.group = b.found ? nullToEmpty(rs.value(u"grp")) : QStringLiteral("Not Found");
            b.first = at;
            blocks.append(b);
        }
    }
    if (!blocks.isEmpty())
        blocks.last().last = at;

    Writer writer(w, d, grouped);
    Sums report;
    if (!grouped) {
        for (const Block& b : blocks)
            report.add(writer.block(rs, b));
    } else {
        QList<report::GroupedKey> keys;
        for (int i = 0; i < blocks.size(); ++i)
            keys.append({blocks.at(i).group, QString::number(i), blocks.at(i).key});
        report::sortGroupedKeys(keys);
        QString current;
        Sums group;
        for (int i = 0; i < keys.size(); ++i) {
            const Block& b = blocks.at(keys.at(i).tab.toInt());
            if (i == 0) {
                current = b.group;
                w.setFontBold(true);
                w.setFontSize(10);
                w.paragraph(d.firstGroupField + current);
                w.setFontBold(false);
                w.setFontSize(8);
                w.paragraph();
            } else if (b.group != current) {
                writer.groupFooter(current, group, false);
                current = b.group;
                w.setFontSize(10);
                w.paragraph(d.nextGroupField + current);
                group = Sums();
                w.setFontSize(8);
                w.setFontBold(false);
                w.paragraph();
            }
            const Sums sums = writer.block(rs, b);
            group.add(sums);
            report.add(sums);
        }
        if (!keys.isEmpty())
            writer.groupFooter(current, group, true);
    }
    w.setFontBold(true);
    QStringList totals;
    for (const TotalCell& total : grouped ? d.groupedReportTotals : d.reportTotals)
        totals.append(total.label + amountText(report.of(total.sum)));
    if (d.totalsSeparator.isEmpty()) {
        for (const QString& total : totals)
            w.paragraph(total);
    } else {
        w.paragraph(totals.join(d.totalsSeparator));
    }
    w.setFontBold(false);
}

QList<report::PageHeader::HeadingRow> headingRows(const ListingDescriptor& d) {
    QList<report::PageHeader::HeadingRow> rows{{d.masterFormat, d.masterTitles}};
    if (d.body != BodyKind::Items)
        rows.append({d.documentFormat, d.documentTitles});
    if (d.body != BodyKind::Documents)
        rows.append({d.itemFormat, d.itemTitles});
    return rows;
}

}  // namespace listing
