/*
 * Converts dates and times between Qt's types and two text forms, ISO (2024-03-05 14:07:09) and
 * month first (03/05/2024). Writing fills a fixed stack buffer through helpers that each move one
 * output pointer past what they wrote. Reading trims blanks, takes digits at fixed places or
 * between separators, and leaves the calendar and clock ranges to Qt. Text that does not fit gives
 * a null date or time, or nullopt where text is turned straight into text; nothing throws or is
 * kept between calls.
 */
#include "base/Dates.h"

namespace Dates {

namespace {

// Fills from the right, so a short value gets leading zeros: 7 in width 2 becomes "07". A value
// too wide would silently lose its high digits and a negative one would give no digits, hence the
// hasIsoYear test before a year gets here.
void putDigits(char16_t*& out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

void putDate(char16_t*& out, QDate date) {
    putDigits(out, date.year(), 4);
    *out++ = u'-';
    putDigits(out, date.month(), 2);
    *out++ = u'-';
    putDigits(out, date.day(), 2);
}

void putTime(char16_t*& out, QTime time) {
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    *out++ = u':';
    putDigits(out, time.second(), 2);
}

// Years outside 1..9999 have no four-digit form; such dates never come from the books.
bool hasIsoYear(QDate date) {
    return date.year() >= 1 && date.year() <= 9999;
}

// The value of `count` ASCII digits at `pos`, or -1.
int digitsAt(QStringView s, qsizetype pos, int count) {
    if (pos + count > s.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Looks at the first ten characters only; the callers decide whether what follows is allowed.
// Testing y < 1 refuses both a failed read (-1) and the year 0.
QDate isoDatePrefix(QStringView s) {
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return {};
    const int y = digitsAt(s, 0, 4);
    const int m = digitsAt(s, 5, 2);
    const int d = digitsAt(s, 8, 2);
    if (y < 1 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return {};
    return QDate(y, m, d);
}

// Takes HH:MM, HH:MM:SS or HH:MM:SS.fraction, and the whole view must match.
QTime isoTime(QStringView s) {
    if (s.size() < 5 || s[2] != QLatin1Char(':'))
        return {};
    const int h = digitsAt(s, 0, 2);
    const int m = digitsAt(s, 3, 2);
    int sec = 0;
    int ms = 0;
    qsizetype pos = 5;
    if (pos < s.size()) {
        if (s[pos] != QLatin1Char(':'))
            return {};
        // With a digit missing, as in "12:30:4", this gives -1 and pos lands past the end, so the
        // fraction is skipped and the final test refuses the text.
        sec = digitsAt(s, pos + 1, 2);
        pos += 3;
        if (pos < s.size()) {
            // A fraction of a second, as a server may return it; kept to the millisecond.
            if (s[pos] != QLatin1Char('.') || pos + 1 == s.size())
                return {};
            int scale = 100;
            for (++pos; pos < s.size(); ++pos) {
                const char16_t c = s[pos].unicode();
                if (c < u'0' || c > u'9')
                    return {};
                // ".5" adds 5 * 100 = 500 ms; ".1239" adds 100 + 20 + 3, and the 9 counts for
                // nothing since scale has reached 0, though it must still be a digit.
                ms += (c - u'0') * scale;
                scale /= 10;
            }
        }
    }
    if (h < 0 || m < 0 || sec < 0 || !QTime::isValid(h, m, sec, ms))
        return {};
    return QTime(h, m, sec, ms);
}

QStringView trimmedBlanks(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.sliced(b, e - b);
}

// A number of one to maxDigits digits with optional blanks around it, or -1. `digits` receives
// the number of digits.
int mdyField(QStringView s, int maxDigits, int& digits) {
    s = trimmedBlanks(s);
    digits = int(s.size());
    if (digits < 1 || digits > maxDigits)
        return -1;
    return digitsAt(s, 0, digits);
}

}  // namespace

QString toIso(QDate date) {
    if (!date.isValid())
        return {};
    if (!hasIsoYear(date))
        return date.toString(Qt::ISODate);
    char16_t buf[10];
    char16_t* out = buf;
    putDate(out, date);
    // QString copies the characters, so the buffer may end with the function.
    return QString(reinterpret_cast<const QChar*>(buf), 10);
}

QString toIso(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    if (!hasIsoYear(date))
        return toIso(date) + QLatin1Char(' ') + toIso(dateTime.time());
    // Ten characters of date, a blank and eight of time; milliseconds and the time zone are not
    // written.
    char16_t buf[19];
    char16_t* out = buf;
    putDate(out, date);
    *out++ = u' ';
    putTime(out, dateTime.time());
    return QString(reinterpret_cast<const QChar*>(buf), 19);
}

QString toIso(QTime time) {
    if (!time.isValid())
        return {};
    char16_t buf[8];
    char16_t* out = buf;
    putTime(out, time);
    return QString(reinterpret_cast<const QChar*>(buf), 8);
}

QDate fromIsoDate(QStringView text) {
    text = trimmedBlanks(text);
    const QDate date = isoDatePrefix(text);
    // Past this line the text is longer than ten characters, which makes text[10] safe to read.
    if (text.size() == 10 || !date.isValid())
        return date;
    // The time is checked but no QDateTime built: a local date-time costs a time-zone lookup.
    if ((text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T')) ||
        !isoTime(text.sliced(11)).isValid())
        return {};
    return date;
}

QDateTime fromIsoDateTime(QStringView text) {
    text = trimmedBlanks(text);
    const QDate date = isoDatePrefix(text);
    if (!date.isValid())
        return {};
    // The first moment of the day in local time, which is not 00:00 where a clock change skips
    // midnight.
    if (text.size() == 10)
        return date.startOfDay();
    if (text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T'))
        return {};
    const QTime time = isoTime(text.sliced(11));
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

QTime fromIsoTime(QStringView text) {
    return isoTime(trimmedBlanks(text));
}

QString formatMdy(QDate date, bool fourDigitYear) {
    // Unlike toIso, a year without a four-digit form gives an empty string here.
    if (!date.isValid() || !hasIsoYear(date))
        return {};
    char16_t buf[10];
    char16_t* out = buf;
    putDigits(out, date.month(), 2);
    *out++ = u'/';
    putDigits(out, date.day(), 2);
    *out++ = u'/';
    putDigits(out, fourDigitYear ? date.year() : date.year() % 100, fourDigitYear ? 4 : 2);
    return QString(reinterpret_cast<const QChar*>(buf), fourDigitYear ? 10 : 8);
}

QDate parseMdy(QStringView text) {
    text = trimmedBlanks(text);
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('/') || text[i] == QLatin1Char('-')) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return {};
    const QChar separator = text[first];
    // The second separator must equal the first: "3/4-24" is refused.
    const qsizetype second = text.indexOf(separator, first + 1);
    if (second < 0)
        return {};
    int digits = 0;
    const int m = mdyField(text.first(first), 2, digits);
    const int d = mdyField(text.sliced(first + 1, second - first - 1), 2, digits);
    // Read last because digits must hold the length of the year for the tests below.
    int y = mdyField(text.sliced(second + 1), 4, digits);
    if (m < 0 || d < 0 || y < 0)
        return {};
    // 29 becomes 2029 and 30 becomes 1930; years of one or three digits are refused.
    if (digits == 2)
        y += y < 30 ? 2000 : 1900;  // the Windows two-digit-year window
    else if (digits != 4 || y < 1)
        return {};
    return QDate::isValid(y, m, d) ? QDate(y, m, d) : QDate();
}

std::optional<QString> formatDateText(QStringView text) {
    // ISO text cannot be mistaken for month first: in "2024-03-05" the first field has four digits
    // where two are the limit, so it falls through to fromIsoDate and comes out as "03/05/2024".
    QDate date = parseMdy(text);
    if (!date.isValid())
        date = fromIsoDate(text);
    if (!date.isValid())
        return std::nullopt;
    return formatMdy(date, true);
}

}  // namespace Dates
