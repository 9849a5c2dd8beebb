/*
 * Takes an item from the order's item box through the real matrix or group dialog and back into
 * the order's grid. A handler is queued on Dialogs::Script, the number is put into txtItemNo and
 * lookUpLineItem is called; the dialog opens inside that call, the handler enters quantities and
 * presses OK, and the grid is compared afterwards. init puts the real dialogs in place and adds a
 * matrix item of two rows and two columns, which two of the tests order. The third creates its own
 * item on the item form and follows it on to the saved order and the stock popup.
 */
#include <QTest>
#include <QToolButton>

#include "desktop/PopupRegistry.h"
#include "desktop/PopupWindow.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/inv_frmitem.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/so_GroupInput.h"
#include "desktop/so/so_MatrixInput.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// The sales order form opening the real matrix and group inputs by their names: what it hands
// over reaches the dialog, and the dialog's lines land in the order's grid.
class TestOrderLineInputs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void matrixItem_data();
    void matrixItem();
    void groupMember();
    void matrixItemFromTheItemForm();

private:
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestOrderLineInputs::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestOrderLineInputs::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    // The dialogs themselves in place of the fixture's stand-ins.
    desk::registerScreen("so_MatrixInput", [](QWidget* owner) {
        return new so_MatrixInput(so_MatrixInput::Mode::Sales, owner);
    });
    desk::registerScreen("so_GroupInput", [](QWidget* owner) {
        return new so_GroupInput(so_GroupInput::Mode::Sales, owner);
    });
    // The rownum and colnum give Red and S the first places. All four cells share style G1, which
    // makes them members of one group too.
    for (const auto& [row, col, rownum, colnum] : QList<std::tuple<QString, QString, int, int>>{
             {"Red", "S", 1, 1}, {"Red", "M", 1, 2}, {"Blue", "S", 2, 1}, {"Blue", "M", 2, 2}})
        m_fx->addItem("M1", "Shirt",
                      {{"itemrow", row},
                       {"itemcol", col},
                       {"rownum", rownum},
                       {"colnum", colnum},
                       {"itemused", 1},
                       {"itemtype", 3},
                       {"style", "G1"}});
}

void TestOrderLineInputs::cleanup() {
    // Popups are held by their registry and not by the test, so they are unloaded while the
    // fixture still exists. The screens are reset last, which undoes the registrations made in
    // init.
    popups::unloadAll();
    m_fx.reset();
    desk::resetScreens();
}

void TestOrderLineInputs::matrixItem_data() {
    QTest::addColumn<bool>("backOrder");
    QTest::addColumn<QString>("bkOrd");
    QTest::newRow("sales order") << false << "0";
    QTest::newRow("back order") << true << "2";
}

void TestOrderLineInputs::matrixItem() {
    QFETCH(bool, backOrder);
    QFETCH(QString, bkOrd);
    Dialogs::Script script;
    auto form = m_fx->newOrder(backOrder);
    script.onForm("so_MatrixInput", [](QDialog& d) {
        auto& m = static_cast<so_MatrixInput&>(d);
        m.Form_Activate();
        // Blue M and Red S.
        m.grid()->setText(3, 1, "2");
        m.grid()->setText(2, 2, "1");
        // Stands in for the focus leaving the grid on the way to the OK button, which calling
        // btnOK_Click directly would skip.
        m.fGrid_LostFocus();
        m.btnOK_Click();
    });
    box(form.get(), "txtItemNo")->setText("M1");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(script.pending(), 0);
    // Only the two cells with a quantity become lines, in the order of the grid: Blue M, then Red
    // S.
    QCOMPARE(lines(form.get())->maxRows(), 2);
    // The extended price is 2 x 12.50 = 25.00. Nothing is shipped in either case, and only a back
    // order puts the 2 into the back order column.
    QCOMPARE(
        rowOf(form.get(), 1),
        (QStringList{"M1", "Shirt", "Blue", "M", "001", "2", "0",  bkOrd, "EACH", "12.50", "25.00",
                     "N",  "",      "",     "N", "N",   "",  "mp", "1",   "",     "Y",     "0"}));
    QCOMPARE(rowOf(form.get(), 2).mid(2, 2), (QStringList{"Red", "S"}));
    // The item box is empty again for the next line.
    QCOMPARE(box(form.get(), "txtItemNo")->text(), QString());
}

void TestOrderLineInputs::groupMember() {
    m_fx->fx.db().execute("DELETE FROM set_default WHERE form_name = 'sodefault'");
    // With the third switch on, the matrix item goes to the group input instead of the matrix
    // input.
    m_fx->fx.db().execute(
        "INSERT INTO set_default (form_name, setting01) VALUES ('sodefault', '0|0|1|0|0')");
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    lines(form.get())->setMaxRows(2);
    lines(form.get())->setText(1, 1, "L1");
    lines(form.get())->setText(1, 2, "L2");
    // The second line is made active and insert is turned on, so the new line has to push L2 down
    // instead of being added at the end.
    lines(form.get())->setActiveCell(1, 2);
    child<QToolButton>(form.get(), "ribbonInsert")->setChecked(true);
    script.onForm("so_GroupInput", [](QDialog& d) {
        auto& g = static_cast<so_GroupInput&>(d);
        QCOMPARE(g.windowTitle(), QString(" Item Group : G1"));
        g.Form_Activate();
        grid::SpreadGrid& grid = *g.grid();
        // One row for each of the four cells added in init.
        QCOMPARE(grid.maxRows(), 4);
        grid.setActiveCell(so_GroupInput::Qty, 3);
        grid.setText(so_GroupInput::Qty, 3, "5");
        // Moves off row 3 after the entry, as a user would, before OK is pressed.
        grid.setActiveCell(so_GroupInput::Qty, 4);
        g.btnOK_Click();
    });
    box(form.get(), "txtItemNo")->setText("M1");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(script.pending(), 0);
    // Inserted before the active line.
    QCOMPARE(lines(form.get())->maxRows(), 3);
    // Row 3 of the group is Blue S, the third cell added, and its quantity of 5 arrives as the
    // ordered one.
    QCOMPARE(rowOf(form.get(), 2).mid(0, 8),
             (QStringList{"M1", "Shirt", "Blue", "S", "001", "5", "0", "0"}));
    QCOMPARE(lines(form.get())->getText(1, 3), QString("L2"));
}

namespace {

// Types the names into the row and column setup's name box, each followed by its OK.
void typeNames(QDialog& d, int index, const QStringList& names) {
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(index));
    // On failure QVERIFY returns from this helper only: the failure is recorded, but the calling
    // handler goes on.
    QVERIFY(box);
    for (const QString& n : names) {
        box->setText(n);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK(%1)").arg(index))->click();
    }
}

}  // namespace

// A matrix item set up on the item form, then ordered: every cell of its grid takes a
// quantity, the line lands in the order, and once saved the matrix stock popup shows the
// figures of every cell.
void TestOrderLineInputs::matrixItemFromTheItemForm() {
    m_fx->fx.db().execute("DELETE FROM set_default WHERE form_name = 'itemdefault'");
    m_fx->fx.db().execute(
        "INSERT INTO set_default (form_name, setting01) VALUES ('itemdefault', "
        "'1|Color|Size|0|0')");
    m_fx->fx.numbering("no_item", 2);
    Dialogs::Script script;
    {
        // The inner block closes the item form before the order is opened.
        auto item = openForm<inv_frmitem>();
        click(item.get(), "btnAdd");
        setText(item.get(), "txtUid", "TEE");
        setText(item.get(), "txtUname", "Crew tee");
        child<QComboBox>(item.get(), "cmbitemtype")->setCurrentIndex(2);
        // Queued before the save, because saving a new matrix item is what opens the row and
        // column setup.
        script.onForm("inv_addrwcol", [](QDialog& d) {
            typeNames(d, 0, {"RED", "BLUE"});
            typeNames(d, 1, {"S", "M"});
            d.findChild<QPushButton*>("btnSave")->click();
        });
        click(item.get(), "btnSave");
        QCOMPARE(script.pending(), 0);
        QCOMPARE(item->mode(), 0);
    }
    // Two rows by two columns give four item records under one number.
    QCOMPARE(m_fx->fx.fx.db.count("item", "uid = 'TEE' AND itemtype = 2"), 4);

    auto form = m_fx->newOrder();
    QStringList cells;
    int typed = 0;
    script.onForm("so_MatrixInput", [&](QDialog& d) {
        auto& m = static_cast<so_MatrixInput&>(d);
        m.Form_Activate();
        grid::SpreadGrid& g = *m.grid();
        for (int r = 1; r <= g.maxRows(); ++r)
            for (int c = 2; c <= g.maxCols(); ++c)
                cells << g.getText(1, r) + u'/' + g.getText(c, 0) + u'=' + g.getText(c, r);
        // A key typed into BLUE/M reaches the cell.
        g.setActiveCell(3, 1);
        // The signal passes the key by pointer, so a handler can change or drop it. Still finding
        // '3' afterwards means the key was let through. Emitting the signal does not write into
        // the cell, so the text is set separately.
        int ascii = '3';
        emit g.keyPress(&ascii);
        typed = ascii;
        g.setText(3, 1, "3");
        g.setActiveCell(2, 2);
        m.fGrid_LostFocus();
        m.btnOK_Click();
    });
    const int beepsBefore = script.beeps();  // the item form's save beeps
    box(form.get(), "txtItemNo")->setText("TEE");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(script.pending(), 0);
    // BLUE comes first although RED was entered first, while the columns keep the order S, M. No
    // cell has a quantity yet.
    QCOMPARE(cells, (QStringList{"BLUE/S=", "BLUE/M=", "RED/S=", "RED/M="}));
    QCOMPARE(typed, int('3'));
    // No beep was added, so the key and the quantity were taken without complaint.
    QCOMPARE(script.beeps(), beepsBefore);
    QCOMPARE(lines(form.get())->maxRows(), 1);
    QCOMPARE(rowOf(form.get(), 1).mid(0, 6),
             (QStringList{"TEE", "Crew tee", "BLUE", "M", "001", "3"}));

    box(form.get(), "txtCustName")->setText("Harbor Tools");
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    // Saving the order raises the item's onso by the 3 ordered, and the popup opened below has to
    // show the same figure.
    QCOMPARE(m_fx->fx.db()
                 .query("SELECT onso FROM item WHERE uid = 'TEE' AND itemrow = 'BLUE' AND "
                        "itemcol = 'M'")
                 .toDouble(u"onso"),
             3.0);
    // The popup's blocks follow the cells' order: RED on lines 1 to 7, BLUE on 8 to 14; the
    // lines are stock, on S/O, picked, available to sell, on P/O, in transit, available stock.
    popups::openStockPopup(popups::Kind::MatrixStock, form.get(), "TEE");
    auto* figures =
        popups::loaded(popups::Kind::MatrixStock)->findChild<grid::SpreadGrid*>("fGrid");
    QVERIFY(figures);
    // Two rows of the matrix with seven lines each.
    QCOMPARE(figures->maxRows(), 14);
    QCOMPARE(figures->getText(1, 8), QString("BLUE"));
    QStringList blueM, redS;
    for (int line = 1; line <= 7; ++line) {
        redS << figures->getText(2, line);
        blueM << figures->getText(3, 7 + line);
    }
    QCOMPARE(redS, (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
    // With no stock and 3 on order, 0 - 3 leaves -3 available to sell. Nothing is on P/O or in
    // transit, so the available stock is -3 as well. RED/S was not ordered and stays at 0
    // throughout.
    QCOMPARE(blueM, (QStringList{"0", "3", "0", "-3", "0", "0", "-3"}));
}

QTEST_MAIN(TestOrderLineInputs)
#include "tst_orderlineinputs.moc"
