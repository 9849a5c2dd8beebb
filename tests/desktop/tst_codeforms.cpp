/*
 * Each test seeds numbering settings and rows through the fixture's database, opens a form, and
 * then sets boxes and clicks buttons by object name. Leaving the key box is played by calling
 * txtUid_LostFocus directly, so a test decides exactly when the key is looked up. Dialogs::Script
 * stands in for the user: answers and form handlers are queued before the call that opens a box,
 * and the messages are read afterwards. Results are checked on screen, in the form's mode and in
 * the tables.
 */
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "common/lookup/mm_lookup.h"
#include "desktop/ar/ar_frmSalesRep.h"
#include "desktop/ar/ar_frmShipCode.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The salesperson and ship code forms, and the key number entry of the entry forms.
class TestCodeForms : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, except these three, which it calls around them, and
    // the _data slots, which supply rows. A helper moved into this section would be run as a test.
    void initTestCase();
    void init();
    void cleanup();

    void keyEntry_data();
    void keyEntry();
    void keyEntryLookupOverSeveralCompletions();
    void keyEntryOffersToAdd();
    void keyEntryDoesNothingWhileAddingOrEditing();
    void completedTail_data();
    void completedTail();
    void commissionRules();
    void upsServicePosition();
    void render_data();
    void render();

private:
    // Values are bound, so O'NEIL needs no escaping, and the key keeps the case given, as with
    // abs7.
    void addRep(const QString& uid, const QString& name) {
        m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES (?, ?)", {uid, name});
    }
    void addShipCode(const QString& uid, const QString& name, int ups = 0) {
        m_fx->db().execute("INSERT INTO shipvia (uid, uname, defaultups) VALUES (?, ?, ?)",
                           {uid, name, ups});
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip here skips every test of the class.
void TestCodeForms::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Called before each test and again for each data row, so no row sees records left by another. The
// test's form is a local and is gone before cleanup() drops the fixture.
void TestCodeForms::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

void TestCodeForms::cleanup() {
    m_fx.reset();
}

void TestCodeForms::keyEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");    // the key box afterwards
    QTest::addColumn<QString>("message");  // the one box shown, if any
    QTest::newRow("exact") << "s000124"
                           << "S000124"
                           << "";
    // 123 is filled up to the six digits of the numbering, 000123, which only S000123 ends in.
    QTest::newRow("one completion") << "123"
                                    << "S000123"
                                    << "";
    QTest::newRow("one completion, any case") << "s7"
                                              << "ABS7"
                                              << "";
    // The prefix S and six digits make seven characters, the length of this entry.
    QTest::newRow("as long as the mask, not found") << "9999999"
                                                    << ""
                                                    << "Salesperson No. : 9999999 not found! ";
    QTest::newRow("short, no completion") << "555"
                                          << ""
                                          << "Salesperson No. : 555 not found! ";
    QTest::newRow("apostrophe") << "O'NEIL"
                                << "O'NEIL"
                                << "";
    // Read as a pattern, 1_4 would fit the end of S000124 and show Bob.
    QTest::newRow("wildcards are text") << "1_4"
                                        << ""
                                        << "Salesperson No. : 1_4 not found! ";
    // Spaces alone count as no entry: the box is emptied and nothing is asked.
    QTest::newRow("blank") << "   "
                           << ""
                           << "";
}

void TestCodeForms::keyEntry() {
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    m_fx->numbering("no_salesperson", 1, "S", 6, 200);
    addRep("S000123", "Ann");
    addRep("S000124", "Bob");
    addRep("O'NEIL", "O'Neil");
    addRep("abs7", "Seven");
    Dialogs::Script script;
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    auto form = openForm<ar_frmSalesRep>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    key->setText(entry);
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // Both sides are upper-cased because abs7 is stored in lower case; the case shown in the box
    // is left open.
    QCOMPARE(key->text().toUpper(), shown.toUpper());
    QCOMPARE(form->recordShown(), !shown.isEmpty());
    // Mode 0 is neither adding nor editing; btnAdd leads to 1.
    QCOMPARE(form->mode(), 0);
}

void TestCodeForms::keyEntryLookupOverSeveralCompletions() {
    m_fx->numbering("no_salesperson", 0, "S", 6, 200);
    addRep("A1", "Alpha");
    addRep("S000123", "Ann");
    addRep("X000123", "Xena");
    Dialogs::Script script;
    QStringList listed;
    QString header;
    // The handler runs while the lookup is open inside txtUid_LostFocus. Form_Activate is called
    // by hand so that the grid is filled before it is read. Nothing is picked, so the key box must
    // end up empty with no record shown.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
    });
    auto form = openForm<ar_frmSalesRep>();
    // 123 fits both S000123 and X000123, so there is no single completion to show. A1 does not
    // fit, yet it is expected in the list, which is therefore not narrowed to the entry.
    child<QLineEdit>(form.get(), "txtUid")->setText("123");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a Salesperson"));
    // The whole table from its first key.
    QCOMPARE(listed, (QStringList{"A1", "S000123", "X000123"}));
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtUid"), QString());

    // A pick is shown.
    script.onForm("mm_lookup", [](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        // Column 1, row 3: the third key of the list above, X000123.
        l.grid()->setActiveCell(1, 3);
        l.pick();
    });
    child<QLineEdit>(form.get(), "txtUid")->setText("123");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtUid"), QString("X000123"));
    QCOMPARE(text(form.get(), "txtUname"), QString("Xena"));
}

void TestCodeForms::keyEntryOffersToAdd() {
    // With numbering 2 the key is typed by the user, so an unknown one can become a new record;
    // under numbering 1 in keyEntry it is only reported.
    m_fx->numbering("no_shipvia", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmShipCode>();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    // The focus has to start here for the later check, that Yes moves it on, to mean anything.
    key->setFocus();
    key->setText("FEDEX");
    script.answer(MsgAnswer::Yes);
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), QStringList{"Ship Code : FEDEX not found! Do you want to add ?"});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(key->text(), QString("FEDEX"));
    QVERIFY(QApplication::focusWidget() != key);

    // No: the screen is cleared and the key box keeps the focus.
    click(form.get(), "btnCancel");
    key->setText("UPS");
    script.answer(MsgAnswer::No);
    form->txtUid_LostFocus();
    QCOMPARE(form->mode(), 0);
    QCOMPARE(key->text(), QString());
}

void TestCodeForms::keyEntryDoesNothingWhileAddingOrEditing() {
    m_fx->numbering("no_shipvia", 0);
    addShipCode("UPS", "United");
    Dialogs::Script script;
    auto form = openForm<ar_frmShipCode>();
    click(form.get(), "btnAdd");
    // Auto No. is a placeholder, not a key; looking it up would find nothing and bring up a
    // message.
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtUid"), QString("Auto No."));
    click(form.get(), "btnCancel");
    form->showscreen("UPS");
    click(form.get(), "btnEdit");
    setText(form.get(), "txtUname", "Changed");
    // A lookup here would read UPS again and put United over the unsaved name.
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtUname"), QString("Changed"));
    QCOMPARE(script.log().size(), 0);
    click(form.get(), "btnCancel");
}

void TestCodeForms::completedTail_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("tail");
    QTest::newRow("number") << "123"
                            << "000123";
    // 12.6 rounds to 13 and is padded to the mask's six digits; text that is no number, as in the
    // next row, passes unchanged.
    QTest::newRow("rounded") << "12.6"
                             << "000013";
    QTest::newRow("text") << "AB1"
                          << "AB1";
}

void TestCodeForms::completedTail() {
    QFETCH(QString, entry);
    QFETCH(QString, tail);
    QCOMPARE(keyentry::completedTail(entry, "000000"), tail);
}

void TestCodeForms::commissionRules() {
    m_fx->numbering("no_salesperson", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmSalesRep>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "s1");
    setText(form.get(), "txtUname", "Ann");
    setText(form.get(), "txtSt", "ny");
    QCOMPARE(text(form.get(), "txtSt"), QString("NY"));
    // The box regroups the amount before any save; the table then holds the plain 1234.5.
    setText(form.get(), "txtCommission", "1,234.5");
    QCOMPARE(text(form.get(), "txtCommission"), QString("1,234.50"));
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    const Recordset row = m_fx->db().query("SELECT * FROM employee WHERE uid = 'S1'");
    QCOMPARE(row.toDouble(u"commission"), 1234.5);
    QCOMPARE(row.text(u"st"), QString("NY"));
    form->showscreen("S1");
    // A stored amount is shown without the thousands comma that the typed one had.
    QCOMPARE(text(form.get(), "txtCommission"), QString("1234.50"));
    // Not a number: emptied, saved as 0.
    click(form.get(), "btnEdit");
    setText(form.get(), "txtCommission", "abc");
    QCOMPARE(text(form.get(), "txtCommission"), QString());
    click(form.get(), "btnSave");
    form->showscreen("S1");
    // Zero is shown without a leading digit.
    QCOMPARE(text(form.get(), "txtCommission"), QString(".00"));
}

void TestCodeForms::upsServicePosition() {
    m_fx->numbering("no_shipvia", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmShipCode>();
    auto* list = child<QComboBox>(form.get(), "cmbUPSService");
    QCOMPARE(list->count(), 14);
    // Positions count from 0, and the trailing space belongs to the text.
    QCOMPARE(list->itemText(11), QString("Next Day Air Early AM Letter "));
    click(form.get(), "btnAdd");
    QCOMPARE(list->currentIndex(), 0);
    setText(form.get(), "txtUid", "NDA");
    list->setCurrentIndex(8);
    click(form.get(), "btnSave");
    // The table stores the position in the list, not the text: 8 comes back as Next Day Air.
    // Inserting or reordering entries would change the meaning of rows already saved.
    QCOMPARE(
        m_fx->db().query("SELECT defaultups FROM shipvia WHERE uid = 'NDA'").toInt(u"defaultups"),
        8);
    // A new record starts at the first entry again, not at the 8 left from the last save.
    click(form.get(), "btnAdd");
    QCOMPARE(list->currentIndex(), 0);
    click(form.get(), "btnCancel");
    form->showscreen("NDA");
    QCOMPARE(list->currentText(), QString("Next Day Air"));
}

void TestCodeForms::render_data() {
    QTest::addColumn<QString>("name");
    // The name both selects the form in render() and names the picture file.
    QTest::newRow("salesperson") << "ar_frmSalesRep";
    QTest::newRow("ship code") << "ar_frmShipCode";
}

void TestCodeForms::render() {
    QFETCH(QString, name);
    Dialogs::Script script;
    std::unique_ptr<MasterForm> form;
    if (name == "ar_frmSalesRep")
        form = openForm<ar_frmSalesRep>();
    else
        form = openForm<ar_frmShipCode>();
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    QVERIFY(form->grab().save(m_fx->fx.folder() + "/" + name + ".png"));
    // With the variable set, a second copy goes to a folder of the caller's choice, apart from the
    // fixture's own.
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        form->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + name + ".png");
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestCodeForms)
#include "tst_codeforms.moc"
