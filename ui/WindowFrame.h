#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame a window manager has put round a window, as the window system tells it: what the
// frame adds on each side of the window's own area (its border included). Qt learns a frame
// only by chance of the events that follow the window manager's framing, and may keep none.
namespace WindowFrame {

// None while the window has no frame of the window manager's (not yet framed, no window
// manager, or a platform that does not tell).
std::optional<QMargins> of(const QWidget* window);

}  // namespace WindowFrame
