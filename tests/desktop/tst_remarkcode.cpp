/*
 * Drives the remark code form the way a user would, clicking buttons by object name, and compares
 * the boxes, the form's mode and the rows of soremark with what is expected. The mode is 0 while
 * browsing, 1 while adding and 2 while editing. Message boxes and lookup dialogs come up in the
 * middle of a click or a focus loss, so their answers and handlers go to the Dialogs::Script
 * before the step that raises them. Numbering and user rights are likewise set ahead of the step
 * that depends on them.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "common/lookup/mm_lookup.h"
#include "desktop/so/so_frmRemarkCode.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SpreadGrid.h"

// The remark code form: codes and numbering, the code box and its list, the multi-line
// description, locks, delete, the caller context "LOOKUP" and the view right of every opener.
class TestRemarkCode : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codes_data();
    void codes();
    void duplicateCode();
    void codeEntry_data();
    void codeEntry();
    void severalCompletionsListEveryCode();
    void listCommand();
    void description();
    void browseByDescription();
    void lockAndCancel();
    void deleteNeedsTheVoidRight();
    void lookupHandBack();
    void viewRightOfEveryOpener_data();
    void viewRightOfEveryOpener();
    void render_data();
    void render();

private:
    // Writes the row past the form, so none of the form's upper-casing, numbering or line-end
    // conversion applies: pass the code and text exactly as the table should hold them.
    void addRemark(const QString& uid, const QString& text) {
        m_fx->db().execute("INSERT INTO soremark (uid, uname) VALUES (?, ?)", {uid, text});
    }
    // Overloads the test slot of the same name. This one is no slot, so the test runner does not
    // call it.
    QPlainTextEdit* description(QWidget* form) { return child<QPlainTextEdit>(form, "txtUname"); }
    // Made anew before every test function and every data row, which is why tests may count all of
    // soremark and expect exact totals.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestRemarkCode::initTestCase() {
    // A skip raised here skips every test of the class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestRemarkCode::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

void TestRemarkCode::cleanup() {
    // Forms held by a test's local pointers are already destroyed when this runs, so the fixture
    // outlives them.
    m_fx.reset();
}

void TestRemarkCode::codes_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("typed");  // into the code box after Add
    QTest::addColumn<QString>("stored");
    QTest::newRow("drawn at save") << 0 << ""
                                   << "R0042";
    QTest::newRow("drawn at Add") << 1 << ""
                                  << "R0042";
    // The trailing blank and the lower case are both deliberate: "abc " has to be stored as "ABC".
    QTest::newRow("typed in lower case") << 2 << "abc "
                                         << "ABC";
}

void TestRemarkCode::codes() {
    QFETCH(int, method);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Prefix "R", four digits and next number 42 give "R0042". The method says when the code
    // comes: 0 at save, 1 at Add, 2 typed by the user.
    m_fx->numbering("no_remark", method, "R", 4, 42);
    Dialogs::Script script;
    auto form = openForm<so_frmRemarkCode>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    click(form.get(), "btnAdd");
    // With method 0 no number is drawn yet, so the box holds a placeholder; with method 1 it
    // already holds "R0042"; with method 2 it waits empty for the user.
    QCOMPARE(key->text(), method == 0 ? QString("Auto No.") : method == 1 ? stored : QString());
    QCOMPARE(key->isReadOnly(), method == 0);
    // The cursor goes where typing is needed first: the code box when codes are typed, otherwise
    // the description.
    QCOMPARE(QApplication::focusWidget(),
             method == 2 ? static_cast<QWidget*>(key) : description(form.get()));
    if (!typed.isEmpty()) {
        key->setText(typed);
        QCOMPARE(key->maxLength(), 10);
    }
    // The description may stay empty.
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(key->text(), stored);
    QCOMPARE(m_fx->fx.db.count("soremark", "uid = ?", {stored}), 1);
    // The placeholder is ordinary text in the code box, so this makes sure the save replaced it
    // rather than storing it as a code.
    QCOMPARE(m_fx->fx.db.count("soremark", "uid = 'Auto No.'"), 0);
    QCOMPARE(m_fx->fx.db.count("soremark"), 1);
    QCOMPARE(script.messages().size(), 0);
}

void TestRemarkCode::duplicateCode() {
    m_fx->numbering("no_remark", 2);
    addRemark("ABC", "First");
    Dialogs::Script script;
    auto form = openForm<so_frmRemarkCode>();
    click(form.get(), "btnAdd");
    script.answer(MsgAnswer::Ok);
    // Nothing was typed, so the save is refused and the form stays in add mode; the next attempt
    // continues the same entry.
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"Remark Code is required ! "});
    setText(form.get(), "txtUid", "abc");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    // "abc" was typed but the message quotes 'ABC', so the code is folded to upper case before it
    // is compared with the stored ones.
    QCOMPARE(script.messages().last(),
             QString("Remark Code : 'ABC' already exist! Enter a different Remark Code.!"));
    QCOMPARE(script.calls(Dialogs::CallKind::Message).last().icon, MsgIcon::Information);
    QCOMPARE(form->mode(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtUid"));
    QCOMPARE(m_fx->fx.db.count("soremark"), 1);
    click(form.get(), "btnCancel");
}

void TestRemarkCode::codeEntry_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("mode");
    // "5" is completed to the one stored code that ends in it; "0006" does not, so no list is
    // needed.
    QTest::newRow("last digits under a four-digit source") << 1 << "5"
                                                           << "0005"
                                                           << "" << 0;
    QTest::newRow("exact") << 1 << "0006"
                           << "0006"
                           << "" << 0;
    // No stored code ends in 77, so the box is emptied and the form keeps browsing. The blank at
    // the end of the message is part of the compared text.
    QTest::newRow("numbered, not found") << 1 << "77"
                                         << ""
                                         << "Remark Code : 77 not found! " << 0;
    // When users type their own codes an unknown one may be new. Answering Yes moves the form to
    // add mode with the upper-cased code kept in the box.
    QTest::newRow("typed codes: add offered")
        << 2 << "thx"
        << "THX"
        << "Remark Code : THX not found! Do you want to add ?" << 1;
}

void TestRemarkCode::codeEntry() {
    QFETCH(int, method);
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(int, mode);
    m_fx->numbering("no_remark", method, "", method == 2 ? 0 : 4, 9);
    addRemark("0005", "Five");
    addRemark("0006", "Six");
    Dialogs::Script script;
    if (!message.isEmpty())
        script.answer(mode == 1 ? MsgAnswer::Yes : MsgAnswer::Ok);
    auto form = openForm<so_frmRemarkCode>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    key->setFocus();
    QTest::keyClicks(key, entry);
    // Called directly, so the lookup does not depend on the window system really moving the focus.
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(key->text(), shown);
    QCOMPARE(form->mode(), mode);
    // A code left in the box while browsing must belong to a loaded record, which the filled
    // description shows.
    if (mode == 0 && !shown.isEmpty())
        QVERIFY(!description(form.get())->toPlainText().isEmpty());
    if (mode == 1)
        click(form.get(), "btnCancel");
}

// "5" ends both "0005" and "A0005", so the form cannot choose and opens the lookup. The list also
// holds "DOCK", which does not match: it shows all codes, not just the candidates.
void TestRemarkCode::severalCompletionsListEveryCode() {
    m_fx->numbering("no_remark", 1, "", 4, 9);
    addRemark("0005", "Five");
    addRemark("A0005", "Letter five");
    addRemark("DOCK", "Back dock");
    Dialogs::Script script;
    QStringList listed;
    QString header;
    bool showAll = true;
    // Runs while the lookup is open inside txtUid_LostFocus. What it sees is copied into locals
    // and compared after the dialog has closed.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        showAll = child<QWidget>(&d, "btnShowAll")->isEnabled();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        // Column first, then row, both counted from 1: this is the second row, "A0005".
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    auto form = openForm<so_frmRemarkCode>();
    child<QLineEdit>(form.get(), "txtUid")->setText("5");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a remark"));
    QCOMPARE(listed, (QStringList{"0005", "A0005", "DOCK"}));
    QVERIFY(!showAll);
    QCOMPARE(text(form.get(), "txtUid"), QString("A0005"));
    QCOMPARE(description(form.get())->toPlainText(), QString("Letter five"));

    // No pick: the screen is cleared.
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    // The screen still shows A0005 from the pick above, so the checks below prove that giving up
    // the lookup removes the old record as well as the typed text.
    child<QLineEdit>(form.get(), "txtUid")->setText("5");
    form->txtUid_LostFocus();
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtUid"), QString());
}

void TestRemarkCode::listCommand() {
    addRemark("CALL", "Call first");
    addRemark("DOCK", "Back dock");
    Dialogs::Script script;
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    auto form = openForm<so_frmRemarkCode>();
    auto* list = child<QPushButton>(form.get(), "btnList");
    QCOMPARE(list->text(), QString("&List RemarkCode .."));
    click(form.get(), "btnList");
    // The capital R differs from the heading used when a typed code has several completions; the
    // two ways into the lookup have their own headings.
    QCOMPARE(header, QString("Select a Remark"));
    QCOMPARE(text(form.get(), "txtUid"), QString("DOCK"));
    // The list is for the browse state only.
    m_fx->numbering("no_remark", 2);
    click(form.get(), "btnAdd");
    QVERIFY(!list->isEnabled());
    click(form.get(), "btnCancel");
    QVERIFY(list->isEnabled());
}

void TestRemarkCode::description() {
    m_fx->numbering("no_remark", 2);
    Dialogs::Script script;
    auto form = openForm<so_frmRemarkCode>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "TWO");
    auto* box = description(form.get());
    QVERIFY(box->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    box->setFocus();
    QTest::keyClicks(box, "Line1");
    QTest::keyClick(box, Qt::Key_Return);  // a new line, not the next box
    QTest::keyClicks(box, "Line2");
    QCOMPARE(QApplication::focusWidget(), box);
    click(form.get(), "btnSave");
    // The edit box separates lines with a bare line feed while the table holds carriage return and
    // line feed, so the form converts on save and back again on display.
    QCOMPARE(m_fx->db().query("SELECT uname FROM soremark WHERE uid = 'TWO'").text(u"uname"),
             QString("Line1\r\nLine2"));
    // Emptied first, so the text compared next can only have come from the table and not from the
    // typing above.
    form->clearscreen();
    form->showscreen("TWO");
    QCOMPARE(box->toPlainText(), QString("Line1\nLine2"));

    // No more than the record holds, however it comes in.
    click(form.get(), "btnEdit");
    // Set by program rather than typed, to show that the limit covers text arriving by any route:
    // 300 characters are cut to the limit.
    box->setPlainText(QString(300, 'x'));
    QCOMPARE(box->toPlainText().size(), so_frmRemarkCode::kDescriptionLength);
    QCOMPARE(script.beeps(), 2);  // the save's and the refusal's
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The literal 255 fixes the stored length independently of kDescriptionLength, so changing the
    // constant alone makes this fail.
    QCOMPARE(m_fx->db().query("SELECT uname FROM soremark WHERE uid = 'TWO'").text(u"uname").size(),
             255);
}

void TestRemarkCode::browseByDescription() {
    addRemark("A1", "Zeta");
    addRemark("B1", "Multi\r\nline");
    addRemark("C1", "Multi\r\nline");
    addRemark("D1", "Alpha");
    Dialogs::Script script;
    auto form = openForm<so_frmRemarkCode>();
    auto* label = child<QLabel>(form.get(), "lblBrowseBy");
    QCOMPARE(label->text(), QString("Code Name"));
    // Index 0 goes to the first record, 2 to the next and 1 to the previous one.
    form->btnarrow_Click(0);
    QCOMPARE(text(form.get(), "txtUid"), QString("A1"));
    form->btnarrow_Click(2);
    QCOMPARE(text(form.get(), "txtUid"), QString("B1"));
    // The label's caption is what selects the browse order, so changing the text is enough to
    // switch from code to description.
    label->setText("Description");
    QStringList seen;
    form->btnarrow_Click(0);
    seen << text(form.get(), "txtUid");
    for (int i = 0; i < 3; ++i) {
        form->btnarrow_Click(2);
        seen << text(form.get(), "txtUid");
    }
    // Equal multi-line descriptions follow by code.
    QCOMPARE(seen, (QStringList{"D1", "B1", "C1", "A1"}));
    // Going back from A1 must stop at C1 and then B1. A step that compared descriptions alone
    // could not tell these two apart.
    form->btnarrow_Click(1);
    QCOMPARE(text(form.get(), "txtUid"), QString("C1"));
    form->btnarrow_Click(1);
    QCOMPARE(text(form.get(), "txtUid"), QString("B1"));
    QCOMPARE(script.beeps(), 0);
}

void TestRemarkCode::lockAndCancel() {
    addRemark("DOCK", "Back dock");
    Dialogs::Script script;
    auto first = openForm<so_frmRemarkCode>();
    auto second = openForm<so_frmRemarkCode>();
    // Both forms live in one process and share the current login, so the user is switched before
    // each form acts.
    m_fx->login("PC2", "ANN");
    first->showscreen("DOCK");
    click(first.get(), "btnEdit");
    QCOMPARE(first->mode(), 2);
    QVERIFY(!child<QLineEdit>(first.get(), "txtUid")->isEnabled());
    m_fx->login("PC1", "BOB");
    second->showscreen("DOCK");
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnEdit");
    QCOMPARE(script.messages(),
             QStringList{"Remark Code: 'DOCK' is being used in the Remark Code Maintenance by "
                         "User 'ANN' on Machine : 'PC2'"});
    QCOMPARE(second->mode(), 0);
    // Cancel asks nothing, releases the lock and leaves an empty screen.
    m_fx->login("PC2", "ANN");
    // ANN is logged in again first because the lock was taken under her name and machine.
    click(first.get(), "btnCancel");
    QCOMPARE(first->mode(), 0);
    QVERIFY(!first->recordShown());
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QCOMPARE(script.messages().size(), 1);
}

void TestRemarkCode::deleteNeedsTheVoidRight() {
    addRemark("DOCK", "Back dock");
    addRemark("CALL", "Call first");
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // Every right but vdr is granted, so the refusal can come from that one alone.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr, edr, vdr) VALUES "
        "('20', 'Remark', 'CLERK', 1, 1, 1, 0)");
    Dialogs::Script script;
    auto form = openForm<so_frmRemarkCode>();
    form->showscreen("DOCK");
    // Two answers in the order the boxes appear: the question comes first and the right is checked
    // after Yes.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(refusalsCut(script.messages()),
             (QStringList{"Delete Current Remark Code Info ?", "Access Denied! Need Permission!"}));
    QCOMPARE(m_fx->fx.db.count("soremark", "uid = 'DOCK'"), 1);
    // The form stays open on DOCK, so the second click succeeding shows that the right is read
    // again at each delete.
    m_fx->db().execute("UPDATE userright SET vdr = 1");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->fx.db.count("soremark"), 1);
    QVERIFY(!form->recordShown());
    QCOMPARE(description(form.get())->toPlainText(), QString());
}

void TestRemarkCode::lookupHandBack() {
    m_fx->numbering("no_remark", 0, "R", 3, 8);
    Dialogs::Script script;
    // Both globals start with wrong values, so the checks after the save prove that the form set
    // them.
    desk::gDialogOK = false;
    desk::gDialogText = "stale";
    // A guarded pointer, because the screen is destroyed after the save and the pointer then turns
    // null by itself.
    QPointer<QWidget> screen = desk::showScreen("so_frmRemarkCode", nullptr);
    QVERIFY(screen);
    auto* form = qobject_cast<so_frmRemarkCode*>(screen.data());
    // Must be set before Form_Activate, which under this topic goes straight to add mode without a
    // click on Add.
    form->setProperty("LinkTopic", QStringLiteral("LOOKUP"));
    form->Form_Activate();
    QCOMPARE(form->mode(), 1);
    description(form)->setPlainText("Handed back");
    click(form, "btnSave");
    QCOMPARE(desk::gDialogOK, true);
    // The code drawn at save is handed back, not the description: "R", three digits and 8 give
    // "R008".
    QCOMPARE(desk::gDialogText, QString("R008"));
    // The screen goes away later than the click, so this keeps the event loop running until it
    // has.
    QTRY_VERIFY(!screen);
}

void TestRemarkCode::viewRightOfEveryOpener_data() {
    QTest::addColumn<QString>("module");
    QTest::newRow("sales") << "SO";
    QTest::newRow("purchasing") << "PO";
    QTest::newRow("payables") << "AP";
}

void TestRemarkCode::viewRightOfEveryOpener() {
    QFETCH(QString, module);
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr) VALUES ('20', 'Remark', 'CLERK', 0)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    mm_frmmain window;
    // Command 13 opens the remark form in each of the three modules.
    window.runPanelCommand(module, 13);
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QVERIFY(!desk::openScreen("so_frmRemarkCode"));
    m_fx->db().execute("UPDATE userright SET vwr = 1");
    // Drops the refusal logged by the first run, so the empty list below speaks for the second run
    // alone.
    script.clearLog();
    window.runPanelCommand(module, 13);
    QVERIFY(script.messages().isEmpty());
    QVERIFY(desk::openScreen("so_frmRemarkCode"));
}

void TestRemarkCode::render_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("show") << 0;
    QTest::newRow("add") << 1;
    QTest::newRow("edit") << 2;
}

void TestRemarkCode::render() {
    QFETCH(int, mode);
    m_fx->numbering("no_remark", 0);
    // Long enough to wrap and with a line break of its own, so the pictures show both.
    addRemark("THANKS",
              "Thank you for your order! Deliveries are made to the back dock before noon; "
              "please call the buyer before shipping.\r\nPast-due balances are charged 1.5% a "
              "month.");
    Dialogs::Script script;
    auto form = openForm<so_frmRemarkCode>();
    if (mode == 1) {
        click(form.get(), "btnAdd");
    } else {
        form->showscreen("THANKS");
        if (mode == 2)
            click(form.get(), "btnEdit");
        else
            child<QToolButton>(form.get(), "ribbonBrowse")->click();
    }
    // The row's tag keeps the pictures apart, for example so_frmRemarkCode-edit.png.
    const QString name = QString("so_frmRemarkCode-%1.png").arg(QTest::currentDataTag());
    QVERIFY(form->grab().save(m_fx->fx.folder() + "/" + name));
    // The first picture lies in the fixture's folder; a copy is written elsewhere when this
    // variable names a folder.
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        form->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + name);
    if (mode != 0)
        click(form.get(), "btnCancel");
}

// Supplies main() with a QApplication, which the widgets need. The class is declared in this
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestRemarkCode)
#include "tst_remarkcode.moc"
