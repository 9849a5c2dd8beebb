#include <QTest>

#include "../support/TestDatabase.h"
#include "CashFixture.h"
#include "base/Clock.h"
#include "server/Posting.h"
#include "server/clsServer.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
const QString kOrderA = QStringLiteral("SOA");
const QString kOrderB = QStringLiteral("SOB");
const QString kDeposit = QStringLiteral("P00007");
const QString kInvA = QStringLiteral("IA");
const QString kInvB = QStringLiteral("IB");
const QString kInvC = QStringLiteral("IC");
const QString kClosed = QStringLiteral(
    "The transaction date entered falls into the period which has been closed. Once the period "
    "is closed, any transaction can't be saved into the closed period !");
}  // namespace

class TestDeposits : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<clsServer> m_server;
    Connection& db() { return m_tdb->db(); }

    QString deposit(QString& number, int flag, double amount, const QString& order,
                    const QString& orgOrder = {}, double orgAmount = 0) {
        Header h;
        h.type = QStringLiteral("PRE");
        h.amount = amount;
        h.sono = order;
        h.orgsono = orgOrder;
        h.orgamount = orgAmount;
        return m_server->Update_PrePayment(number, flag, header(HeaderLayout::Deposit, h));
    }
    // The worked example's deposit: 500.00 on order A, numbered P00007.
    void depositOnA(double amount = 500) {
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, amount, kOrderA), QString());
        QCOMPARE(number, kDeposit);
    }
    QString apply(int flag, const QList<Line>& ls, const QString& order = kOrderA,
                  int lastAutoNo = 0) {
        return m_server->Update_PrepaymentApply(kDeposit, flag, lines(LineLayout::Application, ls),
                                                order, lastAutoNo);
    }
    Recordset depositRow() {
        return row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {kDeposit});
    }
    Money unapplied() { return depositRow().money(u"unappliedamount"); }
    Recordset order(const QString& number) {
        return row(db(), QStringLiteral("so"), QStringLiteral("invno = ?"), {number});
    }
    void checkOrder(const QString& number, double prepayment, double remain) {
        const Recordset o = order(number);
        QCOMPARE(o.money(u"prepayment"), m(prepayment));
        QCOMPARE(o.money(u"prepaymentremain"), m(remain));
    }
    QStringList keys() {
        QStringList out;
        for (Recordset r = db().query(QStringLiteral("SELECT transnumseq FROM arpay WHERE "
                                                     "transnum = ? ORDER BY transnumseq"),
                                      {kDeposit});
             !r.eof(); r.moveNext())
            out << r.text(u"transnumseq");
        return out;
    }
    // The edge cases' first application: 300.00 to A (open 300.00), 150.00 to B (400.00).
    void applyToAB() {
        insertInvoice(db(), kInvA, 300);
        insertInvoice(db(), kInvB, 400);
        QCOMPARE(apply(1, {{kInvA, 300}, {kInvB, 150}}), QString());
    }
    QString lock() {
        holdLock(db(), QStringLiteral("arpay"), kDeposit, QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        return kDeposit;
    }

private slots:
    void init() {
        m_tdb = std::make_unique<TestDatabase>();
        setSource(db(), QStringLiteral("no_prepayment"), QStringLiteral("P"), 7, 5);
        insertOrder(db(), kOrderA);
        insertOrder(db(), kOrderB);
        m_server = std::make_unique<clsServer>();
        m_server->setDataSource(m_tdb->dataSource());
        m_server->setIdentity(QStringLiteral("PC1"), QStringLiteral("ANN"));
    }
    void cleanup() {
        Clock::setForTesting(std::nullopt);
        m_server.reset();
        m_tdb.reset();
    }

    void workedExample() {
        depositOnA();
        QCOMPARE(unapplied(), m(500));
        QCOMPARE(depositRow().text(u"type"), QStringLiteral("PRE"));
        checkOrder(kOrderA, 500, 500);
        insertInvoice(db(), kInvA, 1000);
        QCOMPARE(apply(1, {{kInvA, 200}}), QString());
        QCOMPARE(unapplied(), m(300));
        checkOrder(kOrderA, 500, 300);
        QString number = lock();
        QCOMPARE(deposit(number, 2, 600, kOrderA, kOrderA, 500), QString());
        QCOMPARE(unapplied(), m(400));
        QCOMPARE(depositRow().money(u"amount"), m(600));
        checkOrder(kOrderA, 600, 400);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void depositWithoutOrder() {
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, 80, {}), QString());
        QCOMPARE(unapplied(), m(80));
        checkOrder(kOrderA, 0, 0);
    }

    void movingAPartlyAppliedDeposit() {
        depositOnA();
        insertInvoice(db(), kInvA, 1000);
        QCOMPARE(apply(1, {{kInvA, 200}}), QString());
        QString number = lock();
        QCOMPARE(deposit(number, 2, 500, kOrderB, kOrderA, 500), QString());
        checkOrder(kOrderB, 500, 500);
        checkOrder(kOrderA, 0, 0);
        QCOMPARE(unapplied(), m(300));
    }

    void missingOrderGivesTheNumberBack() {
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, 500, QStringLiteral("NOSO")),
                 QStringLiteral("Sales Order No. : NOSO not found! Check this Sales Order No. "
                                "then try again!"));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_prepayment")), QStringLiteral("7"));
        depositOnA();
    }

    void editBelowTheAppliedPartIsRefused() {
        depositOnA();
        insertInvoice(db(), kInvA, 1000);
        QCOMPARE(apply(1, {{kInvA, 200}}), QString());
        QString number = lock();
        QCOMPARE(deposit(number, 2, 150, kOrderA, kOrderA, 500),
                 QStringLiteral("Error : Amount can't be less than the applied amount 200.00 ! "
                                "Update canceled !"));
        QCOMPARE(unapplied(), m(300));
        checkOrder(kOrderA, 500, 300);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
        QCOMPARE(deposit(number, 2, 200, kOrderA, kOrderA, 500), QString());
        QCOMPARE(unapplied(), Money());
    }

    void applicationEdgeCases() {
        depositOnA();
        applyToAB();
        QCOMPARE(balance(db(), kInvA), Money());
        QCOMPARE(payflag(db(), kInvA), 3);
        QCOMPARE(balance(db(), kInvB), m(250));
        QCOMPARE(payflag(db(), kInvB), 0);
        QCOMPARE(keys(), (QStringList{"P0000700001", "P0000700002"}));
        QCOMPARE(unapplied(), m(50));
        checkOrder(kOrderA, 500, 50);
        const Recordset l = row(db(), QStringLiteral("arpay"), QStringLiteral("transnumseq = ?"),
                                {QStringLiteral("P0000700002")});
        QCOMPARE(l.text(u"type"), QStringLiteral("P/A"));
        QCOMPARE(l.toInt(u"payflag"), 0);

        lock();
        QCOMPARE(apply(2,
                       {{kInvA, 0, 0, QStringLiteral("P0000700001"), 300},
                        {kInvB, 200, 0, QStringLiteral("P0000700002"), 150}},
                       kOrderA, 2),
                 QString());
        QCOMPARE(balance(db(), kInvA), m(300));
        QCOMPARE(payflag(db(), kInvA), 0);
        QCOMPARE(balance(db(), kInvB), m(200));
        QCOMPARE(keys(), QStringList{QStringLiteral("P0000700002")});
        QCOMPARE(row(db(), QStringLiteral("arpay"), QStringLiteral("transnumseq = ?"),
                     {QStringLiteral("P0000700002")})
                     .money(u"amount"),
                 m(200));
        QCOMPARE(unapplied(), m(300));
        checkOrder(kOrderA, 500, 300);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void editAddsLinesAfterTheStoredCounters() {
        depositOnA();
        applyToAB();
        insertInvoice(db(), kInvC, 100);
        insertInvoice(db(), QStringLiteral("ID"), 100);
        QCOMPARE(apply(2,
                       {{kInvA, 300, 0, QStringLiteral("P0000700001"), 300},
                        {kInvB, 150, 0, QStringLiteral("P0000700002"), 150},
                        {kInvC, 20},
                        {QStringLiteral("ID"), 10}},
                       kOrderA, 2),
                 QString());
        QCOMPARE(keys(), (QStringList{"P0000700001", "P0000700002", "P0000700003", "P0000700004"}));
        QCOMPARE(unapplied(), m(20));
    }

    void secondNewApplication() {
        depositOnA();
        applyToAB();
        insertInvoice(db(), kInvC, 100);
        QCOMPARE(apply(1, {{kInvC, 20}}), QString());
        QCOMPARE(keys(), (QStringList{"P0000700001", "P0000700002", "P0000700003"}));
        QCOMPARE(unapplied(), m(30));
        checkOrder(kOrderA, 500, 30);
        QCOMPARE(balance(db(), kInvC), m(80));
    }

    void limits_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("answer");
        QTest::newRow("above the balance")
            << 100.0 << 300.01
            << "Invoice No : IB apply amount is more than its balance ! Update canceled !";
        QTest::newRow("above the deposit")
            << 300.0 << 250.0
            << "Customer Deposit/Prepayment Register No. : P00007 apply amount is more than its "
               "unapplied amount ! Update canceled !";
    }
    void limits() {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(QString, answer);
        depositOnA();
        insertInvoice(db(), kInvA, 300);
        insertInvoice(db(), kInvB, 300);
        QCOMPARE(apply(1, {{kInvA, first}, {kInvB, second}}), answer);
        QCOMPARE(balance(db(), kInvA), m(300));
        QCOMPARE(balance(db(), kInvB), m(300));
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(unapplied(), m(500));
        checkOrder(kOrderA, 500, 500);
    }

    void applicationAcceptsTheNearZeroResidue() {
        depositOnA();
        insertInvoice(db(), kInvA, 99.996);
        QCOMPARE(apply(1, {{kInvA, 100}}), QString());
        QCOMPARE(balance(db(), kInvA), Money());
        QCOMPARE(payflag(db(), kInvA), 3);
    }

    void applicationMissesItsRows_data() {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("depositNo");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("answer");
        QTest::newRow("invoice")
            << "GONE"
            << "P00007"
            << "SOA"
            << "Invoice No : GONE not found! Check this invoice then try again!";
        QTest::newRow("deposit")
            << "IA"
            << "P00099"
            << "SOA"
            << "Customer Deposit/Prepayment Register No. : P00099 not found! Check this Register "
               "No. then try again!";
        QTest::newRow("order") << "IA"
                               << "P00007"
                               << "NOSO"
                               << "Sales Order No. : NOSO not found! Please remove the Sales Order "
                                  "No. from Customer Deposit/Prepayment Entry then try again!";
    }
    void applicationMissesItsRows() {
        QFETCH(QString, invoice);
        QFETCH(QString, depositNo);
        QFETCH(QString, order);
        QFETCH(QString, answer);
        depositOnA();
        insertInvoice(db(), kInvA, 300);
        QCOMPARE(m_server->Update_PrepaymentApply(
                     depositNo, 1, lines(LineLayout::Application, {{kInvA, 100}, {invoice, 50}}),
                     order, 0),
                 answer);
        QCOMPARE(balance(db(), kInvA), m(300));
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(unapplied(), m(500));
    }

    void depositVoid() {
        depositOnA();
        insertInvoice(db(), kInvA, 10.004);
        insertInvoice(db(), kInvB, 400);
        QCOMPARE(apply(1, {{kInvA, 10}, {kInvB, 150}}), QString());
        QCOMPARE(balance(db(), kInvA), Money());
        Clock::setForTesting(QDateTime(QDate(2025, 7, 2), QTime(8, 15)));
        lock();
        QCOMPARE(m_server->Update_PrepaymentVoid(kDeposit, QStringLiteral("void memo"),
                                                 QStringLiteral("BOB")),
                 QString());
        QCOMPARE(balance(db(), kInvA), m(10));
        QCOMPARE(payflag(db(), kInvA), 0);
        QCOMPARE(balance(db(), kInvB), m(400));
        checkOrder(kOrderA, 0, 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        const Recordset archived = row(db(), QStringLiteral("arpayheadervoid"),
                                       QStringLiteral("transnum = ?"), {kDeposit});
        QVERIFY(archived.isNull(u"type"));
        QCOMPARE(archived.text(u"sono"), kOrderA);
        QCOMPARE(archived.text(u"memo"), QStringLiteral("void memo"));
        QCOMPARE(archived.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(archived.date(u"inputdate"), QDate(2025, 7, 2));
        QCOMPARE(archived.money(u"amount"), m(500));
        QCOMPARE(
            m_tdb->count(QStringLiteral("arpayvoid"), QStringLiteral("transnum = ?"), {kDeposit}),
            2);
        QCOMPARE(m_server->Update_PrepaymentVoid(kDeposit, {}, {}), Posting::kNotFoundVoid);
    }

    void applicationVoid() {
        depositOnA();
        applyToAB();
        lock();
        QCOMPARE(m_server->Update_PrepaymentApplyVoid(kDeposit, QStringLiteral("memo"),
                                                      QStringLiteral("BOB")),
                 QString());
        QCOMPARE(unapplied(), m(500));
        checkOrder(kOrderA, 500, 500);
        QCOMPARE(balance(db(), kInvA), m(300));
        QCOMPARE(payflag(db(), kInvA), 0);
        QCOMPARE(balance(db(), kInvB), m(400));
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheadervoid")), 0);
        const Recordset archived =
            db().query(QStringLiteral("SELECT * FROM arpayvoid ORDER BY transnumseq"));
        QCOMPARE(archived.recordCount(), 2);
        QCOMPARE(archived.text(u"type"), QStringLiteral("P/A"));
        QCOMPARE(archived.text(u"custno"), QStringLiteral("C1"));
        QVERIFY(archived.isNull(u"memo"));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        // Applied again afterwards, numbered from 1 as nothing is stored any more.
        QCOMPARE(apply(1, {{kInvA, 100}}), QString());
        QCOMPARE(keys(), QStringList{QStringLiteral("P0000700001")});
    }

    void numberOfAnotherKind() {
        db().execute(
            QStringLiteral("INSERT INTO arpayheader (transnum, type, amount) VALUES "
                           "('P00007', 'PAY', 10)"));
        QCOMPARE(m_server->Update_PrepaymentVoid(kDeposit, {}, {}), Posting::kNotFoundVoid);
        QCOMPARE(m_server->Update_PrepaymentApplyVoid(kDeposit, {}, {}), Posting::kNotFoundVoid);
        QString number = kDeposit;
        QCOMPARE(deposit(number, 2, 10, {}), Posting::kNotFoundUpdate);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'PAY'")), 1);
    }

    void closedPeriod() {
        depositOnA();
        applyToAB();
        closeThrough(db(), QDate(2025, 6, 30));
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, 100, {}), kClosed);
        number = lock();
        QCOMPARE(deposit(number, 2, 600, kOrderA, kOrderA, 500), kClosed);
        QCOMPARE(m_server->Update_PrepaymentVoid(kDeposit, {}, {}), kClosed);
        QCOMPARE(unapplied(), m(50));
        // Applications and their void carry no closing rule.
        insertInvoice(db(), kInvC, 100);
        QCOMPARE(apply(1, {{kInvC, 20}}), QString());
        QCOMPARE(m_server->Update_PrepaymentApplyVoid(kDeposit, {}, {}), QString());
        QCOMPARE(unapplied(), m(500));
    }
};

QTEST_GUILESS_MAIN(TestDeposits)
#include "tst_deposits.moc"
