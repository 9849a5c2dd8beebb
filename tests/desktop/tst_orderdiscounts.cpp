/*
 * Drives a sales order form through its boxes and reads back the discount, tax, commission and
 * total figures. The form tests begin a new order on the fixture that init builds, then either
 * type a line into the entry boxes or write rows straight into the grid. Leaving a box triggers
 * its computation and turning to the totals page triggers the sums, so the order of setFocus,
 * setText and page changes is part of each case. Expected message boxes are answered through
 * Dialogs::Script, whose answers are queued before the step that raises the box. A few rules are
 * checked by calling the sodiscount functions directly.
 */
#include <QPushButton>

#include "desktop/so/OrderDiscounts.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// The order's line discounts and commission, and the totals over its lines.
class TestOrderDiscounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void percentDiscount_data();
    void percentDiscount();
    void lineDiscount_data();
    void lineDiscount();
    void unchangedBoxDoesNothing();
    void flagFollowsTheKeys();
    void commission();
    void orderRate();
    void typedOrderAmountStays();
    void taxRateAndAmount();
    void numberError_data();
    void numberError();
    void itemTypeSixCountsNowhere();
    void acceptedLineTotalledOnTheTotalsPage();
    void altLetterOfADisabledCommandTypesNothing();

private:
    // The line of item I1 on a new order, looked up with the order quantity.
    void typeLine(so_frmso* form, const QString& item, const QString& order = "1") {
        // Setting text moves no focus, so the lookup is called directly instead of being left to
        // the box's own leave handling.
        box(form, "txtItemNo")->setText(item);
        form->itemEntry().lookUpLineItem();
        box(form, "txtOrder")->setText(order);
    }
    // Rows straight into the grid: kind, order, unit price, extended, taxable, comm.
    static void fillGrid(so_frmso* form, const QList<QStringList>& rows) {
        grid::SpreadGrid* g = lines(form);
        // The rows must exist before cells are written. Grid rows count from 1 and the list from
        // 0, hence rows[r - 1] below.
        g->setMaxRows(rows.size());
        for (int r = 1; r <= rows.size(); ++r) {
            const QStringList& v = rows[r - 1];
            g->setText(1, r, "I1");
            g->setText(18, r, v[0]);
            g->setText(6, r, v[1]);
            g->setText(10, r, v[2]);
            g->setText(11, r, v[3]);
            // A row given with just four values is neither taxable nor subject to commission.
            g->setText(12, r, v.value(4, "N"));
            g->setText(16, r, v.value(5, "N"));
            g->setText(19, r, "1");
        }
    }
    // The sums run when the page changes, and a tab widget signals no change when it is set to the
    // page it already shows. A test that wants a second calculation must go to another page first.
    static void toTotals(so_frmso* form) { child<QTabWidget>(form, "bkTab")->setCurrentIndex(2); }
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestOrderDiscounts::initTestCase() {
    // A skip in initTestCase skips every test of the class.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// QtTest calls this before each test and again before each data row, so no row sees the orders or
// items of another.
void TestOrderDiscounts::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    m_fx->addItem("I1", "Hinge", {{"price", 9.99}});
    m_fx->addItem("I2", "Latch", {{"price", 10.0}});
}

void TestOrderDiscounts::cleanup() {
    // Released here because assigning a new fixture in init would build the new one while the old
    // one was still alive.
    m_fx.reset();
}

void TestOrderDiscounts::percentDiscount_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("discount");
    // The fraction of a cent is dropped in these rows: 15 % of 9.99 is 1.4985 and gives 1.49, 10 %
    // of 123.45 is 12.345 and gives 12.34, and 50 % of 0.11 is 0.055 and gives 0.05.
    QTest::newRow("15 of 9.99") << "9.99" << 15.0 << "1.49";
    QTest::newRow("10 of 123.45") << "123.45" << 10.0 << "12.34";
    QTest::newRow("25 of 10") << "10.00" << 25.0 << "2.50";
    QTest::newRow("100 of 10") << "10.00" << 100.0 << "10.00";
    QTest::newRow("100 of 9.99") << "9.99" << 100.0 << "9.99";
    QTest::newRow("half cent up") << "0.11" << 50.0 << "0.05";
}

void TestOrderDiscounts::percentDiscount() {
    QFETCH(QString, amount);
    QFETCH(double, percent);
    QFETCH(QString, discount);
    QCOMPARE(sodiscount::percentDiscount(*Money::parse(amount), percent).toPlainString(), discount);
}

void TestOrderDiscounts::lineDiscount_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QStringList>("after");  // D/C %, D/C $, unit, extended
    QTest::addColumn<QString>("message");
    // Two are ordered: 9.99 less 1.49 is a unit price of 8.50, and twice that is 17.00.
    QTest::newRow("15 % of 9.99") << "I1"
                                  << "txtDCPercent"
                                  << "15"
                                  << "N" << QStringList{"15.00", "1.49", "8.50", "17.00"} << "";
    QTest::newRow("100 % is taken") << "I1"
                                    << "txtDCPercent"
                                    << "100"
                                    << "N" << QStringList{"100.00", "9.99", ".00", ".00"} << "";
    // A refused discount empties both discount boxes and leaves the price alone. Extended is still
    // the price of one, 9.99, because no recalculation with the quantity of 2 has taken place; the
    // accepted 0 % row below shows 19.98.
    QTest::newRow("100.01 % refused")
        << "I1"
        << "txtDCPercent"
        << "100.01"
        << "N" << QStringList{"", "", "9.99", "9.99"} << "Please enter D/C % value under 100!";
    QTest::newRow("0 %") << "I1"
                         << "txtDCPercent"
                         << "0"
                         << "N" << QStringList{".00", ".00", "9.99", "19.98"} << "";
    // With flag Y the amount governs and the percent is derived from it: 2.50 of 10.00 is 25.00 %,
    // the unit price becomes 7.50 and two of them 15.00.
    QTest::newRow("2.50 of 10.00") << "I2"
                                   << "txtDcAmount"
                                   << "2.50"
                                   << "Y" << QStringList{"25.00", "2.50", "7.50", "15.00"} << "";
    QTest::newRow("12.00 of 10.00 refused") << "I2"
                                            << "txtDcAmount"
                                            << "12.00"
                                            << "Y" << QStringList{"", "", "10.00", "10.00"}
                                            << "D/C amount exceeded standard item price!";
    // The percent governs: the amount typed is left as typed.
    QTest::newRow("amount under the percent flag")
        << "I2"
        << "txtDcAmount"
        << "2.50"
        << "N" << QStringList{"", "2.50", "10.00", "10.00"} << "";
}

void TestOrderDiscounts::lineDiscount() {
    QFETCH(QString, item);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, flag);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    // Declared before the form, so it is destroyed after it and can still answer while the form
    // closes.
    Dialogs::Script script;
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    auto form = m_fx->newOrder();
    typeLine(form.get(), item, "2");
    // The fetched column named box hides the helper function of that name, so the helper is called
    // with a leading ::.
    QLineEdit* b = ::box(form.get(), box.toLatin1().constData());
    // The focus must be in the box before its text changes. A box that is entered and left with
    // the same text computes nothing, as unchangedBoxDoesNothing shows.
    b->setFocus();
    b->setText(typed);
    ::box(form.get(), "txtDCAMTEntered")->setText(flag);
    ::box(form.get(), "txtCommPercent")->setFocus();
    // An exact comparison, so an accepted row fails on any message and a refused one on a second
    // message.
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(QStringList({text(form.get(), "txtDCPercent"), text(form.get(), "txtDcAmount"),
                          text(form.get(), "txtUnit"), text(form.get(), "txtExtended")}),
             after);
    // After a refusal the focus is back in the offending box, although the test had moved it on to
    // the commission box.
    if (!message.isEmpty())
        QCOMPARE(QApplication::focusWidget(), b);
}

void TestOrderDiscounts::unchangedBoxDoesNothing() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "I1", "2");
    QLineEdit* percent = box(form.get(), "txtDCPercent");
    percent->setText("15");
    box(form.get(), "txtDCAMTEntered")->setText("N");
    // The box gets the focus holding 15 and is left holding 15: nothing is computed.
    percent->setFocus();
    box(form.get(), "txtCommPercent")->setFocus();
    QCOMPARE(text(form.get(), "txtDCPercent"), QString("15"));
    QCOMPARE(text(form.get(), "txtUnit"), QString("9.99"));
    QCOMPARE(text(form.get(), "txtDcAmount"), QString());
}

void TestOrderDiscounts::flagFollowsTheKeys() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "I2", "1");
    QLineEdit* flag = box(form.get(), "txtDCAMTEntered");
    QLineEdit* amount = box(form.get(), "txtDcAmount");
    QLineEdit* percent = box(form.get(), "txtDCPercent");
    // Started at N so that the Y below can come from the keystrokes alone. keyClicks sends real
    // key events, which setText does not.
    flag->setText("N");
    amount->setFocus();
    QTest::keyClicks(amount, "2.5");
    QCOMPARE(flag->text(), QString("Y"));
    // A letter does not reach the box; a lone minus is no number: the amount no longer
    // governs.
    QTest::keyClicks(amount, "x");
    QCOMPARE(amount->text(), QString("2.5"));
    QCOMPARE(flag->text(), QString("Y"));
    amount->clear();
    QTest::keyClicks(amount, "-");
    QCOMPARE(flag->text(), QString("N"));
    amount->clear();
    // The amount governs again before the percent box is touched; a single digit typed there must
    // turn the flag back to N.
    amount->setText("1");
    flag->setText("Y");
    percent->setFocus();
    QTest::keyClick(percent, Qt::Key_5);
    QCOMPARE(flag->text(), QString("N"));
}

void TestOrderDiscounts::commission() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    typeLine(form.get(), "I1");
    QLineEdit* comm = box(form.get(), "txtCommPercent");
    // A text that is no number stays as it stands (the line's OK refuses it), never read as
    // the number it starts with.
    comm->setFocus();
    comm->setText("4.5abc");
    box(form.get(), "txtDcAmount")->setFocus();
    QCOMPARE(comm->text(), QString("4.5abc"));
    comm->setFocus();
    // A readable rate is rewritten with two decimals when the box is left, while an emptied box
    // stays empty and does not become .00.
    comm->setText("4.5");
    box(form.get(), "txtDcAmount")->setFocus();
    QCOMPARE(comm->text(), QString("4.50"));
    comm->setFocus();
    comm->clear();
    box(form.get(), "txtDcAmount")->setFocus();
    QCOMPARE(comm->text(), QString());
}

void TestOrderDiscounts::orderRate() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    // One taxable line of 123.45. The tax is taken on the full amount, before the discount: 8.25 %
    // of 123.45 is 10.18. The total is 123.45 - 12.34 + 10.18 = 121.29.
    fillGrid(form.get(), {{"nm", "1", "123.45", "123.45", "Y"}});
    setText(form.get(), "totTaxRate", "8.25");
    box(form.get(), "totDcRate")->setText("10");
    toTotals(form.get());
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("123.45"));
    QCOMPARE(text(form.get(), "totDcAmt"), QString("12.34"));
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("10.18"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("121.29"));
    QCOMPARE(text(form.get(), "totDcAmtCopy"), QString("12.34"));
    // Leaving the rate box with another rate recomputes the amount.
    QLineEdit* rate = box(form.get(), "totDcRate");
    rate->setFocus();
    rate->setText("20");
    box(form.get(), "totDcAmt")->setFocus();
    // 20 % of 123.45 is 24.69. The tax stays at 10.18, so the total becomes 123.45 - 24.69 + 10.18
    // = 108.94.
    QCOMPARE(text(form.get(), "totDcAmt"), QString("24.69"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("108.94"));
}

void TestOrderDiscounts::typedOrderAmountStays() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    fillGrid(form.get(), {{"nm", "1", "100.00", "100.00"}});
    toTotals(form.get());
    QLineEdit* amount = box(form.get(), "totDcAmt");
    amount->setFocus();
    amount->clear();
    QTest::keyClicks(amount, "15");
    // Typing an amount marks it as the governing value; the rate is then worked out from it when
    // the box is left, 15.00 of 100.00 being 15.00 %.
    QCOMPARE(text(form.get(), "totDcAmtEntered"), QString("Y"));
    box(form.get(), "totTaxRate")->setFocus();
    QCOMPARE(text(form.get(), "totDcRate"), QString("15.00"));
    // A line is added: the amount stays, the rate follows.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
    fillGrid(form.get(), {{"nm", "1", "100.00", "100.00"}, {"nm", "1", "50.00", "50.00"}});
    toTotals(form.get());
    // The lines now add up to 150.00, so the fixed 15.00 is 10.00 % of them and the total is
    // 135.00. Had the rate governed, the discount would have grown to 22.50.
    QCOMPARE(text(form.get(), "totDcAmt"), QString("15.00"));
    QCOMPARE(text(form.get(), "totDcRate"), QString("10.00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("135.00"));
}

void TestOrderDiscounts::taxRateAndAmount() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    // The lines add up to 25.00 but just the first is taxable, so 10 % gives 2.00 and a total of
    // 27.00.
    fillGrid(form.get(), {{"nm", "2", "10.00", "20.00", "Y"}, {"nm", "1", "5.00", "5.00", "N"}});
    toTotals(form.get());
    QLineEdit* rate = box(form.get(), "totTaxRate");
    rate->setFocus();
    rate->setText("10");
    box(form.get(), "totTaxAmt")->setFocus();
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("2.00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("27.00"));
    // A typed tax amount stands.
    box(form.get(), "totTaxAmt")->setText("3");
    // Leaving the amount box must take over the typed 3 and not work it out again from the rate;
    // the total follows as 25.00 + 3.00.
    box(form.get(), "totCommRate")->setFocus();
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("3.00"));
    QCOMPARE(text(form.get(), "totTaxAmtCopy"), QString("3.00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("28.00"));
}

void TestOrderDiscounts::numberError_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    const QString numberError =
        "Number Error ! Line # : 3 Check the line in Line Items Tab then try again!";
    const QString unread = "Error ! Type mismatch Press OK to Continue ...";
    // The number is the grid column that gets the bad text. Extended has a message naming the
    // line, while order and unit price share one that does not.
    QTest::newRow("extended") << 11 << numberError;
    QTest::newRow("order") << 6 << unread;
    QTest::newRow("unit price") << 10 << unread;
}

void TestOrderDiscounts::numberError() {
    QFETCH(int, column);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = m_fx->newOrder();
    fillGrid(form.get(), {{"nm", "1", "10.00", "10.00"},
                          {"nm", "1", "20.00", "20.00"},
                          {"nm", "1", "30.00", "30.00"}});
    lines(form.get())->setText(column, 3, "abc");
    // A marker: if it is still there afterwards, the failed calculation has written no sales
    // amount. Save must be disabled as well, so that an order without valid totals cannot be
    // stored.
    box(form.get(), "totSalesAmt")->setText("kept");
    toTotals(form.get());
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("kept"));
    QVERIFY(!child<QPushButton>(form.get(), "btnSave")->isEnabled());
}

void TestOrderDiscounts::itemTypeSixCountsNowhere() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    // The ni line is marked taxable and commissionable and carries 35.00, yet the sums show just
    // the nm line's 20.00 and quantity 2. The mh line's empty cells raise no number error.
    fillGrid(form.get(), {{"nm", "2", "10.00", "20.00", "Y", "Y"},
                          {"ni", "5", "7.00", "35.00", "Y", "Y"},
                          {"mh", "", "", ""}});
    toTotals(form.get());
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("20.00"));
    QCOMPARE(text(form.get(), "totSubjTax"), QString("20.00"));
    QCOMPARE(text(form.get(), "totSubjComm"), QString("20.00"));
    QCOMPARE(text(form.get(), "totTotQty"), QString("2"));
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("20"));
    // The kind is looked at before the numbers: the unreadable cells of the ni line make no bad
    // row. The nm line counts its quantity times the factor in the last cell, 3 x 2 = 6.
    const sodiscount::Recalc r =
        sodiscount::recalc({{"ni", "x", "", "", "", "abc", "", "", "x"},
                            {"nm", "3", "", "", "2.00", "6.00", "N", "N", "2"}},
                           false);
    QVERIFY(!r.badRow);
    QCOMPARE(r.quantity, 6.0);
}

void TestOrderDiscounts::acceptedLineTotalledOnTheTotalsPage() {
    Dialogs::Script script;
    m_fx->addItem("I3", "Bracket", {{"price", 12.5}});
    auto form = m_fx->newOrder();
    // Ten at 12.50 make the 125.00 expected below. This line goes through the entry's OK, not
    // through fillGrid.
    typeLine(form.get(), "I3", "10");
    form->lineEntry().btnOK_Click();
    QCOMPARE(lines(form.get())->maxRows(), 1);
    toTotals(form.get());
    // isVisible is true just for a widget whose window is shown, so the form has to be shown
    // before the boxes are checked.
    form->show();
    QApplication::processEvents();
    auto* totalsPage = child<QWidget>(form.get(), "bkFrame3");
    for (const char* name : {"totSalesAmt", "totTotAmt"}) {
        QLineEdit* b = box(form.get(), name);
        QVERIFY2(totalsPage->isAncestorOf(b) && b->isVisible(), name);
        QCOMPARE(b->text(), QString("125.00"));
    }
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("125"));
    QVERIFY(child<QPushButton>(form.get(), "btnSave")->isEnabled());
    // A picture of the page is saved when the variable names a directory; without it this step
    // does nothing.
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        QVERIFY(
            form->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/so_frmso_totals.png"));
}

// Alt with a command's letter on the lines page, where Save is not yet enabled, types nothing
// into the box that has the focus.
void TestOrderDiscounts::altLetterOfADisabledCommandTypesNothing() {
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    form->show();
    // Keys and focus go to the active window, so the test waits for activation before it sends
    // any.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* item = box(form.get(), "txtItemNo");
    item->setFocus();
    // A precondition of the test: with Save enabled, Alt+S would run the command and the check
    // below would prove nothing.
    QVERIFY(!child<QPushButton>(form.get(), "btnSave")->isEnabled());
    QTest::keyClick(item, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(item->text(), QString());
    // Shows that the box does take ordinary letters, so the empty text above is due to the Alt key
    // and not to a box that accepts nothing.
    QTest::keyClicks(item, "I3");
    QCOMPARE(item->text(), QString("I3"));
}

QTEST_MAIN(TestOrderDiscounts)
#include "tst_orderdiscounts.moc"
