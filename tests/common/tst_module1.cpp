/*
 * Exercises the helpers of Module1 with Qt Test. Most checks are a pair: the slot ending in _data
 * fills a table, and its partner runs once per row, fetching the columns by name. Boxes and beeps
 * are answered and recorded by a Dialogs::Script, which has to be created and told its answers
 * before the call that raises them. Module1 keeps state between tests, the message title and the
 * two money masks, so init() restores the title and amounts() sets both masks in every row.
 */
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "base/IniFile.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"

// Makes the enum known to Qt's meta type system, which carries the icon column of
// errorMessages_data() to its QFETCH.
Q_DECLARE_METATYPE(MsgIcon)

class TestModule1 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this by its name before every test function, and again before every data row.
    void init();

    void textCase_data();
    void textCase();
    void textCaseWhileTyping_data();
    void textCaseWhileTyping();
    void fixQuote_data();
    void fixQuote();

    void moneyFormats_data();
    void moneyFormats();
    void amounts_data();
    void amounts();
    void toNumber_data();
    void toNumber();

    void formatDateText_data();
    void formatDateText();
    void validateDateField_data();
    void validateDateField();
    void blankDateBoxIsEmpty();
    void requireField_data();
    void requireField();

    void errorMessages_data();
    void errorMessages();
    void titleIsTheProgramsSetting();
    void replaceText_data();
    void replaceText();
    void digitsOnly_data();
    void digitsOnly();
    void readIniValue_data();
    void readIniValue();
    void appPathEndsWithSeparator();
    void nullToEmpty();
    void gridWidths();
};

void TestModule1::init() {
    // Several tests compare box titles with "Tovan", and titleIsTheProgramsSetting() puts another
    // title in the same shared setting. Without this reset the results would depend on the order
    // in which the tests run.
    Module1::setMessageTitle(QString::fromLatin1(Module1::kReportTitle));
}

// The caret counts the characters to its left, so the character just typed is at caret - 1. Mode 1
// raises the whole text, mode 2 only a character that begins a word, mode 3 only a text of a
// single letter.
void TestModule1::textCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("1: all upper, caret kept") << "smith co" << 3 << 1 << "SMITH CO" << 3;
    QTest::newRow("2: first character typed") << "j" << 1 << 2 << "J" << 1;
    // The caret 6 points behind the "s" at index 5; index 4 is a blank, so the "s" begins a word
    // and is raised.
    QTest::newRow("2: character after a blank") << "John s" << 6 << 2 << "John S" << 6;
    QTest::newRow("2: character after a letter keeps its case") << "Jo" << 2 << 2 << "Jo" << 2;
    // Mode 2 raises letters but does not lower them, so capitals typed inside a word survive.
    QTest::newRow("2: upper after a letter stays upper") << "JO" << 2 << 2 << "JO" << 2;
    QTest::newRow("2: letter typed before an existing text") << "smith" << 1 << 2 << "Smith" << 1;
    // With the caret at 0 there is no character before it, hence nothing to raise, although the
    // text begins with a small letter.
    QTest::newRow("2: caret at the start") << "smith" << 0 << 2 << "smith" << 0;
    // This is the row in which the caret moves: it goes from 0 to 1, behind the raised letter.
    QTest::newRow("3: one letter") << "a" << 0 << 3 << "A" << 1;
    QTest::newRow("3: two letters unchanged") << "ab" << 1 << 3 << "ab" << 1;
    QTest::newRow("other mode: caret only") << "abc" << 2 << 7 << "abc" << 2;
}

void TestModule1::textCase() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QFETCH(int, caretAfter);
    const Module1::CaseResult r = Module1::applyTextCase(text, caret, mode);
    QCOMPARE(r.text, expected);
    QCOMPARE(r.caret, caretAfter);
}

void TestModule1::textCaseWhileTyping_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretAfter");
    // The rule runs after each key. When "s" is typed the text is "John s" with the caret at 6,
    // the same case as in textCase_data(), and the finished text leaves the caret at 10.
    QTest::newRow("two words") << "" << 0 << "john smith" << 2 << "John Smith" << 10;
    QTest::newRow("letter in front of a text") << "mith" << 0 << "s" << 2 << "Smith" << 1;
    QTest::newRow("upper case while typing") << "" << 0 << "abc 1x" << 1 << "ABC 1X" << 6;
    // Typing "b" between "a" and "c" gives "abc" with the caret at 2. The letters around it are
    // raised too, and the caret has to stay at 2, whereas a plain QLineEdit::setText() would send
    // it to the end.
    QTest::newRow("upper case in the middle") << "ac" << 1 << "b" << 1 << "ABC" << 2;
}

void TestModule1::textCaseWhileTyping() {
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QFETCH(int, caretAfter);
    QLineEdit box;
    box.setText(start);
    box.setCursorPosition(caret);
    // Connected after the starting text and caret are in place, so that the typed keys are what
    // the rule is tested on.
    Module1::keepTextCase(&box, mode);
    // Sends a press and a release for each character, so the case rule meets every intermediate
    // text and not just the final one.
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.cursorPosition(), caretAfter);
}

void TestModule1::fixQuote_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one apostrophe") << "O'Neil"
                                    << "O''Neil";
    // Each apostrophe of the input is doubled once; the added ones are not doubled again. Doubling
    // is how SQL writes an apostrophe inside a quoted literal.
    QTest::newRow("two apostrophes give four") << "'a'"
                                               << "''a''";
    QTest::newRow("none") << "Smith"
                          << "Smith";
    QTest::newRow("empty") << ""
                           << "";
}

void TestModule1::fixQuote() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The argument is changed in place, so the comparison below reads the same variable.
    Module1::Fix_Quote(text);
    QCOMPARE(text, expected);
}

void TestModule1::moneyFormats_data() {
    QTest::addColumn<QVariant>("decimals");  // invalid: no purchase defaults
    QTest::addColumn<QString>("unitCost");
    QTest::addColumn<QString>("amount");
    // In a mask, 0 is a place that is always shown and # one shown only when it holds a digit.
    // With 3 decimals a unit cost keeps all three places, while an amount keeps two and adds the
    // third when needed: 1.5 becomes 1.50 and 1.125 stays 1.125.
    QTest::newRow("3") << QVariant(3) << "###,###.000"
                       << "###,###.00#";
    QTest::newRow("4") << QVariant(4) << "###,###.0000"
                       << "###,###.00##";
    QTest::newRow("2") << QVariant(2) << "###,###.00"
                       << "###,###.00";
    // Only 3 and 4 have masks of their own; another number, here 7, gets the same two places as 2.
    QTest::newRow("any other") << QVariant(7) << "###,###.00"
                               << "###,###.00";
    // Without a setting both masks are empty, which amounts() shows to mean the general number
    // form, not two places.
    QTest::newRow("no purchase defaults") << QVariant() << ""
                                          << "";
}

void TestModule1::moneyFormats() {
    QFETCH(QVariant, decimals);
    QFETCH(QString, unitCost);
    QFETCH(QString, amount);
    // An invalid QVariant stands for a missing setting and becomes nullopt. Calling toInt() on it
    // would give 0, which is a number of decimals and would select a mask.
    const auto f = Module1::moneyFormatsFor(decimals.isValid() ? std::optional(decimals.toInt())
                                                               : std::nullopt);
    QCOMPARE(f.unitCost, unitCost);
    QCOMPARE(f.amount, amount);
}

void TestModule1::amounts_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The places before the point are all #, so a zero whole part is left out: 0 gives ".00" and
    // 0.5 gives ".50".
    QTest::newRow("zero") << "###,###.00" << 0.0 << ".00";
    QTest::newRow("below one") << "###,###.00" << 0.5 << ".50";
    QTest::newRow("negative grouped") << "###,###.00" << -1234.5 << "-1,234.50";
    QTest::newRow("optional third place dropped") << "###,###.00#" << 1.5 << "1.50";
    // 1.125 has an exact binary value, so the third place does not depend on rounding.
    QTest::newRow("optional third place shown") << "###,###.00#" << 1.125 << "1.125";
    QTest::newRow("no pattern: general form") << "" << 1234.5 << "1234.5";
}

void TestModule1::amounts() {
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Both masks are shared by the whole program and stay set after the test, so each row must
    // assign them before it formats anything.
    Module1::gAmountFormat = mask;
    Module1::gUnitCostFormat = mask;
    QCOMPARE(Module1::formatAmount(value), text);
    QCOMPARE(Module1::formatUnitCost(value), text);
    // The tier price and commission are expected in the two-place form, so they are compared only
    // in the rows whose mask, and therefore whose expected text, has that form.
    if (mask == "###,###.00") {
        QCOMPARE(Module1::formatTierPrice(value), text);
        QCOMPARE(Module1::formatTierCommission(value), text);
    }
}

void TestModule1::toNumber_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("number");
    QTest::newRow("text") << QVariant("12.5") << 12.5;
    // Blanks at the ends and grouping commas do not keep a text from being a number.
    QTest::newRow("blanks and commas") << QVariant(" 1,234.5 ") << 1234.5;
    QTest::newRow("negative") << QVariant("-3") << -3.0;
    // One letter spoils the whole text: the result is 0, not the leading 12.
    QTest::newRow("letters") << QVariant("12a") << 0.0;
    QTest::newRow("empty") << QVariant("") << 0.0;
    QTest::newRow("null") << QVariant() << 0.0;
    QTest::newRow("number") << QVariant(7) << 7.0;
}

void TestModule1::toNumber() {
    QFETCH(QVariant, value);
    QFETCH(double, number);
    QCOMPARE(Module1::toNumber(value), number);
    // An invalid QVariant turns into an empty string here, so the "null" row tests an empty box.
    QLineEdit box(value.toString());
    QCOMPARE(Module1::controlValue(&box), value.isValid() ? number : 0.0);
    // A typed text that is no number has no value at all.
    const bool numeric = QString(QTest::currentDataTag()) != "letters" &&
                         QString(QTest::currentDataTag()) != "empty" &&
                         QString(QTest::currentDataTag()) != "null";
    // Where toNumber() answers 0.0, numericValue() answers nullopt, so a caller can tell a typed 0
    // from "12a" or an empty text.
    QCOMPARE(Module1::numericValue(value.toString()),
             numeric ? std::optional<double>(number) : std::nullopt);
}

void TestModule1::formatDateText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // empty: no date
    // Month and day are padded to two digits and the two-digit year 98 is read as 1998.
    QTest::newRow("short") << "1/5/98"
                           << "01/05/1998";
    QTest::newRow("four-digit year") << "3/7/2006"
                                     << "03/07/2006";
    QTest::newRow("leap day") << "2/29/2004"
                              << "02/29/2004";
    // The year-first form is recognised as well and is turned round to month, day, year.
    QTest::newRow("stored form") << "2003-07-04"
                                 << "07/04/2003";
    QTest::newRow("no date") << "abc"
                             << "";
    // 2005 is not a leap year, so a well-formed text still yields no date.
    QTest::newRow("no such day") << "2/29/2005"
                                 << "";
}

void TestModule1::formatDateText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A missing result is folded into an empty string, which the table uses for "no date".
    QCOMPARE(Module1::formatDateText(text).value_or(QString()), expected);
}

void TestModule1::validateDateField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");  // empty: no box
    const QString advice =
        "Date or Date format is incorrect ! Correct Ex. For 01/05/1998 -> "
        "Enter 010598 or 01/05/98 !";
    // The digits are taken in pairs as month, day and year: 01, 05, 98. The box then shows the
    // full form 01/05/1998.
    QTest::newRow("six digits") << "010598" << 1 << true << "01/05/1998"
                                << "";
    QTest::newRow("with separators") << "01/05/98" << 1 << true << "01/05/1998"
                                     << "";
    QTest::newRow("eight digits") << "01051998" << 1 << true << "01/05/1998"
                                  << "";
    QTest::newRow("blanks around") << "  010598 " << 0 << true << "01/05/1998"
                                   << "";
    QTest::newRow("leap day") << "02/29/2004" << 1 << true << "02/29/2004"
                              << "";
    // Read as 02/29/2005, a day that does not exist. A refused entry is removed from the box, so
    // the text afterwards is empty.
    QTest::newRow("no leap day") << "022905" << 1 << false << "" << advice;
    QTest::newRow("99/99/99 is no date") << "999999" << 1 << false << "" << advice;
    // formatDateText() accepts this same text as 01/05/1998. The field check is stricter, since it
    // expects two digits each for month and day.
    QTest::newRow("one-digit month is read by position") << "1/5/98" << 1 << false << "" << advice;
    // Blanks count as no entry. That passes when the date is not required, and the box is left
    // truly empty.
    QTest::newRow("empty, not required") << "  " << 0 << true << ""
                                         << "";
    QTest::newRow("empty, required") << "" << 1 << false << ""
                                     << "Date required here!";
}

void TestModule1::validateDateField() {
    QFETCH(QString, typed);
    QFETCH(int, required);
    QFETCH(bool, ok);
    QFETCH(QString, after);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QLineEdit box(typed);
    QCOMPARE(Module1::validateDateField(&box, required), ok);
    QCOMPARE(box.text(), after);
    // Comparing the whole list also proves that an accepted entry raises no box and a refused one
    // raises exactly one.
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList({message}));
    QCOMPARE(script.beeps(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        const Dialogs::Call& c = script.calls(Dialogs::CallKind::Message).at(0);
        // A missing required date has a title of its own; the advice about the format appears
        // under the title that init() has set.
        QCOMPARE(c.title, QString(required == 1 && typed.isEmpty() ? "Date Required" : "Tovan"));
        QCOMPARE(c.icon, typed.isEmpty() ? MsgIcon::Warning : MsgIcon::Information);
    }
}

// A DateMaskEdit nobody has typed in must count as empty, just like an empty QLineEdit: accepted
// when the date is optional, refused when it is required.
void TestModule1::blankDateBoxIsEmpty() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    DateMaskEdit box;
    QVERIFY(Module1::validateDateField(&box, 0));
    QVERIFY(!Module1::validateDateField(&box, 1));
    // The single entry comes from the second call, so the optional check before it raised no box.
    QCOMPARE(script.messages(), QStringList({"Date required here!"}));
    // The same box is used again after the refusal, so the checks must leave it ready for typing.
    // The digits 07, 04, 03 become 07/04/2003.
    QTest::keyClicks(&box, "070403");
    QVERIFY2(Module1::validateDateField(&box, 1), qPrintable(box.displayText()));
    QCOMPARE(box.text(), QString("07/04/2003"));
}

// requireField() returns true when the field is blank, the opposite sense of validateDateField(),
// which returns true when the entry is good.
void TestModule1::requireField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("message");
    QTest::newRow("filled") << " SMITH "
                            << "Customer No" << false << "";
    QTest::newRow("blank with label") << "   "
                                      << "Customer No" << true << "Customer No is required ! ";
    // An empty label selects a general message instead of one that begins with the field's name.
    // The blank at the end belongs to both texts.
    QTest::newRow("blank without label") << ""
                                         << "" << true << "Blank not allowed here! ";
}

void TestModule1::requireField() {
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(bool, blank);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QLineEdit box(text);
    QCOMPARE(Module1::requireField(&box, label), blank);
    // The box is trimmed whether or not the field passes, so " SMITH " is left as "SMITH".
    QCOMPARE(box.text(), text.trimmed());
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList({message}));
    if (blank)
        QCOMPARE(script.log().last().icon, MsgIcon::Warning);
}

void TestModule1::errorMessages_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("text");  // empty: beep only
    QTest::addColumn<MsgIcon>("icon");
    QTest::newRow("1") << 1 << "Overflow"
                       << "Error ! Overflow Press OK to Continue ..." << MsgIcon::Warning;
    // The error text is inserted as it is, so an empty one leaves two blanks in a row between "!"
    // and "Press".
    QTest::newRow("1 without a failure") << 1 << ""
                                         << "Error !  Press OK to Continue ..." << MsgIcon::Warning;
    QTest::newRow("2") << 2 << ""
                       << "No record selected !" << MsgIcon::Information;
    QTest::newRow("3") << 3 << "Disk full"
                       << "Error occured! Error Msg: Disk full. Cancel this transaction then "
                          "try again!"
                       << MsgIcon::Critical;
    QTest::newRow("4") << 4 << "Locked"
                       << "Error Msg: Locked Please try again after few seconds.."
                       << MsgIcon::Critical;
    QTest::newRow("5") << 5 << ""
                       << "Cannot display detail information! Source Form is in use!"
                       << MsgIcon::None;
    QTest::newRow("6: the silent warning") << 6 << ""
                                           << "" << MsgIcon::None;
    // A code without a message of its own still beeps, and the error text passed along is not
    // shown.
    QTest::newRow("9") << 9 << "x"
                       << "" << MsgIcon::None;
}

void TestModule1::errorMessages() {
    QFETCH(int, code);
    QFETCH(QString, error);
    QFETCH(QString, text);
    QFETCH(MsgIcon, icon);
    Dialogs::Script script;
    // An answer is supplied only for rows that expect a box; the codes that merely beep have none
    // to answer.
    if (!text.isEmpty())
        script.answer(MsgAnswer::Ok);
    Module1::showErrorMessage(code, error);
    QCOMPARE(script.beeps(), 1);
    // The beep must be the first entry of the log, ahead of the box it announces.
    QCOMPARE(script.log().first().kind, Dialogs::CallKind::Beep);
    QCOMPARE(script.messages(), text.isEmpty() ? QStringList() : QStringList({text}));
    if (!text.isEmpty()) {
        const Dialogs::Call& c = script.log().last();
        QCOMPARE(c.icon, icon);
        QCOMPARE(c.title, QString("Tovan"));
        QCOMPARE(c.buttons, MsgButtons::Ok);
    }
}

// The title is a setting of the running program, not a constant: once it is changed, the next
// message carries it. init() puts the other title back before the next test.
void TestModule1::titleIsTheProgramsSetting() {
    Module1::setMessageTitle(QString::fromLatin1(Module1::kDesktopTitle));
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Module1::showErrorMessage(2);
    QCOMPARE(script.log().last().title, QString("Quillory Dorsk"));
}

void TestModule1::replaceText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence") << "uid asc, uname asc"
                                      << "asc"
                                      << "desc"
                                      << "uid desc, uname desc";
    // Each replacement is followed by a new search from the start, so four blanks shrink to three,
    // two and then one. A single pass over pairs would leave two.
    QTest::newRow("searched again from the start") << "a    b"
                                                   << "  "
                                                   << " "
                                                   << "a b";
    QTest::newRow("none") << "uid"
                          << "desc"
                          << "asc"
                          << "uid";
    // Here searching again from the start would find the blank just written and never end, so the
    // text is gone through once and one blank becomes two.
    QTest::newRow("replacement holding the searched text") << "a b"
                                                           << " "
                                                           << "  "
                                                           << "a  b";
}

void TestModule1::replaceText() {
    QFETCH(QString, text);
    QFETCH(QString, searched);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    // The result is returned and also written back to the argument, and callers may use either, so
    // both are compared.
    QCOMPARE(Module1::replaceText(text, searched, replacement), expected);
    QCOMPARE(text, expected);
}

// Keys are character codes. A key that is let through keeps its code, and a refused one becomes 0;
// Enter (13) and Backspace (8) pass although they are not digits.
void TestModule1::digitsOnly_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("after");
    QTest::newRow("digit") << int('7') << int('7');
    QTest::newRow("Enter") << 13 << 13;
    QTest::newRow("Backspace") << 8 << 8;
    // Sign and decimal point are refused too, so only whole numbers without a sign can be typed.
    QTest::newRow("minus") << int('-') << 0;
    QTest::newRow("point") << int('.') << 0;
    QTest::newRow("letter") << int('a') << 0;
}

void TestModule1::digitsOnly() {
    QFETCH(int, key);
    QFETCH(int, after);
    Module1::digitsOnlyKeyPress(key);
    QCOMPARE(key, after);
}

namespace {

// A value of n characters whose every place shows, so that a cut shows where it was made.
QString counted(int n) {
    QString text;
    // The letters repeat from a to z, so a shorter value is the beginning of a longer one.
    // counted(254) ends in "t" (253 % 26 = 19), and one character more would end in "u".
    for (int i = 0; i < n; ++i)
        text += QChar(u'a' + i % 26);
    return text;
}

}  // namespace

void TestModule1::readIniValue_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");  // written under [DunMessage] DunMessage
    QTest::addColumn<QString>("read");
    // Section and key are found regardless of case: the file holds DunMessage for both.
    QTest::newRow("short value, names in another case") << "dunmessage"
                                                        << "DUNMESSAGE"
                                                        << "/data/tovandata.tdb"
                                                        << "/data/tovandata.tdb";
    QTest::newRow("missing key") << "DunMessage"
                                 << "Backup"
                                 << "x"
                                 << "";
    QTest::newRow("missing section") << "Access"
                                     << "DunMessage"
                                     << "x"
                                     << "";
    // 254 is the longest value returned whole. This row and the next stand on either side of that
    // limit, and a longer value is cut without any error.
    QTest::newRow("254 characters whole") << "DunMessage"
                                          << "DunMessage" << counted(254) << counted(254);
    QTest::newRow("255 characters: the first 254") << "DunMessage"
                                                   << "DunMessage" << counted(255) << counted(254);
    QTest::newRow("300 characters: the first 254") << "DunMessage"
                                                   << "DunMessage" << counted(300) << counted(254);
}

void TestModule1::readIniValue() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, read);
    // Each row gets a new folder, removed when the test returns, so the first read below really
    // meets no file.
    QTemporaryDir dir;
    const QString path = dir.filePath("veskacc.ini");
    QCOMPARE(Module1::readIniValue(section, key, path), QString());  // no file
    // Creates the file. The row's own section and key are used only for reading, which is how the
    // missing ones are tested.
    QVERIFY(IniFile::write(path, "DunMessage", "DunMessage", stored));
    QCOMPARE(Module1::readIniValue(section, key, path), read);
}

void TestModule1::appPathEndsWithSeparator() {
    const QString path = Module1::getAppPath();
    QVERIFY(path.endsWith(u'/'));
    QVERIFY(!path.endsWith(QStringLiteral("//")));
    // applicationDirPath() ends without a separator, so callers can append a file name directly to
    // the result of getAppPath().
    QCOMPARE(path, QCoreApplication::applicationDirPath() + u'/');
}

void TestModule1::nullToEmpty() {
    QCOMPARE(Module1::nullToEmpty(QVariant()), QString());
    // This null has a type, unlike the invalid QVariant above; both must give an empty string.
    QCOMPARE(Module1::nullToEmpty(QVariant(QMetaType::fromType<QString>())), QString());
    QCOMPARE(Module1::nullToEmpty(QVariant(42)), QString("42"));
    QCOMPARE(Module1::nullToEmpty(QVariant("SMITH")), QString("SMITH"));
}

void TestModule1::gridWidths() {
    FieldList fields;
    // The names run from col_width01 to col_width20, the number padded to two digits.
    for (int i = 1; i <= 20; ++i)
        fields.append(
            {QStringLiteral("col_width%1").arg(i, 2, 10, QLatin1Char('0')), FieldType::Text, 10});
    Recordset row = Recordset::inMemory(fields);
    row.addNew();
    row.setValue(u"col_width01", "1500");
    row.setValue(u"col_width02", "-1");
    row.setValue(u"col_width03", "");
    row.setValue(u"col_width04", "0");
    // Stores the row begun by addNew(); the values set before it are what the widths are read
    // from.
    row.update();
    const auto widths = Module1::storedGridWidths(row);
    QCOMPARE(widths.size(), 20);
    // Stored widths are divided by 1000, so "1500" gives 1.5.
    QCOMPARE(widths.at(0), std::optional<double>(1.5));
    // A negative or empty value means that no width is stored, while 0 below is a real width and
    // must not be taken for a missing one.
    QCOMPARE(widths.at(1), std::nullopt);
    QCOMPARE(widths.at(2), std::nullopt);
    QCOMPARE(widths.at(3), std::optional<double>(0.0));
    QCOMPARE(widths.at(19), std::nullopt);  // null
    // A blank recordset still gives twenty entries, all without a width, so callers can index by
    // column without checking the size.
    QCOMPARE(Module1::storedGridWidths(Recordset::blank()).count(std::nullopt), 20);
}

QTEST_MAIN(TestModule1)
#include "tst_module1.moc"
