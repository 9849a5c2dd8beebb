/*
 * Tests the line entry of SalesInvoiceForm under its two policies, invoice and credit memo,
 * against a database with the customer C1 and the item B1. A new document comes from
 * newDocument(), a stored one already in edit mode from editedDocument(). The tests fill the boxes
 * with setText() and then call the step that would follow: itemEntry() looks up items and works
 * out quantities and prices, lineEntry() accepts, loads and removes lines. Answers must be queued
 * on the Dialogs::Script before the call that asks, and the messages are compared word for word.
 */
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// The line entry of the invoice and credit memo forms: the order form's line entry with their
// quantities: the accept checks, the ship, order and back-order boxes with their pricing, Remove
// of a stored line and the item questions.
class TestInvoiceLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void acceptChecks_data();
    void acceptChecks();
    void openOrdersLeaveOutTheSource();
    void newLineQuantities_data();
    void newLineQuantities();
    void linkedLineShipChanged();
    void creditMemoQuantities();
    void editedLines_data();
    void editedLines();
    void discontinuedAskedOnInvoiceOnly_data();
    void discontinuedAskedOnInvoiceOnly();
    void descriptionWidenedOnInvoiceOnly();

private:
    // The order number is just put into its box and the order is not loaded, so the lines begin
    // empty. The line boxes are on the second tab, which has to be in front before they can take
    // the focus.
    std::unique_ptr<SalesInvoiceForm> newDocument(bool creditMemo, const QString& soNo = {}) {
        auto form = std::make_unique<SalesInvoiceForm>(
            creditMemo ? SalesInvoicePolicy::creditMemoPolicy() : SalesInvoicePolicy::invoice());
        form->show();
        form->activateWindow();
        // A warning and no failure, because many of the tests do not depend on the focus.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        click(form.get(), "btnAdd");
        box(form.get(), "txtCustNo")->setText("C1");
        if (!soNo.isEmpty())
            box(form.get(), "txtSoNo")->setText(soNo);
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
        return form;
    }
    // A stored document of the form's kind with one line of B1 (order 10, ship 10, unit 5),
    // shown and switched to Edit.
    std::unique_ptr<SalesInvoiceForm> editedDocument(bool creditMemo, bool linked) {
        // A credit memo is stored with negative quantities and amounts, -10 and -50, and without
        // an order number; the invoice has 10 and 50 and refers to SO1.
        const QString number = creditMemo ? "CM00010" : "IN00010";
        m_fx->fx.db().execute(
            "INSERT INTO soinv (invno, type, arinvflag, custno, badressname, balance, total, "
            "payflag, invdate, sono, versionstamp) VALUES (?, ?, 0, 'C1', 'Harbor Tools', 50, "
            "50, 0, '2026-03-02', ?, 7)",
            {number, creditMemo ? "C/M" : "INV", creditMemo ? QVariant() : QVariant("SO1")});
        // The invoice stores the version stamp 7. An order with the same stamp still matches it;
        // with 8 the order has changed since, and orderLinked() is false.
        m_fx->fx.db().execute(
            "INSERT INTO so (invno, custno, versionstamp) VALUES ('SO1', 'C1', ?)",
            {linked ? 7 : 8});
        m_fx->fx.db().execute(
            "INSERT INTO soinvdetail (autonum, invno, itemno, itype, qord, qshp, qbord, unit, "
            "extended, applytax, commission, actualqty) VALUES (?, ?, 'B1', 'nm', ?, ?, 0, 5, ?, "
            "1, 1, 1)",
            {number + "0001", number, creditMemo ? -10 : 10, creditMemo ? -10 : 10,
             creditMemo ? -50 : 50});
        auto form = std::make_unique<SalesInvoiceForm>(
            creditMemo ? SalesInvoicePolicy::creditMemoPolicy() : SalesInvoicePolicy::invoice());
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        form->showscreen(number);
        // Edit comes after the document is shown, as it works on the one on the screen.
        click(form.get(), "btnEdit");
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
        return form;
    }
    // Calls the lookup directly instead of moving the focus, so the result does not depend on the
    // window being active.
    static void typeItem(SalesInvoiceForm* form, const QString& item) {
        box(form, "txtItemNo")->setText(item);
        form->itemEntry().lookUpLineItem();
    }
    // A price rule for B1: none off up to 6, 10 % off up to 100.
    void addTiers() {
        // B1 costs 12.50 before any rule. Up to 6 pieces that price stays; from there up to 100
        // the rule takes 10 % off, which gives 11.25. The tests choose 6 and 10 to land on either
        // side of the border.
        m_fx->fx.db().execute(
            "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, p1, p2, "
            "c1, c2) VALUES ('PC1', 'B1', ' All Customers', 1, 0, 6, 100, 0, 10, 0, 0)");
    }
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestInvoiceLines::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestInvoiceLines::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    m_fx->fx.numbering("no_salesinvoice1", 1, "IN", 5, 124);
    m_fx->fx.numbering("no_salescm", 1, "CM", 5, 1);
    m_fx->addItem("B1", "Bolt");
}

void TestInvoiceLines::cleanup() {
    m_fx.reset();
}

// --- accepting ----------------------------------------------------------------------------------

void TestInvoiceLines::acceptChecks_data() {
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("box");  // the box typed, with its text
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: accepted without a word
    // The 4 in the text is the stock that acceptChecks() gives the item.
    const QString stock =
        "Shipping quantity exceeded stock quantity! Stock on hand:4 Do you "
        "want to place an order for this item anyway?";
    QTest::newRow("order") << false << "txtOrder"
                           << "x"
                           << "Order Qty is required!";
    QTest::newRow("ship") << false << "txtShip"
                          << ""
                          << "Ship Qty is required!";
    QTest::newRow("back order") << false << "txtBkOrd"
                                << "-"
                                << "Back Order Qty is required!";
    QTest::newRow("unit price") << false << "txtUnit"
                                << ""
                                << "Unit Price is required!";
    // Three shipped against two ordered is a question and not a refusal, so the line can still go
    // in.
    QTest::newRow("ship over order")
        << false << "txtShip"
        << "3"
        << "Ship Quantity exceeded Order Quantity. Do you want to continue anyway?";
    // The order is raised to 9 so that the 5 shipped stay below it. What is left to object to is
    // the stock of 4, and the check is thus shown to look at the shipment and not at the order.
    QTest::newRow("stock on the shipment") << false << "txtOrder"
                                           << "9" << stock;
    QTest::newRow("credit quantity") << true << "txtShip"
                                     << "x"
                                     << "Credit Qty is required!";
    QTest::newRow("credit memo: unit price") << true << "txtUnit"
                                             << ""
                                             << "Unit Price is required!";
    // An empty order box is no obstacle on a credit memo, whereas text that is no number is still
    // refused in the next row.
    QTest::newRow("credit memo: no order check") << true << "txtOrder"
                                                 << ""
                                                 << "";
    QTest::newRow("credit memo: order no number") << true << "txtOrder"
                                                  << "x"
                                                  << "Order must be a number.";
    // 9 is above both the order of 2 and the stock of 4, yet a credit memo asks about neither.
    QTest::newRow("credit memo: no stock alert") << true << "txtShip"
                                                 << "9"
                                                 << "";
}

void TestInvoiceLines::acceptChecks() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // The alert flag and the low stock are needed together for the stock question; the credit memo
    // rows run with the same item to show that it stays silent there.
    m_fx->fx.db().execute("UPDATE item SET alertmsg = '1', stock = 4 WHERE uid = 'B1'");
    Dialogs::Script script;
    auto form = newDocument(creditMemo);
    // The lookup comes first because it fills the quantity boxes itself and would overwrite what
    // the test puts in. Below, ::box is the helper function, since the fetched column of the same
    // name hides it.
    typeItem(form.get(), "B1");
    // Two ordered, two shipped; the stock row ships five.
    ::box(form.get(), "txtOrder")->setText("2");
    ::box(form.get(), "txtShip")->setText(message.startsWith("Shipping") ? "5" : "2");
    ::box(form.get(), qPrintable(box))->setText(typed);
    // Messages ending in a question mark are answered with No and the others with Ok, so in both
    // cases the line is turned down at first.
    if (!message.isEmpty())
        script.answer(message.endsWith('?') ? MsgAnswer::No : MsgAnswer::Ok);
    form->lineEntry().btnOK_Click();
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(lines(form.get())->maxRows(), message.isEmpty() ? 1 : 0);
    // The item box is emptied when the line has gone into the grid. After a refusal it keeps its
    // text, so the user can correct the one box.
    QCOMPARE(text(form.get(), "txtItemNo").isEmpty(), message.isEmpty());
    if (message.endsWith('?')) {
        // Yes lets the line through.
        script.answer(MsgAnswer::Yes);
        // The boxes were left as they were, so the same line goes through without being typed
        // again.
        form->lineEntry().btnOK_Click();
        QCOMPARE(lines(form.get())->maxRows(), 1);
    }
}

void TestInvoiceLines::openOrdersLeaveOutTheSource() {
    // Two open orders of the same customer for the same item, 5 ordered and none shipped. The
    // invoice below is made from SO100, so SO200 is the one to be named.
    for (const char* order : {"SO100", "SO200"}) {
        m_fx->fx.db().execute(
            "INSERT INTO so (invno, custno, payflag, ordtype, invdate) VALUES (?, 'C1', 0, 1, "
            "'2024-03-15')",
            {order});
        m_fx->fx.db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, itemno, qord, qshp, qbord) VALUES "
            "(?, ?, 1, 'B1', 5, 0, 5)",
            {QString(order) + "0001", order});
    }
    desk::gAutoOrdSearch = true;
    Dialogs::Script script;
    auto form = newDocument(false, "SO100");
    typeItem(form.get(), "B1");
    // No leaves the line out of the grid.
    script.answer(MsgAnswer::No);
    form->lineEntry().btnOK_Click();
    // Every order line names its ordered quantity, also on a back order.
    QCOMPARE(script.messages(),
             QStringList{"Do you want to proceed orders for this item ? This item has open orders "
                         "as following : (SO200,03/15/24, Qty :5) "});
    QCOMPARE(lines(form.get())->maxRows(), 0);
    // The credit memo does not ask.
    auto memo = newDocument(true);
    typeItem(memo.get(), "B1");
    memo->lineEntry().btnOK_Click();
    // Still the one question from the invoice: the credit memo takes the line at once, though both
    // orders are open for this customer.
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(lines(memo.get())->maxRows(), 1);
}

// --- quantity boxes -----------------------------------------------------------------------------

void TestInvoiceLines::newLineQuantities_data() {
    QTest::addColumn<QString>("soNo");
    QTest::addColumn<QString>("orderAfterShip");
    // On a direct invoice the order of 10 stands when 6 are shipped. On an invoice that names an
    // order the ordered quantity follows the shipment down to 6.
    QTest::newRow("direct invoice keeps the order") << ""
                                                    << "10";
    QTest::newRow("invoice from an order orders the shipment") << "SO1"
                                                               << "6";
}

void TestInvoiceLines::newLineQuantities() {
    QFETCH(QString, soNo);
    QFETCH(QString, orderAfterShip);
    addTiers();
    Dialogs::Script script;
    auto form = newDocument(false, soNo);
    typeItem(form.get(), "B1");
    // A fresh line starts with one piece to ship and nothing on back order.
    QCOMPARE(text(form.get(), "txtShip"), QString("1"));
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("0"));
    box(form.get(), "txtOrder")->setText("10");
    // boxLeft() does the work of leaving the box: the shipment follows the order to 10, and 10
    // pieces fall into the second price step, 12.50 less 10 % = 11.25.
    form->itemEntry().boxLeft(box(form.get(), "txtOrder"));
    QCOMPARE(text(form.get(), "txtShip"), QString("10"));
    QCOMPARE(text(form.get(), "txtUnit"), QString("11.25"));
    QCOMPARE(text(form.get(), "txtDCPercent"), QString("10.00"));
    box(form.get(), "txtShip")->setText("6");
    box(form.get(), "txtBkOrd")->setText("4");
    // 6 shipped falls back into the first step, so the price returns to 12.50 and the amount is 6
    // x 12.50 = 75.00. The 4 put into the back-order box goes back to 0, unlike on a stored line
    // that follows its order.
    form->itemEntry().boxLeft(box(form.get(), "txtShip"));
    QCOMPARE(text(form.get(), "txtUnit"), QString("12.50"));
    QCOMPARE(text(form.get(), "txtExtended"), QString("75.00"));
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("0"));
    QCOMPARE(text(form.get(), "txtOrder"), orderAfterShip);
    // The grid takes the shipment's amount.
    if (soNo.isEmpty()) {
        form->lineEntry().btnOK_Click();
        QCOMPARE(lines(form.get())->getText(11, 1), QString("75.00"));
    }
    QCOMPARE(script.messages(), QStringList());
}

void TestInvoiceLines::linkedLineShipChanged() {
    addTiers();
    Dialogs::Script script;
    auto form = editedDocument(false, true);
    QVERIFY(form->orderLinked());
    // Column 7 is the shipment, so loading the line from that cell puts the focus into the ship
    // box.
    form->lineEntry().LoadGridRowToEditBoxes(7, 1);
    QVERIFY(box(form.get(), "txtOrder")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtShip"));
    // The stored order is 10. Shipping 6 leaves 4 on back order; shipping 12 leaves 0 and not -2.
    // The unit price stays at the stored 5.00 although the price rule would give another one, so
    // the amounts are 30.00 and 60.00.
    for (auto [ship, backOrder, extended] :
         {std::tuple{"6", "4", "30.00"}, std::tuple{"12", "0", "60.00"}}) {
        box(form.get(), "txtShip")->setText(ship);
        form->itemEntry().boxLeft(box(form.get(), "txtShip"));
        QCOMPARE(text(form.get(), "txtBkOrd"), QString(backOrder));
        QCOMPARE(text(form.get(), "txtExtended"), QString(extended));
        QCOMPARE(text(form.get(), "txtUnit"), QString("5.00"));
    }
    // Accepted in edit mode, with its edit flag, once the shipment above the order is allowed.
    script.answer(MsgAnswer::Yes);
    form->lineEntry().btnOK_Click();
    QCOMPARE(lines(form.get())->getText(7, 1), QString("12"));
    // Column 21 marks the line as touched in this edit, for a changed line as well as for a new
    // one.
    QCOMPARE(lines(form.get())->getText(21, 1), QString("Y"));
    QCOMPARE(script.messages(),
             QStringList{"Ship Quantity exceeded Order Quantity. Do you want to continue anyway?"});
    // Cancel asks before it drops the changes, so its answer is queued too.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");

    // An invoice that no longer follows its order: only the shipment can change.
    for (const char* table : {"soinvdetail", "soinv", "so"})
        m_fx->fx.db().execute(QString("DELETE FROM ") + table);
    // The helper inserts the same invoice and order numbers again, which is why the three tables
    // were emptied first. This time the order has the other version stamp.
    auto unlinked = editedDocument(false, false);
    QVERIFY(!unlinked->orderLinked());
    unlinked->lineEntry().LoadGridRowToEditBoxes(1, 1);
    QVERIFY(!box(unlinked.get(), "txtOrder")->isEnabled());
    QVERIFY(!box(unlinked.get(), "txtBkOrd")->isEnabled());
    QVERIFY(box(unlinked.get(), "txtShip")->isEnabled());
    box(unlinked.get(), "txtShip")->setText("6");
    unlinked->itemEntry().boxLeft(box(unlinked.get(), "txtShip"));
    // Shipping 6 of 10 leaves the back order at 0 here, as the order no longer takes part. The
    // amount still follows, 6 x 5 = 30.00.
    QCOMPARE(text(unlinked.get(), "txtBkOrd"), QString("0"));
    QCOMPARE(text(unlinked.get(), "txtExtended"), QString("30.00"));
    unlinked->lineEntry().btnOK_Click();
    // Accepting the line clears the boxes for the next one, which must not open the order box
    // again.
    QVERIFY(!box(unlinked.get(), "txtOrder")->isEnabled());
    script.answer(MsgAnswer::Yes);
    click(unlinked.get(), "btnCancel");
}

void TestInvoiceLines::creditMemoQuantities() {
    addTiers();
    Dialogs::Script script;
    auto form = newDocument(true);
    typeItem(form.get(), "B1");
    // Return: the credited quantity is ordered too and prices the line.
    box(form.get(), "txtShip")->setText("10");
    form->itemEntry().boxLeft(box(form.get(), "txtShip"));
    // On a return the credited quantity decides: the order is set to the same 10 and the price
    // comes from the second step, 10 x 11.25 = 112.50.
    QCOMPARE(text(form.get(), "txtOrder"), QString("10"));
    QCOMPARE(text(form.get(), "txtUnit"), QString("11.25"));
    QCOMPARE(text(form.get(), "txtExtended"), QString("112.50"));
    // Shortage: the back order prices the line.
    child<QComboBox>(form.get(), "cmbOrderType")->setCurrentIndex(1);
    box(form.get(), "txtBkOrd")->setText("3");
    form->itemEntry().boxLeft(box(form.get(), "txtBkOrd"));
    QCOMPARE(text(form.get(), "txtUnit"), QString("12.50"));
    QCOMPARE(text(form.get(), "txtExtended"), QString("37.50"));
    QCOMPARE(script.messages(), QStringList());
}

// --- edited documents ---------------------------------------------------------------------------

void TestInvoiceLines::editedLines_data() {
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("document");
    // The second column is the word with which the refusal ends, the one part of the text that
    // differs between the two forms.
    QTest::newRow("invoice") << false << "Invoice";
    QTest::newRow("credit memo") << true << "Credit Memo";
}

void TestInvoiceLines::editedLines() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, document);
    Dialogs::Script script;
    auto form = editedDocument(creditMemo, true);
    QCOMPARE(form->mode(), 2);
    // Remove works on the active row, here the stored line. It is refused with advice, and the
    // line must still be there.
    lines(form.get())->setActiveCell(1, 1);
    script.answer(MsgAnswer::Ok);
    form->lineEntry().btnRemove_Click();
    QCOMPARE(script.messages(),
             QStringList{"Cannot delete saved items in the Edit Mode! To delete the line, you "
                         "need to enter 0 (zero) in the order,ship and back order field. System "
                         "will delete the items with zero quantity when you save this " +
                         document + "."});
    QCOMPARE(lines(form.get())->maxRows(), 1);
    // A line added in this edit goes again, without a word on shipments.
    typeItem(form.get(), "B1");
    form->lineEntry().btnOK_Click();
    QCOMPARE(lines(form.get())->maxRows(), 2);
    QCOMPARE(lines(form.get())->getText(21, 2), QString("Y"));
    lines(form.get())->setActiveCell(1, 2);
    // A line that is not stored yet needs just one question, which names the row, and then goes.
    script.answer(MsgAnswer::Yes);
    form->lineEntry().btnRemove_Click();
    QCOMPARE(script.messages().last(), QString("Delete Current Row : 2 ?"));
    QCOMPARE(lines(form.get())->maxRows(), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

// --- item entry ---------------------------------------------------------------------------------

void TestInvoiceLines::discontinuedAskedOnInvoiceOnly_data() {
    QTest::addColumn<bool>("creditMemo");
    QTest::newRow("invoice") << false;
    QTest::newRow("credit memo") << true;
}

void TestInvoiceLines::discontinuedAskedOnInvoiceOnly() {
    QFETCH(bool, creditMemo);
    // Both fields matter to the question: it is asked because the item is discontinued, and it
    // names the 3 pieces left.
    m_fx->fx.db().execute("UPDATE item SET discont = 1, stock = 3 WHERE uid = 'B1'");
    Dialogs::Script script;
    auto form = newDocument(creditMemo);
    // No answer is queued for the credit memo, because no question may come up there.
    if (!creditMemo)
        script.answer(MsgAnswer::No);
    typeItem(form.get(), "B1");
    QCOMPARE(script.messages(),
             creditMemo ? QStringList()
                        : QStringList{"The Selected item is discontinued! Stock on hand:3 Do you "
                                      "want to place an order for this item anyway?"});
    QCOMPARE(text(form.get(), "txtItemNo"), QString("B1"));
    // After No the item number stays in its box but the item is not loaded, so the description is
    // blank. The credit memo loads the item as usual.
    QCOMPARE(text(form.get(), "txtDescription"), creditMemo ? QString("Bolt") : QString());
}

void TestInvoiceLines::descriptionWidenedOnInvoiceOnly() {
    Dialogs::Script script;
    for (bool creditMemo : {false, true}) {
        auto form = newDocument(creditMemo);
        QLineEdit* description = box(form.get(), "txtDescription");
        // Measured before the box gets the focus; this is the width it has to return to at the
        // end.
        const int width = description->width();
        description->setFocus();
        // Lets the focus change and the resizing that hangs on it take place before the width is
        // read.
        QApplication::processEvents();
        QCOMPARE(description->width() > width, !creditMemo);
        // Moving to another box gives the focus away, which must undo the widening. On the credit
        // memo the width must not have changed at all.
        box(form.get(), "txtItemNo")->setFocus();
        QApplication::processEvents();
        QCOMPARE(description->width(), width);
    }
}

QTEST_MAIN(TestInvoiceLines)
#include "tst_invoicelines.moc"
