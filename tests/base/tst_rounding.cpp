#include <QTest>

#include "base/Money.h"
#include "base/Recordset.h"
#include "base/Rounding.h"

// Whole-number rounding, half to even, wherever a value becomes a whole number: the helper on
// doubles and on Money, a value assigned to an integer field of a record set, and a double or
// an amount read as a whole number.
class TestRounding : public QObject {
    Q_OBJECT

private slots:
    void wholeHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("-3.5") << -3.5 << -4;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("just below a half") << 2.4999 << 2;
        QTest::newRow("just above a half") << 2.5001 << 3;
        QTest::newRow("whole") << 7.0 << 7;
        QTest::newRow("negative, nearer below") << -1.75 << -2;
    }

    void wholeHalfEven() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(Rounding::wholeHalfEven(value), double(expected));
        QCOMPARE(Rounding::wholeHalfEven(Money::fromDouble(value)),
                 Money::fromCents(expected * 100));

        // Read as a whole number from a double or an amount field.
        Recordset read = Recordset::inMemory({{QStringLiteral("qshp"), FieldType::Double, 0},
                                              {QStringLiteral("amount"), FieldType::Currency, 0}});
        read.addNew();
        read.setValue(u"qshp", value);
        read.setValue(u"amount", QVariant::fromValue(Money::fromDouble(value)));
        QCOMPARE(read.toInt(u"qshp"), expected);
        QCOMPARE(read.toInt(u"amount"), expected);

        // Assigned to an integer field.
        Recordset rs = Recordset::inMemory({{QStringLiteral("qty"), FieldType::Integer, 0}});
        rs.addNew();
        rs.setValue(u"qty", value);
        QCOMPARE(rs.value(u"qty"), QVariant(expected));
        rs.setValue(u"qty", QVariant::fromValue(Money::fromDouble(value)));
        QCOMPARE(rs.value(u"qty"), QVariant(expected));
        rs.setValue(u"qty", QString::number(value));
        QCOMPARE(rs.value(u"qty"), QVariant(expected));
    }

    void moneyKeepsItsFourDecimalsExact() {
        // 12,345.5 and 12,346.5 are halves and go to the even neighbour; 12,346.4999 is nearer
        // below.
        QCOMPARE(Rounding::wholeHalfEven(Money::fromRaw(123'455'000)), Money::fromCents(1'234'600));
        QCOMPARE(Rounding::wholeHalfEven(Money::fromRaw(123'465'000)), Money::fromCents(1'234'600));
        QCOMPARE(Rounding::wholeHalfEven(Money::fromRaw(123'464'999)), Money::fromCents(1'234'600));
        QCOMPARE(Rounding::wholeHalfEven(Money::fromRaw(-123'455'000)),
                 Money::fromCents(-1'234'600));
    }
};

QTEST_GUILESS_MAIN(TestRounding)
#include "tst_rounding.moc"
