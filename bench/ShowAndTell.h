#pragma once
// Shows a window, waits for its first paint and then tells the benchmark that launched this
// program when that was: "shown <CLOCK_MONOTONIC ns> <painted> <width> <height> <user+sys CPU
// ns>". Shared by barewindow and desktopbench's desktop program, so both sides of the launch
// row report the same moment the same way.

#include <sys/resource.h>
#include <time.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <cstdio>

namespace bench {

// The clock the benchmark shares with the programs it launches.
inline long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

// The CPU time this process has used so far, user and system, in nanoseconds.
inline long long cpuNs() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto ns = [](const timeval& t) {
        return (long long)t.tv_sec * 1000000000 + (long long)t.tv_usec * 1000;
    };
    return ns(used.ru_utime) + ns(used.ru_stime);
}

class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

inline void showAndTell(QWidget& window) {
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    QElapsedTimer deadline;
    deadline.start();
    while (!paint.painted && deadline.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.removeEventFilter(&paint);
    std::printf("shown %lld %d %d %d %lld\n", monotonicNs(), int(paint.painted), window.width(),
                window.height(), cpuNs());
    std::fflush(stdout);
}

}  // namespace bench
