/*
 * Drives the customer inquiry form through its real widgets against a small, freshly filled
 * database and compares what the boxes, labels and grids show. Each test gets its own fixture from
 * init() and loses it in cleanup(), so a test may change rows without touching the next one. The
 * clock is held at 15 March 2026, 09:00, because the expected year, payment and order dates are
 * worked out from that day. Answers to message boxes and handlers for dialogs are handed to a
 * Dialogs::Script before the action that raises them.
 */
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "base/Clock.h"
#include "desktop/ar/ar_frmcustInquiry.h"
#include "tests/desktop/AccountRecords.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

using namespace accountrecords;

// The customer status inquiry: the given customer at every activation, the tab rule of
// showscreen, the screen emptied by a click into the number or name box, the account summary
// on the general tab, the history and order tabs, the memo button, the registration for F4.
class TestCustInquiry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openedWithoutACustomer();
    void givenCustomerAtEveryActivation();
    void sameCustomerOnTheGeneralTabIsNotReadAgain();
    void clickIntoTheBoxesEmptiesTheScreen_data();
    void clickIntoTheBoxesEmptiesTheScreen();
    void unknownNumber();
    void accountSummaryOnTheGeneralTab();
    void noLimitShowsNA();
    void customerWithoutItemsAfterOneWithThem();
    void historyAndOrderTabs();
    void memoButton();
    void reachedByItsScreenName();
    void render();

private:
    // Dereferences m_fx, so it may only be called between init() and cleanup().
    Connection& db() { return m_fx->db(); }
    std::unique_ptr<MasterFormFixture> m_fx;
    // The expected texts below are literals derived from this day: 20 days back gives the payment
    // date 02/23/2026, 3 days back the order date 03/12/2026. Changing it means recalculating
    // them.
    static QDate today() { return QDate(2026, 3, 15); }
};

// A QSKIP here skips the whole class, not just this function, so init() never fills a server
// database.
void TestCustInquiry::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// C1 carries everything the summary and the history need, while C2 has no items, no memo and a
// credit limit of 0. Tests switch between the two to tell loaded values from leftover ones.
void TestCustInquiry::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    Clock::setForTesting(QDateTime(today(), QTime(9, 0)));
    db().execute(
        "INSERT INTO customer (uid, uname, city, terms, creditlimit) VALUES "
        "('C1', 'Carver Hardware', 'Salem', 'N30', 5000)");
    db().execute("INSERT INTO customer (uid, uname, creditlimit) VALUES ('C2', 'Dune Supply', 0)");
    db().execute("INSERT INTO terms (uid, uname) VALUES ('N30', 'Net 30 days')");
    // Dated 3 February and due 5 March: on the fixed day the invoice is 40 days old but 10 days
    // past its due date.
    soinv(db(), "I1", "INV", today().addDays(-40), 1200, 1200, {{"duedate", today().addDays(-10)}});
    order(db(), "so", "S1", today().addDays(-3), 800, 800);
    // The only record of 2025. It must stay out of the open order count and appear on the order
    // tab only after stepping back one year.
    order(db(), "so", "S0", QDate(2025, 6, 1), 100, 0, {{"payflag", 3}});
    header(db(), "arpayheader", "P1", "PAY", today().addDays(-20), 250, 0);
    db().execute("INSERT INTO m_popup (transnum, custno, memo) VALUES ('M1', 'C1', 'call')");
}

// Also runs after a failed test, so neither the database nor the fixed clock carries over into the
// next one.
void TestCustInquiry::cleanup() {
    m_fx.reset();
    Clock::setForTesting(std::nullopt);
}

void TestCustInquiry::openedWithoutACustomer() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    // Focus is awaited rather than compared at once, because it arrives with the window's
    // activation, which the event loop delivers later.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), child<QWidget>(form.get(), "btnExit"),
                              30000);
    QCOMPARE(text(form.get(), "txtUid"), QString());
    QCOMPARE(text(form.get(), "txtUname"), QString());
    // Tab 1 is hidden, which is why the other tests go through indexes 0, 2 and 3 only.
    QVERIFY(!child<QTabWidget>(form.get(), "bkTab")->isTabVisible(1));
    QCOMPARE(child<QLabel>(form.get(), "lblYear")->text(), QString("2026"));
}

// The form is built by hand instead of through openForm(), so that the customer number is set
// before the first activation.
void TestCustInquiry::givenCustomerAtEveryActivation() {
    Dialogs::Script script;
    auto form = std::make_unique<ar_frmcustInquiry>();
    form->setCustomerNo("C1");
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get(), 30000));
    // The activations that showing and activating queued have run once a call queued after
    // them has.
    bool queuedRan = false;
    // The form is the timer's context object, so the lambda, which refers to a local variable,
    // cannot run once the form is gone.
    QTimer::singleShot(0, form.get(), [&] { queuedRan = true; });
    QTRY_VERIFY_WITH_TIMEOUT(queuedRan, 30000);
    QCOMPARE(text(form.get(), "txtUname"), QString("Carver Hardware"));
    form->showscreen("C2");
    QCOMPARE(text(form.get(), "txtUid"), QString("C2"));
    // showscreen("C2") changes what is displayed but not the given number, so the next activation
    // returns to C1.
    form->inquiryActivate();
    QCOMPARE(text(form.get(), "txtUid"), QString("C1"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "btnExit"));
}

void TestCustInquiry::sameCustomerOnTheGeneralTabIsNotReadAgain() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    form->showscreen("C1");
    // The row is changed behind the form's back. The old name surviving the second showscreen()
    // proves that the table was not read again.
    db().execute("UPDATE customer SET uname = 'Renamed' WHERE uid = 'C1'");
    form->showscreen("C1");
    QCOMPARE(text(form.get(), "txtUname"), QString("Carver Hardware"));
    // Clearing makes the form forget which customer it shows, so the same number is read afresh
    // and the new name appears.
    form->clearscreen();
    form->showscreen("C1");
    QCOMPARE(text(form.get(), "txtUname"), QString("Renamed"));
}

void TestCustInquiry::clickIntoTheBoxesEmptiesTheScreen_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("number") << "txtUid";
    QTest::newRow("name") << "txtUname";
}

void TestCustInquiry::clickIntoTheBoxesEmptiesTheScreen() {
    QFETCH(QString, box);
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    form->showscreen("C1");
    QCOMPARE(text(form.get(), "txtBillToCity"), QString("Salem"));
    // The temporary made by toLatin1() lives until the end of the full expression, so the pointer
    // from constData() is still valid inside child().
    QTest::mouseClick(child<QLineEdit>(form.get(), box.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(text(form.get(), "txtUid"), QString());
    // The city is checked too, since emptying only the clicked box would leave the details of a
    // customer who is no longer selected.
    QCOMPARE(text(form.get(), "txtBillToCity"), QString());
    QVERIFY(!form->isRecordShown());
}

void TestCustInquiry::unknownNumber() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    auto* tabs = child<QTabWidget>(form.get(), "bkTab");
    for (int tab : {2, 3}) {
        // The tab is chosen before showscreen(), because on tabs 2 and 3 an unknown number only
        // puts a marker in the name box and raises no message.
        tabs->setCurrentIndex(tab);
        form->showscreen("ZZ");
        QCOMPARE(text(form.get(), "txtUname"), QString("** Not Found **"));
    }
    QVERIFY(script.messages().isEmpty());
    // Back on the general tab the number is loaded in full, and reported.
    script.answer(MsgAnswer::Ok);
    // The tab change itself triggers the full load and its message, so the answer has to be queued
    // before this line.
    tabs->setCurrentIndex(0);
    QCOMPARE(script.messages(), QStringList({"Customer # : ZZ not found!"}));
    QCOMPARE(text(form.get(), "txtUid"), QString());
}

void TestCustInquiry::accountSummaryOnTheGeneralTab() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    form->showscreen("C1");
    QCOMPARE(text(form.get(), "txtCreditLimit"), QString("5,000.00"));
    // 5,000 limit less the 1,200 open invoice and the 800 open order leaves 3,000. The 250 payment
    // does not enter into it.
    QCOMPARE(text(form.get(), "txtCreditAvailable"), QString("3,000.00"));
    QVERIFY(child<QLineEdit>(form.get(), "txtCreditAvailable")->font().bold());
    QCOMPARE(child<QLabel>(form.get(), "lblbal(1)")->text(), QString("1,200.00"));
    QCOMPARE(child<QLabel>(form.get(), "lblbal(5)")->text(), QString("1,200.00"));
    // C1 has two orders, but S0 has nothing open, so only S1 with its 800 is counted.
    QCOMPARE(text(form.get(), "txtOpenOrderNum"), QString("1"));
    QCOMPARE(text(form.get(), "txtOpenOrderAmt"), QString("800.00"));
    QCOMPARE(text(form.get(), "txtLastPaymentDate"), QString("02/23/2026"));
    QCOMPARE(text(form.get(), "txtLastPaymentAmt"), QString("250.00"));
    QCOMPARE(text(form.get(), "txtLastOrderDate"), QString("03/12/2026"));
    QCOMPARE(text(form.get(), "txtLastInvoiceAmt"), QString("1,200.00"));
    // The customer row holds only the code N30; the name comes from the terms table.
    QCOMPARE(child<QLabel>(form.get(), "lblTermsName")->text(), QString("Net 30 days"));
    // The button takes this colour because C1 has a row in m_popup. noLimitShowsNA() checks the
    // opposite with C2, who has none.
    QCOMPARE(child<QPushButton>(form.get(), "btnMemo")->palette().color(QPalette::Button),
             QColor(255, 255, 192));
}

// A limit of 0 means that no limit is set: the available credit reads N/A in plain black instead
// of a calculated figure. Zero amounts are written without a leading digit, as .00.
void TestCustInquiry::noLimitShowsNA() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    form->showscreen("C2");
    QCOMPARE(text(form.get(), "txtCreditLimit"), QString(".00"));
    auto* available = child<QLineEdit>(form.get(), "txtCreditAvailable");
    QCOMPARE(available->text(), QString("N/A"));
    QVERIFY(!available->font().bold());
    QCOMPARE(available->palette().color(QPalette::Text), QColor(Qt::black));
    QVERIFY(child<QPushButton>(form.get(), "btnMemo")->palette().color(QPalette::Button) !=
            QColor(255, 255, 192));
}

void TestCustInquiry::customerWithoutItemsAfterOneWithThem() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    // C1 is loaded first so that there are balances and a payment date to be left behind if the
    // load of C2 failed to reset a field.
    form->showscreen("C1");
    form->showscreen("C2");
    for (int i = 0; i < 6; ++i)
        QCOMPARE(child<QLabel>(form.get(), QStringLiteral("lblbal(%1)").arg(i).toLatin1())->text(),
                 QString(".00"));
    QCOMPARE(text(form.get(), "txtOpenCredit"), QString(".00"));
    QCOMPARE(text(form.get(), "txtLastPaymentDate"), QString());
}

void TestCustInquiry::historyAndOrderTabs() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    form->showscreen("C1");
    auto* tabs = child<QTabWidget>(form.get(), "bkTab");
    tabs->setCurrentIndex(2);
    auto* byNumber = child<grid::SpreadGrid>(form.get(), "fGrid");
    auto* byDate = child<grid::SpreadGrid>(form.get(), "fgrid2");
    QCOMPARE(byNumber->maxRows(), 1);
    QCOMPARE(byNumber->getText(3, 1), QString("I1"));
    // The history tab's lbbal labels are not the lblbal labels of the general tab, and they show
    // amounts without a thousands separator.
    QCOMPARE(child<QLabel>(form.get(), "lbbal(2)")->text(), QString("1200.00"));
    child<QRadioButton>(form.get(), "Option1(1)")->click();
    QVERIFY(byDate->isVisible() && !byNumber->isVisible());
    QCOMPARE(byDate->maxRows(), 2);
    // The listing by date also contains the payment, so row 2 carries a running balance of 1,200 -
    // 250 = 950.
    QCOMPARE(byDate->getText(9, 2), QString("950.00"));
    tabs->setCurrentIndex(3);
    auto* orders = child<grid::SpreadGrid>(form.get(), "fgridSo");
    QCOMPARE(orders->maxRows(), 1);
    QCOMPARE(orders->getText(2, 1), QString("New"));
    // The year buttons refill the order grid at once: one step left from 2026 shows S0, then two
    // steps right reach 2027, which has no orders and must leave the grid empty.
    click(form.get(), "btnLeft");
    QCOMPARE(child<QLabel>(form.get(), "lblYear")->text(), QString("2025"));
    QCOMPARE(orders->getText(1, 1), QString("S0"));
    QCOMPARE(orders->getText(2, 1), QString("Done"));
    click(form.get(), "btnRight");
    click(form.get(), "btnRight");
    QCOMPARE(child<QLabel>(form.get(), "lblYear")->text(), QString("2027"));
    QCOMPARE(orders->maxRows(), 0);
    QCOMPARE(child<QLabel>(form.get(), "lbbal(7)")->text(), QString("0"));
}

void TestCustInquiry::memoButton() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnMemo");
    QCOMPARE(script.messages(), QStringList({"Select a customer first!"}));
    form->showscreen("C1");
    lookup::LookupDefinition shown;
    QString addForm, viewForm, addKey;
    // The handler is registered before the click that opens the lookup, and it copies out what is
    // needed, since the dialog should not be used after the handler has returned.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& dlg = static_cast<lookup::mm_lookup&>(d);
        shown = dlg.definition();
        addForm = dlg.formToAdd();
        addKey = dlg.uidToAdd();
        viewForm = dlg.formToView();
    });
    click(form.get(), "btnMemo");
    QCOMPARE(shown.argHeaderPanelText, QString("Select Customer Memo"));
    QCOMPARE(shown.argExtendedParams, QVariantList({"C1"}));
    QCOMPARE(addForm, QString("CustMemo"));
    QCOMPARE(addKey, QString("C1"));
    QCOMPARE(viewForm, QString("ar_frmcustmemo"));
}

void TestCustInquiry::reachedByItsScreenName() {
    Dialogs::Script script;
    // The name and value in the list reach the form as its given customer number. The number box
    // is filled only by a later activation, hence the wait below.
    QWidget* screen = desk::showScreen("ar_frmcustInquiry", nullptr, {"setCustomerNo", "C1"});
    auto* inquiry = qobject_cast<ar_frmcustInquiry*>(screen);
    QVERIFY(inquiry);
    QCOMPARE(inquiry->givenCustomerNo(), QString("C1"));
    QTRY_COMPARE_WITH_TIMEOUT(text(inquiry, "txtUid"), QString("C1"), 30000);
    inquiry->close();
}

void TestCustInquiry::render() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcustInquiry>();
    form->showscreen("C1");
    // Pictures go to LEDGER_RENDER_DIR when it is set, so that they can be looked at afterwards;
    // otherwise they land in the fixture's own folder.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    auto* tabs = child<QTabWidget>(form.get(), "bkTab");
    for (int tab : {0, 2, 3}) {
        tabs->setCurrentIndex(tab);
        QVERIFY(form->grab().save(dir + QStringLiteral("/ar_frmcustInquiry-%1.png").arg(tab)));
    }
}

// The Q_OBJECT class is defined in this source file, so the moc file has to be included here,
// after the class.
QTEST_MAIN(TestCustInquiry)
#include "tst_custinquiry.moc"
