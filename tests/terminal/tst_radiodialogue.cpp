// The terminal dialogue on the company database: dispatch, item entry, customer, stock display
// and price check, save and void.
#include <QFile>
#include <QTest>

#include "../support/EarlierItemTable.h"
#include "RadioDialogueFixture.h"
#include "base/Clock.h"
#include "server/forms/MasterForms.h"
#include "terminal/common/QueueFiles.h"
#include "terminal/radio/TerminalScreens.h"

using namespace Qt::StringLiterals;

namespace {
const QString kEnd = QString(QChar(5));
const QString kYes = QString(QChar(0));
const QString kCustomerKey = QString(QChar(1));

// One cell of an item as the item form hands it to the item posting.
void addItemCell(Recordset& rec, const QString& uid, int type, const QString& row,
                 const QString& col, int seq, const QString& upc) {
    forms::addRow(
        rec, {{u"uid"_s, uid},
              {u"uname"_s, u"Item "_s + uid},
              {u"itemtype"_s, type},
              {u"matrixtype"_s, type == 2 ? u"m"_s : u"nm"_s},
              {u"matrixseq"_s, seq},
              {u"price"_s, 4.5},
              {u"um"_s, u"EA"_s},
              {u"taxable"_s, u"1"_s},
              {u"style"_s, type == 2 ? uid : QString()},
              {u"itemrow"_s, row},
              {u"itemcol"_s, col},
              {u"colnum"_s, seq + 1},
              {u"upcno"_s, upc},
              {u"uidcopy"_s,
               type == 2 ? uid + u"|000"_s + QString::number(seq) + u'|' + row + u'|' + col : uid},
              {u"inputdate"_s, QDate(2024, 3, 1)},
              {u"inputby"_s, u"ANN"_s},
              {u"addedinshow"_s, false}});
}
}  // namespace

class TestRadioDialogue : public QObject {
    Q_OBJECT

private slots:
    void init() { Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30))); }
    void cleanup() { Clock::setForTesting(std::nullopt); }

    void sequenceDigit();
    void saveQuestionAgain();
    void answerAfterLogOut();
    void customerKeyWithoutLogin();
    void terminalSevenIgnored();
    void itemEntry_data();
    void itemEntry();
    void codeByUpcFirst();
    void unknownCodeBlanksTheItem();
    void itemWithoutStockFigures();
    void itemsOfTheItemForm_data();
    void itemsOfTheItemForm();
    void orderFileNotWritable();
    void resume();
    void customerLookup();
    void longName();
    void customerFileNotWritable();
    void storeQuantities();
    void priceCheck();
    void priceTexts_data();
    void priceTexts();
    void priceCheckTwiceBackToTheOrder();
    void saveNeedsBothFiles();
    void statusTellsFailuresWhileTheyLast();
    void voidMovesWhatItCan();
};

void TestRadioDialogue::sequenceDigit() {
    RadioDialogueFixture f;
    f.dialogue->Login(3);
    QCOMPARE(f.sent.size(), 1);
    QCOMPARE(f.sent[0].command, u"HNT01"_s);
    QCOMPARE(f.sent[0].promptId, u"."_s);
    QCOMPARE(f.last(), screens::startMenu(u"0"_s));
    // The first D flips the digit: the customer prompt starts with "1".
    f.dialogue->IncomingData(3, u"1"_s, u"D"_s, u"."_s);
    QCOMPARE(f.sent.size(), 2);
    QCOMPARE(f.last(), screens::customerPrompt(u"1"_s));
    QCOMPARE(f.sent.last().promptId, u"."_s);
    QCOMPARE(f.code(3), 47);
    // The same D again: no flip, dispatched at 47 (an unknown customer: the padded prompt).
    f.dialogue->IncomingData(3, u"1"_s, u"D"_s, u"."_s);
    QCOMPARE(f.slot(3).seq, u"1"_s);
    QCOMPARE(f.last(), screens::paddedCustomerPrompt(u"1"_s));
    // A P record flips the digit and sends nothing.
    const int before = int(f.sent.size());
    f.dialogue->IncomingData(3, {}, u"P"_s, u"/"_s);
    QCOMPARE(f.slot(3).seq, u"0"_s);
    QCOMPARE(f.sent.size(), before);
}

void TestRadioDialogue::saveQuestionAgain() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.toItems(1, u"C100"_s);
    f.say(1, kEnd);
    QCOMPARE(f.code(1), 42);
    f.say(1, u"Y"_s);
    QCOMPARE(f.code(1), 42);
    QVERIFY(f.last().endsWith(
        u"@C0@1SAVE ORDER NOW ? @2ENTER(YES) / .(NO)@3 @4   SELECTION --> @P418"_s));
    QCOMPARE(f.sent.last().promptId, u"*"_s);
}

void TestRadioDialogue::answerAfterLogOut() {
    RadioDialogueFixture f;
    f.dialogue->Login(2);
    f.say(2, u"1"_s);
    QCOMPARE(f.code(2), 47);
    f.dialogue->LogOut(2);
    f.say(2, u"NOBODY"_s);
    QCOMPARE(f.last(), screens::paddedCustomerPrompt(f.slot(2).seq));
    QCOMPARE(f.code(2), 47);
}

void TestRadioDialogue::customerKeyWithoutLogin() {
    RadioDialogueFixture f;
    f.dialogue->IncomingData(4, kCustomerKey, u"D"_s, u"x"_s);
    QCOMPARE(f.sent.size(), 1);
    QCOMPARE(f.last(), screens::paddedCustomerPrompt(QString()));
    QVERIFY(f.last().startsWith(u"@C0"_s));
    // Other answers before a log-in get nothing.
    RadioDialogueFixture g;
    g.dialogue->IncomingData(4, u"C100"_s, u"D"_s, u"x"_s);
    QVERIFY(g.sent.isEmpty());
}

void TestRadioDialogue::terminalSevenIgnored() {
    RadioDialogueFixture f;
    f.dialogue->Login(7);
    f.dialogue->IncomingData(7, kCustomerKey, u"D"_s, u"."_s);
    f.dialogue->Login(-1);
    QVERIFY(f.sent.isEmpty());
}

void TestRadioDialogue::itemEntry_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("lastQuantity");  // of the item scan screen before the end key
    QTest::newRow("A 3, B takes 3") << QStringList{u"A1000"_s, u"3"_s, u"B2000"_s}
                                    << QStringList{u"A1000\t3"_s, u"B2000\t3"_s} << u"3"_s;
    QTest::newRow("same item twice")
        << QStringList{u"A1000"_s, u"3"_s, u"A1000"_s, u"4"_s, u"A1000"_s}
        << QStringList{u"A1000\t4"_s} << u"4"_s;
    QTest::newRow("A B A") << QStringList{u"A1000"_s, u"2"_s, u"B2000"_s, u"A1000"_s}
                           << QStringList{u"A1000\t2"_s, u"B2000\t2"_s, u"A1000\t2"_s} << u"2"_s;
    QTest::newRow("blank and 7") << QStringList{u"A1000"_s, u" 7"_s} << QStringList{u"A1000\t 7"_s}
                                 << u" 7"_s;
    QTest::newRow("minus 2") << QStringList{u"A1000"_s, u"-2"_s} << QStringList{u"A1000\t-2"_s}
                             << u"-2"_s;
    QTest::newRow("1234 is a quantity")
        << QStringList{u"A1000"_s, u"1234"_s} << QStringList{u"A1000\t1234"_s} << u"1234"_s;
    QTest::newRow("quantity before any item")
        << QStringList{u"5"_s, u"A1000"_s} << QStringList{} << QString();
    QTest::newRow("no quantity: dropped")
        << QStringList{u"A1000"_s, u"B2000"_s} << QStringList{} << QString();
    QTest::newRow("three letters redraw")
        << QStringList{u"A1000"_s, u"6"_s, u"ABC"_s} << QStringList{u"A1000\t6"_s} << u"6"_s;
    QTest::newRow("1.5 and blanks")
        << QStringList{u"A1000"_s, u" 1.5 "_s} << QStringList{u"A1000\t 1.5 "_s} << u" 1.5 "_s;
}

void TestRadioDialogue::itemEntry() {
    QFETCH(QStringList, answers);
    QFETCH(QStringList, lines);
    QFETCH(QString, lastQuantity);
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.item(u"B2000"_s, u"Bananas"_s, u"0002"_s);
    f.toItems(3, u"C100"_s);
    for (const QString& a : answers) {
        f.say(3, a);
        QCOMPARE(f.code(3), 2);
    }
    QVERIFY2(f.last().contains(u"@3"_s + screens::padField(lastQuantity, 11, true) + u"QTY: "_s),
             qPrintable(f.last()));
    QVERIFY(f.last().endsWith(u"@4[END] Done/Exit@P315"_s));
    f.say(3, kEnd);
    QCOMPARE(f.code(3), 42);
    QCOMPARE(f.orderLines(3), lines);
    // An empty answer at the item scan sends nothing.
    f.toItems(4, u"C100"_s);
    const int before = int(f.sent.size());
    f.say(4, QString());
    f.dialogue->takeItemAnswer(4, QString());
    QCOMPARE(f.sent.size(), before);
}

void TestRadioDialogue::codeByUpcFirst() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"X1"_s, u"By its code"_s, u"12345"_s);
    f.item(u"12345"_s, u"By its number"_s, u"9999"_s);
    f.item(u"Y7"_s, u"Number only"_s, u"0007"_s);
    f.toItems(1, u"C100"_s);
    f.say(1, u"12345"_s);
    QCOMPARE(f.slot(1).item, u"X1"_s);
    QVERIFY(f.last().contains(u"@2By its code         @3"_s));
    f.say(1, u"Y7"_s);  // too short for a code: the screen comes back
    QCOMPARE(f.slot(1).item, u"X1"_s);
    f.item(u"Y7000"_s, u"Number only"_s, u"0008"_s);
    f.say(1, u"Y7000"_s);
    QCOMPARE(f.slot(1).item, u"Y7000"_s);
}

void TestRadioDialogue::unknownCodeBlanksTheItem() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.toItems(1, u"C100"_s);
    f.say(1, u"A1000"_s);
    f.say(1, u"5"_s);
    f.say(1, u"NOSUCH"_s);
    QCOMPARE(f.orderLines(1), QStringList{u"A1000\t5"_s});
    QCOMPARE(f.last(), screens::itemScan(f.slot(1).seq, QString(), QString()));
    QVERIFY(
        f.last().contains(u"@2"_s + QString(20, u' ') + u"@3"_s + QString(11, u' ') + u"QTY: "_s));
    QCOMPARE(f.code(1), 2);
}

// A found row whose figures hold no value: the pending line is written, the new item is not
// taken over and the next answer is again an item answer. The row is written by another
// program once the host has the database open (opening it fills the figures of cells stored
// without them).
void TestRadioDialogue::itemWithoutStockFigures() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.toItems(1, u"C100"_s);
    f.item(u"N5000"_s, u"No figures"_s, u"0005"_s, 1, 0, QVariant());
    f.say(1, u"A1000"_s);
    f.say(1, u"2"_s);
    const int before = int(f.sent.size());
    f.say(1, u"N5000"_s);
    QCOMPARE(f.sent.size(), before);
    QCOMPARE(f.orderLines(1), QStringList{u"A1000\t2"_s});
    QVERIFY(f.slot(1).item.isEmpty());
    QCOMPARE(f.code(1), 2);
}

// Items added through the item form's posting, on a new company and on a company file of an
// earlier release whose stock figure columns have no default: the terminal takes an item by its
// number and a matrix item by the bar code of one of its cells, and the order it saves holds
// both.
void TestRadioDialogue::itemsOfTheItemForm_data() {
    QTest::addColumn<bool>("earlier");
    QTest::newRow("new company") << false;
    QTest::newRow("earlier company file") << true;
}

void TestRadioDialogue::itemsOfTheItemForm() {
    QFETCH(bool, earlier);
    RadioDialogueFixture f;
    if (earlier)
        giveStoreFiguresNoDefault(f.db.db());
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    Recordset plain = Recordset::inMemory(forms::itemFields());
    addItemCell(plain, u"A1000"_s, 0, {}, {}, 0, u"0720000001"_s);
    QString key = u"A1000"_s;
    QCOMPARE(f.server.Update_Item(key, {}, {}, 1, plain, 0), QString());
    Recordset matrix = Recordset::inMemory(forms::itemFields());
    addItemCell(matrix, u"TEE"_s, 2, u"RED"_s, u"S"_s, 0, u"0730000001"_s);
    addItemCell(matrix, u"TEE"_s, 2, u"RED"_s, u"M"_s, 1, u"0730000002"_s);
    key.clear();
    QCOMPARE(f.server.Update_Item(key, {}, {}, 1, matrix, 2), QString());

    f.toItems(1, u"C100"_s);
    f.say(1, u"A1000"_s);
    QCOMPARE(f.slot(1).item, u"A1000"_s);
    f.say(1, u"2"_s);
    f.say(1, u"0730000002"_s);
    QCOMPARE(f.slot(1).item, u"TEE"_s);
    f.say(1, u"5"_s);
    f.say(1, kEnd);
    QCOMPARE(f.code(1), 42);
    f.say(1, kYes);
    QCOMPARE(f.code(1), 50);
    const auto lines = queue::readOrderLines(f.path(u"ordqueue/20240315_142530T1.ord"_s));
    QVERIFY(lines);
    QStringList got;
    for (const queue::OrderLine& l : *lines)
        got << l.item + u'\t' + QString::number(l.quantity);
    QCOMPARE(got, (QStringList{u"A1000\t2"_s, u"TEE\t5"_s}));
}

// The order lines file cannot be written: the terminal and the status line are told, the line
// stays pending and goes in with the next item code once the file can be written.
void TestRadioDialogue::orderFileNotWritable() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.item(u"B2000"_s, u"Bananas"_s, u"0002"_s);
    f.toItems(1, u"C100"_s);
    f.say(1, u"A1000"_s);
    f.say(1, u"2"_s);
    QVERIFY(QDir(f.folder.path()).mkdir(u"Terminal1.txt"_s));
    const int before = int(f.sent.size());
    f.say(1, u"B2000"_s);
    QCOMPARE(f.sent.size(), before + 1);
    QCOMPARE(f.last(), screens::lineNotSaved(f.slot(1).seq, false));
    QCOMPARE(f.reported.size(), 1);
    QVERIFY2(f.reported[0].startsWith(u"  Terminal 1: the item line was not saved: "_s),
             qPrintable(f.reported[0]));
    QCOMPARE(f.code(1), 2);
    QCOMPARE(f.slot(1).item, u"A1000"_s);
    // Any answer: the item scan with the pending line.
    f.say(1, kYes);
    QCOMPARE(f.last(), screens::itemScan(f.slot(1).seq, u"Apples"_s, u"2"_s));
    QVERIFY(QDir(f.folder.path()).rmdir(u"Terminal1.txt"_s));
    f.say(1, u"B2000"_s);
    QCOMPARE(f.orderLines(1), QStringList{u"A1000\t2"_s});
    QCOMPARE(f.slot(1).item, u"B2000"_s);
}

void TestRadioDialogue::resume() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.item(u"B2000"_s, u"Bananas"_s, u"0002"_s);
    QFile lines(f.path(u"Terminal2.txt"_s));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("B2000\t1\r\nA1000\t007\r\n");
    lines.close();
    QVERIFY(queue::writeCustomer(f.path(u"Terminal2info.txt"_s), {u"C100"_s, u"Acme"_s}));
    f.dialogue->Login(2);
    f.say(2, u"1"_s);  // the order in progress: its customer
    QCOMPARE(f.code(2), 49);
    QCOMPARE(f.last(), screens::orderCustomer(u"1"_s, u"C100"_s, u"Acme"_s));
    f.say(2, kYes);
    QCOMPARE(f.code(2), 2);
    QCOMPARE(f.last(), screens::itemScan(u"0"_s, u"Apples"_s, u"7"_s));
    f.say(2, u"5"_s);  // the restored line keeps its quantity
    QCOMPARE(f.slot(2).quantity, u"7"_s);
    f.say(2, u"B2000"_s);
    QCOMPARE(f.orderLines(2), (QStringList{u"B2000\t1"_s, u"A1000\t007"_s}));
    QVERIFY(f.last().contains(u"@3"_s + u"7"_s + QString(10, u' ') + u"QTY: "_s));
    f.say(2, kEnd);
    QCOMPARE(f.orderLines(2), (QStringList{u"B2000\t1"_s, u"A1000\t007"_s, u"B2000\t7"_s}));
}

void TestRadioDialogue::customerLookup() {
    RadioDialogueFixture f;
    f.customer(u"A1"_s, u"Customer A"_s, u"555-0001"_s, u"GOLD"_s);
    f.customer(u"B1"_s, u"Customer B"_s, u"A1"_s);
    f.dialogue->Login(1);
    f.say(1, u"1"_s);
    f.say(1, u"A1"_s);
    QCOMPARE(f.slot(1).customer, u"A1"_s);
    QCOMPARE(f.slot(1).priceLevel, u"GOLD"_s);
    QCOMPARE(f.sent.last().promptId, u"."_s);
    QCOMPARE(f.code(1), 2);
    QCOMPARE(f.last(), screens::customerFound(u"0"_s, u"Customer A"_s, u"555-0001"_s));
    // By telephone number: stored under the customer's number.
    f.dialogue->Login(5);
    f.say(5, u"1"_s);
    f.say(5, u"555-0001"_s);
    QCOMPARE(queue::readCustomer(f.path(u"Terminal5info.txt"_s))->number, u"A1"_s);
    // Another form of the number finds nothing: the padded prompt, no customer.
    f.dialogue->Login(6);
    f.say(6, u"1"_s);
    f.say(6, u"5550001"_s);
    QCOMPARE(f.last(), screens::paddedCustomerPrompt(u"0"_s));
    QCOMPARE(f.code(6), 47);
    QVERIFY(f.slot(6).customer.isEmpty());
    // Terminal 5's customer does not touch terminal 1's.
    QCOMPARE(f.slot(1).customer, u"A1"_s);
}

void TestRadioDialogue::longName() {
    RadioDialogueFixture f;
    const QString name = u"ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrst12345"_s;
    QCOMPARE(name.size(), 45);
    f.customer(u"C9"_s, name, u"1"_s);
    f.dialogue->Login(0);
    f.say(0, u"1"_s);
    f.say(0, u"C9"_s);
    QVERIFY(f.last().startsWith(
        u"0@C0@1ABCDEFGHIJKLMNOPQRST@2abcdefghijklmnopqrst@31                   @4"_s));
    QCOMPARE(queue::readCustomer(f.path(u"Terminal0info.txt"_s))->name, name);
}

void TestRadioDialogue::customerFileNotWritable() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    QVERIFY(QDir(f.folder.path()).mkdir(u"Terminal1info.txt"_s));
    f.dialogue->Login(1);
    f.say(1, u"1"_s);
    const int before = int(f.sent.size());
    f.say(1, u"C100"_s);
    // Asked again, and told why.
    QCOMPARE(f.sent.size(), before + 1);
    QCOMPARE(f.last(), screens::customerNotSaved(f.slot(1).seq, false));
    QCOMPARE(f.reported.size(), 1);
    QVERIFY2(f.reported[0].startsWith(u"  Terminal 1: the customer was not saved: "_s),
             qPrintable(f.reported[0]));
    QCOMPARE(f.code(1), 47);
    QVERIFY(f.slot(1).customer.isEmpty());
}

void TestRadioDialogue::storeQuantities() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.toItems(1, u"C100"_s);
    TerminalDialogue::Slot& s = f.slot(1);
    s.itemName = u"Apples"_s;
    s.stores[0] = {u"12345"_s, u"5"_s};
    s.stores[1] = {u"-1200"_s, u"123456"_s};
    s.stores[2] = {u"12.75"_s, {}};
    s.stores[3] = {u"12"_s, {}};
    f.dialogue->setCode(1, 10);
    f.say(1, u"x"_s);
    QCOMPARE(f.sent.last().command, u"HT04"_s);
    QCOMPARE(f.sent.last().promptId, QString(QChar(21)));
    QCOMPARE(f.code(1), 21);
    QCOMPARE(
        f.last(),
        f.slot(1).seq + u"@C0@1Apples@2T.QTY(9999)   5@3STO#2(-999)1234@4STO#3(9999)    @P216"_s);
    // Lines 1 to 3 answered, then line 4 on page 1.
    f.say(1, u"2"_s);
    QCOMPARE(f.code(1), 22);
    f.say(1, u"3"_s);
    f.say(1, u"4"_s);
    QCOMPARE(f.code(1), 24);
    QCOMPARE(f.last(), f.slot(1).seq + u"@C0@1Apples@2STO#4(  12)    @P216"_s);
    f.say(1, u"9"_s);
    QCOMPARE(f.code(1), 2);
}

void TestRadioDialogue::priceCheck() {
    RadioDialogueFixture f;
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s, 0.5);
    f.dialogue->Login(1);
    f.say(1, u"PR#1"_s);
    QCOMPARE(f.code(1), 60);
    QCOMPARE(f.last(), screens::priceCheckPrompt(u"1"_s));
    QCOMPARE(f.last(), u"1@C0@1<-- Price Check --> @2Scan Item ...       @3"_s + QString(18, u' ') +
                           u"@P301@4"_s + QString(20, u' '));
    f.say(1, u"A1"_s);  // too short: the prompt again
    QCOMPARE(f.last(), screens::priceCheckPrompt(u"0"_s));
    f.say(1, u"A1000"_s);
    // No current customer: line 4 blank.
    QCOMPARE(f.last(), u"1@C0@1<-- Price Check --> @2Apples              @3STD  PR:       .50@4"_s +
                           QString(18, u' ') + u"@P419"_s);
    f.say(1, u"NOSUCH"_s);
    QCOMPARE(f.last(), screens::priceCheckPrompt(u"0"_s));
    QCOMPARE(f.code(1), 60);
    // With a customer: the customer's price (the list price without a rule).
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.slot(1).customer = u"C100"_s;
    f.say(1, u"0001"_s);
    QVERIFY(f.last().endsWith(u"@4CUST PR:       .50@P419"_s));
}

void TestRadioDialogue::priceTexts_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("field");
    QTest::newRow("0.5") << 0.5 << u"       .50"_s;
    QTest::newRow("1234.5") << 1234.5 << u"   1234.50"_s;
    QTest::newRow("8.125") << 8.125 << u"      8.13"_s;
    QTest::newRow("0") << 0.0 << u"       .00"_s;
    QTest::newRow("-2.345") << -2.345 << u"     -2.35"_s;
    QTest::newRow("cut to 10") << 123456789.0 << u"123456789."_s;
}

void TestRadioDialogue::priceTexts() {
    QFETCH(double, amount);
    QFETCH(QString, field);
    QCOMPARE(screens::padField(screens::priceText(amount), 10, false), field);
}

void TestRadioDialogue::priceCheckTwiceBackToTheOrder() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.toItems(1, u"C100"_s);
    f.say(1, u"A1000"_s);
    f.say(1, u"3"_s);
    f.say(1, u"B9999"_s);  // not found: A1000's line written
    const QStringList lines = f.orderLines(1);
    QCOMPARE(lines, QStringList{u"A1000\t3"_s});
    f.say(1, u"PR#1"_s);
    QCOMPARE(f.code(1), 60);
    f.say(1, u"PR#1"_s);
    QCOMPARE(f.code(1), 49);
    QCOMPARE(f.last(), screens::orderCustomer(f.slot(1).seq, u"C100"_s, u"Acme"_s));
    QCOMPARE(f.orderLines(1), lines);
}

void TestRadioDialogue::saveNeedsBothFiles() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.toItems(3, u"C100"_s);
    f.say(3, kEnd);
    QCOMPARE(f.code(3), 42);
    // No order lines: nothing moves, the terminal is told, the question stays and "." voids.
    const int before = int(f.sent.size());
    f.say(3, kYes);
    QCOMPARE(f.sent.size(), before + 1);
    QCOMPARE(f.last(), screens::orderNotSaved(f.slot(3).seq, false));
    QCOMPARE(f.reported.size(), 1);
    QVERIFY2(f.reported[0].startsWith(u"  Terminal 3: the order was not saved (its lines are kept "
                                      "for the next try): "_s),
             qPrintable(f.reported[0]));
    QCOMPARE(f.code(3), 42);
    QVERIFY(QFile::exists(f.path(u"Terminal3info.txt"_s)));
    QVERIFY(QDir(f.path(u"ordqueue"_s)).isEmpty());
    // The order lines file cannot follow (its name is taken): the customer file comes back.
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.dialogue->startItemEntry(3);
    f.say(3, u"A1000"_s);
    f.say(3, u"2"_s);
    f.say(3, kEnd);
    QFile taken(f.path(u"ordqueue/20240315_142530T3.ord"_s));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    f.say(3, kYes);
    QCOMPARE(f.code(3), 42);
    QCOMPARE(f.last(), screens::orderNotSaved(f.slot(3).seq, false));
    QVERIFY(QFile::exists(f.path(u"Terminal3info.txt"_s)));
    QVERIFY(!QFile::exists(f.path(u"ordqueue/20240315_142530T3info.crd"_s)));
    QVERIFY(QFile::remove(taken.fileName()));
    f.say(3, kYes);
    QCOMPARE(f.code(3), 50);
    QCOMPARE(f.last(), screens::orderNotice(f.slot(3).seq, false));
    QVERIFY(QFile::exists(f.path(u"ordqueue/20240315_142530T3info.crd"_s)));
    QVERIFY(QFile::exists(f.path(u"ordqueue/20240315_142530T3.ord"_s)));
    // Any answer: the padded customer prompt, sent at 46, then 47.
    f.say(3, kYes);
    QCOMPARE(f.last(), screens::paddedCustomerPrompt(f.slot(3).seq));
    QCOMPARE(f.sent.last().promptId, u"."_s);
    QCOMPARE(f.code(3), 47);
}

// What the status line is told follows the terminals' failures while they last: a failed save
// of terminal 3 and a line of terminal 1 that could not be written are told as they happen; the
// line written after all takes terminal 1's back (terminal 3's, still not saved, is told again),
// and the save that works at the next answer takes terminal 3's back (nothing is left to tell).
void TestRadioDialogue::statusTellsFailuresWhileTheyLast() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.item(u"A1000"_s, u"Apples"_s, u"0001"_s);
    f.item(u"B2000"_s, u"Bananas"_s, u"0002"_s);
    f.toItems(3, u"C100"_s);
    f.say(3, u"A1000"_s);
    f.say(3, u"2"_s);
    f.say(3, kEnd);
    QCOMPARE(f.code(3), 42);
    QVERIFY(QDir(f.path(u"ordqueue"_s)).removeRecursively());
    f.say(3, kYes);
    QCOMPARE(f.code(3), 42);
    QCOMPARE(f.reported.size(), 1);
    const QString notSaved = f.reported[0];
    QVERIFY2(notSaved.startsWith(u"  Terminal 3: the order was not saved"_s), qPrintable(notSaved));
    f.toItems(1, u"C100"_s);
    f.say(1, u"A1000"_s);
    f.say(1, u"2"_s);
    QVERIFY(QDir(f.folder.path()).mkdir(u"Terminal1.txt"_s));
    f.say(1, u"B2000"_s);
    QCOMPARE(f.reported.size(), 2);
    QVERIFY2(f.reported[1].startsWith(u"  Terminal 1: the item line was not saved: "_s),
             qPrintable(f.reported[1]));
    QVERIFY(QDir(f.folder.path()).rmdir(u"Terminal1.txt"_s));
    f.say(1, u"B2000"_s);
    QCOMPARE(f.orderLines(1), QStringList{u"A1000\t2"_s});
    QCOMPARE(f.reported.size(), 3);
    QCOMPARE(f.reported[2], notSaved);
    QVERIFY(QDir(f.folder.path()).mkdir(u"ordqueue"_s));
    f.say(3, kYes);
    QCOMPARE(f.code(3), 50);
    QCOMPARE(f.reported.size(), 4);
    QCOMPARE(f.reported[3], QString());
    // A save that works with nothing failed before tells nothing.
    f.say(1, kEnd);
    f.say(1, kYes);
    QCOMPARE(f.code(1), 50);
    QCOMPARE(f.reported.size(), 4);
}

void TestRadioDialogue::voidMovesWhatItCan() {
    RadioDialogueFixture f;
    f.customer(u"C100"_s, u"Acme"_s, u"555"_s);
    f.toItems(3, u"C100"_s);
    f.say(3, kEnd);
    f.say(3, u"."_s);
    QCOMPARE(f.code(3), 50);
    QCOMPARE(f.last(), screens::orderNotice(f.slot(3).seq, true));
    QVERIFY(QFile::exists(f.path(u"ordvoid/Terminal3info_20240315_142530.txt"_s)));
    QVERIFY(!QFile::exists(f.path(u"Terminal3info.txt"_s)));
    // A file that is not there is nothing left behind.
    QCOMPARE(f.reported, QStringList());
    // Without the void folder the files stay, and the status line says so.
    f.toItems(3, u"C100"_s);
    f.say(3, kEnd);
    QVERIFY(QDir(f.path(u"ordvoid"_s)).removeRecursively());
    f.say(3, u"."_s);
    QCOMPARE(f.last(), screens::orderNotice(f.slot(3).seq, true));
    QVERIFY(QFile::exists(f.path(u"Terminal3info.txt"_s)));
    QCOMPARE(f.reported.size(), 1);
    QVERIFY2(f.reported[0].startsWith(
                 u"  Terminal 3: the voided order's files are still in the program folder: "_s),
             qPrintable(f.reported[0]));
}

QTEST_GUILESS_MAIN(TestRadioDialogue)
#include "tst_radiodialogue.moc"
