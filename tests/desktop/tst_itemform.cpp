/*
 * Drives the item screen inv_frmitem through its own boxes and buttons and checks the result in
 * the widgets, in the form's mode and in the tables of the test database. Qt Test runs init and
 * cleanup around every test and data row, so m_fx is fresh for each. A test first writes numbering
 * and items through m_fx, then opens the form and acts on it. Message boxes open inside the click
 * or close that causes them, so their answers are queued on the Dialogs::Script beforehand. Mode 0
 * is the form at rest, 1 is adding and 2 is editing.
 */
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "base/Recordset.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/LookupDispatch.h"
#include "desktop/PopupRegistry.h"
#include "tests/desktop/ItemFormFixture.h"
#include "tests/support/Refusals.h"

// On the engine of the test database. The item form: the number and description boxes, add, edit
// with the lock, save with its checks, delete, cancel, the fields' rules and the lookup's Add.
class TestItemForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these two by name. cleanup also runs after a test that stopped at a failed
    // check, so restoring shared state belongs there and not at the end of a test.
    void init();
    void cleanup();

    void numberBoxUpperCase();
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row and reads the columns with QFETCH. The column names given to addColumn must match
    // the QFETCH variables.
    void numberLeft_data();
    void numberLeft();
    void leavingWithTheShownNumberDoesNothing();
    void savedNumberExists();
    void upcCheck_data();
    void upcCheck();
    void autoNumberShowsTheDrawnNumber();
    void numberDrawnAtAddNotGivenBack();
    void editTakesTheLock();
    void closingRefused_data();
    void closingRefused();
    void deleteRefused_data();
    void deleteRefused();
    void deleteRemovesTheItem();
    void fieldsShownAndSaved();
    void yesNoBoxes();
    void defaultsAndRights();
    void recordHasItsColumns();
    void lookupAdd_data();
    void lookupAdd();
    void browseArrows();
    void popupKeysToggle();
    void completion_data();
    void completion();
    void boxesLeft();
    void itemTypeEnablesTheGroupBoxes();
    void matrixEditCopiesTheCommonFields();
    void lookupPickShowsTheCell_data();
    void lookupPickShowsTheCell();
    void sideMenu();
    void rightsChecked_data();
    void rightsChecked();
    void render();

private:
    // Held by pointer so that cleanup can destroy it and init can build a new one, while the test
    // object itself lives for the whole run.
    std::unique_ptr<ItemFormFixture> m_fx;
};

void TestItemForm::init() {
    m_fx = std::make_unique<ItemFormFixture>();
}

void TestItemForm::cleanup() {
    // Popups are taken down while the fixture is still there. popupKeysToggle closes its own, but
    // sideMenu leaves one open.
    popups::unloadAll();
    m_fx.reset();
    // These options are global to the process. upcCheck and completion turn them on, and without
    // the reset the rows after them would start with searching enabled.
    desk::gAutoUpcSearch = false;
    desk::gAutoCustSearch = false;
}

void TestItemForm::numberBoxUpperCase() {
    m_fx->numbering("no_item", 2);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    // The box is kept as a pointer because the test reads it at three points: after typing, after
    // setText and after the save.
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    key->setFocus();
    // Real key events, so the upper case must appear while typing. The setText below sends no
    // keys, which leaves the conversion of "abd" to the save.
    QTest::keyClicks(key, "abc");
    QCOMPARE(key->text(), QString("ABC"));
    // A number set without typing is stored upper case all the same.
    key->setText("abd");
    setText(form.get(), "txtUname", "Widget");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("item", "uid = 'ABD' AND uid = UPPER(uid)"), 1);
    QCOMPARE(key->text(), QString("ABD"));
}

void TestItemForm::numberLeft_data() {
    // The second argument of numbering. Across these tests, 0 shows "Auto No." until the save, 1
    // draws the number when Add is clicked, and 2 leaves the number to be typed.
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");    // the item on screen afterwards
    QTest::addColumn<QString>("message");  // the box shown, if any
    QTest::addColumn<bool>("yes");         // the answer to the add question
    QTest::addColumn<int>("mode");
    QTest::newRow("exact") << 1 << 5 << "A100"
                           << "A100"
                           << "" << false << 0;
    // With prefix IT and five digits, "12" is padded to 00012 and finds IT00012.
    QTest::newRow("padded tail") << 1 << 5 << "12"
                                 << "IT00012"
                                 << "" << false << 0;
    // The message ends in a blank and not in a question mark, so the test answers it with Ok. No
    // add question is expected with method 1, and the box is emptied.
    QTest::newRow("five digits, none") << 1 << 5 << "77"
                                       << ""
                                       << "Item No. : 77 not found! " << false << 0;
    // Yes starts an add that keeps the typed number: mode 1 with X1 in the box.
    QTest::newRow("typed numbers, add")
        << 2 << 0 << "X1"
        << "X1"
        << "Item No. : X1 not found! Do you want to add ?" << true << 1;
    // The same question answered No empties the box and leaves the form at rest.
    QTest::newRow("typed numbers, no")
        << 2 << 0 << "X1"
        << ""
        << "Item No. : X1 not found! Do you want to add ?" << false << 0;
}

void TestItemForm::numberLeft() {
    QFETCH(int, method);
    QFETCH(int, digits);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(bool, yes);
    QFETCH(int, mode);
    m_fx->numbering("no_item", method, "IT", digits, 20);
    m_fx->addItem("A100", "Anchor");
    m_fx->addItem("IT00012", "Twelve");
    // Also ends in 12, so a search by the bare ending could pick this item. The expected
    // description "Twelve" shows that the padded number was used.
    m_fx->addItem("IT10012", "Ten twelve");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    // An answer is queued only for rows that expect a box. The last character of the message tells
    // a question, answered Yes or No, from a notice, answered Ok.
    if (!message.isEmpty())
        script.answer(message.endsWith("?") ? (yes ? MsgAnswer::Yes : MsgAnswer::No)
                                            : MsgAnswer::Ok);
    setText(form.get(), "txtUid", typed);
    // setText does not move the focus, so the handler for leaving the box is called directly.
    form->txtUid_LostFocus();
    // The whole list is compared, so an extra box fails the row as well as a missing one.
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(form->mode(), mode);
    QCOMPARE(text(form.get(), "txtUid"), shown);
    if (mode == 0 && !shown.isEmpty()) {
        QVERIFY(form->recordShown());
        QCOMPARE(text(form.get(), "txtUname"), shown == "A100" ? QString("Anchor") : "Twelve");
    }
    // The row answered Yes is still adding, and a form in that mode refuses to close, so the add
    // is cancelled first. The queued Yes answers the cancel question.
    if (mode == 1) {
        script.answer(MsgAnswer::Yes);
        click(form.get(), "btnCancel");
    }
}

void TestItemForm::leavingWithTheShownNumberDoesNothing() {
    m_fx->addItem("A100", "Anchor");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    form->showscreen("A100");
    // The row is removed behind the form's back. If leaving the box searched again for A100, it
    // would find nothing and show a message. An empty message list and the kept description show
    // that no search was made.
    m_fx->db().execute("DELETE FROM item");
    form->txtUid_LostFocus();
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(text(form.get(), "txtUname"), QString("Anchor"));
}

void TestItemForm::savedNumberExists() {
    m_fx->numbering("no_item", 2);
    m_fx->addItem("A100", "Anchor");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    // First save with the number box empty: the missing number is reported before anything is
    // written.
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Must have Item No."));
    setText(form.get(), "txtUid", "A100");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Item No. : A100 has been added already !"));
    // A refused save leaves the form adding, so the user can correct the number, and the table
    // still holds just the first A100.
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("item"), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestItemForm::upcCheck_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("upc");
    QTest::addColumn<bool>("refused");
    // A100 holds 222 and B200 holds 111, so giving A100 the code 111 collides with B200.
    QTest::newRow("edit, another's") << true << false << "111" << true;
    // The only holder of 222 is the item being edited, which must not count as a duplicate of
    // itself.
    QTest::newRow("edit, its own") << true << false << "222" << false;
    // The blanks around 111 must not hide the match with B200.
    QTest::newRow("add, another's") << true << true << " 111 " << true;
    // With the option off the duplicate is accepted, so two items end up with 111.
    QTest::newRow("option off") << false << false << "111" << false;
}

void TestItemForm::upcCheck() {
    QFETCH(bool, option);
    QFETCH(bool, adding);
    QFETCH(QString, upc);
    QFETCH(bool, refused);
    // Set before the form opens; cleanup turns it off again.
    desk::gAutoUpcSearch = option;
    m_fx->numbering("no_item", 2);
    m_fx->addItem("A100", "Anchor", 0, 0, "222");
    m_fx->addItem("B200", "Bolt", 0, 0, "111");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    if (adding) {
        click(form.get(), "btnAdd");
        setText(form.get(), "txtUid", "C300");
        setText(form.get(), "txtUname", "Clip");
    } else {
        form->showscreen("A100");
        click(form.get(), "btnEdit");
        QCOMPARE(form->mode(), 2);
    }
    setText(form.get(), "txtUpcNo", upc);
    if (refused)
        script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    if (refused) {
        QCOMPARE(script.messages().last(),
                 QString("Duplicated Upc No already exist! Reference Item No :B200 Please use a "
                         "different Upc No for this item.."));
        // The refused save keeps the mode it was started in, and the focus goes to the box that
        // has to be corrected.
        QCOMPARE(form->mode(), adding ? 1 : 2);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtUpcNo"));
        script.answer(MsgAnswer::Yes);
        click(form.get(), "btnCancel");
    } else {
        QCOMPARE(form->mode(), 0);
        // After the save with its own code, 222 is held by A100 alone, giving 1. With the option
        // off, 111 is held by A100 and B200, giving 2. The code is trimmed because that is how it
        // is stored.
        QCOMPARE(m_fx->fx.db.count("item", "upcno = ?", {upc.trimmed()}), option ? 1 : 2);
    }
}

void TestItemForm::autoNumberShowsTheDrawnNumber() {
    // Method 0 with prefix IT, five digits and next number 7, which makes IT00007.
    m_fx->numbering("no_item", 0, "IT", 5, 7);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    // Only a placeholder until the save. The box is read-only, and the focus skips it and starts
    // in the description.
    QCOMPARE(key->text(), QString("Auto No."));
    QVERIFY(key->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtUname"));
    setText(form.get(), "txtUname", "Widget");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The save draws the number and puts it in place of the placeholder. The same number must
    // reach uid, uidcopy and the row in itemcopy.
    QCOMPARE(key->text(), QString("IT00007"));
    QCOMPARE(m_fx->fx.db.count("item", "uid = 'IT00007' AND uidcopy = 'IT00007'"), 1);
    QCOMPARE(m_fx->fx.db.count("itemcopy", "uid = 'IT00007'"), 1);
    QVERIFY(form->recordShown());
}

void TestItemForm::numberDrawnAtAddNotGivenBack() {
    // Method 1 takes the 7 as soon as Add is clicked, before anything is saved.
    m_fx->numbering("no_item", 1, "IT", 5, 7);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtUid"), QString("IT00007"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(script.messages().last(), QString("Do you want to cancel ?"));
    QCOMPARE(form->mode(), 0);
    QCOMPARE(text(form.get(), "txtUid"), QString());
    // Cancelling does not return the 7: the next number is already 8, so a cancelled add leaves a
    // gap in the numbering.
    QCOMPARE(m_fx->fx.db.nextNumber("no_item"), QString("8"));
}

void TestItemForm::editTakesTheLock() {
    m_fx->addItem("A100", "Anchor");
    Dialogs::Script script;
    // Two forms in one process stand in for two workstations. login switches the current user and
    // machine, so it must come before each action that is meant to belong to the other person.
    auto first = openForm<inv_frmitem>();
    auto second = openForm<inv_frmitem>();
    m_fx->login("WS1", "ANN");
    first->showscreen("A100");
    click(first.get(), "btnEdit");
    QCOMPARE(first->mode(), 2);
    // While editing, the number and the item type are fixed; other boxes such as the description
    // can still be changed.
    QVERIFY(!child<QLineEdit>(first.get(), "txtUid")->isEnabled());
    QVERIFY(!itemType(first.get())->isEnabled());

    m_fx->login("PC1", "BOB");
    // Loaded before ANN saves, so this form still holds the old description when BOB edits later.
    second->showscreen("A100");
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnEdit");
    // The refusal names the holder of the lock, ANN on WS1, and not the user who is asking.
    QCOMPARE(script.messages().last(),
             QString("Item No.: 'A100' is being used in the Item Maintenance by User 'ANN' on "
                     "Machine : 'WS1'"));
    QCOMPARE(second->mode(), 0);

    // Back to ANN before saving, since the saved row is expected to carry her name in modifiedby.
    m_fx->login("WS1", "ANN");
    setText(first.get(), "txtUname", "Anchor bolt");
    click(first.get(), "btnSave");
    QCOMPARE(first->mode(), 0);
    // Saving gives up the lock as well as writing the item.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QCOMPARE(m_fx->fx.db.count("item", "uname = 'Anchor bolt' AND modifiedby = 'ANN'"), 1);

    m_fx->login("PC1", "BOB");
    click(second.get(), "btnEdit");
    QCOMPARE(second->mode(), 2);
    // The second form had loaded "Anchor". Showing "Anchor bolt" proves that Edit reads the item
    // again once it has the lock; otherwise BOB's save could overwrite ANN's change with old
    // values.
    QCOMPARE(text(second.get(), "txtUname"), QString("Anchor bolt"));
    script.answer(MsgAnswer::Yes);
    click(second.get(), "btnCancel");
    // Cancel has to release the lock too, or the item would stay blocked with nobody editing it.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    // No answer is left over, so every box the test prepared for did appear.
    QCOMPARE(script.pending(), 0);
}

void TestItemForm::closingRefused_data() {
    QTest::addColumn<bool>("edit");
    QTest::newRow("add") << false;
    QTest::newRow("edit") << true;
}

void TestItemForm::closingRefused() {
    QFETCH(bool, edit);
    m_fx->numbering("no_item", 2);
    m_fx->addItem("A100", "Anchor");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    if (edit) {
        form->showscreen("A100");
        click(form.get(), "btnEdit");
    } else {
        click(form.get(), "btnAdd");
    }
    script.answer(MsgAnswer::Ok);
    // close returns false when the form refuses, here while adding or editing. After the cancel
    // the same call must succeed.
    QVERIFY(!form->close());
    QCOMPARE(script.messages().last(), QString("Cancel the transaction first !"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QVERIFY(form->close());
}

void TestItemForm::deleteRefused_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("stock");
    QTest::addColumn<QString>("message");
    // Colour and size are empty for this item, hence the two blanks after "Color :".
    QTest::newRow("stock 5") << 0 << 5.0
                             << "Stock Quantity should be 0 (zero) to delete this item. Item No : "
                                "A100 Color :  Size : ";
    // Types 2 and 1 are refused whatever the stock, which is 0 in both rows.
    QTest::newRow("matrix") << 2 << 0.0 << "Click Add/Edit Row/Column to delete the current item!";
    QTest::newRow("group") << 1 << 0.0 << "Click Add/Edit Row/Column to delete the current item!";
}

void TestItemForm::deleteRefused() {
    QFETCH(int, type);
    QFETCH(double, stock);
    QFETCH(QString, message);
    m_fx->addItem("A100", "Anchor", type, stock);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    form->showscreen("A100");
    // Type 0 is first asked whether to delete, then refused because of its stock, so two answers
    // are queued in that order. The other types are refused without the question and need only the
    // Ok.
    if (type == 0)
        script.answer(MsgAnswer::Yes);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    if (type == 0)
        QCOMPARE(script.messages().first(), QString("Delete Current item : A100 ?"));
    // Only the start is compared, so the message may go on after the expected text.
    QVERIFY(script.messages().last().startsWith(message));
    QCOMPARE(m_fx->fx.db.count("item"), 1);
}

void TestItemForm::deleteRemovesTheItem() {
    m_fx->numbering("no_item", 2);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    // The item is added through the form, so its itemcopy row comes from a real save. The delete
    // must then remove both rows.
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "A100");
    setText(form.get(), "txtUname", "Anchor");
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("itemcopy", "uid = 'A100'"), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->fx.db.count("item"), 0);
    QCOMPARE(m_fx->fx.db.count("itemcopy"), 0);
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtUid"), QString());
}

void TestItemForm::fieldsShownAndSaved() {
    m_fx->numbering("no_item", 2);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    // The new item's defaults.
    QCOMPARE(text(form.get(), "txtPrice"), QString(".00"));
    QCOMPARE(text(form.get(), "txtUM"), QString("EACH"));
    QCOMPARE(text(form.get(), "txtTaxable"), QString("N"));
    QCOMPARE(itemType(form.get())->currentText(), QString("Inventory Item"));
    setText(form.get(), "txtUid", "W1");
    setText(form.get(), "txtUname", "Washer");
    setText(form.get(), "txtPrice", "1234.5");
    setText(form.get(), "txtCost", "2.125");
    setText(form.get(), "txtItemsPerBox", "12");
    setText(form.get(), "txtTaxable", "Y");
    // Blanks to be trimmed around a code whose leading zeros must survive: it is stored as the
    // text 0042.
    setText(form.get(), "txtUpcNo", " 0042 ");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // Read straight from the table, so the stored values are checked apart from how the form
    // displays them. Y is stored as 1, and the untouched alert box as 0.
    const Recordset row = m_fx->db().query("SELECT * FROM item WHERE uid = 'W1'");
    QCOMPARE(row.toDouble(u"price"), 1234.5);
    QCOMPARE(row.toDouble(u"cost"), 2.125);
    QCOMPARE(row.toInt(u"taxable"), 1);
    QCOMPARE(row.toInt(u"alertmsg"), 0);
    QCOMPARE(row.text(u"upcno"), QString("0042"));
    QCOMPARE(row.text(u"matrixtype"), QString("nm"));
    QCOMPARE(row.text(u"salesum"), QString("EACH"));
    QCOMPARE(row.text(u"inputby"), QString("BOB"));
    // A newly added item has an input user but no modified date.
    QVERIFY(row.isNull(u"modifieddate"));
    // Shown again as stored.
    form->showscreen("W1");
    // The stored 1234.5 comes back with a thousands separator and two decimals, while the count
    // per box stays a plain 12.
    QCOMPARE(text(form.get(), "txtPrice"), QString("1,234.50"));
    QCOMPARE(text(form.get(), "txtItemsPerBox"), QString("12"));
    QCOMPARE(text(form.get(), "txtTaxable"), QString("Y"));
    QCOMPARE(text(form.get(), "txtAlertMsg"), QString("N"));
}

void TestItemForm::yesNoBoxes() {
    m_fx->numbering("no_item", 2);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    auto* box = child<QLineEdit>(form.get(), "txtAlertMsg");
    box->setFocus();
    // The box reacts to the key itself: y in either case gives Y, and q turns the Y into N. The
    // new letter replaces the old one, so the box holds a single letter.
    QTest::keyClick(box, 'y');
    QCOMPARE(box->text(), QString("Y"));
    QTest::keyClick(box, 'q');
    QCOMPARE(box->text(), QString("N"));
    QTest::keyClick(box, 'Y', Qt::ShiftModifier);
    QCOMPARE(box->text(), QString("Y"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestItemForm::defaultsAndRights() {
    // No row description: its box is hidden, the column's shows its caption.
    m_fx->setDefaults("", "Size", false);
    desk::gAllowCostView = false;
    m_fx->addItem("A100", "Anchor", 0, 0, {}, "RED", "");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    QVERIFY(!child<QLineEdit>(form.get(), "txtitemrow")->isVisible());
    QVERIFY(child<QLineEdit>(form.get(), "txtItemCol")->isVisible());
    QCOMPARE(child<QLabel>(form.get(), "lblItemCol")->text(), QString("Size"));
    // The right to see costs hides these four boxes; the price stays visible.
    for (const char* cost : {"txtCost", "txtLandedCost", "txtLastCost", "txtAveCost"})
        QVERIFY(!child<QLineEdit>(form.get(), cost)->isVisible());
    QVERIFY(child<QLineEdit>(form.get(), "txtPrice")->isVisible());
    // The long description takes what its column holds.
    QCOMPARE(child<QLineEdit>(form.get(), "txtUnameLong")->maxLength(), 255);
    // A cell with a row, shown and stored with it although its box is hidden.
    form->showItem("A100", "RED", "");
    // The hidden box still receives RED, so the row part of the cell is kept by the form even
    // where it cannot be seen.
    QCOMPARE(text(form.get(), "txtitemrow"), QString("RED"));
    QCOMPARE(form->windowTitle(), QString(" Item Maintenance"));
}

void TestItemForm::recordHasItsColumns() {
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    Recordset rs;
    QVERIFY(form->mf_CreateNewField(rs));
    // Positions 0 to 41. The first, the last and the long description are pinned by position, so
    // inserting or moving a column shows up here.
    QCOMPARE(rs.fieldCount(), 42);
    QCOMPARE(rs.field(0).name, QString("uid"));
    QCOMPARE(rs.field(32).name, QString("unamelong"));
    QCOMPARE(rs.field(32).size, 255);
    QCOMPARE(rs.field(41).name, QString("commission1"));
    // The record set refuses a text longer than its column.
    rs.addNew();
    // One letter more than 45 must throw and not be cut off silently.
    QVERIFY_THROWS_EXCEPTION(std::exception, rs.setValue(u"uname", QString(46, u'x')));
}

namespace {

// Runs action on the named screen once it is shown and adding (polled: the screen is shown
// modal from inside the click that opens it).
void whenAdding(const QString& name, std::function<void(QWidget*)> action) {
    // On the heap because this function returns before the first tick. The timer frees itself in
    // whichever branch ends the wait.
    auto* timer = new QTimer;
    // Shared because the handler captures by value and cannot change its copies; the pointer lets
    // the count last from tick to tick.
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        // The cast gives null for a null pointer or another kind of screen, so the wait simply
        // goes on until the screen is there.
        auto* screen = qobject_cast<MasterForm*>(desk::openScreen(name));
        if (screen && screen->isVisible() && screen->mode() == 1) {
            // Stopped before the action runs. The action clicks buttons, which may run events, and
            // a further tick would start it a second time.
            timer->stop();
            // Deleted later because this handler belongs to the timer and is still running.
            timer->deleteLater();
            action(screen);
        } else if ((*waited += 10) > 3000) {
            // Each tick adds 10, so the wait gives up on tick 301, when the count reaches 3010, or
            // after roughly three seconds.
            timer->stop();
            timer->deleteLater();
            // qFail is called directly because the QFAIL macro would return at once. The screen
            // must still be closed, or the modal loop that shows it would not end.
            QTest::qFail("screen never became ready", __FILE__, __LINE__);
            if (screen)
                screen->close();
        }
    });
    timer->start(10);
}

}  // namespace

void TestItemForm::lookupAdd_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void TestItemForm::lookupAdd() {
    QFETCH(bool, save);
    desk::installLookupSettings();
    m_fx->numbering("no_item", 2);
    Dialogs::Script script;
    lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer));
    dlg.set_InitialArgumentImport("Item_lookupByItemNo-001", {}, {}, {});
    // N1 is the number handed to the item screen. It should stand in the number box without being
    // typed.
    dlg.setFormToAdd("Item", "N1");
    QString keyShown;
    // Runs once the lookup dialog is up, from inside execDialog below, so it has to be registered
    // first.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        // Must be set up before btnAdd_Click, which does not return until the item screen has
        // closed. Capturing the locals by reference is sound for the same reason: this function is
        // still waiting in execDialog.
        whenAdding("inv_frmitem", [&](QWidget* screen) {
            keyShown = text(screen, "txtUid");
            setText(screen, "txtUname", "New one");
            if (!save)
                script.answer(MsgAnswer::Yes);
            click(screen, save ? "btnSave" : "btnCancel");
        });
        l.btnAdd_Click();
    });
    // Cleared so that a value left by an earlier dialog cannot be taken for this one's result.
    desk::gDialogOK = false;
    Dialogs::execDialog(dlg);
    QCOMPARE(keyShown, QString("N1"));
    // Saving the new item also accepts the lookup and hands back N1. Cancelling leaves the lookup
    // unaccepted, the text empty and the table without N1.
    QCOMPARE(dlg.dialogOK(), save);
    QCOMPARE(desk::gDialogText, save ? QString("N1") : QString());
    QCOMPARE(m_fx->fx.db.count("item", "uid = 'N1'"), save ? 1 : 0);
    // The screen may disappear only after further events, so this runs the event loop until it has
    // gone or the wait times out.
    QTRY_VERIFY(!desk::openScreen("inv_frmitem"));
    // Set on the class and not on dlg, so it would otherwise stay in force for later tests.
    lookup::mm_lookup::setProgram({});
}

void TestItemForm::browseArrows() {
    // Inserted out of order, so the arrows must follow the number and not the order of entry.
    for (const char* uid : {"B2", "A1", "C3"})
        m_fx->addItem(uid, QString("Item ") + uid);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    // Arrow 0 goes to the first item, 2 to the next and 3 to the last.
    form->btnarrow_Click(0);
    QCOMPARE(text(form.get(), "txtUid"), QString("A1"));
    form->btnarrow_Click(2);
    QCOMPARE(text(form.get(), "txtUid"), QString("B2"));
    form->btnarrow_Click(3);
    QCOMPARE(text(form.get(), "txtUid"), QString("C3"));
    form->btnarrow_Click(2);
    // Next on the last item beeps once and stays on C3 without opening a box.
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(text(form.get(), "txtUid"), QString("C3"));
}

void TestItemForm::popupKeysToggle() {
    m_fx->addItem("A100", "Anchor");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    form->showscreen("A100");
    form->popupButton_Click(1);
    QVERIFY(popups::isShown(popups::Kind::StockStatus));
    // The same button number closes the popup it opened: 1 is the stock status, 3 the price
    // lookup.
    form->popupButton_Click(1);
    QVERIFY(!popups::isShown(popups::Kind::StockStatus));
    form->popupButton_Click(3);
    QVERIFY(popups::isShown(popups::Kind::PriceLookup));
    form->popupButton_Click(3);
    QVERIFY(!popups::isShown(popups::Kind::PriceLookup));
}

void TestItemForm::completion_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selected");
    // Two typed letters bring up ABC100, and the added C100 is selected, so the next key typed
    // replaces it.
    QTest::newRow("number") << "txtUid" << true << "ab"
                            << "ABC100"
                            << "Anchor"
                            << "C100";
    // No item follows ZZ, so the typed text stays, in upper case, with no description.
    QTest::newRow("number, none after") << "txtUid" << true << "zz"
                                        << "ZZ"
                                        << ""
                                        << "";
    // ABC100 would match, but with the option off nothing is searched.
    QTest::newRow("number, option off") << "txtUid" << false << "ab"
                                        << "AB"
                                        << ""
                                        << "";
    // Completion also works from the description: "Bo" becomes Bolt with "lt" selected, and the
    // number is filled in from the same item.
    QTest::newRow("description") << "txtUname" << true << "Bo"
                                 << "B200"
                                 << "Bolt"
                                 << "lt";
}

void TestItemForm::completion() {
    QFETCH(QString, box);
    QFETCH(bool, option);
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, selected);
    desk::gAutoCustSearch = option;
    m_fx->addItem("ABC100", "Anchor");
    m_fx->addItem("B200", "Bolt");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    auto* edit = child<QLineEdit>(form.get(), box.toLatin1());
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(text(form.get(), "txtUid"), number);
    QCOMPARE(text(form.get(), "txtUname"), box == "txtUname" && name.isEmpty() ? typed : name);
    QCOMPARE(edit->selectedText(), selected);
    // Backspace over a number no item has empties the description.
    if (box == "txtUid" && option && !name.isEmpty()) {
        // With C100 still selected, Backspace would remove the whole completion. Clearing the
        // selection and going to the end makes it remove one character, leaving ABC10, which no
        // item has.
        edit->setSelection(0, 0);
        edit->setCursorPosition(int(edit->text().size()));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(text(form.get(), "txtUname"), QString());
    }
}

void TestItemForm::boxesLeft() {
    m_fx->numbering("no_item", 2);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    auto* name = child<QLineEdit>(form.get(), "txtUname");
    auto* cost = child<QLineEdit>(form.get(), "txtCost");
    auto* colnum = child<QLineEdit>(form.get(), "txtColnum");
    auto* longName = child<QLineEdit>(form.get(), "txtUnameLong");
    // The description becomes the long description when that is empty.
    name->setFocus();
    // setText raises no leaving event. The boxes react when the focus moves on, so the focus is
    // first put in a box and then moved to the next.
    name->setText("Washer");
    cost->setFocus();
    // Retried because the effect of a focus change may need the event loop to run.
    QTRY_COMPARE(longName->text(), QString("Washer"));
    // The standard cost becomes the last cost while that is 0.
    cost->setText("3.5");
    colnum->setFocus();
    // Copied as typed, without the two decimals a stored amount is shown with.
    QTRY_COMPARE(text(form.get(), "txtLastCost"), QString("3.5"));
    // A leading zero is dropped when the box is left: 03 becomes 3.
    colnum->setText("03");
    // Serves twice: it makes the column number box lose the focus, and it puts the focus where
    // Enter is pressed next.
    longName->setFocus();
    QTRY_COMPARE(colnum->text(), QString("3"));
    // Enter in the long description goes to Save while it repeats the description.
    QTest::keyClick(longName, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "btnSave"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestItemForm::itemTypeEnablesTheGroupBoxes() {
    m_fx->numbering("no_item", 2);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    click(form.get(), "btnAdd");
    auto* type = itemType(form.get());
    // Type 0 comes between the other two, so the boxes are seen to go off, come back and go off
    // again.
    for (int index : {2, 0, 1}) {
        type->setCurrentIndex(index);
        // setCurrentIndex does not send activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand.
        emit type->activated(index);
        for (const char* b : {"txtStyle", "txtitemrow", "txtItemCol"})
            QCOMPARE(child<QLineEdit>(form.get(), b)->isEnabled(), index == 0);
    }
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestItemForm::matrixEditCopiesTheCommonFields() {
    // The running number gives S the 0 and M the 1, two cells of the one item 7037.
    int seq = 0;
    for (const char* col : {"S", "M"})
        m_fx->addItem("7037", "Shirt", 2, 0, {}, "RED", col, "7037", seq++);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    // M is the second cell on purpose: a reload that went by number alone could land on S.
    form->showItem("7037", "RED", "M");
    QCOMPARE(text(form.get(), "txtItemCol"), QString("M"));
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    QVERIFY(child<QPushButton>(form.get(), "Command5")->isVisible());
    // The reload under the lock keeps the cell.
    QCOMPARE(text(form.get(), "txtItemCol"), QString("M"));
    setText(form.get(), "txtUname", "Polo");
    setText(form.get(), "txtUpcNo", "99");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The description belongs to the whole item, so both cells change. The UPC number belongs to
    // one cell, so only M gets 99.
    QCOMPARE(m_fx->fx.db.count("item", "uname = 'Polo'"), 2);
    QCOMPARE(m_fx->fx.db.count("item", "upcno = '99' AND itemcol = 'M'"), 1);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestItemForm::lookupPickShowsTheCell_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("column");
    QTest::newRow("by number") << 0 << "Item Lookup Standard"
                               << "";
    QTest::newRow("by number, rows and columns") << 0 << "Item Lookup with Item Row & Col"
                                                 << "M";
    QTest::newRow("by description, rows and columns") << 1 << "Item Lookup with Item Row & Col"
                                                      << "M";
    QTest::newRow("third button, by number") << 2 << "Item Lookup Standard"
                                             << "";
}

void TestItemForm::lookupPickShowsTheCell() {
    QFETCH(int, button);
    QFETCH(QString, variant);
    QFETCH(QString, column);
    // One statement makes the wanted variant the default and clears the flag on the others, for
    // the lookups by number and by description alike.
    m_fx->db().execute(
        "UPDATE set_lookup SET defaultflag = CASE WHEN uname = ? THEN 1 ELSE 0 "
        "END WHERE uid IN ('item_lookupbyitemno-001', 'item_lookupbydesc-001')",
        {variant});
    int seq = 0;
    for (const char* col : {"M", "S"})
        m_fx->addItem("7037", "Shirt", 2, 0, {}, "RED", col, "7037", seq++);
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // Copied out while the dialog is open, to be compared after the click has returned.
        header = l.definition().argHeaderPanelText;
        l.Form_Activate();
        l.pick();
    });
    // The button's object name contains its index in brackets, for example btnbrowseUid(0).
    auto* lookupButton =
        child<QPushButton>(form.get(), QStringLiteral("btnbrowseUid(%1)").arg(button).toLatin1());
    // Clicking a disabled button does nothing in Qt, so this check gives a clearer failure than an
    // empty header would.
    QVERIFY(lookupButton->isEnabled());
    lookupButton->click();
    QCOMPARE(header, QString("Select a Item"));
    QCOMPARE(text(form.get(), "txtUid"), QString("7037"));
    // Only the variants with rows and columns name a cell; for the standard ones just the item
    // number is checked.
    if (!column.isEmpty())
        QCOMPARE(text(form.get(), "txtItemCol"), column);
    QVERIFY(form->recordShown());
}

void TestItemForm::sideMenu() {
    m_fx->addItem("A100", "Anchor");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    form->showscreen("A100");
    child<QToolButton>(form.get(), "ribbonMenu")->click();
    QVERIFY(child<QWidget>(form.get(), "menuTab")->isVisible());
    // Measured with the menu already open, so the comparison shows what ribbonIn alone adds.
    const int width = form->width();
    child<QToolButton>(form.get(), "ribbonIn")->click();
    QVERIFY(form->width() > width);
    click(form.get(), "mnuStockStatus");
    QVERIFY(popups::isShown(popups::Kind::StockStatus));
    // Shown again when already open.
    click(form.get(), "mnuStockStatus");
    // Unlike popupButton_Click, which closes an open popup, the menu entry leaves it showing.
    QVERIFY(popups::isShown(popups::Kind::StockStatus));
    click(form.get(), "btnMenuClose");
    QVERIFY(!child<QWidget>(form.get(), "menuTab")->isVisible());
}

void TestItemForm::rightsChecked_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("add");
    QTest::newRow("no view") << 0 << 0;
    QTest::newRow("view, no add") << 1 << 0;
}

void TestItemForm::rightsChecked() {
    QFETCH(int, view);
    QFETCH(int, add);
    // BOB gets the group CLERK, and the userright row for that group carries the rights under
    // test.
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr, edr, vdr) VALUES "
        "('21', 'Item', 'CLERK', ?, ?, 0, 0)",
        {view, add});
    Dialogs::Script script;
    // One refusal is expected in either row: from showScreen without the view right, or from Add
    // without the add right. It is queued before both.
    script.answer(MsgAnswer::Ok);
    auto* screen = qobject_cast<inv_frmitem*>(desk::showScreen("inv_frmitem", nullptr));
    if (!view) {
        QVERIFY(!screen);
        QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
        // Without a screen there is nothing left to click.
        return;
    }
    QVERIFY(screen);
    click(screen, "btnAdd");
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    // The refused Add leaves the form at rest, so it can be closed without cancelling first.
    QCOMPARE(screen->mode(), 0);
    screen->close();
}

void TestItemForm::render() {
    m_fx->addItem("A100", "Anchor bolt, galvanised", 2, 5, "0042", "RED", "S", "A100");
    Dialogs::Script script;
    auto form = openForm<inv_frmitem>();
    form->showItem("A100", "RED", "S");
    // Writes one picture to the fixture's folder, and a second copy to LEDGER_RENDER_DIR when that
    // is set. The pictures are not compared with anything; the test checks that the first can be
    // written. A failed check leaves only this lambda, so the later pictures are still made.
    auto save = [&](const QString& name) {
        const QImage shot = form->grab().toImage();
        QVERIFY(shot.save(m_fx->fx.folder() + "/" + name + ".png"));
        if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
            shot.save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + name + ".png");
    };
    // Indexed by tab number. Tab 1 is not drawn, so its name is empty and only holds the place.
    const char* names[] = {"item_info", "", "item_sales", "item_purchase", "item_years"};
    for (int tab : {0, 2, 3, 4}) {
        form->tabs()->setCurrentIndex(tab);
        save(names[tab]);
    }
    // Back to the first tab, so both menu pictures have the same page behind them.
    form->tabs()->setCurrentIndex(0);
    child<QToolButton>(form.get(), "ribbonMenu")->click();
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    save("item_menu");
    child<QToolButton>(form.get(), "ribbonIn")->click();
    save("item_menu_beside");
}

// Supplies main with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestItemForm)
#include "tst_itemform.moc"
