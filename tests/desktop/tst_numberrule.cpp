/*
 * Checks the number rule of edit boxes at three levels: the text functions called directly, a
 * marked box that is typed into or pasted into, and the check that runs before a save. Most slots
 * are driven by a table, and their bodies run once per row. Each row starts from the amount format
 * that init() puts in the global Module1::gAmountFormat, which the limits of an amount depend on.
 * Tests on a box build a BareBox and declare a Dialogs::Script ahead of it, so that messages
 * raised by the box are collected and can be compared.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "common/Module1.h"
#include "desktop/NumberBoxes.h"
#include "tests/desktop/NumberBoxTexts.h"
#include "ui/Dialogs.h"

// The one rule of the number boxes, on boxes of their own: which texts are numbers a box's field
// keeps exactly, what its key filter lets through, what a paste puts in or refuses whole, and
// what the save's check leaves for the form to store. Under the two-decimal amount format.
class TestNumberRule : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test does not run a slot ending in _data as a test. It calls it to fill the table for the
    // slot of the same name without the suffix, so the two must be renamed together.
    void numberTexts_data();
    void numberTexts();
    void ruleChecks_data();
    void ruleChecks();
    void typedByKind_data();
    void typedByKind();
    void pastedByKind_data();
    void pastedByKind();
    void menuPasteAndDrop();
    void settledBeforeStored_data();
    void settledBeforeStored();
};

// Lets a NumberKind travel in a QVariant, as addColumn<NumberKind>() and QFETCH need. The macro
// has to stand outside any namespace and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(desk::NumberKind)

namespace {

using desk::NumberCheck;
using desk::NumberFlag;
using desk::NumberFlags;
using desk::NumberKind;
using namespace numbertexts;

// A box of its own, marked with kind and flags, named "Box" in its refusals.
struct BareBox {
    // A maxLength of 0 leaves QLineEdit's own default length. Otherwise the length is set before
    // the box is marked, so the marking already finds it in place.
    BareBox(NumberKind kind, NumberFlags flags, int maxLength) {
        // The window owns the box through Qt's parent link and deletes it when the BareBox goes.
        // The plain pointer must not be deleted as well.
        box = new QLineEdit(&window);
        if (maxLength > 0)
            box->setMaxLength(maxLength);
        desk::markNumberBox(box, kind, flags, QStringLiteral("Box"));
        window.show();
        // Focus is asked for after show(), because a widget that is not visible gets the focus
        // only once it is shown.
        box->setFocus();
    }
    QWidget window;
    QLineEdit* box;
};

}  // namespace

// Qt Test calls init() before each table row, not once per slot, so a row can change the formats
// without touching the next one.
void TestNumberRule::init() {
    // The refusals that speak of "at most 2 digits after the decimal point" rest on this format.
    // Another number of decimals here would change which amounts pass in the tables below.
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Module1::gUnitCostFormat.clear();
}

void TestNumberRule::cleanup() {
    // Also drops the format that settledBeforeStored() puts in for its own row.
    Module1::gAmountFormat.clear();
}

// --- the texts that are numbers ----------------------------------------------------------------

void TestNumberRule::numberTexts_data() {
    // These rows test the form of a text alone. isNumberText() gets neither kind nor flags, so a
    // minus passes and there is no digit limit. An empty text counts as a number.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("plain") << "12.5" << true;
    QTest::newRow("shown zero") << ".00" << true;
    QTest::newRow("negative, grouped") << "-1,234.50" << true;
    QTest::newRow("blanks around") << " 7 " << true;
    QTest::newRow("letters after") << "12.5abc" << false;
    QTest::newRow("minus alone") << "-" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("comma after the point") << "1.2,5" << false;
    QTest::newRow("exponent") << "1e5" << false;
    QTest::newRow("minus inside") << "1-2" << false;
    // A comma has to stand before a full group of three digits, with one to three digits in the
    // first group and no zero leading it. So 1,234,567 passes, while 1,2,3 and 1234,567 and 0,123
    // do not.
    QTest::newRow("commas not in groups of three") << "1,2,3" << false;
    QTest::newRow("group cut short") << "1,23" << false;
    QTest::newRow("group too long") << "1234,567" << false;
    QTest::newRow("grouped zero") << "0,123" << false;
    QTest::newRow("grouped") << "1,234,567" << true;
}

void TestNumberRule::numberTexts() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(desk::isNumberText(text), number);
}

// --- the rule: a number its field keeps exactly -----------------------------------------------

void TestNumberRule::ruleChecks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<NumberKind>("kind");
    // The flags travel as an int because NumberKind is the one type declared for the table here.
    // The body turns them back into NumberFlags.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("message");  // empty: the text is a number the box keeps
    const int negative = int(NumberFlag::Negative);
    const QString notNumber = QStringLiteral("Box must be a number.");
    const QString moneyWhole =
        QStringLiteral("Box must be a number of at most 14 digits before the decimal point.");
    const QString doubleWhole =
        QStringLiteral("Box must be a number of at most 15 digits before the decimal point.");
    // Keeps the values in the order of the addColumn() calls. Qt Test checks the type of each
    // streamed value against its column at run time and stops on a mismatch.
    auto row = [](const char* name, const QString& text, NumberKind kind, int flags,
                  const QString& message) {
        QTest::newRow(name) << text << kind << flags << message;
    };
    row("empty", "", NumberKind::Amount, 0, "");
    row("blanks around", " 7 ", NumberKind::Amount, 0, "");
    row("shown zero", ".00", NumberKind::Amount, 0, "");
    row("point last", "12.", NumberKind::Amount, 0, "");
    row("grouped, negative", "-1,234,567.50", NumberKind::Amount, negative, "");
    row("commas not in groups", "1,2,3", NumberKind::Amount, negative, notNumber);
    row("group cut short", "1,23", NumberKind::Amount, 0, notNumber);
    row("first group too long", "1234,567", NumberKind::Amount, 0, notNumber);
    row("grouped zero", "0,123", NumberKind::Amount, 0, notNumber);
    row("comma first", ",123", NumberKind::Amount, 0, notNumber);
    row("two commas", "1,,234", NumberKind::Amount, 0, notNumber);
    row("comma after the point", "1,234.5,6", NumberKind::Amount, 0, notNumber);
    row("grouped rate reads alike", "1,234", NumberKind::Rate, 0, "");
    row("two points", "12.345.67", NumberKind::Amount, 0, notNumber);
    row("exponent", "1e308", NumberKind::Rate, 0, notNumber);
    row("plus", "+5", NumberKind::Amount, 0, notNumber);
    row("dollar", "$5", NumberKind::Amount, 0, notNumber);
    row("minus last", "5-", NumberKind::Amount, negative, notNumber);
    row("blank inside", "1 234", NumberKind::Amount, 0, notNumber);
    row("point alone", ".", NumberKind::Amount, 0, notNumber);
    row("minus alone", "-", NumberKind::Amount, negative, notNumber);
    row("minus point", "-.", NumberKind::Amount, negative, notNumber);
    // With negatives allowed a minus zero is kept. Without the flag the same text is refused a few
    // rows down: the sign decides, not the value, which is zero both times.
    row("minus zero", "-0", NumberKind::Amount, negative, "");
    row("minus zero, cents", "-0.00", NumberKind::Amount, negative, "");
    row("minus zero unsigned", "-0", NumberKind::Amount, 0,
        QStringLiteral("Box must not be negative."));
    row("negative cost", "-5", NumberKind::UnitCost, 0,
        QStringLiteral("Box must not be negative."));
    // Money keeps every amount of 14 whole digits; a double 15 significant digits.
    row("fourteen digits", QString(14, u'9'), NumberKind::Amount, 0, "");
    row("fifteen nines of money", QString(15, u'9'), NumberKind::Amount, 0, moneyWhole);
    row("twenty nines", kTwentyNines, NumberKind::Amount, 0, moneyWhole);
    row("400 nines", kManyNines, NumberKind::Amount, negative, moneyWhole);
    row("sixteen digits and cents", kLong, NumberKind::Amount, 0, moneyWhole);
    row("fifteen digits of quantity", QString(15, u'9'), NumberKind::Quantity, 0, "");
    row("sixteen digits of quantity", "1234567890123456", NumberKind::Quantity, 0, doubleWhole);
    // 14 digits before the point and 1 after make 15, which is just kept. One more decimal, as in
    // the next row, makes 16. That row is refused for its digits in all, since its 14 whole digits
    // and its two decimals are each within their own limits.
    row("fifteen significant", "12345678901234.5", NumberKind::Amount, 0, "");
    row("sixteen significant", "12345678901234.56", NumberKind::Amount, 0,
        QStringLiteral("Box must be a number of at most 15 digits."));
    row("sixteen decimals", "0.1234567890123456", NumberKind::Quantity, 0,
        QStringLiteral("Box must be a number of at most 15 digits."));
    // Written with 16 digits, yet kept: the zeros in front of the 1 do not count as significant,
    // which leaves one digit.
    row("small quantity", "0.000000000000001", NumberKind::Quantity, 0, "");
    // The amount format shows two decimals: no more are kept, unless the box rounds them.
    row("three decimals", "12.345", NumberKind::Amount, 0,
        QStringLiteral("Box must be a number of at most 2 digits after the decimal point."));
    // Zeros at the end do not count as decimals, but taking the zero off 12.3450 still leaves
    // three. The 1.5000 below comes down to one decimal and passes.
    row("three decimals, trailing zero", "12.3450", NumberKind::Amount, 0,
        QStringLiteral("Box must be a number of at most 2 digits after the decimal point."));
    row("trailing zeros", "1.5000", NumberKind::Amount, 0, "");
    // Kept to the cent: the amount format's decimals (those beyond the cent, in a format of
    // three or four, are rounded).
    row("three decimals kept to the cent", "12.345", NumberKind::Amount, int(NumberFlag::Cents),
        QStringLiteral("Box must be a number of at most 2 digits after the decimal point."));
    row("cents kept to the cent", "12.34", NumberKind::Amount, int(NumberFlag::Cents), "");
    row("three decimals of a rate", "7.125", NumberKind::Rate, 0, "");
    // The same two-decimal format is in force, but LineEntry lifts its limit, so four decimals
    // pass here where a plain amount is refused at three.
    row("decimals of a line's amount", "1.2345", NumberKind::Amount, int(NumberFlag::LineEntry),
        "");
    // Whole numbers: digits only, nine of them fit the 32-bit field.
    row("whole with a point", "12.5", NumberKind::Whole, 0, notNumber);
    row("whole, point and zero", "12.0", NumberKind::Whole, 0, notNumber);
    row("nine digits", "123456789", NumberKind::Whole, 0, "");
    // The limit counts digits, not value. 1234567890 would itself fit a signed 32-bit integer, but
    // other numbers of ten digits, such as 9999999999, would not.
    row("ten digits", "1234567890", NumberKind::Whole, 0,
        QStringLiteral("Box must be a whole number of at most 9 digits."));
}

void TestNumberRule::ruleChecks() {
    QFETCH(QString, text);
    QFETCH(NumberKind, kind);
    QFETCH(int, flags);
    QFETCH(QString, message);
    // The same limits go to the check and to the wording of the refusal, so the digit count named
    // in the message is the one that was applied.
    const desk::NumberLimits limits = desk::numberLimits(kind, NumberFlags(flags));
    const NumberCheck check = desk::checkNumberText(text, limits);
    QCOMPARE(desk::numberRefusal(QStringLiteral("Box"), check, limits), message);
    // Ties the result code to the message both ways: a refusal must have words, and an accepted
    // number must have none.
    QCOMPARE(check == NumberCheck::Number, message.isEmpty());
}

// --- what a box takes as it is typed, and as it is pasted --------------------------------------

void TestNumberRule::typedByKind_data() {
    QTest::addColumn<NumberKind>("kind");
    QTest::addColumn<int>("flags");
    // The length limits digits by what the box can show once formatted. In the row with 15, a
    // minus, nine digits, two commas, a point and two decimals fill all 15 characters, so typing
    // stops at nine digits.
    QTest::addColumn<int>("maxLength");  // 0: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const int negative = int(NumberFlag::Negative);
    auto row = [](const char* name, NumberKind kind, int flags, int maxLength, const QString& typed,
                  const QString& shown) {
        QTest::newRow(name) << kind << flags << maxLength << typed << shown;
    };
    // The filter judges key by key. The second comma is dropped because a single digit follows the
    // first, and the 3 then still fits. The result 1,23 is an unfinished group that may stand
    // while typing, though as a finished text it is refused.
    row("groups of three", NumberKind::Amount, negative, 0, "1,2,3", "1,23");
    row("a group too long", NumberKind::Amount, 0, 0, "1234,5", "12345");
    row("grouped, decimals", NumberKind::Amount, 0, 0, "1,234,567.891", "1,234,567.89");
    // The 5 would be a third decimal, the second point is one too many, and 6 and 7 again come
    // after two decimals, so 12.34 remains. The rate below has no such limit on decimals and loses
    // just the second point.
    row("two points, amount", NumberKind::Amount, 0, 0, "12.345.67", "12.34");
    row("two points, kept to the cent", NumberKind::Amount, int(NumberFlag::Cents), 0, "12.345.67",
        "12.34");
    row("two points, rate", NumberKind::Rate, 0, 0, "12.345.67", "12.34567");
    row("two points, quantity", NumberKind::Quantity, 0, 0, "12.345.67", "12.34567");
    // A whole number takes no point at all, so both are dropped and the digits close up to
    // 1234567.
    row("two points, whole", NumberKind::Whole, 0, 0, "12.345.67", "1234567");
    row("twenty nines, amount", NumberKind::Amount, 0, 0, kTwentyNines, QString(14, u'9'));
    row("400 nines, amount", NumberKind::Amount, 0, 0, kManyNines, QString(14, u'9'));
    row("twenty nines, quantity", NumberKind::Quantity, 0, 0, kTwentyNines, QString(15, u'9'));
    row("twenty nines, whole", NumberKind::Whole, 0, 0, kTwentyNines, QString(9, u'9'));
    // A box of 15 characters shows -999,999,999.00 at most.
    row("twenty nines, short box", NumberKind::Amount, negative, 15, kTwentyNines,
        QString(9, u'9'));
    // The amount stops at 14 whole digits and has room for one decimal, 15 digits in all. The
    // quantity spends its 15 before the point, so the point is taken and no digit after it.
    row("sixteen digits, amount", NumberKind::Amount, 0, 0, kLong, "12345678901234.7");
    row("sixteen digits, quantity", NumberKind::Quantity, 0, 0, kLong, "123456789012345.");
    row("sixteen digits, whole", NumberKind::Whole, 0, 0, kLong, "123456789");
    // Dropping the e joins the digits to 1308. A paste of the same text is refused instead, since
    // there the text is judged as a whole.
    row("exponent", NumberKind::Rate, 0, 0, "1e308", "1308");
    row("minus zero", NumberKind::Amount, negative, 0, "-0", "-0");
    row("minus zero unsigned", NumberKind::Amount, 0, 0, "-0", "0");
    // A lone point or minus may be the start of a number, so the filter lets it stand where the
    // kind and flags allow that character.
    row("point alone", NumberKind::Amount, 0, 0, ".", ".");
    row("point alone, whole", NumberKind::Whole, 0, 0, ".", "");
    row("minus alone", NumberKind::Amount, negative, 0, "-", "-");
    row("minus alone unsigned", NumberKind::Quantity, 0, 0, "-", "");
}

void TestNumberRule::typedByKind() {
    QFETCH(NumberKind, kind);
    QFETCH(int, flags);
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Dialogs::Script script;
    BareBox b(kind, NumberFlags(flags), maxLength);
    // Each character goes to the box as a key press of its own, so the filter sees the text grow.
    // Keys it rejects must vanish silently, hence the empty message list below.
    QTest::keyClicks(b.box, typed);
    QCOMPARE(b.box->text(), shown);
    QCOMPARE(script.messages(), QStringList());
}

void TestNumberRule::pastedByKind_data() {
    QTest::addColumn<NumberKind>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("maxLength");  // 0: none
    // A refused paste leaves the box as it was, so in those rows "after" repeats "before".
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    const int negative = int(NumberFlag::Negative);
    const QString notNumber = QStringLiteral("Box must be a number.");
    const QString moneyWhole =
        QStringLiteral("Box must be a number of at most 14 digits before the decimal point.");
    auto row = [](const char* name, NumberKind kind, int flags, int maxLength,
                  const QString& before, const QString& pasted, const QString& after,
                  const QString& message) {
        QTest::newRow(name) << kind << flags << maxLength << before << pasted << after << message;
    };
    row("groups of three", NumberKind::Amount, negative, 15, "", "1,2,3", "", notNumber);
    row("two points", NumberKind::Amount, 0, 0, "", "12.345.67", "", notNumber);
    row("twenty nines", NumberKind::Amount, 0, 0, "", kTwentyNines, "", moneyWhole);
    row("400 nines", NumberKind::Amount, 0, 0, "", kManyNines, "", moneyWhole);
    row("sixteen digits", NumberKind::Amount, 0, 0, "", kLong, "", moneyWhole);
    row("exponent", NumberKind::Rate, 0, 0, "", "1e308", "", notNumber);
    row("minus zero", NumberKind::Amount, negative, 0, "", "-0", "-0", "");
    row("minus zero unsigned", NumberKind::Amount, 0, 0, "", "-0", "",
        QStringLiteral("Box must not be negative."));
    row("point alone", NumberKind::Amount, 0, 0, "", ".", "", notNumber);
    row("minus alone", NumberKind::Amount, negative, 0, "", "-", "", notNumber);
    row("letters", NumberKind::Quantity, 0, 0, "5", "abc", "5", notNumber);
    // Longer than the box: refused whole, never cut to what fits.
    row("longer than the box", NumberKind::Amount, 0, 10, "", "00000000001", "",
        QStringLiteral("Box must be a number of at most 10 characters."));
    // The length is taken of the text the paste would produce: 123 and 4567 make seven characters
    // against six. The box keeps 123 rather than gaining the three digits that would fit.
    row("onto a text, longer than the box", NumberKind::Quantity, 0, 6, "123", "4567", "123",
        QStringLiteral("Box must be a number of at most 6 characters."));
    row("three decimals", NumberKind::Amount, 0, 0, "", "12.345", "",
        QStringLiteral("Box must be a number of at most 2 digits after the decimal point."));
    // Taken whole.
    row("grouped", NumberKind::Amount, 0, 0, "", "1,234.50", "1,234.50", "");
    // Blanks and the line end around the number are taken off before it goes into the box.
    row("blanks and a line end around", NumberKind::Amount, 0, 0, "", " 12.5\n", "12.5", "");
    // The rule judges the joined text. setText() leaves the cursor at the end, so 12 and 3.5
    // become 123.5.
    row("after the text", NumberKind::Amount, 0, 0, "12", "3.5", "123.5", "");
    row("three decimals of a rate", NumberKind::Rate, 0, 0, "", "7.125", "7.125", "");
}

void TestNumberRule::pastedByKind() {
    QFETCH(NumberKind, kind);
    QFETCH(int, flags);
    QFETCH(int, maxLength);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(QString, message);
    Dialogs::Script script;
    // Set up before the paste, because a refusal opens a message box that has to be acknowledged
    // for the test to go on.
    script.acknowledgeOkBoxes();
    BareBox b(kind, NumberFlags(flags), maxLength);
    b.box->setText(before);
    paste(b.box, pasted);
    QCOMPARE(b.box->text(), after);
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

// The box's own menu pastes through the same rule; text dropped on it is not taken.
void TestNumberRule::menuPasteAndDrop() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    BareBox b(NumberKind::Amount, {}, 0);
    // Drops are switched off on the widget itself, so no drop event has to be simulated.
    QVERIFY(!b.box->acceptDrops());
    auto pasteByMenu = [&](const QString& text) {
        // The clipboard is filled before the menu is built: QLineEdit disables Paste when there is
        // no text to paste, and triggering a disabled action does nothing.
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                b.box->mapToGlobal(QPoint(2, 2)));
        // sendEvent() returns after the box has handled the event, so the menu has to be open
        // without blocking by the time it is looked for below.
        QApplication::sendEvent(b.box, &event);
        QMenu* menu = nullptr;
        // The menu of the earlier call may still be a child of the box, waiting to be deleted.
        // Being visible singles out the one just opened.
        for (QMenu* m : b.box->findChildren<QMenu*>())
            if (m->isVisible())
                menu = m;
        QVERIFY(menu);
        QAction* pasteAction = nullptr;
        // Matched by the start of the translated text, since the action's text can also carry the
        // shortcut after it.
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                pasteAction = a;
        QVERIFY(pasteAction);
        pasteAction->trigger();
        menu->close();
    };
    pasteByMenu(QStringLiteral("1,2,3"));
    QCOMPARE(b.box->text(), QString());
    QCOMPARE(script.messages(), QStringList{"Box must be a number."});
    pasteByMenu(QStringLiteral("1,234.5"));
    QCOMPARE(b.box->text(), QStringLiteral("1,234.5"));
}

// What the save's check leaves in a box that holds a number: the number its form then stores.
void TestNumberRule::settledBeforeStored_data() {
    QTest::addColumn<QString>("amountFormat");
    QTest::addColumn<NumberKind>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("settled");
    const QString two = QStringLiteral("###,###.00");
    // This format shows up to three decimals, so the rows using it can tell rounding to the cent
    // from rounding to the format.
    const QString three = QStringLiteral("###,###.00#");
    const int cents = int(NumberFlag::Cents);
    const int negative = int(NumberFlag::Negative);
    auto row = [](const char* name, const QString& format, NumberKind kind, int flags,
                  const QString& text, const QString& settled) {
        QTest::newRow(name) << format << kind << flags << text << settled;
    };
    // The decimals a format rounds, rounded half away from zero on the digits as typed.
    row("cents of three decimals", three, NumberKind::Amount, cents, "12.345", "12.35");
    row("cents of three decimals, negative", three, NumberKind::Amount, cents | negative,
        "-1,234.565", "-1,234.57");
    // Rounding leaves zero, and the minus goes with it. The rounded text is written the way the
    // format shows zero, without a digit before the point.
    row("cents rounding to zero", three, NumberKind::Amount, cents | negative, "-0.004", ".00");
    row("rate", two, NumberKind::Rate, 0, "7.125", "7.13");
    // As a double, 1.005 is slightly less than 1.005, so rounding the binary value would give
    // 1.00. The expected 1.01 comes from rounding the decimal digits.
    row("rate, half a cent in binary", two, NumberKind::Rate, 0, "1.005", "1.01");
    // What the format shows already stays as typed.
    row("rate of two decimals", two, NumberKind::Rate, 0, "7.1", "7.1");
    row("amount", three, NumberKind::Amount, 0, "12.345", "12.345");
    // A quantity is not held to the amount format, so its five decimals stay.
    row("quantity", two, NumberKind::Quantity, 0, "12.34567", "12.34567");
    // A minus zero shows without its minus.
    row("minus zero", two, NumberKind::Amount, negative, "-0", "0");
    // Just the minus is taken off; the digits stay as typed and are not put into a format.
    row("minus zero of a quantity", two, NumberKind::Quantity, negative, "-0.0", "0.0");
}

void TestNumberRule::settledBeforeStored() {
    QFETCH(QString, amountFormat);
    QFETCH(NumberKind, kind);
    QFETCH(int, flags);
    QFETCH(QString, text);
    QFETCH(QString, settled);
    // Replaces the format from init() before the box is marked and checked, so both work under the
    // row's own format.
    Module1::gAmountFormat = amountFormat;
    Dialogs::Script script;
    BareBox b(kind, NumberFlags(flags), 0);
    // setText() sends no keys, so the filter has no say and the check meets the row's text
    // unchanged.
    b.box->setText(text);
    // Takes the window, not the box, and finds the marked boxes in it. Besides its answer it
    // rewrites their texts, which is what the next comparison looks at.
    QVERIFY(desk::numberBoxesValid(&b.window));
    QCOMPARE(b.box->text(), settled);
    QCOMPARE(script.messages(), QStringList());
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestNumberRule)
#include "tst_numberrule.moc"
