/*
 * Drives SalesInvoiceForm through its own widgets and checks what a source document puts into it.
 * A test seeds source rows through insert(), order() or invoice(), opens a form with
 * newDocument(), then types a number or uses the picker; boxes, grid rows, messages and locktable
 * rows are compared afterwards. init() builds a new fixture for each test and data row, and
 * cleanup() drops it together with the clock override. Answers and picker handlers go into the
 * Dialogs::Script before the step that raises the dialog, because the dialog is dealt with inside
 * that call.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "base/Clock.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

// Documents made from documents: a new invoice from a sales order, a new credit memo from a
// sales invoice, with the source's lock, the copied header and lines, the deposit, the pickers
// and the questions.
class TestInvoiceSource : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once, and init and cleanup around each test function and each of
    // its data rows, so rows of one table do not see each other's database changes.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row.
    void invoiceFromOrder_data();
    void invoiceFromOrder();
    void orderHeader();
    void oldestDepositOffered();
    void emptyBillToTakesTheCustomers();
    void unknownTerms();
    void refusedLoadLeavesNoLock_data();
    void refusedLoadLeavesNoLock();
    void lockHeldElsewhere();
    void orderPicker();
    void orderPickerCancelled();
    void invoiceFromOrderSaved();
    void creditMemoFromInvoice_data();
    void creditMemoFromInvoice();
    void invoicePicker_data();
    void invoicePicker();
    void applyChoicePreset_data();
    void applyChoicePreset();
    void rendered();

private:
    // Column names and values line up because keys() and values() of a QVariantMap both come in
    // key order: invno and custno become (custno,invno) VALUES (?,?) with the customer bound
    // first. Values are bound, while the table and column names go into the text as given. The map
    // must hold at least one entry, or the parentheses stay empty.
    void insert(const QString& table, QVariantMap values) {
        QStringList marks(values.size(), QStringLiteral("?"));
        m_fx->fx.db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, values.keys().join(u','), marks.join(u',')),
                              values.values());
    }
    // Order SO000001 of customer C1 (fields beyond as given) with the lines (kind, ordered,
    // back ordered) of items B1, B2, ... in table, keyed SO0000010001, ...
    void order(QVariantMap more, const QList<std::tuple<QString, double, double>>& orderLines,
               const QString& table = "sodetail") {
        // The number is forced, since insert() on a map replaces an entry that is already there;
        // the tests and the line keys below rely on SO000001.
        more.insert("invno", "SO000001");
        if (!more.contains("custno"))
            more.insert("custno", "C1");
        // These defaults fill gaps only. The contains() test has to come before the insert, which
        // would otherwise overwrite what the caller passed, such as payflag 4 or an empty
        // badressname.
        for (const auto& [k, v] :
             QList<QPair<QString, QVariant>>{{"badressname", "Harbor Tools West"},
                                             {"baddress1", "1 Quay"},
                                             {"bcity", "Portsmouth"},
                                             {"shipvia", "UPS"},
                                             {"terms", "N30"},
                                             {"salesman", "AL"},
                                             {"custpo", "PO-77"},
                                             {"tax", 1.5},
                                             {"amount", 45.0},
                                             {"dc", 0.0},
                                             {"total", 46.5},
                                             {"taxrate", 7.25},
                                             {"payflag", 0},
                                             {"ordtype", 0},
                                             {"ordstatus", 1},
                                             {"sadressname", "Dock 4"},
                                             {"saddress1", "4 Pier Rd"},
                                             {"ordtyperef", "A"},
                                             {"commrate1", 0.0},
                                             {"commrate2", 0.0},
                                             {"commrate3", 0.0}})
            if (!more.contains(k))
                more.insert(k, v);
        insert("so", more);
        int n = 0;
        for (const auto& [kind, ordered, backOrdered] : orderLines) {
            ++n;
            insert(table, {{"autonum", QString("SO00000100%1").arg(n, 2, 10, QChar('0'))},
                           {"invno", "SO000001"},
                           {"linenum", n},
                           {"itemno", QString("B%1").arg(n)},
                           {"description", QString("Line %1").arg(n)},
                           {"itype", kind},
                           {"qord", ordered},
                           {"rowtext", ""},
                           {"coltext", ""},
                           {"qshp", 0.0},
                           {"qbord", backOrdered},
                           {"um", "EACH"},
                           {"unit", 2.5},
                           {"applytax", 1},
                           {"commission", 0},
                           {"actualqty", 1}});
        }
    }
    // Sales invoice IN00050 of customer C1 for 20.00 with a balance of balance, its lines
    // (kind, shipped) keyed IN000500001, ...
    void invoice(double balance, const QList<QPair<QString, double>>& invoiceLines,
                 const QString& type = "INV") {
        // The header amounts are fixed and do not follow the lines. That lets a test tell copied
        // header totals from sums over the lines: three shipped at 10.00 make 30.00, while the
        // header says 20.00.
        insert("soinv", {{"invno", "IN00050"},
                         {"type", type},
                         {"arinvflag", 0},
                         {"custno", "C1"},
                         {"badressname", "Harbor Tools"},
                         {"baddress1", "1 Quay"},
                         {"shipvia", "UPS"},
                         {"terms", "N30"},
                         {"salesman", "AL"},
                         {"amount", 20.0},
                         {"tax", 0.0},
                         {"dc", 0.0},
                         {"dcamtentered", "Y"},
                         {"freight", 3.0},
                         {"weight", "7"},
                         {"total", 20.0},
                         {"balance", balance},
                         {"payflag", 0}});
        int n = 0;
        for (const auto& [kind, shipped] : invoiceLines) {
            ++n;
            insert("soinvdetail", {{"autonum", QString("IN00050000%1").arg(n)},
                                   {"invno", "IN00050"},
                                   {"linenum", n},
                                   {"itemno", "B1"},
                                   {"itype", kind},
                                   {"qord", shipped},
                                   {"qshp", shipped},
                                   {"qbord", 0.0},
                                   {"unit", 10.0},
                                   {"extended", 10.0 * shipped},
                                   {"actualqty", 1},
                                   {"dcamtentered", "N"}});
        }
    }
    // The policy decides whether the same form class acts as invoice or credit memo, and btnAdd
    // starts the new document. The caller owns the form. Tests create the Script first, so the
    // form is destroyed before it, and both are gone before cleanup() drops the database.
    std::unique_ptr<SalesInvoiceForm> newDocument(bool creditMemo) {
        auto form = std::make_unique<SalesInvoiceForm>(
            creditMemo ? SalesInvoicePolicy::creditMemoPolicy() : SalesInvoicePolicy::invoice());
        form->show();
        click(form.get(), "btnAdd");
        return form;
    }
    // The source number typed and the box left.
    static void typeSource(SalesInvoiceForm* form, const QString& number) {
        // setText() moves no focus, so the handler for leaving the box is called directly. This
        // keeps the helper independent of whether the window is active.
        box(form, "txtSoNo")->setText(number);
        form->txtSoNo_LostFocus();
    }
    // Counts lock rows on the given table whoever holds them. The name is placed into the
    // condition as text, so pass plain table names.
    int locks(const QString& table) {
        return m_fx->fx.fx.db.count("locktable", QString("tablename = '%1'").arg(table));
    }
    // Columns 6, 7, 8, 11 and 23 of every row, "|" between the cells.
    static QStringList quantities(QWidget* form) {
        // Grid rows count from 1. The cells are item, ordered, shipped, back ordered, extended
        // amount and source line key, as in B1|10|10|0|25.00|SO0000010001. The key shows which
        // source line a row was copied from.
        QStringList rows;
        for (int r = 1; r <= lines(form)->maxRows(); ++r) {
            QStringList cells;
            for (int c : {1, 6, 7, 8, 11, 23})
                cells << lines(form)->getText(c, r);
            rows << cells.join('|');
        }
        return rows;
    }

    // Holds the test's database and its seeded records. It has to outlive the form, which works on
    // that database.
    std::unique_ptr<OrderEntryFixture> m_fx;
};

// A skip raised here skips the whole class, so none of the tests touch a server database.
void TestInvoiceSource::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestInvoiceSource::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    // The numbering fixes the number of the next saved invoice: prefix IN and 124 in five digits
    // give IN00124, which invoiceFromOrderSaved expects.
    m_fx->fx.numbering("no_salesinvoice1", 0, "IN", 5, 124);
    m_fx->fx.numbering("no_salescm", 0, "CM", 5, 1);
    // order() names its lines B1, B2 and so on, so the first four have an item to refer to. The
    // fifth line in invoiceFromOrder names B5, but it is of kind mh and is not copied.
    m_fx->addItem("B1", "Bolt", {{"price", 2.5}, {"stock", 50}});
    m_fx->addItem("B2", "Nut", {{"price", 2.5}, {"stock", 50}});
    m_fx->addItem("B3", "Washer", {{"price", 2.5}, {"stock", 50}});
    m_fx->addItem("B4", "Pin", {{"price", 2.5}, {"stock", 50}});
    m_fx->fx.db().execute("INSERT INTO employee (uid, uname) VALUES ('AL', 'Al Rivers')");
    // Net 30 is due after 30 days with a discount period of 10 days; orderHeader derives its
    // expected dates from these two numbers.
    m_fx->fx.db().execute(
        "INSERT INTO terms (uid, uname, tdays, ddays) VALUES "
        "('N30', 'Net 30', 30, 10)");
    // These are globals that outlast a test, so they are set to known values before a form is
    // built.
    desk::gServerAgent = false;
    desk::gInvoiceNumberStyles = false;
}

// QtTest calls this after a failed test too, so a fixed date set by one test does not leak into
// the next.
void TestInvoiceSource::cleanup() {
    Clock::setForTesting(std::nullopt);
    m_fx.reset();
}

// --- invoice from a sales order -----------------------------------------------------------------

void TestInvoiceSource::invoiceFromOrder_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<bool>("shipped");
    QTest::addColumn<QStringList>("rows");
    // Line 1 nm 10 ordered, 4 back ordered; 2 "ni"; 3 nm nothing ordered; 4 "m" 3 and 0;
    // 5 "mh" 2 and 2.
    QTest::newRow("new order, shipped")
        << 0 << 0 << true
        << QStringList{"B1|10|10|0|25.00|SO0000010001", "B4|3|3|0|7.50|SO0000010004"};
    // With No as the answer nothing counts as shipped: the ordered quantity moves to the back
    // ordered cell and the extended amount is .00.
    QTest::newRow("new order, not shipped")
        << 0 << 0 << false
        << QStringList{"B1|10|0|10|.00|SO0000010001", "B4|3|0|3|.00|SO0000010004"};
    // For ordtype 1 the back ordered quantity takes the place of the ordered one: B1 comes with 4,
    // not 10, and 4 x 2.50 = 10.00. B4 has 0 back ordered and so drops out.
    QTest::newRow("back order") << 0 << 1 << true << QStringList{"B1|4|4|0|10.00|SO0000010001"};
    // Payflag 4 gives the same rows as a new order, but they are read from another detail table.
    QTest::newRow("cancelled order")
        << 4 << 0 << true
        << QStringList{"B1|10|10|0|25.00|SO0000010001", "B4|3|3|0|7.50|SO0000010004"};
}

void TestInvoiceSource::invoiceFromOrder() {
    QFETCH(int, payflag);
    QFETCH(int, ordtype);
    QFETCH(bool, shipped);
    QFETCH(QStringList, rows);
    // The lines are written to one table only. For payflag 4 that is socanceldetail, so the
    // expected rows can appear only if the form reads the table that goes with the order's status.
    order({{"payflag", payflag}, {"ordtype", ordtype}},
          {{"nm", 10, 4}, {"ni", 5, 5}, {"nm", 0, 0}, {"m", 3, 0}, {"mh", 2, 2}},
          payflag == 4 ? "socanceldetail" : "sodetail");
    Dialogs::Script script;
    auto form = newDocument(false);
    script.answer(shipped ? MsgAnswer::Yes : MsgAnswer::No);
    // Typed in lower case on purpose: the box has to show SO000001 afterwards.
    typeSource(form.get(), "so000001");
    QCOMPARE(script.messages(),
             QStringList{"Is ship completed ? If Yes ,then ship field will be filled with the "
                         "quantity ordered. "});
    QCOMPARE(quantities(form.get()), rows);
    QCOMPARE(text(form.get(), "txtSoNo"), QString("SO000001"));
    QVERIFY(form->orderLinked());
    QCOMPARE(locks("so"), 1);
    // Once an order is linked, source and customer are closed to change, both in the boxes and
    // through the buttons that could pick another one.
    for (const char* name : {"txtSoNo", "txtCustNo"})
        QVERIFY(!box(form.get(), name)->isEnabled());
    for (const char* name :
         {"btnSelectSalesOrder", "btnSelectCustomer", "btnbrowseCust(0)", "btnbrowseCust(1)"})
        QVERIFY(!child<QPushButton>(form.get(), name)->isEnabled());
    // The order's totals stand; the line sums are the copied lines'.
    QCOMPARE(text(form.get(), "totTotAmt"), QString("46.50"));
    // The quantity is the sum of the shipped cells: 10 + 3 = 13 for a new order, 4 for a back
    // order, 0 when not shipped. The amount above stays at the header's 46.50, although the copied
    // lines come to 32.50 at most.
    QCOMPARE(text(form.get(), "totTotQty"), QString(shipped ? (ordtype ? "4" : "13") : "0"));
}

void TestInvoiceSource::orderHeader() {
    order({{"commrate1", 5.0}, {"salesman2", "R2"}, {"commrate2", 3.0}}, {{"nm", 1, 0}});
    // The clock is set before the form is built, so the dates filled in for the new document come
    // from the fixed day.
    Clock::setForTesting(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    Dialogs::Script script;
    auto form = newDocument(false);
    script.answer(MsgAnswer::Yes);
    typeSource(form.get(), "SO000001");
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    QCOMPARE(text(form.get(), "txtCustName"), QString("Harbor Tools West"));
    QCOMPARE(text(form.get(), "txtBillToAddress1"), QString("1 Quay"));
    QCOMPARE(text(form.get(), "txtShipVia"), QString("UPS"));
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->currentText(), QString("Dock 4"));
    QCOMPARE(text(form.get(), "txtShipToAddress1"), QString("4 Pier Rd"));
    QCOMPARE(text(form.get(), "txtCustPO"), QString("PO-77"));
    QCOMPARE(text(form.get(), "txtTypeRef"), QString("A"));
    QCOMPARE(form->priceGroup(), QString("A"));
    QCOMPARE(text(form.get(), "totTaxRate"), QString("7.25"));
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("Y"));
    // Two salesmen with their rates, 5.0 and 3.0, make this a split commission. The label lists
    // name and rate in turn, each followed by a tab, the last one included.
    QCOMPARE(child<QLabel>(form.get(), "lblspSplit")->text(), QString("AL\t5.00\tR2\t3.00\t"));
    QCOMPARE(child<QComboBox>(form.get(), "cmbOrderStatus")->currentIndex(), 1);
    QCOMPARE(text(form.get(), "meinvdate(0)"), QString("03/02/2026"));
    QCOMPARE(text(form.get(), "meinvdate(1)"), QString("03/02/2026"));
    // Boxes 2 and 3 come from the terms N30: 2 March plus 30 days is 1 April, and plus 10 days is
    // 12 March.
    QCOMPARE(text(form.get(), "meinvdate(2)"), QString("04/01/2026"));
    QCOMPARE(text(form.get(), "meinvdate(3)"), QString("03/12/2026"));
    // No deposit: its box stays hidden.
    QVERIFY(child<QLineEdit>(form.get(), "totPrepayAmt")->isHidden());
    // isHidden() reports the box's own state, so the check above holds whichever tab page is
    // showing.
    QCOMPARE(text(form.get(), "txtSourceDepositNo"), QString());
}

void TestInvoiceSource::oldestDepositOffered() {
    order({}, {{"nm", 1, 0}});
    // The rows are inserted out of order so that neither insertion order nor date alone gives the
    // answer. DP0000 is the oldest but has nothing left, DP0001 and DP0002 share the next date and
    // the lower number wins, and DP0003 is later.
    for (const auto& [number, date, left] :
         QList<std::tuple<QString, QString, double>>{{"DP0003", "2026-01-05", 5.0},
                                                     {"DP0002", "2026-01-04", 7.0},
                                                     {"DP0001", "2026-01-04", 9.0},
                                                     {"DP0000", "2026-01-01", 0.0}})
        insert("arpayheader", {{"transnum", number},
                               {"type", "PRE"},
                               {"custno", "C1"},
                               {"sono", "SO000001"},
                               {"paymentdate", date},
                               {"amount", 10.0},
                               {"unappliedamount", left}});
    Dialogs::Script script;
    auto form = newDocument(false);
    script.answer(MsgAnswer::Yes);
    typeSource(form.get(), "SO000001");
    QCOMPARE(text(form.get(), "txtSourceDepositNo"), QString("DP0001"));
    // The amount offered is what is left on the deposit, 9.00, not the 10.00 it was paid with.
    QCOMPARE(text(form.get(), "totPrepayAmt"), QString("9.00"));
    QVERIFY(!child<QLineEdit>(form.get(), "totPrepayAmt")->isHidden());
    QVERIFY(!child<QLabel>(form.get(), "lblPrepayAmt")->isHidden());
}

void TestInvoiceSource::emptyBillToTakesTheCustomers() {
    m_fx->fx.db().execute(
        "UPDATE customer SET address1 = '9 Mill Lane', ShipVia = 'FEDEX' WHERE uid = 'C1'");
    // An empty bill-to name makes the form take the customer's own record as a whole. The order
    // still carries 1 Quay and UPS, and the checks show that neither gets mixed into the
    // customer's name, address and ship via.
    order({{"badressname", ""}, {"baddress1", "1 Quay"}}, {{"nm", 1, 0}});
    Dialogs::Script script;
    auto form = newDocument(false);
    script.answer(MsgAnswer::Yes);
    typeSource(form.get(), "SO000001");
    QCOMPARE(text(form.get(), "txtCustName"), QString("Harbor Tools"));
    QCOMPARE(text(form.get(), "txtBillToAddress1"), QString("9 Mill Lane"));
    QCOMPARE(text(form.get(), "txtShipVia"), QString("FEDEX"));
}

void TestInvoiceSource::unknownTerms() {
    order({{"terms", "X9"}}, {{"nm", 1, 0}});
    Clock::setForTesting(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    Dialogs::Script script;
    auto form = newDocument(false);
    // Two answers in the order the dialogs come: Yes to the shipping question, then Ok to the
    // notice about the terms.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    typeSource(form.get(), "SO000001");
    // value(1) gives an empty string if there was no second message, so the comparison fails
    // cleanly instead of reading past the list.
    QCOMPARE(script.messages().value(1),
             QString("Term Code : X9 not found! Due date and Discount date will be defaulted to "
                     "Today!"));
    QCOMPARE(text(form.get(), "meinvdate(2)"), QString("03/02/2026"));
    QCOMPARE(text(form.get(), "meinvdate(3)"), QString("03/02/2026"));
    // Unknown terms do not stop the load: both dates fall back to the fixed day and the line is
    // still copied.
    QCOMPARE(lines(form.get())->maxRows(), 1);
}

void TestInvoiceSource::refusedLoadLeavesNoLock_data() {
    // An empty message list means the load ends without a message reaching the script, and so
    // without the shipping question as well.
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("order not found")
        << false << "SO000009" << QStringList{"Sales Order No. : SO000009 not found!"};
    // The order's customer is not on file: the customer fill refuses it.
    QTest::newRow("customer refused") << false << "SO000001" << QStringList{};
    QTest::newRow("invoice not found")
        << true << "IN00077" << QStringList{"Invoice No. : IN00077 not found!"};
    // A credit memo under the number is no source invoice.
    QTest::newRow("credit memo typed")
        << true << "IN00050" << QStringList{"Invoice No. : IN00050 not found!"};
}

// Both sources are seeded for each row: an order whose customer ZZ has no record, and a credit
// memo stored as IN00050. The row's number and document kind decide which refusal is met.
void TestInvoiceSource::refusedLoadLeavesNoLock() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, number);
    QFETCH(QStringList, messages);
    order({{"custno", "ZZ"}}, {{"nm", 1, 0}});
    invoice(-20, {{"nm", 1}}, "C/M");
    Dialogs::Script script;
    auto form = newDocument(creditMemo);
    // One Ok is queued per expected message, none for the row without messages.
    for (int i = 0; i < messages.size(); ++i)
        script.answer(MsgAnswer::Ok);
    typeSource(form.get(), number);
    QCOMPARE(script.messages(), messages);
    // A refused number is cleared and the box stays open for another one. This differs from
    // lockHeldElsewhere, where the number is kept.
    QCOMPARE(text(form.get(), "txtSoNo"), QString());
    QVERIFY(box(form.get(), "txtSoNo")->isEnabled());
    QVERIFY(child<QPushButton>(form.get(), "btnSelectSalesOrder")->isEnabled());
    QVERIFY(!form->orderLinked());
    // Counted without a condition, so a lock left on either source table would show. A row left
    // behind would turn away the next user, as lockHeldElsewhere shows.
    QCOMPARE(m_fx->fx.fx.db.count("locktable"), 0);
    QCOMPARE(lines(form.get())->maxRows(), 0);
}

void TestInvoiceSource::lockHeldElsewhere() {
    order({}, {{"nm", 1, 0}});
    // The row imitates another workstation that has the same order open. It carries the current
    // time, so it is a fresh lock.
    m_fx->fx.db().execute(
        "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, formname, computername, "
        "username, lockedtime) VALUES ('x', 'so', 'Sales Order No.', 'SO000001', "
        "'Invoice Entry', 'PC9', 'BOB', ?)",
        {Clock::now().toString("yyyy-MM-dd HH:mm:ss")});
    Dialogs::Script script;
    auto form = newDocument(false);
    script.answer(MsgAnswer::Ok);
    typeSource(form.get(), "SO000001");
    // Exactly one message means that the load stopped at the lock and never reached the shipping
    // question.
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().first().contains("SO000001"));
    // Nothing loaded; the number stays to be tried again.
    QCOMPARE(text(form.get(), "txtSoNo"), QString("SO000001"));
    QVERIFY(box(form.get(), "txtSoNo")->isEnabled());
    QCOMPARE(text(form.get(), "txtCustNo"), QString());
    QCOMPARE(lines(form.get())->maxRows(), 0);
    // The other workstation's row is untouched: the refused attempt neither replaced nor removed
    // it.
    QCOMPARE(m_fx->fx.db().query("SELECT computername FROM locktable").text(u"computername"),
             QString("PC9"));
}

void TestInvoiceSource::orderPicker() {
    order({}, {{"nm", 2, 0}});
    Dialogs::Script script;
    auto form = newDocument(false);
    QString header, where;
    // The handler runs while the picker is open, inside the click further down. It copies header
    // and condition out at that point, because the checks run after the dialog has closed. The
    // cast relies on the name mm_lookup belonging to that dialog class.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        header = l.definition().argHeaderPanelText;
        where = l.definition().argExtendedWhere;
        l.takePick("SO000001");
    });
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnSelectSalesOrder");
    QCOMPARE(header, QString("Select a Sales Order"));
    // The picker leaves out orders with payflag 3 and above. A cancelled order, payflag 4, can
    // still be typed in, as invoiceFromOrder does.
    QCOMPARE(where, QString(" and payflag < 3 "));
    // A picked order takes the same path as a typed one: 2 x 2.50 = 5.00, the source line key is
    // kept and the order is locked.
    QCOMPARE(quantities(form.get()), QStringList{"B1|2|2|0|5.00|SO0000010001"});
    QVERIFY(form->orderLinked());
    QCOMPARE(locks("so"), 1);
    // Cancel gives the order's lock back.
    script.answer(MsgAnswer::Yes);
    // The Yes queued just before is for the question that cancelling a started document raises.
    click(form.get(), "btnCancel");
    QCOMPARE(locks("so"), 0);
}

void TestInvoiceSource::orderPickerCancelled() {
    Dialogs::Script script;
    auto form = newDocument(false);
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    // F2 in the number box opens the picker as its button does.
    QTest::keyClick(box(form.get(), "txtSoNo"), Qt::Key_F2);
    // Shows that the picker really opened and used up its handler. Without this check the test
    // would also pass if F2 did nothing.
    QCOMPARE(script.pending(), 0);
    QVERIFY(!form->orderLinked());
    QCOMPARE(text(form.get(), "txtSoNo"), QString());
    QCOMPARE(m_fx->fx.fx.db.count("locktable"), 0);
}

void TestInvoiceSource::invoiceFromOrderSaved() {
    order({}, {{"nm", 10, 0}, {"nm", 4, 0}});
    Dialogs::Script script;
    auto form = newDocument(false);
    script.answer(MsgAnswer::Yes);
    typeSource(form.get(), "SO000001");
    // Entering the totals page recalculates from the lines: 10 + 4 pieces at 2.50 give 35.00,
    // which replaces the order's own amount of 45.00. The page is entered before saving because
    // btnSave depends on it.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("35.00"));
    // Printing follows the save; its program is not installed here.
    script.acknowledgeOkBoxes();
    click(form.get(), "btnSave");
    // One message is the shipping question from the load, the other the box acknowledged after
    // btnSave.
    QCOMPARE(script.messages().size(), 2);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("IN00124"));
    QCOMPARE(form->mode(), 0);
    // order() writes no invoice, so the table holds just the one saved here and the query needs no
    // condition.
    const Recordset inv = m_fx->fx.db().query("SELECT * FROM soinv");
    QCOMPARE(inv.text(u"sono"), QString("SO000001"));
    QCOMPARE(inv.text(u"custno"), QString("C1"));
    // The source line keys took the shipment to the order's lines.
    const Recordset shipped = m_fx->fx.db().query("SELECT qshp FROM sodetail ORDER BY linenum");
    QCOMPARE(shipped.toDouble(u"qshp"), 10.0);
    // The posting gave the order's lock back.
    QCOMPARE(m_fx->fx.fx.db.count("locktable"), 0);
}

// --- credit memo from a sales invoice -----------------------------------------------------------

void TestInvoiceSource::creditMemoFromInvoice_data() {
    QTest::addColumn<bool>("returned");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("totals");  // sales, freight, total, weight, entered flag
    // The third line has quantity 0 and is copied all the same, unlike a zero line of an order;
    // the key ending in 3 shows that the mh line between was left out. The totals are the invoice
    // header's 20.00, not the 30.00 of the lines.
    QTest::newRow("returned") << true
                              << QStringList{"B1|3|3|0|30.00|IN000500001",
                                             "B1|0|0|0|.00|IN000500003"}
                              << QStringList{"20.00", "3.00", "20.00", "7", "Y"};
    // With nothing returned, quantities and amounts are zero, while the entered flag keeps the Y
    // of the source invoice.
    QTest::newRow("not returned") << false
                                  << QStringList{"B1|0|0|0|.00|IN000500001",
                                                 "B1|0|0|0|.00|IN000500003"}
                                  << QStringList{".00", ".00", ".00", "0", "Y"};
}

void TestInvoiceSource::creditMemoFromInvoice() {
    QFETCH(bool, returned);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, totals);
    // Every copied kind whatever its quantity; a group head is not copied.
    invoice(20, {{"nm", 3}, {"mh", 1}, {"nm", 0}});
    Dialogs::Script script;
    auto form = newDocument(true);
    script.answer(returned ? MsgAnswer::Yes : MsgAnswer::No);
    typeSource(form.get(), "in00050");
    QCOMPARE(script.messages(),
             QStringList{"Is return completed ? If Yes ,then credit quantity field will be "
                         "filled with the quantity shipped. If not, credit quantity will be "
                         "defaulted to zero(0) quantity."});
    QCOMPARE(quantities(form.get()), rows);
    QStringList shown;
    // Read straight after the load, before the totals page is entered, since entering it would
    // recalculate from the lines.
    for (const char* b : {"totSalesAmt", "totFreight", "totTotAmt", "totWeight", "totDcAmtEntered"})
        shown << text(form.get(), b);
    QCOMPARE(shown, totals);
    QCOMPARE(text(form.get(), "txtSoNo"), QString("IN00050"));
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    // Compared as a number, so the way the balance is formatted does not matter here.
    QCOMPARE(text(form.get(), "txtSourceInvBalance").toDouble(), 20.0);
    QVERIFY(!box(form.get(), "txtCustNo")->isEnabled());
    // The lock is on the invoice table this time, because the source is a sales invoice.
    QCOMPARE(locks("soinv"), 1);
}

void TestInvoiceSource::invoicePicker_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QVariantList>("params");
    // An empty customer box widens the picker to all customers, with no parameter. A filled one
    // narrows it, and the number goes in as a bound parameter rather than as text in the
    // condition.
    QTest::newRow("all") << ""
                         << "Select a Source Invoice for Credit Memo (All Customers)"
                         << QVariantList{};
    QTest::newRow("customer") << "C1"
                              << "Select a Source Invoice for Credit Memo (Customer No. :C1)"
                              << QVariantList{"C1"};
}

void TestInvoiceSource::invoicePicker() {
    QFETCH(QString, customer);
    QFETCH(QString, header);
    QFETCH(QVariantList, params);
    invoice(20, {{"nm", 1}});
    Dialogs::Script script;
    auto form = newDocument(true);
    box(form.get(), "txtCustNo")->setText(customer);
    lookup::LookupDefinition shown;
    // The definition is copied as a whole while the dialog is open and checked after the click
    // returns.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        shown = l.definition();
        l.takePick("IN00050");
    });
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnSelectSalesOrder");
    QCOMPARE(shown.argHeaderPanelText, header);
    // Only part of the condition is compared, as the customer's own restriction may be added to
    // it. This part keeps credit memos out of the list.
    QVERIFY(shown.argExtendedWhere.contains("soinv.type='INV' and arinvflag=0"));
    QCOMPARE(shown.argExtendedParams, params);
    QCOMPARE(lines(form.get())->maxRows(), 1);
    QCOMPARE(locks("soinv"), 1);
}

void TestInvoiceSource::applyChoicePreset_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<int>("choice");
    // The credit is 20.00 and the invoice's freight 3.00.
    QTest::newRow("source covers it") << 25.0 << 0;
    // Two shipped at 10.00 make a credit of 20.00. An open balance of 25.00 covers that and the
    // 3.00 freight, 10.00 covers just part of it, and 0.00 leaves nothing to apply it to.
    QTest::newRow("customer owes") << 10.0 << 1;
    QTest::newRow("nothing open") << 0.0 << 2;
}

void TestInvoiceSource::applyChoicePreset() {
    QFETCH(double, balance);
    QFETCH(int, choice);
    invoice(balance, {{"nm", 2}});
    Dialogs::Script script;
    auto form = newDocument(true);
    script.answer(MsgAnswer::Yes);
    typeSource(form.get(), "IN00050");
    // The choice is read once the totals page has been entered, not directly after the load.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    // toLatin1() makes a temporary that lives until the whole expression ends, long enough for
    // child() to use the name.
    QVERIFY(child<QRadioButton>(form.get(), QString("OptionApply(%1)").arg(choice).toLatin1())
                ->isChecked());
}

void TestInvoiceSource::rendered() {
    // An invoice from an order with its deposit, a credit memo from an invoice: every page.
    order({}, {{"nm", 10, 0}, {"m", 3, 0}});
    insert("arpayheader", {{"transnum", "DP0001"},
                           {"type", "PRE"},
                           {"custno", "C1"},
                           {"sono", "SO000001"},
                           {"paymentdate", "2026-01-04"},
                           {"amount", 10.0},
                           {"unappliedamount", 10.0}});
    invoice(20, {{"nm", 2}});
    // With LEDGER_RENDER_DIR set, the pictures go to that folder and can be looked at after the
    // run; otherwise they go to the test's own folder.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.fx.folder();
    QDir().mkpath(dir);
    Dialogs::Script script;
    for (bool cm : {false, true}) {
        auto form = newDocument(cm);
        // The one Yes answers the shipping question in the first round and the return question in
        // the second.
        script.answer(MsgAnswer::Yes);
        typeSource(form.get(), cm ? "IN00050" : "SO000001");
        for (int page = 0; page < 3; ++page) {
            child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(page);
            // Lets the new page lay itself out and paint before its colours are read and the form
            // is grabbed.
            QApplication::processEvents();
            // The customer panel over the totals is disabled and grey: its text stays readable.
            const QPalette p = box(form.get(), "txtCustNo")->palette();
            // Checked on the last page only. Lightness runs from 0 to 255, so text and background
            // have to differ by more than 100.
            QVERIFY(page != 2 ||
                    qAbs(p.color(QPalette::Disabled, QPalette::Text).lightness() -
                         p.color(QPalette::Disabled, QPalette::Base).lightness()) > 100);
            // Nothing is compared with stored pictures; the check is that the image can be
            // written. The names run from so_frmsoinv_fromsource1.png to
            // so_frmsocrd_fromsource3.png.
            QVERIFY(form->grab().save(QString("%1/%2_fromsource%3.png")
                                          .arg(dir, cm ? "so_frmsocrd" : "so_frmsoinv")
                                          .arg(page + 1)));
        }
        // Each document is cancelled, with its question answered, before the form goes out of
        // scope at the end of the round.
        script.answer(MsgAnswer::Yes);
        click(form.get(), "btnCancel");
    }
}

QTEST_MAIN(TestInvoiceSource)
#include "tst_invoicesource.moc"
