/*
 * Hands literal amounts to the openitem functions and compares the exact Money, numbers and signs
 * that come back, then checks how many fields the forms functions list. QtTest runs each _data
 * slot before the slot of the same name and repeats that slot for each row. The slots share no
 * state, so each can run alone and in any order, and no window or GUI application is needed.
 */
#include <QTest>

#include "desktop/ar/OpenItemLines.h"
#include "server/forms/OpenItemForms.h"

// The line rules of the open-item documents without a window: the exact total, the line
// counts sent to the posting, the memo sign, and the record layouts.
class TestOpenItemLines : public QObject {
    Q_OBJECT

private slots:
    void total_data();
    void total();
    void lineNumbers_data();
    void lineNumbers();
    void memoSign();
    void layouts();
};

void TestOpenItemLines::total_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");  // empty: refused
    // Counted from 1 and compared just for the refused rows; the others leave it at 0.
    QTest::addColumn<int>("badLine");
    QTest::newRow("cents add exactly") << QStringList{"10.10", "20.20", ".05"} << "30.35" << 0;
    QTest::newRow("grouped") << QStringList{"1,234.50", "100.00"} << "1334.50" << 0;
    QTest::newRow("no lines") << QStringList{} << "0.00" << 0;
    QTest::newRow("a line not a number") << QStringList{"1.00", "x", "2"} << "" << 2;
}

void TestOpenItemLines::total() {
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(int, badLine);
    int bad = 0;
    const std::optional<Money> sum = openitem::lineTotal(amounts, &bad);
    // An empty expected total means that no sum at all may come back, which differs from the 0.00
    // of an empty list.
    if (total.isEmpty()) {
        QVERIFY(!sum);
        QCOMPARE(bad, badLine);
    } else {
        QVERIFY(sum);
        QCOMPARE(sum->toPlainString(), total);
    }
}

void TestOpenItemLines::lineNumbers_data() {
    QTest::addColumn<QList<Money>>("amounts");
    QTest::addColumn<QList<int>>("numbers");
    auto m = [](std::int64_t cents) { return Money::fromCents(cents); };
    // 100.00 takes number 1, the zero line repeats it, and 50.00 takes 2.
    QTest::newRow("a zero line repeats")
        << QList<Money>{m(10000), m(0), m(5000)} << QList<int>{1, 1, 2};
    // With no counted line before it, a zero line gets 0.
    QTest::newRow("zero first") << QList<Money>{m(0), m(100)} << QList<int>{0, 1};
    QTest::newRow("negative counts") << QList<Money>{m(-100), m(-200)} << QList<int>{1, 2};
}

void TestOpenItemLines::lineNumbers() {
    QFETCH(QList<Money>, amounts);
    QFETCH(QList<int>, numbers);
    QCOMPARE(openitem::lineNumbers(amounts), numbers);
}

void TestOpenItemLines::memoSign() {
    const Money shown = Money::fromCents(15000);
    QCOMPARE(openitem::storedAmount(shown, true), Money::fromCents(-15000));
    QCOMPARE(openitem::storedAmount(shown, false), shown);
    QCOMPARE(openitem::shownAmount(Money::fromCents(-9000), true), Money::fromCents(9000));
    // Unreadable text gives zero here, whereas lineTotal refuses it.
    QCOMPARE(openitem::amountOf("abc"), Money());
}

void TestOpenItemLines::layouts() {
    // The flag decides the layout: true gives 16 fields more than false.
    QCOMPARE(forms::openItemHeaderFields(true).size(), 65);
    QCOMPARE(forms::openItemHeaderFields(false).size(), 49);
    QCOMPARE(forms::accountLineFields().size(), 8);
    const Recordset lines = Recordset::inMemory(forms::accountLineFields());
    QCOMPARE(lines.fields().first().name, QString("invno"));
}

QTEST_GUILESS_MAIN(TestOpenItemLines)
#include "tst_openitemlines.moc"
