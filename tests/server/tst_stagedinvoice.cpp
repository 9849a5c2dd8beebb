/*
 * Tests staging a sales invoice: the server puts it in staging tables with a queue row, while the
 * order it ships from is updated at once. init creates two items and an order for 10 of each, and
 * stage() sends an invoice that ships 3 of A and 10 of B. The refusal tests compare snapshot()
 * before and after the call. The records are built from m_order, so the order must be saved before
 * stage() is used.
 */
#include <QTest>

#include "OrderRecords.h"
#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/Posting.h"

class TestStagedInvoice : public QObject, private ServerFixture {
    Q_OBJECT

    QString m_order;

    Recordset header(const QString& sono) {
        return records::invoiceHeader(sono, Money::fromCents(12345), Money::fromCents(12345), 1);
    }

    // Ships qshp of each order line, leaving qbord on it.
    Recordset lines(const QList<std::pair<QString, double>>& shipped) {
        FieldList fields = records::lines().fields();
        // soautonum ties an invoice line to its order line. It is looked up in sodetail by order
        // and item, which relies on the order having one line per item.
        fields.append({QStringLiteral("soautonum"), FieldType::Text, 14});
        Recordset rs = Recordset::inMemory(fields);
        for (const auto& [item, qshp] : shipped) {
            // 10 is the quantity ordered in init: shipping 3 leaves qbord at 7, shipping 10 leaves
            // 0.
            records::add(rs, {item, 10, 10 - qshp});
            rs.setValue(u"qshp", qshp);
            rs.setValue(
                u"soautonum",
                db().query(QStringLiteral(
                               "SELECT autonum FROM sodetail WHERE invno = ? AND itemno = ?"),
                           {m_order, item})
                    .text(u"autonum"));
            rs.update();
        }
        return rs;
    }

    Recordset boxes() {
        Recordset rs = Recordset::inMemory({{QStringLiteral("invno"), FieldType::Text, 10},
                                            {QStringLiteral("boxno"), FieldType::Text, 3},
                                            {QStringLiteral("weight"), FieldType::Double, 0}});
        // invno stays unset, since the invoice gets its number only during staging; stagedInvoice
        // then looks for the ftdetail row under that number.
        rs.addNew();
        rs.setValue(u"boxno", QStringLiteral("1"));
        rs.setValue(u"weight", 3.5);
        rs.update();
        return rs;
    }

    // number goes in as kAutoNo and comes back as the assigned number. flag 1 asks for a new
    // invoice; 2, an edit, is refused.
    QString stage(QString& number, int flag = 1) {
        return m_server->Update_SalesInvoiceServer(number, flag, header(m_order),
                                                   lines({{"A", 3}, {"B", 10}}), boxes(), 0);
    }

    // Everything a staging may change, to compare before and after a refused one.
    QStringList snapshot() {
        QStringList s;
        for (const char* t :
             {"soinvserver", "soinvdetailserver", "ftdetail", "transtable", "soinv"})
            s << QString::number(m_tdb->count(QString::fromLatin1(t)));
        // glinfo only supplies the row on which the subqueries stand. nnextno is included because
        // a refused staging must not use up an invoice number, and the so sum would show a raised
        // versionstamp.
        const Recordset r = db().query(QStringLiteral(
            "SELECT (SELECT SUM(stock + onso) FROM item) AS q, (SELECT SUM(qshp + qbord) FROM "
            "sodetail) AS l, (SELECT SUM(versionstamp + ordtype + payflag) FROM so) AS o, (SELECT "
            "nnextno FROM no_setup WHERE sourcename = 'no_salesinvoice2') AS n FROM glinfo"));
        for (const char* c : {"q", "l", "o", "n"})
            s << r.text(QString::fromLatin1(c));
        return s;
    }

private slots:
    void init() {
        openDatabase();
        for (const char* item : {"A", "B"})
            db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, onso, "
                                        "socut, avecost) VALUES (?, '', '', 100, 0, 0, 1.25)"),
                         {QString::fromLatin1(item)});
        db().execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nnextno = '41' WHERE "
                           "sourcename = 'no_salesorder'"));
        // Fixed counters make the numbers predictable: prefix B, five digits and next number 200
        // give B00200, which queueRowOfTheNumber queues in advance.
        stored::setNumbering(db(), QStringLiteral("no_salesinvoice2"), QStringLiteral("B"), 5, 200);
        startServer();
        m_order = Posting::kAutoNo;
        const QString answer = m_server->Update_SalesOrder(
            m_order, 1, records::header(), records::lines({{"A", 10}, {"B", 10}}), 0);
        // qFatal ends the whole program, as no test here can work without the order.
        if (!answer.isEmpty())
            qFatal("%s", qPrintable(answer));
        // A unit of 2 gives each line of 10 an extended of 20, a known start for the amounts
        // expected after staging.
        db().execute(QStringLiteral("UPDATE sodetail SET unit = 2, extended = 2 * qord"));
    }
    void cleanup() { closeAll(); }

    // The invoice waits in the staging tables with its queue row; stock and onso wait for the
    // server agent, while the order shows the invoice at once.
    void stagedInvoice() {
        const Recordset before = db().query(QStringLiteral("SELECT * FROM so"));
        QString number = Posting::kAutoNo;
        QCOMPARE(stage(number), QString());
        QCOMPARE(number, QStringLiteral("B00200"));

        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvserver"), QStringLiteral("invno = ?"), {number}),
                 1);
        const Recordset staged = db().query(
            QStringLiteral("SELECT autonum, cost FROM soinvdetailserver ORDER BY autonum"));
        QCOMPARE(staged.recordCount(), 2);
        // The line key is the invoice number followed by four digits that start at 0000.
        QCOMPARE(staged.text(u"autonum"), QStringLiteral("B002000000"));
        // The avecost that init gave both items.
        QCOMPARE(staged.toDouble(u"cost"), 1.25);
        QCOMPARE(m_tdb->count(QStringLiteral("ftdetail"), QStringLiteral("invno = ?"), {number}),
                 1);
        const Recordset queued = db().query(QStringLiteral("SELECT * FROM transtable"));
        QCOMPARE(queued.recordCount(), 1);
        QCOMPARE(queued.text(u"trno"), number);
        QCOMPARE(queued.text(u"trtype"), QStringLiteral("INV"));
        QCOMPARE(queued.toInt(u"trflag"), 1);
        QCOMPARE(queued.toInt(u"trpriority"), 1);

        const Recordset items = db().query(QStringLiteral("SELECT stock, onso FROM item"));
        for (Recordset r = items; !r.eof(); r.moveNext()) {
            // Both items still hold what init left: 100 in stock and the 10 that the order put on
            // onso.
            QCOMPARE(r.toDouble(u"stock"), 100.0);
            QCOMPARE(r.toDouble(u"onso"), 10.0);
        }
        const Recordset a = db().query(
            QStringLiteral("SELECT qshp, qbord, extended FROM sodetail WHERE itemno = 'A'"));
        QCOMPARE(a.toDouble(u"qshp"), 3.0);
        QCOMPARE(a.toDouble(u"qbord"), 7.0);
        // extended follows the quantity still open: 2 * 7 = 14. B is shipped in full and adds
        // nothing, so the order amount is 1400 cents.
        QCOMPARE(a.toDouble(u"extended"), 14.0);
        const Recordset o = db().query(QStringLiteral("SELECT * FROM so"));
        QCOMPARE(o.money(u"amount"), Money::fromCents(1400));
        QCOMPARE(o.toInt(u"ordtype"), 1);
        // The order's versionstamp goes up by 1, and the staged invoice carries the new value, not
        // the earlier one.
        QCOMPARE(o.toInt(u"versionstamp"), before.toInt(u"versionstamp") + 1);
        QCOMPARE(db().query(QStringLiteral("SELECT versionstamp FROM soinvserver"))
                     .toInt(u"versionstamp"),
                 o.toInt(u"versionstamp"));
    }

    // A queue row of the same number and type refuses the staging and leaves everything as it
    // was; another type under the number does not.
    void queueRowOfTheNumber_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("refused");
        QTest::newRow("an invoice is queued") << "INV" << true;
        QTest::newRow("an order is queued") << "SO" << false;
    }
    void queueRowOfTheNumber() {
        QFETCH(QString, type);
        QFETCH(bool, refused);
        // This takes the number the next invoice will get, so it must run before stage().
        // snapshot() comes after it, so this row does not count as a difference.
        QCOMPARE(m_server->Sets_ServerAgent(1, QStringLiteral("B00200"), type, 1, 1), QString());
        const QStringList before = snapshot();
        QString number = Posting::kAutoNo;
        const QString answer = stage(number);
        if (!refused) {
            QCOMPARE(answer, QString());
            QCOMPARE(m_tdb->count(QStringLiteral("transtable")), 2);
            return;
        }
        QCOMPARE(answer, QStringLiteral("Invoice B00200 is already queued for the server agent. "
                                        "Update canceled !"));
        // The refused number is not handed back, so the caller still holds kAutoNo.
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(snapshot(), before);
    }

    // A missing item or a closed period leaves nothing staged and the order as it was.
    void refusalLeavesNothing_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("answer");
        QTest::newRow("missing item") << "item"
                                      << "Item No : B Item Row :";
        QTest::newRow("closed period") << "closed"
                                       << "The transaction date";
        QTest::newRow("edit") << "edit"
                              << "Error : Only a new invoice";
    }
    void refusalLeavesNothing() {
        QFETCH(QString, change);
        QFETCH(QString, answer);
        int flag = 1;
        // B is the second invoice line, so nothing done for A may remain after the refusal either.
        if (change == QLatin1String("item"))
            db().execute(QStringLiteral("DELETE FROM item WHERE uid = 'B'"));
        if (change == QLatin1String("closed"))
            db().execute(QStringLiteral("UPDATE glinfo SET closeddate = ?"), {QDate(2025, 12, 31)});
        if (change == QLatin1String("edit"))
            flag = 2;
        // Taken after the change, whose own effect must not count: deleting B takes 110 off the
        // item sum, 100 stock and 10 onso.
        const QStringList before = snapshot();
        QString number = Posting::kAutoNo;
        const QString got = stage(number, flag);
        QVERIFY2(got.startsWith(answer), qPrintable(got));
        QCOMPARE(snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(TestStagedInvoice)
#include "tst_stagedinvoice.moc"
