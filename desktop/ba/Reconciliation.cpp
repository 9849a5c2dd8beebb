/*
 * Reads the transactions of a bank account and does the arithmetic of a reconciliation. The
 * queries go through read, which throws when the expected column is missing, and their rows become
 * either a sum or a list of items. Checks, journal credits and bounced checks count as money out
 * in the book balance, but a bounced check is listed among the money in with its sign turned. The
 * totals over lists add amounts as displayed, and difference sets the statement side against the
 * book side.
 */
#include "desktop/ba/Reconciliation.h"

#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/PaymentAmounts.h"
#include "server/clsServer.h"

namespace bankrec {

namespace {

// A failed query guards what the reconciliation stores: it is an error, never "no rows".
Recordset read(clsServer& server, const QString& sql, const QVariantList& params,
               const char* column) {
    Recordset r = server.Get_sqlResult(sql, params);
    if (!r.hasField(QString::fromLatin1(column)))
        throw std::runtime_error("The bank transactions cannot be read.");
    return r;
}

// Adds up one row per union member. SUM over no rows gives null, which is skipped and so counts as
// zero.
Money sumOf(clsServer& server, const QString& sql, const QVariantList& params, const char* column) {
    Money total;
    for (Recordset r = read(server, sql, params, column); !r.eof(); r.moveNext())
        if (!r.isNull(QString::fromLatin1(column)))
            total += r.money(QString::fromLatin1(column));
    return total;
}

QList<Item> itemsOf(Recordset r, bool withMark) {
    QList<Item> items;
    items.reserve(r.recordCount());
    for (; !r.eof(); r.moveNext()) {
        Item i;
        i.date = r.isNull(u"paymentdate") ? QDate() : r.date(u"paymentdate");
        i.reference = Module1::nullToEmpty(r.value(u"cardno"));
        i.amount = r.isNull(u"amount") ? Money() : r.money(u"amount");
        i.type = Module1::nullToEmpty(r.value(u"type"));
        i.text = QStringLiteral("( ") + i.type + QStringLiteral(" ) ") +
                 Module1::nullToEmpty(r.value(u"custname"));
        i.key = Module1::nullToEmpty(r.value(u"transnum"));
        // Without the mark the query has no bposted column, so withMark is tested first and the
        // column is not touched.
        i.cleared = withMark && !r.isNull(u"bposted") && r.value(u"bposted").toInt() == 1;
        items.append(i);
    }
    return items;
}

// The column names of every list: those of its first member.
const QString kChecks = QStringLiteral(
    "SELECT transnum, custname, cardno, amount, paymentdate, type%1 FROM apcheck WHERE %2 "
    "UNION ALL SELECT autonum, postingcomment, type AS cardno, credit, postingdate, type%1 "
    "FROM gljournaldetail WHERE %3 AND credit <> 0 ORDER BY cardno");
// A bounced check is turned negative, so that one of 80 lowers the money in by 80. The %1 stands
// in each member because a union needs the same number of columns in each.
const QString kDeposits = QStringLiteral(
    "SELECT transnumseq AS transnum, memo AS custname, depositno AS cardno, amount, "
    "depositdate AS paymentdate, 'DEPOSIT' AS type%1 FROM bankdeposit WHERE %2 "
    "UNION ALL SELECT autonum, postingcomment, type AS cardno, debit, postingdate, type%1 "
    "FROM gljournaldetail WHERE %3 AND debit <> 0 "
    "UNION ALL SELECT transnum, memo, cardno, amount * -1, paymentdate, 'BOUNCE' AS type%1 "
    "FROM arpayheader WHERE type = 'NSF' AND %4 ORDER BY paymentdate, cardno");

}  // namespace

Money bookBalance(clsServer& server, const QString& account, const QDate& date, bool before) {
    const QVariantList p{account, date};
    const QString to = before ? QStringLiteral("<") : QStringLiteral("<=");
    const Money out =
        sumOf(server,
              QStringLiteral(
                  "SELECT SUM(amount) AS total FROM apcheck WHERE bankid = ? AND paymentdate %1 ? "
                  "UNION ALL SELECT SUM(credit) AS total FROM gljournaldetail WHERE glacct = ? AND "
                  "postingdate %1 ? AND credit <> 0 "
                  "UNION ALL SELECT SUM(amount) AS total FROM arpayheader WHERE type = 'NSF' AND "
                  "glacct = ? AND paymentdate %1 ?")
                  .arg(to),
              p + p + p, "total");
    const Money in = sumOf(
        server,
        QStringLiteral("SELECT SUM(amount) AS total FROM bankdeposit WHERE bankid = ? AND "
                       "depositdate %1 ? "
                       "UNION ALL SELECT SUM(debit) AS total FROM gljournaldetail WHERE glacct = ? "
                       "AND postingdate %1 ? AND debit <> 0")
            .arg(to),
        p + p, "total");
    // Deposits of 1000 and debits of 20, against checks of 300, credits of 50 and a bounced check
    // of 80, give 1020 - 430 = 590.
    return in - out;
}

Lists unclearedItems(clsServer& server, const QString& account, const QDate& statementDate) {
    const QVariantList p{account, statementDate};
    Lists l;
    // The conditions put account before date in each member, so the pair is repeated once per
    // member: twice here, three times for the deposits.
    l.out = itemsOf(read(server,
                         kChecks.arg(QString(),
                                     QStringLiteral("bankid = ? AND paymentdate <= ? AND "
                                                    "bposted = 0"),
                                     QStringLiteral("glacct = ? AND postingdate <= ? AND "
                                                    "bposted = 0")),
                         p + p, "transnum"),
                    false);
    l.in = itemsOf(read(server,
                        kDeposits.arg(QString(),
                                      QStringLiteral("bankid = ? AND depositdate <= ? AND "
                                                     "bposted = 0"),
                                      QStringLiteral("glacct = ? AND postingdate <= ? AND "
                                                     "bposted = 0"),
                                      QStringLiteral("glacct = ? AND paymentdate <= ? AND "
                                                     "bposted = 0")),
                        p + p + p, "transnum"),
                   false);
    return l;
}

Lists markedItems(clsServer& server, const QString& number) {
    const QString mark = QStringLiteral("btransnum = ?");
    const QString withMark = QStringLiteral(", bposted");
    Lists l;
    // The reconciliation number is the whole condition, so it is bound once per member; neither
    // account nor date is asked for.
    l.out = itemsOf(read(server, kChecks.arg(withMark, mark, mark), {number, number}, "transnum"),
                    true);
    l.in = itemsOf(read(server, kDeposits.arg(withMark, mark, mark, mark), {number, number, number},
                        "transnum"),
                   true);
    return l;
}

QString amountText(Money amount) {
    return payamounts::text(amount);
}

Money shownValue(const QString& text) {
    // The commas that group thousands are taken out first, so 1,234.50 is read as 1234.50.
    return payamounts::valueOf(QString(text).remove(u','));
}

Money displayed(Money amount) {
    // Going through the text drops whatever the display does not show, so a total agrees with the
    // rows a user adds up by eye.
    return shownValue(amountText(amount));
}

Money outstanding(const QList<Item>& items) {
    Money total;
    for (const Item& i : items)
        if (!i.cleared)
            total += displayed(i.amount);
    return total;
}

Money difference(const Figures& f) {
    // With ending 1000, outstanding checks 300 and deposits in transit 150, the bank side is 850.
    // A system balance of 860 less charges of 10 and 5 plus income of 5 is also 850, so the
    // difference is 0.
    return (f.ending - f.outstandingChecks + f.depositsInTransit) -
           (f.system - f.serviceCharge - f.otherCharge + f.otherIncome);
}

}  // namespace bankrec
