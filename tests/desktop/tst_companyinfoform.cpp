/*
 * Drives the company settings screen through its own widgets and checks each result in the boxes
 * and in the tables behind them. A new fixture is made around every data row, and each test signs
 * a user on before it opens a screen, as the user's level decides what the screen allows. Boxes
 * that a click raises are answered by a Dialogs::Script, whose answers must be queued before that
 * click. The password set here is then used on the sales order form, so one test spans both
 * screens. Another works without the script and types into the real modal boxes from a timer.
 */
#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/Clock.h"
#include "base/CompanyInfo.h"
#include "base/Passwords.h"
#include "desktop/mm_frmmain.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/so_frmso.h"
#include "desktop/sy/mm_CompanyInfo.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"

// The company settings screen: the company header every document prints and the credit
// override password the sales order's credit warnings ask for, kept by an administrator only.
class TestCompanyInfoForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headerEditedAndSaved();
    void creditPasswordPassesTheOrderCheck_data();
    void creditPasswordPassesTheOrderCheck();
    void unusablePasswordRefused_data();
    void unusablePasswordRefused();
    void enterInThePasswordBoxIsOk_data();
    void enterInThePasswordBoxIsOk();
    void nonAdministratorRefused_data();
    void nonAdministratorRefused();
    void render();
    void companyPanel();

private:
    // Signs on as user USR of the level; ADMIN passes every right.
    void signOn(const QString& level) {
        // The user has to be on file before the login names it. The "pw" here is the sign-on
        // password and has nothing to do with the credit override password.
        m_fx->fx.addUser("USR", level, "pw");
        m_fx->login("PC1", "USR");
    }
    // Builds the step that answers the override password form. The password is captured by value
    // because the step runs later, when that form comes up. Return submits the form, and a missing
    // box fails the test but leaves only this step, not the test function.
    static Dialogs::Script::FormStep typePassword(const QString& password) {
        return [password](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>("Text1");
            QVERIFY(box);
            QTest::keyClicks(box, password);
            QTest::keyClick(box, Qt::Key_Return);
        };
    }
    // Only fills the boxes; nothing reaches the database until btnSave is clicked, which the
    // refusal test relies on too.
    static void fill(QWidget* form, const CompanyInfo& info) {
        setText(form, "txtCompanyName", info.name);
        setText(form, "txtAddress1", info.address1);
        setText(form, "txtAddress2", info.address2);
        setText(form, "txtTel", info.tel);
        setText(form, "txtFax", info.fax);
    }
    // The values go to the members of CompanyInfo by position, so the order here has to follow the
    // struct. Telephone and fax differ in their last digit, so a screen that swapped the two would
    // fail the comparison.
    static CompanyInfo harbor() {
        return {"Harbor Supply Co.", "12 Quay Street", "Portland, ME 04101", "207-555-0100",
                "207-555-0101"};
    }
    // Owned here from init() to cleanup(). Forms held as locals of a test are destroyed before it
    // is reset.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip in initTestCase() leaves out all tests of the class, not just one function.
void TestCompanyInfoForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Runs before each data row as well. The exact counts below, one companyinfo row and no rtpassword
// row, depend on this new start.
void TestCompanyInfoForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

void TestCompanyInfoForm::cleanup() {
    // The test clock is set through a static call, so dropping the fixture would not undo it.
    // cleanup() also runs after a failed check has left the test early.
    Clock::setForTesting(std::nullopt);
    m_fx.reset();
}

void TestCompanyInfoForm::headerEditedAndSaved() {
    signOn("ADMIN");
    Dialogs::Script script;
    QWidget* form = desk::showScreen("mm_CompanyInfo", nullptr);
    QVERIFY(form);
    // The empty database's placeholder row is what the screen shows first.
    QCOMPARE(text(form, "txtCompanyName"), QString("Your Company Name"));
    QCOMPARE(text(form, "txtAddress1"), QString("Address"));
    QCOMPARE(text(form, "txtAddress2"), QString("City, State Zip"));
    // The values typed below stay within these limits (17 of 100 characters for the name, 12 of 30
    // for the telephone), so the comparison after saving is not affected by cutting.
    QCOMPARE(child<QLineEdit>(form, "txtCompanyName")->maxLength(), 100);
    QCOMPARE(child<QLineEdit>(form, "txtTel")->maxLength(), 30);
    fill(form, harbor());
    // Queued before the click, because the confirmation comes up while the click is still being
    // handled.
    script.answer(MsgAnswer::Ok);
    click(form, "btnSave");
    QCOMPARE(script.messages(), QStringList{"Company Information saved successfully."});

    // Reads the row back through the server connection instead of the boxes, so text that is
    // merely still on the screen cannot pass for saved.
    const CompanyInfo stored =
        readCompanyInfo([](const QString& sql) { return desk::gServer->Get_sqlResult(sql); });
    QCOMPARE(stored.name, harbor().name);
    QCOMPARE(stored.address1, harbor().address1);
    QCOMPARE(stored.address2, harbor().address2);
    QCOMPARE(stored.tel, harbor().tel);
    QCOMPARE(stored.fax, harbor().fax);
    // Still one row: the save replaced the placeholder and did not add a second company.
    QCOMPARE(m_fx->fx.db.count("companyinfo"), 1);
    form->close();
    // Opened again, it shows what was saved.
    auto again = std::make_unique<mm_CompanyInfo>();
    // This form is a new object without any of the first one's text, so what it shows was read
    // from the stored row.
    QCOMPARE(text(again.get(), "txtCompanyName"), harbor().name);
    QCOMPARE(text(again.get(), "txtFax"), harbor().fax);
}

// The password set on the screen is "Let Me In" with two trailing blanks, 11 characters in all.
// The 9-character entry and the lower-case one must both fail, so neither trimming nor case
// folding may happen on the way.
void TestCompanyInfoForm::creditPasswordPassesTheOrderCheck_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the password, blanks and all") << "Let Me In  " << true;
    QTest::newRow("without its trailing blanks") << "Let Me In" << false;
    QTest::newRow("another case") << "let me in  " << false;
}

// Set on the screen, the password is stored as a hash and passes the sales order's warning of a
// customer over the credit limit.
void TestCompanyInfoForm::creditPasswordPassesTheOrderCheck() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    signOn("ADMIN");
    // With today fixed at 1 June 2026, the invoice due on 20 May is 12 days past due whenever the
    // test is run.
    Clock::setForTesting(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    m_fx->numbering("no_salesorder", 1, "SO", 6, 1);
    Dialogs::Script script;
    {
        // The inner block destroys the settings form before the order form opens, so the order's
        // check cannot lean on a settings screen that is still alive.
        auto form = openForm<mm_CompanyInfo>();
        auto* state = child<QLabel>(form.get(), "lblPasswordState");
        QCOMPARE(state->text(), QString("No credit override password is set."));
        // Answers are used in the order the boxes appear: first the password input, then the OK of
        // the confirmation.
        script.answerInput("Let Me In  ").answer(MsgAnswer::Ok);
        click(form.get(), "btnCreditPassword");
        QCOMPARE(script.messages(), QStringList{"Credit override password is updated!"});
        QVERIFY(script.calls(Dialogs::CallKind::Input).first().password);
        QCOMPARE(state->text(), QString("A credit override password is set."));
    }
    const Recordset stored = m_fx->db().query("SELECT rtpassword FROM rtpassword");
    QCOMPARE(stored.recordCount(), 1);
    // The second check looks for the text without its trailing blanks, so a plain password would
    // be caught whether it was stored trimmed or not.
    QVERIFY(Passwords::isHash(stored.text(u"rtpassword")));
    QVERIFY(!stored.text(u"rtpassword").contains("Let Me In"));

    // The open balance of 70 inserted below is 20 above this limit of 50, which is what raises the
    // warning.
    m_fx->db().execute(
        "INSERT INTO customer (uid, uname, address1, city, st, zip, creditlimit) VALUES "
        "('C1', 'Acme', '1 Main St', 'Dover', 'DE', '19901', 50)");
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, balance, payflag, duedate) VALUES "
        "('IN1', 'C1', 70, 0, ?)",
        {QDate(2026, 5, 20)});
    // Without this, the first message read below would be the password confirmation from the
    // settings screen and not the credit warning.
    script.clearLog();
    auto order = openForm<so_frmso>();
    click(order.get(), "btnAdd");
    QCOMPARE(order->mode(), 1);
    // Yes at the warning, the password typed; a wrong one is not typed again.
    script.answer(MsgAnswer::Yes).onForm("mm_ovpass", typePassword(typed));
    // A wrong password leads to one more question, answered No. The accepted row must not queue
    // this answer, as it would stay unused and pending() would not be 0.
    if (!accepted)
        script.answer(MsgAnswer::No);
    auto* box = child<QLineEdit>(order.get(), "txtCustNo");
    box->setFocus();
    QApplication::processEvents();
    box->setText("C1");
    // setText() does not move the focus, so the handling of a left number box is called directly.
    // The warning, the password form and any question after them all run inside this call.
    order->headerEntry().numberLeft();
    QCOMPARE(script.pending(), 0);
    QVERIFY(script.messages().first().startsWith("This customer has exceeded creditlimit !!!"));
    // A refused password leaves both the customer name and the accepted number empty; the typed C1
    // is not taken over.
    QCOMPARE(text(order.get(), "txtCustName"), accepted ? QString("Acme") : QString());
    QCOMPARE(order->headerEntry().acceptedCustomerNo(), accepted ? QString("C1") : QString());
    // Cancelling the order that is being added asks once more, so this answer has to be queued
    // first.
    script.answer(MsgAnswer::Yes);
    click(order.get(), "btnCancel");
}

void TestCompanyInfoForm::unusablePasswordRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: the screen ends without one
    QTest::newRow("nothing typed") << "" << QString();
    QTest::newRow("blanks only") << "   "
                                 << "The password cannot be empty or blanks only!";
    QTest::newRow("half a surrogate pair")
        << QString("pw") + QChar(0xD83D)
        << "The password contains an invalid character (a NUL or half of a surrogate pair)!";
}

// A password that could never be typed back is refused with its reason, and the one stored
// stays.
void TestCompanyInfoForm::unusablePasswordRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    signOn("ADMIN");
    // Sets a known password directly on the server before the screen opens; an empty result means
    // it was accepted.
    QCOMPARE(desk::gServer->Update_CreditPassword("USR", "Kept"), QString());
    const QString before =
        m_fx->db().query("SELECT rtpassword FROM rtpassword").text(u"rtpassword");
    Dialogs::Script script;
    auto form = openForm<mm_CompanyInfo>();
    script.answerInput(typed);
    // The empty entry ends without a message, so no answer is queued for that row; an unused one
    // would make the pending() check fail.
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    click(form.get(), "btnCreditPassword");
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(child<QLabel>(form.get(), "lblPasswordState")->text(),
             QString("A credit override password is set."));
    // Compares the stored text itself, so any rewrite that changed the hash would show, even one
    // the state label does not tell apart.
    QCOMPARE(m_fx->db().query("SELECT rtpassword FROM rtpassword").text(u"rtpassword"), before);
    QVERIFY(desk::gServer->Verify_rtPassword("Kept"));
    QVERIFY(!desk::gServer->Verify_rtPassword(typed));
}

// Key and modifiers travel as plain int columns and are cast back where the key is sent. The
// keypad's Enter is a key of its own and carries the keypad modifier.
void TestCompanyInfoForm::enterInThePasswordBoxIsOk_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// The real password box, typed into and left with Enter: Enter is its OK and the password is
// stored, as the screen's own Enter-moves-on would otherwise only take the focus to OK.
void TestCompanyInfoForm::enterInThePasswordBoxIsOk() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    signOn("ADMIN");
    auto form = openForm<mm_CompanyInfo>();
    // The keys are sent to whichever window is active, so the form must be active before the first
    // box opens over it.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // No script: the boxes are the real ones, each answered as it comes up.
    QStringList seen;
    bool typedInTheBox = false;
    // A modal box holds up the click that opened it, but its own event loop still runs timers.
    // That lets this timer find and answer each box while the click has not returned yet.
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A box may exist for a few ticks before it is active. Typing earlier could miss its input
        // line, so the step waits for the next tick.
        if (!modal || QApplication::activeWindow() != modal)
            return;
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            // The timer goes on firing until the posted Enter closes the box. The label noted in
            // seen keeps a later tick from typing the password a second time.
            if (seen.contains(input->labelText()))
                return;
            seen << input->labelText();
            typedInTheBox = QApplication::focusWidget() == input->findChild<QLineEdit*>();
            // Each key goes to the window and not to the line edit, so it takes the normal route
            // to the focus widget. keyClicks() accepts only a widget, hence the loop.
            for (char c : QByteArray("Let Me In"))
                QTest::keyClick(input->windowHandle(), c);
            // Outside this step, as the box's OK goes on with the screen's next box.
            QTimer::singleShot(0, input, [&seen, input, key, modifiers] {
                QTest::keyClick(input->windowHandle(), Qt::Key(key),
                                Qt::KeyboardModifiers(modifiers));
                // Reached when Enter did not close the box. The note becomes the second entry of
                // seen, so the comparison below fails and names the focus widget, and reject()
                // lets the waiting click return.
                if (input->isVisible()) {
                    seen << "still open, the focus on " +
                                QApplication::focusWidget()->objectName() +
                                QApplication::focusWidget()->metaObject()->className();
                    input->reject();
                }
            });
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start();
    // Posted, so the click and both of its boxes run inside the wait that follows. The timer is
    // already started by then.
    QTimer::singleShot(0, form.get(), [&] { click(form.get(), "btnCreditPassword"); });
    // Two entries are expected: the label of the input box, then the text of the confirmation.
    QTRY_COMPARE(seen.size(), 2);
    watch.stop();
    QVERIFY(typedInTheBox);
    QCOMPARE(seen, (QStringList{"Enter New Credit Override Password .. ",
                                "Credit override password is updated!"}));
    QCOMPARE(child<QLabel>(form.get(), "lblPasswordState")->text(),
             QString("A credit override password is set."));
    QVERIFY(desk::gServer->Verify_rtPassword("Let Me In"));
}

void TestCompanyInfoForm::nonAdministratorRefused_data() {
    QTest::addColumn<bool>("granted");
    QTest::newRow("without the right") << false;
    QTest::newRow("with the right, not ADMIN") << true;
}

// Without the screen's right it does not open; a level that was given it opens it but cannot
// change the header or the password.
void TestCompanyInfoForm::nonAdministratorRefused() {
    QFETCH(bool, granted);
    signOn("CLERK");
    // The right is given to the level CLERK, which USR holds. Viewing and editing are both 1, so
    // the refusals further down come from the level not being ADMIN and not from a missing right.
    if (granted)
        m_fx->db().execute(
            "INSERT INTO userright (uid, uname, slevel, vwr, edr) VALUES ('54', 'Company "
            "Information', 'CLERK', 1, 1)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QWidget* form = desk::showScreen("mm_CompanyInfo", nullptr);
    if (!granted) {
        QVERIFY(!form);
        QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
        return;
    }
    QVERIFY(form);
    fill(form, harbor());
    click(form, "btnSave");
    // An answer lies ready in case the input box is shown. Whether it is used is not checked; what
    // counts is that rtpassword stays empty.
    script.answerInput("Taken");
    click(form, "btnCreditPassword");
    QCOMPARE(script.messages(),
             (QStringList{"Only User(s) with ADMIN right can change the company information!",
                          "Only User(s) with ADMIN right can change the credit override "
                          "password!"}));
    QCOMPARE(m_fx->db().query("SELECT CompanyName FROM companyinfo").text(u"CompanyName"),
             QString("Your Company Name"));
    QCOMPARE(m_fx->fx.db.count("rtpassword"), 0);
    form->close();
}

void TestCompanyInfoForm::render() {
    signOn("ADMIN");
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    auto form = openForm<mm_CompanyInfo>();
    fill(form.get(), harbor());
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY(screen.contains(form->frameGeometry()));
    // Checks horizontal centring only, with 2 pixels allowed for rounding when halving odd widths.
    QVERIFY(qAbs(form->geometry().center().x() - screen.center().x()) <= 2);
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // A child's geometry is relative to its parent, so it is compared with the parent's own
        // rectangle. The label check after it catches text wider than the space it has.
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        if (auto* label = qobject_cast<QLabel*>(w))
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }
    QVERIFY(form->grab().save(dir + "/mm_CompanyInfo.png"));
}

// The company module's panel and menu offer the screen.
void TestCompanyInfoForm::companyPanel() {
    signOn("ADMIN");
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    m_fx->fx.window = std::make_unique<mm_frmmain>();
    mm_frmmain* window = m_fx->fx.window.get();
    window->resize(1024, 700);
    window->show();
    window->showModule("SY");
    // The numbers in the object names count from 0 and the menu text from 1, so btnSy_6 and mco_6
    // both belong to the entry shown as 7.
    auto* button = window->findChild<QPushButton*>("btnSy_6");
    QVERIFY(button);
    QCOMPARE(button->text(), QString("Company Information"));
    QVERIFY(button->isVisible());
    QVERIFY(button->width() >= button->sizeHint().width());
    auto* entry = window->findChild<QAction*>("mco_6");
    QVERIFY(entry);
    QCOMPARE(entry->text(), QString("&7. Company Information"));
    QVERIFY(window->grab().save(dir + "/mm_frmmain_company.png"));
    Dialogs::Script script;
    entry->trigger();
    QWidget* opened = desk::openScreen("mm_CompanyInfo");
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    opened->close();
}

// The Q_OBJECT class is defined in this .cpp, so the moc file has to be included here, after the
// class.
QTEST_MAIN(TestCompanyInfoForm)
#include "tst_companyinfoform.moc"
