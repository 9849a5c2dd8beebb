#pragma once

class QWidget;

// A window that comes up under the pointer, started or brought to the front by a click in
// another window, would take the rest of that click: the second click of the double-click that
// opened it lands on whatever control lies there (a list drops down, a button presses) before
// the user has seen the window. Presses that reach the window within the double-click interval
// after it came up, and their releases, are not given to its controls.
namespace ArrivalClicks {

// The window's controls take no such presses from now on: after each show of the
// window, and after each arrived() call.
void guard(QWidget* window);
// The window was just brought to the front (restored, raised) for a click elsewhere.
void arrived(QWidget* window);

}  // namespace ArrivalClicks
