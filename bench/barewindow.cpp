// barewindow: the bare Qt program that desktopbench launches beside the desktop program, a
// small program of its own linked to Qt Widgets alone, so that its start costs what any Qt
// program's start costs and nothing of a large binary: one window of the size given, with one
// line of text in it ("text") or empty ("empty"), shown; once it is painted the program prints
// "shown <CLOCK_MONOTONIC ns> <painted> <width> <height> <user+sys CPU ns>" and ends.
//
//   barewindow <width> <height> text|empty

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "ShowAndTell.h"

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
    bench::showAndTell(window);
    return 0;
}
