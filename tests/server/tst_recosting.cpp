/*
 * Drives the server's re-costing from one receipt and compares the stored costs with figures
 * worked out by hand. Each test fills the database through small SQL helpers, calls
 * Update_RecostItemsFromReceipt and reads the costs back, an empty answer meaning success. The
 * expected figures follow a replay from the newest movement backwards: stock on hand uses up the
 * newest purchases, then the outflows, newest first, take what is left of the layers. The helpers
 * write rows directly, so an item's stock does not follow from its purchases and sales and must be
 * given to match them.
 */
#include <QTest>

#include "ServerFixture.h"

// Re-costing after an edited receipt: the items' costs and the costs of their later outflows,
// written in one transaction.
class TestRecosting : public QObject, private ServerFixture {
    Q_OBJECT

    void item(const QString& uid, double stock, double cost = 1) {
        // Each item goes into item and itemcopy, since a re-costing writes its new costs to both.
        // The default cost of 1 differs from the purchase units used here, so a cost that was
        // written can be told from one that was left alone.
        exec(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, avecost, lastcost) "
                            "VALUES (?, '', '', ?, ?, ?)"),
             {uid, stock, cost, cost});
        exec(QStringLiteral("INSERT INTO itemcopy (uid, itemrow, itemcol, avecost, lastcost) "
                            "VALUES (?, '', '', ?, ?)"),
             {uid, cost, cost});
    }
    // A purchase document (receipt "INV" or memo "D/M") and one line of it.
    void purchase(const QString& invno, const QString& type, const QDate& date,
                  const QString& itemNo, double qshp, double unit, const QString& sono = {}) {
        // The header is written only for the first line of a document; further calls with the same
        // number add lines to it, and their type, date and sono do not reach the header.
        if (rows(QStringLiteral("SELECT invno FROM poinv WHERE invno = ?"), {invno}).eof())
            exec(QStringLiteral("INSERT INTO poinv (invno, type, invdate, ordstatus, sono) "
                                "VALUES (?, ?, ?, 0, ?)"),
                 {invno, type, date, sono});
        // The key is document number plus item, R1 and A giving R1A, so through this helper a
        // document can hold an item only once.
        exec(QStringLiteral("INSERT INTO poinvdetail (autonum, invno, itemno, rowtext, coltext, "
                            "qshp, unit, invdate, cost) VALUES (?, ?, ?, '', '', ?, ?, ?, 0)"),
             {invno + itemNo, invno, itemNo, qshp, unit, date});
    }
    void sale(const QString& invno, const QDate& date, const QString& itemNo, double qshp) {
        if (rows(QStringLiteral("SELECT invno FROM soinv WHERE invno = ?"), {invno}).eof())
            exec(QStringLiteral("INSERT INTO soinv (invno, type, invdate) VALUES (?, 'INV', ?)"),
                 {invno, date});
        exec(QStringLiteral("INSERT INTO soinvdetail (autonum, invno, itemno, rowtext, coltext, "
                            "qshp, unit, cost) VALUES (?, ?, ?, '', '', ?, 9, 0)"),
             {invno + itemNo, invno, itemNo, qshp});
    }
    double value(const QString& sql, const QVariantList& params = {}) {
        // Reads the first column of the first row only: a query that matches several rows answers
        // for one of them. A NULL there comes out as 0.
        const Recordset r = rows(sql, params);
        return r.value(0).toDouble();
    }

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so every case can
    // insert item A and receipt R1 anew.
    void init() {
        openDatabase();
        startServer();
    }
    void cleanup() { closeAll(); }

    void workedExample() {
        const QDate d(2026, 3, 2);
        // 20 bought less 5 sold leaves the 15 on hand. Newest first, that stock is the 10 of R2 at
        // 6.00 and 5 of R1 at 5.00: (60 + 25) / 15 = 5.6667. The other 5 of R1 are what S2 and S1
        // took, so both sales cost 5.00.
        item(QStringLiteral("A"), 15);
        purchase(QStringLiteral("R1"), QStringLiteral("INV"), d, QStringLiteral("A"), 10, 5);
        purchase(QStringLiteral("R2"), QStringLiteral("INV"), d.addDays(1), QStringLiteral("A"), 10,
                 6);
        sale(QStringLiteral("S1"), d.addDays(2), QStringLiteral("A"), 2);
        sale(QStringLiteral("S2"), d.addDays(3), QStringLiteral("A"), 3);
        QCOMPARE(m_server->Update_RecostItemsFromReceipt(QStringLiteral("R1")), QString());
        for (const char* table : {"item", "itemcopy"}) {
            const Recordset r = rows(
                QStringLiteral("SELECT avecost, lastcost FROM %1").arg(QString::fromLatin1(table)));
            // QCOMPARE allows only a tiny relative difference between doubles, so 5.6667 passes
            // only if the cost was rounded to four decimals before it was read.
            QCOMPARE(r.toDouble(u"avecost"), 5.6667);
            QCOMPARE(r.toDouble(u"lastcost"), 5.6667);
        }
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE invno = 'S1'")), 5.0);
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE invno = 'S2'")), 5.0);
    }

    void memoAndSaleBeyondTheLayers() {
        const QDate d(2026, 3, 2);
        item(QStringLiteral("A"), 0);
        // R0 lies before the receipt being re-costed, so it is no layer of the replay; it only
        // gives the price for what the layers cannot cover.
        purchase(QStringLiteral("R0"), QStringLiteral("INV"), d.addDays(-5), QStringLiteral("A"), 4,
                 3);
        purchase(QStringLiteral("R1"), QStringLiteral("INV"), d, QStringLiteral("A"), 5, 5);
        // The newest outflow: a return of 2 of R1, costed at R1's unit.
        purchase(QStringLiteral("D1"), QStringLiteral("D/M"), d.addDays(3), QStringLiteral("A"), -2,
                 5, QStringLiteral("R1"));
        // Then a sale of 5: 3 left in the layer at 5.00, 2 at the purchase before, 3.00.
        sale(QStringLiteral("S1"), d.addDays(1), QStringLiteral("A"), 5);
        QCOMPARE(m_server->Update_RecostItemsFromReceipt(QStringLiteral("R1")), QString());
        QCOMPARE(value(QStringLiteral("SELECT cost FROM poinvdetail WHERE invno = 'D1'")), 5.0);
        // (3 x 5.00 + 2 x 3.00) / 5 = 4.20: one cost for the line, blended by quantity.
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE invno = 'S1'")), 4.2);
        // No stock: the last receipt's unit.
        QCOMPARE(value(QStringLiteral("SELECT avecost FROM item")), 5.0);
    }

    void outflowCostsWritten_data() {
        QTest::addColumn<bool>("purchaseBefore");
        QTest::addColumn<double>("middleSale");
        QTest::addColumn<double>("oldestSale");  // its cost after the replay
        // The sales of 3 and 2 empty the layer of 5 and there is no earlier purchase, so the
        // replay finds no cost for the sale of 4 and the 7 stored beforehand stays.
        QTest::newRow("the oldest sale served from older stock keeps its cost")
            << false << 2.0 << 7.0;
        // 1 left in the layer at 5.00, 3 at the purchase before the receipt at 3.00.
        QTest::newRow("the oldest sale reaching past the layers") << true << 1.0 << 3.5;
    }

    void outflowCostsWritten() {
        QFETCH(bool, purchaseBefore);
        QFETCH(double, middleSale);
        QFETCH(double, oldestSale);
        const QDate d(2026, 3, 2);
        item(QStringLiteral("A"), 0);
        item(QStringLiteral("B"), 0);
        if (purchaseBefore)
            purchase(QStringLiteral("R0"), QStringLiteral("INV"), d.addDays(-5),
                     QStringLiteral("A"), 4, 3);
        purchase(QStringLiteral("R1"), QStringLiteral("INV"), d, QStringLiteral("A"), 5, 5);
        // Newest first: 3 and the middle sale take from the layer at 5.00, then the oldest of 4.
        sale(QStringLiteral("S1"), d.addDays(1), QStringLiteral("A"), 4);
        sale(QStringLiteral("S2"), d.addDays(2), QStringLiteral("A"), middleSale);
        sale(QStringLiteral("S3"), d.addDays(3), QStringLiteral("A"), 3);
        // Another item's sale in the same documents is no outflow of A.
        sale(QStringLiteral("S2"), d.addDays(2), QStringLiteral("B"), 1);
        // Marks set beforehand: 7 on the oldest sale and 9 on item B. Both lie above the purchase
        // units of 5 and 3, so no blend of those can give the same figure, and a line that keeps
        // its mark was not re-costed.
        exec(QStringLiteral("UPDATE soinvdetail SET cost = 7 WHERE invno = 'S1'"));
        exec(QStringLiteral("UPDATE soinvdetail SET cost = 9 WHERE itemno = 'B'"));
        QCOMPARE(m_server->Update_RecostItemsFromReceipt(QStringLiteral("R1")), QString());
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE autonum = 'S3A'")), 5.0);
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE autonum = 'S2A'")), 5.0);
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE autonum = 'S1A'")),
                 oldestSale);
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE autonum = 'S2B'")), 9.0);
    }

    void linesOfOneDocumentShareItsCost() {
        const QDate d(2026, 3, 2);
        item(QStringLiteral("A"), 0);
        purchase(QStringLiteral("R1"), QStringLiteral("INV"), d, QStringLiteral("A"), 2, 5);
        purchase(QStringLiteral("R2"), QStringLiteral("INV"), d.addDays(1), QStringLiteral("A"), 2,
                 6);
        // The newest sale takes the layer at 6.00; the older one's first line the layer at 5.00,
        // and its returned line, which the replay costs at nothing, takes the document's cost.
        sale(QStringLiteral("S2"), d.addDays(3), QStringLiteral("A"), 2);
        sale(QStringLiteral("S1"), d.addDays(2), QStringLiteral("A"), 2);
        // The sale helper would build the key S1A a second time, so the return line is inserted by
        // hand. Its stored 7 must give way to the 5.00 of the document.
        exec(
            QStringLiteral("INSERT INTO soinvdetail (autonum, invno, itemno, rowtext, coltext, "
                           "qshp, unit, cost) VALUES ('S1A-2', 'S1', 'A', '', '', -1, 9, 7)"));
        QCOMPARE(m_server->Update_RecostItemsFromReceipt(QStringLiteral("R1")), QString());
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE autonum = 'S2A'")), 6.0);
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE autonum = 'S1A'")), 5.0);
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE autonum = 'S1A-2'")),
                 5.0);
        // Nothing is on hand, so the average falls back to the unit of the newest receipt, R2 at
        // 6.00, not to that of the R1 that was passed in.
        QCOMPARE(value(QStringLiteral("SELECT avecost FROM item")), 6.0);
    }

    void failureLeavesEveryCost() {
        if (TestDatabase::onServer())
            QSKIP("the failing statement is made with an SQLite trigger");
        const QDate d(2026, 3, 2);
        // Had the re-costing gone through, stock and sales would cost 4.00: 10 bought, 5 on hand,
        // 5 sold. The counts below look for any cost that moved away from its starting value.
        for (const char* uid : {"A", "B", "C"}) {
            item(QString::fromLatin1(uid), 5);
            purchase(QStringLiteral("R1"), QStringLiteral("INV"), d, QString::fromLatin1(uid), 10,
                     4);
            sale(QStringLiteral("S1"), d.addDays(1), QString::fromLatin1(uid), 5);
        }
        // The trigger lets A and B be updated and aborts on C alone, so a failure partway must
        // also take back whatever was already written for the others.
        exec(
            QStringLiteral("CREATE TRIGGER keep_c BEFORE UPDATE ON item WHEN NEW.uid = 'C' "
                           "BEGIN SELECT RAISE(ABORT, 'item C is locked'); END"));
        const QString answer = m_server->Update_RecostItemsFromReceipt(QStringLiteral("R1"));
        QVERIFY2(answer.contains(QStringLiteral("item C is locked")), qPrintable(answer));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM item WHERE avecost <> 1")), 0.0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM itemcopy WHERE avecost <> 1")), 0.0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM soinvdetail WHERE cost <> 0")), 0.0);
        QVERIFY(!m_server->connection().inTransaction());
    }

    // On the server database the detail tables a re-costing rewrites keep room on their pages
    // for the rewritten rows; one made before that gets the room when a program opens it.
    void serverDetailTablesKeepRoom() {
        if (!TestDatabase::onServer())
            QSKIP("the company database file rewrites rows in place");
        // Counts the tables that carry the setting, so 3 means all of them. A table without
        // options has NULL in reloptions, the ANY test is then NULL and the row is not counted.
        // The schema condition keeps tables of the same name elsewhere out.
        const QString options = QStringLiteral(
            "SELECT COUNT(*) FROM pg_class WHERE relname IN ('soinvdetail', 'poinvdetail', "
            "'itemajdetail') AND relnamespace = current_schema()::regnamespace AND "
            "'fillfactor=50' = ANY(reloptions)");
        QCOMPARE(value(options), 3.0);
        closeAll();
        openDatabase();
        for (const char* table : {"soinvdetail", "poinvdetail", "itemajdetail"})
            exec(QStringLiteral("ALTER TABLE %1 RESET (fillfactor)").arg(QLatin1String(table)));
        QCOMPARE(value(options), 0.0);
        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        QCOMPARE(value(options), 3.0);
        // A second program finds nothing left to do.
        QCOMPARE(workstation(QStringLiteral("PC2"), QStringLiteral("BOB"))->Get_ConnStatus(false),
                 QString());
        QCOMPARE(value(options), 3.0);
    }

    void twentyItemsWithManyMovements() {
        // 20 items, each with 5,000 later sales: every sale takes the receipt's cost.
        const QDate d(2026, 3, 2);
        db().begin();
        for (int i = 0; i < 20; ++i) {
            const QString uid = QStringLiteral("I%1").arg(i);
            item(uid, 100);
            // The 100,000 bought cover the 100 on hand and the 5,000 sold, so no sale reaches past
            // this layer and each cost is exactly 2.
            purchase(QStringLiteral("R1"), QStringLiteral("INV"), d, uid, 100000, 2);
            for (int s = 0; s < 5000; ++s)
                exec(QStringLiteral("INSERT INTO soinvdetail (autonum, invno, itemno, rowtext, "
                                    "coltext, qshp, unit, cost) VALUES (?, ?, ?, '', '', 1, 9, "
                                    "0)"),
                     {QStringLiteral("%1-%2").arg(uid).arg(s), QStringLiteral("S%1").arg(s), uid});
        }
        // The 5,000 headers are shared by all 20 items and written once. Their dates run from 1 to
        // 300 days after the receipt, so each sale counts as a later outflow.
        for (int s = 0; s < 5000; ++s)
            exec(QStringLiteral("INSERT INTO soinv (invno, type, invdate) VALUES (?, 'INV', ?)"),
                 {QStringLiteral("S%1").arg(s), d.addDays(1 + s % 300)});
        db().commit();
        QCOMPARE(m_server->Update_RecostItemsFromReceipt(QStringLiteral("R1")), QString());
        QCOMPARE(value(QStringLiteral("SELECT cost FROM soinvdetail WHERE invno = 'S7'")), 2.0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM soinvdetail WHERE cost <> 2")), 0.0);
        // Again with nothing changed since: the costs stay as they are.
        QCOMPARE(m_server->Update_RecostItemsFromReceipt(QStringLiteral("R1")), QString());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM soinvdetail WHERE cost <> 2")), 0.0);
    }
};

// Runs the tests under a QCoreApplication, without a display. The moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRecosting)
#include "tst_recosting.moc"
