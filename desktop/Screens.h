#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

// The one registry through which the main window reaches every screen by its name. A screen's
// form registers a factory (in Screens.cpp); a name without one shows the "not built yet."
// placeholder. Screens are modeless windows owned by the main window, one instance each.
namespace desk {

using ScreenFactory = std::function<QWidget*(QWidget* owner)>;

void registerScreen(const QString& name, ScreenFactory factory);
bool hasScreen(const QString& name);
// The names of every screen that has a form, sorted.
QStringList screenNames();
// Back to the built-in factories (tests register their own).
void resetScreens();

// The open instance of a screen, or nullptr.
QWidget* openScreen(const QString& name);

// A fresh instance of a screen for the caller to show modal and delete (the line-entry
// dialogs a form opens for one line); nullptr when no form is registered.
QWidget* makeScreen(const QString& name, QWidget* owner);

// A new instance of a screen, not shown, that becomes its open one (the open one's window lives
// on until the event loop deletes it, so a closed one is never taken again): for the caller to
// preset and show. A screen with a right of its own checks it first. nullptr when the right was
// refused or no form is registered (the refusal or the placeholder was shown).
QWidget* freshScreen(const QString& name, QWidget* owner);

// What a command hands to its screen before showing it: a slot of the form taking one int
// or one QString (setStartTab 4, setIncomeExpense "Income").
struct ScreenArgument {
    const char* method = nullptr;
    QVariant value;
};

// Shows a screen modeless: the open instance is brought to the front (restored when
// minimized) with its mode and data; otherwise a new one is made. A screen with a right of its
// own checks it first, whichever command opens it. The argument is handed over first. The
// window state becomes normal unless keepState. Returns the screen, or nullptr when the right
// was refused or no form is registered (the refusal or the placeholder was shown).
QWidget* showScreen(const QString& name, QWidget* owner, const ScreenArgument& argument = {},
                    bool keepState = false);

}  // namespace desk
