/*
 * Spells an amount for a check and filters the keys typed into an amount box. saydollar formats
 * the amount, cuts its whole digits into groups of three and has groupWords spell each;
 * isSayableAmount limits it to three groups, as there are scale words for millions and thousands
 * alone. filterAmountKey is independent of both and works through its reference arguments.
 */
#include "docprint/checkprint/AmountWords.h"

#include "base/NumberFormat.h"

namespace checkprint {

namespace {

// One billion in cents, the first amount refused; 99,999,999,999 cents still passes.
constexpr std::int64_t kBillionCents = 100'000'000'000;

const char* const kOnes[10] = {"",     "one", "two",   "three", "four",
                               "five", "six", "seven", "eight", "nine"};
const char* const kTeens[10] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Entry 0 adds nothing for a zero tens digit; entry 1 is not reached, since kTeens covers 10 to
// 19.
const char* const kTens[10] = {"",      "",      "twenty",  "thirty", "forty",
                               "fifty", "sixty", "seventy", "eighty", "ninety"};

// Needs a digit at i: digitValue gives -1 for other characters, which would index before the word
// tables.
int digitAt(const QString& s, qsizetype i) {
    return s.at(i).digitValue();
}

// The words of one group of one to three digits; empty when they are all zeros.
QString groupWords(const QString& group) {
    // "234" gives "two hundred " and then "thirty-four"; "012" gives "twelve".
    QString words;
    qsizetype i = 0;
    if (group.size() == 3) {
        const int hundreds = digitAt(group, i++);
        if (hundreds != 0)
            words += QLatin1String(kOnes[hundreds]) + QStringLiteral(" hundred ");
    }
    bool unitsDone = false;
    if (group.size() - i == 2) {
        const int tens = digitAt(group, i++);
        const int units = digitAt(group, i);
        if (tens == 1) {
            words += QLatin1String(kTeens[units]);
            unitsDone = true;
        } else {
            words += QLatin1String(kTens[tens]);
            if (tens != 0 && units != 0)
                words += u'-';
        }
    }
    // i stands on the last digit here for groups of one, two or three digits. unitsDone keeps a
    // teen from having its units digit spelled again.
    const int units = digitAt(group, i);
    if (!unitsDone && units != 0)
        words += QLatin1String(kOnes[units]);
    return words;
}

}  // namespace

// Rounding comes first, so 999,999,999.996 counts as one billion and is refused.
bool isSayableAmount(Money amount) {
    const std::int64_t cents = amount.roundedToCents().raw() / 100;
    return cents >= 0 && cents < kBillionCents;
}

QString saydollar(Money amount) {
    if (!isSayableAmount(amount))
        return {};
    const QString t = NumberFormat::format(amount, u"#########.00");
    const QString cents = t.right(2);
    const QString digits = t.chopped(3);

    QString words;
    // Rounds up: 7 digits make 3 groups, the first of them 1 digit long. An amount below 1 has no
    // whole digits and no group.
    const qsizetype groups = (digits.size() + 2) / 3;
    qsizetype start = 0;
    bool lastWrote = false;
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype remaining = groups - g;  // 3 millions, 2 thousands, 1 the last group
        const qsizetype length = g == 0 ? digits.size() - 3 * (groups - 1) : 3;
        // The scale word belongs to the group before this one and is left out if that group was
        // all zeros: 1,000,005.00 gives "One million five and  00/100".
        if (g > 0 && lastWrote)
            words += remaining == 2 ? QStringLiteral(" million ") : QStringLiteral(" thousand ");
        const QString own = groupWords(digits.mid(start, length));
        words += own;
        lastWrote = !own.isEmpty();
        start += length;
    }
    if (!words.isEmpty()) {
        words += QStringLiteral(" and ");
        words[0] = words.at(0).toUpper();
    }
    return words + u' ' + cents + QStringLiteral("/100");
}

void filterAmountKey(int& code, QString& text, int& caret) {
    constexpr int kBackspace = 8;
    if (code == kBackspace)
        return;
    // This is also the caret position just after the point: 3 in "12.34".
    const qsizetype point = text.indexOf(u'.') + 1;  // from 1; 0 without a point
    const int c = caret;
    if (code >= '0' && code <= '9') {
        if (point == 0 || text.size() - point < 2 || c < point)
            return;
        const QChar digit(code);
        // In "12.34", a 9 typed at caret 3 gives "12.94" and at caret 4 "12.39". At caret 5
        // neither branch applies and the digit is dropped.
        if (c == point) {
            text = text.left(point) + digit + text.mid(point + 1);
            caret = int(point) + 1;
        } else if (c == point + 1) {
            text = text.left(point + 1) + digit;
            caret = int(point) + 2;
        }
        code = 0;
        return;
    }
    if (code == '.') {
        if (point == 0)
            caret = int(qMin<qsizetype>(c + 1, text.size()));
        else if (c == point - 1)
            caret = int(point);
        code = 0;
        return;
    }
    // "12.50" becomes "-12.50" with the caret after the sign; an empty box stays empty with the
    // caret at 0.
    if (code == '-') {
        code = 0;
        if (c == 0) {
            // A text that is no number stays as it is.
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (ok)
                text = NumberFormat::format(-value, u"######.00");
            caret = int(qMin<qsizetype>(1, text.size()));
        }
        return;
    }
    code = 0;
}

}  // namespace checkprint
