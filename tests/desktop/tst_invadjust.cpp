/*
 * Drives the register form inv_invAdjust through its own boxes and buttons against the fixture's
 * database, then compares the grid, the dialogs raised, the item rows and the lock table. A test
 * adds its items first, opens the form, clicks Add and enters lines; the item and value boxes hand
 * their text on when their LostFocus handler runs. Answers and form handlers are queued on the
 * Dialogs::Script before the step that raises the dialog, and pending() at 0 proves that they were
 * used. The form's mode() tells where it stands: 0 viewing, 1 entering a new register, 2 editing a
 * saved one.
 */
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "base/Notifier.h"
#include "base/Recordset.h"
#include "desktop/in/AdjustmentRules.h"
#include "desktop/in/inv_GroupInput.h"
#include "desktop/in/inv_invAdjust.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "tests/support/RenderPath.h"
#include "ui/grid/SpreadGrid.h"

// The stock and cost adjustment registers: the line entry and its computations, the group
// input from the item box and Load All Items, numbering and the save with its stock lock, the
// edit of a saved register and the cost register's differences.
class TestInvAdjust : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void lineQuantities_data();
    void lineQuantities();
    void dashPrefixForTheNextLine_data();
    void dashPrefixForTheNextLine();
    void unknownItem();
    void groupItemOpensTheGroupInput();
    void emptyRegisterRefusedBeforeTheLock();
    void autoNumberDrawnAndStockChanged();
    void editKeepsSavedLines();
    void stockLockAfterEverySave_data();
    void stockLockAfterEverySave();
    void stockLockHeldElsewhere_data();
    void stockLockHeldElsewhere();
    void closingRefusedWhileEntering_data();
    void closingRefusedWhileEntering();
    void postedRegisterAsksBeforeEdit_data();
    void postedRegisterAsksBeforeEdit();
    void keysBetweenLines();
    void memoClickTakesTheFocus_data();
    void memoClickTakesTheFocus();
    void loadAllItems();
    void screensByName_data();
    void screensByName();
    void costRegister();
    void numberEntryFindsByTail();
    void render();

private:
    using Kind = inv_invAdjust::Kind;
    // The cells of a group share one uid and differ in row and column; uidcopy joins the three, so
    // G'1 in Red and M becomes G'1|Red|M and a plain A1 becomes A1||.
    void addItem(const QString& uid, double stock, double avecost = 0, int type = 0,
                 const QString& style = {}, const QString& row = {}, const QString& col = {}) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uidcopy, uname, itemtype, style, stock, "
            "avecost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {uid, row, col, uid + "|" + row + "|" + col, "Desc " + uid, type, style, stock,
             avecost});
    }
    // Row and column belong to the key, since the uid alone would match several cells of a group.
    // The defaults are the ones addItem() uses for a plain item.
    double stock(const QString& uid, const QString& row = {}, const QString& col = {}) {
        return m_fx->db()
            .query("SELECT stock FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?",
                   {uid, row, col})
            .toDouble(u"stock");
    }
    // Counts the lock on the whole stock alone. The lock of a register being edited has the same
    // tablename but the register's number as its uidvalue, so it is not counted here.
    int stockLocks() {
        return m_fx->db()
            .query(
                "SELECT COUNT(*) AS n FROM locktable WHERE tablename = 'stock' AND uidvalue = "
                "'ALL'")
            .toInt(u"n");
    }
    // The caller owns the form. It is shown but not activated, so a test that depends on the
    // keyboard focus must activate the window itself and wait for it.
    std::unique_ptr<inv_invAdjust> open(Kind kind = Kind::Stock) {
        auto form = std::make_unique<inv_invAdjust>(kind);
        form->show();
        return form;
    }
    // A line typed into the strip: the item left, the value typed and left, OK.
    static void typeLine(inv_invAdjust& f, const QString& item, const QString& value) {
        auto* box = child<QLineEdit>(&f, "txtItemNo");
        box->clear();
        // Key clicks, unlike setText(), count as user input: QLineEdit emits textEdited for them
        // and a read-only box ignores them. The item box must therefore be open for a new line
        // here.
        QTest::keyClicks(box, item);
        f.txtItemNo_LostFocus();
        // The value means different things in the two registers. For stock it is the change, so -3
        // on a stock of 10 gives 7; for cost it is the new cost itself, because txtShip shows the
        // current cost there and is disabled.
        if (f.cost()) {
            setText(&f, "txtBkOrd", value);
            f.txtBkOrd_LostFocus();
        } else {
            setText(&f, "txtShip", value);
            f.txtShip_LostFocus();
        }
        f.btnOK_Click();
    }
    // Made anew for each test and data row. The forms are locals of the test functions, so they
    // are gone before cleanup() takes the database away from under them.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestInvAdjust::initTestCase() {
    // A skip in initTestCase() skips the whole class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestInvAdjust::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // Set again before each test because the right cache is a global and costRegister() turns
    // allowAll off.
    desk::gRightCache.allowAll = true;
    // Prefix, digits and starting number: the first stock register saved in a test becomes AJ00001
    // and the first cost register CA00001. The tests compare with these numbers literally.
    m_fx->numbering("no_adjust", 0, "AJ", 5, 1);
    m_fx->numbering("no_costadjust", 0, "CA", 5, 1);
}

void TestInvAdjust::cleanup() {
    // Qt Test calls cleanup() after a failed test too, so the next init() never meets an older
    // fixture.
    m_fx.reset();
}

void TestInvAdjust::rules_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("opensGroup");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("group");
    QTest::newRow("inventory item") << 0 << false << "nm"
                                    << "nm";
    QTest::newRow("group item") << 1 << true << "nm"
                                << "nm";
    // Types 2 and 4 are the ones whose code depends on the way in: "nm" for a line typed in the
    // strip, "m" for one that comes from the group input.
    QTest::newRow("matrix item") << 2 << true << "nm"
                                 << "m";
    QTest::newRow("type 4") << 4 << true << "nm"
                            << "m";
    QTest::newRow("type 5") << 5 << false << "nm"
                            << "nm";
    QTest::newRow("type 6") << 6 << false << "ni"
                            << "ni";
}

void TestInvAdjust::rules() {
    QFETCH(int, type);
    // True for the types 1, 2 and 4; the types 0, 5 and 6 go straight into the line. The tag has
    // to stay "group item" for type 1, as the comparison reads it.
    QCOMPARE(adjust::opensGroupInput(type),
             QTest::currentDataTag() == QString("group item") || type == 2 || type == 4);
    QFETCH(QString, line);
    QFETCH(QString, group);
    QCOMPARE(adjust::lineItemType(type), line);
    QCOMPARE(adjust::groupItemType(type), group);
    // Without a type the group input falls back to the code of a plain inventory item.
    QCOMPARE(adjust::groupItemType(std::nullopt), QString("nm"));
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3. The text must not show that
    // tail, since such texts go into the boxes and the grid.
    QCOMPARE(adjust::numberText(0.1 + 0.2), QString("0.3"));
}

void TestInvAdjust::lineQuantities_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("adjustBy");
    QTest::addColumn<QString>("newQty");
    // The item has 10 in stock in all these rows, so an adjustment by -3 gives the new quantity 7.
    QTest::newRow("adjust by -3") << "txtShip"
                                  << "-3"
                                  << "-3"
                                  << "7";
    // The way back: 15 wanted less 10 in stock is an adjustment by 5.
    QTest::newRow("new quantity 15") << "txtBkOrd"
                                     << "15"
                                     << "5"
                                     << "15";
    // Text that is no number empties both boxes, the typed one as well as the computed one, so
    // that no half of the pair stays behind.
    QTest::newRow("text in adjust by") << "txtShip"
                                       << "abc"
                                       << ""
                                       << "";
    QTest::newRow("text in new quantity") << "txtBkOrd"
                                          << "abc"
                                          << ""
                                          << "";
    // The comma is read as a thousands separator: 1010 less 10 is 1000. The typed text keeps its
    // comma while the computed one is written without.
    QTest::newRow("thousands") << "txtBkOrd"
                               << "1,010"
                               << "1000"
                               << "1,010";
}

void TestInvAdjust::lineQuantities() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    addItem("A1", 10);
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    setText(f.get(), "txtItemNo", "A1");
    // Leaving the item box fetches the item. The current quantity must stand in txtOrder before a
    // value box is left, because both computations start from it.
    f->txtItemNo_LostFocus();
    QCOMPARE(text(f.get(), "txtOrder"), QString("10"));
    QCOMPARE(text(f.get(), "txtDescription"), QString("Desc A1"));
    setText(f.get(), box.toLatin1().constData(), typed);
    // The handler of the box typed into computes the other one, so the test must leave exactly
    // that box.
    if (box == "txtShip")
        f->txtShip_LostFocus();
    else
        f->txtBkOrd_LostFocus();
    QTEST(text(f.get(), "txtShip"), "adjustBy");
    QTEST(text(f.get(), "txtBkOrd"), "newQty");
}

void TestInvAdjust::dashPrefixForTheNextLine_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("dash");
    QTest::addColumn<QString>("left");
    // What stays for the next line is the text up to and including the dash, so 7037-1B leaves
    // 7037- and the next item of the series needs just its ending.
    QTest::newRow("dash option, item with a dash") << "7037-1B" << true << "7037-";
    QTest::newRow("dash option, item without") << "7037" << true << "";
    QTest::newRow("no dash option") << "7037-1B" << false << "";
}

void TestInvAdjust::dashPrefixForTheNextLine() {
    QFETCH(QString, item);
    QFETCH(bool, dash);
    QFETCH(QString, left);
    addItem(item, 10);
    // Both globals are set in every row, before the form opens, so that no row inherits the option
    // of the row before.
    desk::gAutoDash = dash;
    desk::gItemNoSeparator = dash ? "-" : "";
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    typeLine(*f, item, "2");
    auto* box = child<QLineEdit>(f.get(), "txtItemNo");
    QCOMPARE(box->text(), left);
    // The cursor stands behind the prefix, so the next keys continue the item number instead of
    // landing in front of it.
    QCOMPARE(box->cursorPosition(), int(left.size()));
    QCOMPARE(f->grid()->maxRows(), 1);
    QCOMPARE(f->grid()->getText(1, 1), item);
    // The line number is kept as three digits in column 5. Column 8 holds the new quantity, 10 + 2
    // = 12, and column 13 the item type code.
    QCOMPARE(f->grid()->getText(5, 1), QString("001"));
    QCOMPARE(f->grid()->getText(8, 1), QString("12"));
    QCOMPARE(f->grid()->getText(13, 1), QString("nm"));
}

void TestInvAdjust::unknownItem() {
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    // The answer must be queued before the item box is left, because the message comes up during
    // that call.
    script.answer(MsgAnswer::Ok);
    setText(f.get(), "txtItemNo", "NOPE");
    f->txtItemNo_LostFocus();
    QCOMPARE(script.messages().last(), QString("Item No : ' NOPE ' not found !"));
    QCOMPARE(text(f.get(), "txtItemNo"), QString());
    // Nothing entered: OK only puts the focus into the item box.
    f->btnOK_Click();
    // Still the one message from the lookup: OK on an empty strip neither complains nor adds a
    // line.
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(f->grid()->maxRows(), 0);
}

// A group typed in the item box lists its cells in the group input; the filled ones become
// lines, and the box is empty afterwards.
void TestInvAdjust::groupItemOpensTheGroupInput() {
    // The apostrophe would end a string literal in SQL, so a lookup that pasted the item number
    // into its statement would fail here. Type 1 is what makes the item open the group input.
    addItem("G'1", 0, 0, 1, "G'1", "Red", "S");
    addItem("G'1", 4, 0, 1, "G'1", "Red", "M");
    addItem("G'1", 6, 0, 1, "G'1", "Blue", "S");
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    // Registered before the item box is left, as the group input opens and closes within that
    // call. The checks inside run while the dialog is up, and pending() afterwards proves that it
    // came.
    script.onForm("inv_GroupInput", [](QDialog& d) {
        auto& dlg = static_cast<inv_GroupInput&>(d);
        // Called by hand so that the list and the starting cell are ready before the grid is read.
        dlg.Form_Activate();
        grid::SpreadGrid& g = *dlg.grid();
        QCOMPARE(g.maxRows(), 3);
        QCOMPARE(g.activeCol(), 7);
        QCOMPARE(g.activeRow(), 1);
        // Setting a cell's text computes nothing by itself; the computation hangs on leaving the
        // cell. Row 2 is Red in M with 4 in stock, so 5 more makes 9.
        g.setActiveCell(7, 2);
        g.setText(7, 2, "5");
        g.setActiveCell(7, 3);  // leaving row 2 computes its new quantity
        QCOMPARE(g.getText(8, 2), QString("9"));
        click(&dlg, "btnOK");
    });
    setText(f.get(), "txtItemNo", "G'1");
    f->txtItemNo_LostFocus();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(text(f.get(), "txtItemNo"), QString());
    grid::SpreadGrid& g = *f->grid();
    // Three cells were listed but one was filled, so one line arrives. The two left blank add
    // nothing, not even a line with a zero.
    QCOMPARE(g.maxRows(), 1);
    // The columns in order: item, row, column, line number, current quantity, adjustment, new
    // quantity and type code. The cell's row and column must come along, since the item number
    // alone does not tell which stock to change.
    const QStringList line = {g.getText(1, 1), g.getText(3, 1), g.getText(4, 1), g.getText(5, 1),
                              g.getText(6, 1), g.getText(7, 1), g.getText(8, 1), g.getText(13, 1)};
    QCOMPARE(line, (QStringList{"G'1", "Red", "M", "001", "4", "5", "9", "nm"}));
}

void TestInvAdjust::emptyRegisterRefusedBeforeTheLock() {
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    script.answer(MsgAnswer::Ok);
    click(f.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Adjustment data is empty!"));
    // The empty register is turned down before the stock is locked, and mode 1 means that the
    // entry is still open for lines.
    QCOMPARE(stockLocks(), 0);
    QCOMPARE(f->mode(), 1);
}

void TestInvAdjust::autoNumberDrawnAndStockChanged() {
    addItem("A1", 10);
    addItem("B2", 3);
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    // A placeholder until the save: the number is drawn then, so a cancelled entry has not shown
    // one.
    QCOMPARE(text(f.get(), "txtTransnum"), QString("Auto No."));
    // Row 0 is the header row. The title of column 6 changes with the mode: current quantity while
    // entering, old quantity once a saved register is edited.
    QCOMPARE(f->grid()->getText(6, 0), QString("Current Qty."));
    typeLine(*f, "A1", "-3");
    typeLine(*f, "B2", "5");
    click(f.get(), "btnSave");
    // No dialog may have come up so far, neither from the lines nor from the save.
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(f.get(), "txtTransnum"), QString("AJ00001"));
    QCOMPARE(f->mode(), 0);
    // 10 - 3 = 7 and 3 + 5 = 8. The lock on the whole stock must be gone too, or other
    // workstations could not save.
    QCOMPARE(stock("A1"), 7.0);
    QCOMPARE(stock("B2"), 8.0);
    QCOMPARE(stockLocks(), 0);
    // Both lines must be stored under the number drawn in the save and not under the placeholder
    // shown before.
    QCOMPARE(m_fx->db()
                 .query("SELECT COUNT(*) AS n FROM itemajdetail WHERE invno = 'AJ00001' AND "
                        "itype = 'nm'")
                 .toInt(u"n"),
             2);
    QVERIFY(child<QPushButton>(f.get(), "btnEdit")->isEnabled());
}

void TestInvAdjust::editKeepsSavedLines() {
    addItem("A1", 10);
    addItem("B2", 3);
    addItem("C3", 0);
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    // The first save leaves 7 of A1 and 8 of B2. The figures at the end build on this, because the
    // edit may add just the difference to a stock that has already moved.
    typeLine(*f, "A1", "-3");
    typeLine(*f, "B2", "5");
    click(f.get(), "btnSave");
    click(f.get(), "btnEdit");
    QCOMPARE(f->mode(), 2);
    QCOMPARE(f->grid()->getText(6, 0), QString("Old Qty."));
    // Editing locks the one register by its number, not the whole stock with ALL, so other
    // registers can go on meanwhile.
    QCOMPARE(m_fx->db()
                 .query("SELECT COUNT(*) AS n FROM locktable WHERE tablename = 'stock' AND "
                        "uidvalue = 'AJ00001'")
                 .toInt(u"n"),
             1);
    grid::SpreadGrid& g = *f->grid();
    // A saved line stays.
    f->loadLine(1, 1);
    // Ok and not Yes: for a saved line Remove gives a refusal, not a question, and both lines must
    // still be there afterwards.
    script.answer(MsgAnswer::Ok);
    click(f.get(), "btnRemove");
    QCOMPARE(script.messages().last(), QString("Cannot delete saved items in the Edit Mode! "));
    QCOMPARE(g.maxRows(), 2);
    // A line added now goes after one question.
    typeLine(*f, "C3", "4");
    QCOMPARE(g.maxRows(), 3);
    // The new line is the third one; loading it makes it the current row, which Remove then names
    // in its question.
    f->loadLine(1, 3);
    script.answer(MsgAnswer::Yes);
    click(f.get(), "btnRemove");
    QCOMPARE(script.log().last().text, QString("Delete Current Row : 3 ?"));
    QCOMPARE(script.log().last().title, QString("Confirm Delete"));
    QCOMPARE(g.maxRows(), 2);
    // The saved line changed: the stock follows the difference.
    f->loadLine(7, 1);
    // The saved adjustment was -3 from an old quantity of 10. With -1 the new quantity is 9,
    // counted from the old quantity and not from the present stock of 7.
    setText(f.get(), "txtShip", "-1");
    f->txtShip_LostFocus();
    f->btnOK_Click();
    QCOMPARE(g.getText(8, 1), QString("9"));
    click(f.get(), "btnSave");
    QCOMPARE(script.pending(), 0);
    QCOMPARE(f->mode(), 0);
    // The stock goes from 7 to 9, the difference between -3 and -1. Applying the whole -1 again
    // would give 6, and B2 with its unchanged line must stay at 8.
    QCOMPARE(stock("A1"), 9.0);
    QCOMPARE(stock("B2"), 8.0);
    // Counted without a filter, so both the register's own lock and the one on the whole stock
    // must be gone.
    QCOMPARE(m_fx->db().query("SELECT COUNT(*) AS n FROM locktable").toInt(u"n"), 0);
}

// Whatever the save's end, the stock lock of this workstation is gone.
void TestInvAdjust::stockLockAfterEverySave_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("ending");
    // The test casts the number back with Kind(kind), so these rows rely on the stock register
    // being 0 and the cost register 1.
    for (int k : {0, 1}) {
        const char* name = k == 0 ? "stock" : "cost";
        QTest::addRow("%s, saved", name) << k << "saved";
        QTest::addRow("%s, closed period", name) << k << "closed";
        QTest::addRow("%s, item gone", name) << k << "item gone";
    }
}

void TestInvAdjust::stockLockAfterEverySave() {
    QFETCH(int, kind);
    QFETCH(QString, ending);
    addItem("A1", 10, 2);
    Dialogs::Script script;
    auto f = open(Kind(kind));
    click(f.get(), "btnAdd");
    typeLine(*f, "A1", "5");
    // Closes the books up to and including today, so the save of a register entered today is
    // refused.
    if (ending == "closed")
        m_fx->db().execute("UPDATE glinfo SET closeddate = ?", {QDate::currentDate()});
    // Deleted after the line was accepted, so the item box cannot catch it and the failure comes
    // up in the save.
    if (ending == "item gone")
        m_fx->db().execute("DELETE FROM item WHERE uid = 'A1'");
    // A refused save reports itself with one message; a good one stays silent, and an answer
    // queued for it would be left over in pending().
    if (ending != "saved")
        script.answer(MsgAnswer::Ok);
    click(f.get(), "btnSave");
    QCOMPARE(script.pending(), 0);
    // After a refusal the form stays in entry mode, so the lines typed are not lost and the user
    // can try again.
    QCOMPARE(f->mode(), ending == "saved" ? 0 : 1);
    if (ending == "item gone")
        QVERIFY(script.messages().last().startsWith("Item No : A1"));
    QCOMPARE(stockLocks(), 0);
}

void TestInvAdjust::stockLockHeldElsewhere_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("stock") << 0;
    QTest::newRow("cost") << 1;
}

void TestInvAdjust::stockLockHeldElsewhere() {
    QFETCH(int, kind);
    addItem("A1", 10, 2);
    // The lock is taken as user ANN on PC2. Sets_Lock() returns an empty text when it got the
    // lock, otherwise it would name the holder.
    m_fx->login("PC2", "ANN");
    QCOMPARE(desk::gServer->Sets_Lock("stock", "Beginning Inventory", "Beginning Inventory Entry",
                                      "ALL", 1, "PC2", "ANN"),
             QString());
    // Back to another user and machine before the form opens, so that its save meets a foreign
    // lock and not one of its own.
    m_fx->login("PC1", "BOB");
    Dialogs::Script script;
    auto f = open(Kind(kind));
    click(f.get(), "btnAdd");
    typeLine(*f, "A1", "5");
    script.answer(MsgAnswer::Ok);
    click(f.get(), "btnSave");
    // The text is put together from the lock row: the value locked, the screen that took it, the
    // user and the machine. ALL therefore stands where a register number would.
    QCOMPARE(script.log().last().text,
             QString("Adjustment Register No.: 'ALL' is being used in the Beginning Inventory "
                     "Entry by User 'ANN' on Machine : 'PC2'"));
    QCOMPARE(script.log().last().icon, MsgIcon::Information);
    QCOMPARE(f->mode(), 1);
    QCOMPARE(stock("A1"), 10.0);
    // The refused save must not clear the lock on its way out: it still belongs to PC2, whose work
    // depends on it. The release after a save has to tell its own lock from a foreign one.
    QCOMPARE(m_fx->db()
                 .query("SELECT computername FROM locktable WHERE tablename = 'stock' AND "
                        "uidvalue = 'ALL'")
                 .text(u"computername"),
             QString("PC2"));
}

void TestInvAdjust::closingRefusedWhileEntering_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("stock") << 0;
    QTest::newRow("cost") << 1;
}

void TestInvAdjust::closingRefusedWhileEntering() {
    QFETCH(int, kind);
    Dialogs::Script script;
    auto f = open(Kind(kind));
    click(f.get(), "btnAdd");
    script.answer(MsgAnswer::Ok);
    // QWidget::close() returns false when the close event was refused. A refused close leaves the
    // entry as it was, and Cancel with its own question is the way out.
    QVERIFY(!f->close());
    QCOMPARE(script.messages().last(), QString("Cancel the transaction first !"));
    script.answer(MsgAnswer::Yes);
    click(f.get(), "btnCancel");
    QVERIFY(f->close());
}

void TestInvAdjust::postedRegisterAsksBeforeEdit_data() {
    QTest::addColumn<bool>("editAnyway");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestInvAdjust::postedRegisterAsksBeforeEdit() {
    QFETCH(bool, editAnyway);
    m_fx->db().execute(
        "INSERT INTO itemaj (invno, invdate, posted, postno) VALUES ('AJ1', ?, 1, "
        "7)",
        {QDate(2026, 3, 1)});
    // The register and this ledger entry share the posting number 7, which ties the posted flag to
    // an entry that really exists.
    m_fx->db().execute("INSERT INTO glentry (postno, glacct) VALUES (7, '1000')");
    Dialogs::Script script;
    // The question about the posting goes through the installed notifier, so the one that the
    // script answers has to be in place before the click on Edit.
    Notifier::install(&Dialogs::notifier());
    desk::gCheckPosted = true;
    auto f = open();
    f->showscreen("AJ1");
    QCOMPARE(text(f.get(), "meinvdate"), QString("03/01/2026"));
    script.answer(editAnyway ? MsgAnswer::Yes : MsgAnswer::No);
    click(f.get(), "btnEdit");
    // Both globals are put back before the checks below, because a failing check returns from the
    // function at once and would leave them set for the tests after it.
    desk::gCheckPosted = false;
    Notifier::install(nullptr);
    QVERIFY(script.messages().last().startsWith("This transaction has been posted!"));
    QCOMPARE(f->mode(), editAnyway ? 2 : 0);
    // No leaves the register in view mode without any lock row. Yes takes one lock, which the
    // Cancel further down must give back.
    QCOMPARE(m_fx->fx.db.count("locktable"), editAnyway ? 1 : 0);
    if (editAnyway) {
        // The number of a register being edited is fixed, as its lines and its lock are kept under
        // it.
        QVERIFY(!child<QLineEdit>(f.get(), "txtTransnum")->isEnabled());
        script.answer(MsgAnswer::Yes);
        click(f.get(), "btnCancel");
        QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    }
}

// Up and Down in the grid and in the value boxes go from line to line; the grid itself moves
// nothing and takes no typing.
void TestInvAdjust::keysBetweenLines() {
    for (const char* item : {"A1", "B2", "C3"})
        addItem(item, 10);
    Dialogs::Script script;
    auto f = open();
    f->activateWindow();
    // The window must be active before focus and keys are tested; otherwise the focus changes
    // between the boxes and the grid would not take place.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    click(f.get(), "btnAdd");
    typeLine(*f, "A1", "1");
    typeLine(*f, "B2", "2");
    typeLine(*f, "C3", "3");
    grid::SpreadGrid& g = *f->grid();
    f->loadLine(1, 2);
    QCOMPARE(text(f.get(), "txtItemNo"), QString("B2"));
    // In a loaded line the item is fixed and just its values can change. The box opens again when
    // a new line begins.
    QVERIFY(child<QLineEdit>(f.get(), "txtItemNo")->isReadOnly());
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.activeRow(), 3);
    QCOMPARE(text(f.get(), "txtLineNo"), QString("3"));
    // Right would move the active cell in an ordinary grid; here the column must stay 1, and the
    // digit below must not replace the item in row 3.
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(g.activeCol(), 1);
    QTest::keyClick(&g, Qt::Key_5);
    QCOMPARE(g.getText(1, 3), QString("C3"));
    QTest::keyClick(&g, Qt::Key_Down);  // the last line: a new line in the item box
    QCOMPARE(text(f.get(), "txtItemNo"), QString());
    QVERIFY(!child<QLineEdit>(f.get(), "txtItemNo")->isReadOnly());
    // From the adjust-by box: the line changed is committed, the next one loaded.
    f->loadLine(7, 1);
    auto* ship = child<QLineEdit>(f.get(), "txtShip");
    // Down from the box has to do the work of OK first: 10 + 4 = 14 goes into row 1 before row 2
    // is loaded. Column 7 stays active, so a whole column of values can be changed by keys alone.
    ship->setText("4");
    QTest::keyClick(ship, Qt::Key_Down);
    QCOMPARE(g.getText(8, 1), QString("14"));
    QCOMPARE(g.activeRow(), 2);
    QCOMPARE(g.activeCol(), 7);
    QCOMPARE(text(f.get(), "txtItemNo"), QString("B2"));
    QTest::keyClick(ship, Qt::Key_Up);
    QCOMPARE(g.activeRow(), 1);
    // Moving with the arrows neither adds nor drops a line, although the strip was emptied for a
    // new one on the way.
    QCOMPARE(g.maxRows(), 3);
    QCOMPARE(script.messages(), QStringList());
}

void TestInvAdjust::memoClickTakesTheFocus_data() {
    QTest::addColumn<bool>("cost");
    QTest::addColumn<QString>("typedDate");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("messages");
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    // Six digits are read as month, day and two-digit year, and the box is rewritten in the long
    // form when it is left: 010598 becomes 01/05/1998.
    QTest::newRow("short date rewritten") << false << "010598"
                                          << "01/05/1998"
                                          << "txtMemo" << 0;
    QTest::newRow("blank gets today") << false << "" << today << "txtMemo" << 0;
    // The date box's check reports a wrong date and keeps the focus.
    QTest::newRow("wrong date") << false << "999999" << today << "meinvdate" << 1;
    QTest::newRow("cost register") << true << "010598"
                                   << "01/05/1998"
                                   << "txtMemo" << 0;
}

// A real click into the memo box, at its place in the window: the box takes the focus and the
// typing, and the date box's leaving check runs on the way.
void TestInvAdjust::memoClickTakesTheFocus() {
    QFETCH(bool, cost);
    QFETCH(QString, typedDate);
    QFETCH(int, messages);
    Dialogs::Script script;
    // One Ok for each message the row expects, so a row without messages has no answer waiting.
    for (int i = 0; i < messages; ++i)
        script.answer(MsgAnswer::Ok);
    auto f = open(cost ? Kind::Cost : Kind::Stock);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    click(f.get(), "btnAdd");
    auto* date = child<QLineEdit>(f.get(), "meinvdate");
    auto* memo = child<QLineEdit>(f.get(), "txtMemo");
    // Add gives the focus to the date box, which may take some turns of the event loop; the macro
    // waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), date);
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClicks(date, typedDate);
    // The click goes to the window at the memo's mapped position, so Qt itself finds the box under
    // the mouse and moves the focus. Sent to the memo directly, it would pass even if something
    // else lay on top.
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {},
                      memo->mapTo(f.get(), memo->rect().center()));
    QCoreApplication::processEvents();
    QTEST(date->text(), "date");
    QCOMPARE(int(script.messages().size()), messages);
    QFETCH(QString, focus);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(f.get(), focus.toLatin1()));
    // After a wrong date the focus stays in the date box, so typing into the memo has nothing to
    // prove in that row.
    if (focus != "txtMemo")
        return;
    QTest::keyClicks(memo, "Count 5");
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(memo->text(), QString("Count 5"));
    QTEST(date->text(), "date");
    // Tab from the memo leads to the item box, where the first line begins.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(f.get(), "txtItemNo"));
}

void TestInvAdjust::loadAllItems() {
    addItem("A1", 10);
    addItem("B2", 3);
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    // B2 is a line already when Load All Items is clicked. The dialog still lists both items, and
    // what comes back is added behind this line.
    typeLine(*f, "B2", "1");
    script.onForm("inv_GroupInput", [](QDialog& d) {
        auto& dlg = static_cast<inv_GroupInput&>(d);
        QCOMPARE(dlg.windowTitle(), QString(" Inventory Adjustment Entry"));
        dlg.Form_Activate();
        QCOMPARE(dlg.grid()->maxRows(), 2);
        // Row 1 is A1 with 10 in stock. A new quantity of 12 must come back as an adjustment by 2,
        // although the cell is not left before OK: the button has to take over a value still being
        // entered.
        dlg.grid()->setActiveCell(8, 1);
        dlg.grid()->setText(8, 1, "12");
        click(&dlg, "btnOK");
    });
    click(f.get(), "btnLoadAll");
    QCOMPARE(script.pending(), 0);
    grid::SpreadGrid& g = *f->grid();
    QCOMPARE(g.maxRows(), 2);
    QCOMPARE(g.getText(1, 2), QString("A1"));
    QCOMPARE(g.getText(7, 2), QString("2"));
    QCOMPARE(g.getText(10, 2), QString());
    click(f.get(), "btnSave");
    // 10 + 2 = 12 for the item from the dialog and 3 + 1 = 4 for the typed one; B2 was left blank
    // in the dialog and must not be changed a second time.
    QCOMPARE(stock("A1"), 12.0);
    QCOMPARE(stock("B2"), 4.0);
}

void TestInvAdjust::screensByName_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");
    QTest::newRow("stock") << "inv_invAdjust"
                           << " Inventory Adjustment Entry";
    QTest::newRow("cost") << "inv_invCostAdjust"
                          << " Item Cost Adjustment Entry";
    QTest::newRow("beginning inventory") << "inv_BegInventory"
                                         << " Beginning Inventory Entry";
}

void TestInvAdjust::screensByName() {
    QFETCH(QString, screen);
    // Opened by name and without a parent, so the test owns the widget and deletes it before the
    // second attempt.
    QWidget* w = desk::showScreen(screen, nullptr);
    QVERIFY(w);
    QCOMPARE(w->objectName(), screen);
    QTEST(w->windowTitle(), "caption");
    // Each holds its opener to its own right.
    m_fx->fx.addUser("ANN", "CLERK", "pw");
    w->close();
    delete w;
    // The new user has been given no right to the screen. The refusal comes although allowAll is
    // still on, so opening is judged by the user and not by that cache; a null pointer tells the
    // caller that nothing was opened.
    desk::gUserId = "ANN";
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    QVERIFY(!desk::showScreen(screen, nullptr));
    QCOMPARE(refusalCut(script.messages().last()), QString("Access Denied! Need Permission!"));
}

void TestInvAdjust::costRegister() {
    addItem("A1", 12, 4.25);
    addItem("B2", 3, 1);
    Dialogs::Script script;
    auto f = open(Kind::Cost);
    QCOMPARE(f->windowTitle(), QString(" Item Cost Adjustment Entry"));
    // A cost register cannot be edited once it is saved, so the button is hidden here and still
    // hidden after the save below.
    QVERIFY(child<QPushButton>(f.get(), "btnEdit")->isHidden());
    click(f.get(), "btnAdd");
    QCOMPARE(f->grid()->getText(7, 0), QString("Current Cost"));
    setText(f.get(), "txtItemNo", "A1");
    f->txtItemNo_LostFocus();
    // The boxes are shared with the stock register but mean other things here: the stock in
    // txtOrder, the current cost in txtShip, which is locked, and the new cost in txtBkOrd.
    QCOMPARE(text(f.get(), "txtOrder"), QString("12"));
    QCOMPARE(text(f.get(), "txtShip"), QString("4.25"));
    QVERIFY(!child<QLineEdit>(f.get(), "txtShip")->isEnabled());
    // Text that is no number empties the current cost as well as the new one. OK then refuses the
    // line, and the item has to be looked up again to bring the cost back.
    setText(f.get(), "txtBkOrd", "abc");
    f->txtBkOrd_LostFocus();
    QCOMPARE(text(f.get(), "txtShip"), QString());
    QCOMPARE(text(f.get(), "txtBkOrd"), QString());
    script.answer(MsgAnswer::Ok);
    f->btnOK_Click();
    QCOMPARE(script.messages().last(), QString("New Cost is required!"));
    setText(f.get(), "txtItemNo", "");
    typeLine(*f, "A1", "5");
    grid::SpreadGrid& g = *f->grid();
    QCOMPARE(g.getText(7, 1), QString("4.25"));
    QCOMPARE(g.getText(8, 1), QString("5"));
    click(f.get(), "btnSave");
    QCOMPARE(text(f.get(), "txtTransnum"), QString("CA00001"));
    // The save replaces the average cost by 5 and leaves the 12 pieces in stock alone.
    QCOMPARE(m_fx->db().query("SELECT avecost FROM item WHERE uid = 'A1'").toDouble(u"avecost"),
             5.0);
    QCOMPARE(stock("A1"), 12.0);
    QVERIFY(child<QPushButton>(f.get(), "btnEdit")->isHidden());
    // Shown again: the old cost, and the old cost plus its change.
    f->clearscreen();
    f->showscreen("CA00001");
    QCOMPARE(g.getText(7, 0), QString("Old Cost"));
    QCOMPARE(g.getText(7, 1), QString("4.25"));
    QCOMPARE(g.getText(8, 1), QString("5"));
    // Column 11 holds the change, 5 - 4.25 = 0.75. The new cost in column 8 is worked out again
    // from the old cost and this change when the register is shown.
    QCOMPARE(g.getText(11, 1), QString("0.75"));
    // The Add right is the one cached at the login.
    desk::gRightCache.allowAll = false;
    // Queued before the click, since Add is refused with a message and the form stays in view
    // mode.
    script.answer(MsgAnswer::Ok);
    click(f.get(), "btnAdd");
    QCOMPARE(refusalCut(script.messages().last()), QString("Access Denied! Need Permission!"));
    QCOMPARE(f->mode(), 0);
}

void TestInvAdjust::numberEntryFindsByTail() {
    addItem("A1", 10);
    Dialogs::Script script;
    auto f = open();
    click(f.get(), "btnAdd");
    typeLine(*f, "A1", "1");
    click(f.get(), "btnSave");
    f->clearscreen();
    // The tail is enough: 1 finds AJ00001, and the box then shows the full number.
    setText(f.get(), "txtTransnum", "1");
    f->txtUid_LostFocus();
    QCOMPARE(text(f.get(), "txtTransnum"), QString("AJ00001"));
    QCOMPARE(f->grid()->maxRows(), 1);
    f->clearscreen();
    script.answer(MsgAnswer::Ok);
    setText(f.get(), "txtTransnum", "7");
    // With no register ending in 7 the message repeats what was typed. The direct call of
    // showscreen() below takes a whole number and has a message of its own.
    f->txtUid_LostFocus();
    QCOMPARE(script.messages().last(), QString("Adjustment Register No. : 7 not found! "));
    script.answer(MsgAnswer::Ok);
    f->showscreen("ZZ");
    QCOMPARE(script.messages().last(), QString("Adjustment Entry No. : ZZ not found!"));
}

void TestInvAdjust::render() {
    addItem("A1", 10, 4.25);
    addItem("G1", 2, 1, 2, "G1", "Red", "S");
    Dialogs::Script script;
    for (Kind kind : {Kind::Stock, Kind::Cost}) {
        auto f = open(kind);
        click(f.get(), "btnAdd");
        typeLine(*f, "A1", "5");
        // A second item is looked up but not accepted, so the picture shows a filled strip above a
        // filled line.
        setText(f.get(), "txtItemNo", "A1");
        f->txtItemNo_LostFocus();
        const QString name = kind == Kind::Cost ? "cost" : "stock";
        f->grab().save(renderPath(QStringLiteral("invadjust-") + name + "-add.png"));
        f->loadLine(1, 1);
        f->grab().save(renderPath(QStringLiteral("invadjust-") + name + "-line.png"));
        // A cell of a row and column item shows its row and column beside the line.
        grid::SpreadGrid& g = *f->grid();
        // The row is written into the grid by hand, since just its display matters. Column 5 is
        // left out and its place in the list is empty, which keeps the index c - 1 in step with
        // the columns.
        g.setMaxRows(2);
        for (int c : {1, 2, 3, 4, 6, 7, 8})
            g.setText(c, 2, QStringList{"G1", "Desc G1", "Red", "S", "", "2", "1", "3"}.at(c - 1));
        f->loadLine(1, 2);
        QVERIFY(child<QLineEdit>(f.get(), "TxtRowText")->isVisible());
        QCOMPARE(text(f.get(), "TxtColText"), QString("S"));
        f->grab().save(renderPath(QStringLiteral("invadjust-") + name + "-cell.png"));
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(f.get()) || qobject_cast<QLabel*>(w) == nullptr)
                continue;
            auto* l = static_cast<QLabel*>(w);
            // A label narrower than its size hint would cut its text; two pixels are allowed for
            // rounding. Hidden labels are passed over.
            QVERIFY2(l->width() >= l->sizeHint().width() - 2, qPrintable(l->objectName()));
        }
        // The handler holds name and form by reference, which is fine as it runs during
        // btnLoadAll_Click() below. It takes its picture without pressing OK, so no lines are
        // brought back.
        script.onForm({}, [&](QDialog& d) {
            auto& dlg = static_cast<inv_GroupInput&>(d);
            dlg.Form_Activate();
            d.grab().save(renderPath(QStringLiteral("invadjust-") + name + "-group.png"));
        });
        f->btnLoadAll_Click();
        script.answer(MsgAnswer::Yes);
        click(f.get(), "btnCancel");
        // View mode with the browse arrows out: the panel stays inside the window.
        child<QToolButton>(f.get(), "ribbonBrowse")->click();
        auto* arrows = child<QWidget>(f.get(), "arwpanel");
        QVERIFY(arrows->isVisible());
        QVERIFY(arrows->geometry().right() <= f->width());
        // The arrows must begin to the right of the List button as well as end inside the window,
        // or they would cover it.
        QVERIFY(arrows->geometry().left() > child<QWidget>(f.get(), "btnList")->geometry().right());
        f->grab().save(renderPath(QStringLiteral("invadjust-") + name + "-browse.png"));
    }
}

QTEST_MAIN(TestInvAdjust)
#include "tst_invadjust.moc"
