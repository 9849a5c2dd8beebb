#include "ui/Fonts.h"

#include <QFont>
#include <QStringList>

namespace {

struct Substitution {
    const char* windowsName;
    const char* family;
};

// Liberation Mono, Sans and Serif share the advance widths of Courier New, Arial and Times New
// Roman. MS Sans Serif was a bitmap font; Liberation Sans is the nearest outline face.
constexpr Substitution kSubstitutions[] = {
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
};

}  // namespace

QString Fonts::substitute(const QString& family) {
    const QString name = family.trimmed();
    for (const Substitution& s : kSubstitutions) {
        if (name.compare(QLatin1String(s.windowsName), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(s.family);
        }
    }
    return name;
}

void Fonts::install() {
    for (const Substitution& s : kSubstitutions) {
        const QString windowsName = QString::fromLatin1(s.windowsName);
        const QString family = QString::fromLatin1(s.family);
        if (!QFont::substitutes(windowsName).contains(family)) {
            QFont::insertSubstitution(windowsName, family);
        }
    }
}
