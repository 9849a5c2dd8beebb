#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
const QString kI1 = QStringLiteral("I1");
const QString kI2 = QStringLiteral("I2");
const QString kI3 = QStringLiteral("I3");
}  // namespace

class TestPayments : public QObject, private ServerFixture {
    Q_OBJECT

    QString pay(QString& number, int flag, const Header& h, const QList<Line>& ls,
                int lastAutoNo = 0) {
        return m_server->Update_Payment(number, flag, header(HeaderLayout::Payment, h),
                                        lines(LineLayout::Payment, ls, h), lastAutoNo);
    }
    QString refund(QString& number, int flag, const Header& h, const QList<Line>& ls,
                   int lastAutoNo = 0) {
        Header r = h;
        r.type = QStringLiteral("RFN");
        return m_server->Update_Refund(number, flag, header(HeaderLayout::Refund, r),
                                       lines(LineLayout::Payment, ls, r), lastAutoNo);
    }
    // A new "Auto No." payment; its number.
    QString newPayment(const QList<Line>& ls, const Header& h = {}) {
        return autoNumbered([&](QString& number) { return pay(number, 1, h, ls); });
    }
    Recordset line(const QString& key) {
        return row(db(), QStringLiteral("arpay"), QStringLiteral("transnumseq = ?"), {key});
    }
    QStringList keys(const QString& number) {
        return lineKeys(db(), QStringLiteral("arpay"), number);
    }

private slots:
    void init() {
        openDatabase();
        setSource(db(), QStringLiteral("no_payment"), QString(), 501, 0);
        setSource(db(), QStringLiteral("no_refund"), QStringLiteral("F"), 1, 3);
        startServer();
    }
    void cleanup() { closeAll(); }

    void newPaymentPaysBothInvoices() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 50);
        Header h;
        h.amount = 149.996;
        const QString number = newPayment({{kI1, 100}, {kI2, 49.996}}, h);
        QCOMPARE(number, QStringLiteral("501"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("502"));
        QCOMPARE(keys(number), (QStringList{"50100001", "50100002"}));
        for (const QString& inv : {kI1, kI2}) {
            QCOMPARE(balance(db(), inv), Money());
            QCOMPARE(payflag(db(), inv), 3);
        }
        const Recordset hdr =
            row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(hdr.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(hdr.money(u"amount"), m(149.996));
        const Recordset l = line(QStringLiteral("50100002"));
        QCOMPARE(l.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(l.date(u"paydate"), kPayDate);
        QCOMPARE(l.toInt(u"payflag"), 0);
        QCOMPARE(l.money(u"amount"), m(49.996));
    }

    void residue_data() {
        QTest::addColumn<double>("open");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("flag");
        QTest::newRow("exactly 0.01 stays") << 100.01 << 100.0 << 0.01 << 0;
        QTest::newRow("-0.01 stays") << 99.99 << 100.0 << -0.01 << 0;
        QTest::newRow("0.004 is 0") << 100.004 << 100.0 << 0.0 << 3;
        QTest::newRow("-0.009 is 0") << 99.991 << 100.0 << 0.0 << 3;
    }
    void residue() {
        QFETCH(double, open);
        QFETCH(double, paid);
        QFETCH(double, stored);
        QFETCH(int, flag);
        insertInvoice(db(), kI1, open);
        newPayment({{kI1, paid}});
        QCOMPARE(balance(db(), kI1), m(stored));
        QCOMPARE(payflag(db(), kI1), flag);
    }

    void discountLowersTheInvoiceToo() {
        insertInvoice(db(), kI1, 100);
        newPayment({{kI1, 98, 2}});
        QCOMPARE(balance(db(), kI1), Money());
        QCOMPARE(payflag(db(), kI1), 3);
    }

    void editAddsLinesAfterTheLastCounter() {
        for (const QString& inv : {kI1, kI2, kI3})
            insertInvoice(db(), inv, 100);
        insertInvoice(db(), QStringLiteral("I4"), 100);
        const QString number = newPayment({{kI1, 10}, {kI2, 10}});
        QString edit = number;
        QCOMPARE(pay(edit, 2, {}, {{kI3, 30}, {QStringLiteral("I4"), 40}}, 3), QString());
        QCOMPARE(edit, number);
        QCOMPARE(keys(number), (QStringList{"50100001", "50100002", "50100004", "50100005"}));
        QCOMPARE(balance(db(), kI3), m(70));
        QCOMPARE(balance(db(), QStringLiteral("I4")), m(60));
    }

    void storedLineSentWithNothingLeaves() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 100);
        const QString number = newPayment({{kI1, 60, 5}, {kI2, 10}});
        QCOMPARE(balance(db(), kI1), m(35));
        QString edit = number;
        QCOMPARE(pay(edit, 2, {}, {{kI1, 0, 0, number + "00001", 60, 5}}), QString());
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(payflag(db(), kI1), 0);
        QCOMPARE(keys(number), QStringList{number + "00002"});
    }

    void changedAmountMovesOnlyTheDifference() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        QString edit = number;
        QCOMPARE(pay(edit, 2, {}, {{kI1, 45, 0, number + "00001", 30, 0}}), QString());
        QCOMPARE(balance(db(), kI1), m(55));
        QCOMPARE(line(number + "00001").money(u"amount"), m(45));
    }

    void changedCheckNumberRewritesEveryLine() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 100);
        const QString number = newPayment({{kI1, 30}, {kI2, 20}});
        Header h;
        h.cardno = QStringLiteral("2002");
        h.date = QDate(2025, 6, 12);
        QString edit = number;
        QCOMPARE(pay(edit, 2, h,
                     {{kI1, 30, 0, number + "00001", 30}, {kI2, 20, 0, number + "00002", 20}}),
                 QString());
        QCOMPARE(balance(db(), kI1), m(70));
        QCOMPARE(balance(db(), kI2), m(80));
        for (const QString& key : keys(number)) {
            QCOMPARE(line(key).text(u"cardno"), QStringLiteral("2002"));
            QCOMPARE(line(key).date(u"paydate"), QDate(2025, 6, 12));
        }
    }

    void unchangedLinesAreLeftAlone() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        Header h;
        h.date = QDate(2025, 6, 12);
        QString edit = number;
        QCOMPARE(pay(edit, 2, h, {{kI1, 30, 0, number + "00001", 30}}), QString());
        QCOMPARE(line(number + "00001").date(u"paydate"), kPayDate);
        QCOMPARE(row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {number})
                     .date(u"paymentdate"),
                 QDate(2025, 6, 12));
        QCOMPARE(balance(db(), kI1), m(70));
    }

    void voidGivesBackWithoutRounding() {
        insertInvoice(db(), kI1, 10.004);
        insertInvoice(db(), kI2, 50);
        const QString number = newPayment({{kI1, 10}, {kI2, 20, 1}});
        QCOMPARE(balance(db(), kI1), Money());
        QCOMPARE(payflag(db(), kI1), 3);
        Clock::setForTesting(QDateTime(QDate(2025, 7, 1), QTime(14, 5)));
        holdLock(db(), QStringLiteral("arpay"), number, QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        QCOMPARE(m_server->Update_PaymentVoid(number, QStringLiteral("wrong customer"),
                                              QStringLiteral("BOB")),
                 QString());
        QCOMPARE(balance(db(), kI1), m(10));
        QCOMPARE(payflag(db(), kI1), 0);
        QCOMPARE(balance(db(), kI2), m(50));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        const Recordset archived =
            row(db(), QStringLiteral("arpayheadervoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(archived.text(u"memo"), QStringLiteral("wrong customer"));
        QCOMPARE(archived.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(archived.date(u"inputdate"), QDate(2025, 7, 1));
        QCOMPARE(archived.time(u"inputtime"), QTime(14, 5));
        QCOMPARE(archived.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(archived.money(u"amount"), Money());
        const Recordset lines =
            db().query(QStringLiteral("SELECT * FROM arpayvoid ORDER BY transnumseq"));
        QCOMPARE(lines.recordCount(), 2);
        QCOMPARE(lines.text(u"transnumseq"), number + "00001");
        QCOMPARE(lines.money(u"amount"), m(10));
        QCOMPARE(lines.text(u"invno"), kI1);
    }

    void missingInvoiceStoresNothing() {
        insertInvoice(db(), kI1, 100);
        QString number = Posting::kAutoNo;
        QCOMPARE(pay(number, 1, {}, {{kI1, 100}, {QStringLiteral("GONE"), 5}}),
                 QStringLiteral("Invoice No : GONE not found! Check this invoice then try again!"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("501"));
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
    }

    // A statement that fails late in the posting (here the second line's insert, whose key a
    // stray row holds) takes everything before it back: header, first line, balances, number.
    void laterStatementFailingStoresNothing() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 50);
        exec(
            QStringLiteral("INSERT INTO arpay (transnum, transnumseq, invno, amount) VALUES "
                           "('501', '50100002', 'I9', 1)"));
        QString number = Posting::kAutoNo;
        const QString answer = pay(number, 1, {}, {{kI1, 100}, {kI2, 50}});
        QVERIFY2(answer.contains(QLatin1String("(Duplicate Entry)")), qPrintable(answer));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("501"));
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(balance(db(), kI2), m(50));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 1);
        // The connection goes on: the next payment posts.
        QCOMPARE(newPayment({{kI1, 10}}), QStringLiteral("501"));
        QCOMPARE(balance(db(), kI1), m(90));
    }

    void storedLineThatIsGoneFailsTheEdit() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        QString edit = number;
        const QString answer = pay(edit, 2, {}, {{kI1, 40, 0, number + "00009", 30}});
        QVERIFY2(answer.startsWith(QLatin1String("Error :3021")), qPrintable(answer));
        QCOMPARE(balance(db(), kI1), m(70));
    }

    void paymentNumberWithAnApostrophe() {
        insertInvoice(db(), QStringLiteral("O'1"), 10);
        QString number = QStringLiteral("P'1");
        QCOMPARE(pay(number, 1, {}, {{QStringLiteral("O'1"), 10}}), QString());
        QCOMPARE(keys(number), QStringList{QStringLiteral("P'100001")});
        QCOMPARE(m_server->Update_PaymentVoid(number, {}, {}), QString());
        QCOMPARE(balance(db(), QStringLiteral("O'1")), m(10));
    }

    void newLineOfNothingIsStored() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 0}});
        QCOMPARE(keys(number), QStringList{number + "00001"});
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(payflag(db(), kI1), 0);
    }

    void closedPeriod() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        closeThrough(db(), QDate(2025, 6, 15));
        const QString closed = QStringLiteral(
            "The transaction date entered falls into the period which has been closed. Once the "
            "period is closed, any transaction can't be saved into the closed period !");
        Header h;
        h.date = QDate(2025, 6, 20);
        QString edit = number;
        QCOMPARE(pay(edit, 2, h, {{kI1, 40, 0, number + "00001", 30}}), closed);
        QCOMPARE(m_server->Update_PaymentVoid(number, {}, {}), closed);
        // A number that does not exist is reported as such before the closing rule.
        edit = QStringLiteral("NONE");
        QCOMPARE(pay(edit, 2, {}, {}), Posting::kNotFoundUpdate);
        QCOMPARE(m_server->Update_PaymentVoid(QStringLiteral("NONE"), {}, {}),
                 Posting::kNotFoundVoid);
        QCOMPARE(balance(db(), kI1), m(70));
    }

    void refundSettlesCredits() {
        insertInvoice(db(), QStringLiteral("C1"), -100, QStringLiteral("C/M"));
        insertInvoice(db(), QStringLiteral("C2"), -40, QStringLiteral("C/M"));
        insertInvoice(db(), QStringLiteral("C3"), -0.5, QStringLiteral("C/M"));
        QString number = Posting::kAutoNo;
        QCOMPARE(refund(number, 1, {},
                        {{QStringLiteral("C1"), 100},
                         {QStringLiteral("C2"), 25},
                         {QStringLiteral("C3"), 0.5}}),
                 QString());
        QCOMPARE(number, QStringLiteral("F001"));
        QCOMPARE(balance(db(), QStringLiteral("C1")), Money());
        QCOMPARE(payflag(db(), QStringLiteral("C1")), 3);
        QCOMPARE(balance(db(), QStringLiteral("C2")), m(-15));
        QCOMPARE(payflag(db(), QStringLiteral("C2")), 0);
        QCOMPARE(balance(db(), QStringLiteral("C3")), Money());
        QCOMPARE(payflag(db(), QStringLiteral("C3")), 3);
        QCOMPARE(keys(number), (QStringList{"F00100001", "F00100002", "F00100003"}));
        QCOMPARE(row(db(), QStringLiteral("apcheck"), QStringLiteral("transnum = ?"), {number})
                     .text(u"type"),
                 QStringLiteral("RFN"));
    }

    void refundMovesTheCheckNumber_data() {
        QTest::addColumn<QString>("nextno");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("after");
        QTest::newRow("on the next number") << "000123"
                                            << "000123"
                                            << "CHECK"
                                            << "000124";
        QTest::newRow("another number") << "000123"
                                        << "500"
                                        << "CHECK"
                                        << "000123";
        QTest::newRow("outgrows its width") << "999"
                                            << "999"
                                            << "CHECK"
                                            << "1000";
        QTest::newRow("cash") << "000123"
                              << "000123"
                              << "CASH"
                              << "000123";
    }
    void refundMovesTheCheckNumber() {
        QFETCH(QString, nextno);
        QFETCH(QString, check);
        QFETCH(QString, payType);
        QFETCH(QString, after);
        db().execute(QStringLiteral("INSERT INTO glacct (uid, nextno) VALUES ('BANK1', ?)"),
                     {nextno});
        insertInvoice(db(), QStringLiteral("C1"), -100, QStringLiteral("C/M"));
        Header h;
        h.bankid = QStringLiteral("BANK1");
        h.cardno = check;
        h.payType = payType;
        QString number = Posting::kAutoNo;
        QCOMPARE(refund(number, 1, h, {{QStringLiteral("C1"), 30}}), QString());
        const auto nextNo = [&] {
            return row(db(), QStringLiteral("glacct"), QStringLiteral("uid = 'BANK1'"), {})
                .text(u"nextno");
        };
        QCOMPARE(nextNo(), after);
        // An edit never moves it, and the void does not give it back.
        QString edit = number;
        QCOMPARE(refund(edit, 2, h, {{QStringLiteral("C1"), 40, 0, number + "00001", 30}}),
                 QString());
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-60));
        QCOMPARE(nextNo(), after);
        QCOMPARE(m_server->Update_RefundVoid(number, QStringLiteral("memo"), QStringLiteral("BOB")),
                 QString());
        QCOMPARE(nextNo(), after);
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-100));
        QCOMPARE(m_tdb->count(QStringLiteral("apcheck")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        const Recordset archived =
            row(db(), QStringLiteral("apcheckvoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(archived.text(u"bankid"), QStringLiteral("BANK1"));
        QCOMPARE(archived.text(u"memo"), QStringLiteral("memo"));
        QCOMPARE(archived.text(u"type"), QStringLiteral("RFN"));
        QCOMPARE(
            m_tdb->count(QStringLiteral("arpayvoid"), QStringLiteral("transnum = ?"), {number}), 1);
    }

    void refundLineToZeroLeavesWhateverItsDiscount() {
        insertInvoice(db(), QStringLiteral("C1"), -100, QStringLiteral("C/M"));
        QString number = Posting::kAutoNo;
        QCOMPARE(refund(number, 1, {}, {{QStringLiteral("C1"), 30, 2}}), QString());
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-70));
        QString edit = number;
        QCOMPARE(refund(edit, 2, {}, {{QStringLiteral("C1"), 0, 2, number + "00001", 30, 2}}),
                 QString());
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-100));
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
    }

    void refundVoidOfAPaymentNumberIsRefused() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        QCOMPARE(m_server->Update_RefundVoid(number, {}, {}), Posting::kNotFoundVoid);
        QString edit = number;
        QCOMPARE(refund(edit, 2, {}, {}), Posting::kNotFoundUpdate);
        QCOMPARE(balance(db(), kI1), m(70));
    }
};

QTEST_GUILESS_MAIN(TestPayments)
#include "tst_payments.moc"
