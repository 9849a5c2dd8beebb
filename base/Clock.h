#pragma once

#include <QDateTime>
#include <optional>

// The current date and time as the programs see it. Tests set it to run rules that depend on
// the day or on elapsed time (closing dates, lock ages) without waiting.
namespace Clock {

QDateTime now();  // local time, to the second
QDate today();
// A fixed time for tests; nullopt returns to the system clock.
void setForTesting(std::optional<QDateTime> now);

}  // namespace Clock
