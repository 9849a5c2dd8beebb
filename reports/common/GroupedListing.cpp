/*
 * Prints master keys with their documents or items from one ordered SQL result, shaped by a
 * descriptor. listingQuery builds the statement and its values; writeListing runs it, cuts the
 * rows into blocks, and for each block lets Writer::read choose the lines and add them up before
 * Writer::block queues the drawing pieces on the page flow. Sums pass from block to group to
 * report. The recordset is shared and moved by position, so pieces take their row text when they
 * are made, not when they are drawn. They also point to the Writer and its descriptor, which must
 * live until the flow is flushed.
 */
#include "reports/common/GroupedListing.h"

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/KeyBlocks.h"
#include "ui/page/PageWriter.h"

namespace listing {

namespace {

using Module1::nullToEmpty;

// This mask requires no digit before the point, while cellAmount's requires one. Sums and item
// amounts use this one, document columns the other.
QString amountText(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

QString cellAmount(const QVariant& value) {
    return NumberFormat::format(FieldValue::toMoney(value), u"###,##0.00");
}

QString dateText(const QVariant& value) {
    return NumberFormat::formatDate(FieldValue::toDate(value), u"mm/dd/yy");
}

// Divides a summed amount by a summed quantity, which is not the mean of row averages: 2 pieces
// for 2.00 and 1 piece for 4.00 give 6.00 / 3 = 2.00. A zero quantity gives 0 instead of a
// division by zero.
QString averageText(Money amount, double quantity) {
    return NumberFormat::format(quantity != 0 ? amount.toDouble() / quantity : 0.0, u"###,###.00");
}

struct Sums {
    Money amount;
    Money balance;
    double quantity = 0;

    // The quantity has no Sum value, so a footer that needs it reads the field itself.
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
    // False for a document key without a master row, which only the left join lets through.
    bool found = true;
    int first = 0;
    int last = 0;
};

// The pen width goes back to 0 so that a heavy rule does not thicken the lines drawn after it.
void rule(page::PageWriter& w, int pen) {
    w.setPenWidth(pen);
    w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
    w.setPenWidth(0);
}

// Reads the row the recordset stands on, so the caller must position it first. The name is null
// when no item has the number. The average uses the unrounded quantity: 2.5 pieces for 10.00 with
// evenQuantities show a quantity of 2 and an average of 4.00.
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

// Reads the recordset's current row. The choices differ in their number of cells (Reference 7,
// Memo 5, Typed 6), so a descriptor that changes documentCells needs another documentFormat and
// documentTitles too.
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

// An empty cell goes between two pairs, not before the first or after the last: labels A and B
// with 10.00 and 4.00 give A|10.00||B|4.00.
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
    // Counted from 0, while setAbsolutePosition counts from 1; hence the at + 1 wherever a line is
    // read.
    int at = 0;
    bool document = false;
};

// A block's lines and what they add up to, read before any of it is drawn.
struct Body {
    QList<BodyLine> lines;
    Sums sums;
};

// Each piece draws on the writer it is handed (the flow measures some first on its own).
class Writer {
public:
    // The flow and the descriptor are held by reference and the pieces capture this object, so all
    // three must outlive the last piece drawn.
    Writer(report::PageFlow& flow, const ListingDescriptor& d, bool grouped)
        : flow(flow), d(d), grouped(grouped) {}

    Body read(Recordset& rs, const Block& b) const;
    // The block: its heading, its lines (a page they run onto starts with the heading again,
    // and item lines with the document they belong to) and its closing lines.
    void block(Recordset& rs, const Block& b, const Body& body);
    void groupHeading(const QString& text, bool first);
    void groupFooter(const QString& group, const Sums& sums, bool last);

private:
    report::PageFlow::Piece heading(const Block& b) const;
    report::PageFlow::Piece document(Recordset& rs, int at) const;
    void keyFooter(page::PageWriter& w, const Sums& sums) const;

    report::PageFlow& flow;
    const ListingDescriptor& d;
    bool grouped;
};

// The cases are in order of precedence: a found master wins even for a blank key, then come the
// blank texts, then the key with a not-found text. The grouped blank texts are taken as a pair
// once blankKeyGrouped is filled, even if blankNameGrouped is empty.
report::PageFlow::Piece Writer::heading(const Block& b) const {
    QStringList cells;
    if (b.found)
        cells = {b.key, nullToEmpty(b.name), nullToEmpty(b.tel)};
    else if (b.key.trimmed().isEmpty() && grouped && !d.master.blankKeyGrouped.isEmpty())
        cells = {d.master.blankKeyGrouped, d.master.blankNameGrouped, QString()};
    else if (b.key.trimmed().isEmpty())
        cells = {d.master.blankKey, d.master.blankName, QString()};
    else
        cells = {b.key, grouped ? d.master.notFoundGrouped : d.master.notFound, QString()};
    // The piece may be drawn again on each page the block runs onto, so it carries its own copy of
    // the text and resets bold and size every time; item rows do not set them.
    return [this, row = report::tableRowText(cells)](page::PageWriter& w) {
        w.setFontBold(true);
        if (d.largeMasterRow)
            w.setFontSize(10);
        w.addTable(d.masterFormat, {}, row);
        w.setFontBold(false);
        if (d.largeMasterRow)
            w.setFontSize(8);
    };
}

// Walks the block's rows once and settles what prints and what counts. With documents and items,
// invoice A (total 100) on two item rows and invoice B (total 50) without items give the lines A,
// item, item, B and an amount of 150: A's total stands on both its rows but is added once.
Body Writer::read(Recordset& rs, const Block& b) const {
    Body body;
    QString document;
    bool firstRow = true;
    for (int at = b.first; at < b.last; ++at) {
        rs.setAbsolutePosition(at + 1);
        // A row that fails the run's row criteria adds neither line nor sum. If all rows of a key
        // fail, its heading and zero totals still print.
        if (rs.value(u"rowpass").toInt() == 0)
            continue;
        // The left join gives a document without lines one row with nlines 0, which is no item.
        // The body kind is tested first because a listing of documents alone does not select
        // nlines.
        const bool hasLine = d.body != BodyKind::Documents && rs.value(u"nlines").toLongLong() > 0;
        if (d.body != BodyKind::Items) {
            const QString invno = nullToEmpty(rs.value(u"invno"));
            // Rows of one document are adjacent, so a changed number starts a new one. Without
            // firstRow, a first document with an empty number would equal the start value and be
            // missed.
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
            // Item amounts count only where no document rows do; elsewhere the document's total
            // already stands for its lines.
            if (d.body == BodyKind::Items) {
                body.sums.amount += FieldValue::toMoney(rs.value(u"sumextended"));
                body.sums.quantity += rs.value(u"sumqty").toDouble();
            }
        }
    }
    return body;
}

// Moves the shared recordset and fixes the row's text at once, because the position may have
// changed by the time the piece is drawn.
report::PageFlow::Piece Writer::document(Recordset& rs, int at) const {
    rs.setAbsolutePosition(at + 1);
    return [this, row = documentRow(d, rs)](page::PageWriter& w) {
        if (d.spacedDocuments) {
            w.paragraph();
            w.setFontBold(true);
        }
        // Drawn again over its items on the next page, it says so: it is counted once.
        w.addTable(d.documentFormat, {}, w.repeating() ? report::continuedRow(row) : row);
        w.setFontBold(false);
    };
}

// Queues heading, lines and closing in that order. Each row travels with the piece to draw above
// it if it lands on a new page. The body must come from read on the same recordset, since its
// lines are positions in that result.
void Writer::block(Recordset& rs, const Block& b, const Body& body) {
    const report::PageFlow::Piece head = heading(b);
    flow.heading(head);
    // Stays empty in a listing of items only; the heading alone is then repeated on a new page.
    report::PageFlow::Piece lastDocument;
    for (const BodyLine& line : body.lines) {
        if (line.document) {
            lastDocument = document(rs, line.at);
            // A document over its items goes with its first item, as a heading does.
            if (d.body == BodyKind::DocumentsWithItems)
                flow.heading(lastDocument, head);
            else
                flow.row(lastDocument, head);
            continue;
        }
        rs.setAbsolutePosition(line.at + 1);
        report::PageFlow::Piece again = head;
        if (lastDocument)
            again = [head, lastDocument](page::PageWriter& w) {
                head(w);
                lastDocument(w);
            };
        flow.row([this,
                  row = itemRow(d, rs)](page::PageWriter& w) { w.addTable(d.itemFormat, {}, row); },
                 again);
    }
    // The sums are copied because body belongs to the caller's loop and may be gone when the piece
    // is drawn.
    flow.closing([this, sums = body.sums](page::PageWriter& w) { keyFooter(w, sums); });
}

void Writer::keyFooter(page::PageWriter& w, const Sums& sums) const {
    const Footer& f = d.keyFooter;
    w.paragraph();
    switch (f.kind) {
        case Footer::Kind::Paragraph: {
            // Without cells only the amount prints after the label; a balance can appear only
            // through cells.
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
        // The two leading bars leave the first two item columns empty and put the label under the
        // item names. The quantity is the unrounded sum with two decimals, so it can differ from
        // the whole quantities above it added up.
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

// Only the first heading turns bold on itself. Later ones follow a group footer that has left it
// on, and every heading turns it off again.
void Writer::groupHeading(const QString& text, bool first) {
    flow.heading([text, first](page::PageWriter& w) {
        if (first)
            w.setFontBold(true);
        w.setFontSize(10);
        w.paragraph(text);
        w.setFontBold(false);
        w.setFontSize(8);
        w.paragraph();
    });
}

// Between groups bold stays on for the next group's heading; after the last group it is turned off
// here, before the report totals.
void Writer::groupFooter(const QString& group, const Sums& sums, bool last) {
    flow.closing([this, group, sums, last](page::PageWriter& w) {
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
            // Counts from 1 because the paragraph at the end of the piece is one of the lines: a
            // setting of 3 runs the loop twice and then adds the third. A setting of 0 still
            // leaves that one line.
            for (int i = 1; i < d.lastGroupBlankLines; ++i)
                w.paragraph();
            w.setFontBold(false);
        }
        w.paragraph();
    });
}

// The index counts from 1: with two group columns, 2 gives the second, while 0 and 3 give an empty
// name, which means ungrouped.
QString groupColumn(const ListingDescriptor& d, int index) {
    if (index < 1 || index > d.master.groupColumns.size())
        return {};
    return d.master.table + u'.' + d.master.groupColumns.at(index - 1);
}

}  // namespace

// Puts the run's values behind placeholders and joins rowWhere and masterWhere in as they stand,
// so each must begin with AND and hold as many placeholders as it has values.
ListingQuery listingQuery(const ListingDescriptor& d, const ListingRun& run) {
    const QString m = d.master.table;
    const QString group = groupColumn(d, run.groupIndex);
    const QString key = QStringLiteral("d.") + d.master.keyColumn;
    const QString tel = d.master.telColumn.isEmpty() ? QString() : m + u'.' + d.master.telColumn;
    QStringList master{m + QStringLiteral(".uid"), m + QStringLiteral(".uname")};
    if (!tel.isEmpty())
        master.append(tel);
    // The master's columns are all null for a key without a master row, so the document's own key
    // must be grouped on too, or different unknown keys would run together.
    if (d.master.outerJoin)
        master.prepend(key);
    if (!group.isEmpty())
        master.append(group);
    // Row criteria first: their values come before the WHERE clause's.
    QVariantList params;
    QString rowPass = QStringLiteral("1 AS rowpass");
    if (!run.rowWhere.isEmpty()) {
        // The terms begin with AND, and 1 = 1 gives them something to follow.
        rowPass = QStringLiteral("CASE WHEN 1 = 1") + run.rowWhere +
                  QStringLiteral(" THEN 1 ELSE 0 END AS rowpass");
        params = run.rowParams;
    }
    // The readers ask for columns by these aliases. What a descriptor or run does without is
    // selected as NULL, so the column exists in every listing.
    QStringList select{
        (d.master.outerJoin ? key : m + QStringLiteral(".uid")) + QStringLiteral(" AS mkey"),
        m + QStringLiteral(".uid AS mfound"),
        m + QStringLiteral(".uname AS mname"),
        (tel.isEmpty() ? QStringLiteral("NULL") : tel) + QStringLiteral(" AS mtel"),
        (group.isEmpty() ? QStringLiteral("NULL") : group) + QStringLiteral(" AS grp"),
        rowPass};
    QStringList groupBy = master;
    // The key must lead the order, because a block is one unbroken range of rows.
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
        // The condition belongs to the join: in WHERE it would drop a document none of whose lines
        // meet it.
        if (!d.lineCondition.isEmpty())
            from += QStringLiteral(" AND ") + d.lineCondition;
        // MIN keeps the subquery to one value if several item rows share the number and gives null
        // if none has it, which itemRow prints as not found. COUNT(l.invno) counts joined lines
        // only.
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
    // Only a statement with lines holds sums. For items alone the document columns are not in
    // groupBy, so an item on three invoices of one key gives one row.
    if (d.body != BodyKind::Documents)
        sql += QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", "));
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // Values follow the order of the placeholders: with one row criterion and one master
    // criterion, that is row value, from, to, master value.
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

    report::PageFlow flow(w);
    // Declared after flow, so it is destroyed first; the flush at the end must stay, as pieces
    // still held would call into it.
    Writer writer(flow, d, grouped);
    Sums report;
    const QList<TotalCell>& totalCells = grouped ? d.groupedReportTotals : d.reportTotals;
    if (!grouped) {
        for (const Block& b : blocks) {
            const Body body = writer.read(rs, b);
            writer.block(rs, b, body);
            report.add(body.sums);
        }
    } else {
        QList<report::GroupedKey> keys;
        // The sort moves only these keys. Each carries its block's index as text, which toInt
        // turns back into the block.
        for (int i = 0; i < blocks.size(); ++i)
            keys.append({blocks.at(i).group, QString::number(i), blocks.at(i).key});
        report::sortGroupedKeys(keys);
        QString current;
        Sums group;
        for (int i = 0; i < keys.size(); ++i) {
            const Block& b = blocks.at(keys.at(i).tab.toInt());
            const Body body = writer.read(rs, b);
            // The footer needs the finished group's name and sums, so it comes before both are
            // replaced.
            if (i > 0 && b.group != current)
                writer.groupFooter(current, group, false);
            // The first block opens its group without a comparison: a group with an empty name
            // would equal the start value and get no heading.
            if (i == 0) {
                current = b.group;
                writer.groupHeading(d.firstGroupField + current, true);
            } else if (b.group != current) {
                current = b.group;
                group = Sums();
                writer.groupHeading(d.nextGroupField + current, false);
            }
            writer.block(rs, b, body);
            group.add(body.sums);
            report.add(body.sums);
        }
        // An empty result has no group to close; the report totals still print, as zeros.
        if (!keys.isEmpty())
            writer.groupFooter(current, group, true);
    }
    QStringList totals;
    for (const TotalCell& total : totalCells)
        totals.append(total.label + amountText(report.of(total.sum)));
    flow.closing([totals, separator = d.totalsSeparator](page::PageWriter& w) {
        w.setFontBold(true);
        if (separator.isEmpty()) {
            for (const QString& total : totals)
                w.paragraph(total);
        } else {
            w.paragraph(totals.join(separator));
        }
        w.setFontBold(false);
    });
    flow.flush();
}

// One title row for each kind of body row, in the order they print; documents with items give
// three.
QList<report::PageHeader::HeadingRow> headingRows(const ListingDescriptor& d) {
    QList<report::PageHeader::HeadingRow> rows{{d.masterFormat, d.masterTitles}};
    if (d.body != BodyKind::Items)
        rows.append({d.documentFormat, d.documentTitles});
    if (d.body != BodyKind::Documents)
        rows.append({d.itemFormat, d.itemTitles});
    return rows;
}

}  // namespace listing
