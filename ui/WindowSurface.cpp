#include "ui/WindowSurface.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "ui/WindowPlacement.h"

namespace {

// The least size a window of placed controls shrinks to on a small screen.
constexpr int kLeast = 160;

}  // namespace

WindowSurface::WindowSurface(QWidget* window) : QObject(window), m_window(window) {
    setObjectName(QStringLiteral("windowSurface"));
}

WindowSurface* WindowSurface::of(const QWidget* window) {
    return window ? window->findChild<WindowSurface*>(QStringLiteral("windowSurface"),
                                                      Qt::FindDirectChildrenOnly)
                  : nullptr;
}

namespace {

// Installs the surface at the window's first polish, which its first show sends before it sizes
// and shows the window.
class AtFirstPolish final : public QObject {
public:
    explicit AtFirstPolish(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && watched == parent()) {
            watched->removeEventFilter(this);
            WindowSurface::install(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void WindowSurface::installAtFirstShow(QWidget* window) {
    if (!window || of(window))
        return;
    // A window polished already (asked for its size hint in its making) gets its surface now.
    if (window->testAttribute(Qt::WA_WState_Polished))
        install(window);
    else
        new AtFirstPolish(window);
}

WindowSurface* WindowSurface::install(QWidget* window) {
    if (!window)
        return nullptr;
    if (WindowSurface* had = of(window))
        return had;
    auto* s = new WindowSurface(window);
    // A window of fixed size has its controls placed; its size becomes the surface's.
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize given = fixed || window->testAttribute(Qt::WA_Resized) ? window->size() : QSize();
    s->m_givenSize = given;
    s->m_scroll = new QScrollArea(window);
    s->m_scroll->setObjectName(QStringLiteral("formScroll"));
    s->m_scroll->setFrameShape(QFrame::NoFrame);
    s->m_scroll->setFocusPolicy(Qt::NoFocus);
    // A window widened for its caption shows its controls in the middle.
    s->m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Made inside the window, so that the controls moved onto it keep their Tab order.
    s->m_surface = new QWidget(s->m_scroll);
    s->m_surface->setObjectName(QStringLiteral("formSurface"));
    if (QLayout* own = window->layout()) {
        // The layout goes with its controls; the surface follows the window's size, never
        // below what the layout needs, nor below the least size the window gave itself, which
        // is its controls' (the window itself may then be smaller, and scroll).
        s->m_laidOut = true;
        s->m_surface->setLayout(own);
        s->m_scroll->setWidgetResizable(true);
        if (!fixed)
            s->takeLeastSize();
    }
    s->m_scroll->setWidget(s->m_surface);
    auto* fill = new QVBoxLayout(window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(s->m_scroll);
    s->adoptControls();
    if (!s->m_laidOut) {
        // Placed controls without a size given: the surface reaches to the farthest of them.
        const QRect placed = s->m_surface->childrenRect();
        s->setFixedSize(given.isValid() ? given
                                        : QSize(placed.right() + placed.left() + 1,
                                                placed.bottom() + placed.top() + 1));
    }
    // A control reached by the keyboard or by the window's own steps is scrolled into sight.
    connect(qApp, &QApplication::focusChanged, s, [s](QWidget*, QWidget* now) {
        if (now && s->m_surface->isAncestorOf(now))
            s->reveal(now);
    });
    window->installEventFilter(s);
    return s;
}

void WindowSurface::adoptControls() {
    const QObjectList own = m_window->children();
    for (QObject* o : own) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == m_scroll || w->isWindow())
            continue;
        // The surface's corner is the window's: each control keeps its place and its shown or
        // hidden state.
        const QRect at = w->geometry();
        w->setParent(m_surface);
        w->setGeometry(at);
    }
}

void WindowSurface::reveal(const QWidget* control) {
    if (!control || !m_surface->isAncestorOf(control))
        return;
    const QSize view = m_scroll->viewport()->size();
    const QRect wanted(control->mapTo(m_surface, QPoint(0, 0)), control->size().boundedTo(view));
    // The first scroll value that shows [from, from + length) in a view of size size.
    auto shown = [](int value, int from, int length, int size) {
        if (from < value)
            return from;
        if (from + length > value + size)
            return from + length - size;
        return value;
    };
    QScrollBar* h = m_scroll->horizontalScrollBar();
    QScrollBar* v = m_scroll->verticalScrollBar();
    h->setValue(shown(h->value(), wanted.x(), wanted.width(), view.width()));
    v->setValue(shown(v->value(), wanted.y(), wanted.height(), view.height()));
}

void WindowSurface::setFixedSize(const QSize& size) {
    m_surface->setFixedSize(size);
    // Smaller only where the screen is: the window never grows past its controls (nor its
    // caption).
    const QSize most(std::max(size.width(), WindowPlacement::captionWidth(m_window)),
                     size.height());
    m_window->setMinimumSize(std::min(size.width(), kLeast), std::min(size.height(), kLeast));
    m_window->setMaximumSize(most);
    m_window->resize(most);
    if (m_window->isVisible())
        WindowPlacement::keepInside(m_window);
}

void WindowSurface::takeLeastSize() {
    const QSize least = m_window->minimumSize();
    if (least.width() <= kLeast && least.height() <= kLeast)
        return;
    m_surface->setMinimumSize(m_surface->minimumSize().expandedTo(least));
    m_window->setMinimumSize(std::min(least.width(), kLeast), std::min(least.height(), kLeast));
}

void WindowSurface::sizeAtFirstShow() {
    // A page of a window is sized by the window's layout.
    if (!m_window->isWindow())
        return;
    if (m_laidOut) {
        // A least size the window gave itself since it got its surface is the surface's too.
        takeLeastSize();
        // The size the window was given, or else the one its layout asks for; never less than
        // the layout needs.
        const QSize asked = m_givenSize.isValid() ? m_givenSize : m_surface->sizeHint();
        m_window->resize(
            asked.expandedTo(m_surface->minimumSizeHint()).expandedTo(m_surface->minimumSize()));
    }
    WindowPlacement::fitCaption(m_window);
    WindowPlacement::keepInside(m_window);
}

bool WindowSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Polish) {
        // Controls the window made on itself after install, before it is first shown.
        adoptControls();
    } else if (event->type() == QEvent::Show && !event->spontaneous() && !m_shown) {
        m_shown = true;
        sizeAtFirstShow();
    }
    return false;
}
