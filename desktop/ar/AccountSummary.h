#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "base/Money.h"
#include "desktop/ar/AccountHistory.h"

// The account summary of the customer status inquiry: the open items aged by their due date
// (credit memos too; prepayments by their payment date), the open credit, the open sales
// orders, the post-dated checks held and the customer's last payment, order and sales
// invoice. It only reads.
namespace accounts {

struct LastEntry {
    QDate date;
    Money amount;
};

struct AccountSummary {
    Aging aging;
    Money openCredit;
    int openOrderCount = 0;
    Money openOrderAmount;
    Money postDatedChecks;
    std::optional<LastEntry> lastPayment, lastOrder, lastInvoice;

    // What remains under a credit limit; nullopt for a limit of 0 (no limit).
    std::optional<Money> creditRemain(Money creditLimit) const;
};

// The summary of the number as of today, in six statements with the number bound. A
// statement the database refuses reads as no rows.
AccountSummary readAccountSummary(const QString& number, QDate today);

}  // namespace accounts
