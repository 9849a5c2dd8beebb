#pragma once

class QWidget;
class QWindow;

// The report and print programs run as programs of their own, so the window system does not
// know their windows belong with the desktop's: a maximized main window that takes the focus
// covers them. The desktop names its main window's native window to the programs it starts
// (in their environment), and a program's main form becomes that window's transient: the window
// manager keeps it above the main window (and only above it).
namespace report {

inline constexpr char kOwnerWindowVariable[] = "LEDGER_OWNER_WINDOW";

// The desktop's part: the main window (the program's visible main window when nullptr) named
// to the programs started from now on; nothing when it has none.
void nameOwnerWindow(QWidget* mainWindow = nullptr);

// The program's part: the owner window named in the environment, where the window system
// keeps windows of other programs (X11); nullptr otherwise (no name, or a platform without
// foreign windows, such as offscreen).
QWindow* namedOwnerWindow();
// The form kept above the owner window, from its first show on.
void followOwnerWindow(QWidget* form);

// The program ends (QCoreApplication::exit(0)) once, after form has been shown, a window of the
// program's own closes and none of its own stays shown; this rule takes the place of Qt's
// (quitOnLastWindowClosed), which gets it wrong on X11 both ways: there the form is the
// transient of the owner window, and Qt counts no window with a transient parent, so closing
// the form never ended the program while closing a preview shown over it did. Only the
// program's widgets count: the owner window, another program's, never keeps it alive.
void endWithOwnWindows(QWidget* form);

}  // namespace report
