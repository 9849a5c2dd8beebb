#pragma once

#include <QString>

// A text of the data (a program's title, a folder's name) shown in a menu or on a button, where
// "&" marks the shortcut letter: its own ampersands are doubled to print as they stand.
inline QString literalMenuText(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
