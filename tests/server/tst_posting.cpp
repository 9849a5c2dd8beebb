/*
 * Posts sales orders through the server object and checks that a posting either happens whole or
 * leaves nothing behind. init opens the database, plants two items and sets the next order number
 * to 7; a test then posts and reads the tables back, so the stored state is checked as well as the
 * answer. Two tests run a separate workstation program on the same data source to show that a
 * crash and parallel posting keep numbers, lines and item totals in step. The last tests call
 * Posting directly, for the classing of edited lines and for voids.
 */
#include <QProcess>
#include <QSet>
#include <QTest>

#include "OrderFixture.h"
#include "ServerFixture.h"

// QObject has to stay the first base because moc requires it. Qt Test calls init before and
// cleanup after each test function and each data row, so every run starts again from number 7 with
// both onso totals at zero.
class TestPosting : public QObject, private ServerFixture {
    Q_OBJECT

    QString nextNo() { return m_tdb->nextNumber(QStringLiteral("no_salesorder")); }

    // Reads the item's running total of ordered quantity, which the tests compare with the sum of
    // the posted lines.
    double onso(const QString& item) {
        return db()
            .query(QStringLiteral("SELECT onso FROM item WHERE uid = ?"), {item})
            .toDouble(u"onso");
    }

    // Three lines go in but two are stored, as the middle one has no quantity; NOTHING is not an
    // item, so it also shows that a skipped line is not looked up. The caller can swap the last
    // item for an unknown one to make the posting fail after WIDGET has been handled.
    Recordset twoLines(const QString& second = QStringLiteral("GADGET")) {
        Recordset lines = fixture::orderLines();
        fixture::addLine(lines, QStringLiteral("WIDGET"), 5);
        fixture::addLine(lines, QStringLiteral("NOTHING"), 0);  // all quantities zero: skipped
        fixture::addLine(lines, second, 2);
        return lines;
    }

    // Flag 1 adds an order and flag 2 edits one. The answer is empty on success and holds the
    // refusal text otherwise. The number goes by reference because an add with Posting::kAutoNo
    // writes the drawn number back into it.
    QString post(QString& number, int flag, const Recordset& lines,
                 const QDate& date = QDate(2025, 6, 1)) {
        return fixture::postOrder(*m_server, number, flag,
                                  fixture::orderHeader(QStringLiteral("C1"), date), lines);
    }

private slots:
    // The items and the number setup are written before the server starts. Each item begins with
    // onso 0, so a later value is exactly what the test itself posted.
    void init() {
        openDatabase();
        for (const char* item : {"WIDGET", "GADGET"})
            db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, onso) "
                                        "VALUES (?, '', '', 0)"),
                         {QString::fromLatin1(item)});
        // Prefix SO, five digits and next number 7 make the first drawn number SO00007. Tests that
        // expect no number to be used up look for 7 again.
        db().execute(
            QStringLiteral("UPDATE no_setup SET nprefix = 'SO', ndigit = 5, "
                           "nnextno = '7' WHERE sourcename = 'no_salesorder'"));
        startServer();
    }

    void cleanup() { closeAll(); }

    void autoNumberedAdd() {
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, twoLines()), QString());
        QCOMPARE(number, QStringLiteral("SO00007"));
        QCOMPARE(nextNo(), QStringLiteral("8"));
        Recordset lines = db().query(
            QStringLiteral("SELECT autonum, itemno FROM sodetail WHERE invno = ? ORDER BY "
                           "autonum"),
            {number});
        QCOMPARE(lines.recordCount(), 2);
        // A line's key is the order number followed by a four-digit counter from 0000. The skipped
        // line takes no counter value, so GADGET gets 0001 and not 0002.
        QCOMPARE(lines.text(u"autonum"), QStringLiteral("SO000070000"));
        lines.moveNext();
        QCOMPARE(lines.text(u"autonum"), QStringLiteral("SO000070001"));
        QCOMPARE(onso(QStringLiteral("WIDGET")), 5.0);
        QCOMPARE(db().query(QStringLiteral("SELECT custno FROM so")).text(u"custno"),
                 QStringLiteral("C1"));

        // A second add shows that the stepped counter is really used: 8 gives SO00008.
        QString second = Posting::kAutoNo;
        QCOMPARE(post(second, 1, twoLines()), QString());
        QCOMPARE(second, QStringLiteral("SO00008"));
    }

    // WIDGET is valid and comes first, so the refusal for MISSING arrives when part of the work is
    // already done. Header, lines, onso and the number counter must all roll back together.
    void failureHalfWayLeavesNothing() {
        QString number = Posting::kAutoNo;
        const QString answer = post(number, 1, twoLines(QStringLiteral("MISSING")));
        QCOMPARE(answer, QStringLiteral("Item No : MISSING Item Row :  Item Col :  not found! "
                                        "Check this item then try again!"));
        // The caller's variable must still hold the automatic marker, so that a retry draws a
        // number instead of posting under one that was rolled back.
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(nextNo(), QStringLiteral("7"));
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 0);
        QCOMPARE(onso(QStringLiteral("WIDGET")), 0.0);
        QVERIFY(!m_server->connection().inTransaction());
    }

    // The same key typed in another case counts as a duplicate: SO-1 is stored, then so-1 is
    // refused. The first order keeps its two lines and WIDGET stays at 5, not 10.
    void duplicateTypedKey() {
        QString number = QStringLiteral("SO-1");
        QCOMPARE(post(number, 1, twoLines()), QString());
        number = QStringLiteral("so-1");
        const QString answer = post(number, 1, twoLines());
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(answer));
        QCOMPARE(answer.count(QStringLiteral("Sales Order No.")), 3);
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 2);
        QCOMPARE(onso(QStringLiteral("WIDGET")), 5.0);
        // Typed numbers do not touch the counter, neither when the add succeeds nor when it is
        // refused.
        QCOMPARE(nextNo(), QStringLiteral("7"));
    }

    void editReleasesTheLockInTheSameTransaction() {
        QString number = QStringLiteral("SO-1");
        QCOMPARE(post(number, 1, twoLines()), QString());
        // An empty answer means the lock was granted. The edit below must then both store the new
        // date and remove the lock row.
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                                     QStringLiteral("Sales Order Entry"), number, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        QCOMPARE(post(number, 2, fixture::orderLines(), QDate(2025, 6, 5)), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        QCOMPARE(db().query(QStringLiteral("SELECT invdate FROM so")).date(u"invdate"),
                 QDate(2025, 6, 5));
    }

    // ANN locks the order at 9:00 and BOB takes the lock at 9:31, so an edit posted afterwards has
    // to be refused with the name of the present holder.
    void editRefusedWhenTheLockWasTakenOver() {
        QString number = QStringLiteral("SO-1");
        QCOMPARE(post(number, 1, twoLines()), QString());
        Clock::setForTesting(QDateTime(QDate(2025, 6, 2), QTime(9, 0)));
        m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                            QStringLiteral("Sales Order Entry"), number, 1, QStringLiteral("PC1"),
                            QStringLiteral("ANN"));
        // 31 * 60 is 1860 seconds, the same 31 minutes that the clock is moved on by below; the
        // stored lock and the clock have to agree for BOB's call to take the lock over.
        ageLocksWithoutLeases(31 * 60);
        Clock::setForTesting(QDateTime(QDate(2025, 6, 2), QTime(9, 31)));
        m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                            QStringLiteral("Sales Order Entry"), number, 1, QStringLiteral("PC2"),
                            QStringLiteral("BOB"));
        const QString answer = post(number, 2, fixture::orderLines(), QDate(2025, 6, 5));
        QVERIFY2(answer.contains(QStringLiteral("by User 'BOB' on Machine : 'PC2'")),
                 qPrintable(answer));
        // The order was added with post's default date, 1 June. Finding it here proves that the
        // refused edit did not write 5 June.
        QCOMPARE(db().query(QStringLiteral("SELECT invdate FROM so")).date(u"invdate"),
                 QDate(2025, 6, 1));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable"), QStringLiteral("username = 'BOB'")), 1);
    }

    // No order O'X exists, so the lock covers a record that is gone. The edit answers not found
    // and its lock stays in place. The apostrophe also checks that the key survives being used in
    // statements.
    void editOfADeletedRecordKeepsTheLock() {
        m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                            QStringLiteral("Sales Order Entry"), QStringLiteral("O'X"), 1,
                            QStringLiteral("PC1"), QStringLiteral("ANN"));
        QString number = QStringLiteral("O'X");
        QCOMPARE(post(number, 2, fixture::orderLines()), Posting::kNotFoundUpdate);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    void closedPeriodRefused() {
        // Orders posted without a date get 1 June 2025, which lies before this closing date of 30
        // June.
        db().execute(QStringLiteral("UPDATE glinfo SET closeddate = '2025-06-30'"));
        QString number = Posting::kAutoNo;
        QVERIFY(post(number, 1, twoLines())
                    .startsWith(QStringLiteral("The transaction date "
                                               "entered falls into")));
        QCOMPARE(nextNo(), QStringLiteral("7"));
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 0);
    }

    void killedWorkstationLeavesNoPartialDocument() {
        // This process lets go of its own server first, so the child works on the database alone.
        m_server.reset();
        QProcess child;
        child.start(QStringLiteral(WORKSTATION_PATH),
                    {QStringLiteral("crash"), m_tdb->dataSource()});
        QVERIFY(child.waitForFinished(30000));
        // A normal exit would mean that the child was not cut off, and the empty tables below
        // would then prove nothing.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 0);
        QCOMPARE(nextNo(), QStringLiteral("7"));
        // The database is whole and writable afterwards.
        startServer();
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, twoLines()), QString());
        QCOMPARE(number, QStringLiteral("SO00007"));
    }

    // Each process posts 40 orders of one line with one WIDGET. Starting at 7, the 80 orders use
    // numbers 7 to 86, so the next is 87; a lost update would show in onso or in the counter.
    void twoWorkstationsPostingAtOnce() {
        QProcess a, b;
        const QStringList args{QStringLiteral("post"), m_tdb->dataSource(), QStringLiteral("40")};
        a.start(QStringLiteral(WORKSTATION_PATH), args);
        b.start(QStringLiteral(WORKSTATION_PATH), args);
        // Both children are started before either is waited for, otherwise they would run one
        // after the other.
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QStringList numbers;
        for (QProcess* p : {&a, &b})
            numbers
                << QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(numbers.size(), 80);
        // The children print one number per line. A line that does not begin with SO is shown as
        // the failure message, so an error text printed there becomes visible.
        for (const QString& n : numbers)
            QVERIFY2(n.startsWith(QLatin1String("SO")), qPrintable(n));
        // The set drops repeats, so a size of 80 means that no number was given out twice.
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 80);
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 80);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 80);
        QCOMPARE(onso(QStringLiteral("WIDGET")), 80.0);
        QCOMPARE(nextNo(), QStringLiteral("87"));
    }

    // The cases differ in edit flag, existing key and quantity. An empty flag skips the line even
    // with quantity 3; with the flag set, a key plus a zero quantity means removal, while no key
    // plus a zero quantity means nothing to do.
    void lineActionsOnEdit_data() {
        QTest::addColumn<QString>("editflag");
        QTest::addColumn<QString>("autonum");
        QTest::addColumn<double>("qord");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("untouched line") << ""
                                        << "SO10000" << 3.0 << int(Posting::LineAction::Skip) << "";
        QTest::newRow("new line") << "Y"
                                  << "" << 3.0 << int(Posting::LineAction::Add) << "SO10013";
        QTest::newRow("new empty line") << "Y"
                                        << "" << 0.0 << int(Posting::LineAction::Skip) << "";
        QTest::newRow("changed line")
            << "Y"
            << "SO10004" << 3.0 << int(Posting::LineAction::Rewrite) << "SO10004";
        QTest::newRow("zeroed line")
            << "Y"
            << "SO10004" << 0.0 << int(Posting::LineAction::Remove) << "SO10004";
    }

    void lineActionsOnEdit() {
        QFETCH(QString, editflag);
        QFETCH(QString, autonum);
        QFETCH(double, qord);
        QFETCH(int, kind);
        QFETCH(QString, key);
        Recordset lines = fixture::orderLines();
        fixture::addLine(lines, QStringLiteral("WIDGET"), qord);
        lines.setValue(u"editflag", editflag);
        lines.setValue(u"autonum", autonum);
        lines.update();
        int counter = 12;  // the last line counter the document used
        // The counter goes in by reference and moves only when a line is added: 12 becomes 13, and
        // document SO1 gives the new line the key SO10013.
        const auto action = Posting::classifyLine(false, lines, QStringLiteral("SO1"), counter);
        QCOMPARE(int(action.kind), kind);
        QCOMPARE(action.autonum, key);
        QCOMPARE(counter, kind == Posting::LineAction::Add ? 13 : 12);
    }

    // Tries a void of an unknown order, one in a closed period and one that goes through, all with
    // the same archive step.
    void voidTwin() {
        QString number = QStringLiteral("SO-1");
        QCOMPARE(post(number, 1, twoLines()), QString());
        // The frame's void is a sales order's as far as rights go.
        const PostingRights::Operation operation(*m_server, "Update_SalesOrderVoid");
        // The callback does the writing for the void. It copies the customer number from ctx.row
        // before it deletes that row.
        auto archive = [](Posting::Context& ctx) {
            ctx.db.execute(QStringLiteral("INSERT INTO sovoid (invno, custno) VALUES (?, ?)"),
                           {ctx.number, ctx.row.text(u"custno")});
            ctx.db.execute(QStringLiteral("DELETE FROM sodetail WHERE invno = ?"), {ctx.number});
            ctx.row.deleteRecord();
        };
        QCOMPARE(Posting::runVoid(*m_server, fixture::orderSetup(), QStringLiteral("SO-9"),
                                  Posting::kNotFoundVoid, archive),
                 Posting::kNotFoundVoid);
        // The closing date equals the order's own date, so this pins the boundary: the closing day
        // itself is already closed.
        db().execute(QStringLiteral("UPDATE glinfo SET closeddate = '2025-06-01'"));
        QVERIFY(Posting::runVoid(*m_server, fixture::orderSetup(), number, Posting::kNotFoundVoid,
                                 archive)
                    .startsWith(QStringLiteral("The transaction date entered")));
        db().execute(QStringLiteral("UPDATE glinfo SET closeddate = NULL"));
        QCOMPARE(Posting::runVoid(*m_server, fixture::orderSetup(), number, Posting::kNotFoundVoid,
                                  archive),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("sovoid")), 1);
    }
};

// The guiless main creates a QCoreApplication. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
