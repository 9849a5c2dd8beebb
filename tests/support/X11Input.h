#pragma once

// Keys and the mouse of an X11 desktop of the test's own (X11Desktop), on the test program's own
// windows: each act goes to the X server (xdotool), and the program takes it from there as
// from a user, through the window manager, the active window's focus and the pointer. The
// program processes the events once the act is sent (the waits below, or the test's QTRY_).
#include <QApplication>
#include <QPoint>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "tests/support/X11WindowSystem.h"

class X11Input {
public:
    // hangMs ends a wait that would otherwise never end; each wait ends with what it waits for.
    X11Input(const QProcessEnvironment& env, int hangMs) : m_env(env), m_hangMs(hangMs) {}

    // The window made the active one by the window manager, as a click on its frame does;
    // false when it does not become so.
    bool activate(QWidget* window) {
        window = window->window();
        const QString id = QString::number(window->winId());
        return QTest::qWaitFor(
            [&] {
                if (window->isActiveWindow())
                    return true;
                // Asked again while it is not: a window a moment old may not be mapped yet.
                xdo({QStringLiteral("windowactivate"), id});
                QApplication::processEvents();
                return window->isActiveWindow();
            },
            m_hangMs);
    }

    // Text typed into the control that has the focus, character by character.
    bool type(const QString& text) {
        return xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }
    // Keys by their X names ("Return", "Tab", "shift+Tab", "g").
    bool keys(const QStringList& names) {
        return xdo(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
            names);
    }
    // A left click at a point of the control (its middle by default). The X server takes the
    // move before the click; xdotool's --sync would wait on a pointer already there.
    bool click(const QWidget* control, QPoint at = QPoint(-1, -1)) {
        if (at == QPoint(-1, -1))
            at = control->rect().center();
        const QPoint g = control->mapToGlobal(at);
        return xdo({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
    }
    // The left button pressed at a point of the control, the pointer moved to the screen point
    // `to` in steps, the button released there.
    bool drag(const QWidget* control, QPoint at, QPoint to) {
        const QPoint from = control->mapToGlobal(at);
        QStringList args = {QStringLiteral("mousemove"), QString::number(from.x()),
                            QString::number(from.y()), QStringLiteral("mousedown"),
                            QStringLiteral("1")};
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            const QPoint p = from + (to - from) * i / kSteps;
            args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                 << QString::number(p.x()) << QString::number(p.y());
        }
        args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup")
             << QStringLiteral("1");
        return xdo(args);
    }

    // The program's events processed until the condition holds; false when it never did.
    template <typename F>
    bool waitFor(F condition) {
        return QTest::qWaitFor(condition, m_hangMs);
    }

private:
    bool xdo(const QStringList& args) { return xdotool(m_env, args, nullptr, m_hangMs); }

    QProcessEnvironment m_env;
    int m_hangMs;
};
