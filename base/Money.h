#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>

// An amount of money as a 64-bit count of ten-thousandths (four decimals), exact under
// addition and subtraction. Products are rounded half away from zero to four decimals;
// amounts that the books keep with two decimals are rounded with roundedToCents().
//
// It holds up to ±922,337,203,685,477.5807. An amount beyond that (1e15, or a value that is not
// a number) is refused in every build: the operations that would leave the range throw DbError
// number 6 ("Overflow"), so a posting rolls back instead of writing a wrong amount.
class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents * 100); }
    // Rounded half away from zero to four decimals (a value read from a REAL column). Throws
    // DbError when the value is not finite or beyond the range.
    static Money fromDouble(double value) {
        // The common case inline, as an amount column of every row read comes here: a value
        // below 10^11 whose ten-thousandths lie within a thousandth of a whole number is that
        // whole number of them (its fifteen significant digits name the same).
        const double scaled = value * double(kScale);
        if (scaled > -1e15 && scaled < 1e15) {
            const double whole = std::rint(scaled);
            if (std::fabs(scaled - whole) < 1e-3)
                return Money(std::int64_t(whole));
        }
        return fromDoubleByDigits(value);
    }
    // The same, nullopt instead of the error.
    static std::optional<Money> tryFromDouble(double value);
    // A whole amount; nullopt beyond the range.
    static std::optional<Money> tryFromWhole(std::int64_t units);
    // Plain decimal text as typed or stored: optional sign, digits with optional "," group
    // separators, optional "." and up to any number of decimals (rounded half away from zero to
    // four), optional leading "$", "(x)" for a negative amount. Surrounding blanks are ignored.
    // Empty or malformed text gives nullopt.
    static std::optional<Money> parse(QStringView text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(kScale); }
    constexpr bool isZero() const { return m_raw == 0; }

    // Half away from zero: 0.005 -> 0.01, -0.005 -> -0.01, 0.0049 -> 0.00.
    Money roundedToCents() const;
    // The open-balance rule: an amount strictly between -0.01 and 0.01 counts as 0.
    Money openBalance() const;

    // quantity and rate are taken with up to six decimals (more are rounded half away from
    // zero); the product is exact before it is rounded half away from zero to four decimals.
    Money timesQuantity(double quantity) const;
    // rate in percent (8.25 means 8.25 %), same exactness.
    Money timesPercent(double percent) const;

    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money operator+(Money o) const {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &sum))
            overflow();
        return Money(sum);
    }
    constexpr Money operator-(Money o) const {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &difference))
            overflow();
        return Money(difference);
    }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

    // "#,##0.00": grouped, two decimals (rounded half away from zero), "-" in front.
    QString format() const;
    // Plain text with the given decimals (rounded half away from zero), no grouping: "-1234.50".
    QString toPlainString(int decimals = 2) const;

private:
    constexpr explicit Money(std::int64_t raw) : m_raw(raw) {}
    // Throws the overflow error of an amount beyond the range.
    [[noreturn]] static void overflow();
    // fromDouble's every other case: through the value's fifteen significant digits.
    static Money fromDoubleByDigits(double value);
    std::int64_t m_raw = 0;
};

// Relocatable, so that a QVariant keeps it inline instead of allocating.
Q_DECLARE_TYPEINFO(Money, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Money)
