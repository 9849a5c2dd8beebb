/*
 * Runs sales order postings against a fresh test database and checks the rows, item counts and
 * answer texts they leave behind. The calls go to the server object and report by a string: empty
 * means success, other text is a refusal, usually compared here with the wording or its start. The
 * state that ties the tests together is onso, the open quantity kept on each item, which has to
 * equal what the open orders' lines add up to after adds, edits, cancels and voids alike. Staged
 * and queued orders take their numbers from the same source as direct ones.
 */
#include <QRandomGenerator>
#include <QTest>

#include "OrderRecords.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using records::Line;

namespace {

// Row and column are empty for a plain item, so two spaces stand after each of their colons. The
// comparisons are exact, and closing up the spaces would fail them.
const QString kItemMessage = QStringLiteral(
    "Item No : B Item Row :  Item Col :  not found! Check this item then try again!");

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without it. QObject has to stay the first base, as moc demands.
// Helpers stand above the private slots label; below it Qt Test would run a helper without
// arguments as a test.
class TestSalesOrders : public QObject, private ServerFixture {
    Q_OBJECT

    void addItem(const QString& uid, const QString& row = {}, const QString& col = {}) {
        // Both counts start at zero, in step with a database that has no orders yet, so the
        // quantities checked later come from the postings alone.
        db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, onso, socut) VALUES "
                                    "(?, ?, ?, 0, 0)"),
                     {uid, row, col});
    }

    // Reads the count of one cell, addressed by item, row and column together. An item without a
    // matrix is asked for with the last two left out.
    double onso(const QString& item, const QString& row = {}, const QString& col = {}) {
        return m_tdb->cellQuantity(QStringLiteral("onso"), item, row, col);
    }

    // Looks at the counter without drawing from it, so two snapshots taken with nothing posted
    // between them agree.
    QString nextNo() { return m_tdb->nextNumber(QStringLiteral("no_salesorder")); }

    // Takes the edit lock for user ANN at PC1. The answer is handed back, but the tests here count
    // the locks instead of reading it.
    QString lock(const QString& number) {
        return m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                                   QStringLiteral("Sales Order Entry"), number, 1,
                                   QStringLiteral("PC1"), QStringLiteral("ANN"));
    }

    // Flag 1 adds an order and flag 2 edits a stored one. The number works in both directions:
    // Posting::kAutoNo goes in and the drawn number comes out, while a refused posting leaves it
    // as it was. lastAutoNo matters to edits that add lines: with 7 the next new line is numbered
    // 0008.
    QString post(QString& number, int flag, const QList<Line>& lines, int ordtype = 0,
                 int lastAutoNo = 0) {
        return m_server->Update_SalesOrder(number, flag, records::header(ordtype),
                                           records::lines(lines), lastAutoNo);
    }

    // A stored order under a typed number, locked for editing as the form does.
    QString stored(const QString& number, const QList<Line>& lines, int ordtype = 0) {
        // The posting takes its number by reference, so the constant argument needs a copy that it
        // may write to.
        QString n = number;
        const QString answer = post(n, 1, lines, ordtype);
        // QCOMPARE leaves by a plain return and cannot stand in a function with a result. A setup
        // that fails therefore ends the whole program with the answer as its message.
        if (!answer.isEmpty())
            qFatal("%s", qPrintable(answer));
        // The lock left here is what later checks count: one after a refusal, none after a
        // successful edit, cancel or void.
        lock(n);
        return n;
    }

    // A line's key is the order number followed by a four-digit counter, so the first line of SO-1
    // is SO-10000. A line that is not there gives an empty recordset, which tests check through
    // recordCount().
    Recordset line(const QString& autonum) {
        return db().query(QStringLiteral("SELECT * FROM sodetail WHERE autonum = ?"), {autonum});
    }

    // What a failed posting must leave as it was.
    struct Snapshot {
        // Tables outside these four, such as queueclaim and sodetailserver, are not covered. Tests
        // that care about them count them separately.
        int orders, lines, staged, queued;
        double onsoA, onsoB;
        // Shows whether a number drawn by a refused posting was given back.
        QString nextNo;
        // Compares member by member, the doubles exactly. That works because the quantities in
        // these tests are whole numbers.
        bool operator==(const Snapshot&) const = default;
    };
    // The braces fill the struct by position, so the order here has to follow the order of its
    // members. Two counts swapped in one place would still compile.
    Snapshot snapshot() {
        return {m_tdb->count(QStringLiteral("so")),
                m_tdb->count(QStringLiteral("sodetail")),
                m_tdb->count(QStringLiteral("soserver")),
                m_tdb->count(QStringLiteral("transtable")),
                onso(QStringLiteral("A")),
                onso(QStringLiteral("B")),
                nextNo()};
    }

    // QVERIFY2 returns from this helper alone: a mismatch marks the test as failed, yet the caller
    // goes on to its next statement.
    void verifyOnso() {
        const QStringList wrong = records::onsoMismatches(db());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

private slots:
    // Called before every test function and again before each of its data rows, so no row sees the
    // orders, locks or counters of another.
    void init() {
        openDatabase();
        addItem(QStringLiteral("A"));
        addItem(QStringLiteral("B"));
        // M exists in the single cell RED/L. A line for M has to name both to find it.
        addItem(QStringLiteral("M"), QStringLiteral("RED"), QStringLiteral("L"));
        // Apostrophes in both the uid and the row show up any statement that puts a key into its
        // SQL text unquoted.
        addItem(QStringLiteral("O'K"), QStringLiteral("IT'S"), QString());
        // Starts the counter at 41, which makes the first drawn number SO000041 and leaves 42 as
        // the next.
        db().execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nnextno = '41' WHERE "
                           "sourcename = 'no_salesorder'"));
        startServer();
    }

    // Qt Test calls this after a failed test as well, so the database is closed before the next
    // init() opens one.
    void cleanup() { closeAll(); }

    // Item X does not exist, but its quantity is zero: the line is left out before it can refuse
    // the order. The line counters close up over it, 0000 for A and 0001 for B, while linenum
    // keeps the place in the list as sent, so B has 3.
    void newOrderWithAutoNumber() {
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, {{"A", 5}, {"X", 0}, {"B", 3}}), QString());
        QCOMPARE(number, QStringLiteral("SO000041"));
        QCOMPARE(nextNo(), QStringLiteral("42"));
        QCOMPARE(onso(QStringLiteral("A")), 5.0);
        QCOMPARE(onso(QStringLiteral("B")), 3.0);
        const Recordset lines = db().query(
            QStringLiteral("SELECT autonum, invno, itemno, qremain, linenum FROM sodetail ORDER "
                           "BY autonum"));
        QCOMPARE(lines.recordCount(), 2);
        // Moving through the rows changes the recordset's position, which the const result does
        // not allow, hence the copy.
        Recordset l = lines;
        QCOMPARE(l.text(u"autonum"), QStringLiteral("SO0000410000"));
        QCOMPARE(l.text(u"itemno"), QStringLiteral("A"));
        QCOMPARE(l.toDouble(u"qremain"), 5.0);
        l.moveNext();
        QCOMPARE(l.text(u"autonum"), QStringLiteral("SO0000410001"));
        QCOMPARE(l.text(u"invno"), number);
        QCOMPARE(l.toInt(u"linenum"), 3);
        const Recordset so = db().query(QStringLiteral("SELECT * FROM so"));
        QCOMPARE(so.text(u"invno"), number);
        // The date, total and address name are those that records::header() fills in. They have to
        // be changed together with it.
        QCOMPARE(so.date(u"orddate"), QDate(2025, 6, 9));
        QCOMPARE(so.money(u"total"), Money::fromCents(12345));
        QCOMPARE(so.text(u"badressname"), QStringLiteral("Harbor Supply"));
        QCOMPARE(so.toBool(u"addedinshow"), false);
        verifyOnso();
    }

    void holdStamp() {
        Recordset header = records::header();
        header.setValue(u"orderholdby", QStringLiteral("ANN"));
        // The time of day is part of the check: a column that kept just the date would come back
        // as midnight and fail the comparison.
        header.setValue(u"orderholddatetime", QDateTime(QDate(2025, 6, 2), QTime(9, 5, 0)));
        header.update();
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_SalesOrder(number, 1, header, records::lines({{"A", 5}}), 0),
                 QString());
        const Recordset so = db().query(QStringLiteral("SELECT * FROM so"));
        QCOMPARE(so.text(u"orderholdby"), QStringLiteral("ANN"));
        QCOMPARE(so.dateTime(u"orderholddatetime"), QDateTime(QDate(2025, 6, 2), QTime(9, 5, 0)));
        // The staging table keeps no holder: the same header is staged all the same.
        QString staged = Posting::kAutoNo;
        QCOMPARE(
            m_server->Update_SalesOrderServer(staged, 1, header, records::lines({{"A", 1}}), 0),
            QString());
    }

    // The line for A comes first and is good, so its work may be under way when B is refused. The
    // snapshot shows that neither the header, the first line, A's count nor the drawn number stays
    // behind.
    void missingItemChangesNothing() {
        db().execute(QStringLiteral("DELETE FROM item WHERE uid = 'B'"));
        const Snapshot before = snapshot();
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, {{"A", 5}, {"X", 0}, {"B", 3}}), kItemMessage);
        // The caller still holds the request for an automatic number and can post the same order
        // again once the item is put right.
        QCOMPARE(number, Posting::kAutoNo);
        QVERIFY(snapshot() == before);
        // The refusal has to close its transaction too; one left open would take in whatever the
        // connection does next.
        QVERIFY(!m_server->connection().inTransaction());
    }

    // Checks single counts instead of a snapshot, because a snapshot also reads the number source
    // that is deleted here.
    void missingNumberSourceRefused() {
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_salesorder'"));
        QString number = Posting::kAutoNo;
        const QString answer = post(number, 1, {{"A", 5}});
        QVERIFY2(answer.contains(QStringLiteral("'no_salesorder' is not set up")),
                 qPrintable(answer));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 0);
        QCOMPARE(onso(QStringLiteral("A")), 0.0);
    }

    // Posts a header that has just two fields. The missing ones come back as an error text in the
    // answer, like any other refusal, and nothing is stored.
    void missingHeaderFieldRefused() {
        Recordset partial = Recordset::inMemory({{QStringLiteral("custno"), FieldType::Text, 10},
                                                 {QStringLiteral("invdate"), FieldType::Date, 0}});
        partial.addNew();
        partial.setValue(u"custno", QStringLiteral("C1"));
        partial.update();
        const Snapshot before = snapshot();
        QString number = Posting::kAutoNo;
        const QString answer =
            m_server->Update_SalesOrder(number, 1, partial, records::lines({{"A", 5}}), 0);
        QVERIFY2(answer.startsWith(QStringLiteral("Error :3265")), qPrintable(answer));
        QVERIFY(snapshot() == before);
    }

    // The second number differs from the first in case alone, so this also shows that order
    // numbers are compared without regard to case. The count for A stays at 5, not 7.
    void duplicateNumberRefused() {
        QString number = QStringLiteral("SO-7");
        QCOMPARE(post(number, 1, {{"A", 5}}), QString());
        number = QStringLiteral("so-7");
        const QString answer = post(number, 1, {{"A", 2}});
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")) &&
                     answer.contains(QStringLiteral("Sales Order No.")),
                 qPrintable(answer));
        QCOMPARE(onso(QStringLiteral("A")), 5.0);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 1);
    }

    // The line posted in both rows has 5 ordered and 2 on back order, so the type alone decides
    // which of the two is counted.
    void newOrderCountsItsOpenQuantity_data() {
        QTest::addColumn<int>("ordtype");
        QTest::addColumn<double>("open");
        QTest::newRow("sales order counts qord") << 0 << 5.0;
        QTest::newRow("back order counts qbord") << 1 << 2.0;
    }

    void newOrderCountsItsOpenQuantity() {
        QFETCH(int, ordtype);
        QFETCH(double, open);
        QString number = QStringLiteral("SO-1");
        QCOMPARE(post(number, 1, {{"A", 5, 2}}, ordtype), QString());
        QCOMPARE(onso(QStringLiteral("A")), open);
        // The line's own qremain has to hold the same quantity that was added to the item, since
        // later edits and cancels work on what is still open.
        QCOMPARE(line(QStringLiteral("SO-10000")).toDouble(u"qremain"), open);
        verifyOnso();
    }

    // The second argument of header() marks the order as taken at a show. The letter becomes part
    // of the number itself, so it also stands inside the line keys, before the counter:
    // SO000041S0000.
    void tradeShowOrderCarriesItsLetter() {
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_SalesOrder(number, 1, records::header(0, true),
                                             records::lines({{"A", 5}}), 0),
                 QString());
        QCOMPARE(number, QStringLiteral("SO000041S"));
        const Recordset so = db().query(QStringLiteral("SELECT invno, addedinshow FROM so"));
        QCOMPARE(so.text(u"invno"), number);
        QCOMPARE(so.toBool(u"addedinshow"), true);
        QCOMPARE(line(QStringLiteral("SO000041S0000")).text(u"invno"), number);
    }

    // The letter counts into the length of the number: at the sales order numbers' limit of
    // 10 characters a trade-show order is refused with the limit named and nothing of it is
    // stored (the number drawn given back); one character short it is stored with its letter.
    void tradeShowLetterCountsIntoTheLength_data() {
        // The prefix TS- has 3 characters. With 7 digits the number has 10 and the letter makes it
        // 11, one too many; with 6 digits it has 9 and ends at exactly 10.
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("staged");
        // An empty text stands for a refusal, and the test branches on it.
        QTest::addColumn<QString>("stored");
        QTest::newRow("drawn at the limit") << 7 << false << false << QString();
        QTest::newRow("typed at the limit") << 7 << true << false << QString();
        QTest::newRow("staged at the limit") << 7 << false << true << QString();
        QTest::newRow("drawn one short") << 6 << false << false << "TS-000041S";
        QTest::newRow("typed one short") << 6 << true << false << "TS-000041S";
        QTest::newRow("staged one short") << 6 << false << true << "TS-000041S";
    }

    void tradeShowLetterCountsIntoTheLength() {
        QFETCH(int, digits);
        QFETCH(bool, typed);
        QFETCH(bool, staged);
        QFETCH(QString, stored);
        // Changes the prefix and digit count but not the counter, which is still at 41 from
        // init().
        db().execute(QStringLiteral("UPDATE no_setup SET nprefix = 'TS-', ndigit = ? WHERE "
                                    "sourcename = 'no_salesorder'"),
                     {digits});
        // The same number the source would draw with this setup, so the typed and the drawn rows
        // differ in nothing but where the number comes from.
        const QString base =
            digits == 7 ? QStringLiteral("TS-0000041") : QStringLiteral("TS-000041");
        QString number = typed ? base : Posting::kAutoNo;
        // Kept because a refusal has to hand back exactly what was passed in, be it the typed
        // number or the request for an automatic one.
        const QString handed = number;
        const Snapshot before = snapshot();
        const Recordset header = records::header(0, true);
        const Recordset lines = records::lines({{"A", 5}});
        const QString answer = staged
                                   ? m_server->Update_SalesOrderServer(number, 1, header, lines, 0)
                                   : m_server->Update_SalesOrder(number, 1, header, lines, 0);
        if (stored.isEmpty()) {
            QCOMPARE(answer, QStringLiteral("Error : Sales Order can be at most 10 characters. "
                                            "With the trade-show letter S the number TS-0000041S "
                                            "has 11: make the sales order numbers shorter in the "
                                            "Number method Setup, or type a number of at most 9 "
                                            "characters, then try again."));
            QCOMPARE(number, handed);
            QVERIFY(snapshot() == before);
            return;
        }
        QCOMPARE(answer, QString());
        QCOMPARE(number, stored);
        // One of two fixed names, joined into the statement because a table name cannot be bound
        // as a parameter.
        const QString table = staged ? QStringLiteral("soserver") : QStringLiteral("so");
        QCOMPARE(db().query(QStringLiteral("SELECT invno FROM ") + table).text(u"invno"), stored);
        // A typed number leaves the counter alone; a drawn one moves it on by one, for staged
        // orders too.
        QCOMPARE(nextNo(), typed ? QStringLiteral("41") : QStringLiteral("42"));
    }

    // -- orders of the remote order program, under the tokens of their queue files -----------

    QString postQueued(QString& number, const QString& token, const QList<Line>& lines,
                       bool addedInShow = false, const QStringList& filed = {}) {
        return m_server->Update_SalesOrderQueued(number, records::header(0, addedInShow),
                                                 records::lines(lines), token, filed);
    }
    // Two results come back: the answer tells whether the question could be dealt with, and the
    // number is filled with the order found or emptied when there is none.
    QString askQueued(const QString& token, QString& number) {
        return m_server->Gets_SalesOrderQueued(token, number);
    }

    // Posted as any new order, with the number under the token in the same transaction; the
    // answer for the token is that number until its row goes.
    void queuedOrderKeepsItsNumberUnderItsToken_data() {
        QTest::addColumn<bool>("addedInShow");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in house") << false << "SO000041";
        QTest::newRow("trade show") << true << "SO000041S";
    }

    // Follows one token through its life: the posting writes its row, asking reads it without
    // using it up, and deleting removes the row while the order stays.
    void queuedOrderKeepsItsNumberUnderItsToken() {
        QFETCH(bool, addedInShow);
        QFETCH(QString, expected);
        const QString token = QStringLiteral("7f3a0c5e9b2d4e6f8a1b3c5d7e9f0a2b");
        QString number = Posting::kAutoNo;
        QCOMPARE(postQueued(number, token, {{"A", 5}, {"B", 3}}, addedInShow), QString());
        QCOMPARE(number, expected);
        // One number is drawn for the posting, and the token's row holds that same one.
        QCOMPARE(nextNo(), QStringLiteral("42"));
        QCOMPARE(onso(QStringLiteral("A")), 5.0);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail"), QStringLiteral("invno = ?"), {number}),
                 2);
        verifyOnso();
        const Recordset row = rows(QStringLiteral("SELECT token, invno FROM queueclaim"));
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.text(u"token"), token);
        QCOMPARE(row.text(u"invno"), number);
        // Asked twice, as a second program taking the claim over would.
        for (int i = 0; i < 2; ++i) {
            // A leftover value, so that a call which succeeds without writing the number cannot
            // pass the check.
            QString asked = QStringLiteral("stale");
            QCOMPARE(askQueued(token, asked), QString());
            QCOMPARE(asked, number);
        }
        QCOMPARE(m_tdb->count(QStringLiteral("queueclaim")), 1);
        QCOMPARE(m_server->Delete_SalesOrderQueued({token}), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("queueclaim")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 1);
        // A row gone already is no failure.
        QCOMPARE(m_server->Delete_SalesOrderQueued({token}), QString());
    }

    // A token takes one posting: a second one under it (the order found queued again after its
    // filing was lost) is refused and stores nothing. Asking about a token that has no order
    // leaves nothing behind, and the order is then posted under it once.
    void tokenTakesOnePosting() {
        const QString token = QStringLiteral("00112233445566778899aabbccddeeff");
        QString asked = QStringLiteral("stale");
        QCOMPARE(askQueued(token, asked), QString());
        // An unknown token is not an error: the answer is empty and the number is emptied as well.
        // A caller has to look at the number to tell a stored order from one still to be posted.
        QCOMPARE(asked, QString());
        QCOMPARE(m_tdb->count(QStringLiteral("queueclaim")), 0);
        QString number = Posting::kAutoNo;
        QCOMPARE(postQueued(number, token, {{"A", 5}}), QString());
        const QString first = number;
        QCOMPARE(askQueued(token, asked), QString());
        QCOMPARE(asked, first);
        const Snapshot before = snapshot();
        // Asks for a fresh number, as a program that knows nothing of the first posting would. The
        // refusal has to come from the token, not from a repeated order number.
        number = Posting::kAutoNo;
        const QString answer = postQueued(number, token, {{"A", 5}});
        QVERIFY2(answer.contains(QStringLiteral("stored already")), qPrintable(answer));
        QCOMPARE(number, Posting::kAutoNo);
        QVERIFY(snapshot() == before);
        QCOMPARE(askQueued(token, asked), QString());
        QCOMPARE(asked, first);
    }

    // The rows of filed orders named to a posting go in its transaction, and stay when it is
    // refused.
    void postingRemovesTheRowsOfFiledOrders() {
        const QStringList filed{QStringLiteral("aa112233445566778899aabbccddeeff"),
                                QStringLiteral("bb112233445566778899aabbccddeeff")};
        for (const QString& token : filed) {
            QString number = Posting::kAutoNo;
            QCOMPARE(postQueued(number, token, {{"A", 1}}), QString());
        }
        QString number = Posting::kAutoNo;
        // Makes the next posting, whose one line is for B, fail. It names both filed tokens, and
        // their two rows have to survive it.
        db().execute(QStringLiteral("DELETE FROM item WHERE uid = 'B'"));
        QCOMPARE(postQueued(number, QStringLiteral("cc112233445566778899aabbccddeeff"), {{"B", 1}},
                            false, filed),
                 kItemMessage);
        QCOMPARE(m_tdb->count(QStringLiteral("queueclaim")), 2);
        const QString token = QStringLiteral("dd112233445566778899aabbccddeeff");
        // Uses the same variable as the refused posting before it, which relies on that refusal
        // having left the request for an automatic number in place.
        QCOMPARE(postQueued(number, token, {{"A", 2}}, false, filed), QString());
        const Recordset left = rows(QStringLiteral("SELECT token, invno FROM queueclaim"));
        QCOMPARE(left.recordCount(), 1);
        QCOMPARE(left.text(u"token"), token);
        QCOMPARE(left.text(u"invno"), number);
        // The two filed orders and the new one. Removing a token's row takes nothing from its
        // order.
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 3);
    }

    // A queued order the posting refuses leaves no row under its token, nor anything else.
    void refusedQueuedOrderLeavesNoToken() {
        db().execute(QStringLiteral("DELETE FROM item WHERE uid = 'B'"));
        const Snapshot before = snapshot();
        QString number = Posting::kAutoNo;
        const QString token = QStringLiteral("0123456789abcdef0123456789abcdef");
        QCOMPARE(postQueued(number, token, {{"A", 5}, {"B", 3}}), kItemMessage);
        QCOMPARE(number, Posting::kAutoNo);
        QVERIFY(snapshot() == before);
        // Counted separately because the snapshot does not look at the tokens' table.
        QCOMPARE(m_tdb->count(QStringLiteral("queueclaim")), 0);
    }

    // An empty token is refused for posting and for asking alike. If it were accepted, all orders
    // without a token would share one row, and the second of them would be taken for stored
    // already.
    void queuedOrderNeedsAToken() {
        const Snapshot before = snapshot();
        QString number = Posting::kAutoNo;
        QVERIFY(postQueued(number, QString(), {{"A", 5}}).startsWith(QStringLiteral("Error :")));
        QString asked;
        QVERIFY(askQueued(QString(), asked).startsWith(QStringLiteral("Error :")));
        QVERIFY(snapshot() == before);
        QCOMPARE(m_tdb->count(QStringLiteral("queueclaim")), 0);
    }

    // A company database made before the claims' table gets it when a program opens it.
    void earlierDatabaseGetsTheClaimTable() {
        // The server object goes first, so that its connection is not in use while the table is
        // dropped. startServer() then opens the database anew, and that opening is what has to
        // create the table.
        m_server.reset();
        exec(QStringLiteral("DROP TABLE queueclaim"));
        if (!TestDatabase::onServer())
            exec(QStringLiteral("PRAGMA user_version = 0"));  // upgraded by an earlier build
        startServer();
        QString number = Posting::kAutoNo;
        const QString token = QStringLiteral("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
        QCOMPARE(postQueued(number, token, {{"A", 5}}), QString());
        QString asked;
        QCOMPARE(askQueued(token, asked), QString());
        QCOMPARE(asked, number);
    }

    // Puts apostrophes into the order number, the item and the row, and names a matrix cell by its
    // full key. The void at the end runs the same keys through the removal, where a count taken
    // off the wrong cell would show in verifyOnso().
    void matrixCellAndApostrophes() {
        QString number = QStringLiteral("O'1");
        QCOMPARE(post(number, 1,
                      {{"M", 4, 0, {}, false, "RED", "L"}, {"O'K", 2, 0, {}, false, "IT'S", ""}}),
                 QString());
        QCOMPARE(onso(QStringLiteral("M"), QStringLiteral("RED"), QStringLiteral("L")), 4.0);
        QCOMPARE(onso(QStringLiteral("O'K"), QStringLiteral("IT'S")), 2.0);
        QCOMPARE(
            m_server->Update_SalesOrderVoid(number, QStringLiteral("gone"), QStringLiteral("ANN")),
            QString());
        verifyOnso();
    }

    void editKeepsOnsoInStep() {
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 10}, {"B", 3}, {"B", 1}});
        QString number = n;
        // A 10 -> 4, the first B line zeroed, the second left alone, two new lines numbered on
        // from the last counter, an empty new line between them that takes no number.
        QCOMPARE(post(number, 2,
                      {{"A", 4, 0, n + "0000", true},
                       {"B", 0, 0, n + "0001", true},
                       {"B", 9, 0, n + "0002", false},
                       {"A", 2, 0, {}, true},
                       {"B", 0, 0, {}, true},
                       {"B", 5, 0, {}, true}},
                      0, 7),
                 QString());
        // 4 from the stored line and 2 from the new one.
        QCOMPARE(onso(QStringLiteral("A")), 6.0);
        // The zeroed line gives 0, the unflagged one keeps its stored 1, and the new one adds 5.
        // Had the 9 sent without the flag been taken, this would be 14.
        QCOMPARE(onso(QStringLiteral("B")), 6.0);
        QCOMPARE(line(n + "0000").toDouble(u"qremain"), 4.0);
        // A stored line sent with quantity zero is deleted, not kept as an empty row.
        QCOMPARE(line(n + "0001").recordCount(), 0);
        QCOMPARE(line(n + "0002").toDouble(u"qord"), 1.0);  // not flagged: as stored
        // Numbering goes on from the 7 passed in as the last counter, although the highest stored
        // line is 0002. The empty line between the two new ones uses up no counter.
        QCOMPARE(line(n + "0008").toDouble(u"qord"), 2.0);
        QCOMPARE(line(n + "0009").toDouble(u"qord"), 5.0);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 4);
        // A successful edit releases the lock, so a second edit has to take it again.
        QCOMPARE(locks(n), 0);
        verifyOnso();
    }

    // The change to A is valid and comes before the line with the unknown item, so it has to be
    // undone with the rest. The lock stays, which lets the user correct the line and post again.
    void failedEditKeepsEverythingAndTheLock() {
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 10}});
        QString number = n;
        QCOMPARE(post(number, 2, {{"A", 4, 0, n + "0000", true}, {"Z", 1, 0, {}, true}}),
                 QStringLiteral("Item No : Z Item Row :  Item Col :  not found! Check this item "
                                "then try again!"));
        QCOMPARE(onso(QStringLiteral("A")), 10.0);
        QCOMPARE(line(n + "0000").toDouble(u"qord"), 10.0);
        QCOMPARE(locks(n), 1);
    }

    // The line key sent belongs to SO-2 while the posting is for SO-1. The line has to be found
    // within the order being edited; a search by key alone would change the other order's 10 to 1.
    void editOfAStoredLineOfAnotherOrderFails() {
        const QString other = stored(QStringLiteral("SO-2"), {{"A", 10}});
        const QString n = stored(QStringLiteral("SO-1"), {{"B", 1}});
        QString number = n;
        const QString answer = post(number, 2, {{"A", 1, 0, other + "0000", true}});
        QVERIFY2(answer.startsWith(QStringLiteral("Error :3197")), qPrintable(answer));
        QCOMPARE(line(other + "0000").toDouble(u"qord"), 10.0);
        QCOMPARE(locks(n), 1);
        verifyOnso();
    }

    // The quantity stays at 5 and just the item changes. Counting the difference in quantity alone
    // would give 0 and leave the 5 on A, so the old item's share has to be taken off and the new
    // item's added.
    void itemChangedOnAStoredLineMovesItsCount() {
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 5}});
        QString number = n;
        QCOMPARE(post(number, 2, {{"B", 5, 0, n + "0000", true}}), QString());
        QCOMPARE(onso(QStringLiteral("A")), 0.0);
        QCOMPARE(onso(QStringLiteral("B")), 5.0);
        verifyOnso();
    }

    void changingTheTypeRecountsEveryStoredLine() {
        // As a sales order the lines count 10 and 3. As a back order they count their back-ordered
        // quantities, 6 for A as sent and 1 for B as stored.
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 10}, {"B", 3, 1}});
        QString number = n;
        // Only the A line is sent changed; the B line now counts its back order too.
        QCOMPARE(
            post(number, 2, {{"A", 10, 6, n + "0000", true}, {"B", 3, 1, n + "0001", false}}, 1),
            QString());
        QCOMPARE(onso(QStringLiteral("A")), 6.0);
        // B was sent without the flag, yet its count goes from 3 to 1, because the type belongs to
        // the whole order.
        QCOMPARE(onso(QStringLiteral("B")), 1.0);
        QCOMPARE(line(n + "0000").toDouble(u"qremain"), 6.0);
        QCOMPARE(line(n + "0001").toDouble(u"qremain"), 1.0);
        verifyOnso();
        // And back to a sales order, with no line sent at all.
        lock(n);
        // With no lines in the call, the quantities have to come from the stored ones: their
        // ordered 10 and 3 count again.
        QCOMPARE(post(number, 2, {}, 0), QString());
        QCOMPARE(onso(QStringLiteral("A")), 10.0);
        QCOMPARE(onso(QStringLiteral("B")), 3.0);
        verifyOnso();
    }

    void editOfAClosedOrderRefused_data() {
        QTest::addColumn<int>("payflag");
        QTest::addColumn<QString>("message");
        QTest::newRow("completed") << 3 << "Cannot edit the completed order!";
        QTest::newRow("canceled") << 4 << "Cannot edit the canceled order!";
    }

    void editOfAClosedOrderRefused() {
        QFETCH(int, payflag);
        QFETCH(QString, message);
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 5}});
        // Sets the state directly and without a WHERE, which is enough as there is one order in
        // the database.
        db().execute(QStringLiteral("UPDATE so SET payflag = ?"), {payflag});
        QString number = n;
        QCOMPARE(post(number, 2, {{"A", 9, 0, n + "0000", true}}), message);
        QCOMPARE(onso(QStringLiteral("A")), 5.0);
        // The refusal leaves the lock where it was, for the one who holds it to release.
        QCOMPARE(locks(n), 1);
    }

    // A lock can be taken on a number that has no order. The edit is then answered as not found,
    // the line sent is not counted, and the lock stays.
    void editOfAMissingOrder() {
        QString number = QStringLiteral("SO-9");
        lock(number);
        QCOMPARE(post(number, 2, {{"A", 1, 0, {}, true}}), Posting::kNotFoundUpdate);
        QCOMPARE(locks(number), 1);
        QCOMPARE(onso(QStringLiteral("A")), 0.0);
    }

    // Item B is deleted first, and the order is accepted all the same: staging checks no items and
    // counts nothing on them. It writes the staged header and lines and one row in transtable,
    // while so and sodetail stay empty.
    void stagedOrder() {
        db().execute(QStringLiteral("DELETE FROM item WHERE uid = 'B'"));
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_SalesOrderServer(number, 1, records::header(),
                                                   records::lines({{"A", 5}, {"B", 3}}), 0),
                 QString());
        QCOMPARE(number, QStringLiteral("SO000041"));
        // Staged orders draw from the same counter as direct ones, so the two cannot be given the
        // same number.
        QCOMPARE(nextNo(), QStringLiteral("42"));
        QCOMPARE(m_tdb->count(QStringLiteral("soserver"), QStringLiteral("invno = ?"), {number}),
                 1);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetailserver")), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetailserver"), QStringLiteral("autonum = ?"),
                              {number + "0001"}),
                 1);
        // Counts cannot be negative, so a sum of zero means that both tables are empty.
        QCOMPARE(m_tdb->count(QStringLiteral("so")) + m_tdb->count(QStringLiteral("sodetail")), 0);
        QCOMPARE(onso(QStringLiteral("A")), 0.0);
        const Recordset queued = db().query(QStringLiteral("SELECT * FROM transtable"));
        QCOMPARE(queued.recordCount(), 1);
        QCOMPARE(queued.text(u"trno"), number);
        QCOMPARE(queued.text(u"trtype"), QStringLiteral("SO"));
        QCOMPARE(queued.toInt(u"trflag"), 1);
        QCOMPARE(queued.toInt(u"trpriority"), 1);
    }

    void stagingTwiceRefused_data() {
        QTest::addColumn<bool>("stillStaged");
        QTest::addColumn<QString>("expected");  // start of the answer
        QTest::newRow("order still staged") << true << "Error :";
        QTest::newRow("only the queue row left") << false << "FALSE";
    }

    // Stages the same number twice. In one row the staged order is still there; in the other just
    // its transtable row is left, and that alone has to refuse the second attempt, with a
    // different answer.
    void stagingTwiceRefused() {
        QFETCH(bool, stillStaged);
        QFETCH(QString, expected);
        QString number = QStringLiteral("SO-5");
        QCOMPARE(m_server->Update_SalesOrderServer(number, 1, records::header(),
                                                   records::lines({{"A", 5}}), 0),
                 QString());
        if (!stillStaged) {
            // Takes away the staged lines and header but leaves the transtable row in place.
            db().execute(QStringLiteral("DELETE FROM sodetailserver"));
            db().execute(QStringLiteral("DELETE FROM soserver"));
        }
        const Snapshot before = snapshot();
        // The snapshot does not count staged lines, so they are compared separately: 1 while the
        // order is still staged, 0 after the deletion. The second attempt brings two lines, and
        // neither may stay.
        const int lines = m_tdb->count(QStringLiteral("sodetailserver"));
        const QString answer = m_server->Update_SalesOrderServer(
            number, 1, records::header(), records::lines({{"A", 2}, {"B", 1}}), 0);
        QVERIFY2(answer.startsWith(expected), qPrintable(answer));
        QVERIFY(snapshot() == before);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetailserver")), lines);
    }

    // Flag 2, an edit, is refused for staged orders. The wording is left open; what counts is that
    // there is an answer and that neither header table gets a row.
    void stagingOnlyAdds() {
        QString number = QStringLiteral("SO-5");
        const QString answer = m_server->Update_SalesOrderServer(
            number, 2, records::header(), records::lines({{"A", 5, 0, {}, true}}), 0);
        QVERIFY(!answer.isEmpty());
        QCOMPARE(m_tdb->count(QStringLiteral("soserver")) + m_tdb->count(QStringLiteral("so")), 0);
    }

    void cancel_data() {
        QTest::addColumn<int>("ordtype");
        QTest::addColumn<double>("qbordAfter");
        // The 5 still open replaces the back-ordered 2 and is not added to it, which would give 7.
        QTest::newRow("sales order: the rest goes to qbord") << 0 << 5.0;
        QTest::newRow("back order: qbord as stored") << 1 << 2.0;
    }

    void cancel() {
        QFETCH(int, ordtype);
        QFETCH(double, qbordAfter);
        // Fixes the clock so that the date stamped by the cancel can be compared exactly.
        Clock::setForTesting(QDateTime(QDate(2025, 6, 3), QTime(10, 30)));
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 5, 2}, {"B", 3, 0}}, ordtype);
        // A second open order on the same item, with 1 as both its quantities, so it counts 1
        // under either type. That 1 has to be left on A after the cancel.
        stored(QStringLiteral("SO-2"), {{"A", 1, 1}}, ordtype);
        QCOMPARE(m_server->Update_SalesOrderCancel(n, QStringLiteral("no longer needed"),
                                                   QStringLiteral("BOB")),
                 QString());
        const Recordset so = db().query(QStringLiteral("SELECT * FROM so WHERE invno = ?"), {n});
        QCOMPARE(so.toInt(u"payflag"), 4);
        QCOMPARE(so.text(u"memo"), QStringLiteral("no longer needed"));
        // The cancel puts its own user, note and date on the order itself, which stays in the
        // table with payflag 4.
        QCOMPARE(so.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(so.date(u"inputdate"), QDate(2025, 6, 3));
        QCOMPARE(so.toInt(u"ordtype"), ordtype);
        QCOMPARE(line(n + "0000").toDouble(u"qbord"), qbordAfter);
        QCOMPARE(onso(QStringLiteral("A")), 1.0);
        QCOMPARE(onso(QStringLiteral("B")), 0.0);
        QCOMPARE(locks(n), 0);
        verifyOnso();
    }

    void cancelRefusedWhenClosed_data() {
        QTest::addColumn<int>("payflag");
        QTest::addColumn<QString>("message");
        QTest::newRow("completed") << 3 << "Cannot cancel the completed order!";
        QTest::newRow("canceled") << 4 << "Cannot cancel the canceled order!";
    }

    // Tries to cancel an order that is already completed or canceled, and expects the refusal to
    // change neither the item count nor the lock.
    void cancelRefusedWhenClosed() {
        QFETCH(int, payflag);
        QFETCH(QString, message);
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 5}});
        db().execute(QStringLiteral("UPDATE so SET payflag = ?"), {payflag});
        // Stands in for a closed order, whose quantities are off the items already. A refused
        // cancel that still took them off would leave -5 instead of 0.
        db().execute(QStringLiteral("UPDATE item SET onso = 0"));
        QCOMPARE(m_server->Update_SalesOrderCancel(n, QStringLiteral("m"), QStringLiteral("ANN")),
                 message);
        QCOMPARE(onso(QStringLiteral("A")), 0.0);
        QCOMPARE(locks(n), 1);
    }

    void missingOrder_data() {
        QTest::addColumn<bool>("voiding");
        QTest::newRow("cancel") << false;
        QTest::newRow("void") << true;
    }

    // Cancel and void give the same answer for a number without an order. Neither touches the
    // lock, and the void adds no row to the archive.
    void missingOrder() {
        QFETCH(bool, voiding);
        lock(QStringLiteral("SO-9"));
        const QString answer =
            voiding ? m_server->Update_SalesOrderVoid(QStringLiteral("SO-9"), QStringLiteral("m"),
                                                      QStringLiteral("ANN"))
                    : m_server->Update_SalesOrderCancel(QStringLiteral("SO-9"), QStringLiteral("m"),
                                                        QStringLiteral("ANN"));
        QCOMPARE(answer, Posting::kNotFoundUpdate);
        QCOMPARE(locks(QStringLiteral("SO-9")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("sovoid")), 0);
    }

    void voidArchivesTheOrder() {
        Clock::setForTesting(QDateTime(QDate(2025, 6, 4), QTime(16, 45, 10)));
        // As a back order its two lines hold 4 and 1 on the same item. Both have to come off for
        // the count to reach 0.
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 10, 4}, {"A", 2, 1}}, 1);
        db().execute(QStringLiteral("DELETE FROM item WHERE uid = 'B'"));
        QCOMPARE(m_server->Update_SalesOrderVoid(n, QStringLiteral("customer called"),
                                                 QStringLiteral("BOB")),
                 QString());
        QCOMPARE(onso(QStringLiteral("A")), 0.0);
        QCOMPARE(m_tdb->count(QStringLiteral("so")) + m_tdb->count(QStringLiteral("sodetail")), 0);
        QCOMPARE(locks(n), 0);
        const Recordset v = db().query(QStringLiteral("SELECT * FROM sovoid"));
        QCOMPARE(v.recordCount(), 1);
        QCOMPARE(v.text(u"invno"), n);
        // The archive row gets its own state, 5, while the type is carried over as it was.
        QCOMPARE(v.toInt(u"payflag"), 5);
        QCOMPARE(v.toInt(u"ordtype"), 1);
        QCOMPARE(v.text(u"memo"), QStringLiteral("customer called"));
        QCOMPARE(v.text(u"voiduser"), QStringLiteral("BOB"));
        QCOMPARE(v.date(u"voiddate"), QDate(2025, 6, 4));
        QCOMPARE(v.time(u"voidtime"), QTime(16, 45, 10));
        // The void has a separate column for its user, so userid still names ANN. A cancel, by
        // contrast, overwrites userid.
        QCOMPARE(v.text(u"userid"), QStringLiteral("ANN"));
        QCOMPARE(v.date(u"orddate"), QDate(2025, 6, 9));
        QCOMPARE(v.money(u"total"), Money::fromCents(12345));
    }

    // Every order of both types through every sequence of cancel and void, with a second open
    // order on the same items: onso always equals what the open orders hold.
    void cancelAndVoidSequences_data() {
        QTest::addColumn<int>("ordtype");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("answers");  // "" success, else the start of the refusal
        const QList<QPair<const char*, QStringList>> sequences = {
            {"cancel", {"cancel"}},
            {"void", {"void"}},
            {"cancel, void", {"cancel", "void"}},
            {"cancel, cancel", {"cancel", "cancel"}},
            {"complete, void", {"complete", "void"}},
            {"complete, cancel", {"complete", "cancel"}},
            {"void, void", {"void", "void"}},
            {"void, cancel", {"void", "cancel"}},
            {"cancel, void, cancel", {"cancel", "void", "cancel"}},
        };
        for (int type : {0, 1}) {
            for (const auto& [name, steps] : sequences) {
                QStringList answers;
                // A small model of the rules works out the expected answers, so the sequences need
                // no hand-written results. For cancel, void, cancel it gives success, success, not
                // found.
                bool canceled = false, gone = false, completed = false;
                for (const QString& s : steps) {
                    // The order of the branches is the order of precedence. An order that is gone
                    // is not found whatever else happened to it, and a void is tested before the
                    // closed states because it succeeds on canceled and completed orders too.
                    if (s == QLatin1String("complete")) {
                        completed = true;
                        answers << QString();
                    } else if (gone) {
                        answers << "Error : Selected record not found";
                    } else if (s == QLatin1String("void")) {
                        gone = true;
                        answers << QString();
                    } else if (canceled) {
                        answers << "Cannot cancel the canceled order!";
                    } else if (completed) {
                        answers << "Cannot cancel the completed order!";
                    } else {
                        canceled = true;
                        answers << QString();
                    }
                }
                // Nine sequences for each of two types make 18 rows, with the type in the name so
                // that a failing one can be told apart.
                QTest::addRow("type %d: %s", type, name) << type << steps << answers;
            }
        }
    }

    void cancelAndVoidSequences() {
        QFETCH(int, ordtype);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, answers);
        const QString n = stored(QStringLiteral("SO-1"), {{"A", 5, 2}, {"B", 3, 3}}, ordtype);
        // Has the other type, so the two orders count different columns of their lines. A posting
        // that applied one order's rule to the other would show up in the totals.
        stored(QStringLiteral("SO-2"), {{"A", 7, 1}, {"B", 1, 0}}, 1 - ordtype);
        for (int i = 0; i < steps.size(); ++i) {
            QString answer;
            // Taken again before each step, because a successful cancel or void releases it.
            lock(n);
            if (steps[i] == QLatin1String("complete"))
                db().execute(QStringLiteral("UPDATE so SET payflag = 3 WHERE invno = ?"), {n});
            else if (steps[i] == QLatin1String("cancel"))
                answer = m_server->Update_SalesOrderCancel(n, QStringLiteral("m"),
                                                           QStringLiteral("ANN"));
            else
                answer =
                    m_server->Update_SalesOrderVoid(n, QStringLiteral("m"), QStringLiteral("ANN"));
            // The completion is done by hand here. The amounts are what SO-1 holds open: for A 2
            // as a back order or 5 as a sales order, for B 3 under both. A void that follows must
            // not take them off a second time.
            if (steps[i] == QLatin1String("complete")) {
                // The invoice that completes an order takes its rest off onso.
                db().execute(QStringLiteral("UPDATE item SET onso = onso - ? WHERE uid = 'A'"),
                             {ordtype ? 2.0 : 5.0});
                db().execute(QStringLiteral("UPDATE item SET onso = onso - ? WHERE uid = 'B'"),
                             {3.0});
            }
            // Success needs its own branch: every text starts with the empty one, so startsWith()
            // alone would let any refusal pass as success.
            QVERIFY2(answers[i].isEmpty() ? answer.isEmpty() : answer.startsWith(answers[i]),
                     qPrintable(steps[i] + QStringLiteral(": ") + answer));
            verifyOnso();
        }
        // One archive row if the sequence has a void and none otherwise. For void, void it is
        // still one, as the second finds no order.
        QCOMPARE(m_tdb->count(QStringLiteral("sovoid")),
                 int(steps.contains(QStringLiteral("void"))));
    }

    // A random run of adds, edits, cancels and voids, some of them refused: after each one
    // onso of every cell equals the open quantities of the open orders.
    void randomPostingsKeepOnsoInStep() {
        // The fixed seed gives the same run each time, so a failing step can be repeated. Adding
        // or removing a single draw below changes everything that comes after it.
        QRandomGenerator rng(20250602);
        const QStringList cells = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("M")};
        auto randomLine = [&](bool edited) {
            const QString item = cells[int(rng.bounded(3))];
            const bool matrix = item == QLatin1String("M");
            // Ordered quantities run from 0 to 5 and back-ordered ones from 0 to 3, so empty lines
            // occur too. Braces evaluate their values from left to right, which keeps the draws in
            // a fixed order.
            Line l{item, double(rng.bounded(6)), double(rng.bounded(4))};
            l.edited = edited;
            // M has one cell, and without its row and column the line would be refused as an
            // unknown item.
            if (matrix) {
                l.row = QStringLiteral("RED");
                l.col = QStringLiteral("L");
            }
            // One line in twelve on average, enough to get refusals in the run without stopping
            // most of the postings.
            if (rng.bounded(12) == 0)
                l.item = QStringLiteral("NONE");  // refuses the posting
            return l;
        };
        // The orders that can still be picked. Canceled ones stay in, so that later steps also try
        // to edit or cancel a closed order; a voided one is removed.
        QStringList numbers;
        int done[5] = {}, refused = 0;  // successful postings by kind, refused postings
        for (int step = 0; step < 120; ++step) {
            // Kinds 0 and 1 both add an order, 2 edits, 3 cancels and 4 voids. While there is no
            // order to work on, an add is forced.
            const int what = numbers.isEmpty() ? 0 : int(rng.bounded(5));
            QString answer;
            if (what <= 1) {
                QList<Line> lines;
                for (int i = int(rng.bounded(5)); i > 0; --i)
                    lines << randomLine(false);
                QString number = Posting::kAutoNo;
                answer = post(number, 1, lines, int(rng.bounded(2)));
                if (answer.isEmpty())
                    numbers << number;
            } else {
                const QString n = numbers[int(rng.bounded(numbers.size()))];
                lock(n);
                if (what == 2) {
                    // Reads the lines as they are now, since earlier steps may have changed,
                    // removed or added some.
                    const Recordset stored = db().query(
                        QStringLiteral("SELECT autonum, itemno, rowtext, coltext, qord, qbord "
                                       "FROM sodetail WHERE invno = ? ORDER BY autonum"),
                        {n});
                    QList<Line> lines;
                    int last = 0;
                    for (Recordset s = stored; !s.eof(); s.moveNext()) {
                        const QString key = s.text(u"autonum");
                        // The last four characters of the key are the counter, so a key ending in
                        // 0003 gives 3. The highest one is passed on as the last number, which
                        // keeps new lines from taking a key already in use.
                        last = qMax(last, key.right(4).toInt());
                        // About half of the stored lines are replaced by random, flagged ones,
                        // which may change the item as well as the quantities. The others go back
                        // as stored and without the flag.
                        Line l = rng.bounded(2) ? randomLine(true)
                                                : Line{s.text(u"itemno"), s.toDouble(u"qord"),
                                                       s.toDouble(u"qbord")};
                        // Just the lines sent back unchanged need their cell from the database; a
                        // random line has brought its own.
                        if (!l.edited) {
                            l.row = s.text(u"rowtext");
                            l.col = s.text(u"coltext");
                        }
                        // The key makes both sorts a change to this stored line. Without it a
                        // flagged line would be taken as a new one.
                        l.autonum = key;
                        lines << l;
                    }
                    for (int i = int(rng.bounded(3)); i > 0; --i)
                        lines << randomLine(true);
                    QString number = n;
                    // The type is drawn anew, so an edit can switch the order between the two ways
                    // of counting while its lines change too.
                    answer = post(number, 2, lines, int(rng.bounded(2)), last);
                } else if (what == 3) {
                    answer = m_server->Update_SalesOrderCancel(n, QStringLiteral("m"),
                                                               QStringLiteral("ANN"));
                } else {
                    answer = m_server->Update_SalesOrderVoid(n, QStringLiteral("m"),
                                                             QStringLiteral("ANN"));
                    // A refused void leaves the order in place, so its number stays in the list.
                    if (answer.isEmpty())
                        numbers.removeAll(n);
                }
            }
            // Checked here and not through verifyOnso(), so that a mismatch stops the run at once
            // and the message names the step, the kind and the answer.
            const QStringList wrong = records::onsoMismatches(db());
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1 (%2, %3): %4")
                                                     .arg(step)
                                                     .arg(what)
                                                     .arg(answer, wrong.join(u';'))));
            // Both sides of the conditional are int variables, so the increment applies to
            // whichever is chosen: the count of this kind after a success, the common count after
            // a refusal.
            ++(answer.isEmpty() ? done[what] : refused);
        }
        // The run went through every kind of posting, and through refusals.
        for (int kind = 0; kind < 5; ++kind)
            QVERIFY2(done[kind] > 3, qPrintable(QString::number(kind)));
        // Together with the loop above, this keeps the test from passing on a run that did little:
        // every kind has to succeed at least four times, and at least four postings have to be
        // refused. A new seed or other odds may need adjusting to meet this.
        QVERIFY(refused > 3);
    }
};

// Gives the program a main() with a QCoreApplication, so it runs without a display. The moc file
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSalesOrders)
#include "tst_salesorders.moc"
