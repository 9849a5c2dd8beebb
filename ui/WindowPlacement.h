#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where windows go on the screen, and the one conversion from the forms' design units (twips,
// 15 to a pixel at the screens' design resolution of 96 dpi) to pixels.
namespace WindowPlacement {

inline constexpr int kTwipsPerPixel = 15;
constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr QSize pixels(int widthTwips, int heightTwips) {
    return QSize(pixels(widthTwips), pixels(heightTwips));
}
constexpr int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}
// A control's place given in twips, as the forms lay their controls out.
constexpr QRect twips(int left, int top, int width, int height) {
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

// The least width that shows the window's caption whole in its title bar, which a window
// manager draws in a bold face beside the window's icon and its three buttons.
int captionWidth(const QWidget* window);
// The window widened to show its caption whole, as far as the available area of its screen
// allows; a window of a fixed width keeps it fixed at the new width. A wide enough window stays
// as it is.
void fitCaption(QWidget* window);

// Centres the window on the available area of its screen at the size it has now (a maximized
// or full-screen window stays as it is).
void centre(QWidget* window);
// The same inside the given area of the screen.
void centreIn(QWidget* window, const QRect& area);

// Centres the window every time it is shown, once its layout has given it its size (a window
// centred while it is being built is centred at a size it does not keep).
void centreWhenShown(QWidget* window);
// The same for the next show only (a main window placed by its saved position otherwise).
void centreAtNextShow(QWidget* window);

// Moves the window inside the available area of its screen, shrunk to it when larger; a
// window the program never placed is centred (a dialog stays where Qt put it over its owner
// when that is inside). Maximized and full-screen windows stay as they are.
void keepInside(QWidget* window);
// The same inside the given area of the screen.
void keepInside(QWidget* window, const QRect& area);
// Every top-level window and dialog of the program kept inside its screen when shown (placed
// again once the window manager has framed it, with room for the frame), a window without an
// owner widened to show its caption whole, and the windows shown before the window that owns
// them raised above it once it shows (called once by each program's main after its application
// object is made).
void keepWindowsOnScreen();

}  // namespace WindowPlacement
