#pragma once

#include <QString>

// The layouts and forms name Windows fonts. Each is drawn with the installed font whose metrics
// match it (the Liberation families), so that texts take the widths the layouts were made for.
namespace Fonts {

// The family to draw for a named font: the metric-compatible one for the Windows names (without
// regard to case), the name itself for any other.
QString substitute(const QString& family);

// Registers the substitutions with Qt's font matching, so that widgets that ask for the Windows
// names get them too. Safe to call more than once; needs a QGuiApplication.
void install();

}  // namespace Fonts
