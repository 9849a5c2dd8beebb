/*
 * Runs the customer and header part of the sales order form against a test database with a fixed
 * clock. A test stores its customers, invoices and orders, opens the form in add mode, queues the
 * answers to the expected dialogs and then leaves a box, which starts the checks. A refusal must
 * empty the header and leave no accepted customer number; an acceptance must fill the boxes. The
 * desk globals and the clock are shared by the whole process, so init and cleanup set them back
 * around each test. Form tests end by cancelling the order.
 */
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "base/Clock.h"
#include "base/Connection.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/OverridePassword.h"
#include "desktop/ar/CustomerSearch.h"
#include "desktop/so/CustomerChecks.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/OrderLineGrid.h"
#include "desktop/so/so_frmso.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The customer and header entry of the sales order form: loading a customer with its credit
// hold, credit limit and past-due checks and the override password, the ship-to choice, the
// code boxes, the dates and the order type.
class TestOrderHeader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void creditHoldRefuses();
    void creditLimit_data();
    void creditLimit();
    void failedSumRefuses_data();
    void failedSumRefuses();
    void pastDue_data();
    void pastDue();
    void overridePasswordKinds_data();
    void overridePasswordKinds();
    void loadedNumberLoadsNothingAgain();
    void taxRate_data();
    void taxRate();
    void shipToList_data();
    void shipToList();
    void newShipToAddress();
    void searchPickSetsTheShipTo_data();
    void searchPickSetsTheShipTo();
    void statusInquiry_data();
    void statusInquiry();
    void unknownNumberOpensTheLookup();
    void unknownNumberWithoutPopup();
    void leavingTheBoxLoads();
    void typeAheadAndNameLookup();
    void codeChecks_data();
    void codeChecks();
    void dateBoxes_data();
    void dateBoxes();
    void orderTypeRevisesLines();
    void remarkLookupAndEnter();
    void clearCustomer();
    void loadingManyDocuments();
    void render();

private:
    // The row is inserted first and then updated with extra, which is raw SQL assignments such as
    // "creditlimit = 10". A column that extra does not name keeps whatever the table gives it.
    void addCustomer(const QString& uid, const QString& name, const QString& extra = {}) {
        m_fx->db().execute(
            "INSERT INTO customer (uid, uname, address1, city, st, zip) VALUES "
            "(?, ?, '1 Main St', 'Dover', 'DE', '19901')",
            {uid, name});
        if (!extra.isEmpty())
            m_fx->db().execute("UPDATE customer SET " + extra + " WHERE uid = ?", {uid});
    }
    // payflag 1 marks the invoice as paid, and the checks must then leave its balance out.
    void addInvoice(const QString& invno, const QString& custno, double balance, const QDate& due,
                    int payflag = 0) {
        m_fx->db().execute(
            "INSERT INTO soinv (invno, custno, balance, payflag, duedate) VALUES "
            "(?, ?, ?, ?, ?)",
            {invno, custno, balance, payflag, due});
    }
    void addOrderLine(const QString& invno, const QString& custno, int line, double qord,
                      double qshp, double unit) {
        if (line == 1)
            m_fx->db().execute("INSERT INTO so (invno, custno) VALUES (?, ?)", {invno, custno});
        m_fx->db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, itemno, qord, qshp, "
            "unit) VALUES (?, ?, ?, 'IT', ?, ?, ?)",
            {invno + QString::number(line).rightJustified(4, '0'), invno, line, qord, qshp, unit});
    }
    // The form in add mode, a new order begun.
    std::unique_ptr<so_frmso> addMode() {
        auto form = openForm<so_frmso>();
        click(form.get(), "btnAdd");
        // A warning and not a QVERIFY, because QVERIFY returns without a value and cannot stand in
        // a function that returns the form.
        if (form->mode() != 1)
            qWarning("not in add mode");
        return form;
    }
    // Types the number and leaves the box as the user would.
    static void enterNumber(so_frmso* form, const QString& number) {
        // The number is typed after the focus has arrived and pending events are handled.
        // numberLeft is then called directly, so the checks have run by the time this returns,
        // without waiting for a real change of focus.
        auto* box = child<QLineEdit>(form, "txtCustNo");
        box->setFocus();
        QApplication::processEvents();
        box->setText(number);
        form->headerEntry().numberLeft();
    }
    // Looks at a sample of boxes from the customer, the bill-to address and the codes; one filled
    // box is enough for false.
    static bool headerEmpty(QWidget* form) {
        for (const char* name : {"txtCustNo", "txtCustName", "txtBillToAddress1", "txtBillToCity",
                                 "txtTerms", "txtSalesRep", "txtShipVia"})
            if (!text(form, name).isEmpty())
                return false;
        return true;
    }
    static Dialogs::Script::FormStep typePassword(const QString& password) {
        // The step runs later, when the password form opens, so the text is captured by value; a
        // reference could outlive the caller's string.
        return [password](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>("Text1");
            QVERIFY(box);
            QTest::keyClicks(box, password);
            QTest::keyClick(box, Qt::Key_Return);
        };
    }
    void cancel(so_frmso* form, Dialogs::Script& script) {
        // Cancelling an order asks for confirmation, so the answer has to be queued before the
        // click.
        script.answer(MsgAnswer::Yes);
        click(form, "btnCancel");
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestOrderHeader::initTestCase() {
    // A skip here skips every test of the class.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Runs before each test and each data row. The dialog result is a process-wide global, so one left
// by an earlier test would otherwise be seen by the next. The clock stands at 1 June 2026, which
// is where the expected dates and the past-due limits come from.
void TestOrderHeader::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->numbering("no_salesorder", 1, "SO", 6, 1);
    desk::gDialogOK = false;
    desk::gDialogText.clear();
    Clock::setForTesting(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
}

void TestOrderHeader::cleanup() {
    // Gives the real time back before the fixture goes, so that no later code runs on the fixed
    // date.
    Clock::setForTesting(std::nullopt);
    m_fx.reset();
}

// --- the customer checks ------------------------------------------------------------------------

void TestOrderHeader::creditHoldRefuses() {
    // The stored 14:30 must appear in the message as 02:30 PM. The customer also has terms, so an
    // empty terms box below proves that nothing of it was loaded.
    addCustomer("C1", "Acme",
                "credithold = 'Y', creditholddatetime = '2024-03-15 14:30:00', creditholdby = "
                "'ANN', creditholdreference = 'NSF', terms = 'NET30'");
    Dialogs::Script script;
    auto form = addMode();
    script.answer(MsgAnswer::Ok);
    enterNumber(form.get(), "C1");
    const QList<Dialogs::Call> boxes = script.calls(Dialogs::CallKind::Message);
    // One box and no more: a credit hold offers neither a question nor the override password.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Credit Hold is activated on 03/15/24 02:30 PM by ANN. "
                                    "REFERENCE: NSF. Order cannot be processed for this "
                                    "customer!"));
    QCOMPARE(boxes[0].title, QString("CREDIT HOLD"));
    QCOMPARE(boxes[0].icon, MsgIcon::Information);
    QVERIFY(headerEmpty(form.get()));
    QCOMPARE(form->headerEntry().acceptedCustomerNo(), QString());
    // The user is put back into the number box on the first page, ready to type another customer.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
    QCOMPARE(child<QTabWidget>(form.get(), "bkTab")->currentIndex(), 0);
    cancel(form.get(), script);
}

void TestOrderHeader::creditLimit_data() {
    QTest::addColumn<QString>("limit");
    QTest::addColumn<double>("unshipped");  // one order line's unit price, 1 ordered
    QTest::addColumn<bool>("passwordStored");
    // The first entry answers the warning. Each further one answers the question that follows a
    // wrong password, so there is one for each wrong password in the next column.
    QTest::addColumn<QList<int>>("answers");     // Yes/No to the warning, then per password
    QTest::addColumn<QStringList>("passwords");  // typed, in order
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("accepted");
    const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);
    // The open invoices come to 60.00, so 40.00 of open orders reaches the limit of 100.00 exactly
    // and passes. With 40.01 the sum is 100.01 and the warning appears.
    QTest::newRow("total equals the limit")
        << "100" << 40.00 << true << QList<int>{} << QStringList{} << false << true;
    QTest::newRow("a cent over, No")
        << "100" << 40.01 << true << QList<int>{no} << QStringList{} << true << false;
    QTest::newRow("Yes, the right password")
        << "100" << 40.01 << true << QList<int>{yes} << QStringList{"Secret"} << true << true;
    // The typed password differs from the stored one in its first letter's case, which is enough
    // to fail.
    QTest::newRow("Yes, a wrong one, then No")
        << "100" << 40.01 << true << QList<int>{yes, no} << QStringList{"secret"} << true << false;
    QTest::newRow("Yes, a wrong one, again, the right one")
        << "100" << 40.01 << true << QList<int>{yes, yes} << QStringList{"x", "Secret"} << true
        << true;
    // Answering Yes does not help when no password is stored: a notice appears and the customer is
    // refused.
    QTest::newRow("no password stored")
        << "100" << 40.01 << false << QList<int>{yes} << QStringList{} << true << false;
    QTest::newRow("a limit of 0 checks nothing")
        << "0" << 5000.0 << true << QList<int>{} << QStringList{} << false << true;
    // The text goes into the SQL unquoted, so this stores a real null.
    QTest::newRow("no limit checks nothing")
        << "NULL" << 5000.0 << true << QList<int>{} << QStringList{} << false << true;
}

void TestOrderHeader::creditLimit() {
    QFETCH(QString, limit);
    QFETCH(double, unshipped);
    QFETCH(bool, passwordStored);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, passwords);
    QFETCH(bool, warned);
    QFETCH(bool, accepted);
    addCustomer("C1", "Acme", "creditlimit = " + limit);
    // The balance is 70.00 - 10.00 = 60.00, the credit being counted and the paid 500.00 not. Of
    // the order line just the quantity not yet shipped counts: 3 - 2 = 1 at the row's unit price.
    addInvoice("IN1", "C1", 70.00, QDate(2026, 5, 20));
    addInvoice("IN2", "C1", -10.00, QDate(2026, 5, 20));
    addInvoice("IN3", "C1", 500.00, QDate(2026, 5, 20), 1);  // paid
    addOrderLine("SO1", "C1", 1, 3, 2, unshipped);           // one unshipped
    // The call returns an error text, so an empty string means that the password was stored.
    if (passwordStored)
        QCOMPARE(desk::gServer->Update_rtPassword("Secret"), QString());
    Dialogs::Script script;
    auto form = addMode();
    int answer = 0;
    // Answers are taken in the order in which the boxes appear, so they are queued the same way:
    // the warning, then either the notice that no password exists or, per password, the form and
    // the question after a wrong one.
    if (warned)
        script.answer(MsgAnswer(answers[answer++]));
    if (warned && MsgAnswer(answers[0]) == MsgAnswer::Yes && !passwordStored)
        script.answer(MsgAnswer::Ok);
    for (const QString& p : passwords) {
        script.onForm("mm_ovpass", typePassword(p));
        if (p != "Secret")
            script.answer(MsgAnswer(answers[answer++]));
    }
    enterNumber(form.get(), "C1");
    // Every queued answer must have been used. One left over means that an expected dialog never
    // opened.
    QCOMPARE(script.pending(), 0);
    const QStringList messages = script.messages();
    if (warned) {
        // The three parts are shown separately. The order being entered has no lines yet, hence
        // .00 for it.
        QCOMPARE(messages[0], QString("This customer has exceeded creditlimit !!! Creditlimit : "
                                      "100.00 Total Balance: 60.00   Open Sales Order : 40.01 "
                                      "Current Order : .00 Do you want to continue ?"));
        const Dialogs::Call warning = script.calls(Dialogs::CallKind::Message)[0];
        QCOMPARE(warning.title, QString("Over Creditlimit Warning"));
        QCOMPARE(warning.icon, MsgIcon::Critical);
        QCOMPARE(warning.buttons, MsgButtons::YesNo);
        if (!passwordStored && MsgAnswer(answers[0]) == MsgAnswer::Yes)
            QCOMPARE(messages[1], QString("No override password has been set up!"));
        // With a password stored, whatever follows the warning can just be the question after a
        // failed attempt.
        for (int i = 1; i < messages.size() && passwordStored; ++i)
            QCOMPARE(messages[i],
                     QString("Password check failed! Do you want to re-enter the password ?"));
    } else {
        QVERIFY(messages.isEmpty());
    }
    QCOMPARE(text(form.get(), "txtCustNo"), accepted ? QString("C1") : QString());
    QCOMPARE(text(form.get(), "txtCustName"), accepted ? QString("Acme") : QString());
    QCOMPARE(form->headerEntry().acceptedCustomerNo(), accepted ? QString("C1") : QString());
    // A null limit reads as zero. After a refusal the form's limit must be zero too, so that the
    // refused customer's limit is not carried into the next one.
    if (accepted)
        QCOMPARE(form->creditLimit(),
                 limit == "NULL" ? Money() : Money::fromDouble(limit.toDouble()));
    else
        QCOMPARE(form->creditLimit(), Money());
    // The typed password is not left on the form.
    QCOMPARE(form->property("Tag").toString(), QString());
    cancel(form.get(), script);
}

// A check whose sum cannot be read must refuse the customer and not treat the sum as zero.
void TestOrderHeader::failedSumRefuses_data() {
    QTest::addColumn<QString>("lost");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("days");
    QTest::newRow("open receivable") << "soinv" << 100000 << 0;
    QTest::newRow("open orders") << "sodetail" << 100000 << 0;
    // A limit of 0 switches the credit limit check off, so here the missing table is met by the
    // past-due sum.
    QTest::newRow("past due") << "soinv" << 0 << 90;
}

void TestOrderHeader::failedSumRefuses() {
    QFETCH(QString, lost);
    QFETCH(int, limit);
    QFETCH(int, days);
    desk::gOverDueDays = days;
    addCustomer("C1", "Acme", "creditlimit = " + QString::number(limit));
    Dialogs::Script script;
    // The number of error boxes is not what is tested, so OK boxes are acknowledged without a
    // queued answer for each.
    script.acknowledgeOkBoxes();
    auto form = addMode();
    // The table is dropped after the form has opened, so that loading the customer, not starting
    // the order, meets the failure.
    m_fx->db().execute("DROP TABLE " + lost);
    enterNumber(form.get(), "C1");
    QVERIFY(headerEmpty(form.get()));
    bool errorShown = false;
    // At least one message must report an error; the others may say anything.
    for (const QString& m : script.messages())
        errorShown = errorShown || m.startsWith("Error ! ");
    QVERIFY(errorShown);
    script.acknowledgeOkBoxes(false);
    cancel(form.get(), script);
}

void TestOrderHeader::pastDue_data() {
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<double>("credit");  // an open credit beside it
    QTest::addColumn<bool>("warned");
    // The limit is exclusive: 90 days is not yet over 90, 91 is.
    QTest::newRow("due exactly 90 days ago") << 90 << 0.0 << false;
    QTest::newRow("due 91 days ago") << 91 << 0.0 << true;
    // Credits are set against the overdue invoices: 250.00 - 250.00 leaves nothing to warn about,
    // and 250.00 - 300.00 is below zero.
    QTest::newRow("credits outweigh it") << 91 << -250.0 << false;
    QTest::newRow("credits larger") << 91 << -300.0 << false;
}

void TestOrderHeader::pastDue() {
    QFETCH(int, daysAgo);
    QFETCH(double, credit);
    QFETCH(bool, warned);
    desk::gOverDueDays = 90;
    addCustomer("C1", "Acme");
    // The dates are counted from the fixed clock, so the boundary does not move with the day on
    // which the test runs.
    addInvoice("IN1", "C1", 250.00, Clock::today().addDays(-daysAgo));
    // Long overdue but paid; counted by mistake, it would give a warning in the rows that expect
    // none.
    addInvoice("IN9", "C1", 400.00, Clock::today().addDays(-200), 1);  // paid
    if (credit != 0)
        addInvoice("CM1", "C1", credit, Clock::today().addDays(-120));
    Dialogs::Script script;
    auto form = addMode();
    if (warned)
        script.answer(MsgAnswer::No);
    enterNumber(form.get(), "C1");
    if (warned) {
        // value(0) gives an empty call when no box appeared, so the comparison fails cleanly where
        // an index would assert.
        const Dialogs::Call warning = script.calls(Dialogs::CallKind::Message).value(0);
        QCOMPARE(warning.text, QString("This customer has past due invoice(s) balance over 90 "
                                       "days ! Balance : 250.00  Do you want to continue ?"));
        QCOMPARE(warning.title, QString("Past Due Balance Warning"));
        QCOMPARE(warning.icon, MsgIcon::Critical);
        // The warning was answered with No, which refuses the customer as a credit hold does.
        QVERIFY(headerEmpty(form.get()));
    } else {
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    }
    cancel(form.get(), script);
}

// The one loop serves the credit warnings and the minimum price, each on its own password.
void TestOrderHeader::overridePasswordKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");  // empty: none stored
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passed");
    // The enum travels through the data table as an int, so it needs no metatype of its own; the
    // test casts it back.
    const int credit = int(overridepassword::Kind::Credit);
    const int price = int(overridepassword::Kind::MinimumPrice);
    QTest::newRow("credit, right") << credit << "Secret"
                                   << "Secret" << true;
    QTest::newRow("credit, wrong case") << credit << "Secret"
                                        << "secret" << false;
    QTest::newRow("credit, none stored") << credit << ""
                                         << "" << false;
    QTest::newRow("price, right") << price << "Lowest"
                                  << "Lowest" << true;
    // The credit password is stored and correct for its own kind, but it must not open the minimum
    // price.
    QTest::newRow("price, the credit one") << price << "Lowest"
                                           << "Secret" << false;
    QTest::newRow("price, none stored") << price << ""
                                        << "" << false;
}

void TestOrderHeader::overridePasswordKinds() {
    QFETCH(int, kind);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, passed);
    const auto k = overridepassword::Kind(kind);
    // Stored for each row, so that the price rows run with a credit password present and show that
    // the two are kept apart.
    QCOMPARE(desk::gServer->Update_rtPassword("Secret"), QString());
    if (k == overridepassword::Kind::MinimumPrice && !stored.isEmpty()) {
        // The minimum price password is stored under a user, who therefore has to exist first.
        m_fx->fx.addUser("ADM", "ADMIN", "pw");
        QCOMPARE(desk::gServer->Update_OverridePassword("ADM", stored), QString());
    }
    // The row for a missing credit password takes away again what was stored above.
    if (k == overridepassword::Kind::Credit && stored.isEmpty())
        m_fx->db().execute("DELETE FROM rtpassword");
    Dialogs::Script script;
    QWidget form;
    // With nothing stored the password form does not open at all; the notice is the one dialog to
    // answer.
    if (stored.isEmpty()) {
        script.answer(MsgAnswer::Ok);
    } else {
        script.onForm("mm_ovpass", typePassword(typed));
        // A wrong password leads to the question whether to try again, and No ends the loop with
        // false.
        if (!passed)
            script.answer(MsgAnswer::No);
    }
    QCOMPARE(overridepassword::ask(&form, k), passed);
    if (stored.isEmpty())
        QCOMPARE(script.messages(), QStringList{"No override password has been set up!"});
    // The property must be empty after a success as well as after a failure, so the typed password
    // does not stay readable on the parent widget.
    QCOMPARE(form.property("Tag").toString(), QString());
}

// --- loading ----------------------------------------------------------------------------------

void TestOrderHeader::loadedNumberLoadsNothingAgain() {
    // 70.00 owed against a limit of 10 makes the first entry raise the warning, so a repeated
    // check could not go unnoticed.
    addCustomer("C1", "Acme", "creditlimit = 10");
    addInvoice("IN1", "C1", 70.00, QDate(2026, 5, 20));
    QCOMPARE(desk::gServer->Update_rtPassword("Secret"), QString());
    Dialogs::Script script;
    auto form = addMode();
    script.answer(MsgAnswer::Yes).onForm("mm_ovpass", typePassword("Secret"));
    enterNumber(form.get(), "C1");
    QCOMPARE(text(form.get(), "txtCustName"), QString("Acme"));
    // Drops what the first load logged, so the empty log below speaks for the second round alone.
    script.clearLog();
    // Entering and leaving again, by the number box and by the name box: no second warning.
    enterNumber(form.get(), "C1");
    child<QLineEdit>(form.get(), "txtCustName")->setFocus();
    form->headerEntry().nameLeft();
    // No answers are queued for the second round, and neither a message nor a password form may
    // appear. The accepted number is still in the box.
    QVERIFY(script.log().isEmpty());
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    cancel(form.get(), script);
}

void TestOrderHeader::taxRate_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("taxRate");
    QTest::addColumn<QString>("dcRate");
    QTest::addColumn<QString>("dcEntered");
    QTest::newRow("taxed") << "taxrate = 8.25, DcPercent = 2"
                           << "8.25"
                           << "2.00"
                           << "N";
    // What the exemption says does not matter: any text that is not empty sets the tax rate to
    // zero, whatever rate is stored.
    QTest::newRow("any exemption text") << "taxrate = 8.25, taxexempt = 'x'"
                                        << ".00"
                                        << ".00"
                                        << "N";
    QTest::newRow("empty exemption") << "taxrate = 7, taxexempt = ''"
                                     << "7.00"
                                     << ".00"
                                     << "N";
    // A null rate shows as .00 and not as an empty box.
    QTest::newRow("no rate") << "taxrate = NULL"
                             << ".00"
                             << ".00"
                             << "N";
}

void TestOrderHeader::taxRate() {
    QFETCH(QString, values);
    QFETCH(QString, taxRate);
    QFETCH(QString, dcRate);
    QFETCH(QString, dcEntered);
    addCustomer("C1", "Acme", values);
    Dialogs::Script script;
    auto form = addMode();
    enterNumber(form.get(), "C1");
    QCOMPARE(text(form.get(), "totTaxRate"), taxRate);
    QCOMPARE(text(form.get(), "totDcRate"), dcRate);
    // N in each row: a discount loaded with the customer counts as a rate, not as a typed amount.
    QCOMPARE(text(form.get(), "totDcAmtEntered"), dcEntered);
    cancel(form.get(), script);
}

void TestOrderHeader::shipToList_data() {
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("address1");
    QTest::newRow("a ship-to of the customer") << "Warehouse"
                                               << "9 Dock Rd";
    // The name stays in the list box, but no address is filled in: the one ship-to called Nowhere
    // belongs to customer C2.
    QTest::newRow("a name no ship-to has") << "Nowhere"
                                           << "";
    // The fixed entries begin with a blank. Without it the text is taken for the name of a
    // ship-to, and none is found.
    QTest::newRow("same as bill to, typed without its blank") << "Same As Bill To"
                                                              << "";
    QTest::newRow("same as bill to") << " Same As Bill To"
                                     << "1 Main St";
}

void TestOrderHeader::shipToList() {
    QFETCH(QString, defaultName);
    QFETCH(QString, address1);
    addCustomer("C1", "Acme", "terms = 'NET30', pricelevel = 'WHOLE'");
    // Set on its own so that the name is bound as a parameter and its leading blank is kept
    // exactly.
    m_fx->db().execute("UPDATE customer SET shipto = ? WHERE uid = 'C1'", {defaultName});
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET30', 'Net 30')");
    int n = 0;
    // The values stand in a braced list, which is evaluated from left to right, so uid gets the
    // number that ++n has just produced: 1 for Store, 2 for Warehouse.
    for (const char* name : {"Store", "Warehouse"})
        m_fx->db().execute(
            "INSERT INTO shipto (autonum, uid, custno, shiptoname, address1, city) "
            "VALUES (?, ?, 'C1', ?, ?, 'Camden')",
            {++n, QString::number(n), name,
             QString(name) == "Warehouse" ? "9 Dock Rd" : "4 High St"});
    // Another customer's ship-to with the very name the second row uses as its default. Were the
    // search not limited to C1, its address would appear.
    m_fx->db().execute(
        "INSERT INTO shipto (autonum, uid, custno, shiptoname, address1) VALUES "
        "(9, '9', 'C2', 'Nowhere', 'elsewhere')");
    Dialogs::Script script;
    auto form = addMode();
    enterNumber(form.get(), "C1");
    auto* list = child<QComboBox>(form.get(), "cmbShipTo");
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The two fixed entries come first, then the customer's own addresses; that of C2 is not among
    // them.
    QCOMPARE(items, (QStringList{" None", " Same As Bill To", "Store", "Warehouse"}));
    QCOMPARE(list->currentText(), defaultName);
    QCOMPARE(text(form.get(), "txtShipToAddress1"), address1);
    QCOMPARE(text(form.get(), "txtTerms"), QString("NET30"));
    // The customer's price level arrives both as the form's price group and as the text of a box;
    // clearCustomer shows that the two part later.
    QCOMPARE(form->priceGroup(), QString("WHOLE"));
    QCOMPARE(text(form.get(), "txtTypeRef"), QString("WHOLE"));
    // Picking " None" empties the boxes, " Same As Bill To" copies the bill-to address.
    form->headerEntry().shipToChosen(" None");
    QCOMPARE(text(form.get(), "txtShipToAddress1"), QString());
    form->headerEntry().shipToChosen(" Same As Bill To");
    QCOMPARE(text(form.get(), "txtShipToCity"), QString("Dover"));
    QCOMPARE(text(form.get(), "txtShipToZip"), QString("19901"));
    form->headerEntry().shipToChosen("Store");
    QCOMPARE(text(form.get(), "txtShipToAddress1"), QString("4 High St"));
    cancel(form.get(), script);
}

void TestOrderHeader::searchPickSetsTheShipTo_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shipTo");
    QTest::addColumn<QString>("address1");
    // The customer's default is the bill-to address, so this row shows that a picked ship-to row
    // wins over the default.
    QTest::newRow("ship-to row") << "Ware"
                                 << "Warehouse"
                                 << "9 Dock Rd";
    QTest::newRow("bill-to row") << "Acme"
                                 << " Same As Bill To"
                                 << "1 Main St";
}

void TestOrderHeader::searchPickSetsTheShipTo() {
    QFETCH(QString, typed);
    QFETCH(QString, shipTo);
    QFETCH(QString, address1);
    addCustomer("C1", "Acme");
    m_fx->db().execute("UPDATE customer SET shipto = ' Same As Bill To' WHERE uid = 'C1'");
    int n = 0;
    for (const char* name : {"Store", "Warehouse"})
        m_fx->db().execute(
            "INSERT INTO shipto (autonum, uid, custno, shiptoname, address1, city) "
            "VALUES (?, ?, 'C1', ?, ?, 'Camden')",
            {++n, QString::number(n), name,
             QString(name) == "Warehouse" ? "9 Dock Rd" : "4 High St"});
    Dialogs::Script script;
    auto form = addMode();
    script.onForm("ar_frmCustSearch", [&](QDialog& d) {
        auto* box = child<QLineEdit>(&d, "Text1");
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        auto* grid = child<grid::SpreadGrid>(&d, "fGrid");
        // The typed text must leave a single row, since the pick below takes the current row and
        // no row is chosen by the test.
        QCOMPARE(grid->maxRows(), 1);
        static_cast<CustomerSearchPopup&>(d).madeselect();
    });
    form->btnSelectCustomer_Click();
    // Picking a row loads the customer and then sets the ship-to that the row stood for.
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->currentText(), shipTo);
    QCOMPARE(text(form.get(), "txtShipToAddress1"), address1);
    cancel(form.get(), script);
}

void TestOrderHeader::newShipToAddress() {
    addCustomer("C1", "Acme", "shipto = 'Store'");
    m_fx->numbering("no_shipto", 1, "", 6, 31);
    m_fx->db().execute(
        "INSERT INTO shipto (autonum, uid, custno, shiptoname, address1) VALUES "
        "(1, '1', 'C1', 'Store', '4 High St')");
    Dialogs::Script script;
    auto form = addMode();
    enterNumber(form.get(), "C1");
    // Filled in while the add screen is open and compared after the click, when that screen has
    // been saved and closed.
    QString topic, customer;
    // Registered before the click that opens the screen. The action waits until the screen is in
    // add mode, because boxes filled earlier could be emptied when the new record begins.
    whenReady(
        "so_frmShiptoAdd", [](QWidget* s) { return static_cast<MasterForm*>(s)->mode() == 1; },
        [&](QWidget* s) {
            topic = s->property("LinkTopic").toString();
            customer = text(s, "txtCustNo");
            setText(s, "txtShipToName", "Loading Bay");
            setText(s, "txtShipToAddress1", "7 Pier");
            click(s, "btnSave");
        });
    click(form.get(), "btnnewship");
    QCOMPARE(topic, QString("LOOKUP"));
    QCOMPARE(customer, QString("C1"));
    auto* list = child<QComboBox>(form.get(), "cmbShipTo");
    // None, Same As Bill To, Store and the new Loading Bay, which is also selected in place of the
    // customer's default.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentText(), QString("Loading Bay"));
    QCOMPARE(text(form.get(), "txtShipToAddress1"), QString("7 Pier"));
    cancel(form.get(), script);
}

void TestOrderHeader::statusInquiry_data() {
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("onCredit");
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("shown");
    QTest::newRow("always") << true << false << 10.0 << true;
    // A credit is an invoice with a negative balance. The second setting opens the inquiry just
    // for a customer who has one.
    QTest::newRow("on credit, with a credit") << false << true << -10.0 << true;
    QTest::newRow("on credit, without one") << false << true << 10.0 << false;
    QTest::newRow("neither") << false << false << -10.0 << false;
}

void TestOrderHeader::statusInquiry() {
    QFETCH(bool, always);
    QFETCH(bool, onCredit);
    QFETCH(double, balance);
    QFETCH(bool, shown);
    desk::gCustStatusAlways = always;
    desk::gCustStatusOnCredit = onCredit;
    addCustomer("C1", "Acme");
    addInvoice("IN1", "C1", balance, QDate(2026, 5, 20));
    Dialogs::Script script;
    auto form = addMode();
    int opened = 0;
    // Looks for the inquiry every 20 ms while events are being processed, counts it and closes it
    // at once, so that a single opening is not counted twice.
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* inquiry = desk::openScreen(QStringLiteral("ar_frmcustInquiry"));
        if (inquiry && inquiry->isVisible()) {
            ++opened;
            inquiry->close();
        }
    });
    watch.start(20);
    enterNumber(form.get(), "C1");
    QCOMPARE(text(form.get(), "txtCustName"), QString("Acme"));
    // Leaving again with the loaded number: the inquiry does not come back.
    enterNumber(form.get(), "C1");
    watch.stop();
    // Covers both entries: one opening from the first load and none from the second.
    QCOMPARE(opened, shown ? 1 : 0);
    cancel(form.get(), script);
}

void TestOrderHeader::unknownNumberOpensTheLookup() {
    desk::gAutoCustPopup = true;
    addCustomer("C100", "Alpha");
    addCustomer("C200", "Beta");
    Dialogs::Script script;
    auto form = addMode();
    QString start, op, table;
    script.onForm("mm_lookup", [&](QDialog& d) {
        const auto& def = static_cast<lookup::mm_lookup&>(d).definition();
        // The definition is read while the lookup is open and compared after it has closed.
        start = def.argStartID;
        op = def.argUniqueFieldOp;
        table = def.argTableName;
        d.reject();
    });
    // A name typed beforehand, to show that rejecting the lookup empties the name box along with
    // the number.
    child<QLineEdit>(form.get(), "txtCustName")->setText("Somebody");
    enterNumber(form.get(), "C150");
    QCOMPARE(start, QString("C150"));
    QCOMPARE(op, QString(">="));
    QCOMPARE(table, QString("customer"));
    QCOMPARE(text(form.get(), "txtCustNo"), QString());
    QCOMPARE(text(form.get(), "txtCustName"), QString());
    // The first number not less than the typed one is where the list starts.
    const Recordset first = desk::gServer->Get_Any_First_CustNo("C150");
    // C150 lies between C100 and C200, so the list starts at C200, in line with the >= above.
    QCOMPARE(first.text(u"uid"), QString("C200"));

    // A pick loads the customer.
    script.onForm("mm_lookup",
                  [](QDialog& d) { static_cast<lookup::mm_lookup&>(d).takePick("C200"); });
    // The accepted number is the picked one, not the C150 that was typed.
    enterNumber(form.get(), "C150");
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C200"));
    QCOMPARE(text(form.get(), "txtCustName"), QString("Beta"));
    QCOMPARE(form->headerEntry().acceptedCustomerNo(), QString("C200"));
    cancel(form.get(), script);
}

void TestOrderHeader::unknownNumberWithoutPopup() {
    addCustomer("C100", "Alpha");
    Dialogs::Script script;
    auto form = addMode();
    // This test does not turn on the automatic lookup, so an unknown number brings a message and
    // an emptied header.
    script.answer(MsgAnswer::Ok);
    enterNumber(form.get(), "C150");
    QCOMPARE(script.messages(), QStringList{"Customer No : C150 not found!"});
    QVERIFY(headerEmpty(form.get()));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
    cancel(form.get(), script);
}

void TestOrderHeader::leavingTheBoxLoads() {
    addCustomer("C1", "Acme");
    Dialogs::Script script;
    auto form = addMode();
    auto* box = child<QLineEdit>(form.get(), "txtCustNo");
    box->setFocus();
    // Lower case is typed and the box turns it into capitals, which is how the customer is stored.
    QTest::keyClicks(box, "c1");
    QCOMPARE(box->text(), QString("C1"));
    // Into the name box: the number box's check comes first and loads the customer.
    child<QLineEdit>(form.get(), "txtCustName")->setFocus();
    // Here a real change of focus starts the load, and it may run in a later turn of the event
    // loop, so the value is waited for.
    QTRY_COMPARE(text(form.get(), "txtCustName"), QString("Acme"));
    QCOMPARE(text(form.get(), "txtBillToCity"), QString("Dover"));
    QCOMPARE(form->headerEntry().acceptedCustomerNo(), QString("C1"));
    // Going on from the name box must leave the loaded customer in place.
    child<QLineEdit>(form.get(), "txtMemo")->setFocus();
    QApplication::processEvents();
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    cancel(form.get(), script);
}

void TestOrderHeader::typeAheadAndNameLookup() {
    desk::gAutoCustSearch = true;
    desk::gAutoCustPopup = true;
    addCustomer("AB100", "Bolt Supply");
    addCustomer("AB200", "Bolton Hardware");
    Dialogs::Script script;
    auto form = addMode();
    auto* number = child<QLineEdit>(form.get(), "txtCustNo");
    auto* name = child<QLineEdit>(form.get(), "txtCustName");
    number->setFocus();
    // Two letters are completed to the first matching number, AB100. The added 100 is selected, so
    // the next key typed replaces it.
    QTest::keyClicks(number, "ab");
    QCOMPARE(number->text(), QString("AB100"));
    QCOMPARE(name->text(), QString("Bolt Supply"));
    QCOMPARE(number->selectedText(), QString("100"));
    // The name box completes by name; leaving it with an unknown name opens the lookup by name.
    number->clear();
    name->clear();
    name->setFocus();
    // One letter more than the two names have in common: "Bolt Supply" no longer matches, and the
    // completion also fills in the number that belongs to the name.
    QTest::keyClicks(name, "Bolto");
    QCOMPARE(name->text(), QString("Bolton Hardware"));
    QCOMPARE(number->text(), QString("AB200"));
    // The number is emptied so that nameLeft has just the unknown name to go by.
    number->clear();
    name->setText("Zed");
    QString startDesc, descField;
    script.onForm("mm_lookup", [&](QDialog& d) {
        const auto& def = static_cast<lookup::mm_lookup&>(d).definition();
        startDesc = def.argStartDesc;
        descField = def.argDescField;
        d.reject();
    });
    form->headerEntry().nameLeft();
    // The start text is the typed name with a blank after it.
    QCOMPARE(startDesc, QString("Zed "));
    QCOMPARE(descField, QString("uname"));
    QCOMPARE(name->text(), QString());
    cancel(form.get(), script);
}

// --- code boxes, dates, order type
// ----------------------------------------------------------------

void TestOrderHeader::codeChecks_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<QString>("after");
    QTest::newRow("terms on file") << "txtTerms"
                                   << "net30"
                                   << ""
                                   << "NET30";
    // The code is put into capitals before it is looked up, so the message quotes X1 and not x1.
    // The box is emptied after the message.
    QTest::newRow("terms unknown") << "txtTerms"
                                   << "x1"
                                   << "Term Code : ' X1 ' Not Found !"
                                   << "";
    QTest::newRow("salesperson unknown") << "txtSalesRep"
                                         << "zz"
                                         << "Salesperson Code : ' ZZ ' Not Found !"
                                         << "";
    QTest::newRow("salesperson on file") << "txtSalesRep"
                                         << "r1"
                                         << ""
                                         << "R1";
    QTest::newRow("ship via unknown") << "txtShipVia"
                                      << "air"
                                      << "Shipping Code : ' AIR ' Not Found !"
                                      << "";
    // An empty code is allowed and raises no message.
    QTest::newRow("empty") << "txtShipVia"
                           << ""
                           << ""
                           << "";
}

void TestOrderHeader::codeChecks() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, after);
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET30', 'Net 30')");
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('R1', 'Rita')");
    Dialogs::Script script;
    auto form = addMode();
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    auto* b = child<QLineEdit>(form.get(), qPrintable(box));
    b->setText(typed);
    // codeLeft identifies its box by number: 0 for terms, 1 for the salesperson, 2 for the
    // shipping code.
    const int which = box == "txtTerms" ? 0 : box == "txtSalesRep" ? 1 : 2;
    form->headerEntry().codeLeft(which);
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(b->text(), after);
    // The name beside the code has to follow it: shown for a code on file, empty after a refused
    // one.
    if (box == "txtSalesRep")
        QCOMPARE(child<QLabel>(form.get(), "lblSalesRepName")->text(),
                 after.isEmpty() ? QString() : QString("Rita"));
    cancel(form.get(), script);
}

void TestOrderHeader::dateBoxes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("complaint");
    // An empty box takes the clock's date, which init fixed at 1 June 2026.
    QTest::newRow("empty") << ""
                           << "06/01/2026" << false;
    // Six digits are read as month, day and two-digit year and written out in full.
    QTest::newRow("short form") << "070426"
                                << "07/04/2026" << false;
    // There is no month 13: one message appears and the clock's date replaces the text.
    QTest::newRow("unreadable") << "13/45/26"
                                << "06/01/2026" << true;
}

void TestOrderHeader::dateBoxes() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, complaint);
    Dialogs::Script script;
    auto form = addMode();
    if (complaint)
        script.answer(MsgAnswer::Ok);
    auto* box = child<QLineEdit>(form.get(), "meinvdate(1)");
    // The index in the name matches the 1 given to dateLeft and the one in btnCal(1).
    box->setText(typed);
    form->headerEntry().dateLeft(1);
    QCOMPARE(box->text(), after);
    QCOMPARE(script.messages().size(), complaint ? 1 : 0);
    // The calendar opens for the box.
    bool calendar = false;
    script.onForm("mm_frmcal", [&](QDialog& d) {
        calendar = true;
        d.reject();
    });
    click(form.get(), "btnCal(1)");
    QVERIFY(calendar);
    // The calendar was closed without a choice, and the focus still returns to the date box it was
    // opened for.
    QCOMPARE(QApplication::focusWidget(), box);
    cancel(form.get(), script);
}

void TestOrderHeader::orderTypeRevisesLines() {
    Dialogs::Script script;
    auto form = addMode();
    auto* grid = child<grid::SpreadGrid>(form.get(), "fGrid");
    grid->setMaxRows(3);
    // Three cases: a complete line, one with neither item nor order quantity, and one whose unit
    // price is no number.
    const QStringList item{"A1", "", "B2"};
    const QStringList order{"5", "", "2"};
    const QStringList unit{"12.50", "3", "x"};
    for (int r = 1; r <= 3; ++r) {
        grid->setText(solines::ItemNo, r, item[r - 1]);
        grid->setText(solines::Order, r, order[r - 1]);
        grid->setText(solines::UnitPrice, r, unit[r - 1]);
        // A value that neither order type produces, so a line left alone can be told from one that
        // was rewritten.
        grid->setText(solines::BackOrder, r, "7");
    }
    auto* type = child<QComboBox>(form.get(), "cmbOrderType");
    type->setCurrentIndex(1);
    // The second order type puts the order quantity into the back order and works out Extended
    // again: 5 x 12.50 = 62.50.
    QCOMPARE(grid->getText(solines::BackOrder, 1), QString("5"));
    QCOMPARE(grid->getText(solines::BackOrder, 2), QString("7"));  // no Order: left as it is
    QCOMPARE(grid->getText(solines::BackOrder, 3), QString("2"));
    QCOMPARE(grid->getText(solines::Extended, 1), QString("62.50"));
    QCOMPARE(grid->getText(solines::Extended, 2), QString());  // no item: left as it is
    // The unreadable unit price counts as zero; the line is revised without a message.
    QCOMPARE(grid->getText(solines::Extended, 3), QString(".00"));
    type->setCurrentIndex(0);
    // The first order type sets the back order to 0 and does not bring back the 7 it held before.
    QCOMPARE(grid->getText(solines::BackOrder, 1), QString("0"));
    QCOMPARE(grid->getText(solines::BackOrder, 3), QString("0"));
    cancel(form.get(), script);
}

void TestOrderHeader::remarkLookupAndEnter() {
    m_fx->db().execute("INSERT INTO soremark (uid, uname) VALUES ('R1', 'Deliver before noon')");
    Dialogs::Script script;
    auto form = addMode();
    auto* remark = child<QPlainTextEdit>(form.get(), "txtRemark");
    remark->clear();
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    QString table, handedBack;
    bool addShown = true;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        table = l.definition().argTableName;
        handedBack = l.definition().argSelectFieldPos;
        // Noted inside the dialog and checked after it has closed: the remark lookup must not
        // offer a form for adding entries.
        addShown = !l.formToAdd().isEmpty();
        l.takePick("Deliver before noon");
    });
    click(form.get(), "btnRemark");
    QCOMPARE(table, QString("soremark"));
    QCOMPARE(handedBack, QString("2"));
    QVERIFY(!addShown);
    QCOMPARE(remark->toPlainText(), QString("Deliver before noon"));
    // Enter in a filled remark is a new line; in an empty one it moves on.
    remark->setFocus();
    // The cursor goes to the end so that the new line follows the text; elsewhere Enter would
    // split it.
    remark->moveCursor(QTextCursor::End);
    QTest::keyClick(remark, Qt::Key_Return);
    QCOMPARE(remark->toPlainText(), QString("Deliver before noon\n"));
    QCOMPARE(QApplication::focusWidget(), remark);
    remark->clear();
    QTest::keyClick(remark, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != remark);
    QCOMPARE(remark->toPlainText(), QString());
    cancel(form.get(), script);
}

void TestOrderHeader::clearCustomer() {
    // Each value set here is one that ClearCustomer has to take back, apart from the text the
    // price level leaves in its box.
    addCustomer("C1", "Acme",
                "terms = 'NET30', salesperson = 'R1', shipvia = 'UPS', "
                "pricelevel = 'WHOLE', creditlimit = 500000");
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET30', 'Net 30')");
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('R1', 'Rita')");
    Dialogs::Script script;
    auto form = addMode();
    enterNumber(form.get(), "C1");
    QCOMPARE(text(form.get(), "txtSalesRep"), QString("R1"));
    QCOMPARE(child<QLabel>(form.get(), "lblSalesRepName")->text(), QString("Rita"));
    QCOMPARE(form->creditLimit(), Money::fromDouble(500000));
    form->headerEntry().ClearCustomer();
    QVERIFY(headerEmpty(form.get()));
    // An order continued with another customer must not be priced at the previous customer's
    // level.
    QCOMPARE(form->priceGroup(), QString());
    QCOMPARE(text(form.get(), "txtTypeRef"), QString("WHOLE"));  // the box keeps its text
    QCOMPARE(form->creditLimit(), Money());
    // Just the two fixed entries are left, with None selected; the cleared customer's addresses
    // are gone.
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->count(), 2);
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->currentText(), QString(" None"));
    cancel(form.get(), script);
}

// --- many documents and look
// -------------------------------------------------------------------------

void TestOrderHeader::loadingManyDocuments() {
    desk::gOverDueDays = 90;
    // The invoices add up to 1000 x 10.00 = 10,000 and the open orders to 1000 lines of 2
    // unshipped at 2.50 = 5,000. That is far below the limit, so no warning may appear.
    addCustomer("C1", "Acme", "creditlimit = 100000000");
    {
        // The inserts share one transaction, committed once. Its block ends before the form opens,
        // so the form reads the finished data.
        Transaction t(m_fx->db());
        for (int i = 0; i < 1000; ++i)
            addInvoice(QString("IN%1").arg(i, 6, 10, QChar('0')), "C1", 10.0,
                       Clock::today().addDays(-(i % 60)));
        for (int o = 0; o < 10; ++o)
            for (int l = 1; l <= 100; ++l)
                addOrderLine(QString("SO%1").arg(o, 4, 10, QChar('0')), "C1", l, 3, 1, 2.5);
        // Other customers' documents around them.
        for (int i = 0; i < 1000; ++i)
            addInvoice(QString("OT%1").arg(i, 6, 10, QChar('0')), "C2", 10.0, QDate(2020, 1, 1));
        t.commit();
    }
    Dialogs::Script script;
    auto form = addMode();
    // Loaded, cleared and loaded again, as the next order of the same customer is.
    QVERIFY(form->headerEntry().LoadCustomer("C1"));
    // Clearing forgets the accepted number, so the second call has to do the whole load again.
    form->headerEntry().ClearCustomer();
    QVERIFY(form->headerEntry().LoadCustomer("C1"));
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    QCOMPARE(text(form.get(), "txtCustName"), QString("Acme"));
    // The invoices of C1 are at most 59 days past due. Those of C2 date from 2020, so a past-due
    // warning here would mean that another customer's invoices were counted.
    QVERIFY(script.messages().isEmpty());
    cancel(form.get(), script);
}

void TestOrderHeader::render() {
    addCustomer("C100", "Acme Wholesale Supply",
                "address2 = 'Suite 400', country = 'USA', terms = 'NET30', salesperson = 'R1', "
                "shipvia = 'UPS', pricelevel = 'WHOLE', shipto = 'Warehouse'");
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET30', 'Net 30')");
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('R1', 'Rita')");
    m_fx->db().execute("INSERT INTO shipvia (uid, uname) VALUES ('UPS', 'UPS Ground')");
    m_fx->db().execute(
        "INSERT INTO shipto (autonum, uid, custno, shiptoname, address1, city, "
        "state, zip) VALUES (1, '1', 'C100', 'Warehouse', '55 Dock Rd', 'Carson', "
        "'CA', '90745')");
    // Without the variable the picture goes into the fixture's folder, so the form is drawn and
    // saved on each run.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QDir().mkpath(dir);
    Dialogs::Script script;
    auto form = addMode();
    enterNumber(form.get(), "C100");
    // Lets pending layout and paint events finish before the form is drawn and measured.
    QApplication::processEvents();
    QVERIFY(form->grab().save(dir + "/so_frmso_header.png"));
    // Every button beside a box lies inside its page and over no other control or caption.
    for (const char* name :
         {"btnbrowseCust(0)", "btnbrowseCust(1)", "btnbrowseTerms", "btnbrowseSalesRep",
          "btnbrowseShipVia", "btnCal(0)", "btnCal(1)", "btnCal(2)"}) {
        auto* b = child<QPushButton>(form.get(), name);
        QVERIFY(b);
        // The button's geometry and its parent's rect are both in the parent's coordinates, so
        // they can be compared directly.
        QVERIFY2(b->parentWidget()->rect().contains(b->geometry()), name);
        // Just the direct children, whose geometry is in the same coordinates as the button's.
        // isHidden is asked and not isVisible, because controls on a page that is not in front are
        // not visible but still have to be checked.
        for (QWidget* other :
             b->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != b && !other->isHidden())
                QVERIFY2(!other->geometry().intersects(b->geometry()),
                         qPrintable(QString(name) + " over " + other->objectName()));
    }
    cancel(form.get(), script);
}

QTEST_MAIN(TestOrderHeader)
#include "tst_orderheader.moc"
