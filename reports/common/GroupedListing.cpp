#include "reports/common/GroupedListing.h"

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"
#include "reports/common/KeyBlocks.h"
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

// A line of a block's body: a document's row or an item's, at its row of the result.
struct BodyLine {
    int at = 0;
    bool document = false;
};

// A block's lines and what they add up to, read before any of it is drawn.
struct Body {
    QList<BodyLine> lines;
    Sums sums;
};

class Writer {
public:
    Writer(page::PageWriter& w, const ListingDescriptor& d, bool grouped)
        : w(w), d(d), grouped(grouped) {}

    Body read(Recordset& rs, const Block& b) const;
    // The block's heading with what has to stand on its page with it: its first line, and
    // with no line after that its closing lines and `tail`.
    int opening(const Body& body, int tail);
    // `tail`: the closing lines after the block's own (group and report totals), which go
    // with its last line.
    void block(Recordset& rs, const Block& b, const Body& body, int tail);
    void groupFooter(const QString& group, const Sums& sums, bool last);
    // The group footer's lines up to what follows it: after the last group, its empty lines.
    int groupFooterHeight(bool last);

private:
    void heading(const Block& b);
    void drawDocument(Recordset& rs, int at);
    int lineHeight(const BodyLine& line);
    void keyFooter(const Sums& sums);
    int keyFooterHeight() { return report::bodyLinesHeight(w, 2); }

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

Body Writer::read(Recordset& rs, const Block& b) const {
    Body body;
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
                body.lines.append({at, true});
                body.sums.amount += FieldValue::toMoney(rs.value(u"total"));
                body.sums.balance += FieldValue::toMoney(rs.value(u"balance"));
            }
        }
        firstRow = false;
        if (hasLine) {
            body.lines.append({at, false});
            if (d.body == BodyKind::Items) {
                body.sums.amount += FieldValue::toMoney(rs.value(u"sumextended"));
                body.sums.quantity += rs.value(u"sumqty").toDouble();
            }
        }
    }
    return body;
}

void Writer::drawDocument(Recordset& rs, int at) {
    rs.setAbsolutePosition(at + 1);
    if (d.spacedDocuments) {
        w.paragraph();
        w.setFontBold(true);
    }
    w.addTable(d.documentFormat, {}, documentRow(d, rs));
    w.setFontBold(false);
}

int Writer::lineHeight(const BodyLine& line) {
    return report::bodyLinesHeight(w, line.document && d.spacedDocuments ? 2 : 1);
}

int Writer::opening(const Body& body, int tail) {
    int height = report::bodyLinesHeight(w, 1, d.largeMasterRow ? 10 : 0);
    if (!body.lines.isEmpty())
        height += lineHeight(body.lines.first());
    if (body.lines.size() <= 1)
        height += keyFooterHeight() + tail;
    return height;
}

void Writer::block(Recordset& rs, const Block& b, const Body& body, int tail) {
    report::keepTogether(w, opening(body, tail));
    heading(b);
    int document = -1;
    for (qsizetype i = 0; i < body.lines.size(); ++i) {
        const BodyLine& line = body.lines.at(i);
        int height = lineHeight(line);
        if (i + 1 == body.lines.size())
            height += keyFooterHeight() + tail;
        // A block that runs onto a new page starts it with its heading again, and item lines
        // with the document they belong to.
        if (report::keepTogether(w, height)) {
            heading(b);
            if (!line.document && document >= 0)
                drawDocument(rs, document);
        }
        if (line.document) {
            drawDocument(rs, line.at);
            document = line.at;
        } else {
            rs.setAbsolutePosition(line.at + 1);
            w.addTable(d.itemFormat, {}, itemRow(d, rs));
        }
    }
    keyFooter(body.sums);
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

int Writer::groupFooterHeight(bool last) {
    const Footer& f = d.groupFooter;
    int lines = 1;
    if (f.kind == Footer::Kind::Table && f.blankBefore && !last)
        ++lines;
    if (last)
        lines += qMax(1, d.lastGroupBlankLines);
    return report::bodyLinesHeight(w, lines);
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

    const QList<Block> blocks = report::keyBlocks<Block>(rs, [](Block& b, const Recordset& row) {
        b.name = row.value(u"mname");
        b.found = !row.value(u"mfound").isNull();
        b.tel = row.value(u"mtel");
        // A key without its master row groups under "Not Found".
        b.group = b.found ? nullToEmpty(row.value(u"grp")) : QStringLiteral("Not Found");
    });

    Writer writer(w, d, grouped);
    Sums report;
    const QList<TotalCell>& totalCells = grouped ? d.groupedReportTotals : d.reportTotals;
    // The report totals, and the empty line before them, go with the last block's last line.
    const int totalsHeight = report::bodyLinesHeight(
        w, 1 + (d.totalsSeparator.isEmpty() ? int(totalCells.size()) : 1), grouped ? 8 : 0);
    if (!grouped) {
        for (int i = 0; i < blocks.size(); ++i) {
            const Body body = writer.read(rs, blocks.at(i));
            writer.block(rs, blocks.at(i), body, i + 1 == blocks.size() ? totalsHeight : 0);
            report.add(body.sums);
        }
    } else {
        QList<report::GroupedKey> keys;
        for (int i = 0; i < blocks.size(); ++i)
            keys.append({blocks.at(i).group, QString::number(i), blocks.at(i).key});
        report::sortGroupedKeys(keys);
        QString current;
        Sums group;
        // The grouped body prints at 8 points from its first group heading on.
        if (!keys.isEmpty())
            w.setFontSize(8);
        for (int i = 0; i < keys.size(); ++i) {
            const Block& b = blocks.at(keys.at(i).tab.toInt());
            const Body body = writer.read(rs, b);
            const bool last = i + 1 == keys.size();
            int tail = 0;
            if (last)
                tail = writer.groupFooterHeight(true) + totalsHeight;
            else if (blocks.at(keys.at(i + 1).tab.toInt()).group != b.group)
                tail = report::bodyLinesHeight(w, 1) + writer.groupFooterHeight(false);
            if (i > 0 && b.group != current)
                writer.groupFooter(current, group, false);
            if (i == 0 || b.group != current) {
                // A group's heading stays with its first block's opening lines.
                report::keepTogether(w, report::bodyLinesHeight(w, 1, 10) +
                                            report::bodyLinesHeight(w, 1, 8) +
                                            writer.opening(body, tail));
            }
            if (i == 0) {
                current = b.group;
                w.setFontBold(true);
                w.setFontSize(10);
                w.paragraph(d.firstGroupField + current);
                w.setFontBold(false);
                w.setFontSize(8);
                w.paragraph();
            } else if (b.group != current) {
                current = b.group;
                w.setFontSize(10);
                w.paragraph(d.nextGroupField + current);
                group = Sums();
                w.setFontSize(8);
                w.setFontBold(false);
                w.paragraph();
            }
            writer.block(rs, b, body, tail);
            group.add(body.sums);
            report.add(body.sums);
        }
        if (!keys.isEmpty())
            writer.groupFooter(current, group, true);
    }
    w.setFontBold(true);
    QStringList totals;
    for (const TotalCell& total : totalCells)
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
