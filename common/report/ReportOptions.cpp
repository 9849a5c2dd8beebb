/*
 * Reads three settings, each falling back to its own default, so that one bad entry leaves the
 * others in force.
 */
#include "common/report/ReportOptions.h"

#include <cmath>
#include <limits>

#include "base/Rounding.h"
#include "common/Module1.h"

namespace report {

int ReportOptions::wholeSetting(const QString& text, int fallback) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return fallback;
    // Rounded before the range test: "8.5" gives 8, "9.5" gives 10, and "32767.5" becomes 32768
    // and so falls back.
    const double whole = Rounding::wholeHalfEven(value);
    if (whole < std::numeric_limits<short>::min() || whole > std::numeric_limits<short>::max())
        return fallback;
    return int(whole);
}

ReportOptions ReportOptions::read(const QString& configPath) {
    const QString section = QStringLiteral("Report Options");
    ReportOptions options;
    options.fontSize = wholeSetting(
        Module1::readIniValue(section, QStringLiteral("RfontSize"), configPath), kDefaultFontSize);
    options.lineSpace =
        wholeSetting(Module1::readIniValue(section, QStringLiteral("RlineSpace"), configPath),
                     kDefaultLineSpace);
    // An empty value keeps the font name set in the struct.
    const QString font = Module1::readIniValue(section, QStringLiteral("RFont"), configPath);
    if (!font.isEmpty())
        options.fontName = font;
    return options;
}

}  // namespace report
