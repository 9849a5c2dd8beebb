/*
 * Posts purchase receipts through the server and checks what they leave in the item counters, the
 * order, its line and the receipt rows. The helpers build header and line recordsets, pass them to
 * the server and hand back its answer, where an empty string means success; a test then edits,
 * voids or cancels and reads the rows again. Goods move between three counters on the item: onpo
 * while on order, pocut while a receipt has status 1, and stock once on hand. Starting stock and
 * document counters are set before each test, so expected values can be constants. The last test
 * swaps fixed cases for seeded random sequences and compares the counters with sums over the
 * documents after every step.
 */
#include <QRandomGenerator>
#include <QTest>

#include "PurchaseFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using purchase::Line;

namespace {
using stored::kClosed;
// init() creates both items: A starts with 20 in stock at an average cost of 5.00, B with nothing
// in stock. The expected quantities and averages below are worked out from that start.
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
const QString kY = QStringLiteral("Y");
// An order line's key is the order number followed by four digits, 0000 for the first line, so
// kOrderLine has to change together with kOrder. Receipt lines are keyed the same way.
const QString kOrder = QStringLiteral("P1001");
const QString kOrderLine = QStringLiteral("P10010000");
// The first and second receipt posted in a test get these numbers. A test that posts one more
// receipt beforehand shifts them, and its lookups would then hit the wrong document.
const QString kFirst = QStringLiteral("R00042");
const QString kSecond = QStringLiteral("R00043");
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The helpers stay above that section so that they are not run as tests
// themselves.
class TestReceipts : public QObject, private ServerFixture {
    Q_OBJECT

    purchase::Cell item(const QString& uid) { return purchase::cell(db(), uid); }
    // Called again for each check instead of being kept in a variable, so that a check after a
    // server call sees what that call wrote.
    Recordset order() {
        return purchase::row(db(), QStringLiteral("po"), QStringLiteral("invno"), kOrder);
    }
    Recordset orderLine(const QString& key = kOrderLine) {
        return purchase::row(db(), QStringLiteral("podetail"), QStringLiteral("autonum"), key);
    }

    // P1001 with one line of A ordered qord at 10.00 each.
    void placeOrder(double qord, int ordtype = 0, double qbord = 0) {
        // The order goes in under a fixed number instead of the auto-number marker, because the
        // receipts and lookups that follow name it through kOrder.
        QString number = kOrder;
        purchase::Header h;
        h.ordtype = ordtype;
        // With ordtype 0 the full ordered quantity counts as on order even though qbord is 0:
        // after placeOrder(100), A's onpo is 100. A failed QCOMPARE returns from this helper, not
        // from the test that called it.
        QCOMPARE(m_server->Update_PurchaseOrder(number, 1, purchase::header(h),
                                                purchase::lines({{kA, qord, 0, qbord, 10}}), 0),
                 QString());
    }

    // Flag 1 posts a new receipt, flag 2 edits the one that number names. For a new receipt number
    // goes in as Posting::kAutoNo and comes back as the number given; a post refused for a closed
    // period leaves it untouched. The answer is returned unchecked, so a test can compare it with
    // success or with a refusal.
    QString receive(QString& number, int flag, const purchase::Header& h, const Recordset& lines,
                    int lastAutoNo = 0) {
        return m_server->Update_PurchaseInvoice(number, flag, purchase::header(h, true), lines,
                                                lastAutoNo);
    }

    // A new receipt against P1001 of its one line.
    QString receiveAgainstOrder(double qshp, double qbord, double unit = 10, int status = 0) {
        // The number given stays in this local variable. Tests reach the receipt through kFirst or
        // kSecond, according to the order in which they posted.
        QString number = Posting::kAutoNo;
        purchase::Header h;
        h.sono = kOrder;
        h.ordstatus = status;
        // The last field carries the order-line key that ties the received goods to the order. The
        // key alone is not enough, the item must match too: see keyOfAnotherItemsOrderLine().
        return receive(number, 1, h,
                       purchase::lines({{kA, 0, qshp, qbord, unit, {}, {}, kOrderLine}}));
    }

    // An edit of receipt's first line as the form sends it, keeping the stored stamp.
    QString editFirstLine(const QString& receipt, double qshp, double qbord, double unit,
                          int status = 0, const QDate& date = QDate(2025, 6, 2)) {
        QString number = receipt;
        // The order number and stamp come from the stored receipt. After a second receipt the
        // order's stamp is 2 while the first receipt still carries 1, so editing the first one
        // exercises the case of a receipt that is no longer the latest.
        const Recordset stored =
            purchase::row(db(), QStringLiteral("poinv"), QStringLiteral("invno"), receipt);
        purchase::Header h;
        h.sono = stored.text(u"sono");
        h.ordstatus = status;
        h.versionstamp = stored.toInt(u"versionstamp");
        h.date = date;
        // The receipt number plus 0000 addresses the stored first line. As the ordered quantity is
        // sent as 0, passing 0 for both qshp and qbord removes the line. No order-line key is
        // sent, yet the order line still follows the edit.
        return receive(
            number, 2, h,
            purchase::lines({{kA, 0, qshp, qbord, unit, receipt + QStringLiteral("0000"), kY}}));
    }

private slots:
    // Runs before each test function and again before each data row, so no row sees the stock,
    // documents or numbers of the row before it.
    void init() {
        openDatabase();
        purchase::insertItem(db(), kA, {20, 0, 0, 5, 5});
        purchase::insertItem(db(), kB);
        // The arguments are the counter, the prefix, the digit count and the next number: P with 4
        // digits at 1001 gives P1001, and R with 5 digits at 42 gives R00042, then R00043.
        // Constants and SQL in the tests spell these numbers out, so both must change together.
        stored::setNumbering(db(), QStringLiteral("no_purchaseorder"), QStringLiteral("P"), 4,
                             1001);
        stored::setNumbering(db(), QStringLiteral("no_purchaseinvoice"), QStringLiteral("R"), 5,
                             42);
        startServer();
    }

    // Qt Test calls this after a failed test or row as well, so the next init() does not meet a
    // database or server that is still open.
    void cleanup() { closeAll(); }

    void numbering() {
        QString number = Posting::kAutoNo;
        // Three lines are sent and two are stored. The first line of B has nothing ordered,
        // received or back ordered, so it is dropped, while the second one with 2 received is
        // kept.
        QCOMPARE(receive(number, 1, {},
                         purchase::lines({{kA, 0, 1, 0, 6}, {kB, 0, 0, 0, 3}, {kB, 0, 2, 0, 3}})),
                 QString());
        QCOMPARE(number, kFirst);
        const Recordset lines = db().query(
            QStringLiteral("SELECT autonum FROM poinvdetail WHERE invno = ? ORDER BY autonum"),
            {number});
        QCOMPARE(lines.recordCount(), 2);
        // The key of the first stored line is R00042 plus 0000. Sorting by autonum makes it the
        // current record.
        QCOMPARE(lines.text(u"autonum"), QStringLiteral("R000420000"));
        const Recordset header =
            purchase::row(db(), QStringLiteral("poinv"), QStringLiteral("invno"), number);
        QCOMPARE(header.text(u"type"), QStringLiteral("INV"));
        QCOMPARE(header.toInt(u"apinvflag"), 0);
        // The apostrophe in the name has to come through storing unchanged.
        QCOMPARE(header.text(u"badressname"), QStringLiteral("Vendor's Own"));

        QString empty = Posting::kAutoNo;
        // A receipt without lines is accepted: it takes the next number and stores a header with
        // no detail rows.
        QCOMPARE(receive(empty, 1, {}, purchase::lines()), QString());
        QCOMPARE(empty, kSecond);
        QCOMPARE(m_tdb->count(QStringLiteral("poinvdetail"), QStringLiteral("invno = ?"), {empty}),
                 0);
    }

    void addedReceipt_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("average");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("stockAfter");
        QTest::addColumn<double>("averageAfter");
        QTest::addColumn<double>("pocutAfter");
        // The new average weighs old stock against received goods: (20 * 5.00 + 10 * 6.00) / 30 =
        // 160 / 30 = 5.3333, kept to four decimals.
        QTest::newRow("onto 20 at 5.00") << 20.0 << 5.0 << 0 << 30.0 << 5.3333 << 0.0;
        QTest::newRow("goods only") << 20.0 << 5.0 << 2 << 30.0 << 5.3333 << 0.0;
        // With no stock on hand the old average has no weight, so the receipt's cost of 6.00
        // becomes the average.
        QTest::newRow("no stock") << 0.0 << 5.0 << 0 << 10.0 << 6.0 << 0.0;
        // An average of 0 counts as unknown, not as goods that cost nothing. Weighing it in would
        // give 60 / 30 = 2.00; the expected result is the receipt's own 6.00.
        QTest::newRow("no average") << 20.0 << 0.0 << 0 << 30.0 << 6.0 << 0.0;
        // With status 1 the goods are not on hand yet: the 10 go to pocut, and stock and average
        // stay as they were.
        QTest::newRow("invoice only") << 20.0 << 5.0 << 1 << 20.0 << 5.0 << 10.0;
    }

    void addedReceipt() {
        QFETCH(double, stock);
        QFETCH(double, average);
        QFETCH(int, status);
        QFETCH(double, stockAfter);
        QFETCH(double, averageAfter);
        QFETCH(double, pocutAfter);
        // Overwrites what init() stored for A, so that each row starts from its own stock and
        // average.
        db().execute(QStringLiteral("UPDATE item SET stock = ?, avecost = ? WHERE uid = 'A'"),
                     {stock, average});
        QString number = Posting::kAutoNo;
        purchase::Header h;
        h.ordstatus = status;
        QCOMPARE(receive(number, 1, h, purchase::lines({{kA, 0, 10, 0, 6}})), QString());
        const purchase::Cell c = item(kA);
        QCOMPARE(c.stock, stockAfter);
        QCOMPARE(c.avecost, averageAfter);
        QCOMPARE(c.pocut, pocutAfter);
        // The last cost follows the receipt's price in every row, the invoice-only one included,
        // although that row leaves the average alone.
        QCOMPARE(c.lastcost, 6.0);
    }

    // The stored line 10 at 6.00 edited to 8 at 6.50, from every status to every side.
    void editedStatus_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("posted");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("pocut");
        QTest::addColumn<double>("average");
        // The old line is taken out of the average before the new one goes in. The first receipt
        // left 30 at 5.3333, so 30 * 5.3333 - 10 * 6.00 + 8 * 6.50 = 151.999, and divided by 28
        // that is 5.4285. The last digit comes from the stored average being rounded.
        QTest::newRow("on hand to on hand") << 0 << 0 << 28.0 << 0.0 << 5.4285;
        QTest::newRow("goods and invoice to goods only") << 0 << 2 << 28.0 << 0.0 << 5.4285;
        // The 10 on hand leave stock again and the edited 8 go to pocut. Taking 10 at 6.00 back
        // out of 30 at 5.3333 brings the average back to 5.0.
        QTest::newRow("on hand to in transit") << 0 << 1 << 20.0 << 8.0 << 5.0;
        QTest::newRow("goods only to in transit") << 2 << 1 << 20.0 << 8.0 << 5.0;
        // Goods in transit never entered the average, so here it starts from an exact 5.00: (20 *
        // 5.00 + 8 * 6.50) / 28 = 152 / 28 = 5.4286, one digit above the on-hand rows.
        QTest::newRow("in transit to on hand") << 1 << 0 << 28.0 << 0.0 << 5.4286;
        QTest::newRow("in transit to in transit") << 1 << 1 << 20.0 << 8.0 << 5.0;
    }

    void editedStatus() {
        QFETCH(int, stored);
        QFETCH(int, posted);
        QFETCH(double, stock);
        QFETCH(double, pocut);
        QFETCH(double, average);
        QString number = Posting::kAutoNo;
        purchase::Header h;
        h.ordstatus = stored;
        QCOMPARE(receive(number, 1, h, purchase::lines({{kA, 0, 10, 0, 6}, {kB, 0, 3, 0, 2}})),
                 QString());
        // Only the line of A is sent. The line of B stays stored as it is, but the new status in
        // the header applies to it as well.
        QCOMPARE(editFirstLine(number, 8, 0, 6.5, posted), QString());
        const purchase::Cell a = item(kA);
        QCOMPARE(a.stock, stock);
        QCOMPARE(a.pocut, pocut);
        QCOMPARE(a.avecost, average);
        QCOMPARE(a.lastcost, 6.0);  // only a new receipt sets the last cost
        // The untouched line of B follows the receipt's status too.
        const purchase::Cell b = item(kB);
        // The sum shows that the 3 received are neither lost nor counted twice when the status
        // changes; the next check shows which of the two counters holds them.
        QCOMPARE(b.stock + b.pocut, 3.0);
        QCOMPARE(b.pocut, posted == 1 ? 3.0 : 0.0);
    }

    void removedLineGivesBack() {
        placeOrder(100);
        QCOMPARE(receiveAgainstOrder(60, 40), QString());
        QString number = kFirst;
        purchase::Header h;
        h.sono = kOrder;
        // The first receipt against an order carries stamp 1. This header is built by hand, so the
        // stamp has to be set here; editFirstLine() would read it from the stored row.
        h.versionstamp = 1;
        // Ordered, received and back ordered are all 0 on a line with a stored key, which deletes
        // that line. The receipt itself is still there, now without lines.
        QCOMPARE(receive(number, 2, h,
                         purchase::lines({{kA, 0, 0, 0, 10, kFirst + QStringLiteral("0000"), kY}})),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("poinvdetail")), 0);
        QCOMPARE(item(kA).stock, 20.0);
        // The 60 received return to the order: onpo goes from 40 back to 100, the order line has 0
        // received and 100 open, and A's stock is at its starting 20.
        QCOMPARE(item(kA).onpo, 100.0);
        QCOMPARE(orderLine().toDouble(u"qshp"), 0.0);
        QCOMPARE(orderLine().toDouble(u"qbord"), 100.0);
        QCOMPARE(order().toInt(u"payflag"), 0);
    }

    void anotherItemOnAStoredLine() {
        placeOrder(100);
        // Received with status 1, so the 60 of A sit in pocut. The edit then changes both the
        // status and the item, and the old quantity has to leave the counter it was first put in.
        QCOMPARE(receiveAgainstOrder(60, 40, 10, 1), QString());
        QString number = kFirst;
        purchase::Header h;
        h.sono = kOrder;
        h.ordstatus = 0;
        h.versionstamp = 1;
        // The stored key stays while the item changes from A to B. The server has to undo the old
        // line in full, for A and for the order line, and then receive 5 of B as new goods; B had
        // no stock, so its average becomes 3.00.
        QCOMPARE(receive(number, 2, h,
                         purchase::lines({{kB, 0, 5, 0, 3, kFirst + QStringLiteral("0000"), kY}})),
                 QString());
        QCOMPARE(item(kA).pocut, 0.0);
        QCOMPARE(item(kA).stock, 20.0);
        QCOMPARE(item(kA).onpo, 100.0);
        QCOMPARE(orderLine().toDouble(u"qshp"), 0.0);
        QCOMPARE(orderLine().toDouble(u"qbord"), 100.0);
        QCOMPARE(item(kB).stock, 5.0);
        QCOMPARE(item(kB).avecost, 3.0);
    }

    void anotherKindIsNotEdited() {
        QString number = Posting::kAutoNo;
        QCOMPARE(receive(number, 1, {}, purchase::lines({{kA, 0, 4, 0, 12}})), QString());
        // Changing the type turns the stored document into something other than a receipt. An edit
        // must then answer as if the number did not exist, and the stock stays at 20 + 4 = 24.
        db().execute(QStringLiteral("UPDATE poinv SET type = 'D/M'"));
        QCOMPARE(editFirstLine(number, 8, 0, 12), Posting::kNotFoundUpdate);
        QCOMPARE(item(kA).stock, 24.0);
    }

    void balance_data() {
        QTest::addColumn<Money>("storedTotal");
        QTest::addColumn<Money>("storedBalance");
        QTest::addColumn<Money>("newTotal");
        QTest::addColumn<Money>("balance");
        QTest::addColumn<int>("payflag");
        // The balance moves by the change in the total, so payments already made are kept: 40.00 +
        // (120.00 - 100.00) = 60.00 still owed.
        QTest::newRow("part paid, total raised")
            << Money::fromCents(10000) << Money::fromCents(4000) << Money::fromCents(12000)
            << Money::fromCents(6000) << 0;
        QTest::newRow("paid off") << Money::fromCents(10000) << Money() << Money::fromCents(10000)
                                  << Money() << 3;
        // What is left is less than one cent. It is dropped to zero, and the receipt counts as
        // paid off with payflag 3.
        QTest::newRow("a fraction of a cent") << Money::fromCents(10000) << Money::fromRaw(40)
                                              << Money::fromCents(10000) << Money() << 3;
        // A full cent is not dropped, even below zero: the balance stays at -0.01 and payflag
        // stays 0.
        QTest::newRow("one cent owed back") << Money::fromCents(10000) << -Money::fromCents(1)
                                            << Money::fromCents(10000) << -Money::fromCents(1) << 0;
    }

    void balance() {
        QFETCH(Money, storedTotal);
        QFETCH(Money, storedBalance);
        QFETCH(Money, newTotal);
        QFETCH(Money, balance);
        QFETCH(int, payflag);
        QString number = Posting::kAutoNo;
        purchase::Header h;
        h.total = h.balance = storedTotal;
        QCOMPARE(receive(number, 1, h, purchase::lines()), QString());
        // Written directly to the row to stand for payments made since the receipt was posted.
        db().execute(QStringLiteral("UPDATE poinv SET balance = ?"),
                     {QVariant::fromValue(storedBalance)});
        // The edit sends the new total as its balance too. In the first row that is 120.00 where
        // 60.00 is expected, so the posted balance must not simply be stored.
        h.total = h.balance = newTotal;
        QCOMPARE(receive(number, 2, h, purchase::lines()), QString());
        const Recordset r =
            purchase::row(db(), QStringLiteral("poinv"), QStringLiteral("invno"), number);
        QCOMPARE(r.money(u"balance"), balance);
        QCOMPARE(r.toInt(u"payflag"), payflag);
    }

    void closedPeriod_data() {
        QTest::addColumn<QDate>("storedDate");
        QTest::addColumn<QDate>("newDate");
        // An edit is refused when either date lies in the closed period. Checking the new date
        // alone would let a receipt be moved out of a closed month, checking the stored date alone
        // would let one be moved in.
        QTest::newRow("new date closed") << QDate(2025, 6, 2) << QDate(2025, 3, 1);
        QTest::newRow("stored date closed") << QDate(2025, 3, 1) << QDate(2025, 6, 2);
    }

    void closedPeriod() {
        QFETCH(QDate, storedDate);
        QFETCH(QDate, newDate);
        QString number = Posting::kAutoNo;
        purchase::Header h;
        h.date = storedDate;
        QCOMPARE(receive(number, 1, h, purchase::lines({{kA, 0, 10, 0, 6}})), QString());
        // The books are closed only after the receipt is stored; otherwise the row with a stored
        // date of 1 March could not be posted at all.
        stored::closeThrough(db(), QDate(2025, 3, 31));
        h.date = newDate;
        QCOMPARE(editFirstLine(number, 8, 0, 6, 0, newDate), kClosed);
        QString fresh = Posting::kAutoNo;
        h.date = QDate(2025, 3, 5);
        QCOMPARE(receive(fresh, 1, h, purchase::lines({{kA, 0, 10, 0, 6}})), kClosed);
        // The refused receipt leaves the auto-number marker in place, and the stock stays at 30:
        // the starting 20 plus the 10 of the first receipt.
        QCOMPARE(fresh, Posting::kAutoNo);
        QCOMPARE(item(kA).stock, 30.0);
    }

    void ordersThroughReceipts() {
        placeOrder(100);
        QCOMPARE(item(kA).onpo, 100.0);
        QCOMPARE(receiveAgainstOrder(60, 40), QString());
        QCOMPARE(item(kA).onpo, 40.0);
        // Of the 100 ordered, 60 are received and 40 stay open. The order line's extended amount
        // and the order's amount cover only the open part: 40 * 10.00 = 400.00.
        QCOMPARE(orderLine().toDouble(u"qshp"), 60.0);
        QCOMPARE(orderLine().toDouble(u"qbord"), 40.0);
        QCOMPARE(orderLine().toDouble(u"qremain"), 40.0);
        QCOMPARE(orderLine().toDouble(u"extended"), 400.0);
        // The first receipt turns ordtype from 0 to 1. From then on the open quantity is read from
        // qbord instead of qord.
        QCOMPARE(order().toInt(u"ordtype"), 1);
        QCOMPARE(order().toInt(u"payflag"), 0);
        QCOMPARE(order().money(u"amount"), Money::fromCents(40000));
        // Each receipt raises the order's stamp by one and is stored with the value reached. A
        // receipt whose stamp is below its order's has been followed by a later one.
        QCOMPARE(order().toInt(u"versionstamp"), 1);
        QCOMPARE(purchase::row(db(), QStringLiteral("poinv"), QStringLiteral("invno"), kFirst)
                     .toInt(u"versionstamp"),
                 1);

        QCOMPARE(receiveAgainstOrder(40, 0), QString());
        QCOMPARE(item(kA).onpo, 0.0);
        // With no back order left on its only line, the order is complete: payflag 3 and nothing
        // open in its amount.
        QCOMPARE(order().toInt(u"payflag"), 3);
        QCOMPARE(order().money(u"amount"), Money());
        QCOMPARE(order().toInt(u"versionstamp"), 2);
        QCOMPARE(purchase::row(db(), QStringLiteral("poinv"), QStringLiteral("invno"), kSecond)
                     .toInt(u"versionstamp"),
                 2);
        QCOMPARE(item(kA).stock, 120.0);

        // The first receipt is no longer the order's latest: its edit moves only what it
        // received, not the order's back orders.
        QCOMPARE(editFirstLine(kFirst, 50, 50, 10), QString());
        // The edit takes 10 off the first receipt: the order line has 50 + 40 = 90 received and
        // the stock falls from 120 to 110. The back order of 50 sent with it is ignored, so the
        // order stays complete.
        QCOMPARE(orderLine().toDouble(u"qshp"), 90.0);
        QCOMPARE(orderLine().toDouble(u"qbord"), 0.0);
        QCOMPARE(item(kA).onpo, 0.0);
        QCOMPARE(item(kA).stock, 110.0);
        QCOMPARE(order().toInt(u"payflag"), 3);
        QCOMPARE(order().money(u"amount"), Money());
        QCOMPARE(order().toInt(u"versionstamp"), 2);

        QCOMPARE(receiveAgainstOrder(1, 0),
                 QStringLiteral("Purchase Order No : P1001 has been completed and cannot process "
                                "for this purchase order !"));
    }

    void cancelledOrder() {
        placeOrder(100);
        QCOMPARE(receiveAgainstOrder(60, 40), QString());
        QCOMPARE(m_server->Update_PurchaseOrderCancel(kOrder, QStringLiteral("short"),
                                                      QStringLiteral("ANN")),
                 QString());
        // Cancelling takes the 40 still open out of onpo, while the order line keeps its qbord of
        // 40.
        QCOMPARE(item(kA).onpo, 0.0);
        QCOMPARE(receiveAgainstOrder(10, 30),
                 QStringLiteral("Purchase Order No : P1001 has been cancelled and cannot process "
                                "for this purchase order !"));
        // New receipts against a cancelled order are refused, but a receipt already stored can
        // still be edited. Stock becomes 20 + 50 = 70 and the order line's received quantity
        // follows, while onpo, qbord and payflag stay as the cancel left them.
        QCOMPARE(editFirstLine(kFirst, 50, 50, 10), QString());
        QCOMPARE(item(kA).onpo, 0.0);
        QCOMPARE(item(kA).stock, 70.0);
        QCOMPARE(orderLine().toDouble(u"qshp"), 50.0);
        QCOMPARE(orderLine().toDouble(u"qbord"), 40.0);
        QCOMPARE(order().toInt(u"payflag"), 4);

        QCOMPARE(m_server->Update_PurchaseInvoiceVoid(kFirst, QStringLiteral("v"),
                                                      QStringLiteral("ANN")),
                 QString());
        // Voiding the receipt must not bring the cancelled quantity back on order, so onpo stays 0
        // although all 50 leave the stock.
        QCOMPARE(item(kA).onpo, 0.0);
        QCOMPARE(item(kA).stock, 20.0);
        QCOMPARE(order().toInt(u"payflag"), 4);
        QCOMPARE(orderLine().toDouble(u"qbord"), 40.0);
        // The order line no longer counts the voided goods as received.
        QCOMPARE(orderLine().toDouble(u"qshp"), 0.0);
        QCOMPARE(order().toInt(u"ordtype"), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    // A void, or an edit that removes the line, gives the order line and onpo back exactly
    // what the receipt took: a receipt of more than the line had open took only that rest.
    void giveBackWhatTheReceiptTook_data() {
        QTest::addColumn<double>("earlier");  // received before, 0: none
        QTest::addColumn<double>("received");
        QTest::addColumn<bool>("removeInEdit");
        QTest::newRow("12 of 10, void") << 0.0 << 12.0 << false;
        // Of 10 ordered, 4 came earlier and 6 are open. A receipt of 8 puts 8 in stock but takes
        // only 6 off the order, so undoing it removes 8 from stock and returns 6 to the order.
        // Returning 8 would leave 12 open on an order of 10.
        QTest::newRow("8 of the 6 left, void") << 4.0 << 8.0 << false;
        QTest::newRow("6 of 10, void") << 0.0 << 6.0 << false;
        QTest::newRow("12 of 10, removed in an edit") << 0.0 << 12.0 << true;
        QTest::newRow("8 of the 6 left, removed in an edit") << 4.0 << 8.0 << true;
    }
    // Posts one or two receipts, undoes the last one by the row's method, and expects the order
    // and item to be as they were before that receipt.
    void giveBackWhatTheReceiptTook() {
        QFETCH(double, earlier);
        QFETCH(double, received);
        QFETCH(bool, removeInEdit);
        placeOrder(10);
        if (earlier > 0)
            QCOMPARE(receiveAgainstOrder(earlier, 10 - earlier), QString());
        const double open = 10 - earlier;
        QCOMPARE(item(kA).onpo, open);
        // The back order is limited to 0, because receiving 12 with 10 open would otherwise send
        // -2.
        QCOMPARE(receiveAgainstOrder(received, qMax(0.0, open - received)), QString());
        QCOMPARE(item(kA).onpo, qMax(0.0, open - received));
        // Where an earlier receipt was posted, the one to undo is the second document and
        // therefore has the second number.
        const QString receipt = earlier > 0 ? kSecond : kFirst;
        if (removeInEdit)
            QCOMPARE(editFirstLine(receipt, 0, 0, 0), QString());
        else
            QCOMPARE(m_server->Update_PurchaseInvoiceVoid(receipt, {}, QStringLiteral("BOB")),
                     QString());
        QCOMPARE(orderLine().toDouble(u"qshp"), earlier);
        QCOMPARE(orderLine().toDouble(u"qbord"), open);
        QCOMPARE(orderLine().toDouble(u"qremain"), open);
        // The order price of 10.00 applies to the open quantity: with 6 open, both the line's
        // extended amount and the order's amount are 60.00.
        QCOMPARE(orderLine().toDouble(u"extended"), 10 * open);
        QCOMPARE(item(kA).onpo, open);
        QCOMPARE(item(kA).stock, 20 + earlier);
        QCOMPARE(order().money(u"amount"), Money::fromDouble(10 * open));
        QCOMPARE(order().toInt(u"payflag"), 0);
    }

    // An order-line key that names a line of another item is no order line of this one: the
    // line receives into stock only, and neither item's order line nor onpo moves, on the
    // receipt or on its void.
    void keyOfAnotherItemsOrderLine() {
        placeOrder(10);
        QString number = Posting::kAutoNo;
        purchase::Header h;
        h.sono = kOrder;
        // The line receives 4 of B but carries the key of the order line for A, together with a
        // back order of 6 that must not reach that order line either.
        QCOMPARE(receive(number, 1, h, purchase::lines({{kB, 0, 4, 6, 12, {}, {}, kOrderLine}})),
                 QString());
        // Checked after the receipt and again after the void: the void must not give back to the
        // order something the receipt never took from it.
        const auto unchanged = [&] {
            QCOMPARE(orderLine().toDouble(u"qshp"), 0.0);
            QCOMPARE(orderLine().toDouble(u"qbord"), 10.0);
            QCOMPARE(item(kA).onpo, 10.0);
            QCOMPARE(item(kB).onpo, 0.0);
        };
        unchanged();
        QCOMPARE(item(kB).stock, 4.0);
        QCOMPARE(m_server->Update_PurchaseInvoiceVoid(number, {}, QStringLiteral("BOB")),
                 QString());
        unchanged();
        QCOMPARE(item(kB).stock, 0.0);
    }

    void receiptVoid() {
        placeOrder(10);
        // The two amounts are there so that the order's balance differs from its amount and can be
        // checked separately after the void.
        db().execute(QStringLiteral("UPDATE po SET freight = 5, dc = 2"));
        QCOMPARE(receiveAgainstOrder(4, 6, 12), QString());
        // The 6 still open are valued at the order's price of 10.00, not at the receipt's 12.00.
        QCOMPARE(order().money(u"amount"), Money::fromCents(6000));
        QCOMPARE(item(kA).onpo, 6.0);
        // Gives A a different stock and average after the receipt, as other movements would. The
        // void has to work from the present figures and cannot just put back the old ones.
        db().execute(QStringLiteral("UPDATE item SET stock = 10, avecost = 11 WHERE uid = 'A'"));
        // ANN holds a lock on the receipt while BOB voids it. The void goes through and leaves
        // locktable empty.
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("poinv"), QStringLiteral("Invoice No."),
                                     QStringLiteral("Invoice Entry"), kFirst, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        // Fixes the time so that the stored void date can be compared with a constant.
        Clock::setForTesting(QDateTime(QDate(2025, 7, 1), QTime(10, 0)));
        QCOMPARE(m_server->Update_PurchaseInvoiceVoid(kFirst, QStringLiteral("wrong vendor"),
                                                      QStringLiteral("BOB")),
                 QString());
        QCOMPARE(orderLine().toDouble(u"qshp"), 0.0);
        QCOMPARE(orderLine().toDouble(u"qbord"), 10.0);
        QCOMPARE(orderLine().toDouble(u"qremain"), 10.0);
        QCOMPARE(orderLine().toDouble(u"extended"), 100.0);
        QCOMPARE(order().money(u"amount"), Money::fromCents(10000));
        // The balance is the restored amount with the two extra figures applied: 100.00 + 5.00 -
        // 2.00 = 103.00.
        QCOMPARE(order().money(u"balance"), Money::fromCents(10300));
        QCOMPARE(order().toInt(u"ordtype"), 1);
        QCOMPARE(order().toInt(u"payflag"), 0);
        QCOMPARE(item(kA).onpo, 10.0);
        QCOMPARE(item(kA).stock, 6.0);
        // The void takes the 4 out at the receipt's cost of 12.00: (10 * 11.00 - 4 * 12.00) / 6 =
        // 62 / 6 = 10.3333.
        QCOMPARE(item(kA).avecost, 10.3333);
        QCOMPARE(m_tdb->count(QStringLiteral("poinv")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("poinvdetail")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        // The receipt's header moves to poinvvoid instead of just being deleted, with payflag 5
        // and the reason, user and date of the void.
        const Recordset archived =
            purchase::row(db(), QStringLiteral("poinvvoid"), QStringLiteral("invno"), kFirst);
        QCOMPARE(archived.toInt(u"payflag"), 5);
        QCOMPARE(archived.text(u"memo"), QStringLiteral("wrong vendor"));
        QCOMPARE(archived.text(u"voiduser"), QStringLiteral("BOB"));
        QCOMPARE(archived.date(u"voiddate"), QDate(2025, 7, 1));
        QCOMPARE(archived.text(u"sono"), kOrder);
    }

    void voidedLines_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("itemNo");
        QTest::addColumn<double>("onpoA");
        QTest::addColumn<double>("stockChange");
        QTest::addColumn<double>("pocutAfter");
        QTest::newRow("invoice only") << 1 << kA << 10.0 << 0.0 << 0.0;
        QTest::newRow("goods") << 0 << kA << 10.0 << -4.0 << 0.0;
        // B is not on the order, so its line goes in without an order-line key. Stock drops by 4
        // on the void, and the order for 10 of A is not touched at any point.
        QTest::newRow("a line the order does not have") << 0 << kB << 10.0 << -4.0 << 0.0;
    }

    void voidedLines() {
        QFETCH(int, status);
        QFETCH(QString, itemNo);
        QFETCH(double, onpoA);
        QFETCH(double, stockChange);
        QFETCH(double, pocutAfter);
        placeOrder(10);
        QString number = Posting::kAutoNo;
        purchase::Header h;
        h.sono = kOrder;
        h.ordstatus = status;
        QCOMPARE(
            receive(number, 1, h,
                    purchase::lines(
                        {{itemNo, 0, 4, 6, 12, {}, {}, itemNo == kA ? kOrderLine : QString()}})),
            QString());
        // Read after the receipt and before the void, so that the difference below shows the void
        // alone.
        const purchase::Cell before = item(itemNo);
        QCOMPARE(m_server->Update_PurchaseInvoiceVoid(number, {}, QStringLiteral("BOB")),
                 QString());
        QCOMPARE(item(kA).onpo, onpoA);
        QCOMPARE(item(itemNo).stock - before.stock, stockChange);
        QCOMPARE(item(itemNo).pocut, pocutAfter);
        QCOMPARE(orderLine().toDouble(u"qbord"), 10.0);
    }

    void voidRefusals_data() {
        QTest::addColumn<QString>("setupSql");
        QTest::addColumn<QString>("message");
        // The payment refers to R00042, the number the receipt in voidRefusals() gets. The message
        // has to name the payment's transaction number and type, taken from this row.
        QTest::newRow("a payment applied")
            << QStringLiteral(
                   "INSERT INTO appay (transnum, transnumseq, invno, type, amount) VALUES "
                   "('CK7', 'CK700001', 'R00042', 'CHK', 10)")
            << QStringLiteral(
                   "There's a transaction associated with this Invoice No. Transaction # "
                   ": CK7 , Transaction Type : CHK. This invoice cannot be voided!");
        QTest::newRow("closed period")
            << QStringLiteral("UPDATE glinfo SET closeddate = '2025-12-31'") << kClosed;
        // A row in poinv with apinvflag set is not a receipt. The answer is the same as for a
        // number that does not exist.
        QTest::newRow("a payables document")
            << QStringLiteral("UPDATE poinv SET apinvflag = 1") << Posting::kNotFoundUpdate;
        QTest::newRow("no such receipt")
            << QStringLiteral("DELETE FROM poinv") << Posting::kNotFoundUpdate;
    }

    void voidRefusals() {
        QFETCH(QString, setupSql);
        QFETCH(QString, message);
        QString number = Posting::kAutoNo;
        QCOMPARE(receive(number, 1, {}, purchase::lines({{kA, 0, 4, 0, 12}})), QString());
        // Run after the receipt is posted, because each statement changes or refers to the stored
        // receipt or closes the period it falls in.
        db().execute(setupSql);
        QCOMPARE(m_server->Update_PurchaseInvoiceVoid(number, {}, QStringLiteral("BOB")), message);
        // A refusal must change nothing: no archived header, and the stock still at 20 + 4.
        QCOMPARE(m_tdb->count(QStringLiteral("poinvvoid")), 0);
        QCOMPARE(item(kA).stock, 24.0);
    }

    // Orders, receipts of every status, their edits, cancels and voids in random order: the
    // item counters always agree with the open documents and each order's state with its lines.
    void countersAgreeWithDocuments_data() {
        QTest::addColumn<quint32>("seed");
        // A fixed seed makes a failing run repeatable. Each random draw depends on all those
        // before it, so adding or removing one changes the rest of the run, and the coverage
        // checks at the end have to hold for all of these seeds again.
        for (quint32 seed : {20250601u, 7u, 424242u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void countersAgreeWithDocuments() {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        const QStringList items{kA, kB, QStringLiteral("C")};
        purchase::insertItem(db(), QStringLiteral("C"));
        // D is on no order: a receipt line of D names an order line of another item.
        const QString stray = QStringLiteral("D");
        purchase::insertItem(db(), stray);
        // Has to match the stock that the items are created with, because the stock check adds it
        // to what the stored receipts hold.
        const QMap<QString, double> initialStock{
            {kA, 20}, {kB, 0}, {QStringLiteral("C"), 0}, {stray, 0}};
        const int steps = TestDatabase::onServer() ? 60 : 150;
        bool completedSeen = false, transitSeen = false, overSeen = false;
        for (int step = 0; step < steps; ++step) {
            // Of eight values, 0 and 1 post an order, 2 and 3 a receipt, 4 edits and 5 voids a
            // receipt, 6 cancels and 7 voids an order. An edit or void drawn while no receipt
            // exists does nothing, and the checks below still run.
            const int op = rng.bounded(8);
            const Recordset orders = db().query(
                QStringLiteral("SELECT invno, payflag, versionstamp FROM po ORDER BY invno"));
            const Recordset receipts = db().query(QStringLiteral(
                "SELECT invno, sono, ordstatus, versionstamp FROM poinv ORDER BY invno"));
            const auto pick = [&](const Recordset& r) -> Recordset {
                Recordset c = r;
                // Returns early on an empty set because there is no row to draw. Record positions
                // start at 1, so with 3 rows the draw of 0 to 2 gives positions 1 to 3.
                if (c.recordCount() == 0)
                    return c;
                c.setAbsolutePosition(1 + int(rng.bounded(c.recordCount())));
                return c;
            };
            QString answer;
            // Without any order a new one is posted whatever was drawn, so the branches that pick
            // from orders always find a row.
            if (op <= 1 || orders.recordCount() == 0) {
                QString number = Posting::kAutoNo;
                purchase::Header h;
                h.ordtype = int(rng.bounded(2));
                Recordset lines = purchase::lines();
                // Each line takes a different item, so an order has at most one line per item. The
                // last check in the loop adds up receipts by order and item and depends on this.
                for (int i = 0, n = 1 + int(rng.bounded(3)); i < n; ++i) {
                    const double qord = 1 + rng.bounded(20);
                    purchase::add(lines, {items[i], qord, 0, double(rng.bounded(int(qord) + 1)),
                                          1.0 + rng.bounded(9)});
                }
                answer = m_server->Update_PurchaseOrder(number, 1, purchase::header(h), lines, 0);
            } else if (op <= 3) {
                Recordset o = pick(orders);
                QString number = Posting::kAutoNo;
                purchase::Header h;
                h.sono = o.text(u"invno");
                h.ordstatus = int(rng.bounded(3));
                const Recordset ol = db().query(
                    QStringLiteral(
                        "SELECT autonum, itemno, qord, qbord, unit FROM podetail WHERE invno = ?"),
                    {h.sono});
                const int ordtype =
                    purchase::row(db(), QStringLiteral("po"), QStringLiteral("invno"), h.sono)
                        .toInt(u"ordtype");
                Recordset lines = purchase::lines();
                const bool whole = rng.bounded(2) == 0;  // everything arrives at once
                for (Recordset l = ol; !l.eof(); l.moveNext()) {
                    // An order of type 0 is open for its full ordered quantity; once the type is
                    // 1, only the back order is open.
                    const double open = ordtype == 0 ? l.toDouble(u"qord") : l.toDouble(u"qbord");
                    // Now and then more than is open arrives.
                    const double got = whole                 ? open
                                       : rng.bounded(4) == 0 ? open + 1 + rng.bounded(3)
                                                             : rng.bounded(int(open) + 2);
                    // Counted only for an open order, since a completed or cancelled one refuses
                    // the receipt and nothing is received.
                    overSeen = overSeen || (got > open && o.toInt(u"payflag") == 0);
                    // One unit less than the true rest is sent at times, so a line can also be
                    // closed short: with 10 open and 6 received, the back order sent is 4 or 3.
                    const double left = whole ? 0.0 : std::max(0.0, open - got - rng.bounded(2));
                    purchase::add(lines, {l.text(u"itemno"),
                                          l.toDouble(u"qord"),
                                          got,
                                          left,
                                          1.0 + rng.bounded(9),
                                          {},
                                          {},
                                          l.text(u"autonum")});
                }
                if (rng.bounded(4) == 0 && ol.recordCount() > 0)
                    purchase::add(lines, {stray, 0, 3, 0, 2, {}, {}, ol.text(u"autonum")});
                answer = receive(number, 1, h, lines);
                // The order was read before the post, so its payflag tells which refusal to
                // expect: 4 for cancelled, anything else but 0 for completed. The expected refusal
                // is cleared so that the common check for an empty answer below passes.
                if (o.toInt(u"payflag") != 0) {
                    const QString state = o.toInt(u"payflag") == 4
                                              ? QStringLiteral("has been cancelled")
                                              : QStringLiteral("has been completed");
                    QVERIFY2(answer.contains(state), qPrintable(answer));
                    answer.clear();
                }
            } else if (op == 4 && receipts.recordCount() > 0) {
                Recordset r = pick(receipts);
                const QString number = r.text(u"invno");
                const Recordset stored =
                    db().query(QStringLiteral("SELECT autonum, itemno, qshp, qbord, unit FROM "
                                              "poinvdetail WHERE invno = ? ORDER BY autonum"),
                               {number});
                purchase::Header h;
                h.sono = r.text(u"sono");
                h.ordstatus = int(rng.bounded(3));
                h.versionstamp = r.toInt(u"versionstamp");
                Recordset lines = purchase::lines();
                for (Recordset l = stored; !l.eof(); l.moveNext()) {
                    if (rng.bounded(3) == 0)
                        continue;  // not sent: left as stored
                    // A removal sends all three quantities as 0. A line that is kept is sent with
                    // an ordered quantity of 1, even when the received quantity drawn is 0.
                    const bool remove = rng.bounded(5) == 0;
                    const double got = remove ? 0 : rng.bounded(15);
                    // Now and then the line gets one of the three order items in place of its own,
                    // which has to undo the old item and receive the new one. The draw can also
                    // give the same item again.
                    const QString itemNo =
                        rng.bounded(6) == 0 ? items[int(rng.bounded(3))] : l.text(u"itemno");
                    purchase::add(lines, {itemNo, remove ? 0.0 : 1.0, got,
                                          remove ? 0 : double(rng.bounded(5)), 1.0 + rng.bounded(9),
                                          l.text(u"autonum"), rng.bounded(4) ? kY : QString()});
                }
                QString key = number;
                answer = receive(key, 2, h, lines, 900);
            } else if (op == 5 && receipts.recordCount() > 0) {
                answer = m_server->Update_PurchaseInvoiceVoid(pick(receipts).text(u"invno"), {},
                                                              QStringLiteral("ANN"));
            } else if (op == 6) {
                Recordset o = pick(orders);
                answer = m_server->Update_PurchaseOrderCancel(o.text(u"invno"), {},
                                                              QStringLiteral("ANN"));
                // An order already completed or cancelled must refuse to be cancelled; only then
                // is a non-empty answer accepted.
                if (o.toInt(u"payflag") != 0) {
                    QVERIFY(!answer.isEmpty());
                    answer.clear();
                }
            } else if (op == 7) {
                Recordset o = pick(orders);
                answer =
                    m_server->Update_PurchaseOrderVoid(o.text(u"invno"), {}, QStringLiteral("ANN"));
                // An order that still has a receipt may refuse the void. Any other answer is left
                // in place and fails the check below.
                if (answer.startsWith(QStringLiteral("Purchase Order with a invoice")))
                    answer.clear();
            }
            QVERIFY2(answer.isEmpty(),
                     qPrintable(QStringLiteral("step %1 op %2: %3").arg(step).arg(op).arg(answer)));

            for (const QString& uid : items + QStringList{stray}) {
                const purchase::Cell c = item(uid);
                // Cancelled orders are left out, though their lines keep a back order. Completed
                // orders need no exception, because their lines have no back order left and add 0.
                const double onOrder =
                    db().query(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN p.ordtype = 0 THEN "
                                              "d.qord ELSE d.qbord END), 0) AS q "
                                              "FROM podetail d JOIN po p ON p.invno = d.invno "
                                              "WHERE d.itemno = ? AND p.payflag <> 4"),
                               {uid})
                        .toDouble(u"q");
                const double inTransit =
                    db().query(QStringLiteral("SELECT COALESCE(SUM(d.qshp), 0) AS q FROM "
                                              "poinvdetail d JOIN poinv r ON r.invno = d.invno "
                                              "WHERE d.itemno = ? AND r.ordstatus = 1"),
                               {uid})
                        .toDouble(u"q");
                const double onHand =
                    db().query(QStringLiteral("SELECT COALESCE(SUM(d.qshp), 0) AS q FROM "
                                              "poinvdetail d JOIN poinv r ON r.invno = d.invno "
                                              "WHERE d.itemno = ? AND r.ordstatus <> 1"),
                               {uid})
                        .toDouble(u"q");
                // qFuzzyCompare compares relative to the size of the values and does not work when
                // one of them is 0. Counters are often 0 here, hence the 1 added to both sides.
                QVERIFY2(qFuzzyCompare(1 + c.onpo, 1 + onOrder),
                         qPrintable(QStringLiteral("step %1 onpo %2 %3 %4")
                                        .arg(step)
                                        .arg(uid)
                                        .arg(c.onpo)
                                        .arg(onOrder)));
                QVERIFY2(qFuzzyCompare(1 + c.pocut, 1 + inTransit),
                         qPrintable(QStringLiteral("step %1 pocut %2").arg(step).arg(uid)));
                QVERIFY2(qFuzzyCompare(1 + c.stock, 1 + initialStock.value(uid) + onHand),
                         qPrintable(QStringLiteral("step %1 stock %2").arg(step).arg(uid)));
            }
            // Remembered during the run because receipts in transit and completed orders can be
            // voided or changed again before it ends.
            transitSeen = transitSeen || m_tdb->count(QStringLiteral("poinv"),
                                                      QStringLiteral("ordstatus = 1")) > 0;
            completedSeen = completedSeen ||
                            m_tdb->count(QStringLiteral("po"), QStringLiteral("payflag = 3")) > 0;
            // Only orders with a stamp above 0, those that had a receipt, are checked. A new order
            // of type 0 can have no back order on any line and still be open, since its ordered
            // quantity is what counts.
            const Recordset received = db().query(
                QStringLiteral("SELECT p.invno, p.payflag, SUM(CASE WHEN d.qbord <> 0 THEN 1 ELSE "
                               "0 END) AS open FROM po p "
                               "JOIN podetail d ON d.invno = p.invno WHERE p.versionstamp > 0 AND "
                               "p.payflag <> 4 GROUP BY p.invno, p.payflag"));
            for (Recordset o = received; !o.eof(); o.moveNext())
                QVERIFY2(
                    o.toInt(u"payflag") == (o.toInt(u"open") == 0 ? 3 : 0),
                    qPrintable(QStringLiteral("step %1 order %2").arg(step).arg(o.text(u"invno"))));
            // Every order line, of a cancelled order too, has received what its receipts hold.
            const Recordset lines = db().query(QStringLiteral(
                "SELECT d.autonum, d.qshp, COALESCE((SELECT SUM(r.qshp) FROM poinvdetail r JOIN "
                "poinv h ON h.invno = r.invno WHERE h.sono = d.invno AND r.itemno = d.itemno), "
                "0) AS got FROM podetail d"));
            // Receipts are matched by order and item, not by key, so lines of D fall out: no order
            // has a line for that item.
            for (Recordset l = lines; !l.eof(); l.moveNext())
                QVERIFY2(qFuzzyCompare(1 + l.toDouble(u"qshp"), 1 + l.toDouble(u"got")),
                         qPrintable(QStringLiteral("step %1 line %2 qshp %3, receipts %4")
                                        .arg(step)
                                        .arg(l.text(u"autonum"))
                                        .arg(l.toDouble(u"qshp"))
                                        .arg(l.toDouble(u"got"))));
        }
        // The run went through every kind of document change.
        QVERIFY(m_tdb->count(QStringLiteral("poinvvoid")) > 0);
        // These checks fail the run if the random choices missed a kind of change, since the
        // comparisons above would then have passed without testing it.
        QVERIFY(m_tdb->count(QStringLiteral("povoid")) > 0);
        QVERIFY(m_tdb->count(QStringLiteral("po"), QStringLiteral("payflag = 4")) > 0);
        QVERIFY(completedSeen);
        QVERIFY(transitSeen);
        QVERIFY(overSeen);
    }
};

// Builds a main() with an event loop but no GUI, so the tests need no display. The moc output is
// included below because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestReceipts)
#include "tst_receipts.moc"
