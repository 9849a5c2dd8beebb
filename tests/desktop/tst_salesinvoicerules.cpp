/*
 * Feeds fixed inputs to the functions in soinvrules and compares what comes back, without opening
 * a form. The terms rows all start from one document date, and the status and kind checks stand
 * alone, so the amount format set at the start is the one thing the tests share.
 */
#include <QTest>

#include "base/Money.h"
#include "common/Module1.h"
#include "desktop/so/SalesInvoiceRules.h"

// The invoice and credit memo rules without a widget: terms dates, status texts, the kind a
// form shows, the split text read back.
class TestSalesInvoiceRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Module1::gAmountFormat = QStringLiteral("###,###.00"); }

    void termsDates_data() {
        QTest::addColumn<QString>("tdays");
        QTest::addColumn<QString>("ddays");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("discount");
        const QDate doc(2003, 1, 31);
        // January 31 plus 30 days runs through the 28 days of February 2003 to March 2; plus 10
        // days gives February 10.
        QTest::newRow("30/10") << "30"
                               << "10" << QDate(2003, 3, 2) << QDate(2003, 2, 10);
        QTest::newRow("due at once") << "0"
                                     << "" << doc << doc;
        // The number at the front is what counts: 45 gives March 17, while x has none and stands
        // for 0 days.
        QTest::newRow("leading number") << "45 days"
                                        << "x" << QDate(2003, 3, 17) << doc;
    }
    void termsDates() {
        QFETCH(QString, tdays);
        QFETCH(QString, ddays);
        QFETCH(QDate, due);
        QFETCH(QDate, discount);
        const soinvrules::TermsDates d = soinvrules::termsDates(QDate(2003, 1, 31), tdays, ddays);
        QCOMPARE(d.due, due);
        QCOMPARE(d.discount, discount);
    }

    void statuses() {
        QCOMPARE(soinvrules::invoiceStatus(Money::fromDouble(1234.5)),
                 QString("Balance : 1,234.50"));
        // A credit of -25 is shown without its sign, and a zero amount reads as completed.
        QCOMPARE(soinvrules::creditMemoStatus(Money::fromDouble(-25)),
                 QString("Unapplied $ : 25.00"));
        QCOMPARE(soinvrules::creditMemoStatus(Money()), QString("< COMPLETED >"));
    }

    void kinds() {
        using soinvrules::Kind;
        QCOMPARE(soinvrules::kindOf("INV", 0), Kind::SalesInvoice);
        // The code matches in either case; the second argument picks the sales kind at 0 and the
        // Ar kind at 1.
        QCOMPARE(soinvrules::kindOf("inv", 1), Kind::ArInvoice);
        QCOMPARE(soinvrules::kindOf("C/M", 0), Kind::SalesCreditMemo);
        QCOMPARE(soinvrules::kindOf("C/M", 1), Kind::ArCreditMemo);
        QCOMPARE(soinvrules::kindOf("PAY", 0), Kind::Other);
        // An empty text means no refusal.
        QCOMPARE(soinvrules::kindRefusal(Kind::SalesInvoice, "INV", 0, "X"), QString());
        QCOMPARE(soinvrules::kindRefusal(Kind::SalesInvoice, "XYZ", 0, "X"),
                 QString("Selected Sales Invoice No. : X is a document of type 'XYZ'. It cannot "
                         "be viewed in the Invoice Entry!"));
    }
};

QTEST_MAIN(TestSalesInvoiceRules)
#include "tst_salesinvoicerules.moc"
