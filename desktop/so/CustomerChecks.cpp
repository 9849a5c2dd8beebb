/*
 * Decides whether an order may go on for a customer, by credit hold, credit limit and past due
 * invoices. A hold refuses outright, while the other two checks ask the user and, after a Yes,
 * still require the credit override password. pastDueBalance() only computes the sum that
 * CheckPastDueBalance() is given, so the caller has to deal with nullopt in between. Both Check
 * functions return true to go on, but refuseCreditHold() returns true when the order is refused.
 */
#include "desktop/so/CustomerChecks.h"

#include <QDateTime>
#include <QWidget>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/OverridePassword.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace custchecks {

QString amountText(Money amount) {
    return NumberFormat::format(amount, u"######.00");
}

// The empty text means no hold, and only an exact capital Y counts as one. The recordset must
// stand on the customer's row.
QString creditHoldMessage(const Recordset& customer) {
    if (customer.textView(u"credithold") != QLatin1String("Y"))
        return {};
    // A hold without its date, author or reference still refuses; the missing parts stay empty.
    const QDateTime since = customer.isNull(u"creditholddatetime")
                                ? QDateTime()
                                : customer.dateTime(u"creditholddatetime");
    const QString when =
        since.isValid() ? since.toString(QStringLiteral("MM/dd/yy hh:mm AP")) : QString();
    return QStringLiteral("Credit Hold is activated on ") + when + QStringLiteral(" by ") +
           customer.text(u"creditholdby") + QStringLiteral(". REFERENCE: ") +
           customer.text(u"creditholdreference") +
           QStringLiteral(". Order cannot be processed for this customer!");
}

bool refuseCreditHold(QWidget* form, const Recordset& customer) {
    const QString message = creditHoldMessage(customer);
    if (message.isEmpty())
        return false;
    Dialogs::beep();
    Dialogs::message(message, QStringLiteral("CREDIT HOLD"), MsgIcon::Information, MsgButtons::Ok,
                     MsgAnswer::Ok, form);
    return true;
}

bool CheckCreditLimit(QWidget* form, const QString& custNo, Money creditLimit, Money currentOrder) {
    bool arFailed = false;
    bool soFailed = false;
    const Money receivable = desk::gServer->Get_Open_AR_Amount(custNo, &arFailed);
    // The orders are not queried once the receivable has failed, so the error shown below names
    // the sum that failed first.
    const Money orders = arFailed ? Money() : desk::gServer->Get_Open_SO_Amount(custNo, &soFailed);
    // A sum that cannot be read never lets the customer pass the limit unseen.
    if (arFailed || soFailed) {
        Module1::showErrorMessage(
            1, arFailed ? QStringLiteral("The open receivable of the customer cannot be read.")
                        : QStringLiteral("The open orders of the customer cannot be read."));
        return false;
    }
    // Reaching the limit exactly still passes: with a limit of 5000, receivable 3000 and open
    // orders 1500, a current order of 500 passes and one of 500.01 warns. A limit of 0 is not
    // treated as unlimited; a total above zero exceeds it.
    const Money total = receivable + orders + currentOrder;
    if (creditLimit >= total)
        return true;
    Dialogs::beep();
    const MsgAnswer answer = Dialogs::message(
        QStringLiteral("This customer has exceeded creditlimit !!! Creditlimit : ") +
            amountText(creditLimit) + QStringLiteral(" Total Balance: ") + amountText(receivable) +
            QStringLiteral("   Open Sales Order : ") + amountText(orders) +
            QStringLiteral(" Current Order : ") + amountText(currentOrder) +
            QStringLiteral(" Do you want to continue ?"),
        QStringLiteral("Over Creditlimit Warning"), MsgIcon::Critical, MsgButtons::YesNo,
        MsgAnswer::No, form);
    if (answer != MsgAnswer::Yes)
        return false;
    // The Yes alone is not enough; the password decides the result.
    return overridepassword::ask(form, overridepassword::Kind::Credit);
}

std::optional<Money> pastDueBalance(const QString& custNo, int days, QDate today) {
    // An invoice due on the cut-off day itself is not yet past due.
    const QDate cutOff = today.addDays(-days);
    const Recordset rs = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT SUM(balance) AS sumbal90 FROM soinv WHERE custno = ? AND "
                       "payflag = 0 AND duedate < ?"),
        {custNo, cutOff});
    // A result without the summed column is taken as a failed query and gives nullopt, so that it
    // is not mistaken for a zero balance.
    if (!rs.hasField(u"sumbal90")) {
        Module1::showErrorMessage(
            1, QStringLiteral("The past due balance of the customer cannot be read."));
        return std::nullopt;
    }
    // SUM over no matching invoices yields a null, which means nothing is past due.
    if (rs.eof() || rs.isNull(u"sumbal90"))
        return Money();
    return Money::fromDouble(rs.toDouble(u"sumbal90"));
}

// Queries nothing: days and documents only word the warning, so days must be the number the
// balance was computed with. A zero or negative balance passes without a question.
bool CheckPastDueBalance(QWidget* form, const QString& custNo, Money balance, int days,
                         const QString& documents) {
    Q_UNUSED(custNo);
    if (balance <= Money())
        return true;
    Dialogs::beep();
    const MsgAnswer answer =
        Dialogs::message(QStringLiteral("This customer has past due ") + documents +
                             QStringLiteral(" balance over ") + QString::number(days) +
                             QStringLiteral(" days ! Balance : ") + amountText(balance) +
                             QStringLiteral("  Do you want to continue ?"),
                         QStringLiteral("Past Due Balance Warning"), MsgIcon::Critical,
                         MsgButtons::YesNo, MsgAnswer::No, form);
    if (answer != MsgAnswer::Yes)
        return false;
    return overridepassword::ask(form, overridepassword::Kind::Credit);
}

}  // namespace custchecks
