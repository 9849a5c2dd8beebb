/*
 * Prints the invoices and credit memos of a date range by salesperson and, within each, by a
 * customer field, with totals for group, salesperson and report. writeGroupedBySalesperson runs
 * the one statement groupedQuery builds, cuts the rows into a block per salesperson and hands each
 * to writeBlock, which sorts the block in memory and returns its sum. All blocks share one
 * recordset that is moved about by row number. Output goes to the PageFlow as closures holding
 * their own copies of texts and sums, so moving the recordset on doesn't affect them.
 */
#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
#include "common/report/PageFlow.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/common/KeyBlocks.h"
#include "reports/common/PageParts.h"
#include "reports/salesrep/SalespersonListings.h"
#include "ui/page/PageWriter.h"

namespace salesrep {

namespace {

using Module1::nullToEmpty;

// Six columns, one for each cell of the row that writeBlock puts together.
const QString kInvoiceFormat = QStringLiteral("=2000|^1500|>1500|>1500|>2000|>2000;");

QString amountText(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

QString cellAmount(const QVariant& value) {
    return NumberFormat::format(FieldValue::toMoney(value), u"###,##0.00");
}

// One salesperson's rows of the result: [first, last).
struct Block {
    QString key;
    QVariant name;
    // False when the join met no employee for the number.
    bool found = false;
    int first = 0;
    int last = 0;
};

// Three cases, tested in this order: a known salesperson, a blank number, and a number without an
// employee, so "7" becomes "7", ten blanks and "*** Not Found ***".
QString headingText(const Block& b) {
    const QString gap(10, u' ');
    if (b.found)
        return QStringLiteral(" [ Salesperson No :") + b.key + gap + QStringLiteral("Name: ") +
               nullToEmpty(b.name) + QStringLiteral(" ]");
    if (b.key.trimmed().isEmpty())
        return QStringLiteral("** NO SALESPERSON NO") + gap +
               QStringLiteral("*** Salesperson not Specified");
    return b.key + gap + QStringLiteral("*** Not Found ***");
}

void groupTotal(page::PageWriter& w, const QString& group, Money total) {
    w.paragraph(QStringLiteral(" Group Total(") + group + QStringLiteral(") : ") +
                amountText(total));
    report::pageRule(w);
}

void groupHeading(report::PageFlow& flow, const QString& group, bool first) {
    flow.heading([group, first](page::PageWriter& w) {
        // The total that closes the previous group leaves bold on, so a later heading needs no
        // switch. Turning bold off there would print later headings plain.
        if (first)
            w.setFontBold(true);
        w.setFontSize(10);
        w.paragraph(QStringLiteral(" Group Field: ") + group);
        w.setFontBold(false);
        // Brings the rows to size 8; the salesperson heading before the first group leaves 12
        // behind.
        w.setFontSize(8);
        w.paragraph();
    });
}

// Goes over the block twice: first to collect a sort key for each row that passes the filter, then
// in sorted order to print and add up. A block with no passing row still gets its heading and a
// salesperson total.
Money writeBlock(report::PageFlow& flow, Recordset& rs, const Block& b) {
    flow.heading([text = headingText(b)](page::PageWriter& w) {
        w.setFontBold(true);
        w.setFontSize(12);
        w.paragraph(text);
        w.setFontBold(false);
        w.paragraph();
    });

    QList<report::GroupedKey> keys;
    for (int at = b.first; at < b.last; ++at) {
        // Blocks count rows from 0 and the recordset from 1, so the block [0, 3) reads positions
        // 1, 2 and 3.
        rs.setAbsolutePosition(at + 1);
        if (rs.value(u"rowpass").toInt() == 0)
            continue;
        // A document without a customer record goes under "Not Found"; a customer whose field is
        // empty falls into a group with an empty name. Trimming keeps padded values from forming
        // groups of their own.
        const QString group = rs.value(u"cfound").isNull()
                                  ? QStringLiteral("Not Found")
                                  : nullToEmpty(rs.value(u"grp")).trimmed();
        // The row number travels in the key, so that the row can be found again after sorting.
        keys.append({group, QString::number(at), nullToEmpty(rs.value(u"invno")).trimmed()});
    }
    // The loop below compares a row with the one before it, so equal groups must stand together or
    // a group would be totalled in pieces.
    report::sortGroupedKeys(keys);

    Money salesperson;
    Money group;
    QString current;
    if (!keys.isEmpty()) {
        current = keys.first().group;
        groupHeading(flow, current, true);
    }
    for (const report::GroupedKey& k : keys) {
        if (k.group != current) {
            // Captures name and sum by value, so the reset that follows doesn't change what is
            // printed.
            flow.closing([current, group](page::PageWriter& w) {
                w.setFontBold(true);
                groupTotal(w, current, group);
                w.paragraph();
            });
            current = k.group;
            group = Money();
            groupHeading(flow, current, false);
        }
        rs.setAbsolutePosition(k.tab.toInt() + 1);
        // Added as stored for both document types: a credit memo lowers the sums if its total is
        // negative in the table.
        const Money total = FieldValue::toMoney(rs.value(u"total"));
        salesperson += total;
        group += total;
        flow.row(
            [row = report::tableRowText(
                 {nullToEmpty(rs.value(u"invno")), nullToEmpty(rs.value(u"type")),
                  report::fieldDate(rs.value(u"invdate")), report::fieldDate(rs.value(u"duedate")),
                  cellAmount(rs.value(u"total")), cellAmount(rs.value(u"balance"))})](
                page::PageWriter& w) { w.addTable(kInvoiceFormat, {}, row); });
    }
    // The loop closes a group when the next one starts, which leaves the last one to be closed
    // here.
    if (!keys.isEmpty())
        flow.closing([current, group](page::PageWriter& w) {
            w.setFontBold(true);
            groupTotal(w, current, group);
            w.setFontBold(false);
        });
    flow.closing([salesperson](page::PageWriter& w) {
        w.paragraph();
        w.setFontBold(true);
        w.paragraph(QStringLiteral(" Total Sales for this Salesperson : ") +
                    amountText(salesperson));
        w.setFontBold(false);
    });
    return salesperson;
}

}  // namespace

listing::ListingQuery groupedQuery(const listing::ListingRun& run) {
    // Counts from 1; 0 or a number past the list selects NULL, which puts all documents with a
    // customer into one unnamed group. The column comes from a fixed list because a name can't be
    // bound as a parameter.
    const int index = run.groupIndex;
    const QString group = index >= 1 && index <= customerGroupColumns().size()
                              ? QStringLiteral("customer.") + customerGroupColumns().at(index - 1)
                              : QStringLiteral("NULL");
    QVariantList params;
    QString rowPass = QStringLiteral("1 AS rowpass");
    if (!run.rowWhere.isEmpty()) {
        // The filter sits in the select list and not in WHERE, so a salesperson whose documents
        // all fail it still appears. The 1 = 1 lets the terms, which begin with AND, be appended
        // directly.
        rowPass = QStringLiteral("CASE WHEN 1 = 1") + run.rowWhere +
                  QStringLiteral(" THEN 1 ELSE 0 END AS rowpass");
        params = run.rowParams;
    }
    // Values must follow the order of the question marks: the row filter stands in the select list
    // and comes first, then the two dates, then the salesperson terms.
    params << run.from << run.to;
    params += run.masterParams;
    // The left joins keep documents whose employee or customer is missing. Both end dates count.
    // Sorting by salesman keeps each salesperson's rows together, as the blocks are ranges of
    // adjacent rows.
    const QString sql =
        QStringLiteral(
            "SELECT d.salesman AS mkey, employee.uid AS mfound, employee.uname AS mname, "
            "d.invno, d.type, d.invdate, d.duedate, d.total, d.balance, "
            "customer.uid AS cfound, ") +
        group + QStringLiteral(" AS grp, ") + rowPass +
        QStringLiteral(
            " FROM soinv d LEFT JOIN employee ON employee.uid = d.salesman"
            " LEFT JOIN customer ON customer.uid = d.custno"
            " WHERE d.invdate BETWEEN ? AND ? AND d.type IN ('INV', 'C/M')") +
        run.masterWhere + QStringLiteral(" ORDER BY d.salesman, d.invno");
    return {sql, params};
}

void writeGroupedBySalesperson(page::PageWriter& w, report::ReportReader& reader,
                               const listing::ListingRun& run) {
    const listing::ListingQuery q = groupedQuery(run);
    Recordset rs = reader.query(q.sql, q.params);
    const QList<Block> blocks = report::keyBlocks<Block>(rs, [](Block& b, const Recordset& row) {
        b.name = row.value(u"mname");
        b.found = !row.value(u"mfound").isNull();
    });

    report::PageFlow flow(w);
    Money grand;
    for (int i = 0; i < blocks.size(); ++i) {
        // Every salesperson after the first begins a new page.
        if (i) {
            // What the flow still holds belongs to the page before, so it must be written out
            // ahead of the break.
            flow.flush();
            w.newPage();
        }
        grand += writeBlock(flow, rs, blocks.at(i));
    }
    // With no documents in the range this total is the whole report.
    flow.closing([grand](page::PageWriter& w) {
        w.setFontBold(true);
        w.setFontSize(10);
        w.paragraph();
        w.paragraph(QStringLiteral(" Total Sales : ") + amountText(grand));
        w.setFontSize(8);
        w.setFontBold(false);
    });
    flow.flush();
}

}  // namespace salesrep
