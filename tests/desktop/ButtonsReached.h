#pragma once

// Whether a window's commands can be reached on the screen: each button its scroll area scrolls
// to, revealed as Tab reveals it, lies inside the visible part of the window and the screen.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>

#include "ui/WindowSurface.h"

namespace buttonsreached {

inline QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The scroll area nearest around a widget: the one a scroll to the widget moves.
inline const QAbstractScrollArea* scrolledBy(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            return area;
    return nullptr;
}

inline QRect onScreen(const QWidget* w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Where a button is pressed: a push button anywhere, a tick or option box on its mark and
// caption (its row of a layout may reach further).
inline QRect pressedAt(const QAbstractButton* b) {
    if (qobject_cast<const QPushButton*>(b) || qobject_cast<const QToolButton*>(b))
        return onScreen(b);
    return {b->mapToGlobal(QPoint(0, 0)), b->sizeHint().boundedTo(b->size())};
}

struct Reach {
    int buttons = 0;        // the buttons looked at
    QStringList unreached;  // each with where it was pressed
};

// The window's buttons that scroll with its surface (a page's buttons are reached on their
// page; a grid's or a tab bar's own buttons scroll with them), each revealed in turn and then
// pressed inside the surface's visible part and the screen's area, or named.
inline Reach buttonsOf(QWidget* window, WindowSurface& surface, const QRect& screen) {
    QScrollArea* scroll = surface.scrollArea();
    QWidget* viewport = scroll->viewport();
    Reach reach;
    for (auto* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || scrolledBy(b) != scroll || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;
        ++reach.buttons;
        surface.reveal(b);
        QApplication::processEvents();
        const QRect at = pressedAt(b);
        if (!onScreen(viewport).contains(at) || !screen.contains(at))
            reach.unreached
                << QStringLiteral("%1 \"%2\" at %3").arg(b->objectName(), b->text(), rectText(at));
    }
    return reach;
}

}  // namespace buttonsreached
