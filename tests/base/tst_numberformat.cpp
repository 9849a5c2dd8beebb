/*
 * Checks how numbers, money amounts and dates turn into text under format masks, and how doubles
 * are rounded to a number of decimals. A slot ending in _data fills a table, and Qt Test then runs
 * the slot of the same name once for each row, which fetches its columns by name and type. Fixed
 * expectations cover the mask rules and their edge cases. Loops over pseudo-random values instead
 * compare two ways of reaching the same result, such as rounding directly and reading back the
 * formatted text. The class has no fields, so no test depends on another having run.
 */
#include <QTest>
#include <cmath>
#include <limits>

#include "base/NumberFormat.h"

class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void formatNumber_data();
    void formatNumber();
    void formatMoney_data();
    void formatMoney();
    void roundHalfAway_data();
    void roundHalfAway();
    // Has no _data partner, so it runs once and makes its own values.
    void roundHalfAwayAsFormatted();
    void plainMasks_data();
    void plainMasks();
    void numberText_data();
    void numberText();
    void plainText_data();
    void plainText();
    void formatDate_data();
    void formatDate();
    void formatDateOnlyAndTimeOnly();
};

void TestNumberFormat::formatNumber_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    auto row = [](const char* mask, double value, const char* text) {
        // The name is only a label for the row. The mask goes in as an argument, not as the format
        // string, so the percent sign in "0.0%" is printed as it is.
        QTest::addRow("%s | %.10g", mask, value)
            << QString::fromLatin1(mask) << value << QString::fromLatin1(text);
    };
    // Amounts on pages: no digit before the point below 1.
    row("###,###.00", 1234.5, "1,234.50");
    row("###,###.00", 0.5, ".50");
    row("###,###.00", 0, ".00");
    row("###,###.00", -1234.5, "-1,234.50");
    row("###,###.00", -0.5, "-.50");
    row("###,###.00", 1234567.891, "1,234,567.89");
    // The carry runs across the point and makes a fourth whole digit, so group marks have to
    // follow the rounded digits: 999.995 has no comma, 1,000.00 does.
    row("###,###.00", 999.995, "1,000.00");
    row("###,###.00", 2.675, "2.68");  // the decimal 2.675, not its binary 2.67499...
    row("###,###.00", 1.005, "1.01");
    row("###,###.00", 0.005, ".01");
    row("###,###.00", -0.005, "-.01");
    row("###,###.00", -0.004, ".00");  // rounds to zero: no sign
    row("###,###,###.00", 123456789.5, "123,456,789.50");
    row("###,###,###.00", 1234567890123.25, "1,234,567,890,123.25");
    row("###,###,#00.00", 5, "05.00");
    row("###,###,#00.00", 12345.678, "12,345.68");
    // Unit prices with optional third and fourth decimals.
    row("###,###.00#", 1.5, "1.50");
    row("###,###.00#", 1.125, "1.125");
    // Rounding comes before dropping: at three places 1.1204 is 1.120, and the zero on the "#"
    // place then goes. In the next row 1.1205 rounds to 1.121 and keeps its third decimal.
    row("###,###.00#", 1.1204, "1.12");
    row("###,###.00#", 1.1205, "1.121");
    row("###,###.00##", 1.23456, "1.2346");
    row("###,###.00##", 1.123, "1.123");
    row("###,###.00##", 1.5, "1.50");
    row("###,###.000", 1.0005, "1.001");
    row("###,###.0000", 0.5, ".5000");
    // No grouping.
    row("######.00", 1234.5, "1234.50");
    row("######.00", 0.5, ".50");
    row("######.00", 0, ".00");
    row("######.00", -3.14159, "-3.14");
    row("######.00", 12345678.9, "12345678.90");  // more digits than places: all printed
    row("#########.00", 0.25, ".25");
    row("#####0.00", 0.25, "0.25");
    row("####.00", 12.345, "12.35");
    row("###.00", 0.1, ".10");
    row("######.000", 2.0004, "2.000");
    row("######.####", 2.5, "2.5");
    row("######.####", 1.23456, "1.2346");
    row("######.####", 3, "3.");  // the point stays when every "#" decimal is dropped
    // Dozens: one decimal.
    row("######.0", 1.5, "1.5");
    row("######.0", 0.5, ".5");
    row("######.0", 2, "2.0");
    row("######.0", 0, ".0");
    // A half goes away from zero, not to the even digit, which would give .2 here.
    row("#####.0", 0.25, ".3");
    // With a leading digit.
    row("###,##0.00", 0, "0.00");
    row("###,##0.00", 0.5, "0.50");
    row("###,##0.00", 1234.5, "1,234.50");
    row("#,##0.00", 1234567.891, "1,234,567.89");
    row("#,##0.00", -12.345, "-12.35");
    row("#,##0.00", 0, "0.00");
    row("0.00", 0.125, "0.13");
    row("0.00", 1.5, "1.50");
    // Whole numbers.
    row("###0", 8, "8");
    row("###0", 2.5, "3");
    row("###0", -2.5, "-3");
    row("###0", 0, "0");
    row("###0", -3, "-3");
    row("###0", 12.4, "12");
    row("###0", 123456, "123456");
    row("-(###0", 5, "-(5");
    // The sign of a negative value goes before the whole text, ahead of the mask's own literals.
    // The mask's "-(" is printed for 5 as well, so -5 shows two minus signs.
    row("-(###0", -5, "--(5");
    row("#####0", 0, "0");
    row("#####0", 123456789, "123456789");
    row("######0", 42, "42");
    row("####0", 0, "0");
    row("####0", 0.4, "0");
    // With no "0" place nothing forces a digit, so zero becomes an empty text. "####0" above
    // prints "0".
    row("#####", 0, "");
    row("#####", 7, "7");
    row("###00", 5, "05");
    row("###00", 0, "00");
    row("###00", 150, "150");
    row("###,##0", 1234567, "1,234,567");
    row("###,##0", 0, "0");
    // A comma turns grouping on but does not set the size of the group: four places follow it
    // here, and 1234 is still split three digits from the right.
    row("###,###0", 1234, "1,234");
    row("###,###0", 0, "0");
    row("###,###", 0, "");
    row("###,###", 1234, "1,234");
    row("###,###,##0", 1234567, "1,234,567");
    row("###,###,##0", -1000, "-1,000");
    // Fixed-width counters and keys.
    row("00", 3, "03");
    row("00", 12, "12");
    row("0000", 7, "0007");
    row("0000", 12345, "12345");
    row("00000", 1, "00001");
    row("0000000000", 42, "0000000042");
    // Literals, quotes, percent.
    row("\"$\"#,##0.00", 1234.5, "$1,234.50");
    // A backslash makes the next character a literal, so the mask reads \(#0\) and prints plain
    // parentheses.
    row("\\(#0\\)", 7, "(7)");
    // A percent sign in the mask multiplies by 100 before rounding: 0.125 becomes 12.5, which fits
    // the one decimal.
    row("0.0%", 0.125, "12.5%");
    // A mask without whole places still prints the whole digits; they are never cut off.
    row(".00", 12.5, "12.50");
    // The general form for an empty mask.
    row("", 1234.5, "1234.5");
    row("", 3, "3");
    row("", 0.1 + 0.2, "0.3");
    row("", -0.5, "-0.5");
    row("", 0, "0");
    row("", 123456789012345.0, "123456789012345");
    // The general form holds fifteen digits. 123456789012345 just fits, while 1e15 needs sixteen
    // and changes to an exponent. At the small end the change falls between 0.0001 and 0.00001.
    row("", 1e15, "1E+15");
    row("", 0.0001, "0.0001");
    row("", 0.00001, "1E-05");
}

void TestNumberFormat::formatNumber() {
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat::format(value, mask), text);
}

void TestNumberFormat::formatMoney_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    auto row = [](const char* mask, const char* amount, const char* text) {
        // Amounts stay text until Money parses them, so no double comes in between and the long
        // rows below keep every digit.
        QTest::addRow("%s | %s", mask, amount)
            << QString::fromLatin1(mask) << QString::fromLatin1(amount)
            << QString::fromLatin1(text);
    };
    row("###,###.00", "2.675", "2.68");
    row("###,###.00", "0", ".00");
    row("###,###.00", "-0.005", "-.01");
    row("###,###.00", "-0.0049", ".00");
    row("######.00", "0.5", ".50");
    row("###,###.00##", "1.2345", "1.2345");
    row("###,###.00##", "1.2300", "1.23");
    row("###,###.00#", "1.2345", "1.235");
    // Places beyond the amount's four decimals are filled with zeros, as a "0" place must print a
    // digit.
    row("###,###.000000", "1.2345", "1.234500");
    row("###0", "-2.5", "-3");
    // Beyond what a double holds exactly.
    row("#,##0.00", "922337203685477.5807", "922,337,203,685,477.58");
    // Without its point this is -9223372036854775808, the lowest signed 64-bit integer. Its
    // magnitude does not fit that type, so code that negates such a number before writing the
    // digits would overflow.
    row("#,##0.0000", "-922337203685477.5808", "-922,337,203,685,477.5808");
    row("", "12.5000", "12.5");
    row("", "-0.0001", "-0.0001");
    row("", "0", "0");
}

void TestNumberFormat::formatMoney() {
    QFETCH(QString, mask);
    QFETCH(QString, amount);
    QFETCH(QString, text);
    // The parse result is dereferenced without a test, so an amount added to the table must be one
    // that Money::parse accepts.
    QCOMPARE(NumberFormat::format(*Money::parse(amount), mask), text);
}

void TestNumberFormat::roundHalfAway_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("-2.675") << -2.675 << 2 << -2.68;
    QTest::newRow("1.0005 to three") << 1.0005 << 3 << 1.001;
    QTest::newRow("0.125") << 0.125 << 2 << 0.13;
    QTest::newRow("2.5 whole") << 2.5 << 0 << 3.0;
    QTest::newRow("-2.5 whole") << -2.5 << 0 << -3.0;
    QTest::newRow("to zero") << -0.004 << 2 << 0.0;
    QTest::newRow("already round") << 19.99 << 2 << 19.99;
    QTest::newRow("already round, fifteen digits") << 123456789012.345 << 3 << 123456789012.345;
    // Fifteen significant digits win over the decimals asked for: thirteen whole digits leave room
    // for two, so .456 becomes .46 although three were requested.
    QTest::newRow("already round, sixteen digits") << 1234567890123.456 << 3 << 1234567890123.46;
    QTest::newRow("already round, negative, to ten") << -11.25 << 10 << -11.25;
    QTest::newRow("already round, fifteen places") << 0.000123456789012 << 15 << 0.000123456789012;
    QTest::newRow("fifteen places of more") << 0.000123456789012345 << 15 << 0.000123456789012;
    QTest::newRow("large") << 123456789012.345 << 2 << 123456789012.35;
    QTest::newRow("carried to a new place") << 9.995 << 2 << 10.0;
    QTest::newRow("carried, negative") << -99.5 << 0 << -100.0;
    QTest::newRow("first digit dropped rounds up") << 0.005 << 2 << 0.01;
    // Only the first dropped digit decides, here the 4. Rounding in steps would go from 0.0049 to
    // 0.005 and then wrongly to 0.01.
    QTest::newRow("first digit dropped rounds down") << 0.0049 << 2 << 0.0;
    QTest::newRow("far below the last place") << 1e-9 << 4 << 0.0;
    QTest::newRow("nothing to drop") << 1.5 << 4 << 1.5;
    QTest::newRow("digits beyond fifteen") << 1e20 << 2 << 1e20;
    // Written with 15 digits first: 0.500000000000000.
    QTest::newRow("just below a half") << 0.49999999999999994 << 0 << 1.0;
}

// What a value formatted with so many decimals reads back as, for values of every size.
void TestNumberFormat::roundHalfAwayAsFormatted() {
    // A fixed seed gives the same cases on every run, so a failure can be repeated. The unsigned
    // multiplication is meant to wrap at 64 bits.
    quint64 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the remainders below are taken.
        return seed >> 11;
    };
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(next() % 6);
        // Powers from -6 to 9. The remainder is converted before 6 is subtracted, since an
        // unsigned 2 - 6 would wrap to a huge number.
        const double scale = std::pow(10.0, double(int(next() % 16)) - 6);
        double value = double(next() % 10000000) / 1000.0 * scale;
        if (next() % 2)
            value = -value;
        // No decimals needs a mask of its own, because "0." would keep its point. Three decimals
        // give "0.000".
        const QString mask =
            decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
        const QString text = NumberFormat::format(value, mask);
        // The text serves as the reference: 2.675 to two decimals is written "2.68", and rounding
        // must give the very double that "2.68" reads as.
        QVERIFY2(NumberFormat::roundHalfAway(value, decimals) == text.toDouble(),
                 qPrintable(QStringLiteral("%1 to %2 decimals: %3")
                                .arg(QString::number(value, 'g', 17))
                                .arg(decimals)
                                .arg(text)));
    }
}

// Masks of digit places, group marks and fixed decimals are written straight from the digits:
// the same texts as the same masks with an empty literal, which are written place by place.
void TestNumberFormat::plainMasks_data() {
    QTest::addColumn<QString>("mask");
    for (const char* mask : {"###,###.00", "######.00", "#####0", "###,##0.00", "#,##0.00", "###0",
                             "0", ".00", "0.", "000,000", "#,###", "###,###.0000", "00.000000"})
        QTest::newRow(mask) << QString::fromLatin1(mask);
}

void TestNumberFormat::plainMasks() {
    QFETCH(QString, mask);
    const QString placed = mask + QStringLiteral("\"\"");
    quint64 seed = 99;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 48 bits, so the conversion to signed cannot turn negative. The
        // remainder then gives values from -50000000000 to 49999999999.
        const qint64 raw = qint64(seed >> 16) % 100000000000LL - 50000000000LL;
        // The divisor runs from 1 to 100000, never zero, and spreads the amounts over many sizes.
        // It is made signed first, as dividing a negative raw by an unsigned number would convert
        // raw to a huge positive one.
        const Money amount = Money::fromRaw(raw / qint64(1 + (seed >> 8) % 100000));
        QCOMPARE(NumberFormat::format(amount, mask), NumberFormat::format(amount, placed));
        const double value = double(raw) / std::pow(10.0, double((seed >> 4) % 12));
        QCOMPARE(NumberFormat::format(value, mask), NumberFormat::format(value, placed));
    }
    // Values the loop is unlikely to hit: both zeros, negatives that may round to zero and lose
    // their sign, halves, a carry into a new group, and numbers with more than fifteen digits.
    for (const double edge : {0.0, -0.0, 0.004, -0.004, 0.005, -0.5, 999.995, 1e15, -1e20})
        QCOMPARE(NumberFormat::format(edge, mask), NumberFormat::format(edge, placed));
}

void TestNumberFormat::numberText_data() {
    QTest::addColumn<double>("value");
    // Chosen around the limits of fifteen digits. 9.99e-5 lies just below the change to an
    // exponent, and 999999999999999.9 reaches 1e15 only by rounding. Rows are named with 17
    // digits, which keeps 0.1 + 0.2 distinct from 0.3.
    for (const double v : {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.1,
                           0.1 + 0.2,
                           0.1 + 0.7,
                           1234567890123456.0,
                           1.0 / 3,
                           2.675,
                           100.0,
                           1234567.0,
                           123456.789,
                           -0.00012,
                           1e-4,
                           9.99e-5,
                           1e-5,
                           999999999999999.0,
                           -999999999999999.0,
                           4503599627370497.0,
                           999999999999999.9,
                           1e15,
                           1e21,
                           123456789012345.6,
                           0.000123456789012345,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        QTest::addRow("%.17g", v) << v;
}

// The same text as the locale's general form with 15 digits.
void TestNumberFormat::numberText() {
    QFETCH(double, value);
    QCOMPARE(NumberFormat::numberText(value), QString::number(value, 'g', 15));
    // Told to read back as the value exactly when a normal value's text does, its sign too.
    const auto readsBackAsItself = [](double v) {
        bool readsBack = false;
        const QString text = NumberFormat::numberText(v, readsBack);
        bool ok = false;
        const double read = text.toDouble(&ok);
        QCOMPARE(text, QString::number(v, 'g', 15));
        // 0.1 must report true. 0.1 + 0.2 must report false, as its text "0.3" reads as another
        // double. Zero, subnormals, infinity and NaN must report false whatever their text reads
        // as.
        QCOMPARE(readsBack,
                 std::isnormal(v) && ok && read == v && !std::signbit(read) == !std::signbit(v));
    };
    readsBackAsItself(value);
    // A failed QCOMPARE inside the lambda returns only from the lambda, so the test has to ask for
    // the failure and stop itself.
    if (QTest::currentTestFailed())
        return;
    quint64 seed = quint64(std::abs(value) * 1000) + 7;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Numerators below 100000000 over powers of ten up to 11 put values on both sides of
        // 0.0001, where the exponent form begins. The sign follows that of the row's value.
        const double v = double(qint64(seed >> 20) % 100000000) /
                         std::pow(10.0, double((seed >> 8) % 12)) * (value < 0 ? -1 : 1);
        QCOMPARE(NumberFormat::numberText(v), QString::number(v, 'g', 15));
        readsBackAsItself(v);
        if (QTest::currentTestFailed())
            return;
    }
}

// What a number box is given: all the digits, never an exponent, which no box takes.
void TestNumberFormat::plainText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("small") << 0.00001 << "0.00001";
    // The digits 125 start at the seventh decimal, so six zeros come first.
    QTest::newRow("smaller") << -1.25e-7 << "-0.000000125";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << "0.3";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("whole") << 12.0 << "12";
}

void TestNumberFormat::plainText() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberFormat::plainText(value), expected);
}

void TestNumberFormat::roundHalfAway() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    // Exactly: the double the decimal reads as, not one next to it.
    const double rounded = NumberFormat::roundHalfAway(value, decimals);
    // QCOMPARE allows doubles a small relative difference, which would hide a neighbouring double,
    // hence the plain ==. It also takes -0.0 for 0.0, so the "to zero" row does not settle the
    // sign. Seventeen digits in the message tell neighbouring doubles apart.
    QVERIFY2(rounded == expected, qPrintable(QString::number(rounded, 'g', 17)));
}

void TestNumberFormat::formatDate_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    const QDateTime afternoon(QDate(2005, 3, 31), QTime(14, 5, 9));  // a Thursday
    // Within each of the two moments the month, day, hour, minute and second all differ, so a mask
    // letter that picks the wrong field shows up. This one has single digits throughout, to test
    // the padding.
    const QDateTime morning(QDate(2024, 1, 2), QTime(9, 7, 3));
    auto row = [](const char* mask, const QDateTime& when, const char* text) {
        QTest::addRow("%s | %s", mask, qPrintable(when.toString(Qt::ISODate)))
            << QString::fromLatin1(mask) << when << QString::fromLatin1(text);
    };
    row("mm/dd/yy", afternoon, "03/31/05");
    row("MM/DD/YY", morning, "01/02/24");
    row("mm/dd/yyyy", morning, "01/02/2024");
    row("MM/DD/YYYY   ", afternoon, "03/31/2005   ");
    row("m/d/yy", morning, "1/2/24");
    row("yyyymmdd", afternoon, "20050331");
    row("yyyymm", morning, "202401");
    row("yyyy-mm-dd", afternoon, "2005-03-31");
    // After an hour "mm" means minutes, elsewhere the month: 05 here, 03 in "mm/dd/yy". Upper and
    // lower case letters mean the same.
    row("hh:mm", afternoon, "14:05");
    row("hh:mm", morning, "09:07");
    row("HH:MM:SS", afternoon, "14:05:09");
    row("hhmmss", morning, "090703");
    row("h:m:s", morning, "9:7:3");
    row("h:m", afternoon, "14:5");
    // No hour comes before it, but the seconds after it also make "mm" the minutes: 05, not the
    // month 03.
    row("mm:ss", afternoon, "05:09");
    row("h:n:s", afternoon, "14:5:9");
    // An AM/PM mark anywhere in the mask changes the hour to the 12-hour clock, even though it
    // comes after the hour: 14 becomes 2.
    row("h:m:s AMPM", afternoon, "2:5:9 PM");
    row("h:m:s AMPM", morning, "9:7:3 AM");
    row("hh:mm AM/PM", afternoon, "02:05 PM");
    // The mark is printed in the case the mask uses.
    row("hh:mm am/pm", morning, "09:07 am");
    row("h A/P", afternoon, "2 P");
    // The same "mm" is read twice by its place: 03 for the month, then 05 for the minutes after
    // "hh".
    row("mm/dd/yy hh:mm AM/PM", afternoon, "03/31/05 02:05 PM");
    // The 12-hour clock has no hour 0: half past midnight is 12:30 AM, and noon in the next row is
    // 12:00 PM.
    row("hh:mm AM/PM", QDateTime(QDate(2005, 3, 31), QTime(0, 30)), "12:30 AM");
    row("hh:mm AM/PM", QDateTime(QDate(2005, 3, 31), QTime(12, 0)), "12:00 PM");
    row("dddd", afternoon, "Thursday");
    row("ddd, mmm d yyyy", afternoon, "Thu, Mar 31 2005");
    row("mmmm", morning, "January");
    // Day of the year: 31 + 28 + 31 = 90, as 2005 is not a leap year.
    row("y", afternoon, "90");
    row("q", afternoon, "1");
    row("\"Date: \"mm/dd/yy", afternoon, "Date: 03/31/05");
    // The backslash takes only the first "h" as a literal; the second is a one-letter hour,
    // printed without padding.
    row("\\hh", morning, "h9");
}

void TestNumberFormat::formatDate() {
    QFETCH(QString, mask);
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat::formatDate(when, mask), text);
}

void TestNumberFormat::formatDateOnlyAndTimeOnly() {
    // A date alone counts as midnight, so time letters in the mask print zeros.
    QCOMPARE(NumberFormat::formatDate(QDate(2005, 3, 31), u"mm/dd/yy hh:mm"),
             QStringLiteral("03/31/05 00:00"));
    QCOMPARE(NumberFormat::formatTime(QTime(16, 45, 1), u"h:m:s"), QStringLiteral("16:45:1"));
    // An invalid date gives an empty text, without even the slashes of the mask.
    QCOMPARE(NumberFormat::formatDate(QDate(), u"mm/dd/yy"), QString());
    QCOMPARE(NumberFormat::formatDate(QDateTime(), u"mm/dd/yy"), QString());
}

// Runs the tests with a core application only, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
