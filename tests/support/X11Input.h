#pragma once

// Keys and the mouse of an X11 desktop of the test's own (X11Desktop), on the test program's own
// windows: each act goes to the X server (xdotool), and the program takes it from there as
// from a user, through the window manager, the active window's focus and the pointer. The
// program processes the events once the act is sent (the waits below, or the test's QTRY_).
#include <QApplication>
#include <QDeadlineTimer>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "tests/support/X11WindowSystem.h"

class X11Input {
public:
    // hangMs ends a wait that would otherwise never end; each wait ends with what it waits for.
    X11Input(X11Desktop& desktop, int hangMs)
        : m_env(desktop.environment()), m_windows(desktop.windows()), m_hangMs(hangMs) {}

    // The window manager frames the windows shown from now on. One that has only just taken
    // the display may still pass over a window shown in its first moments, which then never
    // shows: a window of trial is shown until it is framed, anew each second.
    bool windowManagerFrames() {
        QDeadlineTimer deadline(m_hangMs);
        while (!deadline.hasExpired()) {
            QWidget trial;
            trial.setWindowTitle(QStringLiteral("trial"));
            trial.resize(120, 40);
            trial.show();
            const quint32 id = quint32(trial.winId());
            if (QTest::qWaitFor([&] { return m_windows.frameOf(id) != m_windows.clientOf(id); },
                                1000))
                return true;
        }
        return false;
    }

    // The window framed by the window manager and placed where the program has it: the points
    // the acts below aim at are where they land. A window just shown may still be moved into
    // its frame (or maximized) after it is exposed.
    bool settled(QWidget* window) {
        window = window->window();
        const quint32 id = quint32(window->winId());
        const auto placed = [&] {
            const QRect client = m_windows.clientOf(id);
            return m_windows.frameOf(id) != client &&
                   QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) == client;
        };
        // Twice, a moment apart: the window manager's last moves are over.
        return QTest::qWaitFor(placed, m_hangMs) &&
               (QTest::qWait(50), QTest::qWaitFor(placed, m_hangMs));
    }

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
    // The pointer moved to a point of the control, no button pressed.
    bool hover(const QWidget* control, QPoint at) {
        const QPoint g = control->mapToGlobal(at);
        return xdo({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())});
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
    X11WindowSystem& m_windows;
    int m_hangMs;
};
