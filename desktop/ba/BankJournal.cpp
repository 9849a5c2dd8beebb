/*
 * Lists the movements of one bank account from a start date on and works out the balance after
 * each one. A single union query gathers checks, bounced checks, deposits and both sides of the
 * journal lines, and sorts them so that the running balance can be built in one pass. The caller
 * takes balanceForward first and hands its result to listTransactions, where it seeds that running
 * balance. The sort number of a movement decides its side and sign, while its type decides the
 * wording.
 */
#include "desktop/ba/BankJournal.h"

#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/ba/Reconciliation.h"
#include "server/clsServer.h"

namespace bankjournal {

namespace {

// The kinds of movement, in the order the journal lists one date's movements: money in first.
enum Order { DepositIn = 1, JournalDebit, Check, JournalCredit, Bounce };

// The union's columns are named by its first member.
const QString kMovements = QStringLiteral(
    "SELECT transnum, custname, cardno, amount, paymentdate, type, 3 AS transorder, paysubtype, "
    "memo AS moreref FROM apcheck WHERE bankid = ? AND paymentdate >= ? "
    "UNION ALL SELECT transnum, custname, cardno, amount, paymentdate, type, 5, paysubtype, ' ' "
    "FROM arpayheader WHERE type = 'NSF' AND glacct = ? AND paymentdate >= ? "
    "UNION ALL SELECT autonum, postingcomment, type, credit, postingdate, type, 4, description, "
    "' ' FROM gljournaldetail WHERE glacct = ? AND postingdate >= ? AND credit <> 0 "
    "UNION ALL SELECT transnumseq, memo, depositno, amount, depositdate, 'DEPOSIT', 1, transnum, "
    "' ' FROM bankdeposit WHERE bankid = ? AND depositdate >= ? "
    "UNION ALL SELECT autonum, postingcomment, type, debit, postingdate, type, 2, description, "
    "' ' FROM gljournaldetail WHERE glacct = ? AND postingdate >= ? AND debit <> 0 "
    "ORDER BY paymentdate ASC, transorder ASC, transnum");

QString field(const Recordset& r, QStringView column) {
    return Module1::nullToEmpty(r.value(column));
}

}  // namespace

// The final true leaves out movements dated on the start date itself. listTransactions includes
// that date, so no movement is counted twice and none falls between the two.
Money balanceForward(clsServer& server, const QString& account, const QDate& start) {
    return bankrec::bookBalance(server, account, start, true);
}

QString forwardText(Money forward) {
    return bankrec::amountText(forward > Money() ? forward : -forward);
}

Journal listTransactions(clsServer& server, const QString& account, const QDate& start,
                         Money forward) {
    const QVariantList p{account, start};
    // Each of the five union members takes an account and a date in that order, so the pair is
    // bound five times.
    Recordset r = server.Get_sqlResult(kMovements, p + p + p + p + p);
    // A result without this column counts as a failed read, so that an error is not mistaken for
    // an account without movements.
    if (!r.hasField(u"transorder"))
        throw std::runtime_error("The bank transactions cannot be read.");
    Journal j;
    j.rows.reserve(r.recordCount());
    Money balance = forward;
    const QString two = QStringLiteral("  ");
    for (; !r.eof(); r.moveNext()) {
        Row row;
        row.date =
            r.isNull(u"paymentdate") ? QString() : Module1::formatDateText(r.date(u"paymentdate"));
        const QString type = field(r, u"type");
        const QString cardno = field(r, u"cardno");
        const QString subType = field(r, u"paysubtype");
        const QString upper = type.toUpper();
        if (upper == QLatin1String("DEPOSIT")) {
            row.journalType = QStringLiteral("Deposit to Bank");
            if (!cardno.isEmpty())
                row.reference = two + QStringLiteral("DEPOSIT SLIP # : ") + cardno;
        } else if (upper == QLatin1String("PAY")) {
            row.journalType = QStringLiteral("A/P Payment");
            row.reference = two + subType + QStringLiteral(" : ") + cardno + QStringLiteral(" ( ") +
                            field(r, u"custname") + QStringLiteral(" )");
        } else if (upper == QLatin1String("BANKREC")) {
            row.journalType = QStringLiteral("Bank Rec.");
            row.reference = two + subType;
        } else if (upper == QLatin1String("BANKBEGBAL")) {
            row.journalType = QStringLiteral("Bank Beginning Balance");
        } else if (upper == QLatin1String("NSF") || upper == QLatin1String("RFN")) {
            row.journalType = upper == QLatin1String("NSF") ? QStringLiteral("Bounce Check")
                                                            : QStringLiteral("Refund to Customer");
            row.reference = two + subType + QStringLiteral(" : ") + cardno;
        } else {
            row.journalType = type;
            row.reference = two + cardno;
        }
        const Money amount = r.isNull(u"amount") ? Money() : r.money(u"amount");
        const QString shown = bankrec::amountText(amount < Money() ? -amount : amount);
        const int order = r.value(u"transorder").toInt();
        // A negative amount shows on the other side, but counts in its own side's total.
        if (order == DepositIn || order == JournalDebit) {
            (amount < Money() ? row.credit : row.debit) = shown;
            // The totals add the amount as it reads on the screen, sign included, while the
            // balance takes the stored amount. A deposit of -50 shows 50 under credit, lowers
            // totalDebit by 50 and lowers the balance by 50.
            j.totalDebit += bankrec::displayed(amount);
            balance += amount;
        } else {
            (amount < Money() ? row.debit : row.credit) = shown;
            j.totalCredit += bankrec::displayed(amount);
            balance -= amount;
        }
        // A payment already names its payee in the reference, so this column carries the check's
        // memo; the other types show the name here.
        row.moreReference =
            upper == QLatin1String("PAY") ? field(r, u"moreref") : field(r, u"custname");
        row.transNo = field(r, u"transnum");
        row.balance = bankrec::amountText(balance);
        j.rows.append(row);
    }
    // With no movements this is the forward balance unchanged.
    j.ending = balance;
    return j;
}

}  // namespace bankjournal
