#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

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

// One ledger's deposits: its tables, number source, edit lock and operations. Every test runs
// over both ledgers.
struct Ledger {
    QString headers, lines, invoices, orders, headerArchive, lineArchive, source, lockTable;
    HeaderLayout layout;
    QString (clsServer::*post)(QString&, int, const Recordset&);
    QString (clsServer::*voidDeposit)(const QString&, const QString&, const QString&);
    QString (clsServer::*apply)(const QString&, int, const Recordset&, const QString&, int);
    QString (clsServer::*voidApplications)(const QString&, const QString&, const QString&);
    bool appliedCarriesMethod;  // application rows copy the line's pay type and card number
};

const Ledger kCustomer{QStringLiteral("arpayheader"),
                       QStringLiteral("arpay"),
                       QStringLiteral("soinv"),
                       QStringLiteral("so"),
                       QStringLiteral("arpayheadervoid"),
                       QStringLiteral("arpayvoid"),
                       QStringLiteral("no_prepayment"),
                       QStringLiteral("arpay"),
                       HeaderLayout::Deposit,
                       &clsServer::Update_PrePayment,
                       &clsServer::Update_PrepaymentVoid,
                       &clsServer::Update_PrepaymentApply,
                       &clsServer::Update_PrepaymentApplyVoid,
                       true};
const Ledger kVendor{QStringLiteral("apcheck"),
                     QStringLiteral("appay"),
                     QStringLiteral("poinv"),
                     QStringLiteral("po"),
                     QStringLiteral("apcheckvoid"),
                     QStringLiteral("appayvoid"),
                     QStringLiteral("no_apprepayment"),
                     QStringLiteral("appay"),
                     HeaderLayout::VendorDeposit,
                     &clsServer::Update_apPrePayment,
                     &clsServer::Update_apPrepaymentVoid,
                     &clsServer::Update_apPrepaymentApply,
                     &clsServer::Update_apPrepaymentApplyVoid,
                     false};
}  // namespace

class TestDeposits : public QObject, private ServerFixture {
    Q_OBJECT

    const Ledger* m_ledger = &kCustomer;
    const Ledger& ledger() const { return *m_ledger; }
    bool vendor() const { return m_ledger == &kVendor; }
    // The ledger's text: the customer's or the vendor's.
    QString text(const QString& customer, const QString& vendorText) const {
        return vendor() ? vendorText : customer;
    }

    QString deposit(QString& number, int flag, double amount, const QString& order,
                    const QString& orgOrder = {}, double orgAmount = 0,
                    const QString& bank = QStringLiteral("BK1")) {
        Header h;
        h.type = QStringLiteral("PRE");
        h.amount = amount;
        h.sono = order;
        h.orgsono = orgOrder;
        h.orgamount = orgAmount;
        h.bankid = bank;
        return (m_server.get()->*ledger().post)(number, flag, header(ledger().layout, h));
    }
    QString voidDeposit(const QString& number, const QString& memo = {}, const QString& user = {}) {
        return (m_server.get()->*ledger().voidDeposit)(number, memo, user);
    }
    QString voidApplications(const QString& number = kDeposit) {
        return (m_server.get()->*ledger().voidApplications)(number, QStringLiteral("memo"),
                                                            QStringLiteral("BOB"));
    }
    // The worked example's deposit: 500.00 on order A, numbered P00007.
    void depositOnA(double amount = 500) {
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, amount, kOrderA), QString());
        QCOMPARE(number, kDeposit);
    }
    QString apply(int flag, const QList<Line>& ls, const QString& order = kOrderA,
                  int lastAutoNo = 0, const QString& number = kDeposit) {
        return (m_server.get()->*ledger().apply)(number, flag, lines(LineLayout::Application, ls),
                                                 order, lastAutoNo);
    }
    void addInvoice(const QString& invno, double open) {
        if (vendor())
            insertPurchaseInvoice(db(), invno, open);
        else
            insertInvoice(db(), invno, open);
    }
    Money balanceOf(const QString& invno) {
        return vendor() ? purchaseBalance(db(), invno) : balance(db(), invno);
    }
    int payflagOf(const QString& invno) {
        return vendor() ? purchasePayflag(db(), invno) : payflag(db(), invno);
    }
    int count(const QString& table) { return m_tdb->count(table); }
    Recordset depositRow() {
        return row(db(), ledger().headers, QStringLiteral("transnum = ?"), {kDeposit});
    }
    Money unapplied() { return depositRow().money(u"unappliedamount"); }
    Recordset order(const QString& number) {
        return row(db(), ledger().orders, QStringLiteral("invno = ?"), {number});
    }
    void checkOrder(const QString& number, double prepayment, double remain) {
        const Recordset o = order(number);
        QCOMPARE(o.money(u"prepayment"), m(prepayment));
        QCOMPARE(o.money(u"prepaymentremain"), m(remain));
    }
    QStringList keys() {
        QStringList out;
        for (Recordset r = db().query(QStringLiteral("SELECT transnumseq FROM ") + ledger().lines +
                                          QStringLiteral(" WHERE transnum = ? ORDER BY "
                                                         "transnumseq"),
                                      {kDeposit});
             !r.eof(); r.moveNext())
            out << r.text(u"transnumseq");
        return out;
    }
    Recordset appliedLine(const QString& key) {
        return row(db(), ledger().lines, QStringLiteral("transnumseq = ?"), {key});
    }
    // The edge cases' first application: 300.00 to A (open 300.00), 150.00 to B (400.00).
    void applyToAB() {
        addInvoice(kInvA, 300);
        addInvoice(kInvB, 400);
        QCOMPARE(apply(1, {{kInvA, 300}, {kInvB, 150}}), QString());
    }
    QString lock() {
        holdLock(db(), ledger().lockTable, kDeposit, QStringLiteral("PC1"), QStringLiteral("ANN"));
        return kDeposit;
    }

private slots:
    void initTestCase_data() {
        QTest::addColumn<bool>("vendorLedger");
        QTest::newRow("customer") << false;
        QTest::newRow("vendor") << true;
    }
    void init() {
        QFETCH_GLOBAL(bool, vendorLedger);
        m_ledger = vendorLedger ? &kVendor : &kCustomer;
        openDatabase();
        setSource(db(), ledger().source, QStringLiteral("P"), 7, 5);
        for (const QString& o : {kOrderA, kOrderB}) {
            if (vendor())
                insertPurchaseOrder(db(), o);
            else
                insertOrder(db(), o);
        }
        startServer();
    }
    void cleanup() { closeAll(); }

    void workedExample() {
        depositOnA();
        QCOMPARE(unapplied(), m(500));
        QCOMPARE(depositRow().text(u"type"), QStringLiteral("PRE"));
        checkOrder(kOrderA, 500, 500);
        addInvoice(kInvA, 1000);
        QCOMPARE(apply(1, {{kInvA, 200}}), QString());
        QCOMPARE(unapplied(), m(300));
        checkOrder(kOrderA, 500, 300);
        QString number = lock();
        QCOMPARE(deposit(number, 2, 600, kOrderA, kOrderA, 500), QString());
        QCOMPARE(unapplied(), m(400));
        QCOMPARE(depositRow().money(u"amount"), m(600));
        checkOrder(kOrderA, 600, 400);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        if (vendor())
            QCOMPARE(depositRow().text(u"bankid"), QStringLiteral("BK1"));
    }

    void vendorDepositTakesTheBankOfEverySave() {
        if (!vendor())
            QSKIP("the customer deposit names no bank");
        depositOnA();
        QString number = lock();
        QCOMPARE(deposit(number, 2, 500, kOrderA, kOrderA, 500, QStringLiteral("BK2")), QString());
        QCOMPARE(depositRow().text(u"bankid"), QStringLiteral("BK2"));
        QCOMPARE(depositRow().toInt(u"glck"), 0);
        QCOMPARE(depositRow().toInt(u"bposted"), 0);
    }

    // A deposit the bank has cleared is neither edited nor voided; the text names the bank's
    // reference (the bank deposit of a customer deposit, the reconciliation of a vendor's).
    void clearedDepositIsRefused() {
        depositOnA();
        db().execute(QStringLiteral("UPDATE ") + ledger().headers +
                         QStringLiteral(" SET bposted = 1, btransnum = 'R5' WHERE transnum = ?"),
                     {kDeposit});
        if (!vendor())
            db().execute(QStringLiteral("UPDATE arpayheader SET deposittransnum = 'D9' WHERE "
                                        "transnum = ?"),
                         {kDeposit});
        const QString head = text(QStringLiteral("This transaction has been deposited to a bank "
                                                 "already! Bank Deposit. REF # : D9"),
                                  QStringLiteral("This transaction has been reconciled already! "
                                                 "Bank Rec. REF # : R5"));
        QString number = lock();
        QCOMPARE(deposit(number, 2, 600, kOrderA, kOrderA, 500),
                 head + QStringLiteral(" , This transaction cannot be edited!"));
        QCOMPARE(voidDeposit(kDeposit),
                 head + QStringLiteral(" , This transaction cannot be voided!"));
        QCOMPARE(depositRow().money(u"amount"), m(500));
        checkOrder(kOrderA, 500, 500);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    void depositWithoutOrder() {
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, 80, {}), QString());
        QCOMPARE(unapplied(), m(80));
        checkOrder(kOrderA, 0, 0);
    }

    void movingAPartlyAppliedDeposit() {
        depositOnA();
        addInvoice(kInvA, 1000);
        QCOMPARE(apply(1, {{kInvA, 200}}), QString());
        QString number = lock();
        QCOMPARE(deposit(number, 2, 500, kOrderB, kOrderA, 500), QString());
        checkOrder(kOrderB, 500, 500);
        checkOrder(kOrderA, 0, 0);
        QCOMPARE(unapplied(), m(300));
    }

    void missingOrderGivesTheNumberBack() {
        QString number = Posting::kAutoNo;
        QCOMPARE(
            deposit(number, 1, 500, QStringLiteral("NOSO")),
            text(QStringLiteral("Sales Order No. : "), QStringLiteral("Purchase Order No. : ")) +
                QStringLiteral("NOSO not found! Check this Sales Order No. then try again!"));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(count(ledger().headers), 0);
        QCOMPARE(m_tdb->nextNumber(ledger().source), QStringLiteral("7"));
        depositOnA();
    }

    void editBelowTheAppliedPartIsRefused() {
        depositOnA();
        addInvoice(kInvA, 1000);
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
        QCOMPARE(balanceOf(kInvA), Money());
        QCOMPARE(payflagOf(kInvA), 3);
        QCOMPARE(balanceOf(kInvB), m(250));
        QCOMPARE(payflagOf(kInvB), 0);
        QCOMPARE(keys(), (QStringList{"P0000700001", "P0000700002"}));
        QCOMPARE(unapplied(), m(50));
        checkOrder(kOrderA, 500, 50);
        const Recordset l = appliedLine(QStringLiteral("P0000700002"));
        QCOMPARE(l.text(u"type"), QStringLiteral("P/A"));
        QCOMPARE(l.toInt(u"payflag"), 0);
        QCOMPARE(l.text(u"custno"), QStringLiteral("C1"));
        // The line record carries the form's pay type, sub type and check number; vendor
        // applications store none of them.
        if (ledger().appliedCarriesMethod) {
            QCOMPARE(l.text(u"paytype"), QStringLiteral("CHECK"));
            QCOMPARE(l.text(u"cardno"), QStringLiteral("1001"));
        } else {
            QVERIFY(l.isNull(u"paytype"));
            QVERIFY(l.isNull(u"paysubtype"));
            QVERIFY(l.isNull(u"cardno"));
        }

        lock();
        QCOMPARE(apply(2,
                       {{kInvA, 0, 0, QStringLiteral("P0000700001"), 300},
                        {kInvB, 200, 0, QStringLiteral("P0000700002"), 150}},
                       kOrderA, 2),
                 QString());
        QCOMPARE(balanceOf(kInvA), m(300));
        QCOMPARE(payflagOf(kInvA), 0);
        QCOMPARE(balanceOf(kInvB), m(200));
        QCOMPARE(keys(), QStringList{QStringLiteral("P0000700002")});
        QCOMPARE(appliedLine(QStringLiteral("P0000700002")).money(u"amount"), m(200));
        QCOMPARE(unapplied(), m(300));
        checkOrder(kOrderA, 500, 300);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void editAddsLinesAfterTheStoredCounters() {
        depositOnA();
        applyToAB();
        addInvoice(kInvC, 100);
        addInvoice(QStringLiteral("ID"), 100);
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
        addInvoice(kInvC, 100);
        QCOMPARE(apply(1, {{kInvC, 20}}), QString());
        QCOMPARE(keys(), (QStringList{"P0000700001", "P0000700002", "P0000700003"}));
        QCOMPARE(unapplied(), m(30));
        checkOrder(kOrderA, 500, 30);
        QCOMPARE(balanceOf(kInvC), m(80));
    }

    void limits_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("vendorAnswer");
        QTest::newRow("above the balance")
            << 100.0 << 300.01
            << "Invoice No : IB apply amount is more than its balance ! Update canceled !"
            << "P/O Invoice Register No : IB apply amount is more than its balance ! Update "
               "canceled !";
        QTest::newRow("above the deposit")
            << 300.0 << 250.0
            << "Customer Deposit/Prepayment Register No. : P00007 apply amount is more than its "
               "unapplied amount ! Update canceled !"
            << "Vendor Deposit/Prepayment Register No. : P00007 apply amount is more than its "
               "unapplied amount ! Update canceled !";
    }
    void limits() {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(QString, answer);
        QFETCH(QString, vendorAnswer);
        depositOnA();
        addInvoice(kInvA, 300);
        addInvoice(kInvB, 300);
        QCOMPARE(apply(1, {{kInvA, first}, {kInvB, second}}), text(answer, vendorAnswer));
        QCOMPARE(balanceOf(kInvA), m(300));
        QCOMPARE(balanceOf(kInvB), m(300));
        QCOMPARE(count(ledger().lines), 0);
        QCOMPARE(unapplied(), m(500));
        checkOrder(kOrderA, 500, 500);
    }

    // Post-dated checks hold part of an invoice (cm) until they convert: a deposit takes at
    // most what is left, so that the conversion cannot drive the invoice below 0.
    void applicationLeavesWhatChecksHold_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the rest") << 180.0 << true;
        QTest::newRow("a cent more") << 180.01 << false;
    }
    void applicationLeavesWhatChecksHold() {
        QFETCH(double, amount);
        QFETCH(bool, taken);
        depositOnA();
        addInvoice(kInvA, 300);
        exec(QStringLiteral("UPDATE ") + ledger().invoices +
                 QStringLiteral(" SET cm = ? WHERE invno = ?"),
             {mv(120), kInvA});
        QCOMPARE(apply(1, {{kInvA, amount}}),
                 taken ? QString()
                       : text(QStringLiteral("Invoice No : "),
                              QStringLiteral("P/O Invoice Register No : ")) +
                             kInvA +
                             QStringLiteral(" apply amount is more than its balance ! Update "
                                            "canceled !"));
        QCOMPARE(balanceOf(kInvA), taken ? m(120) : m(300));
        QCOMPARE(unapplied(), taken ? m(320) : m(500));
    }

    void applicationAcceptsTheNearZeroResidue() {
        depositOnA();
        addInvoice(kInvA, 99.996);
        QCOMPARE(apply(1, {{kInvA, 100}}), QString());
        QCOMPARE(balanceOf(kInvA), Money());
        QCOMPARE(payflagOf(kInvA), 3);
    }

    void applicationMissesItsRows_data() {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("depositNo");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("vendorAnswer");
        QTest::newRow("invoice")
            << "GONE"
            << "P00007"
            << "SOA"
            << "Invoice No : GONE not found! Check this invoice then try again!"
            << "P/O Invoice Register No : GONE not found! Check this invoice then try again!";
        QTest::newRow("deposit")
            << "IA"
            << "P00099"
            << "SOA"
            << "Customer Deposit/Prepayment Register No. : P00099 not found! Check this Register "
               "No. then try again!"
            << "Vendor Deposit/Prepayment Register No. : P00099 not found! Check this Register "
               "No. then try again!";
        QTest::newRow("order") << "IA"
                               << "P00007"
                               << "NOSO"
                               << "Sales Order No. : NOSO not found! Please remove the Sales Order "
                                  "No. from Customer Deposit/Prepayment Entry then try again!"
                               << "Purchase Order No. : NOSO not found! Please remove the Purchase "
                                  "Order No. from Vendor Deposit/Prepayment Entry then try again!";
    }
    void applicationMissesItsRows() {
        QFETCH(QString, invoice);
        QFETCH(QString, depositNo);
        QFETCH(QString, order);
        QFETCH(QString, answer);
        QFETCH(QString, vendorAnswer);
        depositOnA();
        addInvoice(kInvA, 300);
        QCOMPARE(apply(1, {{kInvA, 100}, {invoice, 50}}, order, 0, depositNo),
                 text(answer, vendorAnswer));
        QCOMPARE(balanceOf(kInvA), m(300));
        QCOMPARE(count(ledger().lines), 0);
        QCOMPARE(unapplied(), m(500));
    }

    void depositVoid() {
        depositOnA();
        addInvoice(kInvA, 10.004);
        addInvoice(kInvB, 400);
        QCOMPARE(apply(1, {{kInvA, 10}, {kInvB, 150}}), QString());
        QCOMPARE(balanceOf(kInvA), Money());
        Clock::setForTesting(QDateTime(QDate(2025, 7, 2), QTime(8, 15)));
        lock();
        QCOMPARE(voidDeposit(kDeposit, QStringLiteral("void memo"), QStringLiteral("BOB")),
                 QString());
        QCOMPARE(balanceOf(kInvA), m(10));
        QCOMPARE(payflagOf(kInvA), 0);
        QCOMPARE(balanceOf(kInvB), m(400));
        checkOrder(kOrderA, 0, 0);
        QCOMPARE(count(ledger().headers), 0);
        QCOMPARE(count(ledger().lines), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        const Recordset archived =
            row(db(), ledger().headerArchive, QStringLiteral("transnum = ?"), {kDeposit});
        QVERIFY(archived.isNull(u"type"));
        QCOMPARE(archived.text(u"sono"), kOrderA);
        QCOMPARE(archived.text(u"memo"), QStringLiteral("void memo"));
        QCOMPARE(archived.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(archived.date(u"inputdate"), QDate(2025, 7, 2));
        QCOMPARE(archived.money(u"amount"), m(500));
        QCOMPARE(m_tdb->count(ledger().lineArchive, QStringLiteral("transnum = ?"), {kDeposit}), 2);
        // The deposit void archives its applications without the vendor and kind.
        const Recordset archivedLine =
            db().query(QStringLiteral("SELECT * FROM ") + ledger().lineArchive +
                       QStringLiteral(" ORDER BY transnumseq"));
        QCOMPARE(archivedLine.money(u"amount"), m(10));
        QVERIFY(archivedLine.isNull(u"type"));
        QCOMPARE(voidDeposit(kDeposit), Posting::kNotFoundVoid);
    }

    void applicationVoid() {
        depositOnA();
        applyToAB();
        addInvoice(kInvC, 30);
        QCOMPARE(apply(1, {{kInvC, 30}}), QString());
        QCOMPARE(unapplied(), m(20));
        checkOrder(kOrderA, 500, 20);
        lock();
        QCOMPARE(voidApplications(), QString());
        QCOMPARE(unapplied(), m(500));
        checkOrder(kOrderA, 500, 500);
        QCOMPARE(balanceOf(kInvA), m(300));
        QCOMPARE(payflagOf(kInvA), 0);
        QCOMPARE(balanceOf(kInvB), m(400));
        QCOMPARE(balanceOf(kInvC), m(30));
        QCOMPARE(count(ledger().lines), 0);
        QCOMPARE(count(ledger().headers), 1);
        QCOMPARE(count(ledger().headerArchive), 0);
        Recordset archived = db().query(QStringLiteral("SELECT * FROM ") + ledger().lineArchive +
                                        QStringLiteral(" ORDER BY transnumseq"));
        QCOMPARE(archived.recordCount(), 3);
        QCOMPARE(archived.text(u"type"), QStringLiteral("P/A"));
        QCOMPARE(archived.text(u"custno"), QStringLiteral("C1"));
        QVERIFY(archived.isNull(u"memo"));
        QStringList archivedKeys;
        for (; !archived.eof(); archived.moveNext())
            archivedKeys << archived.text(u"transnumseq") + u' ' +
                                archived.money(u"amount").toPlainString(2);
        QCOMPARE(archivedKeys,
                 (QStringList{"P0000700001 300.00", "P0000700002 150.00", "P0000700003 30.00"}));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        // A second void finds nothing to take back and changes nothing.
        QCOMPARE(voidApplications(), QString());
        QCOMPARE(unapplied(), m(500));
        checkOrder(kOrderA, 500, 500);
        QCOMPARE(balanceOf(kInvA), m(300));
        QCOMPARE(m_tdb->count(ledger().lineArchive), 3);
        // Applied again afterwards, numbered from 1 as nothing is stored any more.
        QCOMPARE(apply(1, {{kInvA, 100}}), QString());
        QCOMPARE(keys(), QStringList{QStringLiteral("P0000700001")});
    }

    void numberOfAnotherKind() {
        db().execute(QStringLiteral("INSERT INTO ") + ledger().headers +
                     QStringLiteral(" (transnum, type, amount) VALUES ('P00007', 'PAY', 10)"));
        QCOMPARE(voidDeposit(kDeposit), Posting::kNotFoundVoid);
        QCOMPARE(voidApplications(), Posting::kNotFoundVoid);
        QString number = kDeposit;
        QCOMPARE(deposit(number, 2, 10, {}), Posting::kNotFoundUpdate);
        QCOMPARE(m_tdb->count(ledger().headers, QStringLiteral("type = 'PAY'")), 1);
    }

    void closedPeriod() {
        depositOnA();
        applyToAB();
        closeThrough(db(), QDate(2025, 6, 30));
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, 100, {}), kClosed);
        number = lock();
        QCOMPARE(deposit(number, 2, 600, kOrderA, kOrderA, 500), kClosed);
        QCOMPARE(voidDeposit(kDeposit), kClosed);
        QCOMPARE(unapplied(), m(50));
        // Applications and their void carry no closing rule.
        addInvoice(kInvC, 100);
        QCOMPARE(apply(1, {{kInvC, 20}}), QString());
        QCOMPARE(voidApplications(), QString());
        QCOMPARE(unapplied(), m(500));
    }
};

QTEST_GUILESS_MAIN(TestDeposits)
#include "tst_deposits.moc"
