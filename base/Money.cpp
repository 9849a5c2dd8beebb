#include "base/Money.h"

#include "base/DbError.h"

#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <limits>

// Range: a Money holds ±922,337,203,685,477.5807, far beyond any amount these books keep. An
// amount beyond it comes from outside (a typed or computed value), and a clamped or zeroed amount
// would post silently wrong books: the operations that can leave the range throw instead, in
// every build, and parse() refuses such text.

namespace {

using Int128 = __int128;

constexpr Int128 kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr Int128 kInt64Min = std::numeric_limits<std::int64_t>::min();

constexpr std::int64_t powerOf10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

bool fitsInt64(Int128 v) {
    return v >= kInt64Min && v <= kInt64Max;
}

// n / d rounded half away from zero; d > 0.
Int128 divideHalfAway(Int128 n, Int128 d) {
    const bool negative = n < 0;
    const Int128 a = negative ? -n : n;
    Int128 q = a / d;
    if (2 * (a % d) >= d)
        ++q;
    return negative ? -q : q;
}

// value × 10^places rounded half away from zero, as the decimal the double stands for: the value
// is first written with 15 significant digits, so 2.675 (stored as 2.67499999...) counts as
// 2.675, the number that was typed or computed. False when the value is not finite or the result
// does not fit.
bool scaledHalfAway(double value, int places, std::int64_t& out) {
    if (!std::isfinite(value))
        return false;
    if (value == 0) {
        out = 0;
        return true;
    }
    // The common case without the text: a value below 10^(15 - places) whose scaled value
    // lies within a thousandth of a whole number. Its 15 significant digits reach the last
    // place, so the text would name that same whole number.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (places >= 0 && places <= 6 && std::fabs(value) < 1e15 / kPowers[places]) {
        const double scaled = value * kPowers[places];
        const double whole = std::round(scaled);
        if (std::fabs(scaled - whole) < 1e-3) {
            out = std::int64_t(whole);
            return true;
        }
    }
    // d.dddddddddddddde±x: 15 significant digits, locale-independent.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    Int128 digits = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
    // value = digits × 10^(exponent - 14)
    const int shift = exponent - 14 + places;
    Int128 scaled;
    if (shift >= 0) {
        if (shift > 18)
            return false;
        scaled = digits * powerOf10(shift);
    } else if (shift < -18) {
        scaled = 0;  // digits < 10^15, far below half of 10^19
    } else {
        scaled = divideHalfAway(digits, powerOf10(-shift));
    }
    if (negative)
        scaled = -scaled;
    if (!fitsInt64(scaled))
        return false;
    out = std::int64_t(scaled);
    return true;
}

[[noreturn]] void outOfRange(const QString& what) {
    throw DbError(DbError::Kind::Other, 6,
                  QStringLiteral("Overflow: %1 is beyond the amounts that can be kept "
                                 "(at most 922,337,203,685,477.5807).")
                      .arg(what));
}

QString numberText(double value) {
    return QString::number(value, 'g', 17);
}

std::int64_t checkedRaw(Int128 v) {
    if (!fitsInt64(v))
        outOfRange(QStringLiteral("the amount"));
    return std::int64_t(v);
}

// |raw| rounded half away from zero to the given decimals (0..4), in units of 10^-decimals.
std::uint64_t roundedMagnitude(std::int64_t raw, int decimals) {
    const std::uint64_t magnitude =
        raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    const std::uint64_t divisor = std::uint64_t(powerOf10(4 - decimals));
    std::uint64_t q = magnitude / divisor;
    if (2 * (magnitude % divisor) >= divisor)
        ++q;
    return q;
}

QString plainText(std::int64_t raw, int decimals, bool grouped) {
    decimals = qMax(decimals, 0);
    const int kept = qMin(decimals, 4);
    const std::uint64_t q = roundedMagnitude(raw, kept);
    const std::uint64_t unit = std::uint64_t(powerOf10(kept));
    QString whole = QString::number(q / unit);
    if (grouped) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString text;
    if (raw < 0 && q != 0)
        text += QLatin1Char('-');
    text += whole;
    if (decimals > 0) {
        text += QLatin1Char('.');
        if (kept > 0)
            text += QString::number(q % unit).rightJustified(kept, QLatin1Char('0'));
        text += QString(decimals - kept, QLatin1Char('0'));
    }
    return text;
}

// Text of a Money inside a QVariant: exact, with at least the two decimals of an amount and up
// to the four a unit cost may carry (5 -> "5.00", 1.2345 -> "1.2345"). A generic conversion must
// not drop decimals: a record set value read back from its text would come back changed.
QString variantText(const Money& m) {
    QString text = plainText(m.raw(), 4, false);
    for (int i = 0; i < 2 && text.endsWith(QLatin1Char('0')); ++i)
        text.chop(1);
    return text;
}

// Once a process: the server connection's library holds a copy of this file of its own, whose
// second registration Qt would refuse with a warning.
[[maybe_unused]] const bool convertersRegistered = [] {
    if (!QMetaType::hasRegisteredConverterFunction<Money, double>())
        QMetaType::registerConverter<Money, double>(&Money::toDouble);
    if (!QMetaType::hasRegisteredConverterFunction<Money, QString>())
        QMetaType::registerConverter<Money, QString>(&variantText);
    return true;
}();

}  // namespace

void Money::overflow() {
    outOfRange(QStringLiteral("the sum"));
}

Money Money::fromDoubleByDigits(double value) {
    if (const auto m = tryFromDouble(value))
        return *m;
    if (!std::isfinite(value))
        throw DbError(DbError::Kind::Other, 13,
                      QStringLiteral("Type mismatch: '%1' is not a number an amount can take.")
                          .arg(numberText(value)));
    outOfRange(numberText(value));
}

std::optional<Money> Money::tryFromDouble(double value) {
    std::int64_t raw = 0;
    if (!scaledHalfAway(value, 4, raw))
        return std::nullopt;
    return Money(raw);
}

std::optional<Money> Money::tryFromWhole(std::int64_t units) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(units, kScale, &raw))
        return std::nullopt;
    return Money(raw);
}

std::optional<Money> Money::parse(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (text.size() >= 2 && text.front() == QLatin1Char('(') && text.back() == QLatin1Char(')')) {
        negative = true;
        text = text.sliced(1, text.size() - 2).trimmed();
    }
    // Sign and dollar sign, in either order: "-$5", "$-5".
    bool signSeen = false;
    bool dollarSeen = false;
    while (!text.isEmpty()) {
        const QChar c = text.front();
        if (!signSeen && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            if (negative)
                return std::nullopt;  // "(-5)"
            negative = c == QLatin1Char('-');
            signSeen = true;
        } else if (!dollarSeen && c == QLatin1Char('$')) {
            dollarSeen = true;
        } else {
            break;
        }
        text = text.sliced(1);
    }

    Int128 whole = 0;
    int wholeDigits = 0;
    int groupDigits = 0;  // digits since the last ","
    bool grouped = false;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            whole = whole * 10 + (c - u'0');
            if (whole > kInt64Max)
                return std::nullopt;
            ++wholeDigits;
            ++groupDigits;
        } else if (c == u',') {
            // Separators group by thousands: "1,234,567"; "1,23" or ",5" is no amount.
            if (wholeDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;

    Int128 fraction = 0;  // four decimals
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            if (fractionDigits < 4)
                fraction = fraction * 10 + (c - u'0');
            else if (fractionDigits == 4)
                roundUp = c >= u'5';  // half away from zero; later digits cannot change it
            ++fractionDigits;
        }
    }
    if (i != text.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    for (int d = fractionDigits; d < 4; ++d)
        fraction *= 10;

    Int128 raw = whole * kScale + fraction + (roundUp ? 1 : 0);
    if (negative)
        raw = -raw;
    if (!fitsInt64(raw))
        return std::nullopt;
    return Money(std::int64_t(raw));
}

Money Money::roundedToCents() const {
    const std::int64_t cents = std::int64_t(roundedMagnitude(m_raw, 2));
    return Money(m_raw < 0 ? -cents * 100 : cents * 100);
}

Money Money::openBalance() const {
    return (m_raw > -100 && m_raw < 100) ? Money() : *this;
}

Money Money::timesQuantity(double quantity) const {
    std::int64_t factor = 0;  // millionths
    if (!scaledHalfAway(quantity, 6, factor))
        outOfRange(QStringLiteral("the amount of a quantity of ") + numberText(quantity));
    return Money(checkedRaw(divideHalfAway(Int128(m_raw) * factor, 1'000'000)));
}

Money Money::timesPercent(double percent) const {
    std::int64_t factor = 0;  // millionths of a percent
    if (!scaledHalfAway(percent, 6, factor))
        outOfRange(QStringLiteral("the amount of a rate of ") + numberText(percent));
    return Money(checkedRaw(divideHalfAway(Int128(m_raw) * factor, 100'000'000)));
}

QString Money::format() const {
    return plainText(m_raw, 2, true);
}

QString Money::toPlainString(int decimals) const {
    return plainText(m_raw, decimals, false);
}
