#pragma once

#include <QString>
#include <QVariant>

// The terminal programs' small conversions; none fails or shows anything.
namespace terminal {

// The value as a number when it reads as one (blanks around it and thousands commas allowed),
// else 0.
double toNumber(const QVariant& value);
// Empty text for a Null value, else the value as text.
QString nullToEmpty(const QVariant& value);
// "###,###.00": thousands separators, two decimals, no digit before the point below 1.
QString formatAmount(double amount);

}  // namespace terminal
