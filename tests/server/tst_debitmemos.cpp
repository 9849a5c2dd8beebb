/*
 * Posts, edits and voids purchase debit memos and checks how each moves the stock and average cost
 * of the items returned. Nearly every test starts from item A with 10 in stock at an average of 5,
 * a value of 50, and posts memo DM00007 against it. An edit or void then works on that stored
 * memo, and the test reads back the item cell, the memo tables and the lock. Quantities on a debit
 * memo are negative, since goods leave the stock.
 */
#include <QTest>

#include "MemoFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using memos::cents;
using memos::Line;

namespace {
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
// Follows from the numbering set in init: prefix DM, five digits, next number 7. Changing it there
// means changing it here and in the SQL texts and messages of refusals_data.
const QString kMemo = QStringLiteral("DM00007");
// A line key is the memo number followed by four digits, starting at 0000.
const QString kFirstLine = QStringLiteral("DM000070000");
}  // namespace

class TestDebitMemos : public QObject, private ServerFixture {
    Q_OBJECT

    purchase::Cell cell(const QString& item) { return purchase::cell(db(), item); }
    Recordset memoRow() {
        return db().query(QStringLiteral("SELECT * FROM poinv WHERE invno = ?"), {kMemo});
    }
    // Counts the locks on this memo. A successful save or void removes the lock, while a refusal
    // leaves it in place.
    int locks() {
        return m_tdb->count(QStringLiteral("locktable"),
                            QStringLiteral("tablename = 'poinv' AND uidvalue = ?"), {kMemo});
    }
    void lock() {
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("poinv"), QStringLiteral("Debit Memo No."),
                                     QStringLiteral("Debit Memo Entry"), kMemo, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
    }

    // The number is passed by reference: for a new memo it goes in as kAutoNo and comes back as
    // the number assigned. The default total of -24.00 fits 4 pieces at 6.00; tests that change
    // the lines but not the total do so because they look at stock and cost only.
    QString post(QString& number, int flag, const QList<Line>& lines, int lastAutoNo = 0,
                 Money total = cents(-2400), Money balance = cents(-2400)) {
        return m_server->Update_PurchaseDebitMemo(number, flag,
                                                  memos::debitHeader({total, balance}),
                                                  memos::debitLines(lines), lastAutoNo);
    }

    // DM00007 returning 4 of A at 6.00.
    void returnFour(double unit = 6) {
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, {{kA, -4, {}, false, unit}}), QString());
        QCOMPARE(number, kMemo);
    }

private slots:
    void init() {
        openDatabase();
        // Stock 10, average cost 5 and last cost 5.5. The last two differ so that a mix-up between
        // them would show.
        purchase::insertItem(db(), kA, {10, 0, 0, 5, 5.5});
        purchase::insertItem(db(), kB, {10, 0, 0, 2, 2});
        stored::setNumbering(db(), QStringLiteral("no_purchasedm"), QStringLiteral("DM"), 5, 7);
        startServer();
    }
    void cleanup() { closeAll(); }

    void returnMovesStockAndAverage() {
        returnFour();
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_purchasedm")), QStringLiteral("8"));
        const Recordset h = memoRow();
        QCOMPARE(h.text(u"type"), QStringLiteral("D/M"));
        QCOMPARE(h.toInt(u"apinvflag"), 0);
        QCOMPARE(h.money(u"balance"), cents(-2400));
        QCOMPARE(h.money(u"tax"), Money());
        QCOMPARE(h.date(u"dcdate"), QDate(2025, 6, 2));
        const Recordset l = purchase::row(db(), QStringLiteral("poinvdetail"),
                                          QStringLiteral("autonum"), kFirstLine);
        QVERIFY(!l.eof());
        QCOMPARE(l.toDouble(u"qshp"), -4.0);
        QCOMPARE(l.toDouble(u"qord"), -4.0);
        QCOMPARE(l.toDouble(u"qbord"), 0.0);
        QCOMPARE(l.toDouble(u"unit"), 6.0);
        QCOMPARE(cell(kA).stock, 6.0);
        // The return takes 4 x 6 = 24 out of a value of 50, and the remaining 26 over 6 pieces
        // gives 4.3333, kept to four decimals. The last cost stays at 5.5, because a return is not
        // a purchase.
        QCOMPARE(cell(kA).avecost, 4.3333);
        QCOMPARE(cell(kA).lastcost, 5.5);
    }

    void editMovesByTheChange() {
        returnFour();
        QString number = kMemo;
        // Only the difference to the stored line counts: going from -4 to -3 brings one piece back
        // at 6. The value rises from 26 to 32, and 32 / 7 = 4.5714. Applying the full -3 again
        // would leave a stock of 3.
        QCOMPARE(post(number, 2, {{kA, -3, kFirstLine, true, 6}}, 0), QString());
        QCOMPARE(cell(kA).stock, 7.0);
        QCOMPARE(cell(kA).avecost, 4.5714);
    }

    void removedLineComesBack() {
        returnFour();
        QString number = kMemo;
        // A quantity of 0 on a stored line deletes the line and brings its 4 pieces back. The
        // average was stored rounded, so the value is 6 x 4.3333 + 24 = 49.9998, which over 10
        // pieces rounds to 5.0 again.
        QCOMPARE(post(number, 2, {{kA, 0, kFirstLine, true, 6}}, 0), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("poinvdetail")), 0);
        QCOMPARE(cell(kA).stock, 10.0);
        QCOMPARE(cell(kA).avecost, 5.0);
    }

    void anotherItemOnAStoredLine() {
        returnFour();
        QString number = kMemo;
        // The stored line changes from A to B, so A gets its 4 pieces back in full and B gives up
        // 5. The second entry has no key yet and takes another piece of B under the new key ending
        // in 0001, which leaves B at 4.
        QCOMPARE(post(number, 2, {{kB, -5, kFirstLine, true, 2}, {kB, -1, {}, true, 2}}, 0),
                 QString());
        QCOMPARE(cell(kA).stock, 10.0);
        QCOMPARE(cell(kA).avecost, 5.0);
        QCOMPARE(cell(kB).stock, 4.0);
        QVERIFY(!purchase::row(db(), QStringLiteral("poinvdetail"), QStringLiteral("autonum"),
                               QStringLiteral("DM000070001"))
                     .eof());
    }

    void averageCases_data() {
        QTest::addColumn<double>("qshp");
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("avecost");
        QTest::addColumn<double>("afterVoid");
        // Nothing is taken from the value of 50, so the 8 pieces left cost 50 / 8 = 6.25 each. The
        // void adds 2 pieces at 0 and returns to 50 / 10 = 5.
        QTest::newRow("at unit cost 0 the rest is worth more") << -2.0 << 0.0 << 8.0 << 6.25 << 5.0;
        // A return that left the average as it was is taken back at its own unit cost: the
        // average then comes from the value the cell holds after the void.
        QTest::newRow("the whole stock") << -10.0 << 6.0 << 0.0 << 5.0 << 6.0;
        // With the stock at -2 there is nothing to average over, so 5 stays. The void then adds 12
        // x 6 = 72 to a value of -2 x 5 = -10, and 62 / 10 = 6.2.
        QTest::newRow("more than the stock") << -12.0 << 6.0 << -2.0 << 5.0 << 6.2;
        // The return is worth 5 x 10 = 50, the entire value, and would leave 5 pieces worth
        // nothing. The average is kept at 5 instead, and the void gives (25 + 50) / 10 = 7.5.
        QTest::newRow("worth at least the stock") << -5.0 << 10.0 << 5.0 << 5.0 << 7.5;
    }
    void averageCases() {
        QFETCH(double, qshp);
        QFETCH(double, unit);
        QFETCH(double, stock);
        QFETCH(double, avecost);
        QFETCH(double, afterVoid);
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, {{kA, qshp, {}, false, unit}}), QString());
        QCOMPARE(cell(kA).stock, stock);
        QCOMPARE(cell(kA).avecost, avecost);
        // A void is the exact inverse of a return that moved the average.
        QCOMPARE(m_server->Update_PurchaseDebitMemoVoid(kMemo, {}, QStringLiteral("ANN")),
                 QString());
        QCOMPARE(cell(kA).stock, 10.0);
        QCOMPARE(cell(kA).avecost, afterVoid);
    }

    void voidRestoresAndArchives() {
        returnFour();
        lock();
        const QDateTime now(QDate(2025, 6, 9), QTime(8, 15, 0));
        // Set after the memo is posted, so the date and time found in the archive row can only be
        // those of the void.
        Clock::setForTesting(now);
        QCOMPARE(m_server->Update_PurchaseDebitMemoVoid(kMemo, QStringLiteral("sent back"),
                                                        QStringLiteral("BOB")),
                 QString());
        QCOMPARE(cell(kA).stock, 10.0);
        QCOMPARE(cell(kA).avecost, 5.0);
        QCOMPARE(m_tdb->count(QStringLiteral("poinv")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("poinvdetail")), 0);
        QCOMPARE(locks(), 0);
        // The header moves from poinv to poinvvoid under its old number, with payflag 5 and the
        // reason and user of the void.
        const Recordset v = db().query(QStringLiteral("SELECT * FROM poinvvoid"));
        QCOMPARE(v.recordCount(), 1);
        QCOMPARE(v.text(u"invno"), kMemo);
        QCOMPARE(v.toInt(u"payflag"), 5);
        QCOMPARE(v.text(u"memo"), QStringLiteral("sent back"));
        QCOMPARE(v.text(u"voiduser"), QStringLiteral("BOB"));
        QCOMPARE(v.date(u"voiddate"), now.date());
        QCOMPARE(v.value(u"voidtime").toTime(), now.time());
    }

    void refusals_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("flag");  // 2 edit, 3 void
        QTest::addColumn<QString>("answer");
        // The number exists but no longer belongs to a debit memo, so the answer is the same as
        // for a number that is not on file.
        QTest::newRow("edit: a receipt under the number")
            << QStringLiteral("UPDATE poinv SET type = 'INV'") << 2 << Posting::kNotFoundUpdate;
        QTest::newRow("void: a receipt under the number")
            << QStringLiteral("UPDATE poinv SET type = 'INV'") << 3 << Posting::kNotFoundUpdate;
        // A memo can be tied to a payment in two ways: here its number is the transaction number
        // of a D/A row, in the next case it is the invno of a refund. Either one blocks the void.
        QTest::newRow("void: applied")
            << QStringLiteral(
                   "INSERT INTO appay (transnum, transnumseq, type, invno, amount) "
                   "VALUES ('DM00007', 'DM0000700001', 'D/A', 'R1', 5)")
            << 3
            << QStringLiteral(
                   "There's a transaction associated with this Debit Memo. "
                   "Transaction # : DM00007 , Transaction Type : D/A. This Debit Memo "
                   "cannot be voided!");
        QTest::newRow("void: refunded")
            << QStringLiteral(
                   "INSERT INTO appay (transnum, transnumseq, type, invno, amount) "
                   "VALUES ('R12', 'R1200001', 'RFN', 'DM00007', 5)")
            << 3
            << QStringLiteral(
                   "There's a transaction associated with this Debit Memo. "
                   "Transaction # : R12 , Transaction Type : RFN. This Debit Memo "
                   "cannot be voided!");
        // The void has to put the pieces back into the item's cell, so without that cell it stops
        // before anything is archived.
        QTest::newRow("void: an item cell gone")
            << QStringLiteral("DELETE FROM item WHERE uid = 'A'") << 3
            << QStringLiteral(
                   "Item No : A Item Row :  Item Col :  not found! Check this item "
                   "then try again!");
        QTest::newRow("edit: closed")
            << QStringLiteral("INSERT INTO glinfo (closeddate) VALUES ('2025-06-10')") << 2
            << QStringLiteral(
                   "The transaction date entered falls into the period which has been "
                   "closed. Once the period is closed, any transaction can't be saved "
                   "into the closed period !");
    }
    void refusals() {
        QFETCH(QString, setup);
        QFETCH(int, flag);
        QFETCH(QString, answer);
        returnFour();
        lock();
        const purchase::Cell before = cell(kA);
        // Cleared first, so that the closing date a case inserts is the only one on file.
        db().execute(QStringLiteral("DELETE FROM glinfo"));
        db().execute(setup);
        QString number = kMemo;
        const QString got =
            flag == 3 ? m_server->Update_PurchaseDebitMemoVoid(kMemo, {}, QStringLiteral("ANN"))
                      : post(number, 2, {{kA, -1, kFirstLine, true, 6}}, 0);
        QCOMPARE(got, answer);
        // Skips the comparison for the case that deleted item A; in the others the stock is 6 and
        // both values must be unchanged.
        if (m_tdb->cellQuantity(QStringLiteral("stock"), kA) != -1) {
            QCOMPARE(cell(kA).stock, before.stock);
            QCOMPARE(cell(kA).avecost, before.avecost);
        }
        // A refusal leaves no trace: the line is still stored, nothing is archived and the lock is
        // still held.
        QCOMPARE(m_tdb->count(QStringLiteral("poinvdetail")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("poinvvoid")), 0);
        QCOMPARE(locks(), 1);
    }

    // A payment whose register number is the memo's number applies nothing of the memo.
    void voidPassesAPaymentOfTheSameNumber() {
        returnFour();
        // Same transaction number as in the refused D/A case, but of type PAY and for another
        // invoice. The number alone must not block the void; the type decides.
        db().execute(QStringLiteral("INSERT INTO appay (transnum, transnumseq, type, invno, "
                                    "amount) VALUES (?, ?, 'PAY', 'R1', 5)"),
                     {kMemo, kMemo + QStringLiteral("00001")});
        QCOMPARE(m_server->Update_PurchaseDebitMemoVoid(kMemo, {}, QStringLiteral("ANN")),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("poinv")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("appay")), 1);
    }

    void balanceKeepsWhatWasApplied() {
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, {{kA, -1, {}, false, 6}}, 0, cents(-10000), cents(-10000)),
                 QString());
        // Stands for 40.00 of the memo's 100.00 having been applied since it was saved.
        db().execute(QStringLiteral("UPDATE poinv SET balance = -60"));
        lock();
        // The balance passed in is not stored as it is. The 40.00 already applied is carried over
        // to the new total, so -150.00 becomes an open balance of -110.00.
        QCOMPARE(post(number, 2, {}, 1, cents(-15000), cents(-15000)), QString());
        QCOMPARE(memoRow().money(u"balance"), cents(-11000));
        QCOMPARE(locks(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDebitMemos)
#include "tst_debitmemos.moc"
