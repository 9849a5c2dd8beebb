#include "base/NumberFormat.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NumberFormat {

namespace {

// A number as decimal digits, so that rounding and the placing of digits are exact.
struct Decimal {
    bool negative = false;
    std::string whole;     // no leading zeros; empty for 0
    std::string fraction;  // as many places as known

    bool isZero() const {
        return whole.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    }

    void stripLeadingZeros() { whole.erase(0, qMin(whole.find_first_not_of('0'), whole.size())); }

    // Rounded half away from zero to `places` decimals, padded with zeros to exactly that many.
    void round(int places) {
        const size_t n = size_t(places);
        if (fraction.size() <= n) {
            fraction.resize(n, '0');
            return;
        }
        const bool up = fraction[n] >= '5';
        fraction.resize(n);
        if (!up)
            return;
        for (size_t i = n; i-- > 0;) {
            if (fraction[i] != '9') {
                ++fraction[i];
                return;
            }
            fraction[i] = '0';
        }
        for (size_t i = whole.size(); i-- > 0;) {
            if (whole[i] != '9') {
                ++whole[i];
                return;
            }
            whole[i] = '0';
        }
        whole.insert(whole.begin(), '1');
    }

    // Times 100, for "%".
    void shiftTwoPlaces() {
        fraction.resize(qMax<size_t>(fraction.size(), 2), '0');
        whole += fraction.substr(0, 2);
        fraction.erase(0, 2);
        stripLeadingZeros();
    }
};

// The mantissa digits and exponent of a finite double: written with 15 significant digits, or
// with as few as read back as the value. In a buffer of its own: every posted line rounds and
// shows several numbers.
struct Significant {
    bool negative = false;
    char digits[17];  // the first non-zero unless the value is 0
    int count = 0;
    int exponent = 0;  // value = d.ddd... × 10^exponent
    std::string_view view() const { return {digits, std::size_t(count)}; }
};

enum class Digits { Fifteen, Shortest };

Significant significant(double value, Digits which = Digits::Fifteen) {
    char buf[32];
    const auto res =
        which == Digits::Shortest
            ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    Significant s;
    const char* p = buf;
    if (*p == '-') {
        s.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e' && s.count < int(sizeof s.digits); ++p) {
        if (*p != '.')
            s.digits[s.count++] = *p;
    }
    if (p < res.ptr && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, s.exponent);
    return s;
}

Decimal decimalOf(double value) {
    const Significant s = significant(value);
    const std::string digits(s.view());
    Decimal d;
    d.negative = s.negative;
    const int wholeCount = s.exponent + 1;
    const int n = int(digits.size());
    if (wholeCount <= 0) {
        d.fraction = std::string(size_t(-wholeCount), '0') + digits;
    } else if (wholeCount >= n) {
        d.whole = digits + std::string(size_t(wholeCount - n), '0');
    } else {
        d.whole = digits.substr(0, size_t(wholeCount));
        d.fraction = digits.substr(size_t(wholeCount));
    }
    d.stripLeadingZeros();
    return d;
}

Decimal decimalOf(Money value) {
    const std::int64_t raw = value.raw();
    const std::uint64_t magnitude =
        raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    Decimal d;
    d.negative = raw < 0;
    d.whole = digits.substr(0, digits.size() - 4);
    d.fraction = digits.substr(digits.size() - 4);
    d.stripLeadingZeros();
    return d;
}

// The general form: up to 15 significant digits, no trailing zeros, exponent form only for
// very large or very small values (1E+15, 1E-05).
QString generalText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    const Significant s = significant(value);
    std::string digits(s.view());
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string text = s.negative ? "-" : "";
    if (s.exponent >= 15 || s.exponent < -4) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        const int e = std::abs(s.exponent);
        text += s.exponent < 0 ? "E-" : "E+";
        text += (e < 10 ? "0" : "") + std::to_string(e);
    } else {
        Decimal d = decimalOf(value);
        d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
        text += d.whole.empty() ? "0" : d.whole;
        if (!d.fraction.empty())
            text += '.' + d.fraction;
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

struct MaskToken {
    enum Kind { Literal, Zero, Hash, Point } kind;
    QString text;
};

struct NumberMask {
    std::vector<MaskToken> tokens;
    int wholePlaces = 0;
    int fractionPlaces = 0;
    bool grouped = false;
    bool percent = false;
    // Digit places, group marks, a point and fixed decimals only ("###,###.00", "#####0"): the
    // text is the value's digits alone, written in one go.
    bool plain = false;
    bool hasPoint = false;
    int firstZero = -1;  // the place of the first "0" among the whole places; -1: none
};

// Reads a quoted text or an escaped character at mask[i]; false when mask[i] starts neither.
bool readQuoted(QStringView mask, qsizetype& i, QString& literal) {
    if (mask[i] == QLatin1Char('\\')) {
        if (i + 1 < mask.size())
            literal += mask[++i];
        return true;
    }
    if (mask[i] == QLatin1Char('"')) {
        const qsizetype end = mask.indexOf(QLatin1Char('"'), i + 1);
        const qsizetype stop = end < 0 ? mask.size() : end;
        literal += mask.sliced(i + 1, stop - i - 1);
        i = stop;
        return true;
    }
    return false;
}

NumberMask parseNumberMask(QStringView mask) {
    NumberMask m;
    bool afterPoint = false;
    auto literal = [&m](const QString& text) { m.tokens.push_back({MaskToken::Literal, text}); };
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        QString quoted;
        if (readQuoted(mask, i, quoted)) {
            literal(quoted);
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            m.tokens.push_back({c == QLatin1Char('0') ? MaskToken::Zero : MaskToken::Hash, {}});
            ++(afterPoint ? m.fractionPlaces : m.wholePlaces);
        } else if (c == QLatin1Char('.') && !afterPoint) {
            m.tokens.push_back({MaskToken::Point, {}});
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            m.grouped = true;
        } else {
            if (c == QLatin1Char('%'))
                m.percent = true;
            literal(QString(c));
        }
    }
    // Whole digits need a place even when the mask has none (".00" gives 12.50 for 12.5).
    if (m.wholePlaces == 0) {
        auto at = m.tokens.begin();
        while (at != m.tokens.end() && at->kind != MaskToken::Point)
            ++at;
        m.tokens.insert(at, {MaskToken::Hash, {}});
        m.wholePlaces = 1;
    }
    m.plain = !m.percent;
    int place = 0;
    for (const MaskToken& t : m.tokens) {
        if (t.kind == MaskToken::Literal || (m.hasPoint && t.kind == MaskToken::Hash))
            m.plain = false;
        if (t.kind == MaskToken::Point)
            m.hasPoint = true;
        if (m.hasPoint)
            continue;
        if (t.kind == MaskToken::Zero && m.firstZero < 0)
            m.firstZero = place;
        if (t.kind == MaskToken::Zero || t.kind == MaskToken::Hash)
            ++place;
    }
    return m;
}

// The text of d, rounded to the mask's decimals, under a plain mask: the sign, the whole digits
// (as many as the leftmost "0" asks for at least) with their group marks, the point and the
// decimals.
QString plainMaskText(const Decimal& d, const NumberMask& m) {
    const int digits = int(d.whole.size());
    const int pad = m.firstZero >= 0 ? qMax(0, m.wholePlaces - m.firstZero - digits) : 0;
    const int length = digits + pad;
    const bool minus = d.negative && !d.isZero();
    const int marks = m.grouped && length > 0 ? (length - 1) / 3 : 0;
    QString text(qsizetype(minus) + length + marks + (m.hasPoint ? 1 : 0) + m.fractionPlaces,
                 Qt::Uninitialized);
    QChar* out = text.data();
    if (minus)
        *out++ = u'-';
    for (int i = 0; i < length; ++i) {
        *out++ = QLatin1Char(i < pad ? '0' : d.whole[std::size_t(i - pad)]);
        const int fromRight = length - 1 - i;
        if (m.grouped && fromRight > 0 && fromRight % 3 == 0)
            *out++ = u',';
    }
    if (m.hasPoint)
        *out++ = u'.';
    for (int f = 0; f < m.fractionPlaces; ++f)
        *out++ = QLatin1Char(d.fraction[std::size_t(f)]);
    return text;
}

// A run formats thousands of values with a handful of masks: each is read once per thread.
const NumberMask& cachedNumberMask(QStringView mask) {
    thread_local std::vector<std::pair<QString, NumberMask>> masks;
    for (const auto& [text, parsed] : masks)
        if (text == mask)
            return parsed;
    if (masks.size() >= 32)
        masks.clear();
    masks.emplace_back(mask.toString(), parseNumberMask(mask));
    return masks.back().second;
}

QString formatDecimal(Decimal d, QStringView mask) {
    const NumberMask& m = cachedNumberMask(mask);
    if (m.percent)
        d.shiftTwoPlaces();
    d.round(m.fractionPlaces);
    d.stripLeadingZeros();
    if (m.plain)
        return plainMaskText(d, m);

    // Whole part: digits right-aligned under the placeholders; from the leftmost "0" on every
    // place shows a digit; digits beyond the placeholders go with the first one.
    std::string whole = d.whole;
    if (m.firstZero >= 0 && int(whole.size()) < m.wholePlaces - m.firstZero)
        whole.insert(0, size_t(m.wholePlaces - m.firstZero) - whole.size(), '0');
    const int length = int(whole.size());

    // Decimal places: trailing "#" places are dropped while their digit is 0.
    QVarLengthArray<bool, 32> shown(m.fractionPlaces, true);
    {
        int f = m.fractionPlaces;
        for (auto t = m.tokens.rbegin(); t != m.tokens.rend() && t->kind != MaskToken::Point; ++t) {
            if (t->kind == MaskToken::Literal)
                continue;
            --f;
            if (t->kind != MaskToken::Hash || d.fraction[size_t(f)] != '0')
                break;
            shown[f] = false;
        }
    }

    QString text;
    // Room for the sign, every digit with its group marks and the point at once, rather than
    // growing it a character at a time; literals of the mask may grow it further.
    text.reserve(2 + length + length / 3 + m.fractionPlaces);
    if (d.negative && !d.isZero())
        text += QLatin1Char('-');
    auto putWholeDigit = [&](int index) {  // index from the left of `whole`
        text += QLatin1Char(whole[size_t(index)]);
        const int fromRight = length - 1 - index;
        if (m.grouped && fromRight > 0 && fromRight % 3 == 0)
            text += QLatin1Char(',');
    };
    bool afterPoint = false;
    int wholePlace = 0;
    int fractionPlace = 0;
    for (const MaskToken& t : m.tokens) {
        switch (t.kind) {
            case MaskToken::Literal:
                text += t.text;
                break;
            case MaskToken::Point:
                text += QLatin1Char('.');
                afterPoint = true;
                break;
            case MaskToken::Zero:
            case MaskToken::Hash:
                if (afterPoint) {
                    if (shown[fractionPlace])
                        text += QLatin1Char(d.fraction[size_t(fractionPlace)]);
                    ++fractionPlace;
                } else {
                    const int fromRight = m.wholePlaces - 1 - wholePlace;
                    if (wholePlace == 0) {
                        for (int i = 0; i < length - fromRight; ++i)
                            putWholeDigit(i);
                    } else if (fromRight < length) {
                        putWholeDigit(length - 1 - fromRight);
                    }
                    ++wholePlace;
                }
                break;
        }
    }
    return text;
}

// Date masks.

struct DateToken {
    enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, Quarter, AmPm } kind;
    int length = 0;  // letters in the run; for AmPm the form: 0 AM/PM, 1 am/pm, 2 A/P, 3 a/p
    QString text;
};

std::vector<DateToken> parseDateMask(QStringView mask) {
    std::vector<DateToken> tokens;
    bool hasAmPm = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        QString quoted;
        if (readQuoted(mask, i, quoted)) {
            tokens.push_back({DateToken::Literal, 0, quoted});
            continue;
        }
        const QStringView rest = mask.sliced(i);
        if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::AmPm, rest[0] == QLatin1Char('a') ? 1 : 0, {}});
            i += 4;
            hasAmPm = true;
            continue;
        }
        if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::AmPm, rest[0] == QLatin1Char('a') ? 3 : 2, {}});
            i += 2;
            hasAmPm = true;
            continue;
        }
        if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::AmPm, 0, {}});
            i += 3;
            hasAmPm = true;
            continue;
        }
        const char16_t c = mask[i].toLower().unicode();
        DateToken::Kind kind = DateToken::Literal;
        switch (c) {
            case u'd':
                kind = DateToken::Day;
                break;
            case u'm':
                kind = DateToken::Month;
                break;
            case u'y':
                kind = DateToken::Year;
                break;
            case u'h':
                kind = DateToken::Hour;
                break;
            case u'n':
                kind = DateToken::Minute;
                break;
            case u's':
                kind = DateToken::Second;
                break;
            case u'q':
                kind = DateToken::Quarter;
                break;
            default:
                break;
        }
        if (kind == DateToken::Literal) {
            tokens.push_back({DateToken::Literal, 0, QString(mask[i])});
            continue;
        }
        int run = 1;
        while (i + run < mask.size() && mask[i + run].toLower().unicode() == c)
            ++run;
        tokens.push_back({kind, run, {}});
        i += run - 1;
    }
    // "m" and "mm" right after an hour or right before seconds are minutes ("hh:mm", "mm:ss").
    auto neighbour = [&tokens](size_t i, int step) -> DateToken::Kind {
        for (qsizetype j = qsizetype(i) + step; j >= 0 && j < qsizetype(tokens.size()); j += step) {
            if (tokens[size_t(j)].kind != DateToken::Literal)
                return tokens[size_t(j)].kind;
        }
        return DateToken::Literal;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == DateToken::Month && tokens[i].length <= 2 &&
            (neighbour(i, -1) == DateToken::Hour || neighbour(i, +1) == DateToken::Second))
            tokens[i].kind = DateToken::Minute;
    }
    // A 12-hour clock when the half of the day is shown.
    if (hasAmPm) {
        for (DateToken& t : tokens) {
            if (t.kind == DateToken::Hour)
                t.length = -t.length;
        }
    }
    return tokens;
}

const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char* const kDayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

QString number(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// The same appended to text, without a string of its own for a value not below 0.
void appendNumber(QString& text, int value, int width) {
    if (value < 0) {
        text += number(value, width);
        return;
    }
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        text += QLatin1Char('0');
    while (n > 0)
        text += QChar(digits[--n]);
}

// The mask's tokens: the last mask's kept, as a report formats its dates in one mask row after
// row.
const std::vector<DateToken>& dateTokens(QStringView mask) {
    thread_local QString lastMask;
    thread_local std::vector<DateToken> lastTokens;
    thread_local bool parsed = false;
    if (!parsed || mask != lastMask) {
        lastTokens = parseDateMask(mask);
        lastMask = mask.toString();
        parsed = true;
    }
    return lastTokens;
}

QString formatDateTime(QDate date, QTime time, QStringView mask) {
    if (!date.isValid() || !time.isValid())
        return {};
    QString text;
    text.reserve(mask.size() + 8);
    for (const DateToken& t : dateTokens(mask)) {
        switch (t.kind) {
            case DateToken::Literal:
                text += t.text;
                break;
            case DateToken::Day:
                if (t.length <= 2)
                    appendNumber(text, date.day(), t.length);
                else
                    text +=
                        QLatin1String(kDayNames[date.dayOfWeek() - 1]).left(t.length == 3 ? 3 : -1);
                break;
            case DateToken::Month:
                if (t.length <= 2)
                    appendNumber(text, date.month(), t.length);
                else
                    text +=
                        QLatin1String(kMonthNames[date.month() - 1]).left(t.length == 3 ? 3 : -1);
                break;
            case DateToken::Year:
                if (t.length == 1)
                    text += QString::number(date.dayOfYear());
                else if (t.length == 2)
                    appendNumber(text, date.year() % 100, 2);
                else
                    appendNumber(text, date.year(), 4);
                break;
            case DateToken::Hour: {
                int hour = time.hour();
                if (t.length < 0)  // 12-hour clock
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                appendNumber(text, hour, std::abs(t.length) >= 2 ? 2 : 1);
                break;
            }
            case DateToken::Minute:
                appendNumber(text, time.minute(), t.length >= 2 ? 2 : 1);
                break;
            case DateToken::Second:
                appendNumber(text, time.second(), t.length >= 2 ? 2 : 1);
                break;
            case DateToken::Quarter:
                text += QString::number((date.month() - 1) / 3 + 1);
                break;
            case DateToken::AmPm: {
                const bool pm = time.hour() >= 12;
                static const char* const forms[][2] = {
                    {"AM", "PM"}, {"am", "pm"}, {"A", "P"}, {"a", "p"}};
                text += QLatin1String(forms[t.length][pm ? 1 : 0]);
                break;
            }
        }
    }
    return text;
}

}  // namespace

QString format(double value, QStringView mask) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (mask.isEmpty())
        return generalText(value);
    return formatDecimal(decimalOf(value), mask);
}

QString format(Money value, QStringView mask) {
    if (mask.isEmpty()) {
        Decimal d = decimalOf(value);
        d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
        QString text = d.negative ? QStringLiteral("-") : QString();
        text += d.whole.empty() ? QStringLiteral("0") : QString::fromStdString(d.whole);
        if (!d.fraction.empty())
            text += QLatin1Char('.') + QString::fromStdString(d.fraction);
        return text;
    }
    return formatDecimal(decimalOf(value), mask);
}

QString plainText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    Decimal d = decimalOf(value);
    d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
    if (d.isZero())
        return QStringLiteral("0");
    const std::string text = (d.negative ? "-" : "") + (d.whole.empty() ? "0" : d.whole) +
                             (d.fraction.empty() ? "" : "." + d.fraction);
    return QString::fromStdString(text);
}

QString numberText(double value) {
    bool readsBack = false;
    return numberText(value, readsBack);
}

QString numberText(double value, bool& readsBack) {
    readsBack = false;
    if (value == 0 && !std::signbit(value))
        return QStringLiteral("0");
    // A whole number of 15 digits at most (a quantity, a count) is its digits.
    if (value != 0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char text[24];
        const auto written = std::to_chars(text, text + sizeof text, qint64(value));
        readsBack = true;
        return QString::fromLatin1(text, qsizetype(written.ptr - text));
    }
    if (std::isfinite(value) && value != 0) {
        // The shortest digits that read back as the value: where they are 15 or fewer, they are
        // the value's 15 significant digits without their trailing zeros.
        const Significant s = significant(value, Digits::Shortest);
        const int n = s.count;
        // A denormal's 15 digits are more than it holds: its text is not its shortest decimal.
        readsBack = n <= 15 && std::isnormal(value);
        if (n <= 15 && s.exponent >= -4 && s.exponent < 15) {
            char text[40];
            int size = 0;
            if (s.negative)
                text[size++] = '-';
            if (s.exponent < 0) {
                text[size++] = '0';
                text[size++] = '.';
                for (int z = -1; z > s.exponent; --z)
                    text[size++] = '0';
                std::memcpy(text + size, s.digits, std::size_t(n));
                size += n;
            } else {
                for (int i = 0; i <= s.exponent; ++i)
                    text[size++] = i < n ? s.digits[i] : '0';
                if (n > s.exponent + 1) {
                    text[size++] = '.';
                    std::memcpy(text + size, s.digits + s.exponent + 1,
                                std::size_t(n - s.exponent - 1));
                    size += n - s.exponent - 1;
                }
            }
            return QString::fromLatin1(text, size);
        }
    }
    return QString::number(value, 'g', 15);
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value) || value == 0)
        return value;
    // A value that is the double nearest a decimal of at most 15 digits with no more places
    // than those kept (a price, a sum of cents) has that decimal for its 15 digits, which the
    // rounding keeps: it comes back as it is. A division of whole numbers below 2^53 is the
    // double nearest their quotient.
    static constexpr double kTens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double ten = kTens[qBound(0, decimals, 15)];
    if (const double whole = std::nearbyint(value * ten);
        std::fabs(whole) < 1e15 && whole / ten == value)
        return value;
    // The 15 significant digits, rounded at the place of the last decimal kept.
    Significant s = significant(value);
    // The digits kept: those at the place of the last decimal or above it; the value is
    // digits[0, count) × 10^place.
    const int kept = s.exponent + qBound(0, decimals, 15) + 1;
    int count = s.count;
    int place = s.exponent - s.count + 1;
    if (kept < s.count) {
        // Rounded up when the first digit dropped is 5 or more; a carry out of the first makes
        // them 1 at the next place up.
        if (kept < 0 || (kept == 0 && s.digits[0] < '5'))
            return 0.0;
        count = kept;
        place = s.exponent - kept + 1;
        if (kept == 0) {
            s.digits[0] = '1';
            count = 1;
        } else if (s.digits[kept] >= '5') {
            int i = kept - 1;
            while (i >= 0 && s.digits[i] == '9')
                s.digits[i--] = '0';
            if (i >= 0) {
                ++s.digits[i];
            } else {
                s.digits[0] = '1';
                count = 1;
                place += kept;
            }
        }
    }
    char text[48];
    char* t = text;
    if (s.negative)
        *t++ = '-';
    std::memcpy(t, s.digits, std::size_t(count));
    t += count;
    *t++ = 'e';
    t = std::to_chars(t, text + sizeof text, place).ptr;
    double result = 0;
    std::from_chars(text, t, result);
    return result;
}

QString formatDate(QDate date, QStringView mask) {
    return formatDateTime(date, QTime(0, 0), mask);
}

QString formatDate(const QDateTime& dateTime, QStringView mask) {
    if (!dateTime.isValid())
        return {};
    return formatDateTime(dateTime.date(), dateTime.time(), mask);
}

QString formatTime(QTime time, QStringView mask) {
    return formatDateTime(QDate(1899, 12, 30), time, mask);
}

}  // namespace NumberFormat
