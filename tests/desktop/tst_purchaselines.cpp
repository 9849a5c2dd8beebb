/*
 * Drives the purchase form the way a user does, for orders, receipts and debit memos, and checks
 * the entry boxes, the grid cells and the dialogs that come up. init() builds new test data before
 * each test, and the tests then store their items, open a form and fill lines either through the
 * item box or straight into the grid. Replies to dialogs are queued on a Dialogs::Script before
 * the step that raises them, so the order is always script, action, check. The boxes are often
 * filled with setText(), which moves no focus, so the matching LostFocus or Click handler is
 * called directly afterwards.
 */
#include <QTabWidget>
#include <QToolButton>

#include "base/IniFile.h"
#include "base/serial/FakeSerialLink.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/po/po_frmpoinvHeader.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/sy/mm_BarcodeScan.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

using purchase::Kind;
// Lets a Kind be stored in a QVariant, which the test data tables need for their Kind columns.
Q_DECLARE_METATYPE(purchase::Kind)

// The purchase documents' line entry: the item reaching the boxes with its cost and the
// document's quantities, the input chosen by the item kind, the quantity boxes, and the lines
// accepted, brought back and removed. (bench/purchaseformbench times them on 100,000 items.)
class TestPurchaseLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // per row. init() and cleanup() run around every row, so rows share no database contents.
    void inputPath_data();
    void inputPath();
    void discontinued_data();
    void discontinued();
    void upcAndUnknown();
    void costProposed_data();
    void costProposed();
    void backOrderLine();
    void receivedQuantity();
    void nonNumericClears();
    void lineNumberBox();
    void stepping_data();
    void stepping();
    void descriptionTypeAhead();
    void descriptionArrowComparesWithTheLoadedLine();
    void acceptChecks_data();
    void acceptChecks();
    void duplicateNamesTheLastRow();
    void insertMode();
    void removeAsks();
    void editModeLines_data();
    void editModeLines();
    void receiptScannerWritesItsGrid();

private:
    // Opens a form in add mode, turned to its second tab. For a receipt the Script has to exist
    // before this call: the handler that fills in the receiving case is queued only while a script
    // is active, and Add raises that dialog. The handler must also be queued before the click,
    // because it answers during it.
    std::unique_ptr<PurchaseForm> adding(Kind kind) {
        auto form = std::make_unique<PurchaseForm>(kind);
        form->show();
        form->activateWindow();
        // A window that fails to become active only gives a warning here, but checks on the focus
        // widget can then fail, since focus belongs to the active window.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        // The receipt's Add asks the receiving case: invoice and items, without an order.
        if (kind == Kind::Receipt && Dialogs::Script::active())
            Dialogs::Script::active()->onForm("po_frmpoinvHeader", [](QDialog& d) {
                auto& h = static_cast<po_frmpoinvHeader&>(d);
                h.findChild<QLineEdit*>("txtInvoiceNo1")->setText("INV1");
                h.btnOK_Click();
            });
        click(form.get(), "btnAdd");
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
        return form;
    }
    // Into the item box as the user comes to it, the number typed, the box left.
    static void enterItem(PurchaseForm* form, const QString& item) {
        // Focus goes to the grid first so that the item box really gains it, even when it had it
        // already. setText() sends no key events, so the type-ahead tests type with keyClicks()
        // instead, and the lookup is called directly in place of leaving the box.
        QLineEdit* b = box(form, "txtItemNo");
        b->clear();
        lines(form)->setFocus();
        b->setFocus();
        b->setText(item);
        form->itemEntry().lookUpLineItem();
    }
    // A line in the grid as the entry writes it: item, order, received, back order, cost.
    static void gridLine(QWidget* form, const QString& item, const QString& order,
                         const QString& received, const QString& backOrder,
                         const QString& kind = "nm", const QString& autonum = {}) {
        // Appends below the last row and bypasses the entry boxes, so nothing is checked or
        // calculated: the extended cost in column 11 stays 2.00 whatever the order quantity.
        // Columns count from 1 and the list from 0, hence cells[c - 1]. Column 18 holds the line
        // kind and column 20 the key of a stored line, empty for a new one. Column 21, the changed
        // mark, is left blank.
        auto* g = lines(form);
        const int r = g->maxRows() + 1;
        g->setMaxRows(r);
        const QStringList cells = {item,     "Item " + item, "",   "",     "001", order,
                                   received, backOrder,      "EA", "2.00", "2.00"};
        for (int c = 1; c <= 11; ++c)
            g->setText(c, r, cells[c - 1]);
        g->setText(18, r, kind);
        g->setText(19, r, "1");
        g->setText(20, r, autonum);
    }
    // Cancel asks before it drops the entry, so the Yes must be waiting before the click.
    void cancel(PurchaseForm* form, Dialogs::Script& script) {
        script.answer(MsgAnswer::Yes);
        click(form, "btnCancel");
    }
    // Rebuilt for every test. The forms are locals of the test functions, so they are gone before
    // cleanup() destroys the database under them.
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestPurchaseLines::initTestCase() {
    // A skip in initTestCase() skips all the tests of the class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestPurchaseLines::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    for (const char* source : {"no_purchaseorder", "no_purchaseinvoice", "no_purchasedm"})
        m_fx->fx.numbering(source, 0, "P", 6);
    // Puts a recording screen in place of both line input screens, so a test can read from
    // StandInLineInput::last() which one was opened and for which vendor. The lambda keeps only
    // the pointer, which stays valid because it points to a string literal.
    for (const char* name : {"po_GroupInput", "po_MatrixInput"})
        desk::registerScreen(QString::fromLatin1(name), [name](QWidget*) {
            return new StandInLineInput(QString::fromLatin1(name));
        });
    m_fx->fx.db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Mill Supply')");
    // The format is a global that costProposed() changes, so it is set before every test and put
    // back after it.
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
}

void TestPurchaseLines::cleanup() {
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    m_fx.reset();
}

// --- the item -----------------------------------------------------------------------------

void TestPurchaseLines::inputPath_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("input");  // empty: a plain line
    QTest::newRow("plain") << "0|0|0|0" << 0 << ""
                           << "";
    QTest::newRow("type 6 plain") << "0|0|0|0" << 6 << ""
                                  << "";
    QTest::newRow("group member, option off") << "0|0|0|0" << 0 << "G1"
                                              << "";
    // The first option sends an item with a style to the group input. The next row has the same
    // option but a blank style, and stays a plain line.
    QTest::newRow("group member, inventory input") << "1|0|0|0" << 0 << "G1"
                                                   << "po_GroupInput";
    QTest::newRow("blank style, inventory input") << "1|0|0|0" << 6 << ""
                                                  << "";
    QTest::newRow("group item, option off") << "0|0|0|0" << 1 << "G1"
                                            << "";
    QTest::newRow("group item, group input") << "0|1|0|0" << 1 << "G1"
                                             << "po_GroupInput";
    // Type 3 opens the matrix input with all four options at 0, whereas type 1 above needs the
    // second option.
    QTest::newRow("matrix item") << "0|0|0|0" << 3 << ""
                                 << "po_MatrixInput";
    // With the third option on, a type 2 item that has a style goes to the group input, not to the
    // matrix input.
    QTest::newRow("matrix item, matrix option") << "0|0|1|0" << 2 << "G1"
                                                << "po_GroupInput";
}

void TestPurchaseLines::inputPath() {
    QFETCH(QString, setting);
    QFETCH(int, type);
    QFETCH(QString, style);
    QFETCH(QString, input);
    m_fx->fx.db().execute("UPDATE set_default SET setting01 = ? WHERE form_name = 'podefault'",
                          {setting});
    m_fx->addItem("I1", "Item", {{"itemtype", type}, {"style", style}, {"cost", 3.0}});
    // The record is static and outlives a row, so it is emptied here. Otherwise a plain row would
    // compare against the screen opened by the row before.
    StandInLineInput::last() = {};
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = adding(Kind::Order);
    setText(form.get(), "txtVendNo", "V1");
    // A handler is queued only where a screen is expected. Rejecting it stands for a user who
    // backs out, after which the item box must be empty.
    if (!input.isEmpty())
        script.onForm(input, [](QDialog& d) { d.reject(); });
    enterItem(form.get(), "I1");
    QCOMPARE(StandInLineInput::last().name, input);
    if (input.isEmpty()) {
        QCOMPARE(text(form.get(), "txtDescription"), QString("Item"));
        // Type 6 is entered as kind "ni"; the other types that reach a plain line, 0 and 1, as
        // "nm".
        QCOMPARE(text(form.get(), "txtItemType"), type == 6 ? QString("ni") : QString("nm"));
    } else {
        // The vendor number from the header reaches the input screen through its customer field.
        QCOMPARE(StandInLineInput::last().customer, QString("V1"));
        QCOMPARE(text(form.get(), "txtItemNo"), QString());
    }
    cancel(form.get(), script);
}

void TestPurchaseLines::discontinued_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("asked");
    QTest::newRow("order") << Kind::Order << true;
    QTest::newRow("receipt") << Kind::Receipt << false;
    QTest::newRow("debit memo") << Kind::DebitMemo << false;
}

void TestPurchaseLines::discontinued() {
    QFETCH(Kind, kind);
    QFETCH(bool, asked);
    m_fx->addItem("D1", "Old bolt", {{"discont", 1}, {"stock", 12}, {"cost", 1.0}});
    Dialogs::Script script;
    auto form = adding(kind);
    // Only the order gets a reply queued. For the other kinds the empty message list below shows
    // that the item came through without a question.
    if (asked)
        script.answer(MsgAnswer::No);
    enterItem(form.get(), "D1");
    if (asked) {
        QCOMPARE(script.messages(),
                 QStringList{"The Selected item is discontinued! Stock on hand:12 Do you want to "
                             "place an order for this item anyway?"});
        QCOMPARE(text(form.get(), "txtDescription"), QString());
        // After No the entry is dropped and the user is back in the item box, ready for another
        // number.
        QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtItemNo"));
    } else {
        QCOMPARE(script.messages(), QStringList{});
        QCOMPARE(text(form.get(), "txtDescription"), QString("Old bolt"));
    }
    cancel(form.get(), script);
}

void TestPurchaseLines::upcAndUnknown() {
    m_fx->addItem("X1", "Scanned", {{"upcno", "0123456"}});
    // With this switch on, text that is no item number is also looked up as a UPC, and the box
    // then shows the item's own number: 0123456 becomes X1.
    desk::gAutoUpcSearch = true;
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    enterItem(form.get(), "0123456");
    QCOMPARE(text(form.get(), "txtItemNo"), QString("X1"));
    box(form.get(), "txtItemNo")->clear();
    // An unknown number raises a message box, and the box is empty once it has been acknowledged.
    script.answer(MsgAnswer::Ok);
    enterItem(form.get(), "XYZ");
    QCOMPARE(script.messages().last(), QString("Item No : ' XYZ ' not found !"));
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    // With the popup option the lookup opens by number from the typed text.
    desk::gAutoItemPopup = true;
    script.onForm("mm_lookup", [](QDialog& d) {
        QCOMPARE(static_cast<lookup::mm_lookup&>(d).definition().argStartID, QString("XYZ"));
        d.reject();
    });
    enterItem(form.get(), "XYZ");
    // Nothing pending means the lookup really opened. Without this check a form that never opened
    // it would pass, because the comparison inside the handler would never run.
    QCOMPARE(script.pending(), 0);
    cancel(form.get(), script);
}

void TestPurchaseLines::costProposed_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two decimals") << "###,###.00" << 4.5 << "4.50";
    QTest::newRow("three") << "###,###.000" << 4.5 << "4.500";
    QTest::newRow("four") << "###,###.0000" << 4.5 << "4.5000";
    // A # prints no digit for a leading zero, so a cost of 0 shows as .00 and not 0.00.
    QTest::newRow("zero") << "###,###.00" << 0.0 << ".00";
}

void TestPurchaseLines::costProposed() {
    QFETCH(QString, format);
    QFETCH(double, cost);
    QFETCH(QString, shown);
    // The last cost is 0 here, so the cost shown can only come from the cost field.
    // backOrderLine() covers an item that has both.
    m_fx->addItem("C1", "Cap screw", {{"cost", cost}, {"lastcost", 0.0}});
    Module1::gUnitCostFormat = format;
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    enterItem(form.get(), "C1");
    QCOMPARE(text(form.get(), "txtUnit"), shown);
    // A new order line proposes one ordered and none received.
    QCOMPARE(text(form.get(), "txtOrder"), QString("1"));
    QCOMPARE(text(form.get(), "txtShip"), QString("0"));
    cancel(form.get(), script);
}

void TestPurchaseLines::backOrderLine() {
    m_fx->addItem("B1", "Bolt", {{"cost", 2.0}, {"lastcost", 2.5}});
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    // The second order type makes the line a back order: the proposed 1 goes to the back order
    // box. The cost comes from the last cost, 2.50, and not from the cost of 2.00.
    child<QComboBox>(form.get(), "cmbOrderType")->setCurrentIndex(1);
    enterItem(form.get(), "B1");
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("1"));
    QCOMPARE(text(form.get(), "txtUnit"), QString("2.50"));
    box(form.get(), "txtOrder")->setText("5");
    form->itemEntry().txtOrder_LostFocus();
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("5"));
    // 5 on back order at 2.50 gives 12.50. Accepting the line then writes the quantity to column 8
    // and the amount to column 11.
    QCOMPARE(text(form.get(), "txtExtended"), QString("12.50"));
    click(form.get(), "btnOK");
    QCOMPARE(lines(form.get())->getText(8, 1), QString("5"));
    QCOMPARE(lines(form.get())->getText(11, 1), QString("12.50"));
    cancel(form.get(), script);
}

void TestPurchaseLines::receivedQuantity() {
    m_fx->addItem("R1", "Rivet", {{"cost", 2.0}});
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    // Against an order: a line of 5 received 3 keeps 2 on back order, 7 none.
    form->setOrderLinked(true);
    // Written as a line of the order would be: 5 ordered, none received yet, 5 on back order. It
    // is then loaded by column and row, in that order.
    gridLine(form.get(), "R1", "5", "0", "5");
    form->lineEntry().LoadGridRowToEditBoxes(7, 1);
    QVERIFY(box(form.get(), "txtOrder")->isEnabled());
    box(form.get(), "txtShip")->setText("3");
    form->itemEntry().txtShip_LostFocus();
    // 5 ordered less 3 received leaves 2, and the extended cost counts what came: 3 at 2.00 is
    // 6.00. With 7 received the difference would be -2, and the back order stops at 0.
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("2"));
    QCOMPARE(text(form.get(), "txtExtended"), QString("6.00"));
    box(form.get(), "txtShip")->setText("7");
    form->itemEntry().txtShip_LostFocus();
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("0"));
    form->lineEntry().btnOK_Click();
    QCOMPARE(lines(form.get())->getText(7, 1), QString("7"));
    // Without an order a new line's order follows what came.
    form->setOrderLinked(false);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    enterItem(form.get(), "R1");
    QCOMPARE(text(form.get(), "txtShip"), QString("1"));
    // Without an order the order box is closed to typing and copies the received quantity.
    // Receiving 4 gives an order of 4, nothing on back order and 4 at 2.00, or 8.00.
    QVERIFY(!box(form.get(), "txtOrder")->isEnabled());
    box(form.get(), "txtShip")->setText("4");
    form->itemEntry().txtShip_LostFocus();
    QCOMPARE(text(form.get(), "txtOrder"), QString("4"));
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("0"));
    QCOMPARE(text(form.get(), "txtExtended"), QString("8.00"));
    cancel(form.get(), script);
}

void TestPurchaseLines::nonNumericClears() {
    m_fx->addItem("N1", "Nail", {{"cost", 1.0}});
    Dialogs::Script script;
    auto form = adding(Kind::DebitMemo);
    enterItem(form.get(), "N1");
    // A quantity that is not a number drops the whole line being entered, item and description
    // included, and does so without a message.
    box(form.get(), "txtShip")->setText("1x");
    form->itemEntry().txtShip_LostFocus();
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    QCOMPARE(text(form.get(), "txtDescription"), QString());
    QCOMPARE(script.messages(), QStringList{});
    cancel(form.get(), script);
}

void TestPurchaseLines::lineNumberBox() {
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    for (const char* item : {"A", "B", "C"})
        gridLine(form.get(), item, "1", "0", "0");
    QLineEdit* number = box(form.get(), "txtLineNo");
    number->setText("2");
    form->lineEntry().txtLineNo_LostFocus();
    QCOMPARE(text(form.get(), "txtItemNo"), QString("B"));
    // A line loaded from the grid keeps its item: the number can be read but not typed over.
    QVERIFY(box(form.get(), "txtItemNo")->isReadOnly());
    // The numbers just outside the three rows, one on each side. Each empties the boxes, so no
    // earlier line stays loaded.
    for (const char* wrong : {"0", "4"}) {
        box(form.get(), "txtLineNo")->setText(wrong);
        form->lineEntry().txtLineNo_LostFocus();
        QCOMPARE(text(form.get(), "txtItemNo"), QString());
    }
    cancel(form.get(), script);
}

// --- type-ahead ---------------------------------------------------------------------------

void TestPurchaseLines::stepping_data() {
    QTest::addColumn<bool>("typeAhead");
    QTest::addColumn<QStringList>("shown");  // after Down, Down (or Down), Up
    // Without completion the box still holds "AB", so the first Down lands on AB1. With completion
    // the typing alone has already brought AB1, so the first Down moves on to AB2.
    QTest::newRow("typed text") << false << QStringList{"AB1", "AB2", "AB1"};
    QTest::newRow("completed") << true << QStringList{"AB2", "AB1"};
}

void TestPurchaseLines::stepping() {
    QFETCH(bool, typeAhead);
    QFETCH(QStringList, shown);
    m_fx->addItem("AB1", "Nut");
    m_fx->addItem("AB2", "Bolt");
    m_fx->addItem("O'B", "Quoted");
    // The type-ahead switches are globals and are turned off again at the end, so the tests that
    // follow start without completion.
    desk::gAutoItemSearch = typeAhead;
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    QLineEdit* item = box(form.get(), "txtItemNo");
    item->setFocus();
    QTest::keyClicks(item, "AB");
    QStringList seen;
    const QList<Qt::Key> keys = typeAhead ? QList<Qt::Key>{Qt::Key_Down, Qt::Key_Up}
                                          : QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
    for (Qt::Key k : keys) {
        QTest::keyClick(item, k);
        seen << item->text();
    }
    QCOMPARE(seen, shown);
    // A number with an apostrophe is searched as typed.
    if (typeAhead) {
        item->clear();
        // The apostrophe is also the SQL string quote, so this shows that it reaches the search as
        // an ordinary character.
        QTest::keyClicks(item, "O'");
        QCOMPARE(item->text(), QString("O'B"));
    }
    desk::gAutoItemSearch = false;
}

void TestPurchaseLines::descriptionTypeAhead() {
    m_fx->addItem("S4", "Screw M4");
    desk::gAutoDescSearch = true;
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    QLineEdit* d = box(form.get(), "txtDescription");
    d->setFocus();
    QTest::keyClicks(d, "Scr");
    QCOMPARE(text(form.get(), "txtItemNo"), QString("S4"));
    QCOMPARE(d->text(), QString("Screw M4"));
    // The completed rest is left selected, so the next key typed replaces it and the user can go
    // on typing a different description.
    QCOMPARE(d->selectedText(), QString("ew M4"));
    desk::gAutoDescSearch = false;
}

void TestPurchaseLines::descriptionArrowComparesWithTheLoadedLine() {
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    for (const char* item : {"A", "B", "C"})
        gridLine(form.get(), item, "1", "0", "0");
    auto* g = lines(form.get());
    // Unchanged: Down moves on to the next line without accepting.
    form->lineEntry().LoadGridRowToEditBoxes(2, 1);
    QLineEdit* d = box(form.get(), "txtDescription");
    QTest::keyClick(d, Qt::Key_Down);
    QCOMPARE(g->getText(2, 1), QString("Item A"));
    // Column 21 marks a changed line. It stays blank here, which shows that the move did not write
    // the row back.
    QCOMPARE(g->getText(21, 1), QString());
    QCOMPARE(text(form.get(), "txtItemNo"), QString("B"));
    // Changed: the line is accepted before the move.
    d->setText("Item B, blue");
    QTest::keyClick(d, Qt::Key_Down);
    QCOMPARE(g->getText(2, 2), QString("Item B, blue"));
    QCOMPARE(text(form.get(), "txtItemNo"), QString("C"));
    cancel(form.get(), script);
}

// --- the grid -----------------------------------------------------------------------------

void TestPurchaseLines::acceptChecks_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("quantityBox");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("extended");  // the receipt's counts what came
    // Each row ends by accepting a quantity of 2 at 1.00. The receipt's 2 goes into the order box
    // while its received quantity stays at the proposed 1, so its amount is 1.00 and not 2.00.
    QTest::newRow("order") << Kind::Order << "txtOrder"
                           << "Order Qty is required!"
                           << "2.00";
    QTest::newRow("receipt") << Kind::Receipt << "txtOrder"
                             << "Order Qty is required!"
                             << "1.00";
    QTest::newRow("debit memo") << Kind::DebitMemo << "txtShip"
                                << "Debit Qty is required!"
                                << "2.00";
}

void TestPurchaseLines::acceptChecks() {
    QFETCH(Kind, kind);
    QFETCH(QString, quantityBox);
    QFETCH(QString, message);
    QFETCH(QString, extended);
    m_fx->addItem("K1", "Key", {{"cost", 1.0}});
    Dialogs::Script script;
    auto form = adding(kind);
    enterItem(form.get(), "K1");
    // One box is wrong at a time: first the quantity is empty with a good cost, then the quantity
    // is 2 with a cost that is no number. Each try must give its own message.
    box(form.get(), qPrintable(quantityBox))->clear();
    script.answer(MsgAnswer::Ok);
    form->lineEntry().btnOK_Click();
    box(form.get(), qPrintable(quantityBox))->setText("2");
    box(form.get(), "txtUnit")->setText("x");
    script.answer(MsgAnswer::Ok);
    form->lineEntry().btnOK_Click();
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    QCOMPARE(script.messages(), (QStringList{message, "Unit Cost is required!"}));
    // Neither refused try may leave a row behind, and the same boxes can be corrected and accepted
    // afterwards.
    QCOMPARE(lines(form.get())->maxRows(), 0);
    box(form.get(), "txtUnit")->setText("1.00");
    form->lineEntry().btnOK_Click();
    QCOMPARE(lines(form.get())->maxRows(), 1);
    QCOMPARE(lines(form.get())->getText(11, 1), extended);
    QCOMPARE(lines(form.get())->getText(21, 1), QString());
    cancel(form.get(), script);
}

void TestPurchaseLines::duplicateNamesTheLastRow() {
    m_fx->addItem("K1", "Key", {{"cost", 1.0}});
    desk::gAutoEntrySearch = true;
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    // K1 stands in rows 2 and 5, so the message tells a search that stops at the first match from
    // one that reports the last. Answering No must leave the five rows as they are.
    for (const char* item : {"A", "K1", "B", "C", "K1"})
        gridLine(form.get(), item, "1", "0", "0");
    enterItem(form.get(), "K1");
    script.answer(MsgAnswer::No);
    form->lineEntry().btnOK_Click();
    QCOMPARE(script.messages(),
             QStringList{"The item has been added to the entry already! Line # : 5 Do you want "
                         "to add anyway?"});
    QCOMPARE(lines(form.get())->maxRows(), 5);
    desk::gAutoEntrySearch = false;
    cancel(form.get(), script);
}

void TestPurchaseLines::insertMode() {
    m_fx->addItem("K1", "Key", {{"cost", 1.0}});
    m_fx->addItem("K2", "Key 2", {{"cost", 1.0}});
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    for (const char* item : {"A", "B", "C", "D"})
        gridLine(form.get(), item, "1", "0", "0");
    // A fifth row of kind "m", a matrix line, for the last part of the test.
    gridLine(form.get(), "M", "1", "0", "0", "m");
    auto* g = lines(form.get());
    child<QToolButton>(form.get(), "ribbonInsert")->setChecked(true);
    g->setActiveCell(1, 3);
    enterItem(form.get(), "K1");
    form->lineEntry().btnOK_Click();
    // K1 goes in above C and the active row moves along with C, from 3 to 4. The next line, K2,
    // therefore lands between K1 and C, and lines entered in a run keep their order.
    QCOMPARE(g->getText(1, 3), QString("K1"));
    QCOMPARE(g->activeRow(), 4);
    QCOMPARE(g->getText(1, 4), QString("C"));
    enterItem(form.get(), "K2");
    form->lineEntry().btnOK_Click();
    QCOMPARE(g->getText(1, 4), QString("K2"));
    QCOMPARE(g->getText(1, 5), QString("C"));
    // Over a matrix line the new line goes last and insert mode ends.
    g->setActiveCell(1, 7);
    enterItem(form.get(), "K1");
    form->lineEntry().btnOK_Click();
    QCOMPARE(g->maxRows(), 8);
    QCOMPARE(g->getText(1, 8), QString("K1"));
    // The active cell is not set again. K2 landing in row 9, behind K1, shows that lines are now
    // appended.
    enterItem(form.get(), "K2");
    form->lineEntry().btnOK_Click();
    QCOMPARE(g->getText(1, 9), QString("K2"));
    cancel(form.get(), script);
}

void TestPurchaseLines::removeAsks() {
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    for (const char* item : {"A", "B", "C"})
        gridLine(form.get(), item, "1", "0", "0");
    lines(form.get())->setActiveCell(1, 3);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnRemove");
    // The question names the active row, so the user can see which line is about to go.
    QCOMPARE(script.messages(), QStringList{"Delete Current Row : 3 ?"});
    QCOMPARE(lines(form.get())->maxRows(), 2);
    cancel(form.get(), script);
}

void TestPurchaseLines::editModeLines_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("storedLine");
    QTest::addColumn<bool>("historyRefused");
    QTest::newRow("order") << Kind::Order
                           << "Cannot delete saved items in the Edit Mode! To delete the line, "
                              "you need to enter 0 (zero) in the Order field. System will delete "
                              "the items with zero quantity when you save this Purchase Order."
                           << true;
    QTest::newRow("receipt") << Kind::Receipt
                             << "Cannot delete saved items in the Edit Mode! To delete the line, "
                                "you need to enter 0 (zero) in the Order field. System will "
                                "delete the items with zero quantity when you save this Purchase "
                                "Order."
                             << true;
    // The debit memo has its own wording and does not refuse because of a received quantity; it
    // gives the stored line message in both cases.
    QTest::newRow("debit memo")
        << Kind::DebitMemo
        << "Cannot delete saved items in the Edit Mode! To delete the line, you need to enter 0 "
           "(zero) in the order,ship and back order field. System will delete the items with "
           "zero quantity when you save this Debit Memo."
        << false;
}

void TestPurchaseLines::editModeLines() {
    QFETCH(Kind, kind);
    QFETCH(QString, storedLine);
    QFETCH(bool, historyRefused);
    const purchase::Policy& p = purchase::policy(kind);
    // Orders have a table of their own. Receipts and debit memos share poinv and are told apart by
    // the type column, so the row must carry the right one for the form to be tested.
    if (p.isOrder())
        m_fx->fx.db().execute(
            "INSERT INTO po (invno, custno, badressname) VALUES ('P1', 'V1', 'Mill')");
    else
        m_fx->fx.db().execute(
            "INSERT INTO poinv (invno, custno, badressname, type) VALUES ('P1', 'V1', 'Mill', ?)",
            {p.isReceipt() ? "INV" : "D/M"});
    Dialogs::Script script;
    // Not opened through adding(), because this test needs a stored document: it is loaded by
    // number first and only then switched to edit, which is mode 2.
    auto form = std::make_unique<PurchaseForm>(kind);
    form->show();
    form->showscreen("P1");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
    // The key in the last argument makes line A a stored one, with 1 already received. Line B has
    // no key and so counts as entered during this edit.
    gridLine(form.get(), "A", "2", "1", "1", "nm", "P10001");
    gridLine(form.get(), "B", "1", "0", "1", "nm", "");
    // A changed stored line keeps its key and is marked.
    form->lineEntry().LoadGridRowToEditBoxes(2, 1);
    box(form.get(), "txtDescription")->setText("Changed");
    form->lineEntry().btnOK_Click();
    auto* g = lines(form.get());
    QCOMPARE(g->getText(2, 1), QString("Changed"));
    QCOMPARE(g->getText(20, 1), QString("P10001"));
    QCOMPARE(g->getText(21, 1), QString("Y"));
    // Removing: a received quantity refuses every removal on the order and the receipt.
    g->setActiveCell(1, 1);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnRemove");
    QCOMPARE(script.messages().last(),
             historyRefused ? QString("Order with a shipping history can't be deleted! If you "
                                      "want to cancel this line ,change back order quantity to "
                                      "zero!")
                            : storedLine);
    // With the received quantity at 0 the history check no longer applies, and the refusal for
    // stored lines shows in every kind.
    g->setText(7, 1, "0");
    g->setActiveCell(1, 1);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnRemove");
    QCOMPARE(script.messages().last(), storedLine);
    // A line entered in the edit goes after the question.
    g->setActiveCell(1, 2);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnRemove");
    // Only A is left: B had neither a key nor a received quantity, so a Yes was enough to remove
    // it.
    QCOMPARE(g->maxRows(), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPurchaseLines::receiptScannerWritesItsGrid() {
    m_fx->addItem("R1", "Rivet", {{"cost", 2.0}, {"upcno", "0720000001"}});
    // The port setting and the link factory are both in place before the scan button is pressed.
    // The factory hands out a fake link that reports a successful open, so no serial port is
    // needed.
    IniFile::write(desk::gIniPath, "SCANNER", "PORT", "COM3:");
    mm_BarcodeScan::setLinkFactory([] {
        auto link = std::make_unique<FakeSerialLink>();
        link->setOpenResult(true, QString());
        return link;
    });
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    click(form.get(), "btnBarcodeScan");
    mm_BarcodeScan* scanner = mm_BarcodeScan::loaded();
    // Stops the test here if no scanner window was opened, before the pointer is used.
    QVERIFY(scanner);
    scanner->addScannedItem("0720000001");
    auto* g = lines(form.get());
    QCOMPARE(g->maxRows(), 1);
    QCOMPARE(g->getText(1, 1), QString("R1"));
    // The receipt's scanned line is received at once.
    QCOMPARE(g->getText(7, 1), QString("1"));
    // The scanner window and its factory are static and would outlive the form, so both are
    // cleared before the test ends.
    mm_BarcodeScan::unloadLoaded();
    mm_BarcodeScan::setLinkFactory({});
    cancel(form.get(), script);
}

// Supplies main() with a QApplication. The moc output is included below because a class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPurchaseLines)
#include "tst_purchaselines.moc"
