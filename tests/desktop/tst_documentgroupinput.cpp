/*
 * Opens so_GroupInput on item rows inserted straight into a fixture database, types into its grid
 * by code, and compares the cells, the cursor, the message boxes and the lines that reach the
 * owner form's grid. A test inserts its items and price codes first, then builds the
 * LineOwnerForm, then the dialog, because activating the dialog is what fills the grid from the
 * database. Values are checked when the cursor leaves a cell, so the tests move it after typing,
 * and leave it where it is when a bad value has to survive until OK. Expected message boxes are
 * queued in a Dialogs::Script before the step that raises them, since the box opens inside that
 * step.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/GroupEntryGrid.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/Screens.h"
#include "desktop/so/so_GroupInput.h"
#include "desktop/so/so_MatrixInput.h"
#include "server/clsServer.h"
#include "tests/desktop/LineOwnerForm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

// The group input of the document forms in both modes: the members listed, the cell rules
// (discounts, the minimum price, the open orders, one price for the group), the keys, the
// lines written by document kind, and a cost-plus price that is the same on a line, in the row
// and column input and in the group input.
class TestDocumentGroupInput : public QObject {
    Q_OBJECT

private slots:
    // QtTest finds these three by name: initTestCase runs once before the tests, init and cleanup
    // around each test function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    // QtTest pairs a slot ending in _data with the slot of the same name without it, so the two
    // must be renamed together. The column names given in the data slot are the names QFETCH asks
    // for in the test.
    void members_data();
    void members();
    void widthsAndCaption();
    void cellRules_data();
    void cellRules();
    void emptiedQuantity_data();
    void emptiedQuantity();
    void groupPrice();
    void minimumPriceRefused();
    void spreadPriceUnderAMinimumAtOk();
    void openOrdersNo();
    void plusKey();
    void costPlusAlike_data();
    void costPlusAlike();
    void linesByDocumentKind_data();
    void linesByDocumentKind();
    void insertBeforeTheActiveLine();
    void unitPriceNotANumber();
    void registeredByName();
    void bigGroup();
    void render();

private:
    using Mode = so_GroupInput::Mode;
    using C = so_GroupInput::Column;
    // Members of group "G1": four cells of M1 (a matrix item), listed Red S, Red M, Blue S,
    // Blue M by row and column numbers; list price 12.25 unless given.
    void addMembers(double price = 12.25, double price8 = 0) {
        // Each tuple is row, column, rownum, colnum, matrixseq. They are inserted in an order that
        // matches neither sort, so a list that comes out right was really sorted: rownum then
        // colnum gives Red S, Red M, Blue S, Blue M, while matrixseq 1 to 4 gives Red M, Red S,
        // Blue S, Blue M.
        const QList<std::tuple<QString, QString, int, int, int>> cells{{"Blue", "M", 2, 2, 4},
                                                                       {"Red", "S", 1, 1, 2},
                                                                       {"Blue", "S", 2, 1, 3},
                                                                       {"Red", "M", 1, 2, 1}};
        for (const auto& [row, col, rownum, colnum, seq] : cells)
            addItem("M1", row, col, rownum, colnum, seq, price, price8);
    }
    // Inserts one item row; the values are bound in the order of the question marks, not in the
    // order of the parameters. The defaults matter to the expectations: cost 6 is the unit cost in
    // purchase mode and the base of the cost-plus prices, and style "G1" is the group that
    // dialog() opens. The literals 2, 1 and 0 for itemtype, taxable and commission come back in
    // the grid as "m", "Y" and "N".
    void addItem(const QString& uid, const QString& row, const QString& col, int rownum, int colnum,
                 int seq, double price, double price8, double cost = 6, double lastcost = 0,
                 const QString& style = "G1") {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, um, itemtype, style, price, price8, "
            "cost, lastcost, rownum, colnum, matrixseq, itemused, taxable, commission, pricecode) "
            "VALUES (?, ?, ?, 'Shirt', 'EACH', 2, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, 'SHIRTS')",
            {uid, row, col, style, price, price8, cost, lastcost, rownum, colnum, seq});
    }
    // Opens the dialog the way a document form would, without showing it. Customer, price group
    // and insert flag are read from the owner here, so a test sets them before this call.
    // Form_Activate comes last because it fills the grid with what was set before. The owner is
    // passed by address, so it is declared before the dialog in each test and outlives it.
    std::unique_ptr<so_GroupInput> dialog(LineOwnerForm& owner, Mode mode = Mode::Sales,
                                          bool groupPrice = false, const QString& item = {}) {
        auto d = std::make_unique<so_GroupInput>(mode);
        d->setGroupName("G1", owner.customer, owner.group, owner.insert, groupPrice);
        d->setGridWidth(QString());
        d->setowner(&owner);
        d->ms_setItem(item);
        d->Form_Activate();
        return d;
    }
    // Typed into a cell that had the cursor, then the cursor to (toCol, toRow).
    static void type(grid::SpreadGrid& g, int col, int row, const QString& text, int toCol,
                     int toRow) {
        // The cursor has to stand in the cell before the text goes in, because it is leaving that
        // cell that sets off the checks and the pricing. Arguments go column first, then row, as
        // in the grid's own calls.
        g.setActiveCell(col, row);
        g.setText(col, row, text);
        g.setActiveCell(toCol, toRow);
    }
    static QStringList cells(grid::SpreadGrid& g, int row, const QList<int>& cols) {
        QStringList out;
        for (int c : cols)
            out << g.getText(c, row);
        return out;
    }
    void storePassword() {
        // A failed QCOMPARE returns from this helper alone; the calling test carries on and would
        // fail later, at the step that needs the password.
        QCOMPARE(desk::gServer->Update_OverridePassword("BOB", "sesame"), QString());
    }
    // Set from init() to cleanup(); addItem() and the tests use it without a check.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestDocumentGroupInput::initTestCase() {
    // A skip in initTestCase skips all the tests of the class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestDocumentGroupInput::init() {
    // A new fixture for each data row lets the tests insert the same fixed keys again ("M1", "P1",
    // "SO7") without meeting rows of an earlier run.
    m_fx = std::make_unique<MasterFormFixture>();
    // This is a global that outlives the fixture, and openOrdersNo() turns it on. Were it left on,
    // typing a quantity in another test could bring up the open orders question.
    desk::gAutoOrdSearch = false;
}

void TestDocumentGroupInput::cleanup() {
    // QtTest calls cleanup() even when a check failed and left the test early, so the switch is
    // put back here and not at the end of openOrdersNo().
    desk::gAutoOrdSearch = false;
    m_fx.reset();
}

void TestDocumentGroupInput::members_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("startRow");
    QTest::newRow("sales: by row and column number, start on row 1")
        << int(Mode::Sales) << "" << QStringList{"Red S", "Red M", "Blue S", "Blue M"} << 1;
    QTest::newRow("purchase: by matrix sequence")
        << int(Mode::Purchase) << "" << QStringList{"Red M", "Red S", "Blue S", "Blue M"} << 1;
    // Item B1 has neither row nor column text, so its color and size join to a single space. Its
    // row number 9 sorts it after the four shirts, which makes it row 5.
    QTest::newRow("start on the typed item")
        << int(Mode::Sales) << "B1" << QStringList{"Red S", "Red M", "Blue S", "Blue M", " "} << 5;
    QTest::newRow("an item not in the group starts on row 1")
        << int(Mode::Sales) << "ZZ" << QStringList{"Red S", "Red M", "Blue S", "Blue M"} << 1;
}

void TestDocumentGroupInput::members() {
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QStringList, order);
    QFETCH(int, startRow);
    addMembers();
    if (typed == "B1")
        addItem("B1", "", "", 9, 9, 9, 5, 0);
    LineOwnerForm owner(mode == int(Mode::Sales) ? "so_frmso" : "po_frmpo");
    auto d = dialog(owner, Mode(mode), false, typed);
    grid::SpreadGrid& g = *d->grid();
    QStringList got;
    for (int r = 1; r <= g.maxRows(); ++r)
        got << g.getText(C::Color, r) + u' ' + g.getText(C::Size, r);
    // The rows were gathered up to maxRows(), so this also fails on a row too many or too few.
    QCOMPARE(got, order);
    QCOMPARE(g.activeRow(), startRow);
    QCOMPARE(g.activeCol(), int(C::Qty));
    if (mode == int(Mode::Sales)) {
        QCOMPARE(
            cells(g, 1,
                  {C::ItemNo, C::Unit, C::UnitPrice, C::Tax, C::SubjectToCommission, C::ItemType,
                   C::SalesFactor, C::MinPrice, C::PriceGroup, C::OrgPrice}),
            (QStringList{"M1", "EACH", "12.25", "Y", "N", "m", "1", ".00", "SHIRTS", "12.25"}));
        // Row 0 of the grid holds the headings; members start at row 1.
        QCOMPARE(g.getText(C::UnitPrice, 0), QString("Unit Price"));
        QVERIFY(g.colWidthChars(C::DcPercent) > 0);
    } else {
        // In purchase mode the price column holds the item's cost of 6, not its list price of
        // 12.25, and the cells for tax, minimum price and list price stay blank. The discount
        // column is closed to width 0.
        QCOMPARE(cells(g, 1, {C::UnitPrice, C::Tax, C::MinPrice, C::OrgPrice}),
                 (QStringList{Module1::formatUnitCost(6), "", "", ""}));
        QCOMPARE(g.getText(C::UnitPrice, 0), QString("Unit Cost"));
        QCOMPARE(g.colWidthChars(C::DcPercent), 0.0);
    }
    // Filled once per opening.
    g.setText(C::Qty, 1, "7");
    // A window can be activated many times while it is open; a second fill would wipe the quantity
    // typed just above.
    d->Form_Activate();
    QCOMPARE(g.getText(C::Qty, 1), QString("7"));
}

void TestDocumentGroupInput::widthsAndCaption() {
    addMembers();
    LineOwnerForm owner("so_frmso");
    so_GroupInput d;
    d.setGroupName("G1", "C1", "", false, false);
    QCOMPARE(d.windowTitle(), QString(" Item Group : G1"));
    // Without a saved row: 700 twips; the window keeps room for its labels and buttons.
    d.setGridWidth(QString());
    QCOMPARE(d.gridWidthTwips(), 700);
    QVERIFY(d.findChild<QPushButton*>("btnOK")->geometry().left() > 0);
    // Columns 1 and 2 as saved, the rest of the row empty: 12 + 20 characters.
    d.setGridWidth("|12000|20000||||||||||||||||||||");
    // Saved widths are in thousandths of a character, separated by bars, and a character counts
    // 121 twips: 12 + 20 characters give 32 * 121 = 3872, and 700 more make 4572.
    QCOMPARE(d.gridWidthTwips(), 32 * 121 + 700);
    QCOMPARE(d.grid()->colWidthChars(1), 12.0);
    QCOMPARE(d.grid()->colWidthChars(2), 20.0);
    // An empty entry in the saved row leaves the column at its designed width and does not close
    // it.
    QCOMPARE(d.grid()->colWidthChars(C::Qty), 8.5);
    // A hidden column stays hidden whatever its saved width.
    d.setGridWidth("|1000|1000|1000|1000|5000|");
    QCOMPARE(d.grid()->colWidthChars(C::Warehouse), 0.0);
    // The bound counts the five saved widths, 4 * 1 + 5 = 9 characters, with the hidden column's 5
    // among them: 1089 + 700 + 255 = 2044 twips.
    const int width = WindowPlacement::twips(d.width());
    QVERIFY2(width >= 9 * 121 + 700 + 255, qPrintable(QString::number(width)));
}

void TestDocumentGroupInput::cellRules_data() {
    QTest::addColumn<double>("list");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    // Unit Price, DC %, DC $ and DC Amt Entered? after the cell is left for the next column.
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");
    const QString none;
    // Ten percent of 12.25 is 1.225. The discount shows as 1.22 and the price as 11.03, so the two
    // still add up to the list price.
    QTest::newRow("DC % 10 of 12.25")
        << 12.25 << int(C::DcPercent) << "10" << QStringList{"11.03", "10.00", "1.22", "N"} << none;
    QTest::newRow("DC % 100") << 12.25 << int(C::DcPercent) << "100"
                              << QStringList{".00", "100.00", "12.25", "N"} << none;
    // A refused value puts the list price back and leaves the other three cells blank, whereas an
    // accepted 0 in the next case sets the last one to "N".
    QTest::newRow("DC % over 100")
        << 12.25 << int(C::DcPercent) << "101" << QStringList{"12.25", "", "", ""}
        << "Please enter D/C % value under 100!";
    QTest::newRow("DC % 0 restores the list price")
        << 12.25 << int(C::DcPercent) << "0" << QStringList{"12.25", "", "", "N"} << none;
    // Typing a price works the discount out backwards: 10.00 - 9.00 = 1.00, which is 10 %. The
    // last cell turns to "Y" when a discount comes from a typed price or amount; a typed
    // percentage leaves it at "N".
    QTest::newRow("unit 9.00 on 10.00")
        << 10.0 << int(C::UnitPrice) << "9" << QStringList{"9.00", "10.00", "1.00", "Y"} << none;
    QTest::newRow("unit 10.00 on 10.00")
        << 10.0 << int(C::UnitPrice) << "10" << QStringList{"10.00", "", "", "N"} << none;
    // 2.50 of 10.00 is 25 %, and 7.50 remains.
    QTest::newRow("DC $ 2.50 of 10.00")
        << 10.0 << int(C::DcAmount) << "2.5" << QStringList{"7.50", "25.00", "2.50", "Y"} << none;
    QTest::newRow("DC $ over the list price")
        << 10.0 << int(C::DcAmount) << "11" << QStringList{"10.00", "", "", ""}
        << "D/C amount exceeded standard item price!";
    // With a list price of 0 there is nothing to take a discount from, so an amount above 0 counts
    // as exceeding it. An amount of 0 is accepted, but no percentage can be worked out from it:
    // the typed "0" stays unformatted and the other cells stay as they were.
    QTest::newRow("DC $ above 0 on a list price of 0")
        << 0.0 << int(C::DcAmount) << "1" << QStringList{".00", "", "", ""}
        << "D/C amount exceeded standard item price!";
    QTest::newRow("DC $ 0 on a list price of 0: the row stays")
        << 0.0 << int(C::DcAmount) << "0" << QStringList{".00", "", "0", ""} << none;
}

void TestDocumentGroupInput::cellRules() {
    QFETCH(double, list);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    addMembers(list);
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    Dialogs::Script script;
    // The answer is queued only for the cases that expect a box.
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    // The cursor leaves for the commission column, in which no case types, so its final place
    // tells an accepted value from a refused one.
    type(g, col, 1, typed, C::CommPercent, 1);
    QCOMPARE(cells(g, 1, {C::UnitPrice, C::DcPercent, C::DcAmount, C::DcAmountEntered}), after);
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    // A refused value keeps the cursor in its cell.
    QCOMPARE(g.activeCol(), message.isEmpty() ? int(C::CommPercent) : col);
}

void TestDocumentGroupInput::emptiedQuantity_data() {
    QTest::addColumn<bool>("groupPrice");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("group price off: the list price back")
        << false << QStringList{"12.25", "", "", "N"};
    QTest::newRow("group price on: nothing changes")
        << true << QStringList{"11.03", "10.00", "1.22", "N"};
}

void TestDocumentGroupInput::emptiedQuantity() {
    QFETCH(bool, groupPrice);
    QFETCH(QStringList, after);
    addMembers();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner, Mode::Sales, groupPrice);
    grid::SpreadGrid& g = *d->grid();
    // The quantity comes first and the discount after it, because leaving the quantity cell prices
    // the row. 10 % then brings 12.25 to 11.03, which is the state the emptied quantity is tried
    // on.
    type(g, C::Qty, 1, "3", C::DcPercent, 1);
    type(g, C::DcPercent, 1, "10", C::Qty, 1);
    QCOMPARE(g.getText(C::UnitPrice, 1), QString("11.03"));
    // The quantity typed again and emptied.
    g.setText(C::Qty, 1, QString());
    // Leaving the emptied cell resets the row when it has a price of its own. With one price for
    // the group the discount belongs to all rows, so emptying one quantity must not undo it.
    g.setActiveCell(C::UnitPrice, 1);
    QCOMPARE(cells(g, 1, {C::UnitPrice, C::DcPercent, C::DcAmount, C::DcAmountEntered}), after);
}

void TestDocumentGroupInput::groupPrice() {
    addMembers(10);
    // From 5 pieces 20 % off, commission 3.
    m_fx->db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, p1, p2, c1, "
        "c2) VALUES ('P1', ' All Items', ' All Customers', 1, 0, 4, 1000, 0, 20, 0, 3)");
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner, Mode::Sales, true);
    grid::SpreadGrid& g = *d->grid();
    // The columns are listed in the same order as the expected texts in spread; a change to one
    // needs the same change in the other.
    const QList<int> price{C::UnitPrice,       C::DcPercent,   C::DcAmount,
                           C::DcAmountEntered, C::CommPercent, C::EditFlag};
    const QStringList spread{"8.00", "20.00", "2.00", "N", "3.00", "T"};
    // The price code has two steps, up to 4 pieces and up to 1000. Quantity 6 falls in the second,
    // with p2 = 20 and c2 = 3, so 10.00 becomes 8.00 with commission 3.00. All four rows must take
    // it, though only row 2 has a quantity.
    type(g, C::Qty, 2, "6", C::Qty, 3);
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(cells(g, r, price), spread);
    // A later quantity below the break keeps the group's price.
    type(g, C::Qty, 3, "1", C::Qty, 4);
    // Priced by itself, 1 piece would fall in the first step, with no discount and no commission.
    QCOMPARE(cells(g, 3, price), spread);
    // A changed price goes to every row.
    type(g, C::UnitPrice, 4, "7.5", C::Qty, 4);
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(cells(g, r, {C::UnitPrice, C::DcPercent, C::DcAmount, C::DcAmountEntered}),
                 (QStringList{"7.50", "25.00", "2.50", "Y"}));
}

void TestDocumentGroupInput::minimumPriceRefused() {
    // The second argument goes to price8, the minimum price: list 10.00, minimum 8.00. The 7 typed
    // below is under it.
    addMembers(10, 8);
    storePassword();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    Dialogs::Script script;
    // The quantity is what makes OK write a line for this row; the other three rows have none,
    // hence the single line expected at the end.
    type(g, C::Qty, 1, "2", C::UnitPrice, 1);
    // Under the minimum, leaving the row: No restores the list price and keeps the cursor.
    script.answer(MsgAnswer::No);
    type(g, C::UnitPrice, 1, "7", C::UnitPrice, 2);
    QCOMPARE(cells(g, 1, {C::UnitPrice, C::DcPercent, C::DcAmount, C::DcAmountEntered}),
             (QStringList{"10.00", "", "", "N"}));
    QCOMPARE(g.activeRow(), 1);
    QCOMPARE(g.activeCol(), int(C::UnitPrice));
    // Yes and the right password let it stand.
    script.answer(MsgAnswer::Yes);
    // The password form opens inside the cursor move, so it is filled in from this handler. The
    // cast relies on the form's name, as mm_ovpass is the dialog registered under it. The answers
    // are used in the order queued: first Yes, then the form.
    script.onForm("mm_ovpass", [](QDialog& dlg) {
        dlg.findChild<QLineEdit*>()->setText("sesame");
        static_cast<mm_ovpass&>(dlg).Command1_Click();
    });
    type(g, C::UnitPrice, 1, "7", C::UnitPrice, 2);
    QCOMPARE(g.getText(C::UnitPrice, 1), QString("7.00"));
    QCOMPARE(g.activeRow(), 2);
    QCOMPARE(script.messages(),
             QStringList(2,
                         "This Item exceeded minimum sales price ! Do you want to continue "
                         "anyway?"));
    // Let stand once, it is not asked about again, nor at OK.
    g.setActiveCell(C::UnitPrice, 1);
    g.setActiveCell(C::UnitPrice, 2);
    d->btnOK_Click();
    QCOMPARE(owner.fGrid->maxRows(), 1);
    QCOMPARE(owner.cell(10, 1), QString("7.00"));
    QCOMPARE(script.pending(), 0);
}

void TestDocumentGroupInput::spreadPriceUnderAMinimumAtOk() {
    // Without a second argument price8 is 0, which means no minimum. Only Blue M, row 4, is then
    // given one of 9.
    addMembers(10);
    m_fx->db().execute("UPDATE item SET price8 = 9 WHERE itemrow = 'Blue' AND itemcol = 'M'");
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner, Mode::Sales, true);
    grid::SpreadGrid& g = *d->grid();
    Dialogs::Script script;
    // Blue M at its list price passes; then the group's price goes under its minimum from row 1.
    type(g, C::Qty, 4, "1", C::Qty, 1);
    // Row 1 has no minimum of its own, so leaving it with 8.50 asks nothing, although the same
    // price lands in row 4 below its 9.00. That row is therefore checked again at OK.
    type(g, C::UnitPrice, 1, "8.5", C::Qty, 1);
    QCOMPARE(g.getText(C::UnitPrice, 4), QString("8.50"));
    QVERIFY(script.log().isEmpty());
    script.answer(MsgAnswer::No);
    d->btnOK_Click();
    QCOMPARE(script.messages(),
             QStringList{"This Item exceeded minimum sales price ! Do you want to continue "
                         "anyway?"});
    // No at this point writes nothing and keeps the dialog open, with the cursor on the price that
    // was refused.
    QCOMPARE(owner.fGrid->maxRows(), 0);
    QCOMPARE(g.activeRow(), 4);
    QCOMPARE(g.activeCol(), int(C::UnitPrice));
    QCOMPARE(d->result(), 0);
}

void TestDocumentGroupInput::openOrdersNo() {
    addMembers();
    desk::gAutoOrdSearch = true;
    m_fx->db().execute(
        "INSERT INTO so (invno, custno, invdate, payflag) VALUES ('SO7', 'C1', '2026-03-04', 0)");
    m_fx->db().execute(
        "INSERT INTO sodetail (autonum, invno, itemno, rowtext, coltext, qord, invdate) VALUES "
        "('SO70000', 'SO7', 'M1', 'Red', 'M', 4, '2026-03-04')");
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    Dialogs::Script script;
    // Red S has no other order: nothing asked.
    type(g, C::Qty, 1, "2", C::Qty, 2);
    QVERIFY(script.log().isEmpty());
    script.answer(MsgAnswer::No);
    // Row 2 is Red M, the one cell with an open order. No empties the quantity and leaves the list
    // price, and unlike a refused price it does not hold the cursor.
    type(g, C::Qty, 2, "3", C::Qty, 3);
    QCOMPARE(script.messages(),
             QStringList{"Do you want to proceed orders for this item ? This item has open "
                         "orders as following : (SO7,03/04/26 CLR:Red SZ:M, Qty :4) "});
    QCOMPARE(cells(g, 2, {C::Qty, C::UnitPrice, C::DcPercent, C::DcAmount}),
             (QStringList{"", "12.25", "", ""}));
    // The cursor moves on.
    QCOMPARE(g.activeRow(), 3);
}

void TestDocumentGroupInput::plusKey() {
    addMembers(10, 8);
    storePassword();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    Dialogs::Script script;
    g.setActiveCell(C::Qty, 1);
    // The keypad plus moves the cursor up a row; on row 1 there is none above, so it stays.
    QTest::keyClick(&g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(g.activeRow(), 1);
    // On row 4 a refused price is reset and the cursor still goes to row 3.
    g.setActiveCell(C::UnitPrice, 4);
    g.setText(C::UnitPrice, 4, "7");
    script.answer(MsgAnswer::No);
    // The text was set without moving the cursor, so the key itself has to set off the minimum
    // price check. The step up is carried out even after No, whereas an ordinary move in
    // minimumPriceRefused() is held back.
    QTest::keyClick(&g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(g.activeRow(), 3);
    QCOMPARE(g.activeCol(), int(C::UnitPrice));
    QCOMPARE(g.getText(C::UnitPrice, 4), QString("10.00"));
    QCOMPARE(script.pending(), 0);
}

void TestDocumentGroupInput::costPlusAlike_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("value");
    // The values are chosen so that each method arrives at the same price from cost 6.00: 6.00 *
    // 1.5 = 9.00 and 6.00 + 3.00 = 9.00. One expected text therefore serves all four cases, and it
    // differs from the list price of 10.00.
    QTest::newRow("2: cost plus 50 %") << 2 << 50.0;
    QTest::newRow("3: cost plus 3.00") << 3 << 3.0;
    QTest::newRow("7: level 1, cost plus 50 %") << 7 << 50.0;
    QTest::newRow("8: level 1, cost plus 3.00") << 8 << 3.0;
}

void TestDocumentGroupInput::costPlusAlike() {
    QFETCH(int, method);
    QFETCH(double, value);
    // M1, list price 10.00 and cost 6.00 in every cell; the customer's price level 1.
    addMembers(10);
    m_fx->db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, p1) VALUES ('P1', "
        "' All Items', ' All Customers', 1, ?, 1000, ?)",
        {method, value});
    LineOwnerForm owner("so_frmso");
    // Methods 7 and 8 apply to price level 1, so the level is set on the owner before dialog()
    // reads it, and the same "1" is handed to the other two ways of pricing.
    owner.group = "1";
    // The price of a single line is the reference; the row and column input and the group input
    // must reach the same amount for the same 2 pieces, which lie in the first step of the price
    // code (up to 1000).
    const Pricing::QtyBreakPrice line =
        Pricing::Get_QtyBreakPrice(*desk::gServer, "M1", "Red", "S", "2", "C1", "1");
    QCOMPARE(Module1::formatAmount(line.price.toDouble()), QString("9.00"));

    so_MatrixInput matrix;
    matrix.setCustomerInfo("C1", "1", Money());
    // Four rows share the uid M1, but they are equal in all the selected columns, so it does not
    // matter which of them comes first.
    matrix.setItemRecord(desk::gServer->Get_sqlResult(
                             "SELECT uid, uname, um, price, pricecode, itemtype, taxable, "
                             "commission, price8, cost, lastcost FROM item WHERE uid = 'M1'"),
                         false);
    matrix.setowner(&owner);
    matrix.Form_Activate();
    matrix.grid()->setText(2, 1, "2");
    // The window is not shown and gets no focus events, so the handler that prices the quantity is
    // called by hand.
    matrix.fGrid_LostFocus();
    QCOMPARE(matrix.findChild<QLineEdit*>("txtUnit")->text(), QString("9.00"));

    auto group = dialog(owner);
    type(*group->grid(), C::Qty, 1, "2", C::UnitPrice, 1);
    QCOMPARE(group->grid()->getText(C::UnitPrice, 1), QString("9.00"));
}

void TestDocumentGroupInput::linesByDocumentKind_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("orderType");
    QTest::addColumn<QString>("ship");
    QTest::addColumn<QString>("backOrder");
    QTest::addColumn<QString>("editFlag");
    const int sales = int(Mode::Sales);
    const int purchase = int(Mode::Purchase);
    // In an order nothing is shipped yet: ship is 0, and order type 1 puts the whole quantity on
    // back order. Invoice, credit memo, receiving and debit memo ship the full 4 with no back
    // order, whichever order type they are given. A pick ticket leaves both cells blank.
    QTest::newRow("sales order, back order") << sales << "so_frmso" << 1 << "0"
                                             << "4"
                                             << "Y";
    QTest::newRow("sales order") << sales << "so_frmso" << 0 << "0"
                                 << "0"
                                 << "Y";
    QTest::newRow("invoice") << sales << "so_frmsoinv" << 1 << "4"
                             << "0"
                             << "Y";
    QTest::newRow("credit memo") << sales << "so_frmsocrd" << 0 << "4"
                                 << "0"
                                 << "Y";
    QTest::newRow("pick ticket: neither") << sales << "so_frmPickticket" << 1 << ""
                                          << ""
                                          << "Y";
    QTest::newRow("purchase order, back order") << purchase << "po_frmpo" << 1 << "0"
                                                << "4"
                                                << "";
    QTest::newRow("purchase order") << purchase << "po_frmpo" << 0 << "0"
                                    << "0"
                                    << "";
    QTest::newRow("receiving") << purchase << "po_frmpoinv" << 1 << "4"
                               << "0"
                               << "";
    QTest::newRow("debit memo") << purchase << "po_frmpocrd" << 0 << "4"
                                << "0"
                                << "";
}

void TestDocumentGroupInput::linesByDocumentKind() {
    QFETCH(int, mode);
    QFETCH(QString, form);
    QFETCH(int, orderType);
    QFETCH(QString, ship);
    QFETCH(QString, backOrder);
    QFETCH(QString, editFlag);
    addMembers();
    LineOwnerForm owner(form, orderType);
    auto d = dialog(owner, Mode(mode));
    grid::SpreadGrid& g = *d->grid();
    // Row 2 is Red M in sales mode but Red S in purchase mode, because the two modes sort
    // differently; the expected size below follows from that.
    type(g, C::Qty, 2, "4", C::Qty, 3);
    type(g, C::Qty, 3, "1.5", C::Qty, 4);
    d->btnOK_Click();
    QCOMPARE(owner.fGrid->maxRows(), 2);
    QCOMPARE(cells(*owner.fGrid, 1, {1, 3, 4, 5, 6, 7, 8, 9, 21}),
             (QStringList{"M1", "Red", mode == int(Mode::Sales) ? "M" : "S", "001", "4", ship,
                          backOrder, "EACH", editFlag}));
    // A quantity with a fraction reaches the line unrounded.
    QCOMPARE(owner.cell(6, 2), QString("1.5"));
    const QString unit =
        mode == int(Mode::Sales) ? QString("12.25") : QString(Module1::formatUnitCost(6));
    // The group input shows a cost in the unit cost format, while the line holds it as an amount;
    // the text is turned into a number and formatted again to compare them.
    QCOMPARE(owner.cell(10, 1), Module1::formatAmount(Module1::toNumber(unit)));
    // Quantity times price: 4 * 12.25 = 49.00 in sales, 4 * 6 = 24.00 in purchase.
    QCOMPARE(owner.cell(11, 1), Module1::formatAmount(mode == int(Mode::Sales) ? 49.0 : 24.0));
    QCOMPARE(owner.cell(20, 1), QString());
    QCOMPARE(owner.cell(12, 1), mode == int(Mode::Sales) ? QString("Y") : QString());
    QCOMPARE(owner.cell(18, 1), QString("m"));
    QCOMPARE(d->result(), int(QDialog::Accepted));
}

void TestDocumentGroupInput::insertBeforeTheActiveLine() {
    addMembers();
    LineOwnerForm owner("so_frmsoinv");
    owner.addLines(4);
    owner.fGrid->setActiveCell(1, 3);
    // The flag has to be set before dialog(), which passes it on to setGroupName().
    owner.insert = true;
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    type(g, C::Qty, 1, "1", C::Qty, 2);
    type(g, C::Qty, 3, "2", C::Qty, 4);
    d->btnOK_Click();
    QCOMPARE(owner.itemColumn(), (QStringList{"L1", "L2", "M1", "M1", "L3", "L4"}));
    QCOMPARE(owner.cell(3, 3) + owner.cell(4, 3), QString("RedS"));
    QCOMPARE(owner.cell(3, 4) + owner.cell(4, 4), QString("BlueS"));
    QCOMPARE(owner.fGrid->activeRow(), 5);
}

void TestDocumentGroupInput::unitPriceNotANumber() {
    addMembers();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    type(g, C::Qty, 1, "1", C::Qty, 2);
    type(g, C::Qty, 3, "2", C::Qty, 4);
    // The cursor stands in row 4, so this text is not checked by leaving its cell and is first met
    // by OK.
    g.setText(C::UnitPrice, 3, "-");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    d->btnOK_Click();
    QCOMPARE(script.messages(), QStringList{"Unit Price is required!"});
    // Row 1 is valid and comes earlier, yet it is not written either: a bad price further down
    // stops the whole group before a line reaches the document.
    QCOMPARE(owner.fGrid->maxRows(), 0);
    QCOMPARE(g.activeRow(), 3);
    QCOMPARE(g.activeCol(), int(C::UnitPrice));
    QCOMPARE(d->result(), 0);
}

void TestDocumentGroupInput::registeredByName() {
    for (const char* name : {"so_GroupInput", "po_GroupInput"}) {
        // The screen is made without a parent, so the smart pointer owns it. One class serves both
        // names, and the object name tells the two modes apart.
        std::unique_ptr<QWidget> w(desk::makeScreen(QString::fromLatin1(name), nullptr));
        QVERIFY(dynamic_cast<OrderLineInput*>(w.get()));
        QCOMPARE(w->objectName(), QString::fromLatin1(name));
    }
}

void TestDocumentGroupInput::bigGroup() {
    // The keys run from G000 to G499, padded to three digits.
    for (int i = 0; i < 500; ++i)
        addItem(QString("G%1").arg(i, 3, 10, QChar('0')), "", "", i, 0, i, 5, 0);
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    QCOMPARE(d->grid()->maxRows(), 500);
    // The quantities are set without moving the cursor, so OK has to pick them up from the cells
    // alone. Each of the 500 members must become a line, with no limit on the way.
    for (int r = 1; r <= 500; ++r)
        d->grid()->setText(C::Qty, r, "1");
    d->btnOK_Click();
    QCOMPARE(owner.fGrid->maxRows(), 500);
}

void TestDocumentGroupInput::render() {
    addMembers();
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    // The designed widths as a saved row holds them.
    const QString widths =
        "|12380|17620|8430|8430|0|8500|0|0|0|8000|0|3750|4870|5750|0|0|7000|0|0|0|";
    for (Mode mode : {Mode::Sales, Mode::Purchase}) {
        LineOwnerForm owner(mode == Mode::Sales ? "so_frmso" : "po_frmpo");
        auto d = dialog(owner, mode);
        // Comes after dialog(), which has already applied an empty width row.
        d->setGridWidth(widths);
        type(*d->grid(), C::Qty, 1, "2", C::Qty, 2);
        d->show();
        // The picture is taken of an active window with the focus in the grid, and the pending
        // events are handled first so that the layout and the cursor are drawn.
        QApplication::setActiveWindow(d.get());
        d->grid()->setFocus();
        QApplication::processEvents();
        QVERIFY(d->grab().save(dir + "/" + d->objectName() + ".png"));
        d->hide();
    }
}

// Supplies main() with a QApplication, which widgets need. The class with Q_OBJECT is declared in
// this .cpp and not in a header, so its moc output is included right after.
QTEST_MAIN(TestDocumentGroupInput)
#include "tst_documentgroupinput.moc"
