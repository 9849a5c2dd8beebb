#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "base/Money.h"

// The money rules of the payment application grid, apart from any window: amounts as the
// cells and boxes show them, what a tick applies, and the early-payment discount.
namespace payamounts {

// The amount a cell or box shows, exact; nullopt when the text is no number.
std::optional<Money> parse(const QString& text);
// The same, 0 when the text is no number (sums and lines count such cells as 0).
Money valueOf(const QString& text);
// The amount as the forms show it (the company's amount format).
QString text(Money amount);

// What ticking a row applies: its whole open amount when the unapplied amount together with
// the row's discount covers it, else what is left unapplied.
Money tickAmount(Money open, Money unapplied, Money discount);

// A payment never takes an open item below 0: what a row applies and its discount together are
// at most the item's open amount (nothing above 0 for an item at or below 0). An amount that
// gives back (below 0) is not cut.
Money allowedAmount(Money open, Money applied);
// The discount that may stand beside the applied amount: the offered one, cut to what is left
// of the item after the amount, never below 0.
Money allowedDiscount(Money open, Money applied, Money offered);
// Whether the row takes the item below 0 by a cent or more, where it takes more than `before`
// (what the row's saved line took, amount and discount).
bool takesTooMuch(Money open, Money applied, Money discount, Money before = Money());

// The early-payment discount of an invoice: percent of its total, less what earlier payments
// of the invoice already took of it (taken), when it is paid on or before its discount date;
// nullopt when the terms give no percent above 0, the invoice has no discount date, the
// payment is later, or nothing is left of the discount.
std::optional<Money> earlyDiscount(Money total, const QVariant& percent, QDate payDate,
                                   QDate discountDate, Money taken = Money());
// The terms' percent when it is a number above 0.
std::optional<double> discountPercent(const QVariant& percent);

}  // namespace payamounts
