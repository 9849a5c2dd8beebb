#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "ui/WindowFrame.h"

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

// What the window manager's frame adds round a window's own area: the window's own once the
// window manager has framed it, else the last framed window's, else (on a platform with a
// window manager) a title bar and borders as the style draws them. A window sized or placed
// before its frame is known keeps room for it, so that its bottom and its scroll bar stay on
// the screen.
QMargins gLastFrame;
bool gFrameKnown = false;

// The frame as the window system tells it, else as Qt knows it.
std::optional<QMargins> knownFrame(const QWidget* window) {
    if (const std::optional<QMargins> told = WindowFrame::of(window))
        return told;
    if (window->frameGeometry() == window->geometry())
        return std::nullopt;
    const QRect f = window->frameGeometry(), g = window->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}

bool framed(const QWidget* window) {
    return knownFrame(window).has_value();
}

QMargins frameOf(const QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const std::optional<QMargins> frame = knownFrame(window)) {
        gLastFrame = *frame;
        gFrameKnown = true;
        return gLastFrame;
    }
    if (gFrameKnown)
        return gLastFrame;
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return {};
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, title + border, border, border);
}

// Puts the window's frame's top-left corner at the point: the window's own area goes there and
// the frame round it, whether Qt knows the frame or not.
void placeFrame(QWidget* window, QPoint frameTopLeft, const QMargins& frame) {
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

// Keeps its window inside its screen again once the window manager has framed it: a window
// placed at its show was placed with the frame it was expected to get. The window system tells
// of the frame without an event of the window's own, so the window is looked at a few times a
// second until it is framed, hidden, or the window manager has had its time.
void keepInsideWhenFramed(QWidget* window) {
    auto* timer = new QTimer(window);
    timer->setInterval(50);
    auto looks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, looks] {
        if (!window->isVisible() || ++*looks > 60) {
            timer->deleteLater();
        } else if (framed(window)) {
            timer->deleteLater();
            keepInside(window);
        }
    });
    timer->start();
}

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
        // A program's own window shows its caption whole (its dialogs keep their design).
        if (!window->parentWidget())
            fitCaption(window);
        keepInside(window);
        if (!framed(window))
            keepInsideWhenFramed(window);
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
    // With the frame the window has, or is expected to get once the window system frames it.
    const QMargins frame = frameOf(window);
    const QSize size = window->size().grownBy(frame);
    placeFrame(window,
               {area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2},
               frame);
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
    // What the frame adds around the client area, or is expected to add before the window
    // system has framed the window.
    const QMargins margins = frameOf(window);
    const QRect inner = window->geometry();
    const int extraW = qMax(0, margins.left() + margins.right());
    const int extraH = qMax(0, margins.top() + margins.bottom());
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
    // Where the frame stands, or will once the window system has framed the window.
    const QPoint at = window->geometry().topLeft() - QPoint(margins.left(), margins.top());
    const int x = qBound(area.left(), at.x(), area.left() + area.width() - outer.width());
    const int y = qBound(area.top(), at.y(), area.top() + area.height() - outer.height());
    if (QPoint(x, y) != at)
        placeFrame(window, {x, y}, margins);
}

void keepWindowsOnScreen() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new KeepOnScreen(qApp));
}

}  // namespace WindowPlacement
