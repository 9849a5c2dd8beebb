// barewindow: the bare Qt program that desktopbench launches beside the desktop program, a
// small program of its own linked to Qt Widgets alone, so that its start costs what any Qt
// program's start costs and nothing of a large binary: one window of the size given, with one
// line of text in it ("text") or empty ("empty"), shown; once it is painted the program prints
// "shown <CLOCK_MONOTONIC ns> <painted> <width> <height> <user+sys CPU ns>" and ends.
//
//   barewindow <width> <height> text|empty

#include <sys/resource.h>
#include <time.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long nanoseconds(const timeval& t) {
    return (long long)t.tv_sec * 1000000000 + (long long)t.tv_usec * 1000;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: barewindow <width> <height> text|empty\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const bool text = std::strcmp(argv[3], "text") == 0;
    QApplication app(argc, argv);
    QDialog window;
    window.resize(width, height);
    if (text)
        (new QLabel(QStringLiteral("User ID"), &window))->move(10, 10);
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    QElapsedTimer deadline;
    deadline.start();
    while (!paint.painted && deadline.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.removeEventFilter(&paint);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    std::printf("shown %lld %d %d %d %lld\n", (long long)now.tv_sec * 1000000000 + now.tv_nsec,
                int(paint.painted), window.width(), window.height(),
                nanoseconds(used.ru_utime) + nanoseconds(used.ru_stime));
    std::fflush(stdout);
    return 0;
}
