#pragma once

// Dates and times read straight from the bytes of their ISO texts ("YYYY-MM-DD", "HH:MM:SS"),
// as the company file stores them, without the calendar classes: the readers of record sets and
// of the one-pass report sums run this for every date of every row.
#include <QtGlobal>
#include <string_view>

// The number of n decimal digits at p; -1 where one of them is no digit.
inline int isoDigitsAt(const unsigned char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int c = p[i] - '0';
        if (c < 0 || c > 9)
            return -1;
        v = v * 10 + c;
    }
    return v;
}

// The Julian day of "YYYY-MM-DD" (whatever follows) as QDate(y, m, d) gives it; false where
// that date is invalid (year 0, no such month or day) or the text is no such date.
inline bool isoJulianDay(const unsigned char* p, int n, qint64& julianDay) {
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return false;
    const int y = isoDigitsAt(p, 4), m = isoDigitsAt(p + 5, 2), d = isoDigitsAt(p + 8, 2);
    if (y <= 0 || m < 1 || m > 12 || d < 1)
        return false;
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    // Days since 0000-03-01, in eras of 400 years.
    const int years = m <= 2 ? y - 1 : y;  // the year starts in March
    const int era = years / 400;
    const int yoe = years - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    julianDay = qint64(era) * 146097 + doe + 1721120;
    return true;
}

inline bool isoJulianDay(std::string_view text, qint64& julianDay) {
    return isoJulianDay(reinterpret_cast<const unsigned char*>(text.data()), int(text.size()),
                        julianDay);
}
