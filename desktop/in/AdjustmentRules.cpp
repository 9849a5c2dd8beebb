/*
 * Turns the texts typed on a stock line into numbers and works out the matching texts. Both
 * quantity functions read through numberOf and write through numberText, so the two boxes follow
 * the same number rules; nothing is kept between calls.
 */
#include "desktop/in/AdjustmentRules.h"

#include <cmath>

#include "base/NumberFormat.h"
#include "desktop/NumberBoxes.h"

namespace adjust {

std::optional<double> numberOf(const QString& text) {
    // Commas only in groups of three: "1,2,3" is no 123.
    if (!desk::isNumberText(text))
        return std::nullopt;
    QString t = text.trimmed();
    t.remove(u',');
    bool ok = false;
    const double d = t.toDouble(&ok);
    // Infinity and not-a-number are refused too, as they would spoil each sum that follows.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString numberText(double value) {
    // Sums of typed quantities come out of binary arithmetic: fifteen digits drop its noise.
    return NumberFormat::plainText(value);
}

std::optional<Quantities> fromAdjustBy(const QString& current, const QString& adjustBy) {
    const std::optional<double> by = numberOf(adjustBy);
    if (!by)
        return std::nullopt;
    // Current "10" and adjust-by "-3" give "7". A current quantity that is no number counts as 0,
    // and the typed text is kept as it is.
    return Quantities{adjustBy, numberText(numberOf(current).value_or(0) + *by)};
}

std::optional<Quantities> fromNewQty(const QString& current, const QString& newQty) {
    const std::optional<double> to = numberOf(newQty);
    if (!to)
        return std::nullopt;
    // The reverse: current "10" and new "4" give "-6".
    return Quantities{numberText(*to - numberOf(current).value_or(0)), newQty};
}

bool opensGroupInput(int itemType) {
    return itemType >= 1 && itemType <= 4;
}

QString lineItemType(int itemType) {
    return itemType == 6 ? QStringLiteral("ni") : QStringLiteral("nm");
}

QString groupItemType(std::optional<int> itemType) {
    if (!itemType)
        return QStringLiteral("nm");
    switch (*itemType) {
        case 2:
        case 3:
        case 4:
            return QStringLiteral("m");
        case 6:
            return QStringLiteral("ni");
        default:
            return QStringLiteral("nm");
    }
}

QString nextLinePrefix(const QString& itemNo, const QString& separator) {
    if (separator.isEmpty())
        return {};
    const qsizetype at = itemNo.indexOf(separator);
    // With "-", "AB-12-3" gives "AB-".
    return at < 0 ? QString() : itemNo.left(at + separator.size());
}

}  // namespace adjust
