/*
 * Drives the item form and its two row-and-column dialogs through scripted answers, then reads the
 * resulting rows back from the database. The pure helpers in items are checked first, for the
 * cells and the entry strings they build. The remaining tests go either through the form, where a
 * save or Command5 opens a dialog that a registered callback fills in, or straight at a dialog
 * built on an open form. Both dialogs pass their result through the form's hand-off list, one
 * entry per cell. Answers and callbacks must be queued before the click that needs them, because
 * the click returns only when the work is done.
 */
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "base/Recordset.h"
#include "desktop/in/ItemRecord.h"
#include "desktop/in/inv_addrwcol.h"
#include "desktop/in/inv_editrwcol.h"
#include "tests/desktop/ItemFormFixture.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// Types the names into a dialog's name box, each followed by its OK.
void typeNames(QDialog& d, int index, const QStringList& names) {
    // Index 0 addresses the row controls and index 1 the column controls, in both dialogs. A
    // failing QVERIFY here returns from this helper only, so the calling test runs on.
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(index));
    QVERIFY(box);
    for (const QString& n : names) {
        box->setText(n);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK(%1)").arg(index))->click();
    }
}

// Reads only the first field of each record, as text, so a query that needs several values has to
// join them in SQL.
QStringList column(Connection& db, const QString& sql) {
    QStringList out;
    for (Recordset rs = db.query(sql); !rs.eof(); rs.moveNext())
        out << rs.text(rs.field(0).name);
    return out;
}

}  // namespace

// New group and matrix items saved cell by cell, and the row and column dialogs.
class TestItemRowCol : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and around each data row of those
    // with a _data partner. A _data slot must keep the exact name of its test plus that suffix, or
    // its rows are not found.
    void init();
    void cleanup();

    void cellsOfANewItem_data();
    void cellsOfANewItem();
    void handOffEntries();
    void newItemSavedCellByCell_data();
    void newItemSavedCellByCell();
    void rowsWithoutColumnsStop();
    void autoNumberedGroupMembers_data();
    void autoNumberedGroupMembers();
    void rowColumnEditEndsAnEdit();
    void newItemForTheLookupHandsBackNoKey();
    void cancelledSetupWritesNothing();
    void setupDialogNames_data();
    void setupDialogNames();
    void setupCopyFrom();
    void setupColumnsOnly();
    void editDialogDeletesAndAdds();
    void editDialogInsertsAtTheActiveRow();
    void editDialogStockedColumn();
    void editSavePostsTheCells();
    void render();

private:
    // A matrix item 7037 of rows RED, BLUE and columns S, M, stored as the form saves it.
    void matrix7037(double stockOfBlueM = 0) {
        // The sequence runs across the columns first: RED S is 0, RED M is 1, BLUE S is 2 and BLUE
        // M is 3. Only BLUE M can carry stock, so a test can block a delete on one known cell.
        int seq = 0;
        for (const char* row : {"RED", "BLUE"})
            for (const char* col : {"S", "M"}) {
                m_fx->addItem("7037", "Shirt", 2,
                              (QString(row) == "BLUE" && QString(col) == "M") ? stockOfBlueM : 0,
                              {}, row, col, "7037", seq);
                ++seq;
            }
    }
    std::unique_ptr<ItemFormFixture> m_fx;
};

// A new fixture for each run means no items, locks or counters carry over. The tests that follow
// type 7037 themselves; autoNumberedGroupMembers calls numbering again to have the number drawn
// for it.
void TestItemRowCol::init() {
    m_fx = std::make_unique<ItemFormFixture>();
    m_fx->numbering("no_item", 2);
}

// Forms held as locals in a test are destroyed before this runs, so they never outlive the fixture
// whose database they use.
void TestItemRowCol::cleanup() {
    m_fx.reset();
}

// Type 1 is a group and type 2 a matrix. The expected lists run in cell order, row by row, and all
// hold one value per cell.
void TestItemRowCol::cellsOfANewItem_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("separate");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("uids");
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QList<double>>("colnums");
    const QStringList both{"RED", "BLUE"};
    // A shared number cannot tell the cells apart, so the copy key adds a four-digit sequence, the
    // row and the column: the third cell is 7037|0002|BLUE|S.
    const QStringList shared{"7037|0000|RED|S", "7037|0001|RED|M", "7037|0002|BLUE|S",
                             "7037|0003|BLUE|M"};
    const QStringList same(4, "7037");
    // A matrix restarts its column number in each row, giving 1, 2, 1, 2, while the groups below
    // count straight on to 4.
    QTest::newRow("matrix") << 2 << false << both << same << shared << QList<double>{1, 2, 1, 2};
    QTest::newRow("group, own numbers")
        << 1 << true << both << QStringList{"7037RED-S", "7037RED-M", "7037BLUE-S", "7037BLUE-M"}
        << QStringList{"7037RED-S", "7037RED-M", "7037BLUE-S", "7037BLUE-M"}
        << QList<double>{1, 2, 3, 4};
    QTest::newRow("group, shared number")
        << 1 << false << both << same << shared << QList<double>{1, 2, 3, 4};
    // Without rows the member number closes up to 7037-S, but the shared key keeps the empty row
    // field, as in 7037|0000||S, so its parts stay in place.
    QTest::newRow("group, columns only")
        << 1 << true << QStringList{} << QStringList{"7037-S", "7037-M"}
        << QStringList{"7037-S", "7037-M"} << QList<double>{1, 2};
    QTest::newRow("matrix, columns only")
        << 2 << false << QStringList{} << QStringList{"7037", "7037"}
        << QStringList{"7037|0000||S", "7037|0001||M"} << QList<double>{1, 2};
}

void TestItemRowCol::cellsOfANewItem() {
    QFETCH(int, type);
    QFETCH(bool, separate);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, uids);
    QFETCH(QStringList, copies);
    QFETCH(QList<double>, colnums);
    // The entries come from setupEntries, so this covers the path from typed names to finished
    // cells without opening a dialog.
    const auto cells =
        items::newCells("7037", items::setupEntries(rows, {"S", "M"}), type, separate);
    QCOMPARE(cells.size(), uids.size());
    for (int i = 0; i < cells.size(); ++i) {
        QCOMPARE(cells[i].uid, uids[i]);
        QCOMPARE(cells[i].uidcopy, copies[i]);
        QCOMPARE(cells[i].colnum, colnums[i]);
        // The sequence starts at 0 and follows the order of the entries, whatever the type.
        QCOMPARE(cells[i].matrixseq, i);
        QCOMPARE(cells[i].style, QString("7037"));
    }
}

void TestItemRowCol::handOffEntries() {
    // Setup entries are the row and column joined by a tab, with the row as the outer loop.
    QCOMPARE(items::setupEntries({"RED", "BLUE"}, {"S", "M"}),
             (QStringList{"RED\tS", "RED\tM", "BLUE\tS", "BLUE\tM"}));
    // The two empty cases differ: no rows still gives one entry per column with a blank row, while
    // no columns gives nothing at all. The form's refusal in rowsWithoutColumnsStop belongs to the
    // second case.
    QCOMPARE(items::setupEntries({}, {"S"}), QStringList{"\tS"});
    QCOMPARE(items::setupEntries({"RED"}, {}), QStringList{});
    // Edit entries hold four fields, each closed by a bar: row state, row, column state, column.
    // The names arrive as name and state but are written state first. A bar inside a name would
    // shift the fields, which is why the dialogs refuse one.
    QCOMPARE(items::editEntries({{"RED", "Registered"}}, {{"S", "New"}}),
             QStringList{"Registered|RED|New|S|"});
    QCOMPARE(items::editEntries({}, {{"S", "Delete"}}), QStringList{"||Delete|S|"});
}

// copyRows is the expected size of itemcopy: one row when the cells share a number, four when each
// has its own.
void TestItemRowCol::newItemSavedCellByCell_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("separate");
    QTest::addColumn<QStringList>("uids");
    QTest::addColumn<int>("copyRows");
    QTest::newRow("matrix") << 2 << false << QStringList(4, "7037") << 1;
    // Listed in the order of the query, which sorts by uid, so BLUE-M comes first although RED-S
    // is the first cell saved.
    QTest::newRow("group, own numbers")
        << 1 << true << QStringList{"7037BLUE-M", "7037BLUE-S", "7037RED-M", "7037RED-S"} << 4;
}

void TestItemRowCol::newItemSavedCellByCell() {
    QFETCH(int, type);
    QFETCH(bool, separate);
    QFETCH(QStringList, uids);
    QFETCH(int, copyRows);
    m_fx->setDefaults("Color", "Size", separate);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "7037");
    setText(form.get(), "txtUname", "Shirt");
    itemType(form.get())->setCurrentIndex(type);
    // Registered before the save click, because the dialog opens and is answered inside that
    // click.
    script.onForm("inv_addrwcol", [](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString(" Row & Column Setup"));
        typeNames(d, 0, {"RED", "BLUE"});
        typeNames(d, 1, {"S", "M"});
        d.findChild<QPushButton*>("btnSave")->click();
    });
    click(form.get(), "btnSave");
    // Mode 0 is the form at rest, 1 is adding and 2 is editing. A finished save returns to 0 and
    // clears the form instead of showing one of the new cells.
    QCOMPARE(form->mode(), 0);
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtUid"), QString());
    QCOMPARE(column(m_fx->db(), "SELECT uid FROM item ORDER BY uid"), uids);
    QCOMPARE(column(m_fx->db(), "SELECT itemrow || ' ' || itemcol FROM item ORDER BY matrixseq"),
             (QStringList{"RED S", "RED M", "BLUE S", "BLUE M"}));
    QCOMPARE(column(m_fx->db(), "SELECT colnum FROM item ORDER BY matrixseq"),
             (type == 2 ? QStringList{"1", "2", "1", "2"} : QStringList{"1", "2", "3", "4"}));
    QCOMPARE(column(m_fx->db(), "SELECT matrixseq FROM item ORDER BY matrixseq"),
             (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(
        m_fx->fx.db.count("item", "style = '7037' AND uname = 'Shirt' AND itemtype = ?", {type}),
        4);
    // Checked for the shared number only; with own numbers the copy key is the uid, which the uid
    // list has already covered.
    if (!separate)
        QCOMPARE(column(m_fx->db(), "SELECT uidcopy FROM item ORDER BY matrixseq").first(),
                 QString("7037|0000|RED|S"));
    QCOMPARE(m_fx->fx.db.count("itemcopy"), copyRows);
}

void TestItemRowCol::newItemForTheLookupHandsBackNoKey() {
    Dialogs::Script script;
    // Created with new because WA_DeleteOnClose makes Qt delete the form when it closes; a
    // unique_ptr would delete it a second time. The QPointer turns null at that moment and is how
    // the test sees it.
    auto* form = new inv_frmitem;
    QPointer<inv_frmitem> alive(form);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setLinkTopic("LOOKUP");
    // The number is filled in before the form is shown and activated. Activation must then start
    // an add (mode 1) and leave the number alone.
    child<QLineEdit>(form, "txtUid")->setText("7037");
    form->show();
    form->Form_Activate();
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form, "txtUid"), QString("7037"));
    itemType(form)->setCurrentIndex(2);
    script.onForm("inv_addrwcol", [](QDialog& d) {
        typeNames(d, 1, {"S"});
        d.findChild<QPushButton*>("btnSave")->click();
    });
    // Both globals are set to the opposite of what is expected, so the checks after the save can
    // pass only if the form has written them.
    desk::gDialogOK = false;
    desk::gDialogText = "stale";
    click(form, "btnSave");
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString());
    QCOMPARE(m_fx->fx.db.count("item", "uid = '7037' AND itemcol = 'S'"), 1);
    // The deletion may wait for the event loop, so this polls instead of testing once. After the
    // save the form must not be touched through the raw pointer.
    QTRY_VERIFY(!alive);
}

void TestItemRowCol::autoNumberedGroupMembers_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("stored");
    // Sorted by uidcopy, which puts M before S here, while in the matrix the sequence within the
    // key puts S first.
    QTest::newRow("group, own numbers")
        << 1 << QStringList{"G004RED-M G004 G004RED-M", "G004RED-S G004 G004RED-S"};
    QTest::newRow("matrix") << 2
                            << QStringList{"G004 G004 G004|0000|RED|S",
                                           "G004 G004 G004|0001|RED|M"};
}

void TestItemRowCol::autoNumberedGroupMembers() {
    QFETCH(int, type);
    QFETCH(QStringList, stored);
    // Own numbers are switched on for both data rows, yet the matrix expects one shared G004: the
    // setting affects groups only.
    m_fx->setDefaults("Color", "Size", true);
    // The first number drawn is G004: the prefix G, then 4 padded to three digits.
    m_fx->numbering("no_item", 0, "G", 3, 4);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtUid"), QString("Auto No."));
    itemType(form.get())->setCurrentIndex(type);
    script.onForm("inv_addrwcol", [](QDialog& d) {
        typeNames(d, 0, {"RED"});
        typeNames(d, 1, {"S", "M"});
        d.findChild<QPushButton*>("btnSave")->click();
    });
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // One number for the item: the cells' number, group and key, or the members' numbers.
    QCOMPARE(column(m_fx->db(),
                    "SELECT uid || ' ' || style || ' ' || uidcopy FROM item ORDER "
                    "BY uidcopy"),
             stored);
    // Two cells were saved but the counter moved only from 4 to 5, so the number is drawn once per
    // item and not once per cell.
    QCOMPARE(m_fx->fx.db.nextNumber("no_item"), QString("5"));
}

void TestItemRowCol::rowsWithoutColumnsStop() {
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "7037");
    itemType(form.get())->setCurrentIndex(2);
    // One row and no column passes the dialog's own check, which asks for a row or a column, but
    // yields no entries, so the save stops with a message.
    script.onForm("inv_addrwcol", [](QDialog& d) {
        typeNames(d, 0, {"RED"});
        d.findChild<QPushButton*>("btnSave")->click();
    });
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"At least one item should be slected to use!"});
    // The add stays open after the refusal, so it has to be cancelled; the Yes for that cancel is
    // queued first.
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("item"), 0);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestItemRowCol::cancelledSetupWritesNothing() {
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "7037");
    itemType(form.get())->setCurrentIndex(1);
    script.onForm("inv_addrwcol", [](QDialog& d) {
        typeNames(d, 0, {"RED"});
        typeNames(d, 1, {"S"});
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    click(form.get(), "btnSave");
    // Cancelling the setup is silent, unlike the refusal above. The form must keep both its mode
    // and the typed number, so that the user can save again.
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtUid"), QString("7037"));
    QCOMPARE(m_fx->fx.db.count("item"), 0);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

// Each row gives the second name entered after RED, the message expected and the length of the
// list afterwards. A refused name leaves 1 entry, an accepted one makes 2.
void TestItemRowCol::setupDialogNames_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("listed");
    QTest::newRow("duplicate") << "RED"
                               << "Same Color description is not allowded !" << 1;
    QTest::newRow("bar") << "RE|D"
                         << "Color description may not hold the character \"|\" !" << 1;
    QTest::newRow("tab") << "RE\tD"
                         << "Color description may not hold the character Tab !" << 1;
    QTest::newRow("another") << "blue"
                             << "" << 2;
}

void TestItemRowCol::setupDialogNames() {
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(int, listed);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    // Declared after the form it is given, so it is destroyed before it. It is never run as a
    // modal dialog; the test calls its slots directly.
    inv_addrwcol dlg(form.get());
    auto* box = dlg.findChild<QLineEdit*>("Text1(0)");
    QCOMPARE(box->maxLength(), 10);
    box->setFocus();
    // Typed key by key to show that the box turns lower case into capitals as the user types, and
    // that Return enters the name just as the OK button does.
    QTest::keyClicks(box, "red");
    QCOMPARE(box->text(), QString("RED"));
    QTest::keyClick(box, Qt::Key_Return);
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    // Set directly, since a Tab key press would normally move the focus instead of entering a
    // character.
    box->setText(second);
    dlg.cmdOK_Click(0);
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(dlg.findChild<QListWidget*>("List1(0)")->count(), listed);
    // A refused name stays in the box.
    QCOMPARE(box->text(), message.isEmpty() ? QString() : second);
}

void TestItemRowCol::setupCopyFrom() {
    matrix7037();
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    inv_addrwcol dlg(form.get());
    auto* rows = dlg.findChild<QListWidget*>("List1(0)");
    typeNames(dlg, 0, {"GREEN"});
    // The copy asks for an item number, so the input answer is queued ahead of the Ok for the
    // error that follows.
    script.answerInput("NOPE");
    script.answer(MsgAnswer::Ok);
    dlg.cmdCopy_Click(0);
    QCOMPARE(script.calls(Dialogs::CallKind::Message).last().title, QString("Copy Error"));
    QCOMPARE(script.messages().last(), QString("Item No : NOPE not found!"));
    QCOMPARE(rows->count(), 1);
    script.answerInput("7037");
    dlg.cmdCopy_Click(0);
    // The list goes from 1 to 2 and not to 3: the copied rows replace GREEN. A failed copy, as
    // just above, leaves the list as it was.
    QCOMPARE(rows->count(), 2);
    // BLUE heads the rows although RED was stored first, while the columns below start with S, as
    // stored.
    QCOMPARE(rows->item(0)->text(), QString("BLUE"));
    script.answerInput("7037");
    dlg.cmdCopy_Click(1);
    auto* cols = dlg.findChild<QListWidget*>("List1(1)");
    QCOMPARE(cols->count(), 2);
    QCOMPARE(cols->item(0)->text(), QString("S"));
    // Delete without a selection says so; with one it removes the entry.
    script.answer(MsgAnswer::Ok);
    dlg.cmdDelete_Click(0);
    QCOMPARE(script.messages().last(),
             QString("Select a item from above list then click delete to remove from list !"));
    // Current row and selection are separate states in a QListWidget, so both are set before the
    // delete.
    rows->setCurrentRow(0);
    rows->item(0)->setSelected(true);
    dlg.cmdDelete_Click(0);
    QCOMPARE(rows->count(), 1);
}

void TestItemRowCol::setupColumnsOnly() {
    m_fx->setDefaults("", "Size", false);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    inv_addrwcol dlg(form.get());
    // isHidden reports an explicit hide even though the dialog itself has not been shown;
    // isVisible would be false for every control here and prove nothing.
    QVERIFY(dlg.findChild<QListWidget*>("List1(0)")->isHidden());
    script.answer(MsgAnswer::Ok);
    dlg.btnSave_Click();
    QCOMPARE(script.messages().last(), QString("Must have at least 1 Row or Column Data !"));
    typeNames(dlg, 1, {"S"});
    dlg.btnSave_Click();
    // The cast is needed because QCOMPARE wants the same type on both sides.
    QCOMPARE(form->savedFlag(), qint16(-1));
    // With no row part the entry starts with the tab, the same form that setupEntries gives for an
    // empty row list.
    QCOMPARE(form->handOffList()->item(0)->text(), QString("\tS"));
}

void TestItemRowCol::editDialogDeletesAndAdds() {
    matrix7037();
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    inv_editrwcol dlg(form.get());
    dlg.setitemno("7037", "7037");
    grid::SpreadGrid* rows = dlg.grid(0);
    QCOMPARE(rows->maxRows(), 2);
    // Grid cells are addressed column first and counted from 1. Column 1 holds the name and column
    // 2 its state, so (2, 1) is the state of the first row.
    QCOMPARE(rows->getText(1, 1), QString("RED"));
    QCOMPARE(rows->getText(2, 1), QString("Registered"));
    QCOMPARE(dlg.grid(1)->maxRows(), 2);
    typeNames(dlg, 0, {"GREEN"});
    QCOMPARE(rows->getText(2, 3), QString("New"));
    // A registered row without stock is marked and stays listed.
    rows->setActiveCell(1, 1);
    // The Yes is for the confirmation. The mark takes effect only when the dialog is saved, so RED
    // still counts as one of the three rows.
    script.answer(MsgAnswer::Yes);
    dlg.cmdDelete_Click(0);
    QCOMPARE(script.messages().last(), QString("Delete highlighted Color ?"));
    QCOMPARE(rows->maxRows(), 3);
    QCOMPARE(rows->getText(2, 1), QString("Delete"));
    // A new row is removed.
    rows->setActiveCell(1, 3);
    script.answer(MsgAnswer::Yes);
    dlg.cmdDelete_Click(0);
    QCOMPARE(rows->maxRows(), 2);
    // A name with a bar is refused; a duplicate empties the box.
    script.answer(MsgAnswer::Ok);
    typeNames(dlg, 0, {"A|B"});
    QCOMPARE(script.messages().last(),
             QString("Color description may not hold the character \"|\" !"));
    script.answer(MsgAnswer::Ok);
    // BLUE is already there as a registered row. Emptying the box differs from the setup dialog,
    // where a refused duplicate stays to be corrected.
    typeNames(dlg, 0, {"BLUE"});
    QCOMPARE(script.messages().last(), QString("Same Color description is not allowded !"));
    QCOMPARE(dlg.findChild<QLineEdit*>("Text1(0)")->text(), QString());
    QCOMPARE(rows->maxRows(), 2);
}

void TestItemRowCol::editDialogInsertsAtTheActiveRow() {
    matrix7037();
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    inv_editrwcol dlg(form.get());
    dlg.setitemno("7037", "7037");
    grid::SpreadGrid* rows = dlg.grid(0);
    typeNames(dlg, 0, {"GREEN"});
    // The rows are now RED, BLUE, GREEN with BLUE active. After the insert PINK takes row 2 and
    // BLUE moves down to 3.
    rows->setActiveCell(1, 2);
    dlg.findChild<QToolButton*>("ribbonInsert1")->click();
    typeNames(dlg, 0, {"PINK"});
    QCOMPARE(rows->maxRows(), 4);
    QCOMPARE(rows->getText(1, 2), QString("PINK"));
    QCOMPARE(rows->getText(2, 2), QString("New"));
    QCOMPARE(rows->getText(1, 3), QString("BLUE"));
    // Past eight rows the grid scrolls to its end.
    typeNames(dlg, 0, {"C1", "C2", "C3", "C4", "C5"});
    QCOMPARE(rows->maxRows(), 9);
    QCOMPARE(rows->activeRow(), 9);
}

void TestItemRowCol::editDialogStockedColumn() {
    // Only BLUE M has stock, 3 pieces. RED M has none, but a single stocked cell is enough to keep
    // the whole column.
    matrix7037(3);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    inv_editrwcol dlg(form.get());
    dlg.setitemno("7037", "7037");
    grid::SpreadGrid* cols = dlg.grid(1);
    cols->setActiveCell(1, 2);
    QCOMPARE(cols->getText(1, 2), QString("M"));
    // Answers are used in the order queued: Yes to the delete question, then Ok to the stock
    // message.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    dlg.cmdDelete_Click(1);
    QCOMPARE(script.messages().last(),
             QString("Stock Quantity is not zero. Item No : 7037 Color : BLUE Size : M"));
    QCOMPARE(cols->getText(2, 2), QString("Registered"));
}

void TestItemRowCol::editSavePostsTheCells() {
    matrix7037();
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    // Command5 is checked on a form that shows a stored cell, here RED S.
    form->showItem("7037", "RED", "S");
    auto* command = child<QPushButton>(form.get(), "Command5");
    QVERIFY(command->isVisible());
    script.onForm("inv_editrwcol", [](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString(" Row & Column Edit"));
        // The cast relies on onForm having matched the dialog by this name.
        auto& dlg = static_cast<inv_editrwcol&>(d);
        // The row goes, a column comes: the new column's cell of the deleted row is added all
        // the same, as the posting adds every cell with a new row or column.
        typeNames(d, 1, {"L"});
        dlg.grid(0)->setActiveCell(1, 2);  // BLUE
        // The lambda captures nothing, so it reaches the running script through active() to queue
        // its answer.
        Dialogs::Script::active()->answer(MsgAnswer::Yes);
        dlg.cmdDelete_Click(0);
        d.findChild<QPushButton*>("btnSave")->click();
    });
    command->click();
    // Two rows by three columns make six entries: deleted names are handed over too, with their
    // state, so that the posting knows which cells to remove.
    QCOMPARE(form->handOffList()->count(), 6);
    QCOMPARE(form->handOffList()->item(0)->text(), QString("Registered|RED|Registered|S|"));
    QCOMPARE(form->handOffList()->item(5)->text(), QString("Delete|BLUE|New|L|"));
    // Of the four stored cells BLUE S and BLUE M go, while RED L and BLUE L are added, so four
    // remain, the new ones last in sequence.
    QCOMPARE(column(m_fx->db(), "SELECT itemrow || ' ' || itemcol FROM item ORDER BY matrixseq"),
             (QStringList{"RED S", "RED M", "RED L", "BLUE L"}));
    QCOMPARE(text(form.get(), "txtUid"), QString());
    QCOMPARE(form->mode(), 0);
    QCOMPARE(script.beeps(), 1);
}

void TestItemRowCol::rowColumnEditEndsAnEdit() {
    matrix7037();
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    form->showItem("7037", "RED", "S");
    click(form.get(), "btnEdit");
    // Starting an edit places one row in locktable. The dialog is then opened while that lock is
    // held.
    QCOMPARE(form->mode(), 2);
    QCOMPARE(m_fx->fx.db.count("locktable"), 1);
    script.onForm("inv_editrwcol", [](QDialog& d) {
        typeNames(d, 1, {"L"});
        d.findChild<QPushButton*>("btnSave")->click();
    });
    click(form.get(), "Command5");
    // The new column gets one cell for each of the two rows.
    QCOMPARE(m_fx->fx.db.count("item", "itemcol = 'L'"), 2);
    // Posting the cells must also end the edit and release the lock; otherwise the form would stay
    // in mode 2 and the item would remain locked.
    QCOMPARE(form->mode(), 0);
    QVERIFY(child<QPushButton>(form.get(), "btnAdd")->isEnabled());
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    // No answer is queued, and close must still succeed.
    QVERIFY(form->close());
}

// Checks that the dialogs can be drawn and their pictures saved; nothing compares the pixels.
// Setting LEDGER_RENDER_DIR to a folder also keeps a copy there for viewing.
void TestItemRowCol::render() {
    matrix7037();
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    // grab draws a widget that has never been shown, so no dialog has to be run. A failing QVERIFY
    // leaves only this lambda.
    auto save = [&](QWidget& w, const QString& name) {
        const QImage shot = w.grab().toImage();
        QVERIFY(shot.save(m_fx->fx.folder() + "/" + name + ".png"));
        if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
            shot.save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + name + ".png");
    };
    inv_addrwcol add(form.get());
    typeNames(add, 0, {"RED", "BLUE"});
    typeNames(add, 1, {"S", "M", "L"});
    save(add, "addrwcol");
    inv_editrwcol edit(form.get());
    edit.setitemno("7037", "7037");
    typeNames(edit, 1, {"XL"});
    save(edit, "editrwcol");
    // The defaults change only after the two full dialogs are captured, and a second form is
    // opened afterwards for the columns-only pair.
    m_fx->setDefaults("", "Size", false);
    auto narrow = openForm<inv_frmitem>();
    inv_addrwcol addNarrow(narrow.get());
    save(addNarrow, "addrwcol_columns");
    inv_editrwcol editNarrow(narrow.get());
    editNarrow.setitemno("7037", "7037");
    save(editNarrow, "editrwcol_columns");
}

// Supplies main with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file, and it must follow the
// class.
QTEST_MAIN(TestItemRowCol)
#include "tst_itemrowcol.moc"
