#include "desktop/PaymentAmounts.h"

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
                                   QDate dueDate) {
    const std::optional<double> rate = discountPercent(percent);
    if (!rate || !dueDate.isValid() || payDate > dueDate)
        return std::nullopt;
    return total.timesPercent(*rate).roundedToCents();
}

}  // namespace payamounts
