/*
 * Drives the program options form against a test database and compares what it shows, stores and
 * announces. An ordinary case writes a set_default row of fields parted by bars, opens the form,
 * picks a tab so that its row is loaded, works the controls, saves, and reads the row back.
 * Message boxes are answered by a script that must exist before the click that raises them. The
 * tests share the fixture's database, which is rebuilt for each of them, and the desktop's global
 * settings, which a save can change.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "base/Passwords.h"
#include "desktop/Screens.h"
#include "desktop/sy/mm_SystemDefault.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"

// The program options: the set_default rows of the sales, purchase and item tabs and the
// override password.
class TestSystemDefault : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs once, init and cleanup run around each
    // test and around each row of a _data table. A new test has to be a private slot too, or it is
    // never run.
    void initTestCase();
    void init();
    void cleanup();

    void salesRowShownAndSavedUnchanged();
    void purchaseRowOfFourFields();
    void purchaseRowWithoutDecimals();
    void itemUsageColumnOnly();
    void nextStartNoticeOnlyWhenChanged_data();
    void nextStartNoticeOnlyWhenChanged();
    void selectingATabReloadsIt();
    void startsOnTheTabHandedOver();
    void overridePassword_data();
    void overridePassword();
    void blankOverridePasswordRefused();
    void render();

private:
    // Deleting first leaves exactly one row for the name, so a test can call this again to replace
    // a setting while the form is open.
    void setRow(const QString& name, const QString& setting) {
        m_fx->db().execute(QStringLiteral("DELETE FROM set_default WHERE form_name = ?"), {name});
        m_fx->db().execute(
            QStringLiteral("INSERT INTO set_default (form_name, setting01) VALUES (?, ?)"),
            {name, setting});
    }
    // The marker for a missing row keeps "nothing was saved" apart from a row saved with an empty
    // setting.
    QString stored(const QString& name) {
        const Recordset r = m_fx->db().query(
            QStringLiteral("SELECT setting01 FROM set_default WHERE form_name = ?"), {name});
        return r.eof() ? QStringLiteral("<none>") : r.text(u"setting01");
    }
    static bool on(QWidget* form, const char* control) {
        return child<QRadioButton>(form, control)->isChecked();
    }
    // QTabWidget signals only a change of tab, so choosing the tab already in front reloads
    // nothing.
    void select(QWidget* form, int tab) { child<QTabWidget>(form, "bkTab")->setCurrentIndex(tab); }
    // A save and its messages: the confirmation, then the note on a change that waits for the
    // next start, when one is expected.
    void save(QWidget* form, const QString& notice = {}) {
        // The script is in place before the click because the boxes come up while the click is
        // being handled.
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        click(form, "btnSave");
        QStringList expected{QStringLiteral("System Default Setting saved successfully.")};
        if (!notice.isEmpty())
            expected << notice;
        // The whole list is compared, so an extra notice, a missing one or a different order
        // fails. A failing QCOMPARE leaves only this helper; the calling test is marked as failed
        // but runs on.
        QCOMPARE(script.messages(), expected);
    }
    // Holds a fixture only between init and cleanup; the helpers above use it unchecked.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestSystemDefault::initTestCase() {
    // A skip in initTestCase skips the whole class, so init never builds a fixture on a server.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestSystemDefault::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // Tests that call no setRow depend on this: for them the form opens with no stored options at
    // all.
    m_fx->db().execute(QStringLiteral("DELETE FROM set_default"));
}

void TestSystemDefault::cleanup() {
    // Runs after a failed test as well. Forms held in a test's own smart pointer are gone by now,
    // so they are destroyed while the database still exists.
    m_fx.reset();
}

void TestSystemDefault::salesRowShownAndSavedUnchanged() {
    setRow("sodefault", "1|0|1|0|1|S|1");
    auto form = openForm<mm_SystemDefault>();
    // The number in a control's name is the field's value: with 1|0|1|0|1|S|1 the first field
    // selects optInventoryInput(1), the second optGroupInput(0), and so on. The sixth is a letter,
    // and S ticks the check box.
    QVERIFY(on(form.get(), "optInventoryInput(1)"));
    QVERIFY(on(form.get(), "optGroupInput(0)"));
    QVERIFY(on(form.get(), "optMatrixInput(1)"));
    QVERIFY(on(form.get(), "optGroupPrice(0)"));
    QVERIFY(on(form.get(), "optInvoiceInput(1)"));
    QVERIFY(child<QCheckBox>(form.get(), "ckServerAgent")->isChecked());
    QVERIFY(on(form.get(), "optUpsInput(1)"));
    // Cleared first, so that finding it true at the end proves that the save set it, not an
    // earlier step.
    desk::gServerAgent = false;
    save(form.get());
    QCOMPARE(stored("sodefault"), QStringLiteral("1|0|1|0|1|S|1"));
    QVERIFY(desk::gServerAgent);
}

void TestSystemDefault::purchaseRowOfFourFields() {
    setRow("podefault", "1|1|0|1");
    auto form = openForm<mm_SystemDefault>();
    // Set by hand before the tab is loaded. The row's fourth field is 1, yet option 0 is expected
    // to stay on: a row of four fields leaves this choice alone, and only the five-field row
    // further down sets it.
    child<QRadioButton>(form.get(), "optGroupPricePo(0)")->setChecked(true);
    select(form.get(), 1);
    QVERIFY(on(form.get(), "optInventoryInputPo(1)"));
    QVERIFY(on(form.get(), "optGroupInputPo(1)"));
    QVERIFY(on(form.get(), "optMatrixInputPo(0)"));
    QVERIFY(on(form.get(), "optGroupPricePo(0)"));
    // Four fields hold no number of decimals, and the list then shows 2.
    QCOMPARE(child<QComboBox>(form.get(), "poDecimalPoints")->currentText(), QStringLiteral("2"));
    setRow("podefault", "0|0|0|1|4");
    // The form is already on tab 1, so it has to leave and come back before the new row is read.
    select(form.get(), 0);
    select(form.get(), 1);
    QVERIFY(on(form.get(), "optGroupPricePo(1)"));
    QCOMPARE(child<QComboBox>(form.get(), "poDecimalPoints")->currentText(), QStringLiteral("4"));
}

void TestSystemDefault::purchaseRowWithoutDecimals() {
    auto form = openForm<mm_SystemDefault>();
    select(form.get(), 1);
    // With no row at all nothing is selected, unlike the short row of the test above, which shows
    // 2.
    QCOMPARE(child<QComboBox>(form.get(), "poDecimalPoints")->currentIndex(), -1);
    // Without a row amounts showed in the general format: the first save changes that.
    save(form.get(), QStringLiteral("The change to 2 decimal places of unit prices and costs "
                                    "takes effect the next time the program starts."));
    // The unselected list is stored as 1 in the fifth field, and the notice words that as 2
    // decimal places.
    QCOMPARE(stored("podefault"), QStringLiteral("0|0|0|0|1"));
}

void TestSystemDefault::itemUsageColumnOnly() {
    m_fx->db().execute(QStringLiteral("DELETE FROM set_gridwidth"));
    // The widths 1, 2 and 3 are unlike those expected later, so 15000, 0 and 5500 can only come
    // from the save.
    m_fx->db().execute(
        QStringLiteral("INSERT INTO set_gridwidth (form_name, col_width02, "
                       "col_width03, col_width04) VALUES ('fGridSo', '1', '2', '3')"));
    auto form = openForm<mm_SystemDefault>();
    select(form.get(), 2);
    child<QRadioButton>(form.get(), "optRowColumn(2)")->click();
    QVERIFY(!child<QLineEdit>(form.get(), "txtRowDesc")->isVisible());
    QCOMPARE(text(form.get(), "txtColDesc"), QStringLiteral("Color"));
    // The box offered Color by itself; emptying it shows that a blank description is accepted and
    // stored as an empty field.
    setText(form.get(), "txtColDesc", QString());
    save(form.get(), QStringLiteral("The change to Use Column Only takes effect the next time the "
                                    "program starts."));
    // Option 2, two empty descriptions, then two zeros.
    QCOMPARE(stored("itemdefault"), QStringLiteral("2|||0|0"));
    // Saving the item tab also moves the default flag among the lookups of this uid to the one
    // that fits the column-only choice.
    const Recordset lookups = m_fx->db().query(
        QStringLiteral("SELECT uname FROM set_lookup WHERE defaultflag = 1 AND uid = ?"),
        {QStringLiteral("item_lookupbydesc-001")});
    QCOMPARE(lookups.text(u"uname"), QStringLiteral("Item Lookup with Item Col"));
    const Recordset widths = m_fx->db().query(QStringLiteral(
        "SELECT form_name, col_width02, col_width03, col_width04 FROM set_gridwidth"));
    // Still one row: the save changed the widths in place and added no second record.
    QCOMPARE(widths.recordCount(), 1);
    QCOMPARE(widths.text(u"col_width02"), QStringLiteral("15000"));
    QCOMPARE(widths.text(u"col_width03"), QStringLiteral("0"));
    QCOMPARE(widths.text(u"col_width04"), QStringLiteral("5500"));
    QVERIFY(!desk::gKeepGroupItemNo);
    QVERIFY(!desk::gAutoDash);
}

void TestSystemDefault::nextStartNoticeOnlyWhenChanged_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("change");  // "control" clicked, or "box=text"
    QTest::addColumn<QString>("notice");  // empty: none
    const QString rowAndColumn = QStringLiteral(
        "The change to Use Row & Column takes effect the next time the program starts.");
    QTest::newRow("use row & column") << 2 << "itemdefault"
                                      << "0|||0|0"
                                      << "optRowColumn(1)" << rowAndColumn;
    // Only the first field differs after the click, so the single notice is about the usage and
    // none about the descriptions may follow.
    QTest::newRow("use row & column, descriptions typed alike")
        << 2 << "itemdefault"
        << "0|Color|Size|0|0"
        << "optRowColumn(1)" << rowAndColumn;
    QTest::newRow("do not carry matrix items")
        << 2 << "itemdefault"
        << "1|Color|Size|0|0"
        << "optRowColumn(0)"
        << "The change to Do not Carry Matrix Items & Group Items takes effect the next time the "
           "program starts.";
    QTest::newRow("column description")
        << 2 << "itemdefault"
        << "1|Color|Size|0|0"
        << "txtColDesc=Width"
        << "The change of the Row and Column Descriptions takes effect the next time the program "
           "starts.";
    // An empty change touches no control, so the form saves back what it loaded.
    QTest::newRow("item row unchanged") << 2 << "itemdefault"
                                        << "1|Color|Size|0|0"
                                        << ""
                                        << "";
    QTest::newRow("group item numbers, applied at once") << 2 << "itemdefault"
                                                         << "1|Color|Size|0|0"
                                                         << "optGroupItemNo(1)"
                                                         << "";
    QTest::newRow("three decimals")
        << 1 << "podefault"
        << "0|0|0|0|2"
        << "poDecimalPoints=3"
        << "The change to 3 decimal places of unit prices and costs takes effect the next time "
           "the program starts.";
    // A stored 1 already counts as two decimals, so choosing 2 is no change to announce, although
    // the stored field may differ. Compare the row above, where going from 2 to 3 is announced.
    QTest::newRow("two decimals in place of none chosen") << 1 << "podefault"
                                                          << "0|0|0|0|1"
                                                          << "poDecimalPoints=2"
                                                          << "";
    QTest::newRow("purchase input, applied at once") << 1 << "podefault"
                                                     << "0|0|0|0|2"
                                                     << "optGroupInputPo(1)"
                                                     << "";
    QTest::newRow("sales row") << 0 << "sodefault"
                               << "0|0|0|0|0|0|0"
                               << "optGroupInput(1)"
                               << "";
}

// A change the desktop takes in only at its next start says so once, after the save's
// confirmation; saving again what is stored says nothing more.
void TestSystemDefault::nextStartNoticeOnlyWhenChanged() {
    QFETCH(int, tab);
    QFETCH(QString, row);
    QFETCH(QString, setting);
    QFETCH(QString, change);
    QFETCH(QString, notice);
    setRow(row, setting);
    auto form = openForm<mm_SystemDefault>();
    select(form.get(), tab);
    // For "poDecimalPoints=3" this gives poDecimalPoints and the value below is 3; for
    // "optRowColumn(1)", which has no equals sign, section returns the whole text.
    const QString control = change.section(u'=', 0, 0);
    if (change.contains(u'=')) {
        const QString value = change.section(u'=', 1);
        // The same notation serves lists and text boxes: if no combo box has the name, the control
        // is taken for a text box.
        if (auto* list = form->findChild<QComboBox*>(control))
            list->setCurrentText(value);
        else
            setText(form.get(), qPrintable(control), value);
    } else if (!change.isEmpty()) {
        child<QAbstractButton>(form.get(), qPrintable(control))->click();
    }
    save(form.get(), notice);
    // The form stays open, so this also checks that it compares with what was just saved and not
    // with the row it first loaded.
    save(form.get());
}

void TestSystemDefault::selectingATabReloadsIt() {
    setRow("sodefault", "0|0|0|0|0|0|0");
    auto form = openForm<mm_SystemDefault>();
    child<QRadioButton>(form.get(), "optGroupInput(1)")->setChecked(true);
    select(form.get(), 1);
    // Leaving the tab keeps the unsaved choice; it is the return to the tab that reads the stored
    // row and drops it.
    QVERIFY(on(form.get(), "optGroupInput(1)"));
    select(form.get(), 0);
    QVERIFY(on(form.get(), "optGroupInput(0)"));
}

void TestSystemDefault::startsOnTheTabHandedOver() {
    // The tab handed over counts from 1 while QTabWidget counts from 0, so 2 arrives as index 1.
    QWidget* form =
        desk::showScreen(QStringLiteral("mm_SystemDefault"), nullptr, {"setStartTab", 2});
    QVERIFY(form);
    QCOMPARE(child<QTabWidget>(form, "bkTab")->currentIndex(), 1);
    // isVisibleTo asks whether the panel would show if the frame did, so the result does not
    // depend on the window being on screen.
    QVERIFY(child<QWidget>(form, "bkSavePanel")->isVisibleTo(child<QWidget>(form, "bkFrame2")));
}

void TestSystemDefault::overridePassword_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("ADMIN") << "ADMIN" << true;
    // The level is compared with case: admin in small letters is refused.
    QTest::newRow("admin") << "admin" << false;
}

void TestSystemDefault::overridePassword() {
    QFETCH(QString, level);
    QFETCH(bool, allowed);
    m_fx->db().execute(QStringLiteral("DELETE FROM overridepassword"));
    // The signed-in BOB, of the level.
    m_fx->db().execute(QStringLiteral("UPDATE userinfo SET slevel = ? WHERE uid = 'BOB'"), {level});
    auto form = openForm<mm_SystemDefault>();
    Dialogs::Script script;
    // The answers are used in the order they come up: the password prompt, then the OK of the
    // confirmation. A refused user gets no prompt, so only the OK box is scripted.
    if (allowed)
        script.answerInput(QStringLiteral("Let Me In  ")).answer(MsgAnswer::Ok);
    else
        script.answer(MsgAnswer::Ok);
    click(form.get(), "Command1");
    QCOMPARE(script.messages(),
             QStringList{allowed ? QStringLiteral("Override password is updated!")
                                 : QStringLiteral("Only User(s) with ADMIN right can change the "
                                                  "override password!")});
    const Recordset rows = m_fx->db().query(QStringLiteral("SELECT * FROM overridepassword"));
    QCOMPARE(rows.recordCount(), allowed ? 1 : 0);
    if (allowed) {
        // The prompt must be opened in password mode, and the table must hold a hash instead of
        // the typed text.
        QVERIFY(script.calls(Dialogs::CallKind::Input).first().password);
        QVERIFY(Passwords::isHash(rows.text(u"overridepassword")));
        // Kept without its trailing blanks, and compared without them.
        QVERIFY(desk::gServer->Verify_OverridePassword(QStringLiteral("Let Me In")));
        QVERIFY(desk::gServer->Verify_OverridePassword(QStringLiteral("Let Me In  ")));
        // Only trailing blanks are forgiven; a difference in case or a leading blank fails the
        // check.
        QVERIFY(!desk::gServer->Verify_OverridePassword(QStringLiteral("let me in")));
        QVERIFY(!desk::gServer->Verify_OverridePassword(QStringLiteral(" Let Me In")));
    }
}

// A password of blanks only is refused with the server's reason, shown as it is; the one
// stored stays.
void TestSystemDefault::blankOverridePasswordRefused() {
    // An empty string means success; a refusal returns its reason as text. This stores the
    // password that has to survive.
    QCOMPARE(desk::gServer->Update_OverridePassword(QStringLiteral("BOB"), QStringLiteral("Kept")),
             QString());
    // The user's level is left as the fixture sets it, so this test needs a signed-in user with
    // ADMIN right to reach the prompt.
    auto form = openForm<mm_SystemDefault>();
    Dialogs::Script script;
    script.answerInput(QStringLiteral("   ")).answer(MsgAnswer::Ok);
    click(form.get(), "Command1");
    QCOMPARE(script.messages(),
             QStringList{QStringLiteral("The password cannot be empty or blanks only!")});
    QCOMPARE(m_fx->db().query(QStringLiteral("SELECT * FROM overridepassword")).recordCount(), 1);
    QVERIFY(desk::gServer->Verify_OverridePassword(QStringLiteral("Kept")));
    QVERIFY(!desk::gServer->Verify_OverridePassword(QStringLiteral("   ")));
    QVERIFY(!desk::gServer->Verify_OverridePassword(QString()));
}

void TestSystemDefault::render() {
    // Set LEDGER_RENDER_DIR to an existing folder to keep the pictures; without it they go to the
    // fixture's folder.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    setRow("itemdefault", "1|Color|Size|1|1");
    auto form = openForm<mm_SystemDefault>();
    for (int i = 0; i < 4; ++i) {
        select(form.get(), i);
        // Saves one picture per tab, numbered 0 to 3. save returns false when the file cannot be
        // written, which fails the test.
        QVERIFY(form->grab().save(dir + QStringLiteral("/mm_SystemDefault%1.png").arg(i)));
    }
}

// Supplies main with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSystemDefault)
#include "tst_systemdefault.moc"
