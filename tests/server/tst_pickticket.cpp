/*
 * Posts, edits and voids pick tickets through the server and checks that each item's socut follows
 * the lines of the tickets. Tests build lines, send them through post() or directly as a batch,
 * and then read counts, quantities and the next number. For refusals they compare a snapshot from
 * before the call with one taken after it. A ticket that is to be edited or voided is usually made
 * by stored(), which also takes the lock, so that tests can tell whether the server released it.
 */
#include <QProcess>
#include <QTest>

#include "OrderRecords.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using records::Line;

class TestPickTicket : public QObject, private ServerFixture {
    Q_OBJECT

    double socut(const QString& item, const QString& row = {}, const QString& col = {}) {
        // An item cell is identified by item, row and column together; the plain items A and B
        // have an empty row and column.
        return m_tdb->cellQuantity(QStringLiteral("socut"), item, row, col);
    }

    QString nextNo() { return m_tdb->nextNumber(QStringLiteral("no_pickticket")); }

    QString lock(const QString& number) {
        return m_server->Sets_Lock(QStringLiteral("sopick"), QStringLiteral("Pickticket No."),
                                   QStringLiteral("Pickticket Maintenance"), number, 1,
                                   QStringLiteral("PC1"), QStringLiteral("ANN"));
    }

    // The line key is the ticket number followed by a four-digit counter that begins at 0000.
    Recordset line(const QString& autonum) {
        return db().query(QStringLiteral("SELECT * FROM sopickdetail WHERE autonum = ?"),
                          {autonum});
    }

    QString post(QString& number, int flag, const QList<Line>& lines, int ordtype = 0,
                 int lastAutoNo = 0) {
        // Flag 1 stores a new ticket and 2 edits one. The number comes back changed when it was
        // Posting::kAutoNo. lastAutoNo is the last line counter in use, which an edit needs to
        // number added lines.
        return m_server->Update_PickTicket(number, flag, records::header(ordtype),
                                           records::lines(lines), lastAutoNo);
    }

    QString stored(const QString& number, const QList<Line>& lines, int ordtype = 0) {
        QString n = number;
        const QString answer = post(n, 1, lines, ordtype);
        // QCOMPARE returns without a value and so cannot be used in a function that returns a
        // string. Ending the run here also keeps a failed setup from looking like a fault in the
        // test that follows.
        if (!answer.isEmpty())
            qFatal("%s", qPrintable(answer));
        lock(n);
        return n;
    }

    // A batch header set with one row per ticket number, as the generator builds it.
    static Recordset batchHeaders(const QStringList& numbers) {
        // The template header is copied field by field into each new row, and just invno is
        // replaced, so the tickets of a batch differ in nothing else.
        Recordset one = records::header();
        Recordset all = Recordset::inMemory(one.fields());
        for (const QString& n : numbers) {
            all.addNew();
            for (int i = 0; i < one.fieldCount(); ++i)
                all.setValue(i, one.value(i));
            all.setValue(u"invno", n);
            all.update();
        }
        // Adding rows leaves the record set on the last one; the caller gets it at the first
        // ticket.
        all.moveFirst();
        return all;
    }

    // Holds what a refused posting must leave alone. The generated comparison covers all members,
    // and == on the quantities is exact, which suits the small whole numbers used here.
    struct Snapshot {
        int tickets, lines, boxes;
        double socutA, socutB;
        QString nextNo;
        bool operator==(const Snapshot&) const = default;
    };
    // The next number is read just when its source row exists, because one refusal test deletes
    // that row. An empty string then stands for it both before and after.
    Snapshot snapshot() {
        return {
            m_tdb->count(QStringLiteral("sopick")),
            m_tdb->count(QStringLiteral("sopickdetail")),
            m_tdb->count(QStringLiteral("sopickftdetail")),
            socut(QStringLiteral("A")),
            socut(QStringLiteral("B")),
            m_tdb->count(QStringLiteral("no_setup"), QStringLiteral("sourcename = 'no_pickticket'"))
                ? nextNo()
                : QString()};
    }

    // A failing QVERIFY2 returns from this helper alone. The test is marked as failed, but the
    // calling function runs on to its next statement.
    void verifySocut() {
        const QStringList wrong = records::socutMismatches(db());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

private slots:
    void init() {
        openDatabase();
        for (const char* uid : {"A", "B"})
            db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, onso, socut) "
                                        "VALUES (?, '', '', 0, 0)"),
                         {QString::fromLatin1(uid)});
        // The doubled quote is SQL's way to write one apostrophe, so the row is named RED'S. It
        // lets the tests cover an item cell whose name needs care in a statement.
        db().execute(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, socut) VALUES "
                           "('M', 'RED''S', 'L', 0)"));
        // With this start value the first drawn ticket is PT000300.
        db().execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nnextno = '300' WHERE "
                           "sourcename = 'no_pickticket'"));
        startServer();
    }

    void cleanup() { closeAll(); }

    void newTicket() {
        QString number = Posting::kAutoNo;
        // B has a quantity of 0 and is not stored. It uses no counter either, so M gets key 0001
        // directly after A's 0000.
        QCOMPARE(post(number, 1, {{"A", 5}, {"B", 0}, {"M", 2, 0, {}, false, "RED'S", "L"}}),
                 QString());
        QCOMPARE(number, QStringLiteral("PT000300"));
        QCOMPARE(nextNo(), QStringLiteral("301"));
        QCOMPARE(socut(QStringLiteral("A")), 5.0);
        QCOMPARE(socut(QStringLiteral("B")), 0.0);
        QCOMPARE(socut(QStringLiteral("M"), QStringLiteral("RED'S"), QStringLiteral("L")), 2.0);
        QCOMPARE(m_tdb->count(QStringLiteral("sopickdetail")), 2);
        const Recordset first = line(number + "0000");
        QCOMPARE(first.text(u"itemno"), QStringLiteral("A"));
        QCOMPARE(first.toDouble(u"qremain"), 5.0);
        QCOMPARE(line(number + "0001").text(u"itemno"), QStringLiteral("M"));
        const Recordset header = db().query(QStringLiteral("SELECT * FROM sopick"));
        QCOMPARE(header.text(u"invno"), number);
        QCOMPARE(header.text(u"srcsono"), QStringLiteral("SO000009"));
        QCOMPARE(header.date(u"orddate"), QDate(2025, 6, 9));
        verifySocut();
    }

    // The generator's numbers tie the lines to their tickets; each ticket takes the next
    // number of the series inside the posting, in header order, and the line counter runs on
    // over the batch.
    void batchOfTickets() {
        QString none;
        // The last value of each line names its ticket. The B line for 0 is dropped, and "t1" is
        // matched to T1 regardless of case. The counters run 0 to 2 over the batch: the T1 lines
        // become PT0003000000 and PT0003000002, the T2 line PT0003010001.
        QCOMPARE(m_server->Update_PickTicket(none, 1, batchHeaders({"T1", "T2"}),
                                             records::lines({{"A", 2, 0, {}, false, {}, {}, "T1"},
                                                             {"B", 0, 0, {}, false, {}, {}, "T1"},
                                                             {"A", 1, 0, {}, false, {}, {}, "T2"},
                                                             {"B", 4, 0, {}, false, {}, {}, "t1"}}),
                                             0),
                 QString());
        QCOMPARE(none, QString());
        QCOMPARE(m_tdb->count(QStringLiteral("sopick")), 2);
        // T1 and T2 just tie lines to headers inside the call and must not appear as stored ticket
        // numbers.
        QCOMPARE(m_tdb->count(QStringLiteral("sopick"), QStringLiteral("invno IN ('T1', 'T2')")),
                 0);
        QCOMPARE(line("PT0003000000").text(u"itemno"), QStringLiteral("A"));
        QCOMPARE(line("PT0003010001").text(u"invno"), QStringLiteral("PT000301"));
        QCOMPARE(line("PT0003000002").text(u"itemno"), QStringLiteral("B"));
        QCOMPARE(socut(QStringLiteral("A")), 3.0);
        QCOMPARE(socut(QStringLiteral("B")), 4.0);
        QCOMPARE(nextNo(), QStringLiteral("302"));
        verifySocut();
    }

    void batchRefused_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("tickets");
        QTest::addColumn<QString>("answer");
        QTest::newRow("no number source")
            << "DELETE FROM no_setup WHERE sourcename = 'no_pickticket'" << QStringList{"T1"}
            << "Error : The numbering source 'no_pickticket' is not set up. Add it in the Next "
               "Number Setup Screen, then try again.";
        // The two numbers differ in case alone and still count as the same ticket; the message
        // quotes the second one.
        QTest::newRow("one number twice")
            << "" << QStringList{"T1", "t1"}
            << "Pickticket No. : t1 names two tickets of the batch. Update canceled !";
        // The line for A could be stored, so this row also shows that work done before the failing
        // B line is taken back.
        QTest::newRow("missing item")
            << "DELETE FROM item WHERE uid = 'B'" << QStringList{"T1"}
            << "Item No : B Item Row :  Item Col :  not found! Check this item then try again!";
    }

    // A refused batch stores nothing and gives its numbers back.
    void batchRefused() {
        QFETCH(QString, setup);
        QFETCH(QStringList, tickets);
        QFETCH(QString, answer);
        if (!setup.isEmpty())
            db().execute(setup);
        // Taken after the setup statement, so that the deletions made by the test itself do not
        // count as a change.
        const Snapshot before = snapshot();
        QString none;
        QCOMPARE(m_server->Update_PickTicket(none, 1, batchHeaders(tickets),
                                             records::lines({{"A", 2, 0, {}, false, {}, {}, "T1"},
                                                             {"B", 1, 0, {}, false, {}, {}, "T1"}}),
                                             0),
                 answer);
        QVERIFY(snapshot() == before);
    }

    // T9 is a stored ticket but has no header in this batch. A line naming it must not be added to
    // that ticket, and the valid T1 line is refused along with it.
    void batchLineOfAnotherTicketRefused() {
        const QString other = stored(QStringLiteral("T9"), {{"A", 1}});
        const Snapshot before = snapshot();
        QString none;
        const QString answer =
            m_server->Update_PickTicket(none, 1, batchHeaders({"T1"}),
                                        records::lines({{"A", 2, 0, {}, false, {}, {}, "T1"},
                                                        {"A", 5, 0, {}, false, {}, {}, other}}),
                                        0);
        QVERIFY2(answer.contains(other), qPrintable(answer));
        QVERIFY(snapshot() == before);
    }

    void missingItemRollsBackTheNumberToo() {
        db().execute(QStringLiteral("DELETE FROM item WHERE uid = 'B'"));
        const Snapshot before = snapshot();
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1, {{"A", 5}, {"B", 1}}),
                 QStringLiteral("Item No : B Item Row :  Item Col :  not found! Check this item "
                                "then try again!"));
        QCOMPARE(number, Posting::kAutoNo);
        QVERIFY(snapshot() == before);
    }

    void edit() {
        const QString n = stored(QStringLiteral("PT-1"), {{"A", 5}, {"B", 4}, {"A", 1}});
        QString number = n;
        // The ticket holds A 5, B 4 and A 1. The first A falls to 3, and B goes to 0 and is
        // deleted. The 9 is ignored because its line is not marked as changed, and the new B of 0
        // is skipped. The new B of 2 takes 0003, the counter after the last one given. This leaves
        // A at 3 + 1 = 4 and B at 2.
        QCOMPARE(post(number, 2,
                      {{"A", 3, 0, n + "0000", true},
                       {"B", 0, 0, n + "0001", true},
                       {"A", 9, 0, n + "0002", false},
                       {"B", 0, 0, {}, true},
                       {"B", 2, 0, {}, true}},
                      0, 2),
                 QString());
        QCOMPARE(socut(QStringLiteral("A")), 4.0);
        QCOMPARE(socut(QStringLiteral("B")), 2.0);
        QCOMPARE(line(n + "0000").toDouble(u"qord"), 3.0);
        QCOMPARE(line(n + "0001").recordCount(), 0);
        QCOMPARE(line(n + "0002").toDouble(u"qord"), 1.0);
        QCOMPARE(line(n + "0003").text(u"itemno"), QStringLiteral("B"));
        QCOMPARE(locks(n), 0);
        verifySocut();
    }

    void editOfABackOrderTicketKeepsTheRestInQbord_data() {
        QTest::addColumn<int>("ordtype");
        QTest::addColumn<double>("qremain");
        QTest::newRow("sales order") << 0 << 5.0;
        QTest::newRow("back order") << 1 << 2.0;
    }

    void editOfABackOrderTicketKeepsTheRestInQbord() {
        QFETCH(int, ordtype);
        QFETCH(double, qremain);
        const QString n = stored(QStringLiteral("PT-1"), {{"A", 5, 2}}, ordtype);
        QCOMPARE(line(n + "0000").toDouble(u"qremain"), 5.0);  // adding: always qord
        QString number = n;
        // Both lines have 5 ordered and 2 as back order quantity. On a sales order qremain becomes
        // the 5, on a back order ticket the 2, and the added line follows the same rule as the
        // edited one.
        QCOMPARE(
            post(number, 2, {{"A", 5, 2, n + "0000", true}, {"B", 5, 2, {}, true}}, ordtype, 0),
            QString());
        QCOMPARE(line(n + "0000").toDouble(u"qremain"), qremain);
        QCOMPARE(line(n + "0001").toDouble(u"qremain"), qremain);
        verifySocut();
    }

    // The change of A from 5 to 1 is valid, but the unknown item Z fails the edit, so A returns to
    // 5. The lock is released by a successful edit and stays after a failed one.
    void failedEditKeepsTheLock() {
        const QString n = stored(QStringLiteral("PT-1"), {{"A", 5}});
        QString number = n;
        const QString answer =
            post(number, 2, {{"A", 1, 0, n + "0000", true}, {"Z", 1, 0, {}, true}});
        QVERIFY2(answer.startsWith(QStringLiteral("Item No : Z")), qPrintable(answer));
        QCOMPARE(socut(QStringLiteral("A")), 5.0);
        QCOMPARE(locks(n), 1);
    }

    void editOfAMissingTicket() {
        const Snapshot before = snapshot();
        QString number = QStringLiteral("PT-9");
        QCOMPARE(post(number, 2, {{"A", 1, 0, {}, true}}), Posting::kNotFoundUpdate);
        QVERIFY(snapshot() == before);
    }

    void duplicateNumberRefused() {
        stored(QStringLiteral("PT-1"), {{"A", 5}});
        // The number differs from the stored one in case alone and is still a duplicate.
        QString number = QStringLiteral("pt-1");
        const QString answer = post(number, 1, {{"A", 1}});
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")) &&
                     answer.contains(QStringLiteral("Pickticket No.")),
                 qPrintable(answer));
        QCOMPARE(socut(QStringLiteral("A")), 5.0);
    }

    void voidTicket() {
        const QString n = stored(QStringLiteral("PT-1"), {{"A", 3}, {"A", 2}, {"B", 1}});
        stored(QStringLiteral("PT-2"), {{"A", 4}});
        db().execute(QStringLiteral("INSERT INTO sopickftdetail (invno, boxno, weight) VALUES "
                                    "(?, '1', 2.5), (?, '2', 1.0)"),
                     {n, n});
        QCOMPARE(m_server->Update_PickTicketVoid(n, QStringLiteral("wrong customer"),
                                                 QStringLiteral("BOB")),
                 QString());
        // A stood at 3 + 2 + 4 = 9. Both A lines of the voided ticket come off, and the 4 of the
        // other ticket remains.
        QCOMPARE(socut(QStringLiteral("A")), 4.0);
        QCOMPARE(socut(QStringLiteral("B")), 0.0);
        QCOMPARE(m_tdb->count(QStringLiteral("sopickdetail"), QStringLiteral("invno = ?"), {n}), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("sopickftdetail")), 0);
        const Recordset header =
            db().query(QStringLiteral("SELECT * FROM sopick WHERE invno = ?"), {n});
        // The lines and boxes are deleted, but the header stays with flag 4 and the memo in its
        // remark field.
        QCOMPARE(header.toInt(u"payflag"), 4);
        QCOMPARE(header.text(u"remark"), QStringLiteral("wrong customer"));
        QCOMPARE(locks(n), 0);
        verifySocut();

        // A voided ticket is not voided again: the first void's memo stays.
        QCOMPARE(m_server->Update_PickTicketVoid(n, QStringLiteral("again"), QStringLiteral("BOB")),
                 QStringLiteral("This PickTicket has been voided already !"));
        QCOMPARE(db().query(QStringLiteral("SELECT remark FROM sopick WHERE invno = ?"), {n})
                     .text(u"remark"),
                 QStringLiteral("wrong customer"));
        QCOMPARE(socut(QStringLiteral("A")), 4.0);
        verifySocut();
    }

    // A ticket can be stored with no lines at all, and voiding it must not fail for lack of them.
    void voidWithoutLines() {
        const QString n = stored(QStringLiteral("PT-1"), {});
        QCOMPARE(m_server->Update_PickTicketVoid(n, QStringLiteral("m"), QStringLiteral("ANN")),
                 QString());
        QCOMPARE(db().query(QStringLiteral("SELECT payflag FROM sopick")).toInt(u"payflag"), 4);
    }

    void voidRefused_data() {
        QTest::addColumn<QString>("setup");  // SQL run on the stored ticket before the void
        QTest::addColumn<QString>("answer");
        QTest::newRow("invoiced") << "UPDATE sopick SET payflag = 3"
                                  << "This PickTicket has been invoiced already !";
        QTest::newRow("voided") << "UPDATE sopick SET payflag = 4"
                                << "This PickTicket has been voided already !";
        QTest::newRow("item deleted")
            << "DELETE FROM item WHERE uid = 'B'"
            << "Item No : B Item Row :  Item Col :  not found! Check this item then try again!";
        // Just the header is deleted here; the lines left behind do not make the ticket count as
        // stored.
        QTest::newRow("not stored") << "DELETE FROM sopick" << Posting::kNotFoundVoid;
    }

    void voidRefused() {
        QFETCH(QString, setup);
        QFETCH(QString, answer);
        const QString n = stored(QStringLiteral("PT-1"), {{"A", 3}, {"B", 1}});
        db().execute(setup);
        // The setup statement must run before this snapshot, or its own effect would be taken for
        // a change made by the void.
        const Snapshot before = snapshot();
        QCOMPARE(m_server->Update_PickTicketVoid(n, QStringLiteral("m"), QStringLiteral("ANN")),
                 answer);
        QVERIFY(snapshot() == before);
        QCOMPARE(locks(n), 1);
    }

    void editOfAClosedTicketRefused_data() {
        QTest::addColumn<int>("payflag");
        QTest::addColumn<QString>("answer");
        QTest::newRow("invoiced") << 3 << "This PickTicket has been invoiced already !";
        QTest::newRow("voided") << 4 << "This PickTicket has been voided already !";
    }

    void editOfAClosedTicketRefused() {
        QFETCH(int, payflag);
        QFETCH(QString, answer);
        const QString n = stored(QStringLiteral("PT-1"), {{"A", 3}});
        db().execute(QStringLiteral("UPDATE sopick SET payflag = ?"), {payflag});
        // With socut at 0, an edit that was let through would show at once, since raising the line
        // from 3 to 8 would change it.
        db().execute(QStringLiteral("UPDATE item SET socut = 0"));  // the invoice took it off
        QString number = n;
        QCOMPARE(post(number, 2, {{"A", 8, 0, n + "0000", true}}), answer);
        QCOMPARE(socut(QStringLiteral("A")), 0.0);
        QCOMPARE(locks(n), 1);
    }

    // Two workstations generating at once: every ticket stored under its own number, none lost.
    void twoWorkstationsGenerating() {
        // The test lets go of its own server before the two processes work on the same database.
        m_server.reset();
        const QStringList args{QStringLiteral("pickbatch"), m_tdb->dataSource(),
                               QStringLiteral("5"), QStringLiteral("3")};
        QProcess a, b;
        // Both processes are started before either is waited for, so that their postings can
        // overlap.
        a.start(QStringLiteral(WORKSTATION_PATH), args);
        b.start(QStringLiteral(WORKSTATION_PATH), args);
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        for (QProcess* p : {&a, &b})
            QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                     QStringList(5, QStringLiteral("OK")));
        startServer();
        // Two processes with 5 batches of 3 tickets each make 30. The series moves from 300 to
        // 330, so no number was skipped or used twice.
        QCOMPARE(m_tdb->count(QStringLiteral("sopick")), 30);
        QCOMPARE(m_tdb->count(QStringLiteral("sopickdetail")), 30);
        QCOMPARE(m_tdb->count(QStringLiteral("sopick"), QStringLiteral("invno LIKE 'PT%'")), 30);
        QCOMPARE(nextNo(), QStringLiteral("330"));
        QCOMPARE(socut(QStringLiteral("A")), 30.0);
        verifySocut();
    }

    // New, edited, batch and voided tickets one after another: socut stays in step throughout.
    void socutFollowsEveryPosting() {
        QString a = Posting::kAutoNo;
        QCOMPARE(post(a, 1, {{"A", 2}, {"B", 3}}), QString());
        verifySocut();
        QString none;
        QCOMPARE(m_server->Update_PickTicket(none, 1, batchHeaders({"T1", "T2"}),
                                             records::lines({{"A", 1, 0, {}, false, {}, {}, "T1"},
                                                             {"B", 6, 0, {}, false, {}, {}, "T2"}}),
                                             0),
                 QString());
        verifySocut();
        lock(a);
        QCOMPARE(post(a, 2, {{"B", 1, 0, a + "0000", true}, {"A", 0, 0, a + "0001", true}}, 0, 1),
                 QString());
        verifySocut();
        QCOMPARE(m_server->Update_PickTicketVoid(QStringLiteral("PT000302"), QStringLiteral("m"),
                                                 QStringLiteral("ANN")),
                 QString());
        verifySocut();
        QCOMPARE(socut(QStringLiteral("A")), 1.0);
        QCOMPARE(socut(QStringLiteral("B")), 1.0);
    }
};

// As with the payment tests, no display is needed, and the moc file is included below because the
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestPickTicket)
#include "tst_pickticket.moc"
