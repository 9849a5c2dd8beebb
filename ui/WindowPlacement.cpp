#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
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

}  // namespace

void centre(QWidget* window) {
    // A maximized or full-screen window fills its screen already; moving it would end that.
    if (!window || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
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

}  // namespace WindowPlacement
