#include "base/Clock.h"

namespace {
std::optional<QDateTime> g_fixed;
}

namespace Clock {

QDateTime now() {
    if (g_fixed)
        return *g_fixed;
    // The clock's whole seconds in local time: the current date and time with its milliseconds
    // dropped (a zone's offset is whole seconds), without the local time worked out twice.
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

QDate today() {
    return now().date();
}

void setForTesting(std::optional<QDateTime> now) {
    g_fixed = std::move(now);
}

}  // namespace Clock
