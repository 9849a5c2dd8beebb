/*
 * Qt Test cases drive the customer payment form through its widgets, then compare the grid, the
 * messages and the stored rows with worked amounts. A case gets a new CashFormFixture from init(),
 * queues answers in a Dialogs::Script ahead of the click that will ask, and enters or reopens a
 * payment. form->mode() is the state to follow: 0 at rest, 1 while adding, 2 while editing. Some
 * cases call the payamounts functions directly, with no form. Expected figures rest on customer C1
 * of the fixture: invoice A open for 100 with a discount of 2.00, invoice B open for 50.
 */
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "base/IniFile.h"
#include "base/Notifier.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/ar/ar_frmqkPay.h"
#include "tests/desktop/CashFormFixture.h"
#include "tests/support/RenderPath.h"

// Stands in for the sales invoice window: after saving an invoice with a payment it opens the
// payment window in the "INVOICE" context and shows what comes back.
class InvoiceWindowStub : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    QString paymentShown;

public slots:
    void takePayment(const QString& invoice) {
        paymentShown = cashforms::payFromInvoice(this, "C1", invoice, Money::fromDouble(75));
    }
};

// The customer payment window on the cash form frame: numbering, the application grid, the
// save checks and what the posting stores, edit and void with their guards, the invoice
// window's context, the side menu keys and the close guard.
class TestCustPayment : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs private slots in the order they are declared and gives these three names a
    // meaning: initTestCase runs once before the rest, init and cleanup run around each test
    // function and each of its data rows. A slot named like a test with _data added fills the
    // table that QFETCH reads.
    void initTestCase();
    void init();
    void cleanup();

    void tickAndDiscountRules_data();
    void tickAndDiscountRules();
    void openAmountRules_data();
    void openAmountRules();
    void discountBesideTheAmount_data();
    void discountBesideTheAmount();
    void typedAmountKeptByTheTickClick();
    void saveRefusesTakingTooMuch();
    void savedLineShowsWhatWasOpen();
    void drawnNumberGivenBackOnlyWhileLast();
    void autoNumberShownThenPostingsNumber();
    void typedNumberAsksToAdd();
    void shortNumberFindsByTail_data();
    void shortNumberFindsByTail();
    void grid_data();
    void grid();
    void gridListsWhatIsOpenOfEachItem();
    void discountOnlyUntilTheDueDate_data();
    void discountOnlyUntilTheDueDate();
    void earlyDiscountOverAllPayments_data();
    void earlyDiscountOverAllPayments();
    void gridOffersWhatIsLeftOfTheDiscount_data();
    void gridOffersWhatIsLeftOfTheDiscount();
    void addInvoiceRefusals_data();
    void addInvoiceRefusals();
    void payTypeSwitches_data();
    void payTypeSwitches();
    void checkNumberWarning_data();
    void checkNumberWarning();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void unknownCustomerSavedOnYes();
    void cardNumberStoredMasked();
    void cardOnFile();
    void unsetNumberSource();
    void depositedReceiptRefusedBeforeTheLock_data();
    void depositedReceiptRefusedBeforeTheLock();
    void postedPaymentAsksUnderTheLock_data();
    void postedPaymentAsksUnderTheLock();
    void lockOfAnotherComputer();
    void editSendsEveryRow();
    void refusedVoidLeavesNoLock();
    void editOfABouncedPaymentStoresNothing();
    void otherKindNotShown();
    void browsingKeepsToPayments();
    void invoiceContext_data();
    void invoiceContext();
    void menuKeysRoundTrip();
    void closingRefusedWhileEntering_data();
    void closingRefusedWhileEntering();
    void render();

private:
    // A saved payment of C1: amount, and what it applies to A and B.
    QString savePayment(const QString& amount, const QString& onA, const QString& onB);
    // Built in init() and destroyed in cleanup(), so it is null outside a running test and must
    // not be used from initTestCase.
    std::unique_ptr<CashFormFixture> m_fx;
};

void TestCustPayment::initTestCase() {
    // QSKIP in initTestCase skips the whole class, not just this function, so no fixture is built
    // when the test database is on a server.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestCustPayment::init() {
    // The tests count on this fresh start: several expect no payment header at all, and P00001 as
    // the first number drawn.
    m_fx = std::make_unique<CashFormFixture>();
    // These are globals outside the fixture, so a value left by one test would carry over into the
    // next.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestCustPayment::cleanup() {
    // This runs after a failed test as well, since a failing QCOMPARE merely returns from the test
    // function.
    m_fx.reset();
}

// The payment goes through the form instead of being inserted, so balances and lines are those a
// real save leaves. The form and the script are local and gone on return; the caller opens its own
// form and finds the payment by the returned number. onA and onB must add up to the amount, as 60
// + 40 = 100, or the save stops on the unapplied rest.
QString TestCustPayment::savePayment(const QString& amount, const QString& onA,
                                     const QString& onB) {
    // Declared before the form, so it is destroyed after it and still exists while the form goes
    // away.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", amount);
    setText(form.get(), "txtCardNo", "101");
    // The user takes no early-payment discount.
    typeDiscount(form.get(), 1, QString());
    // With the discount blanked, 60 applied to A leaves 40 open; had the 2.00 stayed beside it, 38
    // would be left. An empty text leaves the row alone, which is not the same as typing 0.
    if (!onA.isEmpty())
        typeApplied(form.get(), 1, onA);
    if (!onB.isEmpty())
        typeApplied(form.get(), 2, onB);
    click(form.get(), "btnSave");
    // Read after the save, because a source that numbers at posting shows "Auto No." until then.
    const QString number = text(form.get(), "txtTransnum");
    // QCOMPARE returns without a value on failure, which a function returning QString cannot do. A
    // failed save is therefore logged with its messages, and the checks of the calling test have
    // to catch it.
    if (form->mode() != 0)
        qWarning() << "not saved" << script.messages();
    return number;
}

// A tick applies the whole open amount when the unapplied money and the discount together cover
// it, otherwise what is unapplied. 98 + 2 covers 100, so 100 is applied although the payment has
// 98; 20 against 50 gives 20. The negative item is taken whole: -10 with 5 unapplied stays -10.
void TestCustPayment::tickAndDiscountRules_data() {
    QTest::addColumn<double>("open");
    QTest::addColumn<double>("unapplied");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("applied");
    QTest::newRow("covered") << 100.0 << 120.0 << 0.0 << 100.0;
    QTest::newRow("short") << 50.0 << 20.0 << 0.0 << 20.0;
    QTest::newRow("covered with the discount") << 100.0 << 98.0 << 2.0 << 100.0;
    QTest::newRow("nothing left") << 50.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("negative open") << -10.0 << 5.0 << 0.0 << -10.0;
}

void TestCustPayment::tickAndDiscountRules() {
    QFETCH(double, open);
    QFETCH(double, unapplied);
    QFETCH(double, discount);
    QFETCH(double, applied);
    QCOMPARE(payamounts::tickAmount(Money::fromDouble(open), Money::fromDouble(unapplied),
                                    Money::fromDouble(discount)),
             Money::fromDouble(applied));
    // These checks do not depend on the data row. The date is inclusive: 2 % of 100 gives 2 on the
    // day itself and nothing one day later. A rate of 0 and a null rate both give an empty
    // optional, not an amount of zero.
    const QDate due(2026, 5, 10);
    QCOMPARE(payamounts::earlyDiscount(Money::fromDouble(100), 2, due, due),
             std::optional<Money>(Money::fromDouble(2)));
    QVERIFY(!payamounts::earlyDiscount(Money::fromDouble(100), 2, due.addDays(1), due));
    QVERIFY(!payamounts::earlyDiscount(Money::fromDouble(100), 0, due, due));
    QVERIFY(!payamounts::earlyDiscount(Money::fromDouble(100), QVariant(), due, due));
}

// Never below 0: the amount a row applies is cut to what is open, the discount beside it to
// what is left after the amount.
void TestCustPayment::openAmountRules_data() {
    // tooMuch judges the pair as typed, while amount and discount hold the values after cutting.
    // 170 + 3.70 = 173.70 is over 171.63, so the flag is true, yet the cut pair 170 + 1.63 fits
    // exactly.
    QTest::addColumn<double>("open");
    QTest::addColumn<double>("applied");
    QTest::addColumn<double>("offered");
    QTest::addColumn<double>("amount");    // allowedAmount
    QTest::addColumn<double>("discount");  // allowedDiscount
    QTest::addColumn<bool>("tooMuch");     // the applied and the offered discount as they are
    QTest::newRow("whole open amount beside a discount")
        << 171.63 << 171.63 << 3.70 << 171.63 << 0.0 << true;
    QTest::newRow("open less the discount") << 171.63 << 167.93 << 3.70 << 167.93 << 3.70 << false;
    QTest::newRow("lowered further") << 171.63 << 100.0 << 3.70 << 100.0 << 3.70 << false;
    QTest::newRow("less left than the discount")
        << 171.63 << 170.0 << 3.70 << 170.0 << 1.63 << true;
    // The discount is worked out beside the uncut 150. 100 - 150 leaves less than nothing, so the
    // result is 0 and not -50.
    QTest::newRow("over the open amount") << 100.0 << 150.0 << 2.0 << 100.0 << 0.0 << true;
    QTest::newRow("negative item given back") << -10.0 << -10.0 << 0.0 << -10.0 << 0.0 << false;
    // A positive amount on a negative item is cut to 0, not to the open -10: an amount of the
    // wrong sign applies nothing.
    QTest::newRow("negative item taken further") << -10.0 << 5.0 << 0.0 << 0.0 << 0.0 << true;
    // A negative amount widens what is left to 100 + 20 = 120, so the full discount of 2 still
    // fits.
    QTest::newRow("giving back on an item") << 100.0 << -20.0 << 2.0 << -20.0 << 2.0 << false;
}

void TestCustPayment::openAmountRules() {
    QFETCH(double, open);
    QFETCH(double, applied);
    QFETCH(double, offered);
    QFETCH(double, amount);
    QFETCH(double, discount);
    QFETCH(bool, tooMuch);
    const Money o = Money::fromDouble(open);
    const Money a = Money::fromDouble(applied);
    const Money d = Money::fromDouble(offered);
    QCOMPARE(payamounts::allowedAmount(o, a), Money::fromDouble(amount));
    QCOMPARE(payamounts::allowedDiscount(o, a, d), Money::fromDouble(discount));
    QCOMPARE(payamounts::takesTooMuch(o, a, d), tooMuch);
    // What the two allow never takes too much.
    const Money allowed = payamounts::allowedAmount(o, a);
    // The discount is asked for beside the amount already cut, not the one typed. For 150 typed on
    // 100 the pair becomes 100 and 0; for 170 on 171.63 it becomes 170 and 1.63.
    QVERIFY(!payamounts::takesTooMuch(o, allowed, payamounts::allowedDiscount(o, allowed, d)));
    // A saved line that took more before may stand as it is.
    QVERIFY(!payamounts::takesTooMuch(o, a, d, a + d));
}

// A new company's first payment: invoice N1 of 185.19 with a credit of 13.56 applied is due
// 171.63, its terms give 2 % (3.70) until tomorrow. steps: "tick", "amount X" or "discount X"
// typed into the row; then the row as shown and, when it is saved, the invoice's balance.
void TestCustPayment::discountBesideTheAmount_data() {
    // unapplied is paid less applied, without the discount, and may go below 0. An empty balance
    // also works as a switch that ends the test before the save.
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("unapplied");
    QTest::addColumn<QString>("balance");  // after the save; empty: not saved
    QTest::newRow("the whole open amount closes it") << "171.63" << QStringList{"tick"} << "171.63"
                                                     << ""
                                                     << ".00"
                                                     << ".00";
    // The tick applies 171.63 because 167.93 + 3.70 covers it, and that leaves 167.93 - 171.63 =
    // -3.70 unapplied. The next row goes on from this state.
    QTest::newRow("the discount taken by lowering the amount")
        << "167.93" << QStringList{"tick"} << "171.63"
        << ""
        << "-3.70"
        << "";
    // Lowering the amount to 167.93 makes room for 3.70 again, so the discount that the tick had
    // blanked returns, and the two together close the invoice.
    QTest::newRow("the discount follows the lowered amount")
        << "167.93" << QStringList{"tick", "amount 167.93"} << "167.93"
        << "3.70"
        << ".00"
        << ".00";
    // 171.63 - 100 - 3.70 = 67.93 stays open; the discount is taken in full even though the
    // payment is partial.
    QTest::newRow("a partial payment keeps it") << "100" << QStringList{"tick"} << "100.00"
                                                << "3.70"
                                                << ".00"
                                                << "67.93";
    // 200 - 171.63 = 28.37 stays unapplied. That would stop a save, so none is tried here.
    QTest::newRow("a typed amount over the open amount")
        << "200" << QStringList{"amount 200"} << "171.63"
        << ""
        << "28.37"
        << "";
    // 171.63 - 170 = 1.63 is all that is left, so less than the 3.70 of the terms is taken and the
    // invoice still closes.
    QTest::newRow("no more discount than is left") << "170" << QStringList{"amount 170"} << "170.00"
                                                   << "1.63"
                                                   << ".00"
                                                   << ".00";
    QTest::newRow("a typed discount cut to what is left")
        << "170" << QStringList{"amount 170", "discount 5"} << "170.00"
        << "1.63"
        << ".00"
        << ".00";
    // The first step ends in a space with nothing behind it, so it types an empty discount. The
    // amount then goes to 160 and back up to the full 171.63.
    QTest::newRow("a discount not taken stays out")
        << "171.63" << QStringList{"discount ", "amount 160", "amount 171.63"} << "171.63"
        << ""
        << ".00"
        << ".00";
}

void TestCustPayment::discountBesideTheAmount() {
    QFETCH(QString, paid);
    QFETCH(QStringList, steps);
    QFETCH(QString, applied);
    QFETCH(QString, discount);
    QFETCH(QString, unapplied);
    QFETCH(QString, balance);
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C3', 'New One')");
    // The discount comes from the invoice total, not from what is open: 2 % of 185.19 is 3.70,
    // while 2 % of 171.63 would be 3.43.
    m_fx->invoice("N1", "C3", 185.19, 171.63, "2P10", 0);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C3", paid);
    form->txtAmount_LostFocus();
    setText(form.get(), "txtCardNo", "101");
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->cell(PaymentGrid::Open, 1), QString("171.63"));
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), QString("3.70"));
    // Values are cut out by position: "amount " is 7 characters long and "discount " is 9. A step
    // has to be spelled with exactly one space before its value.
    for (const QString& step : steps) {
        if (step == "tick")
            g->setTicked(1, true);
        else if (step.startsWith("amount "))
            typeApplied(form.get(), 1, step.mid(7));
        else
            typeDiscount(form.get(), 1, step.mid(9));
    }
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), applied);
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), discount);
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), unapplied);
    // Rows count from 1, so 0 means that no row takes too much. This holds after typing 200 or a
    // discount of 5 as well, because the grid has cut them by now.
    QCOMPARE(g->rowTakingTooMuch(), 0);
    // An amount cut back to the open amount says so, once the grid has finished the edit.
    QApplication::processEvents();
    // The single row that must report a cut is picked by its name, so renaming it in the table
    // means changing it here too. The other rows must stay silent, including the one whose
    // discount of 5 is cut to 1.63.
    const bool over = QByteArray(QTest::currentDataTag()) == "a typed amount over the open amount";
    QCOMPARE(script.messages().filter("cut to"),
             over ? QStringList{"The amount typed is more than the open amount: it was cut to "
                                "171.63."}
                  : QStringList());
    // Emptied here so that the list compared after the save holds what the save itself raised.
    script.clearLog();
    if (balance.isEmpty())
        return;
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    const Money left = m_fx->money("soinv", "balance", "invno = 'N1'");
    QCOMPARE(payamounts::text(left), balance);
    // A balance of zero goes with payflag 3 and a balance left open with 0; the condition checks
    // that the two columns agree.
    QCOMPARE(m_fx->count("soinv", left.isZero() ? "invno = 'N1' AND payflag = 3"
                                                : "invno = 'N1' AND payflag = 0"),
             1);
    // Amount and discount of the stored line must equal the fall in the balance: 100 + 3.70 =
    // 103.70 = 171.63 - 67.93.
    QCOMPARE(m_fx->money("arpay", "amount + dc", "invno = 'N1'"), Money::fromDouble(171.63) - left);
}

// An amount typed into Amount Paid and the row's "Paid?" clicked: the click applies the typed
// amount, which stays.
void TestCustPayment::typedAmountKeptByTheTickClick() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "98");
    form->txtAmount_LostFocus();
    PaymentGrid* g = gridOf(form.get());
    typeThenClickTick(form.get(), 1, "98");
    QVERIFY(g->ticked(1));
    // A tick alone would have applied 100, as 98 + 2 covers the open amount, and dropped the
    // discount. 98.00 with 2.00 beside it shows that the typed amount won.
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), QString("98.00"));
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), QString("2.00"));
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
    // A second click unticks it and gives the amount back.
    const QPoint tick =
        g->grid()->visualRect(g->grid()->sheet().index(0, PaymentGrid::Paid - 1)).center();
    // An item view takes mouse events on its viewport, and visualRect gives viewport coordinates,
    // so the click goes there and not to the grid widget. Model indexes count from 0 while grid
    // rows and the column constants count from 1: row 1 is index 0, and Paid has 1 taken off.
    QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {}, tick);
    QVERIFY(!g->ticked(1));
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), QString());
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString("98.00"));
    QCOMPARE(script.messages(), QStringList());
}

// Rows that a form rule did not cut (here written straight into the cells) are refused at the
// save, naming the row; nothing is stored.
void TestCustPayment::saveRefusesTakingTooMuch() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "100");
    form->txtAmount_LostFocus();
    setText(form.get(), "txtCardNo", "101");
    PaymentGrid* g = gridOf(form.get());
    g->setTicked(1, true);
    // The tick applies the full 100, which leaves no room for a discount beside it.
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), QString());
    // Written into the sheet below PaymentGrid, so the cutting done on typed values does not run.
    // The row now takes 100 + 2 = 102 from an open amount of 100.
    g->grid()->setText(PaymentGrid::Discount, 1, "2.00");
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"Invoice No : A : Amount Paid and Payment Discount are more than its "
                         "Amount Due of 100.00! Line # : 1"});
    QCOMPARE(form->mode(), 1);
    // The empty condition counts headers of whatever type, so this also rules out one stored under
    // another kind.
    QCOMPARE(m_fx->count("arpayheader", {}), 0);
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money::fromDouble(100));
}

// A saved line that took a discount shows what was open before it (its amount and discount
// back), and an edit lowering its amount keeps the discount beside it.
void TestCustPayment::savedLineShowsWhatWasOpen() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "98");
    form->txtAmount_LostFocus();
    setText(form.get(), "txtCardNo", "101");
    // 98 with the 2.00 beside it closes A, which sets up the case: a stored balance of 0 on an
    // invoice this payment itself paid.
    typeApplied(form.get(), 1, "98");
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money());
    form->showscreen(text(form.get(), "txtTransnum"));
    PaymentGrid* g = gridOf(form.get());
    // The open amount is rebuilt from the balance and the line: 0 + 98 + 2.00 = 100.00. From the
    // balance alone, nothing would be open and an edit could not apply anything.
    QCOMPARE(g->cell(PaymentGrid::Open, 1), QString("100.00"));
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), QString("2.00"));
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    // The payment amount comes down together with the row. 98 paid against 90 applied would leave
    // 8 unapplied and stop the save.
    setText(form.get(), "txtAmount", "90");
    form->txtAmount_LostFocus();
    typeApplied(form.get(), 1, "90");
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), QString("2.00"));
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    // The old line is given back before the new one counts: 0 + 100 - 90 - 2 = 8.
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money::fromDouble(8));
}

// Here the number is drawn at Add, not at the save. Cancel gives it back while it is the last one
// drawn, so the next Add shows P00001 again. Once P00002 has gone elsewhere, setting the counter
// back would hand out P00002 twice, so P00001 stays used up and P00003 follows.
void TestCustPayment::drawnNumberGivenBackOnlyWhileLast() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00001"));
    // Queued ahead of the click, because the question is asked and answered before click()
    // returns.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(form->mode(), 0);
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00001"));
    // Another workstation draws the next one: this one is no longer the last.
    QCOMPARE(desk::gServer->Gets_NextNo("no_payment"), QString("P00002"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00003"));
}

void TestCustPayment::autoNumberShownThenPostingsNumber() {
    // Prefix P, 5 digits and next number 7 make P00007. With 0 as the second argument nothing is
    // drawn at Add; the field is read-only and shows a placeholder until the posting gives the
    // number.
    m_fx->numbering("no_payment", 0, "P", 5, 7);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "100");
    auto* key = child<QLineEdit>(form.get(), "txtTransnum");
    QCOMPARE(key->text(), QString("Auto No."));
    QVERIFY(key->isReadOnly());
    setText(form.get(), "txtCardNo", "55");
    gridOf(form.get())->setTicked(1, true);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(key->text(), QString("P00007"));
    QCOMPARE(m_fx->count("arpayheader", "transnum = 'P00007' AND type = 'PAY'"), 1);
}

void TestCustPayment::typedNumberAsksToAdd() {
    // With 2 in place of 0 the number field takes what the user types.
    m_fx->numbering("no_payment", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmqkPay>();
    setText(form.get(), "txtTransnum", "Q77");
    script.answer(MsgAnswer::Yes);
    // Leaving the number field looks the number up. As Q77 is not stored, the question follows,
    // and Yes starts an add that keeps the typed number.
    form->txtUid_LostFocus();
    QCOMPARE(script.messages().value(0),
             QString("Payment Register No. : Q77 not found! Do you want to add ?"));
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Q77"));
}

// The test types 12. P00012 ends in it while P00120 merely contains it, so the first row has one
// match and shows it. P00012 and R00012 both match, so the user has to choose; the empty shown
// marks that case.
void TestCustPayment::shortNumberFindsByTail_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one") << QStringList{"P00012", "P00120"} << "P00012";
    QTest::newRow("two open the near list") << QStringList{"P00012", "R00012"} << QString();
}

void TestCustPayment::shortNumberFindsByTail() {
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    for (const QString& n : stored)
        m_fx->db().execute(
            "INSERT INTO arpayheader (transnum, type, custno, amount) VALUES (?, "
            "'PAY', 'C1', 10)",
            {n});
    // A prepayment with the same tail is no payment.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno) VALUES ('X00012', 'PRE', "
        "'C1')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QStringList listed;
    // The handler is set up just for the row that should open the lookup. It reads the list and
    // picks nothing, so no payment may be loaded afterwards.
    if (shown.isEmpty())
        script.onForm("mm_lookup", [&](QDialog& d) {
            auto* lookup = static_cast<lookup::mm_lookup*>(&d);
            lookup->Form_Activate();
            for (int r = 1; r <= lookup->grid()->maxRows(); ++r)
                listed << lookup->grid()->getText(1, r);
        });
    auto form = openForm<ar_frmqkPay>();
    setText(form.get(), "txtTransnum", "12");
    form->txtUid_LostFocus();
    if (shown.isEmpty()) {
        // The order of the lookup is not tested here, so the names are sorted, and stored has to
        // be written in sorted order. A third entry, X00012, would fail the comparison.
        listed.sort();
        QCOMPARE(listed, stored);
        QVERIFY(!form->recordShown());
    } else {
        QVERIFY(form->recordShown());
        QCOMPARE(text(form.get(), "txtTransnum"), shown);
    }
}

// 120 is paid against A open for 100 and B open for 50. A takes its full 100 and B the remaining
// 20, whether the rows are ticked from the top or applied by the button.
void TestCustPayment::grid_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("onA");
    QTest::addColumn<QString>("onB");
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QString>("unapplied");
    QTest::newRow("tick A") << "A"
                            << "100.00"
                            << ""
                            << "100.00"
                            << "20.00";
    QTest::newRow("tick A then B") << "AB"
                                   << "100.00"
                                   << "20.00"
                                   << "120.00"
                                   << ".00";
    QTest::newRow("auto apply") << "auto"
                                << "100.00"
                                << "20.00"
                                << "120.00"
                                << ".00";
    // A typed 0 empties the cell instead of showing .00, and the whole 120 is unapplied again.
    QTest::newRow("typing 0 unticks") << "A0"
                                      << ""
                                      << ""
                                      << ".00"
                                      << "120.00";
    QTest::newRow("typed amount") << "A60"
                                  << "60.00"
                                  << ""
                                  << "60.00"
                                  << "60.00";
}

void TestCustPayment::grid() {
    QFETCH(QString, action);
    QFETCH(QString, onA);
    QFETCH(QString, onB);
    QFETCH(QString, applied);
    QFETCH(QString, unapplied);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "120");
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->rows(), 2);
    QCOMPARE(g->cell(PaymentGrid::Invoice, 1), QString("A"));
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString("120.00"));
    if (action == "auto") {
        click(form.get(), "btnAutoApply");
    } else {
        // A0 and A60 start from a ticked row as well, so they test typing over an amount that is
        // already applied.
        g->setTicked(1, true);
        if (action == "AB")
            g->setTicked(2, true);
        else if (action == "A0")
            typeApplied(form.get(), 1, "0");
        else if (action == "A60")
            typeApplied(form.get(), 1, "60");
    }
    QCOMPARE(g->cell(PaymentGrid::Applied, 1), onA);
    QCOMPARE(g->cell(PaymentGrid::Applied, 2), onB);
    // A row is ticked exactly when its applied cell holds text; the two must change together.
    QCOMPARE(g->ticked(1), !onA.isEmpty());
    QCOMPARE(labelText(form.get(), "lblAppliedAmount"), applied);
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), unapplied);
    QVERIFY(script.messages().isEmpty());
}

// An item is offered while what is open of it has the sign of its total: an invoice of -10 is
// listed to be given back, an item that data of an earlier release left beyond its bounds
// (paid or held beyond its total, a credit open above 0) is not offered for payment.
void TestCustPayment::gridListsWhatIsOpenOfEachItem() {
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C3', 'Cove')");
    // Three items have an open amount whose sign is opposite to their total: OLD with -20 on 100,
    // HELD with 30 - 50 = -20 once cm is taken off, and OVER with 5 on -10.
    m_fx->invoice("OLD", "C3", 100, -20, {}, 5);
    m_fx->invoice("HELD", "C3", 100, 30, {}, 4);
    m_fx->db().execute("UPDATE soinv SET cm = 50 WHERE invno = 'HELD'");
    m_fx->invoice("OVER", "C3", -10, 5, {}, 3);
    m_fx->invoice("NEG", "C3", -10, -10, {}, 2);
    m_fx->invoice("OPEN", "C3", 100, 60, {}, 1);
    // 60 - 20 = 40 is what the grid must show, not the stored balance of 60.
    m_fx->db().execute("UPDATE soinv SET cm = 20 WHERE invno = 'OPEN'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C3", "100");
    PaymentGrid* g = gridOf(form.get());
    QStringList listed;
    for (int r = 1; r <= g->rows(); ++r)
        listed << g->cell(PaymentGrid::Invoice, r) + ' ' + g->cell(PaymentGrid::Open, r);
    // The inner parentheses are needed: without them the preprocessor would take the comma in the
    // braces as one between macro arguments.
    QCOMPARE(listed, (QStringList{"NEG -10.00", "OPEN 40.00"}));
    QVERIFY(script.messages().isEmpty());
}

// Days are counted from today, and the date of A falls on tomorrow, so 1 is the last day that
// still offers the 2.00.
void TestCustPayment::discountOnlyUntilTheDueDate_data() {
    QTest::addColumn<int>("daysAfterToday");
    QTest::addColumn<QString>("discount");
    QTest::newRow("today") << 0 << "2.00";
    QTest::newRow("on the due date") << 1 << "2.00";
    QTest::newRow("past the due date") << 2 << "";
}

void TestCustPayment::discountOnlyUntilTheDueDate() {
    QFETCH(int, daysAfterToday);
    QFETCH(QString, discount);
    // A negative open amount is listed and lowers the applied total when ticked.
    m_fx->invoice("N", "C1", -10, -10, {}, 0);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    click(form.get(), "btnAdd");
    // The pay date goes in before the customer, so the rows are offered a discount judged by this
    // date and not by today's.
    setText(form.get(), "txtPayDate",
            Module1::formatDateText(Clock::today().addDays(daysAfterToday)));
    setText(form.get(), "txtCustNo", "C1");
    form->txtCustNo_LostFocus();
    setText(form.get(), "txtAmount", "120");
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), discount);
    QCOMPARE(g->cell(PaymentGrid::Discount, 2), QString());
    QCOMPARE(g->cell(PaymentGrid::Invoice, 3), QString("N"));
    g->setTicked(3, true);
    // A negative item adds to what can be spent: applied is -10, so unapplied is 120 - (-10) =
    // 130, more than the payment itself.
    QCOMPARE(g->applied(), Money::fromDouble(-10));
    QCOMPARE(g->unapplied(), Money::fromDouble(130));
}

// The early-payment discount of an invoice of 510.94 on terms of 2 % (10.22), discount date
// 01/10 and due date 02/09: offered until the discount date, and over all the invoice's payments
// never more than the terms give.
void TestCustPayment::earlyDiscountOverAllPayments_data() {
    // 2 % of 510.94 is 10.2188, rounded to 10.22. What was taken before is subtracted: 10.22 -
    // 4.00 = 6.22. With 12.00 taken the rest would be -1.78, and nothing is offered instead.
    QTest::addColumn<QDate>("payDate");
    QTest::addColumn<double>("taken");  // what earlier payments took of the discount
    QTest::addColumn<QString>("offered");
    const QDate discountDate(2027, 1, 10);
    QTest::newRow("first payment") << discountDate.addDays(-5) << 0.0 << "10.22";
    QTest::newRow("on the discount date") << discountDate << 0.0 << "10.22";
    QTest::newRow("after the discount date, before the due date")
        << QDate(2027, 1, 20) << 0.0 << "";
    QTest::newRow("second payment after the first took it all")
        << discountDate.addDays(-2) << 10.22 << "";
    QTest::newRow("second payment after the first took part") << discountDate << 4.0 << "6.22";
    QTest::newRow("more taken than the terms give") << discountDate << 12.0 << "";
}

void TestCustPayment::earlyDiscountOverAllPayments() {
    QFETCH(QDate, payDate);
    QFETCH(double, taken);
    QFETCH(QString, offered);
    // The due date is not among the arguments, so it cannot prolong the offer: a payment on 01/20
    // gets nothing although the invoice is not yet due.
    const std::optional<Money> dc = payamounts::earlyDiscount(
        Money::fromDouble(510.94), 2, payDate, QDate(2027, 1, 10), Money::fromDouble(taken));
    // An empty optional becomes an empty text, so one column can hold both an amount and "nothing
    // offered".
    QCOMPARE(dc ? dc->format() : QString(), offered);
    // A credit's discount is below 0, and what is left of it too.
    const std::optional<Money> credit = payamounts::earlyDiscount(
        Money::fromDouble(-510.94), 2, payDate, QDate(2027, 1, 10), Money::fromDouble(-taken));
    // The mirror case with amount and taken negated must give the same figure with its sign
    // turned, such as -6.22 after -4.00 was taken. It is negated back to compare with the same
    // column.
    QCOMPARE(credit ? (-*credit).format() : QString(), offered);
}

// The grid lists invoice A (total 100, 2 %: 2.00) with what the stored lines of its earlier
// payments, post-dated checks and bounces took of the discount, and its discount date.
void TestCustPayment::gridOffersWhatIsLeftOfTheDiscount_data() {
    // Earlier lines count by their type: PAY and PDC use the discount up, NSF gives it back, RFN
    // does not count. PAY 2 with NSF 2 comes to 0 taken, so 2.00 is offered again; PAY 0.5 leaves
    // 1.50.
    QTest::addColumn<QStringList>("storedLines");  // "type dc"
    QTest::addColumn<int>("discountDateFromToday");
    QTest::addColumn<QString>("discount");
    QTest::newRow("no earlier payment") << QStringList{} << 0 << "2.00";
    QTest::newRow("an earlier payment took it") << QStringList{"PAY 2"} << 0 << "";
    QTest::newRow("an earlier payment took part") << QStringList{"PAY 0.5"} << 0 << "1.50";
    QTest::newRow("a post-dated check holds it") << QStringList{"PDC 2"} << 0 << "";
    QTest::newRow("a bounce gave it back") << QStringList{"PAY 2", "NSF 2"} << 0 << "2.00";
    QTest::newRow("a refund takes none") << QStringList{"RFN 2"} << 0 << "2.00";
    QTest::newRow("past the discount date, before the due date") << QStringList{} << -1 << "";
}

void TestCustPayment::gridOffersWhatIsLeftOfTheDiscount() {
    QFETCH(QStringList, storedLines);
    QFETCH(int, discountDateFromToday);
    QFETCH(QString, discount);
    // The due date is 20 days ahead in all rows, so the missing discount in the last row can come
    // from dcdate alone.
    m_fx->db().execute("UPDATE soinv SET dcdate = ?, duedate = ? WHERE invno = 'A'",
                       {Clock::today().addDays(discountDateFromToday), Clock::today().addDays(20)});
    int n = 0;
    for (const QString& l : storedLines) {
        ++n;
        // The lines go straight into the table and the balance of A is not touched. The invoice
        // stays open for 100, and the rows differ just in what was taken of the discount.
        m_fx->db().execute(
            "INSERT INTO arpay (transnum, transnumseq, invno, custno, amount, dc, type) VALUES "
            "(?, ?, 'A', 'C1', 10, ?, ?)",
            {QStringLiteral("T%1").arg(n), QStringLiteral("T%100001").arg(n),
             QVariant::fromValue(Money::fromDouble(l.section(u' ', 1).toDouble())),
             l.section(u' ', 0, 0)});
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "120");
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->cell(PaymentGrid::Invoice, 1), QString("A"));
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), discount);
    // The invoice added by number offers the same.
    g->grid()->setMaxRows(0);
    script.answerInput(QStringLiteral("A"));
    click(form.get(), "btnAddInvoice");
    QCOMPARE(g->cell(PaymentGrid::Invoice, 1), QString("A"));
    QCOMPARE(g->cell(PaymentGrid::Discount, 1), discount);
}

void TestCustPayment::addInvoiceRefusals_data() {
    // The typed number is turned into capitals before the search: x is reported as X, and a is
    // recognised as the listed A. An empty message marks the case that is accepted.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("another customer's")
        << "x"
        << "Invoice No. : X is not the selected customer's invoice!";
    QTest::newRow("unknown") << "zz"
                             << "Invoice No. : ZZ not found !";
    QTest::newRow("listed") << "a"
                            << "Invoice No : A is already in the list! Line # : 1";
    QTest::newRow("added") << "c"
                           << "";
}

void TestCustPayment::addInvoiceRefusals() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // C is paid but for what a post-dated check holds on it: not listed, yet it can be added.
    m_fx->invoice("C", "C1", 40, 40, {}, 0);
    m_fx->db().execute("UPDATE soinv SET cm = 40 WHERE invno = 'C'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "120");
    script.clearLog();
    script.answerInput(typed);
    click(form.get(), "btnAddInvoice");
    const auto inputs = script.calls(Dialogs::CallKind::Input);
    QCOMPARE(inputs.value(0).title, QString("Add Invoice to payment"));
    PaymentGrid* g = gridOf(form.get());
    if (message.isEmpty()) {
        QVERIFY(script.messages().isEmpty());
        // C has a balance of 40 and 40 held in cm, so nothing is open and loading the customer
        // passes over it. Added by number it becomes the third row, showing .00 and left unticked.
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->cell(PaymentGrid::Open, 3), QString(".00"));
        QVERIFY(!g->ticked(3));
    } else {
        QCOMPARE(script.messages(), QStringList{message});
        QCOMPARE(g->rows(), 2);
    }
}

// Check and cash fill the sub type with their own name and lock the box. Card and other leave it
// empty and enabled, so the user has to choose before a save.
void TestCustPayment::payTypeSwitches_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("subType");
    QTest::addColumn<bool>("subChosen");
    QTest::addColumn<bool>("card");
    QTest::addColumn<QString>("reference");
    QTest::newRow("check") << "CHECK"
                           << "Check No. :"
                           << "CHECK" << false << false << "";
    QTest::newRow("cash") << "CASH"
                          << "Reference :"
                          << "CASH" << false << false << "CASH";
    QTest::newRow("card") << "CREDIT CARD"
                          << "Card No. :"
                          << "" << true << true << "";
    QTest::newRow("other") << "OTHER"
                           << "Reference :"
                           << "" << true << false << "";
}

void TestCustPayment::payTypeSwitches() {
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(QString, subType);
    QFETCH(bool, subChosen);
    QFETCH(bool, card);
    QFETCH(QString, reference);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "10");
    // From CASH, whose reference goes with it.
    choosePayType(form.get(), "CASH");
    // CASH fills in the reference by itself. The switch that follows must clear it, or a check
    // would carry CASH as its number; the cash row keeps it.
    QCOMPARE(text(form.get(), "txtCardNo"), QString("CASH"));
    choosePayType(form.get(), type);
    QCOMPARE(child<QLabel>(form.get(), "lblCkNo")->text(), caption);
    auto* sub = child<QComboBox>(form.get(), "cmbPaySubType");
    QCOMPARE(sub->currentText(), subType);
    QCOMPARE(sub->isEnabled(), subChosen);
    // isVisibleTo tells whether the field would show along with the form. isVisible would also
    // depend on the form and its parents being on screen.
    QCOMPARE(child<QWidget>(form.get(), "txtCardHolder")->isVisibleTo(form.get()), card);
    QCOMPARE(child<QWidget>(form.get(), "txtExpDate")->isVisibleTo(form.get()), card);
    QCOMPARE(child<QWidget>(form.get(), "btnCreditCard")->isEnabled(), card);
    QCOMPARE(text(form.get(), "txtCardNo"), reference);
}

// The warning looks two months back. 7 days is inside and 92 days is outside at any time of year,
// as two months have at most 62 days. PAY and PDC count as a registered check, a bounce does not.
void TestCustPayment::checkNumberWarning_data() {
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("warned");
    QTest::newRow("payment last week") << 7 << "PAY" << true;
    QTest::newRow("post-dated check") << 7 << "PDC" << true;
    QTest::newRow("three months ago") << 92 << "PAY" << false;
    QTest::newRow("a bounce") << 7 << "NSF" << false;
}

void TestCustPayment::checkNumberWarning() {
    QFETCH(int, daysAgo);
    QFETCH(QString, kind);
    QFETCH(bool, warned);
    // Customer and check number match the payment entered below, so type and age are what decides
    // between the rows.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, cardno, paymentdate, "
        "amount) VALUES ('P09999', ?, 'C1', '101', ?, 5)",
        {kind, Clock::today().addDays(-daysAgo)});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QStringList listed;
    if (warned)
        script.onForm("mm_lookup", [&](QDialog& d) {
            auto* lookup = static_cast<lookup::mm_lookup*>(&d);
            lookup->Form_Activate();
            for (int r = 1; r <= lookup->grid()->maxRows(); ++r)
                listed << lookup->grid()->getText(1, r);
        });
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "100");
    script.clearLog();
    // Setting the number is enough to run the search; the warning is there before any save.
    setText(form.get(), "txtCardNo", "101");
    if (warned) {
        QCOMPARE(script.messages(),
                 QStringList{"Same Check No. registered in 2 months found! Check on the list if "
                             "the same check has been registered!"});
        QCOMPARE(listed, QStringList{"P09999"});
    } else {
        QVERIFY(script.messages().isEmpty());
    }
    // The warning informs; the payment is saved all the same.
    gridOf(form.get())->setTicked(1, true);
    // The tick has applied the whole 100, so nothing else stands in the way of the save, and mode
    // 0 shows that the warning did not block it.
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
}

// Each stage satisfies the checks before its own and fails that one, so the first message proves
// the order. Stage 5 has a customer, a date, an amount and a sub type, and lacks just the check
// number.
void TestCustPayment::saveChecksInOrder_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("message");
    QTest::newRow("customer") << 0 << "Must have Customer No !";
    QTest::newRow("not selected")
        << 1 << "Customer is not properly selected ! Select a Customer again and try again!";
    QTest::newRow("date") << 2
                          << "Date format or date invalid! Date format should be MM/DD/YY or "
                             "MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997";
    QTest::newRow("amount") << 3 << "Must have payment amount!";
    QTest::newRow("sub type") << 4 << "Pay. Sub Type is required ! ";
    QTest::newRow("check number") << 5 << "Enter a check # here!";
    QTest::newRow("card number") << 6 << "Enter a card # here!";
    QTest::newRow("unapplied") << 7
                               << "Please apply the unapplied amount of 20.00 then save again!";
}

void TestCustPayment::saveChecksInOrder() {
    QFETCH(int, stage);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    click(form.get(), "btnAdd");
    auto* custNo = child<QLineEdit>(form.get(), "txtCustNo");
    // Text set directly on the line edit does not select the customer. From stage 2 on, the
    // LostFocus handler is called as well and completes the selection.
    if (stage == 1) {
        custNo->setText("C1");  // typed, never left
    } else if (stage >= 2) {
        custNo->setText("C1");
        form->txtCustNo_LostFocus();
    }
    // The text has the shape MM/DD/YYYY but no such month or day exists, so validity and not
    // format is what fails.
    if (stage == 2)
        child<QLineEdit>(form.get(), "txtPayDate")->setText("13/45/2020");
    if (stage >= 4)
        setText(form.get(), "txtAmount", "120");
    // OTHER opens the sub type with nothing chosen. Stage 5 stays on CHECK, the type a new payment
    // starts with, whose sub type is already filled.
    if (stage == 4)
        choosePayType(form.get(), "OTHER");
    // VISA is chosen so that the save gets past the sub type check and stops at the missing card
    // number.
    if (stage == 6) {
        choosePayType(form.get(), "CREDIT CARD");
        child<QComboBox>(form.get(), "cmbPaySubType")->setCurrentText("VISA");
    }
    // With 100 of the 120 applied to A, 20.00 is left over, the amount named in the message.
    if (stage >= 7) {
        setText(form.get(), "txtCardNo", "101");
        gridOf(form.get())->setTicked(1, true);
    }
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().value(0), message);
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->count("arpayheader", {}), 0);
}

void TestCustPayment::unknownCustomerSavedOnYes() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "120");
    setText(form.get(), "txtCardNo", "101");
    typeDiscount(form.get(), 1, QString());
    click(form.get(), "btnAutoApply");
    // Deleted after the entry is complete, so the form still holds C1 while the save no longer
    // finds it.
    m_fx->db().execute("DELETE FROM customer WHERE uid = 'C1'");
    script.clearLog();
    script.answer(MsgAnswer::No);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().value(0),
             QString("Customer No : 'C1' not found! Do you want to save anyway ?"));
    QCOMPARE(form->mode(), 1);
    // No kept the whole entry, so the second save needs no new input and stores it under the
    // P00001 drawn at Add.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00001"));
    QCOMPARE(m_fx->count("arpayheader", "type = 'PAY'"), 1);
    QCOMPARE(m_fx->money("arpayheader", "amount", "transnum = 'P00001'"), Money::fromDouble(120));
    const Recordset lines =
        m_fx->db().query("SELECT transnumseq, invno, amount FROM arpay ORDER BY transnumseq");
    QCOMPARE(lines.recordCount(), 2);
    // The key of a line is the payment number followed by a five-digit line number: P00001 and
    // 00001.
    QCOMPARE(lines.text(u"transnumseq"), QString("P0000100001"));
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money());
    // B receives what A left of the payment: 120 - 100 = 20, and 50 - 20 = 30 stays open.
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'B'"), Money::fromDouble(30));
    QCOMPARE(m_fx->count("arpay", "transnumseq = 'P0000100002' AND invno = 'B'"), 1);
}

// A stored card number keeps its first four and last four digits with xxxx between them. This must
// hold even when the number was typed before the type became a card, and both in the header and in
// the payment line.
void TestCustPayment::cardNumberStoredMasked() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "100");
    // Typed while the pay type was still CHECK.
    setText(form.get(), "txtCardNo", "4111222233331111");
    choosePayType(form.get(), "CREDIT CARD");
    child<QComboBox>(form.get(), "cmbPaySubType")->setCurrentText("VISA");
    QVERIFY(child<QLineEdit>(form.get(), "txtCardHolder")->isVisibleTo(form.get()));
    QCOMPARE(child<QLabel>(form.get(), "lblCkNo")->text(), QString("Card No. :"));
    gridOf(form.get())->setTicked(1, true);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    const Recordset stored = m_fx->db().query("SELECT cardno, paytype FROM arpayheader");
    QCOMPARE(stored.text(u"cardno"), QString("4111xxxx1111"));
    QCOMPARE(m_fx->count("arpay", "cardno = '4111xxxx1111'"), 1);
}

void TestCustPayment::cardOnFile() {
    // K2 belongs to C2 and shows that the lookup keeps to the customer of the payment.
    m_fx->db().execute(
        "INSERT INTO ccinfo (transnum, custno, paysubtype, cardno, cardholder, "
        "expdate) VALUES ('K1', 'C1', 'AMEX', '378282246310005', 'ANN ACME', "
        "'12/29'), ('K2', 'C2', 'VISA', '4111111111111111', 'BO BRISK', '01/30')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // Filled inside the lookup handler and compared after the click. A QCOMPARE within the lambda
    // would just return from the lambda and let the test run on.
    QStringList listed;
    QString addKind;
    bool offered = false;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        addKind = l.formToAdd();
        // Add and Source open the card window; the few cards come without paging arrows.
        offered = !l.findChild<QPushButton*>("btnAdd")->isHidden() &&
                  !l.findChild<QPushButton*>("btnSource")->isHidden() && !l.pagingMode();
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        l.pick();
    });
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "100");
    QVERIFY(!child<QPushButton>(form.get(), "btnCreditCard")->isEnabled());
    choosePayType(form.get(), "CREDIT CARD");
    QVERIFY(child<QPushButton>(form.get(), "btnCreditCard")->isEnabled());
    click(form.get(), "btnCreditCard");
    QCOMPARE(listed, QStringList{"K1"});
    QCOMPARE(addKind, QString("CreditCard"));
    QVERIFY(offered);
    QCOMPARE(child<QComboBox>(form.get(), "cmbPaySubType")->currentText(), QString("AMEX"));
    // The number arrives in the form already masked. This one has 15 digits and still gets four at
    // each end and xxxx between.
    QCOMPARE(text(form.get(), "txtCardNo"), QString("3782xxxx0005"));
    QCOMPARE(text(form.get(), "txtCardHolder"), QString("ANN ACME"));
    QCOMPARE(text(form.get(), "txtExpDate"), QString("12/29"));
}

void TestCustPayment::unsetNumberSource() {
    // This source gives its number at the posting, so a missing source comes to light at the save
    // and not at Add.
    m_fx->numbering("no_payment", 0, "P", 5, 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    startDocument(form.get(), "C1", "100");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    setText(form.get(), "txtCardNo", "9");
    gridOf(form.get())->setTicked(1, true);
    // Taken away before the save: the posting refuses, and the entry stays as it is.
    m_fx->db().execute("DELETE FROM no_setup WHERE sourcename = 'no_payment'");
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().value(0).contains("no_payment"),
             qPrintable(script.messages().value(0)));
    QCOMPARE(form->mode(), 1);
    // The refused posting changes nothing in the form: the placeholder and the applied 100.00
    // stay, so the same entry can be saved again once the source exists.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    QCOMPARE(gridOf(form.get())->cell(PaymentGrid::Applied, 1), QString("100.00"));
    QCOMPARE(m_fx->count("arpayheader", {}), 0);
}

void TestCustPayment::depositedReceiptRefusedBeforeTheLock_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tail");
    QTest::newRow("edit") << "btnEdit"
                          << " , This transaction cannot be edited!";
    QTest::newRow("void") << "btnDelete"
                          << " , This transaction cannot be voided!";
}

void TestCustPayment::depositedReceiptRefusedBeforeTheLock() {
    QFETCH(QString, command);
    QFETCH(QString, tail);
    const QString number = savePayment("100", "100", "");
    // The payment counts as deposited through two records set together: deposittransnum in its
    // header, and a bankdeposit row under that number with bposted 1.
    m_fx->db().execute("UPDATE arpayheader SET deposittransnum = 'BD1' WHERE transnum = ?",
                       {number});
    m_fx->db().execute(
        "INSERT INTO bankdeposit (transnum, transnumseq, bposted) VALUES ('BD1', 'BD100001', 1)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    form->showscreen(number);
    click(form.get(), command.toLatin1().constData());
    // A single message for the void too: the refusal comes before the question whether to void,
    // and no answer is queued for one.
    QCOMPARE(script.messages(),
             QStringList{"This transaction has been deposited to a bank already! Bank Deposit. "
                         "REF # : BD1" +
                         tail});
    QCOMPARE(m_fx->count("locktable", {}), 0);
    QCOMPARE(form->mode(), 0);
}

void TestCustPayment::postedPaymentAsksUnderTheLock_data() {
    QTest::addColumn<bool>("voiding");
    QTest::addColumn<bool>("anyway");
    QTest::newRow("edit kept") << false << false;
    QTest::newRow("edit anyway") << false << true;
    QTest::newRow("void kept") << true << false;
    QTest::newRow("void anyway") << true << true;
}

void TestCustPayment::postedPaymentAsksUnderTheLock() {
    QFETCH(bool, voiding);
    QFETCH(bool, anyway);
    const QString number = savePayment("100", "100", "");
    // The header is tied to its ledger entry by postno 7. The entry count further down shows
    // whether answering Yes removed it.
    m_fx->db().execute("UPDATE arpayheader SET posted = 1, postno = 7 WHERE transnum = ?",
                       {number});
    m_fx->db().execute("INSERT INTO glentry (postno, glacct) VALUES (7, '1000')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Notifier::install(&Dialogs::notifier());
    desk::gCheckPosted = true;
    auto form = openForm<ar_frmqkPay>();
    form->showscreen(number);
    if (voiding) {
        // Answers are used in the order of the questions: whether to void, the memo, then whether
        // to go on although posted.
        script.answer(MsgAnswer::Yes).answerInput("memo");
        script.answer(anyway ? MsgAnswer::Yes : MsgAnswer::No);
        click(form.get(), "btnDelete");
    } else {
        script.answer(anyway ? MsgAnswer::Yes : MsgAnswer::No);
        click(form.get(), "btnEdit");
    }
    // Both globals are put back before the first check. A failing check returns at once and would
    // leave them set for the tests that follow.
    desk::gCheckPosted = false;
    Notifier::install(nullptr);
    QVERIFY(script.messages().last().startsWith("This transaction has been posted!"));
    QCOMPARE(m_fx->count("glentry", {}), anyway ? 0 : 1);
    // Yes to a void removes the payment, Yes to an edit keeps it and enters mode 2. No leaves the
    // ledger entry, the payment and mode 0 as they were.
    QCOMPARE(m_fx->count("arpayheader", "type = 'PAY'"), voiding && anyway ? 0 : 1);
    QCOMPARE(form->mode(), !voiding && anyway ? 2 : 0);
    // Only an edit under way keeps its lock.
    QCOMPARE(m_fx->count("locktable", {}), !voiding && anyway ? 1 : 0);
}

void TestCustPayment::lockOfAnotherComputer() {
    const QString number = savePayment("100", "100", "");
    m_fx->login("PC2", "ANN");
    // An empty text means the lock was granted, here to ANN on PC2, under the number of the
    // payment that is edited below.
    QCOMPARE(desk::gServer->Sets_Lock("arpay", "Pay. Register No.", "Customer Payment Entry",
                                      number, 1, "PC2", "ANN"),
             QString());
    // The form is opened under another computer and user, as the lock has to belong to someone
    // else to be refused.
    m_fx->login("PC1", "BOB");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    form->showscreen(number);
    // Changed after the form has loaded the payment, so txtMemo tells whether a reload took place:
    // it would then read "meanwhile".
    m_fx->db().execute("UPDATE arpayheader SET Memo = 'meanwhile' WHERE transnum = ?", {number});
    click(form.get(), "btnEdit");
    // Nothing reloaded under a lock that was refused.
    QCOMPARE(text(form.get(), "txtMemo"), QString());
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().value(0).contains("PC2"), qPrintable(script.messages().value(0)));
    QCOMPARE(form->mode(), 0);
}

void TestCustPayment::editSendsEveryRow() {
    const QString number = savePayment("100", "60", "40");
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'B'"), Money::fromDouble(10));
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    form->showscreen(number);
    PaymentGrid* g = gridOf(form.get());
    QCOMPARE(g->rows(), 2);
    // B has 10 left in the database, and the 40 of this line is added back to show 50.00.
    QCOMPARE(g->cell(PaymentGrid::Open, 2), QString("50.00"));
    QCOMPARE(g->cell(PaymentGrid::EditFlag, 2), QString("Y"));
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    // The payment has two stored lines, so the last line number in use is 00002.
    QCOMPARE(text(form.get(), "txtLastAutoNo"), QString("00002"));
    // The customer is fixed during an edit, since the stored lines belong to invoices of that
    // customer.
    QVERIFY(!child<QLineEdit>(form.get(), "txtCustNo")->isEnabled());
    QVERIFY(!child<QPushButton>(form.get(), "btnAutoApply")->isEnabled());
    setText(form.get(), "txtAmount", "60");
    // The 0 empties the row but does not take it off the grid. The save has to drop the line of B
    // and give its 40 back, 10 + 40 = 50, while A stays at 100 - 60 = 40.
    typeApplied(form.get(), 2, "0");
    QCOMPARE(g->unapplied(), Money());
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->count("arpay", "transnum = '" + number + "'"), 1);
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'A'"), Money::fromDouble(40));
    QCOMPARE(m_fx->money("soinv", "balance", "invno = 'B'"), Money::fromDouble(50));
    QCOMPARE(m_fx->count("locktable", {}), 0);
}

void TestCustPayment::refusedVoidLeavesNoLock() {
    const QString number = savePayment("100", "100", "");
    // A bounce is a header of type NSF whose sono names the bounced payment.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, sono) VALUES ('N00001', 'NSF', 'C1', ?)",
        {number});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    form->showscreen(number);
    script.answer(MsgAnswer::Yes).answerInput("gone");
    click(form.get(), "btnDelete");
    // Message 0 is the question whether to void, so the refusal is message 1. It comes after the
    // user has answered, and the lock count below shows that the refused attempt leaves none
    // behind.
    QCOMPARE(
        script.messages().value(1),
        "Error : Register No. " + number +
            " has been bounced ! Void the Bounce Register No. : N00001 first ! Void canceled !");
    QVERIFY(form->recordShown());
    QCOMPARE(m_fx->count("locktable", {}), 0);
    QCOMPARE(m_fx->count("arpayheader", "type = 'PAY'"), 1);
    // Without the bounce the void goes through.
    m_fx->db().execute("DELETE FROM arpayheader WHERE type = 'NSF'");
    script.clearLog();
    script.answer(MsgAnswer::Yes).answerInput("gone");
    click(form.get(), "btnDelete");
    QCOMPARE(m_fx->count("arpayheader", "type = 'PAY'"), 0);
    // A voided payment leaves arpayheader and is found in arpayheadervoid with the memo typed for
    // the void.
    QCOMPARE(m_fx->count("arpayheadervoid", "Memo = 'gone'"), 1);
    QVERIFY(!form->recordShown());
}

void TestCustPayment::editOfABouncedPaymentStoresNothing() {
    const QString number = savePayment("100", "100", "");
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, sono) VALUES ('N00001', 'NSF', 'C1', ?)",
        {number});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    form->showscreen(number);
    // A bounced payment can still be opened for editing, unlike a deposited one; the refusal comes
    // at the save.
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    setText(form.get(), "txtMemo", "changed");
    script.clearLog();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"Error : Register No. " + number +
                         " has been bounced ! Void the Bounce Register No. : N00001 first ! "
                         "Update canceled !"});
    // The form stays in the edit with the typed memo, while the stored header is untouched.
    QCOMPARE(form->mode(), 2);
    QCOMPARE(m_fx->count("arpayheader", "Memo = 'changed'"), 0);
}

void TestCustPayment::otherKindNotShown() {
    // R1 is in the same table as the payments, so the type decides: a PRE header is reported as
    // not found.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, amount) VALUES ('R1', 'PRE', 'C1', 5)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    form->showscreen("R1");
    QCOMPARE(script.messages(), QStringList{"Payment Register # : R1 not found!"});
    QVERIFY(!form->recordShown());
}

void TestCustPayment::browsingKeepsToPayments() {
    // The PRE lies between the two payments by number, so browsing has to step over it. The
    // customers run opposite to the numbers, so the two browse orders start at different payments.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, type, custno, custname, amount) VALUES "
        "('P00001', 'PAY', 'C2', 'Brisk', 5), ('P00002', 'PRE', 'C1', 'Acme', 5), "
        "('P00003', 'PAY', 'C1', 'Acme', 5)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    // 0 goes to the first payment and 2 to the next one.
    form->btnarrow_Click(0);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00001"));
    form->btnarrow_Click(2);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00003"));
    // Nothing follows P00003, so the form stays where it is and answers with one beep.
    form->btnarrow_Click(2);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00003"));
    QCOMPARE(script.beeps(), 1);
    // By customer number: C1's payment comes first.
    child<QLabel>(form.get(), "lblBrowseBy")->setText("Cust. No");
    // The text of the label selects the browse key. C1 sorts before C2, so P00003 is now the
    // first.
    form->btnarrow_Click(0);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("P00003"));
}

void TestCustPayment::invoiceContext_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void TestCustPayment::invoiceContext() {
    QFETCH(bool, save);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QString ticked, amount;
    // Registered before the call, because payFromInvoice returns when the payment window has
    // finished. The first lambda holds the second back until the window is in add mode with rows
    // in its grid; before that there is no tick or amount to read.
    whenReady(
        "ar_frmqkPay",
        [](QWidget* s) {
            auto* f = qobject_cast<CashForm*>(s);
            return f && f->mode() == 1 && f->paymentGrid()->rows() > 0;
        },
        [&](QWidget* s) {
            auto* f = qobject_cast<CashForm*>(s);
            PaymentGrid* g = f->paymentGrid();
            // An unticked row is turned into an empty text, so the later comparison with 75.00
            // covers both the tick and the amount. A is open for 100 and gets the 75 paid.
            ticked = g->ticked(1) ? g->cell(PaymentGrid::Applied, 1) : QString();
            amount = text(s, "txtAmount");
            setText(s, "txtCardNo", "77");
            if (save) {
                click(s, "btnSave");
            } else {
                script.answer(MsgAnswer::Yes);
                click(s, "btnCancel");
            }
        });
    const QString answer = cashforms::payFromInvoice(nullptr, "C1", "A", Money::fromDouble(75));
    QCOMPARE(ticked, QString("75.00"));
    QCOMPARE(amount, QString("75.00"));
    // The caller learns the outcome from the text alone: the amount after a save, empty after a
    // cancel.
    QCOMPARE(answer, save ? QString("75.00") : QString());
    // The window may go away after the call has returned, so the event loop is run until it is no
    // longer found.
    QTRY_VERIFY(!desk::openScreen("ar_frmqkPay"));
    QCOMPARE(m_fx->count("arpayheader", "type = 'PAY'"), save ? 1 : 0);
}

void TestCustPayment::menuKeysRoundTrip() {
    // The start values are the opposite of those expected at the end, so a key that is not written
    // back fails the test.
    IniFile::write(desk::gIniPath, "Menu Bar", "ArPayMenu", "Y");
    IniFile::write(desk::gIniPath, "Menu Bar", "ArPayMenuIn", "N");
    {
        // The block destroys the form before the file is read, so the check does not depend on
        // whether closing or destruction writes the keys.
        Dialogs::Script script;
        auto form = openForm<ar_frmqkPay>();
        QVERIFY(form->menuPressed());
        QVERIFY(!form->menuInPressed());
        QVERIFY(child<QWidget>(form.get(), "menuTab")->isVisible());
        child<QToolButton>(form.get(), "ribbonIn")->click();
        click(form.get(), "btnMenuClose");
        form->close();
    }
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "ArPayMenu"), QString("N"));
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "ArPayMenuIn"), QString("Y"));
}

void TestCustPayment::closingRefusedWhileEntering_data() {
    QTest::addColumn<bool>("editing");
    QTest::newRow("add") << false;
    QTest::newRow("edit") << true;
}

void TestCustPayment::closingRefusedWhileEntering() {
    QFETCH(bool, editing);
    // An edit needs a stored payment. It is made and its form closed before the script below
    // starts, so none of its messages enter the list that is compared.
    const QString number = editing ? savePayment("100", "100", "") : QString();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    if (editing) {
        form->showscreen(number);
        click(form.get(), "btnEdit");
    } else {
        click(form.get(), "btnAdd");
    }
    // QWidget::close returns false when the close event is refused.
    QVERIFY(!form->close());
    QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
    QVERIFY(form->isVisible());
}

void TestCustPayment::render() {
    const QString number = savePayment("120", "100", "20");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ar_frmqkPay>();
    form->showscreen(number);
    // grab() paints the form into a pixmap. The pictures are there to be looked at; the test
    // compares no pixels and checks just that files were written.
    form->grab().save(renderPath("pay-view.png"));
    click(form.get(), "btnAdd");
    setText(form.get(), "txtCustNo", "C1");
    form->txtCustNo_LostFocus();
    setText(form.get(), "txtAmount", "120");
    choosePayType(form.get(), "CREDIT CARD");
    click(form.get(), "btnAutoApply");
    form->grab().save(renderPath("pay-add.png"));
    QVERIFY(QFile::exists(renderPath("pay-add.png")));
    // A new company's invoice due 171.63 with its discount of 3.70: paid in full with no
    // discount beside it, and a second invoice with the discount taken by a lowered amount.
    script.answer(MsgAnswer::Yes);
    // The add begun for the second picture has to be given up before another payment can start.
    click(form.get(), "btnCancel");
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C3', 'New One')");
    m_fx->invoice("N1", "C3", 185.19, 171.63, "2P10", 1);
    m_fx->invoice("N2", "C3", 190, 190, "2P10", 0);
    // 357.83 is 171.63 for N1 in full and 186.20 for N2, which is 190 less its 2 % of 3.80.
    startDocument(form.get(), "C3", "357.83");
    form->txtAmount_LostFocus();
    gridOf(form.get())->setTicked(1, true);
    // The tick applies the whole 190 to N2, as 186.20 + 3.80 covers it, so -3.80 stands unapplied
    // until the typed amount brings it back to .00.
    gridOf(form.get())->setTicked(2, true);
    typeApplied(form.get(), 2, "186.20");
    QCOMPARE(labelText(form.get(), "lblUnappliedAmount"), QString(".00"));
    form->grab().save(renderPath("pay-discounts.png"));
    QVERIFY(QFile::exists(renderPath("pay-discounts.png")));
}

// Classes with Q_OBJECT are declared in this .cpp, so the .moc file has to be included after them,
// or their meta-objects are missing at link time.
QTEST_MAIN(TestCustPayment)
#include "tst_custpayment.moc"
