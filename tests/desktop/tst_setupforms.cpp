/*
 * Drives the two setup forms the way a user does and checks what they show, refuse and store. A
 * test seeds no_setup or glinfo through SQL, opens a form, types and clicks, and then compares
 * messages, boxes and the stored rows. Dialogs::Script stands in for the user at message boxes: an
 * answer is queued before each click on Save, and the message is read after it. Logging in through
 * the fixture changes the workstation and user behind desk::gServer while a form stays open, which
 * is how the tests play a second workstation or another user.
 */
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "desktop/sy/NextNoRules.h"
#include "desktop/sy/mm_CloseSystem.h"
#include "desktop/sy/mm_NextNoSetup.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"

// The number setup and the closing setup.
class TestSetupForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init and cleanup around each data row too, so a row does not see the rows
    // another one stored.
    void init();
    void cleanup();

    void sample_data();
    void sample();
    void sourceShownAndChecked();
    void digitCountLimits_data();
    void digitCountLimits();
    void automaticOnlySource();
    void saveRefusedAfterADraw();
    void saveBeforeASourceIsPicked();
    void closingDays();
    void render();

private:
    // The row of that name is deleted first, so a test gets exactly the setting it asks for,
    // whether or not the database already held one. An optionFlag of 1 limits the source to
    // automatic numbering.
    void addSource(const QString& name, const QString& description, int method,
                   const QString& prefix, int digits, const QString& next, int optionFlag = 0) {
        m_fx->db().execute("DELETE FROM no_setup WHERE sourcename = ?", {name});
        m_fx->db().execute(
            "INSERT INTO no_setup (sourcename, description, hiddenflag, optionflag, nmethod, "
            "nprefix, ndigit, nnextno) VALUES (?, ?, 0, ?, ?, ?, ?, ?)",
            {name, description, optionFlag, method, prefix, digits, next});
    }
    // The test owns the form through a local pointer, so the form is gone before cleanup drops the
    // fixture.
    std::unique_ptr<mm_NextNoSetup> openSetup() { return openForm<mm_NextNoSetup>(); }
    // The user picks a source by its description.
    void pick(mm_NextNoSetup* form, const QString& description) {
        auto* list = child<QComboBox>(form, "cmbSource");
        const int i = list->findText(description);
        QVERIFY(i >= 0);
        list->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit list->activated(i);
    }
    // Box 0 holds the prefix, box 1 the digit count and box 2 the next number.
    QLineEdit* box(QWidget* form, int i) {
        return child<QLineEdit>(form, qPrintable(QString("tbox(%1)").arg(i)));
    }
    // The index equals the value stored in nmethod: 0 is automatic and 2 is the typed number.
    QRadioButton* method(QWidget* form, int i) {
        return child<QRadioButton>(form, qPrintable(QString("optNumberSkim(%1)").arg(i)));
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestSetupForms::initTestCase() {
    // A skip in initTestCase skips all the tests of the class.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestSetupForms::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

void TestSetupForms::cleanup() {
    m_fx.reset();
}

void TestSetupForms::sample_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("sample");
    QTest::newRow("padded") << "SO"
                            << "6"
                            << "123"
                            << "SO000123";
    // The digit count pads but does not cut: 123 with 2 digits stays 123. Cutting is left to the
    // form, when the box of the next number is left.
    QTest::newRow("longer than digits") << "SO"
                                        << "2"
                                        << "123"
                                        << "SO123";
    QTest::newRow("no digits") << ""
                               << "0"
                               << "7"
                               << "7";
    // A count that is no number pads nothing, and of the next number only the leading digits
    // count: "5abc" gives 5, hence "A5".
    QTest::newRow("not numeric") << "A"
                                 << "x"
                                 << "5abc"
                                 << "A5";
}

void TestSetupForms::sample() {
    QFETCH(QString, prefix);
    QFETCH(QString, digits);
    QFETCH(QString, next);
    QFETCH(QString, sample);
    QCOMPARE(nextno::sample(prefix, digits, next), sample);
}

void TestSetupForms::sourceShownAndChecked() {
    addSource("no_salesorder", "Sales Order", 1, "SO", 6, "123");
    Dialogs::Script script;
    auto form = openSetup();
    // The settings are locked until a source is picked, so nothing can be typed that belongs to no
    // source.
    QVERIFY(!child<QWidget>(form.get(), "Frame1")->isEnabled());
    pick(form.get(), "Sales Order");
    QVERIFY(child<QWidget>(form.get(), "Frame1")->isEnabled());
    // The list shows descriptions, while the form keeps the sourcename, which is the key of the
    // row in no_setup.
    QCOMPARE(form->currentSource(), QString("no_salesorder"));
    QVERIFY(method(form.get(), 1)->isChecked());
    QCOMPARE(child<QLabel>(form.get(), "lblSample")->text(), QString("SO000123"));

    // Lower case prefix typed shows upper case; 3 digits cut the next number when left.
    box(form.get(), 0)->clear();
    // Real key strokes are needed to see the change to upper case. They add to what is in the box,
    // hence the clear() before.
    QTest::keyClicks(box(form.get(), 0), "inv");
    QCOMPARE(box(form.get(), 0)->text(), QString("INV"));
    // The count is set before the number because the number is cut by the count in force: with 3
    // digits, 12345 keeps its first three, 123.
    setText(form.get(), "tbox(1)", "3");
    setText(form.get(), "tbox(2)", "12345");
    QCOMPARE(box(form.get(), 2)->text(), QString("123"));
    QCOMPARE(child<QLabel>(form.get(), "lblSample")->text(), QString("INV123"));
    // The typed method hides prefix, digits and next number.
    method(form.get(), 2)->click();
    // isVisibleTo asks whether the frame would show if the form did, so the answer does not depend
    // on the window being on the screen.
    QVERIFY(!child<QWidget>(form.get(), "frameNextNo")->isVisibleTo(form.get()));

    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Sales Order setting saved successfully!"));
    const Recordset row = m_fx->db().query(
        "SELECT * FROM no_setup WHERE sourcename = "
        "'no_salesorder'");
    // Prefix, digits and next number are stored although the typed method hides them, so they are
    // there again when the method is changed back.
    QCOMPARE(row.toInt(u"nmethod"), 2);
    QCOMPARE(row.text(u"nprefix"), QString("INV"));
    QCOMPARE(row.toInt(u"ndigit"), 3);
    QCOMPARE(row.text(u"nnextno"), QString("123"));
    // A second save of the same setting passes: the saved number is the one loaded now.
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Sales Order setting saved successfully!"));
}

// Prefix and digits together may take ten places, and at least two digits are needed: "ABCD"
// leaves 10 - 4 = 6, "SO" leaves 10 - 2 = 8. The two blanks before the upper limit belong to the
// message.
void TestSetupForms::digitCountLimits_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("message");
    QTest::newRow("four-letter prefix, 7 digits") << "ABCD"
                                                  << "7"
                                                  << "Enter a number between 2 and  6";
    QTest::newRow("one digit") << "SO"
                               << "1"
                               << "Enter a number between 2 and  8";
    QTest::newRow("empty digit count") << "SO"
                                       << ""
                                       << "Enter a number between 2 and  8";
}

void TestSetupForms::digitCountLimits() {
    QFETCH(QString, prefix);
    QFETCH(QString, digits);
    QFETCH(QString, message);
    addSource("no_salesorder", "Sales Order", 1, "SO", 6, "123");
    Dialogs::Script script;
    auto form = openSetup();
    pick(form.get(), "Sales Order");
    setText(form.get(), "tbox(0)", prefix);
    setText(form.get(), "tbox(1)", digits);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), message);
    QCOMPARE(script.beeps(), 1);
    // The cursor returns to the digit count, the box to be corrected.
    QCOMPARE(QApplication::focusWidget(), box(form.get(), 1));
    // The refused save wrote nothing: the row still has the 6 digits it was seeded with.
    QCOMPARE(m_fx->fx.db.count("no_setup", "sourcename = 'no_salesorder' AND ndigit = 6"), 1);
    // Six digits after the four letters pass.
    if (prefix == "ABCD") {
        // The limit itself is allowed, 4 letters and 6 digits making ten. The form is the one that
        // was just refused, so a refusal must leave it usable.
        setText(form.get(), "tbox(1)", "6");
        script.answer(MsgAnswer::Ok);
        click(form.get(), "btnSave");
        QCOMPARE(script.messages().last(), QString("Sales Order setting saved successfully!"));
    }
}

void TestSetupForms::automaticOnlySource() {
    addSource("no_salesinvoice1", "Sales Invoice", 1, "IN", 6, "1", 1);
    Dialogs::Script script;
    auto form = openSetup();
    pick(form.get(), "Sales Invoice");
    // The row says method 1, but its option flag wins: the automatic method is checked and the
    // other two are hidden.
    QVERIFY(method(form.get(), 0)->isChecked());
    QVERIFY(!method(form.get(), 1)->isVisibleTo(form.get()));
    QVERIFY(!method(form.get(), 2)->isVisibleTo(form.get()));
    addSource("no_salesorder", "Sales Order", 2, "SO", 6, "1");
    // A source without the flag brings the hidden buttons back, so the restriction must be undone
    // with each pick.
    pick(form.get(), "Sales Order");
    QVERIFY(method(form.get(), 2)->isChecked());
    QVERIFY(method(form.get(), 1)->isVisibleTo(form.get()));
}

void TestSetupForms::saveRefusedAfterADraw() {
    addSource("no_salesorder", "Sales Order", 1, "SO", 6, "123");
    Dialogs::Script script;
    auto form = openSetup();
    pick(form.get(), "Sales Order");
    // Another workstation starts an order meanwhile.
    m_fx->login("PC2", "ANN");
    // The draw hands out 123 and moves the stored number on to 124, while the open form still
    // shows 123.
    QCOMPARE(desk::gServer->Gets_NextNo("no_salesorder"), QString("SO000123"));
    m_fx->login("PC1", "BOB");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QVERIFY2(script.messages().last().contains("'Sales Order'"),
             qPrintable(script.messages().last()));
    // Had the save gone through, it would have put 123 back and the same order number would be
    // given out twice.
    QCOMPARE(m_fx->fx.db.nextNumber("no_salesorder"), QString("124"));
    // Picked again, the setting shows the new number and saves.
    pick(form.get(), "Sales Order");
    QCOMPARE(box(form.get(), 2)->text(), QString("124"));
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Sales Order setting saved successfully!"));
}

// One form meets the checks of the save in their order: first the edit right, then a chosen
// source, then the digit count.
void TestSetupForms::saveBeforeASourceIsPicked() {
    addSource("no_pricecode", "Price Code", 1, "P", 4, "9");
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    Dialogs::Script script;
    auto form = openSetup();
    // The save needs the program options' edit right.
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(refusalCut(script.messages().last()), QString("Access Denied! Need Permission!"));
    m_fx->fx.addRight("CLERK", "49", "Program Options", 1);
    // The right is granted while the form is open and counts at the next click, so it is looked up
    // at each save and not when the form opens.
    m_fx->db().execute("UPDATE userright SET edr = 1");

    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Select a Setup Number first!"));
    // Opened from the program options: the source is named, the boxes are empty.
    form->SetSourceTable("no_pricecode");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    // The prefix box is empty, so the upper limit is 10 - 0 = 10.
    QCOMPARE(script.messages().last(), QString("Enter a number between 2 and  10"));
    QCOMPARE(m_fx->fx.db.nextNumber("no_pricecode"), QString("9"));
}

void TestSetupForms::closingDays() {
    // Without a row in glinfo the form falls back on 365 days and an empty "last updated" label.
    m_fx->db().execute("DELETE FROM glinfo");
    Dialogs::Script script;
    auto first = std::make_unique<mm_CloseSystem>();
    first->show();
    QCOMPARE(text(first.get(), "txtDaysToClose"), QString("365"));
    QCOMPARE(child<QLabel>(first.get(), "lblChangeInfo")->text(), QString());
    // A negative count becomes 0 as soon as the box is left.
    setText(first.get(), "txtDaysToClose", "-5");
    QCOMPARE(text(first.get(), "txtDaysToClose"), QString("0"));
    setText(first.get(), "txtDaysToClose", "30");
    // The login changes after the form was opened, and the label read further down shows OLD: the
    // user is taken at the time of the save.
    m_fx->login("PC1", "OLD");
    script.answer(MsgAnswer::Ok);
    click(first.get(), "btnSave");
    QCOMPARE(script.messages().last(),
             QString("System Transaction Date Closing saved successfully."));
    QCOMPARE(script.log().last().icon, MsgIcon::None);

    const QDate today = Clock::today();
    // is_Closed returns the refusal text for a closed date and an empty string for an open one.
    // With 30 days the edge is inclusive: 30 days ago is closed, 29 days ago is open.
    const QString closed =
        desk::gServer->is_Closed(today.addDays(-30), today.addDays(-30), false, true, false);
    QVERIFY2(closed.startsWith("The transaction date closed as of " +
                               today.addDays(-30).toString("MM/dd/yyyy")),
             qPrintable(closed));
    QVERIFY(closed.contains("'Close System' Menu"));
    QCOMPARE(desk::gServer->is_Closed(today.addDays(-29), today.addDays(-29), false, true, false),
             QString());

    // Opened again: the last save's user; a save by another keeps the label until reopened.
    auto second = std::make_unique<mm_CloseSystem>();
    QCOMPARE(text(second.get(), "txtDaysToClose"), QString("30"));
    auto* label = child<QLabel>(second.get(), "lblChangeInfo");
    QVERIFY2(label->text().startsWith("Last Updated By : OLD         Date : "),
             qPrintable(label->text()));
    m_fx->login("PC1", "BOB");
    setText(second.get(), "txtDaysToClose", "0");
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnSave");
    QVERIFY(label->text().startsWith("Last Updated By : OLD"));
    // Zero days switches the closing off instead of closing everything up to today, so even a date
    // 400 days back is open.
    QCOMPARE(desk::gServer->is_Closed(today.addDays(-400), today.addDays(-400), false, true, false),
             QString());
    // The row already names BOB although the label still says OLD; the label is filled when the
    // form opens.
    QCOMPARE(m_fx->db().query("SELECT userid FROM glinfo").text(u"userid"), QString("BOB"));
}

void TestSetupForms::render() {
    addSource("no_salesorder", "Sales Order", 1, "SO", 6, "123");
    Dialogs::Script script;
    // Without the variable the pictures go to the fixture's folder, so drawing and saving are
    // tested in every run.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    auto setup = openSetup();
    pick(setup.get(), "Sales Order");
    QVERIFY(setup->grab().save(dir + "/mm_NextNoSetup.png"));
    auto closing = std::make_unique<mm_CloseSystem>();
    closing->show();
    QVERIFY(closing->grab().save(dir + "/mm_CloseSystem.png"));
}

QTEST_MAIN(TestSetupForms)
#include "tst_setupforms.moc"
