/*
 * Measures the frame by climbing the X11 window tree from the window to its ancestor directly
 * under the root, then comparing the two rectangles in root coordinates. Each query waits for the
 * server's answer, and a missing reply ends in nullopt.
 */
#include "ui/WindowFrame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace WindowFrame {

namespace {

// xcb allocates replies with malloc, so they are released with free, on early returns too.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

std::optional<QMargins> of(const QWidget* window) {
    // winId() would create a native window for a widget that has none, hence the test for Created
    // first.
    if (!window || !window->testAttribute(Qt::WA_WState_Created) ||
        QGuiApplication::platformName() != u"xcb")
        return std::nullopt;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const xcb_window_t own = xcb_window_t(window->winId());
    // The window's ancestor on the root window: the window manager's frame.
    xcb_window_t top = own;
    for (;;) {
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr), &std::free);
        if (!tree)
            return std::nullopt;
        if (tree->parent == XCB_NONE || tree->parent == tree->root)
            break;
        top = tree->parent;
    }
    // Directly under the root: nothing was put round the window.
    if (top == own)
        return std::nullopt;
    const Owned<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr), &std::free);
    const Owned<xcb_get_geometry_reply_t> inner(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, own), nullptr), &std::free);
    if (!frame || !inner)
        return std::nullopt;
    // The window's own geometry is relative to its parent, so its origin is translated to the
    // root, where the frame's x and y already lie.
    const Owned<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, own, frame->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!at)
        return std::nullopt;
    // The frame's outer edges, its own border included, against the window's area.
    const int border = frame->border_width;
    const int left = at->dst_x - frame->x;
    const int top_ = at->dst_y - frame->y;
    // X11 widths leave out the border, so it is added twice: frame x 100, width 808, border 1,
    // window at 105 and 800 wide give 910 - 905 = 5.
    const int right = frame->x + frame->width + 2 * border - (at->dst_x + inner->width);
    const int bottom = frame->y + frame->height + 2 * border - (at->dst_y + inner->height);
    return QMargins(left, top_, right, bottom);
}

}  // namespace WindowFrame
