#include "desktop/PaymentAmounts.h"

#include <algorithm>

#include "common/Module1.h"

namespace payamounts {

std::optional<Money> parse(const QString& text) {
    return Money::parse(text);
}

Money valueOf(const QString& text) {
    return parse(text).value_or(Money());
}

QString text(Money amount) {
    return Module1::formatAmount(amount.roundedToCents().toDouble());
}

Money tickAmount(Money open, Money unapplied, Money discount) {
    return open > unapplied + discount ? unapplied : open;
}

Money allowedAmount(Money open, Money applied) {
    const Money room = std::max(open, Money());
    return applied > room ? room : applied;
}

Money allowedDiscount(Money open, Money applied, Money offered) {
    const Money left = std::max(open - applied, Money());
    return std::clamp(offered, Money(), left);
}

bool takesTooMuch(Money open, Money applied, Money discount, Money before) {
    const Money taken = applied + discount;
    return taken > before && open - taken <= Money::fromRaw(-100);
}

std::optional<double> discountPercent(const QVariant& percent) {
    if (percent.isNull())
        return std::nullopt;
    bool ok = false;
    const double value = percent.toString().trimmed().toDouble(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<Money> earlyDiscount(Money total, const QVariant& percent, QDate payDate,
                                   QDate discountDate, Money taken) {
    const std::optional<double> rate = discountPercent(percent);
    if (!rate || !discountDate.isValid() || payDate > discountDate)
        return std::nullopt;
    const Money terms = total.timesPercent(*rate).roundedToCents();
    const Money left = terms - taken;
    // What is left has the sign of the terms' discount (a credit's is below 0), or is none.
    if (left.isZero() || (terms < Money()) != (left < Money()))
        return std::nullopt;
    return left;
}

}  // namespace payamounts
