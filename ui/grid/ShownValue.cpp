#include "ui/grid/ShownValue.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace grid {

namespace {

// A double holds 15 significant decimal digits faithfully.
constexpr int kMaxDigits = 15;

ShownValue readDate(const QString& t) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{2}|[0-9]{4})$"));
    const QRegularExpressionMatch m = pattern.match(t);
    if (!m.hasMatch())
        return {};
    const bool shortYear = m.capturedLength(3) == 2;
    int year = m.captured(3).toInt();
    if (shortYear)
        year += year < 30 ? 2000 : 1900;
    const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return {};
    ShownValue v;
    v.kind = ShownValue::Kind::Date;
    v.date = d;
    v.format = shortYear ? QStringLiteral("mm/dd/yy") : QStringLiteral("mm/dd/yyyy");
    return v;
}

ShownValue readNumber(const QString& t) {
    static const QRegularExpression pattern(QStringLiteral(
        "^(-)?(\\()?(\\$)?(-)?([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)?(?:\\.([0-9]+))?(%)?(\\))?$"));
    const QRegularExpressionMatch m = pattern.match(t);
    if (!m.hasMatch())
        return {};
    // The minus before the "$" or after it ("$-11.50", as an amount formatted after its "$"
    // prints), never both.
    const bool minusAfterDollar = m.hasCaptured(4);
    const bool minus = m.hasCaptured(1) || minusAfterDollar;
    const bool parens = m.hasCaptured(2);
    const bool dollar = m.hasCaptured(3);
    QString whole = m.captured(5);
    const QString decimals = m.captured(6);
    const bool percent = m.hasCaptured(7);
    if (parens != m.hasCaptured(8) || (minus && parens) || (dollar && percent) ||
        (minusAfterDollar && (m.hasCaptured(1) || !dollar)))
        return {};
    if (whole.isEmpty() && !m.hasCaptured(6))
        return {};  // a sign, a "$" or a "%" alone
    const bool grouped = whole.contains(u',');
    whole.remove(u',');
    if (whole.size() > 1 && whole.startsWith(u'0'))
        return {};  // a code such as "00123" or a ZIP code
    QString digits = whole + decimals;
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > kMaxDigits)
        return {};

    // The decimal text itself goes to the conversion (correctly rounded); a percentage moves
    // the point by its exponent rather than by a division that rounds once more.
    QString literal = (whole.isEmpty() ? QStringLiteral("0") : whole) + QStringLiteral(".") +
                      (decimals.isEmpty() ? QStringLiteral("0") : decimals);
    if (percent)
        literal += QStringLiteral("e-2");
    bool ok = false;
    double value = QLocale::c().toDouble(literal, &ok);
    if (!ok || !std::isfinite(value))
        return {};
    if (value != 0 && (minus || parens))
        value = -value;

    // Thousands separators as shown; a whole part of up to three digits shows alike either
    // way. ".50" shows no zero before the point.
    QString format;
    if (whole.isEmpty())
        format = QStringLiteral("#,###");
    else if (grouped || whole.size() <= 3)
        format = QStringLiteral("#,##0");
    else
        format = QStringLiteral("0");
    if (!decimals.isEmpty())
        format += QStringLiteral(".") + QString(decimals.size(), u'0');
    if (dollar)
        format.prepend(QStringLiteral("$"));
    if (percent)
        format += QStringLiteral("%");
    if (parens)
        format = QStringLiteral("%1;(%1)").arg(format);

    ShownValue v;
    v.kind = ShownValue::Kind::Number;
    v.number = value;
    v.format = format;
    return v;
}

}  // namespace

ShownValue shownValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const ShownValue date = readDate(t);
    if (date.kind != ShownValue::Kind::Text)
        return date;
    return readNumber(t);
}

}  // namespace grid
