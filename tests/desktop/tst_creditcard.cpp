/*
 * Works the customer and company credit card forms as a user would, by typing, leaving boxes,
 * pressing keys and saving, and checks the boxes as well as the rows in ccinfo and companyccinfo.
 * init() supplies the numbering and one customer, C1, which fillCard() uses by default, so a test
 * states only what differs from a valid card. Messages and lookups are answered by steps queued in
 * a Dialogs::Script before the action that raises them. The type-ahead and popup settings are
 * globals that single tests switch on and cleanup() switches off again.
 */
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/lookup/mm_lookup.h"
#include "desktop/ap/ap_frmCreditCard.h"
#include "desktop/ar/ar_frmCreditCard.h"
#include "desktop/ar/ar_frmcustInquiry.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"

// The customer and company card forms: the card number masking, the checks before saving, the
// customer boxes with their type-ahead and leave check, browsing by customer.
class TestCreditCard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cardNumberMaskedWhenLeft_data();
    void cardNumberMaskedWhenLeft();
    void cardNumberMaskedBySaveKey_data();
    void cardNumberMaskedBySaveKey();
    void expiryRequired();
    void unknownCustomerSavedOnlyOnYes();
    void typedCardTypeUpperCaseAndCut();
    void drawnNumberShownAfterSave();
    void companyAddCancelLeavesNothing();
    void customerNumberCompletedAsTyped();
    void unknownCustomerNumberLeft_data();
    void unknownCustomerNumberLeft();
    void lookupKeys_data();
    void lookupKeys();
    void bothFormsHeldToTheCardRight_data();
    void bothFormsHeldToTheCardRight();
    void browseByCustomer_data();
    void browseByCustomer();
    void inquiryKeyHandsTheCustomerOn();
    void render();

private:
    // Fills only the number and the name, the two values that the customer boxes complete, check
    // and show.
    void addCustomer(const QString& uid, const QString& name) {
        m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES (?, ?)", {uid, name});
    }
    // Writes the row directly, past the form's checks, masking and numbering. The card number is
    // therefore given in its masked shape, and the customer need not exist in the customer table.
    void addCard(const QString& number, const QString& custNo, const QString& custName) {
        m_fx->db().execute(
            "INSERT INTO ccinfo (transnum, custno, custname, paysubtype, cardno, cardholder, "
            "expdate, memo) VALUES (?, ?, ?, 'VISA', '4111XXXX1111', 'A B', '12/29', 'm')",
            {number, custNo, custName});
    }
    // Leaves the box as a user does, for the next field.
    static void leave(QWidget* box, QWidget* next) {
        // The box must have the focus first, or moving it to the next one would send this box no
        // leave event and its check would not run.
        box->setFocus();
        next->setFocus();
        QCoreApplication::processEvents();
    }
    // An added card with everything but what the test leaves out.
    void fillCard(QWidget* form, const QString& custNo = "C1") {
        // The default C1 is on file, so saving asks nothing about the customer. The card number
        // has 8 characters, the longest length that the masking test expects to stay as typed.
        setText(form, "txtCustNo", custNo);
        child<QComboBox>(form, "cmbPaySubType")->setEditText("VISA");
        setText(form, "txtCardNo", "12345678");
        setText(form, "txtCardHolder", "ANN LEE");
        setText(form, "txtExpDate", "12/29");
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestCreditCard::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestCreditCard::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // The last two values are the digits and the next number: prefix CC with 4 and 7 gives CC0007
    // at the first save, and K with 4 and 5 gives K0005.
    m_fx->numbering("no_creditcard", 0, "CC", 4, 7);
    m_fx->numbering("no_comcreditcard", 0, "K", 4, 5);
    addCustomer("C1", "Carver Hardware");
}

void TestCreditCard::cleanup() {
    m_fx.reset();
    // Both are globals that outlive the fixture, so a value left on would change how the customer
    // boxes behave in the tests that follow.
    desk::gAutoCustSearch = desk::gAutoCustPopup = false;
}

// Masking keeps the first four and last four characters and puts XXXX between them, whatever the
// length. Nine characters are the shortest that are masked: 123456789 becomes 1234, XXXX, 6789, so
// just the 5 is lost. Eight stay as they are, and letters become upper case.
void TestCreditCard::cardNumberMaskedWhenLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("16 digits") << "4111222233334444"
                               << "4111XXXX4444";
    QTest::newRow("9 characters") << "123456789"
                                  << "1234XXXX6789";
    QTest::newRow("8 characters") << "12345678"
                                  << "12345678";
    QTest::newRow("lower case") << "abcd11112222efgh"
                                << "ABCDXXXXEFGH";
}

void TestCreditCard::cardNumberMaskedWhenLeft() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    auto* card = child<QLineEdit>(form.get(), "txtCardNo");
    auto* holder = child<QLineEdit>(form.get(), "txtCardHolder");
    // Typed key by key and then left, because it is the leaving that the test wants to trigger.
    card->setFocus();
    QTest::keyClicks(card, typed);
    leave(card, holder);
    QCOMPARE(card->text(), shown);
    // Leaving again changes nothing.
    leave(card, holder);
    // The masked text has 12 characters and would be masked again, but its ends are still 4111 and
    // 4444, so the result is the same.
    QCOMPARE(card->text(), shown);
    click(form.get(), "btnCancel");
}

void TestCreditCard::cardNumberMaskedBySaveKey_data() {
    QTest::addColumn<bool>("accessKey");
    QTest::newRow("access key") << true;
    // The save's own step, with no leave event of the box before it.
    QTest::newRow("save without leaving") << false;
}

void TestCreditCard::cardNumberMaskedBySaveKey() {
    QFETCH(bool, accessKey);
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    fillCard(form.get());
    auto* card = child<QLineEdit>(form.get(), "txtCardNo");
    // Replaces the 8-character number of fillCard(), which would not be masked, with a 16-digit
    // one, and keeps the focus in the box up to the save.
    card->clear();
    card->setFocus();
    QTest::keyClicks(card, "4111222233334444");
    if (accessKey) {
        QKeyEvent altS(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, "s");
        QApplication::sendEvent(card, &altS);
        // The save need not be finished when sendEvent() returns, so the mode is polled until it
        // goes from 1 (adding) back to 0.
        QTRY_COMPARE(form->mode(), 0);
    } else {
        // Calling the handler directly moves no focus, so the masking seen here must come from the
        // save itself.
        form->btnSave_Click();
        QCOMPARE(form->mode(), 0);
    }
    QCOMPARE(card->text(), QString("4111XXXX4444"));
    // The table is checked as well as the box: a form that masked only its display would still
    // store the full number.
    const Recordset row = m_fx->db().query("SELECT cardno FROM ccinfo");
    QCOMPARE(row.recordCount(), 1);
    QCOMPARE(row.text(u"cardno"), QString("4111XXXX4444"));
}

void TestCreditCard::expiryRequired() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    fillCard(form.get());
    // Every other field is valid, so the message can only be about the date. The form stays in add
    // mode and no row is written.
    setText(form.get(), "txtExpDate", "");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"Exp. Date is required ! "});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("ccinfo"), 0);
    click(form.get(), "btnCancel");
}

void TestCreditCard::unknownCustomerSavedOnlyOnYes() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    // The leading blank and the small letter are deliberate: the question below quotes X9, so the
    // number is trimmed and put in upper case before it is looked up.
    fillCard(form.get(), " x9");
    const QString question = "Customer No : 'X9' not found! Do you want to save anyway ?";
    script.answer(MsgAnswer::No);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{question});
    // No is the default, so pressing Enter at the question does not save a card for an unknown
    // customer.
    QCOMPARE(script.log().last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(script.log().last().buttons, MsgButtons::YesNo);
    QCOMPARE(form->mode(), 1);
    // After No the entry stays open with the focus on the number in question, ready to be
    // corrected.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
    QCOMPARE(m_fx->fx.db.count("ccinfo"), 0);
    // The second save asks the same question again; only this Yes writes the row, under a number
    // that has no customer.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("ccinfo", "custno = 'X9'"), 1);
}

void TestCreditCard::typedCardTypeUpperCaseAndCut() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    auto* type = child<QComboBox>(form.get(), "cmbPaySubType");
    QCOMPARE(type->count(), 4);
    QCOMPARE(type->itemText(3), QString("DISCOVER"));
    type->setFocus();
    // Typed into the combo box's inner line edit. The upper case is applied while typing, but all
    // 16 characters are still there until the box is left.
    QTest::keyClicks(type->lineEdit(), "company purchase");
    QCOMPARE(type->currentText(), QString("COMPANY PURCHASE"));
    leave(type, child<QWidget>(form.get(), "txtCardNo"));
    // Leaving cuts the text to 12 characters: "COMPANY" is 7, the blank 1 and "PURC" 4.
    QCOMPARE(type->currentText(), QString("COMPANY PURC"));
    // What the list shows is what is saved.
    setText(form.get(), "txtCustNo", "C1");
    setText(form.get(), "txtCardNo", "12345678");
    setText(form.get(), "txtCardHolder", "ANN LEE");
    setText(form.get(), "txtExpDate", "12/29");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("ccinfo", "paysubtype = 'COMPANY PURC'"), 1);
}

void TestCreditCard::drawnNumberShownAfterSave() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    // A placeholder stands in the number box while adding; the real number is drawn by the save.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    // The customer number box takes the focus, the key being drawn.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
    fillCard(form.get());
    click(form.get(), "btnSave");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("CC0007"));
    // After the save the form counts the new card as the record on display and does not fall back
    // to an empty form.
    QVERIFY(form->recordShown());
    QCOMPARE(m_fx->fx.db.count("ccinfo", "transnum = 'CC0007' AND custno = 'C1'"), 1);
}

void TestCreditCard::companyAddCancelLeavesNothing() {
    m_fx->db().execute(
        "INSERT INTO companyccinfo (transnum, paysubtype, cardno, cardholder, expdate, memo) "
        "VALUES ('K0001', 'AMEX', '3712XXXX0005', 'OWNER', '01/30', 'fuel only')");
    Dialogs::Script script;
    auto form = openForm<ap_frmCreditCard>();
    QCOMPARE(form->findChild<QLineEdit*>("txtCustNo"), nullptr);
    // Shows a stored card first, so the boxes hold text that Add and Cancel have to clear. The
    // memo check proves that they were filled.
    form->showscreen("K0001");
    QCOMPARE(text(form.get(), "txtMemo"), QString("fuel only"));
    click(form.get(), "btnAdd");
    click(form.get(), "btnCancel");
    // Cancel leaves the boxes empty and does not bring back the card that was shown before Add.
    for (const char* box : {"txtTransnum", "txtCardNo", "txtCardHolder", "txtExpDate", "txtMemo"})
        QCOMPARE(text(form.get(), box), QString());
    QCOMPARE(child<QComboBox>(form.get(), "cmbPaySubType")->currentText(), QString());

    // The company form asks for no customer.
    click(form.get(), "btnAdd");
    child<QComboBox>(form.get(), "cmbPaySubType")->setEditText("VISA");
    setText(form.get(), "txtCardNo", "4000111122223333");
    setText(form.get(), "txtCardHolder", "OWNER");
    setText(form.get(), "txtExpDate", "02/31");
    click(form.get(), "btnSave");
    // Still K0005, the first number set in init(): the Add that was cancelled above used none up.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("K0005"));
    QCOMPARE(m_fx->fx.db.count("companyccinfo", "transnum = 'K0005' AND cardno = '4000XXXX3333'"),
             1);
}

void TestCreditCard::customerNumberCompletedAsTyped() {
    addCustomer("A100", "Alder Supply");
    addCustomer("A200", "Aspen Tools");
    addCustomer("B100", "Birch Ltd");
    // Off in the other tests, where typed numbers have to stay as typed. cleanup() turns it off
    // again.
    desk::gAutoCustSearch = true;  // AutoCustSearch "Y"
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    auto* number = child<QLineEdit>(form.get(), "txtCustNo");
    auto* name = child<QLineEdit>(form.get(), "txtCustName");
    number->setFocus();
    // One A finds the first customer number that starts with it, A100, and fills in its name. The
    // added "100" is left selected so that the next key overwrites it.
    QTest::keyClick(number, Qt::Key_A);
    QCOMPARE(number->text(), QString("A100"));
    QCOMPARE(number->selectedText(), QString("100"));
    QCOMPARE(name->text(), QString("Alder Supply"));
    // Typing on replaces the completed tail.
    QTest::keyClick(number, Qt::Key_2);
    // The 2 replaced the selected "100", giving A2, which was then completed to A200.
    QCOMPARE(number->text(), QString("A200"));
    QCOMPARE(name->text(), QString("Aspen Tools"));
    // Backspace to a number not on file empties the name.
    QTest::keyClick(number, Qt::Key_Backspace);
    // Backspace removes the selected "00" and must not complete again, or the user could never
    // shorten the number. A2 alone is no customer, so the name goes too.
    QCOMPARE(number->text(), QString("A2"));
    QCOMPARE(name->text(), QString());

    // The name completes the same way and fills the number.
    name->setFocus();
    name->clear();
    QTest::keyClick(name, Qt::Key_B);
    // Birch Ltd is the one name that begins with B, so one key settles both boxes.
    QCOMPARE(name->text(), QString("Birch Ltd"));
    QCOMPARE(number->text(), QString("B100"));
    QCOMPARE(script.pending(), 0);
    click(form.get(), "btnCancel");
}

// The same unknown number is handled in two ways: a message that empties the boxes, or, with the
// popup setting on, a lookup to choose from.
void TestCreditCard::unknownCustomerNumberLeft_data() {
    QTest::addColumn<bool>("autoPopup");
    QTest::newRow("message") << false;
    QTest::newRow("lookup") << true;
}

void TestCreditCard::unknownCustomerNumberLeft() {
    QFETCH(bool, autoPopup);
    desk::gAutoCustPopup = autoPopup;
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    auto* number = child<QLineEdit>(form.get(), "txtCustNo");
    auto* name = child<QLineEdit>(form.get(), "txtCustName");
    QString header, start;
    if (autoPopup) {
        // Runs while leave() is still waiting for the lookup, so the locals it refers to are
        // alive. Header and start number are copied out here because they are compared after the
        // dialog has been dealt with.
        script.onForm("mm_lookup", [&](QDialog& d) {
            auto& l = static_cast<lookup::mm_lookup&>(d);
            header = l.definition().argHeaderPanelText;
            start = l.definition().argStartID;
            l.Form_Activate();
            l.pick();  // the first customer from the typed number on
        });
    } else {
        script.answer(MsgAnswer::Ok);
    }
    number->setFocus();
    QTest::keyClicks(number, "b9");
    // A name that does not belong to the number. The check on leaving must clear it or replace it,
    // and an untouched one would be noticed.
    name->setText("stale");
    leave(number, child<QWidget>(form.get(), "cmbPaySubType"));
    if (autoPopup) {
        QCOMPARE(header, QString("Select Customer"));
        QCOMPARE(start, QString("B9"));
        // C1 is the only customer on file and sorts after B9, so the first entry from B9 on is C1.
        QCOMPARE(number->text(), QString("C1"));
        QCOMPARE(name->text(), QString("Carver Hardware"));
    } else {
        QCOMPARE(script.messages(), QStringList{"Customer No : B9 not found!"});
        QCOMPARE(script.log().last().title, QString("Quillory Dorsk"));
        QCOMPARE(number->text(), QString());
        QCOMPARE(name->text(), QString());
    }
    QCOMPARE(script.pending(), 0);
    click(form.get(), "btnCancel");
}

// Each box opens the lookup with its own column first. The name box also passes its text on as the
// start, with a blank in front: "Carv" arrives as " Carv".
void TestCreditCard::lookupKeys_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("startDesc");
    QTest::newRow("by number") << "txtCustNo"
                               << "Customer No|Name|Telephone #|Address|City|State|Zip Code"
                               << "";
    QTest::newRow("by name") << "txtCustName"
                             << "Name|Customer No|Telephone #|Address|City|State|Zip Code"
                             << " Carv";
}

void TestCreditCard::lookupKeys() {
    QFETCH(QString, box);
    QFETCH(QString, definition);
    QFETCH(QString, startDesc);
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    click(form.get(), "btnAdd");
    // Only part of the name is entered and the number stays empty, so the full name and number
    // checked at the end must come from the pick.
    setText(form.get(), "txtCustName", "Carv");
    QString titles, desc, addKind;
    bool addShown = false;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        titles = l.definition().argFieldTitle;
        desc = l.definition().argStartDesc;
        addKind = l.formToAdd();
        // isHidden() tells the button's own state. isVisible() would also be false whenever the
        // dialog itself is not on the screen.
        addShown = !l.findChild<QPushButton*>("btnAdd")->isHidden();
        l.Form_Activate();
        l.pick();
    });
    auto* field = child<QLineEdit>(form.get(), qPrintable(box));
    field->setFocus();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // sendEvent() returns only after the key has been handled, lookup included, so the values
    // noted in the step above can be compared right away. It also does not take ownership, which
    // allows the event to live on the stack.
    QApplication::sendEvent(field, &f2);
    QCOMPARE(titles, definition);
    QCOMPARE(desc, startDesc);
    QCOMPARE(addKind, QString("Customer"));
    QVERIFY(addShown);
    // The pick goes into the number box and its check fills the name.
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    QCOMPARE(text(form.get(), "txtCustName"), QString("Carver Hardware"));
    click(form.get(), "btnCancel");
}

void TestCreditCard::bothFormsHeldToTheCardRight_data() {
    QTest::addColumn<bool>("company");
    QTest::newRow("customer cards") << false;
    QTest::newRow("company cards") << true;
}

void TestCreditCard::bothFormsHeldToTheCardRight() {
    QFETCH(bool, company);
    // A user who may view and edit cards but not add them.
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // Both forms are governed by this one right. The 0 for adr is what refuses Add; viewing stays
    // allowed, so the forms can be opened.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr, edr, vdr) VALUES "
        "('1', 'Credit Card Information', 'CLERK', 1, 0, 1, 0)");
    Dialogs::Script script;
    // Held through the common base class so that the steps after it are written once for both
    // forms.
    std::unique_ptr<MasterForm> form;
    if (company)
        form = openForm<ap_frmCreditCard>();
    else
        form = openForm<ar_frmCreditCard>();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnAdd");
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QCOMPARE(form->mode(), 0);
}

// The three cards sort differently under each choice. By register the order is R1, R2, R3; by
// customer number C1, C2, C3 it is R3, R2, R1; by name Elm, Maple, Oak it is R2, R1, R3.
void TestCreditCard::browseByCustomer_data() {
    QTest::addColumn<QString>("browseBy");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    QTest::newRow("register") << "Reg. No"
                              << "R1"
                              << "R2";
    QTest::newRow("customer number") << "Cust. No"
                                     << "R3"
                                     << "R2";
    QTest::newRow("customer name") << "Cust. Name"
                                   << "R2"
                                   << "R1";
}

void TestCreditCard::browseByCustomer() {
    QFETCH(QString, browseBy);
    QFETCH(QString, first);
    QFETCH(QString, next);
    addCard("R1", "C3", "Maple");
    addCard("R2", "C2", "Elm");
    // C1 is Carver Hardware in the customer table but Oak on this card. Sorting by the customer
    // table's name would not give the expected order, so the name stored with the card decides.
    addCard("R3", "C1", "Oak");
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    // The form reads the browse order from this label, so setting its text stands for choosing it
    // on the screen.
    child<QLabel>(form.get(), "lblBrowseBy")->setText(browseBy);
    // Arrow 0 goes to the first record and arrow 2 to the next one, both in the order chosen
    // above.
    form->btnarrow_Click(0);
    QCOMPARE(text(form.get(), "txtTransnum"), first);
    form->btnarrow_Click(2);
    QCOMPARE(text(form.get(), "txtTransnum"), next);
}

void TestCreditCard::inquiryKeyHandsTheCustomerOn() {
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    child<QLineEdit>(form.get(), "txtCustNo")->setText("C1");
    // The inquiry opens modally over the form with the customer; closing it ends the wait.
    QString given;
    // Started before the key is sent, because sendEvent() does not return while the inquiry is
    // open; the timer fires in the inquiry's own event loop. If another screen or none is found,
    // given stays empty and the comparison fails.
    QTimer::singleShot(50, [&given] {
        if (auto* inquiry = qobject_cast<ar_frmcustInquiry*>(
                desk::openScreen(QStringLiteral("ar_frmcustInquiry")))) {
            given = inquiry->givenCustomerNo();
            inquiry->close();
        }
    });
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // The key is sent to the register number box, while the customer is taken from txtCustNo, so
    // F4 does not depend on the focus being in the customer box.
    QApplication::sendEvent(child<QWidget>(form.get(), "txtTransnum"), &f4);
    QCOMPARE(given, QString("C1"));
}

void TestCreditCard::render() {
    addCard("R1", "C1", "Carver Hardware");
    Dialogs::Script script;
    auto form = openForm<ar_frmCreditCard>();
    form->showscreen("R1");
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    auto company = openForm<ap_frmCreditCard>();
    click(company.get(), "btnAdd");
    // The casts give both list entries the same type, which the braced list needs for its type to
    // be deduced.
    for (auto* w : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(company.get())}) {
        // This picture is written on every run and must succeed. The copy for the folder named in
        // the environment is an extra whose result is not checked.
        QVERIFY(w->grab().save(m_fx->fx.folder() + "/" + w->objectName() + ".png"));
        if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
            w->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + w->objectName() +
                           ".png");
    }
    // Only the company form was put into add mode, so only that one has an entry to end before the
    // forms are destroyed.
    click(company.get(), "btnCancel");
}

QTEST_MAIN(TestCreditCard)
#include "tst_creditcard.moc"
