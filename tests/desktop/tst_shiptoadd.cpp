/*
 * Drives the real ship-to address form through its widgets and handlers and checks what it shows,
 * asks and stores. Every test, or every data row of it, gets its own fixture with customer C1 on
 * file. A test typically sets the numbering method or puts rows into the tables, queues the
 * answers to the message boxes, works the form and then compares its mode, focus, messages and the
 * database. The form's mode runs through it all: 0 shows an address, 1 adds one, 2 edits one. The
 * numbering method decides much of the rest: 0 draws the number at save, 1 draws it at Add, 2 has
 * the user type it.
 */
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "base/Clock.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/Rights.h"
#include "desktop/so/so_frmShiptoAdd.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SpreadGrid.h"

// The ship-to address form: numbering, the register box, the save checks, locks, the caller
// context "LOOKUP", delete, the search and lookup buttons, browsing.
class TestShipToAdd : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by itself. It runs initTestCase once, then init and cleanup
    // around each test or data row; a slot ending in _data only supplies rows to the slot of the
    // same name.
    void initTestCase();
    void init();
    void cleanup();

    void numbering_data();
    void numbering();
    void registerEntry_data();
    void registerEntry();
    void nearListOfSeveralRegisters();
    void saveChecks();
    void unknownCustomer_data();
    void unknownCustomer();
    void storedRecord();
    void tradeShowMark();
    void lockAcrossTwoWorkstations();
    void lookupHandBack_data();
    void lookupHandBack();
    void closingRefusedWhileAdding();
    void deleteNeedsTheFormsOwnRight();
    void viewRightChecked();
    void searchAndCustomerButtons();
    void browse_data();
    void browse();
    void render_data();
    void render();

private:
    // The number doubles as the customer's name, so C2 is listed as C2.
    void addCustomer(const QString& uid) {
        m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES (?, ?)", {uid, uid});
    }
    // Writes the row directly, past the form's checks, so custNo need not be on file: browse uses
    // C3 without adding that customer.
    void addShipTo(const QString& uid, const QString& custNo, const QString& name) {
        m_fx->db().execute(
            "INSERT INTO shipto (uid, custno, shiptoname, city, state) VALUES (?, ?, ?, ?, ?)",
            {uid, custNo, name, "Portland", "OR"});
    }
    // A new address typed into the form in add mode.
    void fill(QWidget* form, const QString& custNo, const QString& name) {
        // Fills the two boxes that a save requires besides the register number, which stays as the
        // numbering method left it.
        setText(form, "txtCustNo", custNo);
        setText(form, "txtShipToName", name);
    }
    // Forms held in a test's local pointers are destroyed when the test returns, before cleanup
    // drops the fixture under them.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestShipToAdd::initTestCase() {
    // A skip raised in initTestCase skips every test of the class, not just this step.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestShipToAdd::init() {
    // Built anew for each data row, so the same register numbers can be inserted again and again.
    m_fx = std::make_unique<MasterFormFixture>();
    addCustomer("C1");
}

void TestShipToAdd::cleanup() {
    // Qt Test calls cleanup after a failed compare too, so a broken test does not hand its fixture
    // to the next one.
    m_fx.reset();
}

void TestShipToAdd::numbering_data() {
    // The counter starts at 7 with six digits. Both drawing methods store 000007 and leave 8; a
    // typed number never touches the counter, which stays at 7.
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("shown");  // the register box after Add
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("saved");          // the register box after Save
    QTest::addColumn<QString>("nextAfterSave");  // the source's counter afterwards
    QTest::newRow("drawn at save") << 0 << "Auto No." << true << "000007"
                                   << "8";
    QTest::newRow("drawn at Add") << 1 << "000007" << false << "000007"
                                  << "8";
    QTest::newRow("typed") << 2 << "" << false << "R1"
                           << "7";
}

void TestShipToAdd::numbering() {
    QFETCH(int, method);
    QFETCH(QString, shown);
    QFETCH(bool, locked);
    QFETCH(QString, saved);
    QFETCH(QString, nextAfterSave);
    m_fx->numbering("no_shipto", method, "", 6, 7);
    // Declared before the form and so destroyed after it, which keeps the script in place while
    // the form goes away.
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    QCOMPARE(key->text(), shown);
    QCOMPARE(key->isReadOnly(), locked);
    // The focus goes to the first box the user has to fill: the register box if it came up empty,
    // otherwise the customer number.
    QCOMPARE(QApplication::focusWidget(), shown.isEmpty()
                                              ? static_cast<QWidget*>(key)
                                              : child<QWidget>(form.get(), "txtCustNo"));
    // True for the typed row only, as the other two methods put a text in the box at Add.
    if (shown.isEmpty()) {
        // A typed number is required, then taken upper case.
        script.answer(MsgAnswer::Ok);
        // The other required boxes are filled first, so the missing register number is the one
        // thing the save can refuse.
        fill(form.get(), "C1", "Main Dock");
        click(form.get(), "btnSave");
        QCOMPARE(script.messages(), QStringList{"Ship To Register No is required ! "});
        QCOMPARE(script.calls(Dialogs::CallKind::Message).last().icon, MsgIcon::Warning);
        setText(form.get(), "txtUid", "r1");
    }
    fill(form.get(), "C1", "Main Dock");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(key->text(), saved);
    QVERIFY(form->recordShown());
    // The name is part of the condition, so the row must have been written by this save and under
    // the number now shown.
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = ? AND shiptoname = 'Main Dock'", {saved}), 1);
    // The text shown in place of a number must be replaced by the drawn number before the row is
    // written.
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = 'Auto No.'"), 0);
    QCOMPARE(m_fx->fx.db.nextNumber("no_shipto"), nextAfterSave);

    // Cancel gives a drawn number back while it is the last one drawn; nothing else.
    click(form.get(), "btnAdd");
    click(form.get(), "btnCancel");
    // With the number drawn at Add, the second Add takes 000008 and Cancel puts the counter back
    // to 8. The other methods have drawn nothing by then, so their counter simply stays.
    QCOMPARE(m_fx->fx.db.nextNumber("no_shipto"), nextAfterSave);
    QCOMPARE(form->mode(), 0);
    QVERIFY(!form->recordShown());
    // Zero means that every queued answer was used, so no expected box failed to appear.
    QCOMPARE(script.pending(), 0);
}

void TestShipToAdd::registerEntry_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");    // the register box afterwards
    QTest::addColumn<QString>("message");  // the one box, if any
    QTest::addColumn<int>("mode");
    QTest::newRow("exact") << 1 << "000012"
                           << "000012"
                           << "" << 0;
    // Of the stored registers only 000012 ends in 12, so the address is shown at once without a
    // list.
    QTest::newRow("last digits under a six-digit source") << 1 << "12"
                                                          << "000012"
                                                          << "" << 0;
    QTest::newRow("upper case as typed") << 2 << "b7"
                                         << "B7"
                                         << "" << 0;
    // A numbered source cannot take a number from the user, so the box is cleared and the form
    // stays in show mode.
    QTest::newRow("numbered, not found") << 1 << "99"
                                         << ""
                                         << "Ship To Register No. : 99 not found! " << 0;
    // With typed numbers an unknown entry may be a new address: answering Yes starts add mode and
    // keeps the entry as its number.
    QTest::newRow("typed numbers: add offered")
        << 2 << "NEW1"
        << "NEW1"
        << "Ship To Register No. : NEW1 not found! Do you want to add ?" << 1;
    // An apostrophe would end a quoted SQL text early, so this row finds its address only if the
    // lookup passes the entry on properly.
    QTest::newRow("apostrophe") << 2 << "O'HARE"
                                << "O'HARE"
                                << "" << 0;
}

void TestShipToAdd::registerEntry() {
    QFETCH(int, method);
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(int, mode);
    // The counter stands at 20, past the stored 000012 and 000013.
    m_fx->numbering("no_shipto", method, "", method == 2 ? 0 : 6, 20);
    addShipTo("000012", "C1", "Dock");
    addShipTo("000013", "C1", "Yard");
    addShipTo("B7", "C1", "Seven");
    addShipTo("O'HARE", "C1", "Airport");
    Dialogs::Script script;
    // The expected mode also picks the answer: add mode is reached only by a Yes to the question,
    // while the plain not-found message has just an Ok.
    if (!message.isEmpty())
        script.answer(mode == 1 ? MsgAnswer::Yes : MsgAnswer::Ok);
    auto form = openForm<so_frmShiptoAdd>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    key->setFocus();
    QTest::keyClicks(key, entry);
    // Called directly, so the lookup does not depend on the focus really moving in the test
    // window.
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(key->text(), shown);
    QCOMPARE(form->mode(), mode);
    // A cleared box means nothing was found, and in add mode the number in the box has no stored
    // address yet; neither counts as a shown record.
    QCOMPARE(form->recordShown(), mode == 0 && !shown.isEmpty());
    if (form->recordShown()) {
        QVERIFY(child<QPushButton>(form.get(), "btnEdit")->isEnabled());
        QVERIFY(!text(form.get(), "txtShipToName").isEmpty());
        // The box remembers nothing: leaving it again reads the address again.
        m_fx->db().execute("UPDATE shipto SET shiptoname = 'Renamed' WHERE uid = ?", {shown});
        form->txtUid_LostFocus();
        QCOMPARE(text(form.get(), "txtShipToName"), QString("Renamed"));
    }
    // A form that is still adding refuses to close and puts up a message, so the add is ended
    // first.
    if (mode == 1)
        click(form.get(), "btnCancel");
}

// When several registers end in the typed digits the form cannot choose, so it opens a list. The
// first visit leaves the list without a pick, the second picks from it.
void TestShipToAdd::nearListOfSeveralRegisters() {
    m_fx->numbering("no_shipto", 1, "", 6, 20);
    addShipTo("000012", "C1", "Dock");
    addShipTo("A000012", "C1", "Annex");
    addShipTo("000013", "C1", "Yard");
    Dialogs::Script script;
    QStringList listed;
    QString header;
    // The handler runs while the lookup is open, inside the LostFocus call below. It fills listed
    // and header by reference, so both are ready once that call returns.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        // Grid rows count from 1 and getText takes the column before the row; columns 1 and 3 hold
        // the register number and the name.
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r) + "|" + l.grid()->getText(3, r);
    });
    auto form = openForm<so_frmShiptoAdd>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    key->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a Ship To Address"));
    // Only the registers that end in the digits.
    QCOMPARE(listed, (QStringList{"000012|Dock", "A000012|Annex"}));
    // Leaving the list without a pick clears the box, so the unresolved 12 does not stay behind as
    // if it were a register.
    QVERIFY(!form->recordShown());
    QCOMPARE(key->text(), QString());

    script.onForm("mm_lookup", [](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        // Column 1, row 2: the second line of the list, A000012 Annex.
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    key->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(key->text(), QString("A000012"));
    QCOMPARE(text(form.get(), "txtShipToName"), QString("Annex"));
    QVERIFY(form->recordShown());
}

// Walks one new address through the refusals in the order the save makes them: customer number,
// name, then a register number already in use. Each refusal leaves the form in add mode, so the
// same entry is repaired step by step and saved at the end.
void TestShipToAdd::saveChecks() {
    m_fx->numbering("no_shipto", 2);
    addShipTo("R1", "C1", "Dock");
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "r2");
    struct Step {
        const char* box;
        const char* value;
        const char* message;
    };
    // Each required box in turn, with the focus put on it.
    for (const Step& s : {Step{"txtCustNo", "C1", "Customer No is required ! "},
                          Step{"txtShipToName", "Annex", "Ship To Name is required ! "}}) {
        // Empties the log so that the compare below sees this round's message only.
        script.clearLog();
        script.answer(MsgAnswer::Ok);
        click(form.get(), "btnSave");
        QCOMPARE(script.messages(), QStringList{s.message});
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), s.box));
        // Filling the refused box lets the next save get one check further.
        setText(form.get(), s.box, s.value);
    }
    // An existing register number, in any case.
    setText(form.get(), "txtUid", "r1 ");
    script.clearLog();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    // The typed "r1 " appears as R1 in the message: blanks are cut and letters raised before the
    // number is compared with those on file.
    QCOMPARE(script.messages(),
             QStringList{"Register No : 'R1' already exist! Enter a different Register No.!"});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtUid"));

    // Only the number has to change; the customer and name typed earlier are still in their boxes
    // and are saved with it.
    setText(form.get(), "txtUid", "r2");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = 'R2' AND custno = 'C1'"), 1);
    QCOMPARE(script.pending(), 0);
}

void TestShipToAdd::unknownCustomer_data() {
    QTest::addColumn<bool>("saveAnyway");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// A customer number that is not on file brings a question, not a refusal: Yes stores the address
// under it, No returns to the entry with the focus on the customer box.
void TestShipToAdd::unknownCustomer() {
    QFETCH(bool, saveAnyway);
    m_fx->numbering("no_shipto", 2);
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "R5");
    fill(form.get(), " x9 ", "Somewhere");
    script.answer(saveAnyway ? MsgAnswer::Yes : MsgAnswer::No);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"Customer No : 'X9' not found! Do you want to save anyway ?"});
    // No is the default, so pressing Enter without reading does not save.
    QCOMPARE(script.calls(Dialogs::CallKind::Message).last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(script.calls(Dialogs::CallKind::Message).last().icon, MsgIcon::Question);
    // The typed " x9 " has become X9 in the box as well as in the question and the stored row, so
    // all three agree.
    QCOMPARE(text(form.get(), "txtCustNo"), QString("X9"));
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = 'R5' AND custno = 'X9'"), saveAnyway ? 1 : 0);
    QCOMPARE(form->mode(), saveAnyway ? 0 : 1);
    if (!saveAnyway) {
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
        click(form.get(), "btnCancel");
    }
}

void TestShipToAdd::storedRecord() {
    m_fx->numbering("no_shipto", 2);
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    click(form.get(), "btnAdd");
    // The register, customer and state are typed in lower case on purpose, to show which boxes
    // raise their letters; the names and addresses keep their case.
    const std::pair<const char*, const char*> typed[] = {{"txtUid", "r9"},
                                                         {"txtCustNo", "c1"},
                                                         {"txtShipToName", "North Dock"},
                                                         {"txtLocationID", "Store 12"},
                                                         {"txtShipToAddress1", "1 Pier Rd"},
                                                         {"txtShipToAddress2", "Gate B"},
                                                         {"txtShipToCity", "Astoria"},
                                                         {"txtShipToState", "or"},
                                                         {"txtShipToZip", "97103"},
                                                         {"txtShipToContact", "Lee"},
                                                         {"txtShipToTel", "503-555-0101"},
                                                         {"txtShipToFax", "503-555-0102"}};
    for (const auto& [box, value] : typed)
        setText(form.get(), box, value);
    // Upper case once the box is left.
    QCOMPARE(text(form.get(), "txtShipToState"), QString("OR"));
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // Read straight from the table, so a value that merely looks right in the form does not pass.
    const Recordset row = m_fx->db().query("SELECT * FROM shipto WHERE uid = 'R9'");
    QVERIFY(!row.eof());
    QCOMPARE(row.text(u"custno"), QString("C1"));
    QCOMPARE(row.text(u"storename"), QString("Store 12"));
    QCOMPARE(row.text(u"address2"), QString("Gate B"));
    QCOMPARE(row.text(u"state"), QString("OR"));
    QCOMPARE(row.text(u"contact"), QString("Lee"));
    QCOMPARE(row.text(u"fax"), QString("503-555-0102"));
    // Changed by the signed-on user, today.
    QCOMPARE(row.text(u"userid"), QString("BOB"));
    QCOMPARE(row.text(u"lastmodified"), Module1::formatDateText(Clock::today()));
    // No box was filled for the country, and it has to stay null rather than become an empty text.
    QVERIFY(row.isNull(u"country"));
    QVERIFY(!row.toBool(u"addedinshow"));

    // Shown again, every box in its place; boxes take what the record holds.
    form->clearscreen();
    // The boxes were emptied just before, so whatever they show now was read from the record.
    form->showscreen("R9");
    // Both sides are raised to upper case because some boxes changed their letters and others did
    // not: c1 comes back as C1, North Dock as typed.
    for (const auto& [box, value] : typed)
        QCOMPARE(text(form.get(), box).toUpper(), QString(value).toUpper());
    QCOMPARE(child<QLineEdit>(form.get(), "txtShipToContact")->maxLength(), 20);
    QCOMPARE(child<QLineEdit>(form.get(), "txtShipToTel")->maxLength(), 15);
    QCOMPARE(child<QLineEdit>(form.get(), "txtUid")->maxLength(), 10);

    // Not on file.
    script.answer(MsgAnswer::Ok);
    form->showscreen("R404");
    QCOMPARE(script.messages(), QStringList{"Register No: R404 not found!"});
    // The failed read also takes R9 off the screen, so its data cannot be mistaken for R404.
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtShipToName"), QString());
}

void TestShipToAdd::tradeShowMark() {
    m_fx->numbering("no_shipto", 2);
    // A program-wide flag, not a setting of the form; the save marks the new address while it is
    // on.
    desk::gTradeShowMode = true;
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "T1");
    fill(form.get(), "C1", "Show Booth");
    click(form.get(), "btnSave");
    // Switched off before the compare, because a failing QCOMPARE returns at once and would leave
    // the flag on for the tests that follow.
    desk::gTradeShowMode = false;
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = 'T1' AND addedinshow = 1"), 1);
}

// One process plays both workstations: login changes the current machine and user for both forms
// alike, so each switch must come before the click it is meant for.
void TestShipToAdd::lockAcrossTwoWorkstations() {
    addShipTo("000001", "C1", "Dock");
    Dialogs::Script script;
    auto first = openForm<so_frmShiptoAdd>();
    auto second = openForm<so_frmShiptoAdd>();
    m_fx->login("PC2", "ANN");
    first->showscreen("000001");
    click(first.get(), "btnEdit");
    QCOMPARE(first->mode(), 2);
    // The register box is disabled while editing, so the number that the lock was taken for cannot
    // be changed under it.
    QVERIFY(!child<QLineEdit>(first.get(), "txtUid")->isEnabled());

    m_fx->login("PC1", "BOB");
    // Looking at a locked address is allowed; only Edit is refused, and the form stays in show
    // mode.
    second->showscreen("000001");
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnEdit");
    QCOMPARE(script.messages().last(),
             QString("Ship To Address: '000001' is being used in the Ship To Address Maintenance "
                     "by User 'ANN' on Machine : 'PC2'"));
    QCOMPARE(second->mode(), 0);

    // A lock taken over meanwhile refuses the save: nobody overwrites another's work.
    m_fx->login("PC2", "ANN");
    setText(first.get(), "txtShipToName", "Dock Two");
    // Needs no condition, as the lock taken by the first form is the only one in the table.
    m_fx->db().execute("UPDATE locktable SET computername = 'PC9', username = 'ZED'");
    script.answer(MsgAnswer::Ok);
    click(first.get(), "btnSave");
    // The refused save stays in edit mode with the typed name kept, which is why the same change
    // can be saved further down once the lock is restored.
    QCOMPARE(first->mode(), 2);
    QVERIFY(script.messages().last().contains("'ZED'"));
    // The stored name is still Dock, so the refusal came before anything was written.
    QCOMPARE(m_fx->fx.db.count("shipto", "shiptoname = 'Dock'"), 1);
    m_fx->db().execute("UPDATE locktable SET computername = 'PC2', username = 'ANN'");
    script.clearLog();

    // The save releases the lock with the change.
    click(first.get(), "btnSave");
    QCOMPARE(first->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);

    m_fx->login("PC1", "BOB");
    click(second.get(), "btnEdit");
    QCOMPARE(second->mode(), 2);
    // This form last read the address as Dock. Edit reads it again, so the user starts from the
    // other workstation's change and does not write the old name back.
    QCOMPARE(text(second.get(), "txtShipToName"), QString("Dock Two"));
    // Cancel asks nothing and releases the lock.
    click(second.get(), "btnCancel");
    QCOMPARE(second->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QCOMPARE(script.pending(), 0);
    QVERIFY(script.messages().isEmpty());
}

void TestShipToAdd::lookupHandBack_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("focus");
    // The customer number is already filled in, so the focus skips it and lands on the name, or on
    // the register box if the number has to be typed.
    QTest::newRow("saved, drawn at save") << 0 << true << "txtShipToName";
    QTest::newRow("saved, typed number") << 2 << true << "txtUid";
    QTest::newRow("cancelled") << 1 << false << "txtShipToName";
}

void TestShipToAdd::lookupHandBack() {
    QFETCH(int, method);
    QFETCH(bool, save);
    QFETCH(QString, focus);
    m_fx->numbering("no_shipto", method, "", 6, 31);
    Dialogs::Script script;
    // As a document's new ship-to button opens it.
    desk::gDialogText.clear();
    // The form hands its result back through these two globals, so both are cleared first; a
    // leftover number would look like a result.
    desk::gDialogOK = false;
    // The form closes and deletes itself after handing back, and a QPointer turns null when that
    // happens.
    QPointer<QWidget> screen = desk::showScreen("so_frmShiptoAdd", nullptr);
    QVERIFY(screen);
    auto* form = qobject_cast<so_frmShiptoAdd*>(screen.data());
    // Has to be set before Form_Activate, which finds it and goes straight into add mode without a
    // click on Add.
    form->setProperty("LinkTopic", QStringLiteral("LOOKUP"));
    setText(form, "txtCustNo", "C1");
    form->activateWindow();
    form->Form_Activate();
    QCOMPARE(form->mode(), 1);
    // The customer number was entered before the form was activated and must survive the change
    // into add mode.
    QCOMPARE(text(form, "txtCustNo"), QString("C1"));
    // Retried for a while, since the focus may settle only after pending events have run.
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(form, qPrintable(focus)));
    if (method == 2)
        setText(form, "txtUid", "NEW");
    setText(form, "txtShipToName", "Loading Bay");
    click(form, save ? "btnSave" : "btnCancel");
    // Six digits and a counter at 31 give 000031. The cancelled row uses the same number to show
    // that nothing was stored under it.
    const QString number = method == 2 ? "NEW" : "000031";
    QCOMPARE(desk::gDialogOK, save);
    QCOMPARE(desk::gDialogText, save ? number : QString());
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = ?", {number}), save ? 1 : 0);
    // The deletion may come later through the event loop, hence the wait. The plain form pointer
    // dangles from here on and must not be used.
    QTRY_VERIFY(!screen);
    QCOMPARE(script.messages().size(), 0);
}

void TestShipToAdd::closingRefusedWhileAdding() {
    m_fx->numbering("no_shipto", 2);
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    click(form.get(), "btnAdd");
    script.answer(MsgAnswer::Ok);
    // close() returns false when the form refuses, so the window stays open and the focus is put
    // on the button that resolves it.
    QVERIFY(!form->close());
    QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "btnCancel"));
    click(form.get(), "btnCancel");
    QVERIFY(form->close());
}

void TestShipToAdd::deleteNeedsTheFormsOwnRight() {
    addShipTo("000001", "C1", "Dock");
    addShipTo("000002", "C1", "Yard");
    // The purchase debit memo screen's view right (37) decides nothing here.
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // Right 18 belongs to this form and lacks only vdr, the delete right; 37 holds all four. The
    // refusal below therefore proves that 18 is the one consulted.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr, edr, vdr) VALUES "
        "('18', 'Shipping Address', 'CLERK', 1, 1, 1, 0), ('37', 'Debit Memo', 'CLERK', 1, 1, "
        "1, 1)");
    // Called once the rows are in the table, so the cache is loaded from them.
    Module1::loadRightCache("BOB");
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    form->showscreen("000001");
    // Answers are used in the order they are queued: Yes to the question, then Ok to the refusal.
    // The right is thus checked only after the user has confirmed.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(refusalsCut(script.messages()), (QStringList{"Delete Current Ship To Name Info ?",
                                                          "Access Denied! Need Permission!"}));
    QCOMPARE(script.log().first().title, QString("Confirm Delete"));
    QCOMPARE(script.log().first().defaultAnswer, MsgAnswer::No);
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = '000001'"), 1);

    // With the form's own delete right the row goes, and only that row.
    m_fx->db().execute("UPDATE userright SET vdr = 1 WHERE uid = '18'");
    script.clearLog();
    script.answer(MsgAnswer::Yes);
    // The changed right already counts at this click, with no call to loadRightCache in between.
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = '000001'"), 0);
    QCOMPARE(m_fx->fx.db.count("shipto", "uid = '000002'"), 1);
    // The deleted address also leaves the screen, and the form is back in show mode with the focus
    // on Add.
    QVERIFY(!form->recordShown());
    QCOMPARE(form->mode(), 0);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "btnAdd"));
}

void TestShipToAdd::viewRightChecked() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    // A refused form is never created for the caller: showScreen returns null after the message.
    QVERIFY(!desk::showScreen("so_frmShiptoAdd", nullptr));
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    // The view right alone is enough to open the form; the other rights are not set here.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr) VALUES ('18', 'Ship To', 'CLERK', 1)");
    QVERIFY(desk::showScreen("so_frmShiptoAdd", nullptr));
}

void TestShipToAdd::searchAndCustomerButtons() {
    m_fx->numbering("no_shipto", 2);
    addCustomer("C2");
    addShipTo("S1", "C2", "Smelter Yard");
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    auto* search = child<QPushButton>(form.get(), "btnSelectCustomer");
    QCOMPARE(search->text(), QString("Ship To Sea&rch .."));
    QVERIFY(!child<QPushButton>(form.get(), "btnList")->isVisible());
    // A pick is shown through the register box.
    script.onForm("ar_frmShipToSearch", [](QDialog& d) {
        auto* box = child<QLineEdit>(&d, "Text1");
        // Part of the name in lower case is enough to find Smelter Yard.
        box->setText("smel");
        QTest::keyClick(box, Qt::Key_Return);
        // Called by name through Qt's meta-object system, so the test can work the search form as
        // a plain QDialog.
        QMetaObject::invokeMethod(&d, "madeselect");
    });
    click(form.get(), "btnSelectCustomer");
    QCOMPARE(text(form.get(), "txtUid"), QString("S1"));
    QCOMPARE(text(form.get(), "txtShipToName"), QString("Smelter Yard"));
    // Nothing picked: the register box takes the focus.
    script.onForm("ar_frmShipToSearch", [](QDialog& d) { d.reject(); });
    click(form.get(), "btnSelectCustomer");
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtUid"));

    // The customer lookup works while adding; the search does not.
    click(form.get(), "btnAdd");
    // A search pick would replace the address on screen, so the button is off while a new one is
    // being typed and comes back after Cancel.
    QVERIFY(!search->isEnabled());
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        // The second row is C2, as C1 and C2 are the only customers on file.
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    click(form.get(), "btnbrowseUid(0)");
    QVERIFY(!header.isEmpty());
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C2"));
    // Leaving the lookup without a pick keeps the customer number already chosen and returns the
    // focus to its box.
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    click(form.get(), "btnbrowseUid(0)");
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C2"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
    click(form.get(), "btnCancel");
    QVERIFY(search->isEnabled());
}

void TestShipToAdd::browse_data() {
    QTest::addColumn<int>("option");  // -1: the key the form starts with
    QTest::addColumn<QStringList>("order");
    // Registers by customer, then within a customer by register; by name, then register.
    QTest::newRow("Cust No") << -1 << QStringList{"R3", "R1", "R4", "R2"};
    QTest::newRow("Customer No.") << 0 << QStringList{"R3", "R1", "R4", "R2"};
    QTest::newRow("Ship To Name") << 1 << QStringList{"R4", "R1", "R2", "R3"};
}

void TestShipToAdd::browse() {
    QFETCH(int, option);
    QFETCH(QStringList, order);
    // The rows are chosen so that neither sort order equals the order of the register numbers, and
    // each order has a tie that the register must settle.
    addShipTo("R1", "C2", "Beta");
    addShipTo("R2", "C3", "Beta");
    addShipTo("R3", "C1", "Gamma");
    addShipTo("R4", "C2", "Alpha");
    // A customer's first address has no register number and is no register.
    m_fx->db().execute("INSERT INTO shipto (custno, shiptoname) VALUES ('C0', 'Aaa')");
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    auto* label = child<QLabel>(form.get(), "lblBrowseBy");
    QCOMPARE(label->text(), QString("Cust No"));
    // With -1 the option box is never opened, so the form browses by the key it starts with.
    if (option >= 0) {
        QStringList offered;
        // The handler runs inside btnBrowseBy_Click: it notes both captions, clicks the wanted
        // option and confirms.
        script.onForm("mm_BrowseOption", [&](QDialog& d) {
            for (int i = 0; i < 2; ++i)
                offered << child<QRadioButton>(&d, qPrintable(QString("browseOption_%1").arg(i)))
                               ->text();
            child<QRadioButton>(&d, qPrintable(QString("browseOption_%1").arg(option)))->click();
            click(&d, "btnOK");
        });
        form->btnBrowseBy_Click();
        QCOMPARE(offered,
                 (QStringList{"Customer No. [Customer No]", "Ship To Name [Ship To Name]"}));
        QCOMPARE(label->text(), option == 0 ? QString("Customer No.") : QString("Ship To Name"));
    }
    QStringList seen;
    // Arrow 0 goes to the first address, 1 back, 2 on and 3 to the last. The address without a
    // register would come first in both orders, C0 before C1 and Aaa before Alpha, so reaching the
    // right first register shows that it is left out.
    form->btnarrow_Click(0);
    seen << text(form.get(), "txtUid");
    // Starts at 1 because the first address has already been noted.
    for (int i = 1; i < order.size(); ++i) {
        form->btnarrow_Click(2);
        seen << text(form.get(), "txtUid");
    }
    QCOMPARE(seen, order);
    form->btnarrow_Click(2);  // beyond the last: a beep, the address stays
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(text(form.get(), "txtUid"), order.last());
    form->btnarrow_Click(1);
    // One step back from the end, for example R4 when browsing by customer; the failed step before
    // it has not moved the position.
    QCOMPARE(text(form.get(), "txtUid"), order[order.size() - 2]);
    form->btnarrow_Click(3);
    QCOMPARE(text(form.get(), "txtUid"), order.last());
}

void TestShipToAdd::render_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("show") << 0;
    QTest::newRow("add") << 1;
    QTest::newRow("edit") << 2;
}

void TestShipToAdd::render() {
    QFETCH(int, mode);
    // The number is drawn at save, so the picture of add mode shows the text Auto No. in the
    // register box.
    m_fx->numbering("no_shipto", 0);
    // Long values in nearly every box, so that the pictures show how well the texts fit.
    m_fx->db().execute(
        "INSERT INTO shipto (uid, custno, shiptoname, storename, address1, address2, city, "
        "state, zip, contact, tel, fax) VALUES ('000123', 'C1', 'Harbor Freight Receiving', "
        "'Store 12', '1200 Waterfront Parkway', 'Dock Gate B', 'Portland', 'OR', '97201-1234', "
        "'Lee Anders', '503-555-0101', '503-555-0102')");
    Dialogs::Script script;
    auto form = openForm<so_frmShiptoAdd>();
    if (mode == 1) {
        click(form.get(), "btnAdd");
    } else {
        form->showscreen("000123");
        if (mode == 2)
            click(form.get(), "btnEdit");
        else
            child<QToolButton>(form.get(), "ribbonBrowse")->click();
    }
    const QString name = QString("so_frmShiptoAdd-%1.png").arg(QTest::currentDataTag());
    // Checks that the form can be painted and the picture written; the picture itself is not
    // compared with anything.
    QVERIFY(form->grab().save(m_fx->fx.folder() + "/" + name));
    // Setting this variable keeps a copy outside the fixture's folder for looking at by eye.
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        form->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + name);
    // Ends the add or edit before the form is destroyed; in edit mode this also releases the lock.
    if (mode != 0)
        click(form.get(), "btnCancel");
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TestShipToAdd)
#include "tst_shiptoadd.moc"
