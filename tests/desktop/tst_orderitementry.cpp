/*
 * Drives the order form's item, description, quantity and price boxes and compares the texts that
 * come out. The first tests search an ItemNameList built by hand, then hold the itemseek functions
 * to the list's answers on the same rows. The later ones add items through the fixture, open an
 * order, put text into a box by keys or directly, and let the form's item entry look it up.
 * Dialogs::Script plays the user, so an answer or form handler has to be queued before the call
 * that brings up the question or dialog. The global desk switches are set before the form opens.
 */
#include <QSet>
#include <QToolButton>

#include "common/lookup/mm_lookup.h"
#include "desktop/in/ItemNameList.h"
#include "desktop/so/OrderItemEntry.h"
#include "server/Finders.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// How an item reaches the order's line boxes: the item list's searches and the index seeks
// that answer as it does, type-ahead and browsing, the item lookup with its questions and
// messages, the hand-over to the group and matrix inputs, and the quantity and price boxes.
class TestOrderItemEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listSearches_data();
    void listSearches();
    void keyOverManyEntries();
    void seeksAnswerAsTheList();

    void prefixGivesWay();
    void arrowBrowsing();
    void descriptionTypeAhead();
    void itemsAsTheyAreNow_data();
    void itemsAsTheyAreNow();
    void barcodeShowsTheItemNumber();
    void discontinuedAnsweredNo();
    void notFound();
    void plainLineFilled();
    void backOrderLine();
    void unitPriceChange_data();
    void unitPriceChange();
    void routing_data();
    void routing();
    void lookupPicks_data();
    void lookupPicks();
    void unknownNumberOpensTheLookup();

private:
    // Set only between init and cleanup. The forms are locals of the tests, so they are gone
    // before the fixture is released.
    std::unique_ptr<OrderEntryFixture> m_fx;
};

// A QSKIP in initTestCase skips all tests of the class, not just this function.
void TestOrderItemEntry::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Qt Test calls this before every test function and again before every data row, so the rows of
// one table never share a fixture.
void TestOrderItemEntry::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
}

void TestOrderItemEntry::cleanup() {
    m_fx.reset();
}

// --- the item list ----------------------------------------------------------------------------

void TestOrderItemEntry::listSearches_data() {
    // The kind is number, name, up or down, and an empty found text stands for no match.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");
    // In number order AA9 BOLT, AB1 Nut, AB2 bolt, ABC-12 Washer.
    QTest::newRow("number prefix") << "number"
                                   << "ab"
                                   << "AB1";
    // ABC- does begin ABC-12, but the search does not fall back to a shorter beginning: the whole
    // text has to match.
    QTest::newRow("number none") << "number"
                                 << "ABC-Q"
                                 << "";
    // Both AA9 BOLT and AB2 bolt begin with bol. The lower item number wins, although AB2 is given
    // to the list first.
    QTest::newRow("name first in number order") << "name"
                                                << "bol"
                                                << "AA9";
    QTest::newRow("name case") << "name"
                               << "WASH"
                               << "ABC-12";
    QTest::newRow("name none") << "name"
                               << "Zed"
                               << "";
    // AB is no item itself, so going down lands on the first number that begins with it instead of
    // passing over it.
    QTest::newRow("down from a prefix") << "down"
                                        << "AB"
                                        << "AB1";
    QTest::newRow("down from an item") << "down"
                                       << "AB1"
                                       << "AB2";
    QTest::newRow("up from an item") << "up"
                                     << "AB1"
                                     << "AA9";
    // The list does not wrap round: a step past either end finds nothing.
    QTest::newRow("up from the first") << "up"
                                       << "AA9"
                                       << "";
    QTest::newRow("down from the last") << "down"
                                        << "ABC-12"
                                        << "";
    QTest::newRow("no item begins so") << "down"
                                       << "Q"
                                       << "";
}

void TestOrderItemEntry::listSearches() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, found);
    ItemNameList list;
    // The entries are given out of number order, so the expected answers hold only if the list
    // sorts them itself.
    list.setEntries({{"AB2", "bolt"}, {"ABC-12", "Washer"}, {"AA9", "BOLT"}, {"AB1", "Nut"}});
    int i = -1;
    // Every kind other than number and name goes to step, whose second argument is true for up and
    // false for down.
    if (kind == "number")
        i = list.firstByNumber(text);
    else if (kind == "name")
        i = list.firstByName(text);
    else
        i = list.step(text, kind == "up");
    // A miss is a negative index, so at() is called only for an entry that was found.
    QCOMPARE(i < 0 ? QString() : list.at(i).uid, found);
}

void TestOrderItemEntry::keyOverManyEntries() {
    std::vector<ItemNameList::Entry> entries;
    entries.reserve(10000);
    // The numbers run from IT00000 to IT09999 in order, while the descriptions are scattered. As
    // 7919 shares no factor with 10000, each remainder occurs exactly once: item 1 is Bolt 7919,
    // item 2 is Bolt 5838.
    for (int i = 0; i < 10000; ++i)
        entries.push_back({QStringLiteral("IT%1").arg(i, 5, 10, QChar(u'0')),
                           QStringLiteral("Bolt %1").arg((i * 7919) % 10000)});
    ItemNameList list;
    list.setEntries(std::move(entries));
    // Every number and every description is found, whatever the order of the list.
    for (int k = 0; k < 200; ++k) {
        // Spreads the 200 probes over the list without repeating one: 0, 4973, 9946, 4919 and so
        // on.
        const int n = (k * 4973) % 10000;
        const int byNumber = list.firstByNumber(QStringLiteral("IT%1").arg(n, 5, 10, QChar(u'0')));
        QVERIFY(byNumber >= 0);
        QCOMPARE(list.at(byNumber).uid, QStringLiteral("IT%1").arg(n, 5, 10, QChar(u'0')));
        const int byName = list.firstByName(QStringLiteral("Bolt %1").arg(n));
        QVERIFY(byName >= 0);
        // The description is searched by its beginning, so Bolt 12 may be answered by an item such
        // as Bolt 1234 with a lower number. Only the beginning can be checked here.
        QVERIFY(list.at(byName).uname.startsWith(QStringLiteral("Bolt %1").arg(n)));
        // The numbers have a fixed width, so the next entry down is the next index. The last item
        // has none and is left out.
        if (n + 1 < 10000)
            QCOMPARE(list.step(list.at(byNumber).uid, false), byNumber + 1);
    }
    // Five digits for values below 10000 put a 0 right after IT in every number, so nothing begins
    // with IT1.
    QCOMPARE(list.firstByNumber(QStringLiteral("IT1")), -1);
}

// The type-ahead's seeks on the item table give what the item list read whole gives on the same
// rows, for every beginning of every number and description in any case, texts that no item
// begins with, the empty text, and a matrix item's cells (one stop per item number).
void TestOrderItemEntry::seeksAnswerAsTheList() {
    // The odd first characters sit at the edges of the letters, where a range that ignores case
    // can go wrong: @ comes just before A, [ just after Z, _ between the two cases and { just
    // after z. The underscore is also a wildcard in SQL LIKE, and O'NEIL brings a quote into the
    // text. N0 has an empty description.
    const QList<QStringList> rows = {
        {"a-1", "Item a-1"},
        {"A-9", "item A-9"},
        {"b-2", "Bolt"},
        {"C", "BOLT"},
        {"ab1", "Nut"},
        {"AB2", "bolt M4"},
        {"ABC-12", "Washer"},
        {"O'NEIL", "O'Neil's"},
        {"@1", "At sign"},
        {"[1", "Bracket"},
        {"_1", "Under"},
        {"Z9", "Zed"},
        {"ZZ", "zz top"},
        {"{1", "Brace"},
        {"9", "Nine"},
        {"M1", "Shirt", "Red", "S"},
        {"M1", "Shirt", "Blue", "M"},
        {"M1", "Shirt", "", ""},
        {"M2", "Shirt"},
        {"N0", ""},
    };
    // A row of four texts is a matrix cell, with the last two as its itemrow and itemcol. A row of
    // two passes an empty map, so its third and fourth texts are never read.
    for (const QStringList& r : rows)
        m_fx->addItem(
            r.at(0), r.at(1),
            r.size() > 2 ? QVariantMap{{"itemrow", r.at(2)}, {"itemcol", r.at(3)}} : QVariantMap{});
    ItemNameList list;
    // The list is read after the last item is added, so both sides answer from the same rows.
    QVERIFY(list.load(*desk::gServer));
    // The fixed texts include several that no item begins with, such as ABC-Q. The loop adds each
    // beginning as written, in lower and in upper case, and the set drops repeats like those of
    // the three M1 cells. Lengths start at 1, so the empty description of N0 adds nothing.
    QSet<QString> texts{"", "q", "ABC-Q", "zzz", "~", "B", "bo", "BOLT M", "[", "@", "z", "Z9A"};
    for (const QStringList& r : rows)
        for (const QString& whole : {r.at(0), r.at(1)})
            for (int n = 1; n <= whole.size(); ++n)
                texts << whole.left(n) << whole.left(n).toLower() << whole.left(n).toUpper();
    // Both lambdas bring an answer to the same form, number, space and description. A found entry
    // therefore always contains a space and cannot be taken for the dash of a miss.
    auto shown = [&](int i) {
        return i < 0 ? QString("-") : list.at(i).uid + u' ' + list.at(i).uname;
    };
    auto sought = [](const std::optional<itemseek::Entry>& e) {
        return e ? e->uid + u' ' + e->uname : QString("-");
    };
    clsServer& server = *desk::gServer;
    // Each text goes through all four searches, those without an answer too, where both sides must
    // give the dash.
    for (const QString& t : texts) {
        QCOMPARE(sought(itemseek::firstByNumber(server, t)), shown(list.firstByNumber(t)));
        QCOMPARE(sought(itemseek::firstByName(server, t)), shown(list.firstByName(t)));
        QCOMPARE(sought(itemseek::step(server, t, true)), shown(list.step(t, true)));
        QCOMPARE(sought(itemseek::step(server, t, false)), shown(list.step(t, false)));
    }
    // The matrix item's cells are one stop of the arrows.
    QCOMPARE(sought(itemseek::step(server, "M1", false)), QString("M2 Shirt"));
    // Only the number and the space after it are compared, so it does not matter which of the
    // three cells the step stops at.
    QCOMPARE(sought(itemseek::step(server, "M2", true)).left(3), QString("M1 "));
}

// --- type-ahead and browsing ------------------------------------------------------------------

void TestOrderItemEntry::prefixGivesWay() {
    m_fx->addItem("ABC-12", "Washer");
    // Has to be on for keys to complete the number; arrowBrowsing leaves it alone and so sees
    // plain typing.
    desk::gAutoItemSearch = true;
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    QLineEdit* item = box(form.get(), "txtItemNo");
    item->setFocus();
    // setText sends no key event, so the search starts only with the key clicked next.
    item->setText("ABC-");
    QTest::keyClick(item, Qt::Key_Q);
    // No item begins with ABC-Q, so the earlier text is dropped and the key just typed starts a
    // new number.
    QCOMPARE(item->text(), QString("Q"));
    QCOMPARE(item->cursorPosition(), 1);
    // A key that continues a number completes it, the rest selected.
    item->setText("ABC-");
    QTest::keyClick(item, Qt::Key_1);
    QCOMPARE(item->text(), QString("ABC-12"));
    // Being selected, the added 2 is overwritten by the next key, so typing can go on as if it
    // were not there.
    QCOMPARE(item->selectedText(), QString("2"));
}

void TestOrderItemEntry::arrowBrowsing() {
    m_fx->addItem("AA9", "Anchor");
    m_fx->addItem("AB1", "Nut");
    m_fx->addItem("AB2", "Bolt");
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    QLineEdit* item = box(form.get(), "txtItemNo");
    item->setFocus();
    // Without the type-ahead the typed text is where browsing starts.
    QTest::keyClicks(item, "AB");
    // AB is not an item, so the first step down goes to the first number beginning with it. Later
    // steps start from the item shown.
    QTest::keyClick(item, Qt::Key_Down);
    QCOMPARE(item->text(), QString("AB1"));
    QCOMPARE(text(form.get(), "txtDescription"), QString("Nut"));
    QTest::keyClick(item, Qt::Key_Down);
    QCOMPARE(item->text(), QString("AB2"));
    QTest::keyClick(item, Qt::Key_Up);
    QCOMPARE(item->text(), QString("AB1"));
    QTest::keyClick(item, Qt::Key_Up);
    QCOMPARE(item->text(), QString("AA9"));
    // After a step the whole number is selected, so typing a new one replaces it.
    QCOMPARE(item->selectedText(), QString("AA9"));
    // Nothing before the first: the box keeps its text, the description goes.
    QTest::keyClick(item, Qt::Key_Up);
    QCOMPARE(item->text(), QString("AA9"));
    QCOMPARE(text(form.get(), "txtDescription"), QString());
}

void TestOrderItemEntry::descriptionTypeAhead() {
    m_fx->addItem("B7", "Hex bolt");
    m_fx->addItem("A1", "Hex nut");
    desk::gAutoDescSearch = true;
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    QLineEdit* d = box(form.get(), "txtDescription");
    d->setFocus();
    QTest::keyClicks(d, "hex");
    // Both descriptions begin with hex. A1 is found because it has the lower number, although B7
    // was added first.
    QCOMPARE(text(form.get(), "txtItemNo"), QString("A1"));
    // The box takes over the item's own spelling, so the typed hex becomes Hex.
    QCOMPARE(d->text(), QString("Hex nut"));
    QCOMPARE(d->selectedText(), QString(" nut"));
    // Backspace must not search again, or the rest it has just removed would come straight back.
    // The item number is emptied, since the shortened text no longer stands for a chosen item.
    QTest::keyClick(d, Qt::Key_Backspace);
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    d->setText("zz");
    d->setCursorPosition(2);
    // Called directly because setText brings no key event. The cursor is put at the end first, as
    // it would be after typing.
    form->itemEntry().descTypeAhead();
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
}

void TestOrderItemEntry::itemsAsTheyAreNow_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("start");  // put in the box without keys
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("key");  // pressed after the keys; 0: none
    QTest::addColumn<QString>("itemNo");
    QTest::newRow("number type-ahead") << "txtItemNo"
                                       << ""
                                       << "C" << 0 << "C3";
    QTest::newRow("description type-ahead") << "txtDescription"
                                            << ""
                                            << "hex c" << 0 << "C3";
    // A list read when the form opened would hold only A1 and B7, and the step down from B7 would
    // find nothing.
    QTest::newRow("arrow") << "txtItemNo"
                           << "B7"
                           << "" << int(Qt::Key_Down) << "C3";
}

// Every search asks the item table as it is now: an item added while the form is open is found
// by the next key, and one removed is found no more.
void TestOrderItemEntry::itemsAsTheyAreNow() {
    QFETCH(QString, boxName);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(int, key);
    QFETCH(QString, itemNo);
    m_fx->addItem("B7", "Hex bolt");
    m_fx->addItem("A1", "Hex nut");
    desk::gAutoItemSearch = desk::gAutoDescSearch = true;
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    QLineEdit* item = box(form.get(), "txtItemNo");
    // This search runs before the table changes. Were its rows kept for later, C3 would be missed
    // below and A1 still be found.
    item->setText("A");
    form->itemEntry().itemNoTypeAhead();
    QCOMPARE(item->text(), QString("A1"));
    item->clear();
    m_fx->addItem("C3", "Hex cap");
    // Removed behind the form's back, by plain SQL, so nothing tells the form that its items have
    // changed.
    m_fx->fx.db().execute("DELETE FROM item WHERE uid = 'A1'");
    QLineEdit* b = box(form.get(), qPrintable(boxName));
    b->setFocus();
    b->setText(start);
    QTest::keyClicks(b, keys);
    if (key)
        QTest::keyClick(b, Qt::Key(key));
    QCOMPARE(text(form.get(), "txtItemNo"), itemNo);
    // The same search as at the start, now without A1: nothing is completed and the typed A stays
    // as it is.
    item->setText("A");
    form->itemEntry().itemNoTypeAhead();
    QCOMPARE(item->text(), QString("A"));
    QCOMPARE(script.messages(), QStringList{});
}

// --- the lookup -------------------------------------------------------------------------------

void TestOrderItemEntry::barcodeShowsTheItemNumber() {
    m_fx->addItem("X1", "Scanned", {{"upcno", "0123456"}});
    // With this on, a text that is no item number can be found by the item's upcno. The box then
    // shows the item's own number in place of the scanned one.
    desk::gAutoUpcSearch = true;
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    box(form.get(), "txtItemNo")->setText("0123456");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(text(form.get(), "txtItemNo"), QString("X1"));
    QCOMPARE(text(form.get(), "txtDescription"), QString("Scanned"));
}

void TestOrderItemEntry::discontinuedAnsweredNo() {
    m_fx->addItem("D1", "Old", {{"discont", 1}, {"stock", 4}});
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    // Answering No leaves the number in the box but fills nothing. The second round shows that
    // looking up the same number asks again instead of remembering the answer.
    for (int round = 0; round < 2; ++round) {
        // Queued first, because the question comes up inside lookUpLineItem.
        script.answer(MsgAnswer::No);
        box(form.get(), "txtItemNo")->setText("D1");
        form->itemEntry().lookUpLineItem();
        QCOMPARE(script.log().last().text,
                 QString("The Selected item is discontinued! Stock on hand:4 Do you want to "
                         "place an order for this item anyway?"));
        QCOMPARE(script.log().last().defaultAnswer, MsgAnswer::No);
        QCOMPARE(text(form.get(), "txtItemNo"), QString("D1"));
        QCOMPARE(text(form.get(), "txtDescription"), QString());
        QCOMPARE(text(form.get(), "txtOrder"), QString());
    }
    // One question for each round: a lookup asks once.
    QCOMPARE(script.log().size(), 2);
    script.answer(MsgAnswer::Yes);
    // The number is still in the box from the last No, so it need not be entered again.
    form->itemEntry().lookUpLineItem();
    QCOMPARE(text(form.get(), "txtDescription"), QString("Old"));
}

void TestOrderItemEntry::notFound() {
    Dialogs::Script script;
    // Lets messages that have only an OK button pass without an answer queued for each.
    script.acknowledgeOkBoxes();
    auto form = m_fx->newOrder();
    box(form.get(), "txtItemNo")->setText("NOPE");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(script.messages(), QStringList{"Item No : ' NOPE ' not found !"});
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    QCOMPARE(form->page(), 2);
}

void TestOrderItemEntry::plainLineFilled() {
    m_fx->addItem("P1", "Plain",
                  {{"price", 7.25},
                   {"taxable", 1},
                   {"commission", 1},
                   {"price8", 5},
                   {"alertmsg", "1"},
                   {"stock", 9},
                   {"um", "BOX"},
                   {"itemtype", 6}});
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    box(form.get(), "txtItemNo")->setText("P1");
    form->itemEntry().lookUpLineItem();
    // An ordered quantity of 1 is filled in by the lookup, so the extended price is 1 x 7.25. Ship
    // and back order stay 0 on an order that is not a back order. The 1 of taxable and commission
    // is shown as Y, the minimum price comes from price8, and item type 6 is shown as ni.
    const QList<QPair<const char*, QString>> expected = {{"txtDescription", "Plain"},
                                                         {"txtOrder", "1"},
                                                         {"txtShip", "0"},
                                                         {"txtBkOrd", "0"},
                                                         {"txtUM", "BOX"},
                                                         {"txtUnit", "7.25"},
                                                         {"txtExtended", "7.25"},
                                                         {"txtItemType", "ni"},
                                                         {"txtWH", "001"},
                                                         {"txtTax", "Y"},
                                                         {"txtSubjComm", "Y"},
                                                         {"txtSalesFactor", "1"},
                                                         {"txtMinPrice", "5"},
                                                         {"txtAlertMsg", "1"},
                                                         {"txtStock", "9"}};
    // Compared with QVERIFY2 so that a failure names the box and shows its text.
    for (const auto& [name, value] : expected)
        QVERIFY2(text(form.get(), name) == value,
                 qPrintable(QString("%1: %2").arg(name, text(form.get(), name))));
    // isHidden is true only for a widget hidden itself. isVisible would be false as well whenever
    // a parent is not shown, and so would prove nothing.
    QVERIFY(box(form.get(), "TxtRowText")->isHidden());
}

void TestOrderItemEntry::backOrderLine() {
    m_fx->addItem("B1", "Bolt");
    // Up to 4 at the list price, then 20 % off.
    m_fx->fx.db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, p1, p2, c1, "
        "c2) VALUES ('1', ' All Items', ' All Customers', 1, 0, 4, 100, 0, 20, 0, 0)");
    Dialogs::Script script;
    // The argument makes this a back order, where the ordered quantity goes to the back order box
    // and nothing is shipped.
    auto form = m_fx->newOrder(true);
    box(form.get(), "txtItemNo")->setText("B1");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(text(form.get(), "txtOrder"), QString("1"));
    QCOMPARE(text(form.get(), "txtShip"), QString("0"));
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("1"));
    box(form.get(), "txtOrder")->setText("5");
    // Called directly, as setText does not move the focus. This step carries the new quantity on
    // to the back order box and the prices.
    form->itemEntry().txtOrder_LostFocus();
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("5"));
    // A quantity of 5 is past the first step's limit of 4, so the 20 % applies: 12.50 less 2.50 is
    // 10.00, and 5 x 10.00 gives 50.00.
    QCOMPARE(text(form.get(), "txtUnit"), QString("10.00"));
    QCOMPARE(text(form.get(), "txtExtended"), QString("50.00"));
    QVERIFY(!text(form.get(), "txtDCPercent").isEmpty());
}

void TestOrderItemEntry::unitPriceChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("another price") << "11.00" << true;
    // 12.5 and 12.50 are the same amount in different writing. The comparison has to be by value,
    // or just passing through the box would drop the discount.
    QTest::newRow("the same price") << "12.5" << false;
}

void TestOrderItemEntry::unitPriceChange() {
    QFETCH(QString, typed);
    QFETCH(bool, dropped);
    m_fx->addItem("B1", "Bolt");
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    box(form.get(), "txtItemNo")->setText("B1");
    form->itemEntry().lookUpLineItem();
    // The discount boxes are filled by hand with a matching pair, 10 % of 12.50 being 1.25, so
    // that there is something to drop or keep.
    box(form.get(), "txtDCPercent")->setText("10");
    box(form.get(), "txtDcAmount")->setText("1.25");
    QLineEdit* unit = box(form.get(), "txtUnit");
    unit->setFocus();
    // If the unit box did not really have the focus, moving on to txtTax would not make it lose
    // any, and the price change would go unnoticed.
    QCOMPARE(QApplication::focusWidget(), unit);
    unit->setText(typed);
    // Leaving the box is what takes the typed price and writes it with two decimals.
    box(form.get(), "txtTax")->setFocus();
    QCOMPARE(unit->text(), dropped ? QString("11.00") : QString("12.50"));
    QCOMPARE(text(form.get(), "txtDCPercent"), dropped ? QString() : QString("10"));
    QCOMPARE(text(form.get(), "txtDcAmount"), dropped ? QString() : QString("1.25"));
}

void TestOrderItemEntry::routing_data() {
    QTest::addColumn<QString>("options");  // sodefault setting01
    QTest::addColumn<int>("itemtype");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("input");  // empty: a plain line
    // Switches parted by bars. In the rows below the first concerns items of type 0, the second
    // type 1 and the third type 2. A type 0 or type 1 item goes to the group input only if its own
    // switch is on, while a matrix item opens the matrix input unless the third is on.
    const QString none = "0|0|0|0|0";
    QTest::newRow("plain") << none << 0 << ""
                           << "";
    QTest::newRow("group item, option off") << none << 1 << "G1"
                                            << "";
    QTest::newRow("matrix item") << none << 2 << ""
                                 << "so_MatrixInput";
    QTest::newRow("group member, option off") << none << 0 << "G1"
                                              << "";
    QTest::newRow("group member, option 1") << "1|0|0|0|0" << 0 << "G1"
                                            << "so_GroupInput";
    // The switch alone is not enough: without a style there is no group to open, so the line is
    // filled as usual.
    QTest::newRow("plain, option 1") << "1|0|0|0|0" << 0 << ""
                                     << "";
    QTest::newRow("group item, option 2") << "0|1|0|0|0" << 1 << "G1"
                                          << "so_GroupInput";
    QTest::newRow("group item, option 1") << "1|0|0|0|0" << 1 << "G1"
                                          << "";
    // The third switch takes precedence over the matrix input, here even with an empty style.
    QTest::newRow("matrix item, option 3") << "0|0|1|0|0" << 2 << ""
                                           << "so_GroupInput";
    QTest::newRow("matrix member, option 1") << "1|0|0|0|0" << 2 << "G1"
                                             << "so_MatrixInput";
}

void TestOrderItemEntry::routing() {
    QFETCH(QString, options);
    QFETCH(int, itemtype);
    QFETCH(QString, style);
    QFETCH(QString, input);
    // Deleted first so that the inserted row is the only one for sodefault, whatever the fixture
    // put there.
    m_fx->fx.db().execute("DELETE FROM set_default WHERE form_name = 'sodefault'");
    m_fx->fx.db().execute("INSERT INTO set_default (form_name, setting01) VALUES ('sodefault', ?)",
                          {options});
    m_fx->addItem("I1", "Item", {{"itemtype", itemtype}, {"style", style}});
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    // Turned on so that the hand-over can be seen to carry the insert state, checked below as
    // c.insert.
    child<QToolButton>(form.get(), "ribbonInsert")->setChecked(true);
    if (!input.isEmpty())
        script.onForm(input, [](QDialog&) {});
    box(form.get(), "txtItemNo")->setText("I1");
    form->itemEntry().lookUpLineItem();
    // A queued form that was never opened would still be pending. For the plain rows nothing was
    // queued.
    QCOMPARE(script.pending(), 0);
    if (input.isEmpty()) {
        QCOMPARE(text(form.get(), "txtDescription"), QString("Item"));
        return;
    }
    const StandInLineInput::Calls& c = StandInLineInput::last();
    QCOMPARE(c.name, input);
    // Converted to the LineGridOwner base before comparing, since a base part can have another
    // address than the whole form.
    QCOMPARE(c.owner, static_cast<LineGridOwner*>(form.get()));
    QCOMPARE(c.customer, QString("C1"));
    QVERIFY(c.insert);
    if (input == "so_GroupInput") {
        QCOMPARE(c.group, style);
        QCOMPARE(c.item, QString("I1"));
    } else {
        // Only one item row was added under I1, so one cell is handed over.
        QCOMPARE(c.cells, 1);
    }
    // The input has taken over the item, so the boxes are left empty for the next line.
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    QCOMPARE(text(form.get(), "txtDescription"), QString());
}

void TestOrderItemEntry::lookupPicks_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("by number") << 0;
    QTest::newRow("by description") << 1;
}

void TestOrderItemEntry::lookupPicks() {
    QFETCH(int, index);
    m_fx->addItem("A1", "Anchor");
    m_fx->addItem("B1", "Bolt");
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    // Starts from another item, so finding B1 afterwards shows that the pick replaced the text.
    box(form.get(), "txtItemNo")->setText("A1");
    QString addForm;
    // Runs while btnbrowseItem_Click is still busy with the dialog, so addForm is set by the time
    // the click returns.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        addForm = l.formToAdd();
        l.Form_Activate();
        // Every column is searched, so the test does not depend on where the number stands for
        // either index. Rows and columns count from 1.
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            for (int c = 1; c <= l.grid()->maxCols(); ++c)
                if (l.grid()->getText(c, r) == "B1")
                    l.grid()->setActiveCell(1, r);
        l.pick();
    });
    form->itemEntry().btnbrowseItem_Click(index);
    QCOMPARE(addForm, QString("Item"));
    QCOMPARE(text(form.get(), "txtItemNo"), QString("B1"));
    // The line is filled from the pick, by the lookup or by leaving the item box.
    QCOMPARE(text(form.get(), "txtDescription"), QString("Bolt"));
    QCOMPARE(text(form.get(), "txtOrder"), QString("1"));
}

void TestOrderItemEntry::unknownNumberOpensTheLookup() {
    m_fx->addItem("B1", "Bolt");
    // With this on, an unknown number opens the lookup at the typed text instead of bringing the
    // message that notFound expects.
    desk::gAutoItemPopup = true;
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    QString start;
    // The handler only reads the start text and picks nothing.
    script.onForm("mm_lookup", [&](QDialog& d) {
        start = static_cast<lookup::mm_lookup&>(d).definition().argStartID;
    });
    box(form.get(), "txtItemNo")->setText("B0");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(start, QString("B0"));
    // Closed without a pick: the line is empty.
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    QCOMPARE(script.messages(), QStringList());
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
QTEST_MAIN(TestOrderItemEntry)
#include "tst_orderitementry.moc"
