/*
 * Drives the customer and vendor master forms through their own widgets and then checks both what
 * the screen shows and what the tables hold. Qt Test runs init before a test and cleanup after it,
 * so the tests share no fixture. A test seeds its rows with SQL, sets the numbering where it adds
 * a record, declares a dialog script and opens the form. Answers and dialog handlers are queued
 * before the click that raises the box, because the click returns only once the box has been dealt
 * with. Form modes read as 0 for browsing, 1 for adding and 2 for editing.
 */
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/CustomerMemoPopup.h"
#include "desktop/ap/ap_frmvend.h"
#include "desktop/ar/ar_frmMemoPopup.h"
#include "desktop/ar/ar_frmcust.h"
#include "desktop/ar/ar_frmcustInquiry.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The customer and vendor masters: numbering, the lock, the record's rules, what a shown
// record displays, Delete's open-transaction test.
class TestAccountMaster : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addUnderEachNumberMethod();
    void requiredNumberUnderTypedNumbers();
    void editLocksAndRefillsShipTo();
    void nameLongerThanItsFieldSendsNothing();
    void creditHoldStampedAtEverySave();
    void shownAmountsAndStyles();
    void missingCommentRowAddedBySave();
    void deleteRefusedWithOpenTransactions();
    void deleteTakesShipTo();
    void deleteRefusedByTheServerWithOpenOrders();
    void vendorExpenseAccountAndSavedDefaults();
    void vendorDeleteTestsPurchaseInvoices();
    // Qt Test runs a function once for each row its partner ending in _data supplies, with init
    // and cleanup around every row.
    void termsAndSalesRepChecked_data();
    void termsAndSalesRepChecked();
    void termsLookupStartsAtTypedCode();
    void termsRequiredWhenAdding();
    void termsTakeWhatTheDocumentsStore();
    void factorBoxesNeitherLoadedNorSaved();
    void tabsLoadTheirViews();
    void priceGroupOtherAndSelect();
    void invoiceStyleFollowsSalesOrderOption_data();
    void invoiceStyleFollowsSalesOrderOption();
    void inquiryKeyHandsTheNumberOn();
    void menuKeysWrittenAtClosing_data();
    void menuKeysWrittenAtClosing();
    void numberAndNameTypedAhead_data();
    void numberAndNameTypedAhead();
    void browsingByNumberAndByName();
    void numberLookupAndSearchShowTheCustomer();
    void memoPopupOncePerCustomerOnTheMainTab();
    void activationReloadsTheShownTab();
    void nameLeftWithAnotherNumberShowsIt();
    void render();

private:
    // Writes the customer together with its comment row in m_cust, so that a test starts from a
    // complete record. missingCommentRowAddedBySave inserts the customer alone, because there the
    // absent comment row is the point.
    void addCustomer(const QString& uid, const QString& name) {
        m_fx->db().execute(
            "INSERT INTO customer (uid, uname, terms, credithold) VALUES (?, ?, "
            "'NT', 'N')",
            {uid, name});
        m_fx->db().execute("INSERT INTO m_cust (uid, memo) VALUES (?, '')", {uid});
    }
    // Forms and scripts are locals of the tests, so they are destroyed before cleanup releases the
    // fixture they work on. A form kept as a member would outlive it.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip raised here skips every test of the class, not just this step.
void TestAccountMaster::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Runs again for each data row too, so rows inserted for one case are not carried in m_fx to the
// next.
void TestAccountMaster::init() {
    m_fx = std::make_unique<MasterFormFixture>();
}

void TestAccountMaster::cleanup() {
    m_fx.reset();
}

// One form goes through two numbering methods. Under method 0 the number box shows only a
// placeholder and is closed to typing; under method 1 the number is put in the box when Add is
// pressed.
void TestAccountMaster::addUnderEachNumberMethod() {
    Dialogs::Script script;
    m_fx->numbering("no_customer", 0, "C", 6, 123);
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    QCOMPARE(key->text(), QString("Auto No."));
    QVERIFY(key->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), key);
    QCOMPARE(text(form.get(), "txtTerms"), QString("NT"));
    QCOMPARE(child<QLabel>(form.get(), "lblTermsName")->text(), QString("No Term"));
    QCOMPARE(text(form.get(), "txtCustomerSince"), Module1::formatDateText(Clock::today()));
    // The last two tabs are views on an existing customer, so they stay hidden while a new one is
    // being added and come back after Cancel, as checked below.
    QVERIFY(!form->tabs()->isTabVisible(2));
    QVERIFY(!form->tabs()->isTabVisible(3));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(script.messages().last(), QString("Do you want to cancel ?"));
    QCOMPARE(form->mode(), 0);
    // Cancelling an Add under method 0 must not use up a number: the counter still stands at the
    // 123 it was given.
    QCOMPARE(m_fx->fx.db.nextNumber("no_customer"), QString("123"));
    QVERIFY(form->tabs()->isTabVisible(2));

    // Drawn at Add: shown, open for change, the focus on the name.
    m_fx->numbering("no_customer", 1, "C", 6, 123);
    click(form.get(), "btnAdd");
    // Prefix "C" and 123 padded to six digits give C000123.
    QCOMPARE(key->text(), QString("C000123"));
    QVERIFY(!key->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtUname"));
    setText(form.get(), "txtUname", "SMITH SUPPLY");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The terms were never typed here. NT is the default that Add put in the box, and Save has to
    // store it like typed text.
    QCOMPARE(m_fx->fx.db.count("customer",
                               "uid = 'C000123' AND uname = 'SMITH SUPPLY' AND "
                               "terms = 'NT'"),
             1);
    // Save writes the comment row as well, though no comment was entered.
    QCOMPARE(m_fx->fx.db.count("m_cust", "uid = 'C000123'"), 1);
    QCOMPARE(script.pending(), 0);
}

// Under method 2 the user types the number, so Add leaves the box empty. Saving it empty is
// refused with a message, the form stays in adding mode and no row is written.
void TestAccountMaster::requiredNumberUnderTypedNumbers() {
    Dialogs::Script script;
    m_fx->numbering("no_customer", 2);
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtUid"), QString());
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Customer No is required ! "));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("customer"), 0);
}

// Two forms in one process stand in for two workstations. The login is switched before each
// action, since the lock message and the modifiedby column both carry the user logged in at that
// moment and not the one at the form's opening.
void TestAccountMaster::editLocksAndRefillsShipTo() {
    addCustomer("C000123", "SMITH SUPPLY");
    m_fx->db().execute("INSERT INTO shipto (custno, shiptoname) VALUES ('C000123', 'DOCK 1')");
    m_fx->db().execute("INSERT INTO shipto (custno, shiptoname) VALUES ('C000123', 'DOCK 2')");
    Dialogs::Script script;
    auto first = openForm<ar_frmcust>();
    auto second = openForm<ar_frmcust>();
    m_fx->login("PC2", "ANN");
    first->showscreen("C000123");
    click(first.get(), "btnEdit");
    QCOMPARE(first->mode(), 2);
    // With the number box disabled, the focus has to land on something that still takes keys; it
    // goes to the tab bar.
    QCOMPARE(first->focusWidget(), static_cast<QWidget*>(first->tabs()->tabBar()));
    // The ways to another customer are closed during an edit: the number box, its browse buttons
    // and the search. Otherwise the record on screen could change while the lock is held on the
    // first one.
    QVERIFY(!child<QWidget>(first.get(), "txtUid")->isEnabled());
    QVERIFY(!child<QWidget>(first.get(), "btnbrowseUid(0)")->isEnabled());
    QVERIFY(!child<QWidget>(first.get(), "btnbrowseUid(1)")->isEnabled());
    QVERIFY(!child<QWidget>(first.get(), "btnSelectCustomer")->isEnabled());
    QVERIFY(!first->tabs()->isTabVisible(2));
    QVERIFY(!first->tabs()->isTabVisible(3));
    auto* ship = child<QComboBox>(first.get(), "cmbShipTo");
    // Two entries stand ahead of the customer's own addresses, so two shipto rows give 2 + 2 = 4
    // and DOCK 1 sits at index 2.
    QCOMPARE(ship->count(), 4);
    QCOMPARE(ship->itemText(2), QString("DOCK 1"));
    QCOMPARE(ship->itemText(3), QString("DOCK 2"));

    m_fx->login("PC1", "BOB");
    second->showscreen("C000123");
    // The second form is told who holds the record and stays in browsing mode, so it has nothing
    // to save and no lock to release.
    script.answer(MsgAnswer::Ok);
    click(second.get(), "btnEdit");
    QCOMPARE(script.messages().last(),
             QString("Customer No.: 'C000123' is being used in the Customer Maintenance by User "
                     "'ANN' on Machine : 'PC2'"));
    QCOMPARE(second->mode(), 0);

    // Back to the holder of the lock before saving; the row must be marked as changed by ANN, not
    // by BOB who was logged in last.
    m_fx->login("PC2", "ANN");
    setText(first.get(), "txtBillToCity", "DALLAS");
    click(first.get(), "btnSave");
    QCOMPARE(first->mode(), 0);
    // Save gives the lock back. A row left in locktable would keep the customer closed to the next
    // edit.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QCOMPARE(m_fx->fx.db.count("customer", "city = 'DALLAS' AND modifiedby = 'ANN'"), 1);
    QCOMPARE(script.pending(), 0);
}

void TestAccountMaster::nameLongerThanItsFieldSendsNothing() {
    m_fx->numbering("no_customer", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "LONG");
    // QLineEdit cuts text to its maximum length. The limit is raised so that all 36 characters,
    // one more than allowed, reach the check made at Save.
    child<QLineEdit>(form.get(), "txtUname")->setMaxLength(100);
    setText(form.get(), "txtUname", QString(36, 'x'));
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    // Said by the box's caption, never by the column's name.
    QCOMPARE(script.messages().last(), QString("Name can be at most 35 characters."));
    // Exactly one message: the refusal comes from the form's check, and no second error follows
    // from the database.
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("customer"), 0);
}

// While the hold is Y, every save stamps user and time anew, even when the hold itself was not
// touched. Switching it to N clears the stamp but keeps the reference text.
void TestAccountMaster::creditHoldStampedAtEverySave() {
    addCustomer("C1", "HELD");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    click(form.get(), "btnEdit");
    child<QComboBox>(form.get(), "cmbCreditHold")->setCurrentText("Y");
    setText(form.get(), "txtCreditHoldRef", "LATE");
    // The clock is pinned just before the save, so the stored stamp can be compared with a known
    // minute. The LIKE pattern leaves the rest of the time open.
    Clock::setForTesting(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("customer",
                               "creditholdby = 'BOB' AND creditholddatetime LIKE "
                               "'2026-03-01 09:00%'"),
             1);
    // The second edit changes no box at all, yet the stamp must move from March 1, 09:00 to March
    // 2, 10:00.
    click(form.get(), "btnEdit");
    Clock::setForTesting(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("customer", "creditholddatetime LIKE '2026-03-02 10:00%'"), 1);

    click(form.get(), "btnEdit");
    child<QComboBox>(form.get(), "cmbCreditHold")->setCurrentText("N");
    click(form.get(), "btnSave");
    Clock::setForTesting(std::nullopt);
    // The date has to be NULL, while the user may be NULL or empty, which COALESCE treats alike.
    // LATE was entered in the first edit and must survive the release of the hold.
    QCOMPARE(m_fx->fx.db.count("customer",
                               "credithold = 'N' AND creditholddatetime IS NULL AND "
                               "COALESCE(creditholdby, '') = '' AND "
                               "creditholdreference = 'LATE'"),
             1);
    QCOMPARE(script.pending(), 0);
}

// Two customers are shown one after the other on the same form, one with amounts and one without,
// so that colours, bold type and totals left over from the first would be noticed on the second.
void TestAccountMaster::shownAmountsAndStyles() {
    addCustomer("C1", "ONE");
    m_fx->db().execute("UPDATE customer SET dcpercent = 2.5, onorder = 3 WHERE uid = 'C1'");
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, balance, payflag, type) VALUES ('I1', 'C1', -100, 3, "
        "'A/R C/M'), ('I2', 'C1', -50.5, 3, 'Sales C/M'), ('I3', 'C1', 20, 3, 'INV')");
    addCustomer("C2", "TWO");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    auto* credit = child<QLineEdit>(form.get(), "txtOpenCredit");
    // The two credit memos count and the ordinary invoice does not: 100 + 50.50 = 150.50. Their
    // balances are stored negative but shown as a positive amount in red.
    QCOMPARE(credit->text(), QString("150.50"));
    QCOMPARE(credit->palette().color(QPalette::Text), QColor(Qt::red));
    auto* dc = child<QLineEdit>(form.get(), "txtDCPercent");
    QCOMPARE(dc->text(), QString("2.50"));
    QVERIFY(dc->font().bold());
    QCOMPARE(dc->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(child<QComboBox>(form.get(), "cmbInvoiceFormat")->currentText(), QString("Default A"));
    // A zero amount is shown as .00, without a digit before the point.
    QCOMPARE(text(form.get(), "txtCreditLimit"), QString(".00"));
    QCOMPARE(text(form.get(), "txtUname"), QString("ONE"));

    // What is still open of the prepayments; post-dated checks in blue.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, custno, type, amount, unappliedamount) VALUES "
        "('P1', 'C1', 'PRE', 100, 30), ('P2', 'C1', 'PRE', 50, 0), ('P3', 'C1', 'PDC', 70, 0)");
    // Showing the same customer again reads the totals afresh, so the payments inserted since then
    // appear.
    form->showscreen("C1");
    // Prepayments count by what is still unapplied, 30 + 0 = 30.00, not by their full 150. The
    // post-dated check counts by its amount, 70.00, although its unapplied amount is 0.
    QCOMPARE(text(form.get(), "txtOpenDeposit"), QString("30.00"));
    QCOMPARE(text(form.get(), "txtPostDateCheck"), QString("70.00"));
    QCOMPARE(child<QLineEdit>(form.get(), "txtPostDateCheck")->palette().color(QPalette::Text),
             QColor(Qt::blue));

    // The bold type must be taken back when the percentage is zero. With no credit memos the
    // credit box is left empty, unlike the amounts that show .00.
    form->showscreen("C2");
    QCOMPARE(dc->text(), QString(".00"));
    QVERIFY(!dc->font().bold());
    QCOMPARE(text(form.get(), "txtOpenCredit"), QString());

    script.answer(MsgAnswer::Ok);
    // An unknown number gives a message and leaves no record shown; C2, which was on screen, must
    // not go on counting as the current record.
    form->showscreen("NOPE");
    QCOMPARE(script.messages().last(), QString("Customer # : NOPE not found!"));
    QVERIFY(!form->recordShown());
}

// A customer may lack its m_cust row. Showing it gives an empty comment instead of an error, and
// Save has to insert the row, since an update alone would match nothing and lose the text.
void TestAccountMaster::missingCommentRowAddedBySave() {
    m_fx->db().execute("INSERT INTO customer (uid, uname, terms) VALUES ('C1', 'ONE', 'NT')");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    auto* comment = child<QPlainTextEdit>(form.get(), "txtComment");
    QCOMPARE(comment->toPlainText(), QString());
    click(form.get(), "btnEdit");
    comment->setPlainText("Calls on Mondays");
    click(form.get(), "btnSave");
    QCOMPARE(m_fx->fx.db.count("m_cust", "uid = 'C1' AND memo = 'Calls on Mondays'"), 1);
    QCOMPARE(script.pending(), 0);
}

// The open invoice is found before the form asks for confirmation, so a single Ok is queued and no
// Yes. Compare deleteRefusedByTheServerWithOpenOrders, where the question does come first.
void TestAccountMaster::deleteRefusedWithOpenTransactions() {
    addCustomer("C1", "ONE");
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, balance, payflag, type) VALUES ('I1', 'C1', 5, 2, "
        "'INV')");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(), QString("Selected customer has open transactions !"));
    QCOMPARE(m_fx->fx.db.count("customer", "uid = 'C1'"), 1);
    QCOMPARE(script.pending(), 0);
}

// The ship-to addresses hang on the customer number and go with the customer. Rows left behind
// would turn up under a later customer given the same number.
void TestAccountMaster::deleteTakesShipTo() {
    addCustomer("C1", "ONE");
    m_fx->db().execute("INSERT INTO shipto (custno, shiptoname) VALUES ('C1', 'DOCK')");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(), QString("Delete Current Customer : C1 ?"));
    QCOMPARE(m_fx->fx.db.count("customer", "uid = 'C1'"), 0);
    QCOMPARE(m_fx->fx.db.count("shipto", "custno = 'C1'"), 0);
    QVERIFY(!form->recordShown());
    QCOMPARE(script.pending(), 0);
}

void TestAccountMaster::deleteRefusedByTheServerWithOpenOrders() {
    addCustomer("C1", "ONE");
    // An open order does not stop the form's own test, so the user is asked to confirm and the
    // refusal arrives only afterwards. That is why two answers are queued, Yes and then Ok, in
    // this order.
    m_fx->db().execute("INSERT INTO so (invno, custno, amount, total) VALUES ('S1', 'C1', 40, 40)");
    // Unapplied payments do not block.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, custno, amount, unappliedamount, type) "
        "VALUES ('P1', 'C1', 10, 10, 'PRE')");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    script.answer(MsgAnswer::Yes);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(), QString("Selected customer has open transactions !"));
    QCOMPARE(m_fx->fx.db.count("customer", "uid = 'C1'"), 1);
    // After the refusal the customer is still on screen, in contrast to a completed delete, which
    // clears it.
    QVERIFY(form->recordShown());
}

void TestAccountMaster::vendorExpenseAccountAndSavedDefaults() {
    m_fx->db().execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('E500', 'Freight', "
        "'Expense')");
    m_fx->numbering("no_vendor", 2);
    Dialogs::Script script;
    auto form = openForm<ap_frmvend>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "v1");
    setText(form.get(), "txtUname", "ACME");
    // The account is matched without regard to case and written back in capitals, with its name
    // filled in beside it.
    setText(form.get(), "txtDefGlAcct", "e500");
    QCOMPARE(text(form.get(), "txtDefGlAcct"), QString("E500"));
    QCOMPARE(text(form.get(), "txtDefGlAcctName"), QString("Freight"));
    // An unknown account empties both the box and the name. The old name Freight must not stay
    // next to a code that was rejected, so a good code is typed again before saving.
    setText(form.get(), "txtDefGlAcct", "X9");
    QCOMPARE(text(form.get(), "txtDefGlAcct"), QString());
    QCOMPARE(text(form.get(), "txtDefGlAcctName"), QString());
    setText(form.get(), "txtDefGlAcct", "E500");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    // The number typed as v1 is stored as V1. Boxes never touched must still be stored as usable
    // values: 0 for the credit limit and the tax rate, and nothing for the exemption.
    QCOMPARE(m_fx->fx.db.count("vendor",
                               "uid = 'V1' AND defglacct = 'E500' AND creditlimit = 0 "
                               "AND taxrate = 0 AND COALESCE(taxexempt, '') = ''"),
             1);
    QCOMPARE(m_fx->fx.db.count("m_vend", "uid = 'V1'"), 1);
    QCOMPARE(script.pending(), 0);
}

// The vendor counterpart of the open-transaction test. The invoice is found in poinv, whose custno
// column holds the vendor number, and as with customers the refusal comes without a question
// first.
void TestAccountMaster::vendorDeleteTestsPurchaseInvoices() {
    m_fx->db().execute("INSERT INTO vendor (uid, uname, terms) VALUES ('V1', 'ACME', 'NT')");
    m_fx->db().execute("INSERT INTO poinv (invno, custno, payflag) VALUES ('P1', 'V1', 0)");
    Dialogs::Script script;
    auto form = openForm<ap_frmvend>();
    form->showscreen("V1");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(), QString("Selected vendor has open transactions !"));
    QCOMPARE(m_fx->fx.db.count("vendor", "uid = 'V1'"), 1);
}

// Terms and salesperson follow the same rules, so one body serves both, with the box, its label
// and the message as data.
void TestAccountMaster::termsAndSalesRepChecked_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("notFound");
    QTest::newRow("terms") << "txtTerms"
                           << "lblTermsName"
                           << "Terms Code : ' XX ' Not Found !";
    QTest::newRow("salesperson") << "txtSalesRep"
                                 << "lblSalesRepName"
                                 << "Salesperson Code : ' XX ' Not Found !";
}

void TestAccountMaster::termsAndSalesRepChecked() {
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, notFound);
    // The same code goes into both tables, so the test body need not know which of the two the
    // current row looks in.
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET30', 'Net 30')");
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('NET30', 'Net 30')");
    m_fx->numbering("no_customer", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    setText(form.get(), qPrintable(box), "net30");
    QCOMPARE(text(form.get(), qPrintable(box)), QString("NET30"));
    QCOMPARE(child<QLabel>(form.get(), qPrintable(label))->text(), QString("Net 30"));
    script.answer(MsgAnswer::Ok);
    // The rejected code is quoted in capitals, so xx was converted before it was looked up. Box
    // and label are both emptied, and the answer is queued first because leaving the box is what
    // raises the message.
    setText(form.get(), qPrintable(box), "xx");
    QCOMPARE(script.messages().last(), notFound);
    QCOMPARE(text(form.get(), qPrintable(box)), QString());
    QCOMPARE(child<QLabel>(form.get(), qPrintable(label))->text(), QString());
    QCOMPARE(script.pending(), 0);
}

void TestAccountMaster::termsLookupStartsAtTypedCode() {
    m_fx->db().execute(
        "INSERT INTO terms (uid, uname) VALUES ('A1', 'First'), ('N60', 'Net "
        "60'), ('Z9', 'Last')");
    m_fx->numbering("no_customer", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    // Typed, not yet left: the list starts there.
    child<QLineEdit>(form.get(), "txtTerms")->setText("N");
    QString header, start, addKind, addKey;
    bool addShown = false;
    // The handler runs while the lookup is open. It copies what it needs into locals, which are
    // compared after the dialog has closed.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        header = l.definition().argHeaderPanelText;
        start = l.definition().argStartID;
        addKind = l.formToAdd();
        addKey = l.uidToAdd();
        // Tested with isHidden because isVisible would also depend on the dialog itself being on
        // screen.
        addShown = !l.findChild<QPushButton*>("btnAdd")->isHidden();
        l.Form_Activate();
        l.pick();
    });
    click(form.get(), "btnbrowseTerms");
    QVERIFY(addShown);
    QCOMPARE(header, QString("Select Terms"));
    QCOMPARE(start, QString("N"));
    QCOMPARE(addKind, QString("Terms"));
    QCOMPARE(addKey, QString("N"));
    // Starting at N, the first code offered is N60; A1 sorts before it and is passed over. The
    // pick fills the code and its name and moves the focus on to the next box.
    QCOMPARE(text(form.get(), "txtTerms"), QString("N60"));
    QCOMPARE(child<QLabel>(form.get(), "lblTermsName")->text(), QString("Net 60"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCreditLimit"));
}

void TestAccountMaster::termsRequiredWhenAdding() {
    m_fx->numbering("no_customer", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    // The number is filled in so that its own requirement does not speak first. The terms are then
    // cleared by hand, because Add has put the default there.
    setText(form.get(), "txtUid", "C9");
    child<QLineEdit>(form.get(), "txtTerms")->clear();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Terms is required ! "));
    QCOMPARE(m_fx->fx.db.count("customer"), 0);
}

// The Terms box takes six characters, as the documents store a terms code: the seventh typed
// is refused there, and a code of six saves. A customer's code kept longer from an earlier
// company is shown whole and never saved cut.
void TestAccountMaster::termsTakeWhatTheDocumentsStore() {
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET304', 'Net 30 4')");
    m_fx->numbering("no_customer", 2);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmcust>();
    auto* terms = child<QLineEdit>(form.get(), "txtTerms");
    QCOMPARE(terms->maxLength(), 6);
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "C9");
    setText(form.get(), "txtUname", "NINE");
    terms->setFocus();
    terms->selectAll();
    // Real key presses are sent, so the box's length limit works as it does for a user: of NET3045
    // the last 5 is dropped.
    QTest::keyClicks(terms, "NET3045");
    QCOMPARE(terms->text(), QString("NET304"));
    // Moving the focus away makes the form look the code up and show its name.
    child<QLineEdit>(form.get(), "txtCreditLimit")->setFocus();
    QCOMPARE(child<QLabel>(form.get(), "lblTermsName")->text(), QString("Net 30 4"));
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("customer", "uid = 'C9' AND terms = 'NET304'"), 1);

    // Written straight into the table, as no box would take seven characters. The form must widen
    // its limit before showing it, since QLineEdit would otherwise cut TM00001 to TM0000, and a
    // later save would store the cut code.
    m_fx->db().execute("UPDATE customer SET terms = 'TM00001' WHERE uid = 'C9'");
    form->showscreen("C9");
    QCOMPARE(terms->text(), QString("TM00001"));
    // Put right by hand, the box holds typing to six characters again.
    terms->setText("NT");
    QCOMPARE(terms->maxLength(), 6);
}

// The factor boxes of the second tab ("Exp Date :", "Credit Line (F) :", "Factor Acct # :"):
// the expiry takes digits alone and is selected whole when entered; nothing of them is saved
// or shown from the record, and a new screen starts them empty.
void TestAccountMaster::factorBoxesNeitherLoadedNorSaved() {
    addCustomer("C1", "ONE");
    m_fx->numbering("no_customer", 2);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmcust>();
    const char* const captions[][2] = {{"meinvdate", "Exp Date :"},
                                       {"txtFactorCreditLine", "Credit Line (F) :"},
                                       {"txtFactorAcctNo", "Factor Acct # :"}};
    QWidget* page = form->tabs()->widget(1);
    for (const auto& [box, caption] : captions) {
        // Searched from the second page and not from the whole form, so a box placed on another
        // tab fails the test. Each label is found by its box's name with lbl_ in front.
        auto* b = page->findChild<QLineEdit*>(QString::fromLatin1(box));
        QVERIFY2(b, box);
        auto* l = page->findChild<QLabel*>(QStringLiteral("lbl_") + QString::fromLatin1(box));
        QVERIFY(l);
        QCOMPARE(l->text(), QString::fromLatin1(caption));
    }
    form->showscreen("C1");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    form->tabs()->setCurrentIndex(1);
    auto* expiry = child<QLineEdit>(form.get(), "meinvdate");
    expiry->setFocus();
    // The slash, the dash and the letter are dropped as they are typed: 12/31-2027x leaves
    // 12312027.
    QTest::keyClicks(expiry, "12/31-2027x");
    QCOMPARE(expiry->text(), QString("12312027"));
    // Entered again, its whole text is selected, so that typing replaces it.
    child<QLineEdit>(form.get(), "txtFactorAcctNo")->setFocus();
    expiry->setFocus();
    // Waits for the selection, which may be made only once the event loop has run after the focus
    // change.
    QTRY_COMPARE(expiry->selectedText(), QString("12312027"));
    setText(form.get(), "txtFactorAcctNo", "F-77");
    setText(form.get(), "txtFactorCreditLine", "5000");
    const QString before =
        m_fx->db().query("SELECT * FROM customer WHERE uid = 'C1'").text(u"uname");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->db().query("SELECT uname FROM customer WHERE uid = 'C1'").text(u"uname"),
             before);
    // Shown again, the record brings nothing into them.
    form->showscreen("C1");
    for (const char* box : {"meinvdate", "txtFactorCreditLine", "txtFactorAcctNo"})
        QCOMPARE(text(form.get(), box), QString());
}

// The two views are filled when their tab is selected, so the rows are inserted first and the
// totals read after each change of tab.
void TestAccountMaster::tabsLoadTheirViews() {
    addCustomer("C1", "ONE");
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, invdate, duedate, total, balance, payflag, type, "
        "arinvflag) VALUES ('I1', 'C1', '2026-01-05', '2026-02-04', 80, 80, 3, 'INV', 0)");
    m_fx->db().execute(
        "INSERT INTO so (invno, custno, invdate, amount, total) VALUES ('S1', "
        "'C1', '2026-01-05', 40, 40)");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    form->tabs()->setCurrentIndex(2);
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fGrid")->maxRows() >= 1, true);
    QCOMPARE(child<QLabel>(form.get(), "lbbal(0)")->text(), QString("80.00"));
    form->tabs()->setCurrentIndex(3);
    QCOMPARE(child<QLabel>(form.get(), "lbbal(7)")->text(), QString("1"));
    // Edit hides the two and goes back to the main tab.
    click(form.get(), "btnEdit");
    QCOMPARE(form->tabs()->currentIndex(), 0);
    QVERIFY(!form->tabs()->isTabVisible(3));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QVERIFY(form->tabs()->isTabVisible(3));
}

void TestAccountMaster::priceGroupOtherAndSelect() {
    addCustomer("C1", "ONE");
    m_fx->db().execute("UPDATE customer SET pricelevel = 'WHOLE' WHERE uid = 'C1'");
    // A group that sorts before "Select .." is offered too.
    addCustomer("C2", "TWO");
    m_fx->db().execute("UPDATE customer SET pricelevel = 'RETAIL' WHERE uid = 'C2'");
    m_fx->numbering("no_customer", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    auto* group = child<QComboBox>(form.get(), "txtPriceGroup");
    script.answer(MsgAnswer::Ok);
    // The entry is found by its text, because its position depends on how many price groups the
    // customers use. "Other" only explains what to do and empties the box for typing.
    form->txtPriceGroup_Click(group->findText("Other"));
    QCOMPARE(script.messages().last(),
             QString("Type a New Price Group Name in the Price Group Text Box .."));
    QCOMPARE(group->currentText(), QString());

    QString table;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        table = l.definition().argTableName;
        l.Form_Activate();
        l.pick();
    });
    // The groups are looked up in the customer table itself. The first one offered is RETAIL, from
    // C2, which comes ahead of WHOLE. After the pick the focus moves on to the discount box.
    form->txtPriceGroup_Click(group->findText("Select .."));
    QCOMPARE(table, QString("customer"));
    QCOMPARE(group->currentText(), QString("RETAIL"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtDCPercent"));
    QCOMPARE(script.pending(), 0);
}

void TestAccountMaster::invoiceStyleFollowsSalesOrderOption_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("shown");
    // The fifth of the values between the bars decides: 1 shows the invoice style, 0 hides it. The
    // two rows differ in nothing else.
    QTest::newRow("offered") << "0|0|0|0|1|0" << true;
    QTest::newRow("not offered") << "0|0|0|0|0|0" << false;
}

void TestAccountMaster::invoiceStyleFollowsSalesOrderOption() {
    QFETCH(QString, setting);
    QFETCH(bool, shown);
    // Any row already there is removed first, so the form can read only the setting under test.
    // The form is opened afterwards, when the option is in place.
    m_fx->db().execute("DELETE FROM set_default WHERE form_name = 'sodefault'");
    m_fx->db().execute("INSERT INTO set_default (form_name, setting01) VALUES ('sodefault', ?)",
                       {setting});
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    QCOMPARE(child<QComboBox>(form.get(), "cmbInvoiceFormat")->isVisible(), shown);
}

void TestAccountMaster::inquiryKeyHandsTheNumberOn() {
    addCustomer("C000123", "SMITH SUPPLY");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C000123");
    QString given;
    // Set before the key is sent, because handling F4 opens the inquiry and returns only when it
    // is closed. The timer fires inside that wait, takes the number and closes the screen; without
    // it the test would hang.
    QTimer::singleShot(50, [&given] {
        if (auto* inquiry = qobject_cast<ar_frmcustInquiry*>(
                desk::openScreen(QStringLiteral("ar_frmcustInquiry")))) {
            given = inquiry->givenCustomerNo();
            inquiry->close();
        }
    });
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(child<QWidget>(form.get(), "txtUid"), &f4);
    QCOMPARE(given, QString("C000123"));

    // The vendor form has no inquiry.
    auto vend = openForm<ap_frmvend>();
    // The same key on the vendor form must open nothing, so no timer is needed to close a screen.
    QKeyEvent f4v(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(child<QWidget>(vend.get(), "txtUid"), &f4v);
    QVERIFY(!desk::openScreen(QStringLiteral("ar_frmcustInquiry")));
}

void TestAccountMaster::menuKeysWrittenAtClosing_data() {
    QTest::addColumn<bool>("vendor");
    QTest::addColumn<QString>("key");
    QTest::newRow("customer") << false << "CustomerMenu";
    QTest::newRow("vendor") << true << "VendorMenu";
}

void TestAccountMaster::menuKeysWrittenAtClosing() {
    QFETCH(bool, vendor);
    QFETCH(QString, key);
    Dialogs::Script script;
    std::unique_ptr<AccountMaster> form;
    if (vendor)
        form = openForm<ap_frmvend>();
    else
        form = openForm<ar_frmcust>();
    child<QToolButton>(form.get(), "ribbonMenu")->click();
    QVERIFY(form->menuPressed());
    QVERIFY(!form->menuInPressed());
    QVERIFY(child<QWidget>(form.get(), "menuTab")->isVisible());
    // The state is written when the form closes, so the file is read only after this. Each form
    // has its own pair of keys, for example CustomerMenu and CustomerMenuIn.
    form->close();
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", key), QString("Y"));
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", key + "In"), QString("N"));
    // Read again at the next opening.
    auto again = openForm<ar_frmcust>();
    // The form opened again is the customer's, so it can show the remembered state only in the row
    // that wrote the customer keys.
    if (!vendor)
        QVERIFY(again->menuPressed());
}

void TestAccountMaster::numberAndNameTypedAhead_data() {
    QTest::addColumn<bool>("vendor");
    QTest::newRow("customer") << false;
    QTest::newRow("vendor") << true;
}

void TestAccountMaster::numberAndNameTypedAhead() {
    QFETCH(bool, vendor);
    const char* table = vendor ? "vendor" : "customer";
    m_fx->db().execute(QString("INSERT INTO %1 (uid, uname, terms) VALUES ('C000123', 'SMITH "
                               "SUPPLY', 'NT'), ('D1', 'ABLE', 'NT')")
                           .arg(table));
    Dialogs::Script script;
    std::unique_ptr<AccountMaster> form;
    if (vendor)
        form = openForm<ap_frmvend>();
    else
        form = openForm<ar_frmcust>();
    auto* number = child<QLineEdit>(form.get(), "txtUid");
    auto* name = child<QLineEdit>(form.get(), "txtUname");
    // A global switch shared by all forms, so it is turned off again before the test ends.
    desk::gAutoCustSearch = true;
    QTest::keyClick(number, Qt::Key_C);
    QCOMPARE(number->text(), QString("C000123"));
    QCOMPARE(name->text(), QString("SMITH SUPPLY"));
    // One key finds C000123 and the six characters not typed are left selected, so that the next
    // key replaces them instead of being added at the end.
    QCOMPARE(number->selectedText(), QString("000123"));
    // Typing on replaces the completed part; a prefix of nobody empties the name.
    QTest::keyClicks(number, "X");
    QCOMPARE(number->text(), QString("CX"));
    QCOMPARE(name->text(), QString());
    // Emptied so that D1 below can come only from the search by name.
    number->clear();
    QTest::keyClick(name, Qt::Key_A);
    QCOMPARE(name->text(), QString("ABLE"));
    QCOMPARE(number->text(), QString("D1"));
    // Not while adding.
    m_fx->numbering(vendor ? "no_vendor" : "no_customer", 2);
    click(form.get(), "btnAdd");
    QTest::keyClick(number, Qt::Key_C);
    QCOMPARE(number->text(), QString("C"));
    desk::gAutoCustSearch = false;
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

// The names are chosen so that the two orders differ: by number A1, B1, C1, by name ALPHA (B1),
// MID (C1), ZED (A1). Arrow 0 goes to the first, 2 to the next and 3 to the last.
void TestAccountMaster::browsingByNumberAndByName() {
    addCustomer("A1", "ZED");
    addCustomer("B1", "ALPHA");
    addCustomer("C1", "MID");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    auto arrow = [&form](int i) { form->btnarrow_Click(i); };
    arrow(0);
    QCOMPARE(text(form.get(), "txtUid"), QString("A1"));
    arrow(2);
    QCOMPARE(text(form.get(), "txtUid"), QString("B1"));
    arrow(3);
    QCOMPARE(text(form.get(), "txtUid"), QString("C1"));
    // The choice is handed back through globals, so the handler sets them before it accepts the
    // dialog.
    script.onForm("mm_BrowseOption", [](QDialog& d) {
        desk::gDialogOK = true;
        desk::gDialogText = "Cust. Name";
        d.accept();
    });
    form->btnBrowseBy_Click();
    QCOMPARE(child<QLabel>(form.get(), "lblBrowseBy")->text(), QString("Cust. Name"));
    form->clearscreen();
    arrow(2);  // from a blank: the first name
    QCOMPARE(text(form.get(), "txtUname"), QString("ALPHA"));
    arrow(2);
    QCOMPARE(text(form.get(), "txtUname"), QString("MID"));
    arrow(2);
    QCOMPARE(text(form.get(), "txtUname"), QString("ZED"));
    arrow(2);  // none beyond: a beep, the customer stays
    QCOMPARE(text(form.get(), "txtUid"), QString("A1"));
    QCOMPARE(script.beeps(), 1);
}

void TestAccountMaster::numberLookupAndSearchShowTheCustomer() {
    addCustomer("C1", "ONE");
    addCustomer("C2", "TWO");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    QString lookupName;
    // F2 in the number box opens the lookup. The pick alone must show the customer, with nothing
    // typed.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        lookupName = l.lookupName();
        desk::gDialogText = "C2";
        l.takePick("C2");
    });
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(child<QWidget>(form.get(), "txtUid"), &f2);
    QCOMPARE(text(form.get(), "txtUname"), QString("TWO"));
    QVERIFY(form->recordShown());

    script.onForm("ar_frmCustSearch", [](QDialog& d) {
        // The flag is up only while the search dialog is open; it is checked here from inside and
        // again after the dialog has closed.
        QVERIFY(desk::gSearchOpen);
        desk::gDialogText = "C1";
        d.accept();
    });
    click(form.get(), "btnSelectCustomer");
    QCOMPARE(text(form.get(), "txtUname"), QString("ONE"));
    QVERIFY(form->recordShown());
    QVERIFY(!desk::gSearchOpen);
}

void TestAccountMaster::memoPopupOncePerCustomerOnTheMainTab() {
    addCustomer("C1", "ONE");
    m_fx->db().execute(
        "INSERT INTO m_popup (transnum, custno, custname, memo, popupall) VALUES ('M1', 'C1', "
        "'ONE', 'Call first', 'Y')");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    form->showscreen("C1");
    // The popup is counted by its beep. Two showings of the same customer on the main tab give
    // one.
    QCOMPARE(script.beeps(), 1);
    form->tabs()->setCurrentIndex(2);  // the tab's load shows the customer again
    form->showscreen("C1");
    form->tabs()->setCurrentIndex(3);
    // On the other tabs every showing counts: the change to the third tab, the explicit call and
    // the change to the fourth add 3 to the 1 before. Going back to the main tab adds none.
    QCOMPARE(script.beeps(), 4);
    form->tabs()->setCurrentIndex(0);
    QCOMPARE(script.beeps(), 4);
    // The memo is a window of its own, reached through Module1 and not through the form, so the
    // test closes it itself.
    if (auto* popup = Module1::openMemoPopup())
        popup->close();
}

void TestAccountMaster::activationReloadsTheShownTab() {
    addCustomer("C1", "ONE");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    // Changed behind the form's back, as another workstation would do. The form can learn of it
    // only by reading the record again.
    m_fx->db().execute("UPDATE customer SET city = 'DALLAS' WHERE uid = 'C1'");
    QWidget other;
    // The form must lose the activation before it can get it back, so another window takes it in
    // between. Both waits are needed because the window system switches windows in its own time.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(text(form.get(), "txtBillToCity"), QString("DALLAS"));
}

void TestAccountMaster::nameLeftWithAnotherNumberShowsIt() {
    addCustomer("C1", "ONE");
    addCustomer("C2", "TWO");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    auto* name = child<QLineEdit>(form.get(), "txtUname");
    name->setFocus();
    // Set directly while the focus is in the name box, so the number box is never left and its own
    // check does not run. Leaving the name is then what must notice that C2 is not the customer
    // shown.
    child<QLineEdit>(form.get(), "txtUid")->setText("C2");
    child<QPushButton>(form.get(), "btnAdd")->setFocus();
    QTRY_COMPARE(name->text(), QString("TWO"));
    QVERIFY(form->recordShown());
}

void TestAccountMaster::render() {
    addCustomer("C1", "SMITH SUPPLY");
    m_fx->db().execute("INSERT INTO vendor (uid, uname, terms) VALUES ('V1', 'ACME', 'NT')");
    m_fx->numbering("no_customer", 2);
    m_fx->numbering("no_vendor", 2);
    Dialogs::Script script;
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR");
    // Without the environment variable no picture is written, but the walk through tabs and modes
    // still runs and still exercises both forms.
    auto shoot = [&dir](QWidget* form, const QString& name) {
        if (!dir.isEmpty())
            form->grab().save(dir + "/" + name + ".png");
    };
    auto cust = openForm<ar_frmcust>();
    auto vend = openForm<ap_frmvend>();
    // The list only borrows the forms; cust and vend own them and last until the test ends. The
    // short name doubles as the start of the picture's file name, as in cust0 or vend-edit.
    const std::pair<AccountMaster*, QString> forms[] = {{cust.get(), "cust"}, {vend.get(), "vend"}};
    for (const auto& [form, name] : forms) {
        form->showscreen(name == "cust" ? "C1" : "V1");
        for (int tab = 0; tab < 4; ++tab) {
            form->tabs()->setCurrentIndex(tab);
            shoot(form, name + QString::number(tab));
        }
        form->tabs()->setCurrentIndex(0);
        click(form, "btnEdit");
        shoot(form, name + "-edit");
        // Queued before Cancel, which asks for confirmation. Each round ends back in browsing
        // mode, as the next one starts from there.
        script.answer(MsgAnswer::Yes);
        click(form, "btnCancel");
        click(form, "btnAdd");
        shoot(form, name + "-add");
        script.answer(MsgAnswer::Yes);
        click(form, "btnCancel");
        child<QToolButton>(form, "ribbonMenu")->click();
        shoot(form, name + "-menu");
        child<QToolButton>(form, "ribbonIn")->click();
        shoot(form, name + "-menu-in");
        child<QToolButton>(form, "ribbonBrowse")->click();
        shoot(form, name + "-browse");
        QVERIFY(form->width() > 0);
    }
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAccountMaster)
#include "tst_accountmaster.moc"
