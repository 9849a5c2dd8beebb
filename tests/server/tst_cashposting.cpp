/*
 * Runs the eight cash operations (payment, refund, deposit and application, each with its void)
 * through the server, and calls the posting helpers directly with tables of values. Most operation
 * tests follow one path: stage() stores a document of each kind, a lock, mark or deletion sets the
 * scene, snapshot() records the tables, runOp() edits or voids, and the answer and a second
 * snapshot are compared. An empty answer means success. The document numbers and line keys are
 * written out as constants, so they hold only while stage() sets the number sources to match.
 */
#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "server/CashPosting.h"
#include "server/Posting.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {

// These three numbers are what the sources in stage() hand out first: no prefix and 501, F with 1
// in three digits, P with 7 in five digits. Change a source and the constant and the line keys in
// runOp() must follow.
const QString kPayment = QStringLiteral("501");
const QString kRefund = QStringLiteral("F001");
const QString kDeposit = QStringLiteral("P00007");
const QString kCard = QStringLiteral("4111222233334444");
// The first four and last four characters of kCard around a fixed xxxx.
const QString kMasked = QStringLiteral("4111xxxx4444");

// The register number each operation works on and the lock caption it releases with.
QString numberOf(Op op) {
    return registerOf(op, kPayment, kRefund, kDeposit);
}

}  // namespace

// Makes Op known to Qt's meta-type system, which addColumn<Op> and QFETCH go through.
Q_DECLARE_METATYPE(Op)

class TestCashPosting : public QObject, private ServerFixture {
    Q_OBJECT

    // Every row of the tables a cash posting may touch, as text.
    QStringList snapshot() {
        // The list includes the number sources, the locks and the void archives, so a comparison
        // also catches a number drawn, a lock released or an archive row left by a refused
        // operation. A table missing from the list is not watched.
        return allRows(db(),
                       {"arpayheader", "arpay", "apcheck", "soinv", "so", "no_setup", "locktable",
                        "arpayheadervoid", "arpayvoid", "apcheckvoid", "glacct"});
    }

    // A payment 501 (I1 30, I2 20), a refund F001 (credit C1 30) and a deposit P00007 of
    // 500.00 on order SOA applied 100.00 to I3, all stored through the operations.
    void stage(const Header& h = {}) {
        // Prefix, next number and width of each source. They must be set before the first posting,
        // which draws from them.
        setSource(db(), QStringLiteral("no_payment"), QString(), 501, 0);
        setSource(db(), QStringLiteral("no_refund"), QStringLiteral("F"), 1, 3);
        setSource(db(), QStringLiteral("no_prepayment"), QStringLiteral("P"), 7, 5);
        for (const char* inv : {"I1", "I2", "I3", "I4"})
            insertInvoice(db(), QString::fromLatin1(inv), 100);
        // A credit has a negative balance, and a refund moves it up toward zero: the 30 refunded
        // below takes it from -100 to -70.
        insertInvoice(db(), QStringLiteral("C1"), -100, QStringLiteral("C/M"));
        insertOrder(db(), QStringLiteral("SOA"));
        // The bank account that the refund is paid from, with its next check number.
        db().execute(QStringLiteral("INSERT INTO glacct (uid, nextno) VALUES ('B1', '000123')"));
        QString number = Posting::kAutoNo;
        QCOMPARE(
            m_server->Update_Payment(number, 1, header(HeaderLayout::Payment, h),
                                     lines(LineLayout::Payment, {{"I1", 30}, {"I2", 20}}, h), 0),
            QString());
        // Copies h, so a pay type and card number given by the test reach the refund and the
        // deposit as well as the payment.
        Header r = h;
        r.type = QStringLiteral("RFN");
        r.bankid = QStringLiteral("B1");
        // Set back before each new document, because the variable may hold the number just drawn.
        number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_Refund(number, 1, header(HeaderLayout::Refund, r),
                                         lines(LineLayout::Payment, {{"C1", 30}}, r), 0),
                 QString());
        Header d = h;
        d.type = QStringLiteral("PRE");
        d.amount = 500;
        d.sono = QStringLiteral("SOA");
        number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_PrePayment(number, 1, header(HeaderLayout::Deposit, d)),
                 QString());
        // Comes last because it posts against kDeposit, which exists only once the deposit above
        // has drawn P00007.
        QCOMPARE(m_server->Update_PrepaymentApply(kDeposit, 1,
                                                  lines(LineLayout::Application, {{"I3", 100}}, h),
                                                  QStringLiteral("SOA"), 0),
                 QString());
    }

    // An edit (or void) of the staged document; `invoice` names the invoice of the changed
    // line the edit adds.
    QString runOp(Op op, const QString& invoice = QStringLiteral("I4"), const Header& h = {}) {
        // Returns the server's answer. I4, the default, is an invoice stage() creates and puts no
        // line on, so the plain call is meant to succeed; a name that does not exist makes the
        // edits fail.
        switch (op) {
            case Op::Payment: {
                QString n = kPayment;
                return m_server->Update_Payment(
                    n, 2, header(HeaderLayout::Payment, h),
                    lines(LineLayout::Payment, {{"I1", 35, 0, "50100001", 30}, {invoice, 5}}, h),
                    2);
            }
            case Op::Refund: {
                Header r = h;
                r.type = QStringLiteral("RFN");
                r.bankid = QStringLiteral("B1");
                QString n = kRefund;
                // I4 is no credit, so the default is turned into C1 here. Any other name goes
                // through unchanged, which lets a test name a missing credit.
                const QString credit =
                    invoice == QLatin1String("I4") ? QStringLiteral("C1") : invoice;
                return m_server->Update_Refund(
                    n, 2, header(HeaderLayout::Refund, r),
                    lines(LineLayout::Payment, {{"C1", 40, 0, "F00100001", 30}, {credit, 5}}, r),
                    1);
            }
            case Op::Deposit: {
                Header d = h;
                d.type = QStringLiteral("PRE");
                d.amount = 600;
                // A deposit has no invoice lines, so the argument names the order instead, with
                // SOA for the default. The two org fields repeat what stage() stored: order SOA
                // and 500.
                d.sono = invoice == QLatin1String("I4") ? QStringLiteral("SOA") : invoice;
                d.orgsono = QStringLiteral("SOA");
                d.orgamount = 500;
                QString n = kDeposit;
                return m_server->Update_PrePayment(n, 2, header(HeaderLayout::Deposit, d));
            }
            case Op::Apply:
                // Lowers the stored application on I3 from 100 to 60 and adds 5 on the given
                // invoice, 65 in all out of a deposit of 500.
                return m_server->Update_PrepaymentApply(
                    kDeposit, 2,
                    lines(LineLayout::Application,
                          {{"I3", 60, 0, "P0000700001", 100}, {invoice, 5}}, h),
                    QStringLiteral("SOA"), 1);
            // The voids use neither invoice nor h. A test that wants one to fail has to change the
            // stored data first.
            case Op::PaymentVoid:
                return m_server->Update_PaymentVoid(kPayment, QStringLiteral("m"), {});
            case Op::RefundVoid:
                return m_server->Update_RefundVoid(kRefund, QStringLiteral("m"), {});
            case Op::DepositVoid:
                return m_server->Update_PrepaymentVoid(kDeposit, QStringLiteral("m"), {});
            case Op::ApplyVoid:
                return m_server->Update_PrepaymentApplyVoid(kDeposit, QStringLiteral("m"), {});
        }
        return {};
    }

    // Shared by the data slots that run over all operations. A new Op needs a row here and a case
    // in runOp() to be covered by them.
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

    // The customer payment setup, built once and used by the tests that call moveInvoice()
    // directly. Its "Invoice No : " caption is the start of the refusal text expected there.
    static const CashPosting::Kind& kind() {
        static const CashPosting::Kind k{
            CashPosting::headerSetup(QStringLiteral("arpayheader"), QStringLiteral("PAY"),
                                     QStringLiteral("no_payment"),
                                     QStringLiteral("Pay. Register No."), QStringLiteral("arpay"),
                                     QStringLiteral("Pay. Register No."),
                                     QStringLiteral("Customer Payment Entry"), true, false),
            QStringLiteral("arpay"),
            QStringLiteral("PAY"),
            QStringLiteral("soinv"),
            QStringLiteral("Invoice No : "),
            QStringLiteral("arpayheadervoid"),
            QStringLiteral("arpayvoid"),
            CashPosting::Cleared::BankDeposit};
        return k;
    }

private slots:
    // Runs before every data row, so each row stages from the start and gets the same document
    // numbers.
    void init() { openDatabaseAndServer(); }
    void cleanup() { closeAll(); }

    // A refusal late in the posting (a missing invoice, credit or order after rows were
    // written) leaves documents, invoices, orders, number sources and the caller's lock as
    // they were.
    void failureChangesNothing_data() { everyOperation(); }
    void failureChangesNothing() {
        QFETCH(Op, op);
        stage();
        // Voids take no invoice name, so they need another way to meet a missing one.
        const bool isVoid = op == Op::PaymentVoid || op == Op::RefundVoid ||
                            op == Op::DepositVoid || op == Op::ApplyVoid;
        if (isVoid) {
            // The void meets an invoice that is gone after it changed the others.
            const QString gone = op == Op::PaymentVoid  ? QStringLiteral("I2")
                                 : op == Op::RefundVoid ? QStringLiteral("C1")
                                                        : QStringLiteral("I3");
            db().execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {gone});
        }
        // PC1 and ANN stand for the caller itself, so this lock does not block the operation. It
        // has to be there still after the refusal.
        holdLock(db(), QStringLiteral("arpay"), numberOf(op), QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        // Taken after the deletion and the lock, so that the only changes it can show are those of
        // the operation.
        const QStringList before = snapshot();
        const QString answer = runOp(op, QStringLiteral("GONE"));
        // The edits answer with the missing name GONE; a void answers with the caption of the
        // invoice it could not find.
        QVERIFY2(answer.contains(QLatin1String("GONE")) ||
                     answer.startsWith(QLatin1String("Invoice No : ")),
                 qPrintable(answer));
        QCOMPARE(snapshot(), before);
        // New documents too: a failed "Auto No." posting draws no number.
        QString number = Posting::kAutoNo;
        // I4 is good and GONE is not, so the refusal comes with one valid line in the document.
        // The snapshot includes no_setup, which shows whether the source has moved.
        if (op == Op::Payment) {
            QVERIFY(!m_server
                         ->Update_Payment(number, 1, header(HeaderLayout::Payment, {}),
                                          lines(LineLayout::Payment, {{"I4", 5}, {"GONE", 5}}), 0)
                         .isEmpty());
            QCOMPARE(snapshot(), before);
        }
    }

    // An edit gives back what the stored line applied, whatever the form sends as its original
    // amount and discount (here 10.00 and 2.00 where the stored lines hold 30.00 and 100.00).
    void editReversesTheStoredLine_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<double>("open");
        // I1 stands at 100 - 30 = 70. The edit gives back 30 and applies 33 + 2 = 35, which leaves
        // 65. Trusting the form's 10 + 2 would leave 47.
        QTest::newRow("payment: 30 to 35") << Op::Payment << "I1" << 65.0;
        // C1 stands at -100 + 30 = -70. Taking the 30 back gives -100, and refunding 40 leaves
        // -60; the form's figures would give -42.
        QTest::newRow("refund: 30 to 40") << Op::Refund << "C1" << -60.0;
        // I3 stands at 0 after 100 was applied. Giving back 100 and applying 60 leaves 40; the
        // form's 10 would give -50.
        QTest::newRow("application: 100 to 60") << Op::Apply << "I3" << 40.0;
    }
    void editReversesTheStoredLine() {
        QFETCH(Op, op);
        QFETCH(QString, invoice);
        QFETCH(double, open);
        stage();
        QString answer;
        if (op == Op::Payment) {
            // In the line below, 33 and 2 are the new amount and discount, 50100001 is the stored
            // line, and 10 and 2 are the originals that the form claims.
            QString n = kPayment;
            answer = m_server->Update_Payment(
                n, 2, header(HeaderLayout::Payment, {}),
                lines(LineLayout::Payment, {{"I1", 33, 2, "50100001", 10, 2}}), 2);
        } else if (op == Op::Refund) {
            Header r;
            r.type = QStringLiteral("RFN");
            r.bankid = QStringLiteral("B1");
            QString n = kRefund;
            answer = m_server->Update_Refund(
                n, 2, header(HeaderLayout::Refund, r),
                lines(LineLayout::Payment, {{"C1", 40, 0, "F00100001", 10, 2}}, r), 1);
        } else {
            // The claimed original is 10 with no discount, against 100 in the stored line.
            answer = m_server->Update_PrepaymentApply(
                kDeposit, 2, lines(LineLayout::Application, {{"I3", 60, 0, "P0000700001", 10}}),
                QStringLiteral("SOA"), 1);
        }
        QCOMPARE(answer, QString());
        QCOMPARE(balance(db(), invoice), m(open));
    }

    // An edit or void while another workstation holds the document's lock is refused with
    // the holder's text and changes nothing.
    void foreignLockRefuses_data() { everyOperation(); }
    void foreignLockRefuses() {
        QFETCH(Op, op);
        stage();
        // Another machine and user on the same register number; the caller is PC1 and ANN in the
        // other tests.
        holdLock(db(), QStringLiteral("arpay"), numberOf(op), QStringLiteral("PC2"),
                 QStringLiteral("BOB"));
        const QStringList before = snapshot();
        const QString answer = runOp(op);
        // The caption before the number and the screen name in the middle differ between
        // operations, so just the number and the holder are compared.
        QVERIFY2(answer.contains(QStringLiteral(": '") + numberOf(op) +
                                 QStringLiteral("' is being used in the ")) &&
                     answer.endsWith(QLatin1String("by User 'BOB' on Machine : 'PC2'")),
                 qPrintable(answer));
        QCOMPARE(snapshot(), before);
    }

    void successLeavesNoLock_data() { everyOperation(); }
    void successLeavesNoLock() {
        QFETCH(Op, op);
        stage();
        // The caller's own lock must not refuse the operation, and a successful operation has to
        // release it.
        holdLock(db(), QStringLiteral("arpay"), numberOf(op), QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        QCOMPARE(runOp(op), QString());
        // Counts the whole table, so a lock the operation took for itself and left behind would
        // fail here as well.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void typedNumberThatExists_data() {
        QTest::addColumn<Op>("op");
        // The deposit is expected to use the payment's caption, while the refund has its own.
        QTest::addColumn<QString>("caption");
        QTest::newRow("payment") << Op::Payment << "Pay. Register No.";
        QTest::newRow("refund") << Op::Refund << "Refund Register No.";
        QTest::newRow("deposit") << Op::Deposit << "Pay. Register No.";
    }
    void typedNumberThatExists() {
        QFETCH(Op, op);
        QFETCH(QString, caption);
        stage();
        const QStringList before = snapshot();
        // An existing number is sent with mode 1, a new document, so it collides with the staged
        // one. I4 and C1 are stored, so the lines name nothing missing.
        QString number = numberOf(op);
        Header h;
        QString answer;
        if (op == Op::Payment) {
            answer = m_server->Update_Payment(number, 1, header(HeaderLayout::Payment, h),
                                              lines(LineLayout::Payment, {{"I4", 5}}), 0);
        } else if (op == Op::Refund) {
            h.type = QStringLiteral("RFN");
            answer = m_server->Update_Refund(number, 1, header(HeaderLayout::Refund, h),
                                             lines(LineLayout::Payment, {{"C1", 5}}), 0);
        } else {
            h.type = QStringLiteral("PRE");
            answer = m_server->Update_PrePayment(number, 1, header(HeaderLayout::Deposit, h));
        }
        QVERIFY2(answer.startsWith(QLatin1String("Error :")) &&
                     answer.contains(QLatin1String(" (Duplicate Entry) ")) &&
                     answer.contains(QStringLiteral("change 'Next No.' in the ") + caption +
                                     QStringLiteral(" Setup Screen. If you typed in the ") +
                                     caption + QStringLiteral(" field then change the ") + caption +
                                     QStringLiteral(" then try again.")),
                 qPrintable(answer));
        // The invoices are part of the snapshot, so the refused lines must not have moved a
        // balance either.
        QCOMPARE(snapshot(), before);
    }

    void unsetNumberSource_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("source");
        QTest::newRow("payment") << Op::Payment << "no_payment";
        QTest::newRow("refund") << Op::Refund << "no_refund";
        QTest::newRow("deposit") << Op::Deposit << "no_prepayment";
    }
    void unsetNumberSource() {
        QFETCH(Op, op);
        QFETCH(QString, source);
        stage();
        // Deleted after stage(), which needs all three sources for its own documents.
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = ?"), {source});
        const QStringList before = snapshot();
        QString number = Posting::kAutoNo;
        Header h;
        QString answer;
        if (op == Op::Payment) {
            answer = m_server->Update_Payment(number, 1, header(HeaderLayout::Payment, h),
                                              lines(LineLayout::Payment, {{"I4", 5}}), 0);
        } else if (op == Op::Refund) {
            answer = m_server->Update_Refund(number, 1, header(HeaderLayout::Refund, h),
                                             lines(LineLayout::Payment, {{"C1", 5}}), 0);
        } else {
            answer = m_server->Update_PrePayment(number, 1, header(HeaderLayout::Deposit, h));
        }
        // The answer has to name the source that is missing, not the caption of the screen.
        QCOMPARE(answer, QStringLiteral("Error : Number source ") + source +
                             QStringLiteral(" is not set up ! Update canceled !"));
        // The caller's variable must still ask for an automatic number, so the same call can be
        // made again once the source is set up.
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(snapshot(), before);
    }

    // A card number is stored masked in headers, lines and archives, whatever was sent.
    void cardNumbersAreMasked_data() { everyOperation(); }
    void cardNumbersAreMasked() {
        QFETCH(Op, op);
        Header h;
        // The pay type matters: maskedCard() leaves the number of a check as it is.
        h.payType = QStringLiteral("CREDIT CARD");
        h.cardno = kCard;
        // The documents are staged with the card too, so the voids have card numbers to carry into
        // the archive tables.
        stage(h);
        QCOMPARE(runOp(op, QStringLiteral("I4"), h), QString());
        // Gathers every row of the six tables that have a card number, not just the rows of the
        // document under test.
        QStringList seen;
        for (const char* t :
             {"arpayheader", "arpay", "apcheck", "arpayheadervoid", "arpayvoid", "apcheckvoid"})
            for (Recordset r =
                     db().query(QStringLiteral("SELECT cardno FROM ") + QString::fromLatin1(t));
                 !r.eof(); r.moveNext())
                seen << r.text(u"cardno");
        // Without this, the loop below would pass when no row was found at all.
        QVERIFY(!seen.isEmpty());
        for (const QString& c : seen)
            QCOMPARE(c, kMasked);
    }

    void bankClearedDocuments_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("answer");
        // Money received is refused through its bank deposit D9; a refund is paid by check and is
        // refused through the bank reconciliation BR9. The last word depends on whether the call
        // edits or voids.
        const QString deposited = QStringLiteral(
            "This transaction has been deposited to a bank already! Bank Deposit. REF # : D9 , "
            "This transaction cannot be ");
        const QString reconciled = QStringLiteral(
            "This transaction has been reconciled already! Bank Rec. REF # : BR9 , This "
            "transaction cannot be ");
        QTest::newRow("payment edit") << Op::Payment << deposited + "edited!";
        QTest::newRow("payment void") << Op::PaymentVoid << deposited + "voided!";
        QTest::newRow("deposit edit") << Op::Deposit << deposited + "edited!";
        QTest::newRow("deposit void") << Op::DepositVoid << deposited + "voided!";
        QTest::newRow("refund edit") << Op::Refund << reconciled + "edited!";
        QTest::newRow("refund void") << Op::RefundVoid << reconciled + "voided!";
    }
    void bankClearedDocuments() {
        QFETCH(Op, op);
        QFETCH(QString, answer);
        stage();
        // No WHERE clause: all staged documents get the marks, so one setup serves each row of the
        // table.
        db().execute(QStringLiteral("UPDATE arpayheader SET deposittransnum = 'D9'"));
        db().execute(QStringLiteral("UPDATE apcheck SET bposted = 1, btransnum = 'BR9'"));
        db().execute(
            QStringLiteral("INSERT INTO bankdeposit (transnum, transnumseq, bposted) "
                           "VALUES ('D9', 'D900001', 0)"));
        // Deposited but not reconciled yet: the payment may still change.
        if (op == Op::Payment) {
            // Runs while the bank deposit is still unposted, so the reference D9 on the header
            // alone must not block an edit.
            QString n = kPayment;
            QCOMPARE(m_server->Update_Payment(n, 2, header(HeaderLayout::Payment, {}),
                                              lines(LineLayout::Payment, {}), 2),
                     QString());
        }
        // Posting the bank deposit is what closes the documents in it. The snapshot follows here,
        // because the edit above may have changed rows.
        db().execute(QStringLiteral("UPDATE bankdeposit SET bposted = 1"));
        const QStringList before = snapshot();
        QCOMPARE(runOp(op), answer);
        QCOMPARE(snapshot(), before);
        // A deposit reconciled by its own mark is refused the same way.
        if (op == Op::DepositVoid) {
            // With the bank deposit row gone, the refusal can come only from the header's own
            // bposted mark. The header still holds D9, which the answer names.
            db().execute(QStringLiteral("DELETE FROM bankdeposit"));
            db().execute(QStringLiteral("UPDATE arpayheader SET bposted = 1"));
            QCOMPARE(runOp(op), answer);
        }
    }

    void nextCheckNumber_data() {
        QTest::addColumn<QString>("nextno");
        // The digits at the start go up by one and keep their width, and any text behind them
        // stays: 007X becomes 008X. Text without a digit at the start, or no text, is returned as
        // it is.
        QTest::addColumn<QString>("moved");
        QTest::newRow("leading zeros") << "000123"
                                       << "000124";
        QTest::newRow("carry into a zero") << "0999"
                                           << "1000";
        // The width is a minimum, so a number made of nines gains a digit.
        QTest::newRow("outgrows the width") << "999"
                                            << "1000";
        QTest::newRow("one digit") << "9"
                                   << "10";
        QTest::newRow("plain") << "500"
                               << "501";
        QTest::newRow("all zeros") << "000"
                                   << "001";
        QTest::newRow("text after the number") << "007X"
                                               << "008X";
        QTest::newRow("no leading digit") << "CHK12"
                                          << "CHK12";
        QTest::newRow("empty") << ""
                               << "";
        // Twenty nines exceed the largest 64-bit integer, about 1.8 times 10 to the 19th, so the
        // carry cannot go through an integer type.
        QTest::newRow("longer than any integer") << "99999999999999999999"
                                                 << "100000000000000000000";
    }
    void nextCheckNumber() {
        QFETCH(QString, nextno);
        QFETCH(QString, moved);
        QCOMPARE(CashPosting::nextCheckNumber(nextno), moved);
    }

    void maskedCard_data() {
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("cardno");
        // Only a credit card number longer than eight characters is masked, and the result has
        // twelve characters whatever the length before.
        QTest::addColumn<QString>("stored");
        QTest::newRow("16 digits") << "CREDIT CARD"
                                   << "4111222233334444"
                                   << "4111xxxx4444";
        // The shortest number that is masked: of 123456789 just the 5 is hidden.
        QTest::newRow("9 characters") << "CREDIT CARD"
                                      << "123456789"
                                      << "1234xxxx6789";
        // With eight characters, the first four and last four are the whole number, so it is
        // stored unchanged.
        QTest::newRow("8 characters") << "CREDIT CARD"
                                      << "12345678"
                                      << "12345678";
        QTest::newRow("a check") << "CHECK"
                                 << "4111222233334444"
                                 << "4111222233334444";
        // Masking twice gives the same text, so an edit that sends the stored value back does not
        // alter it.
        QTest::newRow("masked already") << "CREDIT CARD"
                                        << "4111xxxx4444"
                                        << "4111xxxx4444";
    }
    void maskedCard() {
        QFETCH(QString, payType);
        QFETCH(QString, cardno);
        QFETCH(QString, stored);
        QCOMPARE(CashPosting::maskedCard(payType, cardno), stored);
    }

    void lineKey() {
        // The cash version pads the counter to five digits, and a counter of six digits is kept
        // whole, not cut.
        QCOMPARE(CashPosting::lineKey(QStringLiteral("1042"), 3), QStringLiteral("104200003"));
        QCOMPARE(CashPosting::lineKey(QStringLiteral("P7"), 123456), QStringLiteral("P7123456"));
        // The general version pads to four digits unless a third argument gives another width.
        QCOMPARE(Posting::lineKey(QStringLiteral("SO9"), 0), QStringLiteral("SO90000"));
        QCOMPARE(Posting::lineKey(QStringLiteral("SO9"), 7, 1), QStringLiteral("SO97"));
        // The largest 32-bit counter has to come through complete, even with an empty document
        // number.
        QCOMPARE(Posting::lineKey(QString(), 2147483647), QStringLiteral("2147483647"));
        QCOMPARE(Posting::lineKey(QStringLiteral("Ü"), 42), QStringLiteral("Ü0042"));
        // The minus sign counts toward the width: -5 becomes -005, four characters in all.
        QCOMPARE(Posting::lineKey(QStringLiteral("N"), -5), QStringLiteral("N-005"));
    }

    void lastCounter() {
        // The keys are stored out of order, so neither the last row (3) nor the number of rows (3)
        // can pass for the highest counter, 7.
        for (const char* key : {"P0000700001", "P0000700007", "P0000700003"})
            db().execute(QStringLiteral("INSERT INTO arpay (transnum, transnumseq, type) VALUES "
                                        "('P00007', ?, 'P/A')"),
                         {QString::fromLatin1(key)});
        QCOMPARE(
            CashPosting::lastCounter(db(), QStringLiteral("arpay"), QStringLiteral("P00007"), 0),
            7);
        // The caller's counter wins when it is above the stored one, so the result is the larger
        // of the two.
        QCOMPARE(
            CashPosting::lastCounter(db(), QStringLiteral("arpay"), QStringLiteral("P00007"), 9),
            9);
        // A document without lines gives back the counter passed in.
        QCOMPARE(
            CashPosting::lastCounter(db(), QStringLiteral("arpay"), QStringLiteral("P00008"), 0),
            0);
    }

    void moveInvoice_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("change");
        // True uses Rounding::NearZero, which stores a remainder smaller than 0.01 in either
        // direction as 0; false uses AsComputed, which keeps it.
        QTest::addColumn<bool>("nearZero");
        QTest::addColumn<double>("stored");
        // The pay flag follows the stored balance: 3 when it is exactly 0, otherwise 0.
        QTest::addColumn<int>("flag");
        QTest::newRow("paid in full") << 100.0 << -100.0 << true << 0.0 << 3;
        // 50 - 49.996 leaves 0.004, below the limit, so the invoice counts as paid.
        QTest::newRow("0.004 left") << 50.0 << -49.996 << true << 0.0 << 3;
        QTest::newRow("-0.009 left") << 10.0 << -10.009 << true << 0.0 << 3;
        // The limit itself is not near zero: a full cent stays open, and so does the -0.01 in the
        // next row.
        QTest::newRow("0.01 left") << 50.0 << -49.99 << true << 0.01 << 0;
        QTest::newRow("-0.01 left") << 50.0 << -50.01 << true << -0.01 << 0;
        // The same 0.004 as above, but kept as it is, so the flag stays 0.
        QTest::newRow("void leaves 0.004") << 0.0 << 0.004 << false << 0.004 << 0;
        QTest::newRow("void to exactly 0") << -10.0 << 10.0 << false << 0.0 << 3;
        QTest::newRow("credit partly refunded") << -40.0 << 25.0 << true << -15.0 << 0;
    }
    void moveInvoice() {
        QFETCH(double, balance);
        QFETCH(double, change);
        QFETCH(bool, nearZero);
        QFETCH(double, stored);
        QFETCH(int, flag);
        insertInvoice(db(), QStringLiteral("I1"), balance);
        // The change is added to the balance, so a payment passes a negative amount and a void a
        // positive one.
        const CashPosting::Invoice inv = CashPosting::moveInvoice(
            db(), kind(), QStringLiteral("I1"), m(change),
            nearZero ? CashPosting::Rounding::NearZero : CashPosting::Rounding::AsComputed);
        QCOMPARE(inv.before, m(balance));
        QCOMPARE(inv.after, m(stored));
        // Reads the row back, because the returned value alone would not prove that it was stored.
        // The cash:: prefix is needed since the local balance hides the function of that name.
        QCOMPARE(cash::balance(db(), QStringLiteral("I1")), m(stored));
        QCOMPARE(payflag(db(), QStringLiteral("I1")), flag);
    }

    void moveInvoiceRefusesAMissingInvoice() {
        // QFAIL is reached only if the call returns normally. Any exception other than a Refusal
        // is not caught here and fails the test as well.
        try {
            CashPosting::moveInvoice(db(), kind(), QStringLiteral("NONE"), m(1),
                                     CashPosting::Rounding::NearZero);
            QFAIL("no refusal");
        } catch (const Posting::Refusal& r) {
            QCOMPARE(
                r.message(),
                QStringLiteral("Invoice No : NONE not found! Check this invoice then try again!"));
        }
    }

    void useCheckNumber_data() {
        QTest::addColumn<QString>("nextno");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("after");
        // The source moves on only when the check used is the one it would hand out next; a number
        // typed by hand, as in the next row, leaves it alone.
        QTest::newRow("on the next number") << "000123"
                                            << "000123"
                                            << "000124";
        QTest::newRow("another number") << "000123"
                                        << "500"
                                        << "000123";
        // Equal numbers advance by the rule of nextCheckNumber(), so 999 grows to 1000.
        QTest::newRow("outgrows") << "999"
                                  << "999"
                                  << "1000";
        // An empty check equals an empty source, yet there is no number to advance, so it stays
        // empty.
        QTest::newRow("never set up") << ""
                                      << ""
                                      << "";
    }
    void useCheckNumber() {
        QFETCH(QString, nextno);
        QFETCH(QString, check);
        QFETCH(QString, after);
        db().execute(QStringLiteral("INSERT INTO glacct (uid, nextno) VALUES ('B1', ?)"), {nextno});
        CashPosting::useCheckNumber(db(), QStringLiteral("B1"), check);
        // An account that does not exist must neither raise an error nor move the number of B1,
        // which is read afterwards.
        CashPosting::useCheckNumber(db(), QStringLiteral("NOBANK"), check);
        QCOMPARE(
            row(db(), QStringLiteral("glacct"), QStringLiteral("uid = 'B1'"), {}).text(u"nextno"),
            after);
    }

    void recordLayouts() {
        const Recordset deposit =
            CashPosting::paymentHeaderRecord(CashPosting::HeaderLayout::Deposit);
        for (const char* f : {"custno", "PAYTYPE", "paymentdate", "sono", "orgsono", "orgamount"})
            QVERIFY2(deposit.hasField(QString::fromLatin1(f)), f);
        QVERIFY(!deposit.hasField(u"bankid"));
        const Recordset refund =
            CashPosting::paymentHeaderRecord(CashPosting::HeaderLayout::Refund);
        // Pins the position as well as the name, so a field inserted before bankid in the refund
        // layout fails here.
        QCOMPARE(refund.field(3).name, QStringLiteral("bankid"));
        const Recordset pay = CashPosting::paymentLineRecord(CashPosting::LineLayout::Payment);
        // The two line layouts differ in the field for the original: a payment line has
        // orgtransnumseq, an application line orgtransnum, and neither has the other's.
        QVERIFY(pay.hasField(u"orgtransnumseq") && pay.hasField(u"orgdc"));
        QVERIFY(!pay.hasField(u"orgtransnum"));
        const Recordset app = CashPosting::paymentLineRecord(CashPosting::LineLayout::Application);
        QVERIFY(app.hasField(u"orgtransnum") && !app.hasField(u"orgtransnumseq"));
        // The type matters as much as the name: amounts travel as currency, not as floating point.
        QCOMPARE(app.fields().value(app.fieldIndex(u"amount")).type, FieldType::Currency);
    }
};

QTEST_GUILESS_MAIN(TestCashPosting)
#include "tst_cashposting.moc"
