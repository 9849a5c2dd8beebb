/*
 * Checks money arithmetic as exact counts of ten-thousandths: 2.675 is raw 26750 and one cent is
 * raw 100. Most tests are a table of rows and a slot that fetches one row, calls Money once and
 * compares. Tables that give raw counts test rounding, doubles and parsing directly; the others
 * write their amounts as text and read them with Money::parse, so a fault in parsing shows up in
 * those as well. Halves are expected to go away from zero, and amounts beyond 64 bits to be
 * refused.
 */
#include <QRandomGenerator>
#include <QTest>
#include <QVariant>
#include <cmath>
#include <limits>
#include <vector>

#include "base/DbError.h"
#include "base/Money.h"

// Shows amounts, not raw counts, when a comparison fails.
char* toString(const Money& m) {
    // QCOMPARE finds this overload through the argument's type. It frees the returned text with
    // delete[], so the text must come from qstrdup and not point into the temporary QByteArray.
    return qstrdup(QByteArray(m.toPlainString(4).toLatin1() + " (raw " +
                              QByteArray::number(qlonglong(m.raw())) + ")"));
}

namespace {
// value() throws std::bad_optional_access for a text that does not parse, so a mistyped amount in
// a test cannot pass as zero.
Money m(const char* text) {
    return Money::parse(QString::fromLatin1(text)).value();
}
}  // namespace

// Qt Test pairs slots by name: roundedToCents_data fills the table, then roundedToCents runs once
// for each row. Both names have to change together, and the column names and types have to match
// the QFETCH lines.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void roundedToCents_data();
    void roundedToCents();
    void fromDouble_data();
    void fromDouble();
    void fromDoubleAsItsDecimalText();
    void openBalance_data();
    void openBalance();
    void timesQuantity_data();
    void timesQuantity();
    void timesPercent_data();
    void timesPercent();
    void sumsAreExact();
    void beyondTheRangeIsAnError_data();
    void beyondTheRangeIsAnError();
    void parse_data();
    void parse();
    void parseRejects_data();
    void parseRejects();
    void format_data();
    void format();
    void toPlainString_data();
    void toPlainString();
    void variantConversion_data();
    void variantConversion();
};

void TestMoney::roundedToCents_data() {
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("0.005 up") << qint64(50) << qint64(100);
    QTest::newRow("-0.005 away from zero") << qint64(-50) << qint64(-100);
    QTest::newRow("0.0049 down") << qint64(49) << qint64(0);
    QTest::newRow("-0.0049 down") << qint64(-49) << qint64(0);
    QTest::newRow("0.015 up, not to even") << qint64(150) << qint64(200);
    // Half to even would give 200 here, so this row tells the two rules apart.
    QTest::newRow("0.025 up, not to even") << qint64(250) << qint64(300);
    QTest::newRow("2.675") << qint64(26750) << qint64(26800);
    QTest::newRow("-2.675") << qint64(-26750) << qint64(-26800);
    QTest::newRow("2.6749") << qint64(26749) << qint64(26700);
    // 999.995 lies halfway between 999.99 and 1000.00, and the carry runs through all the digits
    // to raw 10000000.
    QTest::newRow("999.995 carries") << qint64(9999950) << qint64(10000000);
    // The last two digits, 07, are below half a cent, so the amount goes down to ...5800. Adding
    // 50 before dividing would already overflow 64 bits here.
    QTest::newRow("largest amount")
        << std::numeric_limits<qint64>::max() << qint64(9223372036854775800);
}

void TestMoney::roundedToCents() {
    QFETCH(qint64, raw);
    QFETCH(qint64, expected);
    QCOMPARE(Money::fromRaw(raw).roundedToCents(), Money::fromRaw(expected));
}

void TestMoney::fromDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    // A REAL column gives back the decimal that was written, not its binary neighbour.
    QTest::newRow("2.675") << 2.675 << qint64(26750);
    // The double sum is 0.30000000000000004; at 15 significant digits it reads 0.300000000000000,
    // which is raw 3000.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(3000);
    // In raw units this is 10000.5. The half is judged on the decimal, whichever side of it the
    // nearest double lies.
    QTest::newRow("1.00005 half up") << 1.00005 << qint64(10001);
    QTest::newRow("-1.00005 half away") << -1.00005 << qint64(-10001);
    QTest::newRow("0.00004 down") << 0.00004 << qint64(0);
    QTest::newRow("15 significant digits") << 123456789.12345 << qint64(1234567891235);
    QTest::newRow("tiny") << 1e-9 << qint64(0);
}

void TestMoney::fromDouble() {
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(Money::fromDouble(value).raw(), raw);
}

// fromDouble takes the decimal of 15 significant digits that the double stands for, rounded
// half away from zero to four decimals, whether or not it writes that text out (amounts below
// 10^11, where it need not).
void TestMoney::fromDoubleAsItsDecimalText() {
    // The slow but plain way to the expected amount. Format 'e' with 14 decimals gives 15
    // significant digits, and its exponent tells how many decimals 'f' needs to show the same
    // digits: 123456789012.34 has exponent 11, so 3 decimals, "123456789012.340". Reading the
    // exponent from the rounded text also covers a value that rounds up to the next power of ten.
    // Above exponent 14 no decimals are left, hence the max.
    const auto viaText = [](double v) {
        const QString scientific = QString::number(v, 'e', 14);  // d.dddddddddddddde±x
        const int magnitude = scientific.mid(scientific.indexOf(u'e') + 1).toInt();
        const QString text = QString::number(v, 'f', std::max(0, 14 - magnitude));
        return Money::parse(text);
    };
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(26);
    // Halves of the last place, values on both sides of 10^11, and results such as 1/3 that no
    // short decimal matches.
    std::vector<double> values = {0.00005,          0.00015,       2.67505, 1e10 + 0.00005,
                                  99999999999.9999, 1e11 - 0.0001, 1e11,    123456789012.34,
                                  0.1 * 3,          1.0 / 3};
    // The upper bound of bounded() is excluded, so scales run from 10^-4 to 10^10 and the random
    // values stay below 10^10; amounts from 10^11 on come from the list above.
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, random.bounded(-4, 11));
        const double v = random.generateDouble() * scale;
        values.push_back(v);
        values.push_back(std::round(v * 10000) / 10000);          // an amount of four decimals
        // For v = 1.23456 the line before pushes 1.2346 and this one 1.23465, which has to round
        // to 1.2347.
        values.push_back((std::round(v * 10000) + 0.5) / 10000);  // a half of the last place
    }
    for (double v : values) {
        for (double signed_ : {v, -v}) {
            // Small random values become 0 when rounded to four decimals; the test also catches
            // -0.0, which equals 0.
            if (signed_ == 0)
                continue;
            const auto expected = viaText(signed_);
            QVERIFY(expected);
            QCOMPARE(Money::fromDouble(signed_).raw(), expected->raw());
        }
    }
}

// Less than a cent either way counts as settled. This is a cut and not a rounding: 0.005 would
// round to 0.01 but gives 0, and from one cent on the amount keeps all four decimals.
void TestMoney::openBalance_data() {
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-0.0099") << "-0.0099"
                             << "0";
    QTest::newRow("0.0099") << "0.0099"
                            << "0";
    QTest::newRow("0.005") << "0.005"
                           << "0";
    QTest::newRow("-0.005") << "-0.005"
                            << "0";
    QTest::newRow("0.004") << "0.004"
                           << "0";
    QTest::newRow("0.01 stays") << "0.01"
                                << "0.01";
    QTest::newRow("-0.01 stays") << "-0.01"
                                 << "-0.01";
    QTest::newRow("not rounded") << "12.3456"
                                 << "12.3456";
}

// The rows must hold texts that parse, as both optionals are dereferenced directly.
void TestMoney::openBalance() {
    QFETCH(QString, balance);
    QFETCH(QString, expected);
    QCOMPARE(Money::parse(balance)->openBalance(), *Money::parse(expected));
}

void TestMoney::timesQuantity_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << "1.25" << 3.0 << "3.75";
    QTest::newRow("four decimals kept") << "19.99" << 1.5 << "29.985";
    QTest::newRow("0.1 is a tenth") << "10" << 0.1 << "1";
    // One raw unit times 0.5 is half a raw unit, which rounds to 1; the next row mirrors it below
    // zero.
    QTest::newRow("half up") << "0.0001" << 0.5 << "0.0001";
    QTest::newRow("half away, negative") << "-0.0001" << 0.5 << "-0.0001";
    QTest::newRow("negative quantity") << "2.50" << -4.0 << "-10";
    // The quantity is taken with six decimals first: 0.0000015 counts as 0.000002.
    QTest::newRow("quantity to six places") << "10000" << 0.0000015 << "0.02";
    // The product needs more than 64 bits before it is scaled back.
    QTest::newRow("wide product") << "999999999.99" << 1000.0 << "999999999990";
    // The exact product is 41152221.88887..., rounded up in the fourth decimal.
    QTest::newRow("wide product, fraction") << "123456789.1234" << 0.333333 << "41152221.8889";
}

void TestMoney::timesQuantity() {
    QFETCH(QString, price);
    QFETCH(double, quantity);
    QFETCH(QString, expected);
    QCOMPARE(Money::parse(price)->timesQuantity(quantity), *Money::parse(expected));
}

// The rate is in percent, so 8.25 means 0.0825. Results keep four decimals and are not rounded to
// cents: 19.99 at 8.25 stays 1.6492.
void TestMoney::timesPercent_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tax") << "100" << 8.25 << "8.25";
    QTest::newRow("tax rounded to four") << "19.99" << 8.25 << "1.6492";  // 1.649175
    QTest::newRow("half away") << "0.01" << 0.5 << "0.0001";              // 0.00005
    QTest::newRow("half away, negative") << "-0.01" << 0.5 << "-0.0001";
    QTest::newRow("negative percent") << "12.34" << -10.0 << "-1.234";
    QTest::newRow("hundred") << "7.77" << 100.0 << "7.77";
}

void TestMoney::timesPercent() {
    QFETCH(QString, amount);
    QFETCH(double, percent);
    QFETCH(QString, expected);
    QCOMPARE(Money::parse(amount)->timesPercent(percent), *Money::parse(expected));
}

void TestMoney::sumsAreExact() {
    // Ten dimes are a dollar, which a double sum is not.
    Money total;
    double doubleTotal = 0;
    for (int i = 0; i < 10; ++i) {
        total += Money::fromDouble(0.1);
        doubleTotal += 0.1;
    }
    // Guards the premise: if the double sum came out as 1.0, the exact total below would prove
    // nothing.
    QVERIFY(doubleTotal != 1.0);
    QCOMPARE(total, Money::fromCents(100));
    QCOMPARE(total - m("0.3") - m("0.7"), Money());
    QCOMPARE(-m("1.5") + m("0.25"), m("-1.25"));
}

// In every build: an amount that cannot be held is an error, never a zero or a wrapped value.
void TestMoney::beyondTheRangeIsAnError_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<double>("value");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The enum is local, so the test's switch repeats these as the numbers 0 to 4. Keep the order
    // the same in both places; whatever is not 0 to 3 runs as the difference.
    enum { FromDouble, TimesQuantity, TimesPercent, Sum, Difference };
    QTest::newRow("1e15") << int(FromDouble) << 1e15;
    QTest::newRow("-1e20") << int(FromDouble) << -1e20;
    QTest::newRow("NaN") << int(FromDouble) << nan;
    QTest::newRow("infinity") << int(FromDouble) << inf;
    QTest::newRow("quantity 1e15") << int(TimesQuantity) << 1e15;
    QTest::newRow("quantity NaN") << int(TimesQuantity) << nan;
    QTest::newRow("rate 1e20") << int(TimesPercent) << 1e20;
    // Sum and difference ignore the value column; the 0.0 only fills it.
    QTest::newRow("sum") << int(Sum) << 0.0;
    QTest::newRow("difference") << int(Difference) << 0.0;
}

void TestMoney::beyondTheRangeIsAnError() {
    QFETCH(int, operation);
    QFETCH(double, value);
    // Raw 9 * 10^18, just under the 64-bit limit of about 9.22 * 10^18: the amount itself can be
    // held, but twice it cannot, in either direction.
    const Money big = Money::fromCents(90'000'000'000'000'000);  // 900 trillion
    try {
        switch (operation) {
            case 0:
                // The two forms refuse differently: tryFromDouble returns an empty optional,
                // fromDouble throws.
                QVERIFY(!Money::tryFromDouble(value));
                Money::fromDouble(value);
                break;
            case 1:
                Money::fromCents(1000).timesQuantity(value);
                break;
            case 2:
                big.timesPercent(value);
                break;
            case 3:
                (void)(big + big);
                break;
            default:
                (void)(-big - big);
                break;
        }
        // Reached only when the operation returned without throwing.
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY2(e.number() == 6 || e.number() == 13, qPrintable(e.text()));
    }
    // The largest whole amount that fits: its raw count ends in 4770000, and one more would end in
    // 4780000, past the limit ending in 4775807.
    QVERIFY(Money::tryFromWhole(922'337'203'685'477));
    QVERIFY(!Money::tryFromWhole(1'000'000'000'000'000));
}

void TestMoney::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("plain") << "1234.56" << qint64(12345600);
    QTest::newRow("grouped") << "1,234,567.89" << qint64(12345678900);
    QTest::newRow("dollar") << "$1,234.56" << qint64(12345600);
    QTest::newRow("parentheses") << "(12.50)" << qint64(-125000);
    QTest::newRow("dollar in parentheses") << "($12.50)" << qint64(-125000);
    QTest::newRow("minus dollar") << "-$5" << qint64(-50000);
    QTest::newRow("dollar minus") << "$-5" << qint64(-50000);
    QTest::newRow("plus") << "+5" << qint64(50000);
    QTest::newRow("blanks") << "  7  " << qint64(70000);
    QTest::newRow("no whole digits") << ".5" << qint64(5000);
    QTest::newRow("as printed below 1") << "-.50" << qint64(-5000);
    QTest::newRow("no decimals after point") << "5." << qint64(50000);
    QTest::newRow("fifth decimal rounds up") << "1.23455" << qint64(12346);
    QTest::newRow("fifth decimal rounds away") << "-1.23455" << qint64(-12346);
    // Only the fifth decimal decides. Rounding digit by digit from the right would carry the nines
    // up and give 12346.
    QTest::newRow("later decimals ignored") << "1.234549999" << qint64(12345);
    QTest::newRow("rounds into the whole") << "0.99995" << qint64(10000);
    QTest::newRow("leading zeros") << "007.10" << qint64(71000);
    QTest::newRow("largest") << "922337203685477.5807" << std::numeric_limits<qint64>::max();
    // The negative side reaches one raw unit further. Its digits without the sign do not fit a
    // qint64, so reading them as a positive count and then negating would overflow.
    QTest::newRow("smallest") << "-922337203685477.5808" << std::numeric_limits<qint64>::min();
}

// Compared as a raw count, so the expected value does not itself depend on parse.
void TestMoney::parse() {
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    const std::optional<Money> parsed = Money::parse(text);
    QVERIFY(parsed.has_value());
    QCOMPARE(parsed->raw(), raw);
}

void TestMoney::parseRejects_data() {
    QTest::addColumn<QString>("text");
    for (const char* text : {"",
                             "   ",
                             "abc",
                             "$",
                             ".",
                             "-",
                             "()",
                             "1,23",
                             ",123",
                             "12,3456",
                             "1,234,56",
                             "1,,234",
                             "123,",
                             "1.2.3",
                             "1e5",
                             "--5",
                             "(-5)",
                             "5-",
                             "1 000",
                             "12.5x",
                             "$ 5",
                             "0x10",
                             "922337203685477.5808",
                             "-922337203685477.5809",
                             "99999999999999999999"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestMoney::parseRejects() {
    QFETCH(QString, text);
    QVERIFY(!Money::parse(text).has_value());
}

void TestMoney::format_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative grouped") << "-1234567.89"
                                      << "-1,234,567.89";
    QTest::newRow("zero") << "0"
                          << "0.00";
    QTest::newRow("below 1") << "0.5"
                             << "0.50";
    QTest::newRow("three digits") << "999"
                                  << "999.00";
    QTest::newRow("four digits") << "1000"
                                 << "1,000.00";
    QTest::newRow("half up") << "0.005"
                             << "0.01";
    QTest::newRow("half away") << "-0.005"
                               << "-0.01";
    // The sign follows the rounded amount, so no "-0.00" appears.
    QTest::newRow("rounds to zero, no sign") << "-0.0049"
                                             << "0.00";
    // Rounding comes before grouping, since the carry adds a digit that needs a comma.
    QTest::newRow("carry into a group") << "999.995"
                                        << "1,000.00";
    QTest::newRow("largest") << "922337203685477.5807"
                             << "922,337,203,685,477.58";
}

void TestMoney::format() {
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QCOMPARE(Money::parse(amount)->format(), text);
}

// Fewer than four decimals round half away from zero, more are filled up with zeros.
void TestMoney::toPlainString_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("two") << "-1234.5" << 2 << "-1234.50";
    QTest::newRow("four") << "1.2345" << 4 << "1.2345";
    QTest::newRow("two, half up") << "1.2350" << 2 << "1.24";
    QTest::newRow("none, half away") << "-2.5" << 0 << "-3";
    QTest::newRow("none, down") << "2.4999" << 0 << "2";
    QTest::newRow("none, to zero without sign") << "-0.4" << 0 << "0";
    QTest::newRow("more than four") << "1.2345" << 6 << "1.234500";
    QTest::newRow("no grouping") << "1234567" << 2 << "1234567.00";
}

void TestMoney::toPlainString() {
    QFETCH(QString, amount);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Money::parse(amount)->toPlainString(decimals), text);
}

// As a variant's text an amount shows at least two decimals, and a third or fourth only where
// needed, so no part of a unit cost is lost.
void TestMoney::variantConversion_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("cents") << "12.5" << 12.5 << "12.50";
    QTest::newRow("whole") << "5" << 5.0 << "5.00";
    QTest::newRow("unit cost keeps four decimals") << "1.2345" << 1.2345 << "1.2345";
    QTest::newRow("three decimals") << "-0.125" << -0.125 << "-0.125";
}

void TestMoney::variantConversion() {
    QFETCH(QString, amount);
    QFETCH(double, number);
    QFETCH(QString, text);
    const Money money = *Money::parse(amount);
    const QVariant v = QVariant::fromValue(money);
    QVERIFY(v.canConvert<double>());
    QCOMPARE(v.toDouble(), number);
    QCOMPARE(v.toString(), text);
    // The text has to lead back to the same amount. A text that did not parse would become zero
    // and fail, as no row holds zero.
    QCOMPARE(Money::parse(v.toString()).value_or(Money()), money);
    QCOMPARE(v.value<Money>(), money);
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
