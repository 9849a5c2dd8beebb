/*
 * Opens the matrix dialog over a LineOwnerForm, which plays the document, and checks what
 * quantities typed into the grid do to the dialog's boxes and to the owner's lines. A typical test
 * inserts the cells of item M1, builds the dialog, fills cells, leaves the grid so that the total
 * is priced, and calls btnOK_Click to have the lines written. In the dialog's grid row 0 holds the
 * headers, column 1 the row values, and the sizes start at column 2. Messages and beeps go to a
 * Dialogs::Script, which has to exist before the step that raises them. The database fixture is
 * rebuilt for every test and data row.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/so/so_MatrixInput.h"
#include "server/clsServer.h"
#include "tests/desktop/LineOwnerForm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

// The row and column input of both modes: the grid of a matrix item, the cell checks, one
// price for the total, the lines written into each kind of document form, inserted or
// appended, the minimum price and the purchase mode's cost.
class TestMatrixInput : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these by name: initTestCase runs once before the first test, init and cleanup
    // run around every test function and again around every data row.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot named without that ending, which then
    // runs once per row. The slots run in the order declared here.
    void gridOfTheItem();
    void cellChecks_data();
    void cellChecks();
    void rowSelector();
    void linesByDocumentKind_data();
    void linesByDocumentKind();
    void insertBeforeTheActiveLine_data();
    void insertBeforeTheActiveLine();
    void purchaseMode_data();
    void purchaseMode();
    void minimumPriceOnOk_data();
    void minimumPriceOnOk();
    void unitPriceNotANumber();
    void discountBoxes_data();
    void discountBoxes();
    void registeredByName();
    void bigMatrix();
    void enterAfterTheLastSize_data();
    void enterAfterTheLastSize();
    void extendedFollowsTheOrder_data();
    void extendedFollowsTheOrder();
    void escapeWithQuantitiesAsks_data();
    void escapeWithQuantitiesAsks();
    void escapeWithNothingTyped();
    void closeButtonDoesNotAsk();
    void render();
    void renderEscapeQuestion();

private:
    using Mode = so_MatrixInput::Mode;
    // Item M1 of type 3: rows Red, Blue, Green by columns S, M, L, XL; Blue/XL not used.
    void addMatrix(int type = 3, double price = 10, double cost = 6, double lastcost = 0) {
        // The list order sets rownum (Red 1, Blue 2, Green 3), but the tests expect the grid
        // sorted by value: Blue, Green, Red. The columns do follow colnum: S, M, L, XL, where
        // sorting by value would give L, M, S, XL.
        const QStringList rows{"Red", "Blue", "Green"};
        const QStringList cols{"S", "M", "L", "XL"};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < cols.size(); ++c)
                m_fx->db().execute(
                    "INSERT INTO item (uid, itemrow, itemcol, uname, um, itemtype, price, cost, "
                    "lastcost, rownum, colnum, itemused, taxable, commission, pricecode) VALUES "
                    "('M1', ?, ?, 'Shirt', 'EACH', ?, ?, ?, ?, ?, ?, ?, 1, 1, 'SHIRTS')",
                    {rows[r], cols[c], type, price, cost, lastcost, r + 1, c + 1,
                     !(rows[r] == "Blue" && cols[c] == "XL")});
    }
    // The bound is the last quantity without the discount: with 9 and 10, nine pieces cost the
    // full price and ten get 10 % off.
    void addBreak(double bound, double percent) {
        m_fx->db().execute(
            "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, p1, p2) "
            "VALUES ('P1', ' All Items', ' All Customers', 1, 0, ?, 1000, 0, ?)",
            {bound, percent});
    }
    // One record comes back for each cell, twelve after addMatrix. The selected columns are equal
    // in all of them, so the tests do not depend on which record the dialog reads.
    Recordset itemRecord() {
        return desk::gServer->Get_sqlResult(
            "SELECT uid, uname, um, price, pricecode, itemtype, taxable, commission, price8, "
            "cost, lastcost FROM item WHERE uid = 'M1' ORDER BY itemrow, itemcol");
    }
    // Form_Activate comes last because it fills the grid from what the setters have handed over.
    // The insert flag is read from the owner here, so a test sets it before this call. The dialog
    // writes to the owner on OK, so the owner must outlive it: tests declare it first.
    std::unique_ptr<so_MatrixInput> dialog(LineOwnerForm& owner, Mode mode = Mode::Sales) {
        auto d = std::make_unique<so_MatrixInput>(mode);
        d->setformXY(1000, 1200);
        d->setCustomerInfo(owner.customer, owner.group, Money());
        d->setItemRecord(itemRecord(), owner.insert);
        d->setowner(&owner);
        d->Form_Activate();
        return d;
    }
    // Shown and active, the cursor in the grid, as the user types quantities.
    static void showWithGridFocus(so_MatrixInput& d) {
        // In a window that is not active setFocus only takes effect once the window becomes
        // active, hence the order: show, activate, then focus.
        d.show();
        QApplication::setActiveWindow(&d);
        d.grid()->setFocus();
    }
    // Returns null when the dialog has no such box; purchaseMode relies on that to prove a box is
    // absent.
    static QLineEdit* box(QWidget* d, const char* name) {
        return d->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Quantities typed into cells (column, row) and the grid left.
    static void typeCells(so_MatrixInput& d, const QList<std::tuple<int, int, QString>>& cells) {
        // Each tuple is column first, then row: {5, 3, "5"} is XL of Red. Writing with setText
        // moves no focus, so the handler that prices the total is called by hand after the last
        // cell.
        grid::SpreadGrid& g = *d.grid();
        for (const auto& [col, row, text] : cells)
            g.setText(col, row, text);
        d.fGrid_LostFocus();
    }
    // Lives from init to cleanup. Tests count on starting without the items of the one before:
    // bigMatrix uses uid M1 again and expects exactly 20 rows.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestMatrixInput::initTestCase() {
    // A skip at this point skips all the tests of the class, so none of them touches a server
    // database.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestMatrixInput::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    desk::gAutoOrdSearch = false;
}

void TestMatrixInput::cleanup() {
    // The flag is a global that outlives the fixture, and purchaseMode turns it on. Resetting it
    // here also covers a test that returned early on a failed comparison.
    desk::gAutoOrdSearch = false;
    // The dialogs and owners are locals of the test function, so they are already destroyed when
    // the database goes away.
    m_fx.reset();
}

void TestMatrixInput::gridOfTheItem() {
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    QCOMPARE(g.maxRows(), 3);
    // Four sizes plus the column of row values; the header row is not counted in maxRows.
    QCOMPARE(g.maxCols(), 5);
    // Rows in the order of the row values; headers from the first one.
    QStringList rows, headers;
    for (int r = 1; r <= 3; ++r)
        rows << g.getText(1, r);
    for (int c = 2; c <= 5; ++c)
        headers << g.getText(c, 0);
    QCOMPARE(rows, (QStringList{"Blue", "Green", "Red"}));
    QCOMPARE(headers, (QStringList{"S", "M", "L", "XL"}));
    // Row 1 is Blue and column 5 is XL, the one cell inserted as not used. The same size of Green,
    // a row below, is usable and starts empty.
    QCOMPARE(g.getText(5, 1), QString("N/A"));
    QCOMPARE(g.getText(5, 2), QString());
    // The strip runs sideways, one column for each row value, numbered from 1. That number is what
    // a user may type into the row selector.
    QCOMPARE(d->colorStrip()->getText(2, 1), QString("2. Green"));
    QCOMPARE(d->findChild<QLabel*>("lblTotalColor")->text(), QString(" 3"));
    QCOMPARE(d->rowSelector()->count(), 3);
    QCOMPARE(box(d.get(), "txtItemType")->text(), QString("mp"));
    QCOMPARE(box(d.get(), "txtUnit")->text(), QString("10"));
    // The dialog is not shown yet, so isVisible would be false for every box; isHidden tells
    // whether this one was hidden explicitly.
    QVERIFY(box(d.get(), "txtWH")->isHidden());
    // A key in the unused cell is swallowed with a beep.
    Dialogs::Script script;
    g.setActiveCell(5, 1);
    // The handler gets a pointer to the key code and sets it to 0 to drop the key, so the variable
    // can be checked as soon as the signal returns.
    int ascii = '7';
    emit g.keyPress(&ascii);
    QCOMPARE(ascii, 0);
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(g.getText(5, 1), QString("N/A"));
    // Filled once: a second activation keeps what was typed.
    g.setText(2, 1, "4");
    d->Form_Activate();
    QCOMPARE(g.getText(2, 1), QString("4"));
}

void TestMatrixInput::cellChecks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // "stays" means the cursor is held in the checked cell instead of moving on to the next one.
    QTest::addColumn<bool>("stays");
    QTest::addColumn<int>("beeps");
    QTest::newRow("a quantity") << "3"
                                << "3" << false << 0;
    QTest::newRow("empty") << ""
                           << "" << false << 0;
    QTest::newRow("zero") << "0"
                          << "" << true << 1;
    QTest::newRow("negative") << "-1"
                              << "" << true << 1;
    // Text that is no number is left in the cell to be corrected, whereas zero and negative
    // quantities are cleared. All of them beep once and hold the cursor.
    QTest::newRow("no number") << "abc"
                               << "abc" << true << 1;
}

void TestMatrixInput::cellChecks() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, stays);
    QFETCH(int, beeps);
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    Dialogs::Script script;
    g.setActiveCell(3, 2);
    g.setText(3, 2, typed);
    // Moving the active cell is what triggers the check of the cell being left. A refused entry
    // puts the cursor back, so the active column reads 3 instead of 4.
    g.setActiveCell(4, 2);
    QCOMPARE(g.getText(3, 2), kept);
    QCOMPARE(g.activeCol(), stays ? 3 : 4);
    QCOMPARE(script.beeps(), beeps);
}

void TestMatrixInput::rowSelector() {
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    grid::SpreadGrid& g = *d->grid();
    QComboBox* selector = d->rowSelector();
    QCOMPARE(g.activeRow(), 1);
    // Typing "2" and leaving selects the second row value.
    selector->setEditText("2");
    d->cboItemNo_LostFocus();
    QCOMPARE(selector->currentIndex(), 1);
    QCOMPARE(g.activeRow(), 2);
    QCOMPARE(g.activeCol(), 2);
    // A number above the count selects the row of the active cell.
    g.setActiveCell(3, 3);
    selector->setEditText("9");
    d->cboItemNo_LostFocus();
    QCOMPARE(selector->currentIndex(), 2);
    // Type-ahead: "bl" completes Blue, its remainder selected.
    QLineEdit* edit = selector->lineEdit();
    edit->setText("bl");
    edit->setCursorPosition(2);
    // The completion runs on key release, which types nothing itself; that is why the text and the
    // cursor position are set beforehand.
    QTest::keyRelease(edit, Qt::Key_L);
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(edit->text(), QString("Blue"));
    QCOMPARE(edit->selectedText(), QString("ue"));
    QCOMPARE(g.activeRow(), 1);
    // Outside the selector Up goes to the next row value, Down to the one before.
    d->show();
    QTest::keyClick(box(d.get(), "txtUnit"), Qt::Key_Up);
    QCOMPARE(selector->currentIndex(), 1);
    QTest::keyClick(box(d.get(), "txtUnit"), Qt::Key_Down);
    QCOMPARE(selector->currentIndex(), 0);
    // "Focus on Color" goes to the next one.
    d->btnNextColor_Click();
    QCOMPARE(selector->currentIndex(), 1);
    // A click on the colour strip selects its row value.
    emit d->colorStrip()->cellClicked(3, 1);
    QCOMPARE(selector->currentIndex(), 2);
    QCOMPARE(g.activeRow(), 3);
    d->hide();
}

// The same three quantities, 2, 3 and 5, go into every kind of document. The form name and order
// type decide whether they also appear in column 7 (ship), column 8 (back order), both or neither;
// the item type decides the kind in column 18, "mp" for 3 and "m" for 2 and 4.
void TestMatrixInput::linesByDocumentKind_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("orderType");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QStringList>("ship");
    QTest::addColumn<QStringList>("backOrder");
    QTest::addColumn<QString>("kind");
    const QStringList zeros{"0", "0", "0"};
    const QStringList quantities{"2", "3", "5"};
    QTest::newRow("sales order") << "so_frmso" << 0 << 3 << zeros << zeros << "mp";
    QTest::newRow("back order") << "so_frmso" << 1 << 2 << zeros << quantities << "m";
    QTest::newRow("invoice") << "so_frmsoinv" << 0 << 4 << quantities << zeros << "m";
    QTest::newRow("credit memo") << "so_frmsocrd" << 0 << 3 << quantities << zeros << "mp";
    QTest::newRow("pick ticket") << "so_frmPickticket" << 1 << 3 << quantities << quantities
                                 << "mp";
}

void TestMatrixInput::linesByDocumentKind() {
    QFETCH(QString, form);
    QFETCH(int, orderType);
    QFETCH(int, itemType);
    QFETCH(QStringList, ship);
    QFETCH(QStringList, backOrder);
    QFETCH(QString, kind);
    addMatrix(itemType);
    // 10 % off from 10 pieces on: the total prices, no single cell reaches it.
    addBreak(9, 10);
    LineOwnerForm owner(form, orderType);
    auto d = dialog(owner);
    // Blue S 2, Red M 3 and Red XL 5 make 10 pieces, one above the bound of 9. The whole order
    // then gets 10 % off the price of 10: 9.00 a piece, 90.00 in total, 1.00 discount each.
    typeCells(*d, {{2, 1, "2"}, {3, 3, "3"}, {5, 3, "5"}});
    QCOMPARE(box(d.get(), "txtOrder")->text(), QString("10"));
    QCOMPARE(box(d.get(), "txtUnit")->text(), QString("9.00"));
    QCOMPARE(box(d.get(), "txtExtended")->text(), QString("90.00"));
    QCOMPARE(box(d.get(), "txtDcAmount")->text(), QString("1.00"));
    QCOMPARE(box(d.get(), "txtDCPercent")->text(), QString("10.00"));
    d->btnOK_Click();
    // One line for each cell with a quantity; empty and unused cells write none.
    QCOMPARE(owner.fGrid->maxRows(), 3);
    QStringList got7, got8;
    // All lines carry the one discounted price, though no cell alone has enough pieces for it.
    for (int r = 1; r <= 3; ++r) {
        got7 << owner.cell(7, r);
        got8 << owner.cell(8, r);
        QCOMPARE(owner.cell(10, r), QString("9.00"));
        QCOMPARE(owner.cell(18, r), kind);
        QCOMPARE(owner.cell(20, r), QString());
        QCOMPARE(owner.cell(21, r), QString("Y"));
    }
    QCOMPARE(got7, ship);
    QCOMPARE(got8, backOrder);
    // Row by row, left to right; every column of the first line.
    QStringList first;
    for (int c = 1; c <= 22; ++c)
        first << owner.cell(c, 1);
    // Column 6 is the ordered quantity, 10 the unit price, 11 the extended price (2 x 9.00 =
    // 18.00), 13 and 14 the discount in percent and as an amount.
    QCOMPARE(first,
             (QStringList{"M1",   "Shirt", "Blue",  "S", "001",   "2",    ship[0], backOrder[0],
                          "EACH", "9.00",  "18.00", "Y", "10.00", "1.00", "N",     "Y",
                          "",     kind,    "1",     "",  "Y",     "0"}));
    // The third line is the last filled cell, Red XL: 5 x 9.00 = 45.00.
    QCOMPARE(owner.cell(3, 3), QString("Red"));
    QCOMPARE(owner.cell(4, 3), QString("XL"));
    QCOMPARE(owner.cell(11, 3), QString("45.00"));
    QCOMPARE(d->result(), int(QDialog::Accepted));
}

// When lines are inserted the cursor stays with the line it was on: L3 moves from 3 to 5 as two
// lines go in before it. When they are appended it ends on the last new line, 6.
void TestMatrixInput::insertBeforeTheActiveLine_data() {
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("active");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("activeAfter");
    QTest::newRow("insert before line 3")
        << true << 3 << QStringList{"L1", "L2", "M1", "M1", "L3", "L4"} << 5;
    QTest::newRow("no insert: appended")
        << false << 3 << QStringList{"L1", "L2", "L3", "L4", "M1", "M1"} << 6;
    QTest::newRow("insert without an active line: appended")
        << true << 0 << QStringList{"L1", "L2", "L3", "L4", "M1", "M1"} << 6;
}

void TestMatrixInput::insertBeforeTheActiveLine() {
    QFETCH(bool, insert);
    QFETCH(int, active);
    QFETCH(QStringList, items);
    QFETCH(int, activeAfter);
    addMatrix();
    LineOwnerForm owner("so_frmsoinv");
    owner.addLines(4);
    if (active > 0)
        owner.fGrid->setActiveCell(1, active);
    else
        owner.fGrid->setCurrentIndex({});
    // Has to be set before dialog(), which passes the flag on with the item record.
    owner.insert = insert;
    auto d = dialog(owner);
    typeCells(*d, {{2, 1, "1"}, {3, 2, "2"}});
    d->btnOK_Click();
    QCOMPARE(owner.itemColumn(), items);
    QCOMPARE(owner.fGrid->activeRow(), activeAfter);
    // In grid order: Blue before Green.
    const int first = int(items.indexOf("M1")) + 1;
    QCOMPARE(owner.cell(3, first), QString("Blue"));
    QCOMPARE(owner.cell(3, first + 1), QString("Green"));
}

// The unit cost is the last cost when there is one, otherwise the cost: 4.5 in two rows, and 6
// where the last cost is 0. The purchase order leaves the ship column at 0, the other two forms
// fill it with the quantity.
void TestMatrixInput::purchaseMode_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<double>("lastcost");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("ship");
    const QString last = Module1::formatUnitCost(4.5);
    QTest::newRow("purchase order, last cost") << "po_frmpo" << 4.5 << last << "0";
    QTest::newRow("receiving, no last cost: the cost")
        << "po_frmpoinv" << 0.0 << Module1::formatUnitCost(6) << "3";
    QTest::newRow("debit memo") << "po_frmpocrd" << 4.5 << last << "3";
}

void TestMatrixInput::purchaseMode() {
    QFETCH(QString, form);
    QFETCH(double, lastcost);
    QFETCH(QString, unit);
    QFETCH(QString, ship);
    addMatrix(3, 10, 6, lastcost);
    // In sales mode price8 is the minimum price and a unit price under it raises a question. Here
    // 50 is far above the cost of 4.5 or 6, and the empty log after OK shows that purchase mode
    // does not ask.
    m_fx->db().execute("UPDATE item SET price8 = 50");
    desk::gAutoOrdSearch = true;
    Dialogs::Script script;
    LineOwnerForm owner(form);
    auto d = dialog(owner, Mode::Purchase);
    QCOMPARE(d->objectName(), QString("po_MatrixInput"));
    QCOMPARE(box(d.get(), "txtUnit")->text(), unit);
    // Purchase mode has no discount boxes to look up, so the search comes back null.
    QVERIFY(!box(d.get(), "txtDcAmount"));
    typeCells(*d, {{2, 2, "3"}});
    // The unit cost is the same after the quantity is entered as before it.
    QCOMPARE(box(d.get(), "txtUnit")->text(), unit);
    d->btnOK_Click();
    QVERIFY(script.log().isEmpty());
    QCOMPARE(owner.fGrid->maxRows(), 1);
    QStringList line;
    for (int c = 1; c <= 23; ++c)
        line << owner.cell(c, 1);
    // The extended cost is 3 x 6 = 18 for receiving and 3 x 4.5 = 13.5 for the others. Columns 12
    // to 17, where a sales line has its discount and flags, stay empty.
    QCOMPARE(line, (QStringList{"M1",
                                "Shirt",
                                "Green",
                                "S",
                                "001",
                                "3",
                                ship,
                                "0",
                                "EACH",
                                unit,
                                Module1::formatUnitCost(form == "po_frmpoinv" ? 18 : 13.5),
                                "",
                                "",
                                "",
                                "",
                                "",
                                "",
                                "mp",
                                "1",
                                "",
                                "Y",
                                "",
                                ""}));
}

void TestMatrixInput::minimumPriceOnOk_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("answers");  // "yes", "no", or a password typed
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("messages");
    QTest::newRow("no") << "7.00" << QStringList{"no"} << 0 << 1;
    QTest::newRow("yes, the right password") << "7.00" << QStringList{"yes", "sesame"} << 1 << 1;
    // A wrong password does not end the dialogue: the minimum price question comes up a second
    // time, hence two messages, and the No then stops the writing.
    QTest::newRow("yes, wrong, then no") << "7.00" << QStringList{"yes", "nope", "no"} << 0 << 2;
    // The minimum itself is allowed; only a price below 8 is questioned.
    QTest::newRow("equal to the minimum asks nothing") << "8.00" << QStringList{} << 1 << 0;
}

void TestMatrixInput::minimumPriceOnOk() {
    QFETCH(QString, unit);
    QFETCH(QStringList, answers);
    QFETCH(int, written);
    QFETCH(int, messages);
    addMatrix();
    m_fx->db().execute("UPDATE item SET price8 = 8");
    // The password has to be stored before OK, since the override form checks the typed one
    // against it.
    QCOMPARE(desk::gServer->Update_OverridePassword("BOB", "sesame"), QString());
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    typeCells(*d, {{2, 1, "1"}});
    // Entered after typeCells, because leaving the grid prices the order and writes this box.
    box(d.get(), "txtUnit")->setText(unit);
    Dialogs::Script script;
    // The answers are queued in the order in which the questions will come. The password handler
    // runs later, inside btnOK_Click, and keeps its own copy of the text.
    for (const QString& a : answers) {
        if (a == "yes" || a == "no") {
            script.answer(a == "yes" ? MsgAnswer::Yes : MsgAnswer::No);
            continue;
        }
        script.onForm("mm_ovpass", [a](QDialog& dlg) {
            dlg.findChild<QLineEdit*>()->setText(a);
            static_cast<mm_ovpass&>(dlg).Command1_Click();
        });
    }
    d->btnOK_Click();
    QCOMPARE(owner.fGrid->maxRows(), written);
    QCOMPARE(script.messages().size(), messages);
    if (messages > 0)
        QCOMPARE(script.messages().first(),
                 QString("This Item exceeded minimum sales price ! Do you want to continue "
                         "anyway?"));
    // Every queued answer must have been used, so a question that did not come up fails the test
    // too.
    QCOMPARE(script.pending(), 0);
}

void TestMatrixInput::unitPriceNotANumber() {
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    typeCells(*d, {{2, 1, "1"}});
    // A lone minus sign passes as text in the box but is no number, so OK has to refuse it.
    box(d.get(), "txtUnit")->setText("-");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    d->btnOK_Click();
    QCOMPARE(script.messages(), QStringList{"Unit Price is required!"});
    QCOMPARE(owner.fGrid->maxRows(), 0);
    // Rejected is 0 as well, so this only proves that the dialog was not accepted; the empty grid
    // above shows that nothing was written.
    QCOMPARE(d->result(), 0);
}

void TestMatrixInput::discountBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("dcAmount");
    QTest::addColumn<QString>("dcPercent");
    QTest::addColumn<QString>("message");
    // 10 % of 12.25 is 1.225, leaving 11.025. The price shows as 11.03 and the discount as 1.22,
    // so the two still add up to 12.25.
    QTest::newRow("10 % of 12.25") << "txtDCPercent"
                                   << "10"
                                   << "11.03"
                                   << "1.22"
                                   << "10.00"
                                   << "";
    // 100 is the highest percentage taken, and the zero price it gives is shown as ".00".
    QTest::newRow("100 % accepted") << "txtDCPercent"
                                    << "100"
                                    << ".00"
                                    << "12.25"
                                    << "100.00"
                                    << "";
    // A refused percentage leaves the standard price in place and both discount boxes empty; an
    // amount above the price ends the same way.
    QTest::newRow("over 100 %") << "txtDCPercent"
                                << "101"
                                << "12.25"
                                << ""
                                << ""
                                << "Please enter D/C % value under 100!";
    // The percentage is worked back from the amount: 2.25 / 12.25 = 18.367 %, shown as 18.37.
    QTest::newRow("amount 2.25") << "txtDcAmount"
                                 << "2.25"
                                 << "10.00"
                                 << "2.25"
                                 << "18.37"
                                 << "";
    QTest::newRow("amount over the price") << "txtDcAmount"
                                           << "13"
                                           << "12.25"
                                           << ""
                                           << ""
                                           << "D/C amount exceeded standard item price!";
}

void TestMatrixInput::discountBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, unit);
    QFETCH(QString, dcAmount);
    QFETCH(QString, dcPercent);
    QFETCH(QString, message);
    addMatrix(3, 12.25);
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    typeCells(*d, {{2, 1, "2"}});
    // The fetched column is also called box and hides the helper, so the helper is named through
    // the class.
    QLineEdit* edit = TestMatrixInput::box(d.get(), box.toLatin1().constData());
    edit->setText(typed);
    // setText does not emit textEdited, which Qt sends only for the user's own edits, so it is
    // emitted by hand to make the value count as typed.
    emit edit->textEdited(typed);
    Dialogs::Script script;
    // An answer is queued only where a message is expected; the final comparison also checks that
    // the other rows show none.
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    if (box == "txtDCPercent")
        d->txtDCPercent_LostFocus();
    else
        d->txtDcAmount_LostFocus();
    QCOMPARE(TestMatrixInput::box(d.get(), "txtUnit")->text(), unit);
    QCOMPARE(TestMatrixInput::box(d.get(), "txtDcAmount")->text(), dcAmount);
    QCOMPARE(TestMatrixInput::box(d.get(), "txtDCPercent")->text(), dcPercent);
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
}

// Both screen names must lead to an OrderLineInput, and the object name must be the name asked
// for, since it tells the two modes apart.
void TestMatrixInput::registeredByName() {
    for (const char* name : {"so_MatrixInput", "po_MatrixInput"}) {
        std::unique_ptr<QWidget> w(desk::makeScreen(QString::fromLatin1(name), nullptr));
        QVERIFY(dynamic_cast<OrderLineInput*>(w.get()));
        QCOMPARE(w->objectName(), QString::fromLatin1(name));
    }
}

void TestMatrixInput::bigMatrix() {
    // The row numbers are padded (R00 to R19) so that sorting them as text gives the numeric
    // order. rownum and colnum start at 0 here, unlike in addMatrix.
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 30; ++c)
            m_fx->db().execute(
                "INSERT INTO item (uid, itemrow, itemcol, uname, um, itemtype, price, rownum, "
                "colnum, itemused) VALUES ('M1', ?, ?, 'Shirt', 'EACH', 2, 10, ?, ?, 1)",
                {QString("R%1").arg(r, 2, 10, QChar('0')), QString("C%1").arg(c), r, c});
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    QCOMPARE(d->grid()->maxRows(), 20);
    // Thirty sizes plus the column of row values.
    QCOMPARE(d->grid()->maxCols(), 31);
    for (int r = 1; r <= 20; ++r)
        for (int c = 2; c <= 31; ++c)
            d->grid()->setText(c, r, "1");
    d->fGrid_LostFocus();
    d->btnOK_Click();
    // 20 x 30 cells, each with a quantity of 1, give one line apiece.
    QCOMPARE(owner.fGrid->maxRows(), 600);
}

void TestMatrixInput::enterAfterTheLastSize_data() {
    QTest::addColumn<int>("selector");
    QTest::addColumn<QStringList>("typed");
    // The "running" column holds the Order box after each Enter, for instance 1, 1+2 = 3 and 3+3 =
    // 6, while the cursor is still in the grid.
    QTest::addColumn<QStringList>("running");
    // Blue's XL is not used: Enter on it ends the row.
    QTest::newRow("first row, last size not used")
        << 0 << QStringList{"1", "2", "3", ""} << QStringList{"1", "3", "6", "6"};
    QTest::newRow("middle row") << 1 << QStringList{"1", "2", "3", "4"}
                                << QStringList{"1", "3", "6", "10"};
    QTest::newRow("last row") << 2 << QStringList{"5", "1", "2", "2"}
                              << QStringList{"5", "6", "8", "10"};
}

void TestMatrixInput::enterAfterTheLastSize() {
    QFETCH(int, selector);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, running);
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    d->show();
    QApplication::setActiveWindow(d.get());
    grid::SpreadGrid& g = *d->grid();
    // Choosing a row value moves the grid's cursor to that row, at the first size. The selector
    // counts from 0 and the grid from 1.
    d->rowSelector()->setCurrentIndex(selector);
    const QString rowValue = d->rowSelector()->currentText();
    const int row = selector + 1;
    g.setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(g.hasFocus(), 30000);
    QCOMPARE(g.activeCol(), 2);
    QCOMPARE(g.activeRow(), row);
    QLineEdit* order = box(d.get(), "txtOrder");
    for (int i = 0; i < typed.size(); ++i) {
        // An empty entry sends Enter alone, the way a user passes over the cell that is not used.
        // Keys go to the focus widget because a cell under edit has its own editor.
        if (!typed[i].isEmpty())
            QTest::keyClick(QApplication::focusWidget(), typed[i].at(0).toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(order->text(), running[i]);
    }
    // On to the box after the grid; the row typed stays the one shown.
    QCOMPARE(QApplication::focusWidget(), box(d.get(), "txtDescription"));
    QCOMPARE(g.activeRow(), row);
    // rowAt takes a vertical position and counts rows from 0: the row typed must still be the one
    // at the top edge of the grid.
    QCOMPARE(g.rowAt(0) + 1, row);
    QCOMPARE(d->rowSelector()->currentText(), rowValue);
    for (int i = 0; i < typed.size(); ++i)
        if (!typed[i].isEmpty())
            QCOMPARE(g.getText(i + 2, row), typed[i]);
    // There is no price break in this test, so the amount is the last running total times the
    // price of 10.
    QCOMPARE(box(d.get(), "txtExtended")->text(),
             Module1::formatAmount(running.last().toDouble() * 10));
}

void TestMatrixInput::extendedFollowsTheOrder_data() {
    QTest::addColumn<QStringList>("typed");     // one quantity a size, from S on, Tab after each
    QTest::addColumn<QStringList>("orders");    // the Order box after each
    QTest::addColumn<QStringList>("extended");  // the Extended Price box after each
    // At a price of 15, 23 pieces make 345.00. Typed as 20 and 3, the amount has to pass through
    // 300.00 after the first size.
    QTest::newRow("one size") << QStringList{"23"} << QStringList{"23"} << QStringList{"345.00"};
    QTest::newRow("two sizes") << QStringList{"20", "3"} << QStringList{"20", "23"}
                               << QStringList{"300.00", "345.00"};
}

// Quantities typed into the cells, the focus staying in the grid: the extended price is the
// order quantity times the unit price at every step, as when the grid is left.
void TestMatrixInput::extendedFollowsTheOrder() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, extended);
    addMatrix(3, 15);
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    d->show();
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    grid::SpreadGrid& g = *d->grid();
    g.setFocus();
    QTRY_VERIFY(g.hasFocus());
    QCOMPARE(g.activeCol(), 2);
    QLineEdit* order = box(d.get(), "txtOrder");
    QLineEdit* extendedBox = box(d.get(), "txtExtended");
    for (int i = 0; i < typed.size(); ++i) {
        // Each key to the focus: the first one opens the cell's editor.
        for (QChar c : typed[i])
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // After Tab the focus must be on the grid or on an editor inside it; otherwise the amounts
        // below could come from leaving the grid.
        QVERIFY(QApplication::focusWidget() == &g || g.isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(order->text(), orders[i]);
        QCOMPARE(extendedBox->text(), extended[i]);
    }
    QCOMPARE(box(d.get(), "txtUnit")->text(), QString("15"));
    // Leaving the grid prices the total: no break here, the same amount.
    QTest::mouseClick(box(d.get(), "txtDescription"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), box(d.get(), "txtDescription"));
    QCOMPARE(order->text(), orders.last());
    QCOMPARE(extendedBox->text(), extended.last());
}

// Lets MsgAnswer be stored in a QVariant, which addColumn and QFETCH need. It has to stand at
// global scope and before their first use with this type.
Q_DECLARE_METATYPE(MsgAnswer)

namespace {
// Shared by the scripted test and the one with the real message box, so both check the same
// wording.
const QString kLeaveQuestion = QStringLiteral(
    "The quantities typed are not written to the document yet. Do you want to close without "
    "writing them?");
}  // namespace

// Escape with quantities typed asks before they are dropped: Yes closes with nothing written,
// No keeps the dialog and its cells, and OK then writes them.
void TestMatrixInput::escapeWithQuantitiesAsks_data() {
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("leave") << MsgAnswer::Yes;
    QTest::newRow("stay") << MsgAnswer::No;
}

void TestMatrixInput::escapeWithQuantitiesAsks() {
    QFETCH(MsgAnswer, answer);
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    typeCells(*d, {{3, 2, "5"}});
    QCOMPARE(box(d.get(), "txtOrder")->text(), QString("5"));
    showWithGridFocus(*d);
    Dialogs::Script script;
    // Queued before the key is sent, since the question is raised and answered while keyClick is
    // still running.
    script.answer(answer);
    QTest::keyClick(d->grid(), Qt::Key_Escape);
    const QList<Dialogs::Call> asked = script.calls(Dialogs::CallKind::Message);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text, kLeaveQuestion);
    QCOMPARE(asked.at(0).title, QString("Quillory Dorsk"));
    QVERIFY(asked.at(0).buttons == MsgButtons::YesNo);
    // With No as the default, pressing Enter on the question keeps the quantities.
    QVERIFY(asked.at(0).defaultAnswer == MsgAnswer::No);
    if (answer == MsgAnswer::Yes) {
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(owner.lineGrid().maxRows(), 0);
        return;
    }
    QVERIFY(d->isVisible());
    QCOMPARE(d->grid()->getText(3, 2), QString("5"));
    QCOMPARE(box(d.get(), "txtOrder")->text(), QString("5"));
    // After No the dialog is still fully usable: OK writes the kept cell, column 3 of row 2, as a
    // single line of Green, M, 5.
    d->btnOK_Click();
    QCOMPARE(owner.lineGrid().maxRows(), 1);
    QCOMPARE(owner.cell(3, 1), QString("Green"));
    QCOMPARE(owner.cell(4, 1), QString("M"));
    QCOMPARE(owner.cell(6, 1), QString("5"));
}

void TestMatrixInput::escapeWithNothingTyped() {
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    // N/A cells and empty ones are no quantities.
    showWithGridFocus(*d);
    Dialogs::Script script;  // any question would find no answer and fail the test
    QTest::keyClick(d->grid(), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(script.log().isEmpty());
}

// The cancel button closes at once even with a quantity typed, unlike Escape: nothing is asked and
// nothing is written.
void TestMatrixInput::closeButtonDoesNotAsk() {
    addMatrix();
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    typeCells(*d, {{2, 1, "2"}});
    d->show();
    Dialogs::Script script;
    d->findChild<QPushButton*>("btnCancel")->click();
    QVERIFY(!d->isVisible());
    QVERIFY(script.log().isEmpty());
    QCOMPARE(owner.lineGrid().maxRows(), 0);
}

void TestMatrixInput::render() {
    addMatrix();
    addBreak(9, 10);
    // The pictures go to the folder named by the environment variable or, without it, to the
    // fixture's own folder. Only the saving is checked, not what the pictures show.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    for (Mode mode : {Mode::Sales, Mode::Purchase}) {
        LineOwnerForm owner(mode == Mode::Sales ? "so_frmso" : "po_frmpo");
        auto d = dialog(owner, mode);
        // 2 + 3 + 5 pieces reach the price break, so the sales picture shows a discounted price.
        typeCells(*d, {{2, 1, "2"}, {3, 1, "3"}, {5, 3, "5"}});
        d->show();
        QApplication::setActiveWindow(d.get());
        d->grid()->setFocus();
        // Lets pending layout, focus and paint events run, so that the picture shows the finished
        // dialog.
        QApplication::processEvents();
        QVERIFY(d->grab().save(dir + "/" + d->objectName() + ".png"));
        d->hide();
    }
}

// The dialog with the question over it, as the user sees it after Escape: the question box
// drawn into the dialog's picture where it opens, centred on the dialog.
void TestMatrixInput::renderEscapeQuestion() {
    addMatrix();
    addBreak(9, 10);
    LineOwnerForm owner("so_frmso");
    auto d = dialog(owner);
    typeCells(*d, {{3, 1, "5"}});
    showWithGridFocus(*d);
    QApplication::processEvents();
    // Taken before Escape, as the question box is a window of its own and is drawn in afterwards.
    QImage picture = d->grab().toImage();
    QString asked;
    // The real box, answered No once it is up; the deadline only catches a hang.
    QTimer answer;
    int tries = 0;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!question) {
            // Counts only the ticks without a box: 500 at 10 ms each, about five seconds, before
            // it gives up.
            if (++tries > 500)
                answer.stop();
            return;
        }
        // Stopped first so that no further tick handles the same box again.
        answer.stop();
        asked = question->text();
        const QImage box = question->grab().toImage();
        QPainter p(&picture);
        p.drawImage((picture.width() - box.width()) / 2, (picture.height() - box.height()) / 2,
                    box);
        p.setPen(Qt::black);
        // With a pen one pixel wide drawRect covers one pixel more than the given size, so 1 is
        // taken off to keep the frame on the edge of the box.
        p.drawRect((picture.width() - box.width()) / 2, (picture.height() - box.height()) / 2,
                   box.width() - 1, box.height() - 1);
        question->button(QMessageBox::No)->click();
    });
    answer.start(10);
    // Returns only after the timer has clicked No, so the text has been captured by the time it is
    // compared.
    QTest::keyClick(d->grid(), Qt::Key_Escape);
    QCOMPARE(asked, kLeaveQuestion);
    QVERIFY(d->isVisible());
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    QVERIFY(picture.save(dir + "/so_MatrixInput_escape.png"));
}

// Supplies the main function with a QApplication. The class with Q_OBJECT is declared in this
// source file, so its generated moc file is included below.
QTEST_MAIN(TestMatrixInput)
#include "tst_matrixinput.moc"
