#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "base/Money.h"

class QWidget;
class Recordset;

// The checks that guard a sales order when its customer is chosen: the credit hold, the credit
// limit against the open receivable and open orders, and the receivable past due by more than
// the workstation's days. A warning is passed only with the credit override password.
namespace custchecks {

// An amount as the warnings show it: two decimals, no thousands separator, ".00" for 0.
QString amountText(Money amount);

// The refusal of a customer on credit hold; empty when the customer is not on hold.
QString creditHoldMessage(const Recordset& customer);
// Shows the refusal ("CREDIT HOLD") when the customer is on hold; true then.
bool refuseCreditHold(QWidget* form, const Recordset& customer);

// True to go on: open receivable + open orders + current order within the limit, or the
// warning passed with the password. A receivable or order sum that cannot be read refuses.
bool CheckCreditLimit(QWidget* form, const QString& custNo, Money creditLimit, Money currentOrder);

// The open receivable due before today minus days; nullopt when it cannot be read (after the
// error box), 0 when there is none.
std::optional<Money> pastDueBalance(const QString& custNo, int days, QDate today);
// True to go on: no balance past due, or the warning passed with the password. documents
// names what is past due in the warning ("invoice(s)", "invoice").
bool CheckPastDueBalance(QWidget* form, const QString& custNo, Money balance, int days,
                         const QString& documents = QStringLiteral("invoice(s)"));

}  // namespace custchecks
