/*
 * Reads the typed settings of a document number and shows how the next number will look. All texts
 * pass through numericValue, which takes the leading whole number and ignores the rest: "12AB"
 * gives 12, an empty text 0.
 */
#include "desktop/sy/NextNoRules.h"

#include <limits>

namespace nextno {

qint64 numericValue(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        // Stops before another digit could overflow; the digits left are ignored.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + t[i].digitValue();
    }
    return negative ? -value : value;
}

QString sample(const QString& prefix, const QString& digitsText, const QString& nextText) {
    const qint64 digits = numericValue(digitsText);
    const qint64 next = numericValue(nextText);
    if (digits > 64)
        return QStringLiteral("**Error**");
    // The sign is set aside so that zeros go behind it: prefix "A", 5 digits and -42 give
    // "A-00042".
    QString n = QString::number(next < 0 ? -next : next);
    if (digits > 0 && n.size() < digits)
        n = QString(digits - n.size(), u'0') + n;
    return prefix + (next < 0 ? QStringLiteral("-") + n : n);
}

QString cutNextNumber(const QString& nextText, qint64 digits) {
    const QString n = QString::number(numericValue(nextText));
    // Keeps the leftmost characters: 12345 cut to 3 gives "123". With digits 0 or less nothing is
    // cut.
    return digits > 0 ? n.left(int(std::min<qint64>(digits, n.size()))) : n;
}

int digitLimit(const QString& prefix) {
    return 10 - int(prefix.size());
}

}  // namespace nextno
