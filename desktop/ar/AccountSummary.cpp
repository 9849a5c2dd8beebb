/*
 * Builds a customer's account summary from six statements that share one helper for binding the
 * number. The open items are added row by row to the aging and the open credit, while the other
 * five statements each read a single row. Each result is checked before use, so a part without
 * rows keeps its default or stays nullopt.
 */
#include "desktop/ar/AccountSummary.h"

#include "base/Recordset.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"

namespace accounts {

namespace {

// Binds the number once for each question mark, so a statement may use it in several places: the
// open items statement has two and gets a list of two equal values.
Recordset query(const char* sql, const QString& number) {
    const QString text = QString::fromLatin1(sql);
    return desk::gServer->Get_sqlResult(text, QVariantList(text.count(u'?'), number));
}

std::optional<LastEntry> newest(const Recordset& rs, QStringView date, QStringView amount) {
    if (rs.eof() || !rs.hasField(date))
        return std::nullopt;
    return LastEntry{rs.date(date), rs.money(amount)};
}

}  // namespace

std::optional<Money> AccountSummary::creditRemain(Money creditLimit) const {
    if (creditLimit.isZero())
        return std::nullopt;
    // Credits entered the aging as negative balances, so they are not taken off again here. A
    // limit of 1000 with 600 aged and 150 on open orders leaves 250; past the limit the result is
    // negative.
    return creditLimit - aging.total - openOrderAmount;
}

AccountSummary readAccountSummary(const QString& number, QDate today) {
    AccountSummary s;
    Recordset items = query(
        "SELECT invdate, duedate, type, balance FROM soinv WHERE custno = ? AND balance <> 0"
        " UNION ALL SELECT paymentdate, paymentdate, type, unappliedamount * -1 FROM arpayheader"
        " WHERE custno = ? AND type = 'PRE' AND unappliedamount <> 0",
        number);
    if (items.hasField(u"balance")) {
        for (; !items.eof(); items.moveNext()) {
            const QString type = items.text(u"type");
            const bool byDue = type == QLatin1String("INV") || type == QLatin1String("C/M");
            const Money balance = items.money(u"balance");
            // A prepayment of 50 arrives as -50, so it counts here like a credit memo.
            if (balance < Money())
                s.openCredit += balance;
            s.aging.add(byDue ? items.date(u"duedate") : items.date(u"invdate"), balance, today);
        }
    }
    const Recordset orders = query(
        "SELECT COUNT(invno) AS sumcount, SUM(balance) AS sumamt FROM so"
        " WHERE custno = ? AND payflag < 3",
        number);
    if (!orders.eof() && orders.hasField(u"sumcount")) {
        s.openOrderCount = orders.toInt(u"sumcount");
        s.openOrderAmount = orders.money(u"sumamt");
    }
    const Recordset pdc = query(
        "SELECT SUM(amount) AS sumamt FROM arpayheader WHERE custno = ? AND type = 'PDC'", number);
    if (!pdc.eof() && pdc.hasField(u"sumamt"))
        s.postDatedChecks = pdc.money(u"sumamt");
    s.lastPayment = newest(query("SELECT paymentdate, amount FROM arpayheader WHERE custno = ?"
                                 " ORDER BY paymentdate DESC LIMIT 1",
                                 number),
                           u"paymentdate", u"amount");
    s.lastOrder = newest(query("SELECT invdate, total FROM so WHERE custno = ?"
                               " ORDER BY invdate DESC, invno DESC LIMIT 1",
                               number),
                         u"invdate", u"total");
    s.lastInvoice = newest(query("SELECT invdate, total FROM soinv WHERE custno = ?"
                                 " AND type = 'INV' AND arinvflag = 0"
                                 " ORDER BY invdate DESC, invno DESC LIMIT 1",
                                 number),
                           u"invdate", u"total");
    return s;
}

}  // namespace accounts
