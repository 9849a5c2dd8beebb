/*
 * Drives the line entry of the sales order form through its own boxes, buttons and grid, then
 * compares rows, box texts, focus and message boxes with what is expected. A test opens a form
 * from the shared fixture, puts a line into the boxes with typeLine or rows straight into the grid
 * with fillGrid, and fires the handler under test. Answers to message boxes and dialogs are queued
 * on a Dialogs::Script before the click that raises them, because the click does not return until
 * they are answered. Grid rows and columns count from 1 while the Qt lists count from 0, hence the
 * shifts by one.
 */
#include <QToolButton>

#include "common/SmallDialogs.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// The order lines: the checks before a line is accepted, where it goes and what is written,
// bringing a line back, and removing lines in add and edit mode.
class TestOrderLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void acceptChecks_data();
    void acceptChecks();
    void minimumPrice_data();
    void minimumPrice();
    void rowWritten();
    void enterThroughTheLineAccepts();
    void backOrderExtended();
    void dashPrefix();
    void insertMode();
    void matrixLineEndsInsertMode();
    void bringBackAndChange();
    void arrowKeys();
    void gridKeysAndLineNumber();
    void removeInAdd();
    void removeInEdit_data();
    void removeInEdit();
    void invoiceHistory();
    void render();

private:
    // The line of item B1 typed and looked up, then quantity and price as given.
    void typeLine(so_frmso* form, const QString& item, const QString& order = "1",
                  const QString& unit = {}) {
        // The lookup runs before quantity and price are set, so the values given here win over
        // whatever it fills in. Without a unit the looked-up price stays, which is 12.50 for B1 as
        // rowWritten shows.
        box(form, "txtItemNo")->setText(item);
        form->itemEntry().lookUpLineItem();
        box(form, "txtOrder")->setText(order);
        if (!unit.isEmpty())
            box(form, "txtUnit")->setText(unit);
    }
    // Rows typed straight into the grid: item numbers with their line kinds.
    static void fillGrid(so_frmso* form, const QStringList& items, const QStringList& kinds = {}) {
        // Rows written this way bypass btnOK_Click and so none of its questions come up. That
        // allows a starting grid with the same item twice, or with a kind other than "nm" in
        // column 18.
        grid::SpreadGrid* g = lines(form);
        g->setMaxRows(items.size());
        for (int r = 1; r <= items.size(); ++r) {
            g->setText(1, r, items[r - 1]);
            // A kinds list shorter than items is fine: value() falls back to "nm" for each row
            // beyond its end.
            g->setText(18, r, kinds.value(r - 1, "nm"));
        }
    }
    // Reads one column from top to bottom; list index n is grid row n + 1, so mid(2, 2) in
    // insertMode means rows 3 and 4.
    static QStringList column(so_frmso* form, int col) {
        QStringList cells;
        for (int r = 1; r <= lines(form)->maxRows(); ++r)
            cells << lines(form)->getText(col, r);
        return cells;
    }
    // Made in init and dropped in cleanup. A form is a local of its test, so it is destroyed
    // before the fixture it came from.
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestOrderLines::initTestCase() {
    // A skip raised in initTestCase skips all tests of the class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestOrderLines::init() {
    // Qt Test calls init before every data row as well as every plain test, so acceptChecks starts
    // each of its rows with a new fixture before it inserts order SO100.
    m_fx = std::make_unique<OrderEntryFixture>();
    m_fx->addItem("B1", "Bolt");
}

void TestOrderLines::cleanup() {
    m_fx.reset();
}

// --- accepting ------------------------------------------------------------------------------

void TestOrderLines::acceptChecks_data() {
    // The check column picks the setup in acceptChecks. The cleared column tells whether the item
    // box is empty after the message: declining the duplicate or the open order question drops the
    // typed line, while the other three keep it for correction.
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("order quantity") << "order"
                                    << "Order Qty is required!" << false;
    QTest::newRow("unit price") << "unit"
                                << "Unit Price is required!" << false;
    // The grid is filled with X, B1, B1, Y, so the item stands on rows 2 and 3. The message names
    // 3, the last match and not the first.
    QTest::newRow("already on the order")
        << "duplicate"
        << "The item has been added to the entry already! Line # : 3 Do you want to add anyway?"
        << true;
    QTest::newRow("stock")
        << "stock"
        << "Order quantity exceeded stock quantity! Stock on hand:4 Do you want to place an "
           "order for this item anyway?"
        << false;
    // The text is built from the stored order: invoice number SO100, its date 2024-03-15 shown as
    // 03/15/24, and the 5 ordered on its single line.
    QTest::newRow("open orders")
        << "open"
        << "Do you want to proceed orders for this item ? This item has open orders as "
           "following : (SO100,03/15/24, Qty :5) "
        << true;
}

void TestOrderLines::acceptChecks() {
    QFETCH(QString, check);
    QFETCH(QString, message);
    QFETCH(bool, cleared);
    // Stock is 4 so that the stock case, which orders 5, exceeds it by one; the other cases order
    // 1 and stay below it.
    m_fx->fx.db().execute("UPDATE item SET alertmsg = '1', stock = 4 WHERE uid = 'B1'");
    m_fx->fx.db().execute(
        "INSERT INTO so (invno, custno, payflag, ordtype, invdate) VALUES ('SO100', 'C1', 0, 0, "
        "'2024-03-15')");
    m_fx->fx.db().execute(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, qord, qshp, qbord) VALUES "
        "('SO1000001', 'SO100', 1, 'B1', 5, 0, 0)");
    // Both switches are set again in every row, so a value from the previous row cannot carry
    // over. Each is on for its own case alone, which keeps the expected list down to a single
    // message.
    desk::gAutoEntrySearch = check == "duplicate";
    desk::gAutoOrdSearch = check == "open";
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    if (check == "duplicate")
        fillGrid(form.get(), {"X", "B1", "B1", "Y"});
    typeLine(form.get(), "B1", check == "stock" ? "5" : "1");
    // The quantity is spoilt after the lookup. A text that is not a number is treated like a
    // missing quantity and gives the "required" message.
    if (check == "order")
        box(form.get(), "txtOrder")->setText("x");
    if (check == "unit")
        box(form.get(), "txtUnit")->clear();
    const int rowsBefore = lines(form.get())->maxRows();
    // The two "required" messages are plain notices closed with Ok; the other three are questions.
    // No comes first, to show that a declined line leaves the row count as it was.
    if (check == "order" || check == "unit")
        script.answer(MsgAnswer::Ok);
    else
        script.answer(MsgAnswer::No);
    form->lineEntry().btnOK_Click();
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(lines(form.get())->maxRows(), rowsBefore);
    QCOMPARE(text(form.get(), "txtItemNo").isEmpty(), cleared);

    // Yes lets the line through those questions.
    if (check == "order" || check == "unit")
        return;
    // The line is typed again because two of the cases have emptied the boxes. The same question
    // then comes up a second time and gets the other answer.
    typeLine(form.get(), "B1", check == "stock" ? "5" : "1");
    script.answer(MsgAnswer::Yes);
    form->lineEntry().btnOK_Click();
    QCOMPARE(lines(form.get())->maxRows(), rowsBefore + 1);
    // An accepted line is appended: with the four rows of the duplicate case it becomes row 5,
    // below Y, and not next to the other B1 rows.
    QCOMPARE(lines(form.get())->getText(1, rowsBefore + 1), QString("B1"));
}

// Each row pairs the passwords typed with the messages they lead to. A wrong password adds one
// question about retyping, and when none is stored the line is refused without the password form
// opening.
void TestOrderLines::minimumPrice_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("typed");  // passwords typed; "no" ends the retyping
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("messages");
    const QString ask =
        "Override password required to sell under the minimum sales price ! Do "
        "you want to continue ?";
    const QString again = "Password check failed! Do you want to re-enter the password ?";
    QTest::newRow("right password") << true << QStringList{"sesame"} << true << QStringList{ask};
    QTest::newRow("wrong, then right")
        << true << QStringList{"nope", "sesame"} << true << QStringList{ask, again};
    QTest::newRow("wrong, then no")
        << true << QStringList{"nope", "no"} << false << QStringList{ask, again};
    QTest::newRow("none stored") << false << QStringList{} << false
                                 << QStringList{ask, "No override password has been set up!"};
}

void TestOrderLines::minimumPrice() {
    QFETCH(bool, stored);
    QFETCH(QStringList, typed);
    QFETCH(bool, accepted);
    QFETCH(QStringList, messages);
    // A minimum of 20 lies above the looked-up price of 12.50, so the plain line is already too
    // cheap. In rowWritten the same field is 3 and no question is raised.
    m_fx->fx.db().execute("UPDATE item SET price8 = 20 WHERE uid = 'B1'");
    if (stored) {
        // The call returns an error text, so an empty string means the password was stored.
        QCOMPARE(desk::gServer->Update_OverridePassword("BOB", "sesame"), QString());
    }
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "B1");
    script.answer(MsgAnswer::Yes);
    if (!stored)
        script.answer(MsgAnswer::Ok);
    // Queues the replies in the order the dialogs will appear. For "nope", "sesame" that is Yes,
    // form, Yes, form; for "nope", "no" it is Yes, form, No. The first Yes, to the override
    // question, was queued before the loop.
    for (const QString& t : typed) {
        if (t == "no") {
            script.answer(MsgAnswer::No);
            continue;
        }
        // The lambda runs only when btnOK_Click opens the form, after this loop has ended, so the
        // password is captured by copy.
        script.onForm("mm_ovpass", [t](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>();
            edit->setText(t);
            static_cast<mm_ovpass&>(d).Command1_Click();
        });
        // Yes to retyping is queued only after a wrong password that another password follows.
        // Where the list ends in "no", the next turn of the loop queues No instead, and a Yes here
        // would be used up in its place.
        if (t != "sesame" && typed.last() != "no")
            script.answer(MsgAnswer::Yes);
    }
    form->lineEntry().btnOK_Click();
    QCOMPARE(script.messages(), messages);
    QCOMPARE(lines(form.get())->maxRows(), accepted ? 1 : 0);
    // Nothing left in the queue proves that each expected dialog really came up; a skipped
    // password form would otherwise go unnoticed when the row is accepted.
    QCOMPARE(script.pending(), 0);
}

void TestOrderLines::rowWritten() {
    m_fx->fx.db().execute(
        "UPDATE item SET taxable = 1, commission = 1, price8 = 3 WHERE uid = 'B1'");
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "B1", "2");
    // Discounts typed as 0 and 0.00 do not appear in the expected row: a zero discount is written
    // to the grid as blank.
    box(form.get(), "txtDCPercent")->setText("0");
    box(form.get(), "txtDcAmount")->setText("0.00");
    box(form.get(), "txtCommPercent")->setText("3");
    form->lineEntry().btnOK_Click();
    // List index n is grid column n + 1. Column 6 is the quantity 2, columns 7 and 8 the shipped
    // and back order quantities, column 10 the price and column 11 the extended amount, 2 x 12.50
    // = 25.00. Column 18 holds the line kind, and column 21, which marks lines added in edit mode,
    // stays blank here.
    QCOMPARE(rowOf(form.get(), 1),
             (QStringList{"B1", "Bolt", "", "", "001", "2", "0",  "0", "EACH", "12.50", "25.00",
                          "Y",  "",     "", "", "Y",   "3", "nm", "1", "",     "",      "3"}));
    // The line boxes are empty again, the focus on the item box.
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtItemNo"));
}

void TestOrderLines::enterThroughTheLineAccepts() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "B1", "3");
    QLineEdit* order = box(form.get(), "txtOrder");
    // Return goes to whichever widget has the focus at that moment, so the start has to be set by
    // hand. The limit of 8 presses makes a broken focus chain fail on the row count below instead
    // of looping forever.
    order->setFocus();
    // Enter moves on box by box; from the last one it reaches the accept button.
    for (int i = 0; i < 8 && lines(form.get())->maxRows() == 0; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(lines(form.get())->maxRows(), 1);
    QCOMPARE(lines(form.get())->getText(6, 1), QString("3"));
    QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtItemNo"));
}

void TestOrderLines::backOrderExtended() {
    Dialogs::Script script;
    auto form = m_fx->newOrder(true);
    typeLine(form.get(), "B1", "5", "10.00");
    box(form.get(), "txtBkOrd")->setText("3");
    form->lineEntry().btnOK_Click();
    // On this kind of order the extended amount follows the back order quantity: 3 x 10.00 =
    // 30.00, not 5 x 10.00 from the order quantity.
    QCOMPARE(lines(form.get())->getText(11, 1), QString("30.00"));
    QCOMPARE(lines(form.get())->getText(8, 1), QString("3"));
}

void TestOrderLines::dashPrefix() {
    m_fx->addItem("ABC-12", "Washer");
    // With this switch on, accepting a line does not empty the item box completely. "ABC-12"
    // leaves "ABC-" with the cursor behind the dash at position 4, ready for the next item of the
    // same prefix.
    desk::gAutoDash = true;
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "ABC-12");
    form->lineEntry().btnOK_Click();
    QLineEdit* item = box(form.get(), "txtItemNo");
    QCOMPARE(item->text(), QString("ABC-"));
    QCOMPARE(item->cursorPosition(), 4);
    QCOMPARE(QApplication::focusWidget(), item);
}

void TestOrderLines::insertMode() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    fillGrid(form.get(), {"R1", "R2", "R3", "R4", "R5"});
    // The active row is where inserting starts. The first line goes in above R3 and becomes row 3,
    // the second again above R3 as row 4. The active row moves along with R3 and ends at 5, so
    // lines keep the order in which they were typed.
    lines(form.get())->setActiveCell(1, 3);
    child<QToolButton>(form.get(), "ribbonInsert")->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        typeLine(form.get(), "B1");
        // Both lines carry the same item, so the description is changed to show which of them came
        // first.
        box(form.get(), "txtDescription")->setText(QString("new %1").arg(i + 1));
        form->lineEntry().btnOK_Click();
    }
    QCOMPARE(column(form.get(), 2).mid(2, 2), (QStringList{"new 1", "new 2"}));
    QCOMPARE(column(form.get(), 1), (QStringList{"R1", "R2", "B1", "B1", "R3", "R4", "R5"}));
    QCOMPARE(lines(form.get())->activeRow(), 5);
}

void TestOrderLines::matrixLineEndsInsertMode() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    fillGrid(form.get(), {"R1", "M1", "R3"}, {"nm", "m", "nm"});
    // The active row is M1, of kind "m". A line is not inserted there; it goes to the end of the
    // grid and insert mode is switched off.
    lines(form.get())->setActiveCell(1, 2);
    auto* insert = child<QToolButton>(form.get(), "ribbonInsert");
    insert->setChecked(true);
    typeLine(form.get(), "B1");
    form->lineEntry().btnOK_Click();
    QCOMPARE(column(form.get(), 1), (QStringList{"R1", "M1", "R3", "B1"}));
    // Insert mode has ended although the toggle still looks pressed.
    lines(form.get())->setActiveCell(1, 1);
    // The active row is now R1, an ordinary line where an insert would be possible. The second
    // line still lands at the end as row 5, which shows that the mode itself is off and not just
    // blocked by the row.
    typeLine(form.get(), "B1");
    form->lineEntry().btnOK_Click();
    QCOMPARE(column(form.get(), 1).size(), 5);
    QCOMPARE(column(form.get(), 1).last(), QString("B1"));
    QVERIFY(insert->isChecked());
}

void TestOrderLines::bringBackAndChange() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "B1", "2");
    form->lineEntry().btnOK_Click();
    // The arguments are column and row. Column 6 sends the focus to the quantity box;
    // gridKeysAndLineNumber passes column 1 and the focus stays in the grid.
    form->lineEntry().LoadGridRowToEditBoxes(6, 1);
    QCOMPARE(text(form.get(), "txtLineNo"), QString("1"));
    QVERIFY(box(form.get(), "txtItemNo")->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtOrder"));
    box(form.get(), "txtOrder")->setText("4");
    // setText moves no focus, so the handler that recalculates the line is called directly: 4 x
    // 12.50 = 50.00.
    form->itemEntry().txtOrder_LostFocus();
    QCOMPARE(text(form.get(), "txtExtended"), QString("50.00"));
    form->lineEntry().btnOK_Click();
    // The line goes back into its own row instead of being appended, and the item box, locked
    // during the change, can be typed in again.
    QCOMPARE(lines(form.get())->maxRows(), 1);
    QCOMPARE(lines(form.get())->getText(6, 1), QString("4"));
    QCOMPARE(lines(form.get())->getText(11, 1), QString("50.00"));
    QVERIFY(!box(form.get(), "txtItemNo")->isReadOnly());
}

void TestOrderLines::arrowKeys() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    // The quantities 1, 2 and 3 equal the row numbers, so the quantity box tells which row has
    // been brought back.
    for (const char* q : {"1", "2", "3"}) {
        typeLine(form.get(), "B1", q);
        form->lineEntry().btnOK_Click();
    }
    form->lineEntry().LoadGridRowToEditBoxes(6, 1);
    QLineEdit* order = box(form.get(), "txtOrder");
    // Unchanged: Down brings the next line back.
    QTest::keyClick(order, Qt::Key_Down);
    QCOMPARE(text(form.get(), "txtLineNo"), QString("2"));
    QCOMPARE(order->text(), QString("2"));
    // Changed: Down accepts it first.
    order->setText("9");
    QTest::keyClick(order, Qt::Key_Down);
    // The 9 reaches row 2 before row 3 is loaded; moving on without accepting would lose it.
    QCOMPARE(lines(form.get())->getText(6, 2), QString("9"));
    QCOMPARE(text(form.get(), "txtLineNo"), QString("3"));
    // Up goes back; Down on the last line, unchanged, leaves it for a new line.
    QTest::keyClick(box(form.get(), "txtOrder"), Qt::Key_Up);
    QCOMPARE(text(form.get(), "txtLineNo"), QString("2"));
    QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtOrder"));
    form->lineEntry().LoadGridRowToEditBoxes(6, 3);
    QTest::keyClick(box(form.get(), "txtOrder"), Qt::Key_Down);
    QCOMPARE(text(form.get(), "txtLineNo"), QString());
    QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtItemNo"));
    // Leaving the last line with Down only empties the boxes; no blank or repeated row is added.
    QCOMPARE(lines(form.get())->maxRows(), 3);
}

void TestOrderLines::gridKeysAndLineNumber() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    for (const char* q : {"1", "2"}) {
        typeLine(form.get(), "B1", q);
        form->lineEntry().btnOK_Click();
    }
    grid::SpreadGrid* g = lines(form.get());
    form->lineEntry().LoadGridRowToEditBoxes(1, 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
    // The key goes to the grid itself, and the boxes have to follow its active row.
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(text(form.get(), "txtLineNo"), QString("2"));
    // Down on the last row leaves the grid for a new line.
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(text(form.get(), "txtLineNo"), QString());
    QCOMPARE(QApplication::focusWidget(), box(form.get(), "txtItemNo"));
    // The grid is never edited in place.
    QCOMPARE(g->getText(1, 2), QString("B1"));

    QLineEdit* lineNo = box(form.get(), "txtLineNo");
    // A typed line number brings that row back when the box loses the focus. Row 2 has quantity 2
    // and its item is locked, just as if it had been loaded from the grid.
    lineNo->setText("2");
    form->lineEntry().txtLineNo_LostFocus();
    QCOMPARE(text(form.get(), "txtOrder"), QString("2"));
    QVERIFY(box(form.get(), "txtItemNo")->isReadOnly());
    // Accepting the line ends the change, so the next number starts from empty boxes.
    form->lineEntry().btnOK_Click();
    // The grid has only two rows. A number beyond them loads nothing and is wiped from the box.
    lineNo->setText("7");
    form->lineEntry().txtLineNo_LostFocus();
    QCOMPARE(text(form.get(), "txtOrder"), QString());
    QCOMPARE(lineNo->text(), QString());
}

// --- removing ---------------------------------------------------------------------------------

void TestOrderLines::removeInAdd() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    fillGrid(form.get(), {"R1", "R2", "R3", "R4"});
    // The active cell alone decides which row is removed; the question names it as row 3, and R4
    // moves up into its place.
    lines(form.get())->setActiveCell(1, 3);
    script.answer(MsgAnswer::Yes);
    form->lineEntry().btnRemove_Click();
    QCOMPARE(script.log().last().text, QString("Delete Current Row : 3 ?"));
    QCOMPARE(script.log().last().title, QString("Confirm Delete"));
    // The default button is No, so a stray Enter keeps the row.
    QCOMPARE(script.log().last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(column(form.get(), 1), (QStringList{"R1", "R2", "R4"}));
}

// The grid holds three rows in each case, and removal is tried on row 3. Three rows afterwards
// mean it was refused, two that the row is gone.
void TestOrderLines::removeInEdit_data() {
    QTest::addColumn<QString>("shipped");
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<bool>("newLine");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("shipping history")
        << "2" << 0 << false
        << "Order with a shipping history can't be deleted! If you want to cancel this line "
           ",change back order quantity to zero!"
        << 3;
    QTest::newRow("stored line, sales order")
        << "0" << 0 << false
        << "Cannot delete saved items in the Edit Mode! To delete the line, you need to enter 0 "
           "(zero) in the Order field. System will delete the items with zero quantity when you "
           "save this Sales Order."
        << 3;
    // Order type 1 differs from the sales order case only in its message, which asks for the back
    // order field to be zeroed as well.
    QTest::newRow("stored line, back order")
        << "0" << 1 << false
        << "Cannot delete saved items in the Edit Mode! To delete the line, you need to enter 0 "
           "(zero) in the Order field and Bk Ord (Back Order) field. System will delete the "
           "items with zero quantity when you save this Sales Order."
        << 3;
    QTest::newRow("new line") << "0" << 0 << true << "Delete Current Row : 3 ?" << 2;
}

void TestOrderLines::removeInEdit() {
    QFETCH(QString, shipped);
    QFETCH(int, ordtype);
    QFETCH(bool, newLine);
    QFETCH(QString, message);
    QFETCH(int, rowsAfter);
    m_fx->fx.db().execute(
        "INSERT INTO so (invno, custno, payflag, ordtype, invdate) VALUES ('SO000001', 'C1', 0, "
        "?, '2026-03-02')",
        {ordtype});
    // For the new line case only two lines are stored, so the one typed later becomes row 3. The
    // key is the order number with a four-digit counter, SO0000010001 for the first line.
    for (int i = 1; i <= (newLine ? 2 : 3); ++i)
        m_fx->fx.db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, itemno, itype, qord, qshp, qbord, "
            "unit, extended, applytax, commission, actualqty) VALUES (?, 'SO000001', ?, 'B1', "
            "'nm', 5, ?, 0, 1, 5, 'N', 'N', 1)",
            {QString("SO000001%1").arg(i, 4, 10, QChar('0')), i, i == 1 ? shipped : "0"});
    Dialogs::Script script;
    auto form = openForm<so_frmso>();
    form->showscreen("SO000001");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
    if (newLine) {
        typeLine(form.get(), "B1");
        form->lineEntry().btnOK_Click();
        // Column 21 is Y on a line added while editing. Such a line is not stored yet and can be
        // removed after a simple question.
        QCOMPARE(lines(form.get())->getText(21, 3), QString("Y"));
        script.answer(MsgAnswer::Yes);
    } else {
        script.answer(MsgAnswer::Ok);
    }
    lines(form.get())->setActiveCell(1, 3);
    form->lineEntry().btnRemove_Click();
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(lines(form.get())->maxRows(), rowsAfter);
    // This Yes answers the question Cancel asks in edit mode. It is queued after the messages have
    // been compared, so that question does not end up in the list.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestOrderLines::invoiceHistory() {
    // Only IN1 fits: IN2 belongs to the right customer but has type CRM, and IN3 is an invoice of
    // customer C2.
    m_fx->fx.db().execute(
        "INSERT INTO soinv (invno, custno, type, invdate) VALUES ('IN1', 'C1', 'INV', "
        "'2026-01-05'), ('IN2', 'C1', 'CRM', '2026-01-06'), ('IN3', 'C2', 'INV', '2026-01-07')");
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    QString header;
    QStringList listed;
    // header and listed are captured by reference and filled while the click below is still
    // running, so both can be read as soon as it returns.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
    });
    click(form.get(), "btnMuInvoiceHistory");
    QCOMPARE(header, QString("Invoice History (20 Lines)"));
    QCOMPARE(listed, QStringList{"IN1"});
    // Without a customer the button gives a message and opens no list.
    box(form.get(), "txtCustNo")->clear();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnMuInvoiceHistory");
    QCOMPARE(script.messages(), QStringList{"Select a Customer first!"});
}

// --- the line page ----------------------------------------------------------------------------

void TestOrderLines::render() {
    // Saves pictures of the line page to the temporary directory for viewing by eye. The names are
    // fixed, so each run overwrites the last. Nothing in the pictures is compared; the test only
    // requires that the form is still visible at the end.
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    for (int i = 0; i < 3; ++i) {
        typeLine(form.get(), "B1", QString::number(i + 1));
        form->lineEntry().btnOK_Click();
    }
    // This fourth line stays in the boxes unaccepted, so the picture shows filled boxes above a
    // grid of three rows.
    typeLine(form.get(), "B1", "7");
    box(form.get(), "txtLineNo")->setText("");
    form->grab().save(QDir::temp().filePath("so_frmso-lines.png"));
    box(form.get(), "txtDescription")->setFocus();
    form->grab().save(QDir::temp().filePath("so_frmso-lines-description.png"));
    // A line brought back for change, insert mode on.
    child<QToolButton>(form.get(), "ribbonInsert")->setChecked(true);
    form->lineEntry().LoadGridRowToEditBoxes(6, 2);
    form->grab().save(QDir::temp().filePath("so_frmso-lines-change.png"));
    QVERIFY(form->isVisible());
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it or the
// meta-object code is missing at link time.
QTEST_MAIN(TestOrderLines)
#include "tst_orderlines.moc"
