/*
 * Checks what the server answers about a customer: the popup status, the sums open in receivables
 * and orders, and the price rule or last paid price for an item. Tests that need rows insert them
 * through the add helpers or plain SQL, ask m_server and compare with values worked out by hand.
 * The clock is fixed before the server starts, because the aged balance depends on today's date.
 * Failure tests use a second clsServer named lost, whose messages still arrive in the m_user log.
 * That log has to be empty when a test ends, except after unreachableDatabase.
 */
#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "ServerFixture.h"
#include "server/LastPaidPrice.h"

namespace {

// The text has to parse as an amount, since the result is dereferenced at once; callers pass
// literals or strings from the data tables.
Money amount(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// Ninety days before this date is 1 April 2026, the bound that the aged balance tests work around.
const QDate kToday(2026, 6, 30);

}  // namespace

class TestCustomerStatus : public QObject, private ServerFixture {
    Q_OBJECT

    std::unique_ptr<ScriptedNotifier> m_user;

    // Without a due date the column is stored as NULL, not as an invalid date; the credit memos
    // here rely on that. A payflag of 1 makes the row a paid one for the tests below.
    void addInvoice(const QString& invno, const QString& custno, const char* balance, int payflag,
                    const QDate& duedate = {}, const QString& type = "INV") {
        exec(QStringLiteral("INSERT INTO soinv (invno, custno, type, balance, payflag, duedate) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {invno, custno, type, QVariant::fromValue(amount(balance)), payflag,
              duedate.isValid() ? QVariant(duedate) : QVariant()});
    }
    void addRule(const QString& transnum, const QString& item, const QString& customer,
                 int priority, int method) {
        exec(QStringLiteral("INSERT INTO pricecode (transnum, uid, uname, priority, method) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {transnum, item, customer, priority, method});
    }
    // Writes one document with exactly one line, keyed by the document number plus 0001, so each
    // call needs an invno of its own. Balance, payflag and due date are not set, as the last paid
    // price is looked up by customer, date and item.
    void addSale(const QString& invno, const QString& custno, const QDate& invdate,
                 const QString& type, const QString& itemno, double unit, double commrate) {
        exec(QStringLiteral("INSERT INTO soinv (invno, custno, type, invdate) VALUES (?, ?, ?, ?)"),
             {invno, custno, type, invdate});
        exec(QStringLiteral("INSERT INTO soinvdetail (autonum, invno, itemno, unit, commrate) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {invno + QStringLiteral("0001"), invno, itemno, unit, commrate});
    }

private slots:
    void init() {
        Clock::setForTesting(QDateTime(kToday, QTime(17, 45)));
        openDatabase();
        startServerNotSignedIn();
        m_user = std::make_unique<ScriptedNotifier>();
    }

    void cleanup() {
        // A test that has already failed is not checked again, so its first failure stays the one
        // reported. Any other test must have caused no message; unreachableDatabase is exempt
        // because it provokes five and counts them itself.
        if (!QTest::currentTestFailed() &&
            QLatin1String(QTest::currentTestFunction()) != QLatin1String("unreachableDatabase"))
            QCOMPARE(m_user->log().size(), 0);
        m_user.reset();
        closeAll();
    }

    // The customer number C'3 carries an apostrophe on purpose: it would break a statement that
    // pasted the value into its SQL text unquoted.
    void popupStatus_data() {
        QTest::addColumn<QString>("custno");
        QTest::addColumn<bool>("onCm");
        QTest::addColumn<QString>("answer");
        QTest::newRow("open credit memo") << "C1" << true << "True";
        QTest::newRow("switched off") << "C1" << false << "False";
        QTest::newRow("only positive balances") << "C2" << true << "False";
        QTest::newRow("negative balance of a paid row") << "C'3" << true << "True";
        QTest::newRow("no documents") << "C9" << true << "False";
    }

    void popupStatus() {
        QFETCH(QString, custno);
        QFETCH(bool, onCm);
        QFETCH(QString, answer);
        addInvoice("1", "C1", "100.00", 0);
        addInvoice("2", "C1", "-30.00", 0, {}, "CM");
        addInvoice("3", "C2", "12.00", 0);
        // A balance of exactly zero is not negative, so C2 still answers False.
        addInvoice("4", "C2", "0", 1);
        // One cent below zero is enough, and payflag 1 does not hide the row: this status looks at
        // the sign of the balance, while the open sums below leave paid rows out.
        addInvoice("5", "C'3", "-0.01", 1);
        QCOMPARE(m_server->Get_PopupCustomerStatus(custno, onCm), answer);
    }

    // Switched off, it answers without the database.
    void popupStatusOffNeedsNoDatabase() {
        clsServer lost;
        QCOMPARE(lost.Get_PopupCustomerStatus(QStringLiteral("C1"), false),
                 QStringLiteral("False"));
    }

    void openReceivable_data() {
        QTest::addColumn<QString>("custno");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("aged");
        QTest::newRow("invoice less credit memo") << "C1"
                                                  << "70.00"
                                                  << "0";
        QTest::newRow("paid rows left out") << "C2"
                                            << "0.10"
                                            << "0.10";
        QTest::newRow("due before the bound") << "C'3"
                                              << "350.0025"
                                              << "250.0025";
        QTest::newRow("no documents") << "C9"
                                      << "0"
                                      << "0";
    }

    void openReceivable() {
        QFETCH(QString, custno);
        QFETCH(QString, open);
        QFETCH(QString, aged);
        // Only unpaid invoices due strictly before this day are aged. For C'3 the open sum is
        // 100.00 + 250.0025 = 350.0025, but the 100.00 is due on the bound itself, which leaves
        // 250.0025 aged; the paid 75.00 is in neither sum.
        const QDate bound = kToday.addDays(-90);
        addInvoice("1", "C1", "100.00", 0, kToday.addDays(-10));
        // This memo has no due date. It lowers the open sum of C1 to 70.00 and leaves the aged
        // balance at 0.
        addInvoice("2", "C1", "-30.00", 0, {}, "CM");
        addInvoice("3", "C2", "0.10", 0, bound.addDays(-400));
        addInvoice("4", "C2", "500.00", 1, bound.addDays(-400));
        addInvoice("5", "C'3", "100.00", 0, bound);  // due exactly on the bound: not yet
        addInvoice("6", "C'3", "250.0025", 0, bound.addDays(-1));
        addInvoice("7", "C'3", "75.00", 1, bound.addDays(-1));
        QCOMPARE(m_server->Get_Open_AR_Amount(custno), amount(qPrintable(open)));
        QCOMPARE(m_server->Get_Open_Aged_Balance(custno), amount(qPrintable(aged)));
    }

    // The bound moves with the day: an invoice due 90 days ago counts from the next day on.
    void agedBoundFollowsToday() {
        addInvoice("1", "C1", "40.00", 0, kToday.addDays(-90));
        QCOMPARE(m_server->Get_Open_Aged_Balance(QStringLiteral("C1")), Money());
        // One second past midnight moves the bound from 1 to 2 April, so the invoice due on 1
        // April now lies before it. The same server object is asked again, which shows that the
        // bound is worked out at each call and not kept from the start.
        Clock::setForTesting(QDateTime(kToday.addDays(1), QTime(0, 0, 1)));
        QCOMPARE(m_server->Get_Open_Aged_Balance(QStringLiteral("C1")), amount("40.00"));
    }

    void openOrders() {
        exec(
            QStringLiteral("INSERT INTO so (invno, custno, payflag) VALUES ('S1', 'C1', 0), "
                           "('S2', 'C1', 1), ('S3', 'C2', 0), ('S4', 'C3', 0)"));
        exec(
            QStringLiteral("INSERT INTO sodetail (autonum, invno, qord, qshp, unit) VALUES "
                           "('S10001', 'S1', 10, 4, 2.50), ('S10002', 'S1', 3, 3, 9.99), "
                           "('S20001', 'S2', 1, 0, 0.05), ('S30001', 'S3', 2, 2, 1.00)"));
        // 6 x 2.50 + 0 + 1 x 0.05, the order's status not consulted.
        QCOMPARE(m_server->Get_Open_SO_Amount(QStringLiteral("C1")), amount("15.05"));
        // Three different ways to reach zero: C2 has an order whose line is fully shipped, C3 an
        // order without lines, and C9 no order at all.
        QCOMPARE(m_server->Get_Open_SO_Amount(QStringLiteral("C2")), Money());
        QCOMPARE(m_server->Get_Open_SO_Amount(QStringLiteral("C3")), Money());
        QCOMPARE(m_server->Get_Open_SO_Amount(QStringLiteral("C9")), Money());
    }

    // Rules compete by priority alone, whichever of the nine combinations they are.
    void priceRule_data() {
        QTest::addColumn<QStringList>("rules");  // transnum|item side|customer side|priority
        QTest::addColumn<QString>("winner");     // transnum, "" when none applies
        // The leading blank is part of the wildcard. The same words without it are taken as an
        // ordinary item or customer name, as a row below checks.
        const QString all = QStringLiteral(" All Items");
        const QString everyone = QStringLiteral(" All Customers");
        QTest::newRow("general rule of lower priority wins")
            << QStringList{"P1| All Items| All Customers|1", "P2|I1|C1|5"} << "P1";
        QTest::newRow("specific rule of lower priority wins")
            << QStringList{"P1| All Items| All Customers|5", "P2|I1|C1|1"} << "P2";
        QTest::newRow("item group and customer group")
            << QStringList{"P1|GRP-I|GRP-C|2", "P2|I1| All Customers|3"} << "P1";
        QTest::newRow("item for all customers")
            << QStringList{"P1| All Items|C1|4", "P2|I1| All Customers|3"} << "P2";
        // P1 and P2 have the better priority but each fails on one side, so P3 wins with 9. A
        // lookup that matched only the item or only the customer would return one of the other
        // two.
        QTest::newRow("other item and other customer ignored")
            << QStringList{"P1|I2|C1|1", "P2|I1|C2|1", "P3|I1|GRP-C|9"} << "P3";
        QTest::newRow("no leading blank is no wildcard")
            << QStringList{"P1|All Items|All Customers|1"} << "";
        QTest::newRow("no rule") << QStringList{} << "";
    }

    void priceRule() {
        QFETCH(QStringList, rules);
        QFETCH(QString, winner);
        for (const QString& r : rules) {
            const QStringList f = r.split(u'|');
            // Method 2 keeps the answer at the rule itself; method 10, used in lastPaidPrice,
            // replaces it with a price from past sales.
            addRule(f[0], f[1], f[2], f[3].toInt(), 2);
        }
        const Recordset rs =
            m_server->Get_PriceCodeInfo(QStringLiteral("C1"), QStringLiteral("GRP-C"),
                                        QStringLiteral("I1"), QStringLiteral("GRP-I"));
        // The columns must exist even when no rule applies, so a caller can ask for them by name
        // before checking for a row.
        QVERIFY(rs.hasField(u"priority") && rs.hasField(u"transnum"));
        QCOMPARE(rs.eof() ? QString() : rs.text(u"transnum"), winner);
        // Several rules may match, but only the winner is handed out.
        QVERIFY(rs.recordCount() <= 1);
    }

    void lastPaidPrice() {
        // P1 wins by priority 1 and its method 10 asks for the last paid price. P2 also matches
        // and must not take over.
        addRule("P1", " All Items", "C'1", 1, 10);
        addRule("P2", " All Items", " All Customers", 2, 0);
        addSale("1", "C'1", QDate(2026, 1, 5), "INV", "I1", 9.50, 5);
        addSale("2", "C'1", QDate(2026, 3, 1), "CM", "I1", 8.75, 4);  // every type counts
        // Documents 3 and 4 are newer than the credit memo of 1 March, but one is for another item
        // and the other for another customer. That leaves document 2 with 8.75 and a commission
        // rate of 4 as the newest match.
        addSale("3", "C'1", QDate(2026, 4, 1), "INV", "I2", 1.00, 1);
        addSale("4", "C2", QDate(2026, 5, 1), "INV", "I1", 7.00, 3);
        Recordset rs =
            m_server->Get_PriceCodeInfo(QStringLiteral("C'1"), {}, QStringLiteral("I1"), {});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.fieldCount(), 3);
        QCOMPARE(rs.toInt(u"method"), 10);
        QCOMPARE(rs.toDouble(u"unit"), 8.75);
        QCOMPARE(rs.toDouble(u"commrate"), 4.0);

        // Never bought: an empty answer with the same columns, not the rule.
        rs = m_server->Get_PriceCodeInfo(QStringLiteral("C'1"), {}, QStringLiteral("I9"), {});
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.hasField(u"unit") && rs.hasField(u"commrate") && rs.hasField(u"method"));
        QVERIFY(!rs.hasField(u"transnum"));
    }

    // The last paid price walks the customer's documents newest first and asks each for the
    // item, whether the file has statistics or not (without them the engine would rather read
    // every line of the item).
    void lastPaidPriceWalksTheCustomersDocuments_data() {
        QTest::addColumn<bool>("statistics");
        QTest::newRow("without statistics") << false;
        QTest::newRow("with statistics") << true;
    }
    void lastPaidPriceWalksTheCustomersDocuments() {
        if (TestDatabase::onServer())
            QSKIP("the server plans by its own statistics");
        QFETCH(bool, statistics);
        // Sixty documents over six customers and four items give C1 ten documents, five of them
        // with I1, while I1 has fifteen lines in all. Both ways into the data are therefore
        // possible, and the plan shows which one is taken.
        for (int i = 0; i < 60; ++i)
            addSale(QStringLiteral("N%1").arg(i), QStringLiteral("C%1").arg(i % 6),
                    QDate(2026, 1, 1).addDays(i), "INV", QStringLiteral("I%1").arg(i % 4), 2, 0);
        if (statistics)
            exec(QStringLiteral("ANALYZE"));
        QStringList plan;
        // The plan lists the outer loop first, so row 0 is the walk over the documents and row 1
        // the lookup of lines within each.
        for (Recordset r = db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + lastpaid::statement(),
                                      {QStringLiteral("C1"), QStringLiteral("I1")});
             !r.eof(); r.moveNext())
            plan << r.text(u"detail");
        // The size is checked first because the later conditions index into the list. The second
        // row must search by document and item together; by item alone it would read the lines of
        // all customers.
        QVERIFY2(plan.size() >= 2 &&
                     plan[0].contains(QStringLiteral("soinv USING INDEX soinv_custdateidx")) &&
                     plan[1].startsWith(QStringLiteral("SEARCH soinvdetail USING ")) &&
                     plan[1].contains(QStringLiteral("(invno=? AND itemno=?)")),
                 qPrintable(plan.join(u'\n')));
    }

    void unreachableDatabase() {
        clsServer lost;
        lost.setDataSource(m_tdb->folder() + QStringLiteral("/missing.tdb"));
        // Asked with true, since with false the answer comes without touching the database and
        // would log nothing.
        QCOMPARE(lost.Get_PopupCustomerStatus(QStringLiteral("C1"), true), QStringLiteral("False"));
        QCOMPARE(lost.Get_Open_AR_Amount(QStringLiteral("C1")), Money());
        QCOMPARE(lost.Get_Open_SO_Amount(QStringLiteral("C1")), Money());
        QCOMPARE(lost.Get_Open_Aged_Balance(QStringLiteral("C1")), Money());
        const Recordset rs =
            lost.Get_PriceCodeInfo(QStringLiteral("C1"), {}, QStringLiteral("I1"), {});
        // With no connection the answer has a single placeholder column, unlike the empty answers
        // above, which keep their real ones.
        QCOMPARE(rs.fieldCount(), 1);
        QCOMPARE(rs.field(0).name, QStringLiteral("blankfield"));
        // Five calls, five messages and five beeps: each failed read reports exactly once.
        QCOMPARE(m_user->log().size(), 5);
        QCOMPARE(m_user->beeps(), 5);
        for (const ScriptedNotifier::Entry& e : m_user->log())
            QCOMPARE(e.title, QStringLiteral("Quillory"));
    }

    // A caller that must not take a failed read for 0 is told of the failure; a read that
    // works says it did, even when the sum is 0.
    void failedSumsAreReported() {
        bool failed = false;
        clsServer lost;
        lost.setDataSource(m_tdb->folder() + QStringLiteral("/missing.tdb"));
        QCOMPARE(lost.Get_Open_AR_Amount(QStringLiteral("C1"), &failed), Money());
        QVERIFY(failed);
        failed = false;
        QCOMPARE(lost.Get_Open_SO_Amount(QStringLiteral("C1"), &failed), Money());
        QVERIFY(failed);
        QCOMPARE(m_user->log().size(), 2);
        // A fresh notifier drops the two expected messages, so that cleanup finds an empty log and
        // still catches anything the working reads below might report.
        m_user = std::make_unique<ScriptedNotifier>();
        // Set to true beforehand, so the check proves that a successful read clears the flag and
        // does not merely leave it alone.
        failed = true;
        QCOMPARE(m_server->Get_Open_AR_Amount(QStringLiteral("NONE"), &failed), Money());
        QVERIFY(!failed);
        failed = true;
        QCOMPARE(m_server->Get_Open_SO_Amount(QStringLiteral("NONE"), &failed), Money());
        QVERIFY(!failed);
    }
};

QTEST_GUILESS_MAIN(TestCustomerStatus)
#include "tst_customerstatus.moc"
