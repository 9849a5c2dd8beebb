#include "common/OwnerWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace report {

namespace {

// Sets the form's transient parent as its window is shown (Qt makes the native window then).
class KeepAboveOwner : public QObject {
public:
    KeepAboveOwner(QWidget* form, QWindow* owner) : QObject(form), m_owner(owner) {
        owner->QObject::setParent(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* form = static_cast<QWidget*>(watched);
            if (QWindow* window = form->windowHandle())
                window->setTransientParent(m_owner);
        }
        return false;
    }

private:
    QWindow* m_owner;
};

// Watches the closes of the program's windows from the form's first show on.
class EndWithOwnWindows : public QObject {
public:
    explicit EndWithOwnWindows(QWidget* form) : QObject(form), m_form(form) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == m_form) {
            m_shown = true;
        } else if (event->type() == QEvent::Close && m_shown && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isWindow()) {
            // Looked at once the close is done: an ignored close leaves its window shown.
            QTimer::singleShot(0, this, &EndWithOwnWindows::endWhenNoneShown);
        }
        return false;
    }

private:
    static void endWhenNoneShown() {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->testAttribute(Qt::WA_QuitOnClose))
                return;
        QCoreApplication::exit(0);
    }

    QWidget* m_form;
    bool m_shown = false;
};

}  // namespace

void nameOwnerWindow(QWidget* mainWindow) {
    if (!mainWindow)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w) && w->isVisible())
                mainWindow = w;
    if (!mainWindow)
        return;
    qputenv(kOwnerWindowVariable, QByteArray::number(quint64(mainWindow->winId())));
}

QWindow* namedOwnerWindow() {
    bool ok = false;
    const quint64 id = qEnvironmentVariable(kOwnerWindowVariable).toULongLong(&ok);
    // Only X11 keeps another program's window as an owner; elsewhere the name means nothing.
    if (!ok || id == 0 || QGuiApplication::platformName() != u"xcb")
        return nullptr;
    return QWindow::fromWinId(WId(id));
}

void followOwnerWindow(QWidget* form) {
    if (!form)
        return;
    QWindow* owner = namedOwnerWindow();
    if (!owner)
        return;
    form->installEventFilter(new KeepAboveOwner(form, owner));
    if (QWindow* window = form->windowHandle())
        window->setTransientParent(owner);
}

void endWithOwnWindows(QWidget* form) {
    if (form)
        new EndWithOwnWindows(form);
}

}  // namespace report
