/*
 * Turns the amount texts of account lines into exact money values, a checked total and running
 * line counts, with no window or database involved.
 */
#include "desktop/ar/OpenItemLines.h"

namespace openitem {

Money amountOf(const QString& text) {
    return Money::parse(text).value_or(Money());
}

std::optional<Money> lineTotal(const QStringList& amounts, int* badLine) {
    Money total;
    for (int i = 0; i < amounts.size(); ++i) {
        // An empty cell is no number; ".00" is.
        const std::optional<Money> amount = Money::parse(amounts[i]);
        if (!amount) {
            if (badLine)
                *badLine = i + 1;
            return std::nullopt;
        }
        total += *amount;
    }
    return total;
}

// Amounts 5, 0, 3 give 1, 1, 2; a zero line at the top gets 0.
QList<int> lineNumbers(const QList<Money>& amounts) {
    QList<int> numbers;
    int count = 0;
    for (const Money& amount : amounts) {
        if (!amount.isZero())
            ++count;
        numbers.append(count);
    }
    return numbers;
}

}  // namespace openitem
