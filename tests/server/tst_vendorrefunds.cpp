/*
 * Posts vendor refunds against purchase debit memos through the server and compares the resulting
 * tables and messages with expected values. A test typically inserts documents with negative
 * balances, posts a refund that raises a balance toward zero, then edits or voids it while holding
 * a lock on its number. The small helpers turn plain headers and lines into the server's record
 * sets, and the checks read the same database the server writes. Both outcomes matter: an accepted
 * call must move balances, lines and locks together, and a refused one must leave them as they
 * were.
 */
#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
const QString kD1 = QStringLiteral("D1");
const QString kD2 = QStringLiteral("D2");
const QString kD3 = QStringLiteral("D3");

// The date stays at Header's default. The tests count on that being kPayDate, both for the stored
// paydate and for the closed period checks.
Header refundHeader(double amount) {
    Header h;
    h.custno = QStringLiteral("V1");
    h.type = QStringLiteral("RFN");
    h.amount = amount;
    return h;
}
}  // namespace

class TestVendorRefunds : public QObject, private ServerFixture {
    Q_OBJECT

    QString refund(QString& number, int flag, const Header& h, const QList<Line>& ls,
                   int lastAutoNo = 0) {
        // Flag 1 posts a new refund and 2 edits a stored one. The server can write to number, so
        // callers need a QString they can modify. lastAutoNo is the highest line counter already
        // used, 0 for a new refund.
        return m_server->Update_ApRefund(number, flag, header(HeaderLayout::Payment, h),
                                         lines(LineLayout::Payment, ls, h), lastAutoNo);
    }
    // Returns the number the refund got. Tests that expect a refusal of a new refund call refund()
    // directly, because they compare the message. The amount goes into the header only and is not
    // summed from the lines.
    QString newRefund(const QList<Line>& ls, double amount = 0) {
        return autoNumbered(
            [&](QString& number) { return refund(number, 1, refundHeader(amount), ls); });
    }
    QString voidRefund(const QString& number) {
        return m_server->Update_ApRefundVoid(number, QStringLiteral("returned"),
                                             QStringLiteral("BOB"));
    }
    // Hands the number back so that a test can lock it and fill its modifiable copy for refund()
    // in one statement.
    QString lock(const QString& number) {
        holdLock(db(), QStringLiteral("appay"), number, QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        return number;
    }
    QStringList keys(const QString& number) {
        return lineKeys(db(), QStringLiteral("appay"), number);
    }
    Recordset line(const QString& key) {
        return row(db(), QStringLiteral("appay"), QStringLiteral("transnumseq = ?"), {key});
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so a first refund
    // is R00012 every time and the tests can spell out line keys.
    void init() {
        openDatabase();
        setSource(db(), QStringLiteral("no_aprefund"), QStringLiteral("R"), 12, 5);
        startServer();
    }
    void cleanup() { closeAll(); }

    // The balance after posting is open plus refunded: -200 + 150 = -50. Flag 3 is expected once
    // nothing is left open, 0 while something is. In the last row -150.004 + 150 leaves -0.004,
    // which becomes 0, so the void ends at 0 - 150 = -150 and not at the original -150.004.
    void refundAndItsVoid_data() {
        QTest::addColumn<double>("open");
        QTest::addColumn<double>("refunded");
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("flag");
        QTest::addColumn<double>("voided");
        QTest::newRow("settles the debit memo") << -150.0 << 150.0 << 0.0 << 3 << -150.0;
        QTest::newRow("part of it") << -200.0 << 150.0 << -50.0 << 0 << -200.0;
        // The near-zero rest is stored as 0; the void takes the full line off again.
        QTest::newRow("near zero") << -150.004 << 150.0 << 0.0 << 3 << -150.0;
    }
    void refundAndItsVoid() {
        QFETCH(double, open);
        QFETCH(double, refunded);
        QFETCH(double, after);
        QFETCH(int, flag);
        QFETCH(double, voided);
        insertPurchaseInvoice(db(), kD1, open, QStringLiteral("D/M"));
        const QString number = newRefund({{kD1, refunded}}, refunded);
        QCOMPARE(number, QStringLiteral("R00012"));
        // One posting uses up one number: the source moves from 12 to 13.
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_aprefund")), QStringLiteral("13"));
        QCOMPARE(purchaseBalance(db(), kD1), m(after));
        QCOMPARE(purchasePayflag(db(), kD1), flag);
        const Recordset h =
            row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(h.text(u"type"), QStringLiteral("RFN"));
        QCOMPARE(h.text(u"custno"), QStringLiteral("V1"));
        QCOMPARE(keys(number), QStringList{QStringLiteral("R0001200001")});
        QCOMPARE(line(QStringLiteral("R0001200001")).text(u"type"), QStringLiteral("RFN"));

        // Fixes the time of the void, which the archived header must carry as its inputdate. It
        // has to be set before voidRefund runs.
        Clock::setForTesting(QDateTime(QDate(2025, 7, 2), QTime(8, 15)));
        lock(number);
        QCOMPARE(voidRefund(number), QString());
        QCOMPARE(purchaseBalance(db(), kD1), m(voided));
        QCOMPARE(purchasePayflag(db(), kD1), 0);
        // The void moves the refund out of the live tables and also gives up the lock taken above.
        for (const char* t : {"arpayheader", "appay", "locktable"})
            QCOMPARE(m_tdb->count(QString::fromLatin1(t)), 0);
        const Recordset archived =
            row(db(), QStringLiteral("arpayheadervoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(archived.text(u"type"), QStringLiteral("RFN"));
        QCOMPARE(archived.text(u"memo"), QStringLiteral("returned"));
        QCOMPARE(archived.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(archived.date(u"inputdate"), QDate(2025, 7, 2));
        const Recordset archivedLine =
            row(db(), QStringLiteral("appayvoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(archivedLine.text(u"transnumseq"), QStringLiteral("R0001200001"));
        QCOMPARE(archivedLine.money(u"amount"), m(refunded));
        QCOMPARE(archivedLine.text(u"type"), QStringLiteral("RFN"));
        // With the live header gone, a second void finds nothing and cannot take the amount off
        // the balance twice.
        QCOMPARE(voidRefund(number), Posting::kNotFoundVoid);
    }

    // The expected balance is -200 plus the new amount, whatever the discount: 150 with a discount
    // of 4 gives -50, not -46. A stored line whose amount becomes 0 is deleted, even if it still
    // has a discount.
    void editOfTheLines_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("dc");
        QTest::addColumn<double>("open");
        QTest::addColumn<bool>("stored");
        // The stored line refunded 150.00 of a debit memo of -200.00.
        QTest::newRow("150 to 100") << 100.0 << 0.0 << -100.0 << true;
        QTest::newRow("to 0 leaves the refund") << 0.0 << 0.0 << -200.0 << false;
        QTest::newRow("a discount moves no balance") << 150.0 << 4.0 << -50.0 << true;
        QTest::newRow("to 0 with a discount still leaves") << 0.0 << 4.0 << -200.0 << false;
    }
    void editOfTheLines() {
        QFETCH(double, amount);
        QFETCH(double, dc);
        QFETCH(double, open);
        QFETCH(bool, stored);
        insertPurchaseInvoice(db(), kD1, -200, QStringLiteral("D/M"));
        const QString number = newRefund({{kD1, 150}}, 150);
        QString edit = lock(number);
        // The line names its stored key and, last, the 150 already posted. The edit replaces that
        // amount instead of adding to it: -50 - 150 + 100 = -100.
        QCOMPARE(refund(edit, 2, refundHeader(amount),
                        {{kD1, amount, dc, QStringLiteral("R0001200001"), 150}}, 1),
                 QString());
        QCOMPARE(purchaseBalance(db(), kD1), m(open));
        QCOMPARE(keys(number).size(), stored ? 1 : 0);
        // An accepted edit releases the lock.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void memoOnlyEditTouchesNoLine() {
        insertPurchaseInvoice(db(), kD1, -200, QStringLiteral("D/M"));
        const QString number = newRefund({{kD1, 150}}, 150);
        QString edit = lock(number);
        Header h = refundHeader(150);
        // Only the header date differs from what is stored. The line comes back with the same
        // amount, so it is not rewritten and keeps its old paydate.
        h.date = kPayDate.addDays(2);
        QCOMPARE(refund(edit, 2, h, {{kD1, 150, 0, QStringLiteral("R0001200001"), 150}}, 1),
                 QString());
        QCOMPARE(line(QStringLiteral("R0001200001")).date(u"paydate"), kPayDate);
        QCOMPARE(purchaseBalance(db(), kD1), m(-50));
    }

    void methodChangeRewritesTheLines() {
        insertPurchaseInvoice(db(), kD1, -200, QStringLiteral("D/M"));
        const QString number = newRefund({{kD1, 150}}, 150);
        QString edit = lock(number);
        Header h = refundHeader(150);
        // Unlike a new date, a new card number must reach the stored line although its amount is
        // unchanged. The balance stays at -50, so the rewrite does not post the 150 again.
        h.cardno = QStringLiteral("7788");
        QCOMPARE(refund(edit, 2, h, {{kD1, 150, 0, QStringLiteral("R0001200001"), 150}}, 1),
                 QString());
        QCOMPARE(line(QStringLiteral("R0001200001")).text(u"cardno"), QStringLiteral("7788"));
        QCOMPARE(purchaseBalance(db(), kD1), m(-50));
    }

    void newLinesOfAnEditFollowTheLastCounter() {
        insertPurchaseInvoice(db(), kD1, -200, QStringLiteral("D/M"));
        insertPurchaseInvoice(db(), kD2, -30, QStringLiteral("D/M"));
        insertPurchaseInvoice(db(), kD3, -20, QStringLiteral("D/M"));
        // One document may appear on several lines; these take counters 1 to 3.
        const QString number = newRefund({{kD1, 50}, {kD1, 50}, {kD1, 50}}, 150);
        QString edit = lock(number);
        // The new lines have no key and continue after the 3 passed in, as 4 and 5. The three
        // stored lines are not passed and still remain. A new line of 0 is stored, whereas a
        // stored line edited to 0 is removed.
        QCOMPARE(refund(edit, 2, refundHeader(160), {{kD2, 10}, {kD3, 0}}, 3), QString());
        QCOMPARE(keys(number), (QStringList{"R0001200001", "R0001200002", "R0001200003",
                                            "R0001200004", "R0001200005"}));
        QCOMPARE(line(QStringLiteral("R0001200005")).money(u"amount"), Money());
        QCOMPARE(purchaseBalance(db(), kD2), m(-20));
        QCOMPARE(purchaseBalance(db(), kD3), m(-20));
    }

    void missingDocument() {
        insertPurchaseInvoice(db(), kD1, -200, QStringLiteral("D/M"));
        QString number = Posting::kAutoNo;
        // The first line alone would be valid. The missing second document must undo the whole
        // posting: D1 stays at -200, the number is not assigned and the source still stands at 12.
        QCOMPARE(refund(number, 1, refundHeader(150), {{kD1, 100}, {QStringLiteral("GONE"), 50}}),
                 QStringLiteral("Invoice No : GONE not found! Check this invoice then try again!"));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_aprefund")), QStringLiteral("12"));
        QCOMPARE(purchaseBalance(db(), kD1), m(-200));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("appay")), 0);

        insertPurchaseInvoice(db(), kD2, -50, QStringLiteral("D/M"));
        const QString stored = newRefund({{kD1, 100}, {kD2, 50}}, 150);
        // Removes the document after the refund was posted, so the void meets a line whose balance
        // it cannot restore.
        db().execute(QStringLiteral("DELETE FROM poinv WHERE invno = ?"), {kD2});
        QCOMPARE(voidRefund(stored),
                 QStringLiteral("Invoice No : D2 not found! Check this invoice then try again!"));
        // -200 + 100 = -100: D1 keeps its refund, because a void that fails on one line takes back
        // none of them.
        QCOMPARE(purchaseBalance(db(), kD1), m(-100));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheadervoid")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("appayvoid")), 0);
    }

    void closedPeriod() {
        insertPurchaseInvoice(db(), kD1, -200, QStringLiteral("D/M"));
        const QString number = newRefund({{kD1, 150}}, 150);
        // The period ends the day before the refund's own date, so the stored refund is still
        // open. The edit is refused only because its new date, three days earlier, falls in the
        // closed period.
        closeThrough(db(), kPayDate.addDays(-1));
        QString edit = lock(number);
        Header into = refundHeader(100);
        into.date = kPayDate.addDays(-3);
        QCOMPARE(refund(edit, 2, into, {{kD1, 100, 0, QStringLiteral("R0001200001"), 150}}, 1),
                 kClosed);
        // The closing date itself counts as closed. Now a new refund, an edit that keeps the date
        // and a void are all refused.
        closeThrough(db(), kPayDate);
        QString fresh = Posting::kAutoNo;
        QCOMPARE(refund(fresh, 1, refundHeader(10), {{kD1, 10}}), kClosed);
        QCOMPARE(refund(edit, 2, refundHeader(100),
                        {{kD1, 100, 0, QStringLiteral("R0001200001"), 150}}, 1),
                 kClosed);
        QCOMPARE(voidRefund(number), kClosed);
        QCOMPARE(purchaseBalance(db(), kD1), m(-50));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 1);
        // A refused edit or void keeps the lock, so the user still holds the refund.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    // A refund received into a bank deposit that the bank has cleared, or cleared itself, is
    // neither edited nor voided.
    void clearedRefundIsRefused_data() {
        QTest::addColumn<bool>("rowCleared");
        QTest::newRow("its row") << true;
        QTest::newRow("its bank deposit") << false;
    }
    void clearedRefundIsRefused() {
        QFETCH(bool, rowCleared);
        insertPurchaseInvoice(db(), kD1, -200, QStringLiteral("D/M"));
        const QString number = newRefund({{kD1, 150}}, 150);
        // Both rows tie the refund to deposit D9. The cleared mark is then either on the refund's
        // header or, in the second case, on the deposit's own row, and one of them is enough for
        // the refusal.
        db().execute(QStringLiteral("UPDATE arpayheader SET deposittransnum = 'D9', bposted = ? "
                                    "WHERE transnum = ?"),
                     {rowCleared ? 1 : 0, number});
        if (!rowCleared)
            db().execute(
                QStringLiteral("INSERT INTO bankdeposit (transnum, transnumseq, "
                               "bposted) VALUES ('D9', 'D900001', 1)"));
        const QString head = QStringLiteral(
            "This transaction has been deposited to a bank already! Bank Deposit. REF # : D9");
        QString edit = lock(number);
        QCOMPARE(refund(edit, 2, refundHeader(100),
                        {{kD1, 100, 0, QStringLiteral("R0001200001"), 150}}, 1),
                 head + QStringLiteral(" , This transaction cannot be edited!"));
        QCOMPARE(voidRefund(number),
                 head + QStringLiteral(" , This transaction cannot be voided!"));
        QCOMPARE(purchaseBalance(db(), kD1), m(-50));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    // The number exists, but its header has type PAY. Edit and void must match the type as well as
    // the number, otherwise they would change a payment as if it were a refund.
    void numberOfAnotherKind() {
        db().execute(
            QStringLiteral("INSERT INTO arpayheader (transnum, type, amount) VALUES "
                           "('R00012', 'PAY', 10)"));
        QString number = QStringLiteral("R00012");
        QCOMPARE(refund(number, 2, refundHeader(10), {}), Posting::kNotFoundUpdate);
        QCOMPARE(voidRefund(number), Posting::kNotFoundVoid);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 1);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestVendorRefunds)
#include "tst_vendorrefunds.moc"
