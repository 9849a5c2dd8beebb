/*
 * Posts a new freight amount onto a stored sales invoice or an open pick ticket and checks what
 * the database then holds. Helpers insert one row with known amounts, take an edit lock under a
 * chosen machine name and call the posting; the tests then read the row back. The posting answers
 * with an empty string when it has stored the change and with the message for the user when it
 * refuses. Refusal tests check the wording and also that the stored amounts or boxes are as they
 * were.
 */
#include <QTest>

#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/Posting.h"
#include "server/forms/SalesForms.h"

using stored::cents;

// The freight of a stored invoice and of an open pick ticket, each changed in one posting.
class TestFreightUpdates : public QObject, private ServerFixture {
    Q_OBJECT

    void invoice(const QString& number, Money freight, Money total, Money balance,
                 const QString& type = QStringLiteral("INV"), int arinvflag = 0) {
        // The goods amount is the total without the freight: 250.00 with 20.00 freight stores
        // 230.00. The balance is a parameter of its own so that partly paid invoices can be set
        // up.
        exec(QStringLiteral("INSERT INTO soinv (invno, type, arinvflag, amount, freight, total, "
                            "balance, payflag) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
             {number, type, arinvflag, QVariant::fromValue(total - freight),
              QVariant::fromValue(freight), QVariant::fromValue(total),
              QVariant::fromValue(balance)});
    }
    // A ticket starts with its whole total open and with one box of weight 7, in the header as
    // well as in the box table. The refusal test relies on these values to see that neither was
    // touched.
    void ticket(const QString& number, Money freight, Money total, int payflag = 0) {
        exec(QStringLiteral("INSERT INTO sopick (invno, freight, total, balance, payflag, weight, "
                            "nofbox) VALUES (?, ?, ?, ?, ?, 7, 1)"),
             {number, QVariant::fromValue(freight), QVariant::fromValue(total),
              QVariant::fromValue(total), payflag});
        exec(QStringLiteral("INSERT INTO sopickftdetail (invno, boxno, weight) VALUES (?, '1', 7)"),
             {number});
    }
    Recordset row(const QString& table, const QString& number) {
        return stored::row(db(), table, QStringLiteral("invno"), number);
    }
    // The boxes as "boxno:weight" in box order.
    QStringList storedBoxes(const QString& number) {
        QStringList out;
        for (Recordset r = rows(QStringLiteral("SELECT boxno, weight FROM sopickftdetail WHERE "
                                               "invno = ? ORDER BY boxno"),
                                {number});
             !r.eof(); r.moveNext())
            out << r.text(u"boxno") + u':' + QString::number(r.toDouble(u"weight"));
        return out;
    }
    // Boxes are numbered from 1 in list order: weights 10, 12, 3 become boxes 1, 2 and 3. An empty
    // list gives a recordset with the fields but no rows.
    static Recordset boxes(const QList<int>& weights) {
        Recordset rs = Recordset::inMemory(forms::pickFreightBoxFields());
        for (int i = 0; i < weights.size(); ++i) {
            rs.addNew();
            rs.setValue(u"boxno", QString::number(i + 1));
            rs.setValue(u"weight", weights[i]);
            rs.update();
        }
        return rs;
    }
    // The caption, the form name, user ANN and the computer come back in the text another
    // workstation is refused with, so the expected answers depend on these literals. An empty
    // answer means the lock was taken.
    QString lockAs(const QString& table, const QString& caption, const QString& computer,
                   const QString& number) {
        return m_server->Sets_Lock(table, caption, QStringLiteral("Invoice Entry"), number, 1,
                                   computer, QStringLiteral("ANN"));
    }
    // The posting writes the new total and balance into its two reference arguments; they are
    // passed on to callers that gave a pointer, whatever the answer was.
    QString updateInvoice(const QString& number, Money freight, Money* total = nullptr,
                          Money* balance = nullptr) {
        Money t, b;
        const QString answer = m_server->Update_SalesInvoiceFreight(number, freight, t, b);
        if (total)
            *total = t;
        if (balance)
            *balance = b;
        return answer;
    }

private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so each row can
    // insert IN1 or PT1 afresh.
    void init() { openDatabaseAndServer(); }
    void cleanup() { closeAll(); }

    void invoiceFreightMovesTotalAndBalance() {
        invoice(QStringLiteral("IN1"), cents(2000), cents(25000), cents(25000));
        // PC1 holds the lock and the posting still goes through, while the same lock held by PC2
        // is refused in invoiceFreightRefused.
        QCOMPARE(lockAs(QStringLiteral("soinv"), QStringLiteral("Invoice No."),
                        QStringLiteral("PC1"), QStringLiteral("IN1")),
                 QString());
        Money total, balance;
        QCOMPARE(updateInvoice(QStringLiteral("IN1"), cents(3500), &total, &balance), QString());
        QCOMPARE(total, cents(26500));
        QCOMPARE(balance, cents(26500));
        const Recordset r = row(QStringLiteral("soinv"), QStringLiteral("IN1"));
        QCOMPARE(r.money(u"freight"), cents(3500));
        QCOMPARE(r.money(u"total"), cents(26500));
        QCOMPARE(r.money(u"balance"), cents(26500));
        QCOMPARE(r.toInt(u"payflag"), 0);
        QCOMPARE(locks(QStringLiteral("IN1")), 0);  // the lock went with the update
    }

    // A payment posted by another workstation after the invoice was shown stays paid.
    void invoiceFreightKeepsPaymentPostedMeanwhile() {
        invoice(QStringLiteral("IN1"), cents(2000), cents(25000), cents(25000));
        // The total stays 250.00 while 100.00 is paid. The freight difference of 15.00 has to be
        // added to the stored balance, giving 165.00; a balance taken from the new total would
        // read 265.00 and lose the payment.
        exec(QStringLiteral("UPDATE soinv SET balance = 150 WHERE invno = 'IN1'"));
        Money balance;
        QCOMPARE(updateInvoice(QStringLiteral("IN1"), cents(3500), nullptr, &balance), QString());
        QCOMPARE(balance, cents(16500));
        QCOMPARE(row(QStringLiteral("soinv"), QStringLiteral("IN1")).money(u"balance"),
                 cents(16500));
    }

    void invoiceFreightSettles_data() {
        QTest::addColumn<Money>("balance");
        QTest::addColumn<Money>("freight");
        QTest::addColumn<Money>("newFreight");
        QTest::addColumn<Money>("storedBalance");
        QTest::addColumn<int>("payflag");
        const Money f = cents(2000);
        // Freight falls from 20.00 to 5.00, which uses up the balance of 15.00 exactly; the
        // invoice then gets payflag 3.
        QTest::newRow("exactly 0") << cents(1500) << f << cents(500) << Money() << 3;
        // 19.995 less 20.00 leaves -0.005. This half cent is stored as 0 and the invoice settles,
        // instead of being refused as a negative balance.
        QTest::newRow("-0.005 is 0") << Money::fromDouble(19.995) << f << Money() << Money() << 3;
        QTest::newRow("0.01 stays open") << cents(1) << f << f << cents(1) << 0;
        // Even with no change in freight the posting sets the flag from the balance, so an invoice
        // with nothing open ends at 3.
        QTest::newRow("same freight") << Money() << f << f << Money() << 3;
    }
    void invoiceFreightSettles() {
        QFETCH(Money, balance);
        QFETCH(Money, freight);
        QFETCH(Money, newFreight);
        QFETCH(Money, storedBalance);
        QFETCH(int, payflag);
        invoice(QStringLiteral("IN1"), freight, cents(25000), balance);
        // A payflag of 7 is none of the expected results, so a 0 or 3 afterwards was written by
        // the posting and is not left over from the insert.
        exec(QStringLiteral("UPDATE soinv SET payflag = 7 WHERE invno = 'IN1'"));
        QCOMPARE(updateInvoice(QStringLiteral("IN1"), newFreight), QString());
        const Recordset r = row(QStringLiteral("soinv"), QStringLiteral("IN1"));
        QCOMPARE(r.money(u"balance"), storedBalance);
        QCOMPARE(r.toInt(u"payflag"), payflag);
    }

    // Freight lowered by more than is still open of the invoice would leave it paid beyond its
    // total, and freight lowered below what post-dated checks hold on it would leave the checks
    // holding more than is open: refused, the invoice as it stood.
    void invoiceFreightBelowWhatIsPaidRefused_data() {
        QTest::addColumn<Money>("balance");
        QTest::addColumn<Money>("held");
        QTest::addColumn<Money>("newFreight");
        QTest::addColumn<QString>("answer");
        const QString doc = QStringLiteral("Invoice No. IN1");
        // The range in the message ends at the new total: 250.00 less 20.00 is 230.00. With
        // nothing open, the 20.00 taken off pushes the balance to -20.00.
        QTest::newRow("paid in full, freight 0")
            << Money() << Money() << Money()
            << doc + QStringLiteral(
                         " would be left with a balance of -20.00, outside 0.00 to "
                         "230.00! Update canceled !");
        QTest::newRow("0.01 beyond what is open")
            << cents(1999) << Money() << Money()
            << doc + QStringLiteral(
                         " would be left with a balance of -0.01, outside 0.00 to "
                         "230.00! Update canceled !");
        QTest::newRow("a negative freight")
            << cents(1000) << Money() << cents(-500)
            << doc + QStringLiteral(
                         " would be left with a balance of -15.00, outside 0.00 to "
                         "225.00! Update canceled !");
        // The balance alone would pass here, since 50.00 less 15.00 leaves 35.00, but the checks
        // hold 50.00 and 35.00 no longer covers them.
        QTest::newRow("below what a post-dated check holds")
            << cents(5000) << cents(5000) << cents(500)
            << doc + QStringLiteral(
                         " would keep 50.00 held by post-dated checks on an open "
                         "balance of 35.00! Update canceled !");
    }
    void invoiceFreightBelowWhatIsPaidRefused() {
        QFETCH(Money, balance);
        QFETCH(Money, held);
        QFETCH(Money, newFreight);
        QFETCH(QString, answer);
        invoice(QStringLiteral("IN1"), cents(2000), cents(25000), balance);
        exec(QStringLiteral("UPDATE soinv SET cm = ? WHERE invno = 'IN1'"), {held.toDouble()});
        // Comparing all rows of the table, and not just freight, total and balance, also catches a
        // change to another column.
        const QStringList before = stored::allRows(db(), {"soinv"});
        QCOMPARE(updateInvoice(QStringLiteral("IN1"), newFreight), answer);
        QCOMPARE(stored::allRows(db(), {"soinv"}), before);
    }

    void invoiceFreightRefused_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("arinvflag");
        QTest::addColumn<QString>("lockedBy");
        QTest::addColumn<QString>("answer");
        // A credit memo or a receivables invoice is stored under the number, yet gets the same
        // answer as a number that does not exist.
        const QString notFound = Posting::kNotFoundUpdate;
        QTest::newRow("credit memo") << "C/M" << 0 << QString() << notFound;
        QTest::newRow("receivables invoice") << "INV" << 1 << QString() << notFound;
        QTest::newRow("edited elsewhere")
            << "INV" << 0 << "PC2"
            << "Invoice No.: 'IN1' is being used in the Invoice Entry by User 'ANN' on Machine : "
               "'PC2'";
    }
    void invoiceFreightRefused() {
        QFETCH(QString, type);
        QFETCH(int, arinvflag);
        QFETCH(QString, lockedBy);
        QFETCH(QString, answer);
        invoice(QStringLiteral("IN1"), cents(2000), cents(25000), cents(25000), type, arinvflag);
        if (!lockedBy.isEmpty())
            lockAs(QStringLiteral("soinv"), QStringLiteral("Invoice No."), lockedBy,
                   QStringLiteral("IN1"));
        QCOMPARE(updateInvoice(QStringLiteral("IN1"), cents(3500)), answer);
        const Recordset r = row(QStringLiteral("soinv"), QStringLiteral("IN1"));
        QCOMPARE(r.money(u"freight"), cents(2000));
        QCOMPARE(r.money(u"total"), cents(25000));
        QCOMPARE(r.money(u"balance"), cents(25000));
        QCOMPARE(updateInvoice(QStringLiteral("IN9"), cents(3500)), Posting::kNotFoundUpdate);
    }

    void ticketFreightReplacesBoxes() {
        ticket(QStringLiteral("PT1"), cents(2000), cents(25000));
        QCOMPARE(m_server->Update_PickTicketFreight(QStringLiteral("PT1"), cents(3500),
                                                    boxes({10, 12, 3})),
                 QString());
        Recordset r = row(QStringLiteral("sopick"), QStringLiteral("PT1"));
        QCOMPARE(r.money(u"freight"), cents(3500));
        QCOMPARE(r.money(u"total"), cents(26500));
        QCOMPARE(r.money(u"balance"), cents(26500));
        // Weight and box count of the header follow from the boxes handed in: 10 + 12 + 3 = 25, in
        // three boxes. The box of weight 7 from the insert is gone.
        QCOMPARE(r.toDouble(u"weight"), 25.0);
        QCOMPARE(r.toInt(u"nofbox"), 3);
        QCOMPARE(
            storedBoxes(QStringLiteral("PT1")),
            QStringList({QStringLiteral("1:10"), QStringLiteral("2:12"), QStringLiteral("3:3")}));
        // The second update leaves its own boxes only; none gives weight and count 0.
        QCOMPARE(m_server->Update_PickTicketFreight(QStringLiteral("PT1"), cents(3000), boxes({5})),
                 QString());
        QCOMPARE(storedBoxes(QStringLiteral("PT1")), QStringList{QStringLiteral("1:5")});
        // The difference is counted from the freight of the update before: 30.00 less 35.00 takes
        // 5.00 off 265.00.
        QCOMPARE(row(QStringLiteral("sopick"), QStringLiteral("PT1")).money(u"total"),
                 cents(26000));
        QCOMPARE(m_server->Update_PickTicketFreight(QStringLiteral("PT1"), cents(3000), boxes({})),
                 QString());
        r = row(QStringLiteral("sopick"), QStringLiteral("PT1"));
        QCOMPARE(storedBoxes(QStringLiteral("PT1")), QStringList());
        QCOMPARE(r.toDouble(u"weight"), 0.0);
        QCOMPARE(r.toInt(u"nofbox"), 0);
    }

    // Invoiced or voided by another workstation after the form checked it: nothing changes.
    void ticketFreightRefused_data() {
        QTest::addColumn<int>("payflag");
        QTest::addColumn<QString>("lockedBy");
        QTest::addColumn<QString>("answer");
        const QString invoiced = QStringLiteral("This PickTicket has been invoiced already !");
        QTest::newRow("invoiced") << 3 << QString() << invoiced;
        QTest::newRow("voided") << 4 << QString()
                                << QStringLiteral("This PickTicket has been voided already !");
        // Flag 5 gets the same answer as flag 3; of the flags tried here only 4 has a text of its
        // own.
        QTest::newRow("invoiced, flag 5") << 5 << QString() << invoiced;
        QTest::newRow("edited elsewhere")
            << 0 << "PC2"
            << "Pickticket No.: 'PT1' is being used in the Invoice Entry by User 'ANN' on "
               "Machine : 'PC2'";
    }
    void ticketFreightRefused() {
        QFETCH(int, payflag);
        QFETCH(QString, lockedBy);
        QFETCH(QString, answer);
        ticket(QStringLiteral("PT1"), cents(2000), cents(25000), payflag);
        if (!lockedBy.isEmpty())
            lockAs(QStringLiteral("sopick"), QStringLiteral("Pickticket No."), lockedBy,
                   QStringLiteral("PT1"));
        // Two boxes are sent along, so a posting that replaced the boxes before it checked the
        // ticket would show up as a count of 2 or as boxes other than 1:7.
        QCOMPARE(
            m_server->Update_PickTicketFreight(QStringLiteral("PT1"), cents(3500), boxes({10, 12})),
            answer);
        const Recordset r = row(QStringLiteral("sopick"), QStringLiteral("PT1"));
        QCOMPARE(r.money(u"freight"), cents(2000));
        QCOMPARE(r.money(u"total"), cents(25000));
        QCOMPARE(r.toInt(u"nofbox"), 1);
        QCOMPARE(storedBoxes(QStringLiteral("PT1")), QStringList{QStringLiteral("1:7")});
        QCOMPARE(m_server->Update_PickTicketFreight(QStringLiteral("PT9"), cents(3500), boxes({})),
                 Posting::kNotFoundUpdate);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include is
// needed because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestFreightUpdates)
#include "tst_freightupdates.moc"
