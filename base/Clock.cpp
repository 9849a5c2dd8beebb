#include "base/Clock.h"

namespace {
std::optional<QDateTime> g_fixed;
}

namespace Clock {

QDateTime now() {
    if (g_fixed)
        return *g_fixed;
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

QDate today() {
    return now().date();
}

void setForTesting(std::optional<QDateTime> now) {
    g_fixed = std::move(now);
}

}  // namespace Clock
