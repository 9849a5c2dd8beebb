#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include "ui/WindowPlacement.h"

// The controls of the print windows, placed as designed in twips.
namespace placed {

// A print window: named, titled, and a window of its own with a title bar, the system menu, a
// minimise and a close button and nothing more.
inline void setUpWindow(QWidget* window, const QString& name, const QString& title) {
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint);
}

// The window, its controls placed, widened to show its caption whole in its title bar, the
// controls moved to keep to its middle; a window as wide as its caption stays as it is.
inline void fitCaption(QWidget* window) {
    const int before = window->width();
    WindowPlacement::fitCaption(window);
    const int grown = window->width() - before;
    if (grown <= 0)
        return;
    for (QObject* o : window->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            w->move(w->x() + grown / 2, w->y());
}

// A control named and placed in twips (left, top, width, height).
template <class W>
W* place(W* w, const QString& name, int left, int top, int width, int height) {
    using WindowPlacement::pixels;
    w->setObjectName(name);
    w->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
    return w;
}

// Our font is wider than the design's: a caption takes its own width and, where it would reach
// its box, ends just before it.
inline void fitBefore(QLabel* label, const QWidget* box) {
    label->adjustSize();
    const int right = box->x() - 4;
    if (label->geometry().right() > right)
        label->move(qMax(0, right - label->width()), label->y());
}

}  // namespace placed
