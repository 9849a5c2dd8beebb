#include "base/Clock.h"

namespace {
std::optional<QDateTime> g_fixed;
}

namespace Clock {

QDateTime now() {
    if (g_fixed)
        return *g_fixed;
    // The clock's whole seconds in local time: the current date and time with its milliseconds
    // dropped (a zone's offset is whole seconds), without the local time worked out twice. A
    // second's local time is worked out once: a posting asks for it several times.
    thread_local qint64 lastSecond = 0;
    thread_local QDateTime lastTime;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != lastSecond || !lastTime.isValid()) {
        lastTime = QDateTime::fromSecsSinceEpoch(second);
        lastSecond = second;
    }
    return lastTime;
}

QDate today() {
    return now().date();
}

void setForTesting(std::optional<QDateTime> now) {
    g_fixed = std::move(now);
}

}  // namespace Clock
