/*
 * Posts, edits and voids sales credit memos on a real test database and checks the header, the
 * lines, the stock, the numbering and the edit locks afterwards. Every test starts from three
 * items with 100 in stock and a numbering source that yields CM0027 next; most then post the same
 * standard memo and work on it. Quantities on a memo are negative, so stock rises by what a line
 * takes back and falls again when the line shrinks or the memo is voided. The refusal tests check
 * that stock, rows and locks are as they were before the call.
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
const QString kC = QStringLiteral("C");
// The first number the source set up in init gives: CM, then 27 padded to four digits.
const QString kMemo = QStringLiteral("CM0027");
// The invoice a memo refers to through its sono field. The tests use it as a lock key and in
// payment rows; only one of them stores an invoice under it.
const QString kSource = QStringLiteral("INV100");
using stored::kClosed;
}  // namespace

class TestCreditMemos : public QObject, private ServerFixture {
    Q_OBJECT

    double stock(const QString& item) { return m_tdb->cellQuantity(QStringLiteral("stock"), item); }
    // At eof when the memo is gone, which the void tests rely on.
    Recordset memoRow(const QString& number = kMemo) {
        return db().query(QStringLiteral("SELECT * FROM soinv WHERE invno = ?"), {number});
    }
    // A line's key is the memo number followed by a four-digit sequence that starts at 0000, such
    // as CM00270001 for the second stored line.
    Recordset line(const QString& autonum) {
        return db().query(QStringLiteral("SELECT * FROM soinvdetail WHERE autonum = ?"), {autonum});
    }
    int locks(const QString& key) {
        return m_tdb->count(QStringLiteral("locktable"),
                            QStringLiteral("tablename = 'soinv' AND uidvalue = ?"), {key});
    }
    // Takes the edit lock as the entry screen would; an empty answer means it was granted.
    void lock(const QString& key) {
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("soinv"), QStringLiteral("Invoice No."),
                                     QStringLiteral("Credit Memo Entry"), key, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
    }

    // lastAutoNo is the highest line sequence already used: new lines of an edit are numbered from
    // the one after it. An add can leave it at 0.
    QString post(QString& number, int flag, const memos::Header& h, const QList<Line>& lines,
                 int lastAutoNo = 0) {
        return m_server->Update_SalesCreditMemo(number, flag, memos::creditHeader(h),
                                                memos::creditLines(lines), lastAutoNo);
    }

    // CM0027 with lines of -2 A and -5 C (keys ...0000 and ...0001).
    void postStandard(int ordtype = 0, Money total = cents(-1400)) {
        // The B line has quantity 0, so it is not stored and uses up no sequence number; that is
        // why C gets 0001 and not 0002.
        QString number = Posting::kAutoNo;
        memos::Header h{total, total, ordtype};
        QCOMPARE(post(number, 1, h, {{kA, -2}, {kB, 0}, {kC, -5}}), QString());
        QCOMPARE(number, kMemo);
    }

private slots:
    void init() {
        // Drops the fixed time the void test sets, which would otherwise carry over into the tests
        // that run after it.
        Clock::setForTesting(std::nullopt);
        openDatabase();
        for (const QString& item : {kA, kB, kC})
            db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, avecost) "
                                        "VALUES (?, '', '', 100, 1.25)"),
                         {item});
        stored::setNumbering(db(), QStringLiteral("no_salescm"), QStringLiteral("CM"), 4, 27);
        startServer();
    }
    void cleanup() { closeAll(); }

    void newMemoTakesBackItsLines() {
        postStandard();
        // One memo was posted, so the source moved from 27 to 28.
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_salescm")), QStringLiteral("28"));
        const Recordset h = memoRow();
        QCOMPARE(h.text(u"type"), QStringLiteral("C/M"));
        QCOMPARE(h.toInt(u"arinvflag"), 0);
        QCOMPARE(h.money(u"balance"), cents(-1400));
        QCOMPARE(h.money(u"total"), cents(-1400));
        QCOMPARE(h.toInt(u"payflag"), 0);
        QCOMPARE(h.date(u"duedate"), QDate(2025, 6, 2));
        // Three lines were sent; the one with quantity 0 left no row.
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 2);
        // Shipped and ordered carry the same negative quantity, nothing is back-ordered, and the
        // cost equals the avecost given to the items in init.
        for (const auto& [key, item, qty] : {std::tuple{QStringLiteral("CM00270000"), kA, -2.0},
                                             std::tuple{QStringLiteral("CM00270001"), kC, -5.0}}) {
            const Recordset l = line(key);
            QVERIFY2(!l.eof(), qPrintable(key));
            QCOMPARE(l.text(u"itemno"), item);
            QCOMPARE(l.toDouble(u"qshp"), qty);
            QCOMPARE(l.toDouble(u"qord"), qty);
            QCOMPARE(l.toDouble(u"qbord"), 0.0);
            QCOMPARE(l.toDouble(u"cost"), 1.25);
        }
        // Taking back -2 means 100 - (-2) = 102; C goes to 105 in the same way, and B, with
        // quantity 0, stays.
        QCOMPARE(stock(kA), 102.0);
        QCOMPARE(stock(kB), 100.0);
        QCOMPARE(stock(kC), 105.0);
    }

    void damageMemoLeavesStock() {
        // Order type 2 is a damage memo: its lines and balance are stored as usual, but the goods
        // do not return to stock.
        postStandard(2);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 2);
        QCOMPARE(memoRow().money(u"balance"), cents(-1400));
        QCOMPARE(stock(kA), 100.0);
        QCOMPARE(stock(kC), 100.0);
    }

    void failureLeavesNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("answer");
        QTest::newRow("missing item cell")
            << QString()
            << QStringLiteral(
                   "Item No : Z Item Row :  Item Col :  not found! Check this item "
                   "then try again!");
        // The posting below also has the missing item Z, yet the numbering text is the answer
        // expected, so the number is asked for before the missing cell is reported.
        QTest::newRow("missing number source")
            << QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_salescm'")
            << QStringLiteral(
                   "Error : The numbering source 'no_salescm' is not set up. Add it in "
                   "the Next Number Setup Screen, then try again.");
    }
    void failureLeavesNothing() {
        QFETCH(QString, setup);
        QFETCH(QString, answer);
        if (!setup.isEmpty())
            db().execute(setup);
        // Held before the call so that the last check can show a failed posting leaves the user's
        // lock in place.
        lock(kSource);
        QString number = Posting::kAutoNo;
        memos::Header h{cents(-900), cents(-900)};
        h.sono = kSource;
        // Z comes after two good lines, so the checks on A and C would show any stock movement
        // left over from them.
        QCOMPARE(post(number, 1, h, {{kA, -2}, {kC, -5}, {QStringLiteral("Z"), -1}}), answer);
        // The caller's number is still the automatic one, so the same memo can be sent again as a
        // new one.
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 0);
        QCOMPARE(stock(kA), 100.0);
        QCOMPARE(stock(kC), 100.0);
        // With a setup the source row itself was deleted, so there is no next number to read.
        if (setup.isEmpty())
            QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_salescm")), QStringLiteral("27"));
        QCOMPARE(locks(kSource), 1);
    }

    void editMovesStockByTheChange_data() {
        QTest::addColumn<double>("qshp");
        QTest::addColumn<double>("stockA");
        QTest::addColumn<int>("lines");
        // Stock of A stands at 102 after the standard memo and moves by the difference only: -2 to
        // -3 adds 1, giving 103; -2 to 0 takes 2 off, giving 100; -2 to -1 takes 1 off, giving
        // 101.
        QTest::newRow("-2 to -3") << -3.0 << 103.0 << 2;
        QTest::newRow("-2 to 0 removes the line") << 0.0 << 100.0 << 1;
        QTest::newRow("-2 to -1") << -1.0 << 101.0 << 2;
    }
    void editMovesStockByTheChange() {
        QFETCH(double, qshp);
        QFETCH(double, stockA);
        QFETCH(int, lines);
        postStandard();
        QString number = kMemo;
        // The last value of each line is its changed flag: true for A, false for C. The 1 after
        // the lines is the sequence of the last stored line, CM00270001.
        QCOMPARE(post(number, 2, {cents(-1400), cents(-1400)},
                      {{kA, qshp, QStringLiteral("CM00270000"), true},
                       {kC, -5, QStringLiteral("CM00270001"), false}},
                      1),
                 QString());
        QCOMPARE(stock(kA), stockA);
        QCOMPARE(stock(kC), 105.0);  // the unflagged line stays as stored
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), lines);
        // At quantity 0 the row was deleted and there is nothing to read.
        if (qshp != 0.0) {
            QCOMPARE(line(QStringLiteral("CM00270000")).toDouble(u"qshp"), qshp);
            QCOMPARE(line(QStringLiteral("CM00270000")).toDouble(u"qord"), qshp);
        }
    }

    void editOnAnotherItemGivesTheOldCellBack() {
        postStandard();
        QString number = kMemo;
        // The stored line keeps its key but changes item, so two cells move: A gives back its 2
        // (102 to 100) and B takes in 4 (100 to 104).
        QCOMPARE(post(number, 2, {cents(-1400), cents(-1400)},
                      {{kB, -4, QStringLiteral("CM00270000"), true}}, 1),
                 QString());
        QCOMPARE(stock(kA), 100.0);
        QCOMPARE(stock(kB), 104.0);
        QCOMPARE(line(QStringLiteral("CM00270000")).toDouble(u"cost"), 1.25);
    }

    void newLinesOfAnEditFollowLastAutoNo() {
        postStandard();
        QString number = kMemo;
        // Lines without a key are new. The numbering follows the 4 passed in, not the stored
        // lines, which end at 0001: the first gets 0005, the empty one is skipped without using a
        // number, the last gets 0006.
        QCOMPARE(post(number, 2, {cents(-1400), cents(-1400)},
                      {{kB, -1, {}, true}, {kB, 0, {}, true}, {kA, -1, {}, true}}, 4),
                 QString());
        QCOMPARE(line(QStringLiteral("CM00270005")).text(u"itemno"), kB);
        QCOMPARE(line(QStringLiteral("CM00270006")).text(u"itemno"), kA);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 4);
        QCOMPARE(stock(kB), 101.0);
        QCOMPARE(stock(kA), 103.0);
    }

    void balance_data() {
        QTest::addColumn<qint64>("total");       // cents, the memo as stored
        QTest::addColumn<qint64>("applied");     // cents already applied
        QTest::addColumn<qint64>("newTotal");    // cents, the edit; 0 = no edit
        QTest::addColumn<qint64>("balanceRaw");  // ten-thousandths handed in on an add
        QTest::addColumn<qint64>("expected");    // cents
        QTest::addColumn<int>("payflag");
        // Total -100.00 with 40.00 applied leaves -60.00 stored. Editing the total to -90.00 must
        // give -90.00 + 40.00 = -50.00, not the new total, and the memo stays open with payflag 0.
        QTest::newRow("edit keeps what was applied")
            << -10000LL << 4000LL << -9000LL << 0LL << -5000LL << 0;
        // -40.00 + 40.00 = 0, so nothing is left to apply and payflag becomes 3.
        QTest::newRow("edit to what was applied settles")
            << -10000LL << 4000LL << -4000LL << 0LL << 0LL << 3;
        // Raw -40 is -0.0040, which rounds to zero cents and settles the memo at once; raw -100 in
        // the next row is a full cent and stays open.
        QTest::newRow("-0.004 counts as 0") << 0LL << 0LL << 0LL << -40LL << 0LL << 3;
        QTest::newRow("-0.01 stays") << 0LL << 0LL << 0LL << -100LL << -1LL << 0;
    }
    void balance() {
        QFETCH(qint64, total);
        QFETCH(qint64, applied);
        QFETCH(qint64, newTotal);
        QFETCH(qint64, balanceRaw);
        QFETCH(qint64, expected);
        QFETCH(int, payflag);
        QString number = Posting::kAutoNo;
        // A newTotal of 0 marks the rows that only add a memo, with balanceRaw as both its balance
        // and its total.
        if (newTotal == 0) {
            const Money b = Money::fromRaw(balanceRaw);
            QCOMPARE(post(number, 1, {b, b}, {{kA, -1}}), QString());
        } else {
            QCOMPARE(post(number, 1, {cents(total), cents(total)}, {{kA, -1}}), QString());
            // Stands in for an application: the balance is written directly, without a payment
            // row.
            db().execute(QStringLiteral("UPDATE soinv SET balance = ? WHERE invno = ?"),
                         {QVariant::fromValue(cents(total + applied)), number});
            // An edit may come without lines; here only the header changes.
            QCOMPARE(post(number, 2, {cents(newTotal), cents(newTotal)}, {}), QString());
        }
        const Recordset h = memoRow(number);
        QCOMPARE(h.money(u"balance"), cents(expected));
        QCOMPARE(h.toInt(u"payflag"), payflag);
    }

    void refusedEditsChangeNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("ordtype");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("answer");
        // The edit's own date, June 20, lies after the closing date, so the refusal has to come
        // from the date already stored on the memo.
        QTest::newRow("stored date closed")
            << QStringLiteral("INSERT INTO glinfo (closeddate) VALUES ('2025-06-10')") << 0
            << QDate(2025, 6, 20) << kClosed;
        QTest::newRow("type 0 to 2")
            << QString() << 2 << QDate(2025, 6, 2)
            << QStringLiteral(
                   "Credit Memo No. : CM0027 The type of a saved credit memo cannot be "
                   "changed to or from Damage, because its lines did not (or did) go "
                   "back into stock. Void it and enter it again!");
        // Without a WHERE this turns every soinv row into an invoice; the standard memo is the
        // only one there.
        QTest::newRow("an invoice under the number")
            << QStringLiteral("UPDATE soinv SET type = 'INV'") << 0 << QDate(2025, 6, 2)
            << Posting::kNotFoundUpdate;
    }
    void refusedEditsChangeNothing() {
        QFETCH(QString, setup);
        QFETCH(int, ordtype);
        QFETCH(QDate, date);
        QFETCH(QString, answer);
        // Posted before the setup runs, so the memo is in the books when the period closes or its
        // type is changed.
        postStandard();
        if (!setup.isEmpty()) {
            // Leaves the setup's closing date as the only one in the table.
            db().execute(QStringLiteral("DELETE FROM glinfo"));
            db().execute(setup);
        }
        lock(kMemo);
        lock(kSource);
        QString number = kMemo;
        // Each value differs from the stored one, so a part that slipped through would show: stock
        // of A would be 109, the line -9 and the total -20.00.
        memos::Header h{cents(-2000), cents(-2000), ordtype, kSource, date};
        QCOMPARE(post(number, 2, h, {{kA, -9, QStringLiteral("CM00270000"), true}}, 1), answer);
        QCOMPARE(stock(kA), 102.0);
        QCOMPARE(line(QStringLiteral("CM00270000")).toDouble(u"qshp"), -2.0);
        QCOMPARE(memoRow().money(u"total"), cents(-1400));
        // A refused edit keeps both locks, so the user can correct the memo and save again.
        QCOMPARE(locks(kMemo), 1);
        QCOMPARE(locks(kSource), 1);
    }

    void successReleasesTheLocks() {
        postStandard();
        lock(kMemo);
        lock(kSource);
        QString number = kMemo;
        memos::Header h{cents(-1400), cents(-1400)};
        h.sono = kSource;
        // A saved edit gives up two locks: the memo's own and the one on the invoice named in
        // sono.
        QCOMPARE(post(number, 2, h, {}), QString());
        QCOMPARE(locks(kMemo), 0);
        QCOMPARE(locks(kSource), 0);
    }

    void voidTakesTheLinesBackOut() {
        postStandard();
        lock(kMemo);
        // A fixed moment with seconds, so that the stored void date and time can be compared
        // exactly.
        const QDateTime now(QDate(2025, 6, 5), QTime(14, 30, 15));
        Clock::setForTesting(now);
        QCOMPARE(m_server->Update_SalesCreditMemoVoid(kMemo, QStringLiteral("wrong customer"),
                                                      QStringLiteral("BOB")),
                 QString());
        // The void reverses the lines: 102 - 2 = 100 for A and 105 - 5 = 100 for C.
        QCOMPARE(stock(kA), 100.0);
        QCOMPARE(stock(kC), 100.0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 0);
        QCOMPARE(locks(kMemo), 0);
        // The header moves from soinv to soinvvoid, keeping its balance and gaining payflag 5, the
        // reason, the user and the moment.
        QCOMPARE(m_tdb->count(QStringLiteral("soinvvoid")), 1);
        const Recordset v = db().query(QStringLiteral("SELECT * FROM soinvvoid"));
        QCOMPARE(v.text(u"invno"), kMemo);
        QCOMPARE(v.text(u"type"), QStringLiteral("C/M"));
        QCOMPARE(v.toInt(u"payflag"), 5);
        QCOMPARE(v.text(u"memo"), QStringLiteral("wrong customer"));
        QCOMPARE(v.text(u"voiduser"), QStringLiteral("BOB"));
        QCOMPARE(v.money(u"balance"), cents(-1400));
        QCOMPARE(v.date(u"voiddate"), now.date());
        QCOMPARE(v.value(u"voidtime").toTime(), now.time());
        // A date without a time of day, and a time of day without a date.
        QCOMPARE(v.value(u"voiddate").toString().size(), 10);
        // Eight characters cover hours, minutes and seconds and leave out any fraction; the next
        // check rules out a date in front.
        QCOMPARE(v.value(u"voidtime").toString().left(8), QStringLiteral("14:30:15"));
        QVERIFY(!v.value(u"voidtime").toString().contains(QLatin1Char('-')));
    }

    // A payment whose register number is the memo's number applies nothing of the memo.
    void voidPassesAPaymentOfTheSameNumber() {
        postStandard();
        // transnum equals the memo's number as in the refused row "applied", but the type is PAY,
        // not C/A. The void must look at both.
        db().execute(QStringLiteral("INSERT INTO arpay (transnum, transnumseq, type, invno, "
                                    "amount) VALUES (?, ?, 'PAY', ?, 5)"),
                     {kMemo, kMemo + QStringLiteral("00001"), kSource});
        QCOMPARE(m_server->Update_SalesCreditMemoVoid(kMemo, {}, QStringLiteral("ANN")), QString());
        QVERIFY(memoRow().eof());
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 1);
    }

    void voidOfADamageMemoLeavesStock() {
        postStandard(2);
        // A damage memo put nothing into stock, so taking its lines out again would leave A at 98
        // and C at 95.
        QCOMPARE(m_server->Update_SalesCreditMemoVoid(kMemo, {}, QStringLiteral("ANN")), QString());
        QCOMPARE(stock(kA), 100.0);
        QCOMPARE(stock(kC), 100.0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
    }

    void refusedVoidsChangeNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("answer");
        // An application is found through transnum, which holds the memo's number, with type C/A.
        QTest::newRow("applied")
            << QStringLiteral(
                   "INSERT INTO arpay (transnum, transnumseq, type, invno, amount) "
                   "VALUES ('CM0027', 'CM002700001', 'C/A', 'INV100', 5)")
            << kMemo
            << QStringLiteral(
                   "There's a transaction associated with this Credit Memo. "
                   "Transaction # : CM0027 , Transaction Type : C/A. This Credit Memo "
                   "cannot be voided!");
        // A refund is found the other way round: the memo's number is in invno, and the answer
        // names the refund's own number, R7.
        QTest::newRow("refunded")
            << QStringLiteral(
                   "INSERT INTO arpay (transnum, transnumseq, type, invno, amount) "
                   "VALUES ('R7', 'R700001', 'RFN', 'CM0027', 5)")
            << kMemo
            << QStringLiteral(
                   "There's a transaction associated with this Credit Memo. "
                   "Transaction # : R7 , Transaction Type : RFN. This Credit Memo "
                   "cannot be voided!");
        // The invoice exists in the same table, but its type is INV, so a memo void does not find
        // it.
        QTest::newRow("a sales invoice")
            << QStringLiteral(
                   "INSERT INTO soinv (invno, type, arinvflag, invdate) VALUES "
                   "('INV100', 'INV', 0, '2025-06-01')")
            << kSource << Posting::kNotFoundUpdate;
        QTest::newRow("unknown") << QString() << QStringLiteral("CM9999")
                                 << Posting::kNotFoundUpdate;
        QTest::newRow("closed") << QStringLiteral(
                                       "INSERT INTO glinfo (closeddate) VALUES "
                                       "('2025-06-10')")
                                << kMemo << kClosed;
    }
    void refusedVoidsChangeNothing() {
        QFETCH(QString, setup);
        QFETCH(QString, number);
        QFETCH(QString, answer);
        postStandard();
        // Runs after the standard memo is posted, so a closing date from the setup meets a memo
        // that is already stored.
        db().execute(QStringLiteral("DELETE FROM glinfo"));
        if (!setup.isEmpty())
            db().execute(setup);
        lock(kMemo);
        QCOMPARE(m_server->Update_SalesCreditMemoVoid(number, {}, QStringLiteral("ANN")), answer);
        QCOMPARE(stock(kA), 102.0);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvvoid")), 0);
        QVERIFY(!memoRow().eof());
        // Checked on the memo's own key in every row, even where the void was asked for another
        // number.
        QCOMPARE(locks(kMemo), 1);
    }
};

QTEST_GUILESS_MAIN(TestCreditMemos)
#include "tst_creditmemos.moc"
