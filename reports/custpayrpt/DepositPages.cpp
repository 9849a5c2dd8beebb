/*
 * Lists bank deposits of a period, each with the lines that make it up, and closes with the cash
 * received. writeDeposits walks the deposits and picks the detail query for each: an invoice,
 * vendor refund lines, or customer receipt lines followed by what those receipts left unapplied.
 * The detail queries return their columns under common names, so lineRow can print them alike. The
 * final total is built from the details, except for deposits that stand for an invoice, which
 * count with their own amount.
 */
#include "reports/custpayrpt/DepositPages.h"

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/PageParts.h"
#include "ui/page/PageWriter.h"

namespace custpay {

namespace {

using Module1::nullToEmpty;

// The three formats are shared by the rows and by depositHeader; the named one has seven columns,
// the plain one six.
const QString kDepositFormat = QStringLiteral("<2500|<3000|<2000|>2000");
// The dates are a column of dates: as wide as a date in the report's size.
const QString kNamedLineFormat = QStringLiteral("=1000|<1000|=1200|<3800|=(d)<1000|>1400|>1400;");
const QString kLineFormat = QStringLiteral("=1500|<1000|=1500|=(d)<2000|>2000|>2500;");

// The name of a line's customer or vendor, joined to the line as "name" and "found".
QString nameOf(const Recordset& rs) {
    // found is the joined row's key, so it tells a missing customer or vendor from one that exists
    // with a Null name.
    return rs.value(u"found").isNull() ? QStringLiteral("** Not Found **")
                                       : nullToEmpty(rs.value(u"name"));
}

// The cells must come in the order of the format in use: with names there are seven, without them
// six. rs has to supply invno and invdate, and for the name also found and name.
QString lineRow(const Recordset& rs, bool names, const QString& memo, const QString& custno,
                const QString& total, const QString& paid) {
    QStringList cells{nullToEmpty(rs.value(u"invno")), memo, custno};
    if (names)
        cells.append(nameOf(rs));
    cells << report::fieldDate(rs.value(u"invdate")) << total << paid;
    return report::tableRowText(cells);
}

// Completes a select list and starts the FROM clause, so the caller's text must end with a column
// and go on with another join or the WHERE. The table in lines needs a custno column, and the
// master table is reachable as m.
QString nameJoin(const QString& master, const QString& lines) {
    return QStringLiteral(", m.uid AS found, m.uname AS name FROM ") + lines +
           QStringLiteral(" LEFT JOIN ") + master + QStringLiteral(" m ON m.uid = ") + lines +
           QStringLiteral(".custno");
}

}  // namespace

Statement depositsQuery(const DepositRun& run) {
    QString sql = QStringLiteral(
        "SELECT transnum, bankid, depositno, depositdate, amount, deposit, postno, transno, ref "
        "FROM bankdeposit WHERE ");
    QVariantList params;
    // An empty bank means the deposits of all banks. Its value is bound first because its
    // condition stands first.
    if (!run.bank.isEmpty()) {
        sql += QStringLiteral("bankid = ? AND ");
        params << run.bank;
    }
    sql += QStringLiteral("depositdate BETWEEN ? AND ? ORDER BY depositdate, depositno");
    params << run.from << run.to;
    return {sql, params};
}

// Lines are keyed by text that starts with the posting number and a dash. As '.' directly follows
// '-' in ASCII, the range from "12-" up to "12." takes in "12-1" and "12-10" but not "123-1". This
// needs a collation that compares by character code; the order is by text too, so "12-10" comes
// before "12-2".
Statement receiptLinesQuery(qint64 transno) {
    const QString number = QString::number(transno);
    // The payment postings keep no memo on the lines: the check or card reference of the line,
    // or of its receipt, stands for it.
    return {QStringLiteral("SELECT arpay.invno, arpay.custno, COALESCE(NULLIF(arpay.memo, ''), "
                           "NULLIF(arpay.cardno, ''), h.cardno) AS memo, arpay.invdate, "
                           "arpay.amount, arpay.lineamount, arpay.custchecktransnum") +
                nameJoin(QStringLiteral("customer"), QStringLiteral("arpay")) +
                QStringLiteral(" LEFT JOIN arpayheader h ON h.transnum = arpay.transnum WHERE "
                               "arpay.custchecktransnum >= ? AND arpay.custchecktransnum < ? "
                               "ORDER BY arpay.custchecktransnum"),
            {number + u'-', number + u'.'}};
}

// Finds the payments and prepayments of one deposit by its number, bank account and slip, and sums
// what this deposit's lines applied of each. A receipt without such lines comes back with applied
// as Null. The COALESCE lets a receipt with a Null slip match a deposit with an empty one.
Statement unappliedReceiptsQuery(const QString& depositTransnum, const QString& bank,
                                 const QString& slip, qint64 transno) {
    const QString number = QString::number(transno);
    return {QStringLiteral(
                "SELECT h.transnum AS invno, h.custno, h.cardno AS memo, h.paymentdate AS "
                "invdate, h.amount, (SELECT SUM(l.amount) FROM arpay l WHERE l.transnum = "
                "h.transnum AND l.custchecktransnum >= ? AND l.custchecktransnum < ?) AS applied, "
                "m.uid AS found, m.uname AS name FROM arpayheader h LEFT JOIN customer m ON m.uid "
                "= h.custno WHERE h.deposittransnum = ? AND h.glacct = ? AND COALESCE(h.depositno, "
                "'') = ? AND h.type IN ('PAY', 'PRE') ORDER BY h.transnum"),
            {number + u'-', number + u'.', depositTransnum, bank, slip}};
}

// Refunds carry the plain number without a dash, so this is an exact match. Their custno is a
// vendor number, hence the join to vendor.
Statement refundLinesQuery(qint64 transno) {
    return {QStringLiteral("SELECT aprefund.invno, aprefund.custno, aprefund.memo, "
                           "aprefund.invdate, aprefund.amount, aprefund.lineamount, "
                           "aprefund.custchecktransnum") +
                nameJoin(QStringLiteral("vendor"), QStringLiteral("aprefund")) +
                QStringLiteral(" WHERE aprefund.custchecktransnum = ? ORDER BY "
                               "aprefund.custchecktransnum"),
            {QString::number(transno)}};
}

// For a deposit that stands for an invoice, the deposit number is the invoice number.
Statement invoiceQuery(const QString& depositNo) {
    return {QStringLiteral("SELECT soinv.invno, soinv.custno, soinv.invdate, soinv.total, "
                           "soinv.amount") +
                nameJoin(QStringLiteral("customer"), QStringLiteral("soinv")) +
                QStringLiteral(" WHERE soinv.invno = ?"),
            {depositNo}};
}

void writeDeposits(page::PageWriter& w, report::ReportReader& reader, const DepositRun& run) {
    // Refers to one of the two file constants, not to a local copy, so the row pieces may hold it
    // by reference.
    const QString& lineFormat = run.names ? kNamedLineFormat : kLineFormat;
    report::PageFlow flow(w);
    // A line under its deposit.
    const auto line = [&flow, &lineFormat](const QString& row) {
        flow.row([&lineFormat, row](page::PageWriter& w) { w.addTable(lineFormat, {}, row); });
    };
    Money total;
    const Statement deposits = depositsQuery(run);
    Recordset rs = reader.query(deposits.sql, deposits.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // The heading's text is built while rs stands on this deposit, and the piece keeps the
        // finished row.
        flow.heading(
            [row = report::tableRowText(
                 {nullToEmpty(rs.value(u"bankid")), nullToEmpty(rs.value(u"depositno")),
                  report::fieldDate(rs.value(u"depositdate")),
                  report::fieldMoney(rs.value(u"amount"), u"######.00")})](page::PageWriter& w) {
                w.setFontBold(true);
                w.addTable(kDepositFormat, {}, row);
                w.setFontBold(false);
            });
        // A nonzero deposit column marks a deposit that stands for an invoice; for it transno is
        // not looked at.
        const bool standsForInvoice = rs.value(u"deposit").toLongLong() != 0;
        const QVariant transno = rs.value(u"transno");
        if (standsForInvoice) {
            const Statement q = invoiceQuery(nullToEmpty(rs.value(u"depositno")));
            Recordset inv = reader.query(q.sql, q.params);
            if (!inv.eof()) {
                // The invoice total prints with its sign turned: -250.00 is shown as 250.00. The
                // reference comes from the deposit, and the Total column stays empty.
                line(lineRow(inv, run.names, nullToEmpty(rs.value(u"ref")),
                             nullToEmpty(inv.value(u"custno")), QString(),
                             NumberFormat::format(-FieldValue::toMoney(inv.value(u"total")),
                                                  u"###,##0.00")));
            }
            // Counts the deposit's own amount, whether or not the invoice was found.
            total += FieldValue::toMoney(rs.value(u"amount"));
        } else if (!transno.isNull()) {
            // A deposit that no posting linked to its lines (Null number) lists none.
            const bool refund = !rs.value(u"postno").isNull() && rs.value(u"postno").toInt() == -2;
            // The two kinds use different tables and keys: vendor refunds match the number
            // exactly, customer receipts match a range of line keys.
            const Statement q = refund ? refundLinesQuery(transno.toLongLong())
                                       : receiptLinesQuery(transno.toLongLong());
            Recordset lines = reader.query(q.sql, q.params);
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                const QString memo = nullToEmpty(lines.value(u"memo"));
                const QString custno = nullToEmpty(lines.value(u"custno"));
                // lineamount goes under Total and amount under Amount Paid. Refund lines are
                // marked in two places, because their number belongs to a vendor and not to a
                // customer.
                line(lineRow(lines, run.names, refund ? memo + QStringLiteral(" (Refund)") : memo,
                             refund ? custno + QStringLiteral(" (Vendor No.)") : custno,
                             report::fieldMoney(lines.value(u"lineamount"), u"###,###.00"),
                             report::fieldMoney(lines.value(u"amount"), u"###,##0.00")));
                // The closing figure adds up the paid amounts of the lines, not the amount in the
                // deposit's heading, so the two can differ.
                total += FieldValue::toMoney(lines.value(u"amount"));
            }
            if (!refund) {
                // Money of the deposit's receipts that no line applies to an invoice (an open
                // prepayment, what a payment leaves unapplied) was deposited all the same.
                const Statement open = unappliedReceiptsQuery(
                    nullToEmpty(rs.value(u"transnum")), nullToEmpty(rs.value(u"bankid")),
                    nullToEmpty(rs.value(u"depositno")), transno.toLongLong());
                Recordset receipts = reader.query(open.sql, open.params);
                for (receipts.moveFirst(); !receipts.eof(); receipts.moveNext()) {
                    // A receipt of 500 with 320 applied by this deposit's lines leaves 180, which
                    // gets a line of its own and goes into the total.
                    const Money rest = FieldValue::toMoney(receipts.value(u"amount")) -
                                       FieldValue::toMoney(receipts.value(u"applied"));
                    // A fully applied receipt is already covered by its lines.
                    if (rest.isZero())
                        continue;
                    line(lineRow(receipts, run.names, nullToEmpty(receipts.value(u"memo")),
                                 nullToEmpty(receipts.value(u"custno")), QString(),
                                 NumberFormat::format(rest, u"###,##0.00")));
                    total += rest;
                }
            }
        }
        // The rule closes the deposit.
        flow.closing([](page::PageWriter& w) {
            report::pageRule(w);
            w.paragraph();
        });
    }
    // Captures the finished total by value; it is written even if the period has no deposits.
    flow.closing([total](page::PageWriter& w) {
        w.setFontBold(true);
        w.paragraph(QStringLiteral(" Total Cash Receipt : ") +
                    NumberFormat::format(total, u"######.00"));
        w.setFontBold(false);
    });
    // Has to stay behind the closing total, the last piece given to the flow.
    flow.flush();
}

// names must be the same choice as in the run, or the titles will not stand over the columns of
// the rows.
report::PageHeader depositHeader(const QString& title, QDate from, QDate to, bool names,
                                 const QString& userId) {
    report::PageHeader header;
    header.title = title;
    header.criteriaLines = {QStringLiteral("Selected Date :") +
                            NumberFormat::formatDate(from, u"mm/dd/yy") + u'~' +
                            NumberFormat::formatDate(to, u"mm/dd/yy")};
    header.userId = userId;
    header.headingBold = true;
    header.headingRows = {
        {kDepositFormat, QStringLiteral("Bank ID|Deposit No|Deposit Date|Deposit Amount;")},
        names ? report::PageHeader::HeadingRow{kNamedLineFormat,
                                               QStringLiteral("Invoice No.|Ck/Ref No|Customer "
                                                              "No|Name|Date|Total|Amount Paid;")}
              : report::PageHeader::HeadingRow{
                    kLineFormat,
                    QStringLiteral("Invoice No.|CK/Ref No|Customer No|Date|Total|Amount Paid;")}};
    return header;
}

}  // namespace custpay
