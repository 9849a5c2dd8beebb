#include "base/Clock.h"

#include "base/ThreadKept.h"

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
    struct Last {
        qint64 second = 0;
        QDateTime time;
    };
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    Last* last = ThreadKept<Last>::get();
    if (!last)
        return QDateTime::fromSecsSinceEpoch(second);  // the thread's end
    if (second != last->second || !last->time.isValid()) {
        last->time = QDateTime::fromSecsSinceEpoch(second);
        last->second = second;
    }
    return last->time;
}

QDate today() {
    return now().date();
}

void setForTesting(std::optional<QDateTime> now) {
    g_fixed = std::move(now);
}

}  // namespace Clock
