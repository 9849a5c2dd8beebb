/*
 * Turns variants and amounts into plain numbers or text, holding no state.
 */
#include "terminal/common/Conversions.h"

#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"

namespace terminal {

double toNumber(const QVariant& value) {
    return Module1::toNumber(value);
}

QString nullToEmpty(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // Tested before the generic toString, which gives empty text for a custom type without a
    // registered converter.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toPlainString(4);
    return value.toString();
}

QString formatAmount(double amount) {
    // So 1234.5 gives "1,234.50" and 0.5 gives ".50".
    return NumberFormat::format(amount, u"###,###.00");
}

}  // namespace terminal
