#pragma once

#include <QObject>
#include <QSize>

class QScrollArea;
class QWidget;

// A window larger than its screen scrolls, so that each of its controls can be reached and none
// is squeezed: the window's controls, and its layout where it has one, lie on one surface inside
// a scroll area that fills the window. The window is as large as its surface while the screen
// has room and smaller only where the screen is; then the surface scrolls, and a control that
// takes the focus is scrolled into sight. A window is at least as wide as its caption needs.
// A page of a window (a main window's central page) scrolls the same way inside the window.
class WindowSurface : public QObject {
public:
    // Puts the window's controls onto a surface of their own; a window that has one keeps it.
    // A window of a fixed size (placed controls) gives its size to the surface; a laid-out
    // window's layout goes onto the surface, which is never made smaller than the layout's
    // least size, and the window takes the size the layout asks for when it is first shown.
    static WindowSurface* install(QWidget* window);
    // The same once the window has laid itself out: as it is first shown (its polish), so that
    // what the window sets on itself until then (its size, its least size) is the surface's; at
    // once for a window polished already.
    static void installAtFirstShow(QWidget* window);
    // The window's surface, or nullptr where it has none.
    static WindowSurface* of(const QWidget* window);

    QWidget* surface() const { return m_surface; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // The surface of placed controls sized anew: the window as large as it at most, and as
    // large as it while the screen has room.
    void setFixedSize(const QSize& size);
    // Scrolls the surface so that the control is in sight: whole where the view has room for
    // it, else its top left part (where a box starts and a tick box has its mark). A control
    // that takes the focus is revealed so.
    void reveal(const QWidget* control);
    // Controls made on the window itself moved onto the surface, each keeping its place (those
    // made after install are moved when the window is first polished).
    void adoptControls();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowSurface(QWidget* window);
    // At the window's first show: the size its layout asks for, its caption whole, inside the
    // screen.
    void sizeAtFirstShow();
    // A laid-out window's least size (what its controls need) made the surface's: the window
    // itself may be smaller than it, and scroll.
    void takeLeastSize();

    QWidget* m_window;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_surface = nullptr;
    QSize m_givenSize;  // the size the window had been given before install, if any
    bool m_laidOut = false;
    bool m_shown = false;
};
