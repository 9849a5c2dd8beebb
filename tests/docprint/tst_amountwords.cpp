/*
 * Checks two parts of check entry against tables of cases: the amount spelled out in words, and
 * the handling of a key pressed in an amount box. Qt Test runs each function once per row of its
 * _data function, so the column names and types there must match the QFETCH lines. No case depends
 * on another, as each builds its own values from its row.
 */
#include <QTest>

#include "base/Money.h"
#include "docprint/checkprint/AmountWords.h"

using namespace Qt::StringLiterals;

// The check amount in words, blanks exact, and the key filter of the amount boxes.
class TestAmountWords : public QObject {
    Q_OBJECT

private slots:
    // Empty words mark an amount that cannot be said. The comparison is exact, so the two blanks
    // before the cents count.
    void saydollar_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("1234.56") << "1234.56"
                                 << "One thousand two hundred thirty-four and  56/100";
        QTest::newRow("forty-five") << "12345"
                                    << "Twelve thousand three hundred forty-five and  00/100";
        QTest::newRow("forty") << "40"
                               << "Forty and  00/100";
        QTest::newRow("twenty alone") << "20"
                                      << "Twenty and  00/100";
        // A scale word at the end leaves two blanks before "and"; a final ten or unit, as in
        // "Twenty and", leaves one.
        QTest::newRow("a million") << "1000000"
                                   << "One million  and  00/100";
        QTest::newRow("a hundred") << "100"
                                   << "One hundred  and  00/100";
        // Below one dollar there is no "and", and the text starts with a blank.
        QTest::newRow("below 1") << "0.45"
                                 << " 45/100";
        QTest::newRow("zero") << "0"
                              << " 00/100";
        // The thousands group of 5,000,123 is 000 and gets no word at all.
        QTest::newRow("no thousands") << "5000123"
                                      << "Five million one hundred twenty-three and  00/100";
        QTest::newRow("teen") << "112"
                              << "One hundred twelve and  00/100";
        QTest::newRow("teen thousands") << "13000"
                                        << "Thirteen thousand  and  00/100";
        QTest::newRow("hyphen") << "21"
                                << "Twenty-one and  00/100";
        QTest::newRow("ten") << "10"
                             << "Ten and  00/100";
        QTest::newRow("largest")
            << "999999999.99"
            << "Nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred "
               "ninety-nine and  99/100";
        // The half cent rounds up: 7.005 is said as 7.01.
        QTest::newRow("cents rounded") << "7.005"
                                       << "Seven and  01/100";
        QTest::newRow("a billion") << "1000000000"
                                   << "";
        // This is under a billion as typed but reaches 1,000,000,000.00 once rounded to cents, so
        // the limit holds for the rounded amount.
        QTest::newRow("rounds to a billion") << "999999999.995"
                                             << "";
        QTest::newRow("negative") << "-5"
                                  << "";
    }
    void saydollar() {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // The parse result is used without a check, so each amount in the table must be text that
        // Money::parse accepts.
        const Money m = *Money::parse(amount);
        QCOMPARE(checkprint::saydollar(m), words);
        QCOMPARE(checkprint::isSayableAmount(m), !words.isEmpty());
    }

    // A key that passes is left for the box to insert, so text and caret stay as they were. One
    // that does not pass is used up, and textAfter and caretAfter hold its whole effect. The caret
    // is the count of characters before it.
    void filterAmountKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("digit at the end") << "12.34" << 5 << int('5') << false << "12.34" << 5;
        // With two decimals present a digit overwrites: caret 3 is just after the point, so 5
        // replaces the 3 and the caret goes to 4.
        QTest::newRow("after the point") << "12.34" << 3 << int('5') << false << "12.54" << 4;
        QTest::newRow("between the decimals") << "12.34" << 4 << int('5') << false << "12.35" << 5;
        QTest::newRow("before the point") << "12.34" << 1 << int('5') << true << "12.34" << 1;
        QTest::newRow("one decimal") << "12.3" << 4 << int('5') << true << "12.3" << 4;
        QTest::newRow("no point") << "3" << 1 << int('7') << true << "3" << 1;
        QTest::newRow("point moves on") << "3" << 0 << int('.') << false << "3" << 1;
        QTest::newRow("point at the end") << "3" << 1 << int('.') << false << "3" << 1;
        QTest::newRow("point before the point")
            << "12.34" << 2 << int('.') << false << "12.34" << 3;
        QTest::newRow("point elsewhere") << "12.34" << 0 << int('.') << false << "12.34" << 0;
        QTest::newRow("letter") << "3" << 1 << int('a') << false << "3" << 1;
        // A minus at the start flips the sign and rewrites the number with two decimals, leaving
        // the caret at 1 either way.
        QTest::newRow("minus at the start") << "3" << 0 << int('-') << false << "-3.00" << 1;
        QTest::newRow("minus on a negative") << "-3.00" << 0 << int('-') << false << "3.00" << 1;
        QTest::newRow("minus without a number") << "" << 0 << int('-') << false << "" << 0;
        QTest::newRow("minus elsewhere") << "3" << 1 << int('-') << false << "3" << 1;
        QTest::newRow("backspace") << "12.34" << 5 << 8 << true << "12.34" << 5;
        QTest::newRow("backspace without text") << "" << 0 << 8 << true << "" << 0;
    }
    void filterAmountKey() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(bool, passes);
        QFETCH(QString, textAfter);
        QFETCH(int, caretAfter);
        // The filter gets a variable of its own because it changes the code in place: 0 means the
        // key was used up.
        int code = key;
        checkprint::filterAmountKey(code, text, caret);
        QCOMPARE(code != 0, passes);
        if (passes)
            QCOMPARE(code, key);
        QCOMPARE(text, textAfter);
        QCOMPARE(caret, caretAfter);
    }
};

QTEST_GUILESS_MAIN(TestAmountWords)
#include "tst_amountwords.moc"
