// launchprobe: a small library of desktopbench's that it preloads (LD_PRELOAD) into the staged
// desktop program it launches, so that the program timed is the one a workstation runs, file for
// file, with nothing of the benchmark linked in. Once the program's top-level window named by
// LEDGER_LAUNCH_WINDOW (its login form, "password") has been painted, it prints "shown
// <CLOCK_MONOTONIC ns> <painted> <width> <height> <user+sys CPU ns>", as barewindow and
// plainlogin do, and ends the program there, as a user quitting at the login would (nothing is
// written before the login).

#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>

#include "ShowAndTell.h"

namespace {

class FirstPaintOf : public QObject {
public:
    explicit FirstPaintOf(QString name) : name_(std::move(name)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (told_ || event->type() != QEvent::Paint || watched->objectName() != name_)
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow())
            return false;
        told_ = true;
        // Told once the paint under way is done, as showAndTell tells it.
        QMetaObject::invokeMethod(
            qApp,
            [window] {
                std::printf("shown %lld 1 %d %d %lld\n", bench::monotonicNs(), window->width(),
                            window->height(), bench::cpuNs());
                std::fflush(stdout);
                ::_exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QString name_;
    bool told_ = false;
};

void watchForTheWindow() {
    const QString name = qEnvironmentVariable("LEDGER_LAUNCH_WINDOW");
    if (name.isEmpty())
        return;
    qApp->installEventFilter(new FirstPaintOf(name));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheWindow)
