/*
 * Queries the receipts and refunds of a period, cuts the sorted rows into one block per customer
 * and writes each block with its summary. Plain runs write the blocks in query order; grouped runs
 * sort an index over them by group value and add a heading and a summary per group. One recordset
 * stays open throughout, and the blocks hold row ranges into it. Amounts gather on three levels: a
 * customer's Sums, the group's Sums and the Totals of the whole report, which close the document.
 */
#include "reports/custpayrpt/CustomerPages.h"

#include <functional>

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/PageParts.h"
#include "ui/page/PageWriter.h"

namespace custpay {

namespace {

using Module1::nullToEmpty;

// Both formats also head the page in customerHeader, so a change in the columns needs its titles
// changed there.
const QString kCustomerFormat = QStringLiteral("=<2500|<3000|<2000");
const QString kReceiptFormat = QStringLiteral("=2000|<1500|<1500|<2000|<1500|>2000;");

QString amount(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

// paid is already lowered by the refunds, while bounces are kept apart and not taken off it;
// summary relies on this.
struct Sums {
    Money paid;
    Money bounce;
    Money refund;
};

// Runs over the whole report and is not reset between customers or groups. The four payment
// methods hold gross receipts, with neither bounces nor refunds deducted.
struct Totals {
    Money cash;
    Money check;
    Money card;
    Money other;
    Money bounce;
    Money refund;
};

// Since paid is net of refunds, they are added back to show the gross. Payments of 500, a bounce
// of 100 and a refund of 50 leave paid at 450, and the line reads 350.00 [ 500.00 (Total Receipt)
// - 100.00 (Bounce) - 50.00 (Refund) ].
QString summary(const QString& label, const Sums& s) {
    return label + amount(s.paid - s.bounce) + QStringLiteral("       [ ") +
           amount(s.paid + s.refund) + QStringLiteral(" (Total Receipt) - ") + amount(s.bounce) +
           QStringLiteral(" (Bounce)  - ") + amount(s.refund) + QStringLiteral(" (Refund) ]");
}

// One customer's rows of the result: [first, last).
struct Block {
    // The customer's own number where a customer row was found, otherwise the number as the
    // receipt carries it, possibly empty.
    QString key;
    bool found = false;
    QString name;
    QString tel;
    QString group;
    int first = 0;
    int last = 0;
};

// receiptsQuery selects four types, so what falls through to the last line is NSF.
QString typeWord(const QString& type) {
    if (type == u"PAY")
        return QStringLiteral("Payment");
    if (type == u"PRE")
        return QStringLiteral("Prepayment");
    if (type == u"RFN")
        return QStringLiteral("Refund");
    return QStringLiteral("Bounce");
}

// A receipt without a number and one whose number matches no customer get different texts. The row
// is built now and captured by value, because the piece is drawn again on follow-on pages.
report::PageFlow::Piece customerLine(const Block& b) {
    QStringList line;
    if (b.found)
        line = {b.key, b.name, b.tel};
    else if (b.key.trimmed().isEmpty())
        line = {QStringLiteral("** NO CUSTOMER NO"), QStringLiteral("*** Customer not Specified"),
                QString()};
    else
        line = {b.key, QStringLiteral("*** Not Found ***"), QString()};
    return [row = report::tableRowText(line)](page::PageWriter& w) {
        w.setFontBold(true);
        w.addTable(kCustomerFormat, {}, row);
        w.setFontBold(false);
    };
}

// Writes one customer: its line, its receipts and its summary; the customer's sums. A page its
// receipts run onto starts with `pageHeading` (its group's heading, or nothing) and its line
// again.
Sums writeBlock(report::PageFlow& flow, Recordset& rs, const Block& b, Totals& totals,
                const report::PageFlow::Piece& pageHeading) {
    const report::PageFlow::Piece line = customerLine(b);
    // A plain list passes an empty pageHeading, hence the test. Both pieces are captured by value,
    // so this one stands on its own.
    const report::PageFlow::Piece again = [pageHeading, line](page::PageWriter& w) {
        if (pageHeading)
            pageHeading(w);
        line(w);
    };
    flow.heading(line, pageHeading);
    Sums sums;
    for (int at = b.first; at < b.last; ++at) {
        // Block rows count from 0 and recordset positions from 1, so a block with first 0 starts
        // at position 1.
        rs.setAbsolutePosition(at + 1);
        const QString type = nullToEmpty(rs.value(u"type"));
        const Money value = FieldValue::toMoney(rs.value(u"amount"));
        const QString subtype = nullToEmpty(rs.value(u"paysubtype"));
        QString reference = nullToEmpty(rs.value(u"cardno"));
        if (type == u"NSF")
            reference += QStringLiteral(" (Bounce)");
        // The cell texts are made here, while the recordset stands on this receipt; the piece
        // keeps the finished row and does not read the recordset later.
        flow.row([row = report::tableRowText(
                      {nullToEmpty(rs.value(u"transnum")), typeWord(type),
                       subtype + QStringLiteral(" : "), reference,
                       NumberFormat::formatDate(FieldValue::toDate(rs.value(u"paymentdate")),
                                                u"mm/dd/yy"),
                       NumberFormat::format(value, u"###,##0.00")})](
                     page::PageWriter& w) { w.addTable(kReceiptFormat, {}, row); },
                 again);
        // A bounce leaves paid and the payment methods untouched; it is taken off only where
        // summary shows the net.
        if (type == u"NSF") {
            sums.bounce += value;
            totals.bounce += value;
        } else if (type == u"RFN") {
            // A refund lowers the customer's paid and is also kept in refund, so that the gross
            // can be restored. The totals by payment method do not change.
            sums.paid -= value;
            sums.refund += value;
            totals.refund += value;
        } else {
            sums.paid += value;
            // The comparison is exact, so a subtype in other letter case, or an empty one, counts
            // as OTHER.
            if (subtype == u"CASH")
                totals.cash += value;
            else if (subtype == u"CHECK")
                totals.check += value;
            else if (subtype == u"CREDIT CARD")
                totals.card += value;
            else
                totals.other += value;
        }
    }
    return sums;
}

// The customer's summary; in the plain list the rule under it.
void customerSummary(report::PageFlow& flow, const Sums& sums, bool rule) {
    flow.closing([text = summary(QStringLiteral(" Payment Receipt Summary : "), sums),
                  rule](page::PageWriter& w) {
        w.paragraph();
        w.paragraph(text);
        if (rule) {
            report::pageRule(w);
            w.paragraph();
        }
    });
}

// Sets size and weight for its own line and puts them back to 8 and normal, so that the rows after
// it print in the usual type.
report::PageFlow::Piece groupHeading(const QString& group) {
    return [group](page::PageWriter& w) {
        w.setFontSize(10);
        w.setFontBold(true);
        w.paragraph(QStringLiteral("Group Field: ") + group);
        w.setFontSize(8);
        w.setFontBold(false);
        w.paragraph();
    };
}

void groupSummary(report::PageFlow& flow, const Sums& s) {
    flow.closing([text = summary(QStringLiteral(" Group Payment Receipt Summary : "), s)](
                     page::PageWriter& w) {
        w.setFontBold(true);
        w.paragraph(text);
        w.setFontBold(false);
        // The thicker pen is for the rule under a group and is set back to 0 afterwards, as later
        // rules would take it over.
        w.setPenWidth(20);
        report::pageRule(w);
        w.paragraph();
        w.setPenWidth(0);
    });
}

// The report's totals under their caption, after the last customer's summary.
void closingTotals(report::PageFlow& flow, const Totals& t, bool grouped) {
    flow.closing([t, grouped](page::PageWriter& w) {
        // The grouped labels get room for "PAYMENT RECEIPT TOTAL :" on one line in bold.
        const QString format =
            grouped ? QStringLiteral(">3000|>1500|<2000") : QStringLiteral(">3500|>1500|<2000");
        const auto row = [&](const QString& text) { w.addTable(format, {}, text); };
        const auto money = [&](const char* label, Money value) {
            // The bar in the text separates the label cell from the amount cell of the table row.
            row(QString::fromLatin1(label) + u'|' + amount(value));
        };
        w.setFontBold(true);
        row(grouped ? QStringLiteral(" Total Payment Receipt Summary : ")
                    : QStringLiteral(" TOTAL SUMMARY : "));
        money("       CASH  : ", t.cash);
        money("       CHECK : ", t.check);
        // Card and other payments get a line only when there are some; cash and check are printed
        // even at zero.
        if (!t.card.isZero())
            money("       CREDIT CARD : ", t.card);
        if (!t.other.isZero())
            money("       OTHER : ", t.other);
        row(grouped ? QStringLiteral("|===============") : QStringLiteral("|============="));
        // The gross of the four methods. With cash 300, checks 200 and a bounce of 100 the total
        // stays 500.00, and the bounce is listed below it without being deducted.
        money("       PAYMENT RECEIPT TOTAL : ", t.cash + t.check + t.card + t.other);
        if (!t.bounce.isZero())
            money("       BOUNCE : ", t.bounce);
        if (!t.refund.isZero())
            money("       REFUND : ", t.refund);
        w.setFontBold(false);
    });
}

}  // namespace

QStringList groupCaptions() {
    return {QStringLiteral("NONE"),          QStringLiteral("City"),
            QStringLiteral("State"),         QStringLiteral("Salesperson"),
            QStringLiteral("Customer Type"), QStringLiteral("Custom Field1"),
            QStringLiteral("Custom Field2")};
}

// Goes by position with groupCaptions, so the two lists must be changed together. "NONE", and an
// index outside the list such as -1, give an empty name, which means no grouping.
QString groupColumn(int index) {
    static const QStringList columns{QString(),
                                     QStringLiteral("city"),
                                     QStringLiteral("st"),
                                     QStringLiteral("salesperson"),
                                     QStringLiteral("pricelevel"),
                                     QStringLiteral("custom1"),
                                     QStringLiteral("custom2")};
    return columns.value(index);
}

// The column name put into the SQL comes from the fixed list in groupColumn; without grouping a
// constant NULL takes its place, so the result has the same columns either way. The inner join
// drops receipts without a customer row, the left join keeps them with found as Null.
Statement receiptsQuery(const CustomerRun& run) {
    const QString group = groupColumn(run.groupIndex);
    const QString columns =
        QStringLiteral("transnum, custno, paymentdate, amount, paysubtype, cardno, type");
    QString sql =
        QStringLiteral(
            "SELECT r.transnum, r.custno, r.paymentdate, r.amount, r.paysubtype, "
            "r.cardno, r.type, customer.uid AS found, customer.uname, customer.tel, ") +
        (group.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("customer.") + group) +
        QStringLiteral(" AS grp FROM (SELECT ") + columns +
        QStringLiteral(
            " FROM arpayheader WHERE paymentdate BETWEEN ? AND ? AND type IN ('PAY', "
            "'NSF', 'PRE') UNION ALL SELECT ") +
        columns +
        QStringLiteral(" FROM apcheck WHERE type = 'RFN' AND paymentdate BETWEEN ? AND ?) r ") +
        (run.joined ? QStringLiteral("INNER") : QStringLiteral("LEFT")) +
        QStringLiteral(" JOIN customer ON customer.uid = r.custno");
    // The period is bound twice, once for arpayheader and once for apcheck; values of the customer
    // terms have to follow, as their text comes last.
    QVariantList params{run.from, run.to, run.from, run.to};
    if (run.joined && !run.customerWhere.isEmpty()) {
        // The terms begin with " AND ", so they need a condition in front of them. A run that is
        // not joined ignores them.
        sql += QStringLiteral(" WHERE 1 = 1") + run.customerWhere;
        params += run.customerParams;
    }
    // The blank customer first on both engines, then by number; a customer's receipts by date
    // and number. Plain columns in the order, so that SQLite sorts each half of the union on
    // its own and merges them.
    sql += QStringLiteral(" ORDER BY r.custno NULLS FIRST, r.paymentdate, r.transnum");
    return {sql, params};
}

// Works in two passes: the first walks the rows and notes where each customer begins and ends, the
// second goes back to those rows to print. Whole customers can thus be put in group order without
// another query.
void writeCustomers(page::PageWriter& w, report::ReportReader& reader, const CustomerRun& run) {
    const Statement q = receiptsQuery(run);
    Recordset rs = reader.query(q.sql, q.params);
    const bool grouped = !groupColumn(run.groupIndex).isEmpty();

    QList<Block> blocks;
    int at = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++at) {
        const QString key = nullToEmpty(rs.value(u"custno"));
        // Relies on the order by custno, which keeps a customer's rows together. Letter case is
        // ignored, so "a12" next to "A12" stays one customer; Null and empty numbers both read as
        // empty and share a block.
        if (blocks.isEmpty() || blocks.last().key.compare(key, Qt::CaseInsensitive) != 0) {
            // A block ends where the next begins: rows A A B B B give [0, 2) and [2, 5).
            if (!blocks.isEmpty())
                blocks.last().last = at;
            Block b;
            b.key = key;
            b.found = !rs.value(u"found").isNull();
            if (b.found)
                b.key = nullToEmpty(rs.value(u"found"));
            b.name = nullToEmpty(rs.value(u"uname"));
            b.tel = nullToEmpty(rs.value(u"tel"));
            // Receipts without a customer row have no group value of their own and share one
            // substitute text, so they come together in one group.
            b.group = b.found ? nullToEmpty(rs.value(u"grp")) : report::groupOrNotFound({});
            b.first = at;
            blocks.append(b);
        }
    }
    // The last block has no successor to close it, so it ends at the row count.
    if (!blocks.isEmpty())
        blocks.last().last = at;

    report::PageFlow flow(w);
    Totals totals;
    if (!grouped) {
        // writeBlock is an argument here, so the receipts are handed to the flow before the
        // summary that needs their sums.
        for (const Block& b : blocks)
            customerSummary(flow, writeBlock(flow, rs, b, totals, {}), true);
    } else {
        QList<report::GroupedKey> keys;
        // The block's index travels in the key as text, and is the way back from the sorted order
        // to the block.
        for (int i = 0; i < blocks.size(); ++i)
            keys.append({blocks.at(i).group, QString::number(i), blocks.at(i).key});
        report::sortGroupedKeys(keys);
        QString current;
        Sums group;
        const auto valueAt = [&](int i) {
            // Trimmed, so that values differing only in outer blanks, once next to each other, do
            // not open a new group.
            return blocks.at(keys.at(i).tab.toInt()).group.trimmed();
        };
        // A group's heading stands with its first customer's opening lines, and again at the
        // top of every page the group runs onto; its last customer keeps the group summary.
        report::PageFlow::Piece heading;
        for (int i = 0; i < keys.size(); ++i) {
            const Block& b = blocks.at(keys.at(i).tab.toInt());
            const QString value = valueAt(i);
            // The first group needs its own test: current starts empty, and an empty first group
            // value would otherwise get no heading.
            if (i == 0 || value != current) {
                if (i > 0)
                    groupSummary(flow, group);
                current = value;
                // Only the group's sums start again; totals carry on through writeBlock.
                group = Sums();
                heading = groupHeading(current);
                flow.heading(heading);
            }
            const Sums sums = writeBlock(flow, rs, b, totals, heading);
            customerSummary(flow, sums, false);
            group.paid += sums.paid;
            group.bounce += sums.bounce;
            group.refund += sums.refund;
        }
        // The loop writes a group's summary when the next one starts, so the last group gets its
        // own here. Without receipts there is none to write.
        if (!keys.isEmpty())
            groupSummary(flow, group);
    }
    // Written even when no receipt was found, with cash, check and the total at zero.
    closingTotals(flow, totals, grouped);
    flow.flush();
}

report::PageHeader customerHeader(const QString& title, QDate from, QDate to,
                                  const QString& criteria, const QString& userId) {
    report::PageHeader header;
    header.title = title;
    QString line = QStringLiteral("Selected Date:") + NumberFormat::formatDate(from, u"mm/dd/yy") +
                   u'~' + NumberFormat::formatDate(to, u"mm/dd/yy");
    if (!criteria.isEmpty())
        line += QStringLiteral(" ,") + criteria;
    header.criteriaLines = {line};
    header.userId = userId;
    header.headingBold = true;
    // The empty title between Type and CK/Ref stands over the payment subtype, which has a column
    // of its own.
    header.headingRows = {
        {kCustomerFormat, QStringLiteral("Cust No|Name|Telephone")},
        {kReceiptFormat, QStringLiteral("Trans. No.|Type||CK/Ref|Date|Total|Amount Paid;")}};
    return header;
}

}  // namespace custpay
