#include "ui/ArrivalClicks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

namespace ArrivalClicks {

namespace {

constexpr char kName[] = "ledger_arrivalClicks";

// Watches the application's mouse presses for those of the window's controls.
class Guard final : public QObject {
public:
    explicit Guard(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
        qApp->installEventFilter(this);
    }

    void arm() { m_since.start(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (watched == m_window && !event->spontaneous())
                    arm();
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (!ofTheWindow(watched) || !fresh())
                    return false;
                m_held |= static_cast<QMouseEvent*>(event)->button();
                return true;
            case QEvent::MouseButtonRelease: {
                const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
                if (!(m_held & button) || !ofTheWindow(watched))
                    return false;
                m_held &= ~button;
                return true;
            }
            default:
                return false;
        }
    }

private:
    bool ofTheWindow(QObject* watched) const {
        auto* w = qobject_cast<QWidget*>(watched);
        return w && m_window && w->window() == m_window;
    }
    bool fresh() const {
        return m_since.isValid() &&
               m_since.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    }

    QPointer<QWidget> m_window;
    QElapsedTimer m_since;
    Qt::MouseButtons m_held;
};

Guard* guardOf(QWidget* window) {
    QObject* g = window
                     ? window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly)
                     : nullptr;
    return static_cast<Guard*>(g);
}

}  // namespace

void guard(QWidget* window) {
    if (window && qApp && !guardOf(window))
        new Guard(window);
}

void arrived(QWidget* window) {
    if (Guard* g = guardOf(window))
        g->arm();
}

}  // namespace ArrivalClicks
