#include <QTest>

#include "../support/TestDatabase.h"
#include "CashFixture.h"
#include "server/CashPosting.h"
#include "server/clsServer.h"

using namespace cash;

class TestCashPosting : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    Connection& db() { return m_tdb->db(); }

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
    void init() { m_tdb = std::make_unique<TestDatabase>(); }
    void cleanup() { m_tdb.reset(); }

    void nextCheckNumber_data() {
        QTest::addColumn<QString>("nextno");
        QTest::addColumn<QString>("moved");
        QTest::newRow("leading zeros") << "000123"
                                       << "000124";
        QTest::newRow("carry into a zero") << "0999"
                                           << "1000";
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
        QTest::addColumn<QString>("stored");
        QTest::newRow("16 digits") << "CREDIT CARD"
                                   << "4111222233334444"
                                   << "4111xxxx4444";
        QTest::newRow("9 characters") << "CREDIT CARD"
                                      << "123456789"
                                      << "1234xxxx6789";
        QTest::newRow("8 characters") << "CREDIT CARD"
                                      << "12345678"
                                      << "12345678";
        QTest::newRow("a check") << "CHECK"
                                 << "4111222233334444"
                                 << "4111222233334444";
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
        QCOMPARE(CashPosting::lineKey(QStringLiteral("1042"), 3), QStringLiteral("104200003"));
        QCOMPARE(CashPosting::lineKey(QStringLiteral("P7"), 123456), QStringLiteral("P7123456"));
    }

    void lastCounter() {
        for (const char* key : {"P0000700001", "P0000700007", "P0000700003"})
            db().execute(QStringLiteral("INSERT INTO arpay (transnum, transnumseq, type) VALUES "
                                        "('P00007', ?, 'P/A')"),
                         {QString::fromLatin1(key)});
        QCOMPARE(
            CashPosting::lastCounter(db(), QStringLiteral("arpay"), QStringLiteral("P00007"), 0),
            7);
        QCOMPARE(
            CashPosting::lastCounter(db(), QStringLiteral("arpay"), QStringLiteral("P00007"), 9),
            9);
        QCOMPARE(
            CashPosting::lastCounter(db(), QStringLiteral("arpay"), QStringLiteral("P00008"), 0),
            0);
    }

    void moveInvoice_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("change");
        QTest::addColumn<bool>("nearZero");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("flag");
        QTest::newRow("paid in full") << 100.0 << -100.0 << true << 0.0 << 3;
        QTest::newRow("0.004 left") << 50.0 << -49.996 << true << 0.0 << 3;
        QTest::newRow("-0.009 left") << 10.0 << -10.009 << true << 0.0 << 3;
        QTest::newRow("0.01 left") << 50.0 << -49.99 << true << 0.01 << 0;
        QTest::newRow("-0.01 left") << 50.0 << -50.01 << true << -0.01 << 0;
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
        const CashPosting::Invoice inv = CashPosting::moveInvoice(
            db(), kind(), QStringLiteral("I1"), m(change),
            nearZero ? CashPosting::Rounding::NearZero : CashPosting::Rounding::AsComputed);
        QCOMPARE(inv.before, m(balance));
        QCOMPARE(inv.after, m(stored));
        QCOMPARE(cash::balance(db(), QStringLiteral("I1")), m(stored));
        QCOMPARE(payflag(db(), QStringLiteral("I1")), flag);
    }

    void moveInvoiceRefusesAMissingInvoice() {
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
        QTest::newRow("on the next number") << "000123"
                                            << "000123"
                                            << "000124";
        QTest::newRow("another number") << "000123"
                                        << "500"
                                        << "000123";
        QTest::newRow("outgrows") << "999"
                                  << "999"
                                  << "1000";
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
        QCOMPARE(refund.field(3).name, QStringLiteral("bankid"));
        const Recordset pay = CashPosting::paymentLineRecord(CashPosting::LineLayout::Payment);
        QVERIFY(pay.hasField(u"orgtransnumseq") && pay.hasField(u"orgdc"));
        QVERIFY(!pay.hasField(u"orgtransnum"));
        const Recordset app = CashPosting::paymentLineRecord(CashPosting::LineLayout::Application);
        QVERIFY(app.hasField(u"orgtransnum") && !app.hasField(u"orgtransnumseq"));
        QCOMPARE(app.fields().value(app.fieldIndex(u"amount")).type, FieldType::Currency);
    }
};

QTEST_GUILESS_MAIN(TestCashPosting)
#include "tst_cashposting.moc"
