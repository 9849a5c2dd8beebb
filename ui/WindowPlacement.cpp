#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace WindowPlacement {

namespace {

// Centres its window when the program shows it (not when the window system brings a
// minimized window back); the show event comes after the layout has sized the window and
// before it reaches the screen.
class CentreOnShow : public QObject {
public:
    CentreOnShow(QWidget* window, bool once) : QObject(window), m_once(once) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent()) {
            centre(static_cast<QWidget*>(watched));
            if (m_once)
                deleteLater();
        }
        return false;
    }

private:
    bool m_once;
};

QWidget* ownerOf(const QWidget* window) {
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

// A window a program shows as it starts, before the window that owns it (a form its main window
// opens as it loads), would lie under the owner, which the window system stacks on top as it
// comes: each owned window shown before its owner is raised once the owner is shown. Such
// windows are kept in a list of their own, so that a show finds them without going through
// every widget of the program.
void raiseWindowsShownBefore(QWidget* shown) {
    static QList<QPointer<QWidget>> waiting;
    if (QWidget* owner = ownerOf(shown); owner && !owner->isVisible() && !waiting.contains(shown))
        waiting.append(shown);
    waiting.removeIf([shown](const QPointer<QWidget>& w) {
        if (!w)
            return true;
        if (ownerOf(w) != shown)
            return false;
        // After the owner's own show, which puts it on the screen.
        QTimer::singleShot(0, w, [w = w.data(), owner = QPointer<QWidget>(shown)] {
            if (owner && owner->isVisible() && w->isVisible())
                w->raise();
        });
        return true;
    });
}

// The program-wide watch: every window the program shows (menus, lists and tips place
// themselves and are left alone).
class KeepOnScreen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return false;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
            type == Qt::Desktop)
            return false;
        keepInside(window);
        raiseWindowsShownBefore(window);
        return false;
    }
};

}  // namespace

int captionWidth(const QWidget* window) {
    // The icon, the minimize, maximize and close buttons and the room between them.
    constexpr int kTitleBarFurniture = 130;
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle().trimmed()) +
           kTitleBarFurniture;
}

void fitCaption(QWidget* window) {
    if (!window || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const int frame = qMax(0, window->frameGeometry().width() - window->width());
    const int room = screen ? screen->availableGeometry().width() - frame : window->width();
    const int wanted = qMin(captionWidth(window), room);
    if (window->width() >= wanted)
        return;
    if (window->minimumWidth() == window->maximumWidth())
        window->setMinimumWidth(wanted);
    window->setMaximumWidth(qMax(window->maximumWidth(), wanted));
    window->resize(wanted, window->height());
}

void centre(QWidget* window) {
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        centreIn(window, screen->availableGeometry());
}

void centreIn(QWidget* window, const QRect& area) {
    // A maximized or full-screen window fills its screen already; moving it would end that.
    if (!window || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The frame is known only once the window system has framed the window; before that the
    // window's own size is the best there is.
    const QSize frame = window->frameGeometry().size();
    const QSize size = frame.isValid() && frame.width() >= window->width() ? frame : window->size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

void centreWhenShown(QWidget* window) {
    static const char* const kInstalled = "WindowPlacement_centreWhenShown";
    if (!window || window->property(kInstalled).toBool())
        return;
    window->setProperty(kInstalled, true);
    window->installEventFilter(new CentreOnShow(window, false));
}

void centreAtNextShow(QWidget* window) {
    if (window)
        window->installEventFilter(new CentreOnShow(window, true));
}

void keepInside(QWidget* window) {
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        keepInside(window, screen->availableGeometry());
}

void keepInside(QWidget* window, const QRect& area) {
    if (!window || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // What the frame adds around the client area (nothing before the window system framed it).
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const int extraW = qMax(0, frame.width() - inner.width());
    const int extraH = qMax(0, frame.height() - inner.height());
    const QSize fits(qMin(inner.width(), area.width() - extraW),
                     qMin(inner.height(), area.height() - extraH));
    if (fits != inner.size())
        window->resize(fits);
    const bool placedByQt = qobject_cast<QDialog*>(window) && window->parentWidget();
    if (!window->testAttribute(Qt::WA_Moved) && !placedByQt) {
        centreIn(window, area);
        return;
    }
    const QSize outer(fits.width() + extraW, fits.height() + extraH);
    const QPoint at = window->frameGeometry().topLeft();
    const int x = qBound(area.left(), at.x(), area.left() + area.width() - outer.width());
    const int y = qBound(area.top(), at.y(), area.top() + area.height() - outer.height());
    if (QPoint(x, y) != at)
        window->move(x, y);
}

void keepWindowsOnScreen() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new KeepOnScreen(qApp));
}

}  // namespace WindowPlacement
