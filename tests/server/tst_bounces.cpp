/*
 * Checks what happens when the check behind a payment or deposit bounces: recording the bounce,
 * editing it and voiding it. A test posts the payment or deposit through the server, bounces it
 * and reads the tables back. A bounce gives the paid amounts back to the invoices, writes mirror
 * lines of type NSF and, if there is a fee, a receivable under the bounce's own number; a void
 * reverses this. Empty text from the server means success, and a refused call must leave balances
 * and registers as they were.
 */
#include <QTest>

#include "CheckFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
const QString kA = QStringLiteral("IA");
const QString kB = QStringLiteral("IB");
const QString kOrder = QStringLiteral("SOA");
// This number and the two below are the first ones handed out by the sources set in init. A new
// start, prefix or width there must be matched here.
const QString kPayment = QStringLiteral("501");
const QString kDeposit = QStringLiteral("P00007");
const QString kBounceNo = QStringLiteral("B001");
// Answers both an edit that sets the fee to 0 and a void of the bounce, once part of the fee has
// been paid.
const QString kPaidFee = QStringLiteral(
    "Payment history found for the bounce fee! You need to void the payment for the bounce fee "
    "to remove the bounce fee!");

// B001 is fixed in the text, so this fits only a test whose bounce is its first one.
QString bounced(const QString& check, bool voiding) {
    return QStringLiteral("Error : Register No. ") + check +
           QStringLiteral(" has been bounced ! Void the Bounce Register No. : B001 first ! ") +
           (voiding ? QStringLiteral("Void canceled !") : QStringLiteral("Update canceled !"));
}
}  // namespace

// In the posting helpers, flag is 1 for a new document and 2 for an edit. For a new one, number
// goes in as kAutoNo and comes back as the number assigned. A QCOMPARE that fails inside a helper
// returns from that helper only: the test is marked as failed, but its following lines still run.
class TestBounces : public QObject, private ServerFixture {
    Q_OBJECT

    QString pay(QString& number, int flag, const QList<Line>& ls, double amount = 100) {
        Header h;
        h.amount = amount;
        return m_server->Update_Payment(number, flag, header(HeaderLayout::Payment, h),
                                        lines(LineLayout::Payment, ls, h), 0);
    }
    // The example payment: 60.00 on A (60.00 open), 38.00 + 2.00 on B (40.00 open).
    void examplePayment() {
        // Both invoices are paid in full, so they stand at 0 before a bounce.
        insertInvoice(db(), kA, 60);
        insertInvoice(db(), kB, 40);
        QString number = Posting::kAutoNo;
        QCOMPARE(pay(number, 1, {{kA, 60}, {kB, 38, 2}}), QString());
        QCOMPARE(number, kPayment);
    }
    QString deposit(QString& number, int flag, double amount) {
        Header h;
        h.type = QStringLiteral("PRE");
        h.amount = amount;
        h.sono = kOrder;
        // A new deposit has no earlier state, so orgsono is empty and orgamount is 0. An edit
        // fills both from the values it sends.
        h.orgsono = flag == 1 ? QString() : kOrder;
        h.orgamount = flag == 1 ? 0 : amount;
        return m_server->Update_PrePayment(number, flag, header(HeaderLayout::Deposit, h));
    }
    void depositOf500() {
        insertOrder(db(), kOrder);
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, 500), QString());
        QCOMPARE(number, kDeposit);
    }
    QString apply(int flag, const QList<Line>& ls) {
        // Uses the fixed deposit and order numbers, so depositOf500 must have run first.
        return m_server->Update_PrepaymentApply(kDeposit, flag, lines(LineLayout::Application, ls),
                                                kOrder, 0);
    }
    QString bounce(QString& number, int flag, const Bounce& b) {
        return m_server->Update_Bounce(number, flag, bounceHeader(b), b.check, b.fee);
    }
    // Folds two checks into one answer: the refusal text if there is one, empty text if the number
    // came out as B001, and otherwise the unexpected number, so that it shows in the failed
    // compare. A second successful bounce in the same test gets B002 and must go through bounce
    // instead.
    QString newBounce(const Bounce& b) {
        QString number = Posting::kAutoNo;
        const QString answer = bounce(number, 1, b);
        if (!answer.isEmpty())
            return answer;
        return number == kBounceNo ? QString() : number;
    }
    // The reason and user given here are the memo and userid that voidPaysTheInvoicesAgain looks
    // for in the archive.
    QString voidBounce(const QString& number = kBounceNo) {
        return m_server->Update_BounceVoid(number, QStringLiteral("made good"),
                                           QStringLiteral("BOB"));
    }
    // What is left on the deposit after its applications. The order keeps its own figure, read by
    // remain, and the deposit tests expect the two to move together.
    Money unapplied() {
        return row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {kDeposit})
            .money(u"unappliedamount");
    }
    Money remain() {
        return row(db(), QStringLiteral("so"), QStringLiteral("invno = ?"), {kOrder})
            .money(u"prepaymentremain");
    }
    // Counts the lines of bounces only; a bounce's header is in arpayheader.
    int mirrors() { return m_tdb->count(QStringLiteral("arpay"), QStringLiteral("type = 'NSF'")); }

private slots:
    void init() {
        openDatabase();
        // The last three values are prefix, next number and width: P, 7 and 5 give P00007, B, 1
        // and 3 give B001, and an empty prefix with width 0 gives plain 501.
        setSource(db(), QStringLiteral("no_payment"), QString(), 501, 0);
        setSource(db(), QStringLiteral("no_prepayment"), QStringLiteral("P"), 7, 5);
        setSource(db(), QStringLiteral("no_bounce"), QStringLiteral("B"), 1, 3);
        startServer();
    }
    void cleanup() { closeAll(); }

    void bounceMirrorsThePaymentsLines() {
        examplePayment();
        QCOMPARE(newBounce({kPayment, 0, 100}), QString());
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_bounce")), QStringLiteral("2"));
        const Recordset hdr =
            row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {kBounceNo});
        QCOMPARE(hdr.text(u"type"), QStringLiteral("NSF"));
        // In a bounce header, sono holds the number of the bounced check and not an order number.
        QCOMPARE(hdr.text(u"sono"), kPayment);
        QCOMPARE(hdr.text(u"glacct"), QStringLiteral("1010"));
        // In a bounce header, unappliedamount holds the fee, which is 0 here; the edit and void
        // tests find 25 and 40 in the same field.
        QCOMPARE(hdr.money(u"unappliedamount"), Money());
        QCOMPARE(hdr.money(u"amount"), m(100));
        QStringList keys;
        for (Recordset r = db().query(QStringLiteral("SELECT * FROM arpay WHERE transnum = ? "
                                                     "ORDER BY transnumseq"),
                                      {kBounceNo});
             !r.eof(); r.moveNext()) {
            // A key is the bounce number followed by a five-digit line index that starts at 0.
            keys << r.text(u"transnumseq");
            QCOMPARE(r.toInt(u"payflag"), 3);
            QCOMPARE(r.text(u"type"), QStringLiteral("NSF"));
            QCOMPARE(r.date(u"paydate"), kBounceDate);
        }
        QCOMPARE(keys, (QStringList{"B00100000", "B00100001"}));
        QCOMPARE(balance(db(), kA), m(60));
        // The invoice gets back 40 and not just 38, so both amounts of its payment line are
        // reversed.
        QCOMPARE(balance(db(), kB), m(40));
        QCOMPARE(payflag(db(), kA), 0);
        QCOMPARE(payflag(db(), kB), 0);
        // The bounced payment keeps its rows.
        QCOMPARE(m_tdb->count(QStringLiteral("arpay"), QStringLiteral("type = 'PAY'")), 2);
        // The receivable for a fee has type B/F, and without a fee none may appear.
        QCOMPARE(m_tdb->count(QStringLiteral("soinv"), QStringLiteral("type = 'B/F'")), 0);
    }

    void reopenedInvoiceIsStoredAsComputed_data() {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("flag");
        // -60 + 60 is exactly 0, so the invoice counts as settled with payflag 3 even though a
        // bounce has just posted to it.
        QTest::newRow("exactly 0 is settled") << -60.0 << 0.0 << 3;
        // -59.996 + 60 = 0.004. The flag goes by an exact 0 without tolerance, and the balance is
        // stored without rounding to cents.
        QTest::newRow("0.004 stays open") << -59.996 << 0.004 << 0;
        QTest::newRow("paid in full reopens") << 0.0 << 60.0 << 0;
    }
    void reopenedInvoiceIsStoredAsComputed() {
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(int, flag);
        insertInvoice(db(), kA, 60);
        QString number = Posting::kAutoNo;
        QCOMPARE(pay(number, 1, {{kA, 60}}, 60), QString());
        // The payment has left the balance at 0. Overwriting it lets the 60 that the bounce gives
        // back land on a chosen figure.
        db().execute(QStringLiteral("UPDATE soinv SET balance = ? WHERE invno = ?"),
                     {mv(before), kA});
        QCOMPARE(newBounce({kPayment}), QString());
        QCOMPARE(balance(db(), kA), m(after));
        QCOMPARE(payflag(db(), kA), flag);
    }

    void paymentWithoutLinesIsRefused() {
        QString number = Posting::kAutoNo;
        // A payment of 100 without lines can be saved, but its bounce then has nothing to mirror.
        QCOMPARE(pay(number, 1, {}), QString());
        QCOMPARE(newBounce({kPayment, 25}),
                 QStringLiteral("Error : Detail Payment records for the selected check not found "
                                "! Update canceled !"));
        // The source still stands at 1, so a refused bounce uses up no number.
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_bounce")), QStringLiteral("1"));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'NSF'")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinv"), QStringLiteral("type = 'B/F'")), 0);
    }

    void missingInvoiceLeavesNothing() {
        examplePayment();
        // Only one of the two invoices goes missing. IA could still be reopened, so its balance
        // staying at 0 shows that the bounce is not carried out in part.
        db().execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {kB});
        QCOMPARE(newBounce({kPayment, 25}),
                 QStringLiteral("Invoice No : IB not found! Check this invoice then try again!"));
        QCOMPARE(balance(db(), kA), Money());
        QCOMPARE(mirrors(), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'NSF'")), 0);
    }

    // Unlike a payment without lines, a deposit without applications can bounce. The full 500
    // leaves both the deposit and the order, no mirror line is written, and the void puts the 500
    // back.
    void depositNeverAppliedIsSetToNothing() {
        depositOf500();
        QCOMPARE(remain(), m(500));
        QCOMPARE(newBounce({kDeposit, 0, 500}), QString());
        QCOMPARE(unapplied(), Money());
        QCOMPARE(remain(), Money());
        QCOMPARE(mirrors(), 0);
        QCOMPARE(voidBounce(), QString());
        QCOMPARE(unapplied(), m(500));
        QCOMPARE(remain(), m(500));
    }

    void depositWithApplicationsEndsAtWhatIsLeft() {
        depositOf500();
        insertInvoice(db(), kA, 300);
        insertInvoice(db(), kB, 400);
        // 500 - 300 - 150 leaves 50 on the deposit, with IA at 0 and IB at 400 - 150 = 250.
        QCOMPARE(apply(1, {{kA, 300}, {kB, 150}}), QString());
        QCOMPARE(unapplied(), m(50));
        QCOMPARE(newBounce({kDeposit, 0, 500}), QString());
        QCOMPARE(mirrors(), 2);
        QCOMPARE(balance(db(), kA), m(300));
        QCOMPARE(balance(db(), kB), m(400));
        // The 450 that the invoices give back does not become available for use again, and the 50
        // that was left is taken too.
        QCOMPARE(unapplied(), Money());
        QCOMPARE(remain(), Money());
        QCOMPARE(voidBounce(), QString());
        QCOMPARE(balance(db(), kA), Money());
        QCOMPARE(payflag(db(), kA), 3);
        QCOMPARE(balance(db(), kB), m(250));
        // The void applies the 300 and the 150 once more, so the deposit returns to the 50 it had
        // before the bounce and not to 500.
        QCOMPARE(unapplied(), m(50));
        QCOMPARE(remain(), m(50));
    }

    void aCheckBouncesOnce() {
        examplePayment();
        QCOMPARE(newBounce({kPayment}), QString());
        QCOMPARE(newBounce({kPayment}),
                 QStringLiteral("Error : Register No. 501 has been bounced already ! Bounce "
                                "Register No. : B001 ! Update canceled !"));
        // The refused attempt takes no number and does not give the 60 back twice, which would
        // leave IA at 120.
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_bounce")), QStringLiteral("2"));
        QCOMPARE(balance(db(), kA), m(60));
        // Once the bounce is voided the check may bounce again.
        QCOMPARE(voidBounce(), QString());
        QString number = Posting::kAutoNo;
        QCOMPARE(bounce(number, 1, {kPayment}), QString());
        // Voiding B001 does not free its number for the next bounce.
        QCOMPARE(number, QStringLiteral("B002"));
    }

    void bouncedDocumentsRefuseChanges_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("answer");
        QTest::newRow("payment edit") << "payEdit" << bounced(kPayment, false);
        QTest::newRow("payment void") << "payVoid" << bounced(kPayment, true);
        QTest::newRow("deposit edit") << "depositEdit" << bounced(kDeposit, false);
        QTest::newRow("deposit void") << "depositVoid" << bounced(kDeposit, true);
        QTest::newRow("application") << "apply" << bounced(kDeposit, false);
        QTest::newRow("application edit") << "applyEdit" << bounced(kDeposit, false);
        QTest::newRow("application void") << "applyVoid" << bounced(kDeposit, true);
    }
    void bouncedDocumentsRefuseChanges() {
        QFETCH(QString, operation);
        QFETCH(QString, answer);
        // payEdit and payVoid get the payment setup, the other five operations the deposit setup.
        // A new operation on a payment must therefore have a name that starts with pay.
        const bool onPayment = operation.startsWith(QLatin1String("pay"));
        // IC is the invoice that payEdit and apply try to post to, so its balance staying at 100
        // shows that neither got through.
        insertInvoice(db(), QStringLiteral("IC"), 100);
        if (onPayment) {
            examplePayment();
        } else {
            depositOf500();
            insertInvoice(db(), kA, 300);
            // Takes IA from 300 to 200 and the deposit from 500 to 400. The bounce below brings
            // them to 300 and 0, the figures checked at the end.
            QCOMPARE(apply(1, {{kA, 100}}), QString());
        }
        QCOMPARE(newBounce({onPayment ? kPayment : kDeposit, 0, 100}), QString());
        QString number = onPayment ? kPayment : kDeposit;
        QString result;
        // The last branch takes whatever name is not listed, at present applyVoid, so a new
        // operation needs a branch of its own.
        if (operation == QLatin1String("payEdit"))
            result = pay(number, 2, {{QStringLiteral("IC"), 10}});
        else if (operation == QLatin1String("payVoid"))
            result = m_server->Update_PaymentVoid(kPayment, {}, QStringLiteral("BOB"));
        else if (operation == QLatin1String("depositEdit"))
            result = deposit(number, 2, 400);
        else if (operation == QLatin1String("depositVoid"))
            result = m_server->Update_PrepaymentVoid(kDeposit, {}, QStringLiteral("BOB"));
        else if (operation == QLatin1String("apply"))
            result = apply(1, {{QStringLiteral("IC"), 10}});
        else if (operation == QLatin1String("applyEdit"))
            result = apply(2, {{kA, 0, 0, kDeposit + QStringLiteral("00001"), 100}});
        else
            result = m_server->Update_PrepaymentApplyVoid(kDeposit, {}, QStringLiteral("BOB"));
        QCOMPARE(result, answer);
        QCOMPARE(balance(db(), QStringLiteral("IC")), m(100));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheadervoid")), 0);
        if (!onPayment) {
            QCOMPARE(balance(db(), kA), m(300));
            QCOMPARE(unapplied(), Money());
        }
    }

    // The fee goes from firstFee to secondFee, with paid received in between. After an edit that
    // succeeds, the balance is secondFee less paid, as in 40 - 15 = 25.
    void feeDecisions_data() {
        QTest::addColumn<double>("firstFee");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<double>("secondFee");
        QTest::addColumn<bool>("removeReceivable");  // before the edit
        QTest::addColumn<QString>("answer");         // its start, "" for success
        QTest::addColumn<bool>("receivable");        // after
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("balanceAfter");
        QTest::newRow("new, no fee")
            << 0.0 << 0.0 << false << 0.0 << false << "" << false << 0.0 << 0.0;
        QTest::newRow("new, fee 25")
            << 25.0 << 0.0 << false << 0.0 << false << "" << true << 25.0 << 25.0;
        QTest::newRow("25 to 40, 15 paid")
            << 25.0 << 15.0 << true << 40.0 << false << "" << true << 40.0 << 25.0;
        // The bounce was recorded without a receivable, so this edit has to create one.
        QTest::newRow("0 to 10") << 0.0 << 0.0 << true << 10.0 << false << "" << true << 10.0
                                 << 10.0;
        // The edit also sends another check number and date, but with the same fee the receivable
        // keeps its old memo and due date.
        QTest::newRow("25 unchanged")
            << 25.0 << 5.0 << true << 25.0 << false << "" << true << 25.0 << 20.0;
        QTest::newRow("25 to 0, unpaid")
            << 25.0 << 0.0 << true << 0.0 << false << "" << false << 0.0 << 0.0;
        // A payment of 1 is enough to block the removal. The edit is refused, and the balance
        // stays at 25 - 1 = 24.
        QTest::newRow("25 to 0, paid")
            << 25.0 << 1.0 << true << 0.0 << false << kPaidFee << true << 25.0 << 24.0;
        // When the bounce has a fee but its receivable is gone, both a rewrite and a removal fail;
        // no new receivable is put in its place.
        QTest::newRow("rewrite, receivable missing")
            << 25.0 << 0.0 << true << 40.0 << true << "Error :3021" << false << 0.0 << 0.0;
        QTest::newRow("removal, receivable missing")
            << 25.0 << 0.0 << true << 0.0 << true << "Error :3021" << false << 0.0 << 0.0;
    }
    void feeDecisions() {
        QFETCH(double, firstFee);
        QFETCH(double, paid);
        QFETCH(bool, edited);
        QFETCH(double, secondFee);
        QFETCH(bool, removeReceivable);
        QFETCH(QString, answer);
        QFETCH(bool, receivable);
        QFETCH(double, total);
        QFETCH(double, balanceAfter);
        examplePayment();
        QCOMPARE(newBounce({kPayment, firstFee, 100}), QString());
        if (paid != 0)
            payOn(db(), kBounceNo, paid);
        if (removeReceivable)
            db().execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {kBounceNo});
        const Recordset first = fee(db(), kBounceNo);
        // A bounce without a fee has no invoice date to remember, and the invalid date then skips
        // the last check below.
        const QDate feeDate = first.eof() ? QDate() : first.date(u"invdate");
        if (edited) {
            // An edit that succeeds removes this lock, while a refused one leaves it in place,
            // hence the count of 0 or 1 below.
            holdLock(db(), QStringLiteral("arpay"), kBounceNo, QStringLiteral("PC1"),
                     QStringLiteral("ANN"));
            // Check number and date differ from those of the first bounce, so memo and duedate
            // tell whether the receivable was rewritten.
            Bounce b{kPayment, secondFee, 100, QStringLiteral("7007"), QDate(2025, 7, 22)};
            QString number = kBounceNo;
            const QString result = bounce(number, 2, b);
            // Success needs its own test for an empty result, because startsWith accepts any text
            // when the prefix is empty.
            QVERIFY2(answer.isEmpty() ? result.isEmpty() : result.startsWith(answer),
                     qPrintable(result));
            const Recordset hdr = row(db(), QStringLiteral("arpayheader"),
                                      QStringLiteral("transnum = ?"), {kBounceNo});
            QCOMPARE(hdr.money(u"unappliedamount"), m(answer.isEmpty() ? secondFee : firstFee));
            QCOMPARE(m_tdb->count(QStringLiteral("locktable")), answer.isEmpty() ? 0 : 1);
        }
        // An edit never touches the mirror lines or the reopened invoices.
        QCOMPARE(mirrors(), 2);
        QCOMPARE(balance(db(), kA), m(60));
        QCOMPARE(balance(db(), kB), m(40));
        const Recordset f = fee(db(), kBounceNo);
        QCOMPARE(!f.eof(), receivable);
        // Rows that end without a receivable stop here, so their total and balanceAfter values are
        // not read.
        if (!receivable)
            return;
        QCOMPARE(f.money(u"total"), m(total));
        QCOMPARE(f.money(u"amount"), m(total));
        QCOMPARE(f.money(u"balance"), m(balanceAfter));
        QCOMPARE(f.toInt(u"payflag"), balanceAfter == 0 ? 3 : 0);
        QCOMPARE(f.toInt(u"ordtype"), -1);
        QCOMPARE(f.toInt(u"ordstatus"), -1);
        QCOMPARE(f.text(u"housefactor"), QStringLiteral("H"));
        QCOMPARE(f.text(u"custno"), QStringLiteral("C1"));
        QCOMPARE(f.text(u"badressname"), QStringLiteral("Customer C1"));
        QCOMPARE(f.text(u"dcamtentered"), QStringLiteral("N"));
        QCOMPARE(f.text(u"sono"), QString());
        // A refused edit and an unchanged fee both leave the first check's details. Going from 0
        // to 10 counts as rewritten, since the new receivable takes its details from the second
        // check.
        const bool rewritten = edited && secondFee != firstFee && answer.isEmpty();
        QCOMPARE(f.text(u"memo"),
                 rewritten ? QStringLiteral("CHECK : 7007") : QStringLiteral("CHECK : 1001"));
        QCOMPARE(f.date(u"duedate"), rewritten ? QDate(2025, 7, 22) : kBounceDate);
        if (!rewritten && feeDate.isValid())
            QCOMPARE(f.date(u"invdate"), feeDate);
    }

    void voidPaysTheInvoicesAgain() {
        examplePayment();
        QCOMPARE(newBounce({kPayment, 25, 100}), QString());
        // Sets a known day for the void, which the archived header must carry as its inputdate.
        Clock::setForTesting(QDateTime(QDate(2025, 8, 1), QTime(8, 5)));
        // This lock is in ANN's name while the void is made as BOB, and it still goes through.
        // voidRefusalsChangeNothing has a lock in BOB's name on PC2 that does refuse the void, so
        // the user passed to the void is not what decides.
        holdLock(db(), QStringLiteral("arpay"), kBounceNo, QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        QCOMPARE(voidBounce(), QString());
        // 60 - 60 and 40 - 40 bring both invoices back to 0, and payflag returns to 3 with them.
        for (const QString& inv : {kA, kB}) {
            QCOMPARE(balance(db(), inv), Money());
            QCOMPARE(payflag(db(), inv), 3);
        }
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'NSF'")), 0);
        QCOMPARE(mirrors(), 0);
        // The mirror lines are moved to arpayvoid and the header to arpayheadervoid, so the voided
        // bounce stays on record.
        QCOMPARE(m_tdb->count(QStringLiteral("arpayvoid"), QStringLiteral("type = 'NSF'")), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        QVERIFY(fee(db(), kBounceNo).eof());
        const Recordset arch = row(db(), QStringLiteral("arpayheadervoid"),
                                   QStringLiteral("transnum = ?"), {kBounceNo});
        QCOMPARE(arch.text(u"memo"), QStringLiteral("made good"));
        QCOMPARE(arch.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(arch.date(u"inputdate"), QDate(2025, 8, 1));
        QCOMPARE(arch.text(u"sono"), kPayment);
        QCOMPARE(arch.text(u"glacct"), QStringLiteral("1010"));
        // The archived header still shows the fee of 25, although the receivable itself is gone.
        QCOMPARE(arch.money(u"unappliedamount"), m(25));
        // The payment may change again.
        QCOMPARE(m_server->Update_PaymentVoid(kPayment, {}, QStringLiteral("BOB")), QString());
        QCOMPARE(balance(db(), kA), m(60));
    }

    // The void would pay the invoice again below 0: it is refused and the bounce stays.
    void laterPaymentOnAReopenedInvoiceRefusesTheVoid() {
        examplePayment();
        QCOMPARE(newBounce({kPayment}), QString());
        QString number = Posting::kAutoNo;
        // The bounce has put IA back to 60, and this payment leaves 40. The void would take off
        // the full 60 again: 40 - 60 = -20.
        QCOMPARE(pay(number, 1, {{kA, 20}}, 20), QString());
        QCOMPARE(balance(db(), kA), m(40));
        QCOMPARE(voidBounce(), QStringLiteral("Bounce Check Register No. ") + kBounceNo +
                                   QStringLiteral(" : Invoice No : ") + kA +
                                   QStringLiteral(" would be left with a balance of -20.00, "
                                                  "outside 0.00 to 60.00! Void canceled !"));
        QCOMPARE(balance(db(), kA), m(40));
        QCOMPARE(payflag(db(), kA), 0);
        QVERIFY(
            !row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {kBounceNo})
                 .eof());
    }

    void voidRefusalsChangeNothing_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("answer");
        QTest::newRow("fee paid") << "paid" << kPaidFee;
        // The closing date used is the bounce's own date, so that day is already closed to the
        // void.
        QTest::newRow("closed period") << "closed" << kClosed;
        QTest::newRow("missing invoice")
            << "invoice"
            << QStringLiteral("Invoice No : IB not found! Check this invoice then try again!");
        // R9 is the btransnum that the test writes into the header, and the message must quote it.
        QTest::newRow("reconciled")
            << "reconciled"
            << QStringLiteral(
                   "This transaction has been reconciled already! Bank Rec. REF # : "
                   "R9 , This transaction cannot be voided!");
        QTest::newRow("locked elsewhere")
            << "locked"
            << QStringLiteral(
                   "Bounce Check Register No.: 'B001' is being used in the Entry by "
                   "User 'BOB' on Machine : 'PC2'");
        // 501 is in arpayheader, but as a payment. Finding the number is not enough; the row must
        // also be a bounce.
        QTest::newRow("not a bounce") << "payment" << Posting::kNotFoundVoid;
    }
    void voidRefusalsChangeNothing() {
        QFETCH(QString, situation);
        QFETCH(QString, answer);
        examplePayment();
        // The fee gives the paid case something to pay, and its receivable has to survive each
        // refusal.
        QCOMPARE(newBounce({kPayment, 25, 100}), QString());
        if (situation == QLatin1String("paid"))
            payOn(db(), kBounceNo, 10);
        else if (situation == QLatin1String("closed"))
            closeThrough(db(), kBounceDate);
        else if (situation == QLatin1String("invoice"))
            db().execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {kB});
        else if (situation == QLatin1String("reconciled"))
            db().execute(QStringLiteral("UPDATE arpayheader SET bposted = 1, btransnum = 'R9' "
                                        "WHERE transnum = ?"),
                         {kBounceNo});
        else if (situation == QLatin1String("locked"))
            holdLock(db(), QStringLiteral("arpay"), kBounceNo, QStringLiteral("PC2"),
                     QStringLiteral("BOB"));
        QCOMPARE(voidBounce(situation == QLatin1String("payment") ? kPayment : kBounceNo), answer);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'NSF'")), 1);
        QCOMPARE(mirrors(), 2);
        // IB is left out of these checks because one of the situations deletes it.
        QCOMPARE(balance(db(), kA), m(60));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheadervoid")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayvoid")), 0);
        QVERIFY(!fee(db(), kBounceNo).eof());
    }

    void editRefusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("answer");
        QTest::newRow("no such bounce") << "missing" << Posting::kNotFoundUpdate;
        QTest::newRow("reconciled")
            << "reconciled"
            << QStringLiteral(
                   "This transaction has been reconciled already! Bank Rec. REF # : "
                   "R9 , This transaction cannot be edited!");
        QTest::newRow("closed period") << "closed" << kClosed;
    }
    void editRefusals() {
        QFETCH(QString, situation);
        QFETCH(QString, answer);
        examplePayment();
        QCOMPARE(newBounce({kPayment, 25, 100}), QString());
        if (situation == QLatin1String("reconciled"))
            db().execute(QStringLiteral("UPDATE arpayheader SET bposted = 1, btransnum = 'R9' "
                                        "WHERE transnum = ?"),
                         {kBounceNo});
        else if (situation == QLatin1String("closed"))
            closeThrough(db(), kBounceDate);
        // B077 was never handed out, so the edit has no header to find and must not create one.
        QString number = situation == QLatin1String("missing") ? QStringLiteral("B077") : kBounceNo;
        // Asks for a fee of 40, so a total still at 25 afterwards shows that the refused edit
        // changed nothing on the receivable.
        QCOMPARE(bounce(number, 2, {kPayment, 40, 100}), answer);
        QCOMPARE(fee(db(), kBounceNo).money(u"total"), m(25));
    }

    // An edit keeps the check the bounce mirrored, whatever the record names.
    void editKeepsTheBouncedCheck() {
        examplePayment();
        depositOf500();
        QCOMPARE(newBounce({kPayment}), QString());
        QString number = kBounceNo;
        // This record names the deposit in place of payment 501. If the edit followed it, sono
        // would change to P00007, and the deposit's 500 would be at stake.
        QCOMPARE(bounce(number, 2, {kDeposit}), QString());
        QCOMPARE(
            row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {kBounceNo})
                .text(u"sono"),
            kPayment);
        QCOMPARE(unapplied(), m(500));
    }
};

QTEST_GUILESS_MAIN(TestBounces)
#include "tst_bounces.moc"
