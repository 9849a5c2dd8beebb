/*
 * Spins out pauses and tells milliseconds from one shared timer that starts at its first use, so
 * only differences between two nowMs readings mean something.
 */
#include "terminal/radio/PaceClock.h"

#include <QElapsedTimer>

namespace {
QElapsedTimer& steady() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
}  // namespace

void SteadyPaceClock::pause(std::chrono::microseconds length) {
    const qint64 until = steady().nsecsElapsed() + qint64(length.count()) * 1000;
    while (steady().nsecsElapsed() < until) {
    }
}

qint64 SteadyPaceClock::nowMs() {
    return steady().elapsed();
}
