/*
 * Enters orders on the sales order form, saves them and reads the tables, form state and messages
 * back to see what was stored or why the save was refused. orderOf types the lines and leaves the
 * form on the totals page, ready for btnSave; threeLines is the usual order built on it. Every
 * test starts from a new fixture whose next order number is 100, so the first order saved becomes
 * SO000100. The registered screens and gServerAgent are global, so cleanup puts them back after
 * each test.
 */
#include <QLabel>
#include <QPushButton>

#include "common/SmallDialogs.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// The customer deposit/prepayment entry as the order's save reaches it, until it is built: it
// remembers what it was handed and answers with the amount it is told.
class StandInPrepay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString LinkTopic MEMBER linkTopic)

public:
    // The save fills these fields without knowing this class, so the object names and the
    // LinkTopic property are the contract. The prepayment test reads back what arrived through
    // them.
    StandInPrepay() {
        setObjectName("ar_frmprePay");
        soNo = new QLineEdit(this);
        soNo->setObjectName("txtSoNo");
        amount = new QLineEdit(this);
        amount->setObjectName("txtAmount");
        add = new QPushButton("&Add", this);
        add->setObjectName("btnAdd");
    }
    QString linkTopic;
    QLineEdit *soNo, *amount;
    // Its enabled state tells the save whether the entry is free; prepaymentEntryBusy disables it
    // to look like an entry in the middle of its own work.
    QPushButton* add;
};

// The save of an order: its checks, the two record sets and what the posting stores, the stock
// update lock, the staged orders, the split and the prepayment.
class TestOrderSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newAutoNumberOrder();
    void totalShownAgain_data();
    void totalShownAgain();
    void shipToNone();
    void holdStampsEverySave();
    void lineNumbers_data();
    void lineNumbers();
    void headerAndLineLayouts();
    void lockHeldElsewhere();
    void stagedNewOrder();
    void checks_data();
    void checks();
    void splitSaved();
    void splitCodeInvalid();
    void prepayment();
    void prepaymentEntryBusy();
    void editedOrderNoPrepayment();

private:
    // A new order of customer C1 with the lines (item, quantity), on the totals page.
    std::unique_ptr<so_frmso> orderOf(const QList<QPair<QString, QString>>& lines) {
        auto form = m_fx->newOrder();
        box(form.get(), "txtCustName")->setText("Harbor Tools");
        for (const auto& [item, quantity] : lines) {
            box(form.get(), "txtItemNo")->setText(item);
            form->itemEntry().lookUpLineItem();
            box(form.get(), "txtOrder")->setText(quantity);
            // Setting the text moves no focus, so the handler that works out the line is called by
            // hand before the line is accepted.
            form->itemEntry().txtOrder_LostFocus();
            form->lineEntry().btnOK_Click();
        }
        // Of the three usual items only B1 is taxable, so this 5 % applies to part of the goods
        // only.
        box(form.get(), "totTaxRate")->setText("5");
        child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
        return form;
    }
    // With the prices from init the lines come to 2 x 12.50, 3 x 2.00 and 5 x 0.40. The quantities
    // differ, so a mix-up between items shows in the onso checks.
    std::unique_ptr<so_frmso> threeLines() {
        return orderOf({{"B1", "2"}, {"B2", "3"}, {"B3", "5"}});
    }
    static void save(QWidget* form) { click(form, "btnSave"); }
    // The quantity of an item on sales orders. It rises when an order is posted and stays 0 when
    // the save is refused or the order is only staged.
    double onso(const QString& item) {
        return m_fx->fx.db().query("SELECT onso FROM item WHERE uid = ?", {item}).toDouble(u"onso");
    }
    // Queries again on every call, so a result taken after a second save shows the new state. The
    // table name is put into the text because SQL cannot bind an identifier as a parameter.
    Recordset stored(const QString& table = "so") {
        return m_fx->fx.db().query(QStringLiteral("SELECT * FROM %1").arg(table));
    }
    int count(const QString& table, const QString& where = {}) {
        return m_fx->fx.fx.db.count(table, where);
    }
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestOrderSave::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestOrderSave::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    // Orders numbered when they are saved.
    m_fx->fx.numbering("no_salesorder", 0, "SO", 6, 100);
    m_fx->fx.db().execute(
        "UPDATE customer SET address1 = '1 Dock Rd', city = 'Leeds', taxrate = 5 WHERE uid = 'C1'");
    // B1 is given no price here and takes the fixture's, 12.50.
    m_fx->addItem("B1", "Bolt", {{"taxable", 1}});
    m_fx->addItem("B2", "Nut", {{"price", 2.0}});
    m_fx->addItem("B3", "Washer", {{"price", 0.4}});
    m_fx->fx.db().execute("INSERT INTO employee (uid, uname) VALUES ('AL', 'Al Rivers')");
    m_fx->fx.db().execute("INSERT INTO employee (uid, uname) VALUES ('BO', 'Bo Lane')");
    desk::gServerAgent = false;
}

void TestOrderSave::cleanup() {
    desk::gServerAgent = false;
    // The screen factories registered by the prepayment tests capture locals of those tests by
    // reference, so they must be gone before a later test could open that screen.
    desk::resetScreens();
    m_fx.reset();
}

void TestOrderSave::newAutoNumberOrder() {
    Dialogs::Script script;
    auto form = threeLines();
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    // With this choice the ship-to name becomes the customer name typed in orderOf, the same as
    // the bill-to name.
    child<QComboBox>(form.get(), "cmbShipTo")->setCurrentIndex(1);  // " Same As Bill To"
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000100"));
    // Mode is 1 while an order is added and 2 while it is edited; 0 means the save has ended
    // entry.
    QCOMPARE(form->mode(), 0);
    QCOMPARE(form->page(), 1);
    // The form's own focusWidget is asked, which gives the focused child even when the window is
    // not the active one.
    QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), "btnAdd"));
    QVERIFY(child<QPushButton>(form.get(), "btnEdit")->isEnabled());
    QCOMPARE(onso("B1"), 2.0);
    QCOMPARE(onso("B2"), 3.0);
    QCOMPARE(onso("B3"), 5.0);
    const Recordset so = stored();
    QCOMPARE(so.recordCount(), 1);
    QCOMPARE(so.text(u"invno"), QString("SO000100"));
    QCOMPARE(so.text(u"sadressname"), QString("Harbor Tools"));
    QCOMPARE(so.text(u"badressname"), QString("Harbor Tools"));
    // 25.00 + 6.00 + 2.00; the taxable bolt's 25.00 at 5 %.
    QCOMPARE(so.value(u"amount").value<Money>(), Money::fromCents(3300));
    QCOMPARE(so.value(u"tax").value<Money>(), Money::fromCents(125));
    QCOMPARE(so.value(u"balance").value<Money>(), Money::fromCents(3425));
    // The Total Amount, not the value of the goods ordered (33.00).
    QCOMPARE(so.value(u"total").value<Money>(), Money::fromCents(3425));
    QCOMPARE(so.text(u"userid"), QString("BOB"));
    QCOMPARE(so.text(u"salesman2"), QString());
    QVERIFY(so.isNull(u"orderholddatetime"));
    QCOMPARE(m_fx->fx.db()
                 .query("SELECT COUNT(*) AS n FROM sodetail WHERE invno = 'SO000100'")
                 .toInt(u"n"),
             3);
    // The save takes a lock for the stock update; no row left here shows that it gave the lock
    // back.
    QCOMPARE(count("locktable"), 0);
}

void TestOrderSave::totalShownAgain_data() {
    QTest::addColumn<QString>("discountRate");    // typed on the totals page, or empty
    QTest::addColumn<QString>("discountAmount");  // typed as an amount, or empty
    QTest::addColumn<qint64>("total");            // cents
    // 33.00 of goods, 1.25 of tax on the bolts' 25.00.
    QTest::newRow("tax") << QString() << QString() << qint64(3425);
    // 10 % of the goods is 3.30, so the total is 34.25 - 3.30 = 30.95. The tax stays at 1.25: the
    // discount does not reduce the amount it is worked out on.
    QTest::newRow("tax and a discount rate") << "10" << QString() << qint64(3425 - 330);
    QTest::newRow("tax and a discount amount") << QString() << "5" << qint64(3425 - 500);
}

// What the totals page shows as the Total Amount when the order is saved is what the order
// stores as its total and its balance, and what the form shows when the order is opened again.
void TestOrderSave::totalShownAgain() {
    QFETCH(QString, discountRate);
    QFETCH(QString, discountAmount);
    QFETCH(qint64, total);
    Dialogs::Script script;
    auto form = threeLines();
    if (!discountRate.isEmpty()) {
        QLineEdit* rate = box(form.get(), "totDcRate");
        // The discount is taken over when its box is left, so the box gets the focus first and
        // then loses it to the tax rate box.
        rate->setFocus();
        rate->setText(discountRate);
        box(form.get(), "totTaxRate")->setFocus();
    }
    if (!discountAmount.isEmpty()) {
        QLineEdit* amount = box(form.get(), "totDcAmt");
        amount->setFocus();
        amount->clear();
        // Sent as key presses because setText does not emit textEdited, so the box sees the same
        // events as with real typing.
        QTest::keyClicks(amount, discountAmount);
        box(form.get(), "totTaxRate")->setFocus();
    }
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    // The text shown is kept for the second form below, while the stored values are compared as
    // whole cents, free of rounding.
    const QString shown = text(form.get(), "totTotAmt");
    QCOMPARE(shown, Module1::formatAmount(Money::fromCents(total).toDouble()));
    const Recordset so = stored();
    QCOMPARE(so.value(u"total").value<Money>(), Money::fromCents(total));
    QCOMPARE(so.value(u"balance").value<Money>(), Money::fromCents(total));

    // A second form has only the database to load from, so agreement here proves that the stored
    // order is enough to rebuild the total.
    auto again = openForm<so_frmso>();
    again->showscreen(so.text(u"invno"));
    QCOMPARE(text(again.get(), "totTotAmt"), shown);
    // The order total is the goods alone, 33.00 in every row, whatever the tax and discount.
    QCOMPARE(text(again.get(), "txtTotalOrder"), QString("33.00"));
}

void TestOrderSave::shipToNone() {
    Dialogs::Script script;
    auto form = threeLines();
    child<QComboBox>(form.get(), "cmbShipTo")->setCurrentIndex(0);
    save(form.get());
    // The text of the combo entry is stored as it stands, with its leading blank.
    QCOMPARE(stored().text(u"sadressname"), QString(" None"));
}

void TestOrderSave::holdStampsEverySave() {
    Dialogs::Script script;
    auto form = threeLines();
    child<QComboBox>(form.get(), "cmbOrderStatus")->setCurrentIndex(2);
    save(form.get());
    QCOMPARE(stored().text(u"orderholdby"), QString("BOB"));
    QVERIFY(!stored().isNull(u"orderholddatetime"));
    // Both stamps are replaced with values a save would not write. Finding BOB and a time again
    // afterwards shows that the second save wrote them anew and did not just leave the first ones.
    m_fx->fx.db().execute("UPDATE so SET orderholdby = 'X', orderholddatetime = NULL");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(stored().text(u"orderholdby"), QString("BOB"));
    QVERIFY(!stored().isNull(u"orderholddatetime"));
    // Saving the edited order again must not count its quantities twice, so B2 stays at 3.
    QCOMPARE(onso("B2"), 3.0);
}

void TestOrderSave::lineNumbers_data() {
    QTest::addColumn<QStringList>("quantities");  // order/ship/bkord per row, "-" a heading
    QTest::addColumn<QList<int>>("numbers");
    // A row of three zeros takes the current number without advancing it. Before the first real
    // line that number is 0, so the rows get 0, 1, 2.
    QTest::newRow("first zero") << QStringList{"0/0/0", "1/0/1", "2/0/2"} << QList<int>{0, 1, 2};
    // The two zero rows repeat the 1 of the line before them, and the next real line goes on with
    // 2.
    QTest::newRow("zero after a line")
        << QStringList{"1/0/1", "0/0/0", "0/0/0", "3/0/3"} << QList<int>{1, 1, 1, 2};
    QTest::newRow("empty is not zero") << QStringList{"//", "1/0/1"} << QList<int>{1, 2};
    // The heading uses up number 2 although it is left out of the record set, which leaves 1 and
    // 3.
    QTest::newRow("heading counts, is not saved")
        << QStringList{"1/0/1", "-", "2/0/2"} << QList<int>{1, 3};
}

void TestOrderSave::lineNumbers() {
    QFETCH(QStringList, quantities);
    QFETCH(QList<int>, numbers);
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    grid::SpreadGrid* g = lines(form.get());
    g->setMaxRows(quantities.size());
    for (int r = 1; r <= quantities.size(); ++r) {
        const bool heading = quantities[r - 1] == "-";
        // A heading has no quantities. For other rows split keeps empty parts, so q has three
        // entries, as the loop below needs.
        const QStringList q = heading ? QStringList{"", "", ""} : quantities[r - 1].split('/');
        g->setText(1, r, "B1");
        g->setText(18, r, heading ? "mh" : "nm");
        for (int c = 0; c < 3; ++c)
            g->setText(6 + c, r, q[c]);
    }
    Recordset detail;
    // The record set needs its fields before rows can be added, so creating the layout comes
    // before filling it.
    QVERIFY(form->mf_CreateNewFieldDetail(detail));
    QVERIFY(form->FillDetailRecord(detail));
    QList<int> got;
    for (detail.moveFirst(); !detail.eof(); detail.moveNext())
        got << detail.toInt(u"linenum");
    QCOMPARE(got, numbers);
}

void TestOrderSave::headerAndLineLayouts() {
    auto form = m_fx->newOrder();
    Recordset header, detail;
    QVERIFY(form->mf_CreateNewFieldHeader(header));
    QVERIFY(form->mf_CreateNewFieldDetail(detail));
    // Fields are counted and spot-checked by position, so one that is added, dropped or moved
    // ahead of a checked place is noticed. Index 62 is the last of the 63 header fields; autonum
    // at 29 is the last but one of the 31 line fields.
    QCOMPARE(header.fields().size(), 63);
    QCOMPARE(detail.fields().size(), 31);
    QCOMPARE(header.fields().at(32).name, QString("shipdate"));
    QCOMPARE(header.fields().at(62).name, QString("dcamtentered"));
    QCOMPARE(detail.fields().at(29).name, QString("autonum"));
}

void TestOrderSave::lockHeldElsewhere() {
    // The lock is taken under another workstation and user, then the login goes back to PC1, so
    // the save finds a lock that is not its own.
    m_fx->fx.login("PC2", "ANN");
    QCOMPARE(desk::gServer->Sets_UpdateLock("stock_update", {}, {}, "update", 1, "PC2", "ANN"),
             QString());
    m_fx->fx.login("PC1", "BOB");
    Dialogs::Script script;
    // The wait box is left to run by itself instead of being answered, so its own timer has to
    // close it.
    script.runForm("mm_wait");
    auto form = threeLines();
    save(form.get());
    // The save paused in the wait box until its timer closed it, then went on.
    QCOMPARE(script.pending(), 0);
    const QList<Dialogs::Call> forms = script.calls(Dialogs::CallKind::Form);
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first().text, QString("mm_wait"));
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000100"));
    QCOMPARE(onso("B3"), 5.0);
    // The other workstation's lock is its own to give back.
    QCOMPARE(count("locktable", "tablename = 'stock_update' AND computername = 'PC2'"), 1);
}

void TestOrderSave::stagedNewOrder() {
    // With this switch on, a new order goes to the two staging tables. The order table stays empty
    // and the items' on-order quantities stay at 0 until it is posted.
    desk::gServerAgent = true;
    Dialogs::Script script;
    script.runForm("mm_wait");
    auto form = threeLines();
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(count("soserver"), 1);
    QCOMPARE(count("sodetailserver"), 3);
    QCOMPARE(count("so"), 0);
    QCOMPARE(onso("B1"), 0.0);
    QCOMPARE(count("locktable"), 0);

    // An edited order is posted where it is stored.
    desk::gServerAgent = false;
    // This order is saved with the switch off, so that it is stored directly; the switch is on
    // again when its edited version is saved.
    auto direct = threeLines();
    save(direct.get());
    desk::gServerAgent = true;
    click(direct.get(), "btnEdit");
    child<QTabWidget>(direct.get(), "bkTab")->setCurrentIndex(2);
    box(direct.get(), "txtMemo")->setText("edited");
    save(direct.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(count("so", "memo = 'edited'"), 1);
    QCOMPARE(count("soserver"), 1);
    // The quantity of 2 comes from the direct order alone: the staged order is not counted, and
    // the edit adds nothing to it.
    QCOMPARE(onso("B1"), 2.0);
}

void TestOrderSave::checks_data() {
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("cancelDate");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty sheet") << false << ""
                                 << "Order sheet is empty!";
    // An empty message column means that the wording is not compared, only that exactly one
    // message came. Month 13 and day 45 make this date impossible.
    QTest::newRow("bad cancel date") << true << "13/45/2025"
                                     << "";
    QTest::newRow("no cancel date") << true << " "
                                    << "Date required here!";
}

void TestOrderSave::checks() {
    QFETCH(bool, lines);
    QFETCH(QString, cancelDate);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // In this function the fetched flag hides the lines() helper that returns the grid. An order
    // without lines still goes through orderOf, so the form is on the totals page in both cases.
    auto form = lines ? threeLines() : orderOf({});
    if (!cancelDate.isEmpty())
        box(form.get(), "meinvdate(2)")->setText(cancelDate);
    save(form.get());
    QCOMPARE(script.messages().size(), 1);
    if (!message.isEmpty())
        QCOMPARE(script.messages().first(), message);
    // A refused save stores nothing and stays in add mode, so the user can correct the order and
    // save again.
    QCOMPARE(form->mode(), 1);
    QCOMPARE(count("so"), 0);
    QCOMPARE(onso("B1"), 0.0);
    if (!cancelDate.isEmpty()) {
        // The save started from the totals page. After a date error the form turns to page 1 and
        // puts the focus in the date box that needs correcting.
        QCOMPARE(form->page(), 1);
        QCOMPARE(QApplication::focusWidget(), box(form.get(), "meinvdate(2)"));
    }
}

void TestOrderSave::splitSaved() {
    Dialogs::Script script;
    auto form = threeLines();
    box(form.get(), "txtSalesRep")->setText("AL");
    box(form.get(), "txtSplitComm")->setText("Y");
    // The split is a row of code and rate pairs, each value followed by a tab. The first pair
    // gives commrate1 = 60, the second salesman2 = BO and commrate2 = 40, and with no third pair
    // salesman3 stays empty.
    child<QLabel>(form.get(), "lblspSplit")->setText("AL\t60.00\tBO\t40.00\t");
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    const Recordset so = stored();
    QCOMPARE(so.toDouble(u"commrate1"), 60.0);
    QCOMPARE(so.text(u"salesman2"), QString("BO"));
    QCOMPARE(so.toDouble(u"commrate2"), 40.0);
    QCOMPARE(so.text(u"salesman3"), QString());
}

void TestOrderSave::splitCodeInvalid() {
    Dialogs::Script script;
    // Queued before the save, which stops at this message until it is closed.
    script.answer(MsgAnswer::Ok);
    auto form = threeLines();
    box(form.get(), "txtSalesRep")->setText("AL");
    box(form.get(), "txtSplitComm")->setText("Y");
    child<QLabel>(form.get(), "lblspSplit")->setText("AL\t60.00\tBO\t40.00\t");
    // The salesperson changed after the split.
    box(form.get(), "txtSalesRep")->setText("BO");
    // The split still starts with AL while the order now names BO. The first code has to match the
    // order's salesperson, so the save ends before anything is stored or counted.
    save(form.get());
    QCOMPARE(script.messages(), QStringList{"Sales Person Split Code invalid!"});
    QCOMPARE(script.calls(Dialogs::CallKind::Message).first().icon, MsgIcon::Critical);
    QCOMPARE(count("so"), 0);
    QCOMPARE(onso("B1"), 0.0);
    QCOMPARE(form->mode(), 1);
}

void TestOrderSave::prepayment() {
    StandInPrepay* entry = nullptr;
    desk::registerScreen("ar_frmprePay", [&](QWidget*) { return entry = new StandInPrepay; });
    QStringList handed;
    // Set up before the save because the save itself opens the entry. The handler plays the user's
    // part: it notes what was handed over, leaves its answer in the two dialog globals and closes
    // the entry.
    whenReady(
        "ar_frmprePay", [](QWidget*) { return true; },
        [&](QWidget* w) {
            auto* e = static_cast<StandInPrepay*>(w);
            handed << e->linkTopic << e->soNo->text() << e->amount->text();
            desk::gDialogOK = true;
            desk::gDialogText = "50.00";
            e->close();
        });
    Dialogs::Script script;
    auto form = threeLines();
    box(form.get(), "totPrepayAmt")->setText("50.00");
    save(form.get());
    // The entry already receives SO000100 and not "Auto No.", so the order gets its number before
    // the prepayment is asked for.
    QCOMPARE(handed, QStringList({"SALESORDER", "SO000100", "50.00"}));
    QCOMPARE(text(form.get(), "totPrepayAmt"), QString("50.00"));
    QCOMPARE(count("so"), 1);
    QCOMPARE(form->page(), 1);
}

void TestOrderSave::prepaymentEntryBusy() {
    auto* entry = new StandInPrepay;
    desk::registerScreen("ar_frmprePay", [&](QWidget*) { return entry; });
    Dialogs::Script script;
    auto form = threeLines();
    // The entry is opened ahead of the save, which then meets a screen that is already in use.
    QVERIFY(desk::showScreen("ar_frmprePay", form.get()) == entry);
    entry->add->setEnabled(false);  // adding a prepayment of its own
    box(form.get(), "totPrepayAmt")->setText("50.00");
    script.answer(MsgAnswer::Ok);
    save(form.get());
    QCOMPARE(script.messages(),
             QStringList{"Customer Deposit/Prepayment Entry is open already and in ADD or EDIT "
                         "Mode ! You need to save prepayment amount manually in the Customer "
                         "Deposit/ Prepayment Entry!"});
    // Only the prepayment is given up. The order is stored, the amount box is emptied, and the
    // open entry is left as it was, with no order number written into it.
    QCOMPARE(count("so"), 1);
    QCOMPARE(text(form.get(), "totPrepayAmt"), QString());
    QCOMPARE(entry->soNo->text(), QString());
    QCOMPARE(form->page(), 1);
    QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), "btnAdd"));
    entry->close();
}

void TestOrderSave::editedOrderNoPrepayment() {
    int opened = 0;
    desk::registerScreen("ar_frmprePay", [&](QWidget*) {
        ++opened;
        return new StandInPrepay;
    });
    Dialogs::Script script;
    auto form = threeLines();
    // The first save has no prepayment amount, so it does not open the entry either; the counter
    // therefore covers both saves.
    save(form.get());
    click(form.get(), "btnEdit");
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    box(form.get(), "totPrepayAmt")->setText("50.00");
    save(form.get());
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(opened, 0);
    // For an edited order the amount is dropped without a message, and the box is cleared as well.
    QCOMPARE(text(form.get(), "totPrepayAmt"), QString());
}

QTEST_MAIN(TestOrderSave)
#include "tst_ordersave.moc"
