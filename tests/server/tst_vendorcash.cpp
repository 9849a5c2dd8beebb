/*
 * Checks the rules that eight vendor cash operations share: payment, refund, deposit and the
 * application of a deposit, each as an edit and as a void. Before every test, init opens the
 * database and server, and stage stores one document of each kind through the server's own calls.
 * The data rows then feed an Op to runOp, which changes or voids the staged document, or to
 * newDocument, which tries to store another one. The refusal tests compare a text snapshot of the
 * tables from before and after the call, so a partial write shows.
 */
#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "server/CashPosting.h"
#include "server/Posting.h"
#include "server/forms/OpenItemForms.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {

// These are the numbers stage must be given by the sources it sets: prefix K, next number 41 and
// width 4 give K0041. A change on one side needs the same change on the other.
const QString kPayment = QStringLiteral("K0041");
const QString kRefund = QStringLiteral("R00012");
const QString kDeposit = QStringLiteral("P00007");

QString numberOf(Op op) {
    return registerOf(op, kPayment, kRefund, kDeposit);
}

Recordset noAccountLines() {
    return Recordset::inMemory(forms::checkAccountLineFields());
}

// One header serves payments, refunds and deposits. The orgamount stays 500, the amount stage
// deposits, so the edit to 600 in runOp starts from the stored value.
Header vendorHeader(const QString& type, double amount) {
    Header h;
    h.custno = QStringLiteral("V1");
    h.type = type;
    h.amount = amount;
    h.bankid = QStringLiteral("BK1");
    h.sono = QStringLiteral("POA");
    h.orgsono = QStringLiteral("POA");
    h.orgamount = 500;
    return h;
}

}  // namespace

// QTest::addColumn and QFETCH need Op as a metatype, and the macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Op)

class TestVendorCash : public QObject, private ServerFixture {
    Q_OBJECT

    // Every row of the tables a vendor cash posting may touch, as text.
    QStringList snapshot() {
        // no_setup and locktable are in the list too, so a refusal that used up a number or
        // dropped a lock counts as a change, not just one that left a document row.
        return allRows(db(),
                       {"apcheck", "appay", "glckdetail", "arpayheader", "poinv", "po", "no_setup",
                        "locktable", "apcheckvoid", "appayvoid", "arpayheadervoid", "glacct"});
    }

    QString payment(QString& number, int flag, const QList<Line>& ls) {
        int lastAcct = 0;
        const Header h = vendorHeader(QStringLiteral("PAY"), 50);
        return m_server->Update_ApPayment(number, flag, header(HeaderLayout::Refund, h),
                                          lines(LineLayout::Payment, ls, h), noAccountLines(), 0,
                                          lastAcct);
    }
    // The refund takes HeaderLayout::Payment and the payment above takes HeaderLayout::Refund. The
    // crossing follows where the vendor calls expect the bank, not the names, so the two must not
    // be swapped.
    QString refund(QString& number, int flag, const QList<Line>& ls) {
        const Header h = vendorHeader(QStringLiteral("RFN"), 30);
        return m_server->Update_ApRefund(number, flag, header(HeaderLayout::Payment, h),
                                         lines(LineLayout::Payment, ls, h), 0);
    }
    QString deposit(QString& number, int flag, double amount) {
        return m_server->Update_apPrePayment(
            number, flag, header(HeaderLayout::VendorDeposit, vendorHeader("PRE", amount)));
    }

    // A payment K0041 (I1 30, I2 20), a refund R00012 (debit memo D1 30) and a deposit P00007
    // of 500.00 on order POA applied 100.00 to I3, all stored through the operations.
    void stage() {
        setSource(db(), QStringLiteral("no_appayment"), QStringLiteral("K"), 41, 4);
        setSource(db(), QStringLiteral("no_aprefund"), QStringLiteral("R"), 12, 5);
        setSource(db(), QStringLiteral("no_apprepayment"), QStringLiteral("P"), 7, 5);
        // I4 takes part in none of the staged documents, so runOp and newDocument find its full
        // 100 open.
        for (const char* inv : {"I1", "I2", "I3", "I4"})
            insertPurchaseInvoice(db(), QString::fromLatin1(inv), 100);
        insertPurchaseInvoice(db(), QStringLiteral("D1"), -100, QStringLiteral("D/M"));
        insertPurchaseOrder(db(), QStringLiteral("POA"));
        db().execute(QStringLiteral("INSERT INTO glacct (uid, nextno) VALUES ('BK1', '000123')"));
        // Each call gets kAutoNo and hands back the number drawn through the reference, so the
        // variable must be reset before the next one.
        QString number = Posting::kAutoNo;
        QCOMPARE(payment(number, 1, {{"I1", 30}, {"I2", 20}}), QString());
        QCOMPARE(number, kPayment);
        number = Posting::kAutoNo;
        QCOMPARE(refund(number, 1, {{"D1", 30}}), QString());
        QCOMPARE(number, kRefund);
        number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, 500), QString());
        QCOMPARE(number, kDeposit);
        QCOMPARE(m_server->Update_apPrepaymentApply(
                     kDeposit, 1, lines(LineLayout::Application, {{"I3", 100}}), "POA", 0),
                 QString());
    }

    // An empty answer is success, and each case acts on what stage stored. Lines give the new
    // amount, the discount, the stored key and the old amount: the payment drops I1 from 30 to 25
    // under key K004100001 and adds 5 on I4 without a key. The return after the switch also reads
    // as success, so a new Op needs its own case.
    QString runOp(Op op) {
        QString number = numberOf(op);
        switch (op) {
            case Op::Payment:
                return payment(number, 2, {{"I1", 25, 0, kPayment + "00001", 30}, {"I4", 5}});
            case Op::PaymentVoid:
                return m_server->Update_ApPaymentVoid(number, "void", "ANN");
            case Op::Refund:
                return refund(number, 2, {{"D1", 20, 0, kRefund + "00001", 30}});
            case Op::RefundVoid:
                return m_server->Update_ApRefundVoid(number, "void", "ANN");
            case Op::Deposit:
                return deposit(number, 2, 600);
            case Op::DepositVoid:
                return m_server->Update_apPrepaymentVoid(number, "void", "ANN");
            case Op::Apply:
                return m_server->Update_apPrepaymentApply(
                    number, 2,
                    lines(LineLayout::Application, {{"I3", 60, 0, kDeposit + "00001", 100}}), "POA",
                    1);
            case Op::ApplyVoid:
                return m_server->Update_apPrepaymentApplyVoid(number, {}, "ANN");
        }
        return {};
    }

    // Kept out of the slots, so QTest does not run it as a test; the _data slots call it to fill
    // their own tables.
    static void everyOperation() {
        QTest::addColumn<Op>("op");
        QTest::newRow("payment") << Op::Payment;
        QTest::newRow("payment void") << Op::PaymentVoid;
        QTest::newRow("refund") << Op::Refund;
        QTest::newRow("refund void") << Op::RefundVoid;
        QTest::newRow("deposit") << Op::Deposit;
        QTest::newRow("deposit void") << Op::DepositVoid;
        QTest::newRow("application") << Op::Apply;
        QTest::newRow("application void") << Op::ApplyVoid;
    }
    static void numberedOperations() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("caption");
        QTest::newRow("payment") << Op::Payment << "no_appayment"
                                 << "Pay. Register No.";
        QTest::newRow("refund") << Op::Refund << "no_aprefund"
                                << "Refund Register No.";
        QTest::newRow("deposit") << Op::Deposit << "no_apprepayment"
                                 << "Pay. Register No.";
    }
    QString newDocument(Op op, QString& number) {
        if (op == Op::Payment)
            return payment(number, 1, {{"I4", 5}});
        if (op == Op::Refund)
            return refund(number, 1, {{"D1", 5}});
        return deposit(number, 1, 80);
    }

private slots:
    void init() {
        openDatabaseAndServer();
        stage();
    }
    void cleanup() { closeAll(); }

    // An edit or void while another workstation holds the document's lock is refused with the
    // holder's text; the lock is released last, so the refusal shows that everything the
    // operation wrote before was rolled back.
    void foreignLockRefuses_data() { everyOperation(); }
    void foreignLockRefuses() {
        QFETCH(Op, op);
        // The lock goes under appay for every Op, refunds and deposits included. It is taken
        // before the snapshot, so the comparison also shows that the refusal leaves BOB's lock in
        // place.
        holdLock(db(), QStringLiteral("appay"), numberOf(op), QStringLiteral("PC2"),
                 QStringLiteral("BOB"));
        const QStringList before = snapshot();
        const QString answer = runOp(op);
        QVERIFY2(answer.contains(QStringLiteral(": '") + numberOf(op) +
                                 QStringLiteral("' is being used in the ")) &&
                     answer.endsWith(QLatin1String("by User 'BOB' on Machine : 'PC2'")),
                 qPrintable(answer));
        QCOMPARE(snapshot(), before);
    }

    void successLeavesNoLock_data() { everyOperation(); }
    void successLeavesNoLock() {
        QFETCH(Op, op);
        // PC1 and ANN are the operation's own holder here: this lock does not refuse it, and
        // success removes the lock.
        holdLock(db(), QStringLiteral("appay"), numberOf(op), QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        // The customer side's lock of the same number is not this document's.
        holdLock(db(), QStringLiteral("arpay"), numberOf(op), QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        QCOMPARE(runOp(op), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable"), QStringLiteral("tablename = 'arpay'")),
                 1);
    }

    void typedNumberThatExists_data() { numberedOperations(); }
    void typedNumberThatExists() {
        QFETCH(Op, op);
        QFETCH(QString, caption);
        const QStringList before = snapshot();
        QString number = numberOf(op);
        const QString answer = newDocument(op, number);
        QVERIFY2(answer.startsWith(QLatin1String("Error :")) &&
                     answer.contains(QLatin1String(" (Duplicate Entry) ")) &&
                     answer.contains(QStringLiteral("change 'Next No.' in the ") + caption),
                 qPrintable(answer));
        QCOMPARE(snapshot(), before);
    }

    void unsetNumberSource_data() { numberedOperations(); }
    void unsetNumberSource() {
        QFETCH(Op, op);
        QFETCH(QString, source);
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = ?"), {source});
        const QStringList before = snapshot();
        QString number = Posting::kAutoNo;
        QCOMPARE(newDocument(op, number), QStringLiteral("Error : Number source ") + source +
                                              QStringLiteral(" is not set up ! Update canceled !"));
        // A refused call hands kAutoNo back untouched, so the caller can send it again.
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(TestVendorCash)
#include "tst_vendorcash.moc"
