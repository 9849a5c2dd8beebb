/*
 * Opens the group input dialog on a small set of items, types into its grid and checks the
 * computed cells, the lines handed to the owner's grid, the keys and the look. The dialog is given
 * its group, owner and item first and lists the cells on activation. Leaving a line triggers its
 * computation, and OK then appends the filled lines to the owner. The database is rebuilt for
 * every test, but the owner form is shared by all of them and has its grid emptied instead.
 */
#include <QCheckBox>
#include <QTest>

#include "desktop/GroupEntryGrid.h"
#include "desktop/in/inv_GroupInput.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/desktop/ScanOwnerForm.h"
#include "ui/grid/SpreadGrid.h"

// The group quantity and cost input: the cells listed by group, item or every item, the line
// computations, the cost copy-down, the lines appended to the owner's grid, the entry grid's
// keys, look, widths and item defaults.
class TestGroupInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listedCells_data();
    void listedCells();
    void quantityComputations_data();
    void quantityComputations();
    void okAppendsFilledLines();
    void cancelAppendsNothing();
    void costCopiedDownTheItemsCells_data();
    void costCopiedDownTheItemsCells();
    void keysOfTheGrid();
    void typedThenEnter();
    void itemDefaultsHideColumns_data();
    void itemDefaultsHideColumns();
    void savedWidths();
    void currentRowLook();

private:
    using Kind = inv_GroupInput::Kind;
    // The parameters are not in the order of the SQL columns, so the value list has to follow the
    // INSERT statement and not this signature.
    void addCell(const QString& uid, const QString& style, const QString& row, const QString& col,
                 double stock, double avecost, const QVariant& type, const QString& uidcopy) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uidcopy, uname, itemtype, style, stock, "
            "avecost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {uid, row, col, uidcopy, "Desc " + uid, type, style, stock, avecost});
    }
    // A, three cells of group "O'Neil"; B, one plain item; C, a type-6 item.
    void addItems() {
        // The tests address these cells by grid row: 1 to 3 are the cells of A in this order, then
        // B in 4 and C in 5 when every item is listed. The stocks 10, 4 and 0 are the base of the
        // expected quantities.
        addCell("A", "O'Neil", "Red", "S", 10, 2, 2, "A|0001");
        addCell("A", "O'Neil", "Red", "M", 4, 2, 2, "A|0002");
        addCell("A", "O'Neil", "Blue", "S", 0, 2, 2, "A|0003");
        addCell("B", "", "", "", 7, 1.5, 0, "B");
        addCell("C", "", "", "", 1, 3, 6, "C");
    }
    // The setters come before Form_Activate because the listing depends on them, and a second
    // activation doesn't list again. The dialog gets a plain pointer to m_owner, which outlives
    // it.
    std::unique_ptr<inv_GroupInput> dialog(Kind kind, const QString& group,
                                           const QString& item = {}) {
        auto d = std::make_unique<inv_GroupInput>(kind);
        d->setGroupName(group);
        d->setowner(&m_owner);
        d->ms_setItem(item);
        d->Form_Activate();
        return d;
    }
    // Setting the text alone computes nothing; the move to leaveTo does, by leaving the line.
    // leaveTo must therefore differ from row.
    static void type(grid::SpreadGrid& g, int col, int row, const QString& text, int leaveTo) {
        g.setActiveCell(col, row);
        g.setText(col, row, text);
        g.setActiveCell(col, leaveTo);
    }
    std::unique_ptr<MasterFormFixture> m_fx;
    // Lives as long as the test object, so lines appended by one test would still be there in the
    // next without the reset in init.
    ScanOwnerForm m_owner{QStringLiteral("inv_invAdjust")};
};

void TestGroupInput::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestGroupInput::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_owner.fGrid->setMaxRows(0);
    addItems();
}

void TestGroupInput::cleanup() {
    m_fx.reset();
}

void TestGroupInput::listedCells_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("group with an apostrophe") << "O'Neil"
                                              << "" << QStringList{"A", "A", "A"};
    QTest::newRow("item") << ""
                          << "B" << QStringList{"B"};
    QTest::newRow("every item") << ""
                                << "" << QStringList{"A", "A", "A", "B", "C"};
    // The group takes precedence: although item B exists, a group without cells lists nothing.
    QTest::newRow("group of nothing") << "none"
                                      << "B" << QStringList{};
}

void TestGroupInput::listedCells() {
    QFETCH(QString, group);
    QFETCH(QString, item);
    QFETCH(QStringList, listed);
    auto d = dialog(Kind::Quantity, group, item);
    grid::SpreadGrid& g = *d->grid();
    QStringList got;
    for (int r = 1; r <= g.maxRows(); ++r)
        got << g.getText(1, r);
    QCOMPARE(got, listed);
    // With every item listed, column 13 tells the kinds apart: "m" for the type 2 cells, "nm" for
    // type 0 and "ni" for type 6.
    if (item.isEmpty() && group.isEmpty()) {
        QCOMPARE(g.getText(13, 1), QString("m"));
        QCOMPARE(g.getText(13, 4), QString("nm"));
        QCOMPARE(g.getText(13, 5), QString("ni"));
        QCOMPARE(g.getText(6, 2), QString("4"));
        QCOMPARE(g.getText(9, 4), QString("1.50"));
        QCOMPARE(g.activeCol(), 7);
    }
    // A second activation leaves the grid as it is.
    if (g.maxRows() > 0) {
        g.setText(7, 1, "3");
        d->Form_Activate();
        QCOMPARE(g.getText(7, 1), QString("3"));
    }
    // Only row 1 was filled, so the owner gets one line however many are listed, and none when the
    // list is empty.
    d->btnOK_Click();
    QCOMPARE(m_owner.fGrid->maxRows(), g.maxRows() > 0 ? 1 : 0);
}

void TestGroupInput::quantityComputations_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("adjustBy");
    QTest::addColumn<QString>("newQty");
    // Row 1 has a stock of 10: adjusting by 5 gives 15, and a new quantity of 3 gives 3 - 10 = -7.
    // Text that is no number blanks both columns.
    QTest::newRow("qty to adjust 5") << 7 << "5"
                                     << "5"
                                     << "15";
    QTest::newRow("new qty 3") << 8 << "3"
                               << "-7"
                               << "3";
    QTest::newRow("text in qty to adjust") << 7 << "x"
                                           << ""
                                           << "";
    QTest::newRow("text in new qty") << 8 << "x"
                                     << ""
                                     << "";
}

void TestGroupInput::quantityComputations() {
    QFETCH(int, col);
    QFETCH(QString, typed);
    auto d = dialog(Kind::Quantity, "O'Neil");
    grid::SpreadGrid& g = *d->grid();
    g.setText(col == 7 ? 8 : 7, 1, "99");  // the other column, overwritten
    type(g, col, 1, typed, 2);
    QTEST(g.getText(7, 1), "adjustBy");
    QTEST(g.getText(8, 1), "newQty");
}

void TestGroupInput::okAppendsFilledLines() {
    m_owner.addLine({"X", "Before"});
    auto d = dialog(Kind::Quantity, "O'Neil");
    grid::SpreadGrid& g = *d->grid();
    type(g, 8, 1, "10", 2);  // no change, still a line: 0 is a number
    QCOMPARE(g.getText(7, 1), QString("0"));
    // Row 2 stays untouched and must not reach the owner, so the two filled lines are 1 and 3.
    g.setActiveCell(7, 3);
    g.setText(7, 3, "2");  // typed and not left: OK takes it as left
    d->btnOK_Click();
    grid::SpreadGrid& o = *m_owner.fGrid;
    // The line present before plus the two filled ones; appending keeps what the owner already
    // had.
    QCOMPARE(o.maxRows(), 3);
    auto line = [&](int r) {
        QStringList cells;
        for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13})
            cells << o.getText(c, r);
        return cells;
    };
    QCOMPARE(line(2),
             (QStringList{"A", "Desc A", "Red", "S", "001", "10", "0", "10", "", "", "m"}));
    // The new quantity 2 was never typed: OK computed it from the stock of 0 and the adjustment of
    // 2.
    QCOMPARE(line(3), (QStringList{"A", "Desc A", "Blue", "S", "001", "0", "2", "2", "", "", "m"}));
    QCOMPARE(o.activeRow(), 3);
    QCOMPARE(o.activeCol(), 1);
    QCOMPARE(d->result(), int(QDialog::Accepted));
}

void TestGroupInput::cancelAppendsNothing() {
    auto d = dialog(Kind::Quantity, "O'Neil");
    type(*d->grid(), 7, 1, "5", 2);
    d->btnCancel_Click();
    QCOMPARE(m_owner.fGrid->maxRows(), 0);
    // A new opening lists afresh.
    auto again = dialog(Kind::Quantity, "O'Neil");
    QCOMPARE(again->grid()->getText(7, 1), QString());
}

void TestGroupInput::costCopiedDownTheItemsCells_data() {
    QTest::addColumn<bool>("lineByLine");
    QTest::addColumn<QStringList>("newCosts");
    // Row 4 belongs to item B, so its blank shows that the copying stops where the item changes.
    QTest::newRow("unchecked") << false << QStringList{"5", "5", "5", ""};
    QTest::newRow("line by line") << true << QStringList{"5", "", "", ""};
}

void TestGroupInput::costCopiedDownTheItemsCells() {
    QFETCH(bool, lineByLine);
    QFETCH(QStringList, newCosts);
    auto d = dialog(Kind::Cost, "");
    grid::SpreadGrid& g = *d->grid();
    // Row 0 is the heading line. In the cost kind column 7 shows the present cost and column 8
    // takes the new one, so the dialog opens on column 8.
    QCOMPARE(g.getText(7, 0), QString("Current Cost"));
    QCOMPARE(g.getText(7, 1), QString("2"));
    QCOMPARE(g.activeCol(), 8);
    // Has to be set before the cost is typed, as the copying happens when the line is left.
    d->findChild<QCheckBox*>("Check1")->setChecked(lineByLine);
    type(g, 8, 1, "5", 2);
    QStringList got;
    for (int r = 1; r <= 4; ++r)
        got << g.getText(8, r);
    QCOMPARE(got, newCosts);
    // Passing through a cell without typing copies nothing.
    d->findChild<QCheckBox*>("Check1")->setChecked(false);
    // In the unchecked case row 2 still holds a 5. Leaving it unchanged must not fill row 3 again,
    // since copying needs a change in the cell being left.
    g.setText(8, 3, "");
    g.setActiveCell(8, 2);
    g.setActiveCell(8, 4);
    QCOMPARE(g.getText(8, 3), QString());
    // A text that is no cost is cleared; lines with a new cost reach the owner.
    type(g, 8, 5, "abc", 4);
    QCOMPARE(g.getText(8, 5), QString());
    d->btnOK_Click();
    // Unchecked, rows 1 and 2 still have a new cost, row 3 was blanked above and row 5 was
    // cleared. Line by line, only row 1 was ever filled.
    QCOMPARE(m_owner.fGrid->maxRows(), lineByLine ? 1 : 2);
    QCOMPARE(m_owner.fGrid->getText(7, 1), QString("2"));
    QCOMPARE(m_owner.fGrid->getText(8, 1), QString("5"));
}

void TestGroupInput::keysOfTheGrid() {
    auto d = dialog(Kind::Quantity, "O'Neil");
    grid::SpreadGrid& g = *d->grid();
    g.setActiveCell(7, 2);
    g.setText(7, 2, "1");
    // Keypad plus goes up one line and stays on the first; Enter goes down one line and stays on
    // the last.
    QTest::keyClick(&g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(g.activeRow(), 1);
    // Row 2 has a stock of 4, and adjusting by 1 makes 5.
    QCOMPARE(g.getText(8, 2), QString("5"));  // the line left computed
    QTest::keyClick(&g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(g.activeRow(), 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(g.activeRow(), 2);
    g.setActiveCell(7, 3);
    // Switched on by hand, so that the check below proves that Enter on the last line turns it
    // off.
    g.setRowHighlightShown(true);
    QTest::keyClick(&g, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(g.activeRow(), 3);
    QVERIFY(!g.rowHighlightShown());
    QCOMPARE(d->result(), 0);  // Enter belongs to the grid, not to a default button
    // Wherever the focus is in the dialog.
    QTest::keyClick(d->findChild<QPushButton*>("btnOK"), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(g.activeRow(), 2);
}

// Typing into a cell opens its editor; Enter puts the text into the cell, moves to the next
// line and computes the line left.
void TestGroupInput::typedThenEnter() {
    auto d = dialog(Kind::Quantity, "O'Neil");
    d->show();
    d->activateWindow();
    // Keyboard focus needs an active window; without it focusWidget below would not return the
    // cell editor.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    grid::SpreadGrid& g = *d->grid();
    g.setFocus();
    g.setActiveCell(7, 1);
    QTest::keyClick(&g, Qt::Key_3);
    QWidget* editor = QApplication::focusWidget();
    // The editor is a separate widget inside the grid, so the following Enter must be sent to it
    // and not to the grid.
    QVERIFY(editor && editor != &g && g.isAncestorOf(editor));
    QVERIFY(g.rowHighlightShown());
    // The dialog remembers the row and the text from before the typing, here a blank cell in row
    // 1.
    QCOMPARE(d->entry().editStart().row, 1);
    QCOMPARE(d->entry().editStart().text, QString());
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g.activeRow(), 2);
    QCOMPARE(g.getText(7, 1), QString("3"));
    QCOMPARE(g.getText(8, 1), QString("13"));
    // The OK button takes the focus: the row loses its look.
    d->findChild<QPushButton*>("btnOK")->setFocus();
    QVERIFY(!g.rowHighlightShown());
}

void TestGroupInput::itemDefaultsHideColumns_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("rowShown");
    QTest::addColumn<bool>("colShown");
    // The second and third fields are the descriptions for grid columns 3 and 4. When both are
    // blank only column 3 is hidden; when just the third is empty, column 4 is hidden.
    QTest::newRow("both blank") << "1| | |0|0" << false << true;
    QTest::newRow("no column description") << "1|Color||0|0" << true << false;
    QTest::newRow("both") << "2|Color|Size|1|0" << true << true;
}

void TestGroupInput::itemDefaultsHideColumns() {
    QFETCH(QString, setting);
    // The old row goes first, so that the inserted one is the only setting the dialog can find
    // when it opens.
    m_fx->db().execute("DELETE FROM set_default WHERE form_name = 'itemdefault'");
    m_fx->db().execute("INSERT INTO set_default (form_name, setting01) VALUES ('itemdefault', ?)",
                       {setting});
    auto d = dialog(Kind::Quantity, "O'Neil");
    QTEST(!d->grid()->sheet().isColHidden(3), "rowShown");
    QTEST(!d->grid()->sheet().isColHidden(4), "colShown");
    // section counts from 0, so this is the fourth field: "1" in the last case, "0" in the others.
    // The flag is a global and keeps its value after the dialog is gone.
    QCOMPARE(desk::gKeepGroupItemNo, setting.section('|', 3, 3) == "1");
}

void TestGroupInput::savedWidths() {
    m_fx->db().execute("DELETE FROM set_gridwidth WHERE form_name = 'fgridgroupso'");
    m_fx->db().execute(
        "INSERT INTO set_gridwidth (form_name, col_width01, col_width02, col_width06) VALUES "
        "('fgridgroupso', '15000', '21500', '30000')");
    auto d = dialog(Kind::Quantity, "O'Neil");
    // Saved widths are thousandths: 21500 becomes 21.5. The 30000 saved for column 6 is not
    // applied, and its width remains 9.5.
    QCOMPARE(d->grid()->colWidthChars(1), 15.0);
    QCOMPARE(d->grid()->colWidthChars(2), 21.5);
    QCOMPARE(d->grid()->colWidthChars(6), 9.5);  // beyond the saved columns
}

void TestGroupInput::currentRowLook() {
    auto d = dialog(Kind::Quantity, "O'Neil");
    grid::SpreadGrid& g = *d->grid();
    g.setActiveCell(7, 2);
    // The active cell has a colour of its own, while the other cells of its row share a second
    // one.
    QCOMPARE(g.highlightBack(7, 2), QColor(255, 224, 192));
    QCOMPARE(g.highlightBack(6, 2), QColor(253, 251, 230));
    QCOMPARE(g.highlightBack(8, 2), QColor(253, 251, 230));
    QCOMPARE(g.rowOutline(), QColor(0, 0, 128));
    // The colour of the active cell depends on the column: column 1 gets a paler one than column
    // 7.
    g.setActiveCell(1, 2);
    QCOMPARE(g.highlightBack(1, 2), QColor(255, 255, 245));
    // Without the focus the row shows neither its look nor the selection.
    QVERIFY(!g.rowHighlightShown());
    const QRect cell = g.visualRect(g.sheet().index(1, 1));
    // visualRect gives viewport coordinates, so the picture is taken of the viewport and not of
    // the whole grid, whose headings and frame would shift the point.
    const QImage shot = g.viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(cell.center()), QColor(Qt::white));
}

// The macro creates the application object before the test object, which m_owner and its grid rely
// on, being built as part of the test object.
QTEST_MAIN(TestGroupInput)
#include "tst_groupinput.moc"
