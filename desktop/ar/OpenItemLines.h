#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/Money.h"

// The rules of the open-item documents' account lines, apart from any window.
namespace openitem {

// An amount box's or cell's value: a text that is not a number counts as 0.
Money amountOf(const QString& text);

// The sum of the lines' amount texts, exact; a text that is not a number gives nullopt and its
// line (1 for the first) in badLine.
std::optional<Money> lineTotal(const QStringList& amounts, int* badLine = nullptr);

// The line counts sent with the lines: the lines so far whose amount is not 0 (the first such
// line 1; a zero line repeats the count before it).
QList<int> lineNumbers(const QList<Money>& amounts);

// Memos are stored negative and shown positive: the stored amount of a shown one, and back.
inline Money storedAmount(Money shown, bool memo) {
    return memo ? -shown : shown;
}
inline Money shownAmount(Money stored, bool memo) {
    return memo ? -stored : stored;
}

}  // namespace openitem
